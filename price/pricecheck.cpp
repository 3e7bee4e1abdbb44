// The check of a typed price against the margin limits, and the rounding
// rule of an item unit.
#include "pricecheck.h"

#include <cmath>
#include <stdexcept>

#include "control.h"
#include "itemunit.h"
#include "msgbox.h"
#include "price.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "pricetables.h"
#include "priceui.h"
#include "valuehelpers.h"

namespace pricecheck {

namespace {

bool Ask(const CString& text) {
  // Any answer other than Yes counts as a refusal.
  return msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question, "Warning") == msgbox::IdYes;
}

bool AskUseMinimum(double minimum) {
  return Ask(CString::Formatted("Price is lower than minimum of %.2f\nDo you want to use minimum?", minimum));
}

// The result goes back into the caller's float price, in whole cents like the two decimals the
// question shows.
float Cents(double x) { return static_cast<float>(money::RoundToCents(x)); }

// What CALL_REMOTE.MIN_COST says of the cost minimum.
enum class CostRule { Margins, None, Computed };

// The cost minimum of CONTROL.DB, when it names one.
CostRule CostMinimum(float price, float salesCost, float officeCost, float invoiceCost, double& minimum) {
  CControlDB db;
  // A database that does not open, a missing key and the letter D all lead to the margin limits.
  // The letter N drops those too, leaving just the item's own minimum price.
  if (db.Open() != 0) return CostRule::Margins;
  CControl rule;
  if (db.GetControl(rule, "CALL_REMOTE.MIN_COST") != 0) return CostRule::Margins;
  const char letter = rule.Value.IsEmpty() ? 0 : static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(rule.Value[0])));
  if (letter == 'N') return CostRule::None;
  if (letter == 'D') return CostRule::Margins;
  const float base = letter == 'I' ? invoiceCost : letter == 'O' ? officeCost : salesCost;
  CControl margin;
  // Read into a second record so that the rule's own Real is still there when the margin key is
  // missing.
  const double r = db.GetControl(margin, "CALL_REMOTE.MIN_MARGIN%") == 0 ? margin.Real : rule.Real;
  minimum = price;
  // A margin of 100 would divide by zero, so the minimum then stays at the price itself. Otherwise
  // a base of 80.00 with a margin of 20 gives 80 / 0.8 = 100.00.
  if (r != 100.0) {
    const float factor = static_cast<float>(1.0 - r / 100.0);
    minimum = base / factor;
  }
  return CostRule::Computed;
}

}  // namespace

