/*
 * Checks the price code, pricing and rounding tables by importing fixed-width text lines and
 * looking at what is stored. A full line writes a record, replacing one with the same key, while a
 * line holding just the key deletes it. The helpers build such lines, and the tests compare the
 * stored bytes, then lookups and updates, then the messages given when the table operations fail.
 * Codes and keys are upper-cased on the way in, so sent and stored keys can differ in case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pricetables.h"
#include "testdb.h"

namespace {
using PriceTables = DbFolderTest;

std::vector<std::string> ImportLines(CBtrieveDB& t, const std::string& lines, int version = 0x404) {
  return ImportSection(t, 10, version, {lines});
}

// The code comes last here, after two filler characters, two five-character levels and the
// description, whereas a delete line starts with it. With the newline a line is 2 + 5 + 25 + 5 + 4
// + 1 = 42 characters.
std::string PriceCodeLine(const std::string& first, const std::string& desc, const std::string& second,
                          const std::string& code) {
  return "xx" + first + W(desc, 25) + second + code + "\n";
}

// The 121 '#' characters fill columns that must not reach the record. Value 1 is negative to cover
// the sign; the others are i * 1.5, so a value stored in the wrong place shows up.
std::string PricingLine(const std::string& key, char cost, const std::string& methods) {
  std::string line = W(key, 13) + std::string(121, '#') + cost;
  for (int i = 0; i < 20; ++i) line += N(i == 1 ? -12.5 : i * 1.5, 11, 2);
  return line + W(methods, 20) + "\n";
}
}  // namespace

TEST_F(PriceTables, ImportedLinesGiveTheFileLayout) {
  Rec pricing(116);
  // The record's order is not the line's: the methods follow the key and the cost letter comes
  // after them, at 33. The twenty floats start at 36 and end at 116.
  pricing.T(0, "ABC          ").T(13, "CMXCMMMMMMMMMMMMMMMA").T(33, "O");
  for (int i = 0; i < 20; ++i) pricing.F(36 + 4 * i, i == 1 ? -12.5f : static_cast<float>(i * 1.5));
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string line;
    std::vector<uint8_t> record;
  } cases[] = {
      // Level numbers come from their own fields only; bytes 29-31 are zero.
      {"PRICECD.DB", [] { return std::make_unique<CPriceCodeDB>(); },
       PriceCodeLine("    3", "12 OZ CASE", "   12", "ab  "),
       Rec(40).T(0, "AB  ").T(4, W("12 OZ CASE", 25)).I(32, 3).I(36, 12).b},
      {"PRICECD.DB", [] { return std::make_unique<CPriceCodeDB>(); }, PriceCodeLine("2    ", "X", "1-   ", "q   "),
       Rec(40).T(0, "Q   ").T(4, W("X", 25)).I(32, 2).I(36, 1).b},
      {"PRICING.DB", [] { return std::make_unique<CPricingDB>(); }, PricingLine("abc", 'o', "cmxCMMMMMMMMMMMMMMMa"),
       pricing.b},
      {"ROUND.DB", [] { return std::make_unique<CRoundDB>(); }, "5" + W("Nickel", 10) + "00005 y\n",
       Rec(20).T(0, "5").T(1, "Nickel    ").I(12, 5).T(16, "Y").b},
      {"ROUND.DB", [] { return std::make_unique<CRoundDB>(); }, "d" + W("Dime", 10) + "00010-N\n",
       Rec(20).T(0, "D").T(1, "Dime      ").I(12, -10).T(16, "N").b},
  };
  // Two of the files are created twice. Each create must start with an empty table, or FirstStored
  // would return the record of the earlier case.
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    // The expected length counts the newline as well.
    EXPECT_EQ(t->GetImportLineLength(), static_cast<int>(c.line.size()));
    EXPECT_TRUE(ImportLines(*t, c.line).empty());
    EXPECT_EQ(FirstStored(*t), c.record);
    EXPECT_EQ(KeysReading(*t), 1);
  }
}

TEST_F(PriceTables, PriceCodesAreLookedUpUpperCased) {
  CPriceCodeDB t;
  ASSERT_EQ(t.CreateTable("PRICECD.DB"), 0);
  EXPECT_TRUE(ImportLines(t, PriceCodeLine("    1", "one", "    0", "ab  ") +
                                 PriceCodeLine("    2", "two", "    0", "AB  ") +  // rewrites ab
                                 PriceCodeLine("    4", "four", "    3", "CD  "))
                  .empty());
  CPriceCode pc;
  // The key is taken at its own width: "ab" is "AB" and two NULs, not "AB  ".
  EXPECT_EQ(t.GetRecord(pc, "ab"), 4);
  ASSERT_EQ(t.GetRecord(pc, "ab  "), 0);
  EXPECT_EQ(pc.Code, "AB  ");
  EXPECT_EQ(pc.Description, W("two", 25));
  EXPECT_EQ(pc.FirstLevelNumber, 2);

  pc.Code = "ab  ";
  pc.FirstLevelNumber = 7;
  // The update finds its record by the upper-cased code, so the object read as "AB  " and changed
  // to "ab  " still rewrites the same one.
  ASSERT_EQ(t.UpdateRecord(pc), 0);
  EXPECT_EQ(pc.Code, "AB  ");  // upper-cased in place
  ASSERT_EQ(t.GetRecord(pc, "AB  "), 0);
  EXPECT_EQ(pc.FirstLevelNumber, 7);

  // Listing in code order.
  std::vector<std::string> codes;
  // The walk ends on the first status other than 0. Two codes are left, since the second imported
  // line replaced the first.
  for (int s = t.GetFirstRecord(pc); s == 0; s = t.GetNextRecord(pc)) codes.push_back(pc.Code.str());
  EXPECT_EQ(codes, (std::vector<std::string>{"AB  ", "CD  "}));

  // A delete line in lower case removes the upper-cased record.
  EXPECT_TRUE(ImportLines(t, "ab  \n").empty());
  EXPECT_EQ(t.GetRecord(pc, "AB  "), 4);
  // Deleting a code that is not there counts as success.
  EXPECT_EQ(t.DeleteRecord("zz"), 0);
}

TEST_F(PriceTables, PricingAndRoundingLookups) {
  CPricingDB p;
  ASSERT_EQ(p.CreateTable("PRICING.DB"), 0);
  EXPECT_TRUE(ImportLines(p, PricingLine("abc", 'a', "")).empty());
  CPricing pr;
  // Unlike a price code, a short pricing key is blank padded to its thirteen characters before the
  // lookup, so "abc" is found.
  ASSERT_EQ(p.GetRecord(pr, "abc"), 0);
  EXPECT_EQ(pr.PricingKey, "ABC          ");
  EXPECT_EQ(pr.CostLetter, 'A');
  EXPECT_FLOAT_EQ(pr.Values[1], -12.5f);
  EXPECT_EQ(pr.Methods[0], ' ');
  // A rewrite by a short lower-case key pads it in place.
  pr.PricingKey = "abc";
  pr.Values[0] = 9;
  ASSERT_EQ(p.UpdateRecord(pr), 0);
  EXPECT_EQ(pr.PricingKey, "ABC          ");
  // A count of 1 shows that the update replaced the record and did not add one under an unpadded
  // key.
  EXPECT_EQ(p.GetRecordCount(), 1);
  EXPECT_TRUE(ImportLines(p, W("Abc", 13) + "\n").empty());
  EXPECT_EQ(p.GetRecord(pr, "ABC"), 4);

  CRoundDB r;
  ASSERT_EQ(r.CreateTable("ROUND.DB"), 0);
  EXPECT_TRUE(ImportLines(r, "5" + W("Nickel", 10) + "00005 y\n").empty());
  CRound rd;
  ASSERT_EQ(r.GetRecord(rd, '5'), 0);
  EXPECT_EQ(rd.Increment, 5);
  EXPECT_TRUE(rd.RoundUp);
  EXPECT_TRUE(ImportLines(r, "5\n").empty());
  EXPECT_EQ(r.GetRecord(rd, '5'), 4);
}

TEST_F(PriceTables, FailuresAreReportedInTheTablesOwnWords) {
  // Each input is a delete line followed by a full line, so both failures are reported and the
  // first does not stop the import. The delete message quotes the key as it was sent, in lower
  // case and with its padding.
  const std::vector<ImportMessagesCase> cases = {
      {"PRICECD.DB", [] { return std::make_unique<Failing<CPriceCodeDB>>(); },
       "ab  \n" + PriceCodeLine("    1", "x", "    1", "AB  "),
       {"Error 80 Deleting Price Code ab  ", "Error 80 Writing to database"}},
      {"PRICING.DB", [] { return std::make_unique<Failing<CPricingDB>>(); },
       W("abc", 13) + "\n" + PricingLine("abc", 'S', ""),
       {"Error 80 Deleting Pricing abc          ", "Error 80 Writing to database"}},
      // The rounding code is put in as a character.
      {"ROUND.DB", [] { return std::make_unique<Failing<CRoundDB>>(); }, "x\nx" + W("", 10) + "00001 N\n",
       {"Error 80 Deleting Round x", "Error 80 Writing to Database"}},
  };
  ExpectImportMessages(10, cases);
}
