// What the shared library adds to its rules when it is loaded: its Qt dialogs.
#include "priceseldlg.h"

namespace {

const bool kInstalled = [] {
  InstallQtPriceUi();
  return true;
}();

}  // namespace
