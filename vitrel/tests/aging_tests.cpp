// The aging helper: brackets by rule, limits from the terms or CONTROL.DB,
// the labels.
#include <gtest/gtest.h>

#include "aging.h"
#include "custfixture.h"

namespace {

using namespace custfixture;
using vitrel::AgeLimit;
using vitrel::ArAmount;
using vitrel::CArAging;

// Where an amount of a given age goes, by rule: the customer information
// keeps an amount aged exactly at a limit (to the second) inside it; the
// payment posting counts whole days below the limit.
TEST(Aging, BracketsByAgeAndRule) {
  const qclock::Time now = 1'000'000'000;
  struct Case {
    qclock::Time age;
    AgeLimit rule;
    int bracket;
  } cases[] = {
      {0, AgeLimit::AtOrBelow, 0},
      {30 * kDay, AgeLimit::AtOrBelow, 0},       // exactly 30 days: the first bracket
      {30 * kDay + 1, AgeLimit::AtOrBelow, 1},   // a second more: the next
      {60 * kDay, AgeLimit::AtOrBelow, 1},
      {61 * kDay, AgeLimit::AtOrBelow, 2},
      {90 * kDay + 1, AgeLimit::AtOrBelow, 3},   // older than every limit: the last
      {-5 * kDay, AgeLimit::AtOrBelow, 0},       // dated ahead
      {29 * kDay + 80000, AgeLimit::Below, 0},   // 29 whole days
      {30 * kDay, AgeLimit::Below, 1},           // 30 days is not below 30
      {89 * kDay, AgeLimit::Below, 2},
      {90 * kDay, AgeLimit::Below, 3},
  };
  for (const Case& c : cases) {
    CArAging a({30, 60, 90}, {ArAmount::Sum, c.rule}, now);
    EXPECT_EQ(a.BracketOf(now - c.age), c.bracket) << c.age;
  }
}

TEST(Aging, AmountsByRuleAddUpPerBracket) {
  CAr r;
  r.Amount = 100.25f;
  r.Amount2 = -20.25f;
  EXPECT_DOUBLE_EQ(vitrel::ArAmountOf(r, ArAmount::Sum), 80.0);
  EXPECT_DOUBLE_EQ(vitrel::ArAmountOf(r, ArAmount::Difference), 120.5);
  EXPECT_DOUBLE_EQ(vitrel::ArAmountOf(r, ArAmount::AmountOnly), 100.25);

  const qclock::Time now = 1'000'000'000;
  CArAging a({30, 60}, {}, now);
  EXPECT_EQ(a.Add(now - 10 * kDay, 50.0), 10);
  EXPECT_EQ(a.Add(now - 45 * kDay - 3600, 20.0), 45);
  EXPECT_EQ(a.Add(now - 400 * kDay, 5.0), 400);
  EXPECT_EQ(a.Add(now - 12 * kDay, -15.0), 12);
  EXPECT_DOUBLE_EQ(a.Total(0), 35.0);
  EXPECT_DOUBLE_EQ(a.Total(1), 20.0);
  EXPECT_DOUBLE_EQ(a.Total(2), 5.0);
  EXPECT_DOUBLE_EQ(a.Sum(), 60.0);
}

TEST(Aging, Labels) {
  const CArAging three({30, 60, 90}, {}, 0);
  EXPECT_EQ(three.Label(0), "<30:");
  EXPECT_EQ(three.Label(1), "31-60:");
  EXPECT_EQ(three.Label(2), "61-90:");
  EXPECT_EQ(three.Label(3), ">90:");
  const CArAging none({}, {}, 0);
  EXPECT_EQ(none.BracketCount(), 1);
  EXPECT_EQ(none.Label(0), ">0:");
}

class AgingLimits : public CustomerTest {};

// Where the limits come from: the terms only when their second day value is
// set; CONTROL.DB stops at its first missing key.
TEST_F(AgingLimits, FromTermsElseControlStoppingAtTheFirstMissingKey) {
  EXPECT_TRUE(vitrel::AgingLimits("N3").empty());  // no table at all
  SetControl("AR_CONTROL.AGE_DAYS1", 'I', 30);
  SetControl("AR_CONTROL.AGE_DAYS3", 'I', 90);  // AGE_DAYS2 is missing
  SetControl("AR_CONTROL.AGE_DAYS4", 'I', 120);
  EXPECT_EQ(vitrel::AgingLimits("N3"), std::vector<int>({30}));
  SetControl("AR_CONTROL.AGE_DAYS2", 'I', 0);  // present but 0: skipped, the walk goes on
  EXPECT_EQ(vitrel::AgingLimits("N3"), std::vector<int>({30, 90, 120}));

  AddTerms("N1", {15, 0, 45, 60});  // the second value 0: the terms give nothing
  EXPECT_EQ(vitrel::AgingLimits("N1"), std::vector<int>({30, 90, 120}));
  AddTerms("N2", {10, 20, 0, 40});  // taken while above 0
  EXPECT_EQ(vitrel::AgingLimits("N2"), std::vector<int>({10, 20}));
}

TEST_F(AgingLimits, AgesFromShipDateUnlessControlSaysDueDate) {
  EXPECT_TRUE(vitrel::AgeFromShipDate());
  SetControl("AR_CONTROL.AGE_INV_DUE", 'B', 0, "", false);
  EXPECT_FALSE(vitrel::AgeFromShipDate());
}

}  // namespace
