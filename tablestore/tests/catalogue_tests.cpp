#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "catalogue.h"
#include "testdb.h"

namespace {
using Catalogue = DbFolderTest;
using Maker = std::function<std::unique_ptr<CBtrieveDB>()>;

template <class T>
Maker Make() {
  return [] { return std::make_unique<T>(); };
}

std::string CategoryLine(const std::string& code, const std::string& desc, const std::string& tail = "") {
  return "xyz" + W(desc, 30) + "zz" + "c3" + N(-42, 6) + "ab1" + W(code, 5) + tail + "\n";
}
std::string DictLine(const std::string& word, const std::string& word2, int n) {
  return N(n, 6) + W(word2, 20) + W(word, 20);
}
}  // namespace

// Each update line and file version gives its record byte for byte.
TEST_F(Catalogue, UpdateLinesGiveTheRecordBytes) {
  struct Case {
    const char* name;
    Maker make;
    int number, version;
    std::string line, key, record;
  };
  const std::string produce = W("Produce", 30);
  const std::string cheese = W("Cheese", 30);
  const std::string catRecord = "CAT01AB1" + cheese + "C3" + I32(-42) + Z(4);
  const std::vector<Case> cases = {
      {"product line, blank flag", Make<CWhscodeDB>(), 47, 0x309, "ab" + produce + " \n", "AB", "AB" + produce + "Y"},
      {"product line, N", Make<CWhscodeDB>(), 47, 0x309, "cd" + produce + "N\n", "CD", "CD" + produce + "N"},
      {"major category", Make<CMajCatDB>(), 40, 0x309, "mc1" + W("Dairy", 30) + "\n", "MC1",
       "MC1" + W("Dairy", 30) + Z(3) + I32(0)},
      {"category 0x308", Make<CCategoryDB>(), 2, 0x308, CategoryLine("cat01", "Cheese"), "CAT01", catRecord},
      {"category 0x309", Make<CCategoryDB>(), 2, 0x309, CategoryLine("cat01", "Cheese", "N"), "CAT01", catRecord},
      {"vendor keeps its case", Make<CVendorDB>(), 15, 0x309, "v00012" + W("Acme Foods", 25) + "\n", "v00012",
       "v00012" + W("Acme Foods", 25)},
      {"buyer", Make<CBuyerDB>(), 1, 0x309, "jb" + W("John", 15) + "\n", "JB", "JB" + W("John", 15)},
      {"dictionary 0x303", Make<CItemDictDB>(), 5, 0x303, DictLine("apple", "fruit", -7) + "\n", W("APPLE", 20),
       W("APPLE", 20) + W("FRUIT", 20) + I32(-7) + Z(5)},
      {"dictionary 0x302", Make<CItemDictDB>(), 5, 0x302, DictLine("apple", "fruit", 7) + "Red apples\n",
       W("APPLE", 20), W("APPLE", 20) + W("FRUIT", 20) + I32(7) + "RED APPLES" + Z(5)},
      {"lookup", Make<CItemLookupDB>(), 49, 0x309, "A" + W("apple", 20) + W("it1", 12) + "\n", W("APPLE", 20),
       W("APPLE", 20) + W("IT1", 12)},
  };
  for (const auto& c : cases) {
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(t->GetFileName()), 0) << c.name;
    EXPECT_TRUE(ImportSection(*t, c.number, c.version, {c.line}).empty()) << c.name;
    EXPECT_EQ(Raw(*t, c.key), c.record) << c.name;
  }
}

TEST_F(Catalogue, RecordsReadBack) {
  {
    CCategoryDB t;
    ASSERT_EQ(t.CreateTable("CATEGORY.DB"), 0);
    ASSERT_TRUE(ImportSection(t, 2, 0x309, {CategoryLine("cat01", "Cheese", "N")}).empty());
    CCategory c;
    ASSERT_EQ(t.GetRecord(c, "cat01"), 0);
    EXPECT_EQ(c.Category, "CAT01");
    EXPECT_EQ(c.Code5, "AB1");
    EXPECT_EQ(c.Code38, "C3");
    EXPECT_EQ(c.Number40, -42);
    EXPECT_TRUE(c.LastMarginAllowed);  // not kept in the record
  }
  {
    CItemDictDB t;
    ASSERT_EQ(t.CreateTable("ITEMDICT.DB"), 0);
    ASSERT_TRUE(ImportSection(t, 5, 0x302, {DictLine("apple", "fruit", 7) + "Red apples\n"}).empty());
    CItemDict d;
    ASSERT_EQ(t.GetRecord(d, W("apple", 20).c_str()), 0);  // lower case
    EXPECT_EQ(d.Word, W("APPLE", 20));
    EXPECT_EQ(d.Text44, "RED APPLES");
    EXPECT_EQ(d.Number40, 7);
  }
}

