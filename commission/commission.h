// Commission: the sales-commission rules as a shared library. The order
// program asks which kind of commission applies (per line or per order) and
// has a line's or an order's commission computed; every program built on the
// generic application reloads the parameters once at start-up.
//
// These six functions are the library's only exports. They have plain C
// linkage, and none lets an exception out: on an internal failure the int
// exports return -1, the bool exports false, and ReloadCommissionParameters
// simply returns.
//
// The records are owned by the caller, who fills them field by field; the
// library writes only their result fields. Their byte layout is fixed (the
// callers of every program of the suite share it): 32-bit floats, one-byte
// flags, text fixed-width and NUL-terminated, natural alignment. The
// static_asserts pin each offset.
#pragma once

#include <cstddef>

#if defined(COMMISSION_BUILD)
#define COMMISSION_API __attribute__((visibility("default")))
#else
#define COMMISSION_API
#endif

// One order line, as order entry fills it.
struct CommissionLine {
  float Quantity;          // units ordered
  float UnitPrice;
  float UnitCost;          // the order program passes the salesman cost
  float UnitWeight;        // weight of one unit; read only with ByWeight
  char ByWeight;           // non-zero: price and cost are per unit of weight
  char ProductLine[3];     // two characters and a NUL
  float CommissionAmount;  // out: the line's commission
};

// The totals of an order.
struct CommissionOrder {
  float SalesmanCost;
  float OfficeCost;
  float InvoiceCost;
  float SalesTotal;        // the order's merchandise total
  float OrderSize;         // the caller's own size measure; the matrix shows it without size columns
  float CommissionAmount;  // out: the order's commission (0 after the matrix)
};

// What the order's commission would be at its own margin bracket and the
// next two higher ones (rows b), and at its own order-size column and the
// next two (columns c). Every byte is written.
struct CommissionMatrix {
  float BracketMargin[3];   // margin percentage key of each bracket shown
  char BracketUsed[3];      // 1 when that bracket exists
  float CellCommission[9];  // index b + 3 * c; [0] is the order's own commission
  char SizeColumns;         // 1 when the table type has size columns
  float ColumnSize[3];      // lower bound of each size column
  char ColumnUsed[3];       // 1 when that column exists
  float SizeValue;          // the order's size: margin dollars, its sales, or the caller's OrderSize
  float OrderMargin;        // the order's margin percentage
  char SizeIsSales;         // 1 when the size is the order's sales
};

static_assert(offsetof(CommissionLine, ByWeight) == 16 && offsetof(CommissionLine, ProductLine) == 17 &&
              offsetof(CommissionLine, CommissionAmount) == 20 && sizeof(CommissionLine) == 24);
static_assert(offsetof(CommissionOrder, SalesTotal) == 12 && offsetof(CommissionOrder, CommissionAmount) == 20 &&
              sizeof(CommissionOrder) == 24);
static_assert(offsetof(CommissionMatrix, BracketUsed) == 12 && offsetof(CommissionMatrix, CellCommission) == 16 &&
              offsetof(CommissionMatrix, SizeColumns) == 52 && offsetof(CommissionMatrix, ColumnSize) == 56 &&
              offsetof(CommissionMatrix, ColumnUsed) == 68 && offsetof(CommissionMatrix, SizeValue) == 72 &&
              offsetof(CommissionMatrix, OrderMargin) == 76 && offsetof(CommissionMatrix, SizeIsSales) == 80 &&
              sizeof(CommissionMatrix) == 84);

extern "C" {

// Commission is computed per order line (SLS_CONTROL.LINE_INV): the order
// program then sums the line commissions and has no order commission.
COMMISSION_API bool CommLineInv();

// The commission table type is "ORDSIZE": the order's size is its sales.
COMMISSION_API bool CommOrdSize();

// Rereads the parameters from CONTROL.DB for the active profile, first making
// the profile's database folder the current directory when the profile
// changed since the last load.
COMMISSION_API void ReloadCommissionParameters();

// The commission of one line into line->CommissionAmount. 0, or -1.
COMMISSION_API int CommLineComsn(CommissionLine* line);

// The commission of an order from its totals into order->CommissionAmount.
// 0, or -1.
COMMISSION_API int CommOrdComsn(CommissionOrder* order);

// Fills the whole matrix; order->CommissionAmount becomes 0. 0, or -1.
COMMISSION_API int CommOrdComsnMatrix(CommissionOrder* order, CommissionMatrix* matrix);

}  // extern "C"
