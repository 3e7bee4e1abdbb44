/*
 * Builds the complete list in the constructor, one row of texts per history line, so the accessors
 * only hand out finished data. A control flag chooses the base of the margins. The cost level
 * decides both the extra columns and the extra cells of each row, so the two loops over it must
 * stay alike.
 */
#include "itemcusthist.h"

#include <cmath>

#include "control.h"
#include "customer.h"
#include "item.h"
#include "velocity.h"

namespace vitrel {

CString MarginText(float margin) {
  // 12.5 becomes " 12.50 " and -5 becomes "(5.00)".
  if (margin >= 0) return CString::Formatted(" %3.2f ", static_cast<double>(margin));
  return CString::Formatted("(%3.2f)", static_cast<double>(std::fabs(margin)));
}

float MarginOf(float price, float cost, bool onPrice) {
  const float base = onPrice ? price : cost;
  if (base == 0) return 0;
  // Price 10 and cost 8 give 20 on the price and 25 on the cost.
  return (price - cost) / base * 100.0f;
}

}  // namespace vitrel

CItemCustHistModel::CItemCustHistModel(const CString& itemNo, int costLevel)
    : m_item(itemNo.Left(12)), m_costLevel(costLevel) {
  {
    CControlDB control;
    CControl c;
    // When the flag cannot be read, the margins stay on the price.
    if (control.Open() == 0 && control.GetControl(c, "SLS_CONTROL.SALES_COST&") == 0) m_onPrice = c.Flag;
  }
  m_columns = {{"Cust", 80, false},     {"Name", 200, false}, {"YTD Qty", 65, true},
               {"Last Qty", 65, true},  {"Price", 80, true},  {"Date", 100, false}};
  const char* margins[] = {"SCMrg", "OCMrg", "ICMrg"};
  for (int i = 0; i < 3 && i < costLevel; ++i) m_columns.push_back({margins[i], 60, true});

  m_heading = m_item;
  {
    CItemDB items;
    CItem item;
    if (items.Open() == 0 && items.GetRecord(item, m_item) == 0) m_heading += " " + item.Description;
  }

  CCustomerDB customers;
  const bool haveCustomers = customers.Open() == 0;
  CVelocityDB history;
  if (history.Open() != 0) return;
  // MakeUpper works on a copy, so m_item stays as given. The first line of another item ends the
  // walk.
  const CString wanted = CString(m_item).MakeUpper();
  CVelocity line;
  int status = history.GetFirstForItem(line, m_item);
  while (status == 0 && line.ItemNumber == wanted) {
    std::vector<CString> row;
    row.push_back(line.CustomerNumber);
    CCustomer cust;
    // A customer that cannot be read leaves the name empty but keeps the row.
    row.push_back(haveCustomers && customers.GetRecord(cust, line.CustomerNumber, 0) == 0 ? cust.Name : CString());
    row.push_back(CString::Formatted("%d", line.YtdQuantity));
    row.push_back(CString::Formatted("%d", line.LastQuantity));
    row.push_back(CString::Formatted("%.2f", static_cast<double>(line.Price)));
    row.push_back(qclock::FormatLocal(line.PurchaseDate, "%x"));
    const float costs[] = {line.SalesmanCost, line.OfficeCost, line.InvoiceCost};
    for (int i = 0; i < 3 && i < costLevel; ++i)
      row.push_back(vitrel::MarginText(vitrel::MarginOf(line.Price, costs[i], m_onPrice)));
    // Lines read as A, B, C are listed as C, B, A.
    m_rows.insert(m_rows.begin(), std::move(row));
    status = history.GetNextRecord(line);
  }
}
