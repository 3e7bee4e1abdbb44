// The item search by words over a small dictionary, as the price book and
// the menu costing program run it: which words count, where the candidates
// come from, and the two programs' policies; the item walks of ITEM.DB the
// price book's fills use.
#include "wordsearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testdb.h"

namespace {

using wordsearch::CItemWordSearch;
using wordsearch::Policy;

class WordSearch : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* n : {"I1", "I2", "I3", "I4", "I5", "I12"}) AddItem(n, "POULT");
    // The host sends words and item numbers blank-padded.
    Word("BREAST", 3, "", {"I1", "I2", "I5"});
    Word("CHICKEN", 2, "", {"I1", "I3"});
    Word("TENDER", 2, "", {}, "I1, I3");
    Word("FROZEN", 9, "", {}, "I12,I3");
    Word("WING", 1, "WING", {}, "I4");        // refers to itself
    Word("PULLET", 1, "HEN", {}, "I1");       // PULLET and HEN refer to each other
    Word("HEN", 1, "PULLET", {}, "I5");
    Word("CHIX", 0, "CHICKEN", {});           // stands for CHICKEN
    Word("NONE", 0, "", {});
    Word("BULK", 0x80000, "", {"I1", "I2"});  // too common for the menu costing program
    Word("MIX", 0x80000, "", {"I1"});
    Word("ABCDEFGHIJKLMNOPQRST", 1, "", {}, "I2");  // a word of the full 20 characters
  }
  static void AddItem(const char* number, const char* category) {
    CItemDB items;
    if (items.Open() != 0) {
      ASSERT_EQ(items.CreateTable("ITEM.DB"), 0);
    }
    CItem i;
    i.ItemNumber = W(number, 12);
    i.Category = category;
    i.Description = number;
    ASSERT_EQ(items.InsertRecord(i), 0);
  }
  static void Word(const char* word, int count, const char* refersTo, std::vector<const char*> filed,
                   const char* inlineList = "") {
    CItemDictDB dict;
    if (dict.Open() != 0) {
      ASSERT_EQ(dict.CreateTable("ITEMDICT.DB"), 0);
    }
    CItemDict d;
    d.Word = W(word, 20);
    d.Word2 = W(refersTo, 20);
    d.Number40 = count;
    d.Text44 = inlineList;
    ASSERT_EQ(dict.InsertRecord(d), 0);
    CItemLookupDB lookup;
    if (lookup.Open() != 0) {
      ASSERT_EQ(lookup.CreateTable("ITEMLKUP.DB"), 0);
    }
    for (const char* item : filed) {
      CItemLookup l;
      l.Word = W(word, 20);
      l.ItemNumber = W(item, 12);
      ASSERT_EQ(lookup.InsertRecord(l), 0);
    }
  }
  static std::string Found(const char* text, Policy policy = Policy::PriceBook()) {
    CItemWordSearch search(policy);
    std::string out;
    wordsearch::Events events;
    events.found = [&](const CItem& item) {
      if (!out.empty()) out += ' ';
      out += CString(item.ItemNumber).TrimRight().str();
    };
    search.Search(text, events);
    return out;
  }
};

}  // namespace

// The words are taken from the last; each is the first dictionary word it
// begins with; the rarest word gives the candidates (last first) and the
// others must carry them, from ITEMLKUP.DB or their inline list. A word the
// dictionary does not know ends the taking of words: typed first, the
// others still count; typed last, no word counts.
TEST_F(WordSearch, WordsCandidatesAndTheirChecks) {
  struct Case {
    const char* text;
    const char* found;
  };
  const Case cases[] = {
      {"CHICK BREAST", "I1"},         // CHICKEN is the rarer; BREAST carries I1 only
      {"chick breast", "I1"},         // typed in lower case
      {"  CHICKEN   BREAST  ", "I1"},  // blanks around and between the words
      {"XYZZY CHICKEN", "I3 I1"},     // XYZZY is not looked at
      {"CHICKEN XYZZY", ""},          // XYZZY ends the search before CHICKEN
      {"CHICKEN", "I3 I1"},
      {"CHICKEN TENDER", "I3 I1"},    // TENDER's inline list gives the candidates
      {"BREAST TENDER", "I1"},
      {"CHICKEN FROZEN", "I3"},       // FROZEN lists I12, which is not I1
      {"CHIX BREAST", "I1"},          // CHIX stands for CHICKEN
      {"NONE CHICKEN", "I3 I1"},      // a word of no items is not kept
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "I2"},  // typed words are cut to 20
      {"I3", "I3"},                   // an item number, no dictionary word
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.text), c.found) << c.text;
}

