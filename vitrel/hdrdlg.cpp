/*
 * Builds the order header dialog and carries values between its widgets and a CHdrModel owned by
 * the caller. Text and check boxes keep their edits until TakeFields copies them to the model,
 * while the ship date and ship-via go there as they change. In the other direction the model's
 * notice runs Show, which rewrites the widgets. The fax, dial-back, ship-to and OK handlers
 * therefore call TakeFields before the model acts, or the refresh would put old values over what
 * was typed.
 */
#include "hdrdlg.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "dialogparent.h"
#include "paymentposting.h"
#include "phonedlg.h"
#include "qtdialogs.h"
#include "routecalendar.h"
#include "shiptodlg.h"

namespace {

// Lets code that knows only COrderHeaderUi run the dialog modally. The dialog lives on the stack
// for one run, and its results stay in the caller's model.
class CQtOrderHeaderUi : public COrderHeaderUi {
 public:
  int Run(CHdrModel& model, void* parent) override {
    // Qt can't create widgets without an application object, so this fails with an exception the
    // caller can catch.
    if (!qApp) throw std::runtime_error("no application");
    CHdrDlg dlg(model, vitrel::LiveWidget(parent));
    // Closing the window by any way other than OK gives 2, the same as Cancel.
    return dlg.exec() == QDialog::Accepted ? 1 : 2;
  }
};

}  // namespace

void InstallQtOrderHeaderUi() {
  // InstallOrderHeaderUi keeps only a pointer, so the object is static and outlives each caller.
  // Installing twice hands over the same object.
  static CQtOrderHeaderUi ui;
  InstallOrderHeaderUi(&ui);
}

// ---- CHdrDlg ----------------------------------------------------------------------

