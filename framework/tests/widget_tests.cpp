/*
 * Checks a quantity edit cell inside a test view, and the tree-list control's column widths, item
 * texts and wheel scrolling, by sending key and wheel events to real Qt widgets. The cell tests
 * share a fixture that builds a fresh document, view and beep counter, so typing in one test
 * cannot leak into the next. The tree test builds its own parent widget instead. The program's
 * entry point creates the QApplication before any test runs, since widgets cannot exist without
 * it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>

#include "beep.h"
#include "msgbox.h"
#include "settings.h"
#include "testview.h"
#include "treelistctrl.h"

namespace {

class CellTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    settings::SetSettingsFile(m_dir.filePath("settings.ini"));
    framework::SetBeepHandler([this] { ++beeps; });
    view = std::make_unique<CTestView>(&doc, Layout({1, 2}));
    view->OnInitialUpdate();
    view->resize(300, 200);
    view->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The view goes first, while the beep handler, which captures this fixture, and the temporary
    // settings file are still in place.
    view.reset();
    framework::SetBeepHandler({});
    settings::SetSettingsFile(QString());
  }

  QTemporaryDir m_dir;
  CTestDoc doc{10};
  std::unique_ptr<CTestView> view;
  int beeps = 0;
};

TEST_F(CellTest, TypingSevenOverMaximumFiveShowsTheMessage) {
  msgbox::Script answers;
  CMyEdit cell(view.get(), QRect(0, 0, 60, 20), 2, 0, true, 5);
  cell.setText("");
  cell.setFocus();
  QTest::keyClicks(&cell, "7");
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, CString("Maximum quantity is 5"));
  // The 7 is replaced by the maximum itself, and the view gets no report of it.
  EXPECT_EQ(cell.text(), QString(" 5"));
  EXPECT_TRUE(view->reported.empty());
}

TEST_F(CellTest, PlusAndDigitsReachTheView) {
  CMyEdit cell(view.get(), QRect(0, 0, 60, 20), 4, 0, true, 0);
  QTest::keyClick(&cell, '+');
  EXPECT_EQ(cell.text(), QString(" 1"));
  ASSERT_EQ(view->reported.size(), 1u);
  // The pair is the 4 given to the cell's constructor and the new quantity.
  EXPECT_EQ(view->reported.back(), std::make_pair(4, 1));
  cell.selectAll();
  QTest::keyClicks(&cell, "12345");  // the fifth digit does not fit
  EXPECT_EQ(cell.text(), QString("1234"));
  EXPECT_EQ(doc.quantities[4], 1234);
  QTest::keyClick(&cell, 'x');
  EXPECT_EQ(cell.text(), QString("1234"));
  QTest::keyClick(&cell, Qt::Key_Down);  // navigation goes to the view
  EXPECT_GE(view->GetSelectedRow(), 0);
}

TEST(TreeListCtrl, PaymentLayoutAutoSizesAndScrollsByTheWheel) {
  QWidget parent;
  parent.resize(640, 300);
  CTreeListCtrl tree;
  tree.Create(treelist::kHasButtons | treelist::kHasLines | treelist::kLinesAtRoot | treelist::kFullRowSelect,
              QRect(0, 0, 600, 200), &parent, 630);
  tree.InsertColumn(0, "Cust/Inv", 0, 150);
  tree.InsertColumn(1, "Due Date", 0, 75);
  tree.InsertColumn(2, "Details", 0, 300);
  tree.InsertColumn(3, "Payments", 0, -1);
  tree.SetExtendedStyle(0, 0x70000);
  parent.show();
  QApplication::processEvents();
  int client = tree.viewport()->width();
  // The fixed columns take 150 + 75 + 300 = 525; the last one gets what is left.
  EXPECT_EQ(tree.header()->sectionSize(3), client - 525);
  tree.resize(tree.width() + 100, tree.height());
  QApplication::processEvents();
  EXPECT_EQ(tree.header()->sectionSize(3), client + 100 - 525);

  tree.DeleteAllItems();
  for (int c = 0; c < 30; ++c) {
    HTREEITEM root = tree.InsertItem(CString::Formatted("%06d", c));
    tree.SetItem(root, 3, "$10.00");
    tree.InsertItem("INV1", root);
    tree.Expand(root, treelist::Expand::Expand);
  }
  QApplication::processEvents();
  // 30 roots, each expanded over one child, make 60 rows.
  EXPECT_EQ(tree.Store().VisibleItems().size(), 60u);
  EXPECT_EQ(tree.model()->index(0, 3).data().toString(), QString("$10.00"));
  QWheelEvent down(QPointF(50, 50), tree.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(tree.viewport(), &down);
  // -240 is two notches of 120 at two rows each, so the view moves down 4 rows.
  EXPECT_EQ(tree.verticalScrollBar()->value(), 4);
  QWheelEvent ctrl(QPointF(50, 50), tree.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(tree.viewport(), &ctrl);
  // With Ctrl held the same turn scrolls nothing.
  EXPECT_EQ(tree.verticalScrollBar()->value(), 4);
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs the program outside ctest's environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt chooses its platform plugin during construction, so the variable must be set by now; the 0
  // passed to setenv keeps a value already in the environment.
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
