/*
 * Prints the two money listings in a fixed sequence. Prepare settles the database folder and asks
 * for the customer or the dates, BeginPrinting reads the tables and builds the rows of the whole
 * run, and PrintPage draws as many as fit. The member m_next carries the position from one page to
 * the next, so pages must be drawn in order and once each; the page number affects the heading
 * alone. Once the rows are used up, PrintPage adds the closing total and sets m_end.
 */
#include "listings.h"

#include "control.h"
#include "report.h"
#include "reportapp.h"
#include "reportmodels.h"

namespace {

// The listings' rules end 8 inches across, whatever the page's width.
constexpr int kRuleEnd = 800;

// Takes its argument by value, so trimming never alters the caller's string.
CString Trimmed(CString s) { return s.Trim(); }

CString DayText(qclock::Time t, const char* format) { return CString(qclock::FormatLocal(t, format)); }

}  // namespace

// --- A/R listing -------------------------------------------------------------

bool CARListing::Prepare() {
  // The folder comes first, since the profile values and the customer choice are of no use when
  // the tables cannot be reached. A false answer from any step means that no print command is
  // posted.
  if (!TakeDatabaseFolder()) return false;
  LaptopId = ProfileValue("Generic", "LaptopId");
  CompanyName = ProfileValue("Generic", "CompanyName");
  CSelCustModel model(false, ReportApp().Services().costLevel());
  if (CurrentReportUi().RunCustomer(model, m_order->CallerWindow) != kDialogOk) return false;
  return model.GetCustomer(Customer);
}

bool CARListing::BeginPrinting(CPrintInfo*) {
  StartRun();
  m_next = 0;
  BusyCursor busy;

  // The aging limits: the customer's terms, else the system's.
  CTerms terms;
  bool termsFound = false;
  {
    // The inner block closes the terms table before the control table is opened. If the table or
    // the customer's code is missing, the listing goes on with an empty description and the
    // control values.
    CTermsDB db;
    if (OpenReportTable(db) == 0 && db.GetRecord(terms, Customer.TermsCode) == 0) termsFound = true;
  }
  TermsDescription = termsFound ? terms.Description : CString();
  std::vector<std::optional<int32_t>> control;
  {
    CControlDB db;
    if (OpenReportTable(db) == 0) {
      for (int i = 1; i <= 4; ++i) {
        CControl value;
        // The first missing key ends the loop, so the vector simply stays shorter; AgingLimits
        // treats that like a missing value. With AGE_DAYS1 and AGE_DAYS2 alone on file, two values
        // are passed.
        if (db.GetControl(value, CString::Formatted("AR_CONTROL.AGE_DAYS%d", i)) != 0) break;
        control.emplace_back(value.Integer);
      }
    }
  }
  m_limits = arrules::AgingLimits(termsFound ? &terms : nullptr, control);

  std::vector<CAr> records;
  {
    CArDB db;
    CAr record;
    if (OpenReportTable(db) == 0) {
      // The read starts at the customer's first record and follows the table's order, so the
      // change of customer number is what ends the walk.
      for (int status = db.GetFirstForCustomer(record, Customer.CustomerNumber);
           status == 0 && record.CustomerNumber == Customer.CustomerNumber; status = db.GetNextRecord(record))
        records.push_back(record);
    }
  }
  // m_printTime serves as "now" for the whole run, so ages and buckets agree on all pages even
  // when printing takes a while.
  m_rows = arrules::BuildArRows(std::move(records), m_limits, m_printTime);
  return !m_rows.Rows.empty();
}

