// A list printed as a table: the rows and columns of a list source as it
// shows them, under a title block (customer, recipe, the cost figures, the
// page number) with a footer on every page, fonts and margins as the setup
// dialog leaves them. The page arithmetic and the title block are plain
// functions over a canvas in device units; CListCtrlPrint is the job.
#pragma once

#include <array>
#include <vector>

#include "listsource.h"
#include "printjob.h"
#include "printsetup.h"

namespace listprint {

constexpr ReportColour kHeadingFill = 0xC0C0C0;
constexpr ReportColour kShadedRow = 0xE4E4E4;

// Column edges from the columns' widths: 0, then each edge the one before
// plus the column's width (one more edge than columns).
std::vector<int> ColumnEdges(const std::vector<int>& widths);
// The edges stretched so that the last one is the printable width
// (fractions cut); all 0 when the columns have no width.
std::vector<int> ScaleEdges(const std::vector<int>& edges, int printableWidth);
// A row is one and a half content heights high (cut to whole units).
int RowHeight(int contentHeight);
// The rows that fit below the title block and the headings, one row kept
// free; always at least one, however little room there is.
int RowsPerPage(int remainingHeight, int contentHeight);
int PageCount(int rows, int rowsPerPage);
// The rows of a page (from 1): first, and one past the last.
std::pair<int, int> RowsOnPage(int page, int rowsPerPage, int rows);
// A margin in millimetres on a device of that resolution.
int MarginPixels(int millimetres, int dotsPerInch);
// The page reduced by the margins (left, top, right, bottom).
ReportRect PrintableArea(const ReportRect& page, const std::array<int, 4>& margins, int dotsPerInch);
// The page text: the format with the page number and the page count put
// for its first two "%d"s ("%%" is a percent sign). The format is the
// user's: anything else in it is printed as it stands.
CString FormatPageText(const CString& format, int page, int pages);
// The text alignment of a column's header format: centre, else right, else
// left.
int ColumnTextFlags(int headerFormat);

struct TitleTexts {
  CString pageFormat;
  CString customer;
  CString recipe;
  CString cost;  // one value a line beside "Sell Price:\nCost:\nProfit:\nFC%:"
};
// The title block at the area's top in the current font, drawn only when
// asked; answers its height.
int TitleBlock(ReportCanvas& dc, const ReportRect& area, const TitleTexts& texts, int page, int pages, bool draw);
// The row of column headings: a grey row with a framed cell per column.
void HeadingRow(ReportCanvas& dc, int left, int top, int height, const std::vector<int>& edges,
                const std::vector<CString>& headings, const std::vector<int>& flags, int padding = 0);
// Where a cell's text goes: the box from `top` down, kept `padding` off the
// cell's grid lines on both sides.
ReportRect CellTextBox(const ReportRect& cell, int top, int padding);
// The footer text word-wrapped across the band's width from its top, drawn
// only when asked; answers its height (0 without a text).
int Footer(ReportCanvas& dc, const ReportRect& band, const CString& text, bool draw);

}  // namespace listprint

// What the caller sets before Print.
struct ListPrintSettings {
  const CListSource* List = nullptr;
  CString CustomerText;  // after "Customer:"; the setup shows it as its header
  CString RecipeText;    // after "Recipe:"
  CString CategoryText;  // held; no page shows it
  CString CostText;      // the values beside the cost labels, one a line
  CString FooterText;
  CString PageFormat;  // with the page number and count, e.g. "Page %d of %d"; empty: no page text
  std::array<int, 4> Margins{10, 10, 10, 10};  // left, top, right, bottom; millimetres
  PrintFontChoice TitleFont{"Arial", 12};
  PrintFontChoice FooterFont{"Times New Roman", 6};
  PrintFontChoice ContentFont{"Arial", 8};
};

// Laid out once a job, when printing begins.
struct ListPrintLayout {
  ReportFont title, footer, content;
  int titleHeight = 0;    // "X" in the title font, plus 4
  int footerHeight = 0;   // "X" in the footer font
  int contentHeight = 0;  // "X" in the content font, plus 4
  int cellPadding = 0;    // half an "X" of the content font each side of a cell's text
  std::vector<int> edges;
  int rowsPerPage = 1;
  int footerBand = 0;
  int pages = 0;
};

class CListCtrlPrint : public CPrinterJob {
 public:
  explicit CListCtrlPrint(CPrintJobUi& ui) : CPrinterJob(ui) {}

  ListPrintSettings& Settings() { return m_settings; }
  const ListPrintSettings& Settings() const { return m_settings; }
  const ListPrintLayout& Layout() const { return m_layout; }

  // Reads the list's columns and runs the setup and the print dialog;
  // false (nothing printed, nothing said) without rows, columns or any
  // column width.
  bool OnPreparePrinting(CJobPrintInfo& info, bool direct) override;
  void OnBeginPrinting(ReportCanvas& dc, CJobPrintInfo& info) override;
  void OnPrint(ReportCanvas& dc, CJobPrintInfo& info) override;

 private:
  ReportFont MakeFont(const PrintFontChoice& choice, int defaultSize) const;
  listprint::TitleTexts Titles() const;

  ListPrintSettings m_settings;
  // Taken from the list when printing is prepared.
  int m_rows = 0;
  std::vector<int> m_widths;
  std::vector<int> m_flags;
  std::vector<CString> m_headings;
  ListPrintLayout m_layout;
};
