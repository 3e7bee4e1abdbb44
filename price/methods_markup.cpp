// Cost plus by product-line markup: the most specific WHSMRKUP.DB rule for
// the customer and the item, priced through its matrix price code or as a
// markup over a cost.
#include "item.h"
#include "itemunit.h"
#include "markup.h"
#include "methods.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "pricetables.h"

namespace pricemethods {

namespace {

// The rule key: the six codes at their record positions, 'Y' in the place
// of the key's own flag, and the item flag letter after it. Key 4 and key 5
// take the same 30 characters.
constexpr int kRuleKeyLength = 30;

struct CodePart {
  int position;
  int width;
  CString code;
};

CString RuleKey(const CodePart& customerPart, const CodePart* chainPart, const CodePart& itemPart, char itemFlag) {
  CString key(' ', kRuleKeyLength);
  auto put = [&key](const CodePart& part) {
    const CString code = Padded(part.code, part.width);
    for (int i = 0; i < part.width; ++i) key.SetAt(part.position + i, code[i]);
  };
  put(customerPart);
  if (chainPart) put(*chainPart);
  put(itemPart);
  key.SetAt(28, 'Y');
  key.SetAt(29, itemFlag);
  return key;
}

// The most specific rule: category before major category before product
// line, and within each the customer before the franchise before the chain.
bool FindRule(CWhsMarkupDB& rules, const MarkupPriceRequest& request, const CItem& item, bool selectorKey,
              CWhsMarkup& found) {
  const CString chain = FieldText(request.Chain);
  const CString franchise = FieldText(request.Franchise);
  const CString customer = FieldText(request.CustomerNumber);
  const CodePart itemLevels[] = {
      {23, 5, item.Category}, {20, 3, item.MajorCategory}, {18, 2, item.ProductLine}};
  const int keyNum = selectorKey ? 5 : 4;
  const bool itemFlag = item.RandomWeight;  // the item's markup flag (ITEM.DB offset 172)

  bool any = false;
  for (const CodePart& itemPart : itemLevels) {
    for (int level = 0; level < 3; ++level) {
      CodePart customerPart{12, 6, CString()};
      CodePart chainPart{0, 4, chain};
      const CodePart* withChain = nullptr;
      if (level == 0) {
        customerPart.code = customer;
      } else if (level == 1) {
        if (IsBlankCode(franchise)) continue;
        customerPart = {4, 8, franchise};
        withChain = &chainPart;
      } else {
        if (IsBlankCode(chain)) continue;
        customerPart = {0, 4, chain};
      }
      CWhsMarkup rule;
      if (itemFlag && rules.GetRecord(rule, RuleKey(customerPart, withChain, itemPart, 'Y'), keyNum) == 0) {
        found = rule;
        any = true;
      }
      if (!any && rules.GetRecord(rule, RuleKey(customerPart, withChain, itemPart, 'N'), keyNum) == 0) {
        found = rule;
        any = true;
      }
      // Without the item flag the first rule found is the one; with it a
      // later 'Y' rule may still replace it.
      if (any && !itemFlag) return true;
    }
  }
  return any;
}

}  // namespace

int WhsMarkupPrice(MarkupPriceRequest& request, const DeviatedCostRecord* devCost) {
  request.Found = 0;
  SetMethodCode(request.MethodCode, "");
  const CustomerPricingContext& context = PriceContext();
  if (context.Steps.CostPlus <= 0 || !context.ProductLineMarkups) return 0;

  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, request.ItemNumber, request.UnitCode);
  if (!itemUnit) return -1;

  pricing::TableSet& tables = pricing::Tables();
  const CItem* item = tables.Item(FieldText(request.ItemNumber));
  CWhsMarkupDB* rules = tables.Table<CWhsMarkupDB>();
  if (!item || !rules) return 0;
  CWhsMarkup rule;
  if (!FindRule(*rules, request, *item, itemUnit->Flag131, rule)) return 0;

  const float v = rule.MarkupValue;
  if (!rule.PriceCode.IsEmpty() && !IsBlankCode(rule.PriceCode)) {
    MatrixPriceRequest matrix{};
    SetField(matrix.ItemNumber, FieldText(request.ItemNumber));
    SetField(matrix.UnitCode, FieldText(request.UnitCode));
    SetField(matrix.PriceCode, rule.PriceCode);
    matrix.UseAlternateCost = item->UseAlternateCost ? 1 : 0;
    matrix.ItemUnit = nullptr;
    matrix.Found = 0;
    if (::MatrixPrice(&matrix, devCost) == 0 && matrix.Found) {
      float price = matrix.Price;
      if (PriceParams().MatrixPlus && v != 0.0f) price = price * (1.0f + v / 100.0f);
      SetMethodCode(request.MethodCode, "FB" + Padded(rule.PriceCode.Left(2), 2));
      request.Price = price;
      request.Found = 1;
      return 0;
    }
    // No matrix price (a price code PRICECD.DB does not hold, or the matrix
    // method off): the rule's own markup over its cost.
  }

  const float cost = CostByLetter(CostRule::Markup, rule.CostLetter, ItemUnitCosts(*itemUnit), devCost,
                                  rule.AltCostFlag);

  if (rule.MarkupType == 'C') {
    request.Price = cost + v;
    SetMethodCode(request.MethodCode, "FC  ");
  } else if (rule.MarkupType == 'M') {
    // A margin of 100 or more has no price.
    if (v >= 100.0f) return 0;
    request.Price = cost / (1.0f - v / 100.0f);
    SetMethodCode(request.MethodCode, "FM  ");
  } else {
    request.Price = cost * (1.0f + v / 100.0f);
    SetMethodCode(request.MethodCode, "F%  ");
  }
  request.Found = 1;
  return 0;
}

float CustomerMarkupPrice(CustomerPricingContext& context, float cost) {
  float price;
  if (context.MarkupType == 'C') {
    price = cost + context.MarkupValue;
  } else if (context.MarkupType == 'P') {
    price = cost * (1.0f + context.MarkupValue / 100.0f);
  } else {
    if (context.MarkupValue >= 100.0f) context.MarkupValue = 99.0f;
    price = cost / (1.0f - context.MarkupValue / 100.0f);
  }
  return price + context.MarkupAddOn;
}

}  // namespace pricemethods
