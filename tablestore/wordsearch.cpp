/*
 * Finds items from typed text, first as an item number and then through the words of the item
 * dictionary. WordPhase gathers the words, takes the candidates of the one with the lowest count
 * and tests them against the others. Search looks up each number it reports in the item table,
 * while MatchingItemNumbers returns the numbers alone. The constructor's open flags decide which
 * of these steps can run.
 */
#include "wordsearch.h"

#include <set>
#include <string>
#include <vector>

namespace wordsearch {
namespace {

constexpr int kWordWidth = 20;
constexpr int kItemWidth = 12;

// Cuts as well as pads, so words and numbers are compared and looked up at one fixed width.
CString Padded(const CString& text, int width) {
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

CString Trimmed(CString s) { return s.Trim(); }

// The comma-separated numbers of an inline list, blanks aside, empty ones
// left out.
std::vector<CString> ListNumbers(const CString& list) {
  std::vector<CString> out;
  int start = 0;
  // A trailing comma or an empty list costs one more round with an empty number, which is dropped:
  // "A,,B," gives A and B.
  while (start <= list.GetLength()) {
    int comma = list.Find(',', start);
    if (comma < 0) comma = list.GetLength();
    CString number = Trimmed(list.Mid(start, comma - start));
    if (!number.IsEmpty()) out.push_back(number);
    start = comma + 1;
  }
  return out;
}

}  // namespace

// Compares whole numbers regardless of case, so 12 is not found in a list that holds only 123.
bool ListHolds(const CString& list, const CString& itemNumber) {
  const CString wanted = Trimmed(itemNumber).MakeUpper();
  if (wanted.IsEmpty()) return false;
  for (const CString& n : ListNumbers(list))
    if (CString(n).MakeUpper() == wanted) return true;
  return false;
}

CItemWordSearch::CItemWordSearch(Policy policy) : m_policy(policy) {
  m_itemsOpen = m_items.Open() == 0;
  m_dictOpen = m_dict.Open() == 0;
  m_lookupOpen = m_lookup.Open() == 0;
}

std::vector<CString> CItemWordSearch::MatchingItemNumbers(const CString& text, const Events& events) {
  std::vector<CString> matches;
  WordPhase(text, events, [&](const CString& number) { matches.push_back(number); });
  return matches;
}

void CItemWordSearch::WordPhase(const CString& text, const Events& events,
                                const std::function<void(const CString&)>& match) {
  if (!m_dictOpen) return;

  // The words, last first. A word taken is seen: a word that stands for one
  // seen already is kept as it is, so that no chain is followed twice.
  CString rest = Trimmed(text);
  std::set<std::string> seen;
  std::vector<CItemDict> kept;
  int best = -1;
  std::int64_t lowest = m_policy.firstLowestCount;
  while (!rest.IsEmpty()) {
    const int blank = rest.ReverseFind(' ');
    CString word = blank >= 0 ? rest.Mid(blank + 1) : rest;
    rest = blank >= 0 ? rest.Left(blank) : CString();
    // Without this, two blanks between words would yield an empty word in the next round.
    rest.TrimRight();
    word = Padded(word, kWordWidth).MakeUpper();
    seen.insert(word.str());

    CItemDict entry;
    // Words kept so far still count: if XYZ is unknown, "FRESH XYZ CHICK" searches for CHICK
    // alone.
    if (m_dict.FindWordByPrefix(entry, word) != 0) break;
    // The full dictionary word is noted beside the typed beginning, since references name full
    // words.
    seen.insert(Padded(Trimmed(entry.Word), kWordWidth).str());
    const CString refersTo = Trimmed(entry.Word2);
    if (!refersTo.IsEmpty() && !seen.count(Padded(refersTo, kWordWidth).str())) {
      // Added at the end, so it is the next word taken.
      rest = rest.IsEmpty() ? refersTo : rest + " " + refersTo;
      continue;
    }
    // A word without items is passed over; if kept, it could rule out every candidate.
    if (entry.Number40 == 0) continue;
    kept.push_back(std::move(entry));
    // On equal counts the word taken first, the later one in the text, stays the rarest.
    if (kept.back().Number40 < lowest) {
      lowest = kept.back().Number40;
      best = static_cast<int>(kept.size()) - 1;
    }
  }
  if (best < 0) return;

  // The rarest word's items.
  const CItemDict& rarest = kept[static_cast<size_t>(best)];
  std::vector<CString> candidates;
  if (!rarest.Text44.IsEmpty()) {
    candidates = ListNumbers(rarest.Text44);
  } else if (m_lookupOpen) {
    const CString word = Trimmed(rarest.Word);
    CItemLookup filing;
    // The walk runs on into the next word's entries, so it stops when the word changes.
    for (int s = m_lookup.GetFirstForWord(filing, rarest.Word); s == 0 && Trimmed(filing.Word) == word;
         s = m_lookup.GetNextRecord(filing))
      candidates.push_back(filing.ItemNumber);
  }
  if (events.candidates) events.candidates(static_cast<int>(candidates.size()));

  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (events.testing) events.testing();
    const CString number = Padded(*it, kItemWidth);
    bool carried = true;
    // Stops at the first word that lacks the item; the rarest is skipped because the candidates
    // come from it.
    for (size_t k = 0; carried && k < kept.size(); ++k) {
      if (static_cast<int>(k) == best) continue;
      const CItemDict& other = kept[k];
      carried = !other.Text44.IsEmpty() ? ListHolds(other.Text44, number)
                                        : m_lookupOpen && m_lookup.EntryExists(other.Word, number) == 0;
    }
    if (carried) match(number);
  }
}

void CItemWordSearch::Search(const CString& text, const Events& events) {
  CItem item;
  // One CItem serves every hit, so the reference given to events.found holds that item only until
  // the next lookup. An item typed by number may be reported again as a candidate.
  auto found = [&](const CString& number) {
    if (m_itemsOpen && m_items.GetRecord(item, Padded(number, kItemWidth)) == 0 && events.found) events.found(item);
  };
  found(text);
  WordPhase(text, events, found);
}

}  // namespace wordsearch
