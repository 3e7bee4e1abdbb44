#include "orderlinedlg.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "beep.h"

void COrderLineEdit::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !m_enterIsOk) {
    if (m_next) m_next->setFocus(Qt::TabFocusReason);
    e->accept();
    return;
  }
  const QString text = e->text();
  if (!text.isEmpty() && text[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const QChar c = text[0];
    if (m_numbersOnly && !(c.isDigit() || c == '.')) {
      framework::Beep();
      e->accept();
      return;
    }
    if (m_upper && !isReadOnly()) {
      insert(text.toUpper());
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void COrderLineEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // A click would put the caret where it landed; the whole text is selected
  // whatever brought the focus.
  QTimer::singleShot(0, this, [this] { selectAll(); });
}

void COrderLineEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  emit FocusLost();
}

namespace {
using M = COrderLineModel;
}

COrderLine::COrderLine(const CLineItem& line, int rowTop, int rowHeight, const QRect& area, QWidget* parent,
                       COrderLineModel::Context context)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_model(line, std::move(context)) {
  setModal(true);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  const QFontMetrics fm(f);
  // Dialog units of an 8-point face: a quarter of the mean width of the
  // letters across.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const double ux = std::max(4.0, fm.horizontalAdvance(letters) / 52.0) / 4.0;
  // Down, the two rows of controls share the row's height, so that the
  // editor lies over its row and leaves the next one in sight; never less
  // than two edits with a line of text each.
  const double uy = rowHeight > 0 ? std::max(rowHeight, 2 * (fm.height() + 4)) / 31.0 : fm.height() / 8.0;
  auto R = [&](int x, int y, int w, int h) {
    return QRect(static_cast<int>(x * ux), static_cast<int>(y * uy), static_cast<int>(w * ux),
                 static_cast<int>(h * uy));
  };
  auto label = [&](const QString& text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setGeometry(r);
    return l;
  };
  m_itemLabel = label(m_model.ItemLabel().ToQString(), R(3, 3, 63, 9));
  for (int i = 0; i < M::kFieldCount; ++i) m_edits[i] = new COrderLineEdit(this);
  m_comment = m_edits[M::kComment];
  m_edits[M::kDescription]->setGeometry(R(70, 0, 145, 14));
  m_edits[M::kDescription]->SetUpperCase(true);
  m_edits[M::kDescription]->setMaxLength(50);
  m_edits[M::kQuantity]->setGeometry(R(217, 0, 18, 14));
  m_edits[M::kQuantity]->setAlignment(Qt::AlignRight);
  m_edits[M::kQuantity]->setMaxLength(3);
  auto* units = new QComboBox(this);  // the line's unit is fixed: shown, never chosen
  units->setGeometry(R(237, 0, 30, 14));
  units->setEnabled(false);
  units->addItem(line.GetUnit().ToQString().trimmed());
  m_edits[M::kPrice]->setGeometry(R(269, 0, 34, 14));
  m_edits[M::kPrice]->setAlignment(Qt::AlignRight);
  m_edits[M::kPrice]->setMaxLength(10);
  label(m_model.SalesmanCaption().ToQString(), R(305, 3, 13, 9));
  m_edits[M::kSalesmanCost]->setGeometry(R(319, 0, 28, 14));
  m_edits[M::kSalesmanCost]->setAlignment(Qt::AlignRight);
  label(m_model.OfficeCaption().ToQString(), R(349, 3, 13, 9));
  m_edits[M::kOfficeCost]->setGeometry(R(363, 0, 28, 14));
  m_edits[M::kOfficeCost]->setAlignment(Qt::AlignRight);
  label(m_model.PackSize().ToQString(), R(1, 17, 90, 9));
  label(QString(), R(95, 17, 67, 9));
  QLabel* commentLabel = label("Comment:", R(160, 18, 38, 9));
  commentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_comment->setGeometry(R(200, 16, 200, 14));
  m_comment->SetUpperCase(true);
  m_comment->SetEnterIsOk(true);
  m_comment->setMaxLength(60);

  for (int i = 0; i < M::kFieldCount; ++i) {
    const auto field = static_cast<M::Field>(i);
    const M::FieldRule& rule = m_model.Rule(field);
    COrderLineEdit* e = m_edits[i];
    e->setText(m_model.Text(field).ToQString());
    e->setReadOnly(rule.readOnly);
    if (rule.readOnly) e->setFocusPolicy(Qt::NoFocus);  // out of the tab order
    e->SetNumbersOnly(rule.numbersOnly);
    if (field != M::kComment) e->SetNextField(rule.enterGoesTo == M::kNone ? nullptr : m_edits[rule.enterGoesTo]);
    e->setModified(false);
  }
  connect(m_edits[M::kPrice], &COrderLineEdit::FocusLost, this, &COrderLine::OnPriceFocusLost);
  connect(m_comment, &QLineEdit::returnPressed, this, &COrderLine::OnOk);

  // The dialog lies over the row, as wide as the view, as high as two rows
  // of controls.
  const int height = R(0, 0, 0, 31).height();
  const int width = std::max(area.width(), R(0, 0, 404, 0).width());
  QPoint topLeft(area.left(), std::max(0, area.top() + rowTop));
  if (parent) topLeft = parent->mapToGlobal(topLeft);
  setGeometry(QRect(topLeft, QSize(width, height)));
}

void COrderLine::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  m_edits[m_model.StartField()]->setFocus(Qt::OtherFocusReason);
}

void COrderLine::OnPriceFocusLost() {
  if (m_checkingPrice || result() != 0 || !isVisible()) return;
  COrderLineEdit* price = m_edits[M::kPrice];
  m_checkingPrice = true;
  // The cost fields as they stand, for a special line's check.
  CString texts[M::kFieldCount];
  for (int i = 0; i < M::kFieldCount; ++i) texts[i] = CString::FromQString(m_edits[i]->text());
  m_model.SetFieldText(M::kSalesmanCost, texts[M::kSalesmanCost]);
  m_model.SetFieldText(M::kOfficeCost, texts[M::kOfficeCost]);
  CString shown;
  const bool ok = m_model.OnKillFocusPrice(texts[M::kPrice], price->isModified(), shown);
  if (ok) {
    if (shown != texts[M::kPrice]) price->setText(shown.ToQString());
    price->setModified(false);
  } else {
    QTimer::singleShot(0, price, [price] { price->setFocus(Qt::OtherFocusReason); });
  }
  m_checkingPrice = false;
}

void COrderLine::OnOk() {
  if (m_edits[M::kPrice]->isModified()) {  // a price not yet checked is checked first
    OnPriceFocusLost();
    if (m_edits[M::kPrice]->isModified()) return;
  }
  CString texts[M::kFieldCount];
  for (int i = 0; i < M::kFieldCount; ++i) texts[i] = CString::FromQString(m_edits[i]->text());
  if (!m_model.OnOK(texts)) {
    m_edits[M::kQuantity]->setFocus(Qt::OtherFocusReason);
    return;
  }
  accept();
}
