/*
 * Checks the commission of a whole order: which cost gives the margin, which bracket that margin
 * selects, and which size column supplies the rate. Brackets are chosen differently here than for
 * a single line: margin 25 pays the 20 bracket's 2 % on an order but the 30 bracket's 3 % on a
 * line. Tests that need other tables, or none, make a folder of their own and run inside it,
 * because the tables are read from the current directory.
 */
#include <filesystem>

#include "fixture.h"

namespace {

using OrderCommission = CommissionTest;

CommissionOrder Order(float sales, float salesmanCost, float officeCost = 0, float invoiceCost = 0) {
  CommissionOrder o{};
  o.SalesmanCost = salesmanCost;
  o.OfficeCost = officeCost;
  o.InvoiceCost = invoiceCost;
  o.SalesTotal = sales;
  o.OrderSize = 12345;  // not read
  o.CommissionAmount = 99;
  return o;
}

}  // namespace

// The order's bracket is the one with the highest key at or below its margin.
TEST_F(OrderCommission, TableOfCases) {
  // MARGSIZE with sales 1000 and cost 600 has margin 40, so bracket 30. Its 400 margin dollars lie
  // below size key 500, so column 2 applies at 3 + 1 = 4 %: 40 on sales, 16 on margin dollars. The
  // cost-type rows give three different costs, so that a wrong choice changes the bracket: 950,
  // 800 and 600 make margins 5, 20 and 40.
  struct Case {
    const char* what;
    const char* tableType;
    bool salesMargin;
    const char* costType;
    CommissionOrder order;
    float expected;
  } cases[] = {
      {"margin 5, below every key", "MARGIN", true, "S", Order(1000, 950), 0},
      {"margin 10, exactly on a key: that bracket", "MARGIN", true, "S", Order(1000, 900), 1000 * 0.01f},
      {"margin 25, between keys: the lower one", "MARGIN", true, "S", Order(1000, 750), 1000 * 0.02f},
      {"margin 40, above the last key", "MARGIN", true, "S", Order(1000, 600), 1000 * 0.03f},
      {"paid on margin dollars", "MARGIN", false, "S", Order(1000, 600), 400 * 0.03f},
      {"no sales: margin 0, below every key", "MARGIN", true, "S", Order(0, 0), 0},
      {"empty table type works as MARGIN", "", true, "S", Order(1000, 750), 1000 * 0.02f},
      {"trailing blanks and lower case", "margin  ", true, "S", Order(1000, 750), 1000 * 0.02f},
      {"product-line table: no order commission", "PRODLINE", true, "S", Order(1000, 750), 0},
      {"unknown table type", "OTHER", true, "S", Order(1000, 750), 0},
      {"office cost", "MARGIN", true, "O", Order(1000, 950, 800, 600), 1000 * 0.02f},
      {"invoice cost", "MARGIN", true, "I", Order(1000, 950, 800, 600), 1000 * 0.03f},
      {"any other cost type is the salesman cost", "MARGIN", true, "X", Order(1000, 750, 800, 600), 1000 * 0.02f},
      // Size tables: the column of the first size key above the size (or the
      // last one), the rate of that column in the order's bracket.
      {"MARGSIZE: margin dollars 400 in column 2", "MARGSIZE", true, "S", Order(1000, 600),
       1000 * fixture::ColumnRate(3, 1) / 100},
      {"MARGSIZE on margin dollars", "MARGSIZE", false, "S", Order(1000, 600), 400 * fixture::ColumnRate(3, 1) / 100},
      {"ORDSIZE: sales 50 below every key, column 1", "ORDSIZE", true, "S", Order(50, 30),
       50 * fixture::ColumnRate(3, 0) / 100},
      {"ORDSIZE: sales 500 exactly on a key, the next column", "ORDSIZE", true, "S", Order(500, 300),
       500 * fixture::ColumnRate(3, 2) / 100},
      {"ORDSIZE: sales above the last key, the last column", "ORDSIZE", true, "S", Order(2000, 1200),
       2000 * fixture::ColumnRate(3, 2) / 100},
      {"ORDSIZE in the 20 % bracket", "ORDSIZE", true, "S", Order(200, 150), 200 * fixture::ColumnRate(2, 1) / 100},
      {"a size table below every bracket", "ORDSIZE", true, "S", Order(1000, 950), 0},
  };
  for (Case& c : cases) {
    // Sets all four parameters, so nothing carries over from the row before.
    Use(c.tableType, c.salesMargin, c.costType);
    m_app.OrderCommission(c.order);
    EXPECT_FLOAT_EQ(c.order.CommissionAmount, c.expected) << c.what;
    // The size tables go by sales or margin dollars, so this field must come back unchanged.
    EXPECT_EQ(c.order.OrderSize, 12345) << c.what;
  }
}

// Column numbers outside 1 to 20 are held to the first and the last column;
// without COMMSIZE.DB the first column applies.
TEST_F(OrderCommission, ColumnNumbersAreClamped) {
  struct Case {
    int column;
    // Zero-based position in the column rates. INT32_MIN is among the cases because subtracting
    // one from it before clamping would overflow.
    int index;
  } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {7, 6}, {20, 19}, {21, 19}, {25, 19}, {INT32_MIN, 0}, {INT32_MAX, 19}};
  for (const Case& c : cases) {
    // A folder for each column number keeps the tables of one case away from the next.
    const auto folder = Dir() / ("column" + std::to_string(c.column));
    std::filesystem::create_directory(folder);
    fixture::InFolder(folder, [&] {
      fixture::WriteBrackets({{10, 1}, {30, 3}});
      // Sales of 500 lie below this single key, so its column number is the one used.
      fixture::WriteSizes({{1000, c.column}});
      Use("ORDSIZE");
      // Margin 40 selects the 30 bracket, where index 0 pays 3.5 % (17.5) and index 19 pays 13 %
      // (65), so a wrong column shows in the amount.
      CommissionOrder o = Order(500, 300);
      m_app.OrderCommission(o);
      EXPECT_FLOAT_EQ(o.CommissionAmount, 500 * fixture::ColumnRate(3, c.index) / 100) << c.column;
    });
  }

  std::filesystem::create_directory(Dir() / "nosizes");
  fixture::InFolder(Dir() / "nosizes", [&] {
    fixture::WriteBrackets({{10, 1}, {30, 3}});
    Use("MARGSIZE");
    CommissionOrder o = Order(500, 300);
    m_app.OrderCommission(o);
    EXPECT_FLOAT_EQ(o.CommissionAmount, 500 * fixture::ColumnRate(3, 0) / 100);
  });
}

// With no bracket there is no rate, and the 99 set by Order must be replaced by zero rather than
// left standing.
TEST_F(OrderCommission, MissingBracketTableGivesZero) {
  std::filesystem::create_directory(Dir() / "empty");
  fixture::InFolder(Dir() / "empty", [&] {
    Use("MARGIN");
    CommissionOrder o = Order(1000, 600);
    m_app.OrderCommission(o);
    EXPECT_EQ(o.CommissionAmount, 0);
  });
}
