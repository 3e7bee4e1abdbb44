// Payment posting without a window: the invoices and their brackets, the
// amounts kept in step, the checks before saving, and the one payment
// record per customer and day.
#include <gtest/gtest.h>

#include "headerfixture.h"
#include "msgbox.h"
#include "paymentmodel.h"

namespace {

class Payment : public HeaderTablesTest {
 protected:
  void SetUp() override {
    HeaderTablesTest::SetUp();
    PutCustomer(Customer());
    MakeTable<CCustCollectionDB>();
  }
  static int Row(const CCustCollectEditModel& m, const char* invoice) {
    for (int r = 0; r < m.List().Count(); ++r)
      if (m.List().Invoice(r).InvoiceNumber == invoice) return r;
    return -1;
  }
  static CCustCollection Stored(const char* date = "20240612") {
    CCustCollectionDB db;
    CCustCollection c;
    EXPECT_EQ(db.Open(), 0);
    EXPECT_EQ(db.GetRecord(c, "C00001", date), 0);
    return c;
  }
};

// Ticking invoices sets the check to what the cash does not pay, never below
// zero, and the total payment follows.
TEST_F(Payment, AmountsFollowTheTicks) {
  PutAr("C00001", "INV120", "DI", 120.0f, kNow - 5 * kDay);
  PutAr("C00001", "INV015", "DI", 15.0f, kNow - 5 * kDay);
  PutAr("C00001", "INV030", "DI", 30.55f, kNow - 5 * kDay);
  struct Case {
    std::vector<const char*> ticked;
    const char* cash;
    double check, total, allocation;
    const char* checkText;
  };
  const Case cases[] = {
      {{"INV120"}, "20", 100.0, 120.0, 120.0, "100.00"},
      {{"INV015"}, "20", 0.0, 20.0, 15.0, "0"},
      {{"INV120", "INV030"}, "", 150.55, 150.55, 150.55, "150.55"},
      {{"INV030"}, "abc", 30.55, 30.55, 30.55, "30.55"},  // no number reads as 0
  };
  for (const Case& c : cases) {
    CCustCollectEditModel m("C00001");
    m.SetCashText(c.cash);
    for (const char* inv : c.ticked) ASSERT_TRUE(m.List().Toggle(Row(m, inv))) << inv;
    m.OnTicksChanged();
    EXPECT_DOUBLE_EQ(m.CheckAmount(), c.check) << c.ticked[0];
    EXPECT_DOUBLE_EQ(m.TotalPayment(), c.total) << c.ticked[0];
    EXPECT_DOUBLE_EQ(m.Allocation(), c.allocation) << c.ticked[0];
    EXPECT_EQ(m.CheckText(), c.checkText);
  }
  // Editing an amount afterwards moves only the total.
  CCustCollectEditModel m("C00001");
  m.List().Toggle(Row(m, "INV120"));
  m.OnTicksChanged();
  m.SetCashText("5");
  m.OnAmountEdited();
  EXPECT_DOUBLE_EQ(m.TotalPayment(), 125.0);
  EXPECT_EQ(m.CashText(), "5.00");
}

// Saving refuses what cannot be posted, each with its message, and writes
// nothing.
TEST_F(Payment, SaveChecksTheAmountsFirst) {
  PutAr("C00001", "INV120", "DI", 120.0f, kNow - 5 * kDay);
  struct Case {
    const char* check;
    const char* number;
    const char* cash;
    bool tick;
    int answer;
    const char* message;
    bool saved;
  };
  const Case cases[] = {
      {"100", "", "", false, msgbox::IdOk, "Check Number is Required when posting check amounts.", false},
      {"0", "", "0", false, msgbox::IdOk, "Payment amount must be greater than zero.", false},
      {"0", "1234", "20", false, msgbox::IdOk, "Check Amount is Required if receiving check payment.", false},
      {"100", "1234", "", true, msgbox::IdNo,
       "Payment amount does not match total of selected invoices. \nPost payment anyway (remainder goes to "
       "ON-ACCT)?",
       false},
      {"100", "1234", "", true, msgbox::IdYes,
       "Payment amount does not match total of selected invoices. \nPost payment anyway (remainder goes to "
       "ON-ACCT)?",
       true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("COLLECT.DB");
    MakeTable<CCustCollectionDB>();
    CCustCollectEditModel m("C00001");
    if (c.tick) m.List().Toggle(0);
    m.SetCheckText(c.check);
    m.SetCheckNumber(c.number);
    m.SetCashText(c.cash);
    msgbox::Script boxes({c.answer});
    EXPECT_EQ(m.Save(), c.saved) << c.message;
    ASSERT_EQ(boxes.Shown().size(), 1u) << c.message;
    EXPECT_EQ(boxes.Shown()[0].text, c.message);
    CCustCollectionDB db;
    CCustCollection stored;
    ASSERT_EQ(db.Open(), 0);
    EXPECT_EQ(db.GetRecord(stored, "C00001", "20240612") == 0, c.saved) << c.message;
  }
}

// The record names every ticked invoice with its dates and balance.
TEST_F(Payment, SavedRecordCarriesThePaidInvoices) {
  PutAr("C00001", "INV120", "DI", 120.0f, qclock::FromLocal(2024, 5, 1, 12), qclock::FromLocal(2024, 5, 31, 12));
  PutAr("C00001", "INV120", "PY", -20.0f, qclock::FromLocal(2024, 5, 20, 12));
  PutAr("C00001", "INV200", "DI", 7.5f, qclock::FromLocal(2024, 6, 1, 12));
  CCustCollectEditModel m("C00001");
  m.List().PayFromBracket(0);
  m.OnTicksChanged();
  m.SetCheckNumber("5501");
  msgbox::Script boxes;
  ASSERT_TRUE(m.Save());
  EXPECT_TRUE(boxes.Shown().empty());
  const CCustCollection c = Stored();
  EXPECT_EQ(c.PaidInvoices, "INV120|05/01/24|05/31/24|$100.00|INV200|06/01/24|06/01/24|$7.50");
  EXPECT_DOUBLE_EQ(c.CheckAmount, 107.5);
  EXPECT_DOUBLE_EQ(c.CashAmount, 0);
  EXPECT_EQ(c.CheckNumber, "5501");
}

// A second posting on the same day used to overwrite the first: it is now
// added to it, amounts summed and both checks and invoices kept.
TEST_F(Payment, SecondPostingOfTheDayIsAddedNotWrittenOver) {
  PutAr("C00001", "INV100", "DI", 100.0f, kNow - 5 * kDay);
  PutAr("C00001", "INV200", "DI", 50.0f, kNow - 5 * kDay);
  {
    CCustCollectEditModel m("C00001");
    m.List().Toggle(Row(m, "INV100"));
    m.OnTicksChanged();
    m.SetCheckNumber("1001");
    ASSERT_TRUE(m.Save());
  }
  CCustCollectEditModel m("C00001");
  m.List().Toggle(Row(m, "INV200"));
  m.SetCashText("50");
  m.OnTicksChanged();
  {
    msgbox::Script boxes({msgbox::IdNo});  // declined: the first stays as it was
    EXPECT_FALSE(m.Save());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "Payment for C00001 on 06/12/2024 of 0.00 cash, 100.00 check #1001 already exists.\n Add this payment "
              "to it?");
    EXPECT_DOUBLE_EQ(Stored().CheckAmount, 100.0);
  }
  m.SetCheckText("10");
  m.SetCheckNumber("1002");
  msgbox::Script boxes({msgbox::IdYes, msgbox::IdYes});
  ASSERT_TRUE(m.Save());
  const CCustCollection c = Stored();
  EXPECT_EQ(c.PaidInvoices, "INV100|06/07/24|06/07/24|$100.00|INV200|06/07/24|06/07/24|$50.00");
  EXPECT_DOUBLE_EQ(c.CheckAmount, 110.0);
  EXPECT_DOUBLE_EQ(c.CashAmount, 50.0);
  EXPECT_EQ(c.CheckNumber, "1001,1002");
}

// What does not fit the record whole is refused with a message; the stored
// payment stays, nothing is cut.
TEST_F(Payment, PaymentThatDoesNotFitIsRefusedNotCut) {
  PutAr("C00001", "INV100", "DI", 100.0f, kNow - 5 * kDay);
  CCustCollection first;
  first.CustomerNumber = "C00001";
  first.PaymentDate = "20240612";
  first.CheckNumber = "1001";
  first.CheckAmount = 5;
  first.PaidInvoices = CString('X', CCustCollectEditModel::kMaxPaidText - 10);
  Put<CCustCollectionDB>(first);

  CCustCollectEditModel m("C00001");
  m.List().Toggle(0);
  m.OnTicksChanged();
  m.SetCheckNumber("1002");
  msgbox::Script boxes({msgbox::IdYes});
  EXPECT_FALSE(m.Save());
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_NE(boxes.Shown()[1].text.Find("do not fit in one payment record"), -1);
  const CCustCollection c = Stored();
  EXPECT_EQ(c.PaidInvoices, first.PaidInvoices);
  EXPECT_DOUBLE_EQ(c.CheckAmount, 5);

  // A check number too long for its field is refused the same way.
  std::filesystem::remove("COLLECT.DB");
  MakeTable<CCustCollectionDB>();
  m.SetCheckNumber(CString('9', CCustCollectEditModel::kMaxCheckNumber + 1));
  msgbox::Script again;
  EXPECT_FALSE(m.Save());
  ASSERT_EQ(again.Shown().size(), 1u);
  EXPECT_NE(again.Shown()[0].text.Find("does not fit in one payment record"), -1);
}

// No COLLECT.DB: the payment stays in the dialog with the message.
TEST_F(Payment, MissingCollectionsTableKeepsTheDialog) {
  std::filesystem::remove("COLLECT.DB");
  CCustCollectEditModel m("C00001");
  m.SetCashText("10");
  msgbox::Script boxes;
  EXPECT_FALSE(m.Save());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "ERROR Opening Collections Database. Unable to save payment");
}

