#include <gtest/gtest.h>

#include "markup.h"
#include "testdb.h"

namespace {
using Markup = DbFolderTest;

std::vector<std::string> ImportLines(CBtrieveDB& t, const std::string& lines) {
  return ImportSection(t, 36, 0x404, {lines});
}

struct Rule {
  char action = 'A';
  std::string chain, franchise, customer, productLine, majorCategory, category;
  char standardKey = 'Y', selectorKey = 'N', itemFlag = 'N';
  std::string priceCode;
  double markup = 10;
};

std::string RuleLine(const Rule& r) {
  std::string l = std::string(1, r.action) + W(r.chain, 4) + W(r.franchise, 8) + W(r.customer, 6) +
                  W(r.productLine, 2) + "#####" + N(r.markup, 11, 2) + N(-2, 11, 2) + "########" + "o" +
                  r.standardKey + r.selectorKey + "m" + W(r.priceCode, 4) + W(r.majorCategory, 3) +
                  W(r.category, 5) + r.itemFlag + "Y";
  for (int i = 0; i < 10; ++i) l += N(100 + i, 11, 2);  // the second column comes first
  for (int i = 0; i < 10; ++i) l += N(i, 11, 2);
  return l + "abcdefghij" + "03/04/2024" + "Y" + "\n";
}

std::string RuleKey(const Rule& r) {
  return W(r.chain, 4) + W(r.franchise, 8) + W(r.customer, 6) + W(r.productLine, 2) + W(r.majorCategory, 3) +
         W(r.category, 5) + r.standardKey + r.selectorKey + r.itemFlag;
}
}  // namespace

TEST_F(Markup, ImportedLinesGiveTheFileLayout) {
  Rec r(144);
  r.T(0, "CH  FR      C1    PLMAJCAT01").T(28, "YNY").F(32, 10).F(36, -2);
  r.I(40, static_cast<int32_t>(qclock::FromLocal(2024, 3, 4, 12, 0, 0)));
  r.T(44, "YOMAB  YABCDEFGHIJ");
  for (int i = 0; i < 10; ++i) r.F(64 + 4 * i, static_cast<float>(i)).F(104 + 4 * i, static_cast<float>(100 + i));
  // The action letter is not kept: an add, a change and a blank letter import alike.
  for (char action : {'A', 'C', ' ', 'x'}) {
    SCOPED_TRACE(action);
    CWhsMarkupDB t;
    ASSERT_EQ(t.CreateTable("WHSMRKUP.DB"), 0);
    Rule rule;
    rule.action = action;
    rule.chain = "ch";
    rule.franchise = "fr";
    rule.customer = "c1";
    rule.productLine = "pl";
    rule.majorCategory = "maj";
    rule.category = "cat01";
    rule.itemFlag = 'Y';
    rule.priceCode = "ab";
    EXPECT_EQ(RuleLine(rule).size(), 316u);
    EXPECT_TRUE(ImportLines(t, RuleLine(rule)).empty());
    EXPECT_EQ(FirstStored(t), r.b);
    EXPECT_EQ(KeysReading(t), 6);
  }
}

TEST_F(Markup, RulesAreFoundByTheKeysOfTheirFlags) {
  CWhsMarkupDB t;
  ASSERT_EQ(t.CreateTable("WHSMRKUP.DB"), 0);
  Rule ordinaryN, ordinaryY, selector;
  ordinaryN.customer = ordinaryY.customer = "C1";
  ordinaryN.category = ordinaryY.category = "CAT01";
  ordinaryY.itemFlag = 'Y';
  ordinaryY.markup = 20;
  selector.chain = "CH";
  selector.productLine = "PL";
  selector.standardKey = 'N';
  selector.selectorKey = 'Y';
  selector.markup = 30;
  // Two lines that differ only in the item-flag letter make two records;
  // the same line again rewrites its record.
  EXPECT_TRUE(ImportLines(t, RuleLine(ordinaryN) + RuleLine(ordinaryY) + RuleLine(selector) + RuleLine(ordinaryY))
                  .empty());
  EXPECT_EQ(t.GetRecordCount(), 3);

  // Search keys as the markup pricing builds them: the six codes, 'Y', the letter.
  auto search = [](const std::string& chain, const std::string& customer, const std::string& pl,
                   const std::string& cat, char letter) {
    return W(chain, 4) + W("", 8) + W(customer, 6) + W(pl, 2) + W("", 3) + W(cat, 5) + "Y" + letter;
  };
  struct Case {
    std::string key;
    int keyNum;
    int status;
    float markup;
  } cases[] = {
      {search("", "c1", "", "cat01", 'N'), 4, 0, 10},
      {search("", "C1", "", "CAT01", 'Y'), 4, 0, 20},
      {search("", "C1", "", "CAT01", 'Y'), 5, 4, 0},   // not a selector-key rule
      {search("CH", "", "PL", "", 'N'), 5, 0, 30},
      {search("CH", "", "PL", "", 'N'), 4, 4, 0},      // its standard-key flag is 'N'
      {"ch  ", 0, 0, 30},                              // a rule exists for the chain
      {W("", 8), 1, 0, 10},                            // blank franchise: the customer's rules
      {"c1", 2, 4, 0},                                 // six characters: "C1" and NULs
      {"C1    ", 2, 0, 10},
      {"C1    ", 6, 6, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " on key " << c.keyNum);
    CWhsMarkup m;
    EXPECT_EQ(t.GetRecord(m, c.key.c_str(), c.keyNum), c.status);
    EXPECT_FLOAT_EQ(m.MarkupValue, c.markup);
  }

  // A delete line with lower-case codes removes the upper-cased record.
  Rule lower = ordinaryY;
  lower.customer = "c1";
  lower.category = "cat01";
  EXPECT_TRUE(ImportLines(t, "d" + RuleKey(lower) + "\n" + "D" + RuleKey(selector) + "\n").empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
  EXPECT_EQ(t.DeleteRecord(RuleKey(selector).c_str()), 0);  // missing: success
  CWhsMarkup m;
  EXPECT_EQ(t.GetRecord(m, RuleKey(ordinaryN).c_str(), 3), 0);
}

TEST_F(Markup, ALineWithoutItsNewlineEndsTheSection) {
  CWhsMarkupDB t;
  ASSERT_EQ(t.CreateTable("WHSMRKUP.DB"), 0);
  Rule a, b;
  b.customer = "C2";
  std::string bad = RuleLine(a);
  bad.back() = 'X';
  auto errors = ImportLines(t, bad + RuleLine(b));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Invalid Record Format at offset " + std::to_string(9 + 316));
  EXPECT_EQ(t.GetRecordCount(), 0);
}
