// Line pricing and the order's totals: rounding, catch weight, the weekly
// history, the item unit, deviated costs, prices set by hand, tax and size.
#include <gtest/gtest.h>

#include "orderfixture.h"
#include "recmgr.h"

using namespace scenario;
using namespace orderfixture;

// Halves must round away from zero on both sides of it.
TEST(Rounding, HalvesRoundAwayFromZero) {
  struct Case {
    double value, cents;
  } cases[] = {{0.125, 0.13}, {-0.125, -0.13}, {0.124, 0.12}, {21.0, 21.0}, {0.0, 0.0}, {-2.5, -2.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToCents(c.value), c.cents) << c.value;
  EXPECT_EQ(WholeCents(13.334f), WholeCents(13.33f));
  EXPECT_NE(WholeCents(13.335f), WholeCents(13.33f));
}

// Extensions are rounded per line before they are summed; a catch-weight
// line multiplies by its weight.
TEST_F(OrderTest, ExtensionsRoundPerLineAndCatchWeightMultipliesByWeight) {
  struct Case {
    const char* item;
    int quantity;
    float price;
    double total;
  } cases[] = {
      {kPlain, 1, 0.125f, 0.13}, {kPlain, 1, -0.125f, -0.13}, {kWeighed, 2, 1.00f, 21.00}, {kPlain, 3, 0.125f, 0.38}};
  for (const Case& c : cases) {
    OpenNew();
    const int row = Add(c.item);
    ASSERT_GE(row, 0);
    m_doc->SetLineQuantity(row, c.quantity);
    m_doc->GetRow(row)->m_price = c.price;
    EXPECT_DOUBLE_EQ(m_doc->GetMerchandiseTotal(false), c.total) << c.item << " x " << c.quantity;
    m_doc->CloseOrder();
  }
}

// The row is priced by the customer's sequence, with the unit's costs, and
// the cost manager hears of the price.
TEST_F(OrderTest, AddedItemIsPricedByTheCustomersSequence) {
  OpenNew();
  const int row = Add(kPlain);
  CLineItem* line = m_doc->GetRow(row);
  ASSERT_NE(line, nullptr);
  PriceRequest r{};
  std::memcpy(r.ItemNumber, testdata::Code(kPlain, 12).c_str(), 12);
  std::memcpy(r.UnitCode, testdata::Code(kUnit, 3).c_str(), 3);
  std::memcpy(r.CustomerNumber, kCustomer, 6);
  r.Taxable = r.TaxableForY = r.TaxableAnswer = 1;
  r.SalesCost = kSalesCost;
  r.OfficeCost = kOfficeCost;
  r.InvoiceCost = kInvoiceCost;
  r.FinalPrice = r.ComputedPrice = -1.0f;
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_GT(r.FinalPrice, 0.0f);
  EXPECT_EQ(line->m_price, r.FinalPrice);
  EXPECT_EQ(line->GetPriceCode(), CString(r.MethodCode));
  EXPECT_EQ(line->m_salesmanCost, kSalesCost);
  EXPECT_EQ(line->GetPackSize(), "Case");
  EXPECT_EQ(line->m_quantityOrdered, 1);
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 1);
  EXPECT_GT(line->m_defaultMatrixPrice, 0.0f);
}

// A line without an item unit must not be priced or report costs it has not got.
TEST_F(OrderTest, LineWithoutItemUnitCarriesUnknownAndNoCosts) {
  OpenNew();
  CLineItem* line = m_doc->GetRow(Add(kNoUnit));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetPackSize(), "UNKNOWN");
  EXPECT_EQ(line->m_unitDescription, "UNKNOWN");
  EXPECT_EQ(line->m_salesmanCost, -1.0f);
  EXPECT_EQ(line->m_officeCost, -1.0f);
  EXPECT_EQ(line->m_quantityAvailable, -1);
  EXPECT_EQ(line->m_price, -1.0f);
}

