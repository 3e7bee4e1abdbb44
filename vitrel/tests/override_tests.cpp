/*
 * Runs the price override list and the cost manager first as models, then through the exported
 * functions that open their Qt windows. The override fixture fills tables in a scratch folder; a
 * model loads its rows from them, holds edits in memory and writes them on Save, after which tests
 * read the tables again. Cost manager lines live in memory, and those behind the exports belong to
 * the process and outlast the window, so the test that uses them clears them. Message boxes go to
 * a script that supplies the answers and records the texts. main sets the platform and user
 * folders before the application object exists, and the fixture installs the Qt dialogs before a
 * test opens one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "qtdialogs.h"
#include "recmgr.h"

#include "childprocess.h"
#include "control.h"
#include "costmanager.h"
#include "customer.h"
#include "item.h"
#include "mnprice.h"
#include "msgbox.h"
#include "overridedlgs.h"
#include "overridelist.h"
#include "overrideui.h"
#include "price.h"
#include "pricetables.h"
#include "scratchtest.h"
#include "vitrel.h"
#include "vitrelapp.h"

namespace {

using vitrel::CCostManagerModel;
using vitrel::COverrideListModel;

// A customer of chain CH01 and franchise FR01 with overrides at all three
// levels, and another customer with overrides of its own.
class OverrideTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    InstallQtVitrelDialogs();
    // The libraries have looked at the profile (and moved to its folder)
    // before the scratch folder is entered.
    VitrelApp();
    // Parameters stay in the process, and the export test below reloads them from its own
    // CONTROL.DB, so they are read again before each test of this fixture.
    ReloadSystemParameters();
    ScratchTest::SetUp();
    CManualPriceDB db;
    ASSERT_EQ(db.CreateTable("MNPRICE.DB"), 0);
    // The level of a record lies in which key parts are blank: chain alone, chain with franchise,
    // or customer alone. Tests count on these rows and their order.
    Put(db, "CH01", "", "", "CHAIN1", 'M', 20);
    Put(db, "CH01", "FR01", "", "FRAN1", 'P', 10);
    Put(db, "CH02", "", "", "OTHERCHAIN", 'F', 5);
    Put(db, "", "", "000100", "ITEMA", 'F', 9.5f);
    Put(db, "", "", "000100", "ITEMB", 'C', 1.25f);
    Put(db, "", "", "000200", "ITEMC", 'M', 30);
    Put(db, "", "", "000200", "ITEMD", 'F', 2);
    db.Close();
    CCustomerDB customers;
    ASSERT_EQ(customers.CreateTable("CUST.DB"), 0);
    // The leading blanks of the first name are deliberate: the heading is expected to show it
    // without them.
    for (auto [number, name] : {std::pair{"000100", "  ACME FOODS"}, {"000200", "BETA DINER"}}) {
      CCustomer c;
      c.CustomerNumber = number;
      c.Name = name;
      ASSERT_EQ(customers.InsertRecord(c), 0);
    }
    customers.Close();
    CItemDB items;
    ASSERT_EQ(items.CreateTable("ITEM.DB"), 0);
    CItem item;
    item.ItemNumber = "ITEMA";
    item.Description = "APPLES FANCY";
    ASSERT_EQ(items.InsertRecord(item), 0);
    items.Close();
    CPriceCodeDB codes;
    ASSERT_EQ(codes.CreateTable("PRICECD.DB"), 0);
    CPriceCode code;
    code.Code = "AB  ";  // blank-padded, as the host sends it
    ASSERT_EQ(codes.InsertRecord(code), 0);
    codes.Close();
  }

  // An empty part becomes all blanks of its width, 4, 8 or 6. Tests that read a record back must
  // give the same blanks, as in the GetRecord calls below.
  static void Put(CManualPriceDB& db, const char* chain, const char* franchise, const char* customer,
                  const char* item, char type, float amount) {
    // Key parts as the host sends them: blank-padded.
    ASSERT_EQ(db.SavePrice(vitrel::PaddedField(chain, 4), vitrel::PaddedField(franchise, 8),
                           vitrel::PaddedField(customer, 6), item, "CS", amount, "", type, false),
              0);
  }

  // Prices as the amount itself; quotes in use and editable as the test says.
  vitrel::OverridePricing Pricing(bool edit = true, bool enable = false) {
    vitrel::OverridePricing p;
    // The -1 lets a test see, through the row's price text, that the price was worked out again
    // after a deletion.
    p.price = [](const CManualPrice& row, const CString&) { return row.Deleted ? -1.0f : row.Amount; };
    // The flags are captured by value because the functions are called after Pricing has returned.
    p.editQuote = [edit] { return edit; };
    p.enableQuote = [enable] { return enable; };
    return p;
  }

  // Keeps the model's order, so comparing the result checks the sequence of levels as well as
  // which rows were loaded.
  static std::vector<CString> Items(const COverrideListModel& m) {
    std::vector<CString> v;
    for (const auto& r : m.Rows()) v.push_back(r.price.ItemNumber);
    return v;
  }
};

struct LevelCase {
  const char* chain;
  const char* franchise;
  std::vector<CString> items;
};

// Rows come as chain, franchise, then customer. A franchise counts only within its chain: FRAN1 is
// stored under CH01 and FR01, so CH02 with FR01 does not list it. Items of customer 000200 never
// appear.
TEST_F(OverrideTest, LevelsListedByTheCustomersChainAndFranchise) {
  for (const LevelCase& c : std::vector<LevelCase>{
           {"CH01", "FR01", {"CHAIN1", "FRAN1", "ITEMA", "ITEMB"}},
           {"CH01", "", {"CHAIN1", "ITEMA", "ITEMB"}},
           {"", "FR01", {"ITEMA", "ITEMB"}},  // no chain: the franchise does not count
           {"    ", "FR01", {"ITEMA", "ITEMB"}},
           {"CH02", "FR01", {"OTHERCHAIN", "ITEMA", "ITEMB"}}}) {
    COverrideListModel m(c.chain, c.franchise, "000100", Pricing());
    m.Load();
    EXPECT_EQ(Items(m), c.items) << c.chain << "/" << c.franchise;
  }
  // With three levels loaded the rows are CHAIN1, FRAN1, ITEMA and ITEMB, numbered 0 to 3; the
  // arguments of ColumnText are row, then column.
  COverrideListModel m("CH01", "FR01", "000100", Pricing());
  m.Load();
  EXPECT_EQ(m.Heading(), CString("Price Overrides for customer 000100 - ACME FOODS."));
  EXPECT_EQ(m.ColumnText(2, 2), CString("APPLES FANCY"));
  EXPECT_EQ(m.ColumnText(0, 5), CString("Margin"));
  EXPECT_EQ(m.ColumnText(3, 5), CString("Cost+"));
  EXPECT_EQ(m.ColumnText(3, 6), CString("1.25"));
}

TEST_F(OverrideTest, EditsAreValidatedBeforeTheyAreStored) {
  COverrideListModel m("", "", "000100", Pricing());
  m.Load();
  msgbox::Script boxes;
  struct Case {
    const char* type;
    const char* amount;
    bool ok;
    const char* message;
  };
  // A lower-case type is accepted, but two letters are not. For M, 99 passes and 99.01 is refused.
  // An empty amount passes for F.
  for (const Case& c : std::vector<Case>{{"m", "99", true, nullptr},
                                         {"M", "99.01", false, "Markup amounts must be less than 100%."},
                                         {"P", "12a", false, "Markup Amount must be a number."},
                                         {"X", "1", false, "Invalid Markup Type: Valid entries are: M,P,C,F,L."},
                                         {"MM", "1", false, "Invalid Markup Type: Valid entries are: M,P,C,F,L."},
                                         {"L", "zz", false, "Invalid price code."},
                                         {"F", "", true, nullptr}}) {
    // The script keeps the boxes of earlier cases, so a refusal is checked as exactly one more
    // than before.
    const size_t before = boxes.Shown().size();
    EXPECT_EQ(m.CommitEdit(0, c.type, c.amount), c.ok) << c.type << " " << c.amount;
    if (c.message) {
      ASSERT_EQ(boxes.Shown().size(), before + 1);
      EXPECT_EQ(boxes.Shown().back().text, CString(c.message));
    }
  }
  // Type L takes a price code, padded as stored.
  CString amount = "ab";
  // ValidateAmount rewrites its argument: the typed ab is matched to the record in PRICECD.DB and
  // comes back in upper case, padded to four.
  EXPECT_TRUE(m.ValidateAmount("L", amount));
  EXPECT_EQ(amount, CString("AB  "));
  EXPECT_TRUE(m.CommitEdit(1, "L", "ab"));
  EXPECT_EQ(m.Rows()[1].price.PriceCode, CString("AB  "));
  EXPECT_FLOAT_EQ(m.Rows()[1].price.Amount, 1.25f);  // kept for a later change of type
  EXPECT_TRUE(m.Rows()[1].changed);
}

TEST_F(OverrideTest, DeleteUndeleteAndSaveByWhetherQuotesAreInUse) {
  for (bool quotesInUse : {false, true}) {
    // The pass without quotes takes ITEMA out of the table, so the second pass needs its tables
    // built afresh.
    SetUp();
    COverrideListModel m("", "", "000100", Pricing(/*edit=*/false, quotesInUse));
    m.Load();
    msgbox::Script boxes({msgbox::IdYes});
    EXPECT_TRUE(m.DeleteRow(0));  // deleting needs no editing right
    EXPECT_EQ(m.Rows()[0].priceText, CString("-1.00"));
    // The model was made without the editing right, so an edit is turned away even though the
    // deletion above went through.
    EXPECT_EQ(m.BeginEdit(0), COverrideListModel::BeginResult::NotAllowed);
    ASSERT_EQ(m.Save(), COverrideListModel::SaveResult::Saved);
    CManualPriceDB db;
    ASSERT_EQ(db.Open(), 0);
    CManualPrice p;
    const int st = db.GetRecord(p, "    ", "        ", "000100", "ITEMA", "CS");
    // Whether quotes are in use decides what Save does with a deleted row: the record stays with
    // its mark and stamp, or it can no longer be read.
    if (quotesInUse) {
      ASSERT_EQ(st, 0);  // kept, marked and stamped so that the host hears of it
      EXPECT_TRUE(p.Deleted);
      EXPECT_FALSE(p.ChangeStamp.Trim().IsEmpty());
    } else {
      EXPECT_EQ(st, 4);
    }
    db.Close();
    TearDown();
  }
}

