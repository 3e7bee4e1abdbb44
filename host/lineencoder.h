// Writes a record as the update line its table imports: each declared line
// field of the table is printed at its position in the host's form (texts
// blank-padded, numbers with the sign character behind the digits, flags
// 'Y'/'N'). What a table reads beyond its declaration (dates, notes, a
// leading action letter) its writer adds to the line itself.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "linefmt.h"
#include "tabledef.h"

namespace lineenc {

// The number in `width` bytes with as many decimals as fit, up to four.
inline std::string Real(double v, int width) {
  for (int decimals = 4; decimals > 0; --decimals) {
    std::string s = linefmt::N(v, width, decimals);
    if (static_cast<int>(s.size()) == width) return s;
  }
  return linefmt::N(std::round(v), width, 0);
}

// The line of `obj` for a section of file version `version`: `length` bytes
// with the newline (0: the table's declared line length for that version).
template <class Table>
std::string Encode(const typename Table::Record& obj, int version, int length = 0) {
  using tbl::LineCodec;
  const auto& d = Table::Def();
  if (length == 0) length = d.LineLengthFor(version);
  std::string line(static_cast<size_t>(length), ' ');
  for (const auto& f : d.lineFields) {
    if (version < f.since || (f.until != 0 && version >= f.until)) continue;
    if (f.pos + f.width > length - 1) continue;
    std::string v;
    switch (f.codec) {
      case LineCodec::Skip: continue;
      case LineCodec::Text:
      case LineCodec::TextTrim:
      case LineCodec::TextUpper:
      case LineCodec::TextUpperTrim: v = linefmt::W(f.ref.GetText(obj).str(), static_cast<size_t>(f.width)); break;
      case LineCodec::Char:
      case LineCodec::CharUpper: {
        const char c = f.ref.GetChar(obj);
        v = std::string(1, c ? c : ' ');
        break;
      }
      case LineCodec::Flag:
      case LineCodec::FlagUpper: v = f.ref.GetBool(obj) ? "Y" : "N"; break;
      case LineCodec::Number: v = linefmt::N(static_cast<double>(f.ref.GetInteger(obj)), f.width, 0); break;
      case LineCodec::Real: v = Real(f.ref.GetNumber(obj), f.width); break;
    }
    linefmt::Put(line, static_cast<size_t>(f.pos), v.substr(0, static_cast<size_t>(f.width)));
  }
  line.back() = '\n';
  return line;
}

}  // namespace lineenc
