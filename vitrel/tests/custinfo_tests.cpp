// The customer information's rules: its blocks, the sorted and merged A/R
// lines and the brackets of its terms.
#include <gtest/gtest.h>

#include "custfixture.h"
#include "custinfomodel.h"

namespace {

using namespace custfixture;
using M = CCustInfoModel;

class CustomerInformation : public CustomerTest {
 protected:
  void SetUp() override {
    CustomerTest::SetUp();
    // The terms code N3 has no terms record yet. Unless a test adds one, the limits come from the
    // three control values below, which make four brackets.
    AddCustomer({"100001", "ADAMS CAFE", "MILWAUKEE", false, 2500, 30, false, false, "N3"});
    SetControl("AR_CONTROL.AGE_DAYS1", 'I', 30);
    SetControl("AR_CONTROL.AGE_DAYS2", 'I', 60);
    SetControl("AR_CONTROL.AGE_DAYS3", 'I', 90);
  }
};

TEST_F(CustomerInformation, BlocksOfTheCustomer) {
  // Supplies the description for the terms block but no limits, as its second day value is 0.
  AddTerms("N3", {0, 0, 0, 0});
  AddSchedule("100001", {{1, {9, 30}}, {0, {16, 5}}}, "CALL FIRST");
  M m("100001", ui);
  m.Init();
  EXPECT_EQ(m.Text(M::kIdAddress), "100001\nADAMS CAFE\n\n\n\n");
  // A phone or fax the customer has not got is empty, not "(   )    -    ".
  EXPECT_EQ(m.Text(M::kIdCity), "MILWAUKEE\n     -    \n(414) 555-0100\n\n");
  EXPECT_EQ(m.Text(M::kIdTerms), "NET 30");
  // Only the credit limit's line is compared; the rest of the block is not checked here.
  EXPECT_EQ(m.Text(M::kIdCredit).Left(5), "2500\n");
  EXPECT_EQ(m.Text(M::kIdSales), "      0.00\n      0.00\n      0.00\n      0.00");
  EXPECT_EQ(m.Text(M::kIdNoteText), "CALL FIRST");
  // The schedule counts days from Sunday, but the block starts with Monday: day 1 is the first
  // line and day 0 the last.
  EXPECT_EQ(m.Text(M::kIdVisits), "09:30\n--:--\n--:--\n--:--\n--:--\n--:--\n16:05");
}

// The lines by invoice, earliest first; an invoice ages all its lines from
// its "DI" record; a payment lowers its invoice's bracket and shows its
// sign; the running total on the invoice's last line only.
TEST_F(CustomerInformation, InvoiceLinesSortedMergedAndAged) {
  const qclock::Time now = Noon();
  // Dated before its invoice, so it is listed first within B200, yet it shows 30 days, the age of
  // the "DI" record, and not its own 50.
  AddAr("100001", {"B200", "PY", now - 50 * kDay, -40.0f, 0.0f, "PAYMENT"});
  AddAr("100001", {"B200", "DI", now - 30 * kDay, 100.0f, 0.0f, "INVOICE"});  // exactly 30 days: bracket 0
  AddAr("100001", {"A100", "DI", now - 65 * kDay, 70.0f, 5.0f, "OLD ONE"});
  AddAr("100001", {"B200", "SC", now - 10 * kDay, 2.5f, 0.0f, "CHARGE"});
  M m("100001", ui);
  m.Init();
  // The amount column adds both amounts, 70 + 5 for A100, and puts a minus sign after the figure.
  // B200 runs -40, 60, 62.50, and only the last value is shown.
  const std::vector<CString> want = {
      "A100\tDI\t" + CString(qclock::FormatLocal(now - 65 * kDay, "%m/%d/%Y")) + "\t     75.00 \t65\t     75.00 \tOLD ONE",
      "B200\tPY\t" + CString(qclock::FormatLocal(now - 50 * kDay, "%m/%d/%Y")) + "\t     40.00-\t30\t\tPAYMENT",
      "B200\tDI\t" + CString(qclock::FormatLocal(now - 30 * kDay, "%m/%d/%Y")) + "\t    100.00 \t30\t\tINVOICE",
      "B200\tSC\t" + CString(qclock::FormatLocal(now - 10 * kDay, "%m/%d/%Y")) + "\t      2.50 \t30\t     62.50 \tCHARGE",
  };
  EXPECT_EQ(m.InvoiceLines(), want);
  const vitrel::CArAging& a = m.Aging();
  ASSERT_EQ(a.BracketCount(), 4);
  EXPECT_DOUBLE_EQ(a.Total(0), 62.5);
  EXPECT_DOUBLE_EQ(a.Total(1), 0.0);
  // A100 at 65 days lies between the limits 60 and 90, hence index 2.
  EXPECT_DOUBLE_EQ(a.Total(2), 75.0);
  EXPECT_DOUBLE_EQ(a.Sum(), 137.5);
  EXPECT_EQ(a.Label(1), "31-60:");
}

TEST_F(CustomerInformation, TermsGiveTheLimitsAndDueDatesCanAge) {
  AddTerms("N3", {10, 20, 0, 0});
  SetControl("AR_CONTROL.AGE_INV_DUE", 'B', 0, "", false);
  const qclock::Time now = Noon();
  // The two dates give different brackets: 100 days from shipping would be past both limits, in
  // bracket 2, while 15 days from the due date lies between 10 and 20.
  AddAr("100001", {"C1", "DI", now - 100 * kDay, 10.0f, 0.0f, "", now - 15 * kDay});
  M m("100001", ui);
  m.Init();
  ASSERT_EQ(m.Aging().BracketCount(), 3);
  EXPECT_DOUBLE_EQ(m.Aging().Total(1), 10.0);  // 15 days from the due date
  // Skips "C1" and its tab to reach the entry type.
  EXPECT_EQ(m.InvoiceLines()[0].Mid(3, 2), "DI");
}

TEST_F(CustomerInformation, UnknownCustomerShowsOnlyZeroBrackets) {
  M m("999999", ui);
  m.Init();
  EXPECT_TRUE(m.Text(M::kIdAddress).IsEmpty());
  EXPECT_TRUE(m.InvoiceLines().empty());
  // The brackets do not depend on finding the customer: the three control limits still give four,
  // all at zero.
  EXPECT_EQ(m.Aging().BracketCount(), 4);
  EXPECT_DOUBLE_EQ(m.Aging().Sum(), 0.0);
}

TEST_F(CustomerInformation, ButtonsReachTheirDialogs) {
  M m("100001", ui);
  m.Init();
  m.Calculator(nullptr);
  // The scripted notes dialog only records its call, so the test stores the change itself. The new
  // text can appear only if the model reads the note again after the dialog returns.
  AddSchedule("100001", {{3, {11, 0}}}, "NEW NOTE");
  m.Notes(nullptr);
  EXPECT_EQ(m.Text(M::kIdNoteText), "NEW NOTE");
  EXPECT_FALSE(m.ScheduleChanged());
  // A cancelled schedule must not count as a change; only the OK further down sets the flag.
  ui.scheduleResult = VITREL_IDCANCEL;
  m.Schedule(nullptr);
  EXPECT_FALSE(m.ScheduleChanged());
  ui.scheduleResult = VITREL_IDOK;
  m.Schedule(nullptr);
  EXPECT_TRUE(m.ScheduleChanged());
  // Day 3 is Wednesday, the third line of a week that starts with Monday.
  EXPECT_EQ(m.Text(M::kIdVisits), "--:--\n--:--\n11:00\n--:--\n--:--\n--:--\n--:--");
  // The script answers with cancel by default, which keeps the dialog open; an opened order is
  // instead passed on to the caller unchanged.
  EXPECT_EQ(m.OrderHistory(nullptr), M::kStay);
  ui.historyResult = VITREL_ORDER_OPENED;
  EXPECT_EQ(m.OrderHistory(nullptr), VITREL_ORDER_OPENED);
  EXPECT_EQ(ui.calls.front(), "calculator");
}

}  // namespace
