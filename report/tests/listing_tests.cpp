// The A/R listing and the payment listing: the aging and the rows as pure
// functions, and the pages drawn onto the recording canvas.
#include "listingrules.h"
#include "listings.h"
#include "reporttest.h"

using arrules::kDay;

namespace {

// Ages count back from this fixed moment, so the expected dates don't depend on the day of the
// run: ten days earlier is 06/05/2024. The time of day is deliberately not midnight, as ages are
// compared in seconds.
const qclock::Time kNow = qclock::FromLocal(2024, 6, 15, 9, 5, 7);

CAr Ar(const char* group, const char* invoice, const char* type, qclock::Time date, float amount, float amount2 = 0,
       const char* reference = "") {
  CAr r;
  r.CustomerNumber = "C00042";
  r.Text8B = group;
  r.InvoiceNumber = invoice;
  r.EntryType = type;
  // Shipping and due date are the same, so the expected ages hold whichever of the two is used.
  r.ShipDate = date;
  r.DueDate = date;
  r.Amount = amount;
  r.Amount2 = amount2;
  r.Description = reference;
  return r;
}

// A 0 stands for a limit that is not set, so Terms(30, 60, 90, 0) gives three limits.
CTerms Terms(int a, int b, int c, int d) {
  CTerms t;
  t.TermsCode = "N3";
  t.Description = "NET 30";
  t.AgingDays[0] = a;
  t.AgingDays[1] = b;
  t.AgingDays[2] = c;
  t.AgingDays[3] = d;
  return t;
}

std::vector<std::string> Labels(const std::vector<uint16_t>& limits) {
  std::vector<std::string> out;
  // Runs one past the last limit, because n limits make n + 1 buckets and the last is open-ended.
  for (size_t i = 0; i <= limits.size(); ++i) out.push_back(arrules::BucketLabel(i, limits, 1.5).str());
  return out;
}

}  // namespace

// Where the limits come from: the terms only when their second value is
// set, else the control keys until one is missing.
TEST(ArAging, LimitsFromTheTermsElseFromTheControlKeys) {
  using Control = std::vector<std::optional<int32_t>>;
  struct Case {
    const char* name;
    std::optional<CTerms> terms;
    Control control;
    std::vector<uint16_t> limits;
  };
  // Terms are taken whole or not at all: 30/0/90 with a control value of 45 gives just 45, and a
  // first value of 0 also rules them out. Among the control keys a 0 is skipped and the search
  // goes on, while a missing key stops it, so the 90 after the gap is never reached.
  const Case cases[] = {
      {"nothing anywhere", std::nullopt, {}, {}},
      {"terms 30/60/90", Terms(30, 60, 90, 0), {std::optional<int32_t>(15)}, {30, 60, 90}},
      {"terms with all four", Terms(10, 20, 30, 40), {}, {10, 20, 30, 40}},
      {"terms without a second value", Terms(30, 0, 90, 0), {std::optional<int32_t>(45)}, {45}},
      {"terms whose first value is not set", Terms(0, 60, 90, 0), {std::optional<int32_t>(7)}, {7}},
      {"control 30/60/90", std::nullopt, {30, 60, 90}, {30, 60, 90}},
      {"a control value of 0 adds nothing", std::nullopt, {30, 0, 90, 120}, {30, 90, 120}},
      {"a missing key ends the search", std::nullopt, {30, std::nullopt, 90}, {30}},
  };
  for (const Case& c : cases) {
    // No terms are passed as a null pointer, which sends the search to the control keys.
    EXPECT_EQ(arrules::AgingLimits(c.terms ? &*c.terms : nullptr, c.control), c.limits) << c.name;
  }
}

