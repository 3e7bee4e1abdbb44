// The one display-layout codec: the stored value both ways, and the column
// list the views build from a display's values.
#include "displaylayout.h"

#include <gtest/gtest.h>

#include "scratchtest.h"
#include "settings.h"

using namespace displaylayout;

namespace {

std::vector<int> Ids(const std::vector<CDataColumn>& list) {
  std::vector<int> ids;
  for (const CDataColumn& c : list) ids.push_back(c.m_ColumnId);
  return ids;
}

}  // namespace

// The label is the rest of the value after the fifth number: a label that
// starts with one of the numbers before it ("0 Qty") or holds blanks must
// come back whole, where a reader that looks for the label's first word
// finds it too early. A value of fewer than five numbers keeps what it has.
TEST(LayoutCodec, ReadsEachValueAsStored) {
  struct Case {
    const char* value;
    bool readable;
    LayoutValue parsed;
  } cases[] = {
      {"1 10 2 3 0 Item Description", true, {1, 10, 2, 3, 0, "Item Description"}},
      {"1 5 2 3 0 0 Qty", true, {1, 5, 2, 3, 0, "0 Qty"}},
      {"1 10 0 4 1 10", true, {1, 10, 0, 4, 1, "10"}},
      {"1 5 6 2 0   Qty  Avail ", true, {1, 5, 6, 2, 0, "Qty  Avail "}},
      {"1 8 0 7 0 ", true, {1, 8, 0, 7, 0, ""}},
      {"1 8 0 7", true, {1, 8, 0, 7, 0, ""}},
      {"1 8 x 7 0 Label", true, {1, 8, 0, 0, 0, ""}},
      {"3 8 0 7 0 Shown", true, {3, 8, 0, 7, 0, "Shown"}},
      {"0 8 0 7 0 Hidden", true, {0, 8, 0, 7, 0, "Hidden"}},
      {"garbage", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LayoutValue v{9, 9, 9, 9, 9, "old"};
    EXPECT_EQ(ParseLayoutValue(c.value, v), c.readable);
    EXPECT_EQ(v, c.parsed);
  }
}

// Written as "%d %d %u %d %d %s", never longer than 79 characters: a label
// that does not fit is cut, and what is written reads back as it was.
TEST(LayoutCodec, WritesTheStoredFormatWithinItsLength) {
  const CString long80(std::string(80, 'L'));
  struct Case {
    LayoutValue value;
    const char* stored;
  } cases[] = {
      {{1, 10, 2, 3, 0, "Item Description"}, "1 10 2 3 0 Item Description"},
      {{0, 0, 0, 0, 0, ""}, "0 0 0 0 0 "},
      {{1, 5, 6, 12, 1, "0 Qty"}, "1 5 6 12 1 0 Qty"},
      {{1, 100, 2, 100, 1, long80}, nullptr},
  };
  for (const Case& c : cases) {
    const CString stored = FormatLayoutValue(c.value);
    SCOPED_TRACE(stored.c_str());
    EXPECT_LE(stored.GetLength(), kMaxValueLength);
    if (c.stored) {
      EXPECT_EQ(stored, c.stored);
    }
    LayoutValue back;
    ASSERT_TRUE(ParseLayoutValue(stored, back));
    LayoutValue expected = c.value;
    expected.label = expected.label.Left(MaxLabelLength(c.value));
    EXPECT_EQ(back, expected);
  }
  // "1 100 2 100 1 " leaves 65 characters for the label.
  EXPECT_EQ(MaxLabelLength({1, 100, 2, 100, 1, ""}), 65);
  EXPECT_EQ(FormatLayoutValue({1, 100, 2, 100, 1, long80}).GetLength(), 79);
}

TEST(LayoutCodec, NamesDisplaysAndFields) {
  EXPECT_STREQ(DisplayName(0), "Order List");
  EXPECT_STREQ(DisplayName(8), "Price Book Main Display");
  EXPECT_STREQ(DisplayName(11), "Par Level Entry Display");
  EXPECT_STREQ(DisplayName(12), "");
  EXPECT_STREQ(DisplayName(-1), "");
  EXPECT_STREQ(FieldName(0), "Current Line Number");
  EXPECT_STREQ(FieldName(42), "Price @ Selected Price Code");
  EXPECT_STREQ(FieldName(77), "Average Selling Price");
  EXPECT_STREQ(FieldName(78), "");
  EXPECT_EQ(DisplaySection(9), "Displays\\Customer Item History Display");
  EXPECT_EQ(DefaultsSection(5), "Defaults\\Pickup List");
  EXPECT_EQ(FieldEntry(7), "Item7");
}

// Columns go in sequence, equal sequences in field order, a line break
// before each field with the new-line flag; fields not shown or unreadable
// make nothing. A field the cost level hides leaves its line break only for
// the reader that keeps it (the order view).
TEST(LayoutColumns, OrdersColumnsAndTreatsHiddenFieldsBreaksAsAsked) {
  const std::map<int, CString> values = {
      {2, "1 30 0 2 0 Description"},
      {1, "1 12 0 1 0 Item"},
      {17, "1 3 2 2 0 Qty"},
      {11, "1 5 2 5 1 SC"},
      {15, "1 10 0 6 0 Pack"},
      {4, "0 6 2 0 0 Price"},
      {6, "xx"},
      {36, "1 5 2 3 0 OC"},
  };
  EXPECT_EQ(Ids(BuildColumnList(values, 0, kDetailedGuide, HiddenFieldBreaks::Keep)),
            (std::vector<int>{1, 2, 17, 78, 15}));
  EXPECT_EQ(Ids(BuildColumnList(values, 0, kDetailedGuide, HiddenFieldBreaks::Drop)), (std::vector<int>{1, 2, 17, 15}));
  EXPECT_EQ(Ids(BuildColumnList(values, 2, kDetailedGuide, HiddenFieldBreaks::Drop)),
            (std::vector<int>{1, 2, 17, 36, 78, 11, 15}));

  const std::vector<CDataColumn> list = BuildColumnList(values, 2, kDetailedGuide, HiddenFieldBreaks::Drop);
  const CDataColumn& lineBreak = list[4];
  EXPECT_EQ(lineBreak.m_Format, 6u);
  EXPECT_EQ(lineBreak.m_Width, 0);
  EXPECT_EQ(lineBreak.m_DisplayOrder, 5);
  EXPECT_EQ(list[5].GetCaption(), "SC");
  EXPECT_EQ(list[5].m_Width, 5);
  EXPECT_EQ(list[5].m_Format, 2u);
}

class LayoutSettings : public testsupport::ScratchTest {};

TEST_F(LayoutSettings, LoadsTheDisplaysSection) {
  settings::WriteProfileString("Displays\\Order Guide Summary", "Item2", "1 30 0 1 0 Desc");
  settings::WriteProfileString("Displays\\Order Guide Summary", "Item0", "1 4 2 0 0 Ln");
  // Not allowed in display 2 at level 0: read by the order view for its break.
  settings::WriteProfileString("Displays\\Order Guide Summary", "Item11", "1 4 2 5 1 SC");
  EXPECT_EQ(Ids(LoadColumnList(0, kGuideSummary, HiddenFieldBreaks::Keep)), (std::vector<int>{0, 2, 78}));
  EXPECT_EQ(Ids(LoadColumnList(0, kGuideSummary, HiddenFieldBreaks::Drop)), (std::vector<int>{0, 2}));
  EXPECT_TRUE(LoadColumnList(0, kDetailedGuide, HiddenFieldBreaks::Keep).empty());
}
