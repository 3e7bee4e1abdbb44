// Not a test: the price book's window over a profile's database, its list
// filled with the items of ITEM.DB as a fill would add them, to look at.
//
//   orlinda_show <folder of quintar.ini> [customer] [items]
//
// The customer stands for the open order's (none: no order program); items
// is how many items of ITEM.DB are added (default 60).
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "fixedorder.h"
#include "item.h"
#include "price.h"
#include "pricebookdlg.h"
#include "qtmsgbox.h"
#include "settings.h"
#include "tamsel.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orlinda_show <folder of quintar.ini> [customer] [items]\n");
    return 1;
  }
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  settings::SetSettingsFile(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/quintar.ini"));
  char section[260] = {};
  if (SelectProfile(0, section, nullptr) != 0) return 1;
  ReloadSystemParameters();
  const CString customer = argc > 2 ? argv[2] : "";
  const int count = argc > 3 ? std::atoi(argv[3]) : 60;

  pricebook::PriceBookPorts ports = pricebook::PriceBookPorts::Default();
  booktest::CFixedOrderProgram order(customer);
  ports.programs = order.Link();
  ports.findOnOpen = false;
  ports.endProgram = [] { QCoreApplication::exit(0); };
  ports.showSplash = {};
  CPriceBookDlg dlg(section, ports);
  pricebook::CPriceBookModel& model = dlg.Model();
  auto fill = [&model, count] {
    model.BeginList();
    CItemDB items;
    CItem item;
    int n = 0;
    if (items.Open() == 0)
      for (int s = items.GetFirstRecord(item, 0); s == 0 && n < count; s = items.GetNextRecord(item, 0), ++n)
        model.AddItemLines(item);
    model.EndList("Category:", "ALL ITEMS");
  };
  model.SetReload(fill);
  fill();
  dlg.show();
  return QApplication::exec();
}
