/*
 * Turns receivable and payment records into printable rows and sums, reading no table and drawing
 * nothing itself. For receivables, AgingLimits picks the day limits, BuildArRows groups and ages
 * the records against them, and BucketLabel words each sum. Both must get the same limits, since a
 * bucket is known by its index alone. For payments, AppendPaymentRows runs once a payment and adds
 * to the rows already gathered. No function keeps state between calls.
 */
#include "listingrules.h"

#include <algorithm>
#include <cmath>

#include "numparse.h"

namespace arrules {

std::vector<uint16_t> AgingLimits(const CTerms* terms, const std::vector<std::optional<int32_t>>& controlValues) {
  std::vector<uint16_t> limits;
  // The second day value decides whether the terms are used, yet the first can still end the loop
  // at once: day values 0, 30 leave the list empty, and the control values are then tried as if no
  // terms had been found.
  if (terms && terms->AgingDays[1] > 0) {
    for (int32_t days : terms->AgingDays) {
      if (days <= 0) break;
      limits.push_back(static_cast<uint16_t>(days));
    }
  }
  if (!limits.empty()) return limits;
  for (size_t i = 0; i < controlValues.size() && i < 4; ++i) {
    if (!controlValues[i]) break;
    // A value of 0 is skipped while a missing one ends the search, so 30, 0, 60 gives the limits
    // 30 and 60.
    if (*controlValues[i] > 0) limits.push_back(static_cast<uint16_t>(*controlValues[i]));
  }
  return limits;
}

size_t AgeBucket(qclock::Time agingDate, qclock::Time now, const std::vector<uint16_t>& limits) {
  // The first match wins, so the limits must ascend. With limits 30, 60, 90 a date 45 days back
  // fails the first test, passes the second and gets index 1; one 120 days back gets 3.
  for (size_t i = 0; i < limits.size(); ++i)
    if (agingDate >= now - static_cast<qclock::Time>(limits[i]) * kDay) return i;
  return limits.size();
}

int64_t AgeDays(qclock::Time agingDate, qclock::Time now) { return (now - agingDate) / kDay; }

CString BucketLabel(size_t bucket, const std::vector<uint16_t>& limits, double total) {
  const size_t last = limits.size();
  // Tested before bucket 0 because with no limits the last bucket is bucket 0 as well, and
  // limits[0] would then read from an empty vector.
  if (bucket == last) {
    const int lower = last == 0 ? 0 : limits[last - 1];
    return CString::Formatted(">%d: %.2f", lower - 1, total);
  }
  if (bucket == 0) return CString::Formatted("<%d: %.2f", limits[0], total);
  return CString::Formatted("%1d-%1d: %.2f", limits[bucket - 1], limits[bucket] - 1, total);
}

CString SignedAmount(double value) { return CString::Formatted("%10.2f%1c", std::fabs(value), value < 0 ? '-' : ' '); }

double ArRows::Total() const {
  double total = 0;
  for (double b : Buckets) total += b;
  return total;
}

ArRows BuildArRows(std::vector<CAr> records, const std::vector<uint16_t>& limits, qclock::Time now) {
  // The loop below finds a group by comparing neighbours, so records with the same group number
  // must be adjacent.
  std::stable_sort(records.begin(), records.end(), [](const CAr& a, const CAr& b) {
    if (a.Text8B != b.Text8B) return a.Text8B < b.Text8B;
    return a.ShipDate < b.ShipDate;
  });
  ArRows out;
  out.Buckets.assign(limits.size() + 1, 0.0);
  double balance = 0;
  qclock::Time agingDate = qclock::kNoTime;
  for (size_t i = 0; i < records.size(); ++i) {
    const CAr& r = records[i];
    if (i == 0 || r.Text8B != records[i - 1].Text8B) {
      // A group that does not start with its invoice is aged from its
      // earliest record, unless the invoice itself is among them.
      agingDate = r.ShipDate;
      if (r.EntryType != "DI") {
        for (size_t j = i + 1; j < records.size() && records[j].Text8B == r.Text8B; ++j) {
          if (records[j].EntryType == "DI") {
            agingDate = r.ShipDate;
            break;
          }
          if (records[j].ShipDate < agingDate) agingDate = records[j].ShipDate;
        }
      }
    }
    const double amount = static_cast<double>(r.Amount) + static_cast<double>(r.Amount2);
    // AgeBucket answers at most limits.size() and Buckets has one element more, so the index stays
    // in range. A group's rows share agingDate and so land in one bucket, whatever their own
    // dates.
    out.Buckets[AgeBucket(agingDate, now, limits)] += amount;
    balance += amount;

    CArItem row;
    row.GroupNumber = r.Text8B;
    row.InvoiceNumber = r.InvoiceNumber;
    row.Type = r.EntryType;
    row.Date = r.ShipDate;
    row.AmountText = SignedAmount(amount);
    row.DaysText = CString::Formatted("%lld", static_cast<long long>(AgeDays(agingDate, now)));
    row.Reference = r.Description;
    // The look-ahead finds the group's last row; the balance restarts there for the next group.
    if (i + 1 == records.size() || records[i + 1].Text8B != r.Text8B) {
      row.BalanceText = SignedAmount(balance);
      balance = 0;
    }
    out.Rows.push_back(row);
  }
  return out;
}

namespace {

std::vector<CString> SplitBars(const CString& text) {
  std::vector<CString> fields;
  // Without this test an empty text would yield one empty field, and the payment would get a blank
  // applied row.
  if (text.IsEmpty()) return fields;
  size_t start = 0;
  const std::string& s = text.str();
  for (;;) {
    const size_t bar = s.find('|', start);
    fields.emplace_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

}  // namespace

double AppendPaymentRows(const CCustCollection& payment, const CString* customerName, std::vector<CPaymentInfo>& rows) {
  const double amount = payment.CheckAmount + payment.CashAmount;
  CPaymentInfo head;
  head.Kind = CPaymentInfo::Head;
  head.Text = payment.CustomerNumber + " - " + (customerName ? *customerName : CString("Unknown Customer"));
  head.Amount = amount;
  head.DateKey = payment.PaymentDate + payment.CustomerNumber;
  rows.push_back(head);

  CPaymentInfo detail;
  detail.Kind = CPaymentInfo::Detail;
  CString check = payment.CheckNumber;
  check.TrimRight();
  if (!check.IsEmpty()) detail.DetailText = CString::Formatted("$%1.2f Check # %s", payment.CheckAmount, check.c_str());
  if (payment.CashAmount != 0) {
    if (!detail.DetailText.IsEmpty()) detail.DetailText += " + ";
    detail.DetailText += CString::Formatted("$%1.2f Cash", payment.CashAmount);
  }
  rows.push_back(detail);

  // Invoice, ship date, due date and "$amount", four fields a group.
  const std::vector<CString> fields = SplitBars(payment.PaidInvoices);
  double remainder = amount;
  for (size_t i = 0; i < fields.size(); i += 4) {
    CPaymentInfo applied;
    applied.Kind = CPaymentInfo::Applied;
    applied.Text = fields[i];
    if (i + 1 < fields.size()) applied.ShipDate = fields[i + 1];
    if (i + 2 < fields.size()) applied.DueDate = fields[i + 2];
    // Mid(1) drops the currency sign before the number is parsed. A group cut short keeps the
    // amount 0.
    if (i + 3 < fields.size()) applied.Amount = numparse::ToDouble(fields[i + 3].Mid(1).c_str());
    remainder -= applied.Amount;
    rows.push_back(applied);
  }
  // Counted in cents: the residue of subtracting binary fractions is no
  // amount left on account.
  const long long cents = std::llround(remainder * 100.0);
  // A payment of 100.00 with 60.00 and 30.00 applied leaves 1000 cents, so the row shows 10.00.
  // When more was applied than paid, the row is negative.
  if (cents != 0) {
    CPaymentInfo onAccount;
    onAccount.Kind = CPaymentInfo::Applied;
    onAccount.Text = "ON-ACCT";
    onAccount.Amount = static_cast<double>(cents) / 100.0;
    rows.push_back(onAccount);
  }
  CPaymentInfo separator;
  separator.Kind = CPaymentInfo::Separator;
  rows.push_back(separator);
  return amount;
}

CString DateKeyText(const CString& dateKey) {
  if (dateKey.GetLength() < 8) return dateKey;
  // Only the first eight characters count, so a head row's key works with its customer number
  // still attached: one starting 20240315 gives 03/15/2024.
  return dateKey.Mid(4, 2) + "/" + dateKey.Mid(6, 2) + "/" + dateKey.Left(4);
}

}  // namespace arrules
