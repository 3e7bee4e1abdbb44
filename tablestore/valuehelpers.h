// Small helpers every program of the suite links with the table store: the
// program version, the registry/MODEM.DB text scrambler, the cost-code
// display of amounts, text cleaning and trimming, the month/day/year date
// parser of the update lines, a random identifier, and the column descriptor
// of the configurable line lists with the rule of which column a user sees.
#pragma once
#include <array>
#include <cstdint>

#include "clock.h"
#include "cstring.h"

// The program version doubles as the database version (the start-up gate and
// the transmission header compare it); the build goes beside it.
[[nodiscard]] int GetProgramVersion();  // 0x404
[[nodiscard]] int GetProgramBuild();    // 4

// The scrambler's four key bytes. Every program must use the same bytes, or
// values scrambled by one cannot be read by another; the built-in default can
// be overridden by the setting "Security" / "ScrambleKey" (eight hex digits,
// key bytes in order).
std::array<uint8_t, 4> GetScrambleKey();

// Scrambles in place: each byte becomes two characters with codes 65 to 128.
// An empty text stays empty. The same text always gives the same result, so a
// typed password can be compared in scrambled form.
void ScrambleText(CString& text);
// The inverse of ScrambleText, in place. A trailing unpaired character is
// ignored.
void UnscrambleText(CString& text);

// The cost-code word used when CONTROL.DB gives none: ten distinct letters,
// one for each of the digits 1 to 9 and 0. Overridable by the setting
// "Security" / "CostCodeWord" (exactly ten distinct characters, else ignored).
CString GetDefaultCostCodeWord();

// The amount as cost-code text by the ENCODE_STATUS control parameter:
// code letters (ENCODE or no parameter), blanks (OFF), digits (NORMAL) or the
// digits in reverse order (any other value). The mode is read from CONTROL.DB
// in the current folder once per process, until ResetCostCode.
CString FormatCostCode(float amount, bool withCents, bool showPoint);
// The mode of the last load: 0 digits, 1 code letters, 2 blanks (1 before the
// first load).
[[nodiscard]] int GetCostCodeMode();
// Forgets the loaded mode, so that the next FormatCostCode reads CONTROL.DB.
void ResetCostCode();

// A copy with every ',', '"', line feed and every other control byte (tab
// included), and every byte from 0x80 up, replaced by a blank; the length is
// kept. Fields of the tab-separated transmission file go through this.
CString CleanTransmissionField(const CString& text);
// Whether CleanTransmissionField blanks the byte.
inline bool IsTransmissionBlank(unsigned char c) { return c == ',' || c == '"' || c < 0x20 || c >= 0x80; }

// Removes leading / trailing space characters (only ' ') in place.
void TrimLeftBlanks(CString& text);
void TrimRightBlanks(CString& text);
// Whether the text is empty or only space characters.
bool IsBlank(const CString& text);

namespace money {
// The suite's rounding to whole cents: x * 100 + 0.5 cut toward zero, / 100
// (so negative amounts round up, and 1.005, which lies below its half in
// binary, gives 1.00). Kept exact for prices far beyond any 32-bit cent
// count; values too large to carry cents (or not finite) come back
// unchanged. The pricing rules and the menu costing both cost with it.
double RoundToCents(double x);
}  // namespace money

// An amount in whole cents as prices are compared (value x 100 + 0.5,
// truncated).
inline int64_t WholeCents(float value) { return static_cast<int64_t>(value * 100.0f + 0.5f); }

// A number as "%f" (C locale) without its trailing zeros and then its
// point: 2.5, 3, 0.125.
CString FormatTrimmedDecimal(double value);

// Parses a month/day/year text (two- or four-digit year) into a time at
// 12:00:00 local. Leading white space is skipped; an empty text gives -1 (no
// date) and true. Answers false, leaving out untouched, for a text that is no
// date.
bool ParseShortDate(const char* text, qclock::Time& out);
// The century of a two-digit year as the dates of the update lines read it:
// below 40 in the 2000s, 71 to 99 in the 1900s; other years are returned as
// they are.
long ExpandShortYear(long year);

// A new random identifier "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of upper-
// case hexadecimal digits.
CString MakeGuidString();

// One column of a configurable line list.
class CDataColumn {
 public:
  CDataColumn(int32_t columnId, uint32_t format, int32_t width, const CString& caption)
      : m_Width(width), m_Format(format), m_ColumnId(columnId), m_Caption(caption) {}

  const CString& GetCaption() const { return m_Caption; }

  int32_t m_DisplayOrder = 0;  // set by the list after construction
  int32_t m_Width;
  uint32_t m_Format;    // alignment: 6 centred, 2 right, else left
  int32_t m_ColumnId;   // display field 0 to 77; 78 starts a new display line
  CString m_Caption;
};

// Whether a user of the given cost level (0 none, 1 sales, 2 office,
// 3 invoice) may see the column in the list type (display number: 0-4 order,
// 5-7 pickup, 8 price book, 9 customer item history, 10-11 inventory).
bool IsColumnAvailable(int costLevel, int columnId, int listType);
// The pickup view's name for the same rule, applied to every field of the
// displays it loads.
inline bool IsDisplayFieldAllowed(int costLevel, int field, int display) {
  return IsColumnAvailable(costLevel, field, display);
}
