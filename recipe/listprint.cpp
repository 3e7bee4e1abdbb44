/*
 * Prints a list as a table over numbered pages. OnPreparePrinting copies the columns and runs the
 * setup, OnBeginPrinting measures fonts, title and footer to fix the column edges, rows per page
 * and page count, and OnPrint draws one page from that layout, so the three must run in this
 * order. The functions in listprint hold the page arithmetic and draw the blocks. TitleBlock and
 * Footer measure and draw by the same path, in whatever font the canvas has set, so the caller
 * sets it first.
 */
#include "listprint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace listprint {

namespace {
constexpr const char* kCostLabels = "Sell Price:\nCost:\nProfit:\nFC%:";

int Height(const ReportRect& r) { return r.bottom - r.top; }
int Width(const ReportRect& r) { return r.right - r.left; }
}  // namespace

std::vector<int> ColumnEdges(const std::vector<int>& widths) {
  std::vector<int> edges{0};
  // A negative width counts as none, so the edges never run backwards: widths 40, -5 and 60 give
  // 0, 40, 40, 100.
  for (int w : widths) edges.push_back(edges.back() + std::max(0, w));
  return edges;
}

std::vector<int> ScaleEdges(const std::vector<int>& edges, int printableWidth) {
  std::vector<int> out(edges.size(), 0);
  const int64_t last = edges.empty() ? 0 : edges.back();
  if (last <= 0) return out;
  // Edges are scaled rather than widths, so the cut fractions do not add up: 0, 1, 3 on a width of
  // 100 become 0, 33, 100, the last one exact. The product is taken in 64 bits because it can
  // outgrow an int on a fine device.
  for (size_t i = 0; i < edges.size(); ++i)
    out[i] = static_cast<int>(edges[i] * static_cast<int64_t>(printableWidth) / last);
  return out;
}

int RowHeight(int contentHeight) { return static_cast<int>(1.5 * contentHeight); }

// With 1000 units left and a content height of 20 a row takes 30, so 33 fit and 32 are used.
int RowsPerPage(int remainingHeight, int contentHeight) {
  const int row = RowHeight(contentHeight);
  // Without a content height the division below would be by zero, so that case is answered first.
  if (row <= 0) return 1;
  // Where not even two rows fit there is still a row a page: a job must
  // end after as many pages as rows at most.
  return std::max(1, static_cast<int>(remainingHeight / (1.5 * contentHeight)) - 1);
}

int PageCount(int rows, int rowsPerPage) {
  if (rows <= 0) return 0;
  rowsPerPage = std::max(1, rowsPerPage);
  // Rounded up: 65 rows at 32 a page need (65 + 31) / 32 = 3 pages.
  return (rows + rowsPerPage - 1) / rowsPerPage;
}

std::pair<int, int> RowsOnPage(int page, int rowsPerPage, int rows) {
  // Of 65 rows at 32 a page, page 3 gives {64, 65}, a single row; page 4, beyond the last, gives
  // {65, 65}, so a loop over it does nothing.
  const int64_t first = std::clamp<int64_t>(static_cast<int64_t>(page - 1) * rowsPerPage, 0, rows);
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(page) * rowsPerPage, rows);
  return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
}

int MarginPixels(int millimetres, int dotsPerInch) {
  // Hundredths of a millimetre, as the device converts them.
  return static_cast<int>(std::lround(millimetres * 100.0 * dotsPerInch / 2540.0));
}

ReportRect PrintableArea(const ReportRect& page, const std::array<int, 4>& margins, int dotsPerInch) {
  return {page.left + MarginPixels(margins[0], dotsPerInch), page.top + MarginPixels(margins[1], dotsPerInch),
          page.right - MarginPixels(margins[2], dotsPerInch), page.bottom - MarginPixels(margins[3], dotsPerInch)};
}

CString FormatPageText(const CString& format, int page, int pages) {
  CString out;
  int used = 0;
  const int n = format.GetLength();
  for (int i = 0; i < n; ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // "%d" with its flags and a width of at most two digits; the first two
    // take the page and the count.
    int j = i + 1;
    // The conversion is rebuilt from the accepted characters only, so snprintf gets a single "%d"
    // and its one int, whatever the user typed.
    CString spec = "%";
    while (j < n && CString("-+ 0#").Find(format[j]) >= 0) spec += format[j++];
    int digits = 0;
    // Two digits bound the width at 99, which fits buf. In "%100d" a third digit stands where the
    // 'd' is looked for, so the text is printed as typed.
    while (j < n && format[j] >= '0' && format[j] <= '9' && digits < 2) {
      spec += format[j++];
      ++digits;
    }
    if (j < n && format[j] == 'd' && used < 2) {
      spec += 'd';
      const int value = used++ == 0 ? page : pages;
      char buf[128];
      std::snprintf(buf, sizeof buf, spec.c_str(), value);
      out += buf;
      i = j;
    } else {
      // Only the '%' is put out here; the loop goes on with the next character, so a third "%d"
      // comes out as those two characters.
      out += c;  // anything else stands as it is
    }
  }
  return out;
}

