// DefaultPrice over the scenario database: the method order, each method's
// found and not-found path, and what is written besides the price.
#include <gtest/gtest.h>

#include <cstring>

#include "price.h"
#include "scenario.h"

namespace {

using namespace scenario;

TEST_F(PriceScenario, EveryRowGivesItsPriceAndMethodCode) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    PriceRequest r = Request(row.customer, row.item, row.lastMarginWanted);
    ASSERT_EQ(DefaultPrice(&r), 0);
    EXPECT_NEAR(r.FinalPrice, row.price, 0.001f);
    EXPECT_STREQ(r.MethodCode, row.code);
  }
}

class PriceScenarioNoControl : public PriceScenario {
 protected:
  bool WithControl() const override { return false; }
};

TEST_F(PriceScenarioNoControl, BuiltInSequenceSkipsAnEmptyPurchaseContractAndLeavesTheAllowanceOn) {
  PriceRequest r = Request(kChainCustomer, kPurchZero);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 12.00f);
  EXPECT_STREQ(r.MethodCode, "PC+ ");

  // Without CONTROL.DB the allowance is not subtracted, yet the code says it
  // exists.
  r = Request(kChainCustomer, kLastMargin, true);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 13.33f);
  EXPECT_STREQ(r.MethodCode, "LMAL");
  EXPECT_EQ(r.AllowanceFlag, 1);
  EXPECT_FLOAT_EQ(r.Allowance, 0.30f);

  // No cost level without a role or CONTROL.DB: no manual price applies.
  r = Request(kChainCustomer, kQuote);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.QuotePrice, -1.0f);
  EXPECT_STREQ(r.QuoteMethodCode, "    ");
  EXPECT_STREQ(r.MethodCode, "P2  ");
}

TEST_F(PriceScenario, AnswerFieldsBesideThePrice) {
  // A cost contract replaces the line's costs.
  PriceRequest r = Request(kChainCustomer, kContractCost);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_EQ(r.ContractFlag, 1);
  EXPECT_FLOAT_EQ(r.SalesCost, 9.50f);
  EXPECT_FLOAT_EQ(r.OfficeCost, 8.50f);
  EXPECT_FLOAT_EQ(r.InvoiceCost, 7.50f);
  EXPECT_EQ(r.DealFlag, 0);
  EXPECT_FLOAT_EQ(r.DealSalesCost, 0.0f);

  // Deal costs come from the deviated-cost record.
  r = Request(kChainCustomer, kDevCost);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_EQ(r.DealFlag, 1);
  EXPECT_FLOAT_EQ(r.DealInvoiceCost, 5.00f);
  EXPECT_FLOAT_EQ(r.DealOfficeCost, 6.00f);
  EXPECT_FLOAT_EQ(r.DealSalesCost, 7.00f);
  EXPECT_EQ(r.ContractFlag, 0);

  // Special price and discounts.
  r = Request(kChainCustomer, kSpecial);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_EQ(r.SpecialFlag, 1);
  EXPECT_EQ(r.DiscountFlag, 1);
  EXPECT_FLOAT_EQ(r.SpecialDiscount, 0.75f);
  EXPECT_FLOAT_EQ(r.SpecialPrice, 8.25f);
  EXPECT_FLOAT_EQ(r.ComputedPrice, 9.00f);

  // The quote is reported even when the contract price stays.
  r = Request(kChainCustomer, kQuoteContract);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.QuotePrice, 11.11f);
  EXPECT_STREQ(r.QuoteMethodCode, "MN  ");
  EXPECT_FLOAT_EQ(r.FinalPrice, 12.00f);

  // Margins and the taxable answer of a tax status R customer.
  r = Request(kChainCustomer, kLastMargin, true);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_NEAR(r.CostChange, 11.111f, 0.001f);  // (10 - 9) * 100 / 9
  EXPECT_FLOAT_EQ(r.LastMargin, 25.0f);        // (12 - 9) * 100 / 12
  EXPECT_FLOAT_EQ(r.FutureCostChange, 10.0f);  // (11 - 10) * 100 / 10
  EXPECT_EQ(r.TaxableAnswer, r.TaxableForR);
}

TEST_F(PriceScenario, AGivenComputedPriceOnlyGetsMarginsAndTheTaxableAnswer) {
  PriceRequest r = Request(kChainCustomer, kLastMargin);
  r.ComputedPrice = 5.00f;
  std::memcpy(r.MethodCode, "XXXX", 5);
  std::memcpy(r.QuoteMethodCode, "YYYY", 5);
  r.QuotePrice = 3.0f;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.ComputedPrice, 5.00f);
  EXPECT_FLOAT_EQ(r.FinalPrice, -1.0f);
  EXPECT_STREQ(r.MethodCode, "XXXX");
  EXPECT_STREQ(r.QuoteMethodCode, "YYYY");
  EXPECT_FLOAT_EQ(r.QuotePrice, 3.0f);
  EXPECT_EQ(r.AllowanceFlag, 0);
  EXPECT_FLOAT_EQ(r.LastMargin, 25.0f);
  EXPECT_EQ(r.TaxableAnswer, 0);
}