TEST_F(OverrideTest, UndeleteIsAskedBeforeAnEditAndCancelAsksAfterAChange) {
  COverrideListModel m("", "", "000100", Pricing());
  m.Load();
  // Answers are used up in order: Yes to the deletion, No to undeleting before the edit, No to
  // leaving with changes.
  msgbox::Script boxes({msgbox::IdYes, msgbox::IdNo, msgbox::IdNo});
  ASSERT_TRUE(m.DeleteRow(1));
  EXPECT_EQ(m.BeginEdit(1), COverrideListModel::BeginResult::StillDeleted);  // No: stays deleted
  EXPECT_TRUE(m.Rows()[1].price.Deleted);
  EXPECT_FALSE(m.ConfirmCancel());  // answers No: the dialog stays
  COverrideListModel untouched("", "", "000100", Pricing());
  untouched.Load();
  const size_t shown = boxes.Shown().size();
  EXPECT_TRUE(untouched.ConfirmCancel());
  EXPECT_EQ(boxes.Shown().size(), shown);  // nothing to lose: no question
}

// A save that cannot write (another program holds the table) leaves the table
// as it was and says so; it does not report success, and the changes stay in
// the dialog to be saved again.
TEST_F(OverrideTest, FailedSaveLeavesTheTableAsItWasAndSaysSo) {
  COverrideListModel m("", "", "000100", Pricing());
  m.Load();
  // Two rows are changed so that a half-finished save would show: both must still have their old
  // amounts afterwards.
  ASSERT_TRUE(m.CommitEdit(0, "F", "1.11"));
  ASSERT_TRUE(m.CommitEdit(1, "F", "2.22"));
  // The child writes one byte once it holds the table, and the parent's read waits for it, so Save
  // cannot run too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {  // another program, in the middle of its own write
    // The transaction is never committed. The child sleeps in pause with the write open until it
    // is killed.
    CManualPriceDB db;
    if (db.Open() == 0 && db.BeginTransaction() == 0 &&
        db.SavePrice("    ", "        ", "000300", "OTHER", "CS", 1, "", 'F', false) == 0) {
      char c = 1;
      if (write(ready[1], &c, 1) == 1) pause();
    }
    // _exit skips the exit handlers and static destructors copied from the parent, among them the
    // one that would remove main's scratch folder.
    _exit(1);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // A short wait makes Save give up quickly while the table is held; the usual timeout is put back
  // once the child is gone.
  RecMgrSetBusyTimeout(100);
  msgbox::Script boxes;
  const auto result = m.Save();
  // Killing the child abandons its write, and waiting for it makes sure it has ended before the
  // table is read and saved again.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  RecMgrSetBusyTimeout(recmgr::kBusyTimeoutMs);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(result, COverrideListModel::SaveResult::Failed);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.Find("Nothing was saved"), -1);
  EXPECT_TRUE(m.AnyChanged());  // still there to save again
  // A separate model reads what is really in the table, since m still holds the unsaved 1.11 and
  // 2.22.
  COverrideListModel again("", "", "000100", Pricing());
  again.Load();
  EXPECT_FLOAT_EQ(again.Rows()[0].price.Amount, 9.5f);
  EXPECT_FLOAT_EQ(again.Rows()[1].price.Amount, 1.25f);
  EXPECT_EQ(m.Save(), COverrideListModel::SaveResult::Saved);  // and it saves once the table is free
  again.Load();
  EXPECT_FLOAT_EQ(again.Rows()[0].price.Amount, 1.11f);
}

