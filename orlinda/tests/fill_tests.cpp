// The price book's categories and fills: the letter tabs, the recount of
// CATEGORY.DB (also while another program holds it), the category dialog's
// choice and keys, and the lists of a category, of the new items and of a
// word search.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "booktables.h"
#include "catalogue.h"
#include "categorymodel.h"
#include "clock.h"
#include "heldfile.h"
#include "msgbox.h"
#include "pricebookmodel.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "settings.h"

using namespace pricebook;
using booktest::Put;

namespace {

const CString kProfile = "Profiles\\ID0\\";

std::string TabNames(const std::vector<CategoryTab>& tabs) {
  std::string out;
  for (const CategoryTab& t : tabs) out += (out.empty() ? "" : " ") + TabName(t).str();
  return out;
}

void AddCategory(const char* code, const char* description, int storedCount = 0) {
  CCategory c;
  c.Category = code;
  c.Description = description;
  c.Number40 = storedCount;
  Put<CCategoryDB>(c);
}

void AddItem(const char* number, const char* category, bool listed = true, const char* created = "2020/01/01",
             int sequence = 10) {
  // Item numbers blank-padded to 12, as the host sends them.
  const CString padded = CString(number) + CString(' ', 12 - static_cast<int>(std::strlen(number)));
  CItem i = booktest::Item(padded.c_str(), category, sequence);
  i.Flag171 = listed;
  i.Key20 = created;
  Put<CItemDB>(i);
  Put<CItemUnitDB>(booktest::Unit(padded.c_str(), "CS"));
}

int StoredCount(const char* code) {
  CCategoryDB t;
  CCategory c;
  EXPECT_EQ(t.Open(), 0);
  EXPECT_EQ(t.GetRecord(c, code), 0) << code;
  return c.Number40;
}

class Fills : public testsupport::ScratchTest {
 protected:
  PriceBookPorts Ports() {
    PriceBookPorts p;
    p.costLevel = [] { return 1; };
    p.prices = m_fake.Library();
    p.beep = [this] { m_calls.push_back("beep"); };
    p.waitCursor = [this](bool on) { m_calls.push_back(on ? "wait" : "arrow"); };
    p.askFindText = [this](CString& text) {
      text = m_typed;
      return !m_typed.IsEmpty();
    };
    p.runCategoryDialog = [this](CCategoryModel& categories) {
      categories.OnInitDialog();
      for (size_t r = 0; r < categories.Rows().size(); ++r)
        if (categories.Rows()[r].Left(m_pick.GetLength()) == m_pick) categories.OnSelectRow(static_cast<int>(r));
      return categories.OnOk();
    };
    p.categoryUi.showStatus = [this](const CString& text) { m_calls.push_back("status " + text.str()); };
    p.categoryUi.closeStatus = [this] { m_calls.push_back("status closed"); };
    return p;
  }
  // The progress window's states as the fill moved it.
  void Follow(CPriceBookModel& m) {
    m.Progress().changed = [this, &m] {
      const CSearchProgressModel& p = m.Progress();
      m_progress.push_back(CString::Formatted("%s %d-%d %d %s", p.Created() ? "up" : "down", p.Low(), p.High(),
                                              p.Pos(), p.Message().c_str())
                               .str());
    };
  }
  static std::vector<CString> Items(const CPriceBookModel& m) {
    std::vector<CString> out;
    for (int i = 0; i < m.List().GetCount(); ++i)
      out.push_back(CString(m.List().GetEntry(i).positions[kPosItemNumber]).TrimRight());
    return out;
  }

  booktest::FakePrices m_fake;
  std::vector<std::string> m_calls;
  std::vector<std::string> m_progress;
  CString m_typed;
  CString m_pick;
};

}  // namespace