bool ValidatePrice(void* /*parent*/, float* price, float salesCost, float officeCost, float invoiceCost,
                   int priceType, char specialOrder, float itemMinimumMargin, float itemMinimumPrice) {
  if (!price) throw std::invalid_argument("ValidatePrice: no price");
  const PricingParameters& p = PriceParams();
  float& value = *price;
  // Each minimum starts at the price itself, so one that is never set cannot trip the comparisons
  // below.
  double costMinimum = value;
  double salesMinimum = value;
  double officeMinimum = value;
  bool result = true;

  // 1. A margin too high to be believed.
  if (p.CheckHighMargin && priceType != kPriceLastMargin) {
    // Margin is a percentage of the price, not of the cost: cost 40 at price 100 gives 60. A zero
    // price counts as margin 0 to avoid the division.
    const float margin = value == 0.0f ? 0.0f : (1.0f - salesCost / value) * 100.0f;
    if (margin > p.MaxSalesMargin &&
        !Ask(CString::Formatted("Margin is higher than %f\nAre you sure?", p.MaxSalesMargin)))
      return false;
  }

  // 2. and 3. The minimums.
  const CostRule rule = CostMinimum(value, salesCost, officeCost, invoiceCost, costMinimum);
  if (rule == CostRule::Margins) {
    const float m = itemMinimumMargin;
    // An item margin takes precedence over the system's sales margin and applies even when
    // CheckSalesMargin is off.
    if (m > 0.0f && m != 100.0f)
      salesMinimum = salesCost / (1.0f - m / 100.0f);
    else if (p.CheckSalesMargin && p.MinSalesMargin != 100.0 && salesCost != 0.0f)
      salesMinimum = salesCost / (1.0 - p.MinSalesMargin / 100.0);

    if (p.CheckOfficeMargin && p.MinOfficeMargin != 100.0) {
      // A special order measures the office margin from the sales cost; values other than 0 and 1
      // get no office minimum.
      if (specialOrder == 1) {
        if (salesCost != 0.0f) officeMinimum = salesCost / (1.0 - p.MinOfficeMargin / 100.0);
      } else if (specialOrder == 0) {
        if (officeCost != 0.0f) officeMinimum = officeCost / (1.0 - p.MinOfficeMargin / 100.0);
      }
    }
  }

  // 4. The item's own minimum price.
  if (itemMinimumPrice > 0.0f && itemMinimumPrice > costMinimum) costMinimum = itemMinimumPrice;

  // 5. Only typed prices are held to the minimums.
  if (priceType != kPriceManual && priceType != kPriceLastMargin && priceType != kPriceOneTimeDeal)
    return result;

  if (value < costMinimum) {
    result = AskUseMinimum(costMinimum);
    if (result) value = Cents(costMinimum);
  } else if (value < salesMinimum) {
    // With a sales minimum of 100 and an office minimum of 90, a price of 95 can be confirmed as
    // it is above cost level 1, while lower levels are offered 100.
    if (p.CostLevel > 1) {
      if (officeMinimum > value) {
        result = AskUseMinimum(officeMinimum);
        if (result) value = Cents(officeMinimum);
      } else {
        result = Ask(CString::Formatted("Price is lower than sales minimum of %.2f\nAre you sure?", salesMinimum));
      }
    } else {
      const double minimum = salesMinimum > officeMinimum ? salesMinimum : officeMinimum;
      result = AskUseMinimum(minimum);
      if (result) value = Cents(minimum);
    }
  } else if (officeMinimum > value) {
    result = AskUseMinimum(officeMinimum);
    // The price has already passed the sales minimum here, so the larger value is the office
    // minimum that was asked about.
    if (result) value = Cents(salesMinimum > officeMinimum ? salesMinimum : officeMinimum);
  } else if (salesCost > value) {
    // Reached when no minimum caught the price, for instance with the margin checks switched off.
    result = Ask("Price < Sls Cost\nAre you sure?");
  }
  return result;
}

void Round(const CItemUnit* itemUnit, double* value) {
  if (!itemUnit || !value) throw std::invalid_argument("Round: no item unit or value");
  double x = *value;
  if (itemUnit->RoundingCode != ' ') {
    // Five decimals first, so that a price computed as 12.3499999 counts as
    // 12.35. Held in a double: a 32-bit count of hundred-thousandths would
    // overflow from 21474.83648 on.
    x = std::trunc(x * 100000.0 + 0.5) / 100000.0;
    pricing::CallScope scope;
    CRoundDB* rounds = pricing::Tables().Table<CRoundDB>();
    CRound entry;
    if (rounds && rounds->GetRecord(entry, itemUnit->RoundingCode) == 0 && entry.Increment > 0) {
      const double n = entry.Increment;
      const double whole = std::trunc(x);
      // Rounding to thousandths removes floating-point noise, which could otherwise make ceil jump
      // a whole increment.
      const double f = std::trunc((x * 100.0 - whole * 100.0) * 1000.0 + 0.5);  // thousandths of a cent
      // For 12.32 and an increment of 5, rounding up gives 35 cents and rounding to the nearest
      // gives 30.
      const double cents = entry.RoundUp ? std::ceil(f / 1000.0 / n) * n : std::trunc(f / 1000.0 / n + 0.5) * n;
      // Cents may reach 100 and carry over: 12.98 rounded up by 5 becomes 13.00.
      x = whole + cents / 100.0;
    }
  }
  *value = money::RoundToCents(x);
}

int DisplayCalculator(double* value, void* parent) {
  if (!value) throw std::invalid_argument("DisplayCalculator: no value");
  return PriceUi().Calculate(*value, parent);
}

}  // namespace pricecheck
