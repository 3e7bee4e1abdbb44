// Shows one of the selection windows before a host session over the test
// database (tests/xmitfixture.h) in a scratch folder:
// exchange_dialogs_show <request|orders|pickups>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "qtmsgbox.h"
#include "tests/xmitfixture.h"
#include "xmitseldlgs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  xmitfixture::PutOrders();
  xmitfixture::PutPickups();
  const QString what = argc > 1 ? argv[1] : "orders";
  std::unique_ptr<QDialog> dlg;
  if (what == "request")
    dlg = std::make_unique<CReqDBDlg>();
  else if (what == "orders")
    dlg = std::make_unique<CXmitSelDlg>();
  else if (what == "pickups")
    dlg = std::make_unique<CPickupSelDlg>();
  else {
    std::fprintf(stderr, "unknown dialog\n");
    return 2;
  }
  return dlg->exec() == msgbox::IdOk ? 0 : 1;
}
