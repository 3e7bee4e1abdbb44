/*
 * Builds four groups of controls over one CPriceBookConfigModel and keeps the two in step. Signals
 * from the controls write into the model, and ShowGroup then asks it whether the markup field is
 * enabled. OK leaves the checks and the writing to the model's OnOK; on a refusal the dialog stays
 * open and focuses the control the model names. That control is found by object name, so the ids
 * set here must match those OnOK returns.
 */
#include "priceconfigdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "popupdlg.h"

using pricebook::CPriceBookConfigModel;

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CPriceBookConfigDlg::CPriceBookConfigDlg(const CString& profileSection, QWidget* parent)
    : QDialog(parent), m_model(profileSection) {
  setWindowTitle(QStringLiteral("Price Columns"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < pricebook::kMaxPriceColumns; ++i) {
    auto* group = new QGroupBox(QStringLiteral("Price Column %1").arg(i + 1), this);
    m_use[i] = new QCheckBox(QStringLiteral("Use Column"), group);
    // Ids step by three from group to group: the second group (i = 1) gets 1004, 1005 and 1006.
    m_use[i]->setObjectName(IdName(CPriceBookConfigModel::kIdUseFirst + 3 * i));
    m_choice[i] = new QComboBox(group);
    m_choice[i]->setObjectName(IdName(CPriceBookConfigModel::kIdChoiceFirst + 3 * i));
    for (const CString& choice : m_model.Choices()) m_choice[i]->addItem(choice.ToQString());
    m_markup[i] = new QLineEdit(group);
    m_markup[i]->setObjectName(IdName(CPriceBookConfigModel::kIdMarkupFirst + 3 * i));
    auto* form = new QFormLayout(group);
    form->addRow(m_use[i]);
    form->addRow(m_choice[i]);
    form->addRow(QStringLiteral("Markup:"), m_markup[i]);
    grid->addWidget(group, i / 2, i % 2);

    connect(m_use[i], &QCheckBox::toggled, this, [this, i](bool on) {
      m_model.SetUsed(i, on);
      ShowGroup(i);
    });
    connect(m_choice[i], &QComboBox::currentIndexChanged, this, [this, i](int choice) {
      m_model.SetChoice(i, choice);
      ShowGroup(i);
    });
    // textEdited reports typing but not setText, so the fill below needs no blocker for this
    // field.
    connect(m_markup[i], &QLineEdit::textEdited, this,
            [this, i](const QString& text) { m_model.SetMarkup(i, CString::FromQString(text)); });
  }
  for (int i = 0; i < pricebook::kMaxPriceColumns; ++i) {
    const CPriceBookConfigModel::Group& g = m_model.GetGroup(i);
    // The blockers keep the fill from going back into the model as if the user had made it. A
    // choice of -1 clears the combo box, which stands on its first entry once filled.
    const QSignalBlocker b1(m_use[i]), b2(m_choice[i]);
    m_use[i]->setChecked(g.used);
    m_choice[i]->setCurrentIndex(g.choice);
    m_markup[i]->setText(g.markup.ToQString());
    ShowGroup(i);
  }

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Ok)->setObjectName(IdName(CPriceBookConfigModel::kIdOk));
  box->button(QDialogButtonBox::Cancel)->setObjectName(IdName(CPriceBookConfigModel::kIdCancel));
  connect(box, &QDialogButtonBox::accepted, this, &CPriceBookConfigDlg::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(box);
  adjustSize();
  framework::CentreOverOwner(this);
}

void CPriceBookConfigDlg::ShowGroup(int i) {
  // A price code has no markup.
  m_markup[i]->setEnabled(m_model.MarkupUsed(i));
}

void CPriceBookConfigDlg::accept() {
  int group = -1, control = -1;
  if (m_model.OnOK(&group, &control)) {
    QDialog::accept();
    return;
  }
  // After a failed write control is still -1; no control is named "id-1", so the focus stays where
  // it is.
  if (QWidget* w = findChild<QWidget*>(IdName(control))) w->setFocus();
}
