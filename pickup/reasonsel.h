// The reason of one pickup line ("Select Pickup Reason") without its window:
// the line's item, a reason offered for pickups and a comment.
#pragma once

#include "changenotice.h"
#include "cstring.h"
#include "reasonlist.h"

namespace pickup {

class CReasonSelModel {
 public:
  static constexpr int kCommentMax = 40;

  CReasonSelModel(const CString& itemNumber, const CString& unit, const CString& description, const CString& reasonCode,
                  const CString& comment);
  // The dialog opens: the reasons, with the first that begins with the
  // line's code selected; when none does the line's code stays as it is.
  void Open();

  const CString& ItemText() const { return m_itemText; }
  const std::vector<CString>& Entries() const { return m_reasons.Entries(); }
  // The entry the reason text is, -1 when it is none of them.
  int SelectedEntry() const;
  CChangeNotice& Notice() { return m_notice; }

  // What the user edits: the reason text (an entry or typed) and the
  // comment.
  CString Reason, Comment;

  // OK: false (with the message) keeps the dialog open. On true Reason is
  // the two-character code and Description what followed "code - ".
  bool OnOK();
  const CString& Description() const { return m_description; }

 private:
  CString m_itemText;
  CString m_description;
  CReasonList m_reasons;
  CChangeNotice m_notice;
};

}  // namespace pickup