bool CARListing::PrintPage(ReportCanvas* canvas, CPrintInfo* info) {
  ReportCanvas& dc = *canvas;
  if (!RetakeDatabaseFolder()) return true;
  const Page g = SetupPage(dc, *info);
  const int N = g.lineHeight;
  const int left = g.left;
  DrawListingHead(dc, g, info->CurrentPage, CompanyName, LaptopId, "A/R LISTING", "");

  const int y3 = g.top - 3 * N;
  int y = y3 - N - 10;
  dc.DrawLine(left + 5, y + 5, kRuleEnd, y + 5);
  DrawAlignedText(dc, left + 5, y, kAlignLeft, Trimmed(Customer.CustomerNumber + " " + Customer.Name));
  DrawAlignedText(dc, left + 5, y - N - 5, kAlignLeft, "TERMS: " + TermsDescription);

  // The aging summary, wrapping when the line is full.
  int summaryY = y - 2 * N - 10;
  int x = left + 5;
  for (size_t i = 0; i < m_rows.Buckets.size(); ++i) {
    DrawAlignedText(dc, x, summaryY, kAlignLeft, arrules::BucketLabel(i, m_limits, m_rows.Buckets[i]));
    // With left at 0, x runs 5, 165, 325, 485, 645 and then 805, which wraps: five buckets a line.
    // The total takes the next free place, so with four limits it starts a second line.
    x += 160;
    if (x > 650) {
      x = left + 5;
      summaryY -= N + 5;
    }
  }
  DrawAlignedText(dc, x, summaryY, kAlignLeft, CString::Formatted("Ttl: %.2f", m_rows.Total()));
  dc.DrawLine(left + 5, summaryY - N, kRuleEnd, summaryY - N);

  // Placed from summaryY, so a wrapped summary pushes the table down and leaves fewer rows for the
  // page.
  const int headingY = summaryY - 2 * N;
  DrawAlignedText(dc, left + 5, headingY, kAlignLeft, "INVOICE");
  DrawAlignedText(dc, left + 110, headingY, kAlignLeft, "TYPE");
  DrawAlignedText(dc, left + 195, headingY, kAlignLeft, "DATE");
  DrawAlignedText(dc, left + 295, headingY, kAlignLeft, "AMOUNT");
  DrawAlignedText(dc, left + 395, headingY, kAlignLeft, "DAYS");
  DrawAlignedText(dc, left + 490, headingY, kAlignLeft, "BALANCE");
  DrawAlignedText(dc, left + 595, headingY, kAlignLeft, "CHECK #/PO");
  dc.DrawLine(left + 5, headingY - N - 5, kRuleEnd, headingY - N - 5);

  y = headingY - N - 10;
  // With g.top 0, g.bottom -1000, N 16 and a summary of one line, y is -174 here and (1000 - 174 +
  // 10) / 21 - 1 gives 38 rows. The one taken off leaves room for the closing rule and balance.
  const int rowsPerPage = (g.top - g.bottom + y + 10) / (N + 5) - 1;
  // With rows left and no room for one, the loop below would draw nothing and m_next would never
  // move, so the run could not reach its end.
  if (rowsPerPage < 1 && m_next < m_rows.Rows.size()) {
    CannotFitALine();
    return true;
  }
  for (int printed = 0; printed < rowsPerPage && m_next < m_rows.Rows.size(); ++printed, ++m_next) {
    const CArItem& row = m_rows.Rows[m_next];
    // A dash is put after the sixth character: 12345601 prints as 123456-01.
    DrawAlignedText(dc, left + 5, y, kAlignLeft, row.InvoiceNumber.Left(6) + "-" + row.InvoiceNumber.Mid(6));
    DrawAlignedText(dc, left + 115, y, kAlignLeft, row.Type);
    DrawAlignedText(dc, left + 175, y, kAlignLeft, DayText(row.Date, "%m/%d/%Y"));
    DrawAlignedText(dc, left + 275, y, kAlignLeft, row.AmountText);
    DrawAlignedText(dc, left + 410, y, kAlignLeft, row.DaysText);
    DrawAlignedText(dc, left + 465, y, kAlignLeft, row.BalanceText);
    DrawAlignedText(dc, left + 595, y, kAlignLeft, row.Reference);
    y -= N + 5;
  }
  dc.DrawLine(left + 5, y - 5, kRuleEnd, y - 5);
  // Tested after the loop, so rows that exactly fill a page end the run on that page. A listing
  // without rows also ends here, with a zero balance.
  if (m_next >= m_rows.Rows.size()) {
    DrawAlignedText(dc, left + 345, y - 10, kAlignLeft, "Balance Due:");
    DrawAlignedText(dc, left + 465, y - 10, kAlignLeft, arrules::SignedAmount(m_rows.Total()));
    m_end = true;
  }
  return true;
}

bool CARListing::EndPrinting() {
  m_rows = arrules::ArRows();
  m_next = 0;
  return true;
}

// --- Payment listing -----------------------------------------------------------

CPaymentListing::CPaymentListing(CReportOrder* order) : CReport(order) {
  // Without an order both ends of the range stay at kNoTime.
  if (order) {
    RangeStart = order->PaymentFrom;
    RangeEnd = order->PaymentTo;
  }
}

bool CPaymentListing::Prepare() {
  if (!TakeDatabaseFolder()) return false;
  LaptopId = ProfileValue("Generic", "LaptopId");
  CompanyName = ProfileValue("Generic", "CompanyName");
  // The order's range is the dialog's starting value; RangeStart and RangeEnd change only when the
  // dialog is accepted.
  CDateRangeModel model{RangeStart, RangeEnd};
  if (CurrentReportUi().RunDateRange(model) != kDialogOk) return false;
  RangeStart = model.From;
  RangeEnd = model.To;
  return true;
}