CHdrDlg::CHdrDlg(CHdrModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Header Data"));
  // Has to run before any widget is built: Open loads the ship-via entries, aging totals and
  // address texts that the code below reads.
  m_model.Open();
  auto* layout = new QVBoxLayout(this);
  auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };

  // Customer, hold and ship-via.
  auto* top = new QHBoxLayout();
  auto* customer = new QLabel(m_model.Customer().ToQString(), this);
  m_hold = new QCheckBox(QStringLiteral("Hold Order (Don't Transmit)"), this);
  m_shipVia = new QComboBox(this);
  // Items are added in the model's order, so a combo index is also the entry index that
  // OnShipViaChange and SelectedShipVia use.
  for (const auto& e : m_model.ShipViaEntries()) m_shipVia->addItem(e.Text.ToQString(), QChar(e.Code));
  m_shipVia->setMinimumContentsLength(20);
  top->addWidget(label("Customer:"));
  top->addWidget(customer);
  top->addSpacing(16);
  top->addWidget(m_hold);
  top->addStretch();
  top->addWidget(label("Ship Via:"));
  top->addWidget(m_shipVia);
  layout->addLayout(top);

  // Bill-to and ship-to.
  auto* addresses = new QHBoxLayout();
  auto* bill = new QGroupBox(QStringLiteral("Bill To"), this);
  auto* billLayout = new QVBoxLayout(bill);
  m_billName = new QLabel(bill);
  m_billAddress = new QLabel(bill);
  billLayout->addWidget(m_billName);
  billLayout->addWidget(m_billAddress);
  billLayout->addStretch();
  auto* ship = new QGroupBox(QStringLiteral("Ship To"), this);
  auto* shipLayout = new QVBoxLayout(ship);
  m_shipName = new QLabel(ship);
  m_shipAddress = new QLabel(ship);
  auto* editShipTo = new QPushButton(QStringLiteral("Edit Ship To"), ship);
  // Push buttons in a dialog are auto-default, so one with the focus would take the Enter key from
  // OK. The dialog's other side buttons switch this off for the same reason.
  editShipTo->setAutoDefault(false);
  shipLayout->addWidget(m_shipName);
  shipLayout->addWidget(m_shipAddress);
  shipLayout->addStretch();
  shipLayout->addWidget(editShipTo, 0, Qt::AlignRight);
  for (QLabel* l : {m_billName, m_billAddress, m_shipName, m_shipAddress}) {
    // Reserves three quarters of the width of 25 capital Ms, so at 12 pixels per M the label gets
    // at least 225. The boxes then keep a usable width even when an address is short or empty.
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QString(25, 'M')) * 3 / 4);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  addresses->addWidget(bill);
  addresses->addWidget(ship);
  layout->addLayout(addresses);

  // Fax back, salesrep, cash customer.
  auto* faxRow = new QHBoxLayout();
  m_faxBack = new QCheckBox(QStringLiteral("Fax Back Order Confirmation"), this);
  m_faxTo = new QLineEdit(this);
  vitrel::ForceUpper(m_faxTo);
  auto* dialBack = new QPushButton(QStringLiteral(".."), this);
  dialBack->setAutoDefault(false);
  dialBack->setFixedWidth(QFontMetrics(dialBack->font()).horizontalAdvance(QStringLiteral("....")) + 16);
  auto* salesRep = new QLabel(m_model.SalesRep().ToQString(), this);
  m_cash = new QCheckBox(QStringLiteral("Cash Customer"), this);
  faxRow->addWidget(m_faxBack);
  faxRow->addWidget(label("Fax To:"));
  faxRow->addWidget(m_faxTo);
  faxRow->addWidget(dialBack);
  faxRow->addSpacing(16);
  faxRow->addWidget(label("Salesrep:"));
  faxRow->addWidget(salesRep);
  faxRow->addSpacing(16);
  faxRow->addWidget(m_cash);
  faxRow->addStretch();
  layout->addLayout(faxRow);

  // Ship date, PO and instructions.
  auto* fields = new QGridLayout();
  m_shipDate = new QDateEdit(this);
  m_shipDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
  m_shipDate->setCalendarPopup(false);
  QPushButton* calendarButton = vitrel::NewCalendarButton(this);
  m_po = new QLineEdit(this);
  m_po->setMaxLength(CHdrModel::kPoTyping);
  vitrel::ForceUpper(m_po);
  m_ar = new CUpperTextEdit(CHdrModel::kArMax, 2, this);
  m_shipInstr = new CUpperTextEdit(CHdrModel::kShipMax, 2, this);
  // The calendar takes the A/R instructions' place while it is up.
  QSizePolicy keep = m_ar->sizePolicy();
  // A hidden widget normally gives up its place in the layout. Keeping the space stops the grid
  // from shifting while the calendar is up.
  keep.setRetainSizeWhenHidden(true);
  m_ar->setSizePolicy(keep);
  auto* dateRow = new QHBoxLayout();
  dateRow->addWidget(m_shipDate);
  dateRow->addWidget(calendarButton);
  dateRow->addStretch();
  fields->addWidget(label("Ship Date:"), 0, 0);
  fields->addLayout(dateRow, 0, 1);
  fields->addWidget(label("PO Number:"), 0, 2);
  fields->addWidget(m_po, 0, 3);
  fields->addWidget(label("A/R Instructions:"), 1, 0, Qt::AlignTop);
  fields->addWidget(m_ar, 1, 1);
  fields->addWidget(label("Ship Instructions:"), 1, 2, Qt::AlignTop);
  fields->addWidget(m_shipInstr, 1, 3);
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);
  layout->addLayout(fields);

  // The aging totals and the payment button.
  auto* bottom = new QHBoxLayout();
  auto* totals = new QGroupBox(QStringLiteral("A/R Totals"), this);
  auto* totalsGrid = new QGridLayout(totals);
  totalsGrid->setHorizontalSpacing(6);
  // The number of pairs follows from the model's aging limits, so these labels are created in a
  // loop and have no control ids.
  for (const CHdrModel::AgingLabel& a : m_model.AgingLabels()) {
    auto* l = new QLabel(a.Label.ToQString(), totals);
    auto* v = new QLabel(a.Total.ToQString(), totals);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setMinimumWidth(QFontMetrics(v->font()).horizontalAdvance(QStringLiteral("-99999.99")));
    // Each model column takes two grid columns, label then amount: column 3 puts its label in grid
    // column 6 and its amount in 7.
    totalsGrid->addWidget(l, a.Row, a.Column * 2);
    totalsGrid->addWidget(v, a.Row, a.Column * 2 + 1);
    m_agingLabels.emplace_back(l, v);
  }
  bottom->addWidget(totals, 1);
  auto* pay = new QPushButton(QStringLiteral("Record Payment"), this);
  pay->setAutoDefault(false);
  bottom->addWidget(pay, 0, Qt::AlignBottom);
  layout->addLayout(bottom);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_ok->setDefault(true);
  cancel->setAutoDefault(false);
  // OnOK tests the model's own flag as well, so a direct call to accept() can't get round the
  // disabled button.
  m_ok->setEnabled(m_model.AllowOk());
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // accept is virtual, so the click arrives in CHdrDlg::accept and the model's checks run before
  // the dialog closes.
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Not added to the layouts here, because it floats over the A/R instructions when
  // OnCalendarButton pops it up.
  m_calendar = vitrel::NewRouteCalendar(this);

  // clicked, unlike toggled, isn't emitted by setChecked, so a refresh from Show doesn't come back
  // as a user's click.
  connect(m_faxBack, &QCheckBox::clicked, this, [this] { OnFaxBack(); });
  connect(dialBack, &QPushButton::clicked, this, [this] { OnDialBack(); });
  connect(calendarButton, &QPushButton::clicked, this, [this] { OnCalendarButton(); });
  connect(editShipTo, &QPushButton::clicked, this, [this] { OnEditShipTo(); });
  connect(pay, &QPushButton::clicked, this, [this] { RunPaymentPosting(m_model.Customer(), this); });
  // activated reports only the user's choice; setCurrentIndex in Show doesn't emit it.
  connect(m_shipVia, &QComboBox::activated, this, [this](int i) { m_model.OnShipViaChange(i); });
  // dateChanged also fires when Show sets the date. The Showing test keeps that refresh from being
  // written back to the model as an edit.
  connect(m_shipDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!m_model.Notice().Showing()) m_model.SetShipDay(d.year(), d.month(), d.day());
  });
  // Moving the selection by keyboard also lands here, so the ship date follows the calendar while
  // it stays open. The day marks are renewed after each change.
  connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
    if (m_model.Notice().Showing()) return;
    const QDate d = m_calendar->selectedDate();
    m_model.OnCalendarSelChange(d.year(), d.month(), d.day());
    UpdateDayStates();
  });
  // A mouse click on a day ends the choice: the calendar goes away and the A/R instructions return
  // to their place.
  connect(m_calendar, &QCalendarWidget::clicked, this, [this] {
    if (!m_calendar->isVisible()) return;
    m_ar->show();
    m_calendar->hide();
  });
  connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { UpdateDayStates(); });

  m_controls = {{kIdOk, m_ok},
                {kIdCancel, cancel},
                {kIdShipInstructions, m_shipInstr},
                {kIdArInstructions, m_ar},
                {kIdBillName, m_billName},
                {kIdShipName, m_shipName},
                {kIdCustomer, customer},
                {kIdBillAddress, m_billAddress},
                {kIdShipAddress, m_shipAddress},
                {kIdEditShipTo, editShipTo},
                {kIdDialBack, dialBack},
                {kIdFaxBack, m_faxBack},
                {kIdFaxTo, m_faxTo},
                {kIdCash, m_cash},
                {kIdPONumber, m_po},
                {kIdHold, m_hold},
                {kIdShipDate, m_shipDate},
                {kIdCalendar, m_calendar},
                {kIdCalendarButton, calendarButton},
                {kIdShipVia, m_shipVia},
                {kIdRecordPayment, pay},
                {kIdSalesRep, salesRep}};
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));

  // Set once, because none of the dialog's events changes the bill-to side; Show refreshes only
  // the ship-to texts.
  m_billName->setText(m_model.BillToNameText().ToQString());
  m_billAddress->setText(m_model.BillToAddressText().ToQString());
  m_hold->setEnabled(m_model.HoldEnabled());
  UpdateDayStates();
  // Connected last, since Show uses widgets made throughout the constructor and they must exist
  // before the notice can run it.
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

