/*
 * Shows the rows of an opened CInvoiceSelModel in a tree list and hands the index of the picked
 * row back to it. RunInvoiceSelection opens the model first and builds the dialog only when Open
 * gives 0, since the constructor reads Rows() once and does not refresh them. The choice itself
 * stays in the model, where the caller reads it after IDOK.
 */
#include "invoiceseldlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "msgbox.h"
#include "placement.h"

namespace pickup {

CInvoiceSelDlg::CInvoiceSelDlg(CInvoiceSelModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Invoice Selection"));
  auto* layout = new QVBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setHeaderLabels({QStringLiteral("Invoice"), QStringLiteral("Line"), QStringLiteral("Quantity"),
                           QStringLiteral("Unit"), QStringLiteral("Date"), QStringLiteral("Sub?")});
  // The rows are the model's, in its order: one column per tab-separated
  // field, the numbers right-aligned.
  for (const CString& row : m_model.Rows()) {
    auto* item = new QTreeWidgetItem(m_list, row.ToQString().split(QLatin1Char('\t')));
    for (int c : {1, 2}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int c = 0; c < m_list->columnCount(); ++c) m_list->resizeColumnToContents(c);
  m_list->header()->setStretchLastSection(true);
  m_list->setMinimumWidth(m_list->header()->length() + 40);
  layout->addWidget(m_list);

  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("Select Invoice"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // QDialog::accept is virtual, so the button reaches the override below, as the double click
  // does, and neither closes the dialog past OnOK.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  layout->addWidget(box);

  m_controls = {{kIdOk, ok}, {kIdCancel, cancel}, {kIdList, m_list}};
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  adjustSize();
  qdialogs::CentreOverOwner(*this);
}

QWidget* CInvoiceSelDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CInvoiceSelDlg::accept() {
  QTreeWidgetItem* current = m_list->currentItem();
  // The current item can be deselected, which counts as no row (-1). The list is filled in model
  // order and not sorted here, so the item's index is also the index into Rows().
  const int row = current && current->isSelected() ? m_list->indexOfTopLevelItem(current) : -1;
  if (m_model.OnOK(row)) QDialog::accept();
}

int RunInvoiceSelection(CInvoiceSelModel& model, QWidget* parent) {
  // A non-zero answer comes from the question asked in Open and is the result as it stands.
  if (const int answer = model.Open()) return answer;
  CInvoiceSelDlg dlg(model, parent);
  return dlg.exec() == QDialog::Accepted ? msgbox::IdOk : msgbox::IdCancel;
}

}  // namespace pickup
