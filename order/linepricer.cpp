#include "linepricer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "btrievedb.h"
#include "msgbox.h"
#include "price.h"
#include "velocity.h"

namespace {

constexpr qclock::Time kDaySeconds = 24 * 60 * 60;

// Copies the text into a fixed field of a request, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const CString& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min(static_cast<size_t>(text.GetLength()), N - 1));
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

// A text field of the line that is blank takes the history's.
void FillBlank(CString& field, const CString& fromHistory) {
  CString text = field;
  TrimRightBlanks(text);
  if (text.IsEmpty()) field = fromHistory;
}

// --- What a line takes from each record it is priced from. ---

// The item unit: pack, limits, costs and prices, the movement and the
// quantity available in this unit, its share of a case.
void TakeItemUnit(CLineItem& line, const CItemUnit& unit) {
  float largest = 0.0f;
  for (float f : line.m_unitFactors) largest = std::max(largest, f);
  const float size = unit.UnitSize;
  line.m_packSize = unit.Description;
  line.m_maximumQuantity = unit.MaximumQuantity;
  line.m_unitDescription = unit.Bin;
  line.m_nextCostChangeDate = unit.NextCostChangeDate;
  line.m_priceOverrideCode = unit.PricingKey;
  line.m_itemSuffix = unit.UnitSuffix;
  line.m_averageWeeklyMovement = unit.AverageWeeklyMovement;
  if (size != 0.0f) {
    line.m_averageWeeklyMovement /= size;
    line.m_quantityAvailable = static_cast<int>(static_cast<float>(line.m_quantityAvailable) / size);
    line.m_caseFactor = largest > 0.0f ? size / largest : 0.0f;
  } else {
    line.m_caseFactor = 0.0f;
  }
  line.m_salesmanCost = unit.SalesCost;
  line.m_officeCost = unit.OfficeCost;
  line.m_invoiceCost = unit.InvoiceCost;
  line.m_aCost = unit.ACost;
  line.m_minimumMargin = unit.MinimumMargin;
  line.m_alternateCost = unit.AlternateCost;
  line.m_averageSellingPrice = unit.AverageSellingPrice;
  line.m_supplementalPrice1 = unit.SupplementalPrice1;
  line.m_supplementalPrice2 = unit.SupplementalPrice2;
  line.m_weight = unit.Weight;
  line.m_minimumSalesPrice = unit.MinimumPrice;
  line.m_portions =
      largest <= 0.0f || size == 0.0f ? 1 : static_cast<int>(largest * static_cast<float>(line.m_itemPortions) / size);
}

// No item unit: the line shows as unknown and has nothing to price.
void TakeNoUnit(CLineItem& line) {
  line.m_packSize = "UNKNOWN";
  line.m_unitDescription = "UNKNOWN";
  line.m_salesmanCost = line.m_officeCost = -1.0f;
  line.m_maximumQuantity = 0;
  line.m_averageWeeklyMovement = line.m_averageSellingPrice = 0.0f;
  line.m_supplementalPrice1 = line.m_supplementalPrice2 = 0.0f;
  line.m_nextCostChangeDate.Empty();
  line.m_priceOverrideCode.Empty();
  line.m_weight = -1.0f;
  line.m_catchWeight = false;
  line.m_caseFactor = 0.0f;
  line.m_itemSuffix = ' ';
  line.m_quantityAvailable = -1;
  line.m_quantityOrdered = line.m_quantityShipped = line.m_quantityBackordered = 0;
  line.m_portions = line.m_itemPortions;
}

// The customer's price sequence as the line asks it.
PriceRequest PriceRequestOf(const CLineItem& line, const CString& customer, const CItemUnit& unit) {
  PriceRequest request{};
  Put(request.ItemNumber, line.m_itemKey.Left(12));
  Put(request.UnitCode, line.m_itemKey.Mid(12));
  Put(request.CustomerNumber, customer);
  request.Taxable = line.m_taxable ? 1 : 0;
  request.LastPrice = line.m_lastPricePaid;
  request.LastCost = line.m_lastCost;
  Put(request.LastPriceCode, PadBlanks(line.m_lastPriceCode, 4));
  request.TaxableForR = line.m_itemFlagD ? 1 : 0;
  request.TaxableForY = line.m_itemFlagE ? 1 : 0;
  request.LastMarginWanted = line.m_hasPurchaseHistory ? 1 : 0;
  request.UseAlternateCost = line.m_itemPricingFlag ? 1 : 0;
  request.TaxableAnswer = line.m_taxable ? 1 : 0;
  request.SalesCost = line.m_salesmanCost;
  request.InvoiceCost = line.m_invoiceCost;
  request.OfficeCost = line.m_officeCost;
  request.FinalPrice = line.m_price;
  request.ComputedPrice = line.m_rulesPrice;
  Put(request.MethodCode, PadBlanks(line.m_priceCode, 4));
  request.ItemUnit = &unit;
  return request;
}

// The price sequence's answer.
void TakeDefaultPrice(CLineItem& line, const PriceRequest& request) {
  line.m_nextCostChangePercent = request.FutureCostChange;
  line.m_salesmanCost = request.SalesCost;
  line.m_invoiceCost = request.InvoiceCost;
  line.m_officeCost = request.OfficeCost;
  line.m_taxable = request.TaxableAnswer != 0;
  line.m_dealCost = request.DealFlag != 0;
  line.m_dealInvoiceCost = line.m_dealCost ? request.DealInvoiceCost : 0.0f;
  line.m_dealOfficeCost = line.m_dealCost ? request.DealOfficeCost : 0.0f;
  line.m_dealSalesmanCost = line.m_dealCost ? request.DealSalesCost : 0.0f;
  line.m_salesmanCostChange = request.CostChange;
  line.m_lastInvoiceMargin = request.LastMargin;
  line.m_price = request.FinalPrice;
  line.m_priceCode = PadBlanks(request.MethodCode, 4);
  line.m_rulesPrice = request.ComputedPrice;
  line.m_pricingResultFlag = request.ContractFlag != 0;
  line.m_specialPrice = request.SpecialFlag ? request.SpecialPrice : 0.0f;
  line.m_specialDiscount = request.DiscountFlag ? request.SpecialDiscount : 0.0f;
  line.m_allowance = request.AllowanceFlag ? request.Allowance : 0.0f;
}

// The customer's deviated costs replace the unit's; without them there are
// no deal costs.
void TakeDeviatedCosts(CLineItem& line, const DeviatedCostRecord& deviated) {
  if (deviated.Found) {
    line.m_invoiceCost = deviated.DeviatedInvoiceCost;
    line.m_officeCost = deviated.DeviatedOfficeCost;
    line.m_salesmanCost = deviated.DeviatedSalesCost;
    line.m_dealCost = deviated.DealFlag != 0;
    line.m_dealInvoiceCost = deviated.DealInvoiceCost;
    line.m_dealOfficeCost = deviated.DealOfficeCost;
    line.m_dealSalesmanCost = deviated.DealSalesCost;
  } else {
    line.m_dealCost = false;
    line.m_dealInvoiceCost = line.m_dealOfficeCost = line.m_dealSalesmanCost = 0.0f;
  }
}

void Write(const CLineItem& line, std::vector<CLinePricer::PriceWrite>& writes) {
  writes.push_back({line.m_price, line.m_priceCode, line.m_taxable});
}

}  // namespace

