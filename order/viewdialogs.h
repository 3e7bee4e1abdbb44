// The order view's dialogs that live in the dialogs library: the view's
// library does not link the dialogs, so the program points the view's ports
// at them once the view is made.
#pragma once

class COrderView;

// Installs the line comment dialog behind the view's Add Comment.
void UseOrderViewDialogs(COrderView& view);
