// The LZW codec: the exact streams of small inputs derived by hand from the
// stream's rules, a long input across every widen and a reset, round trips
// of inputs up to 8 MB, corrupt and cut streams, and files that fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "lzwmemory.h"
#include "scratchtest.h"

namespace {

using lzwmemory::Bytes;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Packs codes of the given widths most significant bit first, the last byte
// padded with 0 bits: the stream as the rules describe it, built apart from
// the bit file.
class CodePacker {
 public:
  void Put(uint32_t code, int width) {
    for (int bit = width - 1; bit >= 0; --bit) m_bits.push_back((code >> bit) & 1);
  }
  Bytes Bytes_() const {
    Bytes out((m_bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < m_bits.size(); ++i)
      if (m_bits[i]) out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return out;
  }

 private:
  std::vector<int> m_bits;
};

// Every pair of bytes exactly once (a de Bruijn sequence of order 2 over
// 256 symbols, 65,537 bytes): the compressor never finds a string it
// knows, so its stream is each byte as a code of the width in force, with
// the widen and reset codes where the next free code calls for them.
Bytes EveryPairOnce() {
  Bytes out;
  std::vector<int> a(2 * 256, 0);
  // The Lyndon-word construction: the words whose length divides 2.
  std::function<void(int, int)> walk = [&](int t, int p) {
    if (t > 2) {
      if (2 % p == 0)
        for (int j = 1; j <= p; ++j) out.push_back(static_cast<uint8_t>(a[j]));
      return;
    }
    a[t] = a[t - p];
    walk(t + 1, p);
    for (int j = a[t - p] + 1; j < 256; ++j) {
      a[t] = j;
      walk(t + 1, t);
    }
  };
  walk(1, 1);
  out.push_back(out[0]);  // the pair that closes the cycle
  return out;
}

// The stream of an input in which no pair of bytes repeats, from the rules:
// each byte but the last defines the next free code and is written in the
// current width; at 32768 the reset follows, else past the threshold a
// widen; the last byte and the end code close it. `withReset` false leaves
// the resets out, as a corrupt stream would.
Bytes LiteralStream(const Bytes& input, bool withReset = true) {
  CodePacker packer;
  uint32_t next = 259, threshold = 511;
  int width = 9;
  for (size_t i = 0; i + 1 < input.size(); ++i) {
    packer.Put(input[i], width);
    ++next;
    if (next > 32767 && withReset) {
      packer.Put(258, width);
      next = 259, width = 9, threshold = 511;
    } else if (next > threshold && width < 15) {
      packer.Put(257, width);
      ++width, threshold = threshold * 2 + 1;
    }
  }
  packer.Put(input.back(), width);
  packer.Put(256, width);
  return packer.Bytes_();
}

struct Golden {
  const char* name;
  Bytes plain;
  Bytes packed;
};

// Without exact bytes the host's update files would not expand, nor would
// our backups open elsewhere.
TEST(LzwStream, SmallInputsCompressToTheirExactStreamsAndBack) {
  const Golden cases[] = {
      {"empty: two end codes", {}, {0x80, 0x40, 0x00}},
      {"one byte", Of("A"), {0x20, 0xC0, 0x00}},
      {"three different bytes", Of("abc"), {0x30, 0x98, 0x8C, 0x70, 0x00}},
      // 97, 259 (being defined by this very code), 97, 256.
      {"a string used right after its definition", Of("aaaa"), {0x30, 0xC0, 0xCC, 0x30, 0x00}},
      // 97, 259, 260, 261, 256: each string one longer.
      {"a run of one byte", Of("aaaaaaaaaa"), {0x30, 0xC0, 0xE0, 0x90, 0x58, 0x00}},
      // 97, 98, 259, 261, 98, 256.
      {"two bytes in turn", Of("abababab"), {0x30, 0x98, 0xA0, 0x70, 0x53, 0x14, 0x00}},
  };
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.name);
    const auto packed = lzwmemory::Compress(c.plain);
    EXPECT_EQ(packed.status, LzwStatus::kOk);
    EXPECT_EQ(packed.bytes, c.packed);
    const auto plain = lzwmemory::Expand(c.packed);
    EXPECT_EQ(plain.status, LzwStatus::kOk);
    EXPECT_EQ(plain.bytes, c.plain);
  }
}