// A price set by hand goes in as the final price with its "MN  " code: the
// sequence finds the contract price beside it and leaves both alone.
TEST_F(PriceScenario, AFinalPriceOfTheCallerIsKeptWithItsCode) {
  PriceRequest r = Request(kChainCustomer, kContractChain);
  r.FinalPrice = 7.00f;
  std::memcpy(r.MethodCode, "MN  ", 5);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 7.00f);
  EXPECT_FLOAT_EQ(r.ComputedPrice, 12.50f);
  EXPECT_STREQ(r.MethodCode, "MN  ");
}

TEST_F(PriceScenario, AMissingItemUnitWritesNothing) {
  PriceRequest r = Request(kChainCustomer, kNoUnit);
  const PriceRequest before = r;
  EXPECT_EQ(DefaultPrice(&r), -1);
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  EXPECT_EQ(DefaultPrice(nullptr), -1);
}

TEST_F(PriceScenario, TheCallersItemUnitIsUsedWithoutReadingItemUnitDb) {
  CItemUnit unit = StandardUnit(kNoUnit);
  unit.SalesCost = 20.00f;
  PriceRequest r = Request(kChainCustomer, kNoUnit);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 26.67f);  // 20.00 / 0.75
  EXPECT_STREQ(r.MethodCode, "P2  ");
}

TEST_F(PriceScenario, ACustomerMarginOf120IsHeldAt99ForLaterPrices) {
  PriceRequest r = Request(kMarkup120Customer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_NEAR(r.FinalPrice, 1000.10f, 0.001f);
  EXPECT_FLOAT_EQ(PriceContext().MarkupValue, 99.0f);
  CItemUnit unit = StandardUnit(kPlain);
  unit.SalesCost = 2.00f;
  r = Request(kMarkup120Customer, kPlain);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_NEAR(r.FinalPrice, 200.10f, 0.001f);
  EXPECT_STREQ(r.MethodCode, "FM  ");
}

TEST_F(PriceScenario, TaxableAnswerByTaxStatus) {
  struct Case {
    char status;
    char keep;
    char expected;
  };
  // Taxable 1, for R 0, for Y 1; with keep taxable the caller's 5 stays.
  const Case cases[] = {{'R', 0, 0}, {'r', 0, 0}, {'Y', 0, 1}, {'N', 0, 0}, {'n', 0, 0},
                        {'X', 0, 1}, {' ', 0, 1}, {'N', 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status '" << c.status << "' keep " << int(c.keep));
    PriceRequest r = Request(kChainCustomer, kPlain);
    r.TaxableForY = 1;
    r.TaxableAnswer = 5;
    r.KeepTaxable = c.keep;
    ASSERT_TRUE(LoadCustomerPricing(r.CustomerNumber));
    PriceContext().TaxStatus = c.status;  // the cached customer keeps it
    ASSERT_EQ(DefaultPrice(&r), 0);
    EXPECT_EQ(r.TaxableAnswer, c.expected);
  }
}

TEST_F(PriceScenario, MarginsWithNoHistoryOrCosts) {
  CItemUnit unit = StandardUnit(kPlain);
  PriceRequest r = Request(kChainCustomer, kPlain);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.CostChange, 0.0f);
  EXPECT_FLOAT_EQ(r.LastMargin, 0.0f);

  unit.SalesCost = 0.0f;
  r = Request(kChainCustomer, kPlain);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FutureCostChange, 100.0f);

  unit.FutureCost = 0.0f;
  r = Request(kChainCustomer, kPlain);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FutureCostChange, 0.0f);
}

// A discount or an allowance with no price to come off must not turn "no
// price" (-1.0) into a negative price that callers would take as one.
TEST_F(PriceScenario, DiscountAndAllowanceWithoutAPriceLeaveNoPrice) {
  AddAllowance(kBadLevelCustomer, kDiscount, 0.30f);
  PriceRequest r = Request(kBadLevelCustomer, kDiscount);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_EQ(r.DiscountFlag, 1);
  EXPECT_EQ(r.AllowanceFlag, 1);
  EXPECT_FLOAT_EQ(r.ComputedPrice, -1.0f);
  EXPECT_FLOAT_EQ(r.FinalPrice, -1.0f);
  EXPECT_STREQ(r.MethodCode, "    ");
}