// A code stored upper-cased is looked up upper-cased: lower-case lines
// rewrite and delete their own records instead of failing.
TEST_F(Catalogue, LowerCaseCodesFindTheirRecords) {
  struct Case {
    const char* name;
    Maker make;
    int number;
    std::string first, second, del;
  };
  const std::vector<Case> cases = {
      {"product line", Make<CWhscodeDB>(), 47, "ab" + W("ONE", 30) + "Y\n", "ab" + W("TWO", 30) + "Y\n", "ab\n"},
      {"major category", Make<CMajCatDB>(), 40, "mc1" + W("ONE", 30) + "\n", "mc1" + W("TWO", 30) + "\n", "mc1\n"},
      {"category", Make<CCategoryDB>(), 2, CategoryLine("cat01", "ONE", "Y"), CategoryLine("cat01", "TWO", "Y"),
       "cat01\n"},
      {"buyer", Make<CBuyerDB>(), 1, "jb" + W("ONE", 15) + "\n", "jb" + W("TWO", 15) + "\n", "jb\n"},
      {"dictionary", Make<CItemDictDB>(), 5, DictLine("apple", "ONE", 1) + "\n", DictLine("apple", "TWO", 2) + "\n",
       W("apple", 20) + "\n"},
  };
  for (const auto& c : cases) {
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(t->GetFileName()), 0) << c.name;
    EXPECT_TRUE(ImportSection(*t, c.number, 0x309, {c.first, c.second}).empty()) << c.name;
    EXPECT_EQ(t->GetRecordCount(), 1) << c.name;
    std::string any(13000, '\0'), key(64, '\0');
    uint16_t len = static_cast<uint16_t>(any.size());
    ASSERT_EQ(t->GetFirst(any.data(), &len, key.data(), 0), 0) << c.name;
    EXPECT_NE(any.find("TWO"), std::string::npos) << c.name;
    EXPECT_TRUE(ImportSection(*t, c.number, 0x309, {c.del}).empty()) << c.name;
    EXPECT_EQ(t->GetRecordCount(), 0) << c.name;
  }
}

TEST_F(Catalogue, MajorCategoryUpdateClearsNumber36) {
  CMajCatDB t;
  ASSERT_EQ(t.CreateTable("MAJCAT.DB"), 0);
  CMajCat m;
  m.MajorCategory = "MC1";
  m.Number36 = 55;
  ASSERT_EQ(t.InsertRecord(m), 0);
  EXPECT_TRUE(ImportSection(t, 40, 0x309, {"MC1" + W("Dairy", 30) + "\n"}).empty());
  ASSERT_EQ(t.GetRecord(m, "MC1"), 0);
  EXPECT_EQ(m.Number36, 0);
  EXPECT_EQ(m.Description, W("Dairy", 30));
}

// The line length follows the file version: a short category line in a
// 0x309 section is out of step and ends the section.
TEST_F(Catalogue, CategoryLineLengthFollowsTheVersion) {
  CCategoryDB t;
  ASSERT_EQ(t.CreateTable("CATEGORY.DB"), 0);
  auto errors = ImportSection(t, 2, 0x309, {CategoryLine("cat01", "One"), CategoryLine("cat02", "Two")});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(t.GetRecordCount(), 0);
  EXPECT_TRUE(ImportSection(t, 2, 0x308, {CategoryLine("cat01", "One"), CategoryLine("cat02", "Two")}).empty());
  EXPECT_EQ(t.GetRecordCount(), 2);
  EXPECT_EQ(t.GetImportLineLength(), 52);
}

