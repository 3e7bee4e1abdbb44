// The price book's windows offscreen: the list drawing a two-line layout,
// the window's buttons and its show states, the messages of another program
// reaching it through the main window, the column dialog's controls, the
// category dialog and the question "Add To?", an order program in another
// process taking an item, and the program itself started twice and closed by
// another program.
#include "pricebookdlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "booktables.h"
#include "catalogue.h"
#include "categorydlg.h"
#include "childprocess.h"
#include "displaylayout.h"
#include "ipcmessages.h"
#include "mainwindow.h"
#include "msgbox.h"
#include "pricebooklistview.h"
#include "priceconfigdlg.h"
#include "scratchruntime.h"
#include "scratchtest.h"
#include "settings.h"
#include "smalldlgs.h"
#include "testapp.h"
#include "valuehelpers.h"

using namespace pricebook;

namespace {

const CString kProfile = "Profiles\\ID0\\";

class PriceBookWindow : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    ScratchTest::SetUp();
    m_runtime = std::make_unique<ScratchRuntime>(m_dir.path());
    // Two display lines: the item and its description, then the brand.
    for (const auto& [field, value] :
         {std::pair{22, "1 8 0 1 0 Item"}, std::pair{2, "1 24 0 2 0 Description"}, std::pair{35, "1 16 0 3 1 Brand"}})
      settings::WriteProfileString(displaylayout::DisplaySection(displaylayout::kPriceBook),
                                   displaylayout::FieldEntry(field), value);
    // The window counts the categories when it first shows: their tables
    // are there, so that no message stops the test.
    CreateCatalogue();
  }
  static void CreateCatalogue() {
    CCategoryDB categories;
    ASSERT_EQ(categories.CreateTable(categories.GetFileName()), 0);
    CItemDB items;
    ASSERT_EQ(items.CreateTable(items.GetFileName()), 0);
  }
  void TearDown() override {
    m_runtime.reset();
    ScratchTest::TearDown();
  }
  PriceBookPorts Ports() {
    PriceBookPorts p;
    p.costLevel = [this] { return m_level; };
    p.prices = m_fake.Library();
    p.endProgram = [this] { ++m_ended; };
    p.beep = [] {};
    return p;
  }
  void Fill(CPriceBookModel& m) {
    CItem item = booktest::Item("ITEM1");
    item.Brand = "GOLDEN FARM";
    booktest::Put<CItemDB>(item);
    booktest::Put<CItemUnitDB>(booktest::Unit("ITEM1", "CS"));
    booktest::Put<CItemUnitDB>(booktest::Unit("ITEM1", "EA"));
    m.BeginList();
    m.AddItemLines(item);
    m.EndList("Category:", "CANNED GOODS");
  }
  static QString Text(const CPriceBookDlg& dlg, int id) { return qobject_cast<QLabel*>(dlg.Control(id))->text(); }

  std::unique_ptr<ScratchRuntime> m_runtime;
  booktest::FakePrices m_fake;
  int m_level = 1;
  int m_ended = 0;
};

}  // namespace

