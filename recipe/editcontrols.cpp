/*
 * Connects two Qt widgets to rule objects that know nothing of Qt. Each passes the user's input
 * and the current selection to its model, then writes the model's text and selection back to the
 * line edit. The combo box lets the line edit apply the key first and completes afterwards, while
 * the amount box keeps editing keys from QLineEdit and lets its model make the change.
 */
#include "editcontrols.h"

#include <QKeyEvent>
#include <QLocale>

// ---- CComboBoxAuto ----------------------------------------------------------------

CComboBoxAuto::CComboBoxAuto(QWidget* parent) : QComboBox(parent) {
  // Has to come first: the line edit used below exists only once the box is editable, and Qt gives
  // it a completer of its own at that point.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);  // the box completes by its own rule
  lineEdit()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, &CComboBoxAuto::OnEdited);
}

// Sees the key before the line edit does, so the completion flag is already right when textEdited
// arrives. The event is passed on, not consumed.
bool CComboBoxAuto::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lineEdit() && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    m_completion.KeyPressed(key == Qt::Key_Delete || key == Qt::Key_Backspace);
  }
  return QComboBox::eventFilter(watched, e);
}

void CComboBoxAuto::OnEdited(const QString& text) {
  std::vector<CString> entries;
  for (int i = 0; i < count(); ++i) entries.push_back(CString::FromQString(itemText(i)));
  QLineEdit* edit = lineEdit();
  const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const int end = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
  const std::optional<CComboCompletion::Edit> shown =
      m_completion.EditChanged(entries, CString::FromQString(text), start, end);
  if (!shown) return;
  // Keeps the line edit from signalling the changes made here. The selection comes last because
  // setText drops it: "so" completed to "Soup" selects 2 to 4, and the next letter typed replaces
  // "up".
  const QSignalBlocker quiet(edit);
  if (shown->entry >= 0) setCurrentIndex(shown->entry);
  edit->setText(shown->text.ToQString());
  if (shown->selEnd > shown->selStart)
    edit->setSelection(shown->selStart, shown->selEnd - shown->selStart);
  else
    edit->setCursorPosition(shown->selEnd);
}

// ---- CFloatEdit -------------------------------------------------------------------

namespace {
// Gives '\0' when the locale has no such separator or it converts to nothing; LocaleModel turns
// that into an empty string.
char LocaleSeparator(const QString& s) {
  if (s.isEmpty()) return '\0';
  // A blank of any kind (a narrow no-break space among them) is a blank.
  if (s.at(0).isSpace()) return ' ';
  const CString c = CString::FromQString(s.left(1));
  return c.IsEmpty() ? '\0' : c[0];
}

CFloatEditModel LocaleModel() {
  const QLocale locale = QLocale::system();
  char decimal = '.', thousands = ',';
  const char d = LocaleSeparator(locale.decimalPoint());
  const char t = LocaleSeparator(locale.groupSeparator());
  CFloatEditModel::LocaleSeparators(d ? CString(d) : CString(), t ? CString(t) : CString(), decimal, thousands);
  return CFloatEditModel(thousands, decimal);
}
}  // namespace

CFloatEdit::CFloatEdit(QWidget* parent) : QLineEdit(parent), m_model(LocaleModel()) {
  setContextMenuPolicy(Qt::NoContextMenu);  // a right click does nothing
  setAcceptDrops(false);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Show();
}

// Does not emit valueEdited, which comes only from key presses, so a handler may call this without
// being called again.
void CFloatEdit::SetValue(double value) {
  m_model.SetValue(value);
  Show();
}

void CFloatEdit::SetDecimals(int count) {
  m_model.SetDecimals(count);
  Show();
}

// The model is the source of the text; setText moves the caret to the end, so the selection or
// caret is set after it.
void CFloatEdit::Show() {
  setText(m_model.Text().ToQString());
  if (m_model.SelEnd() > m_model.SelStart())
    setSelection(m_model.SelStart(), m_model.SelEnd() - m_model.SelStart());
  else
    setCursorPosition(m_model.Caret());
}

void CFloatEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      QLineEdit::keyPressEvent(e);  // the caret and selection move as usual
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      e->ignore();  // the dialog's
      return;
    case Qt::Key_Insert: return;
    default: break;
  }
  // Arrow keys and the mouse move the caret in the widget alone, so the model must be given the
  // position before it edits.
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
  m_model.SetSelection(start, end);
  const double before = m_model.GetValue();
  const CString textBefore = m_model.Text();
  if (e->key() == Qt::Key_Delete) {
    m_model.DeleteKey();
  } else if (e->key() == Qt::Key_Backspace) {
    m_model.Char('\b');
  } else {
    const CString typed = CString::FromQString(e->text());
    // Keys that give no single character, and Ctrl combinations, stop here without reaching
    // QLineEdit, so Ctrl+V pastes nothing through this handler.
    if (typed.GetLength() != 1 || (e->modifiers() & Qt::ControlModifier)) return;  // ignored
    m_model.Char(typed[0]);
  }
  Show();
  if (m_model.Text() != textBefore || m_model.GetValue() != before) emit valueEdited(m_model.GetValue());
}
