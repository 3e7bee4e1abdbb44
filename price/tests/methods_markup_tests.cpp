// WhsMarkupPrice: the most specific product-line markup rule and its price.
#include <gtest/gtest.h>

#include "methods.h"
#include "scenario.h"

namespace {

using namespace scenario;

// Each test adds its rules for items of its own, priced for the chain
// customer (chain CH01, franchise FRAN0001).
class PriceMarkup : public PriceScenario {
 protected:
  void SetUp() override {
    PriceScenario::SetUp();
    ASSERT_TRUE(LoadCustomerPricing(kChainCustomer));
  }

  static MarkupPriceRequest Request(const char* item, const CItemUnit* unit = nullptr,
                                    const char* customer = kChainCustomer, const char* chain = kChain,
                                    const char* franchise = kFranchise) {
    MarkupPriceRequest m{};
    pricemethods::SetField(m.ItemNumber, item);
    pricemethods::SetField(m.UnitCode, kUnit);
    pricemethods::SetField(m.Chain, chain);
    pricemethods::SetField(m.Franchise, franchise);
    pricemethods::SetField(m.CustomerNumber, customer);
    m.ItemUnit = unit;
    m.Found = 9;
    m.Price = -3.0f;
    return m;
  }

  // An item with its standard unit, its markup flag as given.
  static void AddFlaggedItem(const char* item, const char* category, bool markupFlag) {
    AddItem(item, category, "PL", markupFlag);
    CItemUnit unit = StandardUnit(item);
    testdata::Put<CItemUnitDB>(unit);
  }

  struct Answer {
    int result;
    bool found;
    float price;
    CString code;
  };
  static Answer Price(MarkupPriceRequest m, const DeviatedCostRecord* dev = nullptr) {
    const int result = WhsMarkupPrice(&m, dev);
    return {result, m.Found != 0, m.Price, pricemethods::FieldText(m.MethodCode)};
  }
};

TEST_F(PriceMarkup, SearchOrder) {
  // Customer before chain for the same category.
  AddItemAndUnit("ORDER0000001", "CAT11");
  AddMarkup({.customer = kChainCustomer, .category = "CAT11", .type = 'C', .value = 1.00f});
  AddMarkup({.chain = kChain, .category = "CAT11", .type = 'C', .value = 2.00f});
  Answer a = Price(Request("ORDER0000001"));
  EXPECT_TRUE(a.found);
  EXPECT_FLOAT_EQ(a.price, 11.00f);
  EXPECT_EQ(a.code, "FC  ");

  // The franchise within the chain before the chain.
  AddItemAndUnit("ORDER0000002", "CAT12");
  AddMarkup({.chain = kChain, .franchise = kFranchise, .category = "CAT12", .type = 'C', .value = 3.00f});
  AddMarkup({.chain = kChain, .category = "CAT12", .type = 'C', .value = 2.00f});
  a = Price(Request("ORDER0000002"));
  EXPECT_FLOAT_EQ(a.price, 13.00f);
  // Without a franchise the franchise rule is not looked at.
  a = Price(Request("ORDER0000002", nullptr, kChainCustomer, kChain, "        "));
  EXPECT_FLOAT_EQ(a.price, 12.00f);

  // The major category between category and product line.
  AddItemAndUnit("ORDER0000003", "CAT13", "P3");
  AddMarkup({.customer = kChainCustomer, .productLine = "P3", .type = 'C', .value = 1.00f});
  AddMarkup({.chain = kChain, .majorCategory = "MJ1", .type = 'C', .value = 4.00f});
  a = Price(Request("ORDER0000003"));
  EXPECT_FLOAT_EQ(a.price, 14.00f);
}

TEST_F(PriceMarkup, TheItemMarkupFlagPrefersTheLastYesRule) {
  // 'Y' rules at customer and chain level: the chain's, found later.
  AddFlaggedItem("FLAGGED00001", "CAT21", true);
  AddMarkup({.customer = kChainCustomer, .category = "CAT21", .itemFlag = true, .type = 'C', .value = 1.00f});
  AddMarkup({.chain = kChain, .category = "CAT21", .itemFlag = true, .type = 'C', .value = 2.00f});
  EXPECT_FLOAT_EQ(Price(Request("FLAGGED00001")).price, 12.00f);

  // An 'N' rule at customer level, a 'Y' rule at chain level.
  for (const char* item : {"FLAGGED00002", "PLAINFLAG002"}) {
    AddFlaggedItem(item, "CAT22", item[0] == 'F');
  }
  AddMarkup({.customer = kChainCustomer, .category = "CAT22", .itemFlag = false, .type = 'C', .value = 1.00f});
  AddMarkup({.chain = kChain, .category = "CAT22", .itemFlag = true, .type = 'C', .value = 2.00f});
  EXPECT_FLOAT_EQ(Price(Request("FLAGGED00002")).price, 12.00f);
  EXPECT_FLOAT_EQ(Price(Request("PLAINFLAG002")).price, 11.00f);

  // Flagged, but only an 'N' rule.
  AddFlaggedItem("FLAGGED00003", "CAT23", true);
  AddMarkup({.chain = kChain, .category = "CAT23", .type = 'C', .value = 3.00f});
  EXPECT_FLOAT_EQ(Price(Request("FLAGGED00003")).price, 13.00f);
}

TEST_F(PriceMarkup, TheMarkupKeySelectorChoosesTheRules) {
  AddItemAndUnit("SELECTOR0001", "CAT31");
  AddMarkup({.chain = kChain, .category = "CAT31", .type = 'C', .value = 1.00f});
  AddMarkup({.chain = kChain, .category = "CAT31", .selectorKey = true, .type = 'C', .value = 2.00f});
  CItemUnit unit = StandardUnit("SELECTOR0001");
  EXPECT_FLOAT_EQ(Price(Request("SELECTOR0001", &unit)).price, 11.00f);
  unit.Flag131 = true;
  EXPECT_FLOAT_EQ(Price(Request("SELECTOR0001", &unit)).price, 12.00f);
}

TEST_F(PriceMarkup, CostMarkupByTypeAndCost) {
  struct Case {
    const char* what;
    char type;
    float value;
    char costLetter;
    bool altCost;
    bool dev;
    bool found;
    float price;
    const char* code;
  };
  const Case cases[] = {
      {"amount", 'C', 1.00f, 'S', false, false, true, 11.00f, "FC  "},
      {"margin", 'M', 20.0f, 'S', false, false, true, 12.50f, "FM  "},
      // A margin of 100 or more has no price (not ten thousand times the cost).
      {"margin 100", 'M', 100.0f, 'S', false, false, false, 0.0f, ""},
      {"percent", 'P', 10.0f, 'O', false, false, true, 9.90f, "F%  "},
      {"invoice cost", 'C', 0.0f, 'I', false, false, true, 8.00f, "FC  "},
      {"alternate cost", 'C', 0.0f, 'O', true, false, true, 8.50f, "FC  "},
      {"deviated office cost before the alternate cost", 'C', 0.0f, 'O', true, true, true, 7.00f, "FC  "},
      {"deviated invoice cost", 'C', 0.0f, 'I', false, true, true, 6.00f, "FC  "},
      {"deviated sales cost", 'C', 0.0f, 'S', false, true, true, 8.00f, "FC  "},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CString item = CString::Formatted("COSTMKUP%04d", ++n);
    const CString category = CString::Formatted("C%04d", n);
    AddItemAndUnit(item, category);
    AddMarkup({.chain = kChain, .category = category, .type = c.type, .costLetter = c.costLetter,
               .value = c.value, .altCost = c.altCost});
    DeviatedCostRecord dev{};
    dev.Found = 1;
    dev.DeviatedInvoiceCost = 6.00f;
    dev.DeviatedOfficeCost = 7.00f;
    dev.DeviatedSalesCost = 8.00f;
    const Answer a = Price(Request(item), c.dev ? &dev : nullptr);
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.found, c.found);
    if (c.found) {
      EXPECT_NEAR(a.price, c.price, 0.0005f);
    }
    EXPECT_EQ(a.code, c.code);
  }
}

