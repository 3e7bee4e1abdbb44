/*
 * Beep calls the handler kept in one function-local static, or QApplication::beep while that
 * handler is empty.
 */
#include "beep.h"

#include <QApplication>

namespace framework {
namespace {
std::function<void()>& Handler() {
  static std::function<void()> h;
  return h;
}
}  // namespace

void Beep() {
  if (Handler())
    Handler()();
  else
    QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler) { Handler() = std::move(handler); }
}  // namespace framework
