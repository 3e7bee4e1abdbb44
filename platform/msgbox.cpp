#include "msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <mutex>

namespace msgbox {
namespace {
std::mutex g_mu;
Handler g_handler;

int FirstButton(Buttons b) {
  switch (b) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return IdYes;
    case Buttons::RetryCancel: return IdRetry;
    default: return IdOk;
  }
}

int ShowWithQt(const Request& r) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", r.caption.c_str(), r.text.c_str());
    return FirstButton(r.buttons);
  }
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
  QMessageBox box(icon, r.caption.ToQString(), r.text.ToQString(), buttons, QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Cancel: return IdCancel;
    case QMessageBox::Yes: return IdYes;
    case QMessageBox::No: return IdNo;
    case QMessageBox::Retry: return IdRetry;
    default: return IdOk;
  }
}
}  // namespace

int Show(const CString& text, Buttons buttons, Icon icon, const CString& caption) {
  Request r{text, caption, buttons, icon};
  Handler h;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    h = g_handler;
  }
  return h ? h(r) : ShowWithQt(r);
}

void SetHandler(Handler h) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_handler = std::move(h);
}

Script::Script(std::deque<int> answers) : answers_(std::move(answers)) {
  SetHandler([this](const Request& r) {
    shown_.push_back(r);
    if (answers_.empty()) return FirstButton(r.buttons);
    int a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

Script::~Script() { SetHandler({}); }

}  // namespace msgbox
