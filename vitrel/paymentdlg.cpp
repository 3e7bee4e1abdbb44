/*
 * Draws the payment dialog and its invoice grid and carries text between the widgets and the
 * model, which does the arithmetic, the checks and the saving. A click in a "Pay?" cell or on a
 * pay button changes the ticks in the invoice list that view and model share, and TicksChanged
 * then has the amounts recomputed. Leaving an amount field does the same through the event filter.
 * TakeFields comes before the model call and ShowFields after it, because ShowFields overwrites
 * the amount edits.
 */
#include "paymentdlg.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "dialogparent.h"
#include "paymentposting.h"

namespace {
// The list's rows with a little air above and below the text.
class CArRowDelegate : public CStyledListDelegate {
 public:
  using CStyledListDelegate::CStyledListDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return CStyledListDelegate::sizeHint(option, index) + QSize(0, 6);
  }
};

// Maps the codes of CArInvoiceList::kColumns: 1 is centre, 2 is right and anything else is left.
Qt::Alignment ColumnAlignment(int a) { return a == 1 ? Qt::AlignHCenter : a == 2 ? Qt::AlignRight : Qt::AlignLeft; }
constexpr int kPayColumnState = 5;
}  // namespace

// ---- CArListCtrl ------------------------------------------------------------------

CArListCtrl::CArListCtrl(CArInvoiceList& invoices, QWidget* parent) : CListCtrlStyled(parent), m_invoices(invoices) {
  setItemDelegate(new CArRowDelegate(this));
  const QFontMetrics fm(font());
  for (int c = 0; c < CArInvoiceList::kColumnCount; ++c) {
    const auto& col = CArInvoiceList::kColumns[c];
    // At least the heading's room in the list's font.
    const int width = std::max(col.Width, fm.horizontalAdvance(QString::fromLatin1(col.Heading)) + 16);
    InsertColumn(c, col.Heading, ColumnAlignment(col.Alignment), width);
  }
  header()->setStretchLastSection(true);
  // The list's own text background.
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor(217, 245, 245));
  setPalette(p);
  SetColumnState(CArInvoiceList::kPay, kPayColumnState);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  connect(this, &QTreeWidget::itemClicked, this, &CArListCtrl::Clicked);
}

void CArListCtrl::SetColumnState(int column, int state) { m_columnStates[column] = state; }

// Row r of the control shows invoice r of the list. Clicked and ShowTicks depend on that match,
// since they use the row number as the invoice index.
void CArListCtrl::LoadRows() {
  DeleteAllItems();
  for (int r = 0; r < m_invoices.Count(); ++r) {
    const std::vector<CString> texts = m_invoices.RowTexts(r);
    InsertItem(r, texts[0]);
    for (int c = 1; c < static_cast<int>(texts.size()); ++c) SetItemText(r, c, texts[static_cast<size_t>(c)]);
  }
}

// Rewrites just the tick cells, so the rows stay in place. Both counts bound the loop in case the
// rows are not loaded yet.
void CArListCtrl::ShowTicks() {
  for (int r = 0; r < m_invoices.Count() && r < GetItemCount(); ++r)
    SetItemText(r, CArInvoiceList::kPay, CArInvoiceList::PayText(m_invoices.Invoice(r).Pay));
}

void CArListCtrl::Clicked(QTreeWidgetItem* item, int column) {
  auto state = m_columnStates.find(column);
  if (!item || state == m_columnStates.end() || state->second == 0) return;
  const int row = indexOfTopLevelItem(item);
  // Toggle refuses a row out of range, such as the -1 that indexOfTopLevelItem gives for an item
  // not at the top level.
  if (!m_invoices.Toggle(row)) return;
  SetItemText(row, column, CArInvoiceList::PayText(m_invoices.Invoice(row).Pay));
  emit TicksChanged();
}

// Replaces all the ticks, whatever was clicked before, and emits one signal for the whole batch,
// so the amounts are computed once.
void CArListCtrl::PayFromBracket(int k) {
  m_invoices.PayFromBracket(k);
  ShowTicks();
  emit TicksChanged();
}

