// The upper-case edits of the header and ship-to dialogs.
#pragma once

#include <QPlainTextEdit>

#include "cstring.h"

class QLineEdit;

namespace vitrel {
// Makes what is typed into the edit upper case.
void ForceUpper(QLineEdit* edit);
}  // namespace vitrel

// A multi-line upper-case edit whose text keeps its line breaks as CR LF,
// `lines` high, holding at most `limit` characters (a line break counting as
// the two of CR LF); Enter inserts a line break.
class CUpperTextEdit : public QPlainTextEdit {
 public:
  CUpperTextEdit(int limit, int lines, QWidget* parent);
  CString Text() const;
  void SetText(const CString& text);

 private:
  void Changed();
  int m_limit;
  bool m_busy = false;
};
