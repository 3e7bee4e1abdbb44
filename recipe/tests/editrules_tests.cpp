// The in-place editors' and the completing combo box's rules.
#include <gtest/gtest.h>

#include "editrules.h"

TEST(InPlaceEdit, NumberCellsAcceptOnlyTextThatReads) {
  const struct {
    const char* text;
    int mode;
    bool reads;
  } cases[] = {
      {".", kModeDecimal, false},   {"0.", kModeDecimal, true},     {"-", kModeDecimal, false},
      {"-", kModeInteger, false},   {"", kModeInteger, true},       {"", kModeDecimal, true},
      {"-12", kModeInteger, true},  {"1.5", kModeInteger, false},   {"-1.25", kModeDecimal, true},
      {"1e", kModeDecimal, false},  {"1e999", kModeDecimal, false}, {"99999999999999999999", kModeInteger, false},
      {"12a", kModeInteger, false}, {"anything.", kModeText, true},
  };
  for (const auto& c : cases) EXPECT_EQ(InPlaceTextReads(c.text, c.mode), c.reads) << c.text << " mode " << c.mode;
  EXPECT_EQ(InPlaceModeFor(3), kModeInteger);
  EXPECT_EQ(InPlaceModeFor(4), kModeDecimal);
  EXPECT_EQ(InPlaceModeFor(1), kModeText);
}

// A keystroke that makes the text unreadable is undone; Escape ends the
// edit without a text, so that the cell keeps its old one.
TEST(InPlaceEdit, UnreadableTextComesBackAndEscapeCarriesNoText) {
  CInPlaceEditModel edit(2, 1, "1.5", kModeDecimal);
  EXPECT_EQ(edit.RememberedSelection(), (CInPlaceEditModel::Selection{0, 3}));
  edit.Remember("1.5", {3, 3});
  EXPECT_TRUE(edit.Accept("1.55", {4, 4}));
  edit.Remember("1.55", {4, 4});
  EXPECT_FALSE(edit.Accept("1.55.", {5, 5}));
  EXPECT_EQ(edit.RememberedText(), "1.55");
  EXPECT_EQ(edit.RememberedSelection(), (CInPlaceEditModel::Selection{4, 4}));
  EXPECT_EQ(edit.EndText("1.55"), CString("1.55"));
  edit.Escape();
  EXPECT_FALSE(edit.EndText("1.55").has_value());
}

TEST(InPlaceEdit, EditorsSitOverTheirCells) {
  EXPECT_EQ(InPlaceEditBox(100, 80, 10, 30, 1000), (CellBox{104, 10, 181, 30}));
  EXPECT_EQ(InPlaceEditBox(100, 80, 10, 30, 150), (CellBox{104, 10, 150, 30}));
  EXPECT_FALSE(InPlaceEditBox(100, 4, 10, 30, 1000));
  EXPECT_EQ(InPlaceListBox(100, 80, 10, 30, 20, 3, 1000), (CellBox{99, 10, 181, 130}));
  EXPECT_EQ(InPlaceListBox(100, 80, 10, 30, 20, 6, 1000), (CellBox{79, 10, 181, 130}));
  EXPECT_FALSE(InPlaceListBox(100, 9, 10, 30, 20, 3, 1000));
  EXPECT_EQ(WidenedEditWidth(60, 100, 50, 1000), 105);
  EXPECT_EQ(WidenedEditWidth(60, 10, 50, 1000), 60);   // never narrower
  EXPECT_EQ(WidenedEditWidth(60, 900, 50, 500), 450);  // never past the client area
}

// BRE completes to BREAD with the completed part selected; after Backspace
// the box does not complete again until another key.
TEST(ComboCompletion, TypedTextCompletesFromTheEntries) {
  const std::vector<CString> entries{"BREAKFAST", "BREAD", "LUNCH"};
  const std::vector<CString> ordered{"BREAD", "BREAKFAST"};
  CComboCompletion combo;
  combo.KeyPressed(false);
  EXPECT_EQ(combo.EditChanged(ordered, "BRE", 3, 3), (CComboCompletion::Edit{"BREAD", 3, 5, 0}));
  EXPECT_EQ(combo.EditChanged(entries, "bre", 3, 3), (CComboCompletion::Edit{"BREAKFAST", 3, 9, 0}));
  EXPECT_EQ(combo.EditChanged(ordered, "BREX", 4, 4), (CComboCompletion::Edit{"BREX", 4, 4, -1}));
  // Typing in the middle keeps the selection where it was.
  EXPECT_EQ(combo.EditChanged(ordered, "BRE", 1, 1), (CComboCompletion::Edit{"BREAD", 1, 1, 0}));
  combo.KeyPressed(true);  // Backspace
  EXPECT_FALSE(combo.EditChanged(ordered, "BRE", 3, 3).has_value());
  combo.KeyPressed(false);
  EXPECT_TRUE(combo.EditChanged(ordered, "BRE", 3, 3).has_value());
}
