// The matrix price of an item unit at one price code, the customer's deviated
// and deal costs, the allowance, and the helpers the other methods share.
#include <cstring>
#include <stdexcept>

#include "catalogue.h"
#include "devcost.h"
#include "itemunit.h"
#include "methods.h"
#include "pricecheck.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "pricetables.h"

namespace pricemethods {

// Clearing all five bytes first and copying at most four characters keeps the code NUL-terminated.
// A longer text is cut, and null leaves an empty code.
void SetMethodCode(char (&code)[5], const char* text) {
  std::memset(code, 0, sizeof code);
  if (!text) return;
  for (int i = 0; i < 4 && text[i] != '\0'; ++i) code[i] = text[i];
}

// The result has exactly the given width: at width 4, "AB" becomes "AB  " and "ABCDE" becomes
// "ABCD". Key builders such as RuleKey index it up to that width, so it must not come back
// shorter.
CString Padded(const CString& text, int width) {
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

// An item unit passed by the caller wins and the codes are then not looked at. The pricing methods
// turn a null result into -1.
const CItemUnit* ItemUnitFor(const CItemUnit* given, const char* item, const char* unit) {
  if (given) return given;
  return pricing::Tables().ItemUnit(item ? item : "", unit ? unit : "");
}

float InvoicePlusFreight(const CItemUnit& itemUnit) {
  return PriceParams().AddFreightToInvoiceCost ? itemUnit.InvoiceCost + itemUnit.Freight : itemUnit.InvoiceCost;
}

CostSet ItemUnitCosts(const CItemUnit& itemUnit) {
  CostSet costs;
  costs.Office = itemUnit.OfficeCost;
  costs.Invoice = InvoicePlusFreight(itemUnit);
  costs.Sales = itemUnit.SalesCost;
  costs.A = itemUnit.ACost;
  costs.Alternate = itemUnit.AlternateCost;
  // Kept apart from Invoice, which already includes it, because CostByLetter adds it to a deviated
  // invoice cost. It is zero when the parameter is off, so that addition needs no test of its own.
  costs.Freight = PriceParams().AddFreightToInvoiceCost ? itemUnit.Freight : 0.0f;
  return costs;
}

// Deviated costs, when found, come before everything else, including useAlternate. An unknown
// letter falls to the sales cost, except under CustomerMarkup without deviated costs, where it
// falls to office.
float CostByLetter(CostRule rule, char letter, const CostSet& costs, const DeviatedCostRecord* devCost,
                   bool useAlternate) {
  if (devCost && devCost->Found) {
    switch (letter) {
      case 'O': return devCost->DeviatedOfficeCost;
      case 'I':
        return rule == CostRule::CustomerMarkup ? devCost->DeviatedInvoiceCost + costs.Freight
                                                : devCost->DeviatedInvoiceCost;
      case 'A':
        // The deviated record has no A cost, so the matrix rule takes the item unit's own; the
        // other rules treat 'A' as sales.
        if (rule == CostRule::Matrix) return costs.A;
        [[fallthrough]];
      default: return devCost->DeviatedSalesCost;
    }
  }
  if (useAlternate) return costs.Alternate;
  if (rule == CostRule::CustomerMarkup) {
    switch (letter) {
      case 'I': return costs.Invoice;
      case 'S': return costs.Sales;
      default: return costs.Office;
    }
  }
  switch (letter) {
    case 'O': return costs.Office;
    case 'I': return costs.Invoice;
    case 'A':
      if (rule == CostRule::Matrix) return costs.A;
      [[fallthrough]];
    default: return costs.Sales;
  }
}

// The product line's record replaces the starting answer either way, while the category can only
// withdraw it. With start false, a line that allows and a category that does not, the answer is
// false.
bool LastMarginAllowed(const CItem* item, bool start) {
  bool allowed = start;
  if (!item) return allowed;
  pricing::TableSet& tables = pricing::Tables();
  CWhscodeDB* lines = tables.Table<CWhscodeDB>();
  CWhscode line;
  if (!item->ProductLine.IsEmpty() && lines && lines->GetRecord(line, item->ProductLine) == 0)
    allowed = line.LastMarginAllowed;
  CCategoryDB* categories = tables.Table<CCategoryDB>();
  CCategory category;
  if (!item->Category.IsEmpty() && categories && categories->GetRecord(category, item->Category) == 0 &&
      !category.LastMarginAllowed)
    allowed = false;
  return allowed;
}

// The separate failure results matter to QuotePrice, which refuses a price on NoLevel but falls
// back to the cost on the other two. The level is written only on Found.
LevelLookup LookUpMatrixLevel(const char* priceCode, const CItemUnit& itemUnit, MatrixLevel& level) {
  pricing::TableSet& tables = pricing::Tables();
  const CPriceCode* code = tables.PriceCode(priceCode ? priceCode : "");
  if (!code) return LevelLookup::NoPriceCode;
  // Level numbers count from 1: level 1 reads Values[0], and 0 gives index -1, which is NoLevel.
  const int index = code->FirstLevelNumber - 1;
  constexpr int kLevels = sizeof(CPricing::Values) / sizeof(CPricing::Values[0]);
  if (index < 0 || index >= kLevels) return LevelLookup::NoLevel;
  const CPricing* pricing = tables.Pricing(itemUnit.PricingKey);
  if (!pricing) return LevelLookup::NoPricing;
  level.Value = pricing->Values[index];
  level.Method = pricing->Methods[index];
  level.CostLetter = pricing->CostLetter;
  return LevelLookup::Found;
}

// With cost 10 and value 20, 'C' gives 30, 'M' gives 10 / 0.8 = 12.5 and any other method gives
// 12. The price is not rounded here, and it is left unset when the result is false.
bool LevelPrice(const MatrixLevel& level, float cost, float& price, bool overHundredIsZero) {
  const float v = level.Value;
  switch (level.Method) {
    case 'C':
      price = cost + v;
      return true;
    case 'M': {
      const float divisor = 1.0f - v / 100.0f;
      // A margin of exactly 100 yields a zero price that counts as found; a larger one does so
      // only when overHundredIsZero is set.
      if (divisor == 0.0f || (divisor < 0.0f && overHundredIsZero)) {
        price = 0.0f;
        return true;
      }
      // A margin above 100 percent has no price.
      if (divisor < 0.0f) return false;
      price = cost / divisor;
      return true;
    }
    default: {
      const float factor = 1.0f + v / 100.0f;
      price = factor == 0.0f ? 0.0f : cost * factor;
      return true;
    }
  }
}

int MatrixPrice(MatrixPriceRequest& request, const DeviatedCostRecord* devCost) {
  // Matrix prices exist only for a customer whose sequence has the method.
  if (PriceContext().Steps.Matrix <= 0) return 0;
  // Reached only when the method is on, so a caller clears Found beforehand, as WhsMarkupPrice
  // does.
  request.Found = 0;
  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, request.ItemNumber, request.UnitCode);
  if (!itemUnit) return -1;

  MatrixLevel level;
  if (!FindMatrixLevel(FieldText(request.PriceCode), *itemUnit, level)) return 0;
  const float cost =
      CostByLetter(CostRule::Matrix, level.CostLetter, ItemUnitCosts(*itemUnit), devCost, request.UseAlternateCost);
  float price;
  if (!LevelPrice(level, cost, price)) return 0;
  double rounded = price;
  // This rounding depends on the item unit, unlike the plain rounding to cents that ContractPrice
  // and QuotePrice apply to a level price.
  pricecheck::Round(itemUnit, &rounded);
  request.Price = static_cast<float>(rounded);
  request.Found = 1;
  return 0;
}

int GetDeviatedCostData(DeviatedCostRecord& record) {
  record.Found = 0;
  record.DealFlag = 0;
  const CDevCost* found = pricing::Tables().DevCost(FieldText(record.CustomerNumber), FieldText(record.ItemNumber),
                                                    FieldText(record.UnitCode));
  // Having no record is not a failure: the result is still 0 and the cost fields keep their
  // contents, so Found must be tested before they are read.
  if (!found) return 0;
  const CDevCost& dev = *found;
  record.Found = 1;
  record.DeviatedInvoiceCost = dev.DevInvoiceCost;
  record.DeviatedOfficeCost = dev.DevOfficeCost;
  record.DeviatedSalesCost = dev.DevSalesCost;
  record.DealFlag = dev.DealFlag ? 1 : 0;
  record.DealInvoiceCost = dev.DealFlag ? dev.DealInvoiceCost : 0.0f;
  record.DealOfficeCost = dev.DealFlag ? dev.DealOfficeCost : 0.0f;
  record.DealSalesCost = dev.DealFlag ? dev.DealSalesCost : 0.0f;
  return 0;
}

// A table that is unavailable counts the same as no allowance, and Amount is written only when
// Found is set.
int GetAllowanceData(AllowanceRecord& record) {
  record.Found = 0;
  CAllowanceDB* table = pricing::Tables().Table<CAllowanceDB>();
  CAllowance allowance;
  if (!table ||
      table->GetRecord(allowance, FieldText(record.CustomerNumber), FieldText(record.ItemNumber),
                      FieldText(record.UnitCode)) != 0)
    return 0;
  record.Found = 1;
  record.Amount = allowance.Amount;
  return 0;
}

}  // namespace pricemethods
