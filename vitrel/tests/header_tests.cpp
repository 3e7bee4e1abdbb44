// The order header without a window: the proposed ship date, the defaults
// of a new header, the checks on OK, the A/R aging and the write-back into
// the caller's order.
#include <gtest/gtest.h>

#include "hdrmodel.h"
#include "headerfixture.h"
#include "msgbox.h"
#include "orders.h"

namespace {

using Header = HeaderTablesTest;

// The next route day after today, at the current time; today never.
TEST_F(Header, NextDeliveryDateSkipsToday) {
  struct Case {
    std::vector<int> days;
    int result;
    qclock::Time date;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{kWednesday}, 1, kNow + 7 * kDay},  // only today's weekday: a week ahead
      {{kWednesday, 4}, 1, kNow + kDay},
      {{1}, 1, kNow + 5 * kDay},     // Monday
      {{0, 6}, 1, kNow + 3 * kDay},  // Saturday before Sunday
  };
  for (const Case& c : cases) {
    std::filesystem::remove("CUSTRTE.DB");
    MakeTable<CCustRteDB>();
    for (int d : c.days) PutRoute("C00001", "01", d);
    qclock::Time date = 0;
    EXPECT_EQ(NextDeliveryDate("C00001", "01", &date), c.result) << c.days.size();
    EXPECT_EQ(date, c.date) << c.days.size();
  }
}

// A ship-to without route days takes those of the customer's first ship-to
// that has them.
TEST_F(Header, RouteDaysFallBackToTheCustomersFirstShipTo) {
  PutRoute("C00001", "02", 5);
  PutRoute("C00001", "02", 1);
  PutRoute("C00001", "03", 4);
  qclock::Time date = 0;
  EXPECT_EQ(NextDeliveryDate("C00001", "09", &date), 1);
  EXPECT_EQ(date, kNow + 2 * kDay);  // Friday, not Thursday of ship-to 03
  EXPECT_EQ(NextDeliveryDate("C00001", "03", &date), 1);
  EXPECT_EQ(date, kNow + kDay);
}

// The defaults of a new header from the customer, its chain and ship-tos.
TEST_F(Header, NewHeaderDefaults) {
  CChain chain;
  chain.ChainCode = "CH01";
  chain.PORequired = true;
  chain.DefaultPO = "CHAINPO  ";
  Put<CChainDB>(chain);
  CCustomer plain = Customer("C00001");
  CCustomer chained = Customer("C00002");
  chained.Chain = "CH01";
  CCustomer own = Customer("C00003");
  own.Chain = "CH01";
  own.PORequired = true;
  own.DefaultPO = "MINE  ";
  CCustomer quote = Customer("C00004");
  quote.QuoteCustomer = true;
  for (const CCustomer& c : {plain, chained, own, quote}) PutCustomer(c);
  Put<CCustShipToDB>(ShipTo("C00003", "07"));
  Put<CCustShipToDB>(ShipTo("C00003", "05"));
  PutRoute("C00003", "05", 5);

  struct Case {
    const char* customer;
    const char* shipToCode;
    const char* shipToName;
    const char* po;
    bool poRequired;
    bool hold;
    qclock::Time shipDate;
  };
  const Case cases[] = {
      {"C00001", "", "SAME", "", false, false, kNow + kDay},
      {"C00002", "", "SAME", "CHAINPO", true, false, kNow + kDay},
      {"C00003", "05", "WAREHOUSE", "MINE", true, false, kNow + 2 * kDay},  // the lowest code, its route
      {"C00004", "", "SAME", "", false, true, kNow + kDay},
      {"NOSUCH", "", "", "", false, true, kNow + kDay},
  };
  for (const Case& c : cases) {
    CHdrModel m(c.customer, true);
    m.Open();
    EXPECT_EQ(m.ShipTo().Code, c.shipToCode) << c.customer;
    EXPECT_EQ(m.ShipTo().Address.Name, c.shipToName) << c.customer;
    EXPECT_EQ(m.PONumber, c.po) << c.customer;
    EXPECT_EQ(m.PoRequired(), c.poRequired) << c.customer;
    EXPECT_EQ(m.Hold, c.hold) << c.customer;
    EXPECT_EQ(m.HoldEnabled(), !c.hold) << c.customer;
    EXPECT_EQ(m.ShipDate, c.shipDate) << c.customer;
  }
}

