// What the shared library adds to its rules when it is loaded: its Qt dialogs.
#include "profiledlgs.h"

namespace {

const bool kInstalled = [] {
  InstallQtProfileUi();
  return true;
}();

}  // namespace
