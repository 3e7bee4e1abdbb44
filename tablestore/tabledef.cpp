#include "tabledef.h"

#include <cstdarg>

#include "numparse.h"
#include "recmgr.h"

namespace tbl {

std::vector<uint8_t> BuildSpec(int recordLength, int pageSize, bool variable, const std::vector<Key>& keys) {
  size_t segments = 0;
  for (auto& k : keys) segments += k.segments.size();
  std::vector<uint8_t> spec(16 + 16 * segments, 0);
  fields::PutU16(spec.data(), 0, static_cast<uint16_t>(recordLength));
  fields::PutU16(spec.data(), 2, static_cast<uint16_t>(pageSize));
  fields::PutU16(spec.data(), 4, static_cast<uint16_t>(keys.size()));
  fields::PutU16(spec.data(), 10, variable ? 1 : 0);
  int at = 16;
  for (auto& k : keys) {
    for (size_t i = 0; i < k.segments.size(); ++i) {
      const Segment& s = k.segments[i];
      uint16_t flags = s.flags;
      if (i + 1 < k.segments.size()) flags |= recmgr::kSegmented;
      else flags &= static_cast<uint16_t>(~recmgr::kSegmented);
      if (s.type != 0) flags |= recmgr::kExtendedType;
      fields::PutU16(spec.data(), at + 0, static_cast<uint16_t>(s.position));
      fields::PutU16(spec.data(), at + 2, static_cast<uint16_t>(s.length));
      fields::PutU16(spec.data(), at + 4, flags);
      spec[static_cast<size_t>(at + 10)] = s.type;
      at += 16;
    }
  }
  return spec;
}

namespace {
// The plain numbers of update lines ("   12.50", "7"): blanks, an optional
// sign, at most 15 digits with at most 22 after the point, blanks. Such a
// number is its digits as an integer divided by a power of ten, both exact
// in a double, so the one rounding of the division gives what strtod gives.
// False for anything else, which strtod reads.
bool ParsePlainNumber(const char* p, int n, double& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  int i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  uint64_t digits = 0;
  int count = 0, after = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = p[i];
    if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (point) ++after;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0 || after > 22) return false;
  while (i < n && p[i] == ' ') ++i;
  if (i < n && p[i] != '\0') return false;
  const double v = static_cast<double>(digits) / kPow10[after];
  out = negative ? -v : v;
  return true;
}
}  // namespace

double ParseSignedNumber(const char* p, int width) {
  if (width <= 0) return 0;
  double plain = 0;
  if (ParsePlainNumber(p, width - 1, plain)) return p[width - 1] == '-' ? -plain : plain;
  char buf[64];
  int n = std::min(width - 1, static_cast<int>(sizeof buf) - 1);
  std::memcpy(buf, p, static_cast<size_t>(n));
  buf[n] = 0;
  double v = numparse::ToDouble(buf);
  return p[width - 1] == '-' ? -v : v;
}

CString FormatMessage(const char* fmt, int status, const char* text) {
  // The formats are the tables' own declared texts, never outside input.
  char buf[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(buf, sizeof buf, fmt, status, text ? text : "");
#pragma GCC diagnostic pop
  return CString(buf);
}

}  // namespace tbl
