/*
 * Orders the reorder rows, turns prices, servings and costs into the texts a row shows, and builds
 * the tab-separated lines of the guide export. The functions keep no state. An absent optional
 * travels through as "no value": each text function answers it with a placeholder, and Margin
 * passes it on as none.
 */
#include "reorderrules.h"

#include <algorithm>
#include <cmath>

#include "reportbase.h"

namespace reorderrules {

bool SortsAfter(const CReorderItem& a, const CReorderItem& b, int sortOrder) {
  auto compare = [](const CString& x, const CString& y) { return x.Compare(y); };
  int c = 0;
  switch (sortOrder) {
    case 0:
      c = compare(a.Category, b.Category);
      if (c == 0) c = compare(a.ItemNumber, b.ItemNumber);
      break;
    case 1:
      c = compare(a.Category, b.Category);
      if (c == 0) c = compare(a.Description, b.Description);
      break;
    case 2: c = compare(a.ItemNumber, b.ItemNumber); break;
    default: c = compare(a.Description, b.Description); break;
  }
  // Strictly greater, so equal rows sort after neither one, and InsertSorted puts a new equal row
  // behind those already there.
  return c > 0;
}

void InsertSorted(std::vector<CReorderItem>& rows, CReorderItem row, int sortOrder) {
  // The search stops at the first later row, so the rows must already be in this same sortOrder.
  auto at = std::find_if(rows.begin(), rows.end(),
                         [&](const CReorderItem& existing) { return SortsAfter(existing, row, sortOrder); });
  rows.insert(at, std::move(row));
}

double ServingRatio(bool singleUnit, bool isFirstUnit, float unitQuantity, std::optional<float> firstUnitQuantity) {
  if (singleUnit || isFirstUnit) return 1.0;
  const double first = firstUnitQuantity ? *firstUnitQuantity : 1.0f;
  // Written as !(x > 0) so that a NaN also gives 1. Quantities 6 and 12 give 0.5; 6 with an
  // unreadable first unit gives 6 / 1 = 6.
  if (!(unitQuantity > 0) || !(first > 0)) return 1.0;
  return unitQuantity / first;
}

CString PriceText(std::optional<float> price) { return price ? reportfmt::Money(*price) : CString(" ???? "); }

CString ServingText(std::optional<float> price, int servings, double ratio) {
  if (!price || servings <= 0) return "  ";
  // A price of 12.00 with 24 servings and a ratio of 0.5 is 12 / (0.5 x 24), shown as " $1.00 ".
  return reportfmt::Money(*price / (ratio * std::max(servings, 1)));
}

std::optional<double> Margin(std::optional<float> price, float unitCost, int marginBase) {
  if (!price) return std::nullopt;
  // Price 10 and cost 8 give 20.0 on the price and 25.0 on the cost; a cost above the price gives
  // a negative margin.
  const float base = marginBase == 1 ? *price : unitCost;
  if (base == 0) return std::nullopt;
  return (static_cast<double>(*price) - unitCost) * 100.0 / base;
}

CString MarginText(double margin) { return CString::Formatted("%2.1f", margin); }

CString ExportLine(const CReorderItem& row, const ReorderOptions& options, const ReorderValues& values) {
  auto trimmed = [](CString s) { return s.Trim(); };
  CString line = trimmed(row.ItemNumber) + "\t" + trimmed(row.Unit) + "\t" + trimmed(values.Description) + "\t" +
                 trimmed(values.Brand);
  if (options.PackSize) line += "\t" + values.PackSize;
  if (options.Prices) line += "\t" + values.PriceText;
  if (options.PricePerServing) line += "\t" + values.ServingText;
  // A row without a margin gets no tab either; being the last column, it shifts no other.
  if (options.Margin && values.Margin) line += "\t" + MarginText(*values.Margin);
  return line;
}

}  // namespace reorderrules
