// The recipe selection (a customer's recipes, type-ahead, delete) and the
// item selection and search, over small tables.
#include <gtest/gtest.h>

#include "catalogue.h"
#include "item.h"
#include "itemsearch.h"
#include "msgbox.h"
#include "recipetables.h"
#include "records.h"
#include "selectmodels.h"
#include "testdb.h"

namespace {

using namespace testdata;

CString P(const char* text, int width) {
  CString s = text;
  while (s.GetLength() < width) s += ' ';
  return s;
}

class RecipeSelection : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    Recipe("K1", "C00001", "CHICKEN SOUP", "A-100");
    Recipe("K2", "C00001", "GARDEN SALAD", "SOUTH-7");
    Recipe("K3", "C00002", "TOMATO SOUP", "X");  // another customer's
    Recipe("K4", "C00001", "TOMATO SOUP", "B-200");
    Recipe("K5", "C00001", "ONION SOUP", "C-300");
    Line("K2", "LETTUCE");
    Line("K2", "TOMATO");
    Line("K4", "TOMATO");
  }
  static void Recipe(const char* key, const char* customer, const char* name, const char* id) {
    CMenuHdr h;
    h.RecipeKey = P(key, 14);
    h.CustomerNumber = P(customer, 8);
    h.RecipeName = name;
    h.RecipeId = id;
    h.Type = 'C';
    CMenuHdrDB db;
    OpenOrCreate(db);
    ASSERT_EQ(db.InsertRecord(h), 0);
  }
  static void Line(const char* key, const char* item) {
    CMenuItem l;
    l.RecipeKey = P(key, 14);
    l.ItemNumber = P(item, 12);
    Put<CMenuItemDB>(l);
  }
  static int LinesOf(const char* key) {
    CMenuItemDB db;
    std::vector<CMenuItem> lines;
    EXPECT_EQ(db.Open(), 0);
    EXPECT_EQ(db.ReadRecipeLines(P(key, 14), lines), 0);
    return static_cast<int>(lines.size());
  }
  static std::vector<CString> Keys(const CRecipeSelectModel& m) {
    std::vector<CString> keys;
    for (const auto& r : m.Rows()) keys.push_back(r.recipeKey);
    return keys;
  }
};

// The customer's recipes only, in file order, with their four texts.
TEST_F(RecipeSelection, ListsTheCustomersRecipesInFileOrder) {
  CRecipeSelectModel m("C00001");
  EXPECT_EQ(Keys(m), (std::vector<CString>{"K1", "K2", "K4", "K5"}));
  EXPECT_EQ(m.Rows()[2].description, "TOMATO SOUP");
  EXPECT_EQ(m.Rows()[2].recipeId, "B-200");
  EXPECT_EQ(m.Rows()[2].lastChange.GetLength(), 8);  // "%m/%d/%y"
  EXPECT_FALSE(m.Ok());                              // nothing selected: nothing happens
  m.Select(1);
  EXPECT_TRUE(m.Ok());
  EXPECT_EQ(m.ChosenKey(), "K2");
  EXPECT_EQ(BandOf(0), ListRgb(200, 255, 255));
  EXPECT_EQ(BandOf(1), ListRgb(175, 255, 175));
}

// S then O selects the first recipe whose description holds SO (CHICKEN
// SOUP, not the recipe ID SOUTH-7 further down); F3 moves on to the next
// and wraps; a miss beeps and keeps the text; a click clears it.
TEST_F(RecipeSelection, TypeAheadFindsAndRepeats) {
  CRecipeSelectModel m("C00001");
  struct Step {
    SelectKey key;
    char c;
    int selected;
    const char* text;
    bool swallowed;
    bool beep;
  };
  const Step steps[] = {
      {SelectKey::Letter, 'S', 0, "S", true, false},   // CHICKEN SOUP holds S
      {SelectKey::Letter, 'O', 0, "SO", true, false},  // ... and SO
      {SelectKey::F3, 0, 1, "SO", true, false},        // SOUTH-7 by its recipe ID
      {SelectKey::F3, 0, 2, "SO", true, false},        // TOMATO SOUP
      {SelectKey::F3, 0, 3, "SO", true, false},        // ONION SOUP
      {SelectKey::F3, 0, 0, "SO", true, false},        // wrapped to the top
      {SelectKey::Letter, 'Z', 0, "SO", false, true},  // a miss: beep, the key goes on
      {SelectKey::Space, ' ', 0, "SO", false, true},  {SelectKey::Down, 0, 0, "", false, false},  // clears the text
      {SelectKey::F3, 0, 0, "", true, true},                                                      // nothing to repeat
  };
  for (const Step& s : steps) {
    const KeyOutcome out = m.Key(s.key, s.c);
    EXPECT_EQ(m.Selected(), s.selected) << s.text;
    EXPECT_EQ(m.SearchText(), s.text);
    EXPECT_EQ(out.swallowed, s.swallowed) << s.text;
    EXPECT_EQ(out.beep, s.beep) << s.text;
  }
  m.Key(SelectKey::Letter, 'T');
  m.Key(SelectKey::Letter, 'O');
  EXPECT_EQ(m.Selected(), 2);  // TOMATO SOUP
  m.Click(3);
  EXPECT_EQ(m.SearchText(), "");
}

