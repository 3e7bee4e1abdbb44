// Shows one of the library's windows over sample data, for a look at it:
//   report_show select|title|customer|dates|preview
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "customer.h"
#include "reportapp.h"
#include "reportbase.h"
#include "reportdlgs.h"
#include "reportprint.h"
#include "settings.h"

namespace {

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
    c.City = n % 2 ? "Chicago" : "Evanston";
    db.InsertRecord(c);
  }
}

class OkUi : public ReportUi {
 public:
  int RunSelection(CRptSelModel&, void*) override { return kDialogOk; }
  int RunTitle(CRptTitleModel&, void*) override { return kDialogOk; }
  int RunCustomer(CSelCustModel&, void*) override { return kDialogOk; }
  int RunDateRange(CDateRangeModel&) override { return kDialogOk; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* which = argc > 1 ? argv[1] : "select";
  QTemporaryDir dir;
  qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(dir.path() + "/Quintar 32.ini"));
  settings::SetSettingsFile(QString());
  AddCustomers(dir.path());
  ReportApp().SetDatabaseFolder(CString::FromQString(dir.path()));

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
  } else if (!std::strcmp(which, "dates")) {
    CDateRangeModel model{qclock::FromLocal(2024, 5, 1), qclock::FromLocal(2024, 5, 31)};
    CDateRangeSelect(model).exec();
  } else if (!std::strcmp(which, "preview")) {
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString::FromQString(dir.path()));
    settings::WriteProfileString(section + "Generic", "CompanyName", "Morvenith Foods");
    settings::WriteProfileString(section + "Generic", "LaptopId", "LAP07");
    ReportServices services;
    services.ProfileLocation = [section] { return section; };
    services.PostPrintCommand = [](void*) {};
    ReportApp().SetServices(services);
    static OkUi ui;
    SetReportUi(&ui);
    CReportOrder order;
    order.CustomerNumber = "C00007";
    order.CustomerName = "Harbor Street Deli";
    order.CurrentOrder = order.OrderOpen = true;
    order.ReportMerchandise = 123.45f;
    order.ShipDate = qclock::Now();
    for (int i = 0; i < 30; ++i) {
      auto line = std::make_unique<COrderItem>();
      line->ItemKey = CString::Formatted("%-12dCS ", 100 + i);
      line->Description = "SAMPLE ITEM";
      line->Quantity = i + 1;
      line->ManualPrice = 4.115f;
      line->ManualPriceCode = "MX  ";
      order.Items.push_back(std::move(line));
    }
    ReportApp().CreateReport(argc > 2 ? std::atoi(argv[2]) : kReportCurrentOrder, &order);
    if (!ReportApp().Current() || !ReportApp().Current()->Prepare()) return 1;
    RunReportPrint(nullptr, {}, {dir.path() + "/preview.pdf", true});
  }
  return 0;
}
