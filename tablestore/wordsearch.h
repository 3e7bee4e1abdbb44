// Finding items by what the user remembers of them: the text as an item
// number, and the items that carry every typed word according to the item
// dictionary (ITEMDICT.DB: each word with the number of items carrying it,
// their numbers inline or filed in ITEMLKUP.DB, or a word it stands for).
//
// The words are taken from the last to the first; each is the first
// dictionary word it begins with ("CHICK" finds CHICKEN). A word that
// stands for another brings that one in next, unless it was searched
// already: a chain of such words that leads back (A to B, B to A) ends
// there. The first typed word the dictionary does not know ends the taking
// of words. The candidates are the items of the rarest word kept, from the
// last to the first, and a candidate is found when every other word kept
// carries it too.
//
// The price book and the menu costing program search the same way; what
// differs is a Policy.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "catalogue.h"
#include "item.h"

namespace wordsearch {

struct Policy {
  // A word is the rarest only when it counts fewer items than every word
  // kept before it and fewer than this: the menu costing program starts
  // its lowest count at 0x7FFFF, so that no word counting more items
  // becomes the rarest.
  std::int64_t firstLowestCount = std::numeric_limits<std::int64_t>::max();

  static Policy PriceBook() { return {}; }
  static Policy Recipe() { return {0x7FFFF}; }
};

struct Events {
  // The number of candidates, once they are known (not called without
  // words).
  std::function<void(int count)> candidates;
  // Before each candidate is tested.
  std::function<void()> testing;
  // An item found: first the text as an item number, then each candidate
  // that every word carries, in the order tested.
  std::function<void(const CItem& item)> found;
};

class CItemWordSearch {
 public:
  // Opens ITEM.DB, ITEMDICT.DB and ITEMLKUP.DB of the current directory. A
  // table that cannot be opened takes its part out: without ITEM.DB nothing
  // is found, without ITEMDICT.DB no word, without ITEMLKUP.DB a word whose
  // items are not inline has no candidates and confirms none.
  explicit CItemWordSearch(Policy policy = Policy::PriceBook());

  void Search(const CString& text, const Events& events);

  // The word phase alone: the numbers of the candidates every word carries
  // (each cut or padded to 12), in the order tested.
  std::vector<CString> MatchingItemNumbers(const CString& text, const Events& events = {});

 private:
  // Calls `match` for each candidate every word carries, as it is tested.
  void WordPhase(const CString& text, const Events& events, const std::function<void(const CString&)>& match);

  Policy m_policy;
  CItemDB m_items;
  CItemDictDB m_dict;
  CItemLookupDB m_lookup;
  bool m_itemsOpen = false;
  bool m_dictOpen = false;
  bool m_lookupOpen = false;
};

// Whether a dictionary entry's inline list (item numbers separated by
// commas) holds the item: as one of its numbers, blanks aside.
bool ListHolds(const CString& list, const CString& itemNumber);

}  // namespace wordsearch
