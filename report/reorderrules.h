// The pure parts of the reorder sheets: the order of history rows, the
// price, price per serving and margin texts, and the lines of the guide
// export.
#pragma once

#include <optional>
#include <vector>

#include "cstring.h"

// One row of the sheets.
struct CReorderItem {
  CString ItemNumber;  // 12
  CString Unit;        // 3
  CString Description;
  CString Category;  // sorting only
  CString Brand;
  bool PricingFlag = false;  // passed on to the price request
};

// The options of the customer dialog.
struct ReorderOptions {
  bool Prices = false;
  bool PricePerServing = false;
  bool PackSize = false;
  bool Margin = false;
  bool QuoteFormat = false;
  bool AltDescription = false;
  // Whether a row needs its unit record, and its price.
  bool WantsUnit() const { return Prices || PricePerServing || Margin || PackSize; }
  bool WantsPrice() const { return Prices || PricePerServing || Margin; }
};

// What one row shows beside its own texts.
struct ReorderValues {
  CString Description;
  CString Brand;
  CString PackSize;              // as stored, or "UNKNOWN"
  CString PriceText;             // " $%3.2f ", "$(%3.2f)" or " ???? "
  CString ServingText;           // the same formats, or two blanks
  std::optional<double> Margin;  // none: not shown
};

namespace reorderrules {

// History sort orders: 0 category and item number, 1 category and
// description, 2 item number, 3 description.
bool SortsAfter(const CReorderItem& a, const CReorderItem& b, int sortOrder);
// Inserts before the first row that sorts after it, else appends: equal
// rows keep their reading order.
void InsertSorted(std::vector<CReorderItem>& rows, CReorderItem row, int sortOrder);

// The row unit's servings against the item's first unit: 1 for a
// single-unit item or the first unit itself, else the ratio of the units'
// quantities (the first unit's is 1 when it cannot be read). A quantity of
// 0 or less gives 1: no unit holds no or negative servings.
double ServingRatio(bool singleUnit, bool isFirstUnit, float unitQuantity, std::optional<float> firstUnitQuantity);

CString PriceText(std::optional<float> price);
// Only with a price and a servings count above 0; two blanks otherwise.
CString ServingText(std::optional<float> price, int servings, double ratio);
// (price - cost) x 100 / base, the base being the price (marginBase 1) or
// the cost; none without a price or with a base of 0.
std::optional<double> Margin(std::optional<float> price, float unitCost, int marginBase);
CString MarginText(double margin);

// One line of Guide.txt without its line end: item, unit, description and
// brand trimmed, then pack size, price, price per serving and margin as the
// options ask, joined by tabs.
CString ExportLine(const CReorderItem& row, const ReorderOptions& options, const ReorderValues& values);

}  // namespace reorderrules
