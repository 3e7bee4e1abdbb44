// The order document's arithmetic: adding an item, a row's pricing written
// back, prices set by hand, and the order's totals, margins, tax and
// commission.
#include <cmath>
#include <cstring>

#include "btrievedb.h"
#include "commission.h"
#include "item.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "price.h"
#include "tax.h"

namespace {

// Tax entries of a customer beyond this count are not read and add nothing to the tax.
constexpr int kMaxCustomerTaxes = 20;

// Copies the text into a fixed field of a request, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const CString& text) {
  // Clearing the field first and copying at most N - 1 bytes guarantees the terminator; text that
  // is too long is cut, so "ABC" in a char[3] becomes "AB".
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min(static_cast<size_t>(text.GetLength()), N - 1));
}

}  // namespace

// Rounds halves away from zero: 0.125 becomes 12.5, then 13 after adding 0.5 and truncating, so
// 0.13; -0.125 gives -0.13 the same way.
double RoundToCents(double value) {
  return value > 0 ? std::trunc(value * 100.0 + 0.5) / 100.0 : std::trunc(value * 100.0 - 0.5) / 100.0;
}

// ---------------------------------------------------------------------------
// Adding an item

int COrderDoc::AddItemWithUnit(const CString& item, const CString& unit, int scroll, int force) {
  const CString key = MakeItemKey(item, unit);
  CLineItem* existing = RowWithItem(key);
  CItem record;
  bool known = false;
  {
    // The block ends the item database object's life before a message box can wait for the user.
    CItemDB items;
    known = items.Open() == 0 && items.GetRecord(record, key.Left(12)) == 0;
  }
  if (known && !force && !m_stockWarningCodes.IsEmpty() && record.StockStatus != 0 &&
      m_stockWarningCodes.Find(record.StockStatus) >= 0) {
    if (m_ports.priceBookShow) m_ports.priceBookShow(6);
    CString status(record.StockStatus);
    CStockStatusDB statuses;
    CStockStatus s;
    // If the status record cannot be read, the warning shows the bare code.
    if (statuses.Open() == 0 && statuses.GetRecord(s, record.StockStatus) == 0)
      status += " - " + TrimBlanks(s.Description);
    if (msgbox::Show("WARNING: Selected item's status is " + status + ", are you sure you want to add to order?",
                     msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes) {
      if (m_ports.priceBookShow) m_ports.priceBookShow(9);
      return -1;
    }
  }
  if (existing && !force) {
    if (m_ports.priceBookShow) m_ports.priceBookShow(6);
    // Yes takes the same path as a forced add. No keeps the existing row, which is still put on
    // the order below if it is not there yet.
    if (msgbox::Show("Item is already in list.\nAdd another item?", msgbox::Buttons::YesNo, msgbox::Icon::Question) ==
        msgbox::IdYes)
      force = 1;
    if (m_ports.priceBookShow) m_ports.priceBookShow(9);
  }
  CLineItem* row = existing;
  if (!existing || force) {
    auto fresh = MakeItemRow(key, known ? &record : nullptr);
    AddHistory(*fresh, nullptr);
    PriceRow(*fresh);
    // The pointer is taken before the move, because fresh is null afterwards; the row itself stays
    // at the same address.
    row = fresh.get();
    m_rows.push_back(std::move(fresh));
  }
  // Only a line missing from the order gets quantity 1, so choosing an item that is already
  // ordered leaves its quantity alone.
  if (m_order.FindItemIndexByKey(row->m_lineKey) < 0) {
    row->m_quantityOrdered = 1;
    m_order.SetItemQuantity(row->m_itemKey, row->m_historySequence, row->m_description, row->m_category, row->m_lineKey,
                            row->m_catchWeight, 1);
  }
  // The summary view counts positions by the order's items, the other view by the document's rows.
  const int result = m_summary ? m_order.FindItemIndexByKey(row->m_lineKey) : row->m_rowPosition;
  if (scroll) Hint(DocHint::ShowRow, result);
  return result;
}

// ---------------------------------------------------------------------------
// Pricing a row

void COrderDoc::PriceRow(CLineItem& row) {
  // The pricer is given the item stored on the order, or null when the line is not ordered.
  COrderItem stored;
  const bool onOrder = m_order.FindItemByKey(row.m_lineKey, stored);
  LinePricingOrder order;
  order.customer = m_customer.CustomerNumber;
  order.chain = m_customer.Chain;
  order.priceCode = m_customer.PriceCode;
  order.historical = IsHistorical();
  order.editable = IsOrderEditable();
  CLinePricer::Priced priced = m_pricer.Price(row, onOrder ? &stored : nullptr, order);
  // The row is replaced before the writes go out, so WritePrice passes on the keys and description
  // of the priced line.
  row = std::move(priced.line);
  for (const CLinePricer::PriceWrite& w : priced.writes) WritePrice(row, w.price, w.priceCode, w.taxable);
}

// Prices a row on first use. The totals go through here, so they can be asked for before the rows
// have been priced, and asking for one may change rows and write prices to the order.
CLineItem& COrderDoc::Priced(CLineItem& row) {
  if (!row.m_priced) PriceRow(row);
  return row;
}

void COrderDoc::TellCostManager(const CLineItem& row, float price) {
  // The item key holds the item number in its first 12 characters and the unit after them.
  if (m_ports.updateCostManager) m_ports.updateCostManager(row.m_itemKey.Left(12), row.m_itemKey.Mid(12), price);
}

void COrderDoc::WritePrice(const CLineItem& row, float price, const CString& priceCode, bool taxable) {
  m_order.SetItemPrice(row.m_itemKey, row.m_historySequence, row.m_description, row.m_category, row.m_lineKey,
                       row.m_catchWeight, price, priceCode, taxable);
  TellCostManager(row, price);
}

// ---------------------------------------------------------------------------
// A price set by hand

void COrderDoc::SetLinePrice(int row, float price, float salesmanCost, float officeCost, float invoiceCost,
                             const CString& priceCode, bool taxable) {
  CLineItem* line = RowAt(row);
  if (!line) return;
  // Amounts are compared in whole cents, so float noise below a cent does not count as a change
  // and cause a write to the order.
  const bool same = WholeCents(salesmanCost) == WholeCents(line->m_salesmanCost) &&
                    WholeCents(officeCost) == WholeCents(line->m_officeCost) &&
                    WholeCents(invoiceCost) == WholeCents(line->m_invoiceCost) &&
                    WholeCents(price) == WholeCents(line->m_price) && priceCode == line->m_priceCode &&
                    taxable == line->m_taxable;
  if (!same) {
    line->m_salesmanCost = salesmanCost;
    line->m_officeCost = officeCost;
    line->m_invoiceCost = invoiceCost;
    line->m_price = price;
    line->m_priceCode = priceCode;
    line->m_taxable = taxable;
    m_order.SetItemPrice(line->m_itemKey, line->m_historySequence, line->m_description, line->m_category,
                         line->m_lineKey, line->m_catchWeight, price, priceCode, taxable);
  }
  // The cost manager is told even when nothing changed, with the price the row now holds.
  TellCostManager(*line, line->m_price);
}

// ---------------------------------------------------------------------------
// Totals

namespace {

// The extension of a quantity at an amount, rounded to cents.
double Extension(int quantity, float amount, const CLineItem& row) {
  // For a catch-weight row the amount is per unit of weight: 3 pieces at 2.50 with weight 10.2
  // give 76.50. Each line is rounded before it is summed, so a total is a sum of whole-cent
  // amounts.
  double v = static_cast<double>(quantity) * static_cast<double>(amount);
  if (row.m_catchWeight) v *= static_cast<double>(row.m_weight);
  return RoundToCents(v);
}

}  // namespace

double COrderDoc::GetMerchandiseTotal(bool storePrices) {
  // A historical order answers with its stored total, and its rows are neither priced nor read.
  if (IsHistorical()) return m_order.MerchandiseTotal;
  double total = 0.0;
  for (int i = 0; i < m_order.GetItemCount(); ++i) {
    const COrderItem& l = *m_order.Items[static_cast<size_t>(i)];
    CLineItem* row = RowWithKey(l.LineKey);
    // An ordered item without a row in the document adds nothing to the total.
    if (!row) continue;
    Priced(*row);
    total += Extension(l.Quantity, row->m_price, *row);
    // The index i serves both the read and this write, so the item's place in the order must not
    // change during the loop.
    if (storePrices) m_order.SetItemPriceAt(i, row->m_price, row->m_priceCode);
  }
  return total;
}

// Sums the extensions of whichever cost the callable picks from a priced row. Extension takes the
// row by reference, so it reads the weight after Priced has updated it.
template <class Cost>
double COrderDoc::CostTotal(Cost cost) {
  double total = 0.0;
  for (const auto& l : m_order.Items)
    if (CLineItem* row = RowWithKey(l->LineKey)) total += Extension(l->Quantity, cost(Priced(*row)), *row);
  return total;
}

double COrderDoc::GetOfficeCostTotal() {
  if (IsHistorical()) return m_order.CostTotal1;
  return CostTotal([](const CLineItem& r) { return r.GetOfficeCost(true); });
}

double COrderDoc::GetSalesmanCostTotal() {
  if (IsHistorical()) return m_order.CostTotal2;
  return CostTotal([](const CLineItem& r) { return r.GetSalesmanCost(true); });
}

double COrderDoc::GetInvoiceCostTotal() {
  // This total is worked out from the rows for historical orders too.
  return CostTotal([](const CLineItem& r) { return r.GetInvoiceCost(true); });
}

int COrderDoc::GetPieceCount() const {
  int pieces = 0;
  for (const auto& l : m_order.Items) pieces += l->Quantity;
  return pieces;
}

// The size is the merchandise total when CommOrdSize() says so, else the stored figure of a
// historical order, else a sum of quantity times case factor: 6 pieces at factor 0.5 count as 3.
double COrderDoc::GetOrderSize() {
  if (CommOrdSize()) return GetMerchandiseTotal(false);
  if (IsHistorical()) return m_order.FifthTotal;
  double size = 0.0;
  for (const auto& l : m_order.Items)
    if (const CLineItem* row = RowWithKey(l->LineKey))
      size += static_cast<double>(l->Quantity) * static_cast<double>(row->m_caseFactor);
  return size;
}

namespace {
// Gives a percentage of sales or of cost: merchandise 125 at cost 100 is 20 on sales and 25 on
// cost. A zero base gives 0 instead of a division by zero.
float Margin(double merchandise, double cost, bool onSales) {
  const double base = onSales ? merchandise : cost;
  if (base == 0.0) return 0.0f;
  return static_cast<float>((merchandise - cost) / base * 100.0);
}
}  // namespace

float COrderDoc::GetOfficeMargin() { return Margin(GetMerchandiseTotal(false), GetOfficeCostTotal(), m_marginOnSales); }

float COrderDoc::GetSalesmanMargin() {
  return Margin(GetMerchandiseTotal(false), GetSalesmanCostTotal(), m_marginOnSales);
}

// An amount of money, not a percentage, measured against the salesman cost.
float COrderDoc::GetGrossProfit() { return static_cast<float>(GetMerchandiseTotal(false) - GetSalesmanCostTotal()); }

double COrderDoc::GetLineTax(const CLineItem& line) const {
  if (!line.m_taxable) return 0.0;
  COrderItem l;
  if (!m_order.FindItemByKey(line.m_lineKey, l)) return 0.0;
  // m_taxRate is applied as a fraction, unlike the table rates in GetTaxTotal, which are divided
  // by 100. The product is not rounded again.
  return Extension(l.Quantity, line.m_price, line) * m_taxRate;
}

double COrderDoc::GetTaxTotal() {
  if (IsHistorical()) return m_order.TaxTotal;
  double total = 0.0;
  // Without tax classes, the taxable lines are taxed at the document's single rate. With them,
  // each line is taxed once for every tax entry of the customer.
  if (!UseTaxClass()) {
    for (const auto& l : m_order.Items)
      if (CLineItem* row = RowWithKey(l->LineKey)) {
        Priced(*row);
        total += GetLineTax(*row);
      }
    return total;
  }
  std::vector<CCustTax> entries;
  {
    CCustTaxDB taxes;
    CCustTax entry;
    if (taxes.Open() == 0)
      for (int s = taxes.GetFirstForCustomer(entry, m_customer.CustomerNumber);
           s == 0 && static_cast<int>(entries.size()) < kMaxCustomerTaxes; s = taxes.GetNextRecord(entry)) {
        // The read goes on past the customer's last entry into the next customer's, so the number
        // has to be checked on each record.
        if (entry.CustomerNumber != m_customer.CustomerNumber) break;
        entries.push_back(entry);
      }
  }
  if (entries.empty()) return 0.0;
  CTaxTableDB tables;
  if (tables.Open() != 0) return 0.0;
  for (const auto& l : m_order.Items) {
    CLineItem* row = RowWithKey(l->LineKey);
    if (!row) continue;
    Priced(*row);
    const double extension = Extension(l->Quantity, row->m_price, *row);
    for (const CCustTax& entry : entries) {
      CTaxTable table;
      // The table key is the tax code padded to 6 characters plus the row's tax class padded to 2.
      // A pair without a record adds no tax.
      if (tables.GetRecord(table, PadBlanks(entry.TaxCode, 6) + PadBlanks(row->m_taxClass, 2)) != 0) continue;
      const int index = entry.ValueIndex;
      // An index outside 0 to 29 counts as rate 0 rather than reading past the table's values.
      const double rate = index >= 0 && index < 30 ? static_cast<double>(table.Values[index]) : 0.0;
      // Type P is a percentage and anything else a flat amount per order line, whatever its
      // quantity: at rate 5, an extension of 200 gives 10 or 5.
      total += table.TaxType == 'P' || table.TaxType == 'p' ? extension * rate / 100.0 : rate;
    }
  }
  return total;
}

// row is an index in the current view. An unknown row, a zero quantity or a line that is not on
// the order earns 0.
float COrderDoc::GetLineCommission(int row) {
  CLineItem* line = RowAt(row);
  if (!line || line->m_quantityOrdered == 0) return 0.0f;
  COrderItem l;
  if (!m_order.FindItemByKey(line->m_lineKey, l)) return 0.0f;
  CommissionLine c{};
  c.Quantity = static_cast<float>(l.SecondQuantity);
  if (IsHistorical()) {
    c.UnitPrice = l.ManualPrice;
    c.UnitCost = l.Cost;
    // The stored value is spread over the quantity to get a weight per piece: 30 over 4 gives 7.5.
    // A zero quantity gives 0 instead of a division by zero.
    c.UnitWeight = l.SecondQuantity != 0 ? l.SecondValue / static_cast<float>(l.SecondQuantity) : 0.0f;
    c.ByWeight = l.HostFlag ? 1 : 0;
  } else {
    c.UnitPrice = line->m_price;
    c.UnitCost = line->GetSalesmanCost(true);
    c.UnitWeight = line->m_weight;
    c.ByWeight = line->m_catchWeight ? 1 : 0;
  }
  Put(c.ProductLine, line->m_productLine.Left(2));
  // CommLineComsn takes the request by pointer, and the result is read from the same struct.
  CommLineComsn(&c);
  return c.CommissionAmount;
}

float COrderDoc::GetOrderCommission() {
  // Commission is either the sum of the line commissions or one calculation on the order's totals.
  if (CommLineInv()) {
    float total = 0.0f;
    for (const auto& l : m_order.Items) {
      const int r = RowOfLineKey(l->LineKey);
      // Items without a row are skipped, as in the other totals.
      if (r < 0) continue;
      // The line commission goes by row index in the current view.
      const int shown = m_summary ? m_order.FindItemIndexByKey(l->LineKey) : r;
      total += GetLineCommission(shown);
    }
    return total;
  }
  CommissionOrder c{};
  // These getters price rows that are not priced yet, so the request must be filled completely
  // before CommOrdComsn runs.
  c.SalesmanCost = static_cast<float>(GetSalesmanCostTotal());
  c.OfficeCost = static_cast<float>(GetOfficeCostTotal());
  c.InvoiceCost = static_cast<float>(GetInvoiceCostTotal());
  c.SalesTotal = static_cast<float>(GetMerchandiseTotal(false));
  c.OrderSize = static_cast<float>(GetOrderSize());
  CommOrdComsn(&c);
  return c.CommissionAmount;
}
