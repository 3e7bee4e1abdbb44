#include <cmath>
#include <filesystem>
#include <vector>

#include "fixture.h"

namespace {

using CommissionMatrixTest = CommissionTest;

CommissionOrder Order(float sales, float cost) {
  CommissionOrder o{};
  o.SalesmanCost = cost;
  o.SalesTotal = sales;
  o.CommissionAmount = 99;
  return o;
}

struct Expected {
  std::vector<float> brackets;  // the used brackets' keys
  std::vector<float> columns;   // the used columns' lower bounds
  float cells[9];               // index bracket + 3 * column
};

void ExpectMatrix(const CommissionMatrix& m, const Expected& e, const char* what) {
  SCOPED_TRACE(what);
  for (int b = 0; b < 3; ++b) {
    const bool used = b < static_cast<int>(e.brackets.size());
    EXPECT_EQ(m.BracketUsed[b], used ? 1 : 0) << "bracket " << b;
    EXPECT_FLOAT_EQ(m.BracketMargin[b], used ? e.brackets[static_cast<size_t>(b)] : 0) << "bracket " << b;
  }
  for (int c = 0; c < 3; ++c) {
    const bool used = c < static_cast<int>(e.columns.size());
    EXPECT_EQ(m.ColumnUsed[c], used ? 1 : 0) << "column " << c;
    EXPECT_FLOAT_EQ(m.ColumnSize[c], used ? e.columns[static_cast<size_t>(c)] : 0) << "column " << c;
  }
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.CellCommission[i], e.cells[i], 1e-3) << "cell " << i;
}

// The sales that reach a margin with a cost.
float SalesAt(float cost, float margin) { return cost / (1 - margin / 100); }

}  // namespace

