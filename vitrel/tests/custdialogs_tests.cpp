// The customer dialogs on screen (offscreen), each opened through its
// export: a customer typed and chosen, the information with its aging, a
// note typed and saved, a quote customer added from the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "custfixture.h"
#include "custinfodlg.h"
#include "custnotesdlg.h"
#include "custseldlg.h"
#include "qtdialogs.h"
#include "quotecustdlg.h"
#include "settings.h"
#include "tamsel.h"
#include "tax.h"
#include "testapp.h"
#include "vitrelapp.h"

namespace {

using namespace custfixture;

class CustomerDialogs : public CustomerTest {
 protected:
  // The order matters: the application has to exist before any widget, and the profile has to be
  // written before SelectProfile picks it. A fatal failure here keeps the test body from running.
  void SetUp() override {
    testsupport::EnsureApp();
    InstallQtVitrelDialogs();
    CustomerTest::SetUp();
    // The library follows the active profile from its first call on: a
    // profile on this folder, so that it stays where the test works.
    settings::WriteProfileInt("Profiles", "Created", 1);
    settings::WriteProfileInt("Profiles\\ID0", "Enabled", 1);
    settings::WriteProfileString("Profiles\\ID0\\Directories", "DatabaseDir", CString(Dir().string()));
    settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID0\\");
    char section[30] = {};
    ASSERT_EQ(SelectProfile(0, section, nullptr), 0);
    VitrelApp();
    // The working directory belongs to the whole process, so relative paths in the library start
    // from the test's folder as well.
    std::filesystem::current_path(Dir());
    // Numbers and names sort differently on purpose: by name, 100004 comes between the other two.
    // BAKERS DOZEN is on bad debt, which the refusal test relies on.
    AddCustomer({"100001", "ADAMS CAFE"});
    AddCustomer({"100002", "BAKERS DOZEN", "WAUKESHA", false, 0, 0, false, true});
    AddCustomer({"100004", "ADAMSON FOODS"});
  }

  // Runs `act` on the modal dialog of type D once it shows; a dialog still
  // open after ten seconds is cancelled, so a failing test cannot hang.
  template <class D>
  static void WhenShown(std::function<void(D&)> act) {
    // Call this before the export that opens the dialog: the export blocks in the dialog's own
    // event loop, and both timers fire from inside that loop. The guard has no parent, so each way
    // out deletes it, through deleteLater because its own signal may still be running.
    auto* guard = new QTimer;
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, [guard] {
      // Goes through all top-level windows, so that a dialog opened from another dialog is closed
      // too and both nested loops can end.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
      guard->deleteLater();
    });
    guard->start(10000);
    // The action is captured by value, since this function has returned long before the timer
    // fires.
    QTimer::singleShot(0, [act, guard] {
      auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
      EXPECT_NE(dlg, nullptr);
      if (dlg) act(*dlg);
      guard->stop();
      guard->deleteLater();
    });
  }
  static void Click(QWidget* w) { QTest::mouseClick(qobject_cast<QPushButton*>(w), Qt::LeftButton); }
};

