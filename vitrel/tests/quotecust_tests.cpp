// Quote customers: the number series and the checks of "Create Customer".
#include <gtest/gtest.h>

#include <set>

#include "custfixture.h"
#include "headertables.h"
#include "pricetables.h"
#include "quotecustmodel.h"
#include "tax.h"

namespace {

using namespace custfixture;
using M = CQuoteCustModel;

// The series walked with a probe that knows which numbers are taken.
CString NextWith(std::set<std::string> used, int* status = nullptr) {
  // The probe plays the customer table: 0 means the number is taken, kStatusKeyNotFound that it is
  // free and ends the walk. With nothing taken the first number asked, QO0001, is the answer.
  CString n;
  const int s = CQuoteCustomerDB::NextInSeries(
      [&](const CString& c) { return used.count(c.str()) ? 0 : kStatusKeyNotFound; }, n);
  if (status) *status = s;
  return n;
}

TEST(QuoteSeries, WalksThePrefixesAndSaysWhenFull) {
  EXPECT_EQ(NextWith({}), "QO0001");
  EXPECT_EQ(NextWith({"QO0001", "QO0002", "QO0003"}), "QO0004");
  // A gap is filled: QO0002 is free although QO0003 is taken, so the result is the first free
  // number, not the highest plus one.
  EXPECT_EQ(NextWith({"QO0001", "QO0003"}), "QO0002");
  // Every number seen, in order: QO0001..QO9999, QT0000.., Q0.., .., Q9..,
  // then ZO, ZT, Z0..Z9; then full, never a number handed out twice.
  std::vector<std::string> seen;
  CString n;
  // This probe answers "taken" to every number, so the walk can't stop early and `seen` records
  // the whole series in order.
  const int s = CQuoteCustomerDB::NextInSeries(
      [&](const CString& c) {
        seen.push_back(c.str());
        return 0;
      },
      n);
  EXPECT_EQ(s, CQuoteCustomerDB::kStatusSeriesFull);
  EXPECT_TRUE(n.IsEmpty());
  // QO has 9999 numbers because it starts at 0001; the 11 other Q prefixes and the 12 Z prefixes
  // start at 0000 and have 10000 each, 239999 in all. Hence QT0000 is at index 9999 and ZO0000 at
  // 9999 + 110000 = 119999.
  EXPECT_EQ(seen.size(), 9999u + 11u * 10000u + 12u * 10000u);
  EXPECT_EQ(seen[9998], "QO9999");
  EXPECT_EQ(seen[9999], "QT0000");
  EXPECT_EQ(seen[19998], "QT9999");
  EXPECT_EQ(seen[19999], "Q00000");
  EXPECT_EQ(seen[9999 + 11 * 10000], "ZO0000");
  EXPECT_EQ(seen.back(), "Z99999");
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());
  // A probe that cannot answer stops the walk with its status.
  int status = 0;
  const int failed =
      CQuoteCustomerDB::NextInSeries([](const CString&) { return 2; }, n);
  EXPECT_EQ(failed, 2);
  (void)status;
}

// Adds to the customer fixture the tables that the checks look up: one tax jurisdiction and two
// price codes. The base SetUp has to run first.
class QuoteCustomers : public CustomerTest {
 protected:
  void SetUp() override {
    CustomerTest::SetUp();
    AddCustomer({"100001", "ADAMS CAFE"});
    CSalesTaxDB tax;
    ASSERT_EQ(tax.CreateTable("SLSTAX.DB"), 0);
    ASSERT_EQ(tax.Open(), 0);
    CSalesTax t;
    t.TaxCode = "WI0001";
    t.Description = "MILWAUKEE";
    ASSERT_EQ(tax.InsertRecord(t), 0);
    CPriceCodeDB codes;
    ASSERT_EQ(codes.CreateTable("PRICECD.DB"), 0);
    ASSERT_EQ(codes.Open(), 0);
    // Inserted in reverse, so that a list reading P1, P2 shows the order of the codes and not that
    // of insertion.
    for (const char* c : {"P2", "P1"}) {
      CPriceCode p;
      p.Code = c;
      p.Description = CString("PRICE ") + c;
      ASSERT_EQ(codes.InsertRecord(p), 0);
    }
  }
  // A set of fields that is accepted, typed untidily on purpose: leading blanks and lower case
  // must be cleaned up by Create.
  static M::Fields Good() {
    M::Fields f;
    f.name = "  new quote";
    f.address1 = "1 MAIN ST";
    f.city = "milwaukee";
    f.state = "wi";
    f.taxJurisdiction = "  wi0001";
    f.phoneArea = "414";
    f.phone = "5550100";
    // An index into the model's PriceCodes() list, not a code: 0 is its first entry, P1.
    f.priceCode = 0;
    return f;
  }
};

