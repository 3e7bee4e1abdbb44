// The styled list as it paints: each cell in its resolved colours, a
// selected row in the selection colours and still selected afterwards, and
// the records kept in step with the list's items and columns.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "apptest.h"
#include "styledlist.h"

namespace {
// The application exists before the list is made, also when a test runs alone.
struct WithApp {
  WithApp() { EnsureApp(); }
};

class StyledList : public ::testing::Test, private WithApp {
 protected:
  void SetUp() override {
    m_list.resize(400, 200);
    ASSERT_EQ(m_list.InsertColumn(0, "Invoice", Qt::AlignLeft, 120), 0);
    ASSERT_EQ(m_list.InsertColumn(1, "Amount", Qt::AlignRight, 120), 1);
    for (int i = 0; i < 3; ++i) {
      m_list.InsertItem(i, CString::Formatted("INV%d", i));
      m_list.SetItemText(i, 1, "10.00");
    }
  }
  // The colour painted in the middle of a cell, away from its text.
  QColor Painted(int item, int column) {
    const QImage image = m_list.viewport()->grab().toImage();
    const QRect r = m_list.visualRect(m_list.model()->index(item, column));
    return image.pixelColor(column == 0 ? r.right() - 4 : r.left() + 4, r.center().y());
  }

  CListCtrlStyled m_list;
};
}  // namespace

TEST_F(StyledList, CellsPaintInTheirStylesAndSelectedRowsInTheSelectionColours) {
  m_list.Styles().RowStyle(1)->SetBackColour(ListRgb(255, 0, 0));
  m_list.Styles().Cell(1, 1)->SetFlags(kListNoRowStyle);
  // Without focus the view draws no focus frame over the current row.
  m_list.setFocusPolicy(Qt::NoFocus);
  m_list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
  m_list.clearFocus();
  const ListColours colours = m_list.Colours();
  EXPECT_EQ(Painted(0, 0), ToQColor(colours.Back));
  EXPECT_EQ(Painted(1, 0), QColor(255, 0, 0));
  EXPECT_EQ(Painted(1, 1), ToQColor(colours.Back));  // the cell shuts out the row

  m_list.setCurrentItem(m_list.topLevelItem(2));
  ASSERT_TRUE(m_list.topLevelItem(2)->isSelected());
  EXPECT_EQ(Painted(2, 0), ToQColor(colours.SelectedBack));
  EXPECT_EQ(Painted(2, 1), ToQColor(colours.SelectedBack));
  EXPECT_TRUE(m_list.topLevelItem(2)->isSelected());  // painting keeps the selection
  // The row's red gives way to the selection while it is selected.
  m_list.setCurrentItem(m_list.topLevelItem(1));
  EXPECT_EQ(Painted(1, 0), ToQColor(colours.SelectedBack));
  EXPECT_EQ(Painted(2, 0), ToQColor(colours.Back));
  // A selected style paints instead of the selection colours.
  m_list.Styles().RowStyle(0)->SelectedStyle().SetBackColour(ListRgb(255, 255, 0));
  m_list.setCurrentItem(m_list.topLevelItem(0));
  EXPECT_EQ(Painted(0, 0), QColor(255, 255, 0));
  EXPECT_EQ(Painted(0, 1), QColor(255, 255, 0));
}

TEST_F(StyledList, FontsAreMadeFromTheListsOwnFont) {
  m_list.Styles().RowStyle(0)->SetFlags(kListBold);
  m_list.Styles().Cell(0, 1)->SetFlags(kListItalic);
  const ListCellStyle s = m_list.CellStyle(0, 1, false);
  ASSERT_TRUE(s.Font);
  const QFont f = m_list.MakeFont(*s.Font);
  EXPECT_TRUE(f.bold());
  EXPECT_TRUE(f.italic());
  EXPECT_EQ(f.family(), m_list.font().family());
  EXPECT_EQ(f.pointSizeF(), m_list.font().pointSizeF());
  EXPECT_FALSE(m_list.CellStyle(1, 1, false).Font);
}