// Gives null for an id that isn't in the map, so callers must test the result before using it.
QWidget* CHdrDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// Leaves out the ship date and ship-via, which their own signals have already passed to the model.
void CHdrDlg::TakeFields() {
  m_model.PONumber = CString::FromQString(m_po->text());
  m_model.ARInstructions = m_ar->Text();
  m_model.ShipInstructions = m_shipInstr->Text();
  m_model.FaxTo = CString::FromQString(m_faxTo->text());
  m_model.FaxBack = m_faxBack->isChecked();
  m_model.Hold = m_hold->isChecked();
  m_model.Cash = m_cash->isChecked();
}

void CHdrDlg::Show() {
  ShowShipTo();
  // The typing limit must not cut a longer number the order already has.
  m_po->setMaxLength(std::max(CHdrModel::kPoTyping, m_model.PONumber.GetLength()));
  m_po->setText(m_model.PONumber.ToQString());
  m_ar->SetText(m_model.ARInstructions);
  m_shipInstr->SetText(m_model.ShipInstructions);
  m_faxTo->setText(m_model.FaxTo.ToQString());
  m_faxBack->setChecked(m_model.FaxBack);
  m_faxTo->setReadOnly(!m_model.FaxEditEnabled());
  m_faxTo->setEnabled(m_model.FaxEditEnabled());
  m_hold->setChecked(m_model.Hold);
  m_cash->setChecked(m_model.Cash);
  // If the day differs from the one shown, this emits dateChanged, which the handler ignores while
  // the notice is showing.
  m_shipDate->setDate(vitrel::LocalDate(m_model.ShipDate));
  // An index of -1, when the model has no matching entry, leaves the combo without a selection.
  m_shipVia->setCurrentIndex(m_model.SelectedShipVia());
}

