// The dialogs as widgets, offscreen.
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "profiledlgs.h"
#include "tamsel.h"
#include "testsupport.h"

namespace {

class Dialogs : public ProfileTest {
 protected:
  void SetUp() override {
    EnsureApp();
    ProfileTest::SetUp();
  }
};

QPushButton* ButtonOf(QWidget& w, const char* name) {
  auto* b = w.findChild<QPushButton*>(name);
  EXPECT_NE(b, nullptr) << name;
  return b;
}

QLineEdit* EditOf(QWidget& w, const char* name) {
  auto* e = w.findChild<QLineEdit*>(name);
  EXPECT_NE(e, nullptr) << name;
  return e;
}

std::vector<QString> Column(QTableWidget* list, int column) {
  std::vector<QString> out;
  for (int r = 0; r < list->rowCount(); ++r) out.push_back(list->item(r, column)->text());
  return out;
}

void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

}  // namespace

TEST_F(Dialogs, ProfileListInSelectionMode) {
  EnableSlot(1, "A1", "Acme Foods");
  EnableSlot(6, "B6");
  msgbox::Script box;
  ScriptedUi ui;
  CProfileListDlg dlg(CProfileListModel::kSelection, ui);
  dlg.show();

  EXPECT_EQ(dlg.windowTitle(), "Profile Selection");
  EXPECT_TRUE(ButtonOf(dlg, "okButton")->isVisible());
  EXPECT_TRUE(ButtonOf(dlg, "okButton")->isDefault());
  EXPECT_TRUE(ButtonOf(dlg, "closeButton")->isVisible());
  EXPECT_FALSE(ButtonOf(dlg, "addProfileButton")->isVisible());
  EXPECT_FALSE(ButtonOf(dlg, "disableProfileButton")->isVisible());

  QTableWidget* list = dlg.List();
  const char* headers[] = {"Profile", "ID", "Company", "Location"};
  const int widths[] = {80, 80, 150, 150};
  ASSERT_EQ(list->columnCount(), 4);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(list->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_EQ(list->columnWidth(c), widths[c]);
  }
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(Column(list, 0), (std::vector<QString>{"ID1", "ID6"}));
  EXPECT_EQ(Column(list, 1), (std::vector<QString>{"A1", "B6"}));
  EXPECT_EQ(Column(list, 2), (std::vector<QString>{"Acme Foods", ""}));
  EXPECT_EQ(Column(list, 3), (std::vector<QString>{Folder(1).ToQString(), Folder(6).ToQString()}));
  ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(list->selectionModel()->selectedRows()[0].row(), 0);

  list->clearSelection();
  Click(ButtonOf(dlg, "okButton"));
  EXPECT_EQ(Messages(box), std::vector<CString>{"Profile Selection is Required."});
  EXPECT_TRUE(dlg.isVisible());

  list->selectRow(1);
  Click(ButtonOf(dlg, "okButton"));
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.SelectedSection(), "Profiles\\ID6\\");

  // Escape ends it without a choice.
  CProfileListDlg again(CProfileListModel::kSelection, ui);
  again.show();
  QTest::keyClick(&again, Qt::Key_Escape);
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_EQ(again.SelectedSection(), "");
}

