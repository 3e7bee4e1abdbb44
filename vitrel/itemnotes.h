// The rules of the item notes window ("Item Notes"): the heading and the
// free text the host sends with an item.
#pragma once

#include "cstring.h"

class CItemNotesModel {
 public:
  // An item that cannot be read leaves both texts empty.
  explicit CItemNotesModel(const CString& itemNo);
  const CString& Heading() const { return m_heading; }
  const CString& Notes() const { return m_notes; }

 private:
  CString m_heading, m_notes;
};