// The series over CUST.DB: QO9999 used, the next is QT0000.
TEST_F(QuoteCustomers, NextNumberAfterQO9999IsQT0000) {
  {
    // The inner block ends the life of this table object before the quote table is opened below.
    CCustomerDB db;
    ASSERT_EQ(db.Open(), 0);
    CCustomer c;
    for (int i = 1; i <= 9999; ++i) {
      // %4.4d fills up with zeros to four digits, so 7 gives QO0007, the form in which the series
      // asks for its numbers.
      c.CustomerNumber = CString::Formatted("QO%4.4d", i);
      ASSERT_EQ(db.InsertRecord(c), 0);
    }
  }
  CQuoteCustomerDB db;
  ASSERT_EQ(db.Open(), 0);
  CString n;
  EXPECT_EQ(db.NextQuoteCustomerNumber(n), 0);
  EXPECT_EQ(n, "QT0000");
}

TEST_F(QuoteCustomers, CreatesTheCustomerFromTheTypedFields) {
  msgbox::Script script;
  M m;
  m.Init();
  EXPECT_EQ(m.PriceCodes(), std::vector<CString>({"P1   - PRICE P1", "P2   - PRICE P2"}));
  ASSERT_TRUE(m.Create(Good()));
  EXPECT_TRUE(script.Shown().empty());
  CCustomerDB db;
  ASSERT_EQ(db.Open(), 0);
  CCustomer c;
  ASSERT_EQ(db.GetRecord(c, "QO0001", 0), 0);
  // "  new quote" loses its leading blanks, is put in capitals and is filled with blanks to the
  // width of the field.
  EXPECT_EQ(c.Name, "NEW QUOTE                ");
  EXPECT_EQ(c.City, "MILWAUKEE      ");
  EXPECT_EQ(c.State, "WI");
  EXPECT_EQ(c.TaxJurisdiction, "WI0001");
  EXPECT_EQ(c.Phone[0], "(414) 555-0100");
  EXPECT_EQ(c.PriceCode, "P1");
  EXPECT_TRUE(c.QuoteCustomer);
  EXPECT_TRUE(c.SubstitutionsAllowed);
  EXPECT_EQ(c.TaxStatus, 'R');
  // The same fields again are no duplicate: the second customer simply takes the next number,
  // QO0002.
  ASSERT_TRUE(m.Create(Good()));
  ASSERT_EQ(db.GetRecord(c, "QO0002", 0), 0);
}

// Which message a set of fields gets: the last failing check wins.
TEST_F(QuoteCustomers, ChecksOfTheFields) {
  // Each change is made to a fresh copy of Good(), so a case differs from an accepted customer
  // only in the fields it names.
  struct Case {
    const char* what;
    std::function<void(M::Fields&)> change;
    const char* message;  // "" accepted
  } cases[] = {
      {"number with its dash", [](M::Fields& f) { f.phone = "555-0100"; }, ""},
      {"number with a blank fourth", [](M::Fields& f) { f.phone = "555 0100"; }, "Invalid Phone numnber format."},
      {"area code without a number", [](M::Fields& f) { f.phone = ""; }, "Invalid Phone numnber format."},
      {"neither area code nor number", [](M::Fields& f) { f.phone = f.phoneArea = ""; }, ""},
      {"a bad fax alone", [](M::Fields& f) { f.fax = "12"; }, "Invalid Fax numnber format."},
      {"a bad fax and no name",
       [](M::Fields& f) {
         f.fax = "12";
         f.name = "   ";
       },
       "Customer name is a required field.\nCustomer creation aborted."},
      {"no state", [](M::Fields& f) { f.state = ""; }, "Customer state is a required field.\nCustomer creation aborted."},
      {"unknown jurisdiction", [](M::Fields& f) { f.taxJurisdiction = "XX9"; },
       "Cannot find tax juristiction for XX9   .\nCustomer creation aborted."},
  };
  for (const Case& k : cases) {
    // A new script for each case, so that the count of boxes below belongs to this case alone.
    msgbox::Script script;
    M m;
    m.Init();
    M::Fields f = Good();
    k.change(f);
    // An empty message stands for acceptance, so Create must return true exactly when the text is
    // empty.
    EXPECT_EQ(m.Create(f), *k.message == 0) << k.what;
    if (*k.message) {
      // Even with two failing checks, as with the bad fax and the blank name, a single box
      // appears.
      ASSERT_EQ(script.Shown().size(), 1u) << k.what;
      EXPECT_EQ(script.Shown()[0].text, k.message) << k.what;
      EXPECT_EQ(script.Shown()[0].caption, vitrel::BoxTitle());
    }
  }
}

TEST(QuotePhone, TextsOfTheNumbers) {
  // The area code is filled to four places, which leaves the blank before the bracket; a dash
  // already typed in the number is not doubled.
  EXPECT_EQ(M::PhoneText("414", "5550100"), "(414 ) 555-0100");
  EXPECT_EQ(M::PhoneText("414", "555-0100"), "(414 ) 555-0100");
  EXPECT_EQ(M::PhoneText("", ""), "(    ) -");
}

}  // namespace
