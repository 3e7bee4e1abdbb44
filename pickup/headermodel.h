// The pickup's header ("Header Data") without its window: the day the goods
// are collected, the reason, the driver's instructions and the address they
// are collected from ("Pickup From"), beside the customer who is credited
// ("Credit To"). A new pickup gets its defaults from the customer's tables;
// an existing one shows its own values. It writes no table: on OK the caller
// takes the values into its pickup (ApplyTo).
#pragma once

#include "changenotice.h"
#include "clock.h"
#include "cstring.h"
#include "headerrules.h"
#include "reasonlist.h"
#include "shiptomodel.h"

class CPickup;

namespace pickup {

// The pickup-from editor ("Edit Pickup From"): the ship-to editor's rules
// with the pickup's caption; phone numbers stay as typed.
CShipToEditOptions PickupFromOptions();

class CHdrModel {
 public:
  static constexpr int kInstructionsMax = 42;

  // The defaults of a new pickup for the customer: the customer's first
  // predefined ship-to as the pickup-from (else "SAME"), and the next
  // delivery day (else this time tomorrow).
  explicit CHdrModel(const CString& customer);
  // An existing pickup's values replace every value.
  void LoadPickup(const CPickup& pickup);
  // The dialog opens: the address blocks, the reasons (the first that
  // begins with the reason text, else the first, is selected and becomes the
  // text) and the route days of the pickup-from.
  void Open();

  // ---- what the dialog shows ----
  const CString& Customer() const { return m_customer; }
  const CString& CreditToNameText() const { return m_creditName; }
  const CString& CreditToAddressText() const { return m_creditAddress; }
  const CString& PickupFromNameText() const { return m_fromName; }
  const CString& PickupFromAddressText() const { return m_fromAddress; }
  const std::vector<CString>& ReasonEntries() const { return m_reasons.Entries(); }
  // The entry the reason text is, -1 when it is none of them.
  int SelectedReason() const;
  const vitrel::CRouteDays& RouteDays() const { return m_route; }
  // The pickup-from's predefined ship-to code (empty: typed, or the
  // customer's own address) and its fields.
  const CHdrShipTo& PickupFrom() const { return m_from; }
  CChangeNotice& Notice() { return m_notice; }

  // ---- what the user edits ----
  CString Instructions;
  // The reason text: an entry or typed; after OK the two-character code.
  CString Reason;
  qclock::Time PickupDate = 0;

  // ---- events ----
  // A day picked in the calendar: that day at 00:00.
  void OnCalendarSelChange(int year, int month, int day);
  // The date field changed the day; the time of day stays.
  void SetPickupDay(int year, int month, int day);
  // "Edit Pickup": the editor over the current pickup-from.
  CShipToEditModel StartPickupFromEdit() const;
  // The editor ended with OK: its fields, the state among them, and its
  // code become the pickup-from.
  void TakePickupFrom(const CShipToEditModel& editor);
  // OK: false (with the message) keeps the dialog open.
  bool OnOK();

  // Writes the date, instructions, reason and pickup-from into the pickup;
  // it is marked changed only when one of them differs. True when changed.
  bool ApplyTo(CPickup& pickup) const;

 private:
  void BuildPickupFromTexts();

  CString m_customer;
  CHdrShipTo m_from;
  CString m_creditName, m_creditAddress, m_fromName, m_fromAddress;
  CReasonList m_reasons;
  vitrel::CRouteDays m_route;
  CChangeNotice m_notice;
};

}  // namespace pickup
