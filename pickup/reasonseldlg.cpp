/*
 * Builds the reason window around a model it holds by reference, so the model has to outlive the
 * dialog. Show copies the model's values into the controls when the notice calls it, and accept
 * copies them back before the model checks them. The caller reads the outcome from the model.
 */
#include "reasonseldlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "msgbox.h"
#include "placement.h"
#include "reasoncombo.h"

namespace pickup {

CReasonSel::CReasonSel(CReasonSelModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Select Pickup Reason"));
  // Loads the reasons, so it has to run before the combo box is filled from Entries().
  m_model.Open();
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  auto* item = new QLabel(m_model.ItemText().ToQString(), this);
  m_reason = NewReasonCombo(m_model.Entries(), this);
  m_comment = new QLineEdit(this);
  m_comment->setMaxLength(CReasonSelModel::kCommentMax);
  m_comment->setMinimumWidth(QFontMetrics(m_comment->font()).horizontalAdvance(QString(30, 'M')));
  grid->addWidget(new QLabel(QStringLiteral("Pickup Item:"), this), 0, 0);
  grid->addWidget(item, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Reason:"), this), 1, 0);
  grid->addWidget(m_reason, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Comment:"), this), 2, 0);
  grid->addWidget(m_comment, 2, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);

  m_controls = {{kIdOk, ok}, {kIdCancel, cancel}, {kIdReason, m_reason}, {kIdItem, item}, {kIdComment, m_comment}};
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  // Connected only once both controls that Show writes to exist.
  m_shown = m_model.Notice().Connect([this] { Show(); });
  adjustSize();
  qdialogs::CentreOverOwner(*this);
}

QWidget* CReasonSel::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CReasonSel::Show() {
  // A text that is no entry has index -1, which selects nothing; ShowReason then sets it as typed
  // text.
  ShowReason(m_reason, m_model.Reason, m_model.SelectedEntry());
  m_comment->setText(m_model.Comment.ToQString());
}

void CReasonSel::accept() {
  m_model.Reason = CString::FromQString(m_reason->currentText());
  m_model.Comment = CString::FromQString(m_comment->text());
  // An empty reason makes OnOK return false, and without the base call the dialog stays open.
  if (m_model.OnOK()) QDialog::accept();
}

int RunReasonSelection(CReasonSelModel& model, QWidget* parent) {
  CReasonSel dlg(model, parent);
  // Escape and closing the window reject a QDialog, so both count as Cancel.
  return dlg.exec() == QDialog::Accepted ? msgbox::IdOk : msgbox::IdCancel;
}

}  // namespace pickup
