/*
 * Prints a customer's reorder sheet, or writes the same rows to a text file. Prepare runs the
 * customer dialog and copies its choices into the sheet; BeginPrinting then gathers m_rows from a
 * guide or from the customer's history and drops units that are not sold. PrintPage takes the rows
 * that fit, from m_next on, and sets m_end when none are left, while ExportGuide walks them all in
 * one go. Both get a row's texts and prices from ValuesOf, which relies on Customer, Options and
 * MarginBase being set by the earlier steps.
 */
#include "reorder.h"

#include <QSaveFile>
#include <algorithm>
#include <cstring>

#include "control.h"
#include "guides.h"
#include "item.h"
#include "itemunit.h"
#include "msgbox.h"
#include "price.h"
#include "report.h"
#include "reportapp.h"
#include "reportmodels.h"
#include "velocity.h"

namespace {

// A text into a request's fixed field: blank-padded to width, NUL-ended.
template <size_t Size>
void PutField(char (&field)[Size], const CString& text, size_t width) {
  // "AB" with width 4 becomes "AB" and two blanks; a longer text is cut at the width. The limit of
  // Size - 1 keeps the last byte NUL.
  std::memset(field, 0, Size);
  const size_t n = std::min(width, Size - 1);
  for (size_t i = 0; i < n; ++i) field[i] = i < text.str().size() ? text.str()[i] : ' ';
}

// The description the item gives a row: the alternate one when asked for
// and set, else the fallback.
CString ItemDescription(const CItem& item, bool alternate, const CString& fallback) {
  if (alternate && !item.Description2.IsEmpty()) return item.Description2;
  return fallback;
}

CString TrimmedRight(CString s) { return s.TrimRight(); }

// A row of an item and unit; with the item on file its description (the
// alternate one when asked for, else the fallback), category, brand and
// pricing flag (a null fallback is the item's own description). Answers
// whether the item was found.
bool MakeRow(CItemDB* items, const CString& number, const CString& unit, bool alternate,
             const CString* fallbackDescription, CReorderItem& row) {
  // Number and unit are set before the lookup, so a row whose item is not found still carries
  // them, with its other fields at their defaults.
  row = CReorderItem();
  row.ItemNumber = number;
  row.Unit = unit;
  CItem item;
  if (!items || items->GetRecord(item, number) != 0) return false;
  row.Description = ItemDescription(item, alternate, fallbackDescription ? *fallbackDescription : item.Description);
  row.Category = item.Category;
  row.Brand = item.Brand;
  row.PricingFlag = item.UseAlternateCost;
  return true;
}

}  // namespace

// The tables a page or an export reads its rows' data from.
struct CReorderSheet::Tables {
  // Opened once for a whole page or export rather than for each row. A table that fails to open
  // makes its lookups answer as not found, so the rows still come out with what is known.
  Tables() {
    itemsOpen = OpenReportTable(items) == 0;
    unitsOpen = OpenReportTable(units) == 0;
    historyOpen = OpenReportTable(history) == 0;
  }
  bool Item(const CString& number, CItem& out) { return itemsOpen && items.GetRecord(out, number) == 0; }
  bool Unit(const CString& number, const CString& unit, CItemUnit& out) {
    return unitsOpen && units.GetRecord(out, number, unit) == 0;
  }
  CItemDB items;
  CItemUnitDB units;
  CVelocityDB history;
  bool itemsOpen = false;
  bool unitsOpen = false;
  bool historyOpen = false;
};

