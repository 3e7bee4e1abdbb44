/*
 * Checks how CRowNavigator moves the first visible row and the selected row together. A table of
 * NavCase rows gives a starting position, one key and the expected pair; Press turns the key into
 * a navigator call. The plain tests below it cover the change report, the scroll limits and a
 * window too low for a row.
 */
#include <gtest/gtest.h>

#include <string>

#include "rownav.h"

namespace {

enum class Op { Down, Up, PgDn, PgUp, End, Home };

struct NavCase {
  const char* name;
  int lines, visible, first, selected;
  Op op;
  int wantFirst, wantSelected;
};

void Press(CRowNavigator& n, Op op) {
  switch (op) {
    case Op::Down: n.LineDown(); break;
    case Op::Up: n.LineUp(); break;
    case Op::PgDn: n.PageDown(); break;
    case Op::PgUp: n.PageUp(); break;
    case Op::End: n.GoToRow(n.LineCount() - 1); break;
    case Op::Home: n.GoToRow(0); break;
  }
}

// The table's cases run under the name Keys/RowNavigation, so the plain tests can use the bare
// suite name without clashing with this fixture.
class RowNavigation : public testing::TestWithParam<NavCase> {};

TEST_P(RowNavigation, MovesFirstAndSelectedRow) {
  const NavCase& c = GetParam();
  CRowNavigator n;
  // The sizes come first because ScrollTo limits its row by them: 10 lines with 4 visible allow a
  // first row of at most 6.
  n.SetLineCount(c.lines);
  n.SetVisibleRows(c.visible);
  n.ScrollTo(c.first);
  // A selected value of -1 leaves the new navigator without a selection.
  if (c.selected >= 0) n.SelectRow(c.selected);
  Press(n, c.op);
  EXPECT_EQ(n.FirstRow(), c.wantFirst);
  EXPECT_EQ(n.SelectedRow(), c.wantSelected);
}

// Paging keeps a selected row that is still in view and otherwise takes the first visible one.
// From first row 4 of 12, page down shows 8 to 11, so row 5 gives way to 8; of 10 lines it stops
// at 6, and row 7 stays selected.
INSTANTIATE_TEST_SUITE_P(
    Keys, RowNavigation,
    testing::Values(
        NavCase{"DownOnLastRowWrapsToTop", 10, 4, 6, 9, Op::Down, 0, 0},
        NavCase{"UpOnRowZeroWrapsToLastPage", 10, 4, 0, 0, Op::Up, 6, 9},
        NavCase{"PageDownLeavesSelectionBehind", 12, 4, 4, 5, Op::PgDn, 8, 8},
        NavCase{"PageDownAtLastPageKeepsRowOnIt", 10, 4, 4, 7, Op::PgDn, 6, 7},
        NavCase{"PageDownOnLastPageStays", 10, 4, 6, 9, Op::PgDn, 6, 9},
        NavCase{"PageUpAtTopSelectsFirst", 10, 4, 0, 3, Op::PgUp, 0, 3},
        NavCase{"PageUpFromMiddle", 12, 4, 8, 9, Op::PgUp, 4, 4},
        NavCase{"DownPastPageScrollsOnePage", 12, 4, 0, 3, Op::Down, 4, 4},
        NavCase{"UpAbovePageScrollsOnePageBack", 12, 4, 4, 4, Op::Up, 0, 3},
        NavCase{"DownWithoutSelectionTakesFirstVisible", 12, 4, 4, -1, Op::Down, 4, 4},
        NavCase{"EndShowsLastPage", 12, 4, 0, 0, Op::End, 8, 11},
        NavCase{"HomeShowsFirstRow", 12, 4, 8, 10, Op::Home, 0, 0},
        NavCase{"AllRowsFitNeverScroll", 3, 10, 0, 2, Op::Down, 0, 0},
        NavCase{"EmptyDocumentSelectsNothing", 0, 4, 0, -1, Op::Down, 0, -1}),
    [](const testing::TestParamInfo<NavCase>& i) { return std::string(i.param.name); });

TEST(RowNavigation, SelectingReportsOnlyTheTwoBands) {
  CRowNavigator n;
  n.SetLineCount(10);
  n.SetVisibleRows(4);
  n.SelectRow(1);
  // Taking the changes also empties them, so the next report holds just the step from row 1 to row
  // 2.
  n.TakeChanges();
  n.SelectRow(2);
  CRowNavigator::Changes c = n.TakeChanges();
  EXPECT_FALSE(c.scrolled);
  EXPECT_EQ(c.rows, (std::vector<int>{1, 2}));
  n.SelectRow(2);  // the row already selected: nothing
  EXPECT_TRUE(n.TakeChanges().rows.empty());
  n.SelectRow(-3);
  EXPECT_EQ(n.SelectedRow(), 2);
}

TEST(RowNavigation, ScrollEndHoldsFirstRowWithinTheLastPage) {
  CRowNavigator n;
  n.SetLineCount(10);
  n.SetVisibleRows(4);
  n.ScrollTo(9);  // the thumb at the end still shows a full page
  EXPECT_EQ(n.FirstRow(), 6);
  n.ScrollTo(-5);
  EXPECT_EQ(n.FirstRow(), 0);
  EXPECT_TRUE(n.ScrollBarShown());
  n.SetVisibleRows(20);  // a taller window: everything fits, no bar
  EXPECT_FALSE(n.ScrollBarShown());
  EXPECT_EQ(n.FirstRow(), 0);
  EXPECT_EQ(n.VisibleRows(), 10);
}

TEST(RowNavigation, NoRowsFitStillSelectsWithoutLooping) {
  CRowNavigator n;
  n.SetLineCount(5);
  // With no visible rows a page has no height, so a search for the right page by whole pages would
  // never end. The selection still goes 0, 1, 0 and then wraps to 4.
  n.SetVisibleRows(0);
  n.SelectRow(0);
  n.LineDown();
  EXPECT_EQ(n.SelectedRow(), 1);
  n.LineUp();
  n.LineUp();
  EXPECT_EQ(n.SelectedRow(), 4);
}

}  // namespace
