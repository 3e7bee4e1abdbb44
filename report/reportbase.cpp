/*
 * Gives the reports their common steps: finding the database folder, asking the options, starting
 * a run, measuring the page and drawing the listing head. AskOptions stores the active profile,
 * which later profile reads depend on. StartRun then fixes the print time and the end flag, and
 * SetupPage supplies the geometry that the drawing methods take. Logical y grows upwards, so each
 * further line subtracts a line height.
 */
#include "reportbase.h"

#include <cmath>
#include <ctime>

#include "pagetext.h"
#include "msgbox.h"
#include "report.h"
#include "reportapp.h"
#include "reportmodels.h"
#include "settings.h"

using pagetext::kDays;
using pagetext::kMonths;

void CReport::DrawAlignedText(ReportCanvas& dc, int x, int y, int align, const CString& text) {
  pagetext::DrawAlignedText(dc, x, y, align, text);
}

CString CReport::FormatLongDate(qclock::Time t) { return pagetext::FormatLongDate(t); }

CReport::Page CReport::SetupPage(ReportCanvas& dc, CPrintInfo& info) {
  if (!dc.IsLoEnglish()) {
    dc.SetLoEnglish();
    // info is shared by all pages of the run, so the rectangle is converted on page 1 only;
    // converting it again on a later page would scale logical units as if they were device units.
    if (info.CurrentPage == 1) info.DrawRect = dc.DeviceToLogical(info.DrawRect);
  }
  Page g;
  g.left = info.DrawRect.left;
  g.top = info.DrawRect.top;
  g.right = info.DrawRect.right;
  g.bottom = info.DrawRect.bottom;
  // Measured with the font the canvas has now, so the font must be selected before this call.
  g.lineHeight = dc.TextExtent("Xy").cy;
  return g;
}

CString CReport::ProfileValue(const char* section, const char* name) {
  // The section is appended to the stored location without a separator, so the location has to end
  // with any that is needed.
  return settings::GetProfileString(ReportApp().StoredLocation() + section, name);
}

bool CReport::TakeDatabaseFolder() {
  CReportDLL& app = ReportApp();
  // Must come before ProfileValue, which reads under the stored location.
  app.StoreLocation(app.Services().profileLocation());
  const CString folder = ProfileValue("Directories", "DatabaseDir");
  if (folder.IsEmpty()) {
    // m_unprintable outlasts this call: StartRun copies it into m_end, so a run started afterwards
    // is at its end from the beginning.
    m_end = m_unprintable = true;
    return false;
  }
  app.SetDatabaseFolder(folder);
  return true;
}

// Reads again under the profile already stored, without asking for the active one. A failure sets
// m_end alone, which the next StartRun overwrites.
bool CReport::RetakeDatabaseFolder() {
  const CString folder = ProfileValue("Directories", "DatabaseDir");
  if (folder.IsEmpty()) {
    m_end = true;
    return false;
  }
  ReportApp().SetDatabaseFolder(folder);
  return true;
}

void CReport::DrawListingHead(ReportCanvas& dc, const Page& g, int page, const CString& company, const CString& laptop,
                              const char* title, const CString& thirdLeft) const {
  const int N = g.lineHeight;
  // With top at -50 and a line height of 17, the three lines fall at -67, -84 and -101.
  const int y1 = g.top - N;
  const int centre = (g.left + g.right) / 2;
  DrawAlignedText(dc, centre, y1, kAlignCenter, company);
  DrawPageNumber(dc, g, y1, page);
  DrawAlignedText(dc, g.left + 5, y1 - N, kAlignLeft, laptop);
  DrawAlignedText(dc, centre, y1 - N, kAlignCenter, title);
  DrawAlignedText(dc, g.right - 10, y1 - N, kAlignRight, PrintDateText());
  if (!thirdLeft.IsEmpty()) DrawAlignedText(dc, g.left + 5, y1 - 2 * N, kAlignLeft, thirdLeft);
  DrawAlignedText(dc, centre, y1 - 2 * N, kAlignCenter, FormatLongDate(m_printTime));
  DrawAlignedText(dc, g.right - 10, y1 - 2 * N, kAlignRight, PrintTimeText());
}

bool CReport::AskOptions(const char* titlePrefix, bool marginsAllowed, bool packSizes, CRptTitleModel& model) {
  CString title = titlePrefix + m_order->CustomerName;
  title.TrimRight();
  // False here also marks the report unprintable, whereas a cancelled dialog only returns false.
  if (!TakeDatabaseFolder()) return false;
  model = CRptTitleModel(title, ReportApp().Services().costLevel());
  model.SetMarginsAllowed(marginsAllowed);
  model.SetOptions(packSizes, false, false, false);
  return CurrentReportUi().RunTitle(model, m_order->CallerWindow) == kDialogOk;
}

CString CReport::PrintDateText() const {
  std::tm tm{};
  if (!qclock::ToLocal(m_printTime, tm)) return CString();
  // tm_mon counts from 0 and tm_year from 1900: 105 becomes 2005, and % 100 with two digits prints
  // "05".
  return CString::Formatted("%2.2d/%2.2d/%2.2d", tm.tm_mon + 1, tm.tm_mday, (tm.tm_year + 1900) % 100);
}

CString CReport::PrintTimeText() const {
  std::tm tm{};
  if (!qclock::ToLocal(m_printTime, tm)) return CString();
  return CString::Formatted("%2.2d:%2.2d:%2.2d", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void CReport::DrawPageNumber(ReportCanvas& dc, const Page& g, int y, int page) {
  DrawAlignedText(dc, g.right - 35, y, kAlignRight, "PAGE:");
  DrawAlignedText(dc, g.right - 5, y, kAlignRight, CString::Formatted("%2d", page));
}

// The time is taken once, so the head of each page in a run shows the same date and time.
void CReport::StartRun() {
  m_printTime = qclock::Now();
  m_end = m_unprintable;
}

void CReport::CannotFitALine() {
  // Ends the report, since further pages would have no room for a line either.
  m_end = true;
  msgbox::Show("The report's font is too large to print a line on a page; nothing was printed.",
               msgbox::Buttons::Ok, msgbox::Icon::Warning);
}

namespace reportfmt {

CString Signed(const char* positive, const char* negative, double value) {
  // The sign is tested before rounding and the negative format carries its own mark: with Money's
  // formats -2.5 gives "$(2.50)" and -0.001 gives "$(0.00)".
  return value < 0 ? CString::Formatted(negative, std::fabs(value)) : CString::Formatted(positive, value);
}

CString Money(double value) { return Signed(" $%3.2f ", "$(%3.2f)", value); }

CString ShipDate(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return CString();
  // tm_wday is 0 for Sunday and tm_mon 0 for January, so both name tables must start there.
  return CString(kDays[tm.tm_wday]) + ", " + kMonths[tm.tm_mon] +
         CString::Formatted(" %2.2d, %d", tm.tm_mday, tm.tm_year + 1900);
}

}  // namespace reportfmt