// Rows of a two-line layout are two font lines high and the delegate draws
// the second line too (the brand below the item); the heading shows the fill
// and its count.
TEST_F(PriceBookWindow, ListDrawsTheRowsOfATwoLineLayout) {
  CPriceBookDlg dlg(kProfile, Ports());
  EXPECT_EQ(Text(dlg, CPriceBookModel::kIdLabel), "Category:");
  EXPECT_EQ(Text(dlg, CPriceBookModel::kIdHeading), "NONE");
  EXPECT_EQ(Text(dlg, CPriceBookModel::kIdCount), "Items: 0");
  Fill(dlg.Model());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(Text(dlg, CPriceBookModel::kIdHeading), "CANNED GOODS");
  EXPECT_EQ(Text(dlg, CPriceBookModel::kIdCount), "Items: 2");
  for (int id : {CPriceBookModel::kIdNewItems, CPriceBookModel::kIdCategory, CPriceBookModel::kIdFind,
                 CPriceBookModel::kIdAddToOrder, CPriceBookModel::kIdItemDetail})
    EXPECT_TRUE(dlg.Control(id)->isEnabled()) << id;
  EXPECT_FALSE(dlg.Control(CPriceBookModel::kIdConfigure)->isHidden());

  QListView* list = dlg.ListView()->List();
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(list->currentIndex().row(), 0);
  const int line = list->fontMetrics().height();
  const QRect row = list->visualRect(list->model()->index(0, 0));
  EXPECT_EQ(row.height(), 2 * line);
  EXPECT_TRUE(list->model()->index(0, 0).data().toString().contains("ITEM1"));

  // Something is drawn where the brand stands: the start of the second line
  // of the first row, left of the description's column.
  const QImage image = list->viewport()->grab().toImage();
  const int charWidth = list->fontMetrics().averageCharWidth();
  const QColor base = list->palette().base().color();
  const QColor highlight = list->palette().highlight().color();
  int inked = 0;
  for (int y = row.top() + line + 1; y < row.bottom() - 1; ++y)
    for (int x = 1; x < 8 * charWidth; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c != base && c != highlight) ++inked;
    }
  EXPECT_GT(inked, 10);

  // The user moves the selection: the model follows.
  list->setCurrentIndex(list->model()->index(1, 0));
  EXPECT_EQ(dlg.Model().List().GetCurSel(), 1);
}

// Escape and the close box only minimise the window; Close ends the program.
// A user who may see no costs has no Configure.
TEST_F(PriceBookWindow, CancelAndTheCloseBoxMinimiseCloseEnds) {
  m_level = 0;
  CPriceBookDlg dlg(kProfile, Ports());
  EXPECT_TRUE(dlg.Control(CPriceBookModel::kIdConfigure)->isHidden());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.close();
  EXPECT_TRUE(dlg.windowState() & Qt::WindowMinimized);
  dlg.showNormal();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.windowState() & Qt::WindowMinimized);
  EXPECT_EQ(m_ended, 0);
  qobject_cast<QPushButton*>(dlg.Control(CPriceBookModel::kIdClose))->click();
  EXPECT_EQ(m_ended, 1);
}