TEST_F(PriceMarkup, MatrixMarkup) {
  // Through the price code's matrix level (level 2: 1.50 over the cost).
  Answer a = Price(Request(kMarkupMatrix));
  EXPECT_TRUE(a.found);
  EXPECT_FLOAT_EQ(a.price, 11.50f);
  EXPECT_EQ(a.code, "FBP1");

  // With the matrix method off for the customer the same rule's markup applies.
  AddItemAndUnit("MATRIXOFF001", "CAT41");
  AddMarkup({.chain = kChain, .category = "CAT41", .type = 'P', .value = 10.0f, .priceCode = "P1"});
  PriceContext().Steps.Matrix = -1;
  a = Price(Request("MATRIXOFF001"));
  EXPECT_TRUE(a.found);
  EXPECT_FLOAT_EQ(a.price, 11.00f);
  EXPECT_EQ(a.code, "F%  ");

  // A price code PRICECD.DB does not hold gives no matrix price: the same
  // rule's markup applies, 50 percent over the sales cost.
  a = Price(Request(kMarkupNoCode));
  EXPECT_EQ(a.result, 0);
  EXPECT_TRUE(a.found);
  EXPECT_FLOAT_EQ(a.price, 15.00f);
  EXPECT_EQ(a.code, "F%  ");
}

TEST_F(PriceMarkup, MatrixPlusRaisesTheMatrixPrice) {
  Flag("SLS_CONTROL.ENABLE_MATRIXPLUS", true);
  Reload();
  ASSERT_TRUE(LoadCustomerPricing(kChainCustomer));
  AddItemAndUnit("MATRIXPLUS01", "CAT42");
  AddMarkup({.chain = kChain, .category = "CAT42", .value = 10.0f, .priceCode = "P1"});
  const Answer a = Price(Request("MATRIXPLUS01"));
  EXPECT_FLOAT_EQ(a.price, 12.65f);  // 11.50 plus 10 percent
  EXPECT_EQ(a.code, "FBP1");
}

TEST_F(PriceMarkup, NothingToSearch) {
  // The customer has no product-line markups.
  ASSERT_TRUE(LoadCustomerPricing(kMarketCustomer));
  Answer a = Price(Request(kMarkupCategory, nullptr, kMarketCustomer, "", ""));
  EXPECT_EQ(a.result, 0);
  EXPECT_FALSE(a.found);
  EXPECT_EQ(a.code, "");

  // The cost-plus method is off.
  ASSERT_TRUE(LoadCustomerPricing(kChainCustomer));
  PriceContext().Steps.CostPlus = -1;
  a = Price(Request(kMarkupCategory));
  EXPECT_FALSE(a.found);
  PriceContext().Steps.CostPlus = 3;

  // No rule, no item, no item unit.
  EXPECT_FALSE(Price(Request(kPlain)).found);
  CItemUnit unit = StandardUnit("NOITEM000001");
  a = Price(Request("NOITEM000001", &unit));
  EXPECT_EQ(a.result, 0);
  EXPECT_FALSE(a.found);
  EXPECT_EQ(Price(Request(kNoUnit)).result, -1);
  EXPECT_EQ(WhsMarkupPrice(nullptr, nullptr), -1);
}

}  // namespace
