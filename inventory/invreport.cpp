/*
 * Lays out and draws the inventory reports, one page per PrintPage call. Begin stores the run's
 * document, type and header and clears the layout; the first PrintPage then measures the font and
 * fixes the rows per page and page count that later pages and AtEnd rely on. The mapping has y
 * growing upward, so moving down the page means subtracting from y. DrawHeader, DrawRows and
 * InvRowsPerPage share the same spacing in line heights and have to change together.
 */
#include "invreport.h"

#include <algorithm>

#include "inventorydoc.h"
#include "lineitem.h"
#include "pagetext.h"
#include "report.h"
#include "settings.h"

namespace inventory {

using pagetext::DrawAlignedText;

const char* const CInvParSelModel::kChoices[2] = {"Inventory Valuation", "Par Level Report"};

void CInvParSelModel::Select(int index) {
  const auto notify = m_notice.Begin();
  if (index == 0 || index == 1) m_selected = index;
}

InvReportHeader ReadReportHeader(const CString& profileLocation) {
  InvReportHeader h;
  h.laptopId = settings::GetProfileString(profileLocation + "Generic", "LaptopId", "");
  h.companyName = settings::GetProfileString(profileLocation + "Generic", "CompanyName", "");
  h.databaseFolder = settings::GetProfileString(profileLocation + "Directories", "DatabaseDir", "");
  return h;
}

int InvRowsPerPage(int pageHeight, int h) {
  const int step = h * 5 / 2;
  // A small page or a large font leaves no room, which would divide by zero
  // or never finish: one row a page still prints every row.
  if (step <= 0) return 1;
  // The 8 line heights are the header's, and the row taken off leaves room for the rule under the
  // last row. With h = 160 the step is 400, and a page 10000 high gives (10000 - 1280) / 400 = 21,
  // less 1: 20 rows.
  return std::max(1, (pageHeight - 8 * h) / step - 1);
}

int InvPageCount(int rows, int rowsPerPage) {
  const int per = std::max(1, rowsPerPage);
  // Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages, while 0 rows give 0, raised to
  // 1.
  return std::max(1, (rows + per - 1) / per);
}

CString InvMoneyText(double amount) { return CString::Formatted("$%.2f", amount); }

float InvRowValue(const CLineItem& row) {
  // A catch-weight row counted as 3 pieces and 31.5 in weight is worth 63.00 at a price of 2.00,
  // not 6.00.
  const float counted = row.m_catchWeight ? row.m_countedWeight : static_cast<float>(row.m_quantityOrdered);
  return counted * row.m_price;
}

// One job serves several runs, so everything the last run worked out is cleared and the next page
// measures again. The document is kept by pointer and has to live until End.
void CInvReportJob::Begin(CInventoryDoc& doc, InvReportType type, const InvReportHeader& header,
                          qclock::Time printTime) {
  m_doc = &doc;
  m_type = type;
  m_header = header;
  m_printTime = printTime;
  m_laidOut = false;
  m_rowsPerPage = 0;
  m_pages = 0;
  m_drawn = 0;
}

bool CInvReportJob::AtEnd() const {
  if (!m_doc) return true;
  // Before the first page m_drawn and m_pages are both 0, which alone would read as finished;
  // m_laidOut rules that out.
  return m_laidOut && m_drawn >= m_pages;
}

void CInvReportJob::PrintPage(ReportCanvas& dc, CPrintInfo& info) {
  if (!m_doc) return;
  // The mapping is set before any text is measured, so that m_h and m_w come out in the units of
  // m_area. The print area is converted only until the layout is done, as later pages work from
  // m_area.
  if (dc.Mapping() != ReportMapping::HiEnglish) {
    dc.SetMapping(ReportMapping::HiEnglish);
    if (!m_laidOut) info.DrawRect = dc.DeviceToLogical(info.DrawRect);
  }
  if (!m_laidOut) {
    m_area = info.DrawRect;
    m_h = dc.TextExtent("Xy").cy;
    m_w = dc.TextExtent("Xq").cx / 2;
    m_rowsPerPage = InvRowsPerPage(std::abs(m_area.bottom - m_area.top), m_h);
    m_pages = InvPageCount(m_doc->RowCount(), m_rowsPerPage);
    m_laidOut = true;
  }
  const int page = info.CurrentPage;
  // Counted before the blank-page return below, so that a run without a database folder still
  // reaches AtEnd. The maximum keeps an earlier page drawn again from setting the count back.
  m_drawn = std::max(m_drawn, page);
  // Without a database folder there is nothing to read the rows from.
  if (m_header.databaseFolder.IsEmpty() || page < 1 || page > m_pages) return;

  DrawHeader(dc, page);
  // DrawHeader's last rule lies 7.5 line heights down, so the first row starts just below it.
  int y = m_area.top - 8 * m_h;
  DrawRows(dc, page, y);
  const int width = std::abs(m_area.right - m_area.left);
  y -= m_h * 3 / 2;
  dc.DrawLine(5, y, width - 5, y);
  if (page == m_pages && m_type == InvReportType::Valuation) {
    const int L = m_area.left;
    DrawAlignedText(dc, L + 6300, y - 2 * m_h, kAlignRight, "INVENTORY TOTAL:");
    DrawAlignedText(dc, L + 7100, y - 2 * m_h, kAlignRight, InvMoneyText(m_doc->GetInventoryValue()));
  }
}

void CInvReportJob::DrawHeader(ReportCanvas& dc, int page) const {
  const int h = m_h;
  const int L = m_area.left;
  const int R = m_area.right;
  const int mid = (L + R) / 2;
  const int width = std::abs(R - L);
  const bool valuation = m_type == InvReportType::Valuation;
  const CString title = TrimBlanks(m_doc->GetCustomerNumber() + " " + m_doc->GetCustomerName());

  int y = m_area.top - h;
  DrawAlignedText(dc, mid, y, kAlignCenter, m_header.companyName);
  DrawAlignedText(dc, R - 3 * m_w, y, kAlignRight, "PAGE:");
  DrawAlignedText(dc, R - 50, y, kAlignRight, CString::Formatted("%2d", page));
  y -= h;
  DrawAlignedText(dc, L + 50, y, kAlignLeft, m_header.laptopId);
  DrawAlignedText(dc, mid, y, kAlignCenter, valuation ? "INVENTORY VALUATION" : "PAR LEVEL REPORT");
  DrawAlignedText(dc, R - 50, y, kAlignRight, CString(qclock::FormatLocal(m_printTime, "%m/%d/%y")));
  y -= h;
  DrawAlignedText(dc, L + 50, y, kAlignLeft, title);
  DrawAlignedText(dc, mid, y, kAlignCenter, pagetext::FormatLongDate(m_printTime));
  DrawAlignedText(dc, R - 50, y, kAlignRight, CString(qclock::FormatLocal(m_printTime, "%H:%M:%S")));
  dc.DrawLine(5, y - h * 3 / 2, width - 5, y - h * 3 / 2);

  y -= 2 * h;
  DrawAlignedText(dc, L + 50, y, kAlignLeft, "ITEM #");
  DrawAlignedText(dc, L + 1150, y, kAlignLeft, "DESCRIPTION");
  if (valuation) {
    DrawAlignedText(dc, L + 5500, y, kAlignRight, "QTY COUNT");
    DrawAlignedText(dc, L + 6300, y, kAlignRight, "PRICE");
    DrawAlignedText(dc, L + 7100, y, kAlignRight, "VALUE");
    DrawAlignedText(dc, L + 8000, y, kAlignRight, "WEIGHT");
  } else {
    DrawAlignedText(dc, L + 5500, y, kAlignRight, "PAR LEVEL");
  }
  y -= h;
  DrawAlignedText(dc, L + 50, y, kAlignLeft, "BRAND");
  DrawAlignedText(dc, L + 1350, y, kAlignLeft, "PACK");
  if (valuation) DrawAlignedText(dc, L + 5500, y, kAlignRight, "DATE COUNT");
  dc.DrawLine(5, y - h * 3 / 2, width - 5, y - h * 3 / 2);
}

void CInvReportJob::DrawRows(ReportCanvas& dc, int page, int& y) const {
  const int h = m_h;
  const int L = m_area.left;
  const bool valuation = m_type == InvReportType::Valuation;
  // Pages count from 1 and rows from 0: at 20 rows a page, page 3 starts at row 40.
  const int first = (page - 1) * m_rowsPerPage;
  const int end = std::min(m_doc->RowCount(), first + m_rowsPerPage);
  for (int i = first; i < end; ++i) {
    CLineItem* row = m_doc->GetLine(i);
    if (row) {
      DrawAlignedText(dc, L + 50, y, kAlignLeft, row->GetItemNumber() + "/" + TrimBlanks(row->GetUnit()));
      DrawAlignedText(dc, L + 1150, y, kAlignLeft, row->m_description);
      if (valuation) {
        DrawAlignedText(dc, L + 5500, y, kAlignRight, CString::Formatted("%d", row->m_quantityOrdered));
        DrawAlignedText(dc, L + 6300, y, kAlignRight, InvMoneyText(row->m_price));
        DrawAlignedText(dc, L + 7100, y, kAlignRight, InvMoneyText(InvRowValue(*row)));
        if (row->m_catchWeight)
          DrawAlignedText(dc, L + 8000, y, kAlignRight, CString::Formatted("%.2f#", row->m_countedWeight));
      } else {
        DrawAlignedText(dc, L + 5500, y, kAlignRight, CString::Formatted("%d", row->m_parLevel));
      }
      DrawAlignedText(dc, L + 50, y - h, kAlignLeft, row->m_brand);
      DrawAlignedText(dc, L + 1350, y - h, kAlignLeft, row->m_packSize);
      if (valuation)
        DrawAlignedText(dc, L + 5500, y - h, kAlignRight, CString(qclock::FormatLocal(row->m_dateCounted, "%m/%d/%Y")));
    }
    // The same step as in InvRowsPerPage, also for an odd h: 5 gives 12 in both. A row that
    // GetLine answers with null still takes up its place.
    y -= h + h * 3 / 2;
  }
}

}  // namespace inventory
