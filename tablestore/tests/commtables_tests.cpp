/*
 * Checks three commission tables: their imported lines against exact record bytes, their bracket
 * lookups over float keys, and the messages they give when an operation fails. Most tests create a
 * table, import or insert a few records, and then read them by key or walk on from the last
 * lookup. That walk depends on the position the lookup left behind, so the order of the calls
 * matters. A missing key on delete counts as success throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "commtables.h"
#include "testdb.h"

namespace {
using CommTables = DbFolderTest;

// 22 numbers of 11 columns and a newline, 243 characters. Column k holds k times columnStep, so
// with 0.5 the last one is 9.5, and two swapped columns would show.
std::string CommissionLine(double margin, double base, double columnStep) {
  std::string line = N(margin, 11, 2);
  for (int k = 0; k < 20; ++k) line += N(k * columnStep, 11, 2);
  return line + N(base, 11, 2) + "\n";
}

// One string may hold several lines run together; the import splits them itself.
std::vector<std::string> ImportLines(CBtrieveDB& t, int tableNumber, const std::string& lines) {
  return ImportSection(t, tableNumber, 0x404, {lines});
}
}  // namespace

TEST_F(CommTables, ImportedLinesGiveTheFileLayout) {
  Rec commission(88);
  // The base rate is the last number of the line but the second of the record, ahead of the 20
  // columns at offsets 8 to 87.
  commission.F(0, -2.5f).F(4, 3.25f);
  for (int k = 0; k < 20; ++k) commission.F(8 + 4 * k, static_cast<float>(k * 0.5));
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    int tableNumber;
    std::string line;
    std::vector<uint8_t> record;
  } cases[] = {
      {"COMMISN.DB", [] { return std::make_unique<CCommissionDB>(); }, 32, CommissionLine(-2.5, 3.25, 0.5),
       commission.b},
      // A '-' after the column number makes it negative.
      {"COMMSIZE.DB", [] { return std::make_unique<CCommSizeDB>(); }, 33,
       N(1000, 11, 2) + N(-3, 4) + N(12.5, 11, 2) + "\n", Rec(12).F(0, 1000).I(4, -3).F(8, 12.5f).b},
      // The product line is upper-cased; byte 3 is written as zero.
      {"COMMWHS.DB", [] { return std::make_unique<CCommWhsDB>(); }, 34, N(4.5, 11, 2) + "xab\n",
       Rec(8).T(0, "AB").T(2, "x").F(4, 4.5f).b},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    EXPECT_EQ(t->GetImportLineLength(), static_cast<int>(c.line.size()));
    EXPECT_TRUE(ImportLines(*t, c.tableNumber, c.line).empty());
    EXPECT_EQ(FirstStored(*t), c.record);
    EXPECT_EQ(KeysReading(*t), 1);
  }
}

TEST_F(CommTables, ImportReplacesWholeRecordsAndDeletes) {
  CCommissionDB t;
  ASSERT_EQ(t.CreateTable("COMMISN.DB"), 0);
  // A line with the key alone deletes. Of the margins 5 and 10, just 5 is left, holding the base
  // rate 7 and the steps of 0.25 from its second line.
  auto errors = ImportLines(t, 32,
                            CommissionLine(5, 1, 1) + CommissionLine(10, 2, 1) +
                                CommissionLine(5, 7, 0.25) +  // same margin key: replaces the record
                                N(10, 11, 2) + "\n" +         // delete
                                N(99, 11, 2) + "\n");         // delete of a missing key: no message
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
  CCommission c;
  ASSERT_EQ(t.GetAtOrBelow(c, 5), 0);
  EXPECT_FLOAT_EQ(c.BaseRate, 7);
  for (int k = 0; k < 20; ++k) EXPECT_FLOAT_EQ(c.ColumnRate[k], k * 0.25f);

  CCommWhsDB w;
  ASSERT_EQ(w.CreateTable("COMMWHS.DB"), 0);
  EXPECT_TRUE(ImportLines(w, 34, N(2, 11, 2) + " pl\n" + "zz\n").empty());
  CCommWhs rate;
  ASSERT_EQ(w.GetRecord(rate, "pl"), 0);
  EXPECT_EQ(rate.ProductLine, "PL");
  EXPECT_FLOAT_EQ(rate.Rate, 2);
  EXPECT_TRUE(ImportLines(w, 34, "Pl\n").empty());
  EXPECT_EQ(w.GetRecord(rate, "PL"), 4);
  EXPECT_EQ(w.DeleteRecord("QQ"), 0);
}

TEST_F(CommTables, BracketLookupsWalkNegativeFloatKeys) {
  CCommissionDB t;
  ASSERT_EQ(t.CreateTable("COMMISN.DB"), 0);
  // The bits of negative floats sort the wrong way round when compared as plain integers: -10
  // would come after -2.5, and both after 20. The keys must be compared as floats.
  for (float m : {5.0f, -10.0f, 20.0f, 0.0f, -2.5f}) {  // inserted out of order
    CCommission c;
    c.MarginKey = m;
    c.BaseRate = m / 10;
    ASSERT_EQ(t.InsertRecord(c), 0);
  }
  // At or below takes the nearest key not over the margin: -3 gives -10, because -2.5 is already
  // higher. Above is strict, so -10 gives -2.5. Below the lowest key the first kind answers 9,
  // while above the highest the second falls back on the last bracket.
  struct Case {
    bool above;
    float margin;
    int status;
    float key;
  } cases[] = {
      {false, -3, 0, -10},   {false, -2.5f, 0, -2.5f}, {false, -0.1f, 0, -2.5f}, {false, 0, 0, 0},
      {false, 19.9f, 0, 5},  {false, 1000, 0, 20},     {false, -11, 9, 0},
      {true, -100, 0, -10},  {true, -10, 0, -2.5f},    {true, -2.5f, 0, 0},      {true, 4.99f, 0, 5},
      {true, 20, 0, 20},  // nothing above the last bracket: the last one
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.above ? "above " : "at or below ") << c.margin);
    CCommission out;
    // A value that is no key, to show that a failed lookup leaves the caller's record untouched.
    out.MarginKey = 12345;
    int status = c.above ? t.GetAbove(out, c.margin) : t.GetAtOrBelow(out, c.margin);
    EXPECT_EQ(status, c.status);
    EXPECT_FLOAT_EQ(out.MarginKey, c.status == 0 ? c.key : 12345);
  }
  // The walk goes on from a lookup in key order.
  CCommission c;
  ASSERT_EQ(t.GetAtOrBelow(c, -5), 0);
  std::vector<float> seen;
  while (t.GetNextRecord(c) == 0) seen.push_back(c.MarginKey);
  EXPECT_EQ(seen, (std::vector<float>{-2.5f, 0, 5, 20}));

  CCommSizeDB s;
  ASSERT_EQ(s.CreateTable("COMMSIZE.DB"), 0);
  for (float k : {100.0f, -50.0f, 500.0f, 0.0f}) {
    CCommSize z;
    z.SizeKey = k;
    z.Column = static_cast<int32_t>(k / 10);
    ASSERT_EQ(s.InsertRecord(z), 0);
  }
  CCommSize z;
  ASSERT_EQ(s.GetAbove(z, -1000), 0);
  EXPECT_FLOAT_EQ(z.SizeKey, -50);
  ASSERT_EQ(s.GetAbove(z, 100), 0);
  EXPECT_FLOAT_EQ(z.SizeKey, 500);
  ASSERT_EQ(s.GetPreviousRecord(z), 0);
  EXPECT_FLOAT_EQ(z.SizeKey, 100);
  ASSERT_EQ(s.GetPreviousRecord(z), 0);
  EXPECT_FLOAT_EQ(z.SizeKey, 0);
  // Falling back also puts the position on the last record, which is why the next step answers 9.
  ASSERT_EQ(s.GetAbove(z, 500), 0);  // the last bracket
  EXPECT_FLOAT_EQ(z.SizeKey, 500);
  EXPECT_EQ(s.GetNextRecord(z), 9);
  ASSERT_EQ(s.DeleteRecord(-50), 0);
  ASSERT_EQ(s.DeleteRecord(-50), 0);  // missing: success
  ASSERT_EQ(s.GetAbove(z, -1000), 0);
  EXPECT_FLOAT_EQ(z.SizeKey, 0);
}

// Failing makes the record operations answer 80 while CreateTable still works. Each case sends a
// delete and then an update, and both must be reported. The texts are compared letter for letter:
// margins have six decimals, the product line appears as sent, and the write messages end in a
// newline.
TEST_F(CommTables, FailuresAreReportedInTheTablesOwnWords) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string lines;
    std::vector<std::string> messages;
  } cases[] = {
      {"COMMISN.DB", [] { return std::make_unique<Failing<CCommissionDB>>(); },
       N(-2.5, 11, 2) + "\n" + CommissionLine(1, 1, 1),
       {"Error 80 Deleting Commission -2.500000", "Error 80 writing to Commission database\n"}},
      {"COMMSIZE.DB", [] { return std::make_unique<Failing<CCommSizeDB>>(); },
       N(1000, 11, 2) + "\n" + N(1, 11, 2) + N(1, 4) + N(1, 11, 2) + "\n",
       {"Error 80 Deleting Commission Size 1000.000000", "Error 80 writing to Commission Size database\n"}},
      {"COMMWHS.DB", [] { return std::make_unique<Failing<CCommWhsDB>>(); }, "ab\n" + N(1, 11, 2) + " ab\n",
       {"Error 80 Deleting Commission for Product-Line ab", "Error 80 writing to Commision by Whscode database\n"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    // 32 is passed for all three tables, as the wording comes from the table class and not from
    // this number.
    EXPECT_EQ(ImportLines(*t, 32, c.lines), c.messages);
  }
  EXPECT_STREQ(CCommWhsDB().GetTableName(), "Commision by Prod-line");
}
