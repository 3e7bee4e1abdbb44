// A SQLite file layer for tests that fails reads, writes or syncs on
// demand. Installed over the default layer of the process, it is used by
// every connection opened afterwards, the record manager's included (the
// process has one copy of SQLite).
//
// Each kind of call is counted from the last Clear; FailAfter starts its
// kind's count again, lets a number of calls through and then fails every
// later one until Clear, as a disk that went bad would. Truncations count as writes. Memory-mapped
// reads are refused so that every read comes through the counted path.
#pragma once
#include <string>

namespace faultvfs {

enum Kind { kRead, kWrite, kSync, kKindCount };

// Installs the layer as the default (once; later calls do nothing).
// False when SQLite has no default layer to wrap.
bool Install();

// Lets `calls` more calls of `kind` through, then fails the later ones (a
// read answers SQLITE_IOERR_READ, a write SQLITE_IOERR_WRITE or
// SQLITE_IOERR_TRUNCATE, a sync SQLITE_IOERR_FSYNC). With `pathPart` only
// calls on files whose name contains it are counted and failed.
void FailAfter(Kind kind, long calls, const std::string& pathPart = {});

// Fails nothing more and sets every count to zero.
void Clear();

// Calls of the kind counted (those failed included), and those failed,
// since the last Clear or FailAfter of the kind.
long Calls(Kind kind);
long Failures(Kind kind);

const char* KindName(Kind kind);

}  // namespace faultvfs
