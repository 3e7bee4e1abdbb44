/*
 * Fills two lists from database reads over a date range: shipped-short or substituted order lines,
 * and customer payments with the invoices they paid. The constructors only set the range, so a
 * list stays empty until SetRange or Fill runs. Each Fill clears its list and rebuilds it. The
 * outs list keeps the records beside its rows under the same index, and Show uses that index to
 * build the detail text of a clicked row.
 */
#include "outpaymodels.h"

#include <ctime>

#include "customer.h"
#include "custside.h"
#include "item.h"

namespace {

CString Trimmed(CString s) {
  s.Trim();
  return s;
}

// Local date as eight digits, year first, so that comparing two such texts compares the days.
CString Day(qclock::Time t) { return CString(qclock::FormatLocal(t, "%Y%m%d")); }

// The fields of a detail text between its bars.
std::vector<CString> SplitBars(const CString& text) {
  // A closing bar yields one more, empty field: "a|b|" gives "a", "b" and "". Empty text gives no
  // fields at all.
  std::vector<CString> fields;
  if (text.IsEmpty()) return fields;
  int start = 0;
  for (;;) {
    int bar = text.Find('|', start);
    fields.push_back(bar < 0 ? text.Mid(start) : text.Mid(start, bar - start));
    if (bar < 0) break;
    start = bar + 1;
  }
  return fields;
}

// Opens the customer database anew on each call. False covers both a failed open and an unknown
// number, and the callers then show a substitute name.
bool ReadCustomer(const CString& number, CCustomer& out) {
  CCustomerDB db;
  return db.Open() == 0 && db.GetRecord(out, Trimmed(number).Left(6), 0) == 0;
}

}  // namespace

qclock::Time OutsRangeStart(qclock::Time end) {
  qclock::Time start = end - 86400;
  std::tm tm{};
  // Both tests read the weekday of the unadjusted start, so at most one applies. An end on Monday
  // gives Sunday and goes back two more days to Friday; an end on Sunday gives Saturday and goes
  // back one.
  if (qclock::ToLocal(start, tm)) {
    if (tm.tm_wday == 0) start -= 2 * 86400;
    if (tm.tm_wday == 6) start -= 86400;
  }
  return start;
}

// ---------------------------------------------------------------- outs

COutSubListModel::COutSubListModel() : m_from(OutsRangeStart(qclock::Now())), m_to(qclock::Now()) {}

void COutSubListModel::SetRange(qclock::Time from, qclock::Time to) {
  m_from = from;
  m_to = to;
  Fill();
}

void COutSubListModel::Fill() {
  m_rows.clear();
  m_records.clear();
  COutDB db;
  if (db.Open() == 0) {
    COut o;
    // Stops at the first record shipped after m_to, which relies on the reads coming in ship date
    // order.
    for (int s = db.GetFirstFromDate(o, m_from, true); s == 0 && o.ShipDate <= m_to; s = db.GetNextRecord(o, 2)) {
      CString comment = Trimmed(o.Comment);
      if (comment.IsEmpty())
        comment.Format("Ordered %d, Shipped %d, Out %d", static_cast<int>(o.QuantityOrdered),
                       static_cast<int>(o.QuantityShipped), static_cast<int>(o.QuantityOut));
      CCustomer c;
      CString name = ReadCustomer(o.CustomerNumber, c) ? Trimmed(c.Name) : CString("UNKNOWN CUSTOMER");
      m_rows.push_back({HostOrderText(o.HostOrderNumber), CString::Formatted("%d", o.HostLineNumber),
                        CString(qclock::FormatLocal(o.ShipDate, "%m/%d/%y")), o.Substituted ? "SUB" : "OUT",
                        CString::Formatted("%d", static_cast<int>(o.QuantityOut)), comment, Trimmed(o.CustomerNumber),
                        name});
      // Pushed together with its row, so that a row number also finds the record.
      m_records.push_back(o);
    }
  }
  // Row numbers now stand for other records. Without this reset, Show would ignore a click on the
  // row number shown before the refill.
  m_shown = -1;
  m_info = kNoSelection;
}

