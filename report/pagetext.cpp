/*
 * Builds the long date of a page header from a time, and places a text by its anchor, handing the
 * canvas both the computed left edge and the anchor.
 */
#include "pagetext.h"

#include <ctime>

namespace pagetext {

const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

CString FormatLongDate(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return CString();
  return CString(kDays[tm.tm_wday]) + " " + kMonths[tm.tm_mon] +
         CString::Formatted(" %d, %d", tm.tm_mday, tm.tm_year + 1900);
}

void DrawAlignedText(ReportCanvas& dc, int x, int y, int align, const CString& text) {
  int left = x;
  if (align == kAlignRight || align == kAlignCenter) {
    // The width is that of the canvas's current font, so the font must be set before the call; a
    // text 41 wide, centred at 100, starts at 80.
    const int width = dc.TextExtent(text).cx;
    left = align == kAlignRight ? x - width : x - width / 2;
  }
  dc.DrawText(left, y, text, x, align);
}

}  // namespace pagetext
