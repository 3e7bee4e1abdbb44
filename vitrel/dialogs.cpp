// The library's Qt windows behind the rules (InstallQtVitrelUi), and the
// install of all the dialogs.
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "asker.h"
#include "passworddlg.h"
#include "qtdialogs.h"
#include "qtmsgbox.h"
#include "splashwnd.h"
#include "vitrelapp.h"
#include "windowhandle.h"

namespace {

class CQtVitrelUi : public CVitrelUi {
 public:
  bool AskPassword(CString& entered) override {
    if (!qApp) throw std::runtime_error("no application");
    CGetPassword dlg(nullptr);
    if (dlg.exec() != QDialog::Accepted) return false;
    entered = dlg.Entered();
    return true;
  }
  bool ShowSplash(void* parent, std::function<void()> closed) override {
    if (!qApp) return false;
    QPixmap picture = CSplashWnd::LoadPicture();
    if (picture.isNull()) return false;
    auto* w = new CSplashWnd(static_cast<QWidget*>(parent), picture, std::move(closed));
    w->show();
    w->repaint();
    return true;
  }
};

// A dialog's host is the window bound to it, or to the nearest of its
// parents that is bound.
qipc::WindowRef ResolveHost(void* window) {
  qipc::WindowRef bound = qipc::WindowOfHandle(window);
  if (!bound.IsNull() || !qApp) return bound;
  // Only a live widget is looked at as one.
  const QWidgetList all = QApplication::allWidgets();
  auto it = std::find(all.begin(), all.end(), static_cast<QWidget*>(window));
  if (it == all.end()) return {};
  for (QWidget* w = *it; w; w = w->parentWidget()) {
    qipc::WindowRef r = qipc::WindowOfHandle(w);
    if (!r.IsNull()) return r;
  }
  return {};
}

}  // namespace

void InstallQtVitrelUi() {
  static CQtVitrelUi ui;
  msgbox::UseQtMessageBoxes();
  InstallVitrelUi(&ui);
  vitrel::SetHostResolver(&ResolveHost);
}

void InstallQtVitrelDialogs() {
  InstallQtVitrelUi();
  InstallQtCustomerUi();
  InstallQtItemDialogs();
  InstallQtOverrideUi();
  InstallQtOrderHeaderUi();
}
