// Byte-exact access to fixed record layouts: little-endian numbers, text at
// full width (NUL- or blank-padded, no terminator at full width), flags.
#pragma once
#include <cstdint>
#include <cstring>

#include "cstring.h"

namespace fields {

enum class Pad { Nul, Blank };

// Writes text at full width: the first `width` bytes of `s`, padded.
inline void PutText(uint8_t* rec, int off, int width, const CString& s, Pad pad = Pad::Nul) {
  int n = s.GetLength() < width ? s.GetLength() : width;
  std::memcpy(rec + off, s.c_str(), static_cast<size_t>(n));
  std::memset(rec + off + n, pad == Pad::Nul ? 0 : ' ', static_cast<size_t>(width - n));
}

// Reads text up to the first NUL within `width` bytes.
inline CString GetText(const uint8_t* rec, int off, int width) {
  const char* p = reinterpret_cast<const char*>(rec + off);
  const void* nul = std::memchr(p, 0, static_cast<size_t>(width));
  int n = nul ? static_cast<int>(static_cast<const char*>(nul) - p) : width;
  return CString(p, n);
}

// Reads all `width` bytes, NULs included as they stand (for keys compared whole).
inline CString GetRaw(const uint8_t* rec, int off, int width) {
  return CString(reinterpret_cast<const char*>(rec + off), width);
}

inline void PutChar(uint8_t* rec, int off, char c) { rec[off] = static_cast<uint8_t>(c); }
inline char GetChar(const uint8_t* rec, int off) { return static_cast<char>(rec[off]); }

// 'Y'/'N' flags; reading takes 'Y' or 'y' as true.
inline void PutFlag(uint8_t* rec, int off, bool v) { rec[off] = v ? 'Y' : 'N'; }
inline bool GetFlag(const uint8_t* rec, int off) { return rec[off] == 'Y' || rec[off] == 'y'; }

template <typename T>
inline void PutLE(uint8_t* rec, int off, T v) {
  static_assert(sizeof(T) <= 8);
  uint64_t u = 0;
  std::memcpy(&u, &v, sizeof(T));
  for (size_t i = 0; i < sizeof(T); ++i) rec[off + static_cast<int>(i)] = static_cast<uint8_t>(u >> (8 * i));
}

template <typename T>
inline T GetLE(const uint8_t* rec, int off) {
  static_assert(sizeof(T) <= 8);
  uint64_t u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<uint64_t>(rec[off + static_cast<int>(i)]) << (8 * i);
  T v;
  std::memcpy(&v, &u, sizeof(T));
  return v;
}

inline void PutI16(uint8_t* r, int off, int16_t v) { PutLE(r, off, v); }
inline int16_t GetI16(const uint8_t* r, int off) { return GetLE<int16_t>(r, off); }
inline void PutU16(uint8_t* r, int off, uint16_t v) { PutLE(r, off, v); }
inline uint16_t GetU16(const uint8_t* r, int off) { return GetLE<uint16_t>(r, off); }
inline void PutI32(uint8_t* r, int off, int32_t v) { PutLE(r, off, v); }
inline int32_t GetI32(const uint8_t* r, int off) { return GetLE<int32_t>(r, off); }
inline void PutU32(uint8_t* r, int off, uint32_t v) { PutLE(r, off, v); }
inline uint32_t GetU32(const uint8_t* r, int off) { return GetLE<uint32_t>(r, off); }
inline void PutF32(uint8_t* r, int off, float v) { PutLE(r, off, v); }
inline float GetF32(const uint8_t* r, int off) { return GetLE<float>(r, off); }
inline void PutF64(uint8_t* r, int off, double v) { PutLE(r, off, v); }
inline double GetF64(const uint8_t* r, int off) { return GetLE<double>(r, off); }

// Times are 64-bit in memory and 32-bit on disk; -1 means none.
inline void PutTime32(uint8_t* r, int off, int64_t t) { PutI32(r, off, static_cast<int32_t>(t)); }
inline int64_t GetTime32(const uint8_t* r, int off) { return static_cast<int64_t>(GetI32(r, off)); }

}  // namespace fields
