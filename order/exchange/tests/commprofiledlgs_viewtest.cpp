// The profile windows offscreen: what only the views do — the rows shown,
// the host's two edits by mode, hidden passwords, the disabled overwrite of
// a new profile and a save reaching MODEM.DB.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include "commprofiledlgs.h"
#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"
#include "testapp.h"
#include "testdb.h"

namespace {

// Drives the dialogs through their widgets, by clicks, keys and text, and checks widget state, the
// dialog result or a record read back from the database. The fixture first makes ID1 the current
// profile location with the test's folder as its database folder, then stores one modem profile
// there. The tests build on that record, so its values and its number, 000001, are shared by them.
class CommProfileDialogs : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the setup would carry on after it.
    if (HasFatalFailure()) return;
    testsupport::EnsureApp();
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
    CModemProfileDB db;
    ASSERT_EQ(db.CreateTable(db.GetFileName()), 0);
    CModemProfile p;
    p.ProfileName = "Office";
    p.HostAddress = "10.0.0.1";
    p.FtpLoginName = "rep";
    p.FtpPassword = "s3cret";
    p.BlockSize = 2048;
    ASSERT_EQ(db.AddProfile(p), 0);
  }
};

// Matches the caption exactly and returns null when no button has it; callers click the result
// directly, so their captions must follow the dialog's.
QPushButton* Button(QWidget* dlg, const QString& text) {
  for (auto* b : dlg->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST_F(CommProfileDialogs, SelectionShowsRowsAndToggleKeepsTheRowSelected) {
  CSelProfileDlg dlg;
  ASSERT_EQ(dlg.Model().Start(), 0);
  dlg.Refill();
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(0), "000001");
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(3), "10.0.0.1");
  dlg.List()->setCurrentItem(dlg.List()->topLevelItem(0));
  Button(&dlg, "Toggle Default")->click();
  // The row is fetched again after the click, so the checks hold even if toggling rebuilds the
  // items.
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(1), "(D)");
  EXPECT_EQ(dlg.List()->indexOfTopLevelItem(dlg.List()->currentItem()), 0);
  Button(&dlg, "Select Profile")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Selected(), "000001");
}

TEST_F(CommProfileDialogs, EditorShowsAddressModeAndHiddenPasswords) {
  CEditProfileDlg dlg("000001");
  // isVisible() is true only once the parent window is shown too.
  dlg.show();
  EXPECT_EQ(dlg.Title()->text(), "Editing Profile 000001");
  EXPECT_TRUE(dlg.AddressEdit()->isVisible());
  EXPECT_FALSE(dlg.HostEdit()->isVisible());
  EXPECT_EQ(dlg.AddressEdit()->text(), "10.0.0.1");
  EXPECT_EQ(dlg.BlockSize()->currentText(), "2048");
  EXPECT_EQ(dlg.Password()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dlg.Confirmation()->echoMode(), QLineEdit::Password);
  // An address switches to a name without a lookup.
  dlg.SwitchButton()->click();
  EXPECT_TRUE(dlg.HostEdit()->isVisible());
  EXPECT_EQ(dlg.HostEdit()->text(), "10.0.0.1");
  // The host edit takes no blank or shell character.
  dlg.HostEdit()->clear();
  // Typed as key events because setText() would bypass a validator; the blank and the semicolon
  // drop out, leaving "ftphostx".
  QTest::keyClicks(dlg.HostEdit(), "ftp host;x");
  EXPECT_EQ(dlg.HostEdit()->text(), "ftphostx");
}

TEST_F(CommProfileDialogs, NewProfileCannotOverwriteAndSaveAsNewWrites) {
  CEditProfileDlg dlg("");
  EXPECT_FALSE(dlg.OverwriteButton()->isEnabled());
  dlg.HostEdit()->setText("ftp.example.com");
  dlg.LoginEdit()->setText("rep2");
  dlg.Password()->setText("pw");
  dlg.Confirmation()->setText("pw");
  msgbox::Script script;
  dlg.SaveAsNewButton()->click();
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  CModemProfileDB db;
  CModemProfile p;
  ASSERT_EQ(db.Open(), 0);
  ASSERT_EQ(db.GetRecord(p, "000002"), 0);
  EXPECT_EQ(p.HostAddress, "ftp.example.com");
  EXPECT_EQ(p.FtpPassword, "pw");
  // The test never sets a block size, and the stored profile has 2048, so 8192 is what a new
  // profile starts with.
  EXPECT_EQ(p.BlockSize, 8192);
}

}  // namespace