// Another program shows the window with WM_PRICEBOOKSHOW: 0 hides it, 6
// minimises it, 9 restores it; WM_CLOSE (as the order program sends it when
// it ends) ends the program.
TEST_F(PriceBookWindow, MessagesOfAnotherProgramShowMinimiseRestoreAndClose) {
  qipc::Receiver receiver(QString::fromLatin1("PriceBookAppClass"));
  ASSERT_EQ(receiver.status(), qipc::Receiver::Status::Listening) << receiver.ErrorText().toStdString();
  CMainWindow frame(receiver, {});
  CPriceBookDlg dlg(kProfile, Ports(), frame.HostHandle());
  int ended = 0;
  frame.SetPorts(DialogWindowPorts(dlg, [&] { ++ended; }));
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

  auto send = [](const char* message, const char* answer = "sent 1") {
    testsupport::LineProcess peer("orlinda_peer", {message});
    return peer.WaitFor(answer);
  };
  ASSERT_TRUE(send("1032:0"));
  EXPECT_FALSE(dlg.isVisible());
  ASSERT_TRUE(send("1032:6"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.windowState() & Qt::WindowMinimized);
  ASSERT_TRUE(send("1032:9"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.windowState() & Qt::WindowMinimized);
  EXPECT_EQ(ended, 0);
  ASSERT_TRUE(send("16:0", "sent 0"));
  EXPECT_EQ(ended, 1);
}

// The column dialog's controls reach its model: a group ticked and given a
// rule and a markup is what OK writes.
TEST_F(PriceBookWindow, ColumnDialogWritesWhatTheControlsSay) {
  CPriceBookConfigDlg config(kProfile);
  auto* use = config.findChild<QCheckBox*>("id1004");
  auto* choice = config.findChild<QComboBox*>("id1005");
  auto* markup = config.findChild<QLineEdit*>("id1006");
  ASSERT_TRUE(use && choice && markup);
  use->click();
  choice->setCurrentIndex(choice->findText("Margin"));
  QTest::keyClicks(markup, "25");
  config.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(config.result(), QDialog::Accepted);
  EXPECT_EQ(settings::GetProfileString(PriceBookSection(kProfile), "Column2", "?"), "M 25.000000");
  EXPECT_EQ(settings::GetProfileString(PriceBookSection(kProfile), "Column1", "?"), "");
}

// The program itself: it starts on a profile, a second start only restores
// it and ends, and the order program's close message ends it.
TEST_F(PriceBookWindow, ProgramRunsOnceAndEndsOnTheCloseMessage) {
  const CString profile = "Profiles\\ID0\\";
  QDir().mkdir(m_dir.path() + "/db");
  QDir::setCurrent(m_dir.path() + "/db");
  CreateCatalogue();
  QDir::setCurrent(m_dir.path());
  settings::WriteProfileInt("Profiles", "Created", 1);
  settings::WriteProfileString("Profiles", "ActiveProfile", profile);
  settings::WriteProfileInt(profile, "Enabled", 1);
  settings::WriteProfileString(profile + "Directories", "DatabaseDir", CString::FromQString(m_dir.path() + "/db"));
  settings::WriteProfileInt(profile + "Generic", "DBVersion", GetProgramVersion());
  settings::WriteProfileInt(profile + "Generic", "Build", GetProgramBuild());
  settings::WriteProfileInt("Setup", "Installed", 1);

  testsupport::LineProcess first("orlinda", {});
  ASSERT_TRUE(testsupport::SpinUntil([] { return !qipc::FindWindow("PriceBookAppClass").IsNull(); }, 20000));
  testsupport::LineProcess second("orlinda", {});
  EXPECT_EQ(second.WaitExit(), 0);
  EXPECT_FALSE(qipc::FindWindow("PriceBookAppClass").IsNull());
  testsupport::LineProcess peer("orlinda_peer", {"16:0"});
  ASSERT_TRUE(peer.WaitFor("sent 0"));
  EXPECT_EQ(first.WaitExit(), 0);
  EXPECT_TRUE(testsupport::SpinUntil([] { return qipc::FindWindow("PriceBookAppClass").IsNull(); }));
}

// The category dialog shows the model's tabs and the rows of the tab chosen
// (description, code, count apart); a letter typed in the list moves to its
// tab, OK without a row says so, and a double click on a row is OK.
TEST_F(PriceBookWindow, CategoryDialogTabsKeysAndDoubleClick) {
  for (int i = 0; i < 26; ++i) {
    CCategory c;
    c.Category = CString::Formatted("A%02d", i);
    c.Description = CString::Formatted("ALPHA %02d", i);
    booktest::Put<CCategoryDB>(c);
    booktest::Put<CItemDB>(booktest::Item(CString::Formatted("IA%02d", i).c_str(), c.Category.c_str()));
  }
  for (int i = 0; i < 10; ++i) {
    CCategory c;
    c.Category = CString::Formatted("B%02d", i);
    c.Description = CString::Formatted("bravo %02d", i);
    booktest::Put<CCategoryDB>(c);
    booktest::Put<CItemDB>(booktest::Item(CString::Formatted("IB%02d", i).c_str(), c.Category.c_str()));
  }
  CCategoryModel model(kProfile, {});
  model.LoadCategories();
  CCategoryDlg dlg(model);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ASSERT_EQ(dlg.Tabs()->count(), 2);
  EXPECT_EQ(dlg.Tabs()->tabText(0), "A");
  EXPECT_EQ(dlg.Tabs()->tabText(1), "B-Z");
  EXPECT_EQ(dlg.List()->topLevelItemCount(), 26);
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(0), "ALPHA 00");

  QTest::keyClick(dlg.List(), Qt::Key_B);
  EXPECT_EQ(dlg.Tabs()->currentIndex(), 1);
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 10);
  {
    msgbox::Script script;
    dlg.findChild<QPushButton*>("id1")->click();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Category Selection is Required.");
    EXPECT_TRUE(dlg.isVisible());
  }
  QTreeWidgetItem* row = dlg.List()->topLevelItem(2);
  EXPECT_EQ(row->text(1), "B02");
  EXPECT_EQ(row->text(2), "1");
  const QRect at = dlg.List()->visualItemRect(row);
  QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, at.center());
  QTest::mouseDClick(dlg.List()->viewport(), Qt::LeftButton, {}, at.center());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_NE(model.Chosen(), nullptr);
  EXPECT_EQ(model.Chosen()->code, "B02");
}

