// The recipe tables: the stored bytes of each (blank and zero padding, the
// note and its length, the time of the last change), the statuses of the
// lookups and deletes, and the walks (insertion order, type 'C' only).
#include <gtest/gtest.h>

#include "recipetables.h"
#include "testdb.h"

namespace {

class RecipeTables : public PinnedNowTest {};

CMenuHdr Header(const char* key, const char* customer, const CString& notes = "") {
  CMenuHdr h;
  h.Type = 'C';
  h.RecipeKey = key;
  h.CustomerNumber = customer;
  h.CategoryCode = "cat1";
  h.RecipeName = "Pancakes";
  h.RecipeId = "br-12";
  h.SellPrice = 6.5;
  h.DesiredFoodCost = 28;
  h.Notes = notes;
  return h;
}

CMenuItem Line(const char* key, const char* item, const char* description) {
  CMenuItem l;
  l.RecipeKey = key;
  l.ItemNumber = item;
  l.Unit = "cs";
  l.Description = description;
  l.PortionType = "flOZ";
  l.ItemCost = 12.25;
  l.PortionsPerItem = 128;
  l.Portions = 4;
  return l;
}

CMenuCategory Category(const char* code, const char* customer, const char* description) {
  CMenuCategory c;
  c.Type = 'C';
  c.CategoryCode = code;
  c.CustomerNumber = customer;
  c.Description = description;
  return c;
}

std::string HeaderBytes(const std::string& notes, qclock::Time stamped) {
  return "C" + W("C00042", 8) + W("AA00000000001", 14) + W("CAT1", 14) + Z("Pancakes", 30) + Z("br-12", 20) + Z(1) +
         F64(6.5) + F64(28) + F64(0) + F64(0) + I32(static_cast<int32_t>(stamped)) + notes + Z(4);
}

}  // namespace

// The note decides the written length: 128 bytes beyond it, a note cut at
// 4096 characters, and the key fields upper-cased and blank padded.
TEST_F(RecipeTables, HeaderRecordIsTheFileLayoutWithItsNote) {
  CMenuHdrDB db;
  ASSERT_EQ(db.CreateTable("MENUHDR.DB"), 0);
  const struct {
    int noteLength;
    size_t stored;
  } cases[] = {{0, 128}, {4096, 4224}, {4097, 4224}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.noteLength);
    const std::string note(static_cast<size_t>(c.noteLength), 'n');
    const CMenuHdr h = Header("aa00000000001", "c00042", note.c_str());
    ASSERT_EQ(db.InsertRecord(h), 0);
    EXPECT_EQ(h.LastChange, 0);  // the caller's object keeps its own time
    EXPECT_EQ(RawRecord(db, W("AA00000000001", 14), 1, c.stored), HeaderBytes(note.substr(0, 4096), kNow));
    CMenuHdr back;
    ASSERT_EQ(db.GetRecord(back, "aa00000000001"), 0);
    EXPECT_EQ(back.Notes.GetLength(), std::min(c.noteLength, 4096));
    EXPECT_EQ(back.RecipeKey, W("AA00000000001", 14));
    EXPECT_EQ(back.CustomerNumber, W("C00042", 8));
    EXPECT_EQ(back.LastChange, kNow);
    ASSERT_EQ(db.DeleteRecord("AA00000000001"), 0);
  }
}

// An update with a shorter note must not leave the old note's bytes in the
// record's tail, and it stamps the time again.
TEST_F(RecipeTables, UpdateShortensTheRecordAndStampsTheTime) {
  CMenuHdrDB db;
  ASSERT_EQ(db.CreateTable("MENUHDR.DB"), 0);
  CMenuHdr h = Header("AA00000000001", "C00042", "a long note about pancakes");
  ASSERT_EQ(db.InsertRecord(h), 0);
  qclock::PinNow(kNow + 60);
  h.Notes = "short";
  ASSERT_EQ(db.UpdateRecord(h), 0);
  const std::string rec = RawRecord(db, W("AA00000000001", 14), 1, 133);
  EXPECT_EQ(rec.substr(120), I32(static_cast<int32_t>(kNow + 60)) + "short" + Z(4));
}

