// The order dialogs' views, offscreen: what each control shows and that the
// user's clicks reach the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "custside.h"
#include "guides.h"
#include "item.h"
#include "lineitem.h"
#include "msgbox.h"
#include "orderdialogs.h"
#include "orderports.h"
#include "orders.h"
#include "popupdlg.h"
#include "pricescenario.h"
#include "scratchtest.h"
#include "testapp.h"
#include "treelistctrl.h"
#include "velocity.h"

namespace {

// Every test starts from its own scratch setup with a running QApplication and a fixed clock. The
// base SetUp runs first, and the application has to exist before a test builds its dialog, since
// Qt cannot construct a widget without one. TearDown goes the other way round, resetting the clock
// before the base cleans up.
class DialogViews : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    testsupport::EnsureApp();
    // A fixed moment keeps stored dates and the dialogs' idea of today in step, whatever day the
    // tests run.
    qclock::PinNow(qclock::FromLocal(2026, 3, 4, 10, 0, 0));
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    testsupport::ScratchTest::TearDown();
  }
};

// Customer 400001 with active history and no guide of its own: the guide
// selection offers HISTORY and BLANK.
void PutActiveHistory() {
  CVelocity v;
  v.CustomerNumber = "400001";
  v.ItemNumber = testdata::Code("ITEM1", 12);
  v.UnitCode = "CS ";
  v.Active = true;
  testdata::Put<CVelocityDB>(v);
}

// Stands in for a mouse click on a row. The row must exist, because topLevelItem gives null
// outside the list.
void ClickRow(QTreeWidget* list, int row) {
  QTreeWidgetItem* item = list->topLevelItem(row);
  list->setCurrentItem(item);
  // Making an item current does not emit itemClicked, so the signal is sent by hand to reach a
  // handler that listens for clicks.
  emit list->itemClicked(item, 0);
}

// BLANK in row 1 is selected at the start, so clicking row 0 is a real change: the sort text has
// to switch and the result has to become the history guide.
TEST_F(DialogViews, GuideSelectionShowsEntriesAndSortFollowsTheClick) {
  PutActiveHistory();
  CGuideSelDlg dlg("400001", testdata::Blanks(8), testdata::Blanks(4), "", 0, 6);
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(0), "HISTORY");
  EXPECT_EQ(dlg.List()->topLevelItem(1)->text(1), "No Order Guide");
  EXPECT_TRUE(dlg.List()->topLevelItem(1)->isSelected());
  EXPECT_FALSE(dlg.DeleteButton()->isEnabled());
  ClickRow(dlg.List(), 0);
  EXPECT_EQ(dlg.Sort()->currentText(), "Item Purchase Date");
  dlg.UseGuide();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Model().ResultType(), kGuideHistory);
}

// The arrow keys move the choice as a click does; Use Guide takes the entry
// the user sees marked.
TEST_F(DialogViews, GuideSelectionFollowsTheArrowKeys) {
  PutActiveHistory();
  CGuideSelDlg dlg("400001", testdata::Blanks(8), testdata::Blanks(4), "", 0, 6);
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
  // A key press sends no itemClicked, so the choice has to follow the list's current item. Up
  // moves from the preselected row 1 to row 0.
  QTest::keyClick(dlg.List(), Qt::Key_Up);
  EXPECT_TRUE(dlg.List()->topLevelItem(0)->isSelected());
  EXPECT_EQ(dlg.Sort()->currentText(), "Item Purchase Date");
  dlg.UseGuide();
  EXPECT_EQ(dlg.Model().ResultType(), kGuideHistory);
  // The dialog was never run with exec, so accepting it only sets its result. The same object can
  // therefore take a second key and a second UseGuide.
  QTest::keyClick(dlg.List(), Qt::Key_Down);
  EXPECT_EQ(dlg.Sort()->currentText(), "Default Order Guide");
  dlg.UseGuide();
  EXPECT_EQ(dlg.Model().ResultType(), kGuideBlank);
}

TEST_F(DialogViews, GuideSaveWithoutChainDisablesChainAndFranchise) {
  // The empty first argument leaves no guide to replace. The two empty strings at the end go with
  // the disabled chain and franchise scopes, which leaves the customer scope checked.
  CGuideSaveDlg dlg({}, {"400001", "Customer Four", "", ""});
  EXPECT_FALSE(dlg.ScopeButton(CGuideSaveModel::kChain)->isEnabled());
  EXPECT_FALSE(dlg.ScopeButton(CGuideSaveModel::kFranchise)->isEnabled());
  EXPECT_TRUE(dlg.ScopeButton(CGuideSaveModel::kCustomer)->isChecked());
  EXPECT_FALSE(dlg.ReplaceButton()->isEnabled());  // no local guide to replace
  EXPECT_FALSE(dlg.List()->isEnabled());
  EXPECT_EQ(dlg.Description()->text(), "Custom Guide for Customer Four");
}

