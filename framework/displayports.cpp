/*
 * Fills a port set with defaults: three forward to the display library with a null last argument,
 * the others do nothing or answer null, so none of these ports is left empty.
 */
#include "displayports.h"

#include "vitrel.h"

void CDisplayPorts::SetDefaults(CDisplayPorts& p) {
  p.selectCust = [](int allowQuotes, const char* operation, char* customer, int checkCredit) {
    return ::SelectCust(allowQuotes, operation, customer, checkCredit, nullptr);
  };
  p.custInfo = [](const char* customer) { return ::CustInfo(customer, nullptr); };
  p.customerNotes = [](const char* customer) { return ::VitrelCustomerNotes(customer, nullptr); };
  p.loadAuthorizations = [](const CString&, const CString&, const CString&) {};
  p.priceBookShow = [](int) {};
  p.beep = [] {};
  p.updateAllViews = [](DocHint, int) {};
  p.mainWindow = []() -> void* { return nullptr; };
}
