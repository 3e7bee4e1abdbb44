/*
 * Reduces a typed number to its digits and rebuilds it in place in one fixed layout.
 */
#include "phonenumber.h"

bool NormalizePhoneNumber(CString& number) {
  std::string digits;
  for (char c : number.str())
    if (c >= '0' && c <= '9') digits += c;
  // Three blanks stand in for the area code, so seven digits pass the test for ten.
  if (digits.size() == 7) digits.insert(0, "   ");
  if (digits.size() != 10) {
    const bool none = digits.empty();
    number.Empty();
    return none;
  }
  number = CString(("(" + digits.substr(0, 3) + ") " + digits.substr(3, 3) + "-" + digits.substr(6)).c_str());
  return true;
}