// The time is 32 bits on disk and read back with its sign.
TEST_F(RecipeTables, TheStoredTimeIsWidenedWithItsSign) {
  CMenuHdrDB db;
  ASSERT_EQ(db.CreateTable("MENUHDR.DB"), 0);
  qclock::PinNow(-2);
  ASSERT_EQ(db.InsertRecord(Header("AA00000000001", "C00042")), 0);
  CMenuHdr back;
  ASSERT_EQ(db.GetRecord(back, "AA00000000001"), 0);
  EXPECT_EQ(back.LastChange, -2);
}

TEST_F(RecipeTables, LineAndCategoryRecordsAreTheFileLayouts) {
  CMenuItemDB lines;
  ASSERT_EQ(lines.CreateTable("MENUITEM.DB"), 0);
  ASSERT_EQ(lines.InsertRecord(Line("aa00000000001", "10021x", "Flour all purpose")), 0);
  EXPECT_EQ(RawRecord(lines, W("AA00000000001", 14), 0, 96), W("AA00000000001", 14) + W("10021X", 12) + Z(1) + "CS " +
                                                                 Z(1) + Z("Flour all purpose", 30) + Z(1) +
                                                                 Z("flOZ", 8) + Z(2) + F64(12.25) + F64(128) + F64(4));

  CMenuCategoryDB categories;
  ASSERT_EQ(categories.CreateTable("MenuCategory.DB"), 0);
  ASSERT_EQ(categories.InsertRecord(Category("1718454000", "c42", "BREAKFAST")), 0);
  EXPECT_EQ(RawRecord(categories, Z("1718454000", 14), 1, 53),
            "C" + W("C42", 8) + Z("1718454000", 14) + Z("BREAKFAST", 30));
  // The file is found whatever the case of its name.
  EXPECT_EQ(std::string(categories.GetFileName()), "MenuCategory.DB");
  CMenuCategoryDB again;
  EXPECT_EQ(again.Open("MENUCATEGORY.DB"), 0);
}

// The statuses the recipe program decides on.
TEST_F(RecipeTables, StatusesOfLookupsAndDeletes) {
  CMenuHdrDB headers;
  CMenuItemDB lines;
  CMenuCategoryDB categories;
  ASSERT_EQ(headers.CreateTable("MENUHDR.DB"), 0);
  ASSERT_EQ(lines.CreateTable("MENUITEM.DB"), 0);
  ASSERT_EQ(categories.CreateTable("MenuCategory.DB"), 0);
  ASSERT_EQ(headers.InsertRecord(Header("AA00000000002", "C00050")), 0);
  ASSERT_EQ(categories.InsertRecord(Category("CAT9", "C00050", "LUNCH")), 0);
  for (const char* key : {"AA00000000001", "AA00000000003"})
    for (int i = 0; i < 2; ++i) ASSERT_EQ(lines.InsertRecord(Line(key, "10021", "Flour")), 0);

  CMenuHdr h;
  CMenuItem l;
  CMenuCategory c;
  const struct {
    const char* what;
    std::function<int()> run;
    int status;
  } cases[] = {
      {"a customer without recipes, others following", [&] { return headers.GetFirstForCustomer(h, "C00042"); }, 4},
      {"a customer without categories, others following", [&] { return categories.GetFirstForCustomer(c, "C00042"); },
       4},
      {"no recipe of the key", [&] { return headers.GetRecord(h, "AA00000000009"); }, 4},
      {"updating a recipe not stored yet", [&] { return headers.UpdateRecord(Header("AA00000000001", "C00042")); }, 4},
      {"updating a new category", [&] { return categories.UpdateRecord(Category("NEW", "C00042", "X")); }, 4},
      {"deleting a missing recipe", [&] { return headers.DeleteRecord("AA00000000009"); }, 0},
      {"the lines of a recipe without lines, another following",
       [&] { return lines.DeleteRecipeLines("AA00000000002"); }, 4},
      {"the first recipe's lines", [&] { return lines.DeleteRecipeLines("AA00000000001"); }, 4},
      {"the last recipe's lines", [&] { return lines.DeleteRecipeLines("AA00000000003"); }, 9},
      {"no lines left", [&] { return lines.GetFirstForRecipe(l, "AA00000000001"); }, 9},
  };
  for (const auto& k : cases) EXPECT_EQ(k.run(), k.status) << k.what;
  EXPECT_EQ(lines.GetRecordCount(), 0);

  CMenuHdrDB closed;
  EXPECT_EQ(closed.GetRecord(h, "AA00000000002"), 3);
}

