// The status window offscreen: what each control shows, that Cancel reaches
// the model, and that the window follows Show and Erase.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "comminfodlg.h"
#include "msgbox.h"
#include "testapp.h"

namespace {

class CommWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    InstallQtCommWindowUi();
    qclock::PinTickCount(5000);
  }
  void TearDown() override { qclock::SetTickCountForTests({}); }

  static CCommInfoDlg* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CCommInfoDlg*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  template <class W>
  static W* Control(CCommInfoDlg* d, int id) {
    return qobject_cast<W*>(d->Control(id));
  }
};

}  // namespace

// The window opens over its owner with the model's state, follows every
// change, keeps its counters when shown again, and goes with Erase.
TEST_F(CommWindow, ShowsTheModelAndFollowsIt) {
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  CCommInfoModel model;
  model.SetInfoText("Logging In");
  model.Show(&owner);
  CCommInfoDlg* d = Shown();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Communication Status");
  EXPECT_EQ(d->parentWidget(), &owner);
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(Control<QLabel>(d, CCommInfoModel::kIdInfo)->text(), "Logging In");

  model.SetTitleText("Receiving UPD0001.DAT", true);
  model.SetActivityText("Waiting For Data From Host");
  model.SetProgressPos(42);
  model.AddReceived(2048);
  model.AddReceived(2048);
  model.AddSent(100);
  EXPECT_EQ(Control<QLabel>(d, CCommInfoModel::kIdTitle)->text(), "Receiving UPD0001.DAT");
  EXPECT_EQ(Control<QLabel>(d, CCommInfoModel::kIdActivity)->text(), "Waiting For Data From Host");
  EXPECT_EQ(Control<QLabel>(d, CCommInfoModel::kIdTotals)->text(), " 100 Bytes Sent\n4.00 KB Received");
  EXPECT_EQ(Control<QProgressBar>(d, CCommInfoModel::kIdProgress)->value(), 42);
  EXPECT_EQ(Control<QProgressBar>(d, CCommInfoModel::kIdReceiveBar)->value(), 2);
  EXPECT_EQ(Control<QProgressBar>(d, CCommInfoModel::kIdSendBar)->value(), 1);

  model.Show(&owner);
  EXPECT_EQ(Shown(), d) << "showing a shown window makes no second one";
  EXPECT_EQ(model.ReceivedTotal(), 4096u);
  EXPECT_EQ(Control<QLabel>(d, CCommInfoModel::kIdTotals)->text(), " 100 Bytes Sent\n4.00 KB Received");

  model.Erase();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Shown(), nullptr);
}

// A click on Cancel asks, and Yes confirms the cancel in the model.
TEST_F(CommWindow, CancelButtonReachesTheModel) {
  CCommInfoModel model;
  model.Show(nullptr);
  CCommInfoDlg* d = Shown();
  ASSERT_NE(d, nullptr);
  msgbox::Script boxes({msgbox::IdYes});
  QTest::mouseClick(Control<QPushButton>(d, CCommInfoModel::kIdCancel), Qt::LeftButton);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_TRUE(model.CancelConfirmed());
  model.Erase();
}

// Escape and the window manager's close leave the window up: only the
// library takes it down.
TEST_F(CommWindow, EscapeDoesNotHideIt) {
  CCommInfoModel model;
  model.Show(nullptr);
  CCommInfoDlg* d = Shown();
  ASSERT_NE(d, nullptr);
  QTest::keyClick(d, Qt::Key_Escape);
  d->close();
  EXPECT_TRUE(d->isVisible());
  model.Erase();
}
