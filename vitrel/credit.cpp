/*
 * Decides whether an order may start for a customer, from the customer's own flags, the open
 * receivables and the control parameters. Read and ReadArExposure gather the figures; DecideCredit
 * touches no table and works only on what it is handed. NeedsArExposure tells a caller whether the
 * receivables have to be read, and DecideCredit applies the same test, so an exposure left at its
 * defaults does no harm when the answer is no.
 */
#include "credit.h"

#include <map>

#include "aging.h"
#include "chainterms.h"
#include "control.h"

namespace vitrel {

CreditParameters CreditParameters::Read() {
  CreditParameters p;
  CControlDB control;
  if (control.Open() != 0) return p;
  CControl value;
  if (control.GetControl(value, "OE_CONTROL.CREDIT_WARN_ONLY") == 0) p.warnOnly = value.Flag;
  auto letter = [&](const char* key, char& out) {
    CControl v;
    if (control.GetControl(v, key) != 0) return;
    CString text = v.Value;
    text.MakeUpper();
    // A key that exists but is empty gives '\0', which is neither 'I' nor 'N' and therefore warns,
    // unlike a missing key, which stays at 'I'. Only the first letter counts, in either case.
    out = text.IsEmpty() ? '\0' : text[0];
  };
  letter("OE_CONTROL.CREDIT_HOLD_FLAG", p.holdLetter);
  letter("OE_CONTROL.DAY_LIMIT_FLAG", p.dayLetter);
  letter("OE_CONTROL.CREDIT_LIMIT_FLAG", p.limitLetter);
  return p;
}

ArExposure ReadArExposure(const CString& customerNo, qclock::Time now) {
  ArExposure out;
  CArDB ar;
  if (ar.Open() != 0) return out;
  struct Invoice {
    double amount = 0.0;
    qclock::Time shipDate = 0;
  };
  std::map<std::string, Invoice> invoices;
  CAr record;
  // The walk ends at the first record of another customer, so it relies on a customer's records
  // following one another.
  for (int status = ar.GetFirstForCustomer(record, customerNo);
       status == 0 && record.CustomerNumber == customerNo.Left(6); status = ar.GetNextRecord(record)) {
    const double amount = ArAmountOf(record, ArAmount::Sum);
    out.balance += amount;
    auto [it, first] = invoices.try_emplace(record.InvoiceNumber.str());
    it->second.amount += amount;
    // The first record read sets a provisional date, and a "DI" record replaces it wherever it
    // comes in the order.
    if (first || record.EntryType == "DI") it->second.shipDate = record.ShipDate;
  }
  for (const auto& [number, invoice] : invoices)
    if (invoice.amount > 0.0) out.oldestDays = std::max(out.oldestDays, WholeDays(invoice.shipDate, now));
  return out;
}

bool NeedsArExposure(const CreditCustomer& c, const CreditParameters& p) {
  return (c.creditLimit > 0 && p.limitLetter != 'I') || (c.creditDays > 0 && p.dayLetter != 'I');
}

CreditDecision DecideCredit(const CreditCustomer& c, const ArExposure& ar, const CreditParameters& p,
                            const CString& operation) {
  CreditDecision d;
  // Bad debt is tested ahead of warnOnly, so it refuses even when everything else only warns.
  if (c.badDebt) {
    d.refusal = CString::Formatted("Customer is on bad debt.\n%ss will not be allowed.", operation.c_str());
    return d;
  }
  const bool needed = NeedsArExposure(c, p);
  // A balance equal to the limit is not over it, and a limit of 0 means there is none.
  const bool overLimit = needed && c.creditLimit > 0 && ar.balance > c.creditLimit;
  const bool overDays = needed && c.creditDays > 0 && ar.oldestDays > c.creditDays;
  // Under warnOnly an 'N' condition skips the refusals and ends up in the warning below. Otherwise
  // the first refusal wins: hold, then limit, then days.
  if (!p.warnOnly) {
    if (p.holdLetter == 'N' && c.creditHold) {
      d.refusal = CString::Formatted("Customer is on credit hold.\n%ss will not be allowed.", operation.c_str());
      return d;
    }
    if (p.limitLetter == 'N' && overLimit) {
      d.refusal = CString::Formatted("Customer is over credit limit of %d.\n%ss will not be allowed.", c.creditLimit,
                                     operation.c_str());
      return d;
    }
    if (p.dayLetter == 'N' && overDays) {
      d.refusal = CString::Formatted("Customer is over credit days of %d.\n%ss will not be allowed.", c.creditDays,
                                     operation.c_str());
      return d;
    }
  }
  CString joined;
  auto join = [&joined](const char* what) {
    if (!joined.IsEmpty()) joined += " and ";
    joined += what;
  };
  if (p.holdLetter != 'I' && c.creditHold) join("On Credit Hold");
  if (p.dayLetter != 'I' && overDays) join("Over Days Limit");
  // The letter is tested again because overLimit can be true under 'I' when the days check alone
  // made the receivables needed.
  if (p.limitLetter != 'I' && overLimit) join("Over Credit Limit");
  if (!joined.IsEmpty()) d.warning = "Customer is " + joined + ".\nOrder may be put on hold.";
  d.accepted = true;
  return d;
}

}  // namespace vitrel
