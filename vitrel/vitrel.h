// Vitrel: the suite's display dialogs.
//
// These seventeen functions are the library's only exports, bound by name.
// Every one catches every exception and returns its failure value (-1;
// ReloadDisplayParameters returns nothing). Text arguments are NUL-terminated;
// output buffers are written only when the dialog ends with OK.
//
// A window argument is the caller's widget (QWidget*, or null): the dialog's
// parent, and the window to which the dialog sends its questions (the shared
// requests) and its added items. A program makes its window reachable for
// that by binding the widget to its window of the inter-program layer
// (qipc::BindWindowHandle).
#pragma once

#if defined(VITREL_BUILD)
#define VITREL_API __attribute__((visibility("default")))
#else
#define VITREL_API
#endif

class COrder;

// Dialog results.
constexpr int VITREL_IDOK = 1;
constexpr int VITREL_IDCANCEL = 2;
// SelectCust: an order was opened from a customer's order history.
constexpr int VITREL_ORDER_OPENED = 1272;

extern "C" {

VITREL_API int FindByItem(void* host);
VITREL_API int CreateOrderHeader(const char* customer, COrder* order, unsigned char* hold, int allowOk, void* host);
VITREL_API int ViewOrderHeader(COrder* order, unsigned char* hold, int allowOk, void* host);
VITREL_API int CustInfo(const char* customer, void* host);
VITREL_API int ItemCustHist(const char* item, void* host);
VITREL_API int VitrelItemInfo(const char* item, const char* category, void* parent, void* host);
VITREL_API int AddToCostManager(const char* item, const char* unit, const char* description, const char* customer,
                                float sellPrice, int portions, void* host);
VITREL_API int VitrelQuoteList(const char* chain, const char* franchise, const char* customer, void* host);
VITREL_API int UpdateCostManager(const char* item, const char* unit, float sellPrice);
// 0 when the shared request block was made when the library started, else -1.
VITREL_API int LoadSHMemFile(void);
// Shows the splash over the window when the start-up gate allowed it; 0.
VITREL_API int ShowSplash(void* parent);
// customer: room for 7 bytes; on OK the 6-character customer number and a NUL.
VITREL_API int SelectCust(int allowQuotes, const char* operation, char* customer, int checkCredit, void* host);
VITREL_API int ItemHist(const char* customer, const char* item, void* host);
VITREL_API int VitrelCustomerNotes(const char* customer, void* host);
VITREL_API int VitrelItemNotes(const char* item, void* host);
// Takes the active profile again and, when it changed, makes its database
// folder the current directory.
VITREL_API void ReloadDisplayParameters(void);
// The start-up gate: 1 to go on, 0 to end the calling program.
VITREL_API int ValidatePassword(void);

}  // extern "C"
