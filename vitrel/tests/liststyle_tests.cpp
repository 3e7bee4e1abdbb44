// How a styled list's cell resolves its colours and font from its cell, row
// and column records, and how the records follow the list's items and
// columns.
#include <gtest/gtest.h>

#include <functional>

#include "liststyle.h"

namespace {
constexpr ListColour kRed = ListRgb(255, 0, 0);
constexpr ListColour kBlue = ListRgb(0, 0, 255);
constexpr ListColour kGreen = ListRgb(0, 128, 0);
constexpr ListColour kYellow = ListRgb(255, 255, 0);

// Four different values, none equal to the named colours above, so a colour taken from the wrong
// source shows in the comparison.
const ListColours kColours{ListRgb(1, 1, 1), ListRgb(250, 250, 250), ListRgb(254, 254, 254), ListRgb(0, 0, 120)};

// The list's own font, handed to the resolver. Expected fonts are built from it too, so a merged
// font must keep its height and face name.
ListFontDesc Base() {
  ListFontDesc f;
  f.Height = -13;
  f.FaceName = "Sans";
  return f;
}

// Builds an expected font. The cases give 700 where a bold flag applies and 400 where a font is
// made without one.
ListFontDesc Font(int weight, bool italic = false, bool underline = false) {
  ListFontDesc f = Base();
  f.Weight = weight;
  f.Italic = italic;
  f.Underline = underline;
  return f;
}

// One cell's records: the cell always, the row and the column when a case
// styles them.
struct Records {
  ListStyle cell, row, column;
  bool hasRow = false, hasColumn = false;
  // Asking for the row is what makes it apply: until then Resolve passes null for it. A case that
  // writes to the row member directly must call Row() first, as the selected-style cases do.
  ListStyle& Row() {
    hasRow = true;
    return row;
  }
  ListStyle& Column() {
    hasColumn = true;
    return column;
  }
  // Passes the same records at each call, so whatever the resolver keeps in them lasts from one
  // call to the next.
  ListCellStyle Resolve(bool selected) {
    return ResolveCellStyle(&cell, hasRow ? &row : nullptr, hasColumn ? &column : nullptr, selected, kColours,
                            Base());
  }
};

// Leaving out the font expects an empty one, the result when no applying style has font
// attributes.
ListCellStyle Style(ListColour text, ListColour back, std::optional<ListFontDesc> font = std::nullopt) {
  return {text, back, font};
}
}  // namespace