// A tab closes before a letter with categories that would take it past 30
// once it holds at least 25. A description's letter is its first character
// upper-cased, anything before A counting as A and after Z as Z.
TEST(CategoryTabs, TabsOfTheLetterCounts) {
  struct Case {
    std::map<char, int> counts;
    const char* tabs;
  };
  const Case cases[] = {
      {{{'A', 26}, {'B', 10}}, "A B-Z"},
      {{{'A', 5}, {'B', 5}}, "A-Z"},
      {{{'A', 30}, {'B', 1}}, "A B-Z"},
      {{{'A', 24}, {'B', 10}}, "A-Z"},  // A holds fewer than 25: no new tab
      {{{'A', 25}, {'C', 6}}, "A-B C-Z"},
      {{{'A', 20}, {'M', 20}, {'Z', 20}}, "A-Y Z"},
      {{{'A', 30}, {'B', 0}, {'C', 30}, {'D', 30}}, "A-B C D-Z"},
      {{}, "A-Z"},
  };
  for (const Case& c : cases) {
    std::array<int, 26> counts{};
    for (auto [letter, n] : c.counts) counts[static_cast<size_t>(letter - 'A')] = n;
    EXPECT_EQ(TabNames(TabsFor(counts)), c.tabs) << c.tabs;
  }
  const std::pair<const char*, char> letters[] = {{"apples", 'A'}, {"mEAT", 'M'}, {"1 DOLLAR", 'A'}, {"", 'A'},
                                                  {"ZUCCHINI", 'Z'}, {"[BULK]", 'Z'}, {"\xE9" "CLAIRS", 'Z'}};
  for (auto [description, letter] : letters) EXPECT_EQ(TabLetterOf(description), letter) << description;
}

// Loading counts every category's listed items again and writes the count
// into its record, at every load; the categories with items come in
// description order, a digit's under A; the wait message only after an
// import brought categories or items; no tables, a message and nothing.
TEST_F(Fills, LoadingRecountsEveryCategoryAndOrdersByDescription) {
  {
    msgbox::Script script;
    CCategoryModel none(kProfile, {});
    none.LoadCategories();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Error Opening Category/Item Database");
    EXPECT_TRUE(none.Entries().empty());
    EXPECT_TRUE(none.Tabs().empty());
  }
  AddCategory("PROD", "PRODUCE", 99);
  AddCategory("DOLL", "1 DOLLAR ITEMS");
  AddCategory("BAKE", "bakery");
  AddCategory("GONE", "DISCONTINUED LINE", 5);
  AddCategory("APPL", "APPLES");
  AddItem("P1", "PROD");
  AddItem("P2", "PROD");
  AddItem("P3", "PROD", false);
  AddItem("D1", "DOLL");
  AddItem("B1", "BAKE");
  AddItem("A1", "APPL");

  CCategoryModel m(kProfile, Ports().categoryUi);
  m.LoadCategories();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"status Please Wait\nResequencing Categories...", "status closed"}));
  EXPECT_EQ(settings::GetProfileInt(kProfile + "Generic", "Updated", 1), 0);
  EXPECT_EQ(StoredCount("PROD"), 2);
  EXPECT_EQ(StoredCount("GONE"), 0);
  std::vector<std::string> order;
  for (const CategoryEntry& e : m.Entries()) order.push_back(e.description.str());
  EXPECT_EQ(order, (std::vector<std::string>{"1 DOLLAR ITEMS", "APPLES", "PRODUCE", "bakery"}));
  EXPECT_EQ(TabNames(m.Tabs()), "A-Z");
  m.ShowTab(0);
  ASSERT_EQ(m.Rows().size(), 4u);
  EXPECT_EQ(m.Rows()[0], "1 DOLLAR ITEMS\tDOLL\t   1");

  // The next start counts again, also without the wait message.
  AddItem("P4", "PROD");
  m_calls.clear();
  m.LoadCategories();
  EXPECT_TRUE(m_calls.empty());
  EXPECT_EQ(StoredCount("PROD"), 3);
  EXPECT_EQ(m.Entries()[2].count, 3);
}

