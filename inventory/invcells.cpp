/*
 * Provides the two edit cells of an inventory row and carries keys between Qt, the cell models and
 * the view. The count cell takes Enter for itself and leaves other keys to CMyEdit. The weight
 * cell asks its CWeightCellModel what a key, a spin or a loss of focus does, and Apply carries the
 * answer out: text, modified mark, selection, beep and the weight handed to the view.
 */
#include "invcells.h"

#include <QKeyEvent>
#include <QToolButton>
#include <tuple>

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
  std::tie(m_up, m_down) = CMyEdit::MakeSpinArrows(this);
  connect(m_up, &QToolButton::clicked, this, [this] { OnSpin(+1); });
  connect(m_down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
  ShowText();
  setEnabled(enabled);
  setVisible(enabled);
}

void CWeightEditBox::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  CMyEdit::PlaceSpinArrows(this, m_up, m_down);
}

void CWeightEditBox::ShowText() { setText(QString::fromLatin1(m_model.Text().c_str())); }

// Rebinding is no edit: the text is set without going through Apply, so no weight is reported to
// the view and the modified mark is cleared.
void CWeightEditBox::SetRow(int row, float weight, bool enabled) {
  m_model.SetRow(row, weight);
  m_model.SetEnabled(enabled);
  ShowText();
  setModified(false);
  setEnabled(enabled);
  setVisible(enabled);
}

void CWeightEditBox::Apply(const CWeightCellModel::Effect& e) {
  // First, because setText resets the modified mark and drops the selection; both are set again
  // below.
  ShowText();
  setModified(m_model.Modified());
  if (e.selectAll) selectAll();
  if (e.beep) framework::Beep();
  if (e.report) m_view->SetRowWeight(m_model.Row(), e.weight);
}

void CWeightEditBox::OnSpin(int delta) {
  // Taking the focus selects this cell's row through focusInEvent before the new weight is
  // applied.
  setFocus();
  Apply(m_model.Spin(delta));
}

bool CWeightEditBox::event(QEvent* e) {
  // Tab is caught here because QWidget's own event handling would use it to move the focus before
  // keyPressEvent saw it.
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
  if (CMyEdit::NavigationKey(m_view, key)) return;
  switch (key) {
    case Qt::Key_Left: Apply(m_model.Step(-1)); return;
    case Qt::Key_Right: Apply(m_model.Step(+1)); return;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space) {
    m_view->TypeAheadKey(key, e->isAutoRepeat() ? 2 : 1, e->modifiers());
    return;
  }
  const QString text = e->text();
  // Keys that carry no single character, such as Home, go straight to the line edit and skip the
  // model.
  if (text.size() != 1) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  CWeightCellModel::Effect before;
  // A dropped character ends here. Otherwise the model or the line edit makes the change, and
  // AfterChar then checks the resulting text.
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