// A word that refers to itself is an ordinary word; words that refer to
// each other end where the chain comes back to a word searched already,
// which counts as it is (the menu costing program looped for ever there).
TEST_F(WordSearch, ReferToChainsEndAtAWordSearchedAlready) {
  for (Policy policy : {Policy::PriceBook(), Policy::Recipe()}) {
    EXPECT_EQ(Found("WING", policy), "I4");
    EXPECT_EQ(Found("WIN", policy), "I4");
    EXPECT_EQ(Found("PULLET", policy), "I5");  // PULLET brings HEN, which leads back
    EXPECT_EQ(Found("HEN", policy), "I1");
    EXPECT_EQ(Found("HEN PULLET", policy), "I5");  // PULLET stands for HEN
  }
}

// The menu costing program starts its lowest count at 0x7FFFF: words that
// count more items are checked but never give the candidates.
TEST_F(WordSearch, RecipeNeverTakesItsCandidatesFromAWordOfTooManyItems) {
  EXPECT_EQ(Found("BULK MIX"), "I1");
  EXPECT_EQ(Found("BULK MIX", Policy::Recipe()), "");
  EXPECT_EQ(Found("BULK BREAST", Policy::Recipe()), "I2 I1");
}

// Without ITEMLKUP.DB the filed words give no candidates and confirm none;
// without ITEMDICT.DB only the item number is found; without ITEM.DB
// nothing.
TEST_F(WordSearch, MissingTablesTakeTheirPartOut) {
  ASSERT_EQ(RecMgrDeleteFile("ITEMLKUP.DB"), 0);
  EXPECT_EQ(Found("CHICKEN"), "");
  EXPECT_EQ(Found("TENDER"), "I3 I1");
  EXPECT_EQ(Found("BREAST TENDER"), "");
  ASSERT_EQ(RecMgrDeleteFile("ITEMDICT.DB"), 0);
  EXPECT_EQ(Found("I2"), "I2");
  EXPECT_EQ(Found("TENDER"), "");
  ASSERT_EQ(RecMgrDeleteFile("ITEM.DB"), 0);
  EXPECT_EQ(Found("I2"), "");
}

// An inline list holds an item as one of its numbers, not as a part of one.
TEST(WordSearchList, ListHoldsWholeNumbersOnly) {
  EXPECT_TRUE(wordsearch::ListHolds("I12, I3", "I3          "));
  EXPECT_TRUE(wordsearch::ListHolds("I12,I3", "i12"));
  EXPECT_FALSE(wordsearch::ListHolds("I12,I3", "I1"));
  EXPECT_FALSE(wordsearch::ListHolds("I12,,", ""));
}

// The price book's walks: a category's items from its first along key 1,
// the new items from a creation date along key 2, and a category's count of
// listed items.
TEST_F(WordSearch, CategoryAndCreationDateWalks) {
  auto add = [](const char* number, const char* category, const char* created, bool listed) {
    CItemDB items;
    ASSERT_EQ(items.Open(), 0);
    CItem i;
    i.ItemNumber = W(number, 12);
    i.Category = category;
    i.Key20 = created;
    i.Flag171 = listed;
    ASSERT_EQ(items.InsertRecord(i), 0);
  };
  add("D2", "DAIRY", "2026/12/20", true);
  add("D1", "DAIRY", "2026/12/27", true);
  add("D3", "DAIRY", "2026/11/01", false);
  add("M1", "MEAT ", "2026/12/21", true);
  CItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CItem item;
  std::string walked;
  for (int s = items.FindFirstInCategory(item, "dairy"); s == 0 && CString(item.Category) == "DAIRY";
       s = items.GetNextItem(item))
    walked += CString(item.ItemNumber).TrimRight().str() + " ";
  EXPECT_EQ(walked, "D1 D2 D3 ");
  EXPECT_EQ(items.CountCategoryItems("DAIRY"), 2);
  EXPECT_EQ(items.CountCategoryItems("MEAT "), 1);
  EXPECT_EQ(items.FindFirstInCategory(item, "MEAT"), 0);
  EXPECT_EQ(items.FindFirstInCategory(item, "DELI"), kStatusKeyNotFound);  // MEAT comes next
  EXPECT_EQ(items.FindFirstInCategory(item, "ZZZ"), kStatusKeyNotFound);   // past the last
  EXPECT_EQ(items.CountCategoryItems("ZZZ"), 0);

  walked.clear();
  for (int s = items.FindFirstSince(item, "2026/12/21"); s == 0; s = items.GetNextItem(item))
    walked += CString(item.ItemNumber).TrimRight().str() + " ";
  EXPECT_EQ(walked, "M1 D1 ");
  EXPECT_EQ(items.FindFirstSince(item, "2026/12/28"), kStatusEndOfFile);
}
