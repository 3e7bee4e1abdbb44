/*
 * Grows a search text one character at a time, keeps it between calls for repeating, and leaves
 * row matching to the caller's find rule.
 */
#include "typeahead.h"

namespace framework {

CTypeAhead::Result CTypeAhead::Key(char c, const FindRowFn& find, int& row) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const CString text = m_text + c;
  int found = -1;
  if (find && find(text, -1, found) && found >= 0) {
    m_text = text;
    row = found;
    return Result::Found;
  }
  return Result::Miss;
}

CTypeAhead::Result CTypeAhead::Repeat(int selected, const FindRowFn& find, int& row) const {
  int found = -1;
  if (m_text.IsEmpty() || !find || !find(m_text, selected, found) || found < 0) return Result::Miss;
  row = found;
  return Result::Found;
}

bool FindRowWrapping(int count, const std::function<bool(int row, const CString& text)>& holds, const CString& text,
                     int after, int& row) {
  for (int i = after + 1; i < count; ++i)
    if (holds(i, text)) {
      row = i;
      return true;
    }
  // With count 5 and after 2 the rows tried are 3, 4, 0, 1; with after -1 the first loop covers
  // every row and this one runs none.
  for (int i = 0; i < after && i < count; ++i)
    if (holds(i, text)) {
      row = i;
      return true;
    }
  return false;
}

}  // namespace framework