// Delete asks; No keeps the recipe; Yes removes it and its lines and reads
// the list again. A header already gone takes its lines without asking.
TEST_F(RecipeSelection, DeleteAsksThenRemovesTheRecipeAndItsLines) {
  CRecipeSelectModel m("C00001");
  m.Select(1);
  {
    msgbox::Script no({msgbox::IdNo});
    EXPECT_FALSE(m.DeleteSelected());
    ASSERT_EQ(no.Shown().size(), 1u);
    EXPECT_EQ(no.Shown()[0].text, "Delete menu K2 - GARDEN SALAD");
  }
  EXPECT_EQ(LinesOf("K2"), 2);
  msgbox::Script yes({msgbox::IdYes});
  EXPECT_TRUE(m.DeleteSelected());
  EXPECT_EQ(Keys(m), (std::vector<CString>{"K1", "K4", "K5"}));
  EXPECT_EQ(LinesOf("K2"), 0);
  EXPECT_EQ(LinesOf("K4"), 1);

  CRecipeSelectModel again("C00001");
  {
    CMenuHdrDB db;
    ASSERT_EQ(db.Open(), 0);
    ASSERT_EQ(db.DeleteRecord("K4"), 0);
  }
  again.Select(1);
  msgbox::Script none;
  EXPECT_TRUE(again.DeleteSelected());
  EXPECT_TRUE(none.Shown().empty());
  EXPECT_EQ(LinesOf("K4"), 0);
}

// The item selection: sorted by item, OK needs a row and takes the first
// three characters of its units.
TEST(ItemSelection, SortedAndChosen) {
  CItemSelectionModel m;
  m.AddItem("ITEM2", "CS  BX     ", "SECOND");
  m.AddItem("ITEM1", "LB         ", "FIRST");
  m.Sort();
  EXPECT_EQ(m.Rows()[0].item, "ITEM1");
  EXPECT_FALSE(m.Ok());
  m.Select(1);
  EXPECT_TRUE(m.Ok());
  EXPECT_EQ(m.ChosenItem(), "ITEM2");
  EXPECT_EQ(m.ChosenUnit(), "CS ");
}

// The search: the typed item number first, then the word matches, so an
// item may come twice; the units text is each unit 3 wide.
TEST_F(RecipeSelection, ItemSearchExactThenWords) {
  CItem item = Item(P("CHEDDAR", 12), "CHEDDAR CHEESE", {});
  item.Units[0] = "LB ";
  item.Units[1] = "CS";
  Put<CItemDB>(item);
  CItemDict d;
  d.Word = P("CHEDDAR", 20);
  d.Word2 = P("", 20);
  d.Number40 = 1;
  d.Text44 = P("CHEDDAR", 12);
  Put<CItemDictDB>(d);
  CItemSearch s;
  EXPECT_EQ(s.Search("cheddar"), 2);
  EXPECT_EQ(s.GetItem(0), P("CHEDDAR", 12));
  EXPECT_EQ(s.GetItem(1), P("CHEDDAR", 12));
  EXPECT_EQ(s.GetUnits(0), "LB  CS     ");
  EXPECT_EQ(s.GetFirstUnit(0), "LB ");
  EXPECT_EQ(s.GetItem(2), "");
  EXPECT_EQ(s.Search("gouda"), 0);
}

}  // namespace
