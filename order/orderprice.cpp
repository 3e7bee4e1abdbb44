// The order document's arithmetic: adding an item, pricing one row through
// the price library, prices set by hand, and the order's totals, margins,
// tax and commission.
#include <cmath>
#include <cstring>

#include "btrievedb.h"
#include "commission.h"
#include "item.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "price.h"
#include "tax.h"

namespace {

constexpr qclock::Time kDaySeconds = 24 * 60 * 60;
constexpr int kMaxCustomerTaxes = 20;

// Copies the text into a fixed field of a request, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const CString& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min(static_cast<size_t>(text.GetLength()), N - 1));
}

// The matrix price of the item unit at a price code; false when the matrix
// has none. The code answered is written to codeOut when given.
bool MatrixAt(const CString& itemNo, const CString& unitCode, const CString& priceCode, bool alternateCost,
              const CItemUnit& unit, const DeviatedCostRecord& deviated, float& price, CString* codeOut) {
  MatrixPriceRequest matrix{};
  Put(matrix.ItemNumber, itemNo);
  Put(matrix.UnitCode, unitCode);
  Put(matrix.PriceCode, PadBlanks(priceCode, 4));
  matrix.UseAlternateCost = alternateCost ? 1 : 0;
  matrix.ItemUnit = &unit;
  if (MatrixPrice(&matrix, &deviated) != 0 || !matrix.Found) return false;
  price = matrix.Price;
  if (codeOut) *codeOut = PadBlanks(matrix.PriceCode, 4);
  return true;
}

