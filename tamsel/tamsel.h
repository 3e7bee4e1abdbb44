// Tamsel: which profile (database location) a program of the suite works on.
//
// Up to ten profiles live in the registry as sections "Profiles\ID0\" to
// "Profiles\ID9\", each naming its database folder. A process starts with no
// active profile; SelectProfile chooses one (asking the user when several
// exist), makes its folder the current directory and remembers the choice
// in "Profiles" / "ActiveProfile" for the next program.
//
// These five functions are the library's only exports. They have plain C
// linkage, and none lets an exception out: on an internal failure the int
// exports return -1, the string exports an empty string and ManageProfiles
// simply returns.
//
// The string exports return a CString by value. The caller owns the returned
// object; this relies on one C++ runtime in the process (the suite is built
// with one compiler and links the system's libstdc++), the same rule as for
// every CString that crosses a library of the suite.
#pragma once

#include "cstring.h"

#if defined(TAMSEL_BUILD)
#define TAMSEL_API __attribute__((visibility("default")))
#else
#define TAMSEL_API
#endif

extern "C" {

// Chooses the active profile. force 0 keeps the profile used last when it is
// still enabled; non-zero asks whenever more than one profile is enabled.
// section: room for 30 bytes; on 0 it holds the active section
// ("Profiles\ID3\", at most 29 characters and a NUL), or "" when no profile
// was ever created (the upgrade program then builds the list). -1: profiles
// exist but none is enabled (the buffer is left as it was), or a failure
// (which leaves the process's profile as it was). Choosing among several profiles
// shows a dialog and needs the program's QApplication: without one the call
// fails. window: not used.
TAMSEL_API int SelectProfile(int force, char* section, void* window);

// The section of this process's active profile, trimmed; "" when none.
TAMSEL_API CString ProfileLocation();

// The database folder of this process's active profile, trimmed; "" when
// none is active.
TAMSEL_API CString ProfileDatabaseLocation();

// Makes the given section the active profile when it is enabled. 0 when it is
// then the active section (exact comparison), -1 otherwise.
TAMSEL_API int ChangeProfileLocation(CString section);

// The profile manager: add a profile to a free slot, disable one not in use.
TAMSEL_API void ManageProfiles();

}  // extern "C"
