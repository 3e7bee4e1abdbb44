// What a line document (order, pickup) asks of the shared display dialogs
// and of its program's shell, as functions the program or a test may
// replace. The defaults call the display library's exports, or do nothing
// where only the shell can act.
#pragma once

#include <functional>

#include "cstring.h"
#include "gendoc.h"

struct CDisplayPorts {
  // The customer selection: 1 when a customer was chosen (6 characters and
  // a NUL written to customer, room for 7).
  std::function<int(int allowQuotes, const char* operation, char* customer, int checkCredit)> selectCust;
  std::function<int(const char* customer)> custInfo;
  std::function<int(const char* customer)> customerNotes;

  // The shell: item authorizations of the customer, chain, franchise.
  std::function<void(const CString& customer, const CString& chain, const CString& franchise)> loadAuthorizations;
  // The price book shown (9) or minimised (6); the main window to the front.
  std::function<void(int showCommand)> priceBookShow;
  std::function<void()> beep;
  // What changed, for the views (the row a hint names as its argument).
  std::function<void(DocHint hint, int argument)> updateAllViews;
  // The application's main window (a QObject*), or null: the parent of
  // what the document opens.
  std::function<void*()> mainWindow;

  // Sets the defaults described above.
  static void SetDefaults(CDisplayPorts& ports);
};
