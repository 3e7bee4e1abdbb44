/*
 * Keeps one swappable, process-wide pointer to the installed windows.
 */
#include "priceui.h"

#include <stdexcept>

namespace {
// Not owned: replacing it deletes nothing.
CPriceUi* g_ui = nullptr;
}  // namespace

CPriceUi* InstallPriceUi(CPriceUi* ui) {
  CPriceUi* before = g_ui;
  g_ui = ui;
  return before;
}

CPriceUi& PriceUi() {
  if (!g_ui) throw std::runtime_error("pricing: no windows installed");
  return *g_ui;
}
