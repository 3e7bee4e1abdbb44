/*
 * Builds a modal password prompt and hands back the typed text. Layout and widgets belong to the
 * dialog through Qt parenting, so m_edit lives as long as the dialog does.
 */
#include "passworddlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CGetPassword::CGetPassword(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Enter Password"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Password:"), this));
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("password"));
  m_edit->setEchoMode(QLineEdit::Password);
  m_edit->setMinimumWidth(220);
  layout->addWidget(m_edit);
  // OK only: Escape and the window's close button end the dialog without it.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  m_edit->setFocus();
}

// Reads the edit as it stands, so text typed before Escape comes back too.
CString CGetPassword::Entered() const { return CString::FromQString(m_edit->text()); }
