// Where the user's endpoints live: the folder "quintar" under
// $XDG_RUNTIME_DIR, or /tmp/quintar-<uid> when that variable is unset or not
// an absolute path. The folder is created with mode 0700 and, before each use, checked to
// be a real folder (not a symbolic link) owned by the user with no access for
// group or others; a folder that fails the check is not used, so nothing of
// the layer works there rather than working in the open.
//
// It holds, for each window class, the class's local socket "<class>" and its
// lock file "<class>.lock" (held with flock by the running owner), and the
// session mark's folder "QuintarPasswordOK".
#pragma once
#include <QString>

namespace qipc {

// The checked folder, created when missing; empty when it cannot be made
// safe (RuntimeFolderError() says why). Read afresh on every call, so a
// changed XDG_RUNTIME_DIR takes effect at once.
QString RuntimeFolder();
QString RuntimeFolderError();

}  // namespace qipc
