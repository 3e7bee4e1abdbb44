// The base of every report: its life cycle (options, begin, one page per
// call, end), the page geometry all reports share and their text output.
#pragma once

#include "canvas.h"
#include "clock.h"
#include "cstring.h"

class CReportOrder;
class CRptTitleModel;
struct CPrintInfo;

class CReport {
 public:
  explicit CReport(CReportOrder* order) : m_order(order) {}
  virtual ~CReport() = default;
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  // Asks for the options; true when the report is to be printed.
  virtual bool Prepare() = 0;
  // Records the print time and resets what is to print. A new run (a
  // preview, then the print) starts again from the first line.
  virtual bool BeginPrinting(CPrintInfo* info) = 0;
  // Prints the next page; sets the end flag on the last one.
  virtual bool PrintPage(ReportCanvas* dc, CPrintInfo* info) = 0;
  virtual bool EndPrinting() = 0;

  // Text with its top at y and its left edge at x (kAlignLeft), its right
  // edge at x (kAlignRight) or its middle at x (kAlignCenter).
  static void DrawAlignedText(ReportCanvas& dc, int x, int y, int align, const CString& text);
  // "Saturday June 15, 2024"; English names.
  static CString FormatLongDate(qclock::Time t);

  bool AtEnd() const { return m_end; }
  qclock::Time PrintTime() const { return m_printTime; }

 protected:
  // The drawing rectangle in logical units and the line height.
  struct Page {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int lineHeight = 0;  // N: the height of "Xy" in the current font
  };
  // Puts the canvas in the reports' mapping (converting the print info's
  // rectangle on page 1) and measures the line.
  static Page SetupPage(ReportCanvas& dc, CPrintInfo& info);

  // Stores the active profile and reads its database folder, which the
  // library then opens its tables in. false (end flag set) when the
  // profile names none: nothing prints.
  bool TakeDatabaseFolder();
  // The title dialog of the order reports over the caller's window: the
  // title is the prefix and the customer's name, the margins box offered
  // when allowed. false when the report cannot print or the user cancelled;
  // true with the title and options in model.
  bool AskOptions(const char* titlePrefix, bool marginsAllowed, bool packSizes, CRptTitleModel& model);
  // A value of the profile's section ("Generic", "Directories"); "" when missing.
  static CString ProfileValue(const char* section, const char* name);

  // The head texts of the print time: "mm/dd/yy" and "hh:mm:ss".
  CString PrintDateText() const;
  CString PrintTimeText() const;
  // Each page of the listings takes the profile's database folder again;
  // false (end flag set) when the profile names none any more.
  bool RetakeDatabaseFolder();
  // The three head lines of the listings and the reorder sheets: company
  // and page number; laptop id, the title and the print date; the given
  // text at the left, the long date and the print time.
  void DrawListingHead(ReportCanvas& dc, const Page& g, int page, const CString& company, const CString& laptop,
                       const char* title, const CString& thirdLeft) const;

  // "PAGE:" and the page number at the right of a head line.
  static void DrawPageNumber(ReportCanvas& dc, const Page& g, int y, int page);
  // Tells the user that not one line fits on a page; the report ends
  // without printing.
  void CannotFitALine();

  // A new print run: the end flag goes back to what it was after
  // Prepare (set when the report cannot print at all).
  void StartRun();

  CReportOrder* m_order;
  bool m_end = false;
  bool m_unprintable = false;
  qclock::Time m_printTime = 0;
};

namespace reportfmt {
// " %.2f " style texts with a negative value's absolute value in
// parentheses: Signed(" %9.2f ", "(%9.2f)", v).
CString Signed(const char* positive, const char* negative, double value);
// " $%3.2f ", or "$(%3.2f)" of the absolute value when negative.
CString Money(double value);
// "Saturday, June 15, 2024"; "" for no date.
CString ShipDate(qclock::Time t);
}  // namespace reportfmt
