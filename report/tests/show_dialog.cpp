// Shows one of the library's windows over sample data, for a look at it:
//   report_show select|title|customer|reorder|guide|dates|preview [code]
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chainterms.h"
#include "customer.h"
#include "custside.h"
#include "guides.h"
#include "item.h"
#include "itemunit.h"
#include "price.h"
#include "records.h"
#include "reportapp.h"
#include "reportbase.h"
#include "reportdlgs.h"
#include "reportprint.h"
#include "settings.h"
#include "velocity.h"

namespace {

using testdata::Must;

// Creates the customer table and fills it with eight rows numbered in steps of seven, C00007 to
// C00056. C00007 is the key that the guides, history, receivables and payments below hang on. If
// the table can't be created, no customers are added.
void AddCustomers(const QString& folder) {
  CCustomerDB db;
  const CString path = CString::FromQString(folder + "/CUST.DB");
  if (db.CreateTable(path) != 0) return;
  const char* names[] = {"Harbor Street Deli", "Alder Cafe", "Lakeview Grill & Bar", "Northside Bakery",
                         "Cedar Point Catering", "Main Street Market", "Riverside Diner", "Union Station Cafe"};
  int n = 1;
  for (const char* name : names) {
    CCustomer c;
    c.CustomerNumber = CString::Formatted("C%05d", n++ * 7);
    c.Name = name;
    // n was already raised by the number above, so the first customer is tested with n at 2: it
    // gets Evanston and, two lines down, the only chain, CH01. The second sees 3 and gets Chicago
    // with a blank chain.
    c.City = n % 2 ? "Chicago" : "Evanston";
    c.TermsCode = "N3";
    c.Chain = n == 2 ? "CH01" : "";
    Must(db.InsertRecord(c));
  }
}

// Fills up to a fixed width with trailing spaces: Padded("", 8) gives eight spaces, and text
// already at or over the width comes back uncut.
CString Padded(const char* text, int width) {
  CString s = text;
  while (s.GetLength() < width) s += ' ';
  return s;
}

// Guides, history, items, receivables and payments of the first customer.
void AddSampleData(const QString& folder) {
  auto path = [&](const char* name) { return CString::FromQString(folder + "/" + name); };
  {
    CGuideHdrDB local, host;
    Must(local.CreateTable(path("LGDEHDR.DB")));
    Must(host.CreateTable(path("GDEHDR.DB")));
    auto header = [](const char* number, const char* customer, const char* chain, const char* description) {
      CGuideHdr h;
      h.GuideNumber = number;
      h.CustomerNumber = Padded(customer, 6);
      h.Chain = Padded(chain, 4);
      h.Franchise = Padded("", 8);
      h.Description = description;
      return h;
    };
    // A header names either a customer or a chain and leaves the other blank. The first customer
    // belongs to CH01, so both kinds fit it, in the local and the host table alike.
    Must(local.InsertRecord(header("000001", "C00007", "", "Weekend specials")));
    Must(local.InsertRecord(header("000002", "", "CH01", "Harbor group standing order")));
    Must(host.InsertRecord(header("000101", "C00007", "", "Weekly dry goods and paper")));
    Must(host.InsertRecord(header("000102", "", "CH01", "Chain produce and dairy")));
  }
  const struct {
    const char *number, *unit, *description, *brand, *pack;
    float quantity;
  } items[] = {{"10021", "CS ", "FLOUR ALL PURPOSE 50 LB", "ACME", "1/50 LB", 1},
               {"10022", "CS ", "SUGAR GRANULATED", "DOMINO", "25/4 LB", 25},
               {"20410", "EA ", "NAPKINS DINNER WHITE", "HOFFMASTER", "1/500 CT", 1},
               {"30077", "CS ", "OLIVE OIL EXTRA VIRGIN", "BERTOLLI", "6/1 LTR", 6},
               {"41002", "CS ", "TOMATOES DICED", "CENTO", "6/#10 CAN", 6}};
  {
    CItemDB itemDb;
    CItemUnitDB unitDb;
    CGuideItemDB lines;
    CVelocityDB history;
    Must(itemDb.CreateTable(path("ITEM.DB")));
    Must(unitDb.CreateTable(path("ITEMUNIT.DB")));
    Must(lines.CreateTable(path("GDEITEM.DB")));
    Must(history.CreateTable(path("VELOCITY.DB")));
    // Numbers the guide lines from 1. It is raised only at the guide line, after the sales cost
    // has used it, so the first item costs 11.00 and the fifth 15.00.
    int sequence = 1;
    for (const auto& i : items) {
      CItem item;
      item.ItemNumber = Padded(i.number, 12);
      item.Description = i.description;
      item.Brand = i.brand;
      item.Category = "DRY01";
      item.ServingQuantity = 20;
      item.Units[0] = i.unit;
      Must(itemDb.InsertRecord(item));
      CItemUnit unit;
      unit.ItemNumber = item.ItemNumber;
      unit.UnitCode = i.unit;
      unit.Description = i.pack;
      unit.UnitSize = i.quantity;
      unit.SellingUnit = true;
      unit.SalesCost = 10.0f + sequence;
      Must(unitDb.InsertRecord(unit));
      CGuideItem line;
      line.GuideNumber = "000101";
      line.Sequence = line.LineNumber = sequence++;
      line.ItemNumber = item.ItemNumber;
      line.UnitCode = i.unit;
      line.Date = qclock::kNoTime;
      Must(lines.InsertRecord(line));
      CVelocity v;
      v.CustomerNumber = "C00007";
      v.ItemNumber = item.ItemNumber;
      v.UnitCode = i.unit;
      v.Description = i.description;
      v.Active = true;
      Must(history.InsertRecord(v));
    }
  }
  // Taken once, so the ages of the receivables and the payment date count back from one moment.
  const qclock::Time now = qclock::Now();
  {
    CTermsDB terms;
    Must(terms.CreateTable(path("TERMS.DB")));
    CTerms t;
    t.TermsCode = "N3";
    t.Description = "NET 30 DAYS";
    // The sample ages below run from 5 to 130 days, so entries lie within, between and beyond
    // these three limits.
    t.AgingDays[0] = 30;
    t.AgingDays[1] = 60;
    t.AgingDays[2] = 90;
    Must(terms.InsertRecord(t));
    CArDB ar;
    Must(ar.CreateTable(path("AR.DB")));
    const struct {
      const char *group, *type;
      int age;
      float amount;
      const char* reference;
    } open[] = {{"10045601", "DI", 12, 412.50f, "PO 5521"}, {"10045601", "PY", 5, -200.0f, "CHK 1001"},
                {"10045702", "DI", 44, 98.10f, ""},         {"10046003", "DI", 75, 1250.00f, "PO 5530"},
                {"10046003", "SC", 40, 18.75f, ""},         {"10047010", "DI", 130, 64.00f, ""}};
    for (const auto& o : open) {
      CAr r;
      r.CustomerNumber = "C00007";
      // Several entries can share one invoice number: 10045601 has 412.50 less 200.00, leaving
      // 212.50, and 10046003 has 1250.00 plus 18.75, making 1268.75.
      r.Text8B = r.InvoiceNumber = o.group;
      r.EntryType = o.type;
      // Times count in seconds, so 12 days back is 12 * 86400 = 1,036,800. Ship and due date are
      // the same here.
      r.ShipDate = r.DueDate = now - o.age * 86400;
      r.Amount = o.amount;
      r.Description = o.reference;
      Must(ar.InsertRecord(r));
    }
    CCustCollectionDB payments;
    Must(payments.CreateTable(path("COLLECT.DB")));
    CCustCollection p;
    p.PaymentDate = qclock::FormatLocal(now - 86400, "%Y%m%d");
    p.CustomerNumber = "C00007";
    p.CheckNumber = "1001";
    p.CheckAmount = 200;
    p.CashAmount = 12.5;
    // Fields parted by bars: the invoice number, two dates and the amount. Number, check and
    // amount agree with the -200.00 entry on 10045601 above.
    p.PaidInvoices = "10045601|06/03/24|07/03/24|$200.00";
    Must(payments.InsertRecord(p));
  }
}

// Answers each question with OK and opens no window, so the preview can build a report unattended.
// The selection and title models keep the values they came with.
class OkUi : public ReportUi {
 public:
  int RunSelection(CRptSelModel&, void*) override { return kDialogOk; }
  int RunTitle(CRptTitleModel&, void*) override { return kDialogOk; }
  // The first sample customer, with its host guide and every column.
  int RunCustomer(CSelCustModel& m, void*) override {
    if (!m.Load()) return kDialogCancel;
    for (size_t i = 0; i < m.Entries().size(); ++i)
      if (m.Entries()[i].Left(6) == "C00007") m.Select(static_cast<int>(i));
    m.DisplayPrices = m.DisplayPriceServ = m.DisplayPackSize = m.DisplayMargin = true;
    m.GuideKind = 2;
    // Has to match a header from AddSampleData; this host guide is the only one of the four that
    // has lines.
    m.GuideKey = "000101";
    return kDialogOk;
  }
  int RunDateRange(CDateRangeModel& m) override {
    m.From = qclock::Now() - 7 * 86400;
    m.To = qclock::Now();
    return kDialogOk;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* which = argc > 1 ? argv[1] : "select";
  // Declared after the application, so destroyed before it. QTemporaryDir then removes the folder
  // with its contents, so the tables and the preview's PDF last only for the run.
  QTemporaryDir dir;
  qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(dir.path() + "/Quintar 32.ini"));
  settings::SetSettingsFile(QString());
  AddCustomers(dir.path());
  AddSampleData(dir.path());
  ReportApp().SetDatabaseFolder(CString::FromQString(dir.path()));

