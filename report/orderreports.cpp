/*
 * Prints an order in two forms: a print-out with extensions, totals and optional margins, and a
 * quote for the customer with space for a price. In both, Prepare stores the chosen options,
 * BeginPrinting starts the run, and PrintPage works out its room before it draws. They differ in
 * how they find their place: the print-out computes its first line from the page number, while the
 * quote carries m_nextLine and m_firstPage between pages and so must be printed in sequence. Both
 * take item and unit data through ItemData, which falls back to empty records.
 */
#include "orderreports.h"

#include <algorithm>

#include "control.h"
#include "customer.h"
#include "item.h"
#include "itemunit.h"
#include "report.h"
#include "reportapp.h"
#include "reportmodels.h"

namespace {

// The item and unit tables of a print run's page, opened once per page.
class ItemData {
 public:
  // A table that does not open is remembered as such instead of stopping the page; Read then skips
  // it and the columns fed from it get empty records.
  ItemData() {
    m_itemsOpen = OpenReportTable(m_items) == 0;
    m_unitsOpen = OpenReportTable(m_units) == 0;
  }
  // The line's item and unit; a failed read leaves the record empty.
  void Read(const COrderItem& line, CItem& item, CItemUnit& unit) {
    item = CItem();
    unit = CItemUnit();
    // The key holds the item number in its first 12 characters and the unit code after them. Units
    // are looked up by both parts.
    const CString number = line.ItemKey.Left(12);
    const CString code = line.ItemKey.Mid(12);
    // Cleared again after a failed read, so that nothing the attempt may have left in the record
    // gets printed.
    if (m_itemsOpen && m_items.GetRecord(item, number) != 0) item = CItem();
    if (m_unitsOpen && m_units.GetRecord(unit, number, code) != 0) unit = CItemUnit();
  }

 private:
  CItemDB m_items;
  CItemUnitDB m_units;
  bool m_itemsOpen = false;
  bool m_unitsOpen = false;
};

CString Description(const COrderItem& line, const CItem& item, bool alternate) {
  // An item without a second description keeps the order line's own text, so choosing the
  // alternate never blanks the column.
  if (alternate && !item.Description2.IsEmpty()) return item.Description2;
  return line.Description;
}

CString Trim(CString s) { return s.Trim(); }

}  // namespace

// --- The order print-out -------------------------------------------------

bool COrderReport::Prepare() {
  CRptTitleModel model("", 0);
  // The members are set only after the options are accepted; a refusal leaves them as they were
  // and no print command follows.
  if (!AskOptions("Order Summary for ", true, false, model)) return false;
  Title = model.Title;
  PackSizes = model.PackSizes;
  Letterhead = model.Letterhead;
  Margins = model.Margins;
  AltDescription = model.AltDescription;
  return true;
}

bool COrderReport::BeginPrinting(CPrintInfo*) {
  // No line position needs a reset here, because PrintPage derives it from the page number.
  StartRun();
  return true;
}

CString COrderReport::MarginText() const {
  bool salesBase = true;  // a missing table or key counts as set
  {
    CControlDB control;
    CControl value;
    if (OpenReportTable(control) == 0 && control.GetControl(value, "SLS_CONTROL.SALES_COST&") == 0)
      salesBase = value.Flag;
  }
  // At most three levels are shown, so the loop reads no further than ReportCost[2]. A level of 0
  // gives an empty text, and PrintPage then draws no margins.
  const int levels = std::min(ReportApp().Services().costLevel(), 3);
  CString text;
  for (int level = 1; level <= levels; ++level) {
    const float cost = m_order->ReportCost[level - 1];
    const float merchandise = m_order->ReportMerchandise;
    // The base decides the percentage: merchandise 100 at cost 80 gives 20 / 100, or 20.00, on
    // sales, but 20 / 80, or 25.00, on cost.
    const float base = salesBase ? merchandise : cost;
    const CString margin =
        base == 0 ? CString(" 0.00 ")
                  : reportfmt::Signed(" %3.2f ", "(%3.2f)", (merchandise - cost) / base * 100.0);
    if (!text.IsEmpty()) text += " ";
    text += margin;
  }
  return text;
}

