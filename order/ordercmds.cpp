// The guide commands of the order document, the application of quote
// prices to its rows and the hand-over of the order to the reports.
#include <cstring>

#include "msgbox.h"
#include "orderdoc.h"
#include "price.h"
#include "report.h"

namespace {
// The buffer is zeroed and at most size - 1 characters are copied, so the result always ends in a
// NUL; a 5-byte field keeps the first 4 characters of a longer text.
void CopyText(char* out, size_t size, const CString& text) {
  std::memset(out, 0, size);
  std::strncpy(out, text.c_str(), size - 1);
}
}  // namespace

// The choice is made on a copy of m_guide, so a cancelled selection leaves the current guide and
// its rows as they were.
void COrderDoc::OnSelectGuide() {
  OrderGuide chosen = m_guide;
  bool offered = false;
  if (!m_ports.selectGuide || !m_ports.selectGuide(m_customer.CustomerNumber, m_customer.Chain, m_customer.Franchise,
                                                   chosen.kind, chosen.name, chosen.sortType, offered))
    return;
  {
    // The block ends before the hint is sent, so the busy scope is over when the views hear of the
    // new rows.
    const BusyScope busy(m_busy);
    m_order.ClearItemSequences();
    m_order.ClearItemKeys();
    BuildRows(chosen.kind, chosen.name);
    MergeOrderLines();
    SetSortType(chosen.sortType, false);
  }
  Hint(DocHint::RowsRebuilt);
}

void COrderDoc::OnViewSuggestedItems() {
  if (!HasMissingSuggestions()) return;
  {
    const BusyScope busy(m_busy);
    m_order.ClearItemSequences();
    m_order.ClearItemKeys();
    m_summary = false;
    // The suggestions go on and off over the guide the order was on.
    OrderGuide next{4, "", 6};
    // Kind 4 is the suggestions. Called on a kind 3 guide, this remembers that guide and builds
    // kind 4; called while m_guide is kind 4, it builds the remembered guide again.
    if (m_guide.kind == 4)
      next = m_guideBeforeSuggestions;
    else
      m_guideBeforeSuggestions = m_guide;
    BuildRows(next.kind, next.name);
    MergeOrderLines();
    SetSortType(next.sortType, false);
  }
  Hint(DocHint::RowsRebuilt);
}

void COrderDoc::OnManualItemSort() {
  if (m_guide.kind != 3 && msgbox::Show("This is not a local custom order guide.\nWould you like to modify it anyway?",
                                        msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes)
    return;
  // These pointers are borrowed and m_rows keeps ownership; the port rearranges only this vector,
  // and the new order reaches the rows through their line keys below.
  std::vector<CLineItem*> order;
  for (auto& r : m_rows) order.push_back(r.get());
  if (!m_ports.sortGuide || !m_ports.sortGuide(order)) return;
  // The position becomes the key, so the row placed third gets 2. The keys must be set before the
  // sort type is applied.
  for (size_t i = 0; i < order.size(); ++i) order[i]->m_lineKey = static_cast<int>(i);
  SetSortType(6, true);
  m_guideChanged = true;
}

void COrderDoc::OnSaveGuide() {
  if (m_state == OrderState::Editing && !m_rows.empty() && m_ports.saveGuide) m_ports.saveGuide(*this);
}

void COrderDoc::ApplyQuotes() {
  for (auto& r : m_rows) {
    CLineItem& row = *r;
    if (!row.m_priced || row.m_sectionTitle || row.m_itemKey == "UNKNWN") continue;
    QuotePriceRequest q{};
    // The first 12 characters of the key are the item number and the rest is the unit code: a
    // 14-character key gives 12 and 2.
    CopyText(q.ItemNumber, sizeof q.ItemNumber, row.m_itemKey.Left(12));
    CopyText(q.UnitCode, sizeof q.UnitCode, row.m_itemKey.Mid(12));
    CopyText(q.CustomerNumber, sizeof q.CustomerNumber, m_customer.CustomerNumber);
    CopyText(q.Chain, sizeof q.Chain, m_customer.Chain);
    CopyText(q.Franchise, sizeof q.Franchise, m_customer.Franchise);
    // With no quote for the item, the row keeps its price and code.
    if (::QuotePrice(&q) == -1) continue;
    const CString code = row.m_priceCode.Left(2);
    // A 1X price is never replaced. An MN price stays only when the quote equals it: MN at 10.50
    // keeps its code for a quote of 10.50, but a quote of 9.95 replaces both price and code.
    if (code == "1X" || (code == "MN" && q.Price == row.m_price)) continue;
    row.m_price = q.Price;
    row.m_priceCode = q.MethodCode;
    m_order.SetItemPrice(row.m_itemKey, row.m_historySequence, row.m_description, row.m_category, row.m_lineKey,
                         row.m_catchWeight, q.Price, "QU  ", row.m_taxable);
    TellCostManager(row, q.Price);
  }
  Hint(DocHint::Resorted);
}

void COrderDoc::OnReports() {
  CReportOrder& report = *m_reportOrder;
  report.Clear();
  report.CopyFrom(m_order);
  report.OrderOpen = IsOrderOpen();
  report.CurrentOrder = IsOrderEditable();
  report.ReportMerchandise = static_cast<float>(GetMerchandiseTotal(false));
  report.ReportTax = static_cast<float>(GetTaxTotal());
  // The reports pick the cost of the user's cost level: 1 salesman, 2 office,
  // 3 invoice.
  report.ReportCost[0] = static_cast<float>(GetSalesmanCostTotal());
  report.ReportCost[1] = static_cast<float>(GetOfficeCostTotal());
  report.ReportCost[2] = static_cast<float>(GetInvoiceCostTotal());
  report.CallerWindow = m_ports.mainWindow ? m_ports.mainWindow() : nullptr;
  // Lines saved without a price print the price their row shows now.
  for (int i = 0; i < report.GetItemCount(); ++i) {
    COrderItem& line = *report.Items[static_cast<size_t>(i)];
    // Exactly -1 marks a line without a saved price; lines with any other value keep theirs.
    if (line.ManualPrice != -1.0f) continue;
    // The report's index is used to find the order's row, so the copied lines must stay in the
    // order's sequence.
    CLineItem* row = RowOfOrderLine(i);
    if (!row) continue;
    // Called before the price, code and tax flag are read, so that the line takes them from a
    // priced row.
    Priced(*row);
    line.ManualPrice = row->m_price;
    line.ManualPriceCode = row->GetPriceCode();
    line.TaxFlag = row->m_taxable ? 'Y' : 'N';
  }
  if (m_ports.selectReport) m_ports.selectReport(&report);
}