TEST_F(CommissionMatrixTest, TableOfCases) {
  const float c30 = SalesAt(750, 30);
  struct Case {
    const char* what;
    const char* tableType;
    bool salesMargin;
    CommissionOrder order;
    Expected expected;
    float size;
    char sizeIsSales;
  } cases[] = {
      {"margin below every key: no bracket", "MARGIN", true, Order(1000, 950), {{}, {}, {}}, 0, 0},
      {"margin exactly on a key: that bracket and the two above",
       "MARGIN",
       true,
       Order(1000, 900),
       {{10, 20, 30},
        {},
        {10, SalesAt(900, 20) * 0.02f, SalesAt(900, 30) * 0.03f, 10, SalesAt(900, 20) * 0.02f,
         SalesAt(900, 30) * 0.03f, 10, SalesAt(900, 20) * 0.02f, SalesAt(900, 30) * 0.03f}},
       0,
       0},
      {"margin between keys: two brackets, the same in every column",
       "MARGIN",
       true,
       Order(1000, 750),
       {{20, 30}, {}, {20, c30 * 0.03f, 0, 20, c30 * 0.03f, 0, 20, c30 * 0.03f, 0}},
       0,
       0},
      {"margin above the last key: one bracket", "", false, Order(1000, 600), {{30}, {}, {12, 0, 0, 12, 0, 0, 12, 0, 0}},
       0, 0},
      {"product-line table: brackets without rates", "PRODLINE", true, Order(1000, 750), {{20, 30}, {}, {}}, 0, 0},
      // Margin dollars 250 fall in the column ending at 500 (which begins at
      // 100); the next column begins at 500, and there is no third.
      {"MARGSIZE",
       "MARGSIZE",
       true,
       Order(1000, 750),
       {{20, 30},
        {100, 500},
        {1000 * fixture::ColumnRate(2, 1) / 100, c30 * fixture::ColumnRate(3, 1) / 100, 0,
         2000 * fixture::ColumnRate(2, 2) / 100, 2 * c30 * fixture::ColumnRate(3, 2) / 100, 0, 0, 0, 0}},
       250,
       0},
      {"MARGSIZE on margin dollars",
       "MARGSIZE",
       false,
       Order(1000, 750),
       {{20, 30},
        {100, 500},
        {250 * fixture::ColumnRate(2, 1) / 100, (c30 - 750) * fixture::ColumnRate(3, 1) / 100, 0,
         500 * fixture::ColumnRate(2, 2) / 100, 2 * (c30 - 750) * fixture::ColumnRate(3, 2) / 100, 0, 0, 0, 0}},
       250,
       0},
      // Above every size key: the last column only, beginning where the one
      // before it ends.
      {"MARGSIZE above the last size key", "MARGSIZE", true, Order(5000, 2000),
       {{30}, {500}, {5000 * fixture::ColumnRate(3, 2) / 100, 0, 0, 0, 0, 0, 0, 0, 0}}, 3000, 0},
      // Sales 50 fall in the first column, which has no column before it.
      {"ORDSIZE in the first column",
       "ORDSIZE",
       true,
       Order(50, 30),
       {{30},
        {100, 100, 500},
        {50 * fixture::ColumnRate(3, 0) / 100, 0, 0, 100 * fixture::ColumnRate(3, 1) / 100, 0, 0,
         500 * fixture::ColumnRate(3, 2) / 100, 0, 0}},
       50,
       1},
      {"ORDSIZE below every bracket", "ORDSIZE", true, Order(1000, 950), {{}, {500}, {}}, 1000, 1},
  };
  for (Case& c : cases) {
    Use(c.tableType, c.salesMargin);
    CommissionOrder order = c.order;
    CommissionMatrix m;
    std::memset(&m, 0x5a, sizeof m);
    m_app.OrderCommissionMatrix(order, m);
    ExpectMatrix(m, c.expected, c.what);
    const bool sizeTable = std::string(c.tableType).find("SIZE") != std::string::npos;
    EXPECT_EQ(m.SizeColumns, sizeTable ? 1 : 0) << c.what;
    EXPECT_FLOAT_EQ(m.SizeValue, c.size) << c.what;
    EXPECT_EQ(m.SizeIsSales, c.sizeIsSales) << c.what;
    const float margin = (c.order.SalesTotal - c.order.SalesmanCost) * 100 / c.order.SalesTotal;
    EXPECT_FLOAT_EQ(m.OrderMargin, margin) << c.what;
    EXPECT_EQ(order.CommissionAmount, 0) << c.what;

    // The first cell is the order's own commission.
    CommissionOrder alone = c.order;
    m_app.OrderCommission(alone);
    EXPECT_FLOAT_EQ(m.CellCommission[0], alone.CommissionAmount) << c.what;
  }
}

// Every byte is written, padding included: a buffer full of garbage comes
// back all zero when there is nothing to show.
TEST_F(CommissionMatrixTest, LineInvoiceGivesAnEmptyMatrix) {
  Use("MARGIN", true, "S", true);
  CommissionOrder order = Order(1000, 750);
  CommissionMatrix m;
  std::memset(&m, 0x5a, sizeof m);
  m_app.OrderCommissionMatrix(order, m);
  CommissionMatrix zeroBytes;
  std::memset(&zeroBytes, 0, sizeof zeroBytes);
  EXPECT_EQ(std::memcmp(&m, &zeroBytes, sizeof m), 0);
  EXPECT_EQ(order.CommissionAmount, 0);
}

// A column number outside 1 to 20 in the matrix takes the first or the last
// column's rate, as the order commission does.
TEST_F(CommissionMatrixTest, ColumnNumbersAreClamped) {
  std::filesystem::create_directory(Dir() / "clamp");
  fixture::InFolder(Dir() / "clamp", [&] {
    fixture::WriteBrackets({{30, 3}});
    fixture::WriteSizes({{100, -2}, {500, 40}});
    Use("ORDSIZE");
    CommissionOrder order = Order(50, 30);
    CommissionMatrix m;
    m_app.OrderCommissionMatrix(order, m);
    EXPECT_FLOAT_EQ(m.CellCommission[0], 50 * fixture::ColumnRate(3, 0) / 100);
    EXPECT_FLOAT_EQ(m.CellCommission[3], 100 * fixture::ColumnRate(3, 19) / 100);  // factor 100 / 50
  });
}

