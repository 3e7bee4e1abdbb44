// The order the order-save benchmarks store: `lines` lines of distinct
// items, each with its price, and the totals the document gives it.
#pragma once

#include <cstdio>
#include <memory>

#include "ordersave.h"

namespace bench {

inline COrder MakeOrder(int lines) {
  COrder o;
  o.CustomerNumber = "300001";
  o.CustomerName = "Bench Customer";
  for (int i = 0; i < lines; ++i) {
    char item[16];
    std::snprintf(item, sizeof item, "ITEM%08d", i);
    auto l = std::make_unique<COrderItem>(CString(item) + "CS ", i, "Bench item", "CAT01", i, false, 1 + i % 7);
    l->CurrentPrice = 2.5f;
    o.Items.push_back(std::move(l));
  }
  return o;
}

inline OrderSaveTotals TotalsOf(const COrder& o) {
  OrderSaveTotals t;
  for (const auto& l : o.Items) {
    t.pieces += l->Quantity;
    t.merchandise += 2.5 * l->Quantity;
  }
  return t;
}

}  // namespace bench
