// Window handles as the libraries' exports take them (the caller's widget
// pointer) tied to the windows of the inter-program layer: a program binds
// the widget that stands for one of its windows, so that a library given that
// pointer as a host window can send the window its questions.
#pragma once

#include "ipcwindow.h"

namespace qipc {

void BindWindowHandle(const void* handle, WindowRef window);
void UnbindWindowHandle(const void* handle);
// The window bound to the handle; the null reference when none is.
WindowRef WindowOfHandle(const void* handle);

}  // namespace qipc
