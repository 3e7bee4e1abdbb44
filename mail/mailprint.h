// A message printed as an "E-Mail Listing": every page a header with the
// company, the laptop, the page number and the print date and time; the
// first page the message's sender, recipients, date, time, subject and id;
// then the text line by line, over as many pages as it needs. The pages
// are laid out before the first is drawn, so that a preview may draw them
// in any order and as often as it likes.
#pragma once

#include <vector>

#include "canvas.h"
#include "clock.h"
#include "cstring.h"
#include "mailid.h"

struct CPrintInfo;

namespace mail {

// "%m/%d/%Y" and "%I:%M:%S %p" of the message time; blanks and separators
// when there is none.
CString MessageDateText(qclock::Time t);
CString MessageTimeText(qclock::Time t);
// The destinations without blanks: the trailing ones cut, then every blank
// after the first character deleted.
CString DestinationsWithoutBlanks(const CString& destinations);
// The text's lines as the pages take them, each up to its CR LF.
std::vector<CString> PrintedLines(const CString& text);

class CMailPrintJob {
 public:
  // A new job over the whole message (print and preview each start one).
  void Begin(const CMailMsg& msg, const CString& laptopId, const CString& company, qclock::Time printTime);
  // Before the first page: an empty text prints nothing.
  bool AtEnd() const;
  // Draws the page info.CurrentPage; the first call lays the pages out on
  // that canvas (and converts the print area to the report mapping).
  void PrintPage(ReportCanvas& dc, CPrintInfo& info);
  void End();

  // The layout: pages and the lines each holds.
  void LayOut(ReportCanvas& dc, CPrintInfo& info);
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  void DrawPage(ReportCanvas& dc, int page) const;
  bool Printing() const { return m_printing; }

 private:
  CMailMsg m_msg;
  CString m_laptop;
  CString m_company;
  qclock::Time m_printTime = -1;
  bool m_printing = false;
  bool m_laidOut = false;
  int m_drawn = 0;  // the last page drawn by PrintPage
  ReportRect m_area;
  std::vector<std::vector<CString>> m_pages;
};

}  // namespace mail
