// Payment posting: a payment received from a customer (cash, a check or
// both), the open invoices it pays, and the customer's one payment record of
// the day in COLLECT.DB. The rules of the dialog and of its invoice list,
// free of any window.
#pragma once

#include <vector>

#include "clock.h"
#include "cstring.h"

// One open invoice of the customer, merged from its A/R records.
struct CARInfo {
  bool Pay = false;
  CString InvoiceNumber;
  qclock::Time ShipDate = 0;
  qclock::Time DueDate = 0;
  float InvoiceAmount = 0;
  float Payments = 0;
  float Balance = 0;
  int Bracket = 0;  // 0 to the bracket count
};

// The invoice list of the dialog: the customer's open invoices in invoice
// order with their aging bracket, and which of them are ticked to be paid.
class CArInvoiceList {
 public:
  enum Column { kInvoice, kShipDate, kDueDate, kInvoiceAmt, kPayments, kBalance, kPay, kColumnCount };
  struct ColumnDef {
    const char* Heading;
    int Alignment;  // 0 left, 1 centre, 2 right
    int Width;
  };
  static const ColumnDef kColumns[kColumnCount];

  // Reads the customer's invoices (A/R) and the aging limits (the terms,
  // else the control keys); an unknown customer leaves the list empty.
  void LoadInvoices(const CString& customer);

  int Count() const { return static_cast<int>(m_invoices.size()); }
  const CARInfo& Invoice(int row) const { return m_invoices[static_cast<size_t>(row)]; }
  // The texts of a row's cells, in column order.
  std::vector<CString> RowTexts(int row) const;
  static CString PayText(bool pay) { return pay ? "Yes" : "No"; }

  // The limits of the brackets 1..n in days (at most four).
  const std::vector<int>& Limits() const { return m_limits; }
  bool AgeByShipDate() const { return m_ageByShipDate; }

  // A click on a toggle cell; false when the row is no row.
  bool Toggle(int row);
  // Ticks every invoice of bracket k or older and unticks the others;
  // "Pay All" is k = 0.
  void PayFromBracket(int k);
  // The balances of the ticked invoices, rounded to cents.
  double SelectedTotal() const;
  // "inv|mm/dd/yy|mm/dd/yy|$x.xx" for every ticked invoice, joined by "|".
  CString PaidInvoicesText() const;

 private:
  std::vector<CARInfo> m_invoices;
  std::vector<int> m_limits;
  bool m_ageByShipDate = true;
};

class CCustCollectEditModel {
 public:
  // The longest texts the payment record holds whole.
  static constexpr int kMaxCheckNumber = 30;
  static constexpr int kMaxPaidText = 4003;

  // Reads the customer's name and address and loads the invoices; the
  // payment is dated now.
  explicit CCustCollectEditModel(const CString& customer);

  const CString& Customer() const { return m_customer; }
  const CString& NameBlock() const { return m_nameBlock; }
  const CString& AddressBlock() const { return m_addressBlock; }
  CArInvoiceList& List() { return m_list; }
  const CArInvoiceList& List() const { return m_list; }

  // The age buttons after "Pay All": for limit k = 1..4 its caption
  // "Pay > %d", or empty when the button is hidden.
  std::vector<CString> AgeButtonCaptions() const;

  // What the user typed; the amounts are taken from their texts when the
  // model acts.
  qclock::Time PaymentDate() const { return m_paymentDate; }
  void SetPaymentDate(qclock::Time t) { m_paymentDate = t; }
  const CString& CheckNumber() const { return m_checkNumber; }
  void SetCheckNumber(const CString& s) { m_checkNumber = s; }
  const CString& CheckText() const { return m_checkText; }
  void SetCheckText(const CString& s) { m_checkText = s; }
  const CString& CashText() const { return m_cashText; }
  void SetCashText(const CString& s) { m_cashText = s; }

  double CheckAmount() const { return m_check; }
  double CashReceived() const { return m_cash; }
  double Allocation() const { return m_allocation; }
  double TotalPayment() const { return m_totalPayment; }
  // The totals as the dialog shows them.
  static CString NumberText(double v);

  // The ticks changed: the allocation follows them and the check pays what
  // the cash does not.
  void OnTicksChanged();
  // The check or cash edit lost the focus: the total payment follows.
  void OnAmountEdited();

  // "Save Payment": checks the amounts and writes the customer's payment
  // record of the day; false keeps the dialog open with its input.
  bool Save();

 private:
  void TakeFields();
  void ShowFields();

  CString m_customer;
  qclock::Time m_paymentDate = 0;
  CString m_checkNumber;
  CString m_checkText = "0";
  CString m_cashText = "0";
  double m_check = 0;
  double m_cash = 0;
  CArInvoiceList m_list;
  CString m_nameBlock;
  CString m_addressBlock;
  double m_allocation = 0;
  double m_totalPayment = 0;
};
