/*
 * Splits the recipients read from ID.DB into two name-sorted lists by a comma-separated
 * destination text, moves entries between them, and builds the text again from the chosen side.
 * Load has to run before Init, because list entries refer to recipients by their position and
 * another Load would make those positions stale. A selection on one side clears the other, and the
 * enabled flags follow the selected side. The destination text changes only in Init and Ok, so a
 * dialog left without OK keeps the text it opened with.
 */
#include "destsel.h"

#include <algorithm>

namespace mail {

bool IsChosen(const CString& destinations, const CString& id) {
  if (destinations.IsEmpty()) return false;
  const std::string& d = destinations.str();
  const std::string& i = id.str();
  if (d == i) return true;
  // The comma test stops an id from matching the start of a longer one: "AB" is not chosen by
  // "ABC,D", since d[2] is 'C'. The size test comes first so that d[i.size()] exists.
  if (d.size() > i.size() && d.compare(0, i.size(), i) == 0 && d[i.size()] == ',') return true;
  const std::string last = "," + i;
  if (d.size() >= last.size() && d.compare(d.size() - last.size(), last.size(), last) == 0) return true;
  return d.find("," + i + ",") != std::string::npos;
}

void CDestinationSelectionModel::Load() {
  m_recipients.clear();
  CIdDB db;
  if (db.Open() != 0) return;
  CId id;
  for (int status = db.GetFirstRecord(id); status == 0; status = db.GetNextRecord(id)) m_recipients.push_back(id);
  db.Close();
}

int CDestinationSelectionModel::Insert(std::vector<Entry>& list, const Entry& e) {
  // Both lists are sorted by name.
  auto at = std::upper_bound(list.begin(), list.end(), e,
                             [](const Entry& a, const Entry& b) { return a.name.str() < b.name.str(); });
  // Taken before the insertion, which can invalidate the iterator. An entry whose name equals
  // others goes after them.
  const auto row = at - list.begin();
  list.insert(at, e);
  return static_cast<int>(row);
}

void CDestinationSelectionModel::Init(const CString& destinations) {
  m_destinations = destinations;
  m_available.clear();
  m_chosen.clear();
  m_availableSel = m_chosenSel = -1;
  m_addEnabled = m_removeEnabled = false;
  for (size_t n = 0; n < m_recipients.size(); ++n) {
    const Entry e{m_recipients[n].Name, static_cast<int>(n)};
    Insert(IsChosen(destinations, m_recipients[n].Id) ? m_chosen : m_available, e);
  }
}

void CDestinationSelectionModel::SelectAvailable(int row) {
  m_availableSel = row;
  m_chosenSel = -1;
  m_addEnabled = true;
  m_removeEnabled = false;
}

void CDestinationSelectionModel::SelectChosen(int row) {
  m_chosenSel = row;
  m_availableSel = -1;
  m_addEnabled = false;
  m_removeEnabled = true;
}

void CDestinationSelectionModel::Add() {
  if (m_availableSel < 0 || m_availableSel >= static_cast<int>(m_available.size())) return;
  const Entry e = m_available[static_cast<size_t>(m_availableSel)];
  m_available.erase(m_available.begin() + m_availableSel);
  m_chosenSel = Insert(m_chosen, e);
  m_availableSel = -1;
  m_addEnabled = false;
  m_removeEnabled = true;
}

void CDestinationSelectionModel::Remove() {
  if (m_chosenSel < 0 || m_chosenSel >= static_cast<int>(m_chosen.size())) return;
  const Entry e = m_chosen[static_cast<size_t>(m_chosenSel)];
  m_chosen.erase(m_chosen.begin() + m_chosenSel);
  m_availableSel = Insert(m_available, e);
  m_chosenSel = -1;
  m_addEnabled = true;
  m_removeEnabled = false;
}

// Only entries of m_chosen are written, so an id in the opening text that matched no recipient is
// dropped; an empty list gives an empty text.
void CDestinationSelectionModel::Ok() {
  CString text;
  for (size_t n = 0; n < m_chosen.size(); ++n) {
    if (n > 0) text += ",";
    text += m_recipients[static_cast<size_t>(m_chosen[n].recipient)].Id;
  }
  m_destinations = text;
}

}  // namespace mail
