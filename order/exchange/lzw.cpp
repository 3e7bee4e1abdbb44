#include "lzw.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kEndCode = 256;
constexpr uint32_t kWidenCode = 257;
constexpr uint32_t kResetCode = 258;
constexpr uint32_t kFirstStringCode = 259;
constexpr uint32_t kLastCode = 32767;  // the largest code of 15 bits
constexpr int kFirstWidth = 9;
constexpr int kLastWidth = 15;
constexpr uint32_t kFirstWidenThreshold = 511;

constexpr size_t kBlockSize = 256 * 1024;

// The compressor's dictionary: the code of each string defined, found by
// the code of the string without its last byte (its parent) and that byte.
// An open addressed table of four times as many slots as there are codes,
// so that a lookup ends after a probe or two even when every code is in
// use; the slot holds the code, and the code's key tells whether it is the
// string looked for. Before the table, each parent remembers the child
// found last: text goes on the same way often enough that this one load
// answers most lookups.
class CodeDictionary {
 public:
  void Reset() {
    std::memset(m_codeAt, 0, sizeof m_codeAt);
    std::memset(m_lastChild, 0, sizeof m_lastChild);
  }

  // The code of (parent, c), or 0 when it is not defined; then `slot` is
  // where Define puts it.
  uint32_t Find(uint32_t parent, uint32_t c, uint32_t& slot) {
    const uint32_t remembered = m_lastChild[parent];
    if (remembered >> 16 == c + 1) return remembered & 0xFFFF;
    const uint32_t key = parent << 8 | c;
    for (uint32_t index = (key * 0x9E3779B1u) >> (32 - kSlotBits);; index = (index + 1) & (kSlots - 1)) {
      const uint32_t code = m_codeAt[index];
      if (code == 0) {
        slot = index;
        return 0;
      }
      if (m_keyOf[code] == key) {
        m_lastChild[parent] = (c + 1) << 16 | code;
        return code;
      }
    }
  }

  void Define(uint32_t slot, uint32_t parent, uint32_t c, uint32_t code) {
    m_codeAt[slot] = static_cast<uint16_t>(code);
    m_keyOf[code] = parent << 8 | c;
  }

 private:
  static constexpr int kSlotBits = 17;
  static constexpr uint32_t kSlots = 1u << kSlotBits;

  uint16_t m_codeAt[kSlots] = {};            // 0: a free slot
  uint32_t m_keyOf[kLastCode + 1] = {};      // by code: parent << 8 | byte
  uint32_t m_lastChild[kLastCode + 1] = {};  // by parent: (byte + 1) << 16 | code, 0 none
};

// The expander's dictionary, by code: each string is the string of its
// parent code and one more byte; its first byte and length are kept so that
// a string is written straight into place, last byte first.
struct StringDictionary {
  uint16_t parent[kLastCode + 1];
  uint8_t last[kLastCode + 1];
  uint8_t first[kLastCode + 1];
  uint16_t length[kLastCode + 1];

  StringDictionary() {
    for (uint32_t c = 0; c < 256; ++c) {
      last[c] = first[c] = static_cast<uint8_t>(c);
      length[c] = 1;
    }
  }
};

// Expanded bytes on their way to the output file, in large writes.
class ByteSink {
 public:
  explicit ByteSink(std::FILE* file) : m_file(file) {}

  // Room for `size` bytes (at most kBlockSize); null once a write failed.
  uint8_t* Reserve(size_t size) {
    if (m_used + size > kBlockSize && !Drain()) return nullptr;
    uint8_t* at = m_block + m_used;
    m_used += size;
    return at;
  }
  bool Finish() { return Drain() && std::fflush(m_file) == 0; }

 private:
  bool Drain() {
    if (m_failed) return false;
    if (m_used > 0 && std::fwrite(m_block, 1, m_used, m_file) != m_used) m_failed = true;
    m_used = 0;
    return !m_failed;
  }

  std::FILE* m_file;
  uint8_t m_block[kBlockSize];
  size_t m_used = 0;
  bool m_failed = false;
};

}  // namespace

const char* LzwStatusText(LzwStatus status) {
  switch (status) {
    case LzwStatus::kOk: return "";
    case LzwStatus::kOutputBit: return "Fatal error: Fatal error in OutputBit!\n";
    case LzwStatus::kCloseBitFile: return "Fatal error: Fatal error in CloseBitFile!\n";
    case LzwStatus::kInputBit: return "Fatal error: Fatal error in InputBit!\n";
    case LzwStatus::kAllocate: return "Fatal error: Error allocating dictionary space";
    case LzwStatus::kBadCode: return "Fatal error: Invalid code in compressed data!\n";
    case LzwStatus::kBadWidth: return "Fatal error: Code width above 15 bits!\n";
    case LzwStatus::kDictionaryFull: return "Fatal error: Dictionary full without a reset!\n";
    case LzwStatus::kReadInput: return "Fatal error: Error reading the file to compress!\n";
    case LzwStatus::kWriteOutput: return "Fatal error: Error writing the expanded file!\n";
  }
  return "Fatal error: unknown\n";
}

