/*
 * Prints one message as a paged listing. Begin stores the message and resets the job; the first
 * PrintPage then measures the canvas and splits the text into pages, and later calls draw from
 * that split. AtEnd compares the highest page drawn with the page count. Coordinates are in the
 * LoEnglish mode, where y grows upward, so moving down the page means subtracting. Layout and
 * drawing use the same line spacing and must be changed together.
 */
#include "mailprint.h"

#include <ctime>

#include "pagetext.h"
#include "report.h"

namespace mail {

using pagetext::DrawAlignedText;

CString MessageDateText(qclock::Time t) {
  return t < 0 ? CString("  /  /  ") : CString(qclock::FormatLocal(t, "%m/%d/%Y"));
}

CString MessageTimeText(qclock::Time t) {
  return t < 0 ? CString("  :  :     ") : CString(qclock::FormatLocal(t, "%I:%M:%S %p"));
}

// Strips the trailing blanks, then drops the others except one in first place, so the padded ids
// "AB  ,CD  " print as "AB,CD".
CString DestinationsWithoutBlanks(const CString& destinations) {
  std::string s = destinations.str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::string out;
  for (size_t i = 0; i < s.size(); ++i)
    if (i == 0 || s[i] != ' ') out += s[i];
  return CString(out);
}

std::vector<CString> PrintedLines(const CString& text) {
  std::vector<CString> lines;
  CString rest = text;
  while (!rest.IsEmpty()) {
    // Searching from 1 keeps rest[lf - 1] in range and still finds blank lines, whose LF follows a
    // CR: "A\r\n\r\nB" gives "A", "" and "B". A CR LF at the very end adds no empty line, because
    // nothing is left of rest.
    const int lf = rest.Find('\n', 1);
    if (lf > 0) {
      // A line ends with CR LF; a bare LF keeps the line's last character.
      const int end = rest[lf - 1] == '\r' ? lf - 1 : lf;
      lines.push_back(rest.Left(end));
      rest = rest.Mid(lf + 1);
    } else {
      lines.push_back(rest);
      rest.Empty();
    }
  }
  return lines;
}

void CMailPrintJob::Begin(const CMailMsg& msg, const CString& laptopId, const CString& company,
                          qclock::Time printTime) {
  m_msg = msg;
  m_laptop = laptopId;
  m_company = company;
  m_printTime = printTime;
  m_printing = true;
  m_laidOut = false;
  m_drawn = 0;
  m_pages.clear();
}

bool CMailPrintJob::AtEnd() const {
  // Before the layout the number of pages is unknown, so only an empty text counts as finished.
  if (!m_laidOut) return m_msg.Text.IsEmpty();
  return m_drawn >= PageCount();
}

void CMailPrintJob::End() { m_printing = false; }

void CMailPrintJob::LayOut(ReportCanvas& dc, CPrintInfo& info) {
  if (!dc.IsLoEnglish()) {
    dc.SetLoEnglish();
    // Converted only together with the change of mode; a canvas already in LoEnglish is taken to
    // have a logical rectangle, which a second conversion would spoil.
    info.DrawRect = dc.DeviceToLogical(info.DrawRect);
  }
  m_area = info.DrawRect;
  const int H = dc.TextExtent("Xy").cy;
  const int firstLine = m_area.top - (11 * H + 45);
  // Counts the line steps between the first text line and the bottom, less one. With H 17, top 0
  // and bottom -1000, firstLine is -232 and (-232 + 1000 + 10) / 22 - 1 gives 34 lines; the last
  // starts at -958 and ends above the bottom.
  const int perPage = (firstLine - m_area.bottom + 10) / (H + 5) - 1;
  m_pages.clear();
  const std::vector<CString> lines = PrintedLines(m_msg.Text);
  if (perPage <= 0) {
    // A page too short for any line would never consume the text: the
    // header alone, once.
    if (!lines.empty()) m_pages.emplace_back();
  } else {
    // Each page takes the next perPage lines and the last takes what remains: 70 lines at 34 a
    // page make 34, 34 and 2.
    for (size_t at = 0; at < lines.size(); at += static_cast<size_t>(perPage))
      m_pages.emplace_back(lines.begin() + static_cast<long>(at),
                           lines.begin() + static_cast<long>(std::min(lines.size(), at + static_cast<size_t>(perPage))));
  }
  m_laidOut = true;
}

void CMailPrintJob::PrintPage(ReportCanvas& dc, CPrintInfo& info) {
  if (!m_laidOut) LayOut(dc, info);
  if (!dc.IsLoEnglish()) dc.SetLoEnglish();
  DrawPage(dc, info.CurrentPage);
  // The maximum keeps AtEnd right when an earlier page is drawn again.
  m_drawn = std::max(m_drawn, info.CurrentPage);
}

void CMailPrintJob::DrawPage(ReportCanvas& dc, int page) const {
  // Pages count from 1, and this test also protects the m_pages index below.
  if (page < 1 || page > PageCount()) return;
  const ReportSize xy = dc.TextExtent("Xy");
  const int H = xy.cy;
  const int W = xy.cx;
  const int L = m_area.left;
  const int R = m_area.right;
  const int top = m_area.top;
  auto down = [&](int d) { return top - d; };

  DrawAlignedText(dc, (L + R) / 2, down(H), kAlignCenter, m_company);
  DrawAlignedText(dc, R - 35, down(H), kAlignRight, "PAGE:");
  DrawAlignedText(dc, R - 5, down(H), kAlignRight, CString::Formatted("%2d", page));

  std::tm tm{};
  // When the print time has no local form, the date and the time in the heading stay empty.
  const bool known = qclock::ToLocal(m_printTime, tm);
  DrawAlignedText(dc, L + 5, down(2 * H), kAlignLeft, m_laptop);
  DrawAlignedText(dc, (L + R) / 2, down(2 * H), kAlignCenter, "E-Mail Listing");
  DrawAlignedText(dc, R - 5, down(2 * H), kAlignRight,
                  known ? CString::Formatted("%2.2d/%2.2d/%4.4d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900)
                        : CString());
  DrawAlignedText(dc, (L + R) / 2, down(3 * H), kAlignCenter, pagetext::FormatLongDate(m_printTime));
  DrawAlignedText(dc, R - 5, down(3 * H), kAlignRight,
                  known ? CString::Formatted("%2.2d:%2.2d:%2.2d", tm.tm_hour, tm.tm_min, tm.tm_sec) : CString());
  dc.DrawLine(L + 5, down(4 * H + 5), 800, down(4 * H + 5));

  if (page == 1) {
    const CString from = m_msg.SenderId.IsEmpty() ? CString("You") : m_msg.SenderId;
    DrawAlignedText(dc, L + 5, down(7 * H + 25), kAlignLeft, "From: " + from);
    DrawAlignedText(dc, R - 5, down(7 * H + 25), kAlignRight, "Date: " + MessageDateText(m_msg.Created));
    DrawAlignedText(dc, L + 5, down(8 * H + 30), kAlignLeft, "To: " + DestinationsWithoutBlanks(m_msg.Recipients));
    DrawAlignedText(dc, R - 5, down(8 * H + 30), kAlignRight, "Time: " + MessageTimeText(m_msg.Created));
    DrawAlignedText(dc, L + 5, down(9 * H + 35), kAlignLeft, "Subj: " + m_msg.Subject);
    DrawAlignedText(dc, R - 5, down(9 * H + 35), kAlignRight, "MsgId:" + m_msg.MessageId);
  } else {
    DrawAlignedText(dc, L + 5, down(8 * H + 30), kAlignLeft, "MsgId:" + m_msg.MessageId);
    DrawAlignedText(dc, L + 5 + W, down(9 * H + 35), kAlignLeft, "CONTINUED");
  }

  // This start and the step of H + 5 must match firstLine and perPage in LayOut, or lines would
  // run past the bottom of the page.
  int y = down(11 * H + 45);
  for (const CString& line : m_pages[static_cast<size_t>(page - 1)]) {
    DrawAlignedText(dc, L + 5, y, kAlignLeft, line);
    y -= H + 5;
  }
}

}  // namespace mail
