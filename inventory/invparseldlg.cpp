/*
 * Keeps two radio buttons and the model's choice in step: a button switched on selects its index
 * in the model, and the model's notice runs Show, which checks the button of the selected index.
 * The caller learns OK or Cancel from the answer and reads the report from the model.
 */
#include "invparseldlg.h"

#include <QPushButton>
#include <QRadioButton>

#include "dlu.h"
#include "placement.h"

namespace inventory {

CInvParSelDlg::CInvParSelDlg(CInvParSelModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QString::fromLatin1(CInvParSelModel::kTitle));
  setFixedSize(Dlu(0, 0, 147, 62).size());
  auto add = [this](int id, QWidget* w, const QRect& at) {
    w->setObjectName(QStringLiteral("id%1").arg(id));
    w->setGeometry(at);
    m_controls[id] = w;
  };
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(CInvParSelModel::kChoices[i]), this);
    add(i == 0 ? CInvParSelModel::kIdValuation : CInvParSelModel::kIdParLevel, radio, Dlu(10, 14 + 18 * i, 84, 12));
    // toggled also fires for the button going off, so only the one going on selects. During a
    // notice the check comes from Show and must not go back into the model.
    connect(radio, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on && !m_model.Notice().Showing()) m_model.Select(i);
    });
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  add(CInvParSelModel::kIdOk, ok, Dlu(100, 10, 40, 14));
  add(CInvParSelModel::kIdCancel, cancel, Dlu(100, 30, 40, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected last, because Show needs both radios in m_controls.
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

QWidget* CInvParSelDlg::Control(int id) const {
  const auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CInvParSelDlg::Show() {
  const int id = m_model.Selected() == 0 ? CInvParSelModel::kIdValuation : CInvParSelModel::kIdParLevel;
  static_cast<QRadioButton*>(Control(id))->setChecked(true);
}

bool RunReportTypeSelection(CInvParSelModel& model, QWidget* parent) {
  // The radios write to the model at once, so after Cancel it may hold a changed choice.
  CInvParSelDlg dialog(model, parent);
  qdialogs::CentreOverOwner(dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace inventory
