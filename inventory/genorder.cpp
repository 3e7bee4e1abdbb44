/*
 * Works out what each inventory row needs to reach its par level, lists those rows as display
 * text, and turns the short ones into a stored order. FillList is the shared step: Init and
 * SetMode run it to rebuild the entries and both totals, and CreateOrder later walks those entries
 * and saves those totals. Init or SetMode therefore has to run before CreateOrder, which otherwise
 * finds no entries. Dialogs and messages to the order program go through replaceable ports.
 */
#include "genorder.h"

#include "inventorydoc.h"
#include "ipcmessages.h"
#include "ipcwindow.h"
#include "msgbox.h"
#include "orderstore.h"
#include "vitrel.h"

// With par 10 and a count of 4 this gives 6; with a count of 12 the difference is -2 and the
// result is 0.
int OrderQuantityOf(const CLineItem& row) {
  const int q = row.m_parLevel - row.m_quantityOrdered;
  return q > 0 ? q : 0;
}

float ExtensionOf(const CLineItem& row) {
  // Three short at 2.50 come to 7.50, or to 75.00 for a catch-weight row whose weight is 10.
  return static_cast<float>(OrderQuantityOf(row)) * row.m_price * (row.m_catchWeight ? row.m_weight : 1.0f);
}

CGenOrderModel::Ports CGenOrderModel::Ports::Defaults() {
  Ports p;
  p.createOrderHeader = [](const CString& customer, COrder& order, bool& hold) {
    unsigned char held = 0;
    const int result = ::CreateOrderHeader(customer.c_str(), &order, &held, 1, nullptr);
    hold = held != 0;
    return result;
  };
  p.info = [](const CString&) {};
  p.refreshOrderProgram = [] {
    // No window is found when the order program is not running, and the refresh is then skipped.
    const qipc::WindowRef order = qipc::FindWindow("OrderAppClass");
    if (!order.IsNull()) qipc::SendMessage(order, qipc::WM_REFRESHVIEW, 0, 0);
  };
  return p;
}

CGenOrderModel::CGenOrderModel(CInventoryDoc& doc, Ports ports) : m_doc(doc), m_ports(std::move(ports)) {}

void CGenOrderModel::Init() {
  m_mode = AllItems;
  FillList();
  // Formatted once here; SetMode leaves the text alone, since the mode cannot change the total.
  m_totalText = CString::Formatted("Order Total: $%.2f", static_cast<double>(m_totalExtension));
  // Row quantities are never negative, so a zero total means that no row is short.
  m_canCreate = m_totalQuantity != 0;
  if (!m_canCreate) msgbox::Show("No items below par.\nOrder will not be generated.");
}

void CGenOrderModel::SetMode(Mode mode) {
  m_mode = mode;
  FillList();
}

void CGenOrderModel::FillList() {
  m_entries.clear();
  m_totalQuantity = 0;
  m_totalExtension = 0.0f;
  for (int i = 0; i < m_doc.RowCount(); ++i) {
    CLineItem* row = m_doc.GetLine(i);
    if (!row) continue;
    const int q = OrderQuantityOf(*row);
    const float extension = ExtensionOf(*row);
    // Added before the mode filter below, so rows left out of the list still count.
    m_totalQuantity += q;
    m_totalExtension += extension;
    if (q <= 0 && m_mode != AllItems) continue;
    Entry e;
    // The document's index, not the list position: the two differ once rows are filtered out, and
    // CreateOrder fetches the row by it.
    e.row = i;
    e.item = row->GetItemNumber() + "/" + row->GetUnit();
    e.description = row->m_description;
    e.parLevel = CString::Formatted("%d", row->m_parLevel);
    e.counted = CString::Formatted("%d", row->m_quantityOrdered);
    e.quantity = CString::Formatted("%d", q);
    e.price = CString::Formatted("$%.2f", static_cast<double>(row->m_price));
    e.extension = CString::Formatted("$%.2f", static_cast<double>(extension));
    m_entries.push_back(std::move(e));
  }
}

bool CGenOrderModel::ConfirmUntransmitted() {
  COrderDB orders;
  // If the orders cannot be opened, creation goes on without the question.
  if (orders.Open() != 0) return true;
  COrder o;
  for (int s = orders.GetFirstOrder(o, false); s == 0; s = orders.GetNextOrder(o, false)) {
    // The same two states CreateOrder gives a new order. The first match decides, so the user is
    // asked once at most.
    if ((o.Status == 'Y' || o.Status == 'H') && o.CustomerNumber == m_doc.GetCustomerNumber())
      return msgbox::Show(
                 "An untransmitted order already exists for this customer.\nAre you sure you want to "
                 "create a new order?",
                 msgbox::Buttons::YesNo, msgbox::Icon::None) == msgbox::IdYes;
  }
  return true;
}

bool CGenOrderModel::CreateOrder() {
  if (!ConfirmUntransmitted()) return false;
  COrder order;
  order.CustomerNumber = m_doc.GetCustomerNumber();
  bool hold = false;
  if (!m_ports.createOrderHeader || m_ports.createOrderHeader(m_doc.GetCustomerNumber(), order, hold) != 1)
    return false;
  if (m_ports.info) m_ports.info("Creating Order");
  // Every row short of its par level, in the order listed.
  for (const Entry& e : m_entries) {
    CLineItem* row = m_doc.GetLine(e.row);
    if (!row) continue;
    const int q = OrderQuantityOf(*row);
    // All Items mode also lists rows that need nothing; skipping them makes both modes produce the
    // same order.
    if (q <= 0) continue;
    order.SetItemQuantity(row->m_itemKey, row->m_historySequence, row->m_description, row->m_category, row->m_lineKey,
                          row->m_catchWeight, q);
  }
  order.Status = hold ? 'H' : 'Y';
  // The header and every line in one transaction: an order with lines
  // missing never reaches the host, and a failure leaves ORDER.DB as it was.
  int status = 0;
  {
    COrderDB orders;
    status = orders.Open();
    if (status == 0) {
      OrderSaveTotals totals;
      totals.pieces = m_totalQuantity;
      totals.merchandise = m_totalExtension;
      totals.tax = order.TaxTotal;
      totals.officeCost = order.CostTotal1;
      totals.salesmanCost = order.CostTotal2;
      totals.orderSize = order.FifthTotal;
      status = StoreOrderLines(orders, order, totals);
    }
  }
  if (m_ports.info) m_ports.info("");
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error While Saving Order (%d).\nNo order was created.", status),
                 msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  if (m_ports.refreshOrderProgram) m_ports.refreshOrderProgram();
  return true;
}
