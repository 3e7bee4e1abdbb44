// The library's exports. Each catches every exception and returns its
// failure value; the dialog exports record their window as the host window.
#include <exception>

#include "gate.h"
#include "itemdialogs.h"
#include "vitrel.h"
#include "vitrelapp.h"

namespace {

template <typename F>
int Guard(F&& body) {
  try {
    return body();
  } catch (...) {
    return -1;
  }
}

// A dialog whose window is not part of the library yet: the user sees
// nothing and the caller gets Cancel.
int NotYetShown(void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return VITREL_IDCANCEL;
  });
}

}  // namespace

extern "C" {

VITREL_API int FindByItem(void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().FindByItem(host);
  });
}
VITREL_API int CreateOrderHeader(const char*, COrder*, unsigned char*, int, void* host) { return NotYetShown(host); }
VITREL_API int ViewOrderHeader(COrder*, unsigned char*, int, void* host) { return NotYetShown(host); }
VITREL_API int CustInfo(const char*, void* host) { return NotYetShown(host); }
VITREL_API int ItemCustHist(const char* item, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().ItemCustHist(item ? item : "", host);
  });
}
VITREL_API int VitrelItemInfo(const char* item, const char* category, void* parent, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(parent);
    return vitrel::ItemDialogs().ItemInfo(item ? item : "", category ? category : "", parent, host);
  });
}
VITREL_API int AddToCostManager(const char*, const char*, const char*, const char*, float, int, void*) {
  return Guard([] {
    VitrelApp();
    return 1;
  });
}
VITREL_API int VitrelQuoteList(const char*, const char*, const char*, void*) {
  return Guard([] {
    VitrelApp();
    return VITREL_IDCANCEL;
  });
}
VITREL_API int UpdateCostManager(const char*, const char*, float) {
  return Guard([] {
    VitrelApp();
    return 1;
  });
}

VITREL_API int LoadSHMemFile(void) {
  return Guard([] { return VitrelApp().HasSharedBlock() ? 0 : -1; });
}

VITREL_API int ShowSplash(void* parent) {
  return Guard([&] {
    VitrelApp().ShowSplashScreen(parent);
    return 0;
  });
}

VITREL_API int SelectCust(int, const char*, char*, int, void* host) { return NotYetShown(host); }
VITREL_API int ItemHist(const char* customer, const char* item, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().ItemHist(customer ? customer : "", item ? item : "", host);
  });
}
VITREL_API int VitrelCustomerNotes(const char*, void* host) { return NotYetShown(host); }
VITREL_API int VitrelItemNotes(const char* item, void* host) {
  return Guard([&] {
    VitrelApp().SetHostWindow(host);
    return vitrel::ItemDialogs().ItemNotes(item ? item : "", host);
  });
}

VITREL_API void ReloadDisplayParameters(void) {
  try {
    VitrelApp().SetDatabaseDirectory();
  } catch (...) {
  }
}

VITREL_API int ValidatePassword(void) {
  return Guard([] { return vitrel::ValidatePassword(VitrelApp(), vitrel::GatePorts::Default()); });
}

}  // extern "C"
