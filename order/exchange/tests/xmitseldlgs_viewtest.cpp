// The selection windows offscreen: what they show and that the buttons and
// the user's row choices reach their models.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"
#include "testapp.h"
#include "testdb.h"
#include "xmitfixture.h"
#include "xmitseldlgs.h"

namespace {

using namespace xmitfixture;

class XmitDialogs : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    testsupport::EnsureApp();
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
  }
};

QPushButton* Button(QWidget* dlg, const QString& text) {
  for (auto* b : dlg->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Runs the dialog modally and clicks `then` once it shows.
int RunAndClick(QDialog& dlg, const std::function<void()>& then) {
  QTimer::singleShot(0, &dlg, then);
  return dlg.exec();
}

TEST_F(XmitDialogs, RequestDialogOpensOnIncrementalAndHandsBackTheChoices) {
  CReqDBDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Request Database Updates");
  EXPECT_TRUE(dlg.Incremental()->isChecked());
  EXPECT_FALSE(dlg.TransmitOrders()->isChecked());
  dlg.NewDatabases()->click();
  dlg.TransmitOrders()->click();
  dlg.RequestOpenOrders()->click();
  QTest::mouseClick(Button(&dlg, "OK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), msgbox::IdOk);
  EXPECT_TRUE(dlg.Model().transmitOrders);
  EXPECT_EQ(dlg.Model().Mask1(), 0u);
  EXPECT_EQ(dlg.Model().Mask2(), 0u);
  EXPECT_EQ(dlg.Model().RequestFlags(), 2);
}

// Every waiting order is shown in its columns and selected; the user's
// deselection reaches the model through "Xmit Selected".
TEST_F(XmitDialogs, OrderSelectionShowsTheRowsAndTakesTheUsersChoice) {
  PutOrders();
  CXmitSelDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Select Orders To Transmit");
  QTreeWidget* list = dlg.List();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(1), "PO-1001");
  EXPECT_EQ(list->topLevelItem(1)->text(3), QString::fromUtf8("Caf\u00e9 Rouge"));
  EXPECT_TRUE(list->topLevelItem(0)->isSelected() && list->topLevelItem(1)->isSelected());
  EXPECT_TRUE(dlg.RequestConfirmation()->isChecked());
  EXPECT_FALSE(dlg.RequestConfirmation()->isEnabled());
  const int result = RunAndClick(dlg, [&] {
    list->topLevelItem(0)->setSelected(false);
    QTest::mouseClick(Button(&dlg, "Xmit Selected"), Qt::LeftButton);
  });
  EXPECT_EQ(result, msgbox::IdOk);
  EXPECT_EQ(dlg.Selection(), (std::vector<int>{-1, 2}));
}

// "Xmit Selected" with nothing selected keeps the window open; "Xmit None"
// ends it without a choice.
TEST_F(XmitDialogs, PickupSelectionStaysOpenWithoutAChoice) {
  PutPickups();
  msgbox::Script answers;
  CPickupSelDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Select Pickups To Transmit");
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 1);
  const int result = RunAndClick(dlg, [&] {
    dlg.List()->clearSelection();
    QTest::mouseClick(Button(&dlg, "Xmit Selected"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(Button(&dlg, "Xmit None"), Qt::LeftButton);
  });
  EXPECT_EQ(result, msgbox::IdCancel);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "No Pickups Selected For Transmision");
}

// Nothing to list: the message, and no window.
TEST_F(XmitDialogs, NothingToListEndsAtOnce) {
  msgbox::Script answers;
  CXmitSelDlg dlg;
  EXPECT_EQ(dlg.exec(), msgbox::IdCancel);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "FATAL SYSTEM ERROR:\nFailed to open order database.");
}

}  // namespace
