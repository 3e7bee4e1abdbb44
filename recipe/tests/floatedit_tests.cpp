// The amount edit box: its text with the locale's separators, and typing
// into it digit by digit.
#include <gtest/gtest.h>

#include "floatedit.h"

TEST(FloatEdit, ValuesShowWithTheirDecimalsAndGroups) {
  const struct {
    double value;
    int decimals;
    bool grouping;
    char thousands, decimal;
    const char* text;
  } cases[] = {
      {1234567.5, 2, true, ',', '.', "1,234,567.50"},
      {0.05, 2, true, ',', '.', ".05"},
      {0.5, 2, true, ',', '.', ".50"},
      {-1234.5, 2, true, ',', '.', "-1,234.50"},
      {999.999, 2, true, ',', '.', "1,000.00"},
      {-0.001, 2, true, ',', '.', ".00"},
      {5, 0, true, ',', '.', "5"},
      {1234, 2, false, ',', '.', "1234.00"},
      {1234567.5, 2, true, '.', ',', "1.234.567,50"},
      {12.3456, 3, true, ' ', ',', "12,346"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CFloatEditModel::Format(c.value, c.decimals, c.grouping, c.thousands, c.decimal), c.text) << c.value;

  CFloatEditModel edit;
  edit.SetValue(1234567.5);
  EXPECT_EQ(edit.Text(), "1,234,567.50");
  EXPECT_EQ(edit.Caret(), 0);
  edit.SetDecimals(1);
  EXPECT_EQ(edit.Text(), "1,234,567.5");
}

TEST(FloatEdit, LocaleSeparators) {
  char decimal = 0, thousands = 0;
  CFloatEditModel::LocaleSeparators(",", ".", decimal, thousands);
  EXPECT_EQ(decimal, ',');
  EXPECT_EQ(thousands, '.');
  CFloatEditModel::LocaleSeparators(".", ".", decimal, thousands);  // the same: the thousands one is not taken
  EXPECT_EQ(thousands, ',');
  CFloatEditModel::LocaleSeparators(",", "?", decimal, thousands);  // a blank Windows-1252 has no character for
  EXPECT_EQ(thousands, ',');
}

// After the decimal separator a digit overwrites; in the integer part it is
// inserted and the part grouped again, the caret keeping its place.
TEST(FloatEdit, DigitsOverwriteDecimalsAndGroupTheIntegerPart) {
  CFloatEditModel edit;
  edit.SetValue(123.45);
  edit.SetSelection(3, 3);  // before the point
  edit.Char('4');
  EXPECT_EQ(edit.Text(), "1,234.45");
  EXPECT_EQ(edit.Caret(), 5);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 1234.45);
  edit.SetSelection(6, 6);
  edit.Char('9');
  EXPECT_EQ(edit.Text(), "1,234.95");
  EXPECT_EQ(edit.Caret(), 7);
  edit.SetSelection(8, 8);
  edit.Char('1');  // at the end: nothing
  EXPECT_EQ(edit.Text(), "1,234.95");
  edit.SetSelection(1, 1);
  edit.Char('7');  // the caret steps past the separator it then stands before
  EXPECT_EQ(edit.Text(), "17,234.95");
  EXPECT_EQ(edit.Caret(), 3);
  edit.Char('.');
  EXPECT_EQ(edit.Caret(), 7);
  edit.SetSelection(0, 6);  // the whole integer part
  edit.Char('3');
  EXPECT_EQ(edit.Text(), "3.95");
  EXPECT_DOUBLE_EQ(edit.GetValue(), 3.95);
  edit.Char('x');
  EXPECT_EQ(edit.Text(), "3.95");
}

// Delete and Backspace turn decimals into 0 and remove integer digits with
// their separators.
TEST(FloatEdit, DeleteAndBackspace) {
  CFloatEditModel edit;
  edit.SetValue(1234.56);   // 1,234.56
  edit.SetSelection(5, 5);  // on the point: steps over it
  edit.DeleteKey();
  EXPECT_EQ(edit.Text(), "1,234.06");
  EXPECT_EQ(edit.Caret(), 7);
  edit.DeleteKey();
  EXPECT_EQ(edit.Text(), "1,234.00");
  EXPECT_EQ(edit.Caret(), 8);
  edit.SetSelection(6, 6);  // right after the point: the last integer digit goes
  edit.Char('\b');
  EXPECT_EQ(edit.Text(), "123.00");
  EXPECT_EQ(edit.Caret(), 3);
  edit.SetSelection(0, 0);
  edit.DeleteKey();
  EXPECT_EQ(edit.Text(), "23.00");
  edit.SetSelection(5, 5);
  edit.Char('\b');
  EXPECT_EQ(edit.Text(), "23.00");
  EXPECT_EQ(edit.Caret(), 4);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 23);

  edit.SetValue(1000);  // 1,000.00
  edit.SetSelection(2, 2);
  edit.Char('\b');  // a separator right before the caret goes with its digit
  EXPECT_EQ(edit.Text(), "000.00");
  edit.SetSelection(1, 5);
  edit.DeleteKey();  // a selection: digits go, decimals become 0
  EXPECT_EQ(edit.Text(), "0.00");
}

TEST(FloatEdit, SignKeys) {
  CFloatEditModel edit;
  edit.SetValue(12.5);
  edit.SetSelection(2, 2);
  edit.Char('-');
  EXPECT_EQ(edit.Text(), "-12.50");
  EXPECT_EQ(edit.Caret(), 3);
  EXPECT_DOUBLE_EQ(edit.GetValue(), -12.5);
  edit.SetSelection(0, 0);
  edit.Char('5');  // never before the sign
  EXPECT_EQ(edit.Text(), "-512.50");
  edit.Char('+');
  EXPECT_EQ(edit.Text(), "512.50");
  edit.Char('+');
  EXPECT_EQ(edit.Text(), "512.50");
  edit.Char('-');
  edit.Char('-');
  EXPECT_EQ(edit.Text(), "512.50");
}
