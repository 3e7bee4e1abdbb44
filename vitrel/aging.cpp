/*
 * Sorts receivable amounts into day brackets and finds the limits between them. AgingLimits
 * supplies the limits, CArAging is built on them with one fixed `now`, and Add puts each amount
 * into its bracket. Add takes the amount as given, so the caller applies the rule's amount part
 * through ArAmountOf first. Limits must ascend, because BracketOf takes the first one that fits.
 */
#include "aging.h"

#include "control.h"

namespace vitrel {

double ArAmountOf(const CAr& record, ArAmount rule) {
  const double a = record.Amount;
  const double b = record.Amount2;
  switch (rule) {
    case ArAmount::Sum: return a + b;
    case ArAmount::Difference: return a - b;
    case ArAmount::AmountOnly: return a;
  }
  return a;
}

int WholeDays(qclock::Time date, qclock::Time now) { return static_cast<int>((now - date) / kSecondsPerDay); }

std::vector<int> AgingLimits(const CString& termsCode) {
  std::vector<int> limits;
  CTermsDB terms;
  CTerms record;
  // A first value not above 0 ends the loop at once, so CONTROL.DB still decides even when the
  // second value is set.
  if (terms.Open() == 0 && terms.GetRecord(record, termsCode) == 0 && record.AgingDays[1] > 0) {
    for (int32_t days : record.AgingDays) {
      if (days <= 0) break;
      limits.push_back(days);
    }
  }
  if (!limits.empty()) return limits;
  CControlDB control;
  if (control.Open() != 0) return limits;
  for (int i = 1; i <= 4; ++i) {
    CControl value;
    if (control.GetControl(value, CString::Formatted("AR_CONTROL.AGE_DAYS%d", i)) != 0) break;
    if (value.Integer > 0) limits.push_back(value.Integer);
  }
  return limits;
}

bool AgeFromShipDate() {
  CControlDB control;
  CControl value;
  if (control.Open() != 0 || control.GetControl(value, "AR_CONTROL.AGE_INV_DUE") != 0) return true;
  return value.Flag;
}

// m_totals is sized from m_limits, not from the moved-from parameter, so m_limits must stay
// declared before it.
CArAging::CArAging(std::vector<int> limits, AgingRule rule, qclock::Time now)
    : m_limits(std::move(limits)), m_totals(m_limits.size() + 1, 0.0), m_rule(rule), m_now(now) {}

int CArAging::BracketOf(qclock::Time agingDate) const {
  for (size_t i = 0; i < m_limits.size(); ++i) {
    // An amount aged 30 days and one hour is past a limit of 30 under both rules; at exactly 30
    // days AtOrBelow keeps it in bracket 0, while Below moves it on.
    const bool inside = m_rule.limit == AgeLimit::AtOrBelow
                            ? agingDate >= m_now - m_limits[i] * kSecondsPerDay
                            : WholeDays(agingDate, m_now) < m_limits[i];
    if (inside) return static_cast<int>(i);
  }
  return LimitCount();
}

int CArAging::Add(qclock::Time agingDate, double amount) {
  m_totals[static_cast<size_t>(BracketOf(agingDate))] += amount;
  return WholeDays(agingDate, m_now);
}

double CArAging::Sum() const {
  double sum = 0.0;
  for (double t : m_totals) sum += t;
  return sum;
}

CString CArAging::Label(int bracket) const {
  const int n = LimitCount();
  if (n == 0) return ">0:";
  if (bracket == 0) return CString::Formatted("<%d:", Limit(1));
  if (bracket >= n) return CString::Formatted(">%d:", Limit(n));
  // With limits 30, 60 and 90, bracket 1 reads Limit(1) + 1 and Limit(2), giving 31-60.
  return CString::Formatted("%1d-%1d:", Limit(bracket) + 1, Limit(bracket + 1));
}

}  // namespace vitrel
