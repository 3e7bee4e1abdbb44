// The bit file: the order of the bits, the last byte, and opening.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "bitfile.h"
#include "lzwmemory.h"
#include "scratchtest.h"

namespace {

using lzwmemory::Bytes;

// The stream's first bit is the first byte's most significant one; the last
// byte is written only when it holds a bit, its low bits 0.
TEST(BitFileFields, FieldsGoMostSignificantBitFirstAndComeBackTheSame) {
  const std::pair<uint32_t, int> fields[] = {{1, 1}, {0, 2}, {5, 3}, {0x1FF, 9}, {0x4321, 15}, {0, 1}};
  const Bytes bytes = lzwmemory::Written([&](std::FILE* out) {
    BitFile bits(out, BitFile::Mode::kWrite);
    for (const auto& [code, count] : fields) bits.Put(code, count);
    EXPECT_TRUE(bits.Close());
  });
  // 1 00 101 111111111 100001100100001 0, then one 0 bit of padding.
  EXPECT_EQ(bytes, (Bytes{0x97, 0xFF, 0x0C, 0x84}));

  BitFile in(lzwmemory::ReadStream(bytes), BitFile::Mode::kRead);
  for (const auto& [code, count] : fields) {
    uint32_t value = 0;
    ASSERT_TRUE(in.Get(count, value));
    EXPECT_EQ(value, code);
  }
  uint32_t value = 0;
  EXPECT_TRUE(in.Get(1, value));   // the padding
  EXPECT_FALSE(in.Get(1, value));  // and then nothing

  const Bytes whole = lzwmemory::Written([](std::FILE* out) {
    BitFile bits(out, BitFile::Mode::kWrite);
    bits.Put(0xAB, 8);
    EXPECT_TRUE(bits.Close());
  });
  EXPECT_EQ(whole, (Bytes{0xAB}));
}

class BitFileOpen : public testsupport::ScratchTest {};

// A missing file or folder gives no bit file, so the caller reports it,
// rather than one that fails later.
TEST_F(BitFileOpen, FileThatCannotBeOpenedGivesNone) {
  EXPECT_EQ(OpenBitFileForRead("missing.z"), nullptr);
  EXPECT_EQ(OpenBitFileForWrite("no such folder/out.z"), nullptr);
}

// The backup's plain copy goes through the same bit file: whole bytes only,
// in the order written.
TEST_F(BitFileOpen, PlainCopyWritesWholeBytesInOrder) {
  BitFilePtr copy = OpenBitFileForWrite("copy.d_");
  ASSERT_TRUE(copy);
  std::string block(300000, 'q');
  block[0] = 'a';
  EXPECT_TRUE(copy->WriteBytes(block.data(), block.size()));
  EXPECT_TRUE(copy->WriteBytes("end", 3));
  copy->Put(1, 1);
  EXPECT_FALSE(copy->WriteBytes("x", 1));  // not at a byte's start
  EXPECT_TRUE(CloseBitFile(std::move(copy)));
  std::ifstream in("copy.d_", std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == block + "end\x80");
}

}  // namespace
