// The library's exports: each catches everything and returns its failure
// value, so that no exception crosses into the caller.
#include "commission.h"
#include "commissionapp.h"

extern "C" {

// Finding the instance belongs inside the try as well, because the first call builds it and loads
// the parameters. False is also an ordinary answer, so a caller cannot tell it from a failure.
COMMISSION_API bool CommLineInv() {
  try {
    return CommissionApp().LineInvoice();
  } catch (...) {
    return false;
  }
}

COMMISSION_API bool CommOrdSize() {
  try {
    return CommissionApp().OrderSizeTable();
  } catch (...) {
    return false;
  }
}

COMMISSION_API void ReloadCommissionParameters() {
  try {
    // A failed reload goes unreported, and the defaults set before CONTROL.DB is read may then be
    // in force.
    CommissionApp().LoadCommissionParameters();
  } catch (...) {
  }
}

COMMISSION_API int CommLineComsn(CommissionLine* line) {
  if (!line) return -1;
  try {
    CommissionApp().LineCommission(*line);
    return 0;
  } catch (...) {
    return -1;
  }
}

COMMISSION_API int CommOrdComsn(CommissionOrder* order) {
  if (!order) return -1;
  try {
    CommissionApp().OrderCommission(*order);
    return 0;
  } catch (...) {
    return -1;
  }
}

COMMISSION_API int CommOrdComsnMatrix(CommissionOrder* order, CommissionMatrix* matrix) {
  // Both pointers are checked before either record is touched.
  if (!order || !matrix) return -1;
  try {
    CommissionApp().OrderCommissionMatrix(*order, *matrix);
    return 0;
  } catch (...) {
    return -1;
  }
}

}  // extern "C"
