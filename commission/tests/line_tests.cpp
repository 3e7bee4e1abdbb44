/*
 * Checks the commission of a single order line against the fixture's small tables. The calculation
 * is called directly on the fixture's own instance, so neither the exports nor CONTROL.DB take
 * part. Use sets the parameters, Line builds the record, and the test compares the amount written
 * back into it. The tables are found through the current directory, which the last test switches
 * to an empty folder for a while.
 */
#include <filesystem>

#include "fixture.h"

namespace {

using LineCommission = CommissionTest;

CommissionLine Line(float quantity, float price, float cost, const char* productLine = "AB", bool byWeight = false,
                    float weight = 0) {
  CommissionLine l{};
  l.Quantity = quantity;
  l.UnitPrice = price;
  l.UnitCost = cost;
  l.UnitWeight = weight;
  l.ByWeight = byWeight ? 1 : 0;
  // The field has three bytes, so a longer code is cut to two characters and the terminating zero.
  std::snprintf(l.ProductLine, sizeof l.ProductLine, "%s", productLine);
  l.CommissionAmount = 99;  // must be overwritten
  return l;
}

}  // namespace

// The margin table pays the rate of the first bracket strictly above the
// line's margin, or of the last bracket when the margin is above them all.
TEST_F(LineCommission, TableOfCases) {
  // In the by-weight row 2 x 1.5 = 3 units sell for 30 and cost 27; margin 10 moves on to the 20
  // bracket, and 2 % of 30 is 0.6. The price 0 row expects a negative amount: 1 % of (0 - 10) is
  // -0.1.
  struct Case {
    const char* what;
    const char* tableType;
    bool salesMargin;
    CommissionLine line;
    float expected;
  } cases[] = {
      {"margin 5, below every key: the first bracket", "MARGIN", true, Line(2, 10, 9.5f), 20 * 0.01f},
      {"margin 10, exactly on a key: the next bracket", "MARGIN", true, Line(2, 10, 9), 20 * 0.02f},
      {"margin 25, between keys", "MARGIN", true, Line(2, 10, 7.5f), 20 * 0.03f},
      {"margin 40, above the last key: the last bracket", "MARGIN", true, Line(2, 10, 6), 20 * 0.03f},
      {"paid on margin dollars", "MARGIN", false, Line(2, 10, 6), (20 - 12) * 0.03f},
      {"price 0: margin 0, the first bracket", "MARGIN", false, Line(2, 0, 5), (0 - 10) * 0.01f},
      {"lower-case table type", "margin", true, Line(2, 10, 6), 20 * 0.03f},
      {"by weight: quantity times unit weight", "MARGIN", true, Line(2, 10, 9, "AB", true, 1.5f), 30 * 0.02f},
      {"weight ignored without the flag", "MARGIN", true, Line(2, 10, 9, "AB", false, 1.5f), 20 * 0.02f},
      {"product line", "PRODLINE", true, Line(2, 10, 9, "AB"), 20 * 0.04f},
      {"product line in lower case", "PRODLINE", false, Line(2, 10, 9, "cd"), (20 - 18) * 0.025f},
      {"product line without a rate", "PRODLINE", true, Line(2, 10, 9, "ZZ"), 0},
      {"empty table type: no line commission", "", true, Line(2, 10, 6), 0},
      {"a size table: no line commission", "ORDSIZE", true, Line(2, 10, 6), 0},
      {"a table type with a trailing blank is not the margin table", "MARGIN ", true, Line(2, 10, 6), 0},
  };
  for (Case& c : cases) {
    Use(c.tableType, c.salesMargin);
    m_app.LineCommission(c.line);
    EXPECT_FLOAT_EQ(c.line.CommissionAmount, c.expected) << c.what;
  }
}

// A product line code filling all three bytes of its field is read as its
// first two characters.
TEST_F(LineCommission, ProductLineReadsTwoCharacters) {
  Use("PRODLINE");
  CommissionLine l = Line(1, 100, 50);
  // Overwrites the terminating zero, so the field no longer ends like a C string; AB's 4 % of 100
  // must still come out.
  std::memcpy(l.ProductLine, "ABX", 3);
  m_app.LineCommission(l);
  EXPECT_FLOAT_EQ(l.CommissionAmount, 4);
}

TEST_F(LineCommission, MissingTablesGiveZero) {
  std::filesystem::create_directory(Dir() / "empty");
  fixture::InFolder(Dir() / "empty", [&] {
    for (const char* type : {"MARGIN", "PRODLINE"}) {
      Use(type);
      // The amount starts at 99, so a zero afterwards proves it was written even though no table
      // could be opened.
      CommissionLine l = Line(2, 10, 6);
      m_app.LineCommission(l);
      EXPECT_EQ(l.CommissionAmount, 0) << type;
    }
  });
}