// The checks on OK, by the minimum ship date, the 20-day warning and the
// PO requirement.
TEST_F(Header, OkChecks) {
  PutCustomer(Customer());
  const qclock::Time today0 = qclock::FromLocal(2024, 6, 12, 0, 0, 0);
  struct Case {
    int offset;  // -1: key missing
    qclock::Time shipDate;
    bool poRequired;
    int answer;
    const char* message;  // null: none
    bool ok;
  };
  const char* tooEarly = "Ship Date must be at least 06/13/24.";
  const char* tooLate = "WARNING: Ship Date of 07/02/24\n is more than 20 days in the future.\n\nAre you sure?";
  const Case cases[] = {
      {-1, kNow, false, 0, tooEarly, false},
      {-1, today0 + kDay, false, 0, nullptr, true},
      {0, today0, false, 0, nullptr, true},  // offset 0: today is allowed
      {0, today0 - 1, false, 0, "Ship Date must be at least 06/12/24.", false},
      {2, today0 + kDay, false, 0, "Ship Date must be at least 06/14/24.", false},
      {-1, kNow + 480 * 3600, false, 0, nullptr, true},  // exactly 480 hours: no warning
      {-1, kNow + 481 * 3600, false, msgbox::IdNo, tooLate, false},
      {-1, kNow + 481 * 3600, false, msgbox::IdYes, tooLate, true},
      {-1, kNow + kDay, true, 0, "PO Number is Required", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("CONTROL.DB");
    MakeTable<CControlDB>();
    if (c.offset >= 0) PutControlInt("R_CONTROL.SHIPDT_OFFSET", c.offset);
    CCustomer cust = Customer();
    CHdrModel m("C00001", true);
    m.Open();
    m.ShipDate = c.shipDate;
    if (c.poRequired) {
      std::filesystem::remove("CUST.DB");
      cust.PORequired = true;
      PutCustomer(cust);
      m = CHdrModel("C00001", true);
      m.Open();
      m.PONumber.Empty();
    }
    msgbox::Script boxes({c.answer ? c.answer : msgbox::IdOk});
    EXPECT_EQ(m.OnOK(), c.ok) << c.offset << " " << c.shipDate;
    if (!c.message) {
      EXPECT_TRUE(boxes.Shown().empty()) << c.shipDate;
    } else {
      ASSERT_EQ(boxes.Shown().size(), 1u) << c.message;
      EXPECT_EQ(boxes.Shown()[0].text, c.message);
    }
    if (c.poRequired) {
      std::filesystem::remove("CUST.DB");
      PutCustomer(Customer());
    }
  }
}

// With allow OK off the dialog can only be cancelled.
TEST_F(Header, WithoutAllowOkNothingIsAccepted) {
  PutCustomer(Customer());
  CHdrModel m("C00001", false);
  m.Open();
  msgbox::Script boxes;
  EXPECT_FALSE(m.OnOK());
  EXPECT_FALSE(m.AllowOk());
}

// The aging buckets by the terms' limits, records of one invoice merged, and
// the labels in rows of four with the total after them.
TEST_F(Header, AgingLabelsAndTotals) {
  CTerms t;
  t.TermsCode = "N3";
  t.AgingDays[0] = 30;
  t.AgingDays[1] = 60;
  t.AgingDays[2] = 90;
  Put<CTermsDB>(t);
  CCustomer c = Customer();
  c.TermsCode = "N3";
  PutCustomer(c);
  PutAr("C00001", "I1", "PY", -20, kNow - 100 * kDay);
  PutAr("C00001", "I1", "DI", 100, kNow - 10 * kDay);  // its dates age the merged record
  PutAr("C00001", "I2", "DI", 50, kNow - 30 * kDay);   // 30 days: still the first bucket
  PutAr("C00001", "I3", "DI", 25, kNow - 75 * kDay, -2, 5);
  PutAr("C00001", "I4", "DI", 7, kNow - 200 * kDay);
  CHdrModel m("C00001", true);
  m.Open();
  EXPECT_EQ(m.Buckets(), (std::vector<double>{130, 0, 20, 7}));
  std::vector<std::string> labels;
  for (const auto& a : m.AgingLabels())
    labels.push_back(a.Label.str() + "=" + a.Total.str() + "@" + std::to_string(a.Row) + "," +
                     std::to_string(a.Column));
  EXPECT_EQ(labels, (std::vector<std::string>{"<30:=130.00@0,0", "31-60:=0.00@0,1", "61-90:=20.00@0,2", ">90:=7.00@0,3",
                                              "Ttl:=157.00@1,3"}));
}

// Terms whose second aging day is 0 fall back to the control keys, which
// stop at the first missing key; no limits put everything in one bucket.
TEST_F(Header, AgingLimitsFallBackToTheControlKeys) {
  CTerms t;
  t.TermsCode = "N1";
  t.AgingDays[0] = 15;
  Put<CTermsDB>(t);
  CCustomer c = Customer();
  c.TermsCode = "N1";
  PutCustomer(c);
  PutAr("C00001", "I1", "DI", 10, kNow - 40 * kDay);
  {
    CHdrModel m("C00001", true);
    m.Open();
    EXPECT_TRUE(m.Boundaries().empty());
    ASSERT_EQ(m.AgingLabels().size(), 2u);
    EXPECT_EQ(m.AgingLabels()[0].Label, ">0:");
    EXPECT_EQ(m.AgingLabels()[0].Total, "10.00");
    EXPECT_EQ(m.AgingLabels()[1].Row, 0);
  }
  PutControlInt("AR_CONTROL.AGE_DAYS1", 45);
  PutControlInt("AR_CONTROL.AGE_DAYS3", 90);  // after a missing key: not taken
  CHdrModel m("C00001", true);
  m.Open();
  EXPECT_EQ(m.Boundaries(), (std::vector<int>{45}));
  EXPECT_EQ(m.Buckets(), (std::vector<double>{10, 0}));
}

// The ship-via list is sorted by its texts; the order's code is selected,
// else 'T'.
TEST_F(Header, ShipViaListAndSelection) {
  PutCustomer(Customer());
  for (auto [code, text] : {std::pair{'W', "WILL CALL"}, {'T', "TRUCK"}, {'A', "AIR"}}) {
    CShipVia v;
    v.ShipViaCode = code;
    v.Description = text;
    Put<CShipViaDB>(v);
  }
  CHdrModel m("C00001", true);
  m.Open();
  ASSERT_EQ(m.ShipViaEntries().size(), 3u);
  EXPECT_EQ(m.ShipViaEntries()[0].Text, "A - AIR");
  EXPECT_EQ(m.ShipViaEntries()[m.SelectedShipVia()].Code, 'T');
  m.OnShipViaChange(2);
  EXPECT_EQ(m.ShipViaCode(), 'W');
  m.OnShipViaChange(-1);
  EXPECT_EQ(m.ShipViaCode(), 'T');
}

// Fax back proposes the ship-to fax when it has a digit, else the
// customer's; OK clears the number when fax back is off.
TEST_F(Header, FaxBackNumber) {
  PutCustomer(Customer());
  CHdrModel m("C00001", true);
  m.Open();
  m.OnFaxBack(true);
  EXPECT_EQ(m.FaxTo, "(414) 555-0199");
  EXPECT_TRUE(m.CanDialBack());
  m.OnFaxBack(false);
  EXPECT_FALSE(m.CanDialBack());
  msgbox::Script boxes;
  ASSERT_TRUE(m.OnOK());
  EXPECT_EQ(m.FaxTo, "");
}

// ViewOrderHeader's write-back: the hold change and any changed field mark
// the order; an unchanged header leaves it unmarked.
TEST_F(Header, ExistingOrderIsMarkedOnlyWhenSomethingChanged) {
  PutCustomer(Customer());
  COrder order;
  order.CustomerNumber = "C00001";
  order.ShipDate = kNow + kDay;
  order.ShipViaCode = 'T';
  order.ShipToName = "SAME";
  order.PONumber = "P1";
  {
    CHdrModel m("C00001", true);
    m.InitFromOrder(order, 0);
    m.Open();
    unsigned char hold = 0;
    COrder copy = order;
    m.ApplyToExistingOrder(copy, hold);
    EXPECT_FALSE(copy.Changed);
    EXPECT_EQ(hold, 0);
    m.Hold = true;
    m.ApplyToExistingOrder(copy, hold);
    EXPECT_TRUE(copy.Changed);
    EXPECT_EQ(hold, 1);
  }
  CHdrModel m("C00001", true);
  m.InitFromOrder(order, 0);
  m.Open();
  CShipToEditModel editor = m.StartShipToEdit();
  editor.City = "OSHKOSH";
  editor.Address = "1 LAKE RD";
  m.TakeShipTo(editor);
  unsigned char hold = 0;
  COrder copy = order;
  m.ApplyToExistingOrder(copy, hold);
  EXPECT_TRUE(copy.Changed);
  EXPECT_EQ(copy.ShipToCity, "OSHKOSH");
  EXPECT_EQ(copy.ShipToAddress[0], "1 LAKE RD");
  EXPECT_EQ(copy.ShipToAddress[1], "");
  EXPECT_EQ(copy.ShipToAddress[2], "");
  EXPECT_EQ(copy.PONumber, "P1");
}

// A quote customer's order always comes back on hold.
TEST_F(Header, QuoteCustomerOrderStaysOnHold) {
  CCustomer c = Customer();
  c.QuoteCustomer = true;
  PutCustomer(c);
  COrder order;
  order.CustomerNumber = "C00001";
  order.ShipDate = kNow + kDay;
  CHdrModel m("C00001", true);
  m.InitFromOrder(order, 0);
  m.Open();
  EXPECT_FALSE(m.HoldEnabled());
  m.Hold = false;
  msgbox::Script boxes;
  ASSERT_TRUE(m.OnOK());
  COrder fresh;
  unsigned char hold = 0;
  m.ApplyToNewOrder(fresh, hold);
  EXPECT_EQ(hold, 1);
}

// Route days show bold in the calendar by their weekday.
TEST_F(Header, RouteDatesAreTheRouteWeekdays) {
  PutCustomer(Customer());
  PutRoute("C00001", "", 1);
  CHdrModel m("C00001", true);
  m.Open();
  EXPECT_TRUE(m.IsRouteDate(qclock::FromLocal(2024, 6, 17, 12)));  // a Monday
  EXPECT_FALSE(m.IsRouteDate(qclock::FromLocal(2024, 6, 18, 12)));
  m.OnCalendarSelChange(2024, 6, 17);
  EXPECT_EQ(m.ShipDate, qclock::FromLocal(2024, 6, 17, 0, 0, 0));
  m.SetShipDay(2024, 6, 20);
  EXPECT_EQ(m.ShipDate, qclock::FromLocal(2024, 6, 20, 0, 0, 0));
}

}  // namespace