// Midnight at the end of the Saturday of the time's week (Sunday = 0).
qclock::Time EndOfWeek(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return qclock::kNoTime;
  const qclock::Time midnight = qclock::FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  // Half a day past the Saturday's noon, then back to that day's midnight:
  // a change of daylight saving time in between does not move the day.
  const qclock::Time saturday = midnight + (6 - tm.tm_wday) * kDaySeconds + kDaySeconds / 2;
  if (!qclock::ToLocal(saturday, tm)) return qclock::kNoTime;
  return qclock::FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

double RoundToCents(double value) {
  return value > 0 ? std::trunc(value * 100.0 + 0.5) / 100.0 : std::trunc(value * 100.0 - 0.5) / 100.0;
}

int64_t WholeCents(float value) { return static_cast<int64_t>(value * 100.0f + 0.5f); }

// ---------------------------------------------------------------------------
// Adding an item

int COrderDoc::AddItemWithUnit(const CString& item, const CString& unit, int scroll, int force) {
  const CString key = MakeItemKey(item, unit);
  CLineItem* existing = RowWithItem(key);
  CItem record;
  bool known = false;
  {
    CItemDB items;
    known = items.Open() == 0 && items.GetRecord(record, key.Left(12)) == 0;
  }
  if (known && !force && !m_stockWarningCodes.IsEmpty() && record.StockStatus != 0 &&
      m_stockWarningCodes.Find(record.StockStatus) >= 0) {
    if (m_ports.PriceBookShow) m_ports.PriceBookShow(6);
    CString status(record.StockStatus);
    CStockStatusDB statuses;
    CStockStatus s;
    if (statuses.Open() == 0 && statuses.GetRecord(s, record.StockStatus) == 0)
      status += " - " + TrimBlanks(s.Description);
    if (msgbox::Show("WARNING: Selected item's status is " + status + ", are you sure you want to add to order?",
                     msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes) {
      if (m_ports.PriceBookShow) m_ports.PriceBookShow(9);
      return -1;
    }
  }
  if (existing && !force) {
    if (m_ports.PriceBookShow) m_ports.PriceBookShow(6);
    if (msgbox::Show("Item is already in list.\nAdd another item?", msgbox::Buttons::YesNo, msgbox::Icon::Question) ==
        msgbox::IdYes)
      force = 1;
    if (m_ports.PriceBookShow) m_ports.PriceBookShow(9);
  }
  CLineItem* row = existing;
  if (!existing || force) {
    auto fresh = MakeItemRow(key, known ? &record : nullptr);
    FillLineHistory(fresh.get(), nullptr);
    PriceLine(fresh.get());
    row = fresh.get();
    m_rows.push_back(std::move(fresh));
  }
  if (m_order.FindItemIndexByKey(row->m_lineKey) < 0) {
    row->m_quantityOrdered = 1;
    m_order.SetItemQuantity(row->m_itemKey, row->m_historySequence, row->m_description, row->m_category, row->m_lineKey,
                            row->m_catchWeight, 1);
  }
  const int result = m_summaryMode ? m_order.FindItemIndexByKey(row->m_lineKey) : row->m_rowPosition;
  if (scroll) Hint(DocHint::ShowRow, result);
  return result;
}

// ---------------------------------------------------------------------------
// History

void COrderDoc::FillLineHistory(CLineItem* line, const CVelocity* history) {
  CVelocity found;
  bool have = false;
  if (history) {
    found = *history;
    have = true;
  } else {
    const bool wasOpen = m_historyTable.IsOpen();
    int status = wasOpen ? 0 : m_historyTable.Open();
    if (status != 0 && status != kStatusFileNotFound)
      msgbox::Show(CString::Formatted("Error %d Opening Item History Database.", status), msgbox::Buttons::Ok,
                   msgbox::Icon::Error);
    if (status == 0) {
      const CString key = line->m_itemKey;
      have = m_historyTable.GetRecord(found, m_customer.CustomerNumber, key.Left(12), key.Mid(12)) == 0;
      if (!wasOpen) m_historyTable.Close();
    }
  }
  line->m_rulesPrice = -1.0f;
  line->m_defaultMatrixPrice = -1.0f;
  if (have) {
    line->m_taxable = found.PriceFlag;
    CString text = line->m_description;
    TrimRightBlanks(text);
    if (text.IsEmpty()) line->m_description = found.Description;
    text = line->m_category;
    TrimRightBlanks(text);
    if (text.IsEmpty()) line->m_category = found.Category;
    text = line->m_majorCategory;
    TrimRightBlanks(text);
    if (text.IsEmpty()) line->m_majorCategory = found.MajorCategory;
    line->m_itemSuffix = found.LineCode;
    line->m_lastInvoiceNumber = found.LastInvoice;
    line->m_lastPurchaseDate = found.PurchaseDate;
    line->m_historyDate = found.SecondDate;
    line->m_lastPriceCode = found.PriceCode;
    if (found.PurchaseDate != qclock::kNoTime) {
      line->m_lastPricePaid = found.Price;
      line->m_lastCost = found.SalesmanCost;
      line->m_hasPurchaseHistory = true;
    } else {
      line->m_lastPricePaid = line->m_lastCost = 0.0f;
      line->m_hasPurchaseHistory = false;
    }
    line->m_ytdQuantity = found.YtdQuantity;
    line->m_lastYearQuantity = found.FurtherQuantity;
    line->m_historySequence = found.UnitIndex;
    for (int i = 0; i < 6; ++i) line->m_weeklyQuantities[i] = found.WeeklyQuantities[i];
  } else {
    line->m_itemSuffix = ' ';
    line->m_hasPurchaseHistory = false;
    line->m_lastPricePaid = line->m_lastCost = 0.0f;
    line->m_lastInvoiceNumber = CString(' ', 10);
    line->m_lastPurchaseDate = line->m_historyDate = qclock::kNoTime;
    line->m_ytdQuantity = line->m_lastYearQuantity = 0;
    for (int& q : line->m_weeklyQuantities) q = 0;
  }
  line->m_price = -1.0f;
  line->m_priceCode.Empty();
}

// ---------------------------------------------------------------------------
// Pricing a row

void COrderDoc::AlignWeeks(CLineItem& line) const {
  if (line.m_historyDate == qclock::kNoTime) {
    for (int& q : line.m_weeklyQuantities) q = 0;
    return;
  }
  const qclock::Time then = EndOfWeek(line.m_historyDate), now = EndOfWeek(qclock::Now());
  if (then == qclock::kNoTime || now == qclock::kNoTime) {
    for (int& q : line.m_weeklyQuantities) q = 0;
    return;
  }
  // The two Saturdays differ by whole weeks, give or take a daylight-saving hour.
  const long long weeks = std::llround(static_cast<double>(now - then) / (7.0 * kDaySeconds));
  const int w = weeks < 0 ? 0 : weeks > 6 ? 6 : static_cast<int>(weeks);
  if (w == 0) return;
  for (int n = 5; n >= w; --n) line.m_weeklyQuantities[n] = line.m_weeklyQuantities[n - w];
  for (int n = 0; n < w; ++n) line.m_weeklyQuantities[n] = 0;
}

void COrderDoc::TellCostManager(const CLineItem& line) {
  if (m_ports.UpdateCostManager)
    m_ports.UpdateCostManager(line.m_itemKey.Left(12), line.m_itemKey.Mid(12), line.m_price);
}

void COrderDoc::UpdateLineAndCostManager(CLineItem& line) {
  m_order.SetItemPrice(line.m_itemKey, line.m_historySequence, line.m_description, line.m_category, line.m_lineKey,
                       line.m_catchWeight, line.m_price, line.m_priceCode, line.m_taxable);
  TellCostManager(line);
}

bool COrderDoc::PriceLine(CLineItem* line) {
  if (!line) return false;
  if (line->m_sectionTitle) {
    line->m_priced = true;
    return true;
  }
  // 1. The weekly quantities counted back from this week.
  AlignWeeks(*line);

  // 2. Priced, and whether a substitute exists.
  line->m_priced = true;
  if (!m_pricingTablesTried) {
    m_pricingTablesTried = true;
    // Each of these only adds to a line: a table that is not there prices
    // without it.
    for (CBtrieveDB* table : std::initializer_list<CBtrieveDB*>{&m_itemSubs, &m_portions, &m_reasons}) {
      const int status = table->Open();
      if (status != 0 && status != kStatusFileNotFound)
        msgbox::Show(CString::Formatted("Error %d Opening %s Database.", status, table->GetTableName()),
                     msgbox::Buttons::Ok, msgbox::Icon::Error);
    }
  }
  const CString key = line->m_itemKey;
  const CString itemNo = key.Left(12), unitCode = key.Mid(12);
  {
    CItemSub sub;
    line->m_substitutionAvailable = m_itemSubs.IsOpen() && m_itemSubs.GetFirstForItem(sub, itemNo) == 0;
  }

  // 3. The item unit.
  CItemUnit unit;
  int unitStatus = m_itemUnits.IsOpen() ? 0 : m_itemUnits.Open();
  if (unitStatus == 0) unitStatus = m_itemUnits.GetRecordByKey(unit, key);
  float largest = 0.0f;
  for (float f : line->m_unitFactors) largest = std::max(largest, f);
  if (unitStatus == 0) {
    const float u = unit.UnitSize;
    line->m_packSize = unit.Description;
    line->m_maximumQuantity = unit.MaximumQuantity;
    line->m_unitDescription = unit.Bin;
    line->m_nextCostChangeDate = unit.NextCostChangeDate;
    line->m_priceOverrideCode = unit.PricingKey;
    line->m_itemSuffix = unit.UnitSuffix;
    line->m_averageWeeklyMovement = unit.AverageWeeklyMovement;
    if (u != 0.0f) {
      line->m_averageWeeklyMovement /= u;
      line->m_quantityAvailable = static_cast<int>(static_cast<float>(line->m_quantityAvailable) / u);
      line->m_caseFactor = largest > 0.0f ? u / largest : 0.0f;
    } else {
      line->m_caseFactor = 0.0f;
    }
    line->m_salesmanCost = unit.SalesCost;
    line->m_officeCost = unit.OfficeCost;
    line->m_invoiceCost = unit.InvoiceCost;
    line->m_aCost = unit.ACost;
    line->m_minimumMargin = unit.MinimumMargin;
    line->m_alternateCost = unit.AlternateCost;
    line->m_averageSellingPrice = unit.AverageSellingPrice;
    line->m_supplementalPrice1 = unit.SupplementalPrice1;
    line->m_supplementalPrice2 = unit.SupplementalPrice2;
    line->m_weight = unit.Weight;
    line->m_minimumSalesPrice = unit.MinimumPrice;
    line->m_portions =
        largest <= 0.0f || u == 0.0f ? 1 : static_cast<int>(largest * static_cast<float>(line->m_itemPortions) / u);
  } else {
    line->m_packSize = "UNKNOWN";
    line->m_unitDescription = "UNKNOWN";
    line->m_salesmanCost = line->m_officeCost = -1.0f;
    line->m_maximumQuantity = 0;
    line->m_averageWeeklyMovement = line->m_averageSellingPrice = 0.0f;
    line->m_supplementalPrice1 = line->m_supplementalPrice2 = 0.0f;
    line->m_nextCostChangeDate.Empty();
    line->m_priceOverrideCode.Empty();
    line->m_weight = -1.0f;
    line->m_catchWeight = false;
    line->m_caseFactor = 0.0f;
    line->m_itemSuffix = ' ';
    line->m_quantityAvailable = -1;
    line->m_quantityOrdered = line->m_quantityShipped = line->m_quantityBackordered = 0;
    line->m_portions = line->m_itemPortions;
  }

  // 4. The customer's own portion count.
  {
    CPortionSize portion;
    if (m_portions.IsOpen() && m_portions.GetRecord(portion, m_customer.CustomerNumber, itemNo, unitCode) == 0)
      line->m_portions = portion.Portions;
  }

  // 5. The stored order line.
  COrderItem stored;
  if (m_order.FindItemByKey(line->m_lineKey, stored)) {
    line->m_quantityOrdered = stored.Quantity;
    line->m_quantityShipped = stored.SecondQuantity;
    line->m_quantityBackordered = stored.ThirdQuantity;
    line->m_substitution = stored.ThirdFlag;
    if (m_historical) {
      line->m_officeCost = stored.Cost;
      if (line->m_catchWeight) line->m_weight = stored.SecondValue;
      line->m_price = stored.ManualPrice;
      line->m_priceCode = stored.ManualPriceCode;
    }
    line->m_description = stored.Description;
    if (line->m_specialOrderItem && stored.Cost > 0.0f) line->m_salesmanCost = stored.Cost;
    if (!m_editable) {
      line->m_reason.Empty();
      CReason reason;
      if (m_reasons.IsOpen() && m_reasons.GetRecord(reason, stored.ReasonCode) == 0)
        line->m_reason = reason.Description;
    }
    line->m_comment = stored.Comment;
    line->m_commentKind = stored.CommentKind;
    if (stored.ManualPrice != -1.0f) line->m_price = stored.ManualPrice;
    if (!stored.ManualPriceCode.IsEmpty()) line->m_priceCode = PadBlanks(stored.ManualPriceCode, 4);
    if (stored.TaxFlag != ' ' && stored.TaxFlag != 0) line->m_taxable = stored.TaxFlag == 'Y';
  } else {
    line->m_quantityOrdered = line->m_quantityShipped = line->m_quantityBackordered = 0;
    line->m_substitution = false;
    line->m_comment.Empty();
  }

  // 6. Without an item unit there is nothing to price.
  if (unitStatus != 0) {
    if (unitStatus != kStatusKeyNotFound)
      msgbox::Show(CString::Formatted("Error %d reading Unit and/or Item database", unitStatus), msgbox::Buttons::Ok,
                   msgbox::Icon::Error);
    return true;
  }

  // 7. The customer's deviated costs.
  DeviatedCostRecord deviated{};
  Put(deviated.CustomerNumber, m_customer.CustomerNumber);
  Put(deviated.ItemNumber, itemNo);
  Put(deviated.UnitCode, unitCode);
  GetDeviatedCostData(&deviated);

  // 8. A price the line already carries is checked against its method.
  bool deduct = false;
  float deduction = 0.0f;
  if (line->m_price != -1.0f && !m_historical) {
    const CString code = TrimBlanks(line->m_priceCode);
    if (code != "SP") {
      if (MatrixAt(itemNo, unitCode, line->m_priceCode, line->m_itemPricingFlag, unit, deviated, line->m_price,
                   &line->m_priceCode)) {
        UpdateLineAndCostManager(*line);
      } else if (code.Left(2) != "MN") {
        line->m_price = -1.0f;
        line->m_priceCode.Empty();
      }
    } else {
      SpecialPriceRequest special{};
      Put(special.ItemNumber, itemNo);
      Put(special.UnitCode, unitCode);
      Put(special.Chain, PadBlanks(m_customer.Chain, 4));
      Put(special.Franchise, CString(' ', 8));
      Put(special.CustomerNumber, m_customer.CustomerNumber);
      special.ItemUnit = &unit;
      special.IncludeRestricted = 1;
      if (CalcSpecialPrice(&special) == 0 && special.PriceFound) {
        line->m_price = special.SpecialPrice;
        line->m_priceCode = "SP  ";
        UpdateLineAndCostManager(*line);
      } else if (special.DiscountFound) {
        deduct = true;
        deduction = special.Discount;
      }
    }
  }

  // 9. The customer's price sequence.
  PriceRequest request{};
  Put(request.ItemNumber, itemNo);
  Put(request.UnitCode, unitCode);
  Put(request.CustomerNumber, m_customer.CustomerNumber);
  request.Taxable = line->m_taxable ? 1 : 0;
  request.LastPrice = line->m_lastPricePaid;
  request.LastCost = line->m_lastCost;
  Put(request.LastPriceCode, PadBlanks(line->m_lastPriceCode, 4));
  request.TaxableForR = line->m_itemFlagD ? 1 : 0;
  request.TaxableForY = line->m_itemFlagE ? 1 : 0;
  request.LastMarginWanted = line->m_hasPurchaseHistory ? 1 : 0;
  request.UseAlternateCost = line->m_itemPricingFlag ? 1 : 0;
  request.TaxableAnswer = line->m_taxable ? 1 : 0;
  request.SalesCost = line->m_salesmanCost;
  request.InvoiceCost = line->m_invoiceCost;
  request.OfficeCost = line->m_officeCost;
  request.FinalPrice = line->m_price;
  request.ComputedPrice = line->m_rulesPrice;
  Put(request.MethodCode, PadBlanks(line->m_priceCode, 4));
  request.ItemUnit = &unit;
  if (DefaultPrice(&request) != -1) {
    line->m_nextCostChangePercent = request.FutureCostChange;
    line->m_salesmanCost = request.SalesCost;
    line->m_invoiceCost = request.InvoiceCost;
    line->m_officeCost = request.OfficeCost;
    line->m_taxable = request.TaxableAnswer != 0;
    line->m_dealCost = request.DealFlag != 0;
    line->m_dealInvoiceCost = line->m_dealCost ? request.DealInvoiceCost : 0.0f;
    line->m_dealOfficeCost = line->m_dealCost ? request.DealOfficeCost : 0.0f;
    line->m_dealSalesmanCost = line->m_dealCost ? request.DealSalesCost : 0.0f;
    line->m_salesmanCostChange = request.CostChange;
    line->m_lastInvoiceMargin = request.LastMargin;
    line->m_price = request.FinalPrice;
    line->m_priceCode = PadBlanks(request.MethodCode, 4);
    line->m_rulesPrice = request.ComputedPrice;
    line->m_pricingResultFlag = request.ContractFlag != 0;
    line->m_specialPrice = request.SpecialFlag ? request.SpecialPrice : 0.0f;
    line->m_specialDiscount = request.DiscountFlag ? request.SpecialDiscount : 0.0f;
    line->m_allowance = request.AllowanceFlag ? request.Allowance : 0.0f;
    if (line->m_rulesPrice - line->m_specialDiscount != line->m_price && !m_historical) UpdateLineAndCostManager(*line);
  }

  // 10. A special's deduction from the base price. The base is the quote
  // price the request answers; with no quote (-1.0) it is the rules price,
  // so that a missing base never turns into a negative price.
  if (deduct && !m_historical) {
    const float base = request.QuotePrice != -1.0f ? request.QuotePrice : request.ComputedPrice;
    if (base != -1.0f) {
      line->m_price = base - deduction;
      line->m_priceCode = "SP  ";
      UpdateLineAndCostManager(*line);
    }
  }

  // 11. Deviated costs replace the unit's.
  if (deviated.Found) {
    line->m_invoiceCost = deviated.DeviatedInvoiceCost;
    line->m_officeCost = deviated.DeviatedOfficeCost;
    line->m_salesmanCost = deviated.DeviatedSalesCost;
    line->m_dealCost = deviated.DealFlag != 0;
    line->m_dealInvoiceCost = deviated.DealInvoiceCost;
    line->m_dealOfficeCost = deviated.DealOfficeCost;
    line->m_dealSalesmanCost = deviated.DealSalesCost;
  } else {
    line->m_dealCost = false;
    line->m_dealInvoiceCost = line->m_dealOfficeCost = line->m_dealSalesmanCost = 0.0f;
  }

  // 12. The matrix price at the customer's own price code, once.
  if (!(line->m_defaultMatrixPrice > 0.0f)) {
    float price = 0.0f;
    if (MatrixAt(itemNo, unitCode, m_customer.PriceCode, line->m_itemPricingFlag, unit, deviated, price, nullptr))
      line->m_defaultMatrixPrice = price;
  }
  return true;
}

// ---------------------------------------------------------------------------
// A price set by hand

void COrderDoc::SetLinePrice(int row, float price, float salesmanCost, float officeCost, float invoiceCost,
                             const CString& priceCode, bool taxable) {
  CLineItem* line = RowAt(row);
  if (!line) return;
  const bool same = WholeCents(salesmanCost) == WholeCents(line->m_salesmanCost) &&
                    WholeCents(officeCost) == WholeCents(line->m_officeCost) &&
                    WholeCents(invoiceCost) == WholeCents(line->m_invoiceCost) &&
                    WholeCents(price) == WholeCents(line->m_price) && priceCode == line->m_priceCode &&
                    taxable == line->m_taxable;
  if (!same) {
    line->m_salesmanCost = salesmanCost;
    line->m_officeCost = officeCost;
    line->m_invoiceCost = invoiceCost;
    line->m_price = price;
    line->m_priceCode = priceCode;
    line->m_taxable = taxable;
    m_order.SetItemPrice(line->m_itemKey, line->m_historySequence, line->m_description, line->m_category,
                         line->m_lineKey, line->m_catchWeight, price, priceCode, taxable);
  }
  TellCostManager(*line);
}

// ---------------------------------------------------------------------------
// Totals

namespace {

// The extension of a quantity at an amount, rounded to cents.
double Extension(int quantity, float amount, const CLineItem& row) {
  double v = static_cast<double>(quantity) * static_cast<double>(amount);
  if (row.m_catchWeight) v *= static_cast<double>(row.m_weight);
  return RoundToCents(v);
}

}  // namespace

double COrderDoc::GetMerchandiseTotal(bool storePrices) {
  if (m_historical) return m_order.MerchandiseTotal;
  double total = 0.0;
  for (int i = 0; i < m_order.GetItemCount(); ++i) {
    const COrderItem& l = *m_order.Items[static_cast<size_t>(i)];
    CLineItem* row = RowWithKey(l.LineKey);
    if (!row) continue;
    if (!row->m_priced) PriceLine(row);
    total += Extension(l.Quantity, row->m_price, *row);
    if (storePrices) m_order.SetItemPriceAt(i, row->m_price, row->m_priceCode);
  }
  return total;
}

namespace {
template <class Cost>
double CostTotal(const COrder& order, COrderDoc& doc, Cost cost) {
  double total = 0.0;
  for (const auto& l : order.Items) {
    const int r = doc.RowOfLineKey(l->LineKey);
    if (r < 0) continue;
    CLineItem& row = *doc.Rows()[static_cast<size_t>(r)];
    if (!row.m_priced) doc.PriceLine(&row);
    total += Extension(l->Quantity, cost(row), row);
  }
  return total;
}
}  // namespace

double COrderDoc::GetOfficeCostTotal() {
  if (m_historical) return m_order.CostTotal1;
  return CostTotal(m_order, *this, [](const CLineItem& r) { return r.GetOfficeCost(true); });
}

double COrderDoc::GetSalesmanCostTotal() {
  if (m_historical) return m_order.CostTotal2;
  return CostTotal(m_order, *this, [](const CLineItem& r) { return r.GetSalesmanCost(true); });
}

double COrderDoc::GetInvoiceCostTotal() {
  return CostTotal(m_order, *this, [](const CLineItem& r) { return r.GetInvoiceCost(true); });
}

int COrderDoc::GetPieceCount() const {
  int pieces = 0;
  for (const auto& l : m_order.Items) pieces += l->Quantity;
  return pieces;
}

double COrderDoc::GetOrderSize() {
  if (CommOrdSize()) return GetMerchandiseTotal(false);
  if (m_historical) return m_order.FifthTotal;
  double size = 0.0;
  for (const auto& l : m_order.Items)
    if (const CLineItem* row = RowWithKey(l->LineKey))
      size += static_cast<double>(l->Quantity) * static_cast<double>(row->m_caseFactor);
  return size;
}

namespace {
float Margin(double merchandise, double cost, bool onSales) {
  const double base = onSales ? merchandise : cost;
  if (base == 0.0) return 0.0f;
  return static_cast<float>((merchandise - cost) / base * 100.0);
}
}  // namespace

float COrderDoc::GetOfficeMargin() { return Margin(GetMerchandiseTotal(false), GetOfficeCostTotal(), m_marginOnSales); }

float COrderDoc::GetSalesmanMargin() {
  return Margin(GetMerchandiseTotal(false), GetSalesmanCostTotal(), m_marginOnSales);
}

float COrderDoc::GetGrossProfit() { return static_cast<float>(GetMerchandiseTotal(false) - GetSalesmanCostTotal()); }

double COrderDoc::GetLineTax(const CLineItem& line) const {
  if (!line.m_taxable) return 0.0;
  COrderItem l;
  if (!m_order.FindItemByKey(line.m_lineKey, l)) return 0.0;
  return Extension(l.Quantity, line.m_price, line) * m_taxRate;
}

double COrderDoc::GetTaxTotal() {
  if (m_historical) return m_order.TaxTotal;
  double total = 0.0;
  if (!UseTaxClass()) {
    for (const auto& l : m_order.Items)
      if (CLineItem* row = RowWithKey(l->LineKey)) {
        if (!row->m_priced) PriceLine(row);
        total += GetLineTax(*row);
      }
    return total;
  }
  std::vector<CCustTax> entries;
  {
    CCustTaxDB taxes;
    CCustTax entry;
    if (taxes.Open() == 0)
      for (int s = taxes.GetFirstForCustomer(entry, m_customer.CustomerNumber);
           s == 0 && static_cast<int>(entries.size()) < kMaxCustomerTaxes; s = taxes.GetNextRecord(entry)) {
        if (entry.CustomerNumber != m_customer.CustomerNumber) break;
        entries.push_back(entry);
      }
  }
  if (entries.empty()) return 0.0;
  CTaxTableDB tables;
  if (tables.Open() != 0) return 0.0;
  for (const auto& l : m_order.Items) {
    CLineItem* row = RowWithKey(l->LineKey);
    if (!row) continue;
    if (!row->m_priced) PriceLine(row);
    const double extension = Extension(l->Quantity, row->m_price, *row);
    for (const CCustTax& entry : entries) {
      CTaxTable table;
      if (tables.GetRecord(table, PadBlanks(entry.TaxCode, 6) + PadBlanks(row->m_taxClass, 2)) != 0) continue;
      const int index = entry.ValueIndex;
      const double rate = index >= 0 && index < 30 ? static_cast<double>(table.Values[index]) : 0.0;
      total += table.TaxType == 'P' || table.TaxType == 'p' ? extension * rate / 100.0 : rate;
    }
  }
  return total;
}

float COrderDoc::GetLineCommission(int row) {
  CLineItem* line = RowAt(row);
  if (!line || line->m_quantityOrdered == 0) return 0.0f;
  COrderItem l;
  if (!m_order.FindItemByKey(line->m_lineKey, l)) return 0.0f;
  CommissionLine c{};
  c.Quantity = static_cast<float>(l.SecondQuantity);
  if (m_historical) {
    c.UnitPrice = l.ManualPrice;
    c.UnitCost = l.Cost;
    c.UnitWeight = l.SecondQuantity != 0 ? l.SecondValue / static_cast<float>(l.SecondQuantity) : 0.0f;
    c.ByWeight = l.HostFlag ? 1 : 0;
  } else {
    c.UnitPrice = line->m_price;
    c.UnitCost = line->GetSalesmanCost(true);
    c.UnitWeight = line->m_weight;
    c.ByWeight = line->m_catchWeight ? 1 : 0;
  }
  Put(c.ProductLine, line->m_productLine.Left(2));
  CommLineComsn(&c);
  return c.CommissionAmount;
}

float COrderDoc::GetOrderCommission() {
  if (CommLineInv()) {
    float total = 0.0f;
    for (const auto& l : m_order.Items) {
      const int r = RowOfLineKey(l->LineKey);
      if (r < 0) continue;
      // The line commission goes by row index in the current view.
      const int shown = m_summaryMode ? m_order.FindItemIndexByKey(l->LineKey) : r;
      total += GetLineCommission(shown);
    }
    return total;
  }
  CommissionOrder c{};
  c.SalesmanCost = static_cast<float>(GetSalesmanCostTotal());
  c.OfficeCost = static_cast<float>(GetOfficeCostTotal());
  c.InvoiceCost = static_cast<float>(GetInvoiceCostTotal());
  c.SalesTotal = static_cast<float>(GetMerchandiseTotal(false));
  c.OrderSize = static_cast<float>(GetOrderSize());
  CommOrdComsn(&c);
  return c.CommissionAmount;
}
