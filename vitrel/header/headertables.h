// What the order header, payment and ship-to dialogs read alike: control parameters with the reader's
// own default, and the texts of an address block.
#pragma once

#include <vector>

#include "cstring.h"

class CCustomer;

namespace vitrel {

// The title of the library's boxes that name no caption of their own.
inline constexpr const char* kBoxTitle = "vitrel.dll";

// A control parameter's flag or integer; `missing` when the key or the
// control table is not there.
bool ControlFlag(const char* key, bool missing);
int ControlInt(const char* key, int missing);

// Reads the customer (CUST.DB key 0); false when it cannot be read.
bool ReadCustomer(const CString& number, CCustomer& out);

// Lines joined by '\n': name, phone and fax; and the address block of the
// three address lines, the attention line, the city, and state, a blank and
// ZIP.
CString NamePhoneFax(const CString& name, const CString& phone, const CString& fax);
CString AddressBlock(const CString address[3], const CString& attention, const CString& city, const CString& state,
                     const CString& zip);

}  // namespace vitrel
