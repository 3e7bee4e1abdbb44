/*
 * The quantity cell laid over a row of the view. Keys, arrow clicks and focus changes go to the
 * cell model, which answers with an effect; Apply turns that into text, selection, beep, message
 * and a report to the view. Keys that move between rows are handed to the view instead.
 */
#include "myedit.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <tuple>

#include "beep.h"
#include "genview.h"
#include "msgbox.h"

CMyEdit::CMyEdit(CGenView* view, const QRect& rect, int row, int quantity, bool editable, int maximum)
    : QLineEdit(view->viewport()), m_view(view), m_model(row, quantity, editable, maximum) {
  setObjectName(QStringLiteral("qty%1").arg(kId));
  setGeometry(rect);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setMaxLength(CQuantityCellModel::kMaxLength);
  setFont(view->RowFont());
  // The arrows have to exist before PlaceArrows and EnableSpin use them. The final show() is
  // needed because a child added to a visible parent stays hidden until shown.
  std::tie(m_up, m_down) = MakeSpinArrows(this);
  connect(m_up, &QToolButton::clicked, this, [this] { OnSpin(+1); });
  connect(m_down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
  PlaceArrows();
  ShowText();
  EnableSpin(editable);
  show();
}

std::pair<QToolButton*, QToolButton*> CMyEdit::MakeSpinArrows(QLineEdit* edit) {
  auto* up = new QToolButton(edit);
  auto* down = new QToolButton(edit);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    // Without focus of their own, the arrows do not pull it from the edit box when clicked, so a
    // click does not set off focusOutEvent.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(false);  // each press steps once, however long held
    b->setCursor(Qt::ArrowCursor);
  }
  return {up, down};
}

void CMyEdit::PlaceSpinArrows(QLineEdit* edit, QToolButton* up, QToolButton* down) {
  // A cell 22 high gets arrows 13 wide and 10 high, one starting at 1 and the other at 11. The
  // right text margin equals their width, so the digits do not run under them.
  const int w = std::max(10, edit->height() / 2 + 2);
  const int h = edit->height() / 2;
  up->setGeometry(edit->width() - w - 1, 1, w, h - 1);
  down->setGeometry(edit->width() - w - 1, h, w, edit->height() - h - 1);
  edit->setTextMargins(0, 0, w, 0);
}

void CMyEdit::PlaceArrows() { PlaceSpinArrows(this, m_up, m_down); }

void CMyEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  PlaceArrows();
}

void CMyEdit::ShowText() { setText(QString::fromLatin1(m_model.Text().c_str())); }

void CMyEdit::SetRow(int row, int quantity, int maximum) {
  // Moves the cell to another row without going through Apply, so the view gets no quantity report
  // for it.
  m_model.SetRow(row, quantity, maximum);
  ShowText();
  setModified(false);
}

void CMyEdit::EnableSpin(bool editable) {
  m_model.EnableSpin(editable);
  // The arrows stay visible, disabled, on a row that may not change.
  m_up->setEnabled(editable);
  m_down->setEnabled(editable);
}

void CMyEdit::Apply(const CQuantityCellModel::Effect& e) {
  // The text is set first because setText drops the selection that selectAll then makes.
  ShowText();
  if (e.selectAll) selectAll();
  if (e.beep) framework::Beep();
  if (e.maximumMessage)
    msgbox::Show(CString::Formatted("Maximum quantity is %d", m_model.Maximum()), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
  if (e.report) m_view->SetRowQuantity(m_model.Row(), e.quantity);
}

void CMyEdit::OnSpin(int delta) {
  // Taking the focus runs focusInEvent, which selects this row in the view before the step is
  // reported.
  setFocus();
  Apply(m_model.Spin(delta));
}

bool CMyEdit::event(QEvent* e) {
  // Tab is caught here because QWidget::event would use it to move the focus before keyPressEvent
  // saw it.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      m_view->ShowPriceBook();
      return true;
    }
  }
  return QLineEdit::event(e);
}

bool CMyEdit::NavigationKey(CGenView* view, int key) {
  CGenDoc* doc = view->GetDocument();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter moves down only when the view opened no row editor.
      if (!view->EditRow()) view->LineDown();
      return true;
    case Qt::Key_Escape:
      if (doc) doc->CloseCurrent();
      return true;
    case Qt::Key_PageUp: view->PageUp(); return true;
    case Qt::Key_PageDown: view->PageDown(); return true;
    // With 40 lines End goes to row 39; with none it asks for row -1.
    case Qt::Key_End: view->GoToRow((doc ? doc->GetLineCount() : 0) - 1); return true;
    case Qt::Key_Home: view->GoToRow(0); return true;
    case Qt::Key_Up: view->LineUp(); return true;
    case Qt::Key_Down: view->LineDown(); return true;
    default: return false;
  }
}

void CMyEdit::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  // Row movement comes first, so these keys never reach the edit box. Left and Right then step the
  // quantity by one instead of moving the cursor.
  if (NavigationKey(m_view, key)) return;
  switch (key) {
    case Qt::Key_Left: Apply(m_model.Step(-1)); return;
    case Qt::Key_Right: Apply(m_model.Step(+1)); return;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space) {
    // Letters go to the view's type-ahead search; the character itself is
    // then handled as any other.
    m_view->TypeAheadKey(key, e->isAutoRepeat() ? 2 : 1, e->modifiers());
  }
  QString text = e->text();
  if (text.size() != 1) {  // no character: the edit box's own keys
    QLineEdit::keyPressEvent(e);
    return;
  }
  char ch = static_cast<char>(text.at(0).toLatin1());
  CQuantityCellModel::Effect before;
  // A dropped character ends here with the text unchanged. In the other two cases the cell already
  // shows the new text, set by the model or by the edit box, when AfterChar looks at it.
  switch (m_model.BeforeChar(ch, before)) {
    case CQuantityCellModel::CharAction::Drop:
      if (before.beep) framework::Beep();
      return;
    case CQuantityCellModel::CharAction::Handled:
      Apply(before);
      break;
    case CQuantityCellModel::CharAction::PassToEdit:
      QLineEdit::keyPressEvent(e);
      break;
  }
  // this->text() is the cell's content; the local text holds only the typed character.
  Apply(m_model.AfterChar(text.isEmpty() ? std::string() : this->text().toStdString()));
}

void CMyEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // The row is selected before the text, since a SetRow by the view in between would drop the
  // selection. With all of it selected, the next digit replaces the old quantity.
  m_view->SelectRow(m_model.Row());
  selectAll();
}

void CMyEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Leaving the cell can still change or report the quantity, as the model decides.
  Apply(m_model.FocusOut());
}
