/*
 * Drives CQuantityCellModel without a widget: a test builds a cell from row, quantity, editable
 * flag and maximum, sends it keys, steps or a focus change, and checks its text and the returned
 * Effect. Type plays the edit box between BeforeChar and AfterChar, because the model decides
 * about a character but leaves the insertion to its caller. A maximum of 0 means no limit.
 */
#include <gtest/gtest.h>

#include "qtycell.h"

namespace {

using Effect = CQuantityCellModel::Effect;
using Action = CQuantityCellModel::CharAction;

// Types one character as the widget does: the edit box inserts a passed
// character over the whole text (the cell selects all on entry).
Effect Type(CQuantityCellModel& m, char ch, bool replaceAll = true) {
  Effect before;
  Action a = m.BeforeChar(ch, before);
  if (a == Action::Drop) return before;
  // Only PassToEdit changes the text here; with replaceAll false, '2' typed after "1" gives "12".
  if (a == Action::PassToEdit) m.SetText(replaceAll ? std::string(1, ch) : m.Text() + ch);
  Effect after = m.AfterChar(m.Text());
  // A beep raised by BeforeChar sits in the other Effect and would be lost without this merge.
  after.beep |= before.beep;
  return after;
}

TEST(QuantityCell, PlusOnZeroShowsOneAndReportsIt) {
  CQuantityCellModel m(3, 0, true, 0);
  Effect e = Type(m, '+');
  EXPECT_EQ(m.Text(), " 1");
  EXPECT_TRUE(e.report);
  EXPECT_EQ(e.quantity, 1);
  EXPECT_TRUE(m.Modified());
}

TEST(QuantityCell, StepsThatCannotMoveBeep) {
  CQuantityCellModel zero(0, 0, true, 0);
  EXPECT_TRUE(Type(zero, '-').beep);
  EXPECT_EQ(zero.GetQuantity(), 0);

  CQuantityCellModel full(0, 5, true, 5);
  EXPECT_TRUE(full.Step(+1).beep);
  EXPECT_TRUE(Type(full, '+').beep);
  EXPECT_EQ(full.GetQuantity(), 5);

  CQuantityCellModel locked(0, 2, false, 0);
  EXPECT_TRUE(Type(locked, '7').beep);
  EXPECT_TRUE(locked.Spin(+1).beep);
  EXPECT_EQ(locked.Text(), "2");
}

TEST(QuantityCell, TypingAboveTheMaximumShowsTheMaximumUnreported) {
  CQuantityCellModel m(1, 0, true, 5);
  m.SetText("");
  // The 7 is above the maximum of 5, so the model writes back " 5" and leaves report false.
  Effect e = Type(m, '7');
  EXPECT_TRUE(e.beep);
  EXPECT_TRUE(e.maximumMessage);
  EXPECT_FALSE(e.report);
  EXPECT_EQ(m.Text(), " 5");
}

TEST(QuantityCell, LeavingAnEmptiedCellReportsZero) {
  CQuantityCellModel m(2, 4, true, 0);
  m.SetText("");
  // FocusOut has to clear this flag, or leaving the cell again would report the same zero twice.
  m.SetModified(true);
  Effect e = m.FocusOut();
  EXPECT_EQ(m.Text(), "0");
  EXPECT_TRUE(e.report);
  EXPECT_EQ(e.quantity, 0);
  EXPECT_FALSE(m.Modified());
  EXPECT_FALSE(m.FocusOut().report);  // nothing changed since
}

TEST(QuantityCell, LeavingAboveTheMaximumSetsTheMaximum) {
  CQuantityCellModel m(2, 4, true, 6);
  m.SetText("9");
  m.SetModified(true);
  Effect e = m.FocusOut();
  EXPECT_TRUE(e.maximumMessage);
  EXPECT_EQ(m.Text(), "6");
  EXPECT_EQ(e.quantity, 6);
}

TEST(QuantityCell, CharactersOtherThanDigitsAreDropped) {
  CQuantityCellModel m(0, 12, true, 0);
  Effect e;
  EXPECT_EQ(m.BeforeChar('x', e), Action::Drop);
  EXPECT_FALSE(e.beep);
  EXPECT_EQ(m.BeforeChar('4', e), Action::PassToEdit);
  EXPECT_EQ(m.BeforeChar('\b', e), Action::PassToEdit);
  m.SetText("12345");  // the edit box holds at most four characters
  EXPECT_EQ(m.Text(), "1234");
}

TEST(QuantityCell, ArrowsAndSpinStepWithinTheLimit) {
  CQuantityCellModel m(0, 3, true, 4);
  Effect e = m.Step(+1);
  EXPECT_EQ(e.quantity, 4);
  EXPECT_EQ(m.Text(), " 4");
  EXPECT_FALSE(m.Spin(+1).report);  // at the maximum
  e = m.Spin(-1);
  EXPECT_TRUE(e.report);
  EXPECT_EQ(e.quantity, 3);
  CQuantityCellModel none(0, 0, true, 0);
  // Spinning down from 0 must not go negative; the text stays "0", without the leading blank a
  // step writes.
  EXPECT_FALSE(none.Spin(-1).report);
  EXPECT_EQ(none.Text(), "0");
}

TEST(QuantityCell, RebindingKeepsTextOfAnEqualQuantity) {
  CQuantityCellModel m(0, 7, true, 0);
  // Set by hand to show that SetRow clears it even when the quantity stays 7.
  m.SetModified(true);
  m.SetRow(5, 7, 9);
  EXPECT_EQ(m.Row(), 5);
  EXPECT_EQ(m.Text(), "7");
  EXPECT_FALSE(m.Modified());
  m.SetRow(6, 11, 0);
  EXPECT_EQ(m.Text(), "11");
  EXPECT_EQ(m.Limit(), CQuantityCellModel::kNoLimit);
}

}  // namespace