bool CReorderSheet::Prepare() {
  if (!TakeDatabaseFolder()) return false;
  LaptopId = ProfileValue("Generic", "LaptopId");
  CompanyName = ProfileValue("Generic", "CompanyName");
  CSelCustModel model(true, ReportApp().Services().costLevel());
  const int result = CurrentReportUi().RunCustomer(model, m_order->CallerWindow);
  if (result != kDialogOk && result != kDialogExport) return false;
  if (!model.GetCustomer(Customer)) return false;
  // Copied ahead of the export branch as well, since BeginPrinting and ValuesOf read these members
  // and not the dialog's model.
  Options.Prices = model.DisplayPrices;
  Options.PricePerServing = model.DisplayPriceServ;
  Options.PackSize = model.DisplayPackSize;
  Options.Margin = model.DisplayMargin;
  Options.QuoteFormat = model.QuoteFormat;
  Options.AltDescription = model.DisplayAltDescription;
  GuideKey = model.GuideKey;
  GuideKind = model.GuideKind;
  SortOrder = model.SortOrder;
  if (result == kDialogOk) return true;
  // The export does its whole work inside Prepare, which then answers false just as for a
  // cancelled dialog, whether or not a file was written.
  const CString path = CurrentReportUi().AskExportFile("Guide.txt", m_order->CallerWindow);
  if (!path.IsEmpty()) ExportGuide(path);
  return false;
}

// The print info is not used, which lets ExportGuide pass null. Position and rows are reset first,
// so a second call starts afresh. False means that no row is left to print.
bool CReorderSheet::BeginPrinting(CPrintInfo*) {
  StartRun();
  m_next = 0;
  // Stays 1 when the control table does not open or has no such record.
  MarginBase = 1;
  {
    CControlDB control;
    CControl value;
    if (OpenReportTable(control) == 0 && control.GetControl(value, "SLS_CONTROL.SALES_COST&") == 0)
      MarginBase = value.Flag ? 1 : 0;
  }
  BusyCursor busy;
  m_rows.clear();
  CItemDB itemTable;
  CItemDB* items = OpenReportTable(itemTable) == 0 ? &itemTable : nullptr;

  if (GuideKind == 2 || GuideKind == 3) {
    CGuideItemDB lines;
    const int open =
        GuideKind == 3 ? lines.Open(ReportTablePath(CGuideItemDB::kLocalFileName)) : OpenReportTable(lines);
    CGuideItem line;
    CString guide = GuideKey;
    guide.MakeUpper();
    // A failed open becomes the starting status, so the loop body is skipped. The loop ends at the
    // first line of another guide, so it depends on the table delivering a guide's lines together.
    for (int status = open == 0 ? lines.FindFirstItem(line, guide, 0) : open; status == 0 && line.GuideNumber == guide;
         status = lines.GetNextRecord(line, 0)) {
      // Lines ordered from the guide since it was sent are left off.
      if (line.Date != qclock::kNoTime) continue;
      CReorderItem row;
      MakeRow(items, line.ItemNumber, line.UnitCode, Options.AltDescription, nullptr, row);
      // Guide rows keep the order of the guide, and a line whose item is not on file is kept too;
      // history rows below are sorted by SortOrder instead.
      m_rows.push_back(row);
    }
  } else if (GuideKind == 1) {
    CVelocityDB history;
    CVelocity line;
    if (OpenReportTable(history) == 0) {
      for (int status = history.FindFirst(line, Customer.CustomerNumber, 0);
           status == 0 && line.CustomerNumber == Customer.CustomerNumber; status = history.GetNextRecord(line)) {
        if (!line.Active) continue;
        CReorderItem row;
        // The history line's description is the fallback even when the item is found. When it is
        // not, the line supplies the category as well and the brand stays empty.
        if (!MakeRow(items, line.ItemNumber, line.UnitCode, Options.AltDescription, &line.Description, row)) {
          row.Description = line.Description;
          row.Category = line.Category;
        }
        reorderrules::InsertSorted(m_rows, row, SortOrder);
      }
    }
  }

  // Only units that are on file and still sold.
  CItemUnitDB units;
  const bool unitsOpen = OpenReportTable(units) == 0;
  // Applies to the rows of both sources. If the unit table does not open, all rows go and
  // BeginPrinting answers false.
  std::erase_if(m_rows, [&](const CReorderItem& row) {
    CItemUnit unit;
    return !unitsOpen || units.GetRecord(unit, row.ItemNumber, row.Unit) != 0 || !unit.SellingUnit;
  });
  return !m_rows.empty();
}

