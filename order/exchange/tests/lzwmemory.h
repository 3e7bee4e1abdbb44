// The codec over bytes in memory, for the tests and the fuzz target: the
// bit files and plain files are memory streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bitfile.h"
#include "lzw.h"

namespace lzwmemory {

using Bytes = std::vector<uint8_t>;

// A stream that reads the bytes (glibc's fmemopen refuses none at all).
inline std::FILE* ReadStream(const Bytes& bytes) {
  if (bytes.empty()) return std::fopen("/dev/null", "rb");
  return fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
}

// What a memory stream written through `write` holds once closed.
template <typename Write>
Bytes Written(Write write) {
  char* data = nullptr;
  size_t size = 0;
  write(open_memstream(&data, &size));  // closes the stream
  Bytes out(data, data + size);
  std::free(data);
  return out;
}

struct Result {
  LzwStatus status = LzwStatus::kOk;
  Bytes bytes;
};

inline Result Compress(const Bytes& plain) {
  Result result;
  result.bytes = Written([&](std::FILE* out) {
    BitFile output(out, BitFile::Mode::kWrite);
    std::FILE* in = ReadStream(plain);
    result.status = LzwCompress(in, output);
    std::fclose(in);
    if (!output.Close() && result.status == LzwStatus::kOk) result.status = LzwStatus::kCloseBitFile;
  });
  return result;
}

inline Result Expand(const Bytes& packed) {
  Result result;
  result.bytes = Written([&](std::FILE* out) {
    BitFile input(ReadStream(packed), BitFile::Mode::kRead);
    result.status = LzwExpand(input, out);
    std::fclose(out);
  });
  return result;
}

}  // namespace lzwmemory
