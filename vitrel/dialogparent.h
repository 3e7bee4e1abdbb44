// The parent of a dialog opened for a caller's window argument.
#pragma once

class QWidget;

namespace vitrel {
// The window as a widget when it is one that lives, else null (no owner).
QWidget* LiveWidget(void* window);
}  // namespace vitrel
