// The credit check as a decision table, and the A/R balance and age it
// reads.
#include <gtest/gtest.h>

#include "credit.h"
#include "custfixture.h"

namespace {

using namespace custfixture;
using vitrel::CreditCustomer;
using vitrel::CreditParameters;

// The customer's values are bad debt, hold, limit and days; the parameters are warn-only, then the
// letters for hold, days and limit. 'N' refuses, 'I' ignores, and other letters such as 'W' or a
// blank warn. Bad debt comes before all of these and is refused even under warn-only. Refusals and
// warnings differ in order: a refusal names the limit before the days, while a warning joins every
// condition met, with hold first, then days, then limit.
TEST(Credit, DecisionTable) {
  struct Case {
    const char* what;
    CreditCustomer c;
    double balance;
    int days;
    CreditParameters p;
    bool accepted;
    const char* message;  // the refusal, else the warning ("" none)
  } cases[] = {
      {"nothing set", {}, 0, 0, {}, true, ""},
      {"bad debt refused even when every letter ignores", {true, false, 0, 0}, 0, 0, {false, 'I', 'I', 'I'}, false,
       "Customer is on bad debt.\nOrders will not be allowed."},
      {"bad debt refused even when only warned", {true, false, 0, 0}, 0, 0, {true, 'W', 'W', 'W'}, false,
       "Customer is on bad debt.\nOrders will not be allowed."},
      {"credit hold refused", {false, true, 0, 0}, 0, 0, {false, 'N', 'I', 'I'}, false,
       "Customer is on credit hold.\nOrders will not be allowed."},
      {"credit hold with warn-only: the warning alone", {false, true, 5000, 30}, 0, 0, {true, 'N', 'I', 'I'}, true,
       "Customer is On Credit Hold.\nOrder may be put on hold."},
      {"credit hold ignored", {false, true, 0, 0}, 0, 0, {false, 'I', 'N', 'N'}, true, ""},
      {"balance at the limit is not over", {false, false, 1000, 0}, 1000.0, 0, {false, 'I', 'I', 'N'}, true, ""},
      {"balance a cent over the limit", {false, false, 1000, 0}, 1000.01, 0, {false, 'I', 'I', 'N'}, false,
       "Customer is over credit limit of 1000.\nOrders will not be allowed."},
      {"age at the days is not over", {false, false, 0, 30}, 0, 30, {false, 'I', 'N', 'I'}, true, ""},
      {"a day over the days", {false, false, 0, 30}, 0, 31, {false, 'I', 'N', 'I'}, false,
       "Customer is over credit days of 30.\nOrders will not be allowed."},
      {"over both, both warned: days first", {false, false, 1000, 30}, 2000, 40, {false, 'I', 'W', 'W'}, true,
       "Customer is Over Days Limit and Over Credit Limit.\nOrder may be put on hold."},
      {"hold, days and limit, all warned", {false, true, 1000, 30}, 2000, 40, {false, 'W', 'W', ' '}, true,
       "Customer is On Credit Hold and Over Days Limit and Over Credit Limit.\nOrder may be put on hold."},
      {"limit 0 is no limit", {false, false, 0, 0}, 1e9, 1000, {false, 'N', 'N', 'N'}, true, ""},
      {"limit refused before days", {false, false, 100, 10}, 200, 20, {false, 'I', 'N', 'N'}, false,
       "Customer is over credit limit of 100.\nOrders will not be allowed."},
      {"warn-only turns refusals into warnings", {false, false, 100, 10}, 200, 20, {true, 'N', 'N', 'N'}, true,
       "Customer is Over Days Limit and Over Credit Limit.\nOrder may be put on hold."},
      {"an ignored condition is never over", {false, false, 100, 0}, 200, 0, {false, 'I', 'I', 'I'}, true, ""},
  };
  for (const Case& k : cases) {
    const vitrel::ArExposure ar{k.balance, k.days};
    const vitrel::CreditDecision d = vitrel::DecideCredit(k.c, ar, k.p, "Order");
    EXPECT_EQ(d.accepted, k.accepted) << k.what;
    // Only the text that belongs to the outcome is compared: the warning of an accepted case, the
    // refusal of a refused one. An accepted case with "" therefore also proves that no warning was
    // given.
    EXPECT_EQ(k.accepted ? d.warning : d.refusal, k.message) << k.what;
  }
}

// These tests need the scratch tables; the decision table above does without them, as DecideCredit
// gets everything through its arguments.
class CreditTables : public CustomerTest {};

// The balance sums both amounts of every record; the age is that of the
// oldest invoice still open, its dates from its "DI" record.
TEST_F(CreditTables, BalanceAndAgeOfTheOpenInvoices) {
  const qclock::Time now = Noon();
  // Stored ahead of its invoice on purpose: the sum per invoice must not depend on the "DI" record
  // being read first.
  AddAr("100001", {"INV1", "PY", now - 80 * kDay, -50.0f});      // a payment read before its invoice
  AddAr("100001", {"INV1", "DI", now - 70 * kDay, 40.0f, 10.0f});  // sums to 0: not open
  AddAr("100001", {"INV2", "SC", now - 90 * kDay, 5.0f});
  AddAr("100001", {"INV2", "DI", now - 45 * kDay, 100.0f});      // its date replaces the first one
  AddAr("100001", {"INV3", "DI", now - 200 * kDay, -1.0f});      // a credit: not open
  AddAr("100002", {"INV9", "DI", now - 300 * kDay, 999.0f});     // another customer
  const vitrel::ArExposure e = vitrel::ReadArExposure("100001", now);
  // All five records of this customer count, open or not: -50 + 50 + 5 + 100 - 1 = 104.
  EXPECT_DOUBLE_EQ(e.balance, 104.0);
  // Only INV2 is open, with 105 left. Its age is the 45 days of its "DI" record, not the 90 of the
  // earlier charge. INV1 sums to 0 and INV3 is below 0, so their 70 and 200 days do not count.
  EXPECT_EQ(e.oldestDays, 45);
  EXPECT_DOUBLE_EQ(vitrel::ReadArExposure("100003", now).balance, 0.0);
}

TEST_F(CreditTables, ParametersFromControlWithTheirDefaults) {
  // Read before any control record is written, so these are the defaults for missing keys.
  CreditParameters none = CreditParameters::Read();
  EXPECT_FALSE(none.warnOnly);
  EXPECT_EQ(none.holdLetter, 'I');
  SetControl("OE_CONTROL.CREDIT_WARN_ONLY", 'B', 0, "", true);
  SetControl("OE_CONTROL.CREDIT_HOLD_FLAG", 'T', 0, "nope");
  SetControl("OE_CONTROL.DAY_LIMIT_FLAG", 'T', 0, "");
  const CreditParameters p = CreditParameters::Read();
  EXPECT_TRUE(p.warnOnly);
  // Only the first character of "nope" counts, and it is raised to upper case.
  EXPECT_EQ(p.holdLetter, 'N');
  EXPECT_NE(p.dayLetter, 'I');  // empty: warns
  EXPECT_NE(p.dayLetter, 'N');
  // No record was written for this letter, so it keeps the default 'I' although the other keys are
  // now present.
  EXPECT_EQ(p.limitLetter, 'I');
}

}  // namespace