int ColumnTextFlags(int headerFormat) {
  if (headerFormat & kColumnCenter) return kTextCenter;
  if (headerFormat & kColumnRight) return kTextRight;
  return kTextLeft;
}

int TitleBlock(ReportCanvas& dc, const ReportRect& area, const TitleTexts& texts, int page, int pages, bool draw) {
  const int left = area.left;
  const int top = area.top;
  const int right = area.right;
  // Boxes go in without height and come back with the extent the text takes. The width is kept at
  // one unit or more, even where the columns leave no room.
  auto measure = [&](int x, int y, int limit, const CString& text) {
    return dc.MeasureTextBox({x, y, std::max(limit, x + 1), y}, text, kTextWordWrap);
  };

  ReportRect pageBox{right, top, right, top};
  CString pageText;
  if (!texts.pageFormat.IsEmpty()) {
    pageText = FormatPageText(texts.pageFormat, page, pages);
    const ReportRect m = measure(left, top, right, pageText);
    // Measured from the left edge over the full width, then moved so that it ends at the right
    // one.
    pageBox = {right - Width(m), top, right, top + Height(m)};
  }
  // The labels and the left column end where the page text begins.
  const int x = right - Width(pageBox);

  const ReportRect customerLabel = measure(left, top, x, "Customer:");
  const int wc = Width(customerLabel);
  const int hc = Height(customerLabel);
  // "Customer:" has nine characters, so the gap is about one of them wide.
  const int gap = wc / 9;
  const ReportRect costLabels = measure(static_cast<int>(0.65 * x), top, x, kCostLabels);
  // The left column's texts wrap before the cost labels begin, so that a
  // long customer block cannot run into them.
  const int textLeft = left + wc + gap;
  const int textEnd = std::max(textLeft + 1, std::min(x, costLabels.left - gap));
  const ReportRect customer = measure(textLeft, top, textEnd, texts.customer);
  const ReportRect recipeLabel = measure(left, customer.bottom + hc / 2, x, "Recipe:");
  const ReportRect recipe = measure(textLeft, recipeLabel.top, textEnd, texts.recipe);
  const ReportRect cost = measure(costLabels.right + 3 * gap, top, right, texts.cost);

  if (draw) {
    // Each text in the box it was measured for, which it fills.
    if (!pageText.IsEmpty()) dc.DrawTextBox(pageBox, pageText, kTextRight | kTextWordWrap | kTextNoClip);
    // The label as measured: with a blank after it, right-aligned in its
    // box, it would stand a blank out into the left margin.
    dc.DrawTextBox(customerLabel, "Customer:", kTextRight | kTextNoClip);
    dc.DrawTextBox(customer, texts.customer, kTextWordWrap | kTextNoClip);
    dc.DrawTextBox(recipeLabel, "Recipe:", kTextRight | kTextNoClip);
    dc.DrawTextBox(recipe, texts.recipe, kTextWordWrap | kTextNoClip);
    dc.DrawTextBox(costLabels, kCostLabels, kTextRight | kTextNoClip);
    dc.DrawTextBox(cost, texts.cost, kTextRight | kTextWordWrap | kTextNoClip);
  }
  const int leftColumn = std::max({customerLabel.bottom, customer.bottom, recipeLabel.bottom, recipe.bottom}) - top;
  const int rightColumn = std::max(costLabels.bottom, cost.bottom) - top;
  // The columns get a label's height of space below them, the page text none; OnPrint puts the
  // headings directly under this height.
  return std::max({Height(pageBox), leftColumn + hc, rightColumn + hc});
}

ReportRect CellTextBox(const ReportRect& cell, int top, int padding) {
  // A column too narrow for its padding keeps its text inside all the same.
  padding = std::max(0, std::min(padding, (cell.right - cell.left) / 4));
  // A cell 8 wide with a padding of 5 gets 2 on each side and keeps 4 for the text.
  return {cell.left + padding, top, cell.right - padding, cell.bottom};
}

