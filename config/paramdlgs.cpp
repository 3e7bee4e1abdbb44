/*
 * Shows three modal dialogs and hands each answer back through the caller's reference, which is
 * written after OK only. The two dialogs built here share one row of OK and Cancel buttons. The
 * password pair is judged when OK is pressed, while the cost level is recorded at each click. Each
 * runner reads the result while its dialog still exists.
 */
#include "paramdlgs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "passworddlg.h"
#include "suitepassword.h"

namespace {

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  // QDialog::accept is virtual, so OK in the password dialog runs that class's override and its
  // check first.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Change Password"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (auto [edit, id, label] : {std::tuple{&m_password, kIdNewPassword, "Enter New Password:"},
                                 {&m_confirmation, kIdConfirmPassword, "Confirm New Password:"}}) {
    *edit = new QLineEdit(this);
    (*edit)->setObjectName(IdName(id));
    (*edit)->setEchoMode(QLineEdit::Password);
    (*edit)->setMinimumWidth((*edit)->fontMetrics().averageCharWidth() * 24);
    form->addRow(QString::fromLatin1(label), *edit);
  }
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
}

void CChangePasswordDlg::accept() {
  CString password = CString::FromQString(m_password->text());
  CString confirmation = CString::FromQString(m_confirmation->text());
  const bool close = m_model.Ok(password, confirmation);
  // Both local copies are wiped whether or not the pair was accepted. After a refusal the dialog
  // stays open with its entries.
  suitepassword::Wipe(password);
  suitepassword::Wipe(confirmation);
  if (close) QDialog::accept();
}

int CStateSelDlg::ButtonId(int level) {
  // Indexed by level; the ids do not rise with it (level 1 is 1006, level 2 is 1005), so they
  // cannot be computed.
  static const int ids[CStateSelModel::kLevels] = {kIdLevel0, kIdLevel1, kIdLevel2, kIdLevel3};
  return ids[level >= 0 && level < CStateSelModel::kLevels ? level : 0];
}

CStateSelDlg::CStateSelDlg(int level, QWidget* parent) : QDialog(parent), m_model(level) {
  setWindowTitle(QStringLiteral("Select Cost Level"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  auto* radios = new QVBoxLayout(group);
  for (int l = 0; l < CStateSelModel::kLevels; ++l) {
    auto* button = new QRadioButton(QString::fromLatin1(CStateSelModel::LevelText(l)), group);
    button->setObjectName(IdName(ButtonId(l)));
    // setChecked does not emit clicked, so the model keeps the level it was given: opened on 7,
    // the level 0 button is pressed, yet OK without a click returns 7.
    button->setChecked(l == m_model.PressedAtOpening());
    connect(button, &QRadioButton::clicked, this, [this, l] { m_model.Click(l); });
    radios->addWidget(button);
  }
  layout->addWidget(group);
  layout->addWidget(OkCancel(this));
}

bool RunPasswordDlg(QWidget* parent, CString& entered) {
  CGetPassword dlg(parent);
  dlg.Edit()->setObjectName(IdName(1002));
  if (dlg.exec() != QDialog::Accepted) return false;
  entered = dlg.Entered();
  return true;
}

bool RunChangePasswordDlg(QWidget* parent, CString& password) {
  CChangePasswordDlg dlg(parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Must be copied here, because the model wipes its password when dlg goes out of scope.
  password = dlg.Model().Password();
  return true;
}

bool RunStateSelDlg(QWidget* parent, int& level) {
  CStateSelDlg dlg(level, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  level = dlg.Model().Selection();
  return true;
}
