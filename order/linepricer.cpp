#include "linepricer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "btrievedb.h"
#include "linefill.h"
#include "linepricing.h"
#include "msgbox.h"
#include "price.h"
#include "velocity.h"

namespace {

// Copies the text into a fixed field of a request, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const CString& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min(static_cast<size_t>(text.GetLength()), N - 1));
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

CLineItem CLinePricer::WithHistory(CLineItem line, const CString& customer, const CVelocity* history) const {
  FillLineHistory(line, customer, history);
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
  AlignWeeks(line, qclock::Now());

  OpenOptionalTables();
  BeginSession(order.customer);
  // The line's calls to the price library read its records once.
  struct PricedLine {
    PricedLine() { BeginPricedLine(); }
    ~PricedLine() { EndPricedLine(); }
    PricedLine(const PricedLine&) = delete;
    PricedLine& operator=(const PricedLine&) = delete;
  } pricedLine;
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
    FillLineUnit(line, unit);
  else
    FillLineNoUnit(line);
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

  PriceRequest request{};
  if (framework::DefaultLinePrice(line, order.customer, unit, request)) {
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
