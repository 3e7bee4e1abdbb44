// DefaultPrice: the customer's price of an item unit, found by trying the
// price methods step by step in the customer's order, with the special
// discount, the allowance and the quote applied afterwards.
#include <cctype>
#include <optional>

#include "contracts.h"
#include "customer.h"
#include "item.h"
#include "itemunit.h"
#include "methods.h"
#include "pricecheck.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "pricetables.h"
#include "valuehelpers.h"

namespace pricemethods {

namespace {

// Stands for "no price" in ComputedPrice, FinalPrice and QuotePrice. It is tested with exact
// equality, which holds because -1.0 has an exact float form. Zero is a real price here and must
// not be mixed up with it.
constexpr float kNoPrice = -1.0f;

// The margins written for every request.
void WriteMargins(PriceRequest& request, const CItemUnit& itemUnit) {
  // The cost change is a percentage of the last cost, but the last margin is a percentage of the
  // last price. Last cost 8.00, last price 10.00 and sales cost 10.00 give a change of 25 and a
  // margin of 20. A divisor of zero or less gives 0. LastMarginStep reads LastMargin, so this has
  // to run before the steps.
  const float sales = itemUnit.SalesCost;
  request.CostChange = request.LastCost > 0.0f ? (sales - request.LastCost) * 100.0f / request.LastCost : 0.0f;
  request.LastMargin =
      request.LastPrice > 0.0f ? (request.LastPrice - request.LastCost) * 100.0f / request.LastPrice : 0.0f;
  // No future cost means no change. With a future cost but a sales cost of zero the answer is
  // fixed at 100, which keeps the division below away from zero.
  if (itemUnit.FutureCost <= 0.0f)
    request.FutureCostChange = 0.0f;
  else if (sales == 0.0f)
    request.FutureCostChange = 100.0f;
  else
    request.FutureCostChange = (itemUnit.FutureCost - sales) * 100.0f / sales;
}

char TaxableAnswer(const PriceRequest& request, char taxStatus) {
  // The cast comes first because toupper is undefined for a negative char. A status other than R,
  // Y or N falls back to the request's general answer.
  switch (std::toupper(static_cast<unsigned char>(taxStatus))) {
    case 'R': return request.TaxableForR;
    case 'Y': return request.TaxableForY;
    case 'N': return 0;
    default: return request.Taxable;
  }
}

float RoundWith(const CItemUnit& itemUnit, float price) {
  // Round works in place on a double, so the float price passes through a local copy.
  double value = price;
  pricecheck::Round(&itemUnit, &value);
  return static_cast<float>(value);
}

// The bracket add-on of the bid price program.
float BidAddOn(float amount) {
  struct Bracket {
    float limit;  // 0: no limit
    float addOn;
  };
  // The limits must stay in ascending order, as the loop takes the first bracket that reaches the
  // amount. Limits are inclusive: 10.00 gets 0.60, 12.00 gets 0.70 and 75.00 runs through to the
  // open bracket with 1.90.
  static constexpr Bracket kBrackets[] = {{10.00f, 0.60f}, {15.00f, 0.70f}, {20.00f, 0.85f}, {30.00f, 0.99f},
                                          {40.00f, 1.20f}, {50.00f, 1.45f}, {60.00f, 1.75f}, {0.0f, 1.90f}};
  for (const Bracket& b : kBrackets)
    if (b.limit == 0.0f || b.limit >= amount) return b.addOn;
  return 1.90f;  // not reached: the last bracket has no limit
}

// Everything one DefaultPrice call works with.
class Sequence {
 public:
  // Keeps references to both arguments, so the object must not outlive them. DefaultPrice uses it
  // as a temporary within one statement.
  Sequence(PriceRequest& request, const CItemUnit& itemUnit)
      : m_request(request), m_itemUnit(itemUnit), m_costs(ItemUnitCosts(itemUnit)) {}

  void Run();

 private:
  void PrepareLevels();
  void GatherCosts();
  // True means that a method has set both ComputedPrice and the method code, and the search ends.
  // False passes on to the next step number.
  bool TryStep(int step);
  bool PriceContractStep();
  bool PurchaseContractStep();
  bool CostPlusStep();
  bool MarketStep();
  bool SpecialStep();
  bool LastMarginStep();
  bool MatrixStep();
  bool CustomStep();
  void Finish();

  void SetCode(const CString& code) { SetMethodCode(m_code, code); }
  bool HasDevCost() const { return m_devCost.Found != 0; }
  const CItem* Item() { return pricing::Tables().Item(FieldText(m_request.ItemNumber)); }