TEST_F(CustomerDialogs, SelectCustTypedNameAndContinue) {
  using M = CCustSelectModel;
  // Has to be in place before the dialog opens, as it collects the message boxes that the checks
  // at the end look at.
  msgbox::Script script;
  WhenShown<CGetCustDlg>([](CGetCustDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Customer Selection");
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(M::kIdTitle))->text(), "All Customers");
    EXPECT_FALSE(dlg.Control(M::kIdAddCust)->isVisible());  // no quote customers for this caller
    auto* list = qobject_cast<QTreeView*>(dlg.Control(M::kIdList));
    EXPECT_EQ(list->model()->rowCount(), 3);
    // Row 1 in order of name, although this customer has the highest number.
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), "ADAMSON FOODS");
    auto* name = qobject_cast<QLineEdit*>(dlg.Control(M::kIdNameEdit));
    name->setFocus();
    // Five letters would still match ADAMS CAFE in row 0; the sixth decides for ADAMSON FOODS. The
    // field turns the typing into upper case.
    QTest::keyClicks(name, "adamso");
    EXPECT_EQ(name->text(), "ADAMSO");
    EXPECT_EQ(list->currentIndex().row(), 1);
    // The arrow keys go to the name field but move the list, and the name of the new row is filled
    // in fully selected, so that further typing replaces it. Down goes to row 2, and Up returns to
    // row 1, whose number 100004 is expected below.
    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(name->text(), "BAKERS DOZEN");
    EXPECT_EQ(name->selectedText(), "BAKERS DOZEN");
    QTest::keyClick(name, Qt::Key_Up);
    Click(dlg.Control(M::kIdOk));
  });
  // Six characters of a customer number and the terminating zero. The X's show whether the call
  // wrote to the buffer.
  char chosen[7] = "XXXXXX";
  EXPECT_EQ(SelectCust(0, "Order", chosen, 1, nullptr), VITREL_IDOK);
  EXPECT_STREQ(chosen, "100004");
  // No message is expected; one that appears fails the test with its text in the report.
  for (const auto& r : script.Shown()) ADD_FAILURE() << r.text.c_str();
}

// A refused customer keeps the dialog open and the caller's buffer as it was.
TEST_F(CustomerDialogs, SelectCustRefusedThenCancelled) {
  msgbox::Script script;
  WhenShown<CGetCustDlg>([](CGetCustDlg& dlg) {
    QTest::keyClicks(dlg.Control(CCustSelectModel::kIdNameEdit), "BAK");
    Click(dlg.Control(CCustSelectModel::kIdOk));
    EXPECT_TRUE(dlg.isVisible());
    // Needed after the refusal: the dialog is still open, and SelectCust returns only once it
    // closes.
    Click(dlg.Control(CCustSelectModel::kIdCancel));
  });
  char chosen[7] = "XXXXXX";
  EXPECT_EQ(SelectCust(0, "Pickup", chosen, 1, nullptr), VITREL_IDCANCEL);
  EXPECT_STREQ(chosen, "XXXXXX");
  ASSERT_EQ(script.Shown().size(), 1u);
  // The plural "Pickups" is built from the caller's word "Pickup".
  EXPECT_EQ(script.Shown()[0].text, "Customer is on bad debt.\nPickups will not be allowed.");
}