bool COrderReport::PrintPage(ReportCanvas* canvas, CPrintInfo* info) {
  ReportCanvas& dc = *canvas;
  const Page g = SetupPage(dc, *info);
  const int N = g.lineHeight;
  // A letterhead moves the whole heading down by 150 units and so reduces the rows on each page.
  const int y1 = g.top - N - (Letterhead ? 150 : 0);

  // Where the rows go, before anything is drawn: a page that cannot hold
  // a single row prints nothing at all.
  int y = y1 - 4 * N;
  const int headingY = y;
  if (PackSizes) y -= N;
  const int secondHeadingY = y;
  y -= N;
  const int ruleY = y - 5;
  // Must match what the row loop takes off y: N for the line, another N with pack sizes, and 2 as
  // a gap.
  const int pitch = PackSizes ? 2 * N + 2 : N + 2;
  // With g.top 0, g.bottom -1000, N 16 and neither pack sizes nor letterhead, y is -96 and (1000 -
  // 96) / 18 - 6 gives 44 rows. The six taken off keep the rows clear of the totals at the foot.
  const int rows = pitch > 0 ? (y + g.top - g.bottom) / pitch - 6 : 0;
  if (rows < 1) {
    CannotFitALine();
    return true;
  }

  const CString laptop = ProfileValue("Generic", "LaptopId");
  const CString company = ProfileValue("Generic", "CompanyName");
  CString status = "HISTORICAL";
  // Status is looked at for a current order only; any value other than Y or N reads as updated.
  if (m_order->CurrentOrder)
    status = m_order->Status == 'Y' ? "NOT-TRANSMITED" : m_order->Status == 'N' ? "TRANSMITED" : "UPDATED";

  const int left = g.left;
  const int centre = (g.left + g.right) / 2;
  DrawAlignedText(dc, centre, y1, kAlignCenter, company);
  DrawPageNumber(dc, g, y1, info->CurrentPage);
  DrawAlignedText(dc, left + 5, y1 - N, kAlignLeft, laptop);
  DrawAlignedText(dc, centre, y1 - N, kAlignCenter, Trim(Title));
  DrawAlignedText(dc, g.right - 5, y1 - N, kAlignRight, PrintDateText());
  DrawAlignedText(dc, left + 5, y1 - 2 * N, kAlignLeft, status);
  DrawAlignedText(dc, centre, y1 - 2 * N, kAlignCenter, FormatLongDate(m_printTime));
  DrawAlignedText(dc, g.right - 5, y1 - 2 * N, kAlignRight, PrintTimeText());

  DrawAlignedText(dc, left + 5, headingY, kAlignLeft, "ITEM");
  DrawAlignedText(dc, left + 125, headingY, kAlignLeft, "UNT");
  DrawAlignedText(dc, left + 165, headingY, kAlignLeft, "DESCRIPTION");
  DrawAlignedText(dc, left + 565, headingY, kAlignRight, "PRICE");
  DrawAlignedText(dc, left + 595, headingY, kAlignCenter, "CDE");
  DrawAlignedText(dc, left + 630, headingY, kAlignCenter, "TX");
  DrawAlignedText(dc, left + 735, headingY, kAlignRight, "EXTEND");
  DrawAlignedText(dc, left + 795, headingY, kAlignRight, "QTY");
  if (PackSizes) {
    DrawAlignedText(dc, left + 5, secondHeadingY, kAlignLeft, "BRAND");
    DrawAlignedText(dc, left + 165, secondHeadingY, kAlignLeft, "PACK SIZE");
  }
  dc.DrawLine(left + 5, ruleY, left + 775, ruleY);

  y -= 10;
  // With 44 rows a page, page 2 starts at index 44. This holds only while rows is the same on each
  // page, so nothing in the heading may change height from one page to another.
  const int first = (info->CurrentPage - 1) * rows;
  ItemData data;
  for (int i = 0; i < rows; ++i) {
    const int index = first + i;
    COrderItem line;
    // Running past the last line and failing to fetch one both end the run.
    if (index >= m_order->GetItemCount() || !m_order->GetItemAt(index, line)) {
      m_end = true;
      break;
    }
    CItem item;
    CItemUnit unit;
    data.Read(line, item, unit);
    float billed = static_cast<float>(line.Quantity);
    // A line with LineFlag set is charged by weight: 3 units of 10.5 at a price of 2.00 bill 31.5
    // and extend to 63.00. For an order that is not current, the line's SecondValue is billed
    // instead of a figure worked out from the unit table.
    if (line.LineFlag) billed = m_order->CurrentOrder ? line.Quantity * unit.Weight : line.SecondValue;
    const double extension = billed * line.ManualPrice;

    DrawAlignedText(dc, left + 5, y, kAlignLeft, line.ItemKey.Left(12));
    DrawAlignedText(dc, left + 125, y, kAlignLeft, line.ItemKey.Mid(12));
    DrawAlignedText(dc, left + 165, y, kAlignLeft, Description(line, item, AltDescription));
    DrawAlignedText(dc, left + 575, y, kAlignRight, reportfmt::Signed(" %9.2f ", "(%9.2f)", line.ManualPrice));
    DrawAlignedText(dc, left + 595, y, kAlignCenter, line.ManualPriceCode);
    DrawAlignedText(dc, left + 630, y, kAlignCenter, CString(line.TaxFlag));
    DrawAlignedText(dc, left + 735, y, kAlignRight, reportfmt::Signed(" %3.2f ", "(%3.2f)", extension));
    DrawAlignedText(dc, left + 795, y, kAlignRight, CString::Formatted("%4d", line.Quantity));
    y -= N;
    if (PackSizes) {
      DrawAlignedText(dc, left + 5, y, kAlignLeft, item.Brand);
      DrawAlignedText(dc, left + 165, y, kAlignLeft, unit.Description);
      y -= N;
    }
    y -= 2;
  }

  // The totals hang from the bottom margin, not from the last row, so they keep their place on a
  // short page. They are the order's totals, repeated on each page, not sums of the page.
  const int U = g.bottom + 5 * N;
  dc.DrawLine(left + 5, U + 5, left + 795, U + 5);
  DrawAlignedText(dc, left + 5, U, kAlignLeft, "MERCH:");
  DrawAlignedText(dc, left + 185, U, kAlignRight, reportfmt::Money(m_order->ReportMerchandise));
  DrawAlignedText(dc, left + 195, U, kAlignLeft, "TX:");
  DrawAlignedText(dc, left + 305, U, kAlignRight, reportfmt::Money(m_order->ReportTax));
  DrawAlignedText(dc, left + 315, U, kAlignLeft, "SHIP DATE:");
  DrawAlignedText(dc, left + 415, U, kAlignLeft, reportfmt::ShipDate(m_order->ShipDate));

  if (Margins) {
    const CString margins = MarginText();
    if (!margins.IsEmpty()) DrawAlignedText(dc, g.right, U - N - 2, kAlignRight, margins);
  }
  return true;
}