std::optional<MatrixQuote> MatrixAt(const CString& itemNo, const CString& unitCode, const CString& priceCode,
                                    bool alternateCost, const CItemUnit* unit, const DeviatedCostRecord& deviated) {
  MatrixPriceRequest matrix{};
  Put(matrix.ItemNumber, itemNo);
  Put(matrix.UnitCode, unitCode);
  Put(matrix.PriceCode, PadBlanks(priceCode, 4));
  matrix.UseAlternateCost = alternateCost ? 1 : 0;
  matrix.ItemUnit = unit;
  if (MatrixPrice(&matrix, &deviated) != 0 || !matrix.Found) return std::nullopt;
  return MatrixQuote{matrix.Price, PadBlanks(matrix.PriceCode, 4)};
}

DeviatedCostRecord DeviatedCosts(const CString& customer, const CString& itemNo, const CString& unitCode) {
  DeviatedCostRecord deviated{};
  Put(deviated.CustomerNumber, customer);
  Put(deviated.ItemNumber, itemNo);
  Put(deviated.UnitCode, unitCode);
  GetDeviatedCostData(&deviated);
  return deviated;
}

std::array<int, 6> WeeksFromNow(const int (&weekly)[6], qclock::Time historyDate, qclock::Time now) {
  std::array<int, 6> weeks{};
  if (historyDate == qclock::kNoTime) return weeks;
  const qclock::Time then = EndOfWeek(historyDate), thisWeek = EndOfWeek(now);
  if (then == qclock::kNoTime || thisWeek == qclock::kNoTime) return weeks;
  // The two Saturdays differ by whole weeks, give or take a daylight-saving hour.
  const long long between = std::llround(static_cast<double>(thisWeek - then) / (7.0 * kDaySeconds));
  const int w = between < 0 ? 0 : between > 6 ? 6 : static_cast<int>(between);
  for (int n = w; n < 6; ++n) weeks[static_cast<size_t>(n)] = weekly[n - w];
  return weeks;
}

