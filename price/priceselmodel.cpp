#include "priceselmodel.h"

#include <cmath>
#include <cstring>

#include "contracts.h"
#include "customer.h"
#include "item.h"
#include "methods.h"
#include "msgbox.h"
#include "numparse.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "pricetables.h"
#include "valuehelpers.h"

namespace {

constexpr int kLevels = 20;
constexpr int kPriceLevels = 10;
constexpr int kPriceTextLimit = 9;  // the price and margin fields hold nine characters

const char* const kProduceProgram = "WT_PRICE.P";

// A number as the dialog reads it from a field: leading blanks skipped, the
// reading stops at the first character that cannot continue the number.
float ReadNumber(const CString& text) { return static_cast<float>(numparse::ToDouble(text.c_str())); }

// Everything but digits, white space and the point becomes a blank, so that
// a stray letter ends the number there.
CString OnlyNumberCharacters(const CString& text) {
  CString out = text;
  for (int i = 0; i < out.GetLength(); ++i) {
    const char c = out[i];
    const bool keep = (c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
                      c == '\v' || c == '\f';
    if (!keep) out.SetAt(i, ' ');
  }
  return out;
}

CString PriceTextOf(double price) { return CString::Formatted("%9.2f", price); }

template <size_t N>
void Put(char (&field)[N], const CString& text) {
  pricemethods::SetField(field, text);
}

bool StartsWith(const CString& text, const char* prefix) {
  return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

PriceDlgLine PriceDlgLine::FromRequest(const PriceChangeRequest& request) {
  using pricemethods::FieldText;
  PriceDlgLine line;
  line.ItemNumber = FieldText(request.ItemNumber);
  line.UnitCode = FieldText(request.UnitCode);
  line.PricingKey = FieldText(request.PricingKey);
  line.MethodCode = FieldText(request.MethodCode);
  line.LineFlag = request.LineFlag;
  line.Price = request.Price;
  line.LastMargin = request.LastMargin;
  line.LastMarginWanted = request.LastMarginWanted;
  line.SalesCost = request.SalesCost;
  line.LastPrice = request.LastPrice;
  line.LastCost = request.LastCost;
  line.OfficeCost = request.OfficeCost;
  line.ACost = request.ACost;
  line.InvoiceCost = request.InvoiceCost;
  return line;
}

// --- Price types ----------------------------------------------------------------

const char* CPriceSelectionModel::Caption(int type) {
  switch (type) {
    case kPriceManual: return "Manual Price";
    case kPriceSpecial: return "Special Price";
    case kPriceNoCharge: return "No Charge";
    case kPriceLastMargin: return "Last Margin";
    case kPriceMatrix: return "Matrix";
    case kPriceContract: return "Price Contract";
    case kPriceOneTimeDeal: return "One Time Deal";
    case kPriceMarket: return "Market Cost";
    case kPriceCostPlus: return "Cost Plus";
    case kPricePurchaseContract: return "Purchase Contract";
    case kPriceProduce: return "Produce Pricing";
    case kPriceQuote: return "Price Quote";
    default: return "";
  }
}

int CPriceSelectionModel::IdOf(int type) {
  switch (type) {
    case kPriceManual: return kIdManual;
    case kPriceSpecial: return kIdSpecial;
    case kPriceNoCharge: return kIdNoCharge;
    case kPriceLastMargin: return kIdLastMargin;
    case kPriceMatrix: return kIdMatrix;
    case kPriceContract: return kIdContract;
    case kPriceOneTimeDeal: return kIdOneTimeDeal;
    case kPriceMarket: return kIdMarket;
    case kPriceCostPlus: return kIdCostPlus;
    case kPricePurchaseContract: return kIdPurchaseContract;
    case kPriceProduce: return kIdProduce;
    case kPriceQuote: return kIdQuote;
    default: return 0;
  }
}

// --- Construction -----------------------------------------------------------------

CPriceSelectionModel::CPriceSelectionModel(const PriceDlgLine& line) : m_line(line) {
  m_selectedPrice = line.Price;
  m_salesCostEntered = line.SalesCost;
  m_salesCostInUse = line.SalesCost;
  m_salesCost = line.SalesCost;
  m_officeCost = line.OfficeCost;
  m_invoiceCost = line.InvoiceCost;
  m_methodCode = line.MethodCode;
  for (char& letter : m_m.MatrixMethods) letter = ' ';
  Prepare();
}

double CPriceSelectionModel::Rounded(double value) const {
  ::Round(&m_itemUnit, &value);
  return value;
}

void CPriceSelectionModel::Prepare() {
  // Every table is read once for all the methods.
  pricing::CallScope scope;
  m_m.PriceCode = PriceContext().PriceCode;
  m_m.LastMarginAllowed = m_line.LastMarginWanted != 0;

  const DeviatedCostRecord dev = PrepareDeviatedCosts();
  const CItem* item = pricing::Tables().Item(m_line.ItemNumber);
  m_m.SpecialOrderItem = item && item->SpecialOrder;
  if (m_m.LastMarginAllowed) m_m.LastMarginAllowed = pricemethods::LastMarginAllowed(item, true);
  PreparePriceCode();
  PrepareItemUnit();
  PrepareMatrix(dev, item);
  PrepareContracts(dev);
  PrepareSpecial(item);
  PrepareQuote();
  PrepareCostPlus(dev);
  PrepareProduce();
  PrepareDealCosts(dev);
}

DeviatedCostRecord CPriceSelectionModel::PrepareDeviatedCosts() {
  DeviatedCostRecord dev{};
  Put(dev.CustomerNumber, PriceContext().CustomerNumber);
  Put(dev.ItemNumber, m_line.ItemNumber);
  Put(dev.UnitCode, m_line.UnitCode);
  ::GetDeviatedCostData(&dev);
  m_m.DeviatedCostFound = dev.Found != 0;
  return dev;
}

void CPriceSelectionModel::PreparePriceCode() {
  // The line's method code when it is a price code, else the customer's.
  const CustomerPricingContext& context = PriceContext();
  pricing::TableSet& tables = pricing::Tables();
  const CPriceCode* code = tables.PriceCode(m_line.MethodCode);
  if (!code) code = tables.PriceCode(context.PriceCode);
  m_m.PriceCode = code ? code->Code : context.PriceCode;
  m_m.MarketLevel = code ? code->SecondLevelNumber - 1 : 0;
}

void CPriceSelectionModel::PrepareItemUnit() {
  // The market price and the item's limits.
  const CItemUnit* unit = pricing::Tables().ItemUnit(m_line.ItemNumber, m_line.UnitCode);
  m_itemUnitRead = unit != nullptr;
  m_itemUnit = unit ? *unit : CItemUnit();
  if (!m_itemUnitRead) return;
  if (m_m.MarketLevel >= 0 && m_m.MarketLevel < kPriceLevels) m_m.MarketPrice = m_itemUnit.PriceLevels[m_m.MarketLevel];
  m_m.ItemMinimumMargin = m_itemUnit.MinimumMargin;
  m_m.ItemMinimumPrice = m_itemUnit.MinimumPrice;
}

void CPriceSelectionModel::PrepareMatrix(const DeviatedCostRecord& dev, const CItem* item) {
  // The matrix levels of the line's pricing key and the cost they start
  // from: the line's costs, or the deviated ones.
  const CPricing* found = pricing::Tables().Pricing(m_line.PricingKey);
  const CPricing pricing = found ? *found : CPricing();
  for (int i = 0; i < kLevels; ++i) {
    m_m.MatrixValues[i] = pricing.Values[i];
    m_m.MatrixMethods[i] = pricing.Methods[i];
  }
  const char letter = pricing.CostLetter;
  m_m.MatrixCostLetter = letter;
  m_m.MatrixBaseFollowsSalesCost = m_m.SpecialOrderItem && ::CostLevel() > 0 && letter != 'A' && letter != 'I';
  if (!found) return;
  pricemethods::CostSet line;
  line.Office = m_line.OfficeCost;
  line.Invoice = m_line.InvoiceCost;
  line.Sales = m_line.SalesCost;
  line.A = m_line.ACost;
  line.Alternate = m_itemUnit.AlternateCost;
  m_m.MatrixBaseCost = pricemethods::CostByLetter(pricemethods::CostRule::Matrix, letter, line, &dev,
                                                  item && item->UseAlternateCost);
}

void CPriceSelectionModel::PrepareContracts(const DeviatedCostRecord& dev) {
  const CustomerPricingContext& context = PriceContext();
  pricing::TableSet& tables = pricing::Tables();

  // The price contract in force for the customer.
  CPriceContractDB* contracts = tables.Table<CPriceContractDB>();
  CPriceContract contract;
  if (contracts && contracts->FindContract(contract, context.Chain, context.Franchise, context.CustomerNumber,
                                           m_line.ItemNumber, m_line.UnitCode) == 0) {
    ContractPriceRequest request{};
    request.ItemUnit = nullptr;
    request.Contract = &contract;
    if (::ContractPrice(&request, &dev) == 0 && request.Found) {
      m_m.ContractAvailable = true;
      m_m.ContractPrice = request.Price;
      m_m.ContractMethodCode = pricemethods::FieldText(request.MethodCode);
      if (request.CostsGiven) {
        m_m.ContractSalesCost = request.ContractSalesCost;
        m_m.ContractOfficeCost = request.ContractOfficeCost;
        m_m.ContractInvoiceCost = request.ContractInvoiceCost;
      }
    }
  }

  // The purchase (bill-and-hold) contract, while quantity is left on it.
  CPurchContractDB* purchases = tables.Table<CPurchContractDB>();
  CPurchContract purchase;
  if (purchases &&
      purchases->FindContract(purchase, context.Chain, context.CustomerNumber, m_line.ItemNumber,
                              m_line.UnitCode) == 0 &&
      purchase.Quantity > 0.0f) {
    m_m.PurchaseAvailable = true;
    m_m.PurchasePrice = purchase.Price;
  }
}

void CPriceSelectionModel::PrepareQuote() {
  const CustomerPricingContext& context = PriceContext();
  QuotePriceRequest request{};
  Put(request.ItemNumber, m_line.ItemNumber);
  Put(request.UnitCode, m_line.UnitCode);
  Put(request.CustomerNumber, context.CustomerNumber);
  Put(request.Chain, context.Chain);
  Put(request.Franchise, context.Franchise);
  request.ItemUnit = m_itemUnitRead ? &m_itemUnit : nullptr;
  request.DevCost = nullptr;
  request.ManualPrice = nullptr;
  if (::QuotePrice(&request) != -1) {
    m_m.QuoteAvailable = true;
    m_m.QuotePrice = request.Price;
    m_m.QuoteMethodCode = pricemethods::FieldText(request.MethodCode);
  }
}

void CPriceSelectionModel::PrepareDealCosts(const DeviatedCostRecord& dev) {
  // The deal costs shown in place of the line's costs.
  if (::DisplayDealCost() && dev.Found && dev.DealFlag) {
    m_m.DealSalesCost = dev.DealSalesCost;
    m_m.DealOfficeCost = dev.DealOfficeCost;
    m_m.DealInvoiceCost = dev.DealInvoiceCost;
  } else {
    m_m.DealSalesCost = m_line.SalesCost;
    m_m.DealOfficeCost = m_line.OfficeCost;
    m_m.DealInvoiceCost = m_line.InvoiceCost;
  }
}

void CPriceSelectionModel::PrepareSpecial(const CItem* item) {
  const CustomerPricingContext& context = PriceContext();
  SpecialPriceRequest special{};
  Put(special.ItemNumber, m_line.ItemNumber);
  Put(special.UnitCode, m_line.UnitCode);
  Put(special.Chain, context.Chain);
  Put(special.Franchise, CString(' ', 8));
  Put(special.CustomerNumber, context.CustomerNumber);
  special.ItemUnit = m_itemUnitRead ? &m_itemUnit : nullptr;
  special.IncludeRestricted = 1;
  ::CalcSpecialPrice(&special);

  if (special.PriceFound) {
    m_m.SpecialPrice = special.SpecialPrice;
    m_m.SpecialAvailable = true;
    m_m.SpecialRestricted = special.Restricted != 0;
    return;
  }
  if (!special.DiscountFound) return;

  // A discount: the price it is taken from comes from the customer's
  // sequence.
  PriceRequest request{};
  Put(request.ItemNumber, m_line.ItemNumber);
  Put(request.UnitCode, m_line.UnitCode);
  Put(request.CustomerNumber, context.CustomerNumber);
  request.Taxable = 0;
  request.LastPrice = m_line.LastPrice;
  request.LastCost = m_line.LastCost;
  Put(request.LastPriceCode, "    ");
  request.TaxableForR = item && item->Flag224 ? 1 : 0;
  request.TaxableForY = item && item->Flag223 ? 1 : 0;
  request.LastMarginWanted = m_line.LastMarginWanted;
  request.UseAlternateCost = item && item->UseAlternateCost ? 1 : 0;
  request.TaxableAnswer = 0;
  request.SalesCost = m_line.SalesCost;
  request.InvoiceCost = m_line.InvoiceCost;
  request.OfficeCost = m_line.OfficeCost;
  request.FinalPrice = m_line.Price;
  request.ComputedPrice = -1.0f;
  Put(request.MethodCode, m_line.MethodCode);
  request.ItemUnit = m_itemUnitRead ? &m_itemUnit : nullptr;
  m_m.SpecialRestricted = special.Restricted != 0;
  if (::DefaultPrice(&request) == -1) return;
  if (special.Restricted) {
    // Without a price from the sequence there is nothing to discount.
    if (request.ComputedPrice == -1.0f) return;
    m_m.SpecialPrice = request.ComputedPrice - special.Discount;
    m_m.SpecialAvailable = true;
  } else {
    m_m.SpecialAvailable = request.SpecialFlag != 0;
    m_m.SpecialPrice = m_m.SpecialAvailable ? request.SpecialPrice : 0.0f;
  }
}

void CPriceSelectionModel::PrepareCostPlus(const DeviatedCostRecord& dev) {
  CustomerPricingContext& context = PriceContext();
  MarkupPriceRequest request{};
  Put(request.ItemNumber, m_line.ItemNumber);
  Put(request.UnitCode, m_line.UnitCode);
  Put(request.Chain, context.Chain);
  Put(request.Franchise, CString(' ', 8));
  Put(request.CustomerNumber, context.CustomerNumber);
  request.ItemUnit = m_itemUnitRead ? &m_itemUnit : nullptr;
  ::WhsMarkupPrice(&request, &dev);
  if (request.Found) {
    m_m.CostPlusPrice = request.Price;
    m_m.CostPlusMethodCode = pricemethods::FieldText(request.MethodCode);
    m_m.CostPlusAvailable = true;
    return;
  }

  // The customer's (or its chain's) own markup, over the line's costs.
  if (!context.CustomerMarkup) return;
  m_m.CostPlusAvailable = true;
  float price = 0.0f;
  if (!context.MarkupGivesZero) {
    pricemethods::CostSet line;
    line.Office = m_line.OfficeCost;
    line.Invoice = m_line.InvoiceCost;
    line.Sales = m_line.SalesCost;
    const float cost =
        pricemethods::CostByLetter(pricemethods::CostRule::CustomerMarkup, context.MarkupCostType, line, nullptr);
    price = pricemethods::CustomerMarkupPrice(context, cost);
  }
  m_m.CostPlusPrice = static_cast<float>(Rounded(money::RoundToCents(price)));
  m_m.CostPlusMethodCode = "FM";
}

void CPriceSelectionModel::PrepareProduce() {
  const CustomerPricingContext& context = PriceContext();
  if (context.CustomProgram != kProduceProgram || !m_itemUnitRead) return;
  CCustomerDB* customers = pricing::Tables().Table<CCustomerDB>();
  CCustomer customer;
  if (!customers || customers->GetRecord(customer, context.CustomerNumber, 0) != 0) return;
  int level;
  switch (customer.PriceColumn) {
    case '2': level = 3; break;
    case '3': level = 4; break;
    case '4': level = 5; break;
    default: level = 2; break;
  }
  m_m.ProducePrice = m_itemUnit.PriceLevels[level - 1];
}

// --- Opening ----------------------------------------------------------------------

void CPriceSelectionModel::AddButton(int type, bool enabled) {
  const bool autoRadio = type == kPriceManual || type == kPriceOneTimeDeal || type == kPriceNoCharge;
  m_buttons.push_back({IdOf(type), type, Caption(type), enabled, autoRadio});
}

void CPriceSelectionModel::CreateButtons() {
  m_buttons.clear();
  AddButton(kPriceQuote, m_m.QuoteAvailable);
  AddButton(kPriceManual, true);
  AddButton(kPriceOneTimeDeal, true);

  // One button per step of the customer's sequence; where two methods share
  // a step, the first of this order has it.
  const CustomerPricingContext& context = PriceContext();
  const PriceSteps& steps = context.Steps;
  for (int step = 1; step <= steps.Count; ++step) {
    if (steps.PriceContract == step) {
      AddButton(kPriceContract, m_m.ContractAvailable);
    } else if (steps.PurchaseContract == step) {
      AddButton(kPricePurchaseContract, m_m.PurchaseAvailable);
    } else if (steps.CostPlus == step) {
      AddButton(kPriceCostPlus, m_m.CostPlusAvailable);
    } else if (steps.Market == step) {
      AddButton(kPriceMarket, m_m.MarketPrice > 0.0f);
    } else if (steps.Matrix == step) {
      AddButton(kPriceMatrix, true);
    } else if (steps.LastMargin == step) {
      AddButton(kPriceLastMargin, m_m.LastMarginAllowed);
    } else if (steps.Special == step) {
      AddButton(kPriceSpecial, m_m.SpecialAvailable);
    } else if (steps.Custom == step) {
      if (context.CustomProgram == kProduceProgram) AddButton(kPriceProduce, m_m.ProducePrice > 0.0f);
    }
  }

  if (PriceParams().AllowNoCharge) AddButton(kPriceNoCharge, true);
}

void CPriceSelectionModel::FillPriceCodes() {
  m_priceCodes.clear();
  m_selectedCode = -1;
  pricing::CallScope scope;
  CPriceCodeDB* codes = pricing::Tables().Table<CPriceCodeDB>();
  if (!codes) return;
  CPriceCode code;
  for (int status = codes->GetFirstRecord(code); status == 0; status = codes->GetNextRecord(code)) {
    m_priceCodes.push_back({code.Code, CString::Formatted("%-4.4s - %.25s", code.Code.c_str(),
                                                          code.Description.c_str()),
                            code.FirstLevelNumber - 1});
  }
  const CString wanted = pricemethods::Padded(m_m.PriceCode, 4);
  for (size_t i = 0; i < m_priceCodes.size(); ++i) {
    if (pricemethods::Padded(m_priceCodes[i].Code, 4) == wanted) {
      m_selectedCode = static_cast<int>(i);
      break;
    }
  }
  if (m_selectedCode < 0 && !m_priceCodes.empty()) m_selectedCode = 0;
}

void CPriceSelectionModel::ChooseInitialType() {
  const CString& code = m_line.MethodCode;
  const CString two = code.Left(2);
  int type;
  if (two == "QU" && m_m.QuoteAvailable) {
    type = kPriceQuote;
  } else if (two == "MN" || two == "QU") {
    m_priceText = PriceTextOf(m_line.Price);
    type = kPriceManual;
  } else if (two == "FM" || two == "FC" || two == "F%" || two == "FB") {
    type = kPriceCostPlus;
  } else if (two == "SP" || two == "FP") {
    type = kPriceSpecial;
  } else if (two == "NC") {
    type = kPriceNoCharge;
  } else if (two == "LM") {
    type = kPriceLastMargin;
  } else if (two == "1X") {
    m_priceText = PriceTextOf(m_line.Price);
    type = kPriceOneTimeDeal;
  } else if (two == "PC") {
    type = kPriceContract;
  } else if (two == "BT") {
    type = kPricePurchaseContract;
  } else if (StartsWith(code, "M")) {
    type = kPriceMarket;
  } else if (StartsWith(code, "CSTM")) {
    type = kPriceProduce;
  } else {
    type = kPriceMatrix;
  }
  // Chosen even when its button is disabled or was not made.
  SetType(type);
}

void CPriceSelectionModel::Init() {
  const auto notify = m_notice.Begin();
  CreateButtons();
  FillPriceCodes();
  ChooseInitialType();

  m_salesCostVisible = m_m.SpecialOrderItem && ::CostLevel() > 0;
  if (m_salesCostVisible) {
    const float shown = ::DisplayDealCost() ? m_m.DealSalesCost : m_salesCostEntered;
    SetSalesCostText(CString::Formatted("%3.2f", static_cast<double>(shown)));
  }
  RefreshPrice();
}

// --- Refresh ----------------------------------------------------------------------

float CPriceSelectionModel::TypedPrice() const { return ReadNumber(m_priceText.Left(kPriceTextLimit)); }

float CPriceSelectionModel::MarginCost() const {
  const bool deal = ::DisplayDealCost();
  switch (::MarginBaseCost()) {
    case 'I': return deal ? m_m.DealInvoiceCost : m_line.InvoiceCost;
    case 'O': return deal ? m_m.DealOfficeCost : m_line.OfficeCost;
    default: return deal ? m_m.DealSalesCost : m_salesCostInUse;
  }
}

CString CPriceSelectionModel::MarginTextFor(double price) const {
  double margin = 0.0;
  if (price != 0.0) {
    const double x = 1.0 - MarginCost() / price;
    margin = std::trunc(x * 10000.0 + 0.5) / 100.0;
  }
  return CString::Formatted("%4.2f", margin);
}

double CPriceSelectionModel::MatrixPriceOfSelection() {
  m_matrixUnpriced = true;
  if (m_priceCodes.empty()) return 0.0;  // no price code: no level to price from
  if (m_selectedCode < 0) m_selectedCode = 0;
  const int level = m_priceCodes[static_cast<size_t>(m_selectedCode)].Level;
  if (level < 0 || level >= kLevels) return 0.0;  // a code naming no level of the record
  pricemethods::MatrixLevel matrix;
  matrix.Value = m_m.MatrixValues[level];
  matrix.Method = m_m.MatrixMethods[level];
  matrix.CostLetter = m_m.MatrixCostLetter;
  float price = 0.0f;
  // A margin of 100 percent gives 0 rather than a division by zero; above
  // 100 the level has no price.
  if (!pricemethods::LevelPrice(matrix, m_m.MatrixBaseCost, price)) return 0.0;
  m_matrixUnpriced = false;
  return Rounded(price);
}

void CPriceSelectionModel::RefreshPrice() {
  const auto notify = m_notice.Begin();
  m_salesCostInUse = m_priceType == kPriceContract && m_m.ContractSalesCost > 0.0f ? m_m.ContractSalesCost
                                                                                    : m_salesCostEntered;

  // The costs the user may see.
  const int level = ::CostLevel();
  const bool deal = ::DisplayDealCost();
  if (level <= 0) {
    m_costText.Empty();
  } else {
    m_costText = FormatCostCode(deal ? m_m.DealSalesCost : m_salesCostInUse, true, false);
    if (level > 1) m_costText += "\n" + FormatCostCode(deal ? m_m.DealOfficeCost : m_line.OfficeCost, true, false);
  }

  if (m_m.MatrixBaseFollowsSalesCost) m_m.MatrixBaseCost = m_salesCostInUse;

  double price;
  switch (m_priceType) {
    case kPriceSpecial: price = m_m.SpecialPrice; break;
    case kPriceNoCharge: price = 0.0; break;
    case kPriceContract: price = m_m.ContractPrice; break;
    case kPriceCostPlus: price = m_m.CostPlusPrice; break;
    case kPricePurchaseContract: price = m_m.PurchasePrice; break;
    case kPriceProduce: price = m_m.ProducePrice; break;
    case kPriceQuote: price = m_m.QuotePrice; break;
    case kPriceLastMargin: {
      const float m = m_line.LastMargin;
      if (m_line.LastCost >= m_salesCostInUse || m_line.LastPrice <= 0.0f)
        price = m_line.LastPrice;
      else
        price = m < 100.0f ? m_salesCostInUse / (1.0 - m / 100.0) : 0.0;
      break;
    }
    case kPriceMatrix: price = MatrixPriceOfSelection(); break;
    case kPriceMarket: price = m_m.MarketPrice > 0.0f ? m_m.MarketPrice : TypedPrice(); break;
    default: price = TypedPrice(); break;
  }

  m_selectedPrice = money::RoundToCents(price);
  m_priceText = PriceTextOf(m_selectedPrice);
  m_marginText = m_marginShown ? MarginTextFor(m_selectedPrice) : CString();
}

// --- Events -----------------------------------------------------------------------

void CPriceSelectionModel::SetType(int type) {
  m_priceType = type;
  m_checkedId = IdOf(type);
}

const CPriceSelectionModel::MethodButton* CPriceSelectionModel::Button(int id) const {
  for (const MethodButton& b : m_buttons)
    if (b.Id == id) return &b;
  return nullptr;
}

bool CPriceSelectionModel::ClickMethod(int id) {
  const auto notify = m_notice.Begin();
  bool available = true;
  int type;
  switch (id) {
    case kIdManual: type = kPriceManual; break;
    case kIdOneTimeDeal: type = kPriceOneTimeDeal; break;
    case kIdNoCharge: type = kPriceNoCharge; break;
    case kIdMatrix: type = kPriceMatrix; break;
    case kIdSpecial: type = kPriceSpecial; available = m_m.SpecialAvailable; break;
    case kIdLastMargin: type = kPriceLastMargin; available = m_m.LastMarginAllowed; break;
    case kIdContract: type = kPriceContract; available = m_m.ContractAvailable; break;
    case kIdCostPlus: type = kPriceCostPlus; available = m_m.CostPlusAvailable; break;
    case kIdPurchaseContract: type = kPricePurchaseContract; available = m_m.PurchaseAvailable; break;
    case kIdQuote: type = kPriceQuote; available = m_m.QuoteAvailable; break;
    case kIdMarket: type = kPriceMarket; available = m_m.MarketPrice > 0.0f; break;
    case kIdProduce: type = kPriceProduce; available = m_m.ProducePrice > 0.0f; break;
    default: return false;
  }
  if (!available) return false;
  SetType(type);
  RefreshPrice();
  return true;
}

void CPriceSelectionModel::TypedIntoPriceOrMargin() {
  if (m_priceType != kPriceManual && m_priceType != kPriceContract && m_priceType != kPriceOneTimeDeal)
    SetType(kPriceManual);
}

void CPriceSelectionModel::PriceTextChanged(const CString& text) {
  const auto notify = m_notice.Begin();
  m_priceText = OnlyNumberCharacters(text);
  const float typed = TypedPrice();
  m_marginText = m_marginShown ? MarginTextFor(typed) : CString();
  TypedIntoPriceOrMargin();
}

bool CPriceSelectionModel::MarginTextChanged(const CString& text) {
  const auto notify = m_notice.Begin();
  if (!m_marginShown) return false;
  m_marginText = OnlyNumberCharacters(text);
  float m = ReadNumber(m_marginText);
  if (m > 99.99f) {
    m = 99.99f;
    m_marginText = "99.99";
  }
  m_selectedPrice = money::RoundToCents(MarginCost() / (1.0 - m / 100.0));
  m_priceText = PriceTextOf(m_selectedPrice);
  TypedIntoPriceOrMargin();
  return true;
}

void CPriceSelectionModel::PriceCodeSelected(int index) {
  const auto notify = m_notice.Begin();
  if (index < 0 || index >= static_cast<int>(m_priceCodes.size())) return;
  m_selectedCode = index;
  SetType(kPriceMatrix);
  RefreshPrice();
}

void CPriceSelectionModel::PriceCodeFocusLost(const CString& text) {
  const auto notify = m_notice.Begin();
  if (m_priceCodes.empty()) return;
  const int before = m_selectedCode;
  int found = 0;
  const CString wanted = CString(text).MakeUpper();
  for (size_t i = 0; i < m_priceCodes.size(); ++i) {
    if (StartsWith(CString(m_priceCodes[i].Text).MakeUpper(), wanted.c_str())) {
      found = static_cast<int>(i);
      break;
    }
  }
  m_selectedCode = found;
  if (m_priceType != kPriceMatrix && m_selectedCode != before) {
    SetType(kPriceMatrix);
    RefreshPrice();
  }
}

void CPriceSelectionModel::ToggleMargin() {
  const auto notify = m_notice.Begin();
  m_marginShown = !m_marginShown;
  RefreshPrice();
}

void CPriceSelectionModel::SetSalesCostText(const CString& text) {
  m_salesCostText = text;
  SalesCostChanged(text);
}

void CPriceSelectionModel::SalesCostChanged(const CString& text) {
  const auto notify = m_notice.Begin();
  m_salesCostText = text;
  m_salesCostEntered = ReadNumber(text);
  RefreshPrice();
}

void CPriceSelectionModel::SalesCostFocusLost(const CString& text) {
  const auto notify = m_notice.Begin();
  SalesCostChanged(text);
  SetSalesCostText(CString::Formatted("%3.2f", static_cast<double>(m_salesCostEntered)));
}

double CPriceSelectionModel::CalculatorStart() const { return money::RoundToCents(m_selectedPrice); }

void CPriceSelectionModel::CalculatorResult(double value) {
  const auto notify = m_notice.Begin();
  m_selectedPrice = money::RoundToCents(value);
  m_priceText = PriceTextOf(m_selectedPrice);
  SetType(kPriceManual);
}

CPriceSelectionModel::OkResult CPriceSelectionModel::Ok(void* parent) {
  const auto notify = m_notice.Begin();
  m_salesCost = m_salesCostEntered;
  m_officeCost = m_line.OfficeCost;
  m_invoiceCost = m_line.InvoiceCost;

  if (m_priceType == kPriceMatrix && m_selectedCode < 0) {
    msgbox::Show("Select a Price Code for Matrix Pricing", msgbox::Buttons::Ok, msgbox::Icon::Warning, "Warning");
    return OkResult::NoPriceCode;
  }

  switch (m_priceType) {
    case kPriceManual: m_methodCode = "MN  "; break;
    case kPriceSpecial: m_methodCode = m_m.SpecialRestricted ? "SP  " : "FP  "; break;
    case kPriceNoCharge: m_methodCode = "NC  "; break;
    case kPriceLastMargin: m_methodCode = "LM  "; break;
    case kPriceMatrix: m_methodCode = m_priceCodes[static_cast<size_t>(m_selectedCode)].Text.Left(4); break;
    case kPriceContract:
      m_methodCode = m_m.ContractMethodCode;
      if (m_m.ContractSalesCost > 0.0f) m_salesCost = m_m.ContractSalesCost;
      if (m_m.ContractOfficeCost > 0.0f) m_officeCost = m_m.ContractOfficeCost;
      if (m_m.ContractInvoiceCost > 0.0f) m_invoiceCost = m_m.ContractInvoiceCost;
      break;
    case kPriceOneTimeDeal: m_methodCode = "1X  "; break;
    case kPriceMarket: m_methodCode = CString::Formatted("M%d", m_m.MarketLevel + 1); break;
    case kPriceCostPlus: m_methodCode = m_m.CostPlusMethodCode; break;
    case kPricePurchaseContract: m_methodCode = "BT  "; break;
    case kPriceProduce: m_methodCode = "CSTM"; break;
    case kPriceQuote:
      // The quote's own code, as the price sequence gives a quoted line.
      m_methodCode = m_m.QuoteAvailable ? m_m.QuoteMethodCode : m_line.MethodCode;
      break;
    default: break;
  }

  RefreshPrice();
  if (m_priceType == kPriceMatrix && m_matrixUnpriced) return OkResult::NoMatrixPrice;

  float price = static_cast<float>(m_selectedPrice);
  if (!::ValidatePrice(parent, &price, m_salesCostInUse, m_line.OfficeCost, m_line.InvoiceCost, m_priceType,
                       m_m.SpecialOrderItem ? 1 : 0, m_m.ItemMinimumMargin, m_m.ItemMinimumPrice))
    return OkResult::Refused;
  m_selectedPrice = price;
  return OkResult::Accepted;
}
