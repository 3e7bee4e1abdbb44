// The move of a profile's data into the profile's own folder, before its
// upgrade: every table file ("*.db") of the old folder and its work folders
// arrive in the new folder as copies first; the profile's "DatabaseDir"
// names the new folder only once everything has arrived, and only then do
// the old files go. A copy that fails leaves the profile on the old folder,
// whole, so that a kill or a full disk at any moment never splits a
// database between two folders.
#pragma once

#include <functional>

#include "cstring.h"

namespace halcrest {

// The folders that move with the tables, in their order.
inline constexpr const char* kMovedFolders[] = {"CONFS", "DBTEXT", "TEMP", "BACKUP", "SAVEDB"};

// Whether the name is an absolute path of an existing directory: a relative
// name such as "C:\ORDER" (the old folder when a profile names none) is no
// folder.
bool NamesFolder(const CString& folder);
// Whether both names reach one existing directory, however they are spelt
// (links, "." and "..", a trailing '/', the case of their letters on a file
// system that ignores it).
bool SameFolder(const CString& a, const CString& b);

// The information popup the move shows while it copies.
struct MovePorts {
  std::function<void(const CString& text)> showInfo;
  std::function<void(const CString& text)> setInfo;
  std::function<void()> closeInfo;
};

struct MoveResult {
  enum class End {
    NothingToMove,  // no table file in the old folder (or no old folder): nothing changed
    Moved,          // everything is in the new folder, which the profile names
    Failed,         // nothing switched: the profile still names the old folder, whole
  };
  End end = End::NothingToMove;
  CString failedName;  // Failed: the file or folder that did not arrive
  int status = 0;      // its record-manager status, or -1
  CString reason;      // Failed: what went wrong, for the message
};

// Copies every "*.db" file of the old folder (whatever the case of the
// suffix, through the record manager, each replacing a file of its name in
// the new folder) and then each of kMovedFolders the new folder does not
// have yet; writes the new folder as the profile's "Directories" /
// "DatabaseDir"; then deletes what was copied from the old folder. The
// popup shows "Move Files To New Location" and a line per file. Nothing is
// shown on failure: the caller tells the user.
MoveResult MoveDatabase(const CString& oldFolder, const CString& newFolder, const CString& profilePrefix,
                        const MovePorts& ports = {});

}  // namespace halcrest