// Records of one invoice merge into one row: "DI" gives the amount and the
// dates, "SC" adds to the amount, anything else is a payment; an invoice of
// payments only keeps its record's dates and an empty amount cell. Rows go
// in invoice order.
TEST_F(Payment, InvoicesMergeTheirRecords) {
  const qclock::Time d1 = qclock::FromLocal(2024, 5, 1, 12), d2 = qclock::FromLocal(2024, 5, 31, 12);
  PutAr("C00001", "B2", "PY", -40.0f, qclock::FromLocal(2024, 5, 20, 12));
  PutAr("C00001", "B2", "DI", 100.0f, d1, d2);
  PutAr("C00001", "B2", "SC", 2.5f, qclock::FromLocal(2024, 6, 1, 12));
  PutAr("C00001", "A1", "PY", -10.0f, d2);
  PutAr("C00002", "A0", "DI", 99.0f, d1);
  CCustCollectEditModel m("C00001");
  ASSERT_EQ(m.List().Count(), 2);
  EXPECT_EQ(m.List().RowTexts(0), (std::vector<CString>{"A1", "05/31/24", "05/31/24", "", "$10.00", "$-10.00", "No"}));
  EXPECT_EQ(m.List().RowTexts(1),
            (std::vector<CString>{"B2", "05/01/24", "05/31/24", "$102.50", "$40.00", "$62.50", "No"}));
  EXPECT_EQ(m.NameBlock(), "CORNER DELI\n(414) 555-0100\n(414) 555-0199");
  EXPECT_EQ(m.AddressBlock(), "12 MAIN ST\n\n\n\nMILWAUKEE\nWI 53202-0000");
}

