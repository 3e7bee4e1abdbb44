// The reorder sheets (code 2): one customer's order guide or purchase
// history as a form to fill in, with optional prices, price per serving,
// margin and pack size, and boxes for on-hand and order counts or a
// competitor price column. The same rows can be exported to a text file.
#pragma once

#include <memory>
#include <vector>

#include "customer.h"
#include "reorderrules.h"
#include "reportbase.h"

class CReorderSheet : public CReport {
 public:
  explicit CReorderSheet(CReportOrder* order) : CReport(order) {}

  // The customer dialog in reorder mode: prints on "Print Guide", exports
  // on "Export Guide" (and then does not print).
  bool Prepare() override;
  // The rows of the guide or history; true with a row.
  bool BeginPrinting(CPrintInfo* info) override;
  bool PrintPage(ReportCanvas* dc, CPrintInfo* info) override;
  bool EndPrinting() override;

  // Writes the rows to path (replaced only once the whole file is
  // written) and tells the user what happened; the lines written, or -1
  // after a failure.
  int ExportGuide(const CString& path);

  CCustomer Customer;
  ReorderOptions Options;
  CString GuideKey;
  CString LaptopId;
  CString CompanyName;
  int MarginBase = 1;  // 1: margin on the price, else on the cost
  int GuideKind = 0;   // 1 history, 2 host guide, 3 local guide
  int SortOrder = 0;

  const std::vector<CReorderItem>& Rows() const { return m_rows; }

 private:
  struct Tables;
  // What the row shows: its texts (again from the item when needed), unit
  // data and prices as the options ask. forExport tries the quote first.
  ReorderValues ValuesOf(const CReorderItem& row, bool forExport, Tables& tables) const;

  std::vector<CReorderItem> m_rows;
  size_t m_next = 0;
};
