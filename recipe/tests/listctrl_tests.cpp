// The list and the edit controls as a user drives them, offscreen: clicks
// that open the in-place editors, Tab to the next editable cell, Escape and
// Enter, number cells that refuse a keystroke, heading clicks, the
// completing combo box and the amount box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "editcontrols.h"
#include "samplelist.h"
#include "testapp.h"

namespace {

// The application exists before the fixture's widgets are made.
struct WithApp {
  WithApp() { testsupport::EnsureApp(); }
};

class ListCtrl : public ::testing::Test, private WithApp {
 protected:
  void SetUp() override {
    m_window.resize(700, 400);
    m_list = new CMyListCtrl(&m_window);
    m_list->setGeometry(0, 0, 700, 400);
    m_list->SetEditLabels(true);
    m_list->SetSortable(true);
    recipesample::Fill(*m_list);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_list->setFocus();
  }
  QPoint CellCentre(int row, int column) { return m_list->visualRect(m_list->model()->index(row, column)).center(); }
  // Two clicks: the first selects the row, the second opens the cell's editor.
  void OpenByClicks(int row, int column) {
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, CellCentre(row, column));
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, CellCentre(row, column));
  }
  QLineEdit* Edit() { return qobject_cast<QLineEdit*>(m_list->Editor()); }
  // Lets the ended editor go and the next one open.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  QWidget m_window;
  CMyListCtrl* m_list = nullptr;
};

}  // namespace

// The first click on a row only selects it; the second opens the cell's
// editor with its text selected. Tab writes the cell and moves to the next
// editable column, which is the portion type's choice list.
TEST_F(ListCtrl, TabWritesTheCellAndOpensTheNextEditableColumn) {
  QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
  EXPECT_EQ(m_list->Editor(), nullptr);
  QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
  ASSERT_NE(Edit(), nullptr);
  EXPECT_EQ(Edit()->objectName(), "1001010");
  EXPECT_EQ(Edit()->selectedText(), "2");
  QTest::keyClicks(Edit(), "7.5");
  QTest::keyClick(Edit(), Qt::Key_Tab);
  Settle();
  EXPECT_EQ(m_list->GetItemText(2, 2), "7.5");
  EXPECT_EQ(m_list->CListCtrlStyled::GetItemText(2, 2), "7.5");  // the list shows it too
  auto* choice = qobject_cast<QComboBox*>(m_list->Editor());
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->currentText(), "tbsp");
  EXPECT_EQ(choice->count(), static_cast<int>(recipesample::PortionTypes().size()));
  choice->setCurrentIndex(0);
  QTest::keyClick(choice, Qt::Key_Return);
  Settle();
  EXPECT_EQ(m_list->GetItemText(2, 3), "PC");
  EXPECT_EQ(m_list->Editor(), nullptr);  // Enter ends editing in place
}

