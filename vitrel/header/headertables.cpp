/*
 * Reads single control parameters and customer records, opening the table for each call, and joins
 * address texts for display.
 */
#include "headertables.h"

#include "chainterms.h"
#include "control.h"
#include "customer.h"

namespace vitrel {

// A failed open and a failed read give the same default, so callers cannot tell them apart.
bool ControlFlag(const char* key, bool missing) {
  CControlDB control;
  CControl c;
  if (control.Open() != 0 || control.GetControl(c, key) != 0) return missing;
  return c.Flag;
}

int ControlInt(const char* key, int missing) {
  CControlDB control;
  CControl c;
  if (control.Open() != 0 || control.GetControl(c, key) != 0) return missing;
  return c.Integer;
}

bool ReadCustomer(const CString& number, CCustomer& out) {
  CCustomerDB db;
  return db.Open() == 0 && db.GetRecord(out, number, 0) == 0;
}

CString NamePhoneFax(const CString& name, const CString& phone, const CString& fax) {
  return name + "\n" + phone + "\n" + fax;
}

CString AddressBlock(const CString address[3], const CString& attention, const CString& city, const CString& state,
                     const CString& zip) {
  // Empty parts keep their line: without a second address line the city still comes fifth.
  return address[0] + "\n" + address[1] + "\n" + address[2] + "\n" + attention + "\n" + city + "\n" + state + " " + zip;
}

}  // namespace vitrel
