// The guide commands of the order document, the application of quote
// prices to its rows and the hand-over of the order to the reports.
#include <cstring>

#include "msgbox.h"
#include "orderdoc.h"
#include "price.h"
#include "report.h"

namespace {
void CopyText(char* out, size_t size, const CString& text) {
  std::memset(out, 0, size);
  std::strncpy(out, text.c_str(), size - 1);
}
}  // namespace

void COrderDoc::OnSelectGuide() {
  int kind = m_guideKind, sortType = m_sortType;
  CString name = m_guideName;
  bool offered = false;
  if (!m_ports.SelectGuide || !m_ports.SelectGuide(m_customer.CustomerNumber, m_customer.Chain, m_customer.Franchise,
                                                   kind, name, sortType, offered))
    return;
  m_busy = true;
  m_order.ClearItemSequences();
  m_order.ClearItemKeys();
  BuildRows(kind, name);
  MergeOrderLines();
  SetSortType(sortType, false);
  m_busy = false;
  Hint(DocHint::RowsRebuilt);
}

void COrderDoc::OnViewSuggestedItems() {
  if (!HasMissingSuggestions()) return;
  m_busy = true;
  m_order.ClearItemSequences();
  m_order.ClearItemKeys();
  m_summaryMode = false;
  if (m_guideKind == 4) {
    BuildRows(m_previousGuideKind, m_previousGuideName);
    MergeOrderLines();
    SetSortType(m_previousSortType, false);
  } else {
    m_previousSortType = m_sortType;
    m_previousGuideKind = m_guideKind;
    m_previousGuideName = m_guideName;
    BuildRows(4, "");
    MergeOrderLines();
    SetSortType(6, false);
  }
  m_busy = false;
  Hint(DocHint::RowsRebuilt);
}

void COrderDoc::OnManualItemSort() {
  if (m_guideKind != 3 && msgbox::Show("This is not a local custom order guide.\nWould you like to modify it anyway?",
                                       msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes)
    return;
  std::vector<CLineItem*> order;
  for (auto& r : m_rows) order.push_back(r.get());
  if (!m_ports.SortGuide || !m_ports.SortGuide(order)) return;
  for (size_t i = 0; i < order.size(); ++i) order[i]->m_lineKey = static_cast<int>(i);
  SetSortType(6, true);
  m_guideChanged = true;
}

void COrderDoc::OnSaveGuide() {
  if (m_orderOpen && m_editable && !m_rows.empty() && m_ports.SaveGuide) m_ports.SaveGuide(*this);
}

void COrderDoc::ApplyQuotes() {
  for (auto& r : m_rows) {
    CLineItem& row = *r;
    if (!row.m_priced || row.m_sectionTitle || row.m_itemKey == "UNKNWN") continue;
    QuotePriceRequest q{};
    CopyText(q.ItemNumber, sizeof q.ItemNumber, row.m_itemKey.Left(12));
    CopyText(q.UnitCode, sizeof q.UnitCode, row.m_itemKey.Mid(12));
    CopyText(q.CustomerNumber, sizeof q.CustomerNumber, m_customer.CustomerNumber);
    CopyText(q.Chain, sizeof q.Chain, m_customer.Chain);
    CopyText(q.Franchise, sizeof q.Franchise, m_customer.Franchise);
    if (::QuotePrice(&q) == -1) continue;
    const CString code = row.m_priceCode.Left(2);
    if (code == "1X" || (code == "MN" && q.Price == row.m_price)) continue;
    row.m_price = q.Price;
    row.m_priceCode = q.MethodCode;
    m_order.SetItemPrice(row.m_itemKey, row.m_historySequence, row.m_description, row.m_category, row.m_lineKey,
                         row.m_catchWeight, q.Price, "QU  ", row.m_taxable);
    if (m_ports.UpdateCostManager)
      m_ports.UpdateCostManager(row.m_itemKey.Left(12).c_str(), row.m_itemKey.Mid(12).c_str(), q.Price);
  }
  Hint(DocHint::Resorted);
}

void COrderDoc::OnReports() {
  CReportOrder& report = *m_reportOrder;
  report.Clear();
  report.CopyFrom(m_order);
  report.OrderOpen = m_orderOpen;
  report.CurrentOrder = m_editable;
  report.ReportMerchandise = static_cast<float>(GetMerchandiseTotal(false));
  report.ReportTax = static_cast<float>(GetTaxTotal());
  // The reports pick the cost of the user's cost level: 1 salesman, 2 office,
  // 3 invoice.
  report.ReportCost[0] = static_cast<float>(GetSalesmanCostTotal());
  report.ReportCost[1] = static_cast<float>(GetOfficeCostTotal());
  report.ReportCost[2] = static_cast<float>(GetInvoiceCostTotal());
  report.CallerWindow = m_ports.MainWindow ? m_ports.MainWindow() : nullptr;
  // Lines saved without a price print the price their row shows now.
  for (int i = 0; i < report.GetItemCount(); ++i) {
    COrderItem& line = *report.Items[static_cast<size_t>(i)];
    if (line.ManualPrice != -1.0f) continue;
    CLineItem* row = RowOfOrderLine(i);
    if (!row) continue;
    if (!row->m_priced) PriceLine(row);
    line.ManualPrice = row->m_price;
    line.ManualPriceCode = row->GetPriceCode();
    line.TaxFlag = row->m_taxable ? 'Y' : 'N';
  }
  if (m_ports.SelectReport) m_ports.SelectReport(&report);
}
