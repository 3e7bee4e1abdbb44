// The invoice a pickup line is credited against, without its window: the
// customer's invoice lines of an item from the order history, each with the
// quantity still open for credit, and the one the user picks.
#pragma once

#include <functional>
#include <vector>

#include "changenotice.h"
#include "clock.h"
#include "cstring.h"

class COrder;
class COrderItem;

namespace pickup {

// One invoice line of the item with its open quantity, in its own unit.
struct CInvoiceQuantity {
  CString ItemNumber;  // 12
  CString Unit;        // 3
  CString Invoice;     // 8, as matched and shown
  qclock::Time Date = 0;
  bool Substitution = false;
  float Quantity = 0.0f;
  int InvoiceLine = 1;
};

// What the tally reads of one history line and its order.
struct CInvoiceHistoryLine {
  CString InvoiceField;  // the order's invoice number
  qclock::Time Date = 0;
  CString ItemKey;  // item (12) + unit (3)
  int LineNumber = 0;
  // A line that stands for an earlier invoice line names that line.
  bool Referenced = false;
  int ReferencedLine = 0;
  bool Substitution = false;
  int Quantity = 0;  // ordered

  static CInvoiceHistoryLine Of(const COrder& order, const COrderItem& line);
};

// The invoice as the selection matches and shows it: the first seven
// characters and the eighth, which becomes "0" when it is a letter (so that
// such an invoice merges with the one ending in "0").
CString InvoiceOf(const CString& invoiceField);

// An item's units and what one of each holds in base units (ITEMUNIT.DB);
// 0 when the unit is unknown.
using UnitFactor = std::function<float(const CString& item, const CString& unit)>;

// The open quantities of the history lines, line by line in history order.
// A line joins the first entry of its invoice with its invoice line (a line
// 0 joins the invoice's first entry), its quantity taken into that entry's
// unit through the units' factors (as it stands when either factor is
// unknown); any other line starts an entry of its own.
class CInvoiceTally {
 public:
  explicit CInvoiceTally(UnitFactor factor) : m_factor(std::move(factor)) {}
  void Add(const CInvoiceHistoryLine& line);
  const std::vector<CInvoiceQuantity>& Entries() const { return m_entries; }

 private:
  UnitFactor m_factor;
  std::vector<CInvoiceQuantity> m_entries;
};

// The tally of the customer's history orders (HORDER.DB by customer, in key
// order) and their lines of the item (HORDRITM.DB by order and item), the
// factors from ITEMUNIT.DB. Tables that cannot be opened give no entries.
std::vector<CInvoiceQuantity> ReadInvoiceQuantities(const CString& customer, const CString& itemNumber);

class CInvoiceSelModel {
 public:
  CInvoiceSelModel(const CString& customer, const CString& itemNumber, const CString& unit);

  // The dialog opens: the entries are read and listed. 0 when at least one
  // has a quantity open and the user chooses; else the "No Invoices" or
  // "fully credited" question has been asked and its answer is the dialog's
  // result: IDOK (Yes, no invoice chosen) or IDCANCEL.
  int Open();
  // The list's rows, sorted by text as a sorted list box shows them:
  // invoice, invoice line, quantity, unit, date, "Yes" for a substitution,
  // separated by tabs.
  const std::vector<CString>& Rows() const { return m_rows; }
  const std::vector<CInvoiceQuantity>& Entries() const { return m_entries; }
  CChangeNotice& Notice() { return m_notice; }

  // "Select Invoice" on a row (-1 none): false (with the message) keeps the
  // dialog open.
  bool OnOK(int row);

  // The choice: after IDOK with no invoice chosen, an empty invoice, line -1
  // and no partial case.
  const CString& Invoice() const { return m_invoice; }
  int InvoiceLine() const { return m_invoiceLine; }
  float Quantity() const { return m_quantity; }
  // The invoice line was bought in another unit than the one credited.
  bool PartialCase() const { return m_partialCase; }

 private:
  CString m_customer, m_item, m_unit;
  std::vector<CInvoiceQuantity> m_entries;
  std::vector<CString> m_rows;
  CString m_invoice;
  float m_quantity = -1.0f;
  int m_invoiceLine = -1;
  bool m_partialCase = false;
  CChangeNotice m_notice;
};

}  // namespace pickup