// A lookup that fails leaves the caller's object as it was.
TEST_F(RecipeTables, AFailedLookupLeavesTheObject) {
  CMenuHdrDB headers;
  ASSERT_EQ(headers.CreateTable("MENUHDR.DB"), 0);
  ASSERT_EQ(headers.InsertRecord(Header("AA00000000002", "C00050")), 0);
  CMenuHdr h;
  h.RecipeName = "mine";
  EXPECT_EQ(headers.GetFirstForCustomer(h, "C00042"), 4);
  EXPECT_EQ(h.RecipeName, "mine");
}

// A customer's walk lists type 'C' only, in insertion order among equal
// keys, and stops at the next customer; a recipe's lines come back in the
// order they were inserted, also after they were written again.
TEST_F(RecipeTables, WalksKeepInsertionOrderAndListTypeCOnly) {
  CMenuHdrDB headers;
  ASSERT_EQ(headers.CreateTable("MENUHDR.DB"), 0);
  CMenuHdr general = Header("AA00000000010", "C00042");
  general.Type = 'G';
  ASSERT_EQ(headers.InsertRecord(general), 0);
  for (const char* key : {"AA00000000005", "AA00000000001", "AA00000000003"})
    ASSERT_EQ(headers.InsertRecord(Header(key, "C00042")), 0);
  ASSERT_EQ(headers.InsertRecord(Header("AA00000000004", "C000421")), 0);  // the same first six characters
  ASSERT_EQ(headers.InsertRecord(Header("AA00000000002", "C00043")), 0);
  std::vector<CMenuHdr> recipes;
  ASSERT_EQ(headers.ReadCustomerRecipes("C00042", recipes), 0);
  std::vector<std::string> keys;
  for (const auto& r : recipes) keys.push_back(r.RecipeKey.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"AA00000000005 ", "AA00000000001 ", "AA00000000003 "}));
  // A new header object is of type 'G': it is never listed.
  CMenuHdr fresh;
  fresh.RecipeKey = "AA00000000020";
  fresh.CustomerNumber = "C00099";
  ASSERT_EQ(headers.InsertRecord(fresh), 0);
  recipes.clear();
  ASSERT_EQ(headers.ReadCustomerRecipes("C00099", recipes), 0);
  EXPECT_TRUE(recipes.empty());

  CMenuCategoryDB categories;
  ASSERT_EQ(categories.CreateTable("MenuCategory.DB"), 0);
  CMenuCategory generalCategory = Category("G1", "C00042", "GENERAL");
  generalCategory.Type = 'G';
  ASSERT_EQ(categories.InsertRecord(generalCategory), 0);
  ASSERT_EQ(categories.InsertRecord(Category("B2", "C00042", "LUNCH")), 0);
  ASSERT_EQ(categories.InsertRecord(Category("A1", "C00042", "BREAKFAST")), 0);
  std::vector<CMenuCategory> found;
  ASSERT_EQ(categories.ReadCustomerCategories("C00042", found), 0);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Description, "LUNCH");
  EXPECT_EQ(found[1].Description, "BREAKFAST");
  CMenuCategory renamed = found[1];
  renamed.Description = "BRUNCH";
  ASSERT_EQ(categories.UpdateRecord(renamed), 0);
  found.clear();
  ASSERT_EQ(categories.ReadCustomerCategories("C00042", found), 0);
  EXPECT_EQ(found[1].Description, "BRUNCH");

  CMenuItemDB lines;
  ASSERT_EQ(lines.CreateTable("MENUITEM.DB"), 0);
  auto write = [&](std::vector<const char*> items) {
    EXPECT_EQ(lines.DeleteRecipeLines("AA00000000001"), 4);  // the next recipe follows
    for (const char* item : items) ASSERT_EQ(lines.InsertRecord(Line("AA00000000001", item, item)), 0);
  };
  auto read = [&] {
    std::vector<CMenuItem> got;
    EXPECT_EQ(lines.ReadRecipeLines("AA00000000001", got), 0);
    std::vector<std::string> items;
    for (const auto& l : got) items.push_back(l.Description.str());
    return items;
  };
  ASSERT_EQ(lines.InsertRecord(Line("AA00000000002", "1", "other")), 0);
  write({"9", "3", "7"});
  EXPECT_EQ(read(), (std::vector<std::string>{"9", "3", "7"}));
  write({"7", "9"});
  EXPECT_EQ(read(), (std::vector<std::string>{"7", "9"}));
}
