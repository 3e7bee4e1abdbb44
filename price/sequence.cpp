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

namespace pricemethods {

namespace {

constexpr float kNoPrice = -1.0f;

// The margins written for every request.
void WriteMargins(PriceRequest& request, const CItemUnit& itemUnit) {
  const float sales = itemUnit.SalesCost;
  request.CostChange = request.LastCost > 0.0f ? (sales - request.LastCost) * 100.0f / request.LastCost : 0.0f;
  request.LastMargin =
      request.LastPrice > 0.0f ? (request.LastPrice - request.LastCost) * 100.0f / request.LastPrice : 0.0f;
  if (itemUnit.FutureCost <= 0.0f)
    request.FutureCostChange = 0.0f;
  else if (sales == 0.0f)
    request.FutureCostChange = 100.0f;
  else
    request.FutureCostChange = (itemUnit.FutureCost - sales) * 100.0f / sales;
}

char TaxableAnswer(const PriceRequest& request, char taxStatus) {
  switch (std::toupper(static_cast<unsigned char>(taxStatus))) {
    case 'R': return request.TaxableForR;
    case 'Y': return request.TaxableForY;
    case 'N': return 0;
    default: return request.Taxable;
  }
}

float RoundWith(const CItemUnit& itemUnit, float price) {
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
  static constexpr Bracket kBrackets[] = {{10.00f, 0.60f}, {15.00f, 0.70f}, {20.00f, 0.85f}, {30.00f, 0.99f},
                                          {40.00f, 1.20f}, {50.00f, 1.45f}, {60.00f, 1.75f}, {0.0f, 1.90f}};
  for (const Bracket& b : kBrackets)
    if (b.limit == 0.0f || b.limit >= amount) return b.addOn;
  return 1.90f;  // not reached: the last bracket has no limit
}

// Everything one DefaultPrice call works with.
class Sequence {
 public:
  Sequence(PriceRequest& request, const CItemUnit& itemUnit)
      : request_(request), itemUnit_(itemUnit), costs_(ItemUnitCosts(itemUnit)) {}

  void Run();

 private:
  void PrepareLevels();
  void GatherCosts();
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

  void SetCode(const CString& code) { SetMethodCode(code_, code); }
  bool HasDevCost() const { return devCost_.Found != 0; }
  const CItem* Item() { return pricing::Tables().Item(FieldText(request_.ItemNumber)); }

