// The transfer confirmation offscreen: the countdown shown, the answer by
// click, and the dialog declining by itself when the pinned clock says the
// 30 seconds are over.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "clock.h"
#include "hostlink.h"
#include "msgbox.h"
#include "testapp.h"
#include "xferconfirmdlg.h"

namespace {

class XferConfirmView : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    qclock::PinNow(kStart);
  }
  void TearDown() override { qclock::SetNowForTests({}); }
  static constexpr qclock::Time kStart = 1700000000;
};

// Without the view's timer reaching the model the dialog would wait for
// ever, and the host session with it.
TEST_F(XferConfirmView, DeclinesByItselfWhenTheWaitIsOver) {
  CFileXferConfirmDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "File Xfer Request");
  EXPECT_EQ(dialog.findChild<QLabel*>("id415")->text(), "30 Seconds");
  dialog.show();
  qclock::PinNow(kStart + 12);
  QTRY_COMPARE(dialog.Countdown()->text(), QStringLiteral("18 Seconds"));
  EXPECT_TRUE(dialog.isVisible());
  qclock::PinNow(kStart + 30);
  QTRY_VERIFY(!dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // The same through the modal run, as the host session calls it.
  QTimer::singleShot(0, [] { qclock::PinNow(kStart + 60); });
  qclock::PinNow(kStart + 30);
  EXPECT_EQ(RunFileXferConfirmDlg(nullptr), msgbox::IdCancel);
}

TEST_F(XferConfirmView, ReceiveNowAcceptsAndDontReceiveDeclines) {
  CFileXferConfirmDlg dialog;
  dialog.show();
  dialog.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  CFileXferConfirmDlg other;
  other.show();
  other.findChild<QPushButton*>("id2")->click();
  EXPECT_EQ(other.result(), QDialog::Rejected);

  QTimer::singleShot(0, [] {
    auto* open = qobject_cast<CFileXferConfirmDlg*>(QApplication::activeModalWidget());
    if (open) open->ReceiveButton()->click();
  });
  EXPECT_EQ(RunFileXferConfirmDlg(nullptr), msgbox::IdOk);
}

// The host's '6' is answered by the user through this dialog once the
// program hands the link's ports to it.
TEST_F(XferConfirmView, HostLinkAsksThroughTheDialog) {
  CHostLinkPorts ports{CHostLinkFtp{}, CHostLinkLimits{}, {}};
  UseHostLinkDialogs(ports);
  ASSERT_TRUE(ports.confirmFileTransfer);
  for (const bool receive : {true, false}) {
    QTimer::singleShot(0, [receive] {
      auto* open = qobject_cast<CFileXferConfirmDlg*>(QApplication::activeModalWidget());
      if (open) (receive ? open->ReceiveButton() : open->DeclineButton())->click();
    });
    EXPECT_EQ(ports.confirmFileTransfer(), receive);
  }
}

}  // namespace
