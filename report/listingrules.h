// The rows of the A/R listing and of the payment listing, and the aging of
// receivables, as pure functions of the records read: the reports read the
// tables and hand the records over, with "now" from the suite's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chainterms.h"
#include "clock.h"
#include "cstring.h"
#include "custside.h"

// One printed A/R row.
struct CArItem {
  CString GroupNumber;  // not printed
  CString InvoiceNumber;
  CString Type;
  qclock::Time Date = qclock::kNoTime;
  CString AmountText;   // "%10.2f%1c"
  CString DaysText;     // age in days
  CString BalanceText;  // the group's balance on its last row, else empty
  CString Reference;    // check number or purchase order
};

// One printed payment row.
struct CPaymentInfo {
  enum Kind : int { Head = 0, Applied = 1, Separator = 2, Detail = 3 };
  int Kind = Head;
  CString DateKey;  // "%Y%m%d" and the customer number
  CString Text;
  CString ShipDate;
  CString DueDate;
  double Amount = 0;
  CString DetailText;
};

namespace arrules {

constexpr qclock::Time kDay = 86400;

// The aging limits in days: the terms' day values when the terms were found
// and their second value is above 0 (up to the first value not above 0);
// otherwise the control values AGE_DAYS1..4 in order, each found one above
// 0 adding a limit and a missing one (nullopt) ending the search.
std::vector<uint16_t> AgingLimits(const CTerms* terms, const std::vector<std::optional<int32_t>>& controlValues);

// The bucket (from 0) of an amount aged from agingDate: the first whose
// limit is not exceeded, else the last (index limits.size()).
size_t AgeBucket(qclock::Time agingDate, qclock::Time now, const std::vector<uint16_t>& limits);
// Whole days from agingDate to now, truncated.
int64_t AgeDays(qclock::Time agingDate, qclock::Time now);

// "<30: 1.00", "30-59: 2.00", ">89: 3.00"; with no limits the one bucket
// reads ">-1: ...".
CString BucketLabel(size_t bucket, const std::vector<uint16_t>& limits, double total);

// The absolute value in a field of 10 with 2 decimals, then "-" when
// negative, else a blank.
CString SignedAmount(double value);

struct ArRows {
  std::vector<CArItem> Rows;
  std::vector<double> Buckets;  // one more than the limits
  double Total() const;
};
// The customer's records grouped (group number, then first date, reading
// order kept), each group aged from its aging date, the balance on each
// group's last row.
ArRows BuildArRows(std::vector<CAr> records, const std::vector<uint16_t>& limits, qclock::Time now);

// The rows of one payment: head, detail, one per invoice paid, "ON-ACCT"
// for what is left (counted in cents), separator. customerName is null when
// the customer is not on file. Answers the payment's amount.
double AppendPaymentRows(const CCustCollection& payment, const CString* customerName, std::vector<CPaymentInfo>& rows);

// "%m/%d/%Y" of an eight-digit "%Y%m%d" text; a shorter text unchanged.
CString DateKeyText(const CString& dateKey);

}  // namespace arrules
