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
    list_.resize(400, 200);
    ASSERT_EQ(list_.InsertColumn(0, "Invoice", Qt::AlignLeft, 120), 0);
    ASSERT_EQ(list_.InsertColumn(1, "Amount", Qt::AlignRight, 120), 1);
    for (int i = 0; i < 3; ++i) {
      list_.InsertItem(i, CString::Formatted("INV%d", i));
      list_.SetItemText(i, 1, "10.00");
    }
  }
  // The colour painted in the middle of a cell, away from its text.
  QColor Painted(int item, int column) {
    const QImage image = list_.viewport()->grab().toImage();
    const QRect r = list_.visualRect(list_.model()->index(item, column));
    return image.pixelColor(column == 0 ? r.right() - 4 : r.left() + 4, r.center().y());
  }

  CListCtrlStyled list_;
};
}  // namespace

TEST_F(StyledList, CellsPaintInTheirStylesAndSelectedRowsInTheSelectionColours) {
  list_.Styles().RowStyle(1)->SetBackColour(ListRgb(255, 0, 0));
  list_.Styles().Cell(1, 1)->SetFlags(kListNoRowStyle);
  // Without focus the view draws no focus frame over the current row.
  list_.setFocusPolicy(Qt::NoFocus);
  list_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
  list_.clearFocus();
  const ListColours colours = list_.Colours();
  EXPECT_EQ(Painted(0, 0), ToQColor(colours.Back));
  EXPECT_EQ(Painted(1, 0), QColor(255, 0, 0));
  EXPECT_EQ(Painted(1, 1), ToQColor(colours.Back));  // the cell shuts out the row

  list_.setCurrentItem(list_.topLevelItem(2));
  ASSERT_TRUE(list_.topLevelItem(2)->isSelected());
  EXPECT_EQ(Painted(2, 0), ToQColor(colours.SelectedBack));
  EXPECT_EQ(Painted(2, 1), ToQColor(colours.SelectedBack));
  EXPECT_TRUE(list_.topLevelItem(2)->isSelected());  // painting keeps the selection
  // The row's red gives way to the selection while it is selected.
  list_.setCurrentItem(list_.topLevelItem(1));
  EXPECT_EQ(Painted(1, 0), ToQColor(colours.SelectedBack));
  EXPECT_EQ(Painted(2, 0), ToQColor(colours.Back));
  // A selected style paints instead of the selection colours.
  list_.Styles().RowStyle(0)->SelectedStyle().SetBackColour(ListRgb(255, 255, 0));
  list_.setCurrentItem(list_.topLevelItem(0));
  EXPECT_EQ(Painted(0, 0), QColor(255, 255, 0));
  EXPECT_EQ(Painted(0, 1), QColor(255, 255, 0));
}

TEST_F(StyledList, FontsAreMadeFromTheListsOwnFont) {
  list_.Styles().RowStyle(0)->SetFlags(kListBold);
  list_.Styles().Cell(0, 1)->SetFlags(kListItalic);
  const ListCellStyle s = list_.CellStyle(0, 1, false);
  ASSERT_TRUE(s.Font);
  const QFont f = list_.MakeFont(*s.Font);
  EXPECT_TRUE(f.bold());
  EXPECT_TRUE(f.italic());
  EXPECT_EQ(f.family(), list_.font().family());
  EXPECT_EQ(f.pointSizeF(), list_.font().pointSizeF());
  EXPECT_FALSE(list_.CellStyle(1, 1, false).Font);
}

TEST_F(StyledList, ItemDataAndColumnsKeepTheirRecords) {
  EXPECT_FALSE(list_.SetItemData(0, 42));  // inserted without data
  EXPECT_EQ(list_.GetItemData(0), 0u);
  EXPECT_EQ(list_.InsertItem(1, "WITH", 7), 1);
  EXPECT_EQ(list_.GetItemData(1), 7u);
  EXPECT_TRUE(list_.SetItemData(1, 8));
  EXPECT_EQ(list_.GetItemData(1), 8u);
  EXPECT_EQ(list_.GetItemText(2, 0), "INV1");

  // A column inserted into a list with items: every item gets an empty cell,
  // and the old cells keep their texts and styles in their new places.
  list_.Styles().Cell(0, 1)->SetBackColour(ListRgb(0, 0, 255));
  ASSERT_EQ(list_.InsertColumn(1, "Date", Qt::AlignCenter, 80), 1);
  EXPECT_EQ(list_.GetColumnCount(), 3);
  EXPECT_EQ(list_.headerItem()->text(2), "Amount");
  for (int i = 0; i < list_.GetItemCount(); ++i) {
    EXPECT_EQ(list_.GetItemText(i, 1), "");
    EXPECT_EQ(list_.Styles().Cell(i, 1)->Flags, 0u);
  }
  EXPECT_EQ(list_.GetItemText(0, 2), "10.00");
  EXPECT_EQ(list_.CellStyle(0, 2, false).Back, ListRgb(0, 0, 255));

  EXPECT_TRUE(list_.DeleteItem(0));
  EXPECT_EQ(list_.GetItemData(0), 8u);
  EXPECT_FALSE(list_.DeleteItem(9));
  list_.DeleteAllItems();
  EXPECT_EQ(list_.GetItemCount(), 0);
  EXPECT_EQ(list_.Styles().ItemCount(), 0);
}