// The customer's deviated costs replace the unit's, with the deal costs.
TEST_F(OrderTest, DeviatedCostsReplaceTheUnitCosts) {
  msgbox::Script answers;  // the chain customer has no sales tax record
  OpenNew(kChainCustomer);
  CLineItem* line = m_doc->GetRow(Add(kDevCost));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_invoiceCost, 6.00f);
  EXPECT_EQ(line->m_officeCost, 7.00f);
  EXPECT_EQ(line->m_salesmanCost, 8.00f);
  EXPECT_TRUE(line->m_dealCost);
  EXPECT_EQ(line->m_dealInvoiceCost, 5.00f);
  EXPECT_EQ(line->GetSalesmanCost(true), 7.00f);
}

// The weekly quantities are counted back from the current week: a history
// three weeks old moves them three places; six or more, or no date, clears them.
TEST_F(OrderTest, WeeklyQuantitiesShiftToTheCurrentWeek) {
  struct Case {
    const char* what;
    qclock::Time date;
    int expected[6];
  } cases[] = {
      {"this week", qclock::FromLocal(2024, 6, 11), {1, 2, 3, 4, 5, 6}},
      {"three weeks back", qclock::FromLocal(2024, 5, 22), {0, 0, 0, 1, 2, 3}},
      {"six weeks back", qclock::FromLocal(2024, 5, 1), {0, 0, 0, 0, 0, 0}},
      {"ten weeks back", qclock::FromLocal(2024, 4, 1), {0, 0, 0, 0, 0, 0}},
      {"no date", qclock::kNoTime, {0, 0, 0, 0, 0, 0}},
  };
  OpenNew();
  const int row = Add(kPlain);
  for (const Case& c : cases) {
    CLineItem* line = m_doc->Rows()[static_cast<size_t>(row)].get();
    for (int i = 0; i < 6; ++i) line->m_weeklyQuantities[i] = i + 1;
    line->m_historyDate = c.date;
    line->m_priced = false;
    m_doc->GetRow(row);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(line->m_weeklyQuantities[i], c.expected[i]) << c.what << " " << i;
  }
}

// A price equal in whole cents, with the same code and flag, must not mark
// the line changed; the cost manager is told either way.
TEST_F(OrderTest, PriceEqualInCentsStoresNothing) {
  OpenNew();
  const int row = Add(kPlain);
  CLineItem before = *m_doc->GetRow(row);
  m_doc->CurrentOrder().ClearModified();
  const size_t told = m_costManager.size();
  m_doc->SetLinePrice(row, before.m_price + 0.004f, before.m_salesmanCost, before.m_officeCost, before.m_invoiceCost,
                     before.GetPriceCode(), before.m_taxable);
  EXPECT_FALSE(m_doc->CurrentOrder().Changed);
  EXPECT_EQ(m_doc->GetRow(row)->m_price, before.m_price);
  EXPECT_EQ(m_costManager.size(), told + 1);

  m_doc->SetLinePrice(row, 9.99f, before.m_salesmanCost, before.m_officeCost, before.m_invoiceCost, "MN  ",
                     before.m_taxable);
  EXPECT_TRUE(m_doc->CurrentOrder().Changed);
  COrderItem stored;
  ASSERT_TRUE(m_doc->CurrentOrder().GetItemAt(0, stored));
  EXPECT_EQ(stored.ManualPrice, 9.99f);
  EXPECT_EQ(stored.ManualPriceCode, "MN  ");
  EXPECT_EQ(m_costManager.size(), told + 2);
  EXPECT_EQ(m_costManager.back().second, 9.99f);
}

