// A database folder for the customer dialogs' tests: customers, their
// notes and visit schedules, receivables, terms and control parameters,
// written through the table classes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "chainterms.h"
#include "clock.h"
#include "control.h"
#include "customer.h"
#include "custside.h"
#include "custui.h"
#include "msgbox.h"
#include "records.h"
#include "scratchtest.h"
#include "vitrel.h"

namespace custfixture {

// In seconds, so ages in the tests are written as multiples of it, counted back from Noon().
constexpr qclock::Time kDay = 86400;

// Saturday 15 June 2024, 12:00 local time.
inline qclock::Time Noon() { return qclock::FromLocal(2024, 6, 15, 12, 0, 0); }

// Filled by position in the tests, so a field added anywhere but at the end would shift the values
// of existing calls.
struct Customer {
  const char* number;
  const char* name;
  const char* city = "MILWAUKEE";
  bool quote = false;
  int creditLimit = 0;
  int creditDays = 0;
  bool creditHold = false;
  bool badDebt = false;
  const char* terms = "";
};

inline void AddCustomer(const Customer& c) {
  CCustomer r = testdata::Customer(c.number, c.name);
  r.City = c.city;
  r.Phone[0] = "(414) 555-0100";
  r.QuoteCustomer = c.quote;
  r.CreditLimit = c.creditLimit;
  r.CreditDays = c.creditDays;
  r.CreditHold = c.creditHold;
  r.BadDebt = c.badDebt;
  r.TermsCode = c.terms;
  testdata::Put<CCustomerDB>(r);
}

// Visit days and times, Sunday first; a negative hour is a day off.
inline void AddSchedule(const char* customer, std::vector<std::pair<int, CVisitTime>> days,
                        const char* text = "") {
  CCustNoteDB db;
  testdata::OpenOrCreate(db);
  // An ASSERT inside a called helper ends only that helper, so its failure has to be checked for
  // here before the table is used.
  if (::testing::Test::HasFatalFailure()) return;
  CCustNote n;
  // Starts from the stored record if there is one: days not named in the call keep their visits,
  // while the text is always replaced. A missing key is the normal case for a first note; any
  // other status fails the test.
  const int read = db.GetRecord(n, customer);
  ASSERT_TRUE(read == 0 || read == kStatusKeyNotFound) << read;
  n.CustomerNumber = customer;
  for (const auto& [day, time] : days) {
    n.VisitDays[day] = true;
    n.VisitTimes[day] = time;
  }
  n.NoteText = text;
  ASSERT_EQ(db.SaveNote(n), 0);
}

struct Ar {
  const char* invoice;
  const char* type;
  qclock::Time shipDate;
  float amount;
  float amount2 = 0.0f;
  const char* description = "";
  qclock::Time dueDate = -2;  // -2: the ship date
};

inline void AddAr(const char* customer, const Ar& a) {
  CAr r;
  r.CustomerNumber = customer;
  r.InvoiceNumber = a.invoice;
  r.EntryType = a.type;
  r.ShipDate = a.shipDate;
  // Without a due date, an invoice ages the same by either date. A test of ageing by due date has
  // to pass one of its own.
  r.DueDate = a.dueDate == -2 ? a.shipDate : a.dueDate;
  r.Amount = a.amount;
  r.Amount2 = a.amount2;
  r.Description = a.description;
  testdata::Put<CArDB>(r);
}

// The type letter goes with the value in use: 'I' the integer, 'T' the text, 'B' the flag. The
// other values are stored with their defaults.
inline void SetControl(const char* key, char type, int integer, const char* text = "", bool flag = false) {
  testdata::PutControl(key, type, flag, integer, 0.0, text);
}

inline void AddTerms(const char* code, std::vector<int> days) {
  CTerms t;
  t.TermsCode = code;
  t.Description = "NET 30";
  // Takes at most four day values; shorter lists leave the remaining ones as CTerms sets them up.
  for (size_t i = 0; i < days.size() && i < 4; ++i) t.AgingDays[i] = days[i];
  testdata::Put<CTermsDB>(t);
}

// The customer dialogs as a test scripts them: each records its calls and
// answers what the test says.
class ScriptedUi : public vitrel::CCustomerUi {
 public:
  int SelectCustomer(const vitrel::CustSelectArgs&, void*, CString&) override { return VITREL_IDCANCEL; }
  int CustomerInfo(const CString& customer, void*, bool* changed) override {
    calls.push_back("info " + customer);
    // The caller may pass null when it does not need to know.
    if (changed) *changed = infoChangesSchedule;
    return infoResult;
  }
  int CustomerNotes(const CString& customer, void*) override {
    calls.push_back("notes " + customer);
    return notesResult;
  }
  int NotesList(void*) override {
    calls.push_back("notes list");
    return VITREL_IDCANCEL;
  }
  int VisitSchedule(const CString& customer, void*) override {
    calls.push_back("schedule " + customer);
    return scheduleResult;
  }
  int AddQuoteCustomer(void*) override {
    calls.push_back("add");
    // Runs before the answer is given, so a test can store the customer that the real dialog would
    // have added.
    if (onAdd) onAdd();
    return addResult;
  }
  bool HasOrderHistory() const override { return true; }
  int OrderHistory(const CString& customer, void*) override {
    calls.push_back("history " + customer);
    return historyResult;
  }
  void Calculator(void*) override { calls.push_back("calculator"); }
  CString AskSaveFile(void*, const CString& defaultName) override {
    calls.push_back("save " + defaultName);
    return savePath;
  }
  void Beep() override { calls.push_back("beep"); }

  // In order of the calls, each a word and, where there is one, its argument, such as "info
  // 100001".
  std::vector<CString> calls;
  int infoResult = VITREL_IDOK;
  bool infoChangesSchedule = false;
  int notesResult = VITREL_IDOK;
  int scheduleResult = VITREL_IDOK;
  int addResult = VITREL_IDCANCEL;
  std::function<void()> onAdd;
  int historyResult = VITREL_IDCANCEL;
  CString savePath;
};

class CustomerTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    // Code that asks for the time now gets the same Noon() from which the tests count their ages.
    // A derived SetUp has to call this one first if it relies on the folder or the clock.
    qclock::PinNow(Noon());
  }
  void TearDown() override {
    // The pinned time outlives the fixture object, so it is released here and cannot reach the
    // next test.
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }
  ScriptedUi ui;
};

}  // namespace custfixture
