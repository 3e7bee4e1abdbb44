// ContractPrice: one contract record turned into a price and method code.
#include <gtest/gtest.h>

#include <cstring>

#include "methods.h"
#include "scenario.h"

namespace {

using namespace scenario;

CPriceContract MakeContract(char pricingLetter, float value, char costLetter = 'S', char type = 'I') {
  CPriceContract c;
  c.ItemNumber = kPlain;
  c.UnitCode = kUnit;
  c.PricingLetter = pricingLetter;
  c.Value = value;
  c.CostLetter = costLetter;
  c.ContractType = type;
  return c;
}

struct Priced {
  int result;
  ContractPriceRequest request;
};

Priced Price(const CPriceContract& contract, const CItemUnit* unit, const DeviatedCostRecord* dev = nullptr) {
  Priced p{};
  std::memset(&p.request, 0x55, sizeof p.request);  // every answer field must be written
  p.request.ItemUnit = unit;
  p.request.Contract = &contract;
  p.result = ContractPrice(&p.request, dev);
  return p;
}

TEST_F(PriceScenario, ContractPriceByPricingLetterAndCost) {
  const CItemUnit unit = StandardUnit(kPlain);
  struct Case {
    const char* what;
    CPriceContract contract;
    bool found;
    float price;
    const char* code;
  };
  CPriceContract fixed = MakeContract('M', 20.0f);
  fixed.FixedPriceFlag = true;
  fixed.FixedPrice = 4.44f;
  CPriceContract blankCode = MakeContract(' ', 9.87f);
  blankCode.PriceCode = "  ";
  CPriceContract matrix = MakeContract(' ', 0.0f);
  matrix.PriceCode = "P1  ";
  CPriceContract missing = MakeContract(' ', 9.87f);
  missing.PriceCode = "AB  ";
  CPriceContract badLevel = MakeContract(' ', 9.87f);
  badLevel.PriceCode = "P9  ";
  const Case cases[] = {
      {"fixed price, whatever the letter", fixed, true, 4.44f, "PC1 "},
      {"margin over the sales cost", MakeContract('M', 20.0f), true, 12.50f, "PC^ "},
      // A margin of 100 or more would divide by zero (or by 0.0001).
      {"margin 100", MakeContract('M', 100.0f), false, 0.0f, ""},
      {"margin 120", MakeContract('M', 120.0f), false, 0.0f, ""},
      {"amount over the office cost", MakeContract('C', 2.00f, 'O'), true, 11.00f, "PC+ "},
      {"percent over the invoice cost", MakeContract('P', 10.0f, 'I'), true, 8.80f, "PC% "},
      {"the A cost", MakeContract('C', 0.0f, 'A'), true, 7.50f, "PC+ "},
      {"the value itself when no price code", MakeContract(' ', 9.87f), true, 9.87f, "PC  "},
      {"two blanks are no price code", blankCode, true, 9.87f, "PC  "},
      {"a matrix level of the contract's price code", matrix, true, 11.50f, "PCP1"},
      {"a price code PRICECD.DB does not hold", missing, false, 0.0f, ""},
      {"a price code whose level names no level", badLevel, false, 0.0f, ""},
      {"office-or-alternate contract, office", MakeContract('C', 1.00f, 'O', 'F'), true, 10.00f, "PC+ "},
      {"office-or-alternate contract, alternate", MakeContract('C', 1.00f, 'I', 'F'), true, 9.50f, "PC+ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Priced p = Price(c.contract, &unit);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.request.Found, c.found ? 1 : 0);
    EXPECT_STREQ(p.request.MethodCode, c.code);
    if (c.found) {
      EXPECT_NEAR(p.request.Price, c.price, 0.0005f);
    }
    EXPECT_EQ(p.request.CostsGiven, 0);
    EXPECT_FLOAT_EQ(p.request.ContractSalesCost, 0.0f);
  }
}

TEST_F(PriceScenario, ContractPriceAddsFreightToTheInvoiceCostWhenAsked) {
  Flag("INV_CONTROL.INV_ADD_FRT", true);
  Reload();
  const CItemUnit unit = StandardUnit(kPlain);
  const Priced p = Price(MakeContract('C', 0.0f, 'I'), &unit);
  EXPECT_FLOAT_EQ(p.request.Price, 8.40f);
}

TEST_F(PriceScenario, CostContractPricesFromTheDeviatedCostYetReturnsItsOwnCosts) {
  const CItemUnit unit = StandardUnit(kPlain);
  CPriceContract c = MakeContract('C', 1.00f, 'I', 'C');
  c.SalesCost = 9.50f;
  c.OfficeCost = 8.50f;
  c.InvoiceCost = 7.50f;

  Priced p = Price(c, &unit);
  EXPECT_FLOAT_EQ(p.request.Price, 8.50f);  // its own invoice cost
  EXPECT_EQ(p.request.CostsGiven, 1);

  DeviatedCostRecord dev{};
  dev.Found = 1;
  dev.DeviatedInvoiceCost = 6.00f;
  dev.DeviatedOfficeCost = 7.00f;
  dev.DeviatedSalesCost = 8.00f;
  p = Price(c, &unit, &dev);
  EXPECT_EQ(p.request.Found, 1);
  EXPECT_FLOAT_EQ(p.request.Price, 7.00f);
  EXPECT_EQ(p.request.CostsGiven, 1);
  EXPECT_FLOAT_EQ(p.request.ContractSalesCost, 9.50f);
  EXPECT_FLOAT_EQ(p.request.ContractOfficeCost, 8.50f);
  EXPECT_FLOAT_EQ(p.request.ContractInvoiceCost, 7.50f);

  // A deviated-cost record that was not found is no deviated cost.
  dev.Found = 0;
  p = Price(c, &unit, &dev);
  EXPECT_FLOAT_EQ(p.request.Price, 8.50f);
}

TEST_F(PriceScenario, ContractPriceReadsTheItemUnitOfTheContract) {
  CPriceContract c = MakeContract('C', 1.00f);
  Priced p = Price(c, nullptr);
  EXPECT_EQ(p.result, 0);
  EXPECT_FLOAT_EQ(p.request.Price, 11.00f);

  c.ItemNumber = kNoUnit;
  p = Price(c, nullptr);
  EXPECT_EQ(p.result, -1);
  EXPECT_EQ(p.request.Found, 0);

  ContractPriceRequest none{};
  EXPECT_EQ(ContractPrice(&none, nullptr), -1);  // no contract
  EXPECT_EQ(ContractPrice(nullptr, nullptr), -1);
}

}  // namespace