TEST_F(Dialogs, ProfileListInManagementMode) {
  EnableSlot(0);
  EnableSlot(2, "OLD");
  EnableSlot(4);
  msgbox::Script box;
  ScriptedUi ui;
  ui.create = [&] {
    CCreateProfileModel create;
    create.SetLaptopId("NEW");
    return create.Ok();
  };
  CProfileListDlg dlg(CProfileListModel::kManagement, ui, "Profiles\\ID4\\");
  dlg.show();
  EXPECT_FALSE(ButtonOf(dlg, "okButton")->isVisible());
  EXPECT_TRUE(ButtonOf(dlg, "addProfileButton")->isVisible());
  EXPECT_TRUE(ButtonOf(dlg, "disableProfileButton")->isVisible());
  QTableWidget* list = dlg.List();

  list->selectRow(1);
  Click(ButtonOf(dlg, "disableProfileButton"));
  EXPECT_EQ(Column(list, 0), (std::vector<QString>{"ID0", "ID4"}));

  list->selectRow(1);
  Click(ButtonOf(dlg, "disableProfileButton"));
  EXPECT_EQ(Messages(box), std::vector<CString>{"Cannot Disable Current Profile"});
  EXPECT_EQ(Column(list, 0), (std::vector<QString>{"ID0", "ID4"}));

  Click(ButtonOf(dlg, "addProfileButton"));
  EXPECT_EQ(ui.createCalls, 1);
  EXPECT_EQ(Column(list, 0), (std::vector<QString>{"ID0", "ID1", "ID4"}));
  EXPECT_EQ(list->item(1, 1)->text(), "NEW");

  Click(ButtonOf(dlg, "closeButton"));
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Dialogs, CreateProfileDialog) {
  EnableSlot(0);
  EnableSlot(1);
  EnableSlot(3);
  msgbox::Script box;
  CCreateProfileDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Confirm Profile Creation");
  QLineEdit* laptop = EditOf(dlg, "laptopId");
  EXPECT_EQ(laptop->text(), "");
  EXPECT_FALSE(laptop->isReadOnly());
  EXPECT_EQ(EditOf(dlg, "profileId")->text(), "Profiles\\ID2\\");
  EXPECT_TRUE(EditOf(dlg, "profileId")->isReadOnly());
  const QString folder = (settings::DefaultDataFolder() + "/ID2").ToQString();
  EXPECT_EQ(EditOf(dlg, "dbLocation")->text(), folder);
  EXPECT_TRUE(EditOf(dlg, "dbLocation")->isReadOnly());

  Click(ButtonOf(dlg, "okButton"));
  EXPECT_EQ(Messages(box), std::vector<CString>{"REMOTE ID IS REQUIRED"});
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(settings::HasProfileValue("Profiles\\ID2", "Enabled"));

  // Typed in lower case, shown and stored in upper case.
  QTest::keyClicks(laptop, "ab-1x");
  EXPECT_EQ(laptop->text(), "AB-1X");
  Click(ButtonOf(dlg, "okButton"));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(settings::GetProfileInt("Profiles\\ID2\\", "Enabled", 0), 1);
  EXPECT_EQ(settings::GetProfileString("Profiles\\ID2\\Generic", "LaptopId"), "AB-1X");
  EXPECT_EQ(settings::GetProfileString("Profiles\\ID2\\Directories", "DatabaseDir").ToQString(), folder);
}

TEST_F(Dialogs, CreateProfileDialogCancelWritesNothing) {
  EnableSlot(0);
  const QByteArray before = SettingsText();
  msgbox::Script box;
  CCreateProfileDlg dlg;
  dlg.show();
  QTest::keyClicks(EditOf(dlg, "laptopId"), "r12");
  Click(ButtonOf(dlg, "cancelButton"));
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(Messages(box).empty());
  EXPECT_EQ(SettingsText(), before);
}

// The exports with the real dialogs: a timer plays the user.
TEST_F(Dialogs, ExportsShowTheQtDialogs) {
  InstallQtProfileUi();
  EnableSlot(1);
  EnableSlot(6);
  TamselApp().SetUi(nullptr);

  enum { kCancel, kChooseFirst, kClose } action = kCancel;
  std::vector<QString> seen;
  QTimer driver;
  driver.setInterval(5);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* list = qobject_cast<CProfileListDlg*>(w)) {
      seen.push_back(QString("list %1 rows, OK %2").arg(list->List()->rowCount()).arg(
          ButtonOf(*list, "okButton")->isVisible() ? "shown" : "hidden"));
      if (action == kChooseFirst) {
        list->List()->selectRow(0);
        Click(ButtonOf(*list, "okButton"));
      } else if (action == kClose) {
        Click(ButtonOf(*list, "closeButton"));
      } else {
        QTest::keyClick(list, Qt::Key_Escape);
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen.push_back("message: " + box->text());
      box->button(QMessageBox::Ok)->click();
    }
  });
  driver.start();

  char buffer[30];
  EXPECT_EQ(SelectProfile(1, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID6\\");
  EXPECT_EQ(seen, (std::vector<QString>{"list 2 rows, OK shown",
                                        "message: Profile Selection Canceled, using default profile of Profiles\\ID6\\"}));

  seen.clear();
  action = kChooseFirst;
  EXPECT_EQ(SelectProfile(1, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID1\\");
  EXPECT_EQ(ProfileLocation(), "Profiles\\ID1\\");
  EXPECT_EQ(ProfileDatabaseLocation(), Folder(1));
  EXPECT_EQ(seen, (std::vector<QString>{"list 2 rows, OK shown"}));

  seen.clear();
  action = kClose;
  ManageProfiles();
  EXPECT_EQ(seen, (std::vector<QString>{"list 2 rows, OK hidden"}));
  driver.stop();
}
