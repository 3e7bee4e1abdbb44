// A price contract turned into a price and its method code.
#include <stdexcept>

#include "contracts.h"
#include "itemunit.h"
#include "methods.h"
#include "pricecontext.h"
#include "valuehelpers.h"

namespace pricemethods {

namespace {

// The cost a contract's price starts from: the deviated costs, a cost
// contract's own costs, or the item unit's.
float ContractCost(const CPriceContract& contract, const CItemUnit& itemUnit, const DeviatedCostRecord* devCost) {
  const char letter = contract.CostLetter;
  if (devCost && devCost->Found) return CostByLetter(CostRule::Markup, letter, CostSet(), devCost);
  if (contract.ContractType == 'C') {
    CostSet own;
    own.Office = contract.OfficeCost;
    own.Invoice = contract.InvoiceCost;
    own.Sales = contract.SalesCost;
    return CostByLetter(CostRule::Markup, letter, own, nullptr);
  }
  if (contract.ContractType == 'F') return letter == 'O' ? itemUnit.OfficeCost : itemUnit.AlternateCost;
  return CostByLetter(CostRule::Matrix, letter, ItemUnitCosts(itemUnit), nullptr);
}

bool IsNoPriceCode(const CString& code) { return code.IsEmpty() || code == "  " || code == "    "; }

}  // namespace

int ContractPrice(ContractPriceRequest& request, const DeviatedCostRecord* devCost) {
  request.Found = 0;
  request.CostsGiven = 0;
  request.ContractSalesCost = 0.0f;
  request.ContractOfficeCost = 0.0f;
  request.ContractInvoiceCost = 0.0f;
  SetMethodCode(request.MethodCode, "");
  if (!request.Contract) throw std::invalid_argument("ContractPrice: no contract");
  const CPriceContract& contract = *request.Contract;

  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, contract.ItemNumber, contract.UnitCode);
  if (!itemUnit) return -1;

  const float cost = ContractCost(contract, *itemUnit, devCost);
  const float v = contract.Value;
  float price = 0.0f;
  CString code;
  if (contract.FixedPriceFlag) {
    code = "PC1 ";
    price = contract.FixedPrice;
  } else if (contract.PricingLetter == 'M') {
    // A margin of 100 or more has no price: the divisor would be zero or
    // negative (the old rule of ten thousand times the cost is not a price).
    if (v < 100.0f) {
      code = "PC^ ";
      price = cost / (1.0f - v / 100.0f);
    }
  } else if (contract.PricingLetter == 'C') {
    code = "PC+ ";
    price = cost + v;
  } else if (contract.PricingLetter == 'P') {
    code = "PC% ";
    price = cost * (1.0f + v / 100.0f);
  } else if (IsNoPriceCode(contract.PriceCode)) {
    code = "PC  ";
    price = v;
  } else {
    MatrixLevel level;
    float levelPrice;
    if (FindMatrixLevel(contract.PriceCode, *itemUnit, level) && LevelPrice(level, cost, levelPrice)) {
      price = static_cast<float>(money::RoundToCents(levelPrice));
      code = "PC" + Padded(contract.PriceCode.Left(2), 2);
    }
  }

  if (!code.IsEmpty()) {
    SetMethodCode(request.MethodCode, code);
    request.Found = 1;
    request.Price = price;
    if (contract.ContractType == 'C') {
      request.CostsGiven = 1;
      request.ContractSalesCost = contract.SalesCost;
      request.ContractOfficeCost = contract.OfficeCost;
      request.ContractInvoiceCost = contract.InvoiceCost;
    }
  }
  return 0;
}

}  // namespace pricemethods