TEST_F(OverrideTest, CopyFromAnotherCustomer) {
  COverrideListModel m("", "", "000100", Pricing());
  m.Load();
  const std::vector<CString> sources = m.CopySources();
  // The chain rows (blank customer part) form a group of their own; the
  // target customer is not offered.
  EXPECT_EQ(sources, (std::vector<CString>{"      \t\t3", "000200\tBETA DINER\t2"}));
  // The copied rows join the customer's own two instead of replacing them.
  ASSERT_TRUE(m.CopyFrom("000200"));
  EXPECT_EQ(Items(m), (std::vector<CString>{"ITEMA", "ITEMB", "ITEMC", "ITEMD"}));
}

struct CostCase {
  float price;
  int portions;
  float cost;
};

TEST(CostManager, PortionCostIsTheFloatQuotientRoundedUpAtHalf) {
  // Halves go up, so 1.00 / 8 = 0.125 gives 0.13. But 4.99 as a float is slightly below 4.99, so
  // half of it falls short of 2.495 and gives 2.49; 0.01 / 2 gives 0.00 for the same reason.
  for (const CostCase& c : std::vector<CostCase>{
           {10.00f, 3, 3.33f}, {2.00f, 3, 0.67f}, {1.00f, 8, 0.13f}, {4.99f, 2, 2.49f}, {0.01f, 2, 0.00f}}) {
    EXPECT_FLOAT_EQ(CCostManagerModel::PortionCost(c.price, c.portions), c.cost) << c.price << "/" << c.portions;
  }
}

