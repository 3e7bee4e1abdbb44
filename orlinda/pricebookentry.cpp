/*
 * Turns an item, one of its units and its column prices into the 23 texts of a list row, and puts
 * such rows in order. MakeEntry fills the positions by fixed numbers, PositionOfField maps layout
 * fields to the same numbers, and CompareEntries sorts by two of the texts and the sequence
 * number. The numbering therefore has to change in all of them together.
 */
#include "pricebookentry.h"

#include <cmath>
#include <limits>

#include "item.h"
#include "itemunit.h"
#include "valuehelpers.h"

namespace pricebook {

namespace {

CString Money(float amount) { return CString::Formatted("%4.2f", static_cast<double>(amount)); }

// A count as "%ld" shows it; a quantity past what a long holds shows the
// largest, one that is no number 0.
long Count(double v) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63, exactly a double
  if (!std::isfinite(v)) return 0;
  // The limits are tested before the cast, because casting a double that a long cannot hold is
  // undefined.
  if (v >= kLimit) return std::numeric_limits<long>::max();
  if (v <= -kLimit) return std::numeric_limits<long>::min();
  return static_cast<long>(v);
}

// The item's available quantity in units of this size, rounded; unbroken
// when the unit gives no size.
long AvailableUnits(float available, float unitSize) {
  // A size of 0 would divide by zero; the quantity is then cut to a whole number, not rounded.
  if (unitSize == 0.0f) return Count(available);
  // Adding 0.5 before the cut rounds: 30 in units of 12 is 2.5 and gives 3, while 29 gives 2.
  return Count(static_cast<double>(available) / unitSize + 0.5);
}

CString TrimmedRight(CString s) { return s.TrimRight(); }

}  // namespace

CString PriceBookEntry::Text() const {
  CString text;
  for (int i = 0; i < kEntryPositions; ++i) {
    if (i) text += "\t";
    text += positions[static_cast<size_t>(i)];
  }
  return text;
}

int CompareEntries(const PriceBookEntry& a, const PriceBookEntry& b) {
  if (const int c = a.positions[kPosCategory].Compare(b.positions[kPosCategory])) return c < 0 ? -1 : 1;
  // Compared as numbers, so 99999 comes before 100000, which the texts would reverse.
  if (a.sequence != b.sequence) return a.sequence < b.sequence ? -1 : 1;
  const int c = a.positions[kPosVendor].Compare(b.positions[kPosVendor]);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

CString StockStatusText(char code, const CString* description) {
  if (!description) return CString();
  // The empty test guards the look at the first letter. Code D leaves "Discontinued" as it is and
  // turns "On hold" into "D-On hold".
  if (!description->IsEmpty() && (*description)[0] == code) return *description;
  return CString(code) + "-" + *description;
}

PriceBookEntry MakeEntry(const CItem& item, const CItemUnit& unit, const CString& stockStatus,
                         const std::array<float, kMaxPriceColumns>& prices, int columns) {
  PriceBookEntry e;
  e.sequence = item.Number76;
  auto& p = e.positions;
  p[0] = item.Category;
  p[1] = item.VendorNumber;
  p[2] = CString::Formatted("%5d", item.Number76);
  p[3] = TrimmedRight(unit.ItemNumber);
  p[4] = unit.UnitCode;
  p[5] = FormatCostCode(unit.SalesCost, true, false);
  p[6] = item.Description;
  p[7] = TrimmedRight(item.Description2.IsEmpty() ? item.Description : item.Description2);
  p[8] = item.Kosher;
  p[9] = unit.Description;
  p[10] = item.Brand;
  p[11] = unit.ItemNumber + CString(unit.UnitSuffix);
  p[12] = stockStatus;
  p[13] = Money(unit.SalesCost);
  p[14] = Money(unit.InvoiceCost);
  p[15] = FormatCostCode(unit.OfficeCost, true, false);
  p[16] = Money(unit.OfficeCost);
  p[17] = FormatCostCode(unit.MinimumPrice, true, false);
  p[18] = CString::Formatted("%6ld", AvailableUnits(item.QtyAvailable, unit.UnitSize));
  // Every price position gets at least a blank. With 2 columns and prices 12.5 and 0, the four
  // texts are "12.50 " and three single blanks.
  for (int i = 0; i < kMaxPriceColumns; ++i) {
    const float price = prices[static_cast<size_t>(i)];
    CString& text = p[static_cast<size_t>(kFirstPricePosition + i)];
    if (i < columns && price != 0.0f) text = CString::Formatted("%2.2f", static_cast<double>(price));
    text += " ";
  }
  return e;
}

// RowCells makes no cell for -1 but still leaves the column's width empty.
int PositionOfField(int field) {
  switch (field) {
    case 1: return 11;
    case 2: return 6;
    case 3: return 4;
    case 11: return 13;
    case 15: return 9;
    case 16: return 18;
    case 22: return 3;
    case 34: return 5;
    case 35: return 10;
    case 36: return 16;
    case 37: return 15;
    case 62: return 12;
    case 64: return 14;
    case 68: return 17;
    case 73: return 7;
    // The layout can never show it (the display does not offer the field),
    // but a stored value may still name it.
    case 74: return 8;
    default: return -1;
  }
}

}  // namespace pricebook
