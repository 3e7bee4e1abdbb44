// The aging of a customer's open receivables (AR.DB) into day brackets.
//
// The screens that age receivables do not agree on purpose: the customer
// information adds a record's two amounts and keeps an amount aged exactly
// at a limit inside it, the order header subtracts the second amount, and
// the payment posting ages by whole days below the limit. Each caller passes
// its own rule; the brackets, limits and labels are shared.
#pragma once

#include <vector>

#include "chainterms.h"
#include "clock.h"
#include "cstring.h"

namespace vitrel {

// What one A/R record contributes.
enum class ArAmount {
  Sum,         // Amount + Amount2
  Difference,  // Amount - Amount2
  AmountOnly,  // Amount
};

// When an amount falls inside a limit of L days.
enum class AgeLimit {
  AtOrBelow,  // its date is no earlier than now minus L days (seconds)
  Below,      // its age in whole days is below L
};

struct AgingRule {
  ArAmount amount = ArAmount::Sum;
  AgeLimit limit = AgeLimit::AtOrBelow;
};

constexpr qclock::Time kSecondsPerDay = 86400;

// The record's amount under the rule, in double precision.
double ArAmountOf(const CAr& record, ArAmount rule);

// Whole days from `date` to `now` (seconds divided by 86400, truncated).
int WholeDays(qclock::Time date, qclock::Time now);

// The aging limits of a customer's terms: the terms record's AgingDays when
// its second one is above 0 (in order while above 0), else the CONTROL.DB
// integers AR_CONTROL.AGE_DAYS1 to 4 (stopping at the first missing key,
// skipping values not above 0). At most four; empty when neither gives one.
std::vector<int> AgingLimits(const CString& termsCode);

// AR_CONTROL.AGE_INV_DUE: true (also when the key or CONTROL.DB is missing)
// ages records from their ship date, false from their due date.
bool AgeFromShipDate();

class CArAging {
 public:
  CArAging(std::vector<int> limits, AgingRule rule, qclock::Time now);

  // Adds the amount to the bracket of the aging date; answers its days.
  int Add(qclock::Time agingDate, double amount);
  // 0..n: the first limit the date is inside, else n (older than all).
  int BracketOf(qclock::Time agingDate) const;

  int LimitCount() const { return static_cast<int>(m_limits.size()); }
  int BracketCount() const { return LimitCount() + 1; }
  // Limit i, counted from 1.
  int Limit(int i) const { return m_limits[static_cast<size_t>(i - 1)]; }
  double Total(int bracket) const { return m_totals[static_cast<size_t>(bracket)]; }
  double Sum() const;
  const AgingRule& Rule() const { return m_rule; }
  qclock::Time Now() const { return m_now; }

  // "<30:", "31-60:", ">90:"; with no limit the one bracket is ">0:".
  CString Label(int bracket) const;

 private:
  std::vector<int> m_limits;
  std::vector<double> m_totals;
  AgingRule m_rule;
  qclock::Time m_now;
};

}  // namespace vitrel
