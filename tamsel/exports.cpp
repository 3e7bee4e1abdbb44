// The library's exports: each catches everything and returns its failure
// value, so that no exception crosses into the caller.
#include "tamsel.h"
#include "tamselapp.h"

extern "C" {

TAMSEL_API int SelectProfile(int force, char* section, void* /*window*/) {
  try {
    return TamselApp().SelectProfile(force, section);
  } catch (...) {
    return -1;
  }
}

TAMSEL_API CString ProfileLocation() {
  try {
    return TamselApp().ProfileLocation();
  } catch (...) {
    return CString();
  }
}

TAMSEL_API CString ProfileDatabaseLocation() {
  try {
    return TamselApp().ProfileDatabaseLocation();
  } catch (...) {
    return CString();
  }
}

TAMSEL_API int ChangeProfileLocation(CString section) {
  try {
    return TamselApp().ChangeProfileLocation(section);
  } catch (...) {
    return -1;
  }
}

TAMSEL_API void ManageProfiles() {
  try {
    TamselApp().ManageProfiles();
  } catch (...) {
  }
}

}  // extern "C"
