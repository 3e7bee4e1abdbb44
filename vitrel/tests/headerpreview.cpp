// Shows the order header, the ship-to editor or payment posting over a
// small main window, on a few demo records made in a folder of its own, to
// look at them:
//   vitrel_header_preview [header|calendar|shipto|payment]
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "chainterms.h"
#include "control.h"
#include "customer.h"
#include "custside.h"
#include "hdrdlg.h"
#include "orders.h"
#include "paymentposting.h"
#include "qtdialogs.h"
#include "reason.h"
#include "records.h"
#include "shiptodlg.h"
#include "tax.h"

namespace {

// Opens the table anew for each record. A non-zero Open is taken to mean the table does not exist
// yet, so it is created under its defined name and opened again before the insert.
template <class DB, class R>
void Put(R rec) {
  DB db;
  if (db.Open() != 0) {
    testdata::Must(db.CreateTable(DB::Def().fileName));
    testdata::Must(db.Open());
  }
  testdata::Must(db.InsertRecord(rec));
}

// Has to run after main has entered the temporary folder, since COLLECT.DB below is named without
// a folder.
void MakeDemoTables() {
  CCustomer c;
  c.CustomerNumber = "C00001";
  c.Name = "CORNER DELI & MARKET";
  c.Address[0] = "1200 N WATER ST";
  c.Address[1] = "SUITE 4";
  c.City = "MILWAUKEE";
  c.State = "WI";
  c.Zip = "53202-1234";
  c.Attention = "ACCOUNTS PAYABLE";
  c.Phone[0] = "(414) 555-0100";
  c.Fax = "(414) 555-0199";
  c.Chain = "    ";
  c.SalesRep = "R01";
  c.TermsCode = "N3";
  c.PORequired = true;
  c.DefaultPO = "STANDING";
  Put<CCustomerDB>(c);
  CTerms t;
  t.TermsCode = "N3";
  t.AgingDays[0] = 30;
  t.AgingDays[1] = 60;
  t.AgingDays[2] = 90;
  Put<CTermsDB>(t);
  const char* names[] = {"WAREHOUSE", "STORE ON STATE"};
  for (int i = 0; i < 2; ++i) {
    CCustShipTo s;
    s.CustomerNumber = "C00001";
    s.ShipToCode = i == 0 ? "01" : "02";
    s.Name = names[i];
    s.Address[0] = i == 0 ? "5 DOCK RD" : "800 STATE ST";
    s.City = i == 0 ? "RACINE" : "MADISON";
    s.State = "WI";
    s.Zip = "53403-0000";
    s.Phone = "(262) 555-0123";
    s.TaxJurisdiction = "WI    ";
    Put<CCustShipToDB>(s);
  }
  CSalesTax tax;
  tax.TaxCode = "WI    ";
  tax.Description = "WISCONSIN STATE";
  Put<CSalesTaxDB>(tax);
  // Gives ship-to 01 two route days, 1 and 4; ship-to 02 gets no route record.
  for (int d : {1, 4}) {
    CCustRte r;
    r.CustomerNumber = "C00001";
    r.ShipToCode = "01";
    r.Weekday = d;
    Put<CCustRteDB>(r);
  }
  // Only the first entry names std::pair: the list's element type is deduced from it, and the bare
  // braces after it are converted to that type.
  for (auto [code, text] : {std::pair{'T', "TRUCK"}, {'W', "WILL CALL"}, {'U', "UPS GROUND"}}) {
    CShipVia v;
    v.ShipViaCode = code;
    v.Description = text;
    Put<CShipViaDB>(v);
  }
  const qclock::Time now = qclock::Now();
  // The ages in days fall on every side of the 30, 60 and 90 day limits in the terms above.
  // Invoice 100231 has a payment too: 412.50 less 100.00 leaves 312.50.
  const struct {
    const char* inv;
    const char* type;
    float amount;
    int age;
  } ar[] = {{"100231", "DI", 412.50f, 12},  {"100231", "PY", -100.0f, 5},  {"100245", "DI", 87.15f, 40},
            {"100260", "DI", 1290.00f, 75}, {"100270", "SC", 12.40f, 110}, {"100288", "DI", 56.00f, 3}};
  for (const auto& a : ar) {
    CAr r;
    r.CustomerNumber = "C00001";
    r.InvoiceNumber = a.inv;
    r.EntryType = a.type;
    r.Amount = a.amount;
    // Ages count back from the one time read above. A row 40 days old is due 10 days ago, one 12
    // days old in 18 days.
    r.ShipDate = now - a.age * 86400;
    r.DueDate = r.ShipDate + 30 * 86400;
    Put<CArDB>(r);
  }
  // The collection table is created but left empty.
  CCustCollectionDB collect;
  testdata::Must(collect.CreateTable("COLLECT.DB"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtVitrelDialogs();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  MakeDemoTables();
  QMainWindow main;
  main.setWindowTitle("Order");
  main.resize(900, 700);
  main.show();
  // No argument, or a word not matched below, shows the header dialog.
  const char* what = argc > 1 ? argv[1] : "header";
  if (std::strcmp(what, "payment") == 0) {
    RunPaymentPosting("C00001", &main);
    return 0;
  }
  if (std::strcmp(what, "shipto") == 0) {
    // The editor is declared before the dialog built on it and so is destroyed after it.
    CShipToEditModel editor("C00001", vitrel::OrderShipToOptions());
    editor.LoadShipTo("01");
    CShipToEditDlg dlg(editor, &main);
    dlg.exec();
    return 0;
  }
  CHdrModel model("C00001", true);
  CHdrDlg dlg(model, &main);
  // A zero timer fires only once exec() below runs the event loop, so the click reaches a dialog
  // that is already running.
  if (std::strcmp(what, "calendar") == 0)
    QTimer::singleShot(0, [&] { qobject_cast<QPushButton*>(dlg.Control(CHdrDlg::kIdCalendarButton))->click(); });
  dlg.exec();
  return 0;
}
