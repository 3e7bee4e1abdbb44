// Fuzz target: any bytes read as a text confirmation (see confread_fuzz.h).
#include "confread_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  confreadfuzz::Run(data, size,
                    [](std::string_view bytes, CConfirmation& out) { return ReadTextConfirmation(bytes, out); });
  return 0;
}