// The base class paints first, so the lines lie on top of the cells. Each vertical line takes the
// last pixel of its column: one that starts at 75 and is 75 wide gets its line at 149.
void CArListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  CListCtrlStyled::drawRow(painter, option, index);
  // Grid lines between the cells.
  painter->save();
  painter->setPen(QColor(192, 192, 192));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  for (int c = 0; c < columnCount(); ++c) {
    const int x = columnViewportPosition(c) + columnWidth(c) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}

// Scrolling moves the focus to the list. If an amount edit had it, that edit gets a FocusOut and
// the dialog's eventFilter takes in the typed amount.
void CArListCtrl::scrollContentsBy(int dx, int dy) {
  setFocus();
  CListCtrlStyled::scrollContentsBy(dx, dy);
}

// ---- CCustCollectEditDlg ----------------------------------------------------------

CCustCollectEditDlg::CCustCollectEditDlg(const CString& customer, QWidget* parent)
    : QDialog(parent), m_model(customer) {
  setWindowTitle(QStringLiteral("Dialog"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();

  auto* from = new QGroupBox(QStringLiteral("Collected From"), this);
  auto* fromLayout = new QVBoxLayout(from);
  auto* select = new QPushButton(QStringLiteral("Select Cust"), from);
  // A push button in a QDialog is auto-default unless told otherwise. With that off on every
  // button but Save, Enter in a field presses Save.
  select->setAutoDefault(false);
  fromLayout->addWidget(select, 0, Qt::AlignLeft);
  auto* name = new QLabel(m_model.NameBlock().ToQString(), from);
  auto* address = new QLabel(m_model.AddressBlock().ToQString(), from);
  name->setMinimumWidth(220);
  fromLayout->addWidget(name);
  fromLayout->addWidget(address);
  fromLayout->addStretch();
  top->addWidget(from);

  auto* details = new QGroupBox(QStringLiteral("Collection Details"), this);
  auto* form = new QFormLayout(details);
  m_date = new QDateEdit(details);
  m_date->setCalendarPopup(true);
  m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
  {
    std::tm tm{};
    qclock::ToLocal(m_model.PaymentDate(), tm);
    m_date->setDate(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
  }
  m_checkNumber = new QLineEdit(details);
  m_checkNumber->setMaxLength(CCustCollectEditModel::kMaxCheckNumber);
  m_checkAmount = new QLineEdit(details);
  m_cash = new QLineEdit(details);
  m_allocation = new QLineEdit(details);
  m_total = new QLineEdit(details);
  for (QLineEdit* e : {m_checkAmount, m_cash, m_allocation, m_total}) e->setAlignment(Qt::AlignRight);
  m_allocation->setReadOnly(true);
  m_total->setReadOnly(true);
  form->addRow(QStringLiteral("Date:"), m_date);
  form->addRow(QStringLiteral("Check Number:"), m_checkNumber);
  form->addRow(QStringLiteral("Amount:"), m_checkAmount);
  form->addRow(QStringLiteral("Cash Received:"), m_cash);
  form->addRow(QStringLiteral("Total Invoice Allocation:"), m_allocation);
  form->addRow(QStringLiteral("Total Payment Receved:"), m_total);
  top->addWidget(details);
  layout->addLayout(top);

  // The list keeps a reference to the model's invoices, so ticks made here are what the model adds
  // up and saves.
  m_list = new CArListCtrl(m_model.List(), this);
  m_list->setMinimumSize(520, 200);
  m_list->LoadRows();
  layout->addWidget(m_list, 1);

  auto* buttons = new QHBoxLayout();
  auto* payAll = new QPushButton(QStringLiteral("Pay All"), this);
  payAll->setAutoDefault(false);
  connect(payAll, &QPushButton::clicked, this, [this] { m_list->PayFromBracket(0); });
  buttons->addWidget(payAll);
  m_controls[kIdPayAll] = payAll;
  const std::vector<CString> ages = m_model.AgeButtonCaptions();
  // Button k ticks the invoices of bracket k and above, and its id is kIdPayAll + k. A button
  // without a caption is hidden but still found by Control().
  for (int k = 1; k <= 4; ++k) {
    auto* b = new QPushButton(ages[static_cast<size_t>(k - 1)].ToQString(), this);
    b->setAutoDefault(false);
    b->setVisible(!ages[static_cast<size_t>(k - 1)].IsEmpty());
    connect(b, &QPushButton::clicked, this, [this, k] { m_list->PayFromBracket(k); });
    buttons->addWidget(b);
    m_controls[kIdPayAll + k] = b;
  }
  buttons->addStretch();
  auto* save = new QPushButton(QStringLiteral("Save Payment"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  save->setDefault(true);
  cancel->setAutoDefault(false);
  // accept is virtual, so this runs the dialog's own accept, which saves first.
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // The typed amounts are taken first, because the check amount is worked out from the cash, and
  // ShowFields would otherwise put back older text.
  connect(m_list, &CArListCtrl::TicksChanged, this, [this] {
    TakeFields();
    m_model.OnTicksChanged();
    ShowFields();
  });
  m_checkAmount->installEventFilter(this);
  m_cash->installEventFilter(this);

  m_controls[kIdSave] = save;
  m_controls[kIdCancel] = cancel;
  m_controls[kIdNameBlock] = name;
  m_controls[kIdAddressBlock] = address;
  m_controls[kIdSelectCust] = select;
  m_controls[kIdDate] = m_date;
  m_controls[kIdCash] = m_cash;
  m_controls[kIdCheckAmount] = m_checkAmount;
  m_controls[kIdCheckNumber] = m_checkNumber;
  m_controls[kIdList] = m_list;
  m_controls[kIdTotalPayment] = m_total;
  m_controls[kIdAllocation] = m_allocation;
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  ShowFields();
}

QWidget* CCustCollectEditDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// The date edit holds only a day, so the time of day comes from the model's present value: picking
// another day at 14:35:10 keeps 14:35:10.
void CCustCollectEditDlg::TakeFields() {
  const QDate d = m_date->date();
  std::tm tm{};
  qclock::ToLocal(m_model.PaymentDate(), tm);
  m_model.SetPaymentDate(qclock::FromLocal(d.year(), d.month(), d.day(), tm.tm_hour, tm.tm_min, tm.tm_sec));
  m_model.SetCheckNumber(CString::FromQString(m_checkNumber->text()));
  m_model.SetCheckText(CString::FromQString(m_checkAmount->text()));
  m_model.SetCashText(CString::FromQString(m_cash->text()));
}

void CCustCollectEditDlg::ShowFields() {
  m_checkAmount->setText(m_model.CheckText().ToQString());
  m_cash->setText(m_model.CashText().ToQString());
  m_allocation->setText(CCustCollectEditModel::NumberText(m_model.Allocation()).ToQString());
  m_total->setText(CCustCollectEditModel::NumberText(m_model.TotalPayment()).ToQString());
}

// The event is passed on after the amounts are taken, so the edit still does its own FocusOut
// work.
bool CCustCollectEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == m_checkAmount || watched == m_cash)) {
    TakeFields();
    m_model.OnAmountEdited();
    ShowFields();
  }
  return QDialog::eventFilter(watched, event);
}

// Enter can press Save while an amount edit still has the focus, with no FocusOut, so the fields
// are taken here again. When Save answers false the dialog stays open with the entries in place.
void CCustCollectEditDlg::accept() {
  TakeFields();
  const bool saved = m_model.Save();
  ShowFields();
  if (saved) QDialog::accept();
}

// Qt widgets cannot be made without an application object, hence the test. Escape or closing the
// window ends as Cancel does, with 2.
int RunPaymentPosting(const CString& customer, QWidget* parent) {
  if (!qApp) throw std::runtime_error("no application");
  CCustCollectEditDlg dlg(customer, vitrel::LiveWidget(parent));
  return dlg.exec() == QDialog::Accepted ? 1 : 2;
}