// The dialog opens on the first tab, and after a choice on the tab and row
// of that choice; a letter typed moves to the first tab that reaches it; OK
// wants a row.
TEST_F(Fills, CategoryDialogKeepsItsChoiceAndMovesByLetter) {
  for (int i = 0; i < 26; ++i) {
    const std::string code = "A" + std::to_string(i), name = "ALPHA " + std::to_string(10 + i);
    AddCategory(code.c_str(), name.c_str());
    AddItem(("I" + code).c_str(), code.c_str());
  }
  for (int i = 0; i < 10; ++i) {
    const std::string code = "B" + std::to_string(i), name = "BRAVO " + std::to_string(i);
    AddCategory(code.c_str(), name.c_str());
    AddItem(("I" + code).c_str(), code.c_str());
  }
  CCategoryModel m(kProfile, {});
  m.LoadCategories();
  ASSERT_EQ(TabNames(m.Tabs()), "A B-Z");
  m.OnInitDialog();
  EXPECT_EQ(m.CurrentTab(), 0);
  EXPECT_EQ(m.Rows().size(), 26u);
  EXPECT_EQ(m.SelectedRow(), -1);

  EXPECT_TRUE(m.OnKey('b'));
  EXPECT_EQ(m.CurrentTab(), 1);
  EXPECT_EQ(m.Rows().size(), 10u);
  m.OnSelectRow(3);
  EXPECT_TRUE(m.OnKey('Z'));  // the tab shown already: its rows stay
  EXPECT_EQ(m.SelectedRow(), 3);
  EXPECT_FALSE(m.OnKey('7'));
  EXPECT_TRUE(m.OnKey('a'));
  EXPECT_EQ(m.CurrentTab(), 0);
  {
    msgbox::Script script;
    EXPECT_FALSE(m.OnOk());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Category Selection is Required.");
  }
  m.OnKey('B');
  m.OnSelectRow(3);
  ASSERT_TRUE(m.OnOk());
  ASSERT_NE(m.Chosen(), nullptr);
  EXPECT_EQ(m.Chosen()->code, "B3");

  m.OnInitDialog();
  EXPECT_EQ(m.CurrentTab(), 1);
  EXPECT_EQ(m.SelectedRow(), 3);
}

// A category's listed items, the progress counting them up to the
// category's count; the heading names it; Configure makes it again.
TEST_F(Fills, CategoryListsItsListedItems) {
  AddCategory("CANVG", "CANNED VEGETABLES");
  AddCategory("DAIRY", "DAIRY");
  AddItem("ITEM1", "CANVG");
  AddItem("ITEM2", "CANVG", false);
  AddItem("ITEM3", "CANVG");
  AddItem("ITEM4", "DAIRY");
  CPriceBookModel m(kProfile, Ports());
  m.LoadCategories();
  Follow(m);
  m_pick = "CANNED";
  m_calls.clear();
  m.OnCategory();
  EXPECT_EQ(m.SelectedCategory(), "CANVG");
  EXPECT_EQ(Items(m), (std::vector<CString>{"ITEM1", "ITEM3"}));
  EXPECT_EQ(m.Label(), "Category:");
  EXPECT_EQ(m.Heading(), "CANNED VEGETABLES");
  EXPECT_EQ(m.CountText(), "Items: 2");
  EXPECT_EQ(m_progress, (std::vector<std::string>{"down 0-2 0 ", "down 0-2 0 Loading Category: CANNED VEGETABLES",
                                                  "up 0-2 0 Loading Category: CANNED VEGETABLES",
                                                  "up 0-2 1 Loading Category: CANNED VEGETABLES",
                                                  "up 0-2 2 Loading Category: CANNED VEGETABLES",
                                                  "down 0-100 0 Loading Category: CANNED VEGETABLES"}));
  EXPECT_EQ(m_calls, (std::vector<std::string>{"wait", "arrow"}));

  // Cancel in the dialog leaves the list; the fill showing is what
  // Configure makes again.
  m_pick = "NOTHING";
  {
    msgbox::Script script;
    m.OnCategory();
  }
  EXPECT_EQ(m.CountText(), "Items: 2");
}