  // strcmp gives 0 for equal words, hence the negation. A word that matches none of the branches
  // shows nothing and still ends with 0.
  if (!std::strcmp(which, "select")) {
    CRptSelModel model(true);
    CRptSelDlg(model, nullptr).exec();
  } else if (!std::strcmp(which, "title")) {
    CRptTitleModel model("Order Summary for Harbor Street Deli", 2);
    CRptTitleDlg(model, nullptr).exec();
  } else if (!std::strcmp(which, "customer")) {
    CSelCustModel model(true, 1);
    if (!model.Load()) return 1;
    CSelCustDlg(model, nullptr).exec();
  } else if (!std::strcmp(which, "reorder")) {
    InstallQtReportUi();  // OK shows the guide selection over the dialog
    CSelCustModel model(true, 1);
    if (!model.Load()) return 1;
    CSelCustDlg(model, nullptr).exec();
  } else if (!std::strcmp(which, "guide")) {
    CGuideSelModel model("C00007", "CH01");
    model.Load();
    CGuideSelDlg(model, nullptr).exec();
  } else if (!std::strcmp(which, "dates")) {
    CDateRangeModel model{qclock::FromLocal(2024, 5, 1), qclock::FromLocal(2024, 5, 31)};
    CDateRangeSelect(model).exec();
  } else if (!std::strcmp(which, "preview")) {
    // Ends in a backslash so that a section name can follow directly, giving
    // Profiles\ID1\Directories. The profileLocation service below returns the same prefix under
    // which these values are written.
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString::FromQString(dir.path()));
    settings::WriteProfileString(section + "Generic", "CompanyName", "Morvenith Foods");
    settings::WriteProfileString(section + "Generic", "LaptopId", "LAP07");
    ReportServices services;
    services.profileLocation = [section] { return section; };
    services.postPrintCommand = [](void*) {};
    services.costLevel = [] { return 1; };
    // Prices at 30 percent above the cost: 11.00 becomes 14.30.
    services.defaultPrice = [](PriceRequest* r) {
      r->FinalPrice = r->SalesCost * 1.3f;
      return 0;
    };
    ReportApp().SetServices(services);
    // Static because SetReportUi gets its address, which stays valid after this branch ends.
    static OkUi ui;
    SetReportUi(&ui);
    // Handed to CreateReport by address, so it has to stay alive through Prepare and the printing
    // below.
    CReportOrder order;
    order.CustomerNumber = "C00007";
    order.CustomerName = "Harbor Street Deli";
    order.CurrentOrder = order.OrderOpen = true;
    order.ReportMerchandise = 123.45f;
    order.ShipDate = qclock::Now();
    for (int i = 0; i < 30; ++i) {
      auto line = std::make_unique<COrderItem>();
      // Twelve characters of left-aligned number and three of unit: the first key is "100", nine
      // spaces and "CS ". The numbers 100 to 129 are not in the item table above.
      line->ItemKey = CString::Formatted("%-12dCS ", 100 + i);
      line->Description = "SAMPLE ITEM";
      line->Quantity = i + 1;
      line->ManualPrice = 4.115f;
      line->ManualPriceCode = "MX  ";
      order.Items.push_back(std::move(line));
    }
    // atoi gives 0 for text that isn't a number; without the argument the current order report is
    // made.
    ReportApp().CreateReport(argc > 2 ? std::atoi(argv[2]) : kReportCurrentOrder, &order);
    if (!ReportApp().Current() || !ReportApp().Current()->Prepare()) return 1;
    RunReportPrint(nullptr, {}, {dir.path() + "/preview.pdf", true});
  }
  return 0;
}
