#include "invcells.h"

#include <QKeyEvent>
#include <QToolButton>

#include "beep.h"
#include "inventorydoc.h"
#include "inventoryview.h"

namespace inventory {

CInvEditBox::CInvEditBox(CInventoryView* view, const QRect& rect, int row, int value)
    : CMyEdit(view, rect, row, value, true, 0), m_inventoryView(view) {}

void CInvEditBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    m_inventoryView->EnterFromCount(Row());
    return;
  }
  CMyEdit::keyPressEvent(e);
}

CWeightEditBox::CWeightEditBox(CInventoryView* view, const QRect& rect, int row, float weight, bool enabled)
    : QLineEdit(view->viewport()), m_view(view), m_model(row, weight, enabled) {
  setObjectName(QStringLiteral("weight%1").arg(kId));
  setGeometry(rect);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setMaxLength(CWeightCellModel::kMaxLength);
  setFont(view->RowFont());
  m_up = new QToolButton(this);
  m_down = new QToolButton(this);
  m_up->setArrowType(Qt::UpArrow);
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {m_up, m_down}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(false);
    b->setCursor(Qt::ArrowCursor);
  }
  connect(m_up, &QToolButton::clicked, this, [this] { OnSpin(+1); });
  connect(m_down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
  ShowText();
  setEnabled(enabled);
  setVisible(enabled);
}

void CWeightEditBox::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  const int w = std::max(10, height() / 2 + 2);
  const int h = height() / 2;
  m_up->setGeometry(width() - w - 1, 1, w, h - 1);
  m_down->setGeometry(width() - w - 1, h, w, height() - h - 1);
  setTextMargins(0, 0, w, 0);
}

void CWeightEditBox::ShowText() { setText(QString::fromLatin1(m_model.Text().c_str())); }

void CWeightEditBox::SetRow(int row, float weight, bool enabled) {
  m_model.SetRow(row, weight);
  m_model.SetEnabled(enabled);
  ShowText();
  setModified(false);
  setEnabled(enabled);
  setVisible(enabled);
}

void CWeightEditBox::Apply(const CWeightCellModel::Effect& e) {
  ShowText();
  setModified(m_model.Modified());
  if (e.selectAll) selectAll();
  if (e.beep) framework::Beep();
  if (e.report) m_view->SetRowWeight(m_model.Row(), e.weight);
}

void CWeightEditBox::OnSpin(int delta) {
  setFocus();
  Apply(m_model.Spin(delta));
}

bool CWeightEditBox::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      m_view->ShowPriceBook();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CWeightEditBox::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  CGenDoc* doc = m_view->GetDocument();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!m_view->EditRow()) m_view->LineDown();
      return;
    case Qt::Key_Escape:
      if (doc) doc->CloseCurrent();
      return;
    case Qt::Key_PageUp: m_view->PageUp(); return;
    case Qt::Key_PageDown: m_view->PageDown(); return;
    case Qt::Key_End: m_view->GoToRow((doc ? doc->GetLineCount() : 0) - 1); return;
    case Qt::Key_Home: m_view->GoToRow(0); return;
    case Qt::Key_Up: m_view->LineUp(); return;
    case Qt::Key_Down: m_view->LineDown(); return;
    case Qt::Key_Left: Apply(m_model.Step(-1)); return;
    case Qt::Key_Right: Apply(m_model.Step(+1)); return;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space) {
    m_view->TypeAheadKey(key, e->isAutoRepeat() ? 2 : 1, e->modifiers());
    return;
  }
  const QString text = e->text();
  if (text.size() != 1) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  CWeightCellModel::Effect before;
  switch (m_model.BeforeChar(static_cast<char>(text.at(0).toLatin1()), before)) {
    case CWeightCellModel::CharAction::Drop:
      if (before.beep) framework::Beep();
      return;
    case CWeightCellModel::CharAction::Handled: Apply(before); break;
    case CWeightCellModel::CharAction::PassToEdit: QLineEdit::keyPressEvent(e); break;
  }
  Apply(m_model.AfterChar(this->text().toStdString()));
}

void CWeightEditBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // The row is selected, the focus stays here (not on the count).
  m_view->SelectRowKeepFocus(m_model.Row());
  selectAll();
}

void CWeightEditBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  Apply(m_model.FocusOut());
}

}  // namespace inventory
