/*
 * Runs the imports of two price tables, DEVCOST.DB and ALLOW.DB, against tables created by the
 * tests themselves. Small builders write fixed-width text lines, ImportLines passes them on as one
 * section, and the tests then read back stored bytes, record counts and single records. Both
 * tables go through the same import path, so the layout and duplicate tests keep a factory per
 * case and work through the base class. The statuses checked are those of Btrieve: 0 for success,
 * 4 for a key not found and 5 for a duplicate key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "devcost.h"
#include "testdb.h"

namespace {
using DevCost = DbFolderTest;

// Both tables are fed by section 46; the table object passed in decides how the lines are read.
// The result is the list of messages, so an empty list means that no line was reported.
std::vector<std::string> ImportLines(CBtrieveDB& t, const std::string& lines, int version, bool recreate = false) {
  return ImportSection(t, 46, version, {lines}, recreate);
}

std::string CostLine(const std::string& customer, const std::string& item, int version) {
  std::string l = W(customer, 6) + W(item, 12) + "cs " + N(1.5, 11, 2) + N(-2, 11, 2) + N(3, 11, 2);
  // The version decides the line's length. Below 0x402 a line has 21 characters of key, three
  // amounts of 11 and the line end, 55 in all; from 0x402 on, three more amounts make it 88.
  if (version >= 0x402) l += N(4, 11, 2) + N(5, 11, 2) + N(6.25, 11, 2);
  return l + "\n";
}

std::string AllowanceLine(const std::string& customer, const std::string& item, double amount) {
  return W(customer, 6) + W(item, 12) + "cs " + N(amount, 11, 2) + "\n";
}
}  // namespace

TEST_F(DevCost, ImportedLinesGiveTheFileLayout) {
  // The key text fills bytes 0 to 20 and the next value starts at 24. It is expected in upper case
  // although the lines bring "c1", "item1" and "cs".
  const std::string keys = "C1    " + W("ITEM1", 12) + "CS ";
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    int version;
    std::string line;
    std::vector<uint8_t> record;
  } cases[] = {
      {"DEVCOST.DB", [] { return std::make_unique<CDevCostDB>(); }, 0x401, CostLine("c1", "item1", 0x401),
       Rec(52).T(0, keys).T(24, "N").F(28, 1.5f).F(32, -2).F(36, 3).b},
      {"DEVCOST.DB", [] { return std::make_unique<CDevCostDB>(); }, 0x402, CostLine("c1", "item1", 0x402),
       Rec(52).T(0, keys).T(24, "Y").F(28, 1.5f).F(32, -2).F(36, 3).F(40, 4).F(44, 5).F(48, 6.25f).b},
      {"ALLOW.DB", [] { return std::make_unique<CAllowanceDB>(); }, 0x404, AllowanceLine("c1", "item1", -0.25),
       Rec(28).T(0, keys).F(24, -0.25f).b},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    EXPECT_TRUE(ImportLines(*t, c.line, c.version).empty());
    EXPECT_EQ(t->GetImportLineLength(), static_cast<int>(c.line.size()));
    EXPECT_EQ(FirstStored(*t), c.record);
    EXPECT_EQ(KeysReading(*t), 2);
  }
}

TEST_F(DevCost, EverySectionReplacesTheTable) {
  {
    CDevCostDB t;
    ASSERT_EQ(t.CreateTable("DEVCOST.DB"), 0);
    EXPECT_TRUE(ImportLines(t, CostLine("OLD", "I1", 0x402) + CostLine("C1", "I1", 0x402), 0x402).empty());
  }
  CDevCostDB t;
  ASSERT_EQ(t.Open(), 0);
  // A section that cannot start leaves the table as it was.
  EXPECT_FALSE(t.BeginImport("NOFILE.TXT", 0, 0x402, 0));
  EXPECT_EQ(t.GetRecordCount(), 2);
  // Without the re-create flag too, what the section does not bring again is gone.
  EXPECT_TRUE(ImportLines(t, CostLine("c1", "i1", 0x402) + CostLine("c2", "i1", 0x402), 0x402).empty());
  // The count was 2 before this import as well, so it proves nothing alone; the failed lookup of
  // OLD shows that the old records went.
  EXPECT_EQ(t.GetRecordCount(), 2);
  CDevCost d;
  EXPECT_EQ(t.GetRecord(d, "OLD", "I1", "CS"), 4);
  ASSERT_EQ(t.GetRecord(d, "c1", "i1", "cs"), 0);  // the lookup is upper-cased
  EXPECT_EQ(d.CustomerNumber, "C1    ");
  EXPECT_TRUE(d.DealFlag);
  EXPECT_FLOAT_EQ(d.DealSalesCost, 6.25f);
  EXPECT_TRUE(ImportLines(t, CostLine("c9", "i1", 0x402), 0x402, true).empty());
  EXPECT_EQ(t.GetRecordCount(), 1);

  CAllowanceDB a;
  ASSERT_EQ(a.CreateTable("ALLOW.DB"), 0);
  EXPECT_TRUE(ImportLines(a, AllowanceLine("C1", "I1", 1), 0x404).empty());
  EXPECT_TRUE(ImportLines(a, AllowanceLine("C2", "I1", 1), 0x404).empty());
  CAllowance al;
  EXPECT_EQ(a.GetRecord(al, "C1", "I1", "CS"), 4);
  ASSERT_EQ(a.GetRecord(al, "c2", "i1", "cs"), 0);
  EXPECT_FLOAT_EQ(al.Amount, 1);
}

TEST_F(DevCost, ASecondLineForTheSameKeyIsReported) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string lines;
    std::string message;
  } cases[] = {
      {"DEVCOST.DB", [] { return std::make_unique<CDevCostDB>(); },
       CostLine("C1", "I1", 0x404) + CostLine("c1", "i1", 0x404), "Error 5 writing to DevCost database\n"},
      {"ALLOW.DB", [] { return std::make_unique<CAllowanceDB>(); },
       AllowanceLine("C1", "I1", 1) + AllowanceLine("c1", "i1", 2), "Error 5 writing to Allowance database\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    // Keys are compared after upper-casing, so "c1" collides with "C1": one message for the second
    // line, and one record.
    EXPECT_EQ(ImportLines(*t, c.lines, 0x404), std::vector<std::string>{c.message});
    EXPECT_EQ(t->GetRecordCount(), 1);
  }
  CAllowanceDB a;
  ASSERT_EQ(a.Open(), 0);
  CAllowance al;
  ASSERT_EQ(a.GetRecord(al, "C1", "I1", "CS"), 0);
  EXPECT_FLOAT_EQ(al.Amount, 1);  // the first line's record stays
}
