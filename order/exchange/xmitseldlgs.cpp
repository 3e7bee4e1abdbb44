/*
 * Builds the modal windows that ask what to transmit or request, and hands the user's answers to a
 * model object, which decides the result code. The record selections share one base: the model's
 * rows are read while the object is constructed, the constructor lists them all selected, and exec
 * asks the model whether there is anything to show before the window opens. The Xmit buttons close
 * the dialog with the model's code, while a code of 0 from XmitSelected keeps it open.
 */
#include "xmitseldlgs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "popupdlg.h"

namespace {
// At the size its layout asks (one given a size keeps it unless the layout
// needs more), centred over its owner.
void Place(QDialog* dlg) {
  // An explicit resize sets WA_Resized, and expandedTo takes the larger value of each dimension: a
  // dialog sized 520 by 300 whose layout asks for 400 by 340 opens at 520 by 340.
  dlg->resize(dlg->testAttribute(Qt::WA_Resized) ? dlg->size().expandedTo(dlg->sizeHint()) : dlg->sizeHint());
  framework::CentreOverOwner(dlg);
}
}  // namespace

// ---------------------------------------------------------------- request

CReqDBDlg::CReqDBDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Request Database Updates");
  m_transmit = new QCheckBox("Transmit Orders", this);
  m_openOrders = new QCheckBox("Request Open Orders", this);
  m_incremental = new QRadioButton("Incremental Updates", this);
  m_newDatabases = new QRadioButton("New Databases", this);
  m_transmit->setChecked(m_model.transmitOrders);
  m_openOrders->setChecked(m_model.requestOpenOrders);
  (m_model.incremental ? m_incremental : m_newDatabases)->setChecked(true);

  auto* kind = new QGroupBox("Update Type", this);
  auto* kindLayout = new QVBoxLayout(kind);
  kindLayout->addWidget(m_incremental);
  kindLayout->addWidget(m_newDatabases);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_transmit);
  layout->addWidget(m_openOrders);
  layout->addWidget(kind);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CReqDBDlg::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Place(this);
}

void CReqDBDlg::Ok() {
  // The choices go into the model first, because its Ok derives the masks and flags from them.
  m_model.transmitOrders = m_transmit->isChecked();
  m_model.requestOpenOrders = m_openOrders->isChecked();
  m_model.incremental = m_incremental->isChecked();
  done(m_model.Ok());
}

// ---------------------------------------------------------------- record selections

CRecordSelDlg::CRecordSelDlg(std::unique_ptr<CRecordSelModel> model, const char* title, const QStringList& headings,
                             QWidget* parent)
    : QDialog(parent), m_model(std::move(model)) {
  setWindowTitle(title);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setAllColumnsShowFocus(true);
  m_list->setUniformRowHeights(true);
  m_list->setHeaderLabels(headings);
  m_list->header()->setSectionsClickable(false);
  m_list->setSelectionMode(QAbstractItemView::MultiSelection);
  // Items are added in row order and an item's position is later used as the model's row index, so
  // the list must not be sorted or filtered. The tabs in the row text separate the columns.
  for (const auto& row : m_model->Rows()) new QTreeWidgetItem(m_list, row.text.ToQString().split('\t'));
  for (int i = 0; i < m_list->columnCount(); ++i) m_list->resizeColumnToContents(i);
  m_list->selectAll();

  auto* all = new QPushButton("Xmit All", this);
  auto* selected = new QPushButton("Xmit Selected", this);
  auto* none = new QPushButton("Xmit None", this);
  auto* buttons = new QHBoxLayout;
  for (auto* b : {all, selected, none}) buttons->addWidget(b);
  m_layout = new QVBoxLayout(this);
  m_layout->addWidget(m_list);
  m_layout->addLayout(buttons);
  resize(520, 300);
  connect(all, &QPushButton::clicked, this, &CRecordSelDlg::XmitAll);
  connect(selected, &QPushButton::clicked, this, &CRecordSelDlg::XmitSelected);
  connect(none, &QPushButton::clicked, this, [this] { done(m_model->XmitNone()); });
}

// Index 0 is the list, so 1 puts the control ahead of the button row.
void CRecordSelDlg::AddBelowList(QWidget* w) { m_layout->insertWidget(1, w); }

int CRecordSelDlg::exec() {
  if (int start = m_model->Start()) return start;
  // Placing waits until here because derived constructors may still add controls, which change the
  // size hint.
  Place(this);
  return QDialog::exec();
}

void CRecordSelDlg::XmitAll() {
  m_list->selectAll();
  done(m_model->XmitAll());
}

void CRecordSelDlg::XmitSelected() {
  std::vector<int> rows;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (m_list->topLevelItem(i)->isSelected()) rows.push_back(i);
  if (int code = m_model->XmitSelected(rows)) done(code);
}

// The model is constructed, and writePendingLine called, in the base initialiser, before the check
// box exists.
CXmitSelDlg::CXmitSelDlg(const std::function<bool()>& writePendingLine, QWidget* parent)
    : CRecordSelDlg(std::make_unique<CXmitSelModel>(writePendingLine), "Select Orders To Transmit",
                    {"Date", "Reference", "Customer", "Name"}, parent) {
  m_confirm = new QCheckBox("Request Confirmation of Orders", this);
  m_confirm->setChecked(CXmitSelModel::kRequestConfirmation);
  m_confirm->setEnabled(false);
  AddBelowList(m_confirm);
}

CPickupSelDlg::CPickupSelDlg(QWidget* parent)
    : CRecordSelDlg(std::make_unique<CPickupSelModel>(), "Select Pickups To Transmit", {"Date", "Customer", "Name"},
                    parent) {}