LzwStatus LzwCompress(std::FILE* input, BitFile& output) {
  std::unique_ptr<CodeDictionary> dictionary(new (std::nothrow) CodeDictionary);
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kBlockSize]);
  if (!dictionary || !block) return LzwStatus::kAllocate;

  uint32_t nextCode = kFirstStringCode;
  int width = kFirstWidth;
  uint32_t widenThreshold = kFirstWidenThreshold;
  uint32_t current = kEndCode;  // the string read so far; none yet
  bool started = false;

  for (;;) {
    const size_t got = std::fread(block.get(), 1, kBlockSize, input);
    if (got == 0) break;
    size_t i = 0;
    if (!started) {
      current = block[i++];
      started = true;
    }
    for (; i < got; ++i) {
      const uint32_t c = block[i];
      uint32_t slot = 0;
      if (const uint32_t code = dictionary->Find(current, c, slot)) {
        current = code;
        continue;
      }
      dictionary->Define(slot, current, c, nextCode++);
      output.Put(current, width);
      if (nextCode > kLastCode) {
        output.Put(kResetCode, width);
        dictionary->Reset();
        nextCode = kFirstStringCode;
        width = kFirstWidth;
        widenThreshold = kFirstWidenThreshold;
      } else if (nextCode > widenThreshold) {
        output.Put(kWidenCode, width);
        ++width;
        widenThreshold = widenThreshold * 2 + 1;
      }
      current = c;
    }
    if (output.Failed()) return LzwStatus::kOutputBit;
  }
  if (std::ferror(input)) return LzwStatus::kReadInput;
  output.Put(current, width);
  output.Put(kEndCode, width);
  return output.Flush() ? LzwStatus::kOk : LzwStatus::kOutputBit;
}

LzwStatus LzwExpand(BitFile& input, std::FILE* output) {
  std::unique_ptr<StringDictionary> dictionary(new (std::nothrow) StringDictionary);
  std::unique_ptr<ByteSink> sink(new (std::nothrow) ByteSink(output));
  if (!dictionary || !sink) return LzwStatus::kAllocate;
  StringDictionary& d = *dictionary;

  for (;;) {  // from the start of the stream or a reset
    uint32_t nextCode = kFirstStringCode;
    int width = kFirstWidth;
    uint32_t previous;
    if (!input.Get(width, previous)) return LzwStatus::kInputBit;
    if (previous == kEndCode) return sink->Finish() ? LzwStatus::kOk : LzwStatus::kWriteOutput;
    // The compressor writes a byte first; anything else would be written as
    // one and throw every later string off.
    if (previous > 255) return LzwStatus::kBadCode;
    uint8_t* at = sink->Reserve(1);
    if (!at) return LzwStatus::kWriteOutput;
    *at = static_cast<uint8_t>(previous);

    for (;;) {
      uint32_t code;
      if (!input.Get(width, code)) return LzwStatus::kInputBit;
      if (code == kEndCode) return sink->Finish() ? LzwStatus::kOk : LzwStatus::kWriteOutput;
      if (code == kResetCode) break;
      if (code == kWidenCode) {
        if (width == kLastWidth) return LzwStatus::kBadWidth;
        ++width;
        continue;
      }
      if (code > nextCode) return LzwStatus::kBadCode;
      if (nextCode > kLastCode) return LzwStatus::kDictionaryFull;
      // The string of the previous code and the first byte of this one. When
      // this code is the one being defined (the string read is the previous
      // string and its own first byte), that byte is the previous string's
      // first.
      const uint8_t firstOfCode = code == nextCode ? d.first[previous] : d.first[code];
      d.parent[nextCode] = static_cast<uint16_t>(previous);
      d.last[nextCode] = firstOfCode;
      d.first[nextCode] = d.first[previous];
      d.length[nextCode] = static_cast<uint16_t>(d.length[previous] + 1);
      ++nextCode;

      const uint32_t length = d.length[code];
      at = sink->Reserve(length);
      if (!at) return LzwStatus::kWriteOutput;
      uint32_t k = code;
      for (uint32_t n = length - 1; n > 0; --n) {
        at[n] = d.last[k];
        k = d.parent[k];
      }
      at[0] = static_cast<uint8_t>(k);
      previous = code;
    }
  }
}
