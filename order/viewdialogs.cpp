/*
 * Connects the view's line comment port to a modal dialog, writing comment and kind back only
 * after it is accepted.
 */
#include "viewdialogs.h"

#include "orderdialogs.h"
#include "orderview.h"

void UseOrderViewDialogs(COrderView& view) {
  view.Ports().lineComment = [](CString& comment, int& kind, QWidget* parent) {
    CLineComments dialog(comment, kind, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    comment = dialog.Comment();
    kind = dialog.Kind();
    return true;
  };
}
