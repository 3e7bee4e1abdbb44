/*
 * Both edits turn the text to upper case on a change signal and then put the caret back, because
 * replacing the whole text moves it. ForceUpper listens to textEdited, which setText does not
 * emit; CUpperTextEdit listens to textChanged, which its own setPlainText does emit, so m_busy
 * stops the handler from running inside itself.
 */
#include "upperedit.h"

#include <QLineEdit>
#include <algorithm>

namespace vitrel {

void ForceUpper(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const QString up = t.toUpper();
    if (up == t) return;
    const int at = e->cursorPosition();
    e->setText(up);
    e->setCursorPosition(at);
  });
}

}  // namespace vitrel

CUpperTextEdit::CUpperTextEdit(int limit, int lines, QWidget* parent) : QPlainTextEdit(parent), m_limit(limit) {
  setTabChangesFocus(true);
  const QFontMetrics fm(font());
  setFixedHeight(fm.lineSpacing() * lines + 12);
  connect(this, &QPlainTextEdit::textChanged, this, &CUpperTextEdit::Changed);
}

CString CUpperTextEdit::Text() const {
  return CString::FromQString(toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

void CUpperTextEdit::SetText(const CString& text) {
  if (text == Text()) return;
  m_busy = true;
  setPlainText(text.ToQString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  m_busy = false;
}

void CUpperTextEdit::Changed() {
  if (m_busy) return;
  // A line break counts twice: with a limit of 10, "ABCD\nEFGHI" counts 11 and loses its "I".
  QString t = toPlainText().toUpper();
  while (t.size() + t.count('\n') > m_limit) t.chop(1);
  if (t == toPlainText()) return;
  QTextCursor c = textCursor();
  // The old caret may lie past the end of a text just cut.
  const int at = std::min<int>(c.position(), static_cast<int>(t.size()));
  m_busy = true;
  setPlainText(t);
  m_busy = false;
  c = textCursor();
  c.setPosition(at);
  setTextCursor(c);
}