CLineItem CLinePricer::WithHistory(CLineItem line, const CString& customer, const CVelocity* history) const {
  CVelocity found;
  bool have = false;
  if (history) {
    found = *history;
    have = true;
  } else {
    CVelocityDB table;
    const int status = table.Open();
    if (status != 0 && status != kStatusFileNotFound)
      msgbox::Show(CString::Formatted("Error %d Opening Item History Database.", status), msgbox::Buttons::Ok,
                   msgbox::Icon::Error);
    if (status == 0) have = table.GetRecord(found, customer, line.m_itemKey.Left(12), line.m_itemKey.Mid(12)) == 0;
  }
  line.m_rulesPrice = -1.0f;
  line.m_defaultMatrixPrice = -1.0f;
  if (have) {
    line.m_taxable = found.PriceFlag;
    FillBlank(line.m_description, found.Description);
    FillBlank(line.m_category, found.Category);
    FillBlank(line.m_majorCategory, found.MajorCategory);
    line.m_itemSuffix = found.LineCode;
    line.m_lastInvoiceNumber = found.LastInvoice;
    line.m_lastPurchaseDate = found.PurchaseDate;
    line.m_historyDate = found.SecondDate;
    line.m_lastPriceCode = found.PriceCode;
    line.m_hasPurchaseHistory = found.PurchaseDate != qclock::kNoTime;
    line.m_lastPricePaid = line.m_hasPurchaseHistory ? found.Price : 0.0f;
    line.m_lastCost = line.m_hasPurchaseHistory ? found.SalesmanCost : 0.0f;
    line.m_ytdQuantity = found.YtdQuantity;
    line.m_lastYearQuantity = found.FurtherQuantity;
    line.m_historySequence = found.UnitIndex;
    for (int i = 0; i < 6; ++i) line.m_weeklyQuantities[i] = found.WeeklyQuantities[i];
  } else {
    line.m_itemSuffix = ' ';
    line.m_hasPurchaseHistory = false;
    line.m_lastPricePaid = line.m_lastCost = 0.0f;
    line.m_lastInvoiceNumber = CString(' ', 10);
    line.m_lastPurchaseDate = line.m_historyDate = qclock::kNoTime;
    line.m_ytdQuantity = line.m_lastYearQuantity = 0;
    for (int& q : line.m_weeklyQuantities) q = 0;
  }
  line.m_price = -1.0f;
  line.m_priceCode.Empty();
  return line;
}

