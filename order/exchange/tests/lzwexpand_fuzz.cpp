// Fuzz target: any bytes at all expanded as a compressed stream end in a
// status, never out of bounds, in a loop or a crash; and the same bytes
// compressed expand back to themselves.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lzwmemory.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "lzwexpand_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const lzwmemory::Bytes bytes(data, data + size);
  {
    // The expansion goes nowhere: a short stream may stand for a long text.
    BitFile input(lzwmemory::ReadStream(bytes), BitFile::Mode::kRead);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    Check(sink != nullptr, "no /dev/null");
    LzwExpand(input, sink);
    std::fclose(sink);
  }
  const lzwmemory::Result packed = lzwmemory::Compress(bytes);
  Check(packed.status == LzwStatus::kOk, "compression failed");
  const lzwmemory::Result unpacked = lzwmemory::Expand(packed.bytes);
  Check(unpacked.status == LzwStatus::kOk, "own stream not expanded");
  Check(unpacked.bytes == bytes, "round trip differs");
  return 0;
}