  PriceRequest& request_;
  const CItemUnit& itemUnit_;
  const CostSet costs_;
  bool lastMarginAllowed_ = true;
  CString priceCodeInUse_;
  int marketLevel_ = -1;
  std::optional<MatrixLevel> matrixEntry_;
  float marketPrice_ = 0.0f;
  DeviatedCostRecord devCost_{};
  char code_[5] = {' ', ' ', ' ', ' ', '\0'};
};

void Sequence::PrepareLevels() {
  const CustomerPricingContext& context = PriceContext();
  pricing::TableSet& tables = pricing::Tables();
  priceCodeInUse_ = context.PriceCode;
  if (PriceParams().EnableLastPriceCode) {
    const CString last = FieldText(request_.LastPriceCode);
    if (!last.IsEmpty() && tables.PriceCode(last)) priceCodeInUse_ = last;
  }
  // The market level of the customer's own price code; a customer whose
  // price code PRICECD.DB does not hold (or who has none) is priced at the
  // first price level. A level number past the item unit's price levels
  // names no price.
  const CPriceCode* own = tables.PriceCode(context.PriceCode);
  marketLevel_ = own ? own->SecondLevelNumber - 1 : 0;
  constexpr int kPriceLevels = sizeof(CItemUnit::PriceLevels) / sizeof(CItemUnit::PriceLevels[0]);
  if (marketLevel_ >= kPriceLevels) marketLevel_ = -1;
  marketPrice_ = marketLevel_ >= 0 ? itemUnit_.PriceLevels[marketLevel_] : 0.0f;

  MatrixLevel level;
  if (FindMatrixLevel(priceCodeInUse_, itemUnit_, level)) matrixEntry_ = level;
}

void Sequence::GatherCosts() {
  const CustomerPricingContext& context = PriceContext();
  SetField(devCost_.CustomerNumber, FieldText(request_.CustomerNumber));
  SetField(devCost_.ItemNumber, FieldText(request_.ItemNumber));
  SetField(devCost_.UnitCode, FieldText(request_.UnitCode));
  ::GetDeviatedCostData(&devCost_);
  if (devCost_.Found && devCost_.DealFlag) {
    request_.DealFlag = 1;
    request_.DealInvoiceCost = devCost_.DealInvoiceCost;
    request_.DealOfficeCost = devCost_.DealOfficeCost;
    request_.DealSalesCost = devCost_.DealSalesCost;
  } else {
    request_.DealFlag = 0;
    request_.DealInvoiceCost = 0.0f;
    request_.DealOfficeCost = 0.0f;
    request_.DealSalesCost = 0.0f;
  }

  AllowanceRecord allowance{};
  SetField(allowance.CustomerNumber, FieldText(request_.CustomerNumber));
  SetField(allowance.ItemNumber, FieldText(request_.ItemNumber));
  SetField(allowance.UnitCode, FieldText(request_.UnitCode));
  ::GetAllowanceData(&allowance);
  request_.Allowance = allowance.Found ? allowance.Amount : 0.0f;
  request_.AllowanceFlag = allowance.Found ? 1 : 0;

  QuotePriceRequest quote{};
  SetField(quote.ItemNumber, FieldText(request_.ItemNumber));
  SetField(quote.UnitCode, FieldText(request_.UnitCode));
  SetField(quote.CustomerNumber, FieldText(request_.CustomerNumber));
  SetField(quote.Chain, context.Chain);
  SetField(quote.Franchise, context.Franchise);
  quote.ItemUnit = &itemUnit_;
  quote.DevCost = &devCost_;
  quote.ManualPrice = nullptr;
  if (::QuotePrice(&quote) == 0) {
    request_.QuotePrice = quote.Price;
    SetMethodCode(request_.QuoteMethodCode, FieldText(quote.MethodCode));
  } else {
    request_.QuotePrice = kNoPrice;
    SetMethodCode(request_.QuoteMethodCode, "    ");
  }
}

bool Sequence::TryStep(int step) {
  // At each step only the first method of this fixed order whose step
  // number it is gets tried.
  const PriceSteps& s = PriceContext().Steps;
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
  if (!contracts || contracts->FindContract(contract, context.Chain, context.Franchise, context.CustomerNumber,
                                            request_.ItemNumber, request_.UnitCode) != 0)
    return false;
  ContractPriceRequest priced{};
  priced.ItemUnit = &itemUnit_;
  priced.Contract = &contract;
  if (::ContractPrice(&priced, &devCost_) != 0 || !priced.Found) return false;
  SetCode(FieldText(priced.MethodCode));
  request_.ComputedPrice = priced.Price;
  request_.ContractFlag = 1;
  if (priced.CostsGiven) {
    if (priced.ContractSalesCost > 0.0f) request_.SalesCost = priced.ContractSalesCost;
    if (priced.ContractInvoiceCost > 0.0f) request_.InvoiceCost = priced.ContractInvoiceCost;
    if (priced.ContractOfficeCost > 0.0f) request_.OfficeCost = priced.ContractOfficeCost;
  }
  return true;
}

bool Sequence::PurchaseContractStep() {
  const CustomerPricingContext& context = PriceContext();
  CPurchContractDB* contracts = pricing::Tables().Table<CPurchContractDB>();
  CPurchContract contract;
  if (!contracts ||
      contracts->FindContract(contract, context.Chain, context.CustomerNumber, request_.ItemNumber,
                             request_.UnitCode) != 0)
    return false;
  // Bill and hold prices only while some of the quantity is still held.
  if (!(contract.Quantity > 0.0f)) return false;
  SetCode("BT  ");
  request_.ComputedPrice = contract.Price;
  request_.ContractFlag = 1;
  return true;
}

bool Sequence::CostPlusStep() {
  CustomerPricingContext& context = PriceContext();
  MarkupPriceRequest markup{};
  SetField(markup.ItemNumber, FieldText(request_.ItemNumber));
  SetField(markup.UnitCode, FieldText(request_.UnitCode));
  SetField(markup.Chain, context.Chain);
  SetField(markup.Franchise, context.Franchise);
  SetField(markup.CustomerNumber, context.CustomerNumber);
  markup.ItemUnit = &itemUnit_;
  if (::WhsMarkupPrice(&markup, &devCost_) == 0 && markup.Found) {
    SetCode(FieldText(markup.MethodCode));
    request_.ComputedPrice = markup.Price;
    return true;
  }
  if (!context.CustomerMarkup) return false;

  // The customer's (or its chain's) own markup.
  float price = 0.0f;
  if (!context.MarkupGivesZero) {
    const float cost = CostByLetter(CostRule::CustomerMarkup, context.MarkupCostType, costs_, &devCost_);
    price = pricemethods::CustomerMarkupPrice(context, cost);
  }
  request_.ComputedPrice = RoundWith(itemUnit_, price);
  SetCode("FM  ");
  return true;
}

bool Sequence::MarketStep() {
  if (!(marketPrice_ > 0.0f)) return false;
  request_.ComputedPrice = marketPrice_;
  const char code[4] = {'M', static_cast<char>('0' + marketLevel_), ' ', '\0'};
  SetCode(code);
  return true;
}

bool Sequence::SpecialStep() {
  const CustomerPricingContext& context = PriceContext();
  SpecialPriceRequest special{};
  SetField(special.ItemNumber, FieldText(request_.ItemNumber));
  SetField(special.UnitCode, FieldText(request_.UnitCode));
  SetField(special.Chain, context.Chain);
  SetField(special.Franchise, context.Franchise);
  SetField(special.CustomerNumber, context.CustomerNumber);
  special.ItemUnit = &itemUnit_;
  special.IncludeRestricted = 0;
  if (::CalcSpecialPrice(&special) != 0) return false;
  if (special.DiscountFound) {
    request_.SpecialDiscount = special.Discount;
    request_.DiscountFlag = 1;
  }
  if (!special.PriceFound) return false;  // a discount alone waits for the next step's price
  request_.SpecialPrice = special.SpecialPrice;
  request_.ComputedPrice = special.SpecialPrice;
  request_.SpecialFlag = 1;
  SetCode("FP  ");
  return true;
}

bool Sequence::LastMarginStep() {
  if (!request_.LastMarginWanted || !lastMarginAllowed_ || request_.LastCost == 0.0f) return false;
  const float base = PriceParams().LastMarginFromDeviatedCost && HasDevCost() ? devCost_.DeviatedSalesCost
                                                                              : itemUnit_.SalesCost;
  float price;
  if (!(itemUnit_.SalesCost > request_.LastCost) || request_.LastPrice <= 0.0f) {
    price = request_.LastPrice;
  } else {
    const float m = request_.LastMargin;
    price = m < 100.0f ? base / (1.0f - m / 100.0f) : 0.0f;
    price = static_cast<float>(RoundToCents(price));
  }
  request_.ComputedPrice = RoundWith(itemUnit_, price);
  SetCode("LM  ");
  return true;
}

bool Sequence::MatrixStep() {
  if (!matrixEntry_) return false;
  const MatrixLevel& level = *matrixEntry_;
  const float cost = CostByLetter(CostRule::Matrix, level.CostLetter, costs_, &devCost_, request_.UseAlternateCost);
  float price;
  LevelPrice(level, cost, price, /*overHundredIsZero=*/true);
  request_.ComputedPrice = RoundWith(itemUnit_, price);
  SetCode(Padded(priceCodeInUse_, 4));
  return true;
}

bool Sequence::CustomStep() {
  CString program = PriceContext().CustomProgram;
  program.MakeUpper();
  if (program == "ZR_BIDPRI.P") {
    const float cost = CostByLetter(CostRule::Markup, 'I', costs_, &devCost_, request_.UseAlternateCost);
    // Items sold by weight carry the bracket per pound.
    const CItem* item = Item();
    const float conversion = itemUnit_.Weight;
    const float factor = item && item->RandomWeight && conversion > 0.0f ? conversion : 1.0f;
    request_.ComputedPrice = cost + BidAddOn(cost * factor) / factor;
    SetCode("CSTM");
    return true;
  }
  if (program == "WT_PRICE.P") {
    CCustomerDB* customers = pricing::Tables().Table<CCustomerDB>();
    CCustomer customer;
    if (!customers || customers->GetRecord(customer, request_.CustomerNumber, 0) != 0) return false;
    int level;
    switch (customer.PriceColumn) {
      case '2': level = 2; break;
      case '3': level = 3; break;
      case '4': level = 4; break;
      default: level = 1; break;  // '1' and anything else: the second price level
    }
    const float price = itemUnit_.PriceLevels[level];
    if (!(price > 0.0f)) return false;
    request_.ComputedPrice = price;
    SetCode("CSTM");
    return true;
  }
  return false;
}

void Sequence::Finish() {
  // No price found: the special discount and the allowance have nothing
  // to come off, and -1.0 keeps meaning "no price" to the callers.
  const bool priced = request_.ComputedPrice != kNoPrice;
  if (request_.DiscountFlag && priced) {
    request_.SpecialFlag = 1;
    request_.SpecialPrice = request_.ComputedPrice - request_.SpecialDiscount;
  }
  if (request_.AllowanceFlag && priced) {
    if (PriceParams().SubtractAllowance) request_.ComputedPrice -= request_.Allowance;
    const int length = code_[0] == '\0' ? 0 : code_[1] == '\0' ? 1 : code_[2] == '\0' ? 2 : code_[3] == '\0' ? 3 : 4;
    if (length == 2 || (length == 4 && code_[2] == ' ' && code_[3] == ' ')) {
      code_[2] = 'A';
      code_[3] = 'L';
      code_[4] = '\0';
    }
  }
  if (request_.FinalPrice == kNoPrice) {
    if (request_.QuotePrice > 0.0f && (!request_.ContractFlag || PriceParams().ContractPricesEditable)) {
      request_.FinalPrice = request_.QuotePrice;
      SetCode(FieldText(request_.QuoteMethodCode));
    } else {
      request_.FinalPrice = request_.ComputedPrice;
      if (request_.DiscountFlag && priced) {
        SetCode("FP  ");
        request_.FinalPrice -= request_.SpecialDiscount;
      }
    }
  }
  SetMethodCode(request_.MethodCode, code_);
}

void Sequence::Run() {
  lastMarginAllowed_ = request_.LastMarginWanted ? LastMarginAllowed(Item(), true) : true;
  LoadCustomerPricing(FieldText(request_.CustomerNumber));
  PrepareLevels();
  WriteMargins(request_, itemUnit_);
  if (!request_.KeepTaxable) request_.TaxableAnswer = TaxableAnswer(request_, PriceContext().TaxStatus);
  if (request_.ComputedPrice != kNoPrice) return;

  GatherCosts();
  request_.ContractFlag = 0;
  for (int step = 1; step <= PriceContext().Steps.Count; ++step)
    if (TryStep(step)) break;
  Finish();
}

}  // namespace

int DefaultPrice(PriceRequest& request) {
  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, request.ItemNumber, request.UnitCode);
  if (!itemUnit) return -1;
  Sequence(request, *itemUnit).Run();
  return 0;
}

}  // namespace pricemethods