// The comment cannot grow past 60 characters; an unknown kind checks none.
TEST_F(DialogViews, CommentStopsAtSixtyAndUnknownKindChecksNothing) {
  // Kind 1 has no match among 0, 2 and 3, the kinds whose buttons are checked below.
  CLineComments dlg("", 1);
  for (int kind : {0, 2, 3}) EXPECT_FALSE(dlg.KindButton(kind)->isChecked());
  // Sixty-one key presses are one more than fits, so the last x is dropped.
  QTest::keyClicks(dlg.Edit(), QString(61, 'x'));
  EXPECT_EQ(dlg.Comment().GetLength(), 60);
  dlg.KindButton(3)->click();
  EXPECT_EQ(dlg.Kind(), 3);
}

TEST_F(DialogViews, InvalidUnitBlankButtonChoosesNothing) {
  CLineItem line;
  // The key is the item number at width 12 followed by a three-character unit. XX matches none of
  // the item's units below, which makes the unit invalid.
  line.m_itemKey = testdata::Code("ITEM1", 12) + "XX ";
  CItem item;
  item.Units[0] = "CS ";
  item.Units[1] = "   ";
  item.Units[2] = "EA ";
  CInvItemDlg dlg(line, item);
  EXPECT_EQ(dlg.UnitButton(1)->text(), "");
  // The blank unit's button takes the click but leaves the new unit empty. The button for EA then
  // shows that a real unit does register.
  dlg.UnitButton(1)->click();
  EXPECT_EQ(dlg.NewUnit()->text(), "");
  dlg.UnitButton(2)->click();
  EXPECT_EQ(dlg.NewUnit()->text(), "EA ");
  // The scripted Yes has to be in place before OK is clicked, because the click asks its question
  // at once.
  msgbox::Script answers({msgbox::IdYes});
  for (auto* b : dlg.findChildren<QPushButton*>())
    if (b->text() == "OK") b->click();
  EXPECT_EQ(dlg.result(), msgbox::IdOk);
  // The dialog works on the caller's line: on OK, the XX at the end of its key has become EA.
  EXPECT_EQ(line.m_itemKey, testdata::Code("ITEM1", 12) + "EA ");
  EXPECT_EQ(line.m_historySequence, 2);
}

TEST_F(DialogViews, MailWithNothingToListCancelsWithoutOpening) {
  msgbox::Script answers;
  CMailSelDlg dlg;
  // No timer is set to close the dialog, so exec must return by itself. It does so after one
  // message, which the script records.
  EXPECT_EQ(dlg.exec(), msgbox::IdCancel);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DialogViews, OpenOrdersViewWithoutRowStays) {
  COpenOrderListDlg dlg;
  EXPECT_EQ(dlg.List()->columnCount(), 5);
  dlg.ViewOrder();
  // -1 means that no order was chosen, and 0 is the result a QDialog starts with.
  EXPECT_EQ(dlg.OrderNumber(), -1);
  EXPECT_EQ(dlg.result(), 0);
}

TEST_F(DialogViews, DailySummaryHeaderClickSortsAndTotalsShowTheSums) {
  for (int i = 0; i < 2; ++i) {
    // An order's key is the time it was made, so the two orders need different seconds to be
    // stored side by side.
    qclock::PinNow(qclock::FromLocal(2026, 3, 4, 10, 0, i));
    COrder o = testdata::Order(i ? "400002" : "400001");
    testdata::StoreOrder<COrderDB>(o, {}, {2, i ? 9.5 : 10.0, 0, 5, 4, 10});
  }
  CDailySummaryDlg dlg(nullptr, 0);
  EXPECT_EQ(dlg.Orders()->columnCount(), 3);
  EXPECT_EQ(dlg.Count()->text(), "2");
  EXPECT_EQ(dlg.Totals()->topLevelItem(0)->text(1), "$19.50");
  // The first click sorts ascending by amount, not by text: 9.50 comes before 10.00, although
  // "$10.00" would sort before "$9.50" as a string. The second click reverses the order.
  emit dlg.Orders()->header()->sectionClicked(1);
  EXPECT_EQ(dlg.Orders()->topLevelItem(0)->text(1), "$9.50");
  emit dlg.Orders()->header()->sectionClicked(1);
  EXPECT_EQ(dlg.Orders()->topLevelItem(0)->text(1), "$10.00");
}

