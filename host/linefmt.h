// The pieces of a host update line as the host prints them: blank-padded
// texts, numbers right-aligned with the sign character after the digits,
// and the 0xFF mark that opens a section. Header-only and free of the table
// store, so that the benchmarks' generators share it.
#pragma once
#include <cstdio>
#include <string>

namespace linefmt {

// The text cut or blank-padded to exactly `width` bytes.
inline std::string W(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}
// A number in `width` bytes: digits right-aligned, then ' ' or '-'.
inline std::string N(double v, int width, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width - 1, decimals, v < 0 ? -v : v);
  return std::string(buf) + (v < 0 ? '-' : ' ');
}
// Overwrites the bytes of `line` from `pos` with `s`.
inline void Put(std::string& line, size_t pos, const std::string& s) { line.replace(pos, s.size(), s); }
// A zero-padded number behind a prefix, `width` bytes in all ("C00017").
inline std::string Number(const char* prefix, long i, size_t width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%0*ld", prefix, static_cast<int>(width - std::char_traits<char>::length(prefix)),
                i);
  return buf;
}
// The mark that opens the section of table `table`: 0xFF, the table number,
// the layout version in six decimal digits and whether the table is rebuilt.
inline std::string SectionHead(int table, int version, bool recreate) {
  char head[16];
  const int n = std::snprintf(head, sizeof head, "\xff%c%06d%c", static_cast<char>(table), version, recreate ? 'Y' : 'N');
  return std::string(head, static_cast<size_t>(n));
}

}  // namespace linefmt
