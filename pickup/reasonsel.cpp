/*
 * Expands a line's reason code to its list entry on opening and cuts the text back to a code on
 * OK.
 */
#include "reasonsel.h"

#include "msgbox.h"

namespace pickup {

namespace {
CString TrimmedRight(CString s) { return s.TrimRight(' '); }
}  // namespace

// Item "A100        ", unit "CS " and "WINGS" give "A100 - CS : WINGS".
CReasonSelModel::CReasonSelModel(const CString& itemNumber, const CString& unit, const CString& description,
                                 const CString& reasonCode, const CString& comment)
    : Reason(reasonCode),
      Comment(comment),
      m_itemText(TrimmedRight(TrimmedRight(itemNumber) + " - " + unit) + " : " + description) {}

void CReasonSelModel::Open() {
  const auto notify = m_notice.Begin();
  m_reasons.Load();
  const int found = m_reasons.FindPrefix(Reason);
  if (found >= 0) Reason = m_reasons.Entries()[static_cast<size_t>(found)];
}

int CReasonSelModel::SelectedEntry() const { return m_reasons.IndexOf(Reason); }

bool CReasonSelModel::OnOK() {
  const auto notify = m_notice.Begin();
  if (Reason.IsEmpty()) {
    msgbox::Show(kReasonRequired, msgbox::Buttons::Ok, msgbox::Icon::Warning, kBoxTitle);
    return false;
  }
  // Skips the code and " - ": "DM - DAMAGED" gives "DAMAGED". This has to come before Reason is
  // cut to "DM".
  m_description = Reason.Mid(5);
  Reason = ReasonCodeOf(Reason);
  return true;
}

}  // namespace pickup