TEST_F(DialogViews, MatrixWithoutSizeBracketsLeavesLowerRowsEmpty) {
  // The empty braces zero the whole matrix, so whatever is not set below counts as unused.
  CommissionMatrix m{};
  for (int i = 0; i < 3; ++i) m.BracketUsed[i] = 1, m.ColumnUsed[i] = 1;
  // 4.25 has an exact float value, so the text comparison is not upset by rounding.
  m.CellCommission[0] = 4.25f;
  CCommMatrixDlg dlg(m);
  EXPECT_EQ(dlg.Cell(0, 0)->text(), "4.25");
  EXPECT_EQ(dlg.Cell(2, 2)->text(), "");
  EXPECT_TRUE(dlg.Text()->text().startsWith("Current commission is 4.25."));
}

TEST_F(DialogViews, OutsClickShowsTheDetails) {
  COut o;
  o.HostOrderNumber = "12345678";
  o.HostLineNumber = 1;
  o.CustomerNumber = "400001";
  o.ShipDate = qclock::FromLocal(2026, 3, 4, 8, 0, 0);
  // The blanks around the comment are there to be trimmed in the list's column 5.
  o.Comment = "  Short shipped  ";
  testdata::Put<COutDB>(o);
  COutSubListDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Outs & Subs List");
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(5), "Short shipped");
  EXPECT_EQ(dlg.Info()->text(), COutSubListModel::kNoSelection);
  ClickRow(dlg.List(), 0);
  // No customer record is stored for 400001, so the details fall back to UNKNOWN CUSTOMER.
  EXPECT_TRUE(dlg.Info()->text().startsWith("UNKNOWN CUSTOMER Ph: "));
}

TEST_F(DialogViews, PaymentsTreeHoldsEachInvoiceUnderItsPayment) {
  CCustCollection p;
  p.PaymentDate = "20260303";
  p.CustomerNumber = "400001";
  p.CheckNumber = "77";
  p.CheckAmount = 5;
  p.CashAmount = 1;
  // Each invoice takes four fields separated by bars, so these eight fields give two children. The
  // second is B, with s2 as its shipping text, d2 as its date column and $5.00 as its amount.
  p.PaidInvoices = "A|s1|d1|$1.00|B|s2|d2|$5.00";
  testdata::Put<CCustCollectionDB>(p);
  CPaymentViewDlg dlg;
  const auto& store = dlg.Tree()->Store();
  auto tops = store.Children(treelist::kRoot);
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(store.GetItemText(tops[0], 2), "$5.00 Check # 77 + $1.00 Cash");
  auto kids = store.Children(tops[0]);
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(store.GetItemText(kids[1], 1), "d2");
  EXPECT_EQ(store.GetItemText(kids[1], 2), "Shipped s2");
}

// The document's guide port opens the selection; its Cancel tells the
// document that a guide was offered and none taken.
TEST_F(DialogViews, GuidePortRunsTheSelectionDialog) {
  COrderPorts ports = COrderPorts::Defaults();
  UseOrderGuideDialogs(ports);
  // Queued before the call that blocks: the timer fires inside the dialog's own event loop and
  // cancels it there. Without it selectGuide would wait for a user.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
  });
  int kind = 0, sort = 6;
  CString name;
  bool offered = false;
  EXPECT_FALSE(ports.selectGuide("400001", "    ", "        ", kind, name, sort, offered));
  EXPECT_TRUE(offered);
}

// Runs once the next modal dialog is up: the dialog, as its class.
template <class Dlg, class F>
void WhenModal(F act) {
  // Call this before the code that opens the dialog, since that code blocks until the dialog
  // closes. The action is copied into the timer, but anything it captures by reference must still
  // be alive when it runs.
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dlg = qobject_cast<Dlg*>(modal);
    if (!dlg) {
      ADD_FAILURE() << "not the dialog expected";
      // An unexpected dialog is closed as well as reported, otherwise its event loop would keep
      // the test waiting.
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      return;
    }
    act(*dlg);
  });
}

