#include "itemsearch.h"

#include "item.h"
#include "wordsearch.h"

namespace {

CString Padded(const CString& text, int width) {
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

}  // namespace

CString UnitsText(const CItem& item) {
  return Padded(item.Units[0], 3) + " " + Padded(item.Units[1], 3) + " " + Padded(item.Units[2], 3);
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