void COutSubListModel::Show(int row) {
  if (row < 0 || row >= static_cast<int>(m_records.size()) || row == m_shown) return;
  m_shown = row;
  const COut& o = m_records[row];
  CCustomer c;
  CString name = "UNKNOWN CUSTOMER", phone;
  if (ReadCustomer(o.CustomerNumber, c)) {
    name = Trimmed(c.Name);
    phone = Trimmed(c.Phone[0]);
  }
  CItem item;
  CItemDB items;
  CString description;
  // An item that can't be read leaves the description empty; the number and unit are still shown.
  if (items.Open() == 0 && items.GetRecord(item, o.ItemNumber) == 0) description = Trimmed(item.Description);
  CString itemText = Trimmed(o.ItemNumber) + " / " + Trimmed(o.UnitCode) + " " + description;
  CString sub = Trimmed(o.Text75) + " " + o.Code72 + " by " + Trimmed(o.Text85);
  // The precisions cut each text, for example the name to 30 characters, which bounds the length
  // of the lines.
  m_info.Format("%.30s Ph: %.14s\nOrd: %.9s Ln: %d\n%.50s\nOrd: %d Shp: %d %d %.30s", name.c_str(), phone.c_str(),
                HostOrderText(o.HostOrderNumber).c_str(), o.HostLineNumber, itemText.c_str(),
                static_cast<int>(o.QuantityOrdered), static_cast<int>(o.QuantityShipped),
                static_cast<int>(o.QuantityOut), sub.c_str());
}

// ---------------------------------------------------------------- payments

CPaymentViewModel::CPaymentViewModel() : m_from(qclock::Now() - 604800), m_to(qclock::Now()) {}

void CPaymentViewModel::SetRange(qclock::Time from, qclock::Time to) {
  m_from = from;
  m_to = to;
  Fill();
}

void CPaymentViewModel::Fill() {
  m_nodes.clear();
  CCustCollectionDB db;
  if (db.Open() != 0) return;
  const CString to = Day(m_to);
  CCustCollection p;
  // Both end days count in full. Cutting PaymentDate to eight characters matters: a longer text
  // beginning with the last day would compare greater than it and end the loop early.
  for (int s = db.GetFirstFromDate(p, Day(m_from), true); s == 0 && !(to < p.PaymentDate.Left(8));
       s = db.GetNextRecord(p, 0)) {
    Node top;
    CCustomer c;
    top.cells[0] =
        p.CustomerNumber + " - " + (ReadCustomer(p.CustomerNumber, c) ? Trimmed(c.Name) : "Unknown Customer");
    top.cells[1] = p.PaymentDate.Left(8);
    CString check = Trimmed(p.CheckNumber);
    if (!check.IsEmpty()) top.cells[2].Format("$%1.2f Check # %s", p.CheckAmount, check.c_str());
    // A check of 100.00 numbered 12 with 5.00 in cash reads "$100.00 Check # 12 + $5.00 Cash",
    // with "$105.00" in the last cell.
    if (p.CashAmount != 0) {
      if (!top.cells[2].IsEmpty()) top.cells[2] += " + ";
      top.cells[2].AppendFormat("$%1.2f Cash", p.CashAmount);
    }
    top.cells[3].Format("$%1.2f", p.CheckAmount + p.CashAmount);
    // Each paid invoice as the collection dialog writes it and the payment
    // listing reads it: invoice | ship date | due date | amount.
    std::vector<CString> f = SplitBars(p.PaidInvoices);
    // Four fields make one invoice. "A|S|D|M|" splits into five, and the empty fifth ends the loop
    // instead of adding a blank child.
    for (size_t i = 0; i < f.size(); i += 4) {
      if (i + 1 == f.size() && Trimmed(f[i]).IsEmpty()) break;  // the text's closing bar
      Node child;
      child.cells[0] = f[i];
      // The due date is the third field but the second cell. The bounds checks leave cells empty
      // when the last group is short.
      if (i + 2 < f.size()) child.cells[1] = f[i + 2];
      if (i + 1 < f.size()) child.cells[2] = "Shipped " + f[i + 1];
      if (i + 3 < f.size()) child.cells[3] = f[i + 3];
      top.children.push_back(child);
    }
    m_nodes.push_back(top);
  }
}
