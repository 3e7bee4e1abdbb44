/*
 * Builds the tab-separated rows and the address text of the two history dialogs from the customer,
 * item, order and order-line databases. The reading is done in the constructors, so a model shows
 * the state at the time it was made. A constructor that cannot open a database it needs or find
 * its customer or item returns early with no rows. The order walks go on until a read fails or an
 * order of another customer turns up. Viewing an order is left to the order program, reached by
 * window message or started for it.
 */
#include "itemhist.h"

#include <QStringList>
#include <algorithm>
#include <ctime>

#include "asker.h"
#include "customer.h"
#include "historders.h"
#include "ipcmessages.h"
#include "ipcwindow.h"
#include "item.h"
#include "itemcommon.h"
#include "launch.h"
#include "msgbox.h"
#include "tax.h"
#include "valuehelpers.h"

namespace vitrel {

// A letter without a case of its own, a zero or a lower-case one included, reads as "New".
const char* HistoryStatusWord(char status) {
  switch (status) {
    case 'U': return "Updated";
    case 'O': return "Open";
    case 'P': return "Printed";
    case 'C': return "Confirmed";
    default: return "New";
  }
}

CString HistoryDate(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return CString::Formatted("%2d/%2d/%4d", 0, 0, 0);
  // tm counts months from 0 and years from 1900, hence the additions: tm_mon 2 shows as " 3",
  // padded with a blank and not a zero.
  return CString::Formatted("%2d/%2d/%4d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

CString AddressBlock(const CCustomer& c) {
  return c.Name + "\n" + c.Address[0] + "\n" + c.Address[1] + "\n" + c.Address[2] + "\n" + c.Attention + "\n" +
         c.City;
}

namespace {
// The lists sort their entries by text, ascending and regardless of case; a
// stable sort keeps equal texts in the order they were read.
bool TextBefore(const CString& a, const CString& b) {
  return QString::compare(a.ToQString(), b.ToQString(), Qt::CaseInsensitive) < 0;
}
// Only the first six characters count, in either case; the order walks below end on this test.
bool SameCustomer(const CString& a, const CString& b) { return a.Left(6).MakeUpper() == b.Left(6).MakeUpper(); }
}  // namespace

}  // namespace vitrel

using namespace vitrel;

COrderHistModel::COrderHistModel(const CString& customer) {
  CCustomerDB customers;
  CCustomer cust;
  if (customers.Open() != 0 || customers.GetRecord(cust, customer, 0) != 0) return;
  {
    CSalesTaxDB taxes;
    CSalesTax tax;
    if (taxes.Open() != 0 || taxes.GetRecord(tax, cust.TaxJurisdiction) != 0)
      VitrelBox("Error Retrieving Sales Tax, Using default of 6.0%", static_cast<int>(msgbox::Icon::Information));
  }
  // From here on the number in the record counts, not the text passed in.
  m_shownCustomer = cust.CustomerNumber;
  m_address = AddressBlock(cust);

  CHistOrderDB orders;
  if (orders.Open() != 0) return;
  COrder order;
  int status = orders.GetHistOrder(order, cust.CustomerNumber, 4, true);
  // Reading on runs past the customer's last order into the next customer's, so a good status
  // alone does not mean the order belongs here.
  while (status == 0 && SameCustomer(order.CustomerNumber, cust.CustomerNumber)) {
    const CString text = order.PONumber + "\t" +
                         CString::Formatted("%10.2f", order.MerchandiseTotal + order.TaxTotal) + "\t" +
                         CString::Formatted("%5d", order.GetItemCount()) + "\t" + HistoryDate(order.ShipDate) + "\t" +
                         HistoryStatusWord(order.Status);
    m_rows.push_back({text, order.Number});
    order.Clear();
    status = orders.GetNextRecord(order, 4, true);
  }
  // Whole texts are compared, PO number first, so "10" comes before "9". The order number moves
  // with its text, so a row's index after sorting still leads to its own order.
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return TextBefore(a.text, b.text); });
}

