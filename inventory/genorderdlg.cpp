/*
 * Shows the rows of a CGenOrderModel in a seven-column list and lets the user switch the list
 * mode, create the order or cancel. A mode button sets the mode in the model first and then
 * refills the list from the model's entries, so the dialog keeps no rows of its own. The model is
 * held by reference and must outlive the dialog. Its Init has to run before the constructor, which
 * already reads the total, CanCreate and the entries; RunOrderGeneration keeps that order.
 */
#include "genorderdlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "inventorydoc.h"
#include "msgbox.h"
#include "placement.h"

namespace inventory {

CGenOrderDlg::CGenOrderDlg(CGenOrderModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Order Generation Review"));
  auto* layout = new QVBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setHeaderLabels({QStringLiteral("ITEM"), QStringLiteral("DESCRIPTION"), QStringLiteral("PAR LEVEL"),
                           QStringLiteral("INV LEVEL"), QStringLiteral("ORDER QTY"), QStringLiteral("PRICE"),
                           QStringLiteral("EXTENSION")});
  const int widths[] = {95, 220, 80, 80, 85, 85, 120};
  for (int c = 0; c < 7; ++c) m_list->setColumnWidth(c, widths[c]);
  for (int c = 2; c < 7; ++c) m_list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  m_list->setMinimumSize(800, 300);
  layout->addWidget(m_list);

  auto* row = new QHBoxLayout;
  auto* all = new QRadioButton(QStringLiteral("All Items"), this);
  auto* below = new QRadioButton(QStringLiteral("Items Below Par"), this);
  // Checked before the toggled signals are connected, so this sets no mode: the first fill shows
  // the mode Init left in the model.
  all->setChecked(true);
  auto* total = new QLabel(m_model.TotalText().ToQString(), this);
  total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* create = new QPushButton(QStringLiteral("Create Order"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  create->setDefault(true);
  create->setEnabled(m_model.CanCreate());
  row->addWidget(all);
  row->addWidget(below);
  row->addStretch();
  row->addWidget(total);
  row->addSpacing(20);
  row->addWidget(create);
  row->addWidget(cancel);
  layout->addLayout(row);

  connect(all, &QRadioButton::toggled, this, [this](bool on) {
    // A switch toggles both radio buttons, one off and one on; acting on the one turned on refills
    // the list once.
    if (!on) return;
    m_model.SetMode(CGenOrderModel::AllItems);
    FillList();
  });
  connect(below, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    m_model.SetMode(CGenOrderModel::ItemsBelowPar);
    FillList();
  });
  connect(create, &QPushButton::clicked, this, &CGenOrderDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  m_controls = {{kIdCreate, create}, {kIdCancel, cancel}, {kIdList, m_list},
                {kIdTotal, total},   {kIdAllItems, all},  {kIdBelowPar, below}};
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  // Filled before adjustSize, and centred last, because the centre depends on the final size.
  FillList();
  adjustSize();
  qdialogs::CentreOverOwner(*this);
}

void CGenOrderDlg::FillList() {
  // clear() deletes the old items; the new ones are owned by the list through their parent
  // argument.
  m_list->clear();
  for (const CGenOrderModel::Entry& e : m_model.Entries()) {
    auto* item = new QTreeWidgetItem(
        m_list, {e.item.ToQString(), e.description.ToQString(), e.parLevel.ToQString(), e.counted.ToQString(),
                 e.quantity.ToQString(), e.price.ToQString(), e.extension.ToQString()});
    for (int c = 2; c < 7; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
}

QWidget* CGenOrderDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CGenOrderDlg::accept() {
  // The dialog closes only when the model reports the order created; otherwise it stays open with
  // its rows.
  if (m_model.CreateOrder()) QDialog::accept();
}

int RunOrderGeneration(CGenOrderModel& model, QWidget* parent) {
  model.Init();
  CGenOrderDlg dlg(model, parent);
  return dlg.exec() == QDialog::Accepted ? msgbox::IdOk : msgbox::IdCancel;
}

}  // namespace inventory

void UseInventoryDocDialogs(CInventoryPorts& ports) {
  // The function is copied, so the handler below does not refer back to ports, and the parent
  // window is looked up at each run.
  const std::function<void*()> mainWindow = ports.mainWindow;
  ports.generateOrder = [mainWindow](CInventoryDoc& doc) {
    CGenOrderModel model(doc);
    // The void pointer must have been made from a QObject pointer for this cast to hold; an object
    // that is no widget gives a null parent.
    QWidget* parent = mainWindow ? qobject_cast<QWidget*>(static_cast<QObject*>(mainWindow())) : nullptr;
    inventory::RunOrderGeneration(model, parent);
  };
}