// A bracket keyed 100 % cannot be reached by any finite sales: its cells keep
// the order's own sales instead of dividing by zero. An order sold at cost
// earns nothing on margin dollars in its own bracket.
TEST_F(CommissionMatrixTest, BracketOfOneHundredPercentStaysFinite) {
  std::filesystem::create_directory(Dir() / "full");
  fixture::InFolder(Dir() / "full", [&] {
    fixture::WriteBrackets({{0, 1}, {50, 5}, {100, 10}});
    for (bool salesMargin : {true, false}) {
      for (float cost : {1000.0f, 0.0f}) {
        Use("MARGIN", salesMargin);
        CommissionOrder order = Order(1000, cost);
        CommissionMatrix m;
        m_app.OrderCommissionMatrix(order, m);
        SCOPED_TRACE(testing::Message() << "sales margin " << salesMargin << ", cost " << cost);
        for (float cell : m.CellCommission) EXPECT_TRUE(std::isfinite(cell));
        if (cost == 0) {
          // Already at 100 %: the order's own bracket is the last one.
          EXPECT_EQ(m.BracketUsed[0] + m.BracketUsed[1] + m.BracketUsed[2], 1);
          EXPECT_FLOAT_EQ(m.CellCommission[0], 1000 * 0.10f);
          continue;
        }
        ASSERT_EQ(m.BracketUsed[2], 1);
        EXPECT_FLOAT_EQ(m.CellCommission[0], salesMargin ? 1000 * 0.01f : 0);
        EXPECT_FLOAT_EQ(m.CellCommission[1], salesMargin ? 2000 * 0.05f : 1000 * 0.05f);
        EXPECT_FLOAT_EQ(m.CellCommission[2], salesMargin ? 1000 * 0.10f : 0);
      }
    }
  });
}

// The matrix states the order's own margin and size whatever the tables
// hold: without a bracket table, or with a table that has no size columns,
// they came back as 0 ("based off of a 0.00 margin and 0.00 order size")
// while the order's summary showed its margin and the header its size.
TEST_F(CommissionMatrixTest, OrderMarginAndSizeAreTheOrdersOwnWithOrWithoutTables) {
  std::filesystem::create_directory(Dir() / "empty");
  struct Case {
    const char* what;
    const char* tableType;
    bool tables;
    float size;
    char sizeIsSales;
  } cases[] = {
      {"margin table", "MARGIN", true, 94, 0},
      {"no table type", "", true, 94, 0},
      {"margin table missing", "MARGIN", false, 94, 0},
      {"order-size table missing: the sales", "ORDSIZE", false, 1000, 1},
      {"margin-size table missing: the margin dollars", "MARGSIZE", false, 250, 0},
  };
  for (const Case& c : cases) {
    auto run = [&] {
      Use(c.tableType);
      CommissionOrder order = Order(1000, 750);
      order.OrderSize = 94;
      CommissionMatrix m;
      std::memset(&m, 0x5a, sizeof m);
      m_app.OrderCommissionMatrix(order, m);
      EXPECT_FLOAT_EQ(m.OrderMargin, 25) << c.what;
      EXPECT_FLOAT_EQ(m.SizeValue, c.size) << c.what;
      EXPECT_EQ(m.SizeIsSales, c.sizeIsSales) << c.what;
      if (!c.tables) {
        EXPECT_EQ(m.BracketUsed[0], 0) << c.what;
      }
    };
    if (c.tables)
      run();
    else
      fixture::InFolder(Dir() / "empty", run);
  }
}