int COrderHistModel::ViewOrder(int row, void* hostWindow) {
  // The row is an index into the sorted Rows(); the -1 for no choice is caught by the same test.
  if (row < 0 || row >= static_cast<int>(m_rows.size())) {
    VitrelBox("No Order Selected", static_cast<int>(msgbox::Icon::Warning));
    return 0;
  }
  const int32_t number = m_rows[static_cast<size_t>(row)].number;
  const qipc::WindowRef order = qipc::FindWindow("OrderAppClass");
  if (!order.IsNull()) {
    qipc::ActivateWindow(order);
    qipc::SendMessage(order, qipc::WM_OPENORDER, static_cast<qipc::WParam>(number), HostRefOf(hostWindow).ToParam());
  } else {
    // Nothing is told when it cannot be started.
    qipc::StartProgram("order", {QString::number(number)});
  }
  return kOrderOpened;
}

CItemHistModel::CItemHistModel(const CString& customer, const CString& item, int costLevel)
    : m_item(item.Left(12)), m_customer(customer) {
  // Set before a database is opened, so the headings are there even when loading stops early. At
  // level 0 they stay empty.
  if (costLevel > 0) {
    m_costHeading = "Sls Cost";
    m_marginHeading = "Margin";
  }
  CItemDB items;
  CItem it;
  CCustomerDB customers;
  CCustomer cust;
  if (items.Open() != 0 || items.GetRecord(it, m_item) != 0) return;
  if (customers.Open() != 0 || customers.GetRecord(cust, customer, 0) != 0) return;
  m_address = AddressBlock(cust);
  CHistOrderDB orders;
  CHistOrderItemDB lines;
  if (orders.Open() != 0 || lines.Open() != 0) return;

  auto addLine = [&](const COrder& o, const COrderItem& l, const CString& unit) {
    CString cost, margin;
    // At level 0 both texts stay empty but their tabs are still written, so a row keeps its nine
    // fields.
    if (costLevel > 0) {
      const float price = l.ManualPrice;
      // The margin is a percentage of the price: price 10 and cost 7.5 give 25. A price of 0 or
      // less gives 0, which avoids dividing by zero.
      const float m = price > 0 ? (price - l.Cost) * 100.0f / price : 0.0f;
      cost = FormatCostCode(l.Cost, true, false);
      margin = FormatCostCode(m, true, false);
    }
    m_rows.push_back(o.PONumber + "\t" + unit + "\t" + HistoryDate(o.ShipDate) + "\t" +
                     CString::Formatted("%4d", l.Quantity) + "\t" +
                     CString::Formatted("%10.2f", static_cast<double>(l.ManualPrice)) + "\t" + l.ManualPriceCode +
                     "\t" + CString(&l.TaxFlag, 1) + "\t" + cost + "\t" + margin);
  };

  // The line key joins item and unit, so the customer's orders are walked afresh for each unit. A
  // read error ends only the current unit: its rows so far stay and the next unit is tried.
  for (const CString& unit : it.Units) {
    if (unit.IsEmpty()) continue;
    const CString key = (m_item + unit).Left(15).MakeUpper();
    COrder order;
    int status = orders.GetHistOrder(order, customer, 4, false);
    bool unitDone = false;
    while (!unitDone && status == 0 && SameCustomer(order.CustomerNumber, customer)) {
      COrderItem line;
      const int found = lines.GetRecordForItem(line, order.Number, key);
      if (found == 0) {
        addLine(order, line, unit);
        for (;;) {
          const int next = lines.GetNextRecord(line, 1);
          // An order may hold the same item and unit on several lines. The first record with
          // another order or key ends the search in this order only.
          if (next == 0 && line.OrderNumber == order.Number && line.ItemKey.Left(15).MakeUpper() == key) {
            addLine(order, line, unit);
            continue;
          }
          if (next != 0 && next != kStatusEndOfFile) unitDone = true;
          break;
        }
      } else if (found != kStatusKeyNotFound) {
        unitDone = true;
      }
      if (unitDone) break;
      status = orders.GetNextRecord(order, 4, false);
    }
  }
  // The rows were gathered unit by unit; sorting brings those with the same PO number together.
  std::stable_sort(m_rows.begin(), m_rows.end(), TextBefore);
}
