/*
 * Carries one row through the price library: the row's values are packed into a request,
 * DefaultPrice works on it, and its answers are written back to the row. The row changes only
 * after the library has accepted the request.
 */
#include "linepricing.h"

#include <algorithm>
#include <cstring>

#include "itemunit.h"

namespace {

// Copies the text into a fixed field of a request, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const CString& text) {
  // At most N - 1 characters are copied into the zeroed field, so longer text is cut and the last
  // byte stays NUL.
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min(static_cast<size_t>(text.GetLength()), N - 1));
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
  // The answer fields start with the row's present price, code and costs. TakeDefaultPrice reads
  // the same fields back, so one the library leaves alone returns its old value to the row.
  request.FinalPrice = line.m_price;
  request.ComputedPrice = line.m_rulesPrice;
  Put(request.MethodCode, PadBlanks(line.m_priceCode, 4));
  // Only the address is stored, so the unit record must outlive every use of the request,
  // including the caller's use after DefaultLinePrice returns.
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
  // Amounts whose flag is off are set to 0, which also clears a deal or special price left from an
  // earlier pricing of the row.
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

}  // namespace

namespace framework {

bool DefaultLinePrice(CLineItem& row, const CString& customer, const CItemUnit& unit, PriceRequest& request) {
  request = PriceRequestOf(row, customer, unit);
  // On -1 the row is untouched, but the caller's request has already been overwritten.
  if (DefaultPrice(&request) == -1) return false;
  TakeDefaultPrice(row, request);
  return true;
}

}  // namespace framework
