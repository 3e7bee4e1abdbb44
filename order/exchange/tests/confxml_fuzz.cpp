// Fuzz target: any bytes read as an XML confirmation (see confread_fuzz.h).
#include "confread_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  confreadfuzz::Run(data, size,
                    [](std::string_view bytes, CConfirmation& out) { return ReadXmlConfirmation(bytes, out); });
  return 0;
}
