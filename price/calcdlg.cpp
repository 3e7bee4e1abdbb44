/*
 * The calculator's window holds no arithmetic: a click on a digit, the point or an operator goes
 * to m_model, beeps when the model answers false, and then Show copies the model's display and
 * indicator into the widgets. The constructor makes both widgets before its first Show, which
 * writes to them. RunCalcDlg runs the dialog modally and changes the caller's value only when it
 * was accepted.
 */
#include "calcdlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <stdexcept>

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CCalcDlg::CCalcDlg(double start, QWidget* parent) : QDialog(parent), m_model(start) {
  setWindowTitle(QStringLiteral("Calculator"));
  auto* grid = new QGridLayout(this);

  m_display = new QLineEdit(this);
  m_display->setObjectName(IdName(422));
  m_display->setReadOnly(true);
  m_display->setAlignment(Qt::AlignRight);
  m_display->setFocusPolicy(Qt::NoFocus);
  m_indicator = new QLabel(this);
  m_indicator->setObjectName(IdName(449));
  m_indicator->setMinimumWidth(12);
  grid->addWidget(m_display, 0, 0, 1, 3);
  grid->addWidget(m_indicator, 0, 3);

  // Digits 7-8-9 / 4-5-6 / 1-2-3 / 0 . =, operators in the last column.
  static const int kDigitIds[] = {433, 436, 437, 438, 439, 440, 441, 442, 443, 444};
  for (int digit = 0; digit <= 9; ++digit) {
    QPushButton* b = AddButton(kDigitIds[digit], QByteArray::number(digit).constData());
    // Row 0 belongs to the display, so the digits fill rows 3 up to 1: 7 gives 3 - 6 / 3 = 1 and
    // column 6 % 3 = 0, while 3 gives 3 - 2 / 3 = 3 and column 2.
    const int row = digit == 0 ? 4 : 3 - (digit - 1) / 3;
    const int column = digit == 0 ? 0 : (digit - 1) % 3;
    grid->addWidget(b, row, column);
    // The digit is captured by value, since the click comes long after the loop has ended.
    connect(b, &QPushButton::clicked, this, [this, digit] {
      Beep(m_model.Digit(digit));
      Show();
    });
  }
  QPushButton* point = AddButton(434, ".");
  grid->addWidget(point, 4, 1);
  connect(point, &QPushButton::clicked, this, [this] {
    Beep(m_model.Point());
    Show();
  });

  struct Op {
    int id;
    const char* caption;
    CCalcModel::Operation op;
    int row, column;
  };
  static const Op kOps[] = {{445, "X", CCalcModel::kMultiply, 1, 3}, {446, "/", CCalcModel::kDivide, 2, 3},
                            {447, "-", CCalcModel::kSubtract, 3, 3}, {448, "+", CCalcModel::kAdd, 4, 3},
                            {435, "=", CCalcModel::kEquals, 4, 2}};
  for (const Op& o : kOps) {
    QPushButton* b = AddButton(o.id, o.caption);
    grid->addWidget(b, o.row, o.column);
    const CCalcModel::Operation op = o.op;
    connect(b, &QPushButton::clicked, this, [this, op] {
      Beep(m_model.Press(op));
      Show();
    });
  }

  QPushButton* clear = AddButton(450, "Clr");
  grid->addWidget(clear, 5, 0);
  connect(clear, &QPushButton::clicked, this, [this] {
    m_model.Clear();
    Show();
  });
  QPushButton* use = AddButton(1, "Use Val");
  grid->addWidget(use, 5, 1, 1, 2);
  connect(use, &QPushButton::clicked, this, &QDialog::accept);
  QPushButton* off = AddButton(2, "Off");
  grid->addWidget(off, 5, 3);
  connect(off, &QPushButton::clicked, this, &QDialog::reject);

  // OnInitDialog.
  m_model.Open();
  Show();
}

QPushButton* CCalcDlg::AddButton(int id, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), this);
  b->setObjectName(IdName(id));
  // Push buttons in a QDialog are auto-default otherwise, and Enter would then click one of them.
  b->setAutoDefault(false);
  return b;
}

// Null when no push button has the id; that includes 422 and 449, which name the display and the
// indicator.
QPushButton* CCalcDlg::Button(int id) const { return findChild<QPushButton*>(IdName(id)); }

void CCalcDlg::Show() {
  m_display->setText(m_model.Display().ToQString());
  m_indicator->setText(m_model.Indicator().ToQString());
}

void CCalcDlg::Beep(bool accepted) {
  if (!accepted) QApplication::beep();
}

void CCalcDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog that is hidden and shown again stays where it was; only the first show places it.
  if (m_placed) return;
  m_placed = true;
  // Centred over the parent (or the active window, or the screen), never
  // left of or above the screen's origin.
  QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  // The active window may be this dialog itself, and then the screen is used. With no screen
  // either, the area is empty and the dialog is not moved.
  const QRect area = over && over != this ? over->frameGeometry()
                                          : (screen() ? screen()->availableGeometry() : QRect());
  if (area.isEmpty()) return;
  QPoint at = area.center() - QPoint(width() / 2, height() / 2);
  // A dialog 300 wide over a window centred at x = 100 would start at -50, so it is put at 0.
  at.setX(std::max(at.x(), 0));
  at.setY(std::max(at.y(), 0));
  move(at);
}

int RunCalcDlg(double& value, void* parent) {
  // Checked before the dialog is made, as Qt ends the process when a widget is created without a
  // QApplication. The cast also turns down a plain QCoreApplication.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::runtime_error("calculator: no application");
  CCalcDlg dlg(value, static_cast<QWidget*>(parent));
  // The results of the suite's dialogs: 1 OK, 2 cancel.
  if (dlg.exec() != QDialog::Accepted) return 2;
  // Digits typed after the last operator or equals are not in the accumulator: starting from 5,
  // typing 7 and then "Use Val" gives 5.
  value = dlg.Result();
  return 1;
}
