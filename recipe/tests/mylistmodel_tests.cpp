// The editable list's rules: how a clicked column sorts (numbers, dates of
// both forms, text), what a click or Tab opens, and the column settings.
#include <gtest/gtest.h>

#include "mylistmodel.h"

namespace {

// A one-column list of the texts, sorted; the texts in their new order.
std::vector<std::string> Sorted(const std::vector<CString>& texts, bool ascending) {
  CMyListModel list;
  list.InsertColumn(0, "Value", kColumnLeft, 80);
  for (const CString& t : texts) list.AddItem({t});
  list.SortByColumn(0, ascending);
  std::vector<std::string> out;
  for (int r = 0; r < list.RowCount(); ++r) out.push_back(list.GetItemText(r, 0).str());
  return out;
}

CMyListModel Editable() {
  CMyListModel list;
  for (int c = 0; c < 5; ++c) list.InsertColumn(c, CString::Formatted("C%d", c), kColumnLeft, 60);
  list.SetColumnType(1, kEditDecimal);
  list.SetColumnType(2, kEditNone);
  list.SetColumnChoices(3, {"PC", "flOZ", "lbs"});
  list.AddItem({"10021", "1.50", "x", "flOZ", "y"});
  list.AddItem({"10022", "2", "x", "cup", "y"});
  return list;
}

}  // namespace

TEST(ListSort, EachKindOfColumnSortsByItsValues) {
  const struct {
    const char* what;
    std::vector<CString> texts;
    bool ascending;
    std::vector<std::string> expected;
  } cases[] = {
      {"numbers: 9 before 10", {"10", "9", "100", ""}, true, {"", "9", "10", "100"}},
      {"numbers descending", {"10", "9", "100"}, false, {"100", "10", "9"}},
      {"text when the first row holds letters", {"pear", "10", "apple"}, true, {"10", "apple", "pear"}},
      // Month first, as every date of the system: January the 15th before
      // February the 1st.
      {"four-digit years",
       {"12/31/2023", "02/01/2024", "01/15/2024", "06/15/2023"},
       true,
       {"06/15/2023", "12/31/2023", "01/15/2024", "02/01/2024"}},
      // The list shows its dates as mm/dd/yy: they sort as dates too, the
      // years in their century (99 is 1999), not as text.
      {"two-digit years",
       {"12/31/23", "01/02/24", "06/15/99", "03/01/24"},
       true,
       {"06/15/99", "12/31/23", "01/02/24", "03/01/24"}},
      {"two-digit years descending", {"12/31/23", "01/02/24", "06/15/99"}, false, {"01/02/24", "12/31/23", "06/15/99"}},
      {"equal values keep their order", {"5", "05", "3", "5 "}, true, {"3", "5", "05", "5 "}},
  };
  for (const auto& c : cases) EXPECT_EQ(Sorted(c.texts, c.ascending), c.expected) << c.what;

  EXPECT_EQ(SortKindOf(""), SortKind::Number);
  EXPECT_EQ(SortKindOf("6/15/24"), SortKind::Text);
  EXPECT_EQ(SortKindOf("06/15/24"), SortKind::Date);
  EXPECT_EQ(SortKindOf("06-15-2024"), SortKind::Text);
}

// The heading sorts only a sortable list: the same heading twice is
// ascending then descending; another starts ascending again. Each row's
// data goes with it.
TEST(ListSort, HeadingClicksAlternateTheDirection) {
  CMyListModel list;
  list.InsertColumn(0, "Item", kColumnLeft, 80);
  list.InsertColumn(1, "Name", kColumnLeft, 80);
  list.AddItem({"20", "b"});
  list.AddItem({"3", "a"});
  list.SetItemData(0, 200);
  list.SetItemData(1, 30);
  EXPECT_TRUE(list.HeadingClicked(0).empty());  // not sortable
  EXPECT_EQ(list.GetItemText(0, 0), "20");

  list.SetSortable(true);
  EXPECT_EQ(list.HeadingClicked(0), (std::vector<int>{1, 0}));
  EXPECT_TRUE(list.SortAscending());
  EXPECT_EQ(list.GetItemText(0, 0), "3");
  EXPECT_EQ(list.GetItemData(0), 30u);
  list.HeadingClicked(0);
  EXPECT_FALSE(list.SortAscending());
  EXPECT_EQ(list.GetItemText(0, 0), "20");
  list.HeadingClicked(1);
  EXPECT_EQ(list.SortColumn(), 1);
  EXPECT_TRUE(list.SortAscending());
  EXPECT_EQ(list.GetItemText(0, 1), "a");
}

