/*
 * Puts the popups on Qt windows, while CPopupModel decides whether a Show has to make the window
 * or only raise it. A Show that makes one runs OnInitDialog before show(), so the window appears
 * already placed; until Close resets the created flag, further calls only raise it. Close hides
 * the widget and keeps the object, which the next Show sets up again. CInfoDlg keeps a created
 * flag of its own and paints without waiting for the event loop. The About box takes its texts
 * from CAboutModel and its size from its layout.
 */
#include "popupdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "placement.h"

namespace {

QRect FrameOf(const QWidget* w) { return w->frameGeometry(); }

void MoveFrameTo(QWidget* w, const QPoint& frameTopLeft) {
  // move() places the frame's top left corner for a top-level window.
  w->move(frameTopLeft);
}

}  // namespace

void framework::CentreOverOwner(QWidget* dialog) { qdialogs::CentreOverOwner(*dialog); }

void framework::BringForward(QWidget* window) {
  // A modal dialog blocks input to the program's other windows, so activating the given window
  // beneath it would leave the user with one that doesn't respond.
  QWidget* w = QApplication::activeModalWidget();
  if (!w) w = window;
  if (!w) return;
  // raise() only changes the stacking order and doesn't restore a minimised window, so this comes
  // first.
  if (w->isMinimized()) w->showNormal();
  w->raise();
  w->activateWindow();
}

// --- CPopupDlg ---------------------------------------------------------------

CPopupDlg::CPopupDlg(unsigned templateId, bool centreOnParent, QWidget* parent)
    : QDialog(parent), m_model(centreOnParent), m_template(templateId) {
  setModal(false);
}

QWidget* CPopupDlg::Show(QWidget* parent) {
  // OnShow also clears the cancelled flag and marks the window as made, so it must run exactly
  // once per Show.
  if (!m_model.OnShow()) {
    // Only the focus, also while a Cancel keeps it hidden: its owner closes
    // it to show it afresh.
    raise();
    activateWindow();
    setFocus();
    return this;
  }
  // setParent replaces the window flags; without Qt::Dialog the popup would become an embedded
  // child of the parent instead of a window.
  if (parent != parentWidget()) setParent(parent, windowFlags() | Qt::Dialog);
  ensurePolished();
  // The size has to be settled before OnInitDialog, because centring calculates from the frame's
  // width and height.
  adjustSize();
  OnInitDialog();
  show();
  return this;
}

void CPopupDlg::Close() {
  // A cancelled popup is hidden but still counts as made, so Close is needed before Show sets it
  // up again. A second Close finds nothing made and does nothing.
  if (m_model.OnClose()) hide();
}

bool CPopupDlg::OnInitDialog() {
  if (m_model.CentreOnParent()) {
    // With neither a parent nor a main window the popup isn't moved here.
    QWidget* over = parentWidget() ? parentWidget()->window() : qdialogs::MainWindowFor(*this);
    if (over) MoveFrameTo(this, framework::CentredPosition(FrameOf(this), FrameOf(over)));
  }
  return true;
}

void CPopupDlg::reject() {
  // The flag is set before the base class hides the dialog and emits its signals, so a slot that
  // asks IsCancelled already gets true.
  m_model.OnCancel();
  // A modeless dialog is hidden, not destroyed: it stays made until Close.
  QDialog::reject();
}

// --- CInfoDlg ----------------------------------------------------------------

CInfoDlg::CInfoDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(false);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Raised);
  frame->setLineWidth(2);
  m_text = new QLabel(frame);
  m_text->setAlignment(Qt::AlignCenter);
  auto* inner = new QHBoxLayout(frame);
  inner->addWidget(m_text);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  // 185 x 41 dialog units of the dialog font: a dialog unit is a quarter of
  // the mean character width across and an eighth of the line height down.
  const QFontMetrics fm(font());
  const int meanWidth =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
  // Multiplying before dividing keeps the fraction: with a mean width of 6 and a height of 16 this
  // gives 1110 / 4 = 277 by 656 / 8 = 82 pixels, where 6 / 4 taken first would shrink the width to
  // 185.
  setFixedSize(185 * meanWidth / 4, 41 * fm.height() / 8);
}

void CInfoDlg::SetMessage(const char* text) {
  m_text->setText(CString(text).ToQString());
  if (m_created && isVisible()) repaint();
}

QString CInfoDlg::Message() const { return m_text->text(); }

QWidget* CInfoDlg::Show(QWidget* parent) {
  if (m_created) {
    raise();
    activateWindow();
    return this;
  }
  // The present flags are handed back because setParent without them would drop the frameless
  // top-level style.
  if (parent != parentWidget()) setParent(parent, windowFlags());
  m_created = true;
  OnInitDialog();
  show();
  repaint();
  return this;
}

void CInfoDlg::Close() {
  if (m_created) hide();
  m_created = false;
}

bool CInfoDlg::OnInitDialog() {
  framework::CentreOverOwner(this);
  return true;
}

// --- CAboutDlg ---------------------------------------------------------------

CAboutDlg::CAboutDlg(const CString& programName, QWidget* parent)
    : CAboutDlg(framework::CAboutModel(programName), parent) {}

CAboutDlg::CAboutDlg(const framework::CAboutModel& model, QWidget* parent) : QDialog(parent) {
  m_text = model.text;
  setWindowTitle(model.caption.ToQString());

  auto* icon = new QLabel(this);
  QIcon programIcon = QApplication::windowIcon();
  // A program that set no window icon gets the style's information icon, so the label isn't left
  // blank.
  if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(programIcon.pixmap(iconSize, iconSize));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(m_text.ToQString(), this);
  text->setObjectName(QStringLiteral("aboutText"));
  // Room for the caption in the title bar as well as the line.
  text->setMinimumWidth(text->fontMetrics().horizontalAdvance(m_text.ToQString()) + 24);
  setMinimumWidth(280);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(16);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The dialog follows its layout's size hint, so a longer text widens it and the user can't
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
