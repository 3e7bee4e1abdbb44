// Bit files: a file read or written as a stream of bit fields, the first
// bit of the stream being the most significant bit of its first byte. The
// compressed update files and backup copies are such streams of LZW codes.
//
// The bytes go through a large buffer of the bit file's own and reach the
// stream in whole blocks; a field is put into or taken from a 64-bit
// accumulator, so a code costs a few shifts rather than a loop over its
// bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class BitFile {
 public:
  enum class Mode { kRead, kWrite };

  // Takes over `file` (opened in binary mode for `mode`): the bit file
  // closes it. Throws std::bad_alloc when its buffer cannot be had.
  BitFile(std::FILE* file, Mode mode);
  // Closes the stream when Close() has not; an output's buffered bytes are
  // written first, but a failure can no longer be reported.
  ~BitFile();
  BitFile(const BitFile&) = delete;
  BitFile& operator=(const BitFile&) = delete;

  Mode GetMode() const { return m_mode; }

  // Output: appends the low `count` bits (1 to 15) of `code`, most
  // significant first. A failed write of the stream is remembered: Failed()
  // tells, and nothing more is written.
  void Put(uint32_t code, int count) {
    m_bits = (m_bits << count) | (code & ((1u << count) - 1));
    m_count += count;
    while (m_count >= 8) {
      m_count -= 8;
      m_buffer[m_end++] = static_cast<uint8_t>(m_bits >> m_count);
      if (m_end == kBufferSize) WriteBuffer();
    }
  }
  // Output: appends whole bytes, as a plain copy through the same file does;
  // false when bits of a byte are pending or the stream failed.
  bool WriteBytes(const void* data, size_t size);
  // Output: writes every whole byte buffered so far to the stream and
  // flushes it; false when a write failed (now or before).
  bool Flush();
  bool Failed() const { return m_failed; }

  // Input: the next `count` bits (1 to 15), the first read the most
  // significant; false (and `value` untouched) when the stream ends first or
  // cannot be read.
  bool Get(int count, uint32_t& value) {
    while (m_count < count) {
      if (m_pos == m_end && !Refill()) return false;
      m_bits = (m_bits << 8) | m_buffer[m_pos++];
      m_count += 8;
    }
    m_count -= count;
    value = static_cast<uint32_t>(m_bits >> m_count) & ((1u << count) - 1);
    return true;
  }

  // Output: the pending partial byte (its unused low bits 0) and the buffer
  // are written, then the stream is closed. Input: the stream is closed.
  // False when a write or the close failed.
  bool Close();

 private:
  static constexpr size_t kBufferSize = 128 * 1024;

  void WriteBuffer();
  // Input: reads the next block into the empty buffer; false at the end of
  // the stream or on a read error.
  bool Refill();

  std::FILE* m_file;
  Mode m_mode;
  std::unique_ptr<uint8_t[]> m_buffer;
  size_t m_pos = 0;     // input: the next byte of the buffer to take
  size_t m_end = 0;     // bytes in the buffer
  uint64_t m_bits = 0;  // the accumulator; its low m_count bits are pending
  int m_count = 0;
  bool m_failed = false;
};

using BitFilePtr = std::unique_ptr<BitFile>;

// A bit file on `path` created (or truncated) for writing; null when the
// file cannot be created or the bit file cannot be allocated.
BitFilePtr OpenBitFileForWrite(const std::string& path);
// A bit file on `path` opened for reading; null when the file cannot be
// opened or the bit file cannot be allocated.
BitFilePtr OpenBitFileForRead(const std::string& path);
// Writes the pending partial byte and closes the output; false when that
// last write or the close failed.
bool CloseBitFile(BitFilePtr file);
void CloseReadBitFile(BitFilePtr file);
