// The order header dialog ("Header Data"): ship date, ship-via, PO number,
// instructions, ship-to, hold, cash customer and the fax number of a faxed
// confirmation, with the customer's bill-to address and A/R aging beside
// them. For a new order it proposes defaults from the customer's tables; for
// an existing one it shows the order's values. It writes no table: on OK the
// export puts the values into the caller's order.
#pragma once

#include <vector>

#include "address.h"
#include "chainterms.h"
#include "changenotice.h"
#include "clock.h"
#include "cstring.h"
#include "headerrules.h"
#include "shiptomodel.h"

class COrder;

namespace vitrel {
// The order header's ship-to editor: Vitrel's texts and its phone check.
CShipToEditOptions OrderShipToOptions();
}  // namespace vitrel

class CHdrModel {
 public:
  // The typing limits of the edits, and what OK accepts.
  static constexpr int kPoTyping = 9, kPoMax = 14, kArMax = 25, kShipMax = 42;

  // The defaults of a new header for the customer.
  CHdrModel(const CString& customer, bool allowOk);
  // An existing order's values over the defaults, with the caller's hold.
  void InitFromOrder(const COrder& order, unsigned char hold);
  // The dialog opens: the display texts, route days, A/R aging and the
  // ship-via list.
  void Open();

  // ---- what the dialog shows ----
  const CString& Customer() const { return m_customer; }
  const CString& BillToNameText() const { return m_billName; }
  const CString& BillToAddressText() const { return m_billAddress; }
  const CString& ShipToNameText() const { return m_shipName; }
  const CString& ShipToAddressText() const { return m_shipAddress; }
  const CString& SalesRep() const { return m_salesRep; }
  bool AllowOk() const { return m_allowOk; }
  bool HoldEnabled() const { return !m_customerHold; }
  bool FaxEditEnabled() const { return FaxBack; }
  bool PoRequired() const { return m_poRequired; }
  const CHdrShipTo& ShipTo() const { return m_shipTo; }

  struct ShipViaEntry {
    char Code;
    CString Text;
  };
  // Sorted by text; SelectedShipVia() is -1 when none is selected.
  const std::vector<ShipViaEntry>& ShipViaEntries() const { return m_shipVia; }
  int SelectedShipVia() const { return m_shipViaSelected; }
  char ShipViaCode() const { return m_shipViaCode; }

  // The aging labels in the "A/R Totals" box: a label and its total in a
  // grid of four per row; the "Ttl:" label last.
  struct AgingLabel {
    CString Label;
    CString Total;
    int Row;
    int Column;
  };
  const std::vector<AgingLabel>& AgingLabels() const { return m_aging; }
  const std::vector<double>& Buckets() const { return m_buckets; }
  const std::vector<int>& Boundaries() const { return m_boundaries; }

  // Route days, Sunday first; a date is bold in the calendar when its
  // weekday is one.
  bool RouteDay(int weekday) const { return m_route.Day(weekday); }
  bool IsRouteDate(qclock::Time t) const { return m_route.IsRouteDate(t); }
  const vitrel::CRouteDays& RouteDays() const { return m_route; }
  // The notice the view shows the fields and the ship-to by.
  CChangeNotice& Notice() { return m_notice; }

  // ---- what the user edits ----
  CString PONumber, ARInstructions, ShipInstructions, FaxTo;
  bool FaxBack = false;
  bool Hold = false;
  bool Cash = false;
  qclock::Time ShipDate = 0;

  // ---- events ----
  void OnShipViaChange(int entry);
  // The fax-back box changed.
  void OnFaxBack(bool checked);
  // The keypad may open only while fax back is set (else a beep).
  bool CanDialBack() const { return FaxBack; }
  // The keypad ended with a number: the fax number.
  void DialBackNumber(const CString& number);
  // A day was picked in the calendar: that day at 00:00.
  void OnCalendarSelChange(int year, int month, int day);
  // The date picker changed the day; the time of day stays.
  void SetShipDay(int year, int month, int day);
  // "Edit Ship To": the editor, filled with the order's ship-to.
  CShipToEditModel StartShipToEdit() const;
  // The editor ended with OK: its fields become the ship-to.
  void TakeShipTo(const CShipToEditModel& editor);
  // OK: false keeps the dialog open.
  bool OnOK();

  // What the exports write into the caller's order on OK.
  void ApplyToNewOrder(COrder& order, unsigned char& hold) const;
  void ApplyToExistingOrder(COrder& order, unsigned char& hold) const;

 private:
  void BuildShipToTexts();
  void LoadRouteDays();
  void LoadAging();
  void LoadShipVia();

  CString m_customer;
  bool m_allowOk;
  bool m_poRequired = false;
  CString m_customerName;
  CString m_customerFax;
  CString m_salesRep;
  bool m_customerHold = true;
  CHdrShipTo m_shipTo;
  char m_shipViaCode = 'T';
  std::vector<ShipViaEntry> m_shipVia;
  int m_shipViaSelected = -1;
  CString m_billName, m_billAddress, m_shipName, m_shipAddress;
  vitrel::CRouteDays m_route;
  bool m_ageByFirstDate = true;
  std::vector<int> m_boundaries;  // in days, 1..n
  std::vector<double> m_buckets;  // n + 1
  std::vector<CAr> m_ar;
  std::vector<AgingLabel> m_aging;
  CChangeNotice m_notice;
};

// The window of the dialog, installed by the dialogs library; tests install
// a scripted one.
class COrderHeaderUi {
 public:
  virtual ~COrderHeaderUi() = default;
  // Runs the dialog over the model modally; the dialog result.
  virtual int Run(CHdrModel& model, void* parent) = 0;
};
void InstallOrderHeaderUi(COrderHeaderUi* ui);
// The installed window; throws when none is.
COrderHeaderUi& OrderHeaderUi();
