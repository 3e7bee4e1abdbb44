/*
 * Keeps the one pointer to the installed customer dialogs and words their message boxes; asking
 * for the dialogs before any are installed throws.
 */
#include "custui.h"

#include <stdexcept>

#include "headertables.h"
#include "msgbox.h"

namespace vitrel {

namespace {
CCustomerUi* g_ui = nullptr;
}

CCustomerUi& CustomerUi() {
  if (!g_ui) throw std::runtime_error("the customer dialogs are not installed");
  return *g_ui;
}

// Only the pointer is kept, so the object must outlive its use; null uninstalls it.
void InstallCustomerUi(CCustomerUi* ui) { g_ui = ui; }

void PlainBox(const CString& text) { msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::None, vitrel::BoxTitle()); }

void DatabaseError(int status, const char* what) { PlainBox(CString::Formatted("Error %d %s Database.", status, what)); }

}  // namespace vitrel
