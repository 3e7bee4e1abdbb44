/*
 * Builds the default ports through which the order document reaches dialogs and other libraries.
 * The shared display ports are filled first, then the order's own: some forward to library
 * functions or to the document, the others are stubs with a fixed answer.
 */
#include "orderports.h"

#include "orderdoc.h"
#include "report.h"
#include "vitrel.h"

COrderPorts COrderPorts::Defaults() {
  COrderPorts p;
  CDisplayPorts::SetDefaults(p);
  p.createOrderHeader = [](const char* customer, COrder* order, unsigned char* hold, int allowOk) {
    return ::CreateOrderHeader(customer, order, hold, allowOk, nullptr);
  };
  p.viewOrderHeader = [](COrder* order, unsigned char* hold, int allowOk) {
    return ::ViewOrderHeader(order, hold, allowOk, nullptr);
  };
  p.updateCostManager = [](const char* item, const char* unit, float price) { ::UpdateCostManager(item, unit, price); };
  // Until the guide dialogs exist an order starts on the blank guide.
  p.selectGuide = [](const CString&, const CString&, const CString&, int& kind, CString& name, int& sortType,
                     bool& offered) {
    // True means OK to the caller, so every output has to be set here.
    kind = 0;
    name.Empty();
    sortType = 6;
    offered = false;
    return true;
  };
  p.saveGuide = [](COrderDoc&) {};
  p.saveOrder = [](COrderDoc& doc) { return doc.OnOrderSave(); };
  // Without the unit dialog such a row is left out of the build.
  p.chooseUnit = [](CLineItem&, const CItem&) { return 2; };
  p.commissionMatrix = [](double, double, double, double, double) {};
  p.showSaving = [](bool) {};
  p.chooseDumpFile = [](CString&) { return false; };
  // False counts as a cancelled dialog, so the rows stay in their present order.
  p.sortGuide = [](std::vector<CLineItem*>&) { return false; };
  p.selectReport = [](CReportOrder* order) { return ::SelectReport(order); };
  return p;
}
