#include "orderstore.h"

#include <algorithm>
#include <utility>

#include "btrievedb.h"
#include "transaction.h"
#include "valuehelpers.h"

namespace {

// The header, then the lines, in one transaction; `failed` names the write
// that failed.
int WriteOrderAndLines(COrderDB& orders, COrder& order, const OrderSaveTotals& t, OrderWriteStep& failed) {
  CTableTransaction transaction(orders);
  failed = OrderWriteStep::Header;
  if (const int status = transaction.Status()) return status;
  // Header and lines go in one transaction: End stores both or neither.
  const bool isNew = IsBlank(order.OrderKey);
  int status =
      isNew
          ? orders.AddOrder(order, t.pieces, t.merchandise, t.tax, t.officeCost, t.salesmanCost, t.orderSize, true)
          : orders.UpdateOrder(order, t.pieces, t.merchandise, t.tax, t.officeCost, t.salesmanCost, t.orderSize, true);
  if (status != 0) return status;
  failed = OrderWriteStep::Line;
  std::unique_ptr<COrderItemDB> items = orders.CreateItemTable();
  status = items ? items->Open() : kStatusNoLineTable;
  if (status != 0) return status;
  // Lines stored under a free number (by a save of an earlier version of
  // the suite killed while committing) go before a new order takes it.
  if (isNew) status = items->DeleteAllLines(order.Number);
  // Numbered lines keep their numbers; new ones follow the highest, so no
  // probe per line is needed.
  int32_t next = 0;
  for (const auto& l : order.Items) next = std::max(next, l->LineNumber + 1);
  // Each line is written as it stands under the order's number and its
  // line number, which it gets back afterwards (the caller's lines are left
  // as they were); the record is upper-cased where it is stored, so the
  // line itself need not be.
  for (int pass = 0; pass < 2 && status == 0; ++pass)
    for (const auto& l : order.Items) {
      if ((l->LineNumber >= 0) != (pass == 0)) continue;
      COrderItem& line = *l;
      const int32_t ownOrder = line.OrderNumber, ownLine = line.LineNumber;
      line.OrderNumber = order.Number;
      if (pass == 1) line.LineNumber = next++;
      status = items->InsertRecord(std::as_const(line));
      line.OrderNumber = ownOrder;
      line.LineNumber = ownLine;
      if (status != 0) break;
    }
  items->Close();
  if (status != 0) return status;
  failed = OrderWriteStep::Commit;
  status = transaction.Commit();
  if (status == 0) failed = OrderWriteStep::None;
  return status;
}

}  // namespace

int StoreOrderLines(COrderDB& orders, COrder& order, const OrderSaveTotals& t, OrderWriteStep* step) {
  // What the order was: a failed save leaves it so (its number and keys
  // come back), and the transaction leaves the files so.
  const int32_t number = order.Number;
  const CString key = order.OrderKey, dateKey = order.DateKey;
  OrderWriteStep failed = OrderWriteStep::None;
  const int status = WriteOrderAndLines(orders, order, t, failed);
  if (step) *step = failed;
  if (status != 0) {
    order.Number = number;
    order.OrderKey = key;
    order.DateKey = dateKey;
  }
  return status;
}