TEST_F(Catalogue, OldDictionaryTextIsCutAt12800) {
  CItemDictDB t;
  ASSERT_EQ(t.CreateTable("ITEMDICT.DB"), 0);
  std::string text(13000, 'x');
  text[12799] = 'y';
  EXPECT_TRUE(
      ImportSection(t, 5, 0x302, {DictLine("long", "", 0) + text + "\n", DictLine("next", "", 1) + "b\n"}).empty());
  CItemDict d;
  ASSERT_EQ(t.GetRecord(d, W("LONG", 20).c_str()), 0);
  ASSERT_EQ(d.Text44.GetLength(), 12800);
  EXPECT_EQ(d.Text44[12799], 'Y');
  EXPECT_EQ(Raw(t, W("LONG", 20)).size(), 12800u + 49u);
  ASSERT_EQ(t.GetRecord(d, W("NEXT", 20).c_str()), 0);  // the line after it is read in step
  EXPECT_EQ(d.Text44, "B");

  // A text without its newline at the end of the data is a format error.
  auto errors = ImportSection(t, 5, 0x302, {DictLine("cut", "", 0) + "no end"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(t.GetRecord(d, W("CUT", 20).c_str()), 4);
}

TEST_F(Catalogue, LookupFilingsAreAddedOnceAndDeletedByUpperCaseKey) {
  CItemLookupDB t;
  ASSERT_EQ(t.CreateTable("ITEMLKUP.DB"), 0);
  EXPECT_EQ(t.GetKeyNumber(), 0);
  auto line = [](char letter, const std::string& word, const std::string& item) {
    return std::string(1, letter) + W(word, 20) + W(item, 12) + "\n";
  };
  EXPECT_TRUE(ImportSection(t, 49, 0x309,
                            {line('A', "apple", "it1"), line('A', "APPLE", "IT1"), line('A', "apple", "it2"),
                             line('D', "pear", "it1"), line('d', "apple", "it3")})
                  .empty());
  // Filed already: unchanged. Only 'D' deletes; 'd' files the item.
  EXPECT_EQ(t.GetRecordCount(), 3);
  EXPECT_EQ(t.EntryExists(W("apple", 20).c_str(), W("it2", 12).c_str()), 0);
  EXPECT_EQ(t.GetKeyNumber(), 1);
  EXPECT_EQ(t.EntryExists(W("apple", 20).c_str(), W("it9", 12).c_str()), 4);
  EXPECT_TRUE(ImportSection(t, 49, 0x309, {line('D', "apple", "it1")}).empty());
  EXPECT_EQ(t.EntryExists(W("APPLE", 20).c_str(), W("IT1", 12).c_str()), 4);
  EXPECT_EQ(t.GetRecordCount(), 2);

  // The walk goes on along key 1, which the last operation used.
  CItemLookup first;
  ASSERT_EQ(t.GetFirstRecord(first, 1), 0);
  CItemLookup next;
  ASSERT_EQ(t.GetNextRecord(next), 0);
  EXPECT_EQ(next.ItemNumber, W("IT3", 12));
}

TEST_F(Catalogue, InventoryItemsAreNotImportedButStored) {
  UpdateFile f;
  uint32_t start = f.Section(52, 0x309);
  f.Line("anything\n");
  std::string path = f.Write();
  CInventoryItemDB t;
  ASSERT_EQ(t.CreateTable("INVITEM.DB"), 0);
  EXPECT_FALSE(t.BeginImport(path.c_str(), start, 0x309, 0));

  CInventoryItem i;
  i.CustomerNumber = "c12";
  i.ItemNumber = "item1";
  i.UnitCode = "cs";
  i.Number21 = 42;
  i.Number28 = 1;
  i.Number40 = 2;
  i.Amount44 = 1.5;
  i.Number48 = 3;
  i.Amount52 = -2.25;
  i.Date56 = 1000;
  ASSERT_EQ(t.InsertRecord(i), 0);
  std::string f44(4, '\0'), f52(4, '\0');
  fields::PutF32(reinterpret_cast<uint8_t*>(f44.data()), 0, 1.5f);
  fields::PutF32(reinterpret_cast<uint8_t*>(f52.data()), 0, -2.25f);
  EXPECT_EQ(Raw(t, "   C12ITEM1       CS "),
            "   C12" + W("ITEM1", 12) + "CS 0000042" + I32(1) + Z(8) + I32(2) + f44 + I32(3) + f52 + I32(1000));
  CInventoryItem back;
  ASSERT_EQ(t.GetFirstRecord(back, 3), 0);
  EXPECT_EQ(back.CustomerNumber, "   C12");
  EXPECT_EQ(back.Number21, 42);
  EXPECT_DOUBLE_EQ(back.Amount52, -2.25);
  EXPECT_EQ(back.Date56, 1000);
}

// Failed deletes and writes carry each table's own words (a closed table
// answers 3 to every operation).
TEST_F(Catalogue, MessagesOfFailedLines) {
  struct Case {
    Maker make;
    int number, version;
    std::string del, upd;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {Make<CWhscodeDB>(), 47, 0x309, "ab\n", "ab" + W("x", 30) + "Y\n",
       {"Error 3 Deleting Product Line ab", "Error 3 Writing to Database"}},
      {Make<CMajCatDB>(), 40, 0x309, "mc1\n", "mc1" + W("x", 30) + "\n",
       {"Error 3 Deleting Major Category mc1", "Error 3 Writing to Database"}},
      {Make<CCategoryDB>(), 2, 0x309, "cat01\n", CategoryLine("cat01", "x", "Y"),
       {"Error 3 Deleting Category cat01", "Error 3 Writing to database"}},
      {Make<CVendorDB>(), 15, 0x309, "v00001\n", "v00001" + W("x", 25) + "\n",
       {"Error 3 Deleting Vendor v00001", "Error 3 Writing to Database"}},
      {Make<CBuyerDB>(), 1, 0x309, "jb\n", "jb" + W("x", 15) + "\n",
       {"Error 3 Deleting Buyer jb", "Error 3 Writing to Database"}},
      {Make<CItemDictDB>(), 5, 0x309, W("apple", 20) + "\n", DictLine("apple", "", 0) + "\n",
       {"Error 3 deleting item dict word " + W("apple", 20), "Error 3 Writing Database"}},
      {Make<CItemDictDB>(), 5, 0x302, W("apple", 20) + "\n", DictLine("apple", "", 0) + "t\n",
       {"Error 3 deleting item dict word " + W("apple", 20), "Error 3 Writing Database"}},
      {Make<CItemLookupDB>(), 49, 0x309, "D" + W("apple", 20) + W("i", 12) + "\n", "A" + W("apple", 20) + W("i", 12) + "\n",
       {"Error 3 deleting item dict word " + W("apple", 20), "Error 3 Writing Database"}},
  };
  for (const auto& c : cases) {
    auto t = c.make();
    EXPECT_EQ(ImportSection(*t, c.number, c.version, {c.del, c.upd}), c.messages) << c.messages[0];
  }
}