// Widening one code early or late, or a reset in the wrong width or without
// narrowing again, shifts every later code: the stream would differ from
// the host's from there on.
TEST(LzwStream, DictionaryFillsThroughEveryWidthResetsAtTheTopAndStartsAgainAt9Bits) {
  const Bytes input = EveryPairOnce();
  ASSERT_EQ(input.size(), 65537u);
  const Bytes expected = LiteralStream(input);
  const auto packed = lzwmemory::Compress(input);
  ASSERT_EQ(packed.status, LzwStatus::kOk);
  ASSERT_EQ(packed.bytes.size(), expected.size());
  EXPECT_TRUE(packed.bytes == expected);
  const auto plain = lzwmemory::Expand(packed.bytes);
  EXPECT_EQ(plain.status, LzwStatus::kOk);
  EXPECT_TRUE(plain.bytes == input);
}

Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(random());
  return out;
}

// Words of a small vocabulary in lines, as report and update text is:
// long strings, many resets.
Bytes TextLike(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"CASE", "EACH",   "LB", "FROZEN", "PEAS", "12", "0000", "  ",   "GREEN", "BEANS",
                                       "DELI", "HARBOR", "ST", "100100", "Y",    "N",  "|",    "3.45", "\r\n"};
  std::mt19937 random(seed);
  Bytes out;
  while (out.size() < size) {
    const std::string word = kWords[random() % std::size(kWords)];
    out.insert(out.end(), word.begin(), word.end());
  }
  out.resize(size);
  return out;
}