TEST(ListEditing, ClicksOpenTheColumnsEditors) {
  const CMyListModel list = Editable();
  EXPECT_EQ(list.Click(0, 1, false, true).kind, CellEditRequest::None);  // the first click only selects
  EXPECT_EQ(list.Click(0, 1, true, false).kind, CellEditRequest::None);  // no label editing
  EXPECT_EQ(list.Click(0, 0, true, true).kind, CellEditRequest::LabelEdit);
  const CellEditRequest decimal = list.Click(0, 1, true, true);
  EXPECT_EQ(decimal.kind, CellEditRequest::Edit);
  EXPECT_EQ(decimal.type, kEditDecimal);
  EXPECT_EQ(list.Click(0, 2, true, true).kind, CellEditRequest::None);  // type 0
  EXPECT_EQ(list.Click(0, 4, true, true).kind, CellEditRequest::None);  // no setting
  const CellEditRequest choice = list.Click(0, 3, true, true);
  EXPECT_EQ(choice.kind, CellEditRequest::Choice);
  EXPECT_EQ(choice.index, 1);
  EXPECT_EQ(list.Click(1, 3, true, true).index, -1);                    // "cup" is none of them
  EXPECT_EQ(list.Click(5, 1, true, true).kind, CellEditRequest::None);  // no such row
}

// Tab moves to the next editable column to the right; any other end of an
// editor stops; the recorded cell is used once.
TEST(ListEditing, TabContinuesToTheNextEditableColumn) {
  CMyListModel list = Editable();
  list.RecordEditCell(1, 1);
  const CellEditRequest next = list.EditNextCell(true, true);
  EXPECT_EQ(next.kind, CellEditRequest::Choice);  // column 2 is not editable
  EXPECT_EQ(next.row, 1);
  EXPECT_EQ(next.column, 3);
  EXPECT_EQ(list.EditRow(), -1);
  EXPECT_EQ(list.EditNextCell(true, true).kind, CellEditRequest::None);  // nothing recorded any more

  list.RecordEditCell(1, 1);
  EXPECT_EQ(list.EditNextCell(true, false).kind, CellEditRequest::None);  // Enter ends editing
  list.RecordEditCell(0, 3);
  EXPECT_EQ(list.EditNextCell(true, true).kind, CellEditRequest::None);  // none to the right
  list.RecordEditCell(0, 1);
  EXPECT_EQ(list.EditNextCell(false, true).kind, CellEditRequest::None);  // the editor is gone

  list.RecordEditCell(0, 1);
  const CellEditRequest again = list.TabOnList();
  EXPECT_EQ(again.column, 1);  // at or right of the recorded column
  EXPECT_EQ(list.EditRow(), 0);
}

TEST(ListColumns, SettingsAndRowRecords) {
  CMyListModel list;
  list.InsertColumn(0, "A", kColumnLeft, 10);
  list.InsertColumn(1, "B", kColumnRight, 20);
  list.SetColumnChoices(1, {});
  EXPECT_EQ(list.Setting(1)->Type, kEditText);
  EXPECT_FALSE(list.Setting(1)->HasChoices);
  list.SetColumnChoices(1, {"x", "y"});
  EXPECT_EQ(list.Setting(1)->Type, kEditChoice);
  list.SetColumnType(1, kEditInteger);
  EXPECT_TRUE(list.Setting(1)->Choices.empty());
  EXPECT_EQ(list.Setting(0), nullptr);

  EXPECT_EQ(list.AddItem({"only"}), 0);
  EXPECT_EQ(list.GetItemText(0, 1), "");
  list.InsertColumn(1, "New", kColumnCenter, 30);  // an existing row gets an empty cell
  EXPECT_EQ(list.ColumnCount(), 3);
  EXPECT_EQ(list.Column(1).heading, "New");
  EXPECT_EQ(list.GetItemText(0, 0), "only");
  EXPECT_TRUE(list.SetItemText(0, 2, "right"));
  EXPECT_FALSE(list.SetItemText(0, 3, "none"));
  EXPECT_FALSE(list.SetItemData(1, 5));  // past the end
  EXPECT_TRUE(list.DeleteRow(0));
  EXPECT_EQ(list.RowCount(), 0);
}