TEST(CostManager, LinesByCustomerItemAndUnit) {
  CCostManagerModel m;
  // AddItem returns the index of the line, whether it was added now or already there.
  EXPECT_EQ(m.AddItem("A", "CS", "Apples", "000100", 10.0f, 0), 0);
  EXPECT_EQ(m.Lines()[0].portions, 1);  // 0 or less becomes one portion
  EXPECT_EQ(m.AddItem("B", "CS", "Beans", "000100", 4.99f, -5), 1);
  EXPECT_EQ(m.AddItem("A", "CS", "Apples", "000100", 99.0f, 7), 0);  // listed: only selected
  EXPECT_FLOAT_EQ(m.Lines()[0].sellPrice, 10.0f);
  // The total adds the cost of one portion of each line. Both lines have one portion here, so it
  // is 10.00 + 4.99.
  EXPECT_EQ(m.TotalText(), CString("$14.99"));
  // The result is the index of the line, or -1 when no line has that item and unit.
  EXPECT_EQ(m.UpdateItemPrice("A", "CS", 20.0f), 0);
  EXPECT_EQ(m.UpdateItemPrice("Z", "CS", 1.0f), -1);
  EXPECT_EQ(m.TotalText(), CString("$24.99"));
  EXPECT_EQ(m.ColumnText(1, 5), CString("$4.99"));
  m.AddItem("C", "EA", "Corn", "000200", 3.0f, 3);  // another customer: the list starts again
  ASSERT_EQ(m.Lines().size(), 1u);
  // The earlier lines are gone and the price is spread over three portions: 3.00 / 3.
  EXPECT_EQ(m.TotalText(), CString("$1.00"));
}

