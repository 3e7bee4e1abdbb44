// The backup and restore window offscreen: what it shows, a backup run
// from its button through the real file dialog, and Cancel answering while
// the copy runs.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "backupdlg.h"
#include "backuptest.h"
#include "scratchtest.h"
#include "testapp.h"

namespace {

using namespace backuptest;
namespace fs = std::filesystem;

class BackupView : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    ScratchTest::SetUp();
    fs::create_directory(Dir() / "bk");
  }
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
  QString Folder() const { return QString::fromStdString((Dir() / "bk").string()); }
};

// The window as it opens: its controls by their ids, the instructions whole
// in plain text (a description from a catalogue is never markup).
TEST_F(BackupView, ShowsTheInstructionsAndTheBeginButton) {
  for (bool backup : {true, false}) {
    CBackupDBModel model(backup, kProfile, BackupWindowPorts(nullptr));
    CBackupDBDlg dialog(model);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Backup/Restore status");
    auto* status = dialog.findChild<QLabel*>("id573");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    const QString word = backup ? "Backup" : "Restore";
    EXPECT_EQ(status->text(), "Press 'Begin " + word + "' button to begin " + word + " operation.");
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    EXPECT_EQ(dialog.findChild<QPushButton*>("id571")->text(), "Begin " + word);
    EXPECT_EQ(dialog.findChild<QPushButton*>("id2")->text(), "Cancel");
    auto* bar = dialog.findChild<QProgressBar*>("id572");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    // Cancel before the work closes at once.
    dialog.CancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(model.Result(), msgbox::IdCancel);
  }
}

// The whole command as the order program runs it: the Save dialog takes a
// file of the backup folder, Begin Backup runs, and the window ends itself.
TEST_F(BackupView, BackupRunsFromTheFileDialogToTheEnd) {
  FillTable("CUST.DB", 200, 1);
  FillTable("MODEM.DB", 2, 2);
  msgbox::Script answers;
  int fileDialogs = 0, windows = 0;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<QFileDialog*>(w)) {
      ++fileDialogs;
      EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
      files->selectFile(Folder() + "/Monday.txt");
      QMetaObject::invokeMethod(files, "accept");
    } else if (auto* window = qobject_cast<CBackupDBDlg*>(w);
               window && window->BeginButton()->isEnabled() && windows == 0) {
      ++windows;
      window->BeginButton()->click();
    }
  });
  driver.start(20);
  EXPECT_EQ(RunBackupDBDlg(true, kProfile, nullptr), msgbox::IdOk);
  driver.stop();
  EXPECT_EQ(fileDialogs, 1);
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_TRUE(fs::exists(Dir() / "bk" / "BACKUP.TXT"));
  EXPECT_TRUE(fs::exists(Dir() / "bk" / "CUST.D_"));
  EXPECT_TRUE(fs::exists(Dir() / "bk" / "MODEM.D_"));
  EXPECT_FALSE(fs::exists(Dir() / "bk" / "Monday.txt"));
}

// Cancel is clicked while the first file is being copied (the event loop
// turns between blocks): the question comes, Yes stops the restore, and
// the table keeps its records.
TEST_F(BackupView, CancelAnswersDuringTheCopy) {
  FillTable("CUST.DB", 400, 1);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillTable("CUST.DB", 4, 2);
  const std::vector<std::string> before = Records("CUST.DB");

  msgbox::Script answers({msgbox::IdYes});
  BackupPorts ports = BackupWindowPorts(nullptr);
  ports.chooseFile = [this](bool, const QString&, QString& chosen) {
    chosen = Folder() + "/BACKUP.TXT";
    return true;
  };
  CBackupDBModel model(false, kProfile, ports);
  ASSERT_TRUE(model.Start());
  CBackupDBDlg dialog(model);
  dialog.show();
  QString statusAtCancel;
  QTimer::singleShot(0, &dialog, [&] {
    statusAtCancel = dialog.Status()->text();
    dialog.CancelButton()->click();
  });
  dialog.BeginButton()->click();
  EXPECT_EQ(statusAtCancel, "Please Wait...\nCopying Customer");
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "You are about to cancel the restore.\nAre you sure you want to stop restore?");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(model.Result(), msgbox::IdCancel);
  EXPECT_EQ(Records("CUST.DB"), before);
}

}  // namespace