void HeadingRow(ReportCanvas& dc, int left, int top, int height, const std::vector<int>& edges,
                const std::vector<CString>& headings, const std::vector<int>& flags, int padding) {
  if (edges.size() < 2) return;
  const ReportRect row{left, top, left + edges.back(), top + height};
  dc.FillRect(row, kHeadingFill);
  dc.FrameRect(row);
  for (size_t c = 0; c + 1 < edges.size(); ++c) {
    const ReportRect cell{left + edges[c], top, left + edges[c + 1], top + height};
    dc.FrameRect(cell);
    dc.FillRect(cell, kHeadingFill);
    if (c < headings.size() && !headings[c].IsEmpty())
      dc.DrawTextBox(CellTextBox(cell, cell.top, padding), headings[c], c < flags.size() ? flags[c] : kTextLeft);
    // These lines come after the fill, which would cover them.
    dc.DrawLine(cell.left, cell.bottom, cell.left, cell.top);
    dc.DrawLine(cell.left, cell.top, cell.right, cell.top);
  }
}

int Footer(ReportCanvas& dc, const ReportRect& band, const CString& text, bool draw) {
  if (text.IsEmpty()) return 0;
  const ReportRect laid = dc.MeasureTextBox({band.left, band.top, band.right, band.top}, text, kTextWordWrap);
  if (draw) dc.DrawTextBox({band.left, band.top, band.right, band.top + Height(laid)}, text, kTextWordWrap);
  return Height(laid);
}

}  // namespace listprint

using namespace listprint;

bool CListCtrlPrint::OnPreparePrinting(CJobPrintInfo& info, bool direct) {
  info.MinPage = 1;
  const CListSource* list = m_settings.List;
  if (!list || list->RowCount() <= 0 || list->ColumnCount() <= 0) return false;
  m_rows = list->RowCount();
  m_widths.clear();
  m_flags.clear();
  m_headings.clear();
  int total = 0;
  for (int c = 0; c < list->ColumnCount(); ++c) {
    const ListColumn col = list->Column(c);
    m_widths.push_back(std::max(0, col.width));
    total += m_widths.back();
    m_flags.push_back(ColumnTextFlags(col.format));
    m_headings.push_back(col.heading.Left(127));
  }
  // Columns without any width have nothing to print, as a list without
  // columns has not.
  if (total <= 0) return false;

  CListPrintSetupModel setup;
  // The order has to match the kHeaderFont, kFooterFont and kContentFont indices by which the
  // fonts are read back below.
  setup.fonts = {m_settings.TitleFont, m_settings.FooterFont, m_settings.ContentFont};
  setup.margins = m_settings.Margins;
  setup.headerText = m_settings.CustomerText;
  setup.footerText = m_settings.FooterText;
  setup.pageFormat = m_settings.PageFormat;
  // A setup that answers false leaves m_settings as it was. Otherwise the choices are written
  // back, so the next print with this object starts from them.
  if (!m_ui.ListPrintSetup(setup)) return false;
  m_settings.Margins = setup.margins;
  m_settings.TitleFont = setup.fonts[CListPrintSetupModel::kHeaderFont];
  m_settings.FooterFont = setup.fonts[CListPrintSetupModel::kFooterFont];
  m_settings.ContentFont = setup.fonts[CListPrintSetupModel::kContentFont];
  m_settings.FooterText = setup.footerText;
  m_settings.PageFormat = setup.pageFormat;
  return CPrinterJob::OnPreparePrinting(info, direct);
}

ReportFont CListCtrlPrint::MakeFont(const PrintFontChoice& choice, int defaultSize) const {
  ReportFont f;
  f.face = choice.face;
  // A size of 0 (a size box left without a number) prints in the default size.
  f.pointSize = choice.size > 0 ? choice.size : defaultSize;
  return f;
}

TitleTexts CListCtrlPrint::Titles() const {
  return {m_settings.PageFormat, m_settings.CustomerText, m_settings.RecipeText, m_settings.CostText};
}