TEST(ListStyle, CellRowAndColumnResolveByTheirGates) {
  const ListColour text = kColours.Text, back = kColours.Back;
  const ListColour selText = kColours.SelectedText, selBack = kColours.SelectedBack;
  struct Case {
    const char* name;
    std::function<void(Records&)> set;
    bool selected;
    ListCellStyle want;
  };
  // Colours are looked up one by one, cell first, then row, then column, then the list's own. The
  // no-style flags take a record out of that search before its colours or font count.
  const std::vector<Case> cases = {
      {"no styles", [](Records&) {}, false, Style(text, back)},
      {"no styles, selected", [](Records&) {}, true, Style(selText, selBack)},
      {"row background", [](Records& r) { r.Row().SetBackColour(kRed); }, false, Style(text, kRed)},
      {"cell shuts out the row",
       [](Records& r) {
         r.Row().SetBackColour(kRed);
         r.cell.SetFlags(kListNoRowStyle);
       },
       false, Style(text, back)},
      {"column shuts out the row",
       [](Records& r) {
         // The flag works from the column as well as from the cell, and takes away both the row's
         // background and its text colour.
         r.Row().SetBackColour(kRed);
         r.Row().SetTextColour(kGreen);
         r.Column().SetFlags(kListNoRowStyle);
       },
       false, Style(text, back)},
      {"row over column",
       [](Records& r) {
         r.Row().SetBackColour(kRed);
         r.Column().SetBackColour(kBlue);
       },
       false, Style(text, kRed)},
      {"cell shuts out the column",
       [](Records& r) {
         r.Column().SetBackColour(kBlue);
         r.cell.SetFlags(kListNoColumnStyle);
       },
       false, Style(text, back)},
      {"row shuts out the column",
       [](Records& r) {
         r.Row().SetFlags(kListNoColumnStyle);
         r.Column().SetBackColour(kBlue);
       },
       false, Style(text, back)},
      {"a row that does not apply shuts out nothing",
       [](Records& r) {
         // The cell removes the row first, so the row's own flag against the column is not heeded
         // and the column's blue comes through.
         r.Row().SetFlags(kListNoColumnStyle);
         r.Column().SetBackColour(kBlue);
         r.cell.SetFlags(kListNoRowStyle);
       },
       false, Style(text, kBlue)},
      {"cell over row and column",
       [](Records& r) {
         r.cell.SetTextColour(kGreen);
         r.Row().SetTextColour(kRed);
         r.Column().SetTextColour(kBlue);
       },
       false, Style(kGreen, back)},
      {"column text under a row without colours",
       [](Records& r) {
         // The bold row sets no colour, so the text colour is taken from the column while the font
         // comes from the row: one record need not supply everything.
         r.Row().SetFlags(kListBold);
         r.Column().SetTextColour(kBlue);
       },
       false, Style(kBlue, back, Font(700))},
      {"selected: normal colours give way to the selection's",
       [](Records& r) {
         r.Row().SetBackColour(kRed);
         r.cell.SetTextColour(kGreen);
       },
       true, Style(selText, selBack)},
      {"selected: the selected styles' colours",
       [](Records& r) {
         // Background and text come from different selected styles: yellow from the row's, green
         // from the cell's. The row's normal red plays no part.
         r.Row().SetBackColour(kRed);
         r.row.SelectedStyle().SetBackColour(kYellow);
         r.cell.SelectedStyle().SetTextColour(kGreen);
       },
       true, Style(kGreen, kYellow)},
      {"selected: the selected cell's gate shuts out the selected row",
       [](Records& r) {
         // The flag is set on the cell's selected style, and it holds back the yellow of the row's
         // selected style.
         r.Row().SelectedStyle().SetBackColour(kYellow);
         r.cell.SelectedStyle().SetFlags(kListNoRowStyle);
       },
       true, Style(selText, selBack)},
      {"bold row, italic cell", [](Records& r) {
         r.Row().SetFlags(kListBold);
         r.cell.SetFlags(kListItalic);
       },
       false, Style(text, back, Font(700, true))},
      {"italic column, bold cell",
       [](Records& r) {
         // Font attributes add up across records instead of the first one winning: bold from the
         // cell and italic from the column give 700 italic.
         r.Column().SetFlags(kListItalic);
         r.cell.SetFlags(kListBold);
       },
       false, Style(text, back, Font(700, true))},
      {"all three", [](Records& r) {
         r.Column().SetFlags(kListUnderline);
         r.Row().SetFlags(kListItalic);
         r.cell.SetFlags(kListBold);
       },
       false, Style(text, back, Font(700, true, true))},
      {"column font alone", [](Records& r) { r.Column().SetFlags(kListUnderline); }, false,
       Style(text, back, Font(400, false, true))},
      {"a shut-out row gives no font",
       [](Records& r) {
         r.Row().SetFlags(kListBold);
         r.cell.SetFlags(kListNoRowStyle);
       },
       false, Style(text, back)},
      {"selected: a selected style without font attributes keeps the row's font",
       [](Records& r) {
         // The selected style has only a colour, so bold survives from the row's normal style.
         r.Row().SetFlags(kListBold);
         r.row.SelectedStyle().SetBackColour(kYellow);
       },
       true, Style(selText, kYellow, Font(700))},
      {"selected: a selected style's font replaces the row's",
       [](Records& r) {
         // Once the selected style has a font attribute it stands in place of the row's normal
         // ones: italic at 400, with the bold gone.
         r.Row().SetFlags(kListBold);
         r.row.SelectedStyle().SetFlags(kListItalic);
       },
       true, Style(selText, selBack, Font(400, true))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    c.set(r);
    const ListCellStyle got = r.Resolve(c.selected);
    EXPECT_EQ(got.Text, c.want.Text);
    EXPECT_EQ(got.Back, c.want.Back);
    EXPECT_EQ(got.Font, c.want.Font);
    // Resolving again gives the same (the fonts kept are used).
    EXPECT_EQ(r.Resolve(c.selected), got);
  }
}

TEST(ListStyle, MergedFontFollowsTheFontsItIsMadeFrom) {
  Records r;
  // The cell is bold in both states. The row adds italic when normal, but underline instead when
  // selected, so the two merged fonts must differ.
  r.cell.SetFlags(kListBold);
  r.Row().SetFlags(kListItalic);
  r.row.SelectedStyle().SetFlags(kListUnderline);
  EXPECT_EQ(r.Resolve(false).Font, Font(700, true));
  EXPECT_EQ(r.Resolve(true).Font, Font(700, false, true));
  // Back to the normal state: the merged font of the selected state is not kept.
  EXPECT_EQ(r.Resolve(false).Font, Font(700, true));
  // A changed style makes its font again.
  r.row.SetFlags(kListStrikeOut);
  // SetFlags replaces the earlier flags, so the row is no longer italic and only the cell's bold
  // and the new strike-out remain.
  ListFontDesc want = Font(700);
  want.StrikeOut = true;
  EXPECT_EQ(r.Resolve(false).Font, want);
}

TEST(ListStyle, RecordsFollowTheItemsAndColumns) {
  CListStyles s;
  s.InsertColumn(0);
  s.InsertColumn(1);
  EXPECT_EQ(s.InsertItem(0, false, 0), 0);
  EXPECT_EQ(s.InsertItem(5, true, 77), 1);  // clamped to the end
  // SubItems holds the cells after the first column, so two columns give one entry.
  ASSERT_EQ(s.Item(0)->SubItems.size(), 1u);

  // Data only for an item inserted with data.
  EXPECT_FALSE(s.SetItemData(0, 5));
  // Zero comes back both for an item inserted without data and, below, for an index past the end.
  EXPECT_EQ(s.GetItemData(0), 0u);
  EXPECT_EQ(s.GetItemData(1), 77u);
  EXPECT_TRUE(s.SetItemData(1, 78));
  EXPECT_EQ(s.GetItemData(1), 78u);
  EXPECT_EQ(s.GetItemData(9), 0u);

  // A new column gives every item a new empty cell; the old cells move right.
  s.Cell(0, 1)->SetBackColour(kRed);
  s.ColumnStyle(1)->SetTextColour(kBlue);
  EXPECT_EQ(s.InsertColumn(1), 1);
  ASSERT_EQ(s.ColumnCount(), 3);
  // Both items get the cell, not just the one that was styled.
  for (int item = 0; item < 2; ++item) {
    ASSERT_EQ(s.Item(item)->SubItems.size(), 2u);
    EXPECT_EQ(s.Cell(item, 1)->Flags, 0u);
  }
  EXPECT_EQ(s.Cell(0, 2)->BackColour, kRed);
  // The new column has no record until it is styled; the blue one has moved from 1 to 2.
  EXPECT_EQ(s.ColumnRecord(1), nullptr);
  EXPECT_EQ(s.ColumnRecord(2)->TextColour, kBlue);
  // Text from the column and background from the cell, both found at their new index.
  EXPECT_EQ(s.Resolve(0, 2, false, kColours, Base()), Style(kBlue, kRed));
  EXPECT_EQ(s.Resolve(0, 1, false, kColours, Base()), Style(kColours.Text, kColours.Back));
  EXPECT_EQ(s.Cell(0, 3), nullptr);

  // Deleting item 0 moves item 1 down to 0, and its row style and data 78 must move with it.
  s.RowStyle(1)->SetBackColour(kGreen);
  s.DeleteItem(0);
  EXPECT_EQ(s.ItemCount(), 1);
  EXPECT_EQ(s.GetItemData(0), 78u);
  EXPECT_EQ(s.Resolve(0, 1, false, kColours, Base()).Back, kGreen);
  s.DeleteAllItems();
  EXPECT_EQ(s.ItemCount(), 0);
  // With no items left, resolving gives the list's own selected colours instead of failing.
  EXPECT_EQ(s.Resolve(0, 0, true, kColours, Base()), Style(kColours.SelectedText, kColours.SelectedBack));
}
