// Not a test: the order view over a small generated order (the order tests'
// database in a scratch folder), to look at it. "order_show line" opens the
// line dialog over the second row; "order_show list" shows the saved orders.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>

#include "orderfixture.h"
#include "orderview.h"

using namespace orderfixture;

// Any argument but "line" and "list", or none at all, shows the order view alone. The folder and
// settings come first, then the clock, the tables and the control entries; the document and the
// view are built last, over finished data.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString(argv[1]) : QString();
  // Declared before the document and the view, so it is destroyed after them: the folder is
  // removed only once both are gone.
  QTemporaryDir dir;
  std::filesystem::current_path(dir.path().toStdString());
  settings::SetSettingsFile(dir.path() + "/settings.ini");
  const CString section = "Profiles\\ID1\\";
  settings::WriteProfileInt(section, "Enabled", 1);
  settings::WriteProfileString(section + "Directories", "DatabaseDir", CString::FromQString(dir.path()));
  ChangeProfileLocation(section);
  qclock::PinNow(scenario::Now());
  scenario::BuildTables();
  BuildOrderTables();
  for (auto [key, seq] : std::vector<std::pair<const char*, int>>{{"SLS_CONTROL.PRICE_CON_SEQ", 2},
                                                                    {"SLS_CONTROL.SPECIAL_SEQ", 5},
                                                                    {"SLS_CONTROL.MATRIX_SEQ", 7},
                                                                    {"SLS_CONTROL.SEQ", 7}})
    testdata::PutControlInt(key, seq);
  testdata::PutControlText("CALL_REMOTE.COST_LEVEL", "INVOICE");
  ReloadSystemParameters();
  ReloadCommissionParameters();
  const CString d = "Displays\\Detailed Order Guide";
  settings::WriteProfileString(d, "Item0", "1 4 2 0 0 Ln");
  settings::WriteProfileString(d, "Item22", "1 13 0 1 0 Item");
  settings::WriteProfileString(d, "Item2", "1 24 0 2 0 Description");
  settings::WriteProfileString(d, "Item3", "1 3 0 3 0 Unt");
  settings::WriteProfileString(d, "Item4", "1 7 2 4 0 Price");
  settings::WriteProfileString(d, "Item5", "1 4 0 5 0 Code");
  settings::WriteProfileString(d, "Item11", "1 6 2 6 0 SC");
  settings::WriteProfileString(d, "Item20", "1 10 2 7 0 Extension");
  settings::WriteProfileString(d, "Item15", "1 14 0 8 1 Pack");
  settings::WriteProfileString(d, "Item31", "1 30 0 9 0 Comment");
  const CString l = "Displays\\Order List";
  settings::WriteProfileString(l, "Item22", "1 8 0 1 0 Cust #");
  settings::WriteProfileString(l, "Item23", "1 10 0 2 0 Status");

  // Starts from the default ports and replaces the ones assigned below with fixed answers; the
  // others stay as Defaults() gave them.
  COrderPorts ports = COrderPorts::Defaults();
  ports.selectCust = [](int, const char*, char* out, int) {
    std::strcpy(out, kCustomer);
    return 1;
  };
  ports.createOrderHeader = [](const char*, COrder* order, unsigned char* hold, int) {
    // One day after the pinned clock, so the ship date is the same on every run, whatever the real
    // date.
    order->ShipDate = scenario::Now() + scenario::kDay;
    *hold = 0;
    return 1;
  };
  ports.customerNotes = [](const char*) { return 1; };
  ports.updateCostManager = [](const char*, const char*, float) {};
  msgbox::SetHandler(msgbox::AnswerOnStderr);  // the scratch data lacks tables the notes want
  COrderDoc doc(ports);
  COrderView view(&doc);
  // Hooked up only here because the callback needs the view, and the view needs the document to be
  // constructed.
  doc.Ports().updateAllViews = [&](DocHint hint, int arg) { view.OnUpdate(hint, arg); };
  view.resize(1000, 420);
  view.show();
  view.OnInitialUpdate();
  if (mode != "list") {
    doc.OnNewOrder();
    // The calls below address rows by number from 0, so this order matters: kPlain is row 0 and
    // gets quantity 4, kLimited is row 1 and gets quantity 2 and the comment.
    for (const char* item : {scenario::kPlain, kLimited, kWeighed, kNoFactor})
      doc.AddItemWithUnit(item, scenario::kUnit, 0, 1);
    doc.SetLineQuantity(0, 4);
    doc.SetLineQuantity(1, 2);
    doc.SetLineComment(1, "LEAVE AT BACK DOOR", 0);
    view.OnUpdate(DocHint::RowsRebuilt, 0);
    view.SelectRow(1);
  } else {
    view.OnUpdate(DocHint::ListLoaded, 0);
  }
  msgbox::SetHandler({});
  // Fires about 300 ms into app.exec(), when the window is already up, and edits the row chosen by
  // SelectRow(1). With the view as context, the call is dropped if the view is destroyed first.
  if (mode == "line") QTimer::singleShot(300, &view, [&] { view.EditRow(); });
  return app.exec();
}
