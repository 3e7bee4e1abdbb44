// The price columns: the stored values and what each column's rule prices,
// over a pricing library that the test answers for.
#include "pricecolumns.h"

#include <gtest/gtest.h>

#include <cstring>

#include "booktables.h"
#include "scratchtest.h"
#include "settings.h"

using namespace pricebook;

namespace {
const CString kProfile = "Profiles\\ID0\\";

void Store(std::initializer_list<const char*> values) {
  int n = 1;
  for (const char* v : values) settings::WriteProfileString(PriceBookSection(kProfile), ColumnEntry(n++), v);
}
}  // namespace

// A value is its letter (either case), a blank and its text from the third
// character on; a markup must be a number as a whole. An unknown letter and a
// markup that is no number make no column.
TEST(PriceColumnCodec, ReadsTheStoredValues) {
  struct Case {
    const char* value;
    bool column;
    char kind;
    const char* text;
    double markup;
  } cases[] = {
      {"D 0.000000", true, 'D', "0.000000", 0.0},
      {"B P1  ", true, 'B', "P1  ", 0.0},
      {"B P1", true, 'B', "P1  ", 0.0},  // padded to four
      {"b ", true, 'B', "    ", 0.0},
      {"c 5", true, 'C', "5   ", 5.0},
      {"P -12.5", true, 'P', "-12.5", -12.5},
      {"M  20 ", true, 'M', " 20 ", 20.0},
      {"M +20", true, 'M', "+20 ", 20.0},
      {"", false, 0, "", 0.0},
      {"X 5", false, 0, "", 0.0},
      {"A 5", false, 0, "", 0.0},
      {"C abc", false, 0, "", 0.0},
      {"C 5abc", false, 0, "", 0.0},
      {"C 5,5", false, 0, "", 0.0},
      {"C", false, 0, "", 0.0},
      {"D", false, 0, "", 0.0},
      {"P 1e999", false, 0, "", 0.0},
      {"M nan", false, 0, "", 0.0},
  };
  for (const Case& c : cases) {
    PriceColumn got;
    ASSERT_EQ(ParsePriceColumn(c.value, got), c.column) << c.value;
    if (!c.column) continue;
    EXPECT_EQ(got.kind, c.kind) << c.value;
    EXPECT_EQ(got.text, c.text) << c.value;
    EXPECT_EQ(got.markup, c.markup) << c.value;
  }
  EXPECT_EQ(FormatPriceColumn('D', 0.0), "D 0.000000");
  EXPECT_EQ(FormatPriceColumn('M', 20.0f), "M 20.000000");
  EXPECT_EQ(FormatPriceColumn('B', 0.0, "P1  "), "B P1  ");
}

class PriceColumnSettings : public testsupport::ScratchTest {};

// Columns are numbered by the values that are set: an empty (or unreadable)
// value moves the next one up. None set, or a user who may see no costs,
// gives the one default-price column.
TEST_F(PriceColumnSettings, EmptyValuesMoveTheNextColumnUp) {
  EXPECT_TRUE(ReadPriceColumns(kProfile).empty());
  const std::vector<PriceColumn> one{{'D', "    ", 0.0}};
  EXPECT_EQ(ShownPriceColumns(2, kProfile), one);

  Store({"", "c 5", "X 1", "B P1  "});
  const std::vector<PriceColumn> stored = ReadPriceColumns(kProfile);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].kind, 'C');
  EXPECT_EQ(stored[1].kind, 'B');
  EXPECT_EQ(ShownPriceColumns(1, kProfile), stored);
  EXPECT_EQ(ShownPriceColumns(0, kProfile), one);
}

class ColumnPricing : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    m_item = booktest::Item("ITEM1");
    m_item.Flag224 = true;
    m_item.UseAlternateCost = true;
    m_unit = booktest::Unit("ITEM1", "CS", 10.0f);
    m_unit.PricingKey = "PK02";
  }
  float Price(const PriceColumn& column, const CString& customer, const CVelocity* history = nullptr) {
    return ComputeColumnPrice(m_fake.Library(), history, m_item, m_unit, customer, column);
  }

  booktest::FakePrices m_fake;
  CItem m_item;
  CItemUnit m_unit;
};

