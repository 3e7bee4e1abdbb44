// The two reports of the order that is open in the order program: the
// order print-out (code 1) and the customer quote (code 4). Both read the
// caller's order while printing, and the item and unit data of its lines.
#pragma once

#include "reportbase.h"

class COrderItem;
class CItem;
class CItemUnit;

class COrderReport : public CReport {
 public:
  explicit COrderReport(CReportOrder* order) : CReport(order) {}

  bool Prepare() override;
  bool BeginPrinting(CPrintInfo* info) override;
  // The page's lines follow from the page number alone: any page can be
  // printed again.
  bool PrintPage(ReportCanvas* dc, CPrintInfo* info) override;
  bool EndPrinting() override { return true; }

  // The options, as the title dialog left them.
  CString Title;
  bool PackSizes = false;
  bool Letterhead = false;
  bool Margins = false;
  bool AltDescription = false;

 private:
  CString MarginText() const;
};

class COrderSummary : public CReport {
 public:
  explicit COrderSummary(CReportOrder* order) : CReport(order) {}

  bool Prepare() override;
  bool BeginPrinting(CPrintInfo* info) override;
  // Continues from the line the last page ended before; a line never
  // leaves its comment behind.
  bool PrintPage(ReportCanvas* dc, CPrintInfo* info) override;
  bool EndPrinting() override { return true; }

  CString Title;
  bool PackSizes = false;
  bool Letterhead = false;
  bool AltDescription = false;

 private:
  bool m_firstPage = true;
  int m_nextLine = 0;
};

