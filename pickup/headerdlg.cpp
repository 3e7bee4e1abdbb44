#include "headerdlg.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "msgbox.h"
#include "placement.h"
#include "reasoncombo.h"
#include "routecalendar.h"
#include "shiptodlg.h"
#include "upperedit.h"

namespace pickup {

namespace {

QGroupBox* AddressBox(const char* title, QLabel*& name, QLabel*& address, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QVBoxLayout(box);
  name = new QLabel(box);
  address = new QLabel(box);
  for (QLabel* l : {name, address}) {
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QString(25, 'M')) * 3 / 4);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(l);
  }
  layout->addStretch();
  return box;
}

}  // namespace

CHdrDlg::CHdrDlg(CHdrModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Header Data"));
  m_model.Open();
  auto* layout = new QVBoxLayout(this);
  auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };

  auto* top = new QHBoxLayout();
  auto* customer = new QLabel(m_model.Customer().ToQString(), this);
  top->addWidget(label("Customer:"));
  top->addWidget(customer);
  top->addStretch();
  layout->addLayout(top);

  auto* addresses = new QHBoxLayout();
  QGroupBox* credit = AddressBox("Credit To", m_creditName, m_creditAddress, this);
  QGroupBox* from = AddressBox("Pickup From", m_pickupName, m_pickupAddress, this);
  auto* editPickup = new QPushButton(QStringLiteral("Edit Pickup"), from);
  editPickup->setAutoDefault(false);
  from->layout()->addWidget(editPickup);
  from->layout()->setAlignment(editPickup, Qt::AlignRight);
  addresses->addWidget(credit);
  addresses->addWidget(from);
  layout->addLayout(addresses);

  auto* fields = new QGridLayout();
  m_date = new QDateTimeEdit(this);
  m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
  m_date->setCalendarPopup(false);
  QPushButton* calendarButton = vitrel::NewCalendarButton(this);
  m_reason = NewReasonCombo(m_model.ReasonEntries(), this);
  m_instructions = new CUpperTextEdit(CHdrModel::kInstructionsMax, 2, this);
  auto* dateRow = new QHBoxLayout();
  dateRow->addWidget(m_date);
  dateRow->addWidget(calendarButton);
  dateRow->addStretch();
  fields->addWidget(label("Pickup Date:"), 0, 0);
  fields->addLayout(dateRow, 0, 1);
  fields->addWidget(label("Reason:"), 1, 0);
  fields->addWidget(m_reason, 1, 1);
  fields->addWidget(label("Pickup Instructions:"), 2, 0, Qt::AlignTop);
  fields->addWidget(m_instructions, 2, 1);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  cancel->setAutoDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  m_calendar = vitrel::NewRouteCalendar(this);

  connect(calendarButton, &QPushButton::clicked, this, [this] { OnCalendarButton(); });
  connect(editPickup, &QPushButton::clicked, this, [this] { OnEditPickup(); });
  connect(m_date, &QDateTimeEdit::dateChanged, this, [this](const QDate& d) {
    if (m_model.Notice().Showing()) return;
    TakeFields();
    m_model.SetPickupDay(d.year(), d.month(), d.day());
  });
  connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
    if (m_model.Notice().Showing() || !m_calendar->isVisible()) return;
    TakeFields();
    const QDate d = m_calendar->selectedDate();
    m_model.OnCalendarSelChange(d.year(), d.month(), d.day());
    UpdateDayStates();
  });
  connect(m_calendar, &QCalendarWidget::clicked, this, [this] {
    if (m_calendar->isVisible()) m_calendar->hide();
  });
  connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { UpdateDayStates(); });

  m_controls = {{kIdOk, ok},
                {kIdCancel, cancel},
                {kIdReason, m_reason},
                {kIdInstructions, m_instructions},
                {kIdCreditName, m_creditName},
                {kIdPickupName, m_pickupName},
                {kIdCustomer, customer},
                {kIdCreditAddress, m_creditAddress},
                {kIdPickupAddress, m_pickupAddress},
                {kIdEditPickup, editPickup},
                {kIdPickupDate, m_date},
                {kIdCalendar, m_calendar},
                {kIdCalendarButton, calendarButton}};
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));

  m_creditName->setText(m_model.CreditToNameText().ToQString());
  m_creditAddress->setText(m_model.CreditToAddressText().ToQString());
  UpdateDayStates();
  m_shown = m_model.Notice().Connect([this] { Show(); });
  adjustSize();
  qdialogs::CentreOverOwner(*this);
}

QWidget* CHdrDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CHdrDlg::TakeFields() {
  m_model.Instructions = m_instructions->Text();
  m_model.Reason = CString::FromQString(m_reason->currentText());
}

void CHdrDlg::Show() {
  m_pickupName->setText(m_model.PickupFromNameText().ToQString());
  m_pickupAddress->setText(m_model.PickupFromAddressText().ToQString());
  m_instructions->SetText(m_model.Instructions);
  ShowReason(m_reason, m_model.Reason, m_model.SelectedReason());
  const QDate day = vitrel::LocalDate(m_model.PickupDate);
  m_date->setDate(day);
  if (m_calendar->isVisible()) {
    const QSignalBlocker quiet(m_calendar);
    m_calendar->setSelectedDate(day);
  }
}

void CHdrDlg::UpdateDayStates() { vitrel::MarkRouteDays(m_calendar, m_model.RouteDays()); }

void CHdrDlg::OnCalendarButton() {
  if (m_calendar->isVisible()) {
    m_calendar->hide();
    return;
  }
  // Above the date, over the addresses, so that the date and its button
  // stay in sight.
  vitrel::PopUpCalendar(m_calendar, m_model.PickupDate, m_model.RouteDays(),
                        [this](const QSize& size) { return QPoint(m_date->x(), m_date->y() - size.height() - 4); });
}

void CHdrDlg::OnEditPickup() {
  TakeFields();
  CShipToEditModel editor = m_model.StartPickupFromEdit();
  CShipToEditDlg dlg(editor, this);
  if (dlg.exec() != QDialog::Accepted) return;
  m_model.TakePickupFrom(editor);
}

void CHdrDlg::accept() {
  TakeFields();
  if (m_model.OnOK()) QDialog::accept();
}

int RunHeaderDialog(CHdrModel& model, QWidget* parent) {
  CHdrDlg dlg(model, parent);
  return dlg.exec() == QDialog::Accepted ? msgbox::IdOk : msgbox::IdCancel;
}

}  // namespace pickup
