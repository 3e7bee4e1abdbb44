// The library's exports. Each catches every exception and returns its
// failure value; the dialog exports record their window as the host window.
#include <algorithm>
#include <exception>
#include <stdexcept>

#include <cstring>

#include "custui.h"
#include "gate.h"
#include "hdrmodel.h"
#include "orders.h"
#include "itemdialogs.h"
#include "overrideui.h"
#include "vitrel.h"
#include "vitrelapp.h"

namespace {

// Keeps C++ exceptions from crossing the C interface into the caller. Whatever was thrown, the
// answer is -1, including the exceptions the exports throw themselves for missing arguments.
template <typename F>
int Guard(F&& body) {
  try {
    return body();
  } catch (...) {
    return -1;
  }
}

// A null argument counts as empty text.
CString Text(const char* s) { return CString(s ? s : ""); }

}  // namespace

extern "C" {

VITREL_API int FindByItem(void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().FindByItem(host);
  });
}
VITREL_API int CreateOrderHeader(const char* customer, COrder* order, unsigned char* hold, int allowOk, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    if (!order || !hold) throw std::invalid_argument("CreateOrderHeader: no order or hold flag");
    CHdrModel model(customer ? customer : "", allowOk != 0);
    const int result = OrderHeaderUi().Run(model, host);
    // The order and the hold flag are written only after OK; with another result the caller's
    // values stay as they were.
    if (result == VITREL_IDOK) model.ApplyToNewOrder(*order, *hold);
    return result;
  });
}
VITREL_API int ViewOrderHeader(COrder* order, unsigned char* hold, int allowOk, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    if (!order || !hold) throw std::invalid_argument("ViewOrderHeader: no order or hold flag");
    CHdrModel model(order->CustomerNumber, allowOk != 0);
    // Must come before Run, so that the dialog starts from the order's present values. The
    // customer is the order's own, not an argument.
    model.InitFromOrder(*order, *hold);
    const int result = OrderHeaderUi().Run(model, host);
    if (result == VITREL_IDOK) model.ApplyToExistingOrder(*order, *hold);
    return result;
  });
}
VITREL_API int CustInfo(const char* customer, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    // The null says that this caller does not ask whether the visit schedule was saved; it has no
    // lists to rebuild.
    return vitrel::CustomerUi().CustomerInfo(customer ? customer : "", host, nullptr);
  });
}
VITREL_API int ItemCustHist(const char* item, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().ItemCustHist(item ? item : "", host);
  });
}
VITREL_API int VitrelItemInfo(const char* item, const char* category, void* parent, void* host) {
  return Guard([&] {
    // Of the two windows the parent is the one recorded as host window; the host is only handed on
    // to the dialog.
    VitrelApp().SetHostWindow(parent);
    return vitrel::ItemDialogs().ItemInfo(item ? item : "", category ? category : "", parent, host);
  });
}
VITREL_API int AddToCostManager(const char* item, const char* unit, const char* description, const char* customer,
                                float sellPrice, int portions, void* host) {
  return Guard([&] {
    // Called for its effect alone. If it throws, the answer is -1 and the cost manager has not
    // been touched.
    VitrelApp();
    vitrel::CCostManagerModel& manager = vitrel::ProcessCostManager();
    // The manager is shared by the whole process, so items from separate calls gather in it. The
    // line answered here tells the window which one this call concerns.
    const int line = manager.AddItem(Text(item), Text(unit), Text(description), Text(customer), sellPrice, portions);
    vitrel::OverrideUi().ShowCostManager(manager, host, line);
    return 1;
  });
}
VITREL_API int VitrelQuoteList(const char* chain, const char* franchise, const char* customer, void* host) {
  return Guard([&] {
    VitrelApp();
    vitrel::COverrideListModel list(Text(chain), Text(franchise), Text(customer));
    // The list is filled before the dialog runs on it.
    list.Load();
    return vitrel::OverrideUi().RunOverrideList(list, host);
  });
}
VITREL_API int UpdateCostManager(const char* item, const char* unit, float sellPrice) {
  return Guard([&] {
    VitrelApp();
    // Changes the shared manager without opening a window; 1 says only that nothing was thrown.
    vitrel::ProcessCostManager().UpdateItemPrice(Text(item), Text(unit), sellPrice);
    return 1;
  });
}

VITREL_API int LoadSHMemFile(void) {
  // A missing block and an exception both give -1, so the caller cannot tell them apart.
  return Guard([] { return VitrelApp().HasSharedBlock() ? 0 : -1; });
}

VITREL_API int ShowSplash(void* parent) {
  return Guard([&] {
    VitrelApp().ShowSplashScreen(parent);
    // Says only that nothing was thrown, not that a picture appeared.
    return 0;
  });
}

VITREL_API int SelectCust(int allowQuotes, const char* operation, char* customer, int checkCredit, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    const vitrel::CustSelectArgs args{allowQuotes != 0, operation ? operation : "", checkCredit != 0};
    CString chosen;
    const int result = vitrel::CustomerUi().SelectCustomer(args, host, chosen);
    // The buffer is written only after OK, and a caller that wants just the result may pass null.
    if (result == VITREL_IDOK && customer) {
      // The buffer must hold 7 bytes: up to 6 characters and the closing NUL. Clearing it all
      // first ends shorter numbers too: 1234 is followed by three NULs.
      std::memset(customer, 0, 7);
      std::memcpy(customer, chosen.c_str(), static_cast<size_t>(std::min(chosen.GetLength(), 6)));
    }
    return result;
  });
}
VITREL_API int ItemHist(const char* customer, const char* item, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().ItemHist(customer ? customer : "", item ? item : "", host);
  });
}
VITREL_API int VitrelCustomerNotes(const char* customer, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::CustomerUi().CustomerNotes(customer ? customer : "", host);
  });
}
VITREL_API int VitrelItemNotes(const char* item, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().ItemNotes(item ? item : "", host);
  });
}

VITREL_API void ReloadDisplayParameters(void) {
  // Guard needs a value to return and this export has none, so it catches for itself; a failure is
  // not reported to the caller.
  try {
    VitrelApp().SetDatabaseDirectory();
  } catch (...) {
  }
}

VITREL_API int ValidatePassword(void) {
  return Guard([] { return vitrel::ValidatePassword(VitrelApp(), vitrel::GatePorts::Default()); });
}

}  // extern "C"
