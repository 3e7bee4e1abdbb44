// Writing an order to ORDER.DB and ORDRITEM.DB in one record-manager
// transaction, atomic across the two files: the stored order is either as
// it was or as saved, also when the program is killed or the machine loses
// power half way (the record manager finishes a half-committed save at the
// next use of either file). The order program's save and the inventory's
// order generation both write through it.
#pragma once

#include "orders.h"

struct OrderSaveTotals {
  int32_t pieces = 0;
  double merchandise = 0.0;
  double tax = 0.0;
  double officeCost = 0.0;
  double salesmanCost = 0.0;
  double orderSize = 0.0;
};

// Which write failed, for the message the user sees.
enum class OrderWriteStep { None, Header, Line, Commit };

// Stores the header (a new number when the order has no key, else a rewrite
// that replaces every stored line) and then the order's lines: those with a
// line number keep it, the others are numbered after the highest one. The
// lines off the order are not written. On failure the transaction is rolled
// back and the order's number and keys are those it had before; the status
// is the answer and step says which write failed.
int StoreOrderLines(COrderDB& orders, COrder& order, const OrderSaveTotals& totals, OrderWriteStep* step = nullptr);