bool CPaymentListing::BeginPrinting(CPrintInfo*) {
  StartRun();
  m_total = 0;
  m_rows.clear();
  m_next = 0;
  BusyCursor busy;

  CCustomerDB customers;
  CCustCollectionDB payments;
  // A customer table that does not open costs just the names, which print as unknown, while the
  // payment table is essential and its failure ends the run's setup.
  const bool customersOpen = OpenReportTable(customers) == 0;
  if (OpenReportTable(payments) != 0) return false;
  const CString from = DayText(RangeStart, "%Y%m%d");
  const CString to = DayText(RangeEnd, "%Y%m%d");
  CCustCollection payment;
  // Year, month and day as digits compare as text in date order, and the end date is included:
  // with an end of 20240131 a payment of that day is kept and one of 20240201 stops the walk. This
  // relies on the records arriving by date.
  for (int status = payments.GetFirstFromDate(payment, from, true); status == 0 && payment.PaymentDate.Compare(to) <= 0;
       status = payments.GetNextRecord(payment, 0)) {
    CCustomer customer;
    const bool known = customersOpen && customers.GetRecord(customer, payment.CustomerNumber, 0) == 0;
    // The name's address is good only within this pass of the loop; AppendPaymentRows copies the
    // text into the head row. The total adds up what was paid, not what was applied to invoices.
    m_total += arrules::AppendPaymentRows(payment, known ? &customer.Name : nullptr, m_rows);
  }
  return !m_rows.empty();
}

CString CPaymentListing::RangeText() const {
  return CString::Formatted("From %s to %s", DayText(RangeStart, "%m/%d/%Y").c_str(),
                            DayText(RangeEnd, "%m/%d/%Y").c_str());
}

bool CPaymentListing::PrintPage(ReportCanvas* canvas, CPrintInfo* info) {
  ReportCanvas& dc = *canvas;
  if (!RetakeDatabaseFolder()) return true;
  const Page g = SetupPage(dc, *info);
  const int N = g.lineHeight;
  const int left = g.left;
  DrawListingHead(dc, g, info->CurrentPage, CompanyName, LaptopId, "PAYMENT LISTING", RangeText());

  const int y3 = g.top - 3 * N;
  int y = y3 - N - 10;
  dc.DrawLine(left + 5, y + 5, kRuleEnd, y + 5);
  DrawAlignedText(dc, left + 5, y, kAlignLeft, "INVOICE");
  DrawAlignedText(dc, left + 255, y, kAlignLeft, "SHP DT");
  DrawAlignedText(dc, left + 355, y, kAlignLeft, "DUE DT");
  DrawAlignedText(dc, left + 580, y, kAlignRight, "AMOUNT");
  dc.DrawLine(left + 5, y - N - 5, kRuleEnd, y - N - 5);

  y -= N + 10;
  const int rowsPerPage = (g.top - g.bottom + y + 10) / (N + 5) - 1;
  if (rowsPerPage < 1 && m_next < m_rows.size()) {
    CannotFitALine();
    return true;
  }
  // The count is in rows, not payments, so a payment's block may run over to the next page.
  for (int printed = 0; printed < rowsPerPage && m_next < m_rows.size(); ++printed, ++m_next) {
    const CPaymentInfo& row = m_rows[m_next];
    switch (row.Kind) {
      case CPaymentInfo::Head:
        DrawAlignedText(dc, left + 5, y, kAlignLeft, arrules::DateKeyText(row.DateKey));
        DrawAlignedText(dc, left + 130, y, kAlignLeft, row.Text);
        DrawAlignedText(dc, left + 580, y, kAlignRight, CString::Formatted("%1.2f", row.Amount));
        break;
      case CPaymentInfo::Applied:
        DrawAlignedText(dc, left + 30, y, kAlignLeft, row.Text);
        DrawAlignedText(dc, left + 255, y, kAlignLeft, row.ShipDate);
        DrawAlignedText(dc, left + 355, y, kAlignLeft, row.DueDate);
        DrawAlignedText(dc, left + 580, y, kAlignRight, CString::Formatted("%1.2f", row.Amount));
        break;
      case CPaymentInfo::Detail: DrawAlignedText(dc, left + 130, y, kAlignLeft, row.DetailText); break;
      // A separator draws nothing, but y still moves below, which leaves the blank line between
      // payments.
      default: break;
    }
    y -= N + 5;
  }
  dc.DrawLine(left + 5, y - 5, kRuleEnd, y - 5);
  if (m_next >= m_rows.size()) {
    DrawAlignedText(dc, left + 480, y - 10, kAlignRight, "Payment " + RangeText() + " Total:");
    DrawAlignedText(dc, left + 580, y - 10, kAlignRight, arrules::SignedAmount(m_total));
    m_end = true;
  }
  return true;
}

bool CPaymentListing::EndPrinting() {
  m_rows.clear();
  m_next = 0;
  return true;
}
