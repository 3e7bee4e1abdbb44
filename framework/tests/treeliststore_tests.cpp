/*
 * Exercises CTreeListStore, the data side of the tree list, without a control: handles, sort
 * order, deletion, selection, expansion, columns and row heights. Items are known by integer
 * handles that start at 1, with 0 standing for none. Each test builds its own store, but calls
 * within a test build on one another, since the caret, the styles and a partly turned wheel carry
 * over.
 */
#include <gtest/gtest.h>

#include "treeliststore.h"

namespace {

using namespace treelist;

TEST(TreeListStore, FreedHandlesComeBackOnlyAfterEveryHigherOne) {
  CTreeListStore s;
  HTREEITEM a = s.InsertItem("a"), b = s.InsertItem("b"), c = s.InsertItem("c");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  s.DeleteItem(b);
  EXPECT_EQ(s.InsertItem("d"), 4);  // not 2: the next after the last given
  // Fill the table to its end: the handle after it wraps to the free 2.
  HTREEITEM last = 0;
  while ((last = s.InsertItem("x")) != 2) ASSERT_GT(last, 4);
  // The reused handle must lead to the new item's text, not to the emptied entry of the deleted
  // one.
  EXPECT_FALSE(s.GetItemText(2).IsEmpty());
}

TEST(TreeListStore, SortedInsertIgnoresCase) {
  CTreeListStore s;
  HTREEITEM p = s.InsertItem("parent");
  for (const char* t : {"b", "A", "c"}) s.InsertItem(t, p, kSort);
  std::vector<CString> texts;
  for (HTREEITEM h : s.Children(p)) texts.push_back(s.GetItemText(h));
  EXPECT_EQ(texts, (std::vector<CString>{"A", "b", "c"}));
  // kFirst ignores the sort order and puts "a2" in front; SortChildren then moves it behind "A",
  // to index 1.
  s.InsertItem("a2", p, kFirst);
  EXPECT_EQ(s.GetItemText(s.Children(p).front()), CString("a2"));
  s.SortChildren(p, false);
  EXPECT_EQ(s.GetItemText(s.Children(p)[1]), CString("a2"));
}

TEST(TreeListStore, DeletingTheRootTellsChildrenBeforeParents) {
  CTreeListStore s;
  HTREEITEM r1 = s.InsertItem("r1");
  HTREEITEM c1 = s.InsertItem("c1", r1);
  HTREEITEM g1 = s.InsertItem("g1", c1);
  HTREEITEM r2 = s.InsertItem("r2");
  std::vector<HTREEITEM> order;
  // The observer hears of g1 before c1 and c1 before r1, so a parent's notice never comes ahead of
  // its children's.
  s.SetDeleteObserver([&](HTREEITEM h, TLPARAM) { order.push_back(h); });
  // Selecting the deepest item makes the deletion clear the caret as well.
  s.SelectItem(g1);
  EXPECT_TRUE(s.DeleteItem(kRoot));
  EXPECT_EQ(order, (std::vector<HTREEITEM>{g1, c1, r1, r2}));
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_EQ(s.GetCaret(), 0);
  EXPECT_TRUE(s.VisibleItems().empty());
}

TEST(TreeListStore, ItemStateIsTheItemsOwn) {
  CTreeListStore s;
  HTREEITEM a = s.InsertItem("a");
  HTREEITEM b = s.InsertItem("b", kRoot, kLast, kBold);
  s.SelectItem(a);
  // Selecting a must not show in the state of b. kExpandedOnce is set although b was never
  // expanded.
  EXPECT_EQ(s.GetItemState(b, 0xFFFF), kBold | kExpandedOnce);
  EXPECT_EQ(s.GetItemState(a, kSelected), kSelected);
  // An unknown handle has state 0 rather than failing.
  EXPECT_EQ(s.GetItemState(99, 0xFFFF), 0u);
}

TEST(TreeListStore, VisibleListFollowsExpansion) {
  CTreeListStore s;
  HTREEITEM r = s.InsertItem("r");
  HTREEITEM c = s.InsertItem("c", r);
  HTREEITEM r2 = s.InsertItem("r2");
  EXPECT_EQ(s.VisibleItems(), (std::vector<HTREEITEM>{r, r2}));
  s.Expand(r, Expand::Expand);
  EXPECT_EQ(s.VisibleItems(), (std::vector<HTREEITEM>{r, c, r2}));
  // Collapsing r hides c, and a caret left on a hidden item could not be seen, so it moves to r.
  s.SelectItem(c);
  s.Expand(r, Expand::Collapse);  // the caret moves up to what is still shown
  EXPECT_EQ(s.GetCaret(), r);
  EXPECT_EQ(s.GetNextItem(r, Next::NextVisible), r2);
}

TEST(TreeListStore, LastColumnWithoutWidthFillsTheControl) {
  CTreeListStore s;
  s.InsertColumn(0, "Cust/Inv", Align::Left, 150);
  s.InsertColumn(1, "Due Date", Align::Left, 75);
  s.InsertColumn(2, "Details", Align::Left, 300);
  s.InsertColumn(3, "Payments", Align::Left, -1);
  s.Layout(600);
  // The fixed columns take 150 + 75 + 300 = 525, which leaves 75 of 600 and, after the next
  // layout, 175 of 700.
  EXPECT_EQ(s.GetColumn(3)->width, 75);
  s.Layout(700);
  EXPECT_EQ(s.GetColumn(3)->width, 175);
  EXPECT_EQ(s.GetColumn(3)->left, 525);
  // Fills the table up to kMaxColumns; the insert after that is refused with -1.
  for (int i = 4; i < kMaxColumns; ++i) ASSERT_GE(s.InsertColumn(i, "x", Align::Left, 10), 0);
  EXPECT_EQ(s.InsertColumn(32, "33rd", Align::Left, 10), -1);
}

TEST(TreeListStore, CellTextsFollowTheirColumns) {
  CTreeListStore s;
  for (int i = 0; i < 3; ++i) s.InsertColumn(i, "c", Align::Left, 10);
  HTREEITEM h = s.InsertItem("row");
  EXPECT_TRUE(s.SetItemText(h, 2, "two"));
  EXPECT_FALSE(s.SetItemText(h, 3, "none"));
  // A column put in at 1 shifts the later ones, so the text set in column 2 is now found in 3 and
  // the new column is empty.
  s.InsertColumn(1, "new", Align::Left, 10);
  EXPECT_EQ(s.GetItemText(h, 3), CString("two"));
  EXPECT_TRUE(s.GetItemText(h, 1).IsEmpty());
}

TEST(TreeListStore, WheelAndRowHeightRules) {
  CTreeListStore s;
  // A notch is 120 and moves two rows, so 240 gives 4. The order of these calls matters, because
  // the store keeps the remainder of 60 until the next call.
  EXPECT_EQ(s.WheelRows(240, false), 4);
  EXPECT_EQ(s.WheelRows(240, true), 0);
  EXPECT_EQ(s.WheelRows(60, false), 0);  // half a notch waits for the other half
  EXPECT_EQ(s.WheelRows(60, false), 2);
  EXPECT_EQ(s.WheelRows(-120, false), -2);
  EXPECT_EQ(s.RowHeight(13), 15);
  s.SetExtendedStyle(0, kExGridLines | kExAlternateRows | kExCellSelect);
  EXPECT_EQ(s.GetExtendedStyle(), 0x70000u);
  EXPECT_EQ(s.RowHeight(13), 16);
  s.SetItemHeight(17);  // odd heights are lowered
  EXPECT_EQ(s.RowHeight(13), 16);
  s.SetExtendedStyle(kExOddHeights, kExOddHeights);
  // Set again because the earlier 17 was lowered to 16; with odd heights allowed it now holds.
  s.SetItemHeight(17);
  EXPECT_EQ(s.RowHeight(13), 17);
  // A height of -1 drops the fixed height, and the row is again computed from the text height of
  // 13.
  s.SetItemHeight(-1);
  EXPECT_EQ(s.RowHeight(13), 16);
}

}  // namespace
