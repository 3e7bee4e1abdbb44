// Pricing sessions: one customer's lines priced with the tables kept open,
// exactly as when each line opens its own, and every line seeing what the
// tables hold when it is priced.
#include <gtest/gtest.h>

#include <cstring>

#include "price.h"
#include "pricesession.h"
#include "scenario.h"
#include "settings.h"
#include "tamsel.h"

namespace {

using namespace scenario;

int OpenTables() { return pricing::SessionTables().OpenTables(); }

TEST_F(PriceScenario, InASessionEveryRowGivesItsPriceAndMethodCode) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(BeginPricingSession(row.customer), 0);
    // Twice: the second line reads from the tables the first one opened,
    // and its calls (the deviated costs first, as an order line asks them)
    // share their records.
    for (int line = 0; line < 2; ++line) {
      if (line == 1) BeginPricedLine();
      PriceRequest r = Request(row.customer, row.item, row.lastMarginWanted);
      if (line == 1) {
        DeviatedCostRecord dev{};
        std::memcpy(dev.CustomerNumber, r.CustomerNumber, sizeof dev.CustomerNumber - 1);
        std::memcpy(dev.ItemNumber, r.ItemNumber, sizeof dev.ItemNumber - 1);
        std::memcpy(dev.UnitCode, r.UnitCode, sizeof dev.UnitCode - 1);
        ASSERT_EQ(GetDeviatedCostData(&dev), 0);
      }
      ASSERT_EQ(DefaultPrice(&r), 0);
      if (line == 1) EndPricedLine();
      EXPECT_NEAR(r.FinalPrice, row.price, 0.001f);
      EXPECT_STREQ(r.MethodCode, row.code);
    }
    EXPECT_TRUE(pricing::InSession());
    EXPECT_GT(OpenTables(), 0);
  }
  EndPricingSession();
  EXPECT_FALSE(pricing::InSession());
  EXPECT_EQ(OpenTables(), 0);
}

TEST_F(PriceScenario, WithoutASessionNoTableStaysOpen) {
  PriceRequest r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FALSE(pricing::InSession());
  EXPECT_EQ(OpenTables(), 0);
}

TEST_F(PriceScenario, AnotherCustomersPriceOrAReloadEndsTheSession) {
  ASSERT_EQ(BeginPricingSession(kChainCustomer), 0);
  PriceRequest r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  ASSERT_GT(OpenTables(), 0);

  // The same customer, written another way, stays in the session.
  ASSERT_EQ(BeginPricingSession("100001"), 0);
  EXPECT_TRUE(pricing::InSession());

  r = Request(kMarketCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 14.00f);  // priced for that customer
  EXPECT_FALSE(pricing::InSession());
  EXPECT_EQ(OpenTables(), 0);

  ASSERT_EQ(BeginPricingSession(kChainCustomer), 0);
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  ReloadSystemParameters();
  EXPECT_FALSE(pricing::InSession());
  EXPECT_EQ(OpenTables(), 0);

  // Another profile made active, before any reload.
  ASSERT_EQ(BeginPricingSession(kChainCustomer), 0);
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  settings::WriteProfileInt(Section(2), "Enabled", 1);
  settings::WriteProfileString(Section(2) + "Directories", "DatabaseDir", CString::FromQString(Folder(2)));
  ASSERT_EQ(ChangeProfileLocation(Section(2)), 0);
  r = Request(kChainCustomer, kPlain);
  EXPECT_EQ(DefaultPrice(&r), -1);  // the new profile's folder holds no item unit
  EXPECT_FALSE(pricing::InSession());
  EXPECT_EQ(OpenTables(), 0);

  EXPECT_EQ(BeginPricingSession(nullptr), -1);
  EXPECT_FALSE(pricing::InSession());
  EndPricingSession();  // none open: nothing happens
}

// A line priced in a session reads what the tables hold then: a change
// written between two lines (as another program would) is priced.
TEST_F(PriceScenario, ASessionSeesChangesBetweenLines) {
  ASSERT_EQ(BeginPricingSession(kChainCustomer), 0);
  PriceRequest r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 13.33f);

  {
    CItemUnitDB units;
    ASSERT_EQ(units.Open(), 0);
    CItemUnit unit;
    ASSERT_EQ(units.GetRecord(unit, kPlain, kUnit), 0);
    unit.SalesCost = 20.00f;
    ASSERT_EQ(units.UpdateRecord(unit), 0);
  }
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 26.67f);  // the margin of 25 over the new sales cost
  EXPECT_STREQ(r.MethodCode, "P2  ");
  EndPricingSession();
}

// The calls of one priced line share what the first read; the next line
// reads again.
TEST_F(PriceScenario, APricedLineReadsItsRecordsOnce) {
  const auto setSalesCost = [](float cost) {
    CItemUnitDB units;
    ASSERT_EQ(units.Open(), 0);
    CItemUnit unit;
    ASSERT_EQ(units.GetRecord(unit, kPlain, kUnit), 0);
    unit.SalesCost = cost;
    ASSERT_EQ(units.UpdateRecord(unit), 0);
  };
  ASSERT_EQ(BeginPricingSession(kChainCustomer), 0);
  BeginPricedLine();
  PriceRequest r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 13.33f);
  setSalesCost(20.00f);
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 13.33f);  // the same line: the unit as first read
  EndPricedLine();
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 26.67f);

  // The session's end ends the line.
  BeginPricedLine();
  ASSERT_EQ(DefaultPrice(&r), 0);
  EndPricingSession();
  setSalesCost(10.00f);
  ASSERT_EQ(BeginPricingSession(kChainCustomer), 0);
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  setSalesCost(20.00f);
  r = Request(kChainCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_FLOAT_EQ(r.FinalPrice, 26.67f);
  EndPricingSession();
}

}  // namespace
