// What printed page headers share between the report library and the
// programs that print pages of their own: the long date ("Saturday June 15,
// 2024") and text placed by an anchor.
#pragma once

#include "canvas.h"
#include "clock.h"
#include "cstring.h"

namespace pagetext {

// English names, Sunday first; January first.
extern const char* const kDays[7];
extern const char* const kMonths[12];

// The weekday, the month, then " %d, %d" with the day and the year, in
// local time; empty when there is no time.
CString FormatLongDate(qclock::Time t);

// Text with its top at y and its left edge at x (kAlignLeft), its right
// edge at x (kAlignRight) or its middle at x (kAlignCenter).
void DrawAlignedText(ReportCanvas& dc, int x, int y, int align, const CString& text);

}  // namespace pagetext
