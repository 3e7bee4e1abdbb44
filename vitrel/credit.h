// The credit check of the customer selection: whether an order (pickup)
// may be started for a customer, and the warning it gets.
#pragma once

#include "clock.h"
#include "cstring.h"

class CCustomer;

namespace vitrel {

// OE_CONTROL's credit parameters. A letter 'I' ignores its condition, 'N'
// refuses, any other letter warns.
struct CreditParameters {
  bool warnOnly = false;  // OE_CONTROL.CREDIT_WARN_ONLY
  char holdLetter = 'I';  // OE_CONTROL.CREDIT_HOLD_FLAG
  char dayLetter = 'I';   // OE_CONTROL.DAY_LIMIT_FLAG
  char limitLetter = 'I'; // OE_CONTROL.CREDIT_LIMIT_FLAG

  // From CONTROL.DB; a missing key (or table) keeps its default.
  static CreditParameters Read();
};

// The customer's open balance and the age of its oldest open invoice.
struct ArExposure {
  double balance = 0.0;  // both amounts of every record
  int oldestDays = 0;    // whole days since the ship date, among invoices above 0
};

// Walks the customer's AR.DB records: the records of one invoice are merged
// (a "DI" record gives the invoice its dates). A missing table is no debt.
ArExposure ReadArExposure(const CString& customerNo, qclock::Time now);

struct CreditCustomer {
  bool badDebt = false;
  bool creditHold = false;
  int creditLimit = 0;
  int creditDays = 0;
};

struct CreditDecision {
  bool accepted = false;
  CString refusal;  // the refusal message (caption "ERROR") when not accepted
  CString warning;  // the warning (caption "WARNING") when accepted with one
};

// Whether the A/R records matter for the decision at all.
bool NeedsArExposure(const CreditCustomer& c, const CreditParameters& p);

// The decision over the customer, its A/R and the parameters; `operation`
// fills the refusals ("Orders will not be allowed.").
CreditDecision DecideCredit(const CreditCustomer& c, const ArExposure& ar, const CreditParameters& p,
                            const CString& operation);

}  // namespace vitrel
