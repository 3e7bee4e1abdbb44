// The session mark "QuintarPasswordOK": remembers for the user's session that
// the suite password was accepted, so that programs started later do not ask
// again. It is present while at least one program of the user that added its
// reference still runs, and gone once the last of them ended, also when that
// one was killed: each holder keeps a lock file (flock) in the folder
// "QuintarPasswordOK" of the runtime folder, and a lock file that nobody
// holds any more does not count (and is removed by the next query).
//
// Only the password gate decides when the mark is added; there is no way to
// make the mark appear other than a program adding its own reference.
#pragma once

namespace qipc {

// Adds this process's reference unless it holds one already; true when the
// process holds one afterwards. The reference is dropped when the process ends.
bool AddSessionMark();
// Whether some running program of the user holds a reference (this process
// included).
bool HasSessionMark();
// Whether this process holds a reference.
bool HoldsSessionMark();
// Drops this process's reference (nothing when it holds none).
void ReleaseSessionMark();

}  // namespace qipc
