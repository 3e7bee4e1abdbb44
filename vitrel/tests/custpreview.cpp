// Shows one of the customer dialogs over a small database of its own (in a
// temporary folder), to look at: "select" (the default), "info", "add",
// "notes", "list" or "schedule".
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>

#include "chainterms.h"
#include "clock.h"
#include "control.h"
#include "customer.h"
#include "custside.h"
#include "custui.h"
#include "pricetables.h"
#include "qtdialogs.h"
#include "records.h"

namespace {

// The tables are created by bare name in the current directory. Codes given to the customers need
// their own rows here as well: N3 in TERMS.DB and P1 in PRICECD.DB.
void Fill() {
  CCustomerDB cust;
  testdata::Must(cust.CreateTable("CUST.DB"));
  testdata::Must(cust.Open());
  const char* names[] = {"ADAMS CAFE", "ADAMSON FOODS", "BAKERS DOZEN", "CARLS DINER", "DELTA DELI",
                         "EMPIRE GRILL", "FOX RIVER INN", "GREEN LEAF BISTRO", "HARBOR HOUSE", "IRON HORSE PUB",
                         "JADE GARDEN", "KETTLE MORAINE LODGE"};
  const char* cities[] = {"MILWAUKEE", "WAUKESHA", "RACINE", "KENOSHA", "MADISON", "OSHKOSH"};
  // Numbers run from 100001 to 100012. The six cities come round twice, so the first and the
  // seventh customer are both in MILWAUKEE; a longer loop would read past the end of names.
  for (int i = 0; i < 12; ++i) {
    CCustomer c;
    c.CustomerNumber = CString::Formatted("%06d", 100001 + i);
    c.Name = names[i];
    c.City = cities[i % 6];
    c.Phone[0] = CString::Formatted("(414) 555-%04d", 100 + i);
    c.Address[0] = "1200 N WATER ST";
    c.State = "WI";
    c.Zip = "53202-1234";
    c.TermsCode = "N3";
    c.CreditLimit = 5000;
    c.PriceCode = "P1";
    c.SalesYear = 125340.5f;
    c.SalesMonth = 10234.75f;
    testdata::Must(cust.InsertRecord(c));
  }
  CCustomer q;
  q.CustomerNumber = "QO0001";
  q.Name = "ZEBRA QUOTE";
  q.City = "MADISON";
  q.QuoteCustomer = true;
  testdata::Must(cust.InsertRecord(q));
  CCustNoteDB notes;
  testdata::Must(notes.CreateTable("CUSTNOTE.DB"));
  testdata::Must(notes.Open());
  // The notes go to every second customer, 100001 to 100009. Number 100003, which main opens for
  // "notes" and "schedule", is i = 1 and so has both visits and a text.
  for (int i = 0; i < 5; ++i) {
    CCustNote n;
    n.CustomerNumber = CString::Formatted("%06d", 100001 + i * 2);
    std::tm tm{};
    qclock::ToLocal(qclock::Now(), tm);
    // A visit today gives the selection a weekday list to open on, whatever day the program is
    // run.
    n.VisitDays[tm.tm_wday] = true;
    // The times are 8:00, 9:15, 10:30, 11:45 and 12:00; the modulo turns the last 60 minutes into
    // 0.
    n.VisitTimes[tm.tm_wday] = {8 + i, 15 * i % 60};
    // The second visit day wraps within the week: on a Friday, 5, it is (5 + 3) % 7 = 1, Monday.
    n.VisitDays[(tm.tm_wday + 3) % 7] = true;
    n.NoteText = i % 2 ? "Deliveries at the back door before 10.\r\nAsk for the kitchen manager." : "";
    testdata::Must(notes.SaveNote(n));
  }
  CTermsDB terms;
  testdata::Must(terms.CreateTable("TERMS.DB"));
  testdata::Must(terms.Open());
  CTerms t;
  t.TermsCode = "N3";
  t.Description = "NET 30 DAYS";
  t.AgingDays[0] = 30;
  t.AgingDays[1] = 60;
  t.AgingDays[2] = 90;
  testdata::Must(terms.InsertRecord(t));
  CArDB ar;
  testdata::Must(ar.CreateTable("AR.DB"));
  testdata::Must(ar.Open());
  const qclock::Time now = qclock::Now();
  struct {
    const char* inv;
    const char* type;
    int age;
    float amount;
    const char* what;
  } lines[] = {{"10234", "DI", 12, 1234.56f, "INVOICE"},   {"10234", "PY", 5, -500.0f, "PAYMENT CHECK 4411"},
               {"10190", "DI", 44, 310.20f, "INVOICE"},    {"10111", "DI", 75, 89.99f, "INVOICE"},
               {"10111", "SC", 40, 1.35f, "SERVICE CHARGE"}, {"10002", "DI", 130, 2450.0f, "INVOICE"}};
  // The invoices are 12, 44, 75 and 130 days old, one for each stretch that the 30, 60 and 90 days
  // of the terms mark off. The rows belong to 100001, the customer that "info" opens.
  for (const auto& l : lines) {
    CAr r;
    r.CustomerNumber = "100001";
    r.InvoiceNumber = l.inv;
    r.EntryType = l.type;
    r.ShipDate = r.DueDate = now - l.age * 86400;
    r.Amount = l.amount;
    r.Description = l.what;
    testdata::Must(ar.InsertRecord(r));
  }
  CPriceCodeDB codes;
  testdata::Must(codes.CreateTable("PRICECD.DB"));
  testdata::Must(codes.Open());
  for (const char* c : {"P1", "P2", "RET"}) {
    CPriceCode p;
    p.Code = c;
    p.Description = CString("PRICE LIST ") + c;
    testdata::Must(codes.InsertRecord(p));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtVitrelDialogs();
  QTemporaryDir dir;
  // Must come before Fill, whose relative file names would otherwise land in the caller's
  // directory. The folder is removed when dir is destroyed at the end of main.
  std::filesystem::current_path(dir.path().toStdString());
  Fill();
  QMainWindow main;
  main.setWindowTitle("Order");
  main.resize(900, 650);
  main.show();
  // With no argument, or with a word that none of the branches knows, the selection is shown.
  const char* what = argc > 1 ? argv[1] : "select";
  vitrel::CCustomerUi& ui = vitrel::CustomerUi();
  if (std::strcmp(what, "info") == 0) {
    ui.CustomerInfo("100001", &main, nullptr);
  } else if (std::strcmp(what, "add") == 0) {
    ui.AddQuoteCustomer(&main);
  } else if (std::strcmp(what, "notes") == 0) {
    ui.CustomerNotes("100003", &main);
  } else if (std::strcmp(what, "list") == 0) {
    ui.NotesList(&main);
  } else if (std::strcmp(what, "schedule") == 0) {
    ui.VisitSchedule("100003", &main);
  } else {
    CString chosen;
    ui.SelectCustomer({true, "Order", true}, &main, chosen);
  }
  return 0;
}