void CListCtrlPrint::OnBeginPrinting(ReportCanvas& dc, CJobPrintInfo& info) {
  ListPrintLayout& l = m_layout;
  // A fresh settings object, used only for its default sizes of 12, 6 and 8 points, which MakeFont
  // takes for a size of 0.
  const ListPrintSettings defaults;
  l.title = MakeFont(m_settings.TitleFont, defaults.TitleFont.size);
  l.footer = MakeFont(m_settings.FooterFont, defaults.FooterFont.size);
  l.content = MakeFont(m_settings.ContentFont, defaults.ContentFont.size);
  // TextExtent measures in the current font, so each height is taken right after its font is set.
  dc.SetFont(l.title);
  l.titleHeight = dc.TextExtent("X").cy + 4;
  dc.SetFont(l.footer);
  l.footerHeight = dc.TextExtent("X").cy;
  dc.SetFont(l.content);
  const ReportSize x = dc.TextExtent("X");
  l.contentHeight = x.cy + 4;
  // Text a hair off the grid lines, which it would otherwise touch.
  l.cellPadding = x.cx / 2;

  const ReportRect area = PrintableArea(info.DrawRect, m_settings.Margins, dc.DotsPerInch());
  l.edges = ScaleEdges(ColumnEdges(m_widths), area.right - area.left);

  // The room for rows is the area less the heading row, the title block and the footer band. Of
  // 3000 units, 50, 300 and 42 leave 2608, and at 75 a row RowsPerPage answers 34 - 1 = 33.
  int remaining = area.bottom - area.top - l.contentHeight;
  dc.SetFont(l.title);
  // The page count follows from this height, so it is not known yet and zeros go in.
  remaining -= TitleBlock(dc, area, Titles(), 0, 0, false);
  dc.SetFont(l.footer);
  l.footerBand = Footer(dc, {area.left, area.bottom, area.right, area.bottom}, m_settings.FooterText, false) + 2;
  remaining -= l.footerBand;
  l.rowsPerPage = RowsPerPage(remaining, l.contentHeight);
  l.pages = PageCount(m_rows, l.rowsPerPage);
  info.MaxPage = l.pages;
}

void CListCtrlPrint::OnPrint(ReportCanvas& dc, CJobPrintInfo& info) {
  const ListPrintLayout& l = m_layout;
  const ReportRect area = PrintableArea(info.DrawRect, m_settings.Margins, dc.DotsPerInch());
  const ReportFont before = dc.GetFont();
  dc.SetFont(l.title);
  int top = area.top + TitleBlock(dc, area, Titles(), info.CurrentPage, l.pages, true);

  dc.SetFont(l.content);
  HeadingRow(dc, area.left, top, l.contentHeight, l.edges, m_headings, m_flags, l.cellPadding);
  top += l.contentHeight;

  const CListSource* list = m_settings.List;
  const auto [first, end] = RowsOnPage(info.CurrentPage, l.rowsPerPage, m_rows);
  // A row is half a content height taller than the content, and its text starts a quarter down: a
  // height of 20 gives rows of 30 with the text from 5 on, leaving 5 below.
  const int rowHeight = RowHeight(l.contentHeight);
  const int columns = static_cast<int>(l.edges.size()) - 1;
  int y = top;
  for (int r = first; r < end; ++r) {
    for (int c = 0; c < columns; ++c) {
      const ReportRect cell{area.left + l.edges[static_cast<size_t>(c)], y,
                            area.left + l.edges[static_cast<size_t>(c) + 1], y + rowHeight};
      dc.DrawLine(cell.left, cell.bottom, cell.left, cell.top);
      dc.DrawLine(cell.left, cell.top, cell.right, cell.top);
      // Shading goes by the row's number in the list, not its place on the page, so the stripes
      // run on from page to page.
      if (r % 2 == 1) dc.FillRect(cell, kShadedRow);
      // A list that has become shorter since it was prepared prints empty cells for the rows it
      // lost, as the page count is already fixed.
      const CString text = list && r < list->RowCount() ? list->CellText(r, c) : CString();
      if (!text.IsEmpty())
        dc.DrawTextBox(CellTextBox(cell, cell.top + l.contentHeight / 4, l.cellPadding), text,
                       m_flags[static_cast<size_t>(c)]);
    }
    // Cells draw just their left and top lines; the right edge is closed here for each row, and
    // the bottom once after the last.
    const int rightEdge = area.left + l.edges.back();
    dc.DrawLine(rightEdge, y, rightEdge, y + rowHeight);
    y += rowHeight;
  }
  dc.DrawLine(area.left, y, area.right, y);
  dc.SetFont(l.footer);
  Footer(dc, {area.left, area.bottom - l.footerBand, area.right, area.bottom}, m_settings.FooterText, true);
  dc.SetFont(before);
}