// --- The customer quote --------------------------------------------------

bool COrderSummary::Prepare() {
  // The quote takes no margin choice from the model, so cost figures stay off what the customer
  // sees.
  CRptTitleModel model("", 0);
  if (!AskOptions("Quote for ", false, true, model)) return false;
  Title = model.Title;
  PackSizes = model.PackSizes;
  Letterhead = model.Letterhead;
  AltDescription = model.AltDescription;
  return true;
}

bool COrderSummary::BeginPrinting(CPrintInfo*) {
  StartRun();
  // PrintPage relies on both members: the first page alone carries the customer's block, and the
  // line index tells the next page where to go on.
  m_firstPage = true;
  m_nextLine = 0;
  return true;
}

bool COrderSummary::PrintPage(ReportCanvas* canvas, CPrintInfo* info) {
  ReportCanvas& dc = *canvas;
  const Page g = SetupPage(dc, *info);
  const int N = g.lineHeight;
  const int y1 = g.top - N - (Letterhead ? 150 : 0);
  // Kept so that the page's font can be put back after the customer block and after each comment;
  // later measurements and drawing depend on it.
  const ReportFont pageFont = dc.GetFont();
  const ReportFont arial{"Arial", 16, 700};
  ReportFont commentFont = pageFont;
  commentFont.weight = 700;

  // The rows this page holds, worked out before anything is drawn.
  int y = y1 - 2 * N;
  int arialHeight = 0;
  if (m_firstPage) {
    // Text is measured in the selected font, so Arial has to be set for the measurement and
    // removed again before the heading is drawn.
    dc.SetFont(arial);
    arialHeight = dc.TextExtent("Xy").cy;
    dc.SetFont(pageFont);
  }
  const int blockTop = y;
  // The block has seven lines; the eighth height is the space beneath it.
  if (m_firstPage) y -= 8 * arialHeight;
  y -= 2 * N;
  const int headingY = y;
  y -= N;
  const int ruleY = y - 5;
  // With g.top 0, g.bottom -1000, N 16 and no letterhead, y is -96 on a later page and 904 / 17 -
  // 6 gives 47 rows. On a first page with an Arial height of 25, y is -296 and 35 rows remain.
  const int rows = N + 1 > 0 ? (y - g.bottom) / (N + 1) - 6 : 0;
  if (rows < 1) {
    CannotFitALine();
    return true;
  }

  const int left = g.left;
  const int right = g.right;
  const int centre = (g.left + g.right) / 2;
  DrawAlignedText(dc, left + 5, y1, kAlignLeft, ProfileValue("Generic", "ContactName"));
  DrawAlignedText(dc, centre, y1, kAlignCenter, ProfileValue("Generic", "CompanyName"));
  DrawAlignedText(dc, left + 5, y1 - N, kAlignLeft, ProfileValue("Generic", "ContactPhone"));
  DrawAlignedText(dc, centre, y1 - N, kAlignCenter, Trim(Title));

  if (m_firstPage) {
    dc.SetFont(arial);
    CCustomer customer;
    {
      CCustomerDB customers;
      // If the customer cannot be read, the block prints blank but keeps its space, so the rows
      // worked out above still hold.
      if (OpenReportTable(customers) != 0 || customers.GetRecord(customer, m_order->CustomerNumber, 0) != 0)
        customer = CCustomer();
    }
    const CString block[] = {customer.Name,       customer.Phone[0],   customer.Attention,
                             customer.Address[0], customer.Address[1], customer.Address[2],
                             customer.City + " " + customer.State + " " + customer.Zip};
    int at = blockTop;
    for (const CString& text : block) {
      DrawAlignedText(dc, centre, at, kAlignCenter, Trim(text));
      at -= arialHeight;
    }
    dc.SetFont(pageFont);
    // Cleared only once the block is drawn; the early return above leaves it set.
    m_firstPage = false;
  }

  const double W = right - left - 10;
  // Columns are shares of the width. With left 0, right 800 and K 78, W is 790 and shares of 4, 11
  // and 26 give 40, 111 and 263 units, so x0 is 45 and xUnit 156. The larger K narrows these
  // columns to make room for the pack size.
  const double K = PackSizes ? 93 : 78;
  const double c4 = W * 4 / K, c11 = W * 11 / K, c26 = W * 26 / K;
  const int x0 = left + static_cast<int>(c4) + 5;
  const int xUnit = x0 + static_cast<int>(c11);
  const int xd = xUnit + static_cast<int>(c4);
  const int xBrand = xd + static_cast<int>(c26);
  const int xPack = xBrand + static_cast<int>(c11);
  const int xOurPrice = right - static_cast<int>(c11) - 5;
  DrawAlignedText(dc, x0, headingY, kAlignLeft, "ITEM");
  DrawAlignedText(dc, xUnit, headingY, kAlignLeft, "UNT");
  DrawAlignedText(dc, xd, headingY, kAlignLeft, "DESCRIPTION");
  DrawAlignedText(dc, xBrand, headingY, kAlignLeft, "BRAND");
  if (PackSizes) DrawAlignedText(dc, xPack, headingY, kAlignLeft, "PACK SIZE");
  DrawAlignedText(dc, right - 5, headingY, kAlignRight, "YOUR PRICE");
  DrawAlignedText(dc, xOurPrice, headingY, kAlignRight, "OUR PRICE");
  dc.DrawLine(left + 5, ruleY, right - 5, ruleY);

  y -= 10;
  const int xNumber = x0 - dc.TextExtent("Xy").cx / 2;
  const int xComment = right - 5 - 2 * static_cast<int>(c11) + 70;
  ItemData data;
  int used = 0;
  for (;;) {
    COrderItem line;
    // Checked before the room on the page, so a quote whose last line fills the page ends there
    // without an extra page.
    if (m_nextLine >= m_order->GetItemCount() || !m_order->GetItemAt(m_nextLine, line)) {
      m_end = true;
      break;
    }
    // Two rows are the blank one above and the line itself; a comment adds a third. The steps of N
    // taken off y below must agree with this. With 35 rows and 34 used, a line needing 2 would
    // reach 36 and waits for the next page.
    const int need = line.Comment.IsEmpty() ? 2 : 3;
    // A line goes whole, with its comment, to the next page; the first line
    // of a page goes on it even when it needs more rows than the page has,
    // so that every page moves the quote on.
    if (used > 0 && used + need > rows) break;
    CItem item;
    CItemUnit unit;
    data.Read(line, item, unit);
    y -= N;
    // Numbered from the run's line index, so the count continues across pages.
    DrawAlignedText(dc, xNumber, y, kAlignRight, CString::Formatted("%3d", m_nextLine + 1));
    DrawAlignedText(dc, x0, y, kAlignLeft, line.ItemKey.Left(12));
    DrawAlignedText(dc, xUnit, y, kAlignLeft, line.ItemKey.Mid(12));
    DrawAlignedText(dc, xd, y, kAlignLeft, Description(line, item, AltDescription));
    DrawAlignedText(dc, xBrand, y, kAlignLeft, item.Brand);
    if (PackSizes) DrawAlignedText(dc, xPack, y, kAlignLeft, unit.Description);
    DrawAlignedText(dc, right - 5, y, kAlignRight, "___________");
    DrawAlignedText(dc, xOurPrice, y, kAlignRight, reportfmt::Signed(" %9.2f ", "(%9.2f)", line.ManualPrice));
    y -= N;
    if (!line.Comment.IsEmpty()) {
      dc.SetFont(commentFont);
      DrawAlignedText(dc, xComment, y, kAlignLeft, line.Comment);
      // Put back at once, or the next line would be printed in the bold comment font.
      dc.SetFont(pageFont);
      y -= N;
    }
    used += need;
    ++m_nextLine;
  }
  return true;
}
