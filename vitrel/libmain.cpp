// What the shared library adds to its rules when it is loaded: its Qt dialogs.
#include "qtdialogs.h"

namespace {

const bool kInstalled = [] {
  InstallQtVitrelDialogs();
  return true;
}();

}  // namespace
