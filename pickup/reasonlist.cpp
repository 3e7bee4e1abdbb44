/*
 * Loads the pickup reasons into a list sorted without regard to case and looks texts up in it.
 */
#include "reasonlist.h"

#include <algorithm>

#include "reason.h"

namespace pickup {

void CReasonList::Load() {
  m_entries.clear();
  CReasonDB db;
  if (db.Open() != 0) return;
  CReason r;
  for (int status = db.GetFirstReason(r); status == 0; status = db.GetNextReason(r))
    if (r.Flags[kPickupFlag]) m_entries.push_back(r.ReasonCode + " - " + r.Description);
  // Entries equal but for case keep the table's order, which decides the one FindPrefix returns.
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}

int CReasonList::FindPrefix(const CString& text) const {
  const int n = text.GetLength();
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].Left(n).CompareNoCase(text) == 0) return static_cast<int>(i);
  return -1;
}

int CReasonList::IndexOf(const CString& text) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i] == text) return static_cast<int>(i);
  return -1;
}

CString ReasonCodeOf(const CString& text) { return text.Left(2); }

}  // namespace pickup
