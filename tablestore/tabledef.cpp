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

double ParseSignedNumber(const char* p, int width) {
  if (width <= 0) return 0;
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
