// The open inventory printed as one of two reports: the valuation (count,
// price and value of every row, with the inventory total) or the par level
// report (the level every row is kept at). The pages are laid out in
// thousandths of an inch on the report canvas; the print loop (printer, PDF
// file or preview) is the Report library's, which runs this job's page
// functions.
#pragma once

#include "canvas.h"
#include "changenotice.h"
#include "clock.h"
#include "cstring.h"

class CInventoryDoc;
class CLineItem;
struct CPrintInfo;

namespace inventory {

enum class InvReportType { Valuation = 0, ParLevel = 1 };

// "Report Type Selection": the report asked for each time Print or Print
// Preview starts; the valuation is chosen as it opens.
class CInvParSelModel {
 public:
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdValuation = 1001, kIdParLevel = 1002 };
  static constexpr const char* kTitle = "Report Type Selection";
  // The choices' texts, by index.
  static const char* const kChoices[2];

  // 0 the valuation, 1 the par level report.
  int Selected() const { return m_selected; }
  // Another index leaves the choice as it is.
  void Select(int index);
  InvReportType Type() const { return static_cast<InvReportType>(m_selected); }
  CChangeNotice& Notice() { return m_notice; }

 private:
  CChangeNotice m_notice;
  int m_selected = 0;
};

// What a page header shows of the active profile; pages stay blank without
// a database folder.
struct InvReportHeader {
  CString laptopId;
  CString companyName;
  CString databaseFolder;
};
// Read from the profile's "Generic" and "Directories" sections.
InvReportHeader ReadReportHeader(const CString& profileLocation);

// The rows a page holds below its header in a font of line height h (page
// height in the same units): at least one, however small the page.
int InvRowsPerPage(int pageHeight, int h);
// The pages the rows need, at least one (an empty inventory prints its
// header, headings and total).
int InvPageCount(int rows, int rowsPerPage);
// "$%.2f" at whatever width the amount takes.
CString InvMoneyText(double amount);
// What a row is worth: its counted weight (catch-weight items) or its count,
// times its price.
float InvRowValue(const CLineItem& row);

class CInvReportJob {
 public:
  // A new run over the document's rows (print and every rendering of a
  // preview start one).
  void Begin(CInventoryDoc& doc, InvReportType type, const InvReportHeader& header, qclock::Time printTime);
  // Whether the last page has been drawn; false before the first.
  bool AtEnd() const;
  // Draws page info.CurrentPage; the first page of a run puts the canvas in
  // thousandths of an inch and converts the print area to them.
  void PrintPage(ReportCanvas& dc, CPrintInfo& info);
  void End() { m_doc = nullptr; }

  // Known once the first page is drawn.
  int RowsPerPage() const { return m_rowsPerPage; }
  int PageCount() const { return m_pages; }

 private:
  void DrawHeader(ReportCanvas& dc, int page) const;
  void DrawRows(ReportCanvas& dc, int page, int& y) const;

  CInventoryDoc* m_doc = nullptr;
  InvReportType m_type = InvReportType::Valuation;
  InvReportHeader m_header;
  qclock::Time m_printTime = -1;
  ReportRect m_area;
  bool m_laidOut = false;
  int m_h = 0;  // the height of "Xy"
  int m_w = 0;  // half the width of "Xq"
  int m_rowsPerPage = 0;
  int m_pages = 0;
  int m_drawn = 0;  // the last page drawn
};

}  // namespace inventory