// Returns the first button whose text matches exactly, or null. The callers use the result
// unchecked, so the button must exist.
QPushButton* ButtonNamed(QWidget& dlg, const QString& text) {
  for (auto* b : dlg.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// The unit dialog's OK gives the row its new unit; closing the window is
// Skip, never the removal from the guide and the history.
TEST_F(DialogViews, UnitPortTakesTheChosenUnitAndClosingSkips) {
  CItem item;
  item.ItemNumber = testdata::Code("ITEM1", 12);
  item.Units[0] = "CS ";
  item.Units[1] = "EA ";
  item.Units[2] = "   ";
  testdata::Put<CItemDB>(item);
  COrderPorts ports = COrderPorts::Defaults();
  UseOrderDialogs(ports);
  CLineItem row;
  row.m_itemKey = testdata::Code("ITEM1", 12) + "XX ";

  msgbox::Script answers({msgbox::IdYes});
  WhenModal<CInvItemDlg>([](CInvItemDlg& dlg) {
    dlg.UnitButton(1)->click();
    ButtonNamed(dlg, "OK")->click();
  });
  EXPECT_EQ(ports.chooseUnit(row, item), msgbox::IdOk);
  EXPECT_EQ(row.m_itemKey, testdata::Code("ITEM1", 12) + "EA ");

  // Closing a QDialog's window ends in reject, so this takes the same path. The row keeps the EA
  // from the first round.
  WhenModal<CInvItemDlg>([](CInvItemDlg& dlg) { dlg.reject(); });
  EXPECT_EQ(ports.chooseUnit(row, item), msgbox::IdCancel);
  EXPECT_EQ(row.m_itemKey, testdata::Code("ITEM1", 12) + "EA ");
}

// The order arranged in the sort dialog comes back to the document on OK.
TEST_F(DialogViews, SortPortHandsBackTheArrangedOrder) {
  COrderPorts ports = COrderPorts::Defaults();
  UseOrderDialogs(ports);
  CLineItem a, b, c;
  a.m_itemKey = testdata::Code("A", 12) + "CS ";
  b.m_itemKey = testdata::Code("B", 12) + "CS ";
  c.m_itemKey = testdata::Code("C", 12) + "CS ";
  std::vector<CLineItem*> rows{&a, &b, &c};
  WhenModal<CGuideSortDlg>([](CGuideSortDlg& dlg) {
    // Taking row 2 out and putting it back at row 0 turns A, B, C into C, A, B.
    dlg.List()->insertTopLevelItem(0, dlg.List()->takeTopLevelItem(2));
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ports.sortGuide(rows));
  EXPECT_EQ(rows, (std::vector<CLineItem*>{&c, &a, &b}));

  // Cancel must leave the rows as the first round arranged them, not restore A, B, C.
  WhenModal<CGuideSortDlg>([](CGuideSortDlg& dlg) { dlg.reject(); });
  EXPECT_FALSE(ports.sortGuide(rows));
  EXPECT_EQ(rows, (std::vector<CLineItem*>{&c, &a, &b}));
}

// The matrix after a save shows what the daily summary's figures give:
// the invoice cost of the save does not enter it.
TEST_F(DialogViews, CommissionPortShowsTheSummarysFigures) {
  COrderPorts ports = COrderPorts::Defaults();
  UseOrderDialogs(ports);
  QString shown;
  bool parentless = false;
  WhenModal<CCommMatrixDlg>([&shown, &parentless](CCommMatrixDlg& dlg) {
    // The text is copied while the dialog is still up, because the port gives the test no dialog
    // to ask afterwards.
    shown = dlg.Text()->text();
    parentless = dlg.parentWidget() == nullptr;
    dlg.accept();
  });
  // The fourth figure, 55, is the invoice cost. The expected model is built from the other four,
  // so the texts match only if 55 is left out.
  ports.commissionMatrix(100, 70, 80, 55, 100);
  EXPECT_EQ(shown, QString::fromLatin1(CCommMatrixModel(100, 70, 80, 100).Text().c_str()));
  EXPECT_TRUE(parentless);
}

// One saving popup, shown by the save and closed by the next idle call.
TEST_F(DialogViews, SavingPortShowsAndClosesOnePopup) {
  COrderPorts ports = COrderPorts::Defaults();
  UseOrderDialogs(ports);
  // Counts hidden popups as well as visible ones, so a second popup created by a later save would
  // show up here.
  auto popups = [] {
    std::vector<CInfoDlg*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<CInfoDlg*>(w)) out.push_back(p);
    return out;
  };
  ports.showSaving(true);
  ASSERT_EQ(popups().size(), 1u);
  CInfoDlg* popup = popups()[0];
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->Message(), "Saving Order...");
  ports.showSaving(false);
  // The pointer is still used after the popup closes, so closing must hide it and not delete it.
  EXPECT_FALSE(popup->isVisible());
  ports.showSaving(true);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_TRUE(popups()[0]->isVisible());
  ports = COrderPorts::Defaults();  // the last copy of the ports takes its popup along
  EXPECT_TRUE(popups().empty());
}

}  // namespace