TEST(ArAging, SummaryLabels) {
  // The open bucket is labelled with its lower limit less one: 90 gives ">89". With no limits the
  // lower limit is 0, hence ">-1". Middle buckets end one below the next limit, so 30 and 60 give
  // "30-59".
  EXPECT_EQ(Labels({}), std::vector<std::string>{">-1: 1.50"});
  EXPECT_EQ(Labels({30, 60, 90}), (std::vector<std::string>{"<30: 1.50", "30-59: 1.50", "60-89: 1.50", ">89: 1.50"}));
  EXPECT_EQ(Labels({30}), (std::vector<std::string>{"<30: 1.50", ">29: 1.50"}));
}

TEST(ArAging, BucketsAndDaysByAge) {
  const std::vector<uint16_t> limits{30, 60, 90};
  struct Case {
    qclock::Time age;  // seconds before now
    size_t bucket;
    int64_t days;
  };
  // Buckets compare seconds and the limit itself belongs to the lower bucket: exactly 30 days is
  // bucket 0, and one second more is bucket 1. The day count drops the fraction, so both show 30
  // and a second less shows 29. A date two days ahead gives -2 and falls into bucket 0.
  for (const Case& c : {Case{0, 0, 0}, Case{30 * kDay - 1, 0, 29}, Case{30 * kDay, 0, 30}, Case{30 * kDay + 1, 1, 30},
                        Case{60 * kDay, 1, 60}, Case{89 * kDay, 2, 89}, Case{90 * kDay + 1, 3, 90},
                        Case{400 * kDay, 3, 400}, Case{-2 * kDay, 0, -2}}) {
    EXPECT_EQ(arrules::AgeBucket(kNow - c.age, kNow, limits), c.bucket) << c.age;
    EXPECT_EQ(arrules::AgeDays(kNow - c.age, kNow), c.days) << c.age;
  }
  // Without limits everything is in the one bucket.
  EXPECT_EQ(arrules::AgeBucket(kNow - 1000 * kDay, kNow, {}), 0u);
}

TEST(ArAging, GroupsAreAgedFromTheirAgingDateWithTheBalanceOnTheirLastRow) {
  const std::vector<uint16_t> limits{30, 60, 90};
  // G1 has its invoice at 10 days, so its payment of 5 days ago also shows 10. Its balance is 100
  // - 40 - 0.5 = 59.50, since the second amount counts too. G2 shows 45 because its payment sorts
  // ahead of the invoice. G3 comes to -5 + 1 + 2 = -2.
  std::vector<CAr> records = {
      // Read out of order: the rows sort by group, then date.
      Ar("G2", "20000001", "PY", kNow - 45 * kDay, -10.0f, 0, "CHK 77"),
      Ar("G1", "10000001", "DI", kNow - 10 * kDay, 100.0f),
      Ar("G2", "20000001", "DI", kNow - 40 * kDay, 50.0f),
      Ar("G1", "10000001", "PY", kNow - 5 * kDay, -40.0f, -0.5f),
      // A payment first, then older adjustments without the invoice: the
      // earliest date counts.
      Ar("G3", "30000001", "PY", kNow - 20 * kDay, -5.0f),
      Ar("G3", "30000001", "SC", kNow - 20 * kDay, 1.0f),
      Ar("G3", "30000001", "CM", kNow - 10 * kDay, 2.0f),
  };
  const arrules::ArRows out = arrules::BuildArRows(records, limits, kNow);
  ASSERT_EQ(out.Rows.size(), 7u);
  std::vector<std::string> seen;
  // The brackets make padding and the trailing minus visible, and show that the balance is empty
  // except on the last row of a group.
  for (const CArItem& r : out.Rows)
    seen.push_back(r.GroupNumber.str() + " " + r.Type.str() + " " + r.DaysText.str() + " [" + r.AmountText.str() +
                   "] [" + r.BalanceText.str() + "]");
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "G1 DI 10 [    100.00 ] []",
                      "G1 PY 10 [     40.50-] [     59.50 ]",
                      // The group has its invoice: aged from its first record.
                      "G2 PY 45 [     10.00-] []",
                      "G2 DI 45 [     50.00 ] [     40.00 ]",
                      "G3 PY 20 [      5.00-] []",
                      "G3 SC 20 [      1.00 ] []",
                      "G3 CM 20 [      2.00 ] [      2.00-]",
                  }));
  EXPECT_EQ(out.Rows[2].Reference, CString("CHK 77"));
  ASSERT_EQ(out.Buckets.size(), 4u);
  // A whole group goes into one bucket by its aging date. G1 and G3 share the first, 59.5 - 2 =
  // 57.5, and G2 with 45 days falls into the second. Buckets without a group still exist with 0.
  EXPECT_DOUBLE_EQ(out.Buckets[0], 59.5 - 2.0);
  EXPECT_DOUBLE_EQ(out.Buckets[1], 40.0);
  EXPECT_DOUBLE_EQ(out.Buckets[2], 0.0);
  EXPECT_DOUBLE_EQ(out.Total(), 59.5 + 40.0 - 2.0);
}