  PriceRequest& m_request;
  const CItemUnit& m_itemUnit;
  const CostSet m_costs;
  bool m_lastMarginAllowed = true;
  // Selects the matrix entry and becomes the method code of a matrix price. It may be the last
  // price code of the request, while the market level comes from the customer's own code.
  CString m_priceCodeInUse;
  // Zero-based index into the item unit's PriceLevels; -1 when there is no market price.
  int m_marketLevel = -1;
  std::optional<MatrixLevel> m_matrixEntry;
  float m_marketPrice = 0.0f;
  DeviatedCostRecord m_devCost{};
  // Four characters and a terminator. It starts blank, so a request for which no step finds a
  // price gets a blank method code unless the quote supplies one.
  char m_code[5] = {' ', ' ', ' ', ' ', '\0'};
};

void Sequence::PrepareLevels() {
  const CustomerPricingContext& context = PriceContext();
  pricing::TableSet& tables = pricing::Tables();
  m_priceCodeInUse = context.PriceCode;
  // The last price code takes over only if it is filled and the price code table holds it;
  // otherwise the customer's own code stays.
  if (PriceParams().EnableLastPriceCode) {
    const CString last = FieldText(m_request.LastPriceCode);
    if (!last.IsEmpty() && tables.PriceCode(last)) m_priceCodeInUse = last;
  }
  // The market level of the customer's own price code; a customer whose
  // price code PRICECD.DB does not hold (or who has none) is priced at the
  // first price level. A level number past the item unit's price levels
  // names no price.
  const CPriceCode* own = tables.PriceCode(context.PriceCode);
  // Level numbers count from 1 and the index from 0, so level 3 gives index 2. A level number of 0
  // gives -1, which means no market price.
  m_marketLevel = own ? own->SecondLevelNumber - 1 : 0;
  constexpr int kPriceLevels = sizeof(CItemUnit::PriceLevels) / sizeof(CItemUnit::PriceLevels[0]);
  if (m_marketLevel >= kPriceLevels) m_marketLevel = -1;
  // Zero is what MarketStep takes as "no market price", so the array is not read with a negative
  // index.
  m_marketPrice = m_marketLevel >= 0 ? m_itemUnit.PriceLevels[m_marketLevel] : 0.0f;

  MatrixLevel level;
  if (FindMatrixLevel(m_priceCodeInUse, m_itemUnit, level)) m_matrixEntry = level;
}

void Sequence::GatherCosts() {
  const CustomerPricingContext& context = PriceContext();
  SetField(m_devCost.CustomerNumber, FieldText(m_request.CustomerNumber));
  SetField(m_devCost.ItemNumber, FieldText(m_request.ItemNumber));
  SetField(m_devCost.UnitCode, FieldText(m_request.UnitCode));
  ::GetDeviatedCostData(&m_devCost);
  // A deal counts only when a deviated cost was found and carries the flag. Otherwise the deal
  // fields are cleared, so that values already in the request do not pass for a deal.
  if (m_devCost.Found && m_devCost.DealFlag) {
    m_request.DealFlag = 1;
    m_request.DealInvoiceCost = m_devCost.DealInvoiceCost;
    m_request.DealOfficeCost = m_devCost.DealOfficeCost;
    m_request.DealSalesCost = m_devCost.DealSalesCost;
  } else {
    m_request.DealFlag = 0;
    m_request.DealInvoiceCost = 0.0f;
    m_request.DealOfficeCost = 0.0f;
    m_request.DealSalesCost = 0.0f;
  }

  AllowanceRecord allowance{};
  SetField(allowance.CustomerNumber, FieldText(m_request.CustomerNumber));
  SetField(allowance.ItemNumber, FieldText(m_request.ItemNumber));
  SetField(allowance.UnitCode, FieldText(m_request.UnitCode));
  ::GetAllowanceData(&allowance);
  // Amount and flag are written in both cases. Finish goes by the flag, so the amount is just a
  // filler when nothing was found.
  m_request.Allowance = allowance.Found ? allowance.Amount : 0.0f;
  m_request.AllowanceFlag = allowance.Found ? 1 : 0;

  QuotePriceRequest quote{};
  SetField(quote.ItemNumber, FieldText(m_request.ItemNumber));
  SetField(quote.UnitCode, FieldText(m_request.UnitCode));
  SetField(quote.CustomerNumber, FieldText(m_request.CustomerNumber));
  SetField(quote.Chain, context.Chain);
  SetField(quote.Franchise, context.Franchise);
  quote.ItemUnit = &m_itemUnit;
  // The quote gets the deviated cost record, so GetDeviatedCostData has to have filled it before
  // this point.
  quote.DevCost = &m_devCost;
  quote.ManualPrice = nullptr;
  if (::QuotePrice(&quote) == 0) {
    m_request.QuotePrice = quote.Price;
    SetMethodCode(m_request.QuoteMethodCode, FieldText(quote.MethodCode));
  } else {
    // The negative marker fails the "greater than zero" test in Finish, so the computed price is
    // used there.
    m_request.QuotePrice = kNoPrice;
    SetMethodCode(m_request.QuoteMethodCode, "    ");
  }
}

bool Sequence::TryStep(int step) {
  // At each step only the first method of this fixed order whose step
  // number it is gets tried.
  const PriceSteps& s = PriceContext().Steps;
  // If two methods share a number, the later one in this list is not tried even when the first
  // finds nothing. With PriceContract and Matrix both at 2, step 2 tries the contract alone. A
  // method numbered -1 is left out altogether, since Run counts from 1.
  if (s.PriceContract == step) return PriceContractStep();
  if (s.PurchaseContract == step) return PurchaseContractStep();
  if (s.CostPlus == step) return CostPlusStep();
  if (s.Market == step) return MarketStep();
  if (s.Special == step) return SpecialStep();
  if (s.LastMargin == step) return LastMarginStep();
  if (s.Matrix == step) return MatrixStep();
  if (s.Custom == step) return CustomStep();
  return false;
}

bool Sequence::PriceContractStep() {
  const CustomerPricingContext& context = PriceContext();
  CPriceContract contract;
  CPriceContractDB* contracts = pricing::Tables().Table<CPriceContractDB>();
  // The contract tables report success with 0. A table that is not available counts as "no
  // contract", and the sequence goes on.
  if (!contracts || contracts->FindContract(contract, context.Chain, context.Franchise, context.CustomerNumber,
                                            m_request.ItemNumber, m_request.UnitCode) != 0)
    return false;
  ContractPriceRequest priced{};
  priced.ItemUnit = &m_itemUnit;
  priced.Contract = &contract;
  if (::ContractPrice(&priced, &m_devCost) != 0 || !priced.Found) return false;
  SetCode(FieldText(priced.MethodCode));
  m_request.ComputedPrice = priced.Price;
  // Lets the contract price win over a quote in Finish, unless contract prices are editable.
  m_request.ContractFlag = 1;
  if (priced.CostsGiven) {
    // Each cost is replaced only by a positive contract cost; a zero leaves the request's own cost
    // in place.
    if (priced.ContractSalesCost > 0.0f) m_request.SalesCost = priced.ContractSalesCost;
    if (priced.ContractInvoiceCost > 0.0f) m_request.InvoiceCost = priced.ContractInvoiceCost;
    if (priced.ContractOfficeCost > 0.0f) m_request.OfficeCost = priced.ContractOfficeCost;
  }
  return true;
}

bool Sequence::PurchaseContractStep() {
  const CustomerPricingContext& context = PriceContext();
  CPurchContractDB* contracts = pricing::Tables().Table<CPurchContractDB>();
  CPurchContract contract;
  if (!contracts ||
      contracts->FindContract(contract, context.Chain, context.CustomerNumber, m_request.ItemNumber,
                             m_request.UnitCode) != 0)
    return false;
  // Bill and hold prices only while some of the quantity is still held.
  if (!(contract.Quantity > 0.0f)) return false;
  SetCode("BT  ");
  m_request.ComputedPrice = contract.Price;
  m_request.ContractFlag = 1;
  return true;
}

bool Sequence::CostPlusStep() {
  CustomerPricingContext& context = PriceContext();
  MarkupPriceRequest markup{};
  SetField(markup.ItemNumber, FieldText(m_request.ItemNumber));
  SetField(markup.UnitCode, FieldText(m_request.UnitCode));
  SetField(markup.Chain, context.Chain);
  SetField(markup.Franchise, context.Franchise);
  SetField(markup.CustomerNumber, context.CustomerNumber);
  markup.ItemUnit = &m_itemUnit;
  // The markup from WhsMarkupPrice comes first. The markup held in the customer context is used
  // only when that call fails or finds nothing.
  if (::WhsMarkupPrice(&markup, &m_devCost) == 0 && markup.Found) {
    SetCode(FieldText(markup.MethodCode));
    m_request.ComputedPrice = markup.Price;
    return true;
  }
  if (!context.CustomerMarkup) return false;

  // The customer's (or its chain's) own markup.
  float price = 0.0f;
  // With MarkupGivesZero the price is 0, and that still counts as found: the step returns true and
  // later steps are not tried.
  if (!context.MarkupGivesZero) {
    const float cost = CostByLetter(CostRule::CustomerMarkup, context.MarkupCostType, m_costs, &m_devCost);
    price = pricemethods::CustomerMarkupPrice(context, cost);
  }
  m_request.ComputedPrice = RoundWith(m_itemUnit, price);
  SetCode("FM  ");
  return true;
}

bool Sequence::MarketStep() {
  if (!(m_marketPrice > 0.0f)) return false;
  m_request.ComputedPrice = m_marketPrice;
  // The digit is the zero-based index, not the level number: a customer at level number 3 is
  // priced from index 2 and gets "M2 ".
  const char code[4] = {'M', static_cast<char>('0' + m_marketLevel), ' ', '\0'};
  SetCode(code);
  return true;
}

bool Sequence::SpecialStep() {
  const CustomerPricingContext& context = PriceContext();
  SpecialPriceRequest special{};
  SetField(special.ItemNumber, FieldText(m_request.ItemNumber));
  SetField(special.UnitCode, FieldText(m_request.UnitCode));
  SetField(special.Chain, context.Chain);
  SetField(special.Franchise, context.Franchise);
  SetField(special.CustomerNumber, context.CustomerNumber);
  special.ItemUnit = &m_itemUnit;
  special.IncludeRestricted = 0;
  if (::CalcSpecialPrice(&special) != 0) return false;
  // The discount is stored before the price is looked at. It therefore survives a false return,
  // and Finish takes it off whatever price a later step finds.
  if (special.DiscountFound) {
    m_request.SpecialDiscount = special.Discount;
    m_request.DiscountFlag = 1;
  }
  if (!special.PriceFound) return false;  // a discount alone waits for the next step's price
  m_request.SpecialPrice = special.SpecialPrice;
  m_request.ComputedPrice = special.SpecialPrice;
  m_request.SpecialFlag = 1;
  SetCode("FP  ");
  return true;
}

bool Sequence::LastMarginStep() {
  // Without a last cost there is no margin to carry over. LastMarginAllowed was asked once, at the
  // start of Run.
  if (!m_request.LastMarginWanted || !m_lastMarginAllowed || m_request.LastCost == 0.0f) return false;
  const float base = PriceParams().LastMarginFromDeviatedCost && HasDevCost() ? m_devCost.DeviatedSalesCost
                                                                              : m_itemUnit.SalesCost;
  float price;
  // The last price is reused unless the sales cost has risen and there is a last price to work
  // from. The rise is judged on the item unit's sales cost, even when the base is the deviated
  // one.
  if (!(m_itemUnit.SalesCost > m_request.LastCost) || m_request.LastPrice <= 0.0f) {
    price = m_request.LastPrice;
  } else {
    const float m = m_request.LastMargin;
    // Keeps the old margin on the new cost. Last price 10.00 and last cost 8.00 are a margin of
    // 20; a base of 9.00 then gives 9.00 / 0.8 = 11.25. A margin of 100 or more would divide by
    // zero or turn the price negative, so it gives 0.
    price = m < 100.0f ? base / (1.0f - m / 100.0f) : 0.0f;
    price = static_cast<float>(money::RoundToCents(price));
  }
  m_request.ComputedPrice = RoundWith(m_itemUnit, price);
  SetCode("LM  ");
  return true;
}

bool Sequence::MatrixStep() {
  if (!m_matrixEntry) return false;
  const MatrixLevel& level = *m_matrixEntry;
  const float cost = CostByLetter(CostRule::Matrix, level.CostLetter, m_costs, &m_devCost, m_request.UseAlternateCost);
  float price;
  LevelPrice(level, cost, price, /*overHundredIsZero=*/true);
  m_request.ComputedPrice = RoundWith(m_itemUnit, price);
  // A matrix price is reported under the price code that chose the entry, padded to the four
  // places of a method code.
  SetCode(Padded(m_priceCodeInUse, 4));
  return true;
}

bool Sequence::CustomStep() {
  CString program = PriceContext().CustomProgram;
  // Makes the comparison with the program names independent of case.
  program.MakeUpper();
  if (program == "ZR_BIDPRI.P") {
    const float cost = CostByLetter(CostRule::Markup, 'I', m_costs, &m_devCost, m_request.UseAlternateCost);
    // Items sold by weight carry the bracket per pound.
    const CItem* item = Item();
    const float conversion = m_itemUnit.Weight;
    const float factor = item && item->RandomWeight && conversion > 0.0f ? conversion : 1.0f;
    // The bracket is looked up for the whole unit and the add-on then spread over its weight. Cost
    // 2.00 at weight 10 looks up 20.00, finds 0.85 and adds 0.085, giving 2.085. For other items
    // the factor is 1.
    m_request.ComputedPrice = cost + BidAddOn(cost * factor) / factor;
    SetCode("CSTM");
    return true;
  }
  if (program == "WT_PRICE.P") {
    CCustomerDB* customers = pricing::Tables().Table<CCustomerDB>();
    CCustomer customer;
    if (!customers || customers->GetRecord(customer, m_request.CustomerNumber, 0) != 0) return false;
    int level;
    switch (customer.PriceColumn) {
      case '2': level = 2; break;
      case '3': level = 3; break;
      case '4': level = 4; break;
      default: level = 1; break;  // '1' and anything else: the second price level
    }
    // The index runs from 1 to 4, so PriceLevels needs at least five entries. An empty level is no
    // price, and the sequence goes on.
    const float price = m_itemUnit.PriceLevels[level];
    if (!(price > 0.0f)) return false;
    m_request.ComputedPrice = price;
    SetCode("CSTM");
    return true;
  }
  return false;
}

void Sequence::Finish() {
  // No price found: the special discount and the allowance have nothing
  // to come off, and -1.0 keeps meaning "no price" to the callers.
  const bool priced = m_request.ComputedPrice != kNoPrice;
  // Runs before the allowance comes off, so SpecialPrice does not contain it. With price 10.00,
  // discount 1.00 and a subtracted allowance of 0.50, SpecialPrice is 9.00, ComputedPrice 9.50 and
  // FinalPrice 8.50.
  if (m_request.DiscountFlag && priced) {
    m_request.SpecialFlag = 1;
    m_request.SpecialPrice = m_request.ComputedPrice - m_request.SpecialDiscount;
  }
  if (m_request.AllowanceFlag && priced) {
    if (PriceParams().SubtractAllowance) m_request.ComputedPrice -= m_request.Allowance;
    const int length = m_code[0] == '\0' ? 0 : m_code[1] == '\0' ? 1 : m_code[2] == '\0' ? 2 : m_code[3] == '\0' ? 3 : 4;
    // Only a two-character code has room for the allowance mark: "FM  " becomes "FMAL", while
    // "CSTM" stays. The mark is set even when the allowance is not subtracted.
    if (length == 2 || (length == 4 && m_code[2] == ' ' && m_code[3] == ' ')) {
      m_code[2] = 'A';
      m_code[3] = 'L';
      m_code[4] = '\0';
    }
  }
  if (m_request.FinalPrice == kNoPrice) {
    // A positive quote replaces the computed price, except over a contract price that may not be
    // edited. Neither the discount nor the allowance is taken off a quote.
    if (m_request.QuotePrice > 0.0f && (!m_request.ContractFlag || PriceParams().ContractPricesEditable)) {
      m_request.FinalPrice = m_request.QuotePrice;
      SetCode(FieldText(m_request.QuoteMethodCode));
    } else {
      m_request.FinalPrice = m_request.ComputedPrice;
      if (m_request.DiscountFlag && priced) {
        // Replaces the whole code, including an allowance mark set above.
        SetCode("FP  ");
        m_request.FinalPrice -= m_request.SpecialDiscount;
      }
    }
    SetMethodCode(m_request.MethodCode, m_code);
  }
  // A final price the caller gave (one set by hand, "MN  ") keeps the
  // caller's method code: the code found here describes another price.
}

void Sequence::Run() {
  m_lastMarginAllowed = m_request.LastMarginWanted ? LastMarginAllowed(Item(), true) : true;
  // Fills the shared context that PrepareLevels, the tax answer and the steps read, so it has to
  // come before them.
  LoadCustomerPricing(FieldText(m_request.CustomerNumber));
  PrepareLevels();
  WriteMargins(m_request, m_itemUnit);
  if (!m_request.KeepTaxable) m_request.TaxableAnswer = TaxableAnswer(m_request, PriceContext().TaxStatus);
  // A caller that brings its own computed price gets just the margins and the taxable answer.
  // Costs, quote, final price and method code stay as they came.
  if (m_request.ComputedPrice != kNoPrice) return;

  GatherCosts();
  // The steps only ever set this flag, so it is cleared before the first of them.
  m_request.ContractFlag = 0;
  for (int step = 1; step <= PriceContext().Steps.Count; ++step)
    if (TryStep(step)) break;
  Finish();
}

}  // namespace

// Returns -1 only when there is no item unit. A result of 0 does not promise a price: FinalPrice
// may still be -1.0.
int DefaultPrice(PriceRequest& request) {
  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, request.ItemNumber, request.UnitCode);
  if (!itemUnit) return -1;
  Sequence(request, *itemUnit).Run();
  return 0;
}

}  // namespace pricemethods
