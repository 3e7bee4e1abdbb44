// The saved orders the transmission benchmarks send, stored through the
// table classes: `orders` orders of `lines` lines each, every one waiting
// ('Y'), keyed "2026030410nnnn", each in its own transaction.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "orders.h"
#include "transaction.h"

namespace benchorders {

// Generates a repeatable set of orders whose values depend only on the order and line numbers, so
// each run stores the same content. PutOrders creates both tables, then writes each header
// followed by its lines, cycling through the text arrays with remainders of different periods so
// that filled and empty fields mix. A table or transaction call that returns an error ends the
// process through Fail.
inline const char* const kNames[] = {"Corner Deli, Inc", "Harbour Street Grill", "Bayside Catering", "Caf\xe9 Rouge",
                                     "The Old Mill Bakery"};
inline const char* const kDescriptions[] = {"Tomatoes, diced #10", "Olive oil 1 l", "Napkins white 2-ply",
                                            "Flour, all purpose 50 lb", "Chicken breast IQF"};
// Three characters each, which fill the item key from position 12 to its full fifteen.
inline const char* const kUnits[] = {"CS ", "EA ", "BX ", "LB "};

// Fourteen characters up to n = 9999; a larger number would lengthen the key.
inline CString OrderKey(int n) { return CString::Formatted("2026030410%04d", n); }

inline void Fail(const char* what) {
  std::fprintf(stderr, "bench orders: %s\n", what);
  std::abort();
}

inline void PutOrders(int count, int lines) {
  COrderDB orders;
  COrderItemDB items;
  if (orders.CreateTable("ORDER.DB") != 0 || items.CreateTable("ORDRITEM.DB") != 0) Fail("create orders");
  for (int n = 1; n <= count; ++n) {
    COrder o;
    o.Number = n;
    o.OrderKey = o.DateKey = OrderKey(n);
    o.CustomerNumber = CString::Formatted("4%05d", n % 97);
    o.CustomerName = kNames[n % 5];
    o.PONumber = CString::Formatted("PO-%d", 1000 + n);
    o.ShipInstructions = n % 3 ? "Leave at the back door" : "";
    o.ARInstructions = "Net 30";
    // The remainder keeps the day between 5 and 24, valid in March for any count.
    o.ShipDate = qclock::FromLocal(2026, 3, 5 + n % 20, 12, 0, 0);
    o.ShipToCode = "01";
    o.ShipToName = "Back Dock";
    o.ShipToAddress[0] = CString::Formatted("%d Main St", n);
    o.ShipToCity = "Springfield";
    o.ShipToState = "IL";
    o.ShipToAttention = "Pat";
    o.ShipToTaxJurisdiction = "IL001";
    o.ShipToZip = "62701-1234";
    o.ShipToPhone = "(217) 555-0100";
    o.ShipToFax = "(217) 555-0199";
    o.Status = 'Y';
    CTableTransaction tx(orders);
    if (tx.Status() != 0) Fail("begin");
    if (orders.AddOrder(o, lines, 100, 5, 60, 70, 100, false) != 0) Fail("order");
    for (int i = 0; i < lines; ++i) {
      COrderItem l;
      l.OrderNumber = n;
      l.LineNumber = i;
      l.ItemKey = CString::Formatted("ITEM%06d  ", 100 + (n * 7 + i * 13) % 5000) + kUnits[i % 4];
      l.Quantity = l.SecondQuantity = 1 + i % 12;
      // Every fifth line gets -1, which the raw writer leaves blank. The others are above zero,
      // since a multiple of 40 is also a multiple of 5.
      l.ManualPrice = i % 5 ? 1.25f * static_cast<float>(i % 40) : -1.0f;
      l.ManualPriceCode = i % 5 ? "MN  " : "";
      l.TaxFlag = i % 2 ? 'Y' : 'N';
      l.Comment = i % 7 ? "" : "Rush, call ahead";
      l.CommentKind = i % 7 ? 0 : 2;
      l.SourceIndex = i % 3 ? i : -1;
      l.Description = kDescriptions[i % 5];
      l.Cost = i % 11 ? -1.0f : 4.25f;
      if (items.InsertRecord(l) != 0) Fail("order line");
    }
    if (tx.Commit() != 0) Fail("end");
  }
}

}  // namespace benchorders
