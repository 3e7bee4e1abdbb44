// The customer dialogs as the rules reach them: the exports and the models
// open one another's dialogs through this interface, which the dialogs
// library installs (custdialogs.cpp) and tests replace with scripted ones.
// Every `parent` is the window the dialog is modal to (a QWidget* or null).
#pragma once

#include "cstring.h"

namespace vitrel {

struct CustSelectArgs {
  bool allowQuoteCustomers = false;
  CString operation;  // "Order", "Pickup": fills the credit messages
  bool checkCredit = false;
};

class CCustomerUi {
 public:
  virtual ~CCustomerUi() = default;
  // Customer selection; on OK the chosen number in `chosen`.
  virtual int SelectCustomer(const CustSelectArgs& args, void* parent, CString& chosen) = 0;
  // Customer information; `scheduleChanged` (may be null) tells whether the
  // visit schedule was saved from it.
  virtual int CustomerInfo(const CString& customer, void* parent, bool* scheduleChanged) = 0;
  virtual int CustomerNotes(const CString& customer, void* parent) = 0;
  virtual int NotesList(void* parent) = 0;
  virtual int VisitSchedule(const CString& customer, void* parent) = 0;
  virtual int AddQuoteCustomer(void* parent) = 0;
  // The customer's order history; false from HasOrderHistory while the
  // library has no such dialog.
  virtual bool HasOrderHistory() const = 0;
  virtual int OrderHistory(const CString& customer, void* parent) = 0;
  // The price library's calculator, starting from 0; its result is not used.
  virtual void Calculator(void* parent) = 0;
  // A save-file question for a text file; empty when cancelled.
  virtual CString AskSaveFile(void* parent, const CString& defaultName) = 0;
  virtual void Beep() = 0;
};

// The installed dialogs; throws when none are installed (the rules alone).
CCustomerUi& CustomerUi();
void InstallCustomerUi(CCustomerUi* ui);

// Message boxes of the customer dialogs: a plain box carries the library's
// name as its caption.
void PlainBox(const CString& text);
// "Error %1 %2 Database." with the status and the words.
void DatabaseError(int status, const char* what);

}  // namespace vitrel
