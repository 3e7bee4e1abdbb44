#include "headermodel.h"

#include "customer.h"
#include "headertables.h"
#include "msgbox.h"
#include "pickups.h"

namespace pickup {

CShipToEditOptions PickupFromOptions() { return {"Edit Pickup From", nullptr}; }

CHdrModel::CHdrModel(const CString& customer) : m_customer(customer) {
  CCustomer cust;
  m_from = vitrel::DefaultShipTo(m_customer, vitrel::ReadCustomer(m_customer, cust));
  PickupDate = vitrel::DefaultHeaderDate(m_customer, m_from.Code);
}

void CHdrModel::LoadPickup(const CPickup& p) {
  m_customer = p.CustomerNumber;
  m_from.Code = p.AddressCode;
  m_from.Address = {p.AddressName, p.Attention, {p.Address[0], p.Address[1], p.Address[2]},
                    p.City,        p.State,     p.Zip,
                    p.Phone,       p.Fax,       p.TaxJurisdiction};
  PickupDate = p.PickupDate;
  Instructions = p.Instructions;
  Reason = p.Code;
}

void CHdrModel::Open() {
  const auto notify = m_notice.Begin();
  CCustomer cust;
  if (vitrel::ReadCustomer(m_customer, cust)) {
    m_creditName = vitrel::NamePhoneFax(cust.Name, cust.Phone[0], cust.Fax);
    m_creditAddress = vitrel::AddressBlock(cust.Address, cust.Attention, cust.City, cust.State, cust.Zip);
  }
  BuildPickupFromTexts();
  m_reasons.Load();
  if (!m_reasons.Entries().empty()) {
    int found = m_reasons.FindPrefix(Reason);
    if (Reason.IsEmpty() || found < 0) found = 0;
    Reason = m_reasons.Entries()[static_cast<size_t>(found)];
  }
  m_route.Load(m_customer, m_from.Code);
}

void CHdrModel::BuildPickupFromTexts() {
  const CAddress& a = m_from.Address;
  m_fromName = vitrel::NamePhoneFax(a.Name, a.Phone, a.Fax);
  m_fromAddress = vitrel::AddressBlock(a.Lines, a.Attention, a.City, a.State, a.Zip);
}

int CHdrModel::SelectedReason() const { return m_reasons.IndexOf(Reason); }

void CHdrModel::OnCalendarSelChange(int year, int month, int day) {
  const auto notify = m_notice.Begin();
  PickupDate = vitrel::DayStart(year, month, day);
}

void CHdrModel::SetPickupDay(int year, int month, int day) {
  const auto notify = m_notice.Begin();
  PickupDate = vitrel::WithDay(PickupDate, year, month, day);
}

CShipToEditModel CHdrModel::StartPickupFromEdit() const {
  return CShipToEditModel::ForShipTo(m_customer, m_from, PickupFromOptions());
}

void CHdrModel::TakePickupFrom(const CShipToEditModel& editor) {
  const auto notify = m_notice.Begin();
  m_from = {editor.ShipToCode(), editor.GetAddress()};
  BuildPickupFromTexts();
}

bool CHdrModel::OnOK() {
  const auto notify = m_notice.Begin();
  if (!vitrel::DateNotTooEarly(PickupDate, "Pickup Date must be at least %s.", kBoxTitle)) return false;
  if (Reason.IsEmpty()) {
    msgbox::Show(kReasonRequired, msgbox::Buttons::Ok, msgbox::Icon::Warning, kBoxTitle);
    return false;
  }
  if (!vitrel::FarDateConfirmed(
          PickupDate, "WARNING: Pickup Date of %s\n is more than %s days in the future.\n\nAre you sure?", kBoxTitle))
    return false;
  Reason = ReasonCodeOf(Reason);
  return true;
}

bool CHdrModel::ApplyTo(CPickup& pickup) const {
  const CAddress& a = m_from.Address;
  const bool schedule = pickup.SetSchedule(PickupDate, Instructions, Reason);
  const bool from = pickup.SetPickupFrom(m_from.Code, a.Name, a.Attention, a.Lines[0], a.Lines[1], a.Lines[2], a.City,
                                         a.State, a.TaxJurisdiction, a.Zip, a.Phone, a.Fax);
  return schedule || from;
}

}  // namespace pickup