// New Items: the items created in the last seven days, by the creation
// date along its key; none gives "No Matches Found".
TEST_F(Fills, NewItemsOfTheLastSevenDays) {
  qclock::PinNow(qclock::FromLocal(2026, 12, 27, 9, 30));
  AddItem("OLD", "CANVG", true, "2026/12/19");
  AddItem("EDGE", "CANVG", true, "2026/12/20");
  AddItem("NEW", "DAIRY", true, "2026/12/27");
  AddItem("HIDDEN", "DAIRY", false, "2026/12/26");
  CPriceBookModel m(kProfile, Ports());
  m.ShowNewItems();
  EXPECT_EQ(Items(m), (std::vector<CString>{"EDGE", "NEW"}));
  EXPECT_EQ(m.Label(), "New Items:");
  EXPECT_EQ(m.Heading(), "Items created since: Sunday, December 20, 2026");

  qclock::PinNow(qclock::FromLocal(2027, 3, 1, 9, 30));
  m_calls.clear();
  m.ShowNewItems();
  EXPECT_EQ(m.CountText(), "No Matches Found");
  EXPECT_EQ(m_calls, std::vector<std::string>{"beep"});
  qclock::SetNowForTests({});
}

// Find: the typed text as an item number and the items of its words, with
// the progress over the candidates; Cancel leaves the list as it was.
TEST_F(Fills, FindListsTheItemsOfTheTypedWords) {
  AddItem("ITEM1", "POULT", true, "2020/01/01", 1);
  AddItem("ITEM2", "POULT", true, "2020/01/01", 2);
  AddItem("ITEM3", "POULT", true, "2020/01/01", 3);
  auto word = [](const char* w, std::vector<const char*> items) {
    CItemDict d;
    d.Word = CString(w) + CString(' ', 20 - static_cast<int>(std::strlen(w)));
    d.Number40 = static_cast<int32_t>(items.size());
    for (const char* i : items) d.Text44 += CString(d.Text44.IsEmpty() ? "" : ",") + i;
    Put<CItemDictDB>(d);
  };
  word("BREAST", {"ITEM1", "ITEM2"});
  word("CHICKEN", {"ITEM1", "ITEM3", "ITEM2"});
  CPriceBookModel m(kProfile, Ports());
  Follow(m);
  m_typed = "chick breast";
  m.OnFind();
  EXPECT_EQ(Items(m), (std::vector<CString>{"ITEM1", "ITEM2"}));
  EXPECT_EQ(m.Label(), "Item Srch:");
  EXPECT_EQ(m.Heading(), "chick breast");
  ASSERT_GE(m_progress.size(), 5u);
  EXPECT_EQ(m_progress[2], "up 0-100 0 Loading Words: chick breast");
  EXPECT_EQ(m_progress[3], "up 0-2 0 Loading Words: chick breast");
  EXPECT_EQ(m_progress[5], "up 0-2 2 Loading Words: chick breast");
  EXPECT_EQ(m_progress.back(), "down 0-100 0 Loading Words: chick breast");

  m_typed = "ITEM3";
  m.OnFind();
  EXPECT_EQ(Items(m), std::vector<CString>{"ITEM3"});
  m_typed.Empty();  // Cancel
  m.OnFind();
  EXPECT_EQ(Items(m), std::vector<CString>{"ITEM3"});
}

// The order program's update import may hold CATEGORY.DB while the price
// book starts: the counts it cannot write are left for the next start,
// unreported, and the dialog still shows the counts just made.
TEST_F(Fills, ACountThatCannotBeWrittenIsDroppedUnreported) {
  AddCategory("PROD", "PRODUCE", 99);
  AddItem("P1", "PROD");
  AddItem("P2", "PROD");
  ASSERT_EQ(RecMgrSetBusyTimeout(100), 0);
  testsupport::HeldFile held("CATEGORY.DB");
  ASSERT_TRUE(held.Held());
  {
    msgbox::Script script;
    CCategoryModel m(kProfile, {});
    m.LoadCategories();
    EXPECT_TRUE(script.Shown().empty());
    ASSERT_EQ(m.Entries().size(), 1u);
    EXPECT_EQ(m.Entries()[0].count, 2);
  }
  held.Release();
  ASSERT_EQ(RecMgrSetBusyTimeout(recmgr::kBusyTimeoutMs), 0);
  EXPECT_EQ(StoredCount("PROD"), 99);
  CCategoryModel next(kProfile, {});
  next.LoadCategories();
  EXPECT_EQ(StoredCount("PROD"), 2);
}
