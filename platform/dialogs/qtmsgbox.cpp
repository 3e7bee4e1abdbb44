#include "qtmsgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace msgbox {

int ShowQtMessageBox(const Request& r) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return AnswerOnStderr(r);
  QMessageBox::StandardButtons buttons;
  switch (r.buttons) {
    case Buttons::Ok: buttons = QMessageBox::Ok; break;
    case Buttons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (r.icon) {
    case Icon::Error: icon = QMessageBox::Critical; break;
    case Icon::Question: icon = QMessageBox::Question; break;
    case Icon::Warning: icon = QMessageBox::Warning; break;
    case Icon::Information: icon = QMessageBox::Information; break;
    case Icon::None: break;
  }
  // Over the active window, but never over a splash: it closes and deletes
  // itself (and its children) on its own time, box and all.
  QWidget* parent = QApplication::activeWindow();
  while (parent && parent->windowType() == Qt::SplashScreen)
    parent = parent->parentWidget() ? parent->parentWidget()->window() : nullptr;
  // On the heap: a box whose owner goes while it is up is gone with it, and
  // its exec answers Cancel.
  QPointer<QMessageBox> box = new QMessageBox(icon, r.caption.ToQString(), r.text.ToQString(), buttons, parent);
  const int answer = box->exec();
  if (!box) return r.buttons == Buttons::Ok ? IdOk : IdCancel;
  delete box.data();
  switch (answer) {
    case QMessageBox::Cancel: return IdCancel;
    case QMessageBox::Yes: return IdYes;
    case QMessageBox::No: return IdNo;
    case QMessageBox::Retry: return IdRetry;
    default: return IdOk;
  }
}

void UseQtMessageBoxes() { SetDefaultHandler(ShowQtMessageBox); }

}  // namespace msgbox