TEST(PaymentRows, DetailAndWhatIsLeftOnAccount) {
  struct Case {
    const char* name;
    const char* check;
    double checkAmount;
    double cashAmount;
    // Four fields for each invoice, split by bars: the number, two dates and the amount with its
    // dollar sign.
    const char* paid;
    std::string detail;
    std::vector<std::string> applied;  // "text amount" of the kind 1 rows
  };
  // What is left on account is check plus cash less the applied amounts: 100 - 60 gives 40, and 50
  // - 60 gives -10, which is shown too. An amount that can't be read counts as 0.00, so all of the
  // 5.00 stays on account. A zero check or cash amount is left out of the detail text.
  const Case cases[] = {
      {"check and cash, fully applied",
       "1001",
       60.10,
       40.00,
       "INV1|06/01/24|07/01/24|$60.10|INV2|06/02/24|07/02/24|$40.00",
       "$60.10 Check # 1001 + $40.00 Cash",
       {"INV1 60.10", "INV2 40.00"}},
      // 0.1 + 0.2 is not 0.3 in binary: no row for the residue.
      {"applied in awkward fractions", "", 0, 0.30, "A|x|y|$0.10|B|x|y|$0.20", "$0.30 Cash", {"A 0.10", "B 0.20"}},
      {"applied for less",
       "77",
       100,
       0,
       "INV1|06/01/24|07/01/24|$60.00",
       "$100.00 Check # 77",
       {"INV1 60.00", "ON-ACCT 40.00"}},
      {"applied for more",
       "77",
       50,
       0,
       "INV1|06/01/24|07/01/24|$60.00",
       "$50.00 Check # 77",
       {"INV1 60.00", "ON-ACCT -10.00"}},
      {"nothing applied, neither check nor cash", "", 0, 0, "", "", {}},
      {"an amount that is no number", "", 0, 5, "INV9|a|b|$abc", "$5.00 Cash", {"INV9 0.00", "ON-ACCT 5.00"}},
  };
  for (const Case& c : cases) {
    CCustCollection p;
    p.PaymentDate = "20240610";
    p.CustomerNumber = "C00042";
    p.CheckNumber = c.check;
    p.CheckAmount = c.checkAmount;
    p.CashAmount = c.cashAmount;
    p.PaidInvoices = c.paid;
    std::vector<CPaymentInfo> rows;
    const CString name = "Harbor Street Deli";
    EXPECT_DOUBLE_EQ(arrules::AppendPaymentRows(p, &name, rows), c.checkAmount + c.cashAmount) << c.name;
    // Head, detail and separator are there even when nothing was applied. The check also guards
    // the indexing below.
    ASSERT_GE(rows.size(), 3u) << c.name;
    EXPECT_EQ(rows.front().Kind, CPaymentInfo::Head);
    EXPECT_EQ(rows.front().Text, CString("C00042 - Harbor Street Deli"));
    // Date and customer number joined into one key. DateKeyText turns the leading eight digits
    // back into a date, and returns a text too short for that, such as the seven characters tested
    // last, unchanged.
    EXPECT_EQ(rows.front().DateKey, CString("20240610C00042"));
    EXPECT_EQ(rows[1].Kind, CPaymentInfo::Detail);
    EXPECT_EQ(rows[1].DetailText.str(), c.detail) << c.name;
    EXPECT_EQ(rows.back().Kind, CPaymentInfo::Separator);
    std::vector<std::string> applied;
    // Starts after head and detail and stops before the separator, leaving the applied rows.
    for (size_t i = 2; i + 1 < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Kind, CPaymentInfo::Applied);
      applied.push_back(rows[i].Text.str() + CString::Formatted(" %.2f", rows[i].Amount).str());
    }
    EXPECT_EQ(applied, c.applied) << c.name;
  }
  CCustCollection p;
  p.CustomerNumber = "X00001";
  std::vector<CPaymentInfo> rows;
  arrules::AppendPaymentRows(p, nullptr, rows);
  EXPECT_EQ(rows.front().Text, CString("X00001 - Unknown Customer"));
  EXPECT_EQ(arrules::DateKeyText("20240610X00001"), CString("06/10/2024"));
  EXPECT_EQ(arrules::DateKeyText("2024061"), CString("2024061"));
}