ReorderValues CReorderSheet::ValuesOf(const CReorderItem& row, bool forExport, Tables& tables) const {
  ReorderValues v;
  v.Description = row.Description;
  v.Brand = row.Brand;
  CItem item;
  const bool itemFound = tables.Item(row.ItemNumber, item);
  // Price per serving also replaces a description taken from history by the item's own, or by its
  // alternate one if chosen.
  if ((Options.PricePerServing || row.Description.IsEmpty() || row.Brand.IsEmpty()) && itemFound) {
    v.Description = ItemDescription(item, Options.AltDescription, item.Description);
    v.Brand = item.Brand;
  }
  // Each early return leaves the later fields at their defaults, which saves the unit lookup and
  // the price calls when no chosen column needs them.
  if (!Options.WantsUnit()) return v;

  CItemUnit unit;
  const bool unitFound = tables.Unit(row.ItemNumber, row.Unit, unit);
  v.PackSize = unitFound ? unit.Description : CString("UNKNOWN");
  const float quantity = unitFound ? unit.UnitSize : 1.0f;
  if (!Options.WantsPrice()) return v;

  const ReportServices& prices = ReportApp().Services();
  std::optional<float> price;
  // An export asks for a quote price first; an answer of -1 leaves price empty, and the default
  // price below is then asked for, as it is for a printed page.
  if (forExport) {
    QuotePriceRequest quote{};
    PutField(quote.ItemNumber, row.ItemNumber, 12);
    PutField(quote.UnitCode, row.Unit, 3);
    PutField(quote.CustomerNumber, Customer.CustomerNumber, 6);
    PutField(quote.Chain, Customer.Chain, 4);
    PutField(quote.Franchise, Customer.Franchise, 8);
    quote.ItemUnit = unitFound ? &unit : nullptr;
    if (prices.quotePrice(&quote) != -1) price = quote.Price;
  }
  if (!price) {
    PriceRequest request{};
    PutField(request.ItemNumber, row.ItemNumber, 12);
    PutField(request.UnitCode, row.Unit, 3);
    PutField(request.CustomerNumber, Customer.CustomerNumber, 6);
    request.UseAlternateCost = row.PricingFlag ? 1 : 0;
    // The last price, cost and code go along only if this customer has history for the same item
    // and unit; otherwise the request keeps its zeros.
    CVelocity history;
    if (tables.historyOpen &&
        tables.history.GetRecord(history, Customer.CustomerNumber, row.ItemNumber, row.Unit) == 0) {
      request.LastPrice = history.Price;
      request.LastCost = history.SalesmanCost;
      PutField(request.LastPriceCode, history.PriceCode, 4);
      request.LastMarginWanted = 1;
    }
    request.SalesCost = unit.SalesCost;
    request.InvoiceCost = unit.InvoiceCost;
    request.OfficeCost = unit.OfficeCost;
    request.FinalPrice = -1.0f;
    request.ComputedPrice = -1.0f;
    request.ItemUnit = unitFound ? &unit : nullptr;
    if (prices.defaultPrice(&request) != -1) price = request.FinalPrice;
  }
  v.PriceText = reorderrules::PriceText(price);

  if (Options.PricePerServing) {
    double ratio = 1.0;
    if (itemFound && item.ServingQuantity > 0) {
      const bool firstUnit = row.Unit == item.Units[0];
      // The first unit's size is looked up only for a row in another unit whose item is not of
      // random weight; in the other cases ServingRatio gets an empty value.
      std::optional<float> firstQuantity;
      CItemUnit first;
      if (!item.RandomWeight && !firstUnit && tables.Unit(row.ItemNumber, item.Units[0], first))
        firstQuantity = first.UnitSize;
      ratio = reorderrules::ServingRatio(item.RandomWeight, firstUnit, quantity, firstQuantity);
    }
    v.ServingText = reorderrules::ServingText(price, itemFound ? item.ServingQuantity : 0, ratio);
  }
  v.Margin = reorderrules::Margin(price, unit.SalesCost, MarginBase);
  return v;
}

