/*
 * Paints the raised telephone keys and builds the keypad dialog from the model's key table. Each
 * key's click goes through Press to the model, which alone holds the number; the read-only edit is
 * then refreshed from it. The dialog's controls are also kept in m_controls by control id, which
 * serves both Control and the object names. When shown, the dialog places itself over its owner
 * window.
 */
#include "phonedlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>
#include <QVBoxLayout>

// ---- CPhoneKeyButton --------------------------------------------------------------

CPhoneKeyButton::CPhoneKeyButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // In a QDialog a focused auto-default button takes the Enter key, so without this Enter would
  // press a keypad key instead of OK.
  setAutoDefault(false);
  // Tab can still reach the key, but a mouse click does not move the focus to it.
  setFocusPolicy(Qt::TabFocus);
}

// The width follows the widest line of the caption, with a minimum of 72 pixels. The height counts
// the lines, so "ABC\n2" asks for two font heights plus 16.
QSize CPhoneKeyButton::sizeHint() const {
  const QFontMetrics fm(font());
  const QStringList lines = text().split('\n');
  int w = 0;
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
  return {std::max(w + 16, 72), static_cast<int>(lines.size()) * fm.height() + 16};
}

void CPhoneKeyButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool pressed = isDown();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(palette().color(QPalette::Button));
  p.drawRoundedRect(r, 1.5, 1.5);

  // A pressed key looks sunken: its top and left edges turn grey, and its bottom and right edges
  // take the face colour and vanish.
  const QColor grey(128, 128, 128);
  const QColor light = pressed ? grey : QColor(Qt::white);
  const QColor dark = pressed ? palette().color(QPalette::Button) : grey;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);       // top, 1 pixel
  p.fillRect(QRect(r.left(), r.top(), 2, r.height()), light);      // left, 2 pixels
  // QRect::bottom() is the last row inside the rectangle, so a strip of 2 pixels starts one above
  // it: at top 0 and height 40 it covers rows 38 and 39. The dark edges are painted last and win
  // the shared corners.
  p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), dark);  // bottom
  p.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), dark);   // right

  QRect textRect = r.adjusted(2, 4, -2, -4);
  if (pressed) textRect.translate(2, 2);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = r.adjusted(4, 4, -4, -4);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

// ---- CPhoneDlg --------------------------------------------------------------------

CPhoneDlg::CPhoneDlg(const CString& number, const CString& prompt, QWidget* parent)
    : QDialog(parent), m_model(number, prompt) {
  using M = CPhoneKeypadModel;
  setWindowTitle(QStringLiteral("Phone Number Entry"));
  auto* layout = new QVBoxLayout(this);

  m_prompt = new QLabel(m_model.Prompt().ToQString(), this);
  m_prompt->setWordWrap(true);
  layout->addWidget(m_prompt);
  m_number = new QLineEdit(m_model.Number().ToQString(), this);
  // With no typing and no focus, the text can change only through Press.
  m_number->setReadOnly(true);
  m_number->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(m_number);
  m_controls[M::kIdPrompt] = m_prompt;
  m_controls[M::kIdNumber] = m_number;

  auto* keys = new QGridLayout();
  keys->setSpacing(6);
  int at = 0;
  auto* commands = new QHBoxLayout();
  // Only drawn keys advance the grid position, three to a row: the fifth has at = 4 and lands in
  // row 1, column 1. The others go to the row of commands below.
  for (const M::Key& key : M::Keys()) {
    QPushButton* b = nullptr;
    if (key.Drawn) {
      b = new CPhoneKeyButton(QString::fromLatin1(key.Caption), this);
      keys->addWidget(b, at / 3, at % 3);
      ++at;
    } else {
      b = new QPushButton(QString::fromLatin1(key.Caption), this);
      b->setAutoDefault(false);
      commands->addWidget(b);
    }
    // The click handler outlives the loop, so it captures its own copy of the id.
    const int id = key.Id;
    connect(b, &QPushButton::clicked, this, [this, id] { Press(id); });
    m_controls[id] = b;
  }
  layout->addLayout(keys);
  layout->addLayout(commands);

  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  m_controls[M::kIdOk] = ok;
  m_controls[M::kIdCancel] = cancel;
  layout->addWidget(box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Runs after the last control is registered, because a control added later would get no object
  // name.
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
}

QWidget* CPhoneDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// An id that is no key leaves both the number and the edit as they are.
void CPhoneDlg::Press(int id) {
  if (m_model.Press(id)) m_number->setText(m_model.Number().ToQString());
}

// Without a parent the active window serves as owner; with neither, the position is left to the
// window system. Frame sizes are used on both sides because move places a window by its frame.
void CPhoneDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  if (!owner || owner == this) return;
  const QRect o = owner->frameGeometry();
  const ScreenRect r = CentredOver({o.x(), o.y(), o.width(), o.height()}, frameGeometry().width(),
                                   frameGeometry().height());
  move(r.Left, r.Top);
}
