// What the user typed into an ingredient's item cell turned into items: the
// text as an item number first, then the items carrying every typed word
// (the table store's word search, with the menu costing program's policy).
#pragma once

#include <vector>

#include "cstring.h"

class CItem;

struct CItemSearchResult {
  CString item;  // the item number as ITEM.DB holds it
  CString description;
  CString units;  // the three unit codes, each 3 wide, with a blank between
};

// "AAA BBB CCC": each unit blank padded to 3 characters.
CString UnitsText(const CItem& item);

class CItemSearch {
 public:
  // Fills the results from the tables of the current directory; answers
  // their count. An item found both as a number and by its words is there
  // twice.
  int Search(const CString& text);

  int GetCount() const { return static_cast<int>(m_results.size()); }
  // Empty for an index beyond the count.
  CString GetItem(int index) const;
  CString GetDescription(int index) const;
  CString GetUnits(int index) const;
  // The first three characters of the units text.
  CString GetFirstUnit(int index) const;
  const std::vector<CItemSearchResult>& Results() const { return m_results; }

 private:
  std::vector<CItemSearchResult> m_results;
};