bool CReorderSheet::PrintPage(ReportCanvas* canvas, CPrintInfo* info) {
  ReportCanvas& dc = *canvas;
  if (!RetakeDatabaseFolder()) return true;
  const Page g = SetupPage(dc, *info);
  const int N = g.lineHeight;
  const int left = g.left;
  CString customer = Customer.CustomerNumber + " " + Customer.Name;
  customer.Trim();
  DrawListingHead(dc, g, info->CurrentPage, CompanyName, LaptopId, "REORDER FORMS", customer);

  // y falls as the page goes down: the column headings start five lines below the top.
  int y = g.top - N - 4 * N;
  DrawAlignedText(dc, left + 5, y, kAlignLeft, "ITEM");
  DrawAlignedText(dc, left + 105, y, kAlignLeft, "UNT");
  DrawAlignedText(dc, left + 145, y, kAlignLeft, "DESCRIPTION");
  DrawAlignedText(dc, left + 455, y, kAlignLeft, "BRAND");
  // Counts the price columns that are switched off; each moves the margin column 100 to the left,
  // so with one off its heading ends at 735 instead of 835.
  const int off = (Options.Prices ? 0 : 1) + (Options.PricePerServing ? 0 : 1);
  // The price, price per serving and margin columns move left, into the
  // room of the brand, by as much as they would run past the page (up to
  // 60): with all three on, the margins would otherwise be cut off.
  const int columnsEnd = left + 595 + (Options.Prices ? 100 : 0) + (Options.PricePerServing ? 100 : 0) +
                         (Options.Margin ? 40 : 0) + (Options.QuoteFormat ? 100 : 0);
  // With left 0, right 800 and all three columns on, they would end at 835, so they move left by
  // 35 and the price ends at 650.
  const int at = left - std::clamp(columnsEnd - g.right, 0, 60);
  int x = at + 595;
  if (Options.Prices) {
    DrawAlignedText(dc, at + 685, y, kAlignRight, "PRICE");
    x += 100;
  }
  if (Options.PricePerServing) {
    DrawAlignedText(dc, Options.Prices ? at + 785 : at + 685, y, kAlignRight, "$/SRV");
    x += 100;
  }
  if (Options.Margin) {
    DrawAlignedText(dc, at + 835 - 100 * off, y, kAlignRight, "MRG");
    x += 40;
  }
  // Kept because x moves on past the boxes below, while the vertical rules at the end of the page
  // start from here.
  const int gridLeft = x;
  if (Options.QuoteFormat) {
    DrawAlignedText(dc, x + 90, y, kAlignRight, "COMPETITOR");
    DrawAlignedText(dc, x + 90, y - N, kAlignRight, "PRICE");
    x += 100;
  } else {
    // One box per 75 units that fit; the row rules run to the last box.
    for (; g.right >= x + 65; x += 75) DrawAlignedText(dc, x + 33, y, kAlignCenter, "OH/OR");
  }
  // The pack heading is a line of its own: the heading rule and the first
  // row go below it, not through it.
  if (Options.PackSize) {
    y -= N;
    DrawAlignedText(dc, left + 145, y, kAlignLeft, "PACK");
  }

  y -= N;
  const int headingRule = y - 5;
  dc.DrawLine(left + 5, headingRule, x - 5, headingRule);
  const int lines = Options.PackSize ? 2 : 1;
  // With y -150, top -50, bottom -1050 and N 14, 850 units remain: 850 / 24 - 1 = 34 rows, or 850
  // / 38 - 1 = 21 with pack sizes. y must already be below the pack heading here.
  const int rowsPerPage = (y + g.top - g.bottom) / (N * lines + 10) - 1;
  // With no room for a single row m_next could not advance, and further pages would hold nothing
  // but headings.
  if (rowsPerPage < 1 && m_next < m_rows.size()) {
    CannotFitALine();
    return true;
  }

  Tables tables;
  y -= 10;
  int lastRule = headingRule;
  // m_next is a member, so the next page goes on where this one stopped; printing a page again
  // would show later rows, not the same ones.
  for (int printed = 0; printed < rowsPerPage && m_next < m_rows.size(); ++printed, ++m_next) {
    const CReorderItem& row = m_rows[m_next];
    const ReorderValues v = ValuesOf(row, false, tables);
    DrawAlignedText(dc, left + 5, y, kAlignLeft, row.ItemNumber);
    DrawAlignedText(dc, left + 105, y, kAlignLeft, row.Unit);
    DrawAlignedText(dc, left + 145, y, kAlignLeft, TrimmedRight(v.Description));
    DrawAlignedText(dc, left + 455, y, kAlignLeft, v.Brand);
    if (Options.Prices) DrawAlignedText(dc, at + 685, y, kAlignRight, v.PriceText);
    if (Options.PricePerServing)
      DrawAlignedText(dc, Options.Prices ? at + 785 : at + 685, y, kAlignRight, v.ServingText);
    if (Options.Margin && v.Margin)
      DrawAlignedText(dc, at + 825 - 100 * off, y, kAlignRight, reorderrules::MarginText(*v.Margin));
    if (Options.QuoteFormat) DrawAlignedText(dc, x - 20, y, kAlignRight, "________");
    if (Options.PackSize) {
      y -= N;
      DrawAlignedText(dc, left + 145, y, kAlignLeft, v.PackSize);
    }
    // The rule runs in the middle of the gap of 10 between rows: from y -200 with N 14 the next
    // row starts at -224 and the rule lies at -219.
    y -= N + 10;
    lastRule = y + 5;
    dc.DrawLine(left + 5, lastRule, x - 5, lastRule);
  }

  // The box grid between the heading rule and the last row's rule; a page
  // without rows has none.
  if (lastRule == headingRule) {
    if (m_next >= m_rows.size()) m_end = true;
    return true;
  }
  int rightEdge = gridLeft;
  if (Options.QuoteFormat) {
    rightEdge += 100;
  } else {
    // Must admit as many boxes as the heading loop: rule + 70 equals its x + 65. With gridLeft 600
    // and right 800 both run twice, and the closing rule falls at 745, where the row rules end.
    for (int rule = gridLeft - 5; g.right >= rule + 70; rule += 75, rightEdge += 75)
      dc.DrawLine(rule, headingRule, rule, lastRule);
  }
  dc.DrawLine(rightEdge - 5, headingRule, rightEdge - 5, lastRule);
  if (m_next >= m_rows.size()) m_end = true;
  return true;
}