void CLinePricer::OpenOptionalTables() {
  if (m_optionalTablesTried) return;
  m_optionalTablesTried = true;
  // Each of these only adds to a line: a table that is not there prices
  // without it.
  for (CBtrieveDB* table : std::initializer_list<CBtrieveDB*>{&m_itemSubs, &m_portions, &m_reasons}) {
    const int status = table->Open();
    if (status != 0 && status != kStatusFileNotFound)
      msgbox::Show(CString::Formatted("Error %d Opening %s Database.", status, table->GetTableName()),
                   msgbox::Buttons::Ok, msgbox::Icon::Error);
  }
}

void CLinePricer::BeginSession(const CString& customer) {
  if (customer.IsEmpty()) return;
  // Cheap for the customer already in session: nothing is read again.
  if (BeginPricingSession(customer) == 0) m_inSession = true;
}

void CLinePricer::Close() {
  if (m_inSession) EndPricingSession();
  m_inSession = false;
  m_itemUnits.Close();
  m_itemSubs.Close();
  m_portions.Close();
  m_reasons.Close();
  m_optionalTablesTried = false;
}

void CLinePricer::TakeStoredLine(CLineItem& line, const COrderItem& stored, const LinePricingOrder& order) {
  line.m_quantityOrdered = stored.Quantity;
  line.m_quantityShipped = stored.SecondQuantity;
  line.m_quantityBackordered = stored.ThirdQuantity;
  line.m_substitution = stored.ThirdFlag;
  if (order.historical) {
    line.m_officeCost = stored.Cost;
    if (line.m_catchWeight) line.m_weight = stored.SecondValue;
    line.m_price = stored.ManualPrice;
    line.m_priceCode = stored.ManualPriceCode;
  }
  line.m_description = stored.Description;
  if (line.m_specialOrderItem && stored.Cost > 0.0f) line.m_salesmanCost = stored.Cost;
  if (!order.editable) {
    line.m_reason.Empty();
    CReason reason;
    if (m_reasons.IsOpen() && m_reasons.GetRecord(reason, stored.ReasonCode) == 0) line.m_reason = reason.Description;
  }
  line.m_comment = stored.Comment;
  line.m_commentKind = stored.CommentKind;
  if (stored.ManualPrice != -1.0f) line.m_price = stored.ManualPrice;
  if (!stored.ManualPriceCode.IsEmpty()) line.m_priceCode = PadBlanks(stored.ManualPriceCode, 4);
  if (stored.TaxFlag != ' ' && stored.TaxFlag != 0) line.m_taxable = stored.TaxFlag == 'Y';
}

bool CLinePricer::CheckCarriedPrice(CLineItem& line, const CItemUnit& unit, const DeviatedCostRecord& deviated,
                                    const LinePricingOrder& order, std::vector<PriceWrite>& writes, float& deduction) {
  const CString itemNo = line.m_itemKey.Left(12), unitCode = line.m_itemKey.Mid(12);
  const CString code = TrimBlanks(line.m_priceCode);
  if (code != "SP") {
    // A matrix price is taken at today's level; another method's price
    // goes, unless it was set by hand.
    if (const auto matrix = MatrixAt(itemNo, unitCode, line.m_priceCode, line.m_itemPricingFlag, &unit, deviated)) {
      line.m_price = matrix->price;
      line.m_priceCode = matrix->priceCode;
      Write(line, writes);
    } else if (code.Left(2) != "MN") {
      line.m_price = -1.0f;
      line.m_priceCode.Empty();
    }
    return false;
  }
  // A special price is asked again; a special that is now a discount comes
  // off the base price afterwards.
  SpecialPriceRequest special{};
  Put(special.ItemNumber, itemNo);
  Put(special.UnitCode, unitCode);
  Put(special.Chain, PadBlanks(order.chain, 4));
  Put(special.Franchise, CString(' ', 8));
  Put(special.CustomerNumber, order.customer);
  special.ItemUnit = &unit;
  special.IncludeRestricted = 1;
  if (CalcSpecialPrice(&special) == 0 && special.PriceFound) {
    line.m_price = special.SpecialPrice;
    line.m_priceCode = "SP  ";
    Write(line, writes);
    return false;
  }
  if (!special.DiscountFound) return false;
  deduction = special.Discount;
  return true;
}

