// The domain records tests build their databases from: codes at their
// stored width, one record written into its table (made when missing),
// CONTROL.DB parameters, and customers, items, units and orders with the
// few fields every test needs set. A test sets what its case is about on
// the record it gets and writes it with Put.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "control.h"
#include "customer.h"
#include "item.h"
#include "itemunit.h"
#include "orders.h"

namespace testdata {

// The text cut or blank-padded to the width, as the host's codes are stored.
CString Code(const char* text, int width);
inline CString Blanks(int width) { return CString(' ', width); }
// The item key of an item and unit: item blank-padded to 12, unit to 3.
inline CString ItemKey(const char* item, const char* unit) { return Code(item, 12) + Code(unit, 3); }

// Opens the table under `file` (a name or path; the table's own file name
// when null), creating it when it is missing.
template <class DB>
void OpenOrCreate(DB& db, const char* file = nullptr) {
  const char* name = file ? file : db.GetFileName();
  if (db.Open(name) != 0) {
    ASSERT_EQ(db.CreateTable(name), 0) << name;
  }
}

// Writes one record into its table (under `file` when given), creating the
// table when it is missing.
template <class DB, class R>
void Put(R&& record, const char* file = nullptr) {
  DB db;
  OpenOrCreate(db, file);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(db.InsertRecord(record), 0) << db.GetFileName();
}

// For the programs that write sample data to look at: a write that fails
// ends the program with its status on standard error.
void Must(int status);

// Makes an empty table (under `file` when given) when it is missing.
template <class DB>
void MakeTable(const char* file = nullptr) {
  DB db;
  OpenOrCreate(db, file);
}

// One CONTROL.DB parameter of the type: 'B' a flag, 'I' an integer, 'F' a
// real, 'C' a text.
void PutControl(const char* key, char type, bool flag, int integer, double real, const char* text);
inline void PutControlFlag(const char* key, bool on) { PutControl(key, 'B', on, 0, 0.0, on ? "Y" : "N"); }
inline void PutControlInt(const char* key, int value) { PutControl(key, 'I', false, value, 0.0, ""); }
inline void PutControlReal(const char* key, double value) { PutControl(key, 'F', false, 0, value, ""); }
inline void PutControlText(const char* key, const char* value) { PutControl(key, 'C', false, 0, 0.0, value); }

// A customer with its number and name ("Customer <number>" unless given).
CCustomer Customer(const char* number, const char* name = nullptr);
// An item with its number and description ("Item <number>" unless given)
// and its units in the unit slots.
CItem Item(const char* number, const char* description = nullptr, std::initializer_list<const char*> units = {});
// A unit of an item.
CItemUnit Unit(const char* item, const char* unit);

// An order header of the customer with the status; no number yet.
COrder Order(const char* customer, char status = 'Y');
// A line of the item unit as order entry makes it, not yet stored.
COrderItem OrderLine(const char* item, const char* unit, int quantity = 1, const char* description = "line",
                     const char* category = "CAT");

// The totals an order header is stored with.
struct OrderTotals {
  int pieces = 1;
  double merchandise = 0.0;
  double tax = 0.0;
  double officeCost = 0.0;
  double salesmanCost = 0.0;
  double orderSize = 0.0;
};

// Stores the order and its lines in the header table DB (ORDER.DB,
// HORDER.DB ...) and its line table, making both when missing; a new
// number unless keepNumber. order.Number is the stored number.
template <class DB>
void StoreOrder(COrder& order, const std::vector<COrderItem>& lines, const OrderTotals& totals = {},
                bool keepNumber = false) {
  DB orders;
  OpenOrCreate(orders);
  if (::testing::Test::HasFatalFailure()) return;
  {
    auto items = orders.CreateItemTable();
    ASSERT_TRUE(items);
    OpenOrCreate(*items);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_EQ(orders.AddOrder(order, totals.pieces, totals.merchandise, totals.tax, totals.officeCost,
                            totals.salesmanCost, totals.orderSize, !keepNumber),
            0);
  for (const COrderItem& line : lines) ASSERT_EQ(orders.AddOrderItem(order, line), 0);
}

}  // namespace testdata
