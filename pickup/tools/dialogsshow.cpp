// Shows one of the pickup's dialogs over sample data in a scratch folder:
// pickup_dialogs_show <header|calendar|pickupfrom|reason|invoice>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "customer.h"
#include "custside.h"
#include "headerdlg.h"
#include "historders.h"
#include "invoiceseldlg.h"
#include "itemunit.h"
#include "qtmsgbox.h"
#include "reason.h"
#include "reasonseldlg.h"
#include "records.h"
#include "shiptodlg.h"
#include "tax.h"

namespace {

// Customer 400001 and item A10042 are the keys main builds its models with, so a key changed here
// must change there too. The tables are filled before the first dialog opens.
void SampleData() {
  CCustomer c = testdata::Customer("400001", "HARBOUR STREET GRILL");
  c.Address[0] = "14 HARBOUR ST";
  c.City = "MILWAUKEE";
  c.State = "WI";
  c.Zip = "53202-0000";
  c.Phone[0] = "(414) 555-0100";
  c.Fax = "(414) 555-0199";
  testdata::Put<CCustomerDB>(c);
  CCustShipTo s;
  s.CustomerNumber = "400001";
  s.ShipToCode = "01";
  s.Name = "HARBOUR GRILL KITCHEN";
  s.Address[0] = "16 HARBOUR ST";
  s.Address[1] = "REAR DOCK";
  s.Attention = "CHEF";
  s.City = "MILWAUKEE";
  s.State = "WI";
  s.Zip = "53202-1234";
  s.Phone = "(414) 555-0110";
  s.TaxJurisdiction = "WI001 ";
  testdata::Put<CCustShipToDB>(s);
  CSalesTax t;
  t.TaxCode = "WI001 ";
  t.Description = "MILWAUKEE CO";
  testdata::Put<CSalesTaxDB>(t);
  // Two rows for the same ship-to that differ only in the weekday.
  for (int day : {2, 5}) {
    CCustRte r;
    r.CustomerNumber = "400001";
    r.ShipToCode = "01";
    r.Weekday = day;
    testdata::Put<CCustRteDB>(r);
  }
  const char* reasons[][2] = {{"DM", "DAMAGED"}, {"WI", "WRONG ITEM"}, {"CR", "REFUSED"}, {"OS", "OVERSTOCK"}};
  for (auto& r : reasons) {
    CReason reason;
    reason.ReasonCode = r[0];
    reason.Description = r[1];
    reason.Flags[4] = true;
    testdata::Put<CReasonDB>(reason);
  }
  for (const char* unit : {"CS ", "EA "}) {
    CItemUnit u = testdata::Unit("A10042      ", unit);
    // The first letter tells the two units apart: CS gets size 12, EA gets size 1.
    u.UnitSize = unit[0] == 'C' ? 12.0f : 1.0f;
    testdata::Put<CItemUnitDB>(u);
  }
  // The formulas vary the orders: n = 0 gives 71234100 with 1 CS on 2 November, n = 4 gives
  // 71234220 with a quantity of -2, and n = 5 gives 7123425B with 6 EA on 22 November.
  for (int n = 0; n < 6; ++n) {
    COrder o = testdata::Order("400001", 'C');
    o.PONumber = CString::Formatted("71234%02d%c", 10 + n * 3, n == 5 ? 'B' : '0');
    o.ShipDate = qclock::FromLocal(2026, 11, 2 + n * 4, 9, 0, 0);
    COrderItem l = testdata::OrderLine("A10042", n % 3 == 2 ? "EA" : "CS", n == 4 ? -2 : 1 + n);
    l.LineNumber = 3 + n;
    l.ThirdFlag = n == 1;
    testdata::StoreOrder<CHistOrderDB>(o, {l});
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  QTemporaryDir dir;
  // The current folder has to change before SampleData runs. dir removes the folder when main
  // returns, so the data outlasts the dialogs.
  QDir::setCurrent(dir.path());
  SampleData();
  const QString what = argc > 1 ? argv[1] : "header";
  // Runs once app.exec has started the event loop; a quit called before that would have no effect.
  QTimer::singleShot(0, [what] {
    if (what == "header" || what == "calendar") {
      pickup::CHdrModel model("400001");
      pickup::CHdrDlg dlg(model, nullptr);
      // dlg.exec blocks, so the click is queued first and arrives in the dialog's own loop.
      if (what == "calendar")
        QTimer::singleShot(
            0, [&dlg] { qobject_cast<QPushButton*>(dlg.Control(pickup::CHdrDlg::kIdCalendarButton))->click(); });
      dlg.exec();
    } else if (what == "pickupfrom") {
      pickup::CHdrModel model("400001");
      CShipToEditModel editor = model.StartPickupFromEdit();
      CShipToEditDlg dlg(editor, nullptr);
      dlg.exec();
    } else if (what == "reason") {
      // WI is one of the codes SampleData stores.
      pickup::CReasonSelModel model("A10042      ", "CS ", "CHICKEN WINGS IQF 10 LB", "WI", "BOX CRUSHED");
      pickup::RunReasonSelection(model, nullptr);
    } else {
      // Any other word ends up here, a mistyped one included; no argument at all means header.
      pickup::CInvoiceSelModel model("400001", "A10042", "CS");
      pickup::RunInvoiceSelection(model, nullptr);
    }
    QApplication::quit();
  });
  return app.exec();
}