TEST_F(PriceScenario, LastMarginPaths) {
  // Sales cost not above the last cost: the last price, through Round.
  CItemUnit unit = StandardUnit(kLastMargin);
  unit.SalesCost = 9.00f;
  PriceRequest r = Request(kChainCustomer, kLastMargin, true);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.ComputedPrice, 12.00f - 0.30f);
  EXPECT_STREQ(r.MethodCode, "LMAL");

  // No last cost: the method does not apply.
  r = Request(kChainCustomer, kLastMargin, true);
  r.LastCost = 0.0f;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_STREQ(r.MethodCode, "P2AL");
}

TEST_F(PriceScenario, LastMarginFromTheDeviatedCost) {
  Flag("SLS_CONTROL.SUBTRACT_DEAL_LM", true);
  Reload();
  AddDevCost(kChainCustomer, kLastMargin, 6.00f, 7.00f, 9.60f, false);
  PriceRequest r = Request(kChainCustomer, kLastMargin, true);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.ComputedPrice, 12.80f - 0.30f);  // 9.60 / 0.75, less the allowance
  EXPECT_STREQ(r.MethodCode, "LMAL");
}

TEST_F(PriceScenario, BidPriceBrackets) {
  struct Case {
    float cost;
    float expected;
  };
  const Case cases[] = {{10.00f, 10.60f}, {10.01f, 10.71f}, {29.99f, 30.98f}, {60.00f, 61.75f}, {60.01f, 61.91f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    CItemUnit unit = StandardUnit(kPlain);
    unit.InvoiceCost = c.cost;
    PriceRequest r = Request(kBidCustomer, kPlain);
    r.ItemUnit = &unit;
    ASSERT_EQ(DefaultPrice(&r), 0);
    EXPECT_NEAR(r.FinalPrice, c.expected, 0.0005f);
    EXPECT_STREQ(r.MethodCode, "CSTM");
  }
}

TEST_F(PriceScenario, BidPriceOfAnItemSoldByWeightSpreadsTheAddOn) {
  AddItem("WEIGHT000001", "CAT00", "PL", true);
  CItemUnit unit = StandardUnit("WEIGHT000001");
  unit.Weight = 4.0f;  // 4 pounds: bracket of 32.00, add-on 1.20 per case
  PriceRequest r = Request(kBidCustomer, "WEIGHT000001");
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 8.00f + 1.20f / 4.0f);

  // The alternate cost when asked for; the deviated invoice cost before it.
  r = Request(kBidCustomer, kPlain);
  r.UseAlternateCost = 1;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 8.50f + 0.60f);
  AddDevCost(kBidCustomer, kPlain, 12.00f, 0.0f, 0.0f, false);
  r = Request(kBidCustomer, kPlain);
  r.UseAlternateCost = 1;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 12.70f);
}

TEST_F(PriceScenario, PriceColumnProgramWithoutAPriceGoesOn) {
  CItemUnit unit = StandardUnit(kPlain);
  unit.PriceLevels[2] = 0.0f;
  PriceRequest r = Request(kWtCustomer, kPlain);
  r.ItemUnit = &unit;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, -1.0f);
}

TEST_F(PriceScenario, LastPriceCodeInUseWhenEnabled) {
  Flag("REM_CONTROL.ENABLE_LASTPCODE", true);
  Reload();
  PriceRequest r = Request(kChainCustomer, kPlain);
  std::memcpy(r.LastPriceCode, "P1  ", 5);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 11.50f);
  EXPECT_STREQ(r.MethodCode, "P1  ");

  // A last price code PRICECD.DB does not hold leaves the customer's.
  r = Request(kChainCustomer, kPlain);
  std::memcpy(r.LastPriceCode, "QQ  ", 5);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_STREQ(r.MethodCode, "P2  ");
}

TEST_F(PriceScenario, ContractEditsAllowedLetTheQuoteOverrideTheContract) {
  Flag("REM_CONTROL.OVERRIDE_CONTRACT", true);
  Reload();
  PriceRequest r = Request(kChainCustomer, kQuoteContract);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 11.11f);
  EXPECT_STREQ(r.MethodCode, "MN  ");
  EXPECT_EQ(r.ContractFlag, 1);
}

TEST_F(PriceScenarioNoControl, NoStepsNoPrice) {
  // CONTROL.DB without any step key: every method is off.
  Text("CALL_REMOTE.COST_LEVEL", "I");
  Reload();
  PriceRequest r = Request(kChainCustomer, kContractChain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, -1.0f);
  EXPECT_STREQ(r.MethodCode, "    ");
  // The quote still overrides.
  r = Request(kChainCustomer, kQuote);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 10.10f);
}

}  // namespace