// Totals, margins and the order size over the lines on the order.
TEST_F(OrderTest, TotalsMarginsAndOrderSize) {
  OpenNew();
  const int a = Add(kPlain), b = Add(kNoFactor);
  m_doc->SetLineQuantity(a, 2);
  m_doc->SetLineQuantity(b, 3);
  for (int row : {a, b}) {
    CLineItem* line = m_doc->GetRow(row);
    line->m_price = 12.50f;
    line->m_salesmanCost = 10.00f;
    line->m_officeCost = 9.00f;
    line->m_invoiceCost = 8.00f;
    line->m_dealCost = false;
  }
  EXPECT_DOUBLE_EQ(m_doc->GetMerchandiseTotal(false), 62.50);
  EXPECT_DOUBLE_EQ(m_doc->GetSalesmanCostTotal(), 50.00);
  EXPECT_DOUBLE_EQ(m_doc->GetOfficeCostTotal(), 45.00);
  EXPECT_DOUBLE_EQ(m_doc->GetInvoiceCostTotal(), 40.00);
  EXPECT_EQ(m_doc->GetPieceCount(), 5);
  EXPECT_FLOAT_EQ(m_doc->GetGrossProfit(), 12.50f);
  // Margin on sales is the default without SLS_CONTROL.SALES_COST&.
  EXPECT_FLOAT_EQ(m_doc->GetSalesmanMargin(), 20.0f);
  EXPECT_FLOAT_EQ(m_doc->GetOfficeMargin(), 28.0f);
  // The unit of factor 0 counts for no cases.
  EXPECT_DOUBLE_EQ(m_doc->GetOrderSize(), 2.0);
  // Without tax classes: taxable extensions at the customer's 8 %.
  EXPECT_NEAR(m_doc->GetTaxTotal(), 62.50 * 0.08, 1e-9);
  EXPECT_TRUE(m_doc->GetLineTax(*m_doc->GetRow(a)) > 0.0);
  // The stored prices follow the rows only when asked to.
  m_doc->GetMerchandiseTotal(true);
  COrderItem stored;
  ASSERT_TRUE(m_doc->CurrentOrder().GetItemAt(0, stored));
  EXPECT_EQ(stored.CurrentPrice, 12.50f);
}

// With tax classes, a percentage entry goes by the extension, any other
// entry adds its amount once per line whatever the quantity.
class TaxClassTest : public OrderTest {
 protected:
  void ExtraControl() override { testdata::PutControlFlag("AR_CONTROL.TAX_CLASS&", true); }
};

TEST_F(TaxClassTest, PercentByExtensionFixedAmountOncePerLine) {
  ASSERT_TRUE(UseTaxClass());
  auto entry = [](const char* code, const char* cls) {
    CCustTax t;
    t.CustomerNumber = kCustomer;
    t.TaxCode = code;
    t.TaxClass = cls;
    t.ValueIndex = 1;
    testdata::Put<CCustTaxDB>(t);
  };
  auto table = [](const char* code, char type, float rate) {
    CTaxTable t;
    t.TaxCode = code;
    t.TaxClass = "TC";
    t.TaxType = type;
    t.Values[1] = rate;
    testdata::Put<CTaxTableDB>(t);
  };
  entry("PCT001", "01");
  entry("FIX001", "02");
  table("PCT001", 'P', 5.0f);
  table("FIX001", 'F', 0.75f);
  OpenNew();
  const int a = Add(kLimited), b = Add(kWeighed);
  m_doc->SetLineQuantity(a, 4);
  m_doc->GetRow(a)->m_price = 10.00f;
  m_doc->GetRow(a)->m_taxable = false;  // the flag does not count with tax classes
  m_doc->GetRow(b)->m_price = 2.00f;    // 1 x 2.00 x 10.5
  // 5 % of 40.00 and of 21.00, and 0.75 for each of the two lines.
  EXPECT_NEAR(m_doc->GetTaxTotal(), 2.00 + 1.05 + 1.50, 1e-6);
}

// An open order prices its lines in one session of the price library,
// which holds the pricing tables from line to line (a line then costs only
// its reads); closing the order, or the document letting go of its tables
// for whole-file work, must release them, and pricing afterwards must
// still work. (PCONT.DB, the price contracts, only the price library reads.)
TEST_F(OrderTest, PricingSessionHoldsItsTablesUntilTheOrderLetsGo) {
  OpenNew();
  ASSERT_GE(Add(kPlain), 0);
  EXPECT_EQ(RecMgrCopyFile("PCONT.DB", "held.db"), recmgr::kFileInUse);
  m_doc->CloseTables();
  EXPECT_EQ(RecMgrCopyFile("PCONT.DB", "free.db"), recmgr::kOk);
  const int row = Add(kWeighed);
  ASSERT_GE(row, 0);
  EXPECT_GT(m_doc->GetRow(row)->m_price, 0.0f);
  EXPECT_EQ(RecMgrCopyFile("PCONT.DB", "held.db"), recmgr::kFileInUse);
  m_doc->CloseOrder();
  EXPECT_EQ(RecMgrCopyFile("PCONT.DB", "closed.db"), recmgr::kOk);
}