// Every string length, reset and width in between must come back exactly.
TEST(LzwStream, InputsOfEverySizeComeBackExactly) {
  struct Case {
    const char* name;
    Bytes plain;
  };
  const Case cases[] = {
      {"two bytes", RandomBytes(2, 1)},
      {"random 255 B", RandomBytes(255, 2)},
      {"random 4 KB", RandomBytes(4096, 3)},
      {"random 64 KB", RandomBytes(65536, 4)},
      {"random 1 MB", RandomBytes(1 << 20, 5)},
      {"random 8 MB", RandomBytes(8 << 20, 6)},
      {"text 3 MB", TextLike(3 << 20, 7)},
      {"one byte 8 MB", Bytes(8 << 20, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto packed = lzwmemory::Compress(c.plain);
    ASSERT_EQ(packed.status, LzwStatus::kOk);
    const auto plain = lzwmemory::Expand(packed.bytes);
    ASSERT_EQ(plain.status, LzwStatus::kOk);
    ASSERT_EQ(plain.bytes.size(), c.plain.size());
    EXPECT_TRUE(plain.bytes == c.plain);
    // Random bytes do not compress: the codes are wider than the bytes.
    if (std::string(c.name).rfind("random", 0) == 0) {
      EXPECT_GT(packed.bytes.size(), c.plain.size());
    }
  }
}

// Before the mend a corrupt stream read codes past the dictionary, wrote
// beyond the decode buffer or ended as if complete; the import would then
// have loaded a cut update file.
TEST(LzwStream, CorruptAndCutStreamsFailAndNeverPassForComplete) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, int>> codes;  // code, width
    LzwStatus status;
  };
  std::vector<std::pair<uint32_t, int>> sevenWidens = {{97, 9}};
  for (int width = 9; width <= 15; ++width) sevenWidens.push_back({257, width});
  const Case cases[] = {
      {"a code beyond the next free one", {{97, 9}, {300, 9}, {256, 9}}, LzwStatus::kBadCode},
      {"one beyond, after a string", {{97, 9}, {98, 9}, {261, 9}, {256, 9}}, LzwStatus::kBadCode},
      {"a string code first", {{259, 9}, {256, 9}}, LzwStatus::kBadCode},
      {"a widen code first", {{257, 9}, {97, 10}, {256, 10}}, LzwStatus::kBadCode},
      {"a string code first after a reset", {{97, 9}, {258, 9}, {300, 9}, {256, 9}}, LzwStatus::kBadCode},
      {"a widen past 15 bits", sevenWidens, LzwStatus::kBadWidth},
      {"no end code", {{97, 9}, {98, 9}, {99, 9}}, LzwStatus::kInputBit},
      {"nothing at all", {}, LzwStatus::kInputBit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodePacker packer;
    for (const auto& [code, width] : c.codes) packer.Put(code, width);
    EXPECT_EQ(lzwmemory::Expand(packer.Bytes_()).status, c.status);
  }

  // A good stream cut anywhere before its end code, also inside a code.
  const Bytes good = lzwmemory::Compress(Of("abcabcabcabc")).bytes;
  for (size_t keep = 0; keep + 1 < good.size(); ++keep) {
    SCOPED_TRACE(keep);
    EXPECT_EQ(lzwmemory::Expand(Bytes(good.begin(), good.begin() + static_cast<long>(keep))).status,
              LzwStatus::kInputBit);
  }

  // A dictionary filled past its last code without the reset due.
  const Bytes noReset = LiteralStream(EveryPairOnce(), false);
  EXPECT_EQ(lzwmemory::Expand(noReset).status, LzwStatus::kDictionaryFull);
}

class LzwFiles : public testsupport::ScratchTest {
 protected:
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

// The update import writes its own leading bytes into the work file and
// expands after them; a truncating or rewinding expansion would lose them.
TEST_F(LzwFiles, CompressedFileExpandsAfterTheBytesTheCallerWrote) {
  const Bytes text = TextLike(300000, 11);
  WriteAll("plain.txt", text);
  {
    std::FILE* in = std::fopen("plain.txt", "rb");
    BitFilePtr out = OpenBitFileForWrite("packed.z");
    ASSERT_TRUE(in && out);
    EXPECT_EQ(LzwCompress(in, *out), LzwStatus::kOk);
    EXPECT_TRUE(CloseBitFile(std::move(out)));
    std::fclose(in);
  }
  {
    BitFilePtr in = OpenBitFileForRead("packed.z");
    std::FILE* out = std::fopen("UPDATES.TXT", "wb");
    ASSERT_TRUE(in && out);
    std::fputs("\xFF\xFFUPD00001.Z", out);
    EXPECT_EQ(LzwExpand(*in, out), LzwStatus::kOk);
    std::fclose(out);
    CloseReadBitFile(std::move(in));
  }
  EXPECT_TRUE(ReadAll("UPDATES.TXT") == "\xFF\xFFUPD00001.Z" + std::string(text.begin(), text.end()));
}

// A full disk used to go unnoticed: the backup reported a copy that could
// not be read back, the import a work file with its tail missing.
TEST_F(LzwFiles, FilesThatCannotBeWrittenOrReadFailTheOperation) {
  WriteAll("plain.txt", TextLike(1 << 20, 12));
  {
    std::FILE* in = std::fopen("plain.txt", "rb");
    BitFilePtr full = OpenBitFileForWrite("/dev/full");
    ASSERT_TRUE(in && full);
    EXPECT_EQ(LzwCompress(in, *full), LzwStatus::kOutputBit);
    std::fclose(in);
  }
  {
    BitFilePtr full = OpenBitFileForWrite("/dev/full");
    ASSERT_TRUE(full);
    full->Put(1, 3);  // a partial byte, written only on close
    EXPECT_FALSE(CloseBitFile(std::move(full)));
  }
  {
    WriteAll("packed.z", lzwmemory::Compress(TextLike(1 << 20, 13)).bytes);
    BitFilePtr in = OpenBitFileForRead("packed.z");
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_TRUE(in && full);
    EXPECT_EQ(LzwExpand(*in, full), LzwStatus::kWriteOutput);
    std::fclose(full);
  }
  {
    std::filesystem::create_directory("folder");
    std::FILE* folder = std::fopen("folder", "rb");  // opens, but reads fail
    BitFilePtr out = OpenBitFileForWrite("packed.z");
    ASSERT_TRUE(folder && out);
    EXPECT_EQ(LzwCompress(folder, *out), LzwStatus::kReadInput);
    std::fclose(folder);
  }
  EXPECT_STREQ(LzwStatusText(LzwStatus::kInputBit), "Fatal error: Fatal error in InputBit!\n");
}

}  // namespace