bool CReorderSheet::EndPrinting() {
  // Releases the rows; the customer and the options stay as Prepare set them.
  m_rows.clear();
  m_next = 0;
  return true;
}

int CReorderSheet::ExportGuide(const CString& path) {
  // Written beside the old file and put in its place only when complete,
  // so a failed export leaves an earlier one as it was.
  QSaveFile file(path.ToQString());
  if (!file.open(QIODevice::WriteOnly)) {
    msgbox::Show("Export File Open Failed");
    return -1;
  }
  // The result is not looked at: without rows the loop writes nothing and an empty file is
  // committed with a count of 0.
  BeginPrinting(nullptr);
  Tables tables;
  int count = 0;
  for (const CReorderItem& row : m_rows) {
    const CString line = reorderrules::ExportLine(row, Options, ValuesOf(row, true, tables)) + "\r\n";
    // A short write leaves the loop before count is raised, so count falls behind the number of
    // rows and the check below sees it.
    if (file.write(line.c_str(), line.GetLength()) != line.GetLength()) break;
    ++count;
  }
  // The count is tested first, so an incomplete file never reaches commit.
  if (count != static_cast<int>(m_rows.size()) || !file.commit()) {
    file.cancelWriting();
    msgbox::Show(CString::Formatted("Export File Write Failed: %s", path.c_str()), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return -1;
  }
  msgbox::Show(CString::Formatted("Exported %d order guide lines to %s", count, path.c_str()));
  return count;
}
