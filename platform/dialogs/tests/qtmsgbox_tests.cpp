#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "qtmsgbox.h"

namespace {

// The application object, made once per process, with the Qt boxes as a
// program has them.
void EnsureApp() {
  msgbox::UseQtMessageBoxes();
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "platform_dialogs_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}

// Shows a box while a timer plays the user: it notes what the box offers,
// then clicks `click`.
struct Played {
  int answer = 0;
  QString title, text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};
Played Play(QMessageBox::StandardButton click, const std::function<int()>& show) {
  Played p;
  QTimer driver;
  driver.setInterval(5);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    p.title = box->windowTitle();
    p.text = box->text();
    p.buttons = box->standardButtons();
    p.icon = box->icon();
    box->button(click)->click();
  });
  driver.start();
  p.answer = show();
  return p;
}

}  // namespace

// Each button the box offers answers as the caller numbers it.
TEST(QtMessageBox, AnswersTheButtonClicked) {
  EnsureApp();
  const Played no = Play(QMessageBox::No, [] {
    return msgbox::Show("Delete it?", msgbox::Buttons::YesNoCancel, msgbox::Icon::Question, "Orders");
  });
  EXPECT_EQ(no.answer, msgbox::IdNo);
  EXPECT_EQ(no.title, "Orders");
  EXPECT_EQ(no.text, "Delete it?");
  EXPECT_EQ(no.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(no.icon, QMessageBox::Question);

  EXPECT_EQ(Play(QMessageBox::Cancel, [] { return msgbox::Show("x", msgbox::Buttons::RetryCancel); }).answer,
            msgbox::IdCancel);
  EXPECT_EQ(Play(QMessageBox::Retry, [] { return msgbox::Show("x", msgbox::Buttons::RetryCancel); }).answer,
            msgbox::IdRetry);
  const Played error = Play(QMessageBox::Ok, [] { return msgbox::Error("Disk full"); });
  EXPECT_EQ(error.answer, msgbox::IdOk);
  EXPECT_EQ(error.icon, QMessageBox::Critical);
}

// A test's scripted answers end with the Script; the Qt box is the default
// again, not the standard-error fallback.
TEST(QtMessageBox, ComesBackAfterAScript) {
  EnsureApp();
  {
    msgbox::Script script({msgbox::IdNo});
    EXPECT_FALSE(msgbox::AskYesNo("scripted"));
  }
  EXPECT_EQ(Play(QMessageBox::No, [] { return msgbox::Show("shown", msgbox::Buttons::YesNo); }).answer, msgbox::IdNo);
}

TEST(QtMessageBox, WithoutAnApplicationTheFirstButtonAnswers) {
  msgbox::UseQtMessageBoxes();
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application object exists in this process";
  EXPECT_EQ(msgbox::Show("no window here", msgbox::Buttons::YesNoCancel), msgbox::IdYes);
}
