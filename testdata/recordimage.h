// Test support for record bytes: the stored form of numbers, zero-padded
// text, a record image built field by field over zeroes, and comparisons
// that name the first offset that differs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fields.h"

// The stored bytes of a 32-bit integer, a float and a double.
inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  fields::PutI32(reinterpret_cast<uint8_t*>(s.data()), 0, v);
  return s;
}
inline std::string F32(float v) {
  std::string s(4, '\0');
  fields::PutF32(reinterpret_cast<uint8_t*>(s.data()), 0, v);
  return s;
}
inline std::string F64(double v) {
  std::string s(8, '\0');
  fields::PutF64(reinterpret_cast<uint8_t*>(s.data()), 0, v);
  return s;
}

// n zero bytes; text cut or NUL-padded to a width.
inline std::string Z(size_t n) { return std::string(n, '\0'); }
inline std::string Z(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, '\0');
  return r;
}

// Expected record bytes, built field by field over zeroes.
struct Rec {
  std::vector<uint8_t> b;
  explicit Rec(int n) : b(static_cast<size_t>(n), 0) {}
  Rec& T(int off, const std::string& s) {
    std::memcpy(b.data() + off, s.data(), s.size());
    return *this;
  }
  Rec& F(int off, float v) {
    fields::PutF32(b.data(), off, v);
    return *this;
  }
  Rec& I(int off, int32_t v) {
    fields::PutI32(b.data(), off, v);
    return *this;
  }
};

// Bytes that stand at an offset of a record (or of a line).
struct At {
  int offset;
  std::string bytes;
};

// `length` fill bytes with the cases' bytes over them.
inline std::string Image(size_t length, const std::vector<At>& cases, char fill = '\0') {
  std::string image(length, fill);
  for (const At& c : cases) image.replace(static_cast<size_t>(c.offset), c.bytes.size(), c.bytes);
  return image;
}

// Same length and bytes; a difference is reported at its first offset.
inline void ExpectSame(const std::string& actual, const std::string& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "first difference at offset " << i << ": "
                    << static_cast<int>(static_cast<unsigned char>(actual[i])) << " instead of "
                    << static_cast<int>(static_cast<unsigned char>(expected[i]));
      return;
    }
}

// Compares a record with the image the cases give over zeroes at its length.
inline void ExpectImage(const std::string& actual, const std::vector<At>& cases) {
  ExpectSame(actual, Image(actual.size(), cases));
}

// Same length and bytes; each byte that differs is reported.
inline void ExpectBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], want[i]) << "offset " << i << " '" << char(got[i]) << "' vs '" << char(want[i]) << "'";
}
