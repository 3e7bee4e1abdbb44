// A whole file compressed or expanded by the exchange's own functions, as a
// process of its own, so that the LZW benchmark times it the way it times
// the system's compress:
//   lzw_file c PLAIN PACKED
//   lzw_file x PACKED PLAIN
#include <cstdio>
#include <cstring>

#include "bitfile.h"
#include "lzw.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "c") != 0 && std::strcmp(argv[1], "x") != 0)) {
    std::fprintf(stderr, "usage: lzw_file c PLAIN PACKED | x PACKED PLAIN\n");
    return 2;
  }
  LzwStatus status = LzwStatus::kOk;
  if (argv[1][0] == 'c') {
    std::FILE* in = std::fopen(argv[2], "rb");
    BitFilePtr out = OpenBitFileForWrite(argv[3]);
    if (!in || !out) return std::perror("lzw_file"), 1;
    status = LzwCompress(in, *out);
    if (!CloseBitFile(std::move(out)) && status == LzwStatus::kOk) status = LzwStatus::kCloseBitFile;
    std::fclose(in);
  } else {
    BitFilePtr in = OpenBitFileForRead(argv[2]);
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!in || !out) return std::perror("lzw_file"), 1;
    status = LzwExpand(*in, out);
    if (std::fclose(out) != 0 && status == LzwStatus::kOk) status = LzwStatus::kWriteOutput;
    CloseReadBitFile(std::move(in));
  }
  if (status != LzwStatus::kOk) std::fputs(LzwStatusText(status), stderr);
  return status == LzwStatus::kOk ? 0 : 1;
}