// "Add To?" shows the buttons of the programs that may take the item, the
// question's choice checked; OK answers the button checked, CANCEL -1.
TEST_F(PriceBookWindow, AddToQuestionOffersOnlyTheProgramsThatTakeTheItem) {
  AddToQuestion question;
  question.enabled = {true, false, true};
  question.preselected = 0;
  {
    CItemAddSell dlg(question);
    auto* order = dlg.findChild<QRadioButton*>("id1016");
    auto* pickup = dlg.findChild<QRadioButton*>("id1017");
    auto* inventory = dlg.findChild<QRadioButton*>("id1018");
    ASSERT_TRUE(order && pickup && inventory);
    EXPECT_TRUE(order->isChecked());
    EXPECT_FALSE(pickup->isEnabled());
    EXPECT_TRUE(inventory->isEnabled());
    inventory->click();
    dlg.findChild<QPushButton*>("id1")->click();
    EXPECT_EQ(dlg.Choice(), kTakeInventory);
  }
  CItemAddSell dlg(question);
  EXPECT_EQ(dlg.findChild<QPushButton*>("id2")->text(), "CANCEL");
  dlg.findChild<QPushButton*>("id2")->click();
  EXPECT_EQ(dlg.Choice(), -1);
}

// An order program in another process takes the selected item through the
// shared block and, while the price book still waits for its answer, sends
// it WM_PRICEBOOKSHOW 6: the price book serves that at once and is
// minimised when the hand-off returns.
TEST_F(PriceBookWindow, OrderProgramTakesTheItemAndMinimisesThePriceBook) {
  qipc::SharedBlock block = qipc::SharedBlock::Create();
  ASSERT_TRUE(block.IsValid());
  qipc::Receiver receiver(QString::fromLatin1("PriceBookAppClass"));
  ASSERT_EQ(receiver.status(), qipc::Receiver::Status::Listening) << receiver.ErrorText().toStdString();
  testsupport::LineProcess order("orlinda_orderpeer", {"100101"}, testsupport::LineProcess::End::CloseInput);
  ASSERT_TRUE(order.WaitFor("ready"));

  CMainWindow frame(receiver, {});
  PriceBookPorts ports = Ports();
  ports.programs = ProgramLink::Default();
  CPriceBookDlg dlg(kProfile, ports, frame.HostHandle());
  frame.SetPorts(DialogWindowPorts(dlg, [] {}));
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  Fill(dlg.Model());
  ASSERT_EQ(dlg.Model().CustomerNumber(), "100101");
  dlg.ListView()->List()->setCurrentIndex(dlg.ListView()->List()->model()->index(1, 0));
  qobject_cast<QPushButton*>(dlg.Control(CPriceBookModel::kIdAddToOrder))->click();
  ASSERT_TRUE(order.WaitFor("added ITEM1       EA "));
  ASSERT_TRUE(order.WaitFor("shown 1"));
  EXPECT_TRUE(dlg.windowState() & Qt::WindowMinimized);
}