// 'D' asks the pricing rules only with a customer; the customer's history
// line goes into the request; a failed call, and a sequence that found no
// price (-1.0), show nothing rather than a price of -1.00.
TEST_F(ColumnPricing, DefaultPriceNeedsACustomerAndTakesItsHistory) {
  const PriceColumn d{'D', "0.000000", 0.0};
  EXPECT_EQ(Price(d, ""), 0.0f);
  EXPECT_TRUE(m_fake.defaultAsked.empty());

  EXPECT_EQ(Price(d, "100101"), 12.5f);
  ASSERT_EQ(m_fake.defaultAsked.size(), 1u);
  PriceRequest r = m_fake.defaultAsked[0];
  EXPECT_STREQ(r.ItemNumber, "ITEM1       ");
  EXPECT_STREQ(r.UnitCode, "CS ");
  EXPECT_STREQ(r.CustomerNumber, "100101");
  EXPECT_EQ(r.LastMarginWanted, 0);
  EXPECT_EQ(r.TaxableForR, 1);
  EXPECT_EQ(r.UseAlternateCost, 1);
  EXPECT_EQ(r.SalesCost, 10.0f);
  const CItemUnit* unitObject = r.ItemUnit;  // a packed field: read before it is compared
  EXPECT_EQ(unitObject, &m_unit);

  CVelocity history;
  history.Price = 14.0f;
  history.SalesmanCost = 9.0f;
  EXPECT_EQ(Price(d, "100101", &history), 12.5f);
  r = m_fake.defaultAsked.back();
  EXPECT_EQ(r.LastMarginWanted, 1);
  EXPECT_EQ(r.LastPrice, 14.0f);
  EXPECT_EQ(r.LastCost, 9.0f);

  m_fake.defaultAnswer = -1.0f;
  EXPECT_EQ(Price(d, "100101"), 0.0f);
  m_fake.defaultResult = -1;
  m_fake.defaultAnswer = 99.0f;
  EXPECT_EQ(Price(d, "100101"), 0.0f);
}

// 'B' asks the matrix at the column's code, with the customer's deviated
// costs when there is a customer; only a found price counts.
TEST_F(ColumnPricing, MatrixPriceIsThePriceCodesWhenFound) {
  const PriceColumn b{'B', "P1  ", 0.0};
  EXPECT_EQ(Price(b, "100101"), 11.25f);
  ASSERT_EQ(m_fake.matrixAsked.size(), 1u);
  EXPECT_STREQ(m_fake.matrixAsked[0].PriceCode, "P1  ");
  EXPECT_STREQ(m_fake.matrixAsked[0].ItemNumber, "ITEM1       ");
  EXPECT_EQ(m_fake.matrixAsked[0].UseAlternateCost, 1);
  const CItemUnit* unitObject = m_fake.matrixAsked[0].ItemUnit;
  EXPECT_EQ(unitObject, &m_unit);
  ASSERT_EQ(m_fake.devCostAsked.size(), 1u);
  EXPECT_STREQ(m_fake.devCostAsked[0].CustomerNumber, "100101");
  EXPECT_EQ(m_fake.matrixDevCosts[0].Found, 1);  // the filled record went on

  EXPECT_EQ(Price(b, ""), 11.25f);
  EXPECT_EQ(m_fake.devCostAsked.size(), 1u);  // no customer: no deviated costs
  EXPECT_EQ(m_fake.matrixDevCosts[1].Found, 0);

  m_fake.matrixFound = false;
  EXPECT_EQ(Price(b, "100101"), 0.0f);
  m_fake.matrixFound = true;
  m_fake.matrixResult = -1;
  EXPECT_EQ(Price(b, "100101"), 0.0f);
}

// Cost plus, percent and margin on a salesman cost of 10. A margin of 100
// percent or more has no price: it shows 9999.99 (above 100 the divisor
// turns negative and would give a negative price).
TEST_F(ColumnPricing, CostRulesAndTheMarginLimit) {
  struct Case {
    char kind;
    double markup;
    float price;
  } cases[] = {
      {'C', 20, 30.0f},     {'C', 100, 110.0f},      {'C', 150, 160.0f}, {'P', 20, 12.0f},
      {'P', 100, 20.0f},    {'P', 150, 25.0f},       {'M', 20, 12.5f},   {'M', 100, 9999.99f},
      {'M', 150, 9999.99f}, {'M', 99.99, 100000.0f}, {'M', -25, 8.0f},
  };
  for (const Case& c : cases) {
    const float price = Price(PriceColumn{c.kind, "x", c.markup}, "");
    EXPECT_FLOAT_EQ(price, c.price) << c.kind << " " << c.markup;
  }
  EXPECT_TRUE(m_fake.defaultAsked.empty());
  EXPECT_TRUE(m_fake.matrixAsked.empty());
}