// Escape ends the edit without a text: the cell keeps its old one.
TEST_F(ListCtrl, EscapeKeepsTheOldText) {
  OpenByClicks(0, 1);
  ASSERT_NE(Edit(), nullptr);
  QTest::keyClicks(Edit(), "RYE");
  QTest::keyClick(Edit(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(m_list->GetItemText(0, 1), "FLOUR ALL PURPOSE 50 LB");
  EXPECT_EQ(m_list->Editor(), nullptr);
}

// A decimal cell refuses a point typed first but takes "0."; an integer
// cell refuses a lone minus sign.
TEST_F(ListCtrl, NumberCellsUndoAKeystrokeThatDoesNotRead) {
  OpenByClicks(1, 2);
  ASSERT_NE(Edit(), nullptr);
  QTest::keyClick(Edit(), Qt::Key_Period);
  EXPECT_EQ(Edit()->text(), "0.75");  // the selected text came back
  QTest::keyClick(Edit(), Qt::Key_Backspace);
  EXPECT_EQ(Edit()->text(), "");
  QTest::keyClick(Edit(), Qt::Key_Period);
  EXPECT_EQ(Edit()->text(), "");
  QTest::keyClicks(Edit(), "0.");
  EXPECT_EQ(Edit()->text(), "0.");
  QTest::keyClick(Edit(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(m_list->GetItemText(1, 2), "0.");

  OpenByClicks(1, 4);  // the integer column
  ASSERT_NE(Edit(), nullptr);
  QTest::keyClick(Edit(), Qt::Key_Backspace);
  QTest::keyClick(Edit(), Qt::Key_Minus);
  EXPECT_EQ(Edit()->text(), "");
  QTest::keyClicks(Edit(), "12");
  QTest::keyClick(Edit(), Qt::Key_Home);
  QTest::keyClick(Edit(), Qt::Key_Minus);  // a sign before digits reads
  EXPECT_EQ(Edit()->text(), "-12");
  QTest::keyClick(Edit(), Qt::Key_Return);
  Settle();
}

// The item numbers are all digits: they sort as numbers, 9 before 10; the
// same heading again sorts the other way.
TEST_F(ListCtrl, HeadingClicksSortTheRows) {
  QHeaderView* header = m_list->header();
  const QPoint item(header->sectionViewportPosition(0) + 10, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, item);
  EXPECT_EQ(m_list->GetItemText(0, 0), "9");
  EXPECT_EQ(m_list->GetItemText(1, 0), "100");
  EXPECT_EQ(m_list->CListCtrlStyled::GetItemText(0, 1), "EGGS LARGE GRADE A");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, item);
  EXPECT_EQ(m_list->GetItemText(0, 0), "80500");
  EXPECT_EQ(m_list->Model().SortColumn(), 0);
  EXPECT_FALSE(m_list->Model().SortAscending());

  // The list as a source shows the widths the user left.
  m_list->setColumnWidth(1, 321);
  EXPECT_EQ(m_list->Column(1).width, 321);
  EXPECT_EQ(m_list->Column(3).format, kColumnCenter);
  EXPECT_EQ(m_list->CellText(0, 0), "80500");
}

// BRE completes to BREAD with AD selected; Backspace then takes the
// selection away without completing again.
TEST(EditControls, ComboBoxCompletesTypedText) {
  testsupport::EnsureApp();
  CComboBoxAuto combo;
  combo.addItems({"BREAD", "BREAKFAST", "LUNCH"});
  combo.setEditText("");
  combo.show();
  QLineEdit* edit = combo.lineEdit();
  QTest::keyClicks(edit, "BRE");
  EXPECT_EQ(edit->text(), "BREAD");
  EXPECT_EQ(edit->selectedText(), "AD");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "BRE");
  EXPECT_FALSE(edit->hasSelectedText());
  QTest::keyClicks(edit, "K");
  EXPECT_EQ(edit->text(), "BREK");  // no entry begins with it: the typed text stays
}

// The amount box: a digit after the decimal separator overwrites, Delete
// turns a decimal into 0, and other characters do nothing.
TEST(EditControls, FloatEditTypesIntoItsDecimals) {
  testsupport::EnsureApp();
  CFloatEdit edit;
  edit.SetDecimals(2);
  edit.SetValue(1234567.5);
  edit.show();
  const QString text = edit.text();
  const int point = text.size() - 3;  // the decimal separator
  EXPECT_EQ(text.size(), 12);
  int edits = 0;
  QObject::connect(&edit, &CFloatEdit::valueEdited, [&](double) { ++edits; });
  edit.setCursorPosition(point + 1);
  QTest::keyClick(&edit, Qt::Key_7);
  EXPECT_EQ(edit.text().right(2), "70");
  EXPECT_DOUBLE_EQ(edit.GetValue(), 1234567.7);
  edit.setCursorPosition(point + 1);
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text().right(2), "00");
  EXPECT_DOUBLE_EQ(edit.GetValue(), 1234567.0);
  QTest::keyClick(&edit, Qt::Key_A);
  QTest::keyClick(&edit, Qt::Key_Insert);
  EXPECT_EQ(edit.text().right(2), "00");
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
}
