// MatrixPrice, GetDeviatedCostData and GetAllowanceData.
#include <gtest/gtest.h>

#include <cstring>

#include "methods.h"
#include "scenario.h"

namespace {

using namespace scenario;

MatrixPriceRequest Matrix(const char* item, const char* priceCode, const CItemUnit* unit) {
  MatrixPriceRequest m{};
  pricemethods::SetField(m.ItemNumber, item);
  pricemethods::SetField(m.UnitCode, kUnit);
  pricemethods::SetField(m.PriceCode, testdata::Code(priceCode, 4));
  m.ItemUnit = unit;
  m.Found = 7;
  m.Price = -5.0f;
  return m;
}

DeviatedCostRecord Dev(float invoice, float office, float sales) {
  DeviatedCostRecord d{};
  d.Found = 1;
  d.DeviatedInvoiceCost = invoice;
  d.DeviatedOfficeCost = office;
  d.DeviatedSalesCost = sales;
  return d;
}

class PriceMatrix : public PriceScenario {
 protected:
  void SetUp() override {
    PriceScenario::SetUp();
    ASSERT_TRUE(LoadCustomerPricing(kChainCustomer));  // matrix at step 7
    AddPricing("OKEY", 'O', {{1.00f, 'C'}});
    AddPricing("AKEY", 'A', {{1.00f, 'C'}});
    AddPricing("IKEY", 'I', {{1.00f, 'C'}});
  }
};

TEST_F(PriceMatrix, PriceByLevelMethodAndCost) {
  struct Case {
    const char* what;
    const char* pricingKey;
    const char* priceCode;
    bool dev;
    bool alternate;
    bool found;
    float price;
  };
  const Case cases[] = {
      {"margin 25 on the sales cost", "STDKEY", "P2", false, false, true, 13.33f},
      {"amount at the second level", "STDKEY", "P1", false, false, true, 11.50f},
      {"the alternate cost", "STDKEY", "P1", false, true, true, 10.00f},
      {"the deviated sales cost before the alternate cost", "STDKEY", "P1", true, true, true, 9.50f},
      {"office cost", "OKEY", "P2", false, false, true, 10.00f},
      {"deviated office cost", "OKEY", "P2", true, false, true, 8.00f},
      {"A cost, deviated or not", "AKEY", "P2", true, false, true, 8.50f},
      {"deviated invoice cost", "IKEY", "P2", true, false, true, 7.00f},
      {"invoice cost", "IKEY", "P2", false, false, true, 9.00f},
      {"margin 100 gives 0", "MARGIN100", "P2", false, false, true, 0.0f},
      // Margin 120 would divide by -0.2: a negative price is no price.
      {"margin 120 gives no price", "MARGIN100", "P1", false, false, false, 0.0f},
      {"a price code PRICECD.DB does not hold", "STDKEY", "AB", false, false, false, 0.0f},
      {"a level number that names no level", "STDKEY", "P9", false, false, false, 0.0f},
      {"no pricing record", "NOSUCHKEY", "P2", false, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CItemUnit unit = StandardUnit(kPlain, c.pricingKey);
    MatrixPriceRequest m = Matrix(kPlain, c.priceCode, &unit);
    m.UseAlternateCost = c.alternate ? 1 : 0;
    const DeviatedCostRecord dev = Dev(6.00f, 7.00f, 8.00f);
    EXPECT_EQ(MatrixPrice(&m, c.dev ? &dev : nullptr), 0);
    EXPECT_EQ(m.Found, c.found ? 1 : 0);
    if (c.found) {
      EXPECT_NEAR(m.Price, c.price, 0.0005f);
    }
  }
}

TEST_F(PriceMatrix, ThePriceGoesThroughTheRoundingRule) {
  CRound rule;
  rule.Code = 'F';
  rule.Increment = 5;
  rule.RoundUp = true;
  testdata::Put<CRoundDB>(rule);
  CItemUnit unit = StandardUnit(kPlain);
  unit.RoundingCode = 'F';
  MatrixPriceRequest m = Matrix(kPlain, "P2", &unit);
  ASSERT_EQ(MatrixPrice(&m, nullptr), 0);
  EXPECT_FLOAT_EQ(m.Price, 13.35f);  // 13.333 up to the next 5 cents
}

TEST_F(PriceMatrix, WithoutTheMatrixMethodNothingIsWritten) {
  ASSERT_TRUE(LoadCustomerPricing(kBidCustomer));  // only the custom program
  MatrixPriceRequest m = Matrix(kPlain, "P2", nullptr);
  EXPECT_EQ(MatrixPrice(&m, nullptr), 0);
  EXPECT_EQ(m.Found, 7);
  EXPECT_FLOAT_EQ(m.Price, -5.0f);
}

TEST_F(PriceMatrix, ReadsTheItemUnitWhenNoneIsGiven) {
  MatrixPriceRequest m = Matrix(kPlain, "P1", nullptr);
  EXPECT_EQ(MatrixPrice(&m, nullptr), 0);
  EXPECT_EQ(m.Found, 1);
  EXPECT_FLOAT_EQ(m.Price, 11.50f);

  m = Matrix(kNoUnit, "P1", nullptr);
  EXPECT_EQ(MatrixPrice(&m, nullptr), -1);
  EXPECT_EQ(m.Found, 0);
  EXPECT_EQ(MatrixPrice(nullptr, nullptr), -1);
}

TEST_F(PriceScenario, DeviatedCostData) {
  AddDevCost(kMarketCustomer, kPlain, 6.00f, 7.00f, 8.00f, false, 1.0f, 2.0f, 3.0f);

  DeviatedCostRecord d{};
  pricemethods::SetField(d.CustomerNumber, kChainCustomer);
  pricemethods::SetField(d.ItemNumber, "devcost00001");  // lower case finds the stored record
  pricemethods::SetField(d.UnitCode, "cas");
  ASSERT_EQ(GetDeviatedCostData(&d), 0);
  EXPECT_EQ(d.Found, 1);
  EXPECT_EQ(d.DealFlag, 1);
  EXPECT_FLOAT_EQ(d.DeviatedInvoiceCost, 6.00f);
  EXPECT_FLOAT_EQ(d.DeviatedOfficeCost, 7.00f);
  EXPECT_FLOAT_EQ(d.DeviatedSalesCost, 8.00f);
  EXPECT_FLOAT_EQ(d.DealInvoiceCost, 5.00f);
  EXPECT_FLOAT_EQ(d.DealOfficeCost, 6.00f);
  EXPECT_FLOAT_EQ(d.DealSalesCost, 7.00f);

  // Deal flag 'N': the deal costs are 0, whatever the record holds.
  pricemethods::SetField(d.CustomerNumber, kMarketCustomer);
  pricemethods::SetField(d.ItemNumber, kPlain);
  ASSERT_EQ(GetDeviatedCostData(&d), 0);
  EXPECT_EQ(d.Found, 1);
  EXPECT_EQ(d.DealFlag, 0);
  EXPECT_FLOAT_EQ(d.DeviatedSalesCost, 8.00f);
  EXPECT_FLOAT_EQ(d.DealInvoiceCost, 0.0f);
  EXPECT_FLOAT_EQ(d.DealSalesCost, 0.0f);

  // Not found: the flags cleared, the costs left as they were.
  d.DealFlag = 1;
  d.DeviatedSalesCost = 1.23f;
  pricemethods::SetField(d.ItemNumber, kQuote);
  ASSERT_EQ(GetDeviatedCostData(&d), 0);
  EXPECT_EQ(d.Found, 0);
  EXPECT_EQ(d.DealFlag, 0);
  EXPECT_FLOAT_EQ(d.DeviatedSalesCost, 1.23f);
  EXPECT_EQ(GetDeviatedCostData(nullptr), -1);
}

TEST_F(PriceScenario, AllowanceData) {
  AllowanceRecord a{};
  pricemethods::SetField(a.CustomerNumber, kChainCustomer);
  pricemethods::SetField(a.ItemNumber, "lmallow00001");
  pricemethods::SetField(a.UnitCode, "cas");
  ASSERT_EQ(GetAllowanceData(&a), 0);
  EXPECT_EQ(a.Found, 1);
  EXPECT_FLOAT_EQ(a.Amount, 0.30f);

  a.Amount = 4.56f;
  pricemethods::SetField(a.ItemNumber, kPlain);
  ASSERT_EQ(GetAllowanceData(&a), 0);
  EXPECT_EQ(a.Found, 0);
  EXPECT_FLOAT_EQ(a.Amount, 4.56f);
  EXPECT_EQ(GetAllowanceData(nullptr), -1);
}

}  // namespace
