/*
 * Looks up small settings in the terms, control and customer tables and joins address fields into
 * text blocks. Each lookup works on table objects of its own and turns a failed open or read into
 * a plain answer: an empty list, the caller's `missing` value or false.
 */
#include "headertables.h"

#include "chainterms.h"
#include "control.h"
#include "customer.h"

namespace vitrel {

std::vector<int> AgingLimits(const CString& termsCode) {
  std::vector<int> limits;
  CTermsDB terms;
  CTerms t;
  // The terms' own limits are used only when the second one is positive; 30, 60, 0 gives 30 and
  // 60.
  if (terms.Open() == 0 && terms.GetRecord(t, termsCode) == 0 && t.AgingDays[1] > 0) {
    for (int d : t.AgingDays) {
      if (d <= 0) break;
      limits.push_back(d);
    }
    return limits;
  }
  CControlDB control;
  if (control.Open() != 0) return limits;
  for (int i = 1; i <= 4; ++i) {
    CControl c;
    // A key that cannot be read ends the list, while a value of zero or less is only skipped.
    if (control.GetControl(c, CString::Formatted("AR_CONTROL.AGE_DAYS%d", i)) != 0) break;
    if (c.Integer > 0) limits.push_back(c.Integer);
  }
  return limits;
}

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
  return address[0] + "\n" + address[1] + "\n" + address[2] + "\n" + attention + "\n" + city + "\n" + state + " " + zip;
}

}  // namespace vitrel