TEST_F(StyledList, ItemDataAndColumnsKeepTheirRecords) {
  EXPECT_FALSE(m_list.SetItemData(0, 42));  // inserted without data
  EXPECT_EQ(m_list.GetItemData(0), 0u);
  EXPECT_EQ(m_list.InsertItem(1, "WITH", 7), 1);
  EXPECT_EQ(m_list.GetItemData(1), 7u);
  EXPECT_TRUE(m_list.SetItemData(1, 8));
  EXPECT_EQ(m_list.GetItemData(1), 8u);
  EXPECT_EQ(m_list.GetItemText(2, 0), "INV1");

  // A column inserted into a list with items: every item gets an empty cell,
  // and the old cells keep their texts and styles in their new places.
  m_list.Styles().Cell(0, 1)->SetBackColour(ListRgb(0, 0, 255));
  ASSERT_EQ(m_list.InsertColumn(1, "Date", Qt::AlignCenter, 80), 1);
  EXPECT_EQ(m_list.GetColumnCount(), 3);
  EXPECT_EQ(m_list.headerItem()->text(2), "Amount");
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    EXPECT_EQ(m_list.GetItemText(i, 1), "");
    EXPECT_EQ(m_list.Styles().Cell(i, 1)->Flags, 0u);
  }
  EXPECT_EQ(m_list.GetItemText(0, 2), "10.00");
  EXPECT_EQ(m_list.CellStyle(0, 2, false).Back, ListRgb(0, 0, 255));

  EXPECT_TRUE(m_list.DeleteItem(0));
  EXPECT_EQ(m_list.GetItemData(0), 8u);
  EXPECT_FALSE(m_list.DeleteItem(9));
  m_list.DeleteAllItems();
  EXPECT_EQ(m_list.GetItemCount(), 0);
  EXPECT_EQ(m_list.Styles().ItemCount(), 0);
}

// Sorting a list puts its rows in a new order: each row's texts, style
// records, data and selection must move with it, and a bad order moves
// nothing.
TEST_F(StyledList, ReorderedRowsTakeTheirStylesDataAndSelection) {
  m_list.SetRowBackground(0, ListRgb(200, 255, 255));
  m_list.SetRowStyle(0, kListBackColour);
  m_list.SetSubItemTextColour(2, 1, ListRgb(255, 0, 0));
  m_list.SetSubItemStyle(2, 1, kListTextColour | kListBold);
  ASSERT_TRUE(m_list.SetItem(1, 0, CListCtrlStyled::kItemParam | CListCtrlStyled::kItemState, "", 0,
                             CListCtrlStyled::kStateSelected, CListCtrlStyled::kStateSelected, 77));
  EXPECT_EQ(m_list.GetItemData(1), 77u);

  EXPECT_FALSE(m_list.ReorderItems({2, 2, 0}));
  EXPECT_FALSE(m_list.ReorderItems({1, 0}));
  ASSERT_TRUE(m_list.ReorderItems({2, 0, 1}));
  EXPECT_EQ(m_list.GetItemText(0, 0), "INV2");
  EXPECT_EQ(m_list.GetItemText(1, 0), "INV0");
  EXPECT_EQ(m_list.GetItemText(2, 0), "INV1");
  EXPECT_EQ(m_list.CellStyle(1, 1, false).Back, ListRgb(200, 255, 255));
  EXPECT_EQ(m_list.CellStyle(0, 1, false).Text, ListRgb(255, 0, 0));
  EXPECT_TRUE(m_list.CellStyle(0, 1, false).Font);
  EXPECT_EQ(m_list.GetItemData(2), 77u);
  EXPECT_TRUE(m_list.topLevelItem(2)->isSelected());
  EXPECT_FALSE(m_list.topLevelItem(0)->isSelected());

  // The colour alone, without its style bit, is not used.
  m_list.SetRowBackground(2, ListRgb(1, 2, 3));
  EXPECT_EQ(m_list.CellStyle(2, 0, false).Back, m_list.Colours().Back);
}