class CostManagerPortions : public testsupport::ScratchTest {};

TEST_F(CostManagerPortions, EditedPortionsAreRememberedForTheCustomer) {
  CPortionSizeDB ptn;
  ASSERT_EQ(ptn.CreateTable("PTNSIZE.DB"), 0);
  // Closed here because EditPortions stores the number itself; the table is opened again below to
  // look at the result.
  ptn.Close();
  CCostManagerModel m;
  m.AddItem("ITEMA", "CS", "Apples", "000100", 10.0f, 1);
  msgbox::Script boxes;
  EXPECT_EQ(m.EditPortions(0, "0"), CCostManagerModel::EditResult::Refused);
  EXPECT_EQ(m.EditPortions(0, "abc"), CCostManagerModel::EditResult::Refused);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, CString("Number of portions must greater than zero"));
  // An accepted number is stored at once, with no separate save, and the total follows: 10.00 / 4
  // = 2.50.
  EXPECT_EQ(m.EditPortions(0, "4"), CCostManagerModel::EditResult::Accepted);
  EXPECT_EQ(m.TotalText(), CString("$2.50"));
  ASSERT_EQ(ptn.Open(), 0);
  CPortionSize p;
  ASSERT_EQ(ptn.GetRecord(p, "000100", "ITEMA", "CS"), 0);
  EXPECT_EQ(p.Portions, 4);
}

