/*
 * Runs the word search over the typed text and keeps a row of texts for each item it reports,
 * which the getters then answer by index until the next Search clears them.
 */
#include "itemsearch.h"

#include "item.h"
#include "menucost.h"
#include "wordsearch.h"

CString UnitsText(const CItem& item) {
  // Cut before it is padded, so a longer code cannot shift the next one: the three start at 0, 4
  // and 8.
  auto unit = [&item](int i) { return PadBlanksTo(item.Units[i].Left(3), 3); };
  return unit(0) + " " + unit(1) + " " + unit(2);
}

int CItemSearch::Search(const CString& text) {
  m_results.clear();
  wordsearch::CItemWordSearch search(wordsearch::Policy::Recipe());
  wordsearch::Events events;
  events.found = [this](const CItem& item) {
    m_results.push_back({item.ItemNumber, item.Description, UnitsText(item)});
  };
  search.Search(text, events);
  return GetCount();
}

CString CItemSearch::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? m_results[static_cast<size_t>(index)].item : CString();
}

CString CItemSearch::GetDescription(int index) const {
  return index >= 0 && index < GetCount() ? m_results[static_cast<size_t>(index)].description : CString();
}

CString CItemSearch::GetUnits(int index) const {
  return index >= 0 && index < GetCount() ? m_results[static_cast<size_t>(index)].units : CString();
}

CString CItemSearch::GetFirstUnit(int index) const { return GetUnits(index).Left(3); }
