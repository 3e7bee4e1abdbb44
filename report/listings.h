// The money listings: one customer's open receivables with their aging
// (code 3) and the payments recorded in a date range (code 5). Both build
// their rows when a print run begins and then print them page by page.
#pragma once

#include <vector>

#include "customer.h"
#include "listingrules.h"
#include "reportbase.h"

class CARListing : public CReport {
 public:
  explicit CARListing(CReportOrder* order) : CReport(order) {}

  bool Prepare() override;
  // The aging limits, the rows and the bucket totals; true with a row.
  bool BeginPrinting(CPrintInfo* info) override;
  bool PrintPage(ReportCanvas* dc, CPrintInfo* info) override;
  bool EndPrinting() override;

  CCustomer Customer;
  CString LaptopId;
  CString CompanyName;
  CString TermsDescription;

  const std::vector<uint16_t>& Limits() const { return m_limits; }
  const arrules::ArRows& Rows() const { return m_rows; }

 private:
  std::vector<uint16_t> m_limits;
  arrules::ArRows m_rows;
  size_t m_next = 0;
};

class CPaymentListing : public CReport {
 public:
  // Takes the order's payment range.
  explicit CPaymentListing(CReportOrder* order);

  bool Prepare() override;
  bool BeginPrinting(CPrintInfo* info) override;
  bool PrintPage(ReportCanvas* dc, CPrintInfo* info) override;
  bool EndPrinting() override;

  CString LaptopId;
  CString CompanyName;
  qclock::Time RangeEnd = qclock::kNoTime;
  qclock::Time RangeStart = qclock::kNoTime;

  double RangeTotal() const { return m_total; }
  const std::vector<CPaymentInfo>& Rows() const { return m_rows; }

 private:
  CString RangeText() const;

  double m_total = 0;
  std::vector<CPaymentInfo> m_rows;
  size_t m_next = 0;
};