// The dialogs as a program reaches them: through the exports.
TEST_F(OverrideTest, OverrideDialogThroughItsExport) {
  // Quotes in use and editable, as the host says in CONTROL.DB.
  CControlDB control;
  ASSERT_EQ(control.CreateTable("CONTROL.DB"), 0);
  for (const char* key : {"REM_CONTROL.ENABLE_QUOTE", "CALL_REMOTE.EDIT_QUOTE"}) {
    CControl c;
    c.Key = key;
    c.Type = 'B';
    c.Flag = true;
    ASSERT_EQ(control.InsertRecord(c), 0);
  }
  control.Close();
  // SetUp read the parameters before this CONTROL.DB existed, so without a second reading the
  // quote settings would not take effect.
  ReloadSystemParameters();
  msgbox::Script boxes;  // a failure shows its box here, not on a screen
  int result = -9;
  // Whatever happens inside, the dialog ends.
  QTimer::singleShot(5000, [] {
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
  });
  // The export returns only when its modal dialog ends, so the steps are queued beforehand and run
  // inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CQuoteList*>(QApplication::activeModalWidget());
    // A failed assertion leaves only this lambda; the dialog would then stay open until the
    // five-second timer rejects it.
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->List()->rowCount(), 4);
    // Row 2 is ITEMA, after the chain and franchise rows.
    dlg->List()->selectRow(2);
    dlg->BeginEdit();
    ASSERT_NE(dlg->AmountEdit(), nullptr);
    dlg->AmountEdit()->setText("7.25");
    // Return ends the edit, after which EditRow is -1 and the new amount stands in the list. It
    // reaches the table with the save click.
    QTest::keyClick(dlg->AmountEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg->EditRow(), -1);
    EXPECT_EQ(dlg->List()->item(2, 4)->text(), QString("7.25"));
    dlg->findChild<QPushButton*>("save")->click();
  });
  result = VitrelQuoteList("CH01", "FR01", "000100", nullptr);
  EXPECT_EQ(result, 1);
  CManualPriceDB db;
  ASSERT_EQ(db.Open(), 0);
  CManualPrice p;
  ASSERT_EQ(db.GetRecord(p, "    ", "        ", "000100", "ITEMA", "CS"), 0);
  EXPECT_FLOAT_EQ(p.Amount, 7.25f);
}

TEST_F(OverrideTest, CostManagerThroughItsExports) {
  ASSERT_EQ(AddToCostManager("ITEMA", "CS", "Apples", "000100", 10.0f, 3, nullptr), 1);
  ASSERT_EQ(AddToCostManager("ITEMB", "CS", "Beans", "000100", 4.99f, 2, nullptr), 1);
  CCostManagerDlg* dlg = nullptr;
  // The exports return only a number, so the window is looked for among the application's visible
  // top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CCostManagerDlg*>(w); d && d->isVisible()) dlg = d;
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->List()->topLevelItemCount(), 2);
  // 10.00 / 3 = 3.33 and 4.99 / 2 = 2.49, each rounded before they are added.
  EXPECT_EQ(dlg->Total()->text(), QString("$5.82"));
  ASSERT_EQ(UpdateCostManager("ITEMB", "CS", 6.0f), 1);
  EXPECT_EQ(dlg->List()->topLevelItem(1)->text(5), QString("$3.00"));
  EXPECT_EQ(dlg->Total()->text(), QString("$6.33"));
  dlg->findChild<QPushButton*>("close")->click();
  QApplication::processEvents();
  // processEvents does not deliver deferred deletions here, so they are sent explicitly. The old
  // dlg pointer must not be used after this until it is set again.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(UpdateCostManager("ITEMA", "CS", 6.0f), 1);  // works with the window closed
  // The line is already listed, so this opens the window again but keeps the updated price of
  // 6.00, not 10.00: 6.00 / 3 + 6.00 / 2 = 5.00.
  ASSERT_EQ(AddToCostManager("ITEMA", "CS", "Apples", "000100", 10.0f, 3, nullptr), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CCostManagerDlg*>(w); d && d->isVisible()) dlg = d;
  EXPECT_EQ(dlg->Total()->text(), QString("$5.00"));  // the kept lines, counted afresh
  // These lines belong to the process, so without clearing they would still be there for a later
  // test.
  vitrel::ProcessCostManager().Clear();
  dlg->close();
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
  // when the application is created, so it must be set first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, so the folder outlives the application object and is removed when the program exits.
  static QTemporaryDir scratch;
  testsupport::IsolateUserFolders(scratch.path());
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