// Brackets count days below each limit, so an age equal to a limit falls into
// the next bracket; the age buttons show the limits found.
TEST_F(Payment, BracketsAndAgeButtons) {
  CTerms t;
  t.TermsCode = "N3";
  t.AgingDays[0] = 30;
  t.AgingDays[1] = 60;
  t.AgingDays[2] = 90;
  Put<CTermsDB>(t);
  CCustomer c = Customer("C00003");
  c.TermsCode = "N3";
  PutCustomer(c);
  PutAr("C00003", "I29", "DI", 1, kNow - 29 * kDay);
  PutAr("C00003", "I30", "DI", 1, kNow - 30 * kDay);
  PutAr("C00003", "I60", "DI", 1, kNow - 60 * kDay);
  PutAr("C00003", "I95", "DI", 1, kNow - 95 * kDay, kNow - 10 * kDay);
  CCustCollectEditModel m("C00003");
  EXPECT_EQ(m.AgeButtonCaptions(), (std::vector<CString>{"Pay > 30", "Pay > 60", "Pay > 90", ""}));
  std::vector<int> brackets;
  for (int r = 0; r < m.List().Count(); ++r) brackets.push_back(m.List().Invoice(r).Bracket);
  EXPECT_EQ(brackets, (std::vector<int>{0, 1, 2, 3}));
  m.List().PayFromBracket(2);
  std::vector<bool> paid;
  for (int r = 0; r < m.List().Count(); ++r) paid.push_back(m.List().Invoice(r).Pay);
  EXPECT_EQ(paid, (std::vector<bool>{false, false, true, true}));

  // Aged by the due date when AGE_INV_DUE is off: I95 is 10 days old.
  PutControlFlag("AR_CONTROL.AGE_INV_DUE", false);
  CCustCollectEditModel byDue("C00003");
  EXPECT_EQ(byDue.List().Invoice(3).Bracket, 0);
}

}  // namespace