// --- The pages ---------------------------------------------------------------

class Listing : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    AddTwoCustomers();
  }
  void AddTerms(const CTerms& t) {
    CTermsDB db;
    OpenOrCreate(db);
    // A fatal assertion returns only from this helper, which must be void for it. The failure is
    // recorded, but the calling test runs on.
    ASSERT_EQ(db.InsertRecord(t), 0);
  }
  void AddAr(const CAr& r) {
    CArDB db;
    OpenOrCreate(db);
    ASSERT_EQ(db.InsertRecord(r), 0);
  }
  void AddPayment(const char* date, const char* customer, const char* check, double checkAmount, double cash,
                  const char* paid) {
    CCustCollectionDB db;
    OpenOrCreate(db);
    CCustCollection p;
    p.PaymentDate = date;
    p.CustomerNumber = customer;
    p.CheckNumber = check;
    p.CheckAmount = checkAmount;
    p.CashAmount = cash;
    p.PaidInvoices = paid;
    ASSERT_EQ(db.InsertRecord(p), 0);
  }
  void ChooseCustomer(const char* number) {
    // Plays the user: loads the list, selects the entry whose first six characters are the number,
    // and presses OK. Only the pointer is captured, so the number must live until the script runs,
    // as a literal does. The cast gives both returns the same type.
    ui.customer = [number](CSelCustModel& m) {
      if (!m.Load()) return static_cast<int>(kDialogCancel);
      for (size_t i = 0; i < m.Entries().size(); ++i)
        if (m.Entries()[i].Left(6) == number) m.Select(static_cast<int>(i));
      return m.Ok();
    };
  }
};