void CHdrDlg::ShowShipTo() {
  m_shipName->setText(m_model.ShipToNameText().ToQString());
  m_shipAddress->setText(m_model.ShipToAddressText().ToQString());
}

void CHdrDlg::UpdateDayStates() { vitrel::MarkRouteDays(m_calendar, m_model.RouteDays()); }

void CHdrDlg::OnFaxBack() {
  // The model fills in a fax number only if it has none, so a number just typed must reach it
  // first.
  TakeFields();
  m_model.OnFaxBack(m_faxBack->isChecked());
}

void CHdrDlg::OnDialBack() {
  // CanDialBack and the keypad both work from the model, so the number typed so far has to be
  // there before either is used.
  TakeFields();
  if (!m_model.CanDialBack()) {
    QApplication::beep();
    return;
  }
  CPhoneDlg keypad(m_model.FaxTo, "Enter Number for Dial Back", this);
  // Cancelling the keypad leaves the fax number as TakeFields stored it.
  if (keypad.exec() != QDialog::Accepted) return;
  m_model.DialBackNumber(keypad.Number());
}

void CHdrDlg::OnCalendarButton() {
  // The button is a toggle: a second press closes the calendar without a click on a day, and the
  // ship date keeps any selection already made.
  if (m_calendar->isVisible()) {
    m_calendar->hide();
    m_ar->show();
    return;
  }
  // Over the A/R instructions.
  vitrel::PopUpCalendar(m_calendar, m_model.ShipDate, m_model.RouteDays(),
                        [this](const QSize&) { return m_ar->geometry().topLeft(); });
  // Exactly one of the calendar and the A/R box should be visible, so every path that hides one
  // shows the other.
  m_ar->hide();
}

void CHdrDlg::OnEditShipTo() {
  TakeFields();
  // The editor is a model of its own. Cancelling drops it and leaves the order's ship-to alone,
  // while the header fields taken above stay in the model.
  CShipToEditModel editor = m_model.StartShipToEdit();
  CShipToEditDlg dlg(editor, this);
  if (dlg.exec() != QDialog::Accepted) return;
  m_model.TakeShipTo(editor);
}

void CHdrDlg::accept() {
  TakeFields();
  // When OnOK refuses, the dialog stays open for corrections. Cancel skips this method and doesn't
  // roll the model back, so the caller must go by the result of Run.
  if (m_model.OnOK()) QDialog::accept();
}
