/*
 * Copies history, item and unit records into one row, which carries all the state between the
 * calls. FillLineUnit converts the quantity on hand, the unit factors and the portions that
 * FillLineItem left in the row, so the item has to be filled first. Several fields, such as the
 * category, the taxable flag and the item suffix, are written by more than one fill, and the later
 * call decides. FillLineHistory stores the weekly quantities as recorded; AlignWeeks shifts them
 * to the current week afterwards.
 */
#include "linefill.h"

#include <algorithm>
#include <cmath>

#include "btrievedb.h"
#include "item.h"
#include "itemunit.h"
#include "msgbox.h"
#include "velocity.h"

namespace {

constexpr qclock::Time kDaySeconds = 24 * 60 * 60;

// Midnight at the end of the Saturday of the time's week (Sunday = 0).
qclock::Time EndOfWeek(qclock::Time t) {
  // For a Wednesday (tm_wday 3) this adds three and a half days to that day's midnight and lands
  // on Saturday noon, from which the date is taken again; the result is 00:00 of that Saturday.
  // kNoTime comes back when a time cannot be converted, and callers have to test for it.
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return qclock::kNoTime;
  const qclock::Time midnight = qclock::FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  // Half a day past the Saturday's noon, then back to that day's midnight:
  // a change of daylight saving time in between does not move the day.
  const qclock::Time saturday = midnight + (6 - tm.tm_wday) * kDaySeconds + kDaySeconds / 2;
  if (!qclock::ToLocal(saturday, tm)) return qclock::kNoTime;
  return qclock::FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// A text field of the row that is blank takes the history's.
void FillBlank(CString& field, const CString& fromHistory) {
  // The trimming is done on a copy, so a field that holds text keeps its trailing blanks. The
  // row's default "UNKNOWN ITEM" counts as text and is not replaced.
  CString text = field;
  TrimRightBlanks(text);
  if (text.IsEmpty()) field = fromHistory;
}

}  // namespace

std::array<int, 6> AlignWeeks(const int (&weekly)[6], qclock::Time historyDate, qclock::Time now) {
  std::array<int, 6> weeks{};
  if (historyDate == qclock::kNoTime) return weeks;
  const qclock::Time then = EndOfWeek(historyDate), thisWeek = EndOfWeek(now);
  if (then == qclock::kNoTime || thisWeek == qclock::kNoTime) return weeks;
  // The two Saturdays differ by whole weeks, give or take a daylight-saving hour.
  const long long between = std::llround(static_cast<double>(thisWeek - then) / (7.0 * kDaySeconds));
  // Limiting the shift to 0..6 keeps the index n - w inside the array: 0 copies all six weeks, and
  // 6 skips the loop and leaves zeros. Slot 0 is the current week, so with w = 2 the quantities 5
  // 4 3 2 1 0 become 0 0 5 4 3 2, the oldest two dropping out.
  const int w = between < 0 ? 0 : between > 6 ? 6 : static_cast<int>(between);
  for (int n = w; n < 6; ++n) weeks[static_cast<size_t>(n)] = weekly[n - w];
  return weeks;
}

void AlignWeeks(CLineItem& row, qclock::Time now) {
  // The history date stays as it was, so a second call would shift the quantities again; run this
  // once after each history fill. A row without a history date ends with six zeros.
  const std::array<int, 6> weeks = AlignWeeks(row.m_weeklyQuantities, row.m_historyDate, now);
  std::copy(weeks.begin(), weeks.end(), row.m_weeklyQuantities);
}

bool FillLineHistory(CLineItem& row, const CString& customer, const CVelocity* history,
                     const HistoryFillOptions& options) {
  CVelocity found;
  bool have = false;
  if (history) {
    found = *history;
    have = true;
  } else {
    CVelocityDB table;
    const int status = table.Open();
    // A missing table file is a normal state and is treated as no history. Other errors are shown
    // if the caller wants them, and the fill then goes on without a record too.
    if (status != 0 && status != kStatusFileNotFound && options.reportOpenError)
      msgbox::Show(CString::Formatted("Error %d Opening Item History Database.", status), msgbox::Buttons::Ok,
                   msgbox::Icon::Error);
    if (status == 0) have = table.GetRecord(found, customer, row.m_itemKey.Left(12), row.m_itemKey.Mid(12)) == 0;
  }
  // -1 marks a price as not set. The reset comes before the history is looked at, so a price left
  // from an earlier fill cannot survive when the record supplies none.
  row.m_rulesPrice = -1.0f;
  row.m_defaultMatrixPrice = -1.0f;
  row.m_price = -1.0f;
  row.m_priceCode.Empty();
  if (have) {
    row.m_taxable = found.PriceFlag;
    FillBlank(row.m_description, found.Description);
    FillBlank(row.m_category, found.Category);
    if (options.majorCategory) FillBlank(row.m_majorCategory, found.MajorCategory);
    row.m_itemSuffix = found.LineCode;
    row.m_lastInvoiceNumber = found.LastInvoice;
    row.m_lastPurchaseDate = found.PurchaseDate;
    row.m_historyDate = found.SecondDate;
    row.m_lastPriceCode = found.PriceCode;
    // The purchase date decides whether the customer ever bought the item. Without one the last
    // price and cost are set to 0, even if the record holds amounts, and the pricing request later
    // asks for no last margin.
    row.m_hasPurchaseHistory = found.PurchaseDate != qclock::kNoTime;
    row.m_lastPricePaid = row.m_hasPurchaseHistory ? found.Price : 0.0f;
    row.m_lastCost = row.m_hasPurchaseHistory ? found.SalesmanCost : 0.0f;
    row.m_ytdQuantity = found.YtdQuantity;
    row.m_lastYearQuantity = found.FurtherQuantity;
    row.m_historySequence = found.UnitIndex;
    for (int i = 0; i < 6; ++i) row.m_weeklyQuantities[i] = found.WeeklyQuantities[i];
    if (options.priceFromHistory && found.Price != 0.0f && !found.PriceCode.IsEmpty()) {
      row.m_price = found.Price;
      row.m_priceCode = found.PriceCode;
    }
  } else {
    if (options.taxableWithoutHistory) row.m_taxable = true;
    row.m_itemSuffix = ' ';
    row.m_hasPurchaseHistory = false;
    row.m_lastPricePaid = row.m_lastCost = 0.0f;
    // Ten blanks stand for no invoice; GetLastInvoiceNumber trims them to an empty text.
    row.m_lastInvoiceNumber = CString(' ', 10);
    row.m_lastPurchaseDate = row.m_historyDate = qclock::kNoTime;
    row.m_ytdQuantity = row.m_lastYearQuantity = 0;
    for (int& q : row.m_weeklyQuantities) q = 0;
  }
  return have;
}

void FillLineItem(CLineItem& row, const CItem* item, const ItemFillOptions& options) {
  if (!item) {
    row.m_brand.Empty();
    return;
  }
  row.m_brand = item->Brand;
  row.m_productLine = item->ProductLine;
  row.m_itemPricingFlag = item->UseAlternateCost;
  row.m_description = item->Description;
  row.m_altDescription = item->Description2;
  row.m_kosher = item->Kosher;
  row.m_category = item->Category;
  row.m_catchWeight = item->RandomWeight;
  // This is still the item's whole stock, not yet counted in the row's unit; FillLineUnit divides
  // it by the unit size.
  row.m_quantityAvailable = static_cast<int>(item->QtyOnHand);
  for (int i = 0; i < 3; ++i) {
    row.m_unitCodes[i] = item->Units[i];
    row.m_unitFactors[i] = item->UnitValues[i];
  }
  if (options.itemFlags) {
    row.m_itemFlagD = item->Flag223;
    row.m_itemFlagE = item->Flag224;
  }
  if (options.orderDetails) {
    row.m_taxClass = item->TaxClass;
    row.m_specialOrderItem = item->SpecialOrder;
    row.m_manufacturerItemNumber = item->ManufacturerNumber;
    row.m_majorCategory = item->MajorCategory;
    // The item's second taxable flag is both the line's taxable flag and its
    // flag E.
    row.m_taxable = item->Flag224;
    row.m_itemPortions = item->ServingQuantity;
    row.m_itemNotes = item->Notes;
  }
}

void FillLineUnit(CLineItem& row, const CItemUnit& unit, const UnitFillOptions& options) {
  // The largest of the three factors stands for the full case. It stays 0 when no factor is above
  // 0, and the case factor then becomes 0 and the portions 1.
  float largest = 0.0f;
  for (float f : row.m_unitFactors) largest = std::max(largest, f);
  const float size = unit.UnitSize;
  row.m_packSize = unit.Description;
  row.m_maximumQuantity = unit.MaximumQuantity;
  row.m_unitDescription = unit.Bin;
  row.m_nextCostChangeDate = unit.NextCostChangeDate;
  row.m_priceOverrideCode = unit.PricingKey;
  row.m_itemSuffix = unit.UnitSuffix;
  row.m_averageWeeklyMovement = unit.AverageWeeklyMovement;
  // With factors 1, 6 and 24, a unit size of 6 and 100 on hand, 16.67 units are available: 16 when
  // cut, 17 when rounded. The case factor is 6 / 24 = 0.25, or 4 with largestOverUnit. A size of 0
  // skips the division and leaves movement and quantity as they were. The division works on the
  // row's own value, so filling the unit twice needs a new FillLineItem in between.
  if (size != 0.0f) {
    row.m_averageWeeklyMovement /= size;
    const float available = static_cast<float>(row.m_quantityAvailable) / size;
    row.m_quantityAvailable = static_cast<int>(options.roundAvailable ? available + 0.5f : available);
    if (options.largestOverUnit)
      row.m_caseFactor = largest / size;
    else
      row.m_caseFactor = largest > 0.0f ? size / largest : 0.0f;
  } else {
    row.m_caseFactor = 0.0f;
  }
  row.m_salesmanCost = unit.SalesCost;
  row.m_officeCost = unit.OfficeCost;
  row.m_invoiceCost = unit.InvoiceCost;
  row.m_aCost = unit.ACost;
  row.m_minimumMargin = unit.MinimumMargin;
  row.m_alternateCost = unit.AlternateCost;
  row.m_averageSellingPrice = unit.AverageSellingPrice;
  row.m_supplementalPrice1 = unit.SupplementalPrice1;
  row.m_supplementalPrice2 = unit.SupplementalPrice2;
  row.m_weight = unit.Weight;
  row.m_minimumSalesPrice = unit.MinimumPrice;
  // Portions are recorded for the largest unit and scaled down here: 2 portions at 24 over a size
  // of 6 gives 24 * 2 / 6 = 8, with fractions cut.
  row.m_portions =
      largest <= 0.0f || size == 0.0f ? 1 : static_cast<int>(largest * static_cast<float>(row.m_itemPortions) / size);
}

void FillLineNoUnit(CLineItem& row) {
  row.m_packSize = "UNKNOWN";
  row.m_unitDescription = "UNKNOWN";
  // The -1 in the costs, the weight and the available quantity means unknown, as opposed to a real
  // 0.
  row.m_salesmanCost = row.m_officeCost = -1.0f;
  row.m_maximumQuantity = 0;
  row.m_averageWeeklyMovement = row.m_averageSellingPrice = 0.0f;
  row.m_supplementalPrice1 = row.m_supplementalPrice2 = 0.0f;
  row.m_nextCostChangeDate.Empty();
  row.m_priceOverrideCode.Empty();
  row.m_weight = -1.0f;
  row.m_catchWeight = false;
  row.m_caseFactor = 0.0f;
  row.m_itemSuffix = ' ';
  row.m_quantityAvailable = -1;
  row.m_quantityOrdered = row.m_quantityShipped = row.m_quantityBackordered = 0;
  // With no unit size to scale by, the item's own portions are taken unchanged.
  row.m_portions = row.m_itemPortions;
}
