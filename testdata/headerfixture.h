// A database folder for the header, ship-to and payment tests of the order
// header and of the pickup's header: "now" pinned to Wednesday 12 June 2024
// 10:00, and small writers for the tables these dialogs read.
#pragma once

#include <gtest/gtest.h>

#include "chainterms.h"
#include "clock.h"
#include "control.h"
#include "customer.h"
#include "custside.h"
#include "reason.h"
#include "records.h"
#include "scratchtest.h"
#include "tax.h"

using testdata::MakeTable;
using testdata::Put;
using testdata::PutControlFlag;
using testdata::PutControlInt;

// A derived fixture with its own SetUp or TearDown has to call these, or the clock is not pinned
// or stays pinned for later tests.
class HeaderTablesTest : public testsupport::ScratchTest {
 protected:
  // Built from local time, so it is 10:00 in whatever time zone the tests run.
  static inline const qclock::Time kNow = qclock::FromLocal(2024, 6, 12, 10, 0, 0);  // a Wednesday
  // One day in seconds. Adding it keeps the local hour as long as no clock change lies between.
  static constexpr qclock::Time kDay = 86400;
  // The weekday of kNow, for use with PutRoute; it has to change together with that date.
  static constexpr int kWednesday = 3;

  void SetUp() override {
    ScratchTest::SetUp();
    qclock::PinNow(kNow);
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }

  // Only builds the record, so a test can alter fields before PutCustomer stores it. The helper
  // inside needs its testdata:: prefix, since the plain name would find this member.
  static CCustomer Customer(const char* number = "C00001") {
    CCustomer c = testdata::Customer(number, "CORNER DELI");
    c.Address[0] = "12 MAIN ST";
    c.City = "MILWAUKEE";
    c.State = "WI";
    c.Zip = "53202-0000";
    c.Phone[0] = "(414) 555-0100";
    c.Fax = "(414) 555-0199";
    // Four blanks are the full-width form of an empty chain code.
    c.Chain = "    ";
    c.SalesRep = "R01";
    c.TaxJurisdiction = "WI";
    return c;
  }
  static void PutCustomer(const CCustomer& c) { Put<CCustomerDB>(c); }

  // The default due date of -2 stands for "same as the ship date", so a call with kNow as its only
  // date is due at kNow. That makes -2 itself impossible to store as a due date.
  static void PutAr(const char* customer, const char* invoice, const char* type, float amount, qclock::Time ship,
                    qclock::Time due = -2, float amount2 = 0) {
    CAr a;
    a.CustomerNumber = customer;
    a.InvoiceNumber = invoice;
    a.EntryType = type;
    a.Amount = amount;
    a.Amount2 = amount2;
    a.ShipDate = ship;
    a.DueDate = due == -2 ? ship : due;
    Put<CArDB>(a);
  }

  static void PutRoute(const char* customer, const char* shipTo, int weekday) {
    CCustRte r;
    r.CustomerNumber = customer;
    r.ShipToCode = shipTo;
    r.Weekday = weekday;
    Put<CCustRteDB>(r);
  }

  // Returns the record without storing it; the caller does that after any changes.
  static CCustShipTo ShipTo(const char* customer, const char* code) {
    CCustShipTo s;
    s.CustomerNumber = customer;
    s.ShipToCode = code;
    s.Name = "WAREHOUSE";
    s.Address[0] = "5 DOCK RD";
    s.Address[1] = "GATE 2";
    s.Attention = "RECEIVING";
    s.City = "RACINE";
    s.State = "WI";
    s.Zip = "53403-1234";
    s.Phone = "(262) 555-0123";
    s.Fax = "(262) 555-0124";
    s.TaxJurisdiction = "WI";
    return s;
  }

  static void PutTax(const char* code, const char* description) {
    CSalesTax t;
    t.TaxCode = code;
    t.Description = description;
    Put<CSalesTaxDB>(t);
  }
};
