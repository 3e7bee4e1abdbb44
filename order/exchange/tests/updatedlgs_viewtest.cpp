// The update windows offscreen: the popup follows its model and its Cancel
// only asks, the status dialog's purge button follows the check boxes, the
// log lists the last line first, and the purge dialog ends by itself.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "clock.h"
#include "msgbox.h"
#include "orders.h"
#include "recmgr.h"
#include "records.h"
#include "scratchtest.h"
#include "testapp.h"
#include "updatedlgs.h"

namespace {

class UpdateViews : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    testsupport::EnsureApp();
  }
  void TearDown() override {
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
};

}  // namespace

TEST_F(UpdateViews, PopupFollowsTheImport) {
  CUpdateDBModel model;
  CUpdateDBDlg popup(model);
  EXPECT_FALSE(popup.isVisible());
  model.SetProgressRange(0, 10000);
  model.Show();
  model.AddLogLine("**** Starting Reason Database ****");
  model.SetProgressPos(2500);
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.Progress()->value(), 2500);
  ASSERT_EQ(popup.LogList()->count(), 1);
  EXPECT_EQ(popup.LogList()->item(0)->text(), "**** Starting Reason Database ****");
  popup.findChild<QPushButton*>("id2")->click();
  EXPECT_TRUE(model.CancelRequested());
  EXPECT_TRUE(popup.isVisible());  // the import closes it
  model.Close();
  EXPECT_FALSE(popup.isVisible());
}

TEST_F(UpdateViews, PurgeButtonNeedsACheckedPurge) {
  CUpdCompModel model("Generic");
  model.SetStatusText("Update Completed without errors");
  CUpdCompDlg dialog(model);
  EXPECT_EQ(dialog.findChild<QLabel*>("id370")->text(), "Update Completed without errors");
  auto* purge = dialog.findChild<QPushButton*>("id407");
  for (int id : {413, 411, 412}) {
    EXPECT_TRUE(purge->isEnabled());
    dialog.findChild<QCheckBox*>(QStringLiteral("id%1").arg(id))->click();
  }
  EXPECT_FALSE(purge->isEnabled());
  dialog.findChild<QCheckBox*>("id412")->click();
  EXPECT_TRUE(purge->isEnabled());
}

TEST_F(UpdateViews, LogListsTheLastLineFirst) {
  std::ofstream("order.log", std::ios::binary) << "01/01/26 10:00 - first\r\n01/01/26 10:05 - last\r\n";
  CUpdateLogDlg dialog;
  ASSERT_EQ(dialog.List()->count(), 2);
  EXPECT_EQ(dialog.List()->item(0)->text(), "01/01/26 10:05 - last");
}

// With nothing to purge the dialog says so and does not open; with a stage
// to run it ends by itself once the purge is done.
TEST_F(UpdateViews, PurgeDialogEndsByItself) {
  {
    msgbox::Script script;
    CPurgeDlg dialog(-1, -1, -1);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "No Databases to purge");
  }
  COrder old = testdata::Order("100100", 'N');
  old.ShipDate = qclock::Now() - 40 * 86400;
  testdata::StoreOrder<COrderDB>(old, {testdata::OrderLine("ITEM1", "CS")});
  RecMgrStop();
  msgbox::Script script;
  CPurgeDlg dialog(-1, 30, 14);  // no historical orders: that stage is skipped
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Purge Completed Successfully");
  EXPECT_EQ(dialog.Model().Deleted(), 1);
}
