// The item dialogs' Qt windows behind the exports (InstallQtItemDialogs), with
// the desktop's beep and link opener.
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

#include "itemdialogs.h"
#include "itemdlgs.h"
#include "price.h"
#include "qtdialogs.h"
#include "vitrel.h"

namespace {

// Qt's Rejected is 0 while the exports number Cancel 2, hence the translation. Other codes, such
// as the one an order history passes to done(), go through unchanged.
int ResultOf(int r) {
  if (r == QDialog::Accepted) return VITREL_IDOK;
  if (r == QDialog::Rejected) return VITREL_IDCANCEL;
  return r;
}

void NeedApp() {
  // Qt cannot create a widget before the application object exists, so this is tested ahead of
  // each dialog.
  if (!qApp) throw std::runtime_error("no application");
}

// Each call runs one modal dialog from the stack to its end. Owners arrive as plain handles and
// pass through LiveWidget, so a stale one leaves the dialog without an owner.
class CQtItemDialogs : public CItemDialogsUi {
 public:
  int FindByItem(void* host) override {
    NeedApp();
    // The host is given to the model and, if it is a live widget, also owns the pop-up.
    CFindItemDlg dlg(host, LiveWidget(host));
    return ResultOf(dlg.exec());
  }
  int ItemInfo(const char* item, const char* category, void* parent, void* host) override {
    NeedApp();
    CItemInfoDlg dlg(item, category, LiveWidget(parent), host, CostLevel());
    return ResultOf(dlg.exec());
  }
  int ItemNotes(const char* item, void* parent) override {
    NeedApp();
    CItemNotesDlg dlg(item, LiveWidget(parent));
    return ResultOf(dlg.exec());
  }
  int ItemHist(const char* customer, const char* item, void* parent) override {
    NeedApp();
    CItemHistDlg dlg(customer, item, LiveWidget(parent), CostLevel());
    return ResultOf(dlg.exec());
  }
  int ItemCustHist(const char* item, void* parent) override {
    NeedApp();
    CItemCustHist dlg(item, LiveWidget(parent), CostLevel());
    return ResultOf(dlg.exec());
  }
  int OrderHist(const char* customer, void* parent) override {
    NeedApp();
    COrderHistDlg dlg(customer, LiveWidget(parent));
    return ResultOf(dlg.exec());
  }
};

}  // namespace

void InstallQtItemDialogs() {
  // Static because InstallItemDialogs keeps only the address.
  static CQtItemDialogs dialogs;
  vitrel::InstallItemDialogs(&dialogs);
  vitrel::SetBeeper([] {
    // Tested at each beep, since the application may come or go after the installation.
    if (qApp) QApplication::beep();
  });
  vitrel::SetLinkOpener([](const QString& link) { return QDesktopServices::openUrl(QUrl(link)); });
}
