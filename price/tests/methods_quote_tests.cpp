// QuotePrice: which manual price applies, and how it is priced.
#include <gtest/gtest.h>

#include "methods.h"
#include "scenario.h"

namespace {

using namespace scenario;

QuotePriceRequest Quote(const char* customer, const char* chain, const char* franchise, const char* item,
                        const CItemUnit* unit = nullptr) {
  QuotePriceRequest q{};
  pricemethods::SetField(q.ItemNumber, item);
  pricemethods::SetField(q.UnitCode, kUnit);
  pricemethods::SetField(q.CustomerNumber, customer);
  pricemethods::SetField(q.Chain, chain);
  pricemethods::SetField(q.Franchise, franchise);
  q.ItemUnit = unit;
  q.Price = 99.0f;
  return q;
}

TEST_F(PriceScenario, QuoteChoosesChainThenFranchiseThenCustomer) {
  QuotePriceRequest q = Quote(kChainCustomer, kChain, kFranchise, kQuote);
  ASSERT_EQ(QuotePrice(&q), 0);
  EXPECT_FLOAT_EQ(q.Price, 10.10f);
  EXPECT_STREQ(q.MethodCode, "MN  ");

  // Without a chain only the customer's own price is looked at.
  for (const char* noChain : {"", "    "}) {
    q = Quote(kChainCustomer, noChain, kFranchise, kQuote);
    ASSERT_EQ(QuotePrice(&q), 0);
    EXPECT_FLOAT_EQ(q.Price, 11.11f);
  }

  // The franchise's comes before the customer's.
  AddManualPrice(kChain, kFranchise, "", kQuoteSpecial, 'F', 10.50f);
  q = Quote(kChainCustomer, kChain, kFranchise, kQuoteSpecial);
  ASSERT_EQ(QuotePrice(&q), 0);
  EXPECT_FLOAT_EQ(q.Price, 10.50f);
  q = Quote(kChainCustomer, kChain, "        ", kQuoteSpecial);
  ASSERT_EQ(QuotePrice(&q), 0);
  EXPECT_FLOAT_EQ(q.Price, 11.11f);

  // None at all.
  q = Quote(kChainCustomer, kChain, kFranchise, kPlain);
  EXPECT_EQ(QuotePrice(&q), -1);
  EXPECT_FLOAT_EQ(q.Price, -1.0f);
}

TEST_F(PriceScenario, QuotePriceByPricingType) {
  const CItemUnit unit = StandardUnit(kPlain);
  struct Case {
    const char* what;
    char type;
    float amount;
    const char* priceCode;
    int result;
    float price;
    const char* code;
  };
  const Case cases[] = {
      {"fixed", 'F', 12.34f, "", 0, 12.34f, "MN  "},
      {"margin", 'M', 20.0f, "", 0, 12.50f, "MN  "},
      // A margin of 100 or more would divide by 0.0001.
      {"margin 100", 'M', 100.0f, "", -1, -1.0f, ""},
      {"amount", 'C', 1.25f, "", 0, 11.25f, "MN  "},
      {"percent", 'P', 15.0f, "", 0, 11.50f, "MN  "},
      {"no price code: the cost", 'L', 0.0f, "    ", 0, 10.00f, "MN  "},
      {"a matrix level, rounded to cents, its code", 'L', 0.0f, "P2  ", 0, 13.33f, "P2  "},
      {"a last-margin price code", 'L', 0.0f, "LM  ", -1, -1.0f, ""},
      // A price code PRICECD.DB does not hold leaves the cost, and the code.
      {"a price code PRICECD.DB does not hold: the cost", ' ', 0.0f, "B   ", 0, 10.00f, "MN  "},
      // A price code whose level number names no level prices nothing.
      {"a price code naming no level", ' ', 0.0f, "P9  ", -1, -1.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CManualPrice manual;
    manual.MarkupType = c.type;
    manual.Amount = c.amount;
    manual.PriceCode = c.priceCode;
    QuotePriceRequest q = Quote(kChainCustomer, kChain, kFranchise, kPlain, &unit);
    q.ManualPrice = &manual;
    EXPECT_EQ(QuotePrice(&q), c.result);
    EXPECT_NEAR(q.Price, c.price, 0.0005f);
    if (c.result == 0) {
      EXPECT_STREQ(q.MethodCode, c.code);
    }
  }

  // A price code whose item has no pricing record prices at cost.
  CItemUnit noMatrix = StandardUnit(kPlain, "NOSUCHKEY");
  CManualPrice manual;
  manual.MarkupType = 'L';
  manual.PriceCode = "P2  ";
  QuotePriceRequest q = Quote(kChainCustomer, kChain, kFranchise, kPlain, &noMatrix);
  q.ManualPrice = &manual;
  ASSERT_EQ(QuotePrice(&q), 0);
  EXPECT_FLOAT_EQ(q.Price, 10.00f);
  EXPECT_STREQ(q.MethodCode, "MN  ");
}

TEST_F(PriceScenario, EditableQuotesKeepTheQuoteCode) {
  Flag("REM_CONTROL.ENABLE_QUOTE", true);
  Flag("CALL_REMOTE.EDIT_QUOTE", true);
  Reload();
  AddManualPrice("", "", kChainCustomer, kPlain, 'L', 0.0f, "P2  ");
  QuotePriceRequest q = Quote(kChainCustomer, "", "", kPlain);
  ASSERT_EQ(QuotePrice(&q), 0);
  EXPECT_FLOAT_EQ(q.Price, 13.33f);
  EXPECT_STREQ(q.MethodCode, "QU  ");
}

TEST_F(PriceScenario, QuoteFromTheDeviatedSalesCost) {
  AddManualPrice("", "", kChainCustomer, kDevCost, 'C', 1.00f);
  QuotePriceRequest q = Quote(kChainCustomer, "", "", kDevCost);
  ASSERT_EQ(QuotePrice(&q), 0);  // the deviated costs looked up here
  EXPECT_FLOAT_EQ(q.Price, 9.00f);

  DeviatedCostRecord given{};
  given.Found = 1;
  given.DeviatedSalesCost = 4.00f;
  q = Quote(kChainCustomer, "", "", kDevCost);
  q.DevCost = &given;
  ASSERT_EQ(QuotePrice(&q), 0);
  EXPECT_FLOAT_EQ(q.Price, 5.00f);
}

TEST_F(PriceScenario, QuoteRefusals) {
  // A manual price withdrawn locally.
  AddManualPrice("", "", kChainCustomer, kPlain, 'F', 5.00f, "    ", true);
  QuotePriceRequest q = Quote(kChainCustomer, "", "", kPlain);
  EXPECT_EQ(QuotePrice(&q), -1);
  EXPECT_FLOAT_EQ(q.Price, -1.0f);

  // No item unit.
  AddManualPrice("", "", kChainCustomer, kNoUnit, 'F', 5.00f);
  q = Quote(kChainCustomer, "", "", kNoUnit);
  EXPECT_EQ(QuotePrice(&q), -1);

  // A user who may see no cost gets no quote.
  q = Quote(kChainCustomer, kChain, "", kQuote);
  ASSERT_EQ(QuotePrice(&q), 0);
  PriceApp().Params().CostLevel = 0;
  q = Quote(kChainCustomer, kChain, "", kQuote);
  EXPECT_EQ(QuotePrice(&q), -1);
  EXPECT_FLOAT_EQ(q.Price, -1.0f);
  EXPECT_EQ(QuotePrice(nullptr), -1);
}

}  // namespace
