// Type-ahead search in a list: letters typed one after another make a text
// that selects the first row holding it; F3 finds the next such row. The
// list's own find rule says which rows hold a text.
#pragma once

#include <functional>

#include "cstring.h"

namespace framework {

// Finds the next row after `after` (-1: from the top) that holds the text;
// false when none. Whether it wraps to the top is the list's rule.
using FindRowFn = std::function<bool(const CString& text, int after, int& row)>;

class CTypeAhead {
 public:
  enum class Result { Found, Miss };
  // A letter (upper-cased) or blank appended; searched from the top. On a
  // miss the old text stays.
  Result Key(char c, const FindRowFn& find, int& row);
  // F3: the text again from the row after the selected one.
  Result Repeat(int selected, const FindRowFn& find, int& row) const;
  void Clear() { m_text.Empty(); }
  const CString& Text() const { return m_text; }

 private:
  CString m_text;
};

// A find rule over `count` rows: the first row after `after` down to the
// end that `holds` the text, then, when `after` is past the first row, the
// rows from the top up to `after` (the row itself not again).
bool FindRowWrapping(int count, const std::function<bool(int row, const CString& text)>& holds, const CString& text,
                     int after, int& row);

}  // namespace framework
