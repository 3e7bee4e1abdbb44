#include "orderports.h"

#include "orderdoc.h"
#include "report.h"
#include "vitrel.h"

COrderPorts COrderPorts::Defaults() {
  COrderPorts p;
  p.SelectCust = [](int allowQuotes, const char* operation, char* customer, int checkCredit) {
    return ::SelectCust(allowQuotes, operation, customer, checkCredit, nullptr);
  };
  p.CreateOrderHeader = [](const char* customer, COrder* order, unsigned char* hold, int allowOk) {
    return ::CreateOrderHeader(customer, order, hold, allowOk, nullptr);
  };
  p.ViewOrderHeader = [](COrder* order, unsigned char* hold, int allowOk) {
    return ::ViewOrderHeader(order, hold, allowOk, nullptr);
  };
  p.CustInfo = [](const char* customer) { return ::CustInfo(customer, nullptr); };
  p.CustomerNotes = [](const char* customer) { return ::VitrelCustomerNotes(customer, nullptr); };
  p.UpdateCostManager = [](const char* item, const char* unit, float price) { ::UpdateCostManager(item, unit, price); };
  p.LoadAuthorizations = [](const CString&, const CString&, const CString&) {};
  p.PriceBookShow = [](int) {};
  p.Beep = [] {};
  p.UpdateAllViews = [](DocHint, int) {};
  // Until the guide dialogs exist an order starts on the blank guide.
  p.SelectGuide = [](const CString&, const CString&, const CString&, int& kind, CString& name, int& sortType,
                     bool& offered) {
    kind = 0;
    name.Empty();
    sortType = 6;
    offered = false;
    return true;
  };
  p.SaveGuide = [](COrderDoc&) {};
  p.SaveOrder = [](COrderDoc& doc) { return doc.OnOrderSave(); };
  // Without the unit dialog such a row is left out of the build.
  p.ChooseUnit = [](CLineItem&, const CItem&) { return 2; };
  p.CommissionMatrix = [](double, double, double, double, double) {};
  p.ShowSaving = [](bool) {};
  p.ChooseDumpFile = [](CString&) { return false; };
  p.SortGuide = [](std::vector<CLineItem*>&) { return false; };
  p.SelectReport = [](CReportOrder* order) { return ::SelectReport(order); };
  p.MainWindow = []() -> void* { return nullptr; };
  return p;
}