CLinePricer::Priced CLinePricer::Price(const CLineItem& in, const COrderItem* stored, const LinePricingOrder& order) {
  Priced out{in, {}};
  CLineItem& line = out.line;
  line.m_priced = true;
  if (line.m_sectionTitle) return out;
  const std::array<int, 6> weeks = WeeksFromNow(line.m_weeklyQuantities, line.m_historyDate, qclock::Now());
  std::copy(weeks.begin(), weeks.end(), line.m_weeklyQuantities);

  OpenOptionalTables();
  BeginSession(order.customer);
  const CString key = line.m_itemKey;
  const CString itemNo = key.Left(12), unitCode = key.Mid(12);
  {
    CItemSub sub;
    line.m_substitutionAvailable = m_itemSubs.IsOpen() && m_itemSubs.GetFirstForItem(sub, itemNo) == 0;
  }
  CItemUnit unit;
  int unitStatus = m_itemUnits.IsOpen() ? 0 : m_itemUnits.Open();
  if (unitStatus == 0) unitStatus = m_itemUnits.GetRecordByKey(unit, key);
  if (unitStatus == 0)
    TakeItemUnit(line, unit);
  else
    TakeNoUnit(line);
  {
    CPortionSize portion;
    if (m_portions.IsOpen() && m_portions.GetRecord(portion, order.customer, itemNo, unitCode) == 0)
      line.m_portions = portion.Portions;
  }
  if (stored) {
    TakeStoredLine(line, *stored, order);
  } else {
    line.m_quantityOrdered = line.m_quantityShipped = line.m_quantityBackordered = 0;
    line.m_substitution = false;
    line.m_comment.Empty();
  }
  // Without an item unit there is nothing to price.
  if (unitStatus != 0) {
    if (unitStatus != kStatusKeyNotFound)
      msgbox::Show(CString::Formatted("Error %d reading Unit and/or Item database", unitStatus), msgbox::Buttons::Ok,
                   msgbox::Icon::Error);
    return out;
  }

  const DeviatedCostRecord deviated = DeviatedCosts(order.customer, itemNo, unitCode);

  // A price the line already carries is checked against its method.
  float deduction = 0.0f;
  const bool deduct = line.m_price != -1.0f && !order.historical &&
                      CheckCarriedPrice(line, unit, deviated, order, out.writes, deduction);

  PriceRequest request = PriceRequestOf(line, order.customer, unit);
  if (DefaultPrice(&request) != -1) {
    TakeDefaultPrice(line, request);
    if (line.m_rulesPrice - line.m_specialDiscount != line.m_price && !order.historical) Write(line, out.writes);
  }
  // A special's deduction from the base price. The base is the quote price
  // the request answers; with no quote (-1.0) it is the rules price, so that
  // a missing base never turns into a negative price.
  if (deduct && !order.historical) {
    const float base = request.QuotePrice != -1.0f ? request.QuotePrice : request.ComputedPrice;
    if (base != -1.0f) {
      line.m_price = base - deduction;
      line.m_priceCode = "SP  ";
      Write(line, out.writes);
    }
  }
  TakeDeviatedCosts(line, deviated);
  // The matrix price at the customer's own price code, once.
  if (!(line.m_defaultMatrixPrice > 0.0f))
    if (const auto matrix = MatrixAt(itemNo, unitCode, order.priceCode, line.m_itemPricingFlag, &unit, deviated))
      line.m_defaultMatrixPrice = matrix->price;
  return out;
}
