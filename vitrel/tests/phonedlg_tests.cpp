// The keypad dialog as a user works it: keys clicked, the number shown,
// OK or Cancel, and where it opens.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "apptest.h"
#include "phonedlg.h"

namespace {
using M = CPhoneKeypadModel;

// Works a real CPhoneDlg through its child controls, which are looked up by id, and checks the
// shown number, the result of exec and what Number() returns. Run blocks in the dialog's own event
// loop, so the steps of a modal test are handed over as a callback, and that callback has to end
// by clicking OK or Cancel. The placement test shows the dialog without a modal loop and measures
// it against its owner.
class PhoneDlg : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }

  static void Click(CPhoneDlg& dlg, int id) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // clicks still run.
    auto* b = qobject_cast<QPushButton*>(dlg.Control(id));
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static QString Shown(CPhoneDlg& dlg) { return qobject_cast<QLineEdit*>(dlg.Control(M::kIdNumber))->text(); }

  // Runs the dialog modally; `act` works it once it is up.
  static int Run(CPhoneDlg& dlg, const std::function<void()>& act) {
    // If the callback never closes the dialog, this rejects it after ten seconds, so exec returns
    // and the test run does not hang.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dlg, &QDialog::reject);
    guard.start(10000);
    // Queued before exec because exec blocks; the zero timer fires only once the dialog's loop is
    // running.
    QTimer::singleShot(0, &dlg, act);
    return dlg.exec();
  }
};
}  // namespace

TEST_F(PhoneDlg, KeysBuildTheNumberAndOkHandsItBack) {
  CPhoneDlg dlg("", "Enter the dial-back number", nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Phone Number Entry");
  EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(M::kIdPrompt))->text(), "Enter the dial-back number");
  EXPECT_TRUE(qobject_cast<QLineEdit*>(dlg.Control(M::kIdNumber))->isReadOnly());
  const int result = Run(dlg, [&] {
    Click(dlg, M::kIdPause);
    Click(dlg, M::kIdKey9);
    EXPECT_EQ(Shown(dlg), ",9");
    for (int id : {M::kIdKey4, M::kIdKey1, M::kIdKey4, M::kIdKeyStar, M::kIdKeyHash, M::kIdKey0}) Click(dlg, id);
    EXPECT_EQ(Shown(dlg), ",9414*#0");
    Click(dlg, M::kIdClear);
    EXPECT_EQ(Shown(dlg), "");
    for (int id : {M::kIdKey5, M::kIdKey5, M::kIdKey5, M::kIdKey1, M::kIdKey2, M::kIdKey3, M::kIdKey4}) Click(dlg, id);
    Click(dlg, M::kIdOk);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  // The digits come back as keyed, not in the "(   ) 555-1234" display form.
  EXPECT_EQ(dlg.Number(), "5551234");
}

TEST_F(PhoneDlg, TypingDoesNotReachTheNumberAndCancelGivesRejected) {
  CPhoneDlg dlg("414", "Prompt", nullptr);
  const int result = Run(dlg, [&] {
    EXPECT_EQ(Shown(dlg), "414");
    QTest::keyClicks(dlg.Control(M::kIdNumber), "999");
    EXPECT_EQ(Shown(dlg), "414");
    Click(dlg, M::kIdKey2);
    // A double click is two presses of the key.
    QWidget* key3 = dlg.Control(M::kIdKey3);
    const QPointF at = QPointF(key3->rect().center());
    // What the window system delivers for a double click, straight to the key.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      // A mouse event carries the buttons held after it happened, so a release reports none.
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent e(type, at, key3->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(key3, &e);
    }
    // "414" plus one 2 from the click and two 3s from the double click.
    EXPECT_EQ(Shown(dlg), "414233");
    Click(dlg, M::kIdCancel);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(dlg.Number(), "414233");  // the caller reads it only after OK
}

TEST_F(PhoneDlg, OpensCentredOverItsParent) {
  QMainWindow owner;
  owner.setGeometry(200, 150, 700, 500);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  CPhoneDlg dlg("", "Prompt", &owner);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Frame geometry takes in the title bar and borders, which is why both windows must be exposed
  // first.
  const QRect o = owner.frameGeometry(), d = dlg.frameGeometry();
  EXPECT_NEAR(d.center().x(), o.center().x(), 2);
  EXPECT_NEAR(d.center().y(), o.center().y(), 2);
  // Every key shows its whole caption.
  for (const auto& k : M::Keys()) {
    QWidget* w = dlg.Control(k.Id);
    const QStringList lines = QString::fromLatin1(k.Caption).split('\n');
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, w->fontMetrics().horizontalAdvance(l));
    EXPECT_GE(w->width(), widest + 4) << k.Caption;
    // A caption such as "PRS\n7" has two lines, so its key needs two font heights plus 8 pixels.
    EXPECT_GE(w->height(), static_cast<int>(lines.size()) * w->fontMetrics().height() + 8) << k.Caption;
  }
  dlg.close();
}