TEST_F(Listing, ArGoldenPage) {
  AddTerms(Terms(30, 60, 90, 0));
  AddAr(Ar("10045601", "10045601", "DI", kNow - 10 * kDay, 100.0f, 0, "PO 5521"));
  AddAr(Ar("10045601", "10045601", "PY", kNow - 5 * kDay, -40.0f, 0, "CHK 1001"));
  AddAr(Ar("10045702", "10045702", "DI", kNow - 70 * kDay, 25.0f));
  ChooseCustomer("C00042");
  CReportOrder order = MakeOrder(0);
  Select(order, "A/R Listing");
  ASSERT_EQ(posted.size(), 1u);
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // The comparison is exact, down to the blank that ends a positive amount, so an editor that
  // strips trailing spaces breaks it. Rows lie 19 units apart, with y falling down the page. The
  // first group leaves 100 - 40 = 60 at 10 days, the second 25 at 70 days, together 85.
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]), ListingHead("A/R LISTING", "") + std::string(R"(L 5 -61 800 -61
T 5 -66 L - C00042 Harbor Street Deli
T 5 -85 L - TERMS: NET 30
T 5 -104 L - <30: 60.00
T 165 -104 L - 30-59: 0.00
T 325 -104 L - 60-89: 25.00
T 485 -104 L - >89: 0.00
T 645 -104 L - Ttl: 85.00
L 5 -118 800 -118
T 5 -132 L - INVOICE
T 110 -132 L - TYPE
T 195 -132 L - DATE
T 295 -132 L - AMOUNT
T 395 -132 L - DAYS
T 490 -132 L - BALANCE
T 595 -132 L - CHECK #/PO
L 5 -151 800 -151
T 5 -156 L - 100456-01
T 115 -156 L - DI
T 175 -156 L - 06/05/2024
T 275 -156 L -     100.00 
T 410 -156 L - 10
T 465 -156 L - 
T 595 -156 L - PO 5521
T 5 -175 L - 100456-01
T 115 -175 L - PY
T 175 -175 L - 06/10/2024
T 275 -175 L -      40.00-
T 410 -175 L - 10
T 465 -175 L -      60.00 
T 595 -175 L - CHK 1001
T 5 -194 L - 100457-02
T 115 -194 L - DI
T 175 -194 L - 04/06/2024
T 275 -194 L -      25.00 
T 410 -194 L - 70
T 465 -194 L -      25.00 
T 595 -194 L - 
L 5 -218 800 -218
T 345 -223 L - Balance Due:
T 465 -223 L -      85.00 
)"));
}

TEST_F(Listing, ArWithoutAnyLimitsHasOneBucketAndBreaksOverPages) {
  // No terms on file and no control keys: one bucket, ">-1".
  for (int i = 0; i < 60; ++i)
    AddAr(Ar(CString::Formatted("%08d", i).c_str(), "10000000", "DI", kNow - i * kDay, 1.0f));
  ChooseCustomer("C00050");
  // Alder Cafe has no A/R: the dialog keeps asking, so nothing prints.
  msgbox::Script messages;
  CReportOrder order = MakeOrder(0);
  Select(order, "A/R Listing");
  EXPECT_TRUE(posted.empty());
  // One message for the customer without A/R, and the title bar of the test's first half ends
  // there with nothing posted.
  ASSERT_EQ(messages.Shown().size(), 1u);

  // The records belong to C00042.
  ChooseCustomer("C00042");
  Select(order, "A/R Listing");
  ASSERT_EQ(posted.size(), 1u);
  const auto pages = PrintAll();
  // Of the 60 rows, 49 fit on the first page and 11 go to the second. The bucket line is repeated
  // with the full 60.00, not a page subtotal, while the balance due appears only at the end.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(Has(pages[0], ">-1: 60.00"));
  EXPECT_TRUE(Has(pages[0], "TERMS: "));
  EXPECT_FALSE(Has(pages[0], "Balance Due:"));
  EXPECT_TRUE(Has(pages[1], ">-1: 60.00"));
  EXPECT_TRUE(Has(pages[1], "Balance Due:"));
  // (1100 - 156 + 10) / 19 - 1 rows on a page.
  size_t rows = 0;
  // Counts rows by the x position of their type column. The heading of that column sits at 110, so
  // it isn't counted.
  for (const auto& i : pages[0])
    if (!i.isLine && i.x == 115) ++rows;
  EXPECT_EQ(rows, 49u);
}

