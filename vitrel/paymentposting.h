// Payment posting as the other dialogs open it: the "Record Payment" window
// for a customer, run modally over the parent. Its result is the dialog's
// (1 when a payment was saved, 2 when cancelled); callers need not use it.
#pragma once

#include "cstring.h"

class QWidget;

int RunPaymentPosting(const CString& customer, QWidget* parent);
