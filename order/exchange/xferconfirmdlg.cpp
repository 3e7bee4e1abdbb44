/*
 * Shows the model's texts in a modal dialog and turns its end into the host link's yes or no. A
 * repeating timer has the model recount the time left; a button or the spent countdown ends
 * exec(), and only acceptance becomes true.
 */
#include "xferconfirmdlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "hostlink.h"
#include "msgbox.h"
#include "popupdlg.h"

namespace {

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace

CFileXferConfirmDlg::CFileXferConfirmDlg(QWidget* parent) : QDialog(parent) {
  using Model = CFileXferConfirmModel;
  setWindowTitle(m_model.Caption().ToQString());
  auto* prompt = new QLabel(m_model.Prompt().ToQString(), this);
  m_countdown = new QLabel(m_model.CountdownText().ToQString(), this);
  m_countdown->setObjectName(IdName(Model::kIdCountdown));
  m_countdown->setAlignment(Qt::AlignCenter);
  m_receive = new QPushButton(QStringLiteral("Receive Now"), this);
  m_receive->setObjectName(IdName(Model::kIdReceive));
  m_receive->setDefault(true);
  m_decline = new QPushButton(QStringLiteral("Don't Receive"), this);
  m_decline->setObjectName(IdName(Model::kIdDecline));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_receive);
  buttons->addWidget(m_decline);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(m_countdown);
  layout->addLayout(buttons);

  connect(m_receive, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_decline, &QPushButton::clicked, this, &QDialog::reject);
  connect(&m_timer, &QTimer::timeout, this, &CFileXferConfirmDlg::OnTick);
  m_timer.start(Model::kTickMs);

  adjustSize();
  framework::CentreOverOwner(this);
}

void CFileXferConfirmDlg::OnTick() {
  // The recount comes before the label is read: 29 seconds in it shows "1 Seconds", at 30 "0
  // Seconds" just before the close.
  const bool goesOn = m_model.OnTick();
  m_countdown->setText(m_model.CountdownText().ToQString());
  if (!goesOn) {
    // The timer repeats, so left running it could call reject() again.
    m_timer.stop();
    reject();
  }
}

int RunFileXferConfirmDlg(QWidget* parent) {
  // The cast also gives null for a null instance, so a missing application throws too, before any
  // widget is built.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("the transfer confirmation needs a QApplication");
  CFileXferConfirmDlg dialog(parent);
  return dialog.exec() == QDialog::Accepted ? msgbox::IdOk : msgbox::IdCancel;
}

void UseHostLinkDialogs(CHostLinkPorts& ports) {
  // Looked up at each request; without an active window the parent is null.
  ports.confirmFileTransfer = [] { return RunFileXferConfirmDlg(QApplication::activeWindow()) == msgbox::IdOk; };
}
