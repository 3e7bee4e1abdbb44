/*
 * Moves the bytes of a bit stream between one buffer and a stdio stream, keeping the first write
 * failure in m_failed for good. On output, the bytes of Put() and WriteBytes() gather at m_end
 * until WriteBuffer() empties them; on input, Refill() loads a block that Get() takes from m_pos.
 * An output has to end with Close(), which alone adds the pending partial byte.
 */
#include "bitfile.h"

#include <algorithm>
#include <cstring>
#include <new>

BitFile::BitFile(std::FILE* file, Mode mode) : m_file(file), m_mode(mode), m_buffer(new uint8_t[kBufferSize]) {}

BitFile::~BitFile() {
  if (m_file) Close();
}

void BitFile::WriteBuffer() {
  if (!m_failed && m_end > 0 && std::fwrite(m_buffer.get(), 1, m_end, m_file) != m_end) m_failed = true;
  // Reset even after a failure, so that Put() and WriteBytes() still find room for their next
  // byte.
  m_end = 0;
}

bool BitFile::WriteBytes(const void* data, size_t size) {
  if (m_mode != Mode::kWrite || m_count != 0 || m_failed) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0 && !m_failed) {
    const size_t n = std::min(size, kBufferSize - m_end);
    std::memcpy(m_buffer.get() + m_end, bytes, n);
    m_end += n;
    bytes += n;
    size -= n;
    if (m_end == kBufferSize) WriteBuffer();
  }
  return !m_failed;
}

bool BitFile::Flush() {
  if (m_mode != Mode::kWrite) return true;
  WriteBuffer();
  if (!m_failed && std::fflush(m_file) != 0) m_failed = true;
  return !m_failed;
}

bool BitFile::Refill() {
  m_pos = 0;
  m_end = m_file ? std::fread(m_buffer.get(), 1, kBufferSize, m_file) : 0;
  return m_end > 0;
}

bool BitFile::Close() {
  if (!m_file) return false;
  bool ok = true;
  if (m_mode == Mode::kWrite) {
    // The last byte only when it holds a bit; its low bits stay 0.
    if (m_count > 0) {
      // Three pending bits 101 become 101 << 5 = 0xA0, and the cast drops older bits above them. A
      // full buffer is emptied at once elsewhere, so one byte is free here.
      m_buffer[m_end++] = static_cast<uint8_t>(m_bits << (8 - m_count));
      m_count = 0;
    }
    ok = Flush();
  }
  if (std::fclose(m_file) != 0) ok = false;
  m_file = nullptr;
  return ok;
}

namespace {

BitFilePtr Open(const std::string& path, BitFile::Mode mode) {
  std::FILE* file = std::fopen(path.c_str(), mode == BitFile::Mode::kWrite ? "wb" : "rb");
  if (!file) return nullptr;
  // The bit file's buffer is enough; the stream's own would only copy every
  // block once more.
  std::setvbuf(file, nullptr, _IONBF, 0);
  try {
    return std::make_unique<BitFile>(file, mode);
  } catch (const std::bad_alloc&) {
    // When the constructor throws, no destructor runs, so the stream has to be closed here.
    std::fclose(file);
    return nullptr;
  }
}

}  // namespace

BitFilePtr OpenBitFileForWrite(const std::string& path) { return Open(path, BitFile::Mode::kWrite); }

BitFilePtr OpenBitFileForRead(const std::string& path) { return Open(path, BitFile::Mode::kRead); }

bool CloseBitFile(BitFilePtr file) { return file && file->Close(); }

void CloseReadBitFile(BitFilePtr file) {
  if (file) file->Close();
}