TEST_F(CustomerDialogs, SelectCustAddsAQuoteCustomer) {
  // The tax table gets the code that is later typed as the new customer's jurisdiction.
  CSalesTaxDB tax;
  ASSERT_EQ(tax.CreateTable("SLSTAX.DB"), 0);
  ASSERT_EQ(tax.Open(), 0);
  CSalesTax t;
  t.TaxCode = "WI0001";
  ASSERT_EQ(tax.InsertRecord(t), 0);
  msgbox::Script script;
  WhenShown<CGetCustDlg>([](CGetCustDlg& dlg) {
    using M = CCustSelectModel;
    EXPECT_TRUE(dlg.Control(M::kIdAddCust)->isVisible());
    // Queued before the click that opens the second dialog: that click does not return until the
    // add dialog has closed, so anything set up after it would come too late.
    WhenShown<CCustAddDlg>([](CCustAddDlg& add) {
      using Q = CQuoteCustModel;
      EXPECT_EQ(add.windowTitle(), "Add New QUOTE Customer");
      const std::pair<int, const char*> typed[] = {{Q::kIdName, "new quote"}, {Q::kIdAddress1, "1 main"},
                                                   {Q::kIdCity, "racine"},    {Q::kIdState, "wi"},
                                                   {Q::kIdTaxJurisdiction, "wi0001"}};
      for (const auto& [id, text] : typed) QTest::keyClicks(add.Control(id), text);
      Click(add.Control(Q::kIdOk));
    });
    Click(dlg.Control(M::kIdAddCust));
    // Switches the list to the quote customers, where the one just added is the only row; the
    // three from SetUp are not quote customers.
    Click(dlg.Control(M::kIdQuote));
    EXPECT_EQ(qobject_cast<QTreeView*>(dlg.Control(M::kIdList))->model()->rowCount(), 1);
    Click(dlg.Control(M::kIdOk));
  });
  char chosen[7] = {};
  EXPECT_EQ(SelectCust(1, "Order", chosen, 0, nullptr), VITREL_IDOK);
  EXPECT_STREQ(chosen, "QO0001");
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(CustomerDialogs, CustInfoShowsBlocksAndAging) {
  SetControl("AR_CONTROL.AGE_DAYS1", 'I', 30);
  SetControl("AR_CONTROL.AGE_DAYS2", 'I', 60);
  // With limits of 30 and 60, 45 days falls into the second bracket, index 1, which is why the
  // label and total are looked up with a 1 in their names.
  AddAr("100001", {"A1", "DI", Noon() - 45 * kDay, 120.0f});
  WhenShown<CCustInfoDlg>([](CCustInfoDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Customer Information");
    EXPECT_TRUE(qobject_cast<QLabel*>(dlg.Control(CCustInfoModel::kIdAddress))->text().startsWith("100001\nADAMS"));
    EXPECT_EQ(dlg.findChild<QLabel*>("agingLabel1")->text(), "31-60:");
    EXPECT_EQ(dlg.findChild<QLabel*>("agingTotal1")->text(), "120.00");
    EXPECT_EQ(dlg.findChild<QLabel*>("agingSum")->text(), "120.00");
    EXPECT_TRUE(dlg.Control(CCustInfoModel::kIdOrderHist)->isEnabled());  // opens the order history
    Click(dlg.Control(CCustInfoModel::kIdClose));
  });
  EXPECT_EQ(CustInfo("100001", nullptr), VITREL_IDOK);
}

TEST_F(CustomerDialogs, CustomerNotesTypedAndSaved) {
  // Made for a different customer, so the table exists while 100001 still has no note when its
  // dialog opens.
  AddSchedule("100002", {});  // the order program makes the notes table
  WhenShown<CCustNotesDlg>([](CCustNotesDlg& dlg) {
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(CCustNotesModel::kIdHeading))->text(),
              "Notes for customer: ADAMS CAFE");
    auto* note = qobject_cast<QPlainTextEdit*>(dlg.Control(CCustNotesModel::kIdNote));
    note->setPlainText("RING TWICE\nBACK DOOR");
    Click(dlg.Control(CCustNotesModel::kIdOk));
  });
  EXPECT_EQ(VitrelCustomerNotes("100001", nullptr), VITREL_IDOK);
  // Opened anew through the table class, so the check reads what was stored and not what the
  // dialog holds.
  CCustNoteDB notes;
  ASSERT_EQ(notes.Open(), 0);
  CCustNote n;
  ASSERT_EQ(notes.GetRecord(n, "100001"), 0);
  // The editor separates lines with "\n" alone; the stored note has "\r\n".
  EXPECT_EQ(n.NoteText, "RING TWICE\r\nBACK DOOR");
}

// Without the dialogs' application the exports fail as exports do.
TEST(CustomerExports, ExceptionGivesMinusOne) {
  InstallQtVitrelDialogs();
  // Kept so that it can be put back: the installed dialogs are shared by the whole process. The
  // checks in between are EXPECTs, which go on after a failure, so the last line is still reached.
  vitrel::CCustomerUi& installed = vitrel::CustomerUi();
  vitrel::InstallCustomerUi(nullptr);
  char chosen[7] = {};
  EXPECT_EQ(SelectCust(0, "Order", chosen, 0, nullptr), -1);
  EXPECT_EQ(CustInfo("100001", nullptr), -1);
  EXPECT_EQ(VitrelCustomerNotes("100001", nullptr), -1);
  vitrel::InstallCustomerUi(&installed);
}

}  // namespace
