/*
 * Compares addresses only and never dereferences the argument, so a pointer to a destroyed widget
 * may be passed.
 */
#include "dialogparent.h"

#include <QApplication>
#include <QWidget>

namespace vitrel {

QWidget* LiveWidget(void* window) {
  if (!window || !qApp) return nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w == window) return w;
  return nullptr;
}

}  // namespace vitrel
