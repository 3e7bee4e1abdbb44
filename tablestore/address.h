// An address block as the customer's ship-tos, an order's ship-to and the
// order header dialog carry it.
#pragma once

#include "cstring.h"

struct CAddress {
  CString Name;
  CString Attention;
  CString Lines[3];
  CString City;
  CString State;
  CString Zip;
  CString Phone;
  CString Fax;
  CString TaxJurisdiction;

  bool operator==(const CAddress& other) const = default;
};
