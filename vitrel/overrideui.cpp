/*
 * Keeps two process-wide things in function-local statics: the installed windows, needed before
 * OverrideUi() is called, and the cost manager, built on first use.
 */
#include "overrideui.h"

#include <stdexcept>

namespace vitrel {
namespace {
COverrideUi*& Installed() {
  static COverrideUi* ui = nullptr;
  return ui;
}
}  // namespace

void InstallOverrideUi(COverrideUi* ui) { Installed() = ui; }

COverrideUi& OverrideUi() {
  if (!Installed()) throw std::runtime_error("no override windows installed");
  return *Installed();
}

CCostManagerModel& ProcessCostManager() {
  static CCostManagerModel manager;
  return manager;
}

}  // namespace vitrel