TEST_F(Listing, PaymentGoldenPageOverAnInclusiveRange) {
  AddPayment("20240531", "C00042", "999", 5, 0, "");  // the day before the range
  AddPayment("20240601", "C00042", "1001", 60, 10, "10045601|05/01/24|05/31/24|$60.00");
  // This number belongs to no customer on file, so the payment is listed under "Unknown Customer"
  // and still counts in the total.
  AddPayment("20240603", "Q00001", "", 0, 25, "");
  AddPayment("20240630", "C00050", "2002", 12.5, 0, "20000001|05/02/24|06/01/24|$12.50");
  AddPayment("20240701", "C00042", "1002", 7, 0, "");  // the day after
  CReportOrder order = MakeOrder(0);
  order.PaymentFrom = qclock::FromLocal(2024, 6, 1);
  order.PaymentTo = qclock::FromLocal(2024, 6, 30);
  ui.dates = [](CDateRangeModel& m) {
    // The dialog must open with the range taken from the order.
    EXPECT_EQ(m.From, qclock::FromLocal(2024, 6, 1));
    return kDialogOk;
  };
  ASSERT_EQ(SelectPaymentReport(&order), 0);
  ASSERT_EQ(posted.size(), 1u);
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // Payments on the first and last day are included, their neighbours are not: 70 + 25 + 12.50 =
  // 107.50. The separator leaves one empty row between payments, so the next one starts 38 units
  // down, at -185 after -147.
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]),
            ListingHead("PAYMENT LISTING", "From 06/01/2024 to 06/30/2024") + std::string(R"(L 5 -61 800 -61
T 5 -66 L - INVOICE
T 255 -66 L - SHP DT
T 355 -66 L - DUE DT
T 580 -66 R - AMOUNT
L 5 -85 800 -85
T 5 -90 L - 06/01/2024
T 130 -90 L - C00042 - Harbor Street Deli
T 580 -90 R - 70.00
T 130 -109 L - $60.00 Check # 1001 + $10.00 Cash
T 30 -128 L - 10045601
T 255 -128 L - 05/01/24
T 355 -128 L - 05/31/24
T 580 -128 R - 60.00
T 30 -147 L - ON-ACCT
T 255 -147 L - 
T 355 -147 L - 
T 580 -147 R - 10.00
T 5 -185 L - 06/03/2024
T 130 -185 L - Q00001 - Unknown Customer
T 580 -185 R - 25.00
T 130 -204 L - $25.00 Cash
T 30 -223 L - ON-ACCT
T 255 -223 L - 
T 355 -223 L - 
T 580 -223 R - 25.00
T 5 -261 L - 06/30/2024
T 130 -261 L - C00050 - Alder Cafe
T 580 -261 R - 12.50
T 130 -280 L - $12.50 Check # 2002
T 30 -299 L - 20000001
T 255 -299 L - 05/02/24
T 355 -299 L - 06/01/24
T 580 -299 R - 12.50
L 5 -342 800 -342
T 480 -347 R - Payment From 06/01/2024 to 06/30/2024 Total:
T 580 -347 R -     107.50 
)"));
}

TEST_F(Listing, AnEmptyPaymentRangePrintsTheHeadAndAZeroTotal) {
  CReportOrder order = MakeOrder(0);
  // The same day at both ends is a valid range of one day. With no payment in it a page is still
  // printed, unlike the case of a missing folder below.
  order.PaymentFrom = order.PaymentTo = qclock::FromLocal(2024, 6, 1);
  ui.dates = [](CDateRangeModel&) { return kDialogOk; };
  ASSERT_EQ(SelectPaymentReport(&order), 0);
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "PAYMENT LISTING"));
  EXPECT_TRUE(Has(pages[0], "      0.00 "));
}

TEST_F(Listing, AProfileWithoutADatabaseFolderPrintsNothing) {
  CReportOrder order = MakeOrder(0);
  // The script would accept if it were asked, so the empty list at the end shows that the date
  // dialog never opened.
  ui.dates = [](CDateRangeModel&) { return kDialogOk; };
  SetProfile("Directories", "DatabaseDir", "");
  ASSERT_EQ(SelectPaymentReport(&order), 0);
  EXPECT_TRUE(posted.empty());
  // A report is current but already finished; with none at all this would be false.
  EXPECT_TRUE(AtEndOfReport());
  EXPECT_TRUE(ui.asked.empty());
}
