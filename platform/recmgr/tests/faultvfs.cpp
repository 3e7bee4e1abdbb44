// The fault layer: a wrapper round the default SQLite file layer whose
// files count their reads, writes and syncs and fail them when told.
#include "faultvfs.h"

#include <sqlite3.h>

#include <mutex>

namespace faultvfs {

namespace {

// Counting goes on whether or not the kind is armed. A default-constructed state counts the calls
// on all files and fails none, so assigning a fresh one is a full reset.
struct KindState {
  bool armed = false;
  // Compared with the running count, so 0 fails the very first call.
  long allowed = 0;
  // Empty matches every file, also one opened without a name.
  std::string pathPart;
  long calls = 0;
  long failures = 0;
};

// Guards g_kinds only. g_real and the method tables are filled once in Install, before SQLite can
// reach them, and are only read afterwards.
std::mutex g_mutex;
KindState g_kinds[kKindCount];
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods[3];  // by the wrapped file's methods version

// Our file, followed in the same allocation by the wrapped layer's file.
struct FaultFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer, and the casts back to
  // FaultFile rely on both having the same address.
  sqlite3_file base;
  const char* name;  // valid until xClose, as SQLite promises
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->Real(); }

// Counts a call and says whether it fails.
bool Fails(sqlite3_file* f, Kind kind) {
  const char* name = reinterpret_cast<FaultFile*>(f)->name;
  std::lock_guard<std::mutex> guard(g_mutex);
  KindState& k = g_kinds[kind];
  // A call on another file is neither counted nor failed. SQLite opens temporary files with a null
  // name, which matches no path part.
  if (!k.pathPart.empty() && (!name || std::string(name).find(k.pathPart) == std::string::npos)) return false;
  ++k.calls;
  // With allowed = 2, calls 1 and 2 pass; the third makes the count 3 and fails, and so does each
  // one after it until the state is reset.
  if (!k.armed || k.calls <= k.allowed) return false;
  ++k.failures;
  return true;
}

// Never counted or failed, so the wrapped file is released even while faults are armed.
int Close(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  // Answered before the wrapped layer is asked, so the caller's buffer is left untouched.
  if (Fails(f, kRead)) return SQLITE_IOERR_READ;
  return RealOf(f)->pMethods->xRead(RealOf(f), buf, amount, offset);
}
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  // A failed write stores nothing at all; the file keeps its old bytes rather than part of the new
  // ones.
  if (Fails(f, kWrite)) return SQLITE_IOERR_WRITE;
  return RealOf(f)->pMethods->xWrite(RealOf(f), buf, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Fails(f, kWrite)) return SQLITE_IOERR_TRUNCATE;
  return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  // Writes made before this have already reached the wrapped layer; only the flush is left out.
  if (Fails(f, kSync)) return SQLITE_IOERR_FSYNC;
  return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
// The shared-memory calls, which SQLite uses for the WAL index, pass through uncounted.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return RealOf(f)->pMethods->xShmMap(RealOf(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }
// No memory map: SQLite then reads through xRead, where reads are counted.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null pointer with SQLITE_OK means "no mapping here", not an error, so SQLite falls back to
  // xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultFile*>(f);
  // SQLite calls xClose after a failed open when the methods are set, so they stay null until
  // there is something to close.
  file->base.pMethods = nullptr;
  file->name = name;
  sqlite3_file* real = file->Real();
  real->pMethods = nullptr;
  const int rc = g_real->xOpen(g_real, name, real, flags, outFlags);
  // Decided by the wrapped file's methods, not by rc: a layer may set them and still fail, and
  // then its file has to be closed through ours.
  if (real->pMethods) {
    // Clamped to the three tables: version 2 takes g_methods[1], which has shared memory but no
    // fetch, and a version above 3 takes g_methods[2].
    const int version = real->pMethods->iVersion < 1 ? 1 : real->pMethods->iVersion > 3 ? 3 : real->pMethods->iVersion;
    file->base.pMethods = &g_methods[version - 1];
  }
  return rc;
}

// The forwarders pass g_real instead of our own vfs, because the wrapped layer may look up its
// private data through that pointer. A folder sync asked for here does not count as kSync.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
  return g_real->xSetSystemCall(g_real, name, p);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) { return g_real->xGetSystemCall(g_real, name); }
const char* NextSystemCall(sqlite3_vfs*, const char* name) { return g_real->xNextSystemCall(g_real, name); }

}  // namespace

bool Install() {
  // The static initialiser runs once, even with several threads calling, and its result is kept, a
  // failure included.
  static const bool installed = [] {
    // Has to come before the registration below; afterwards the default would be this layer, and
    // each forwarder would call itself.
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) return false;
    for (int v = 1; v <= 3; ++v) {
      sqlite3_io_methods& m = g_methods[v - 1];
      m = {};
      m.iVersion = v;
      m.xClose = Close;
      m.xRead = Read;
      m.xWrite = Write;
      m.xTruncate = Truncate;
      m.xSync = Sync;
      m.xFileSize = FileSize;
      m.xLock = Lock;
      m.xUnlock = Unlock;
      m.xCheckReservedLock = CheckReservedLock;
      m.xFileControl = FileControl;
      m.xSectorSize = SectorSize;
      m.xDeviceCharacteristics = DeviceCharacteristics;
      // SQLite checks iVersion before using the later entries, so a table must not offer more than
      // the wrapped file can do.
      if (v >= 2) {
        m.xShmMap = ShmMap;
        m.xShmLock = ShmLock;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = ShmUnmap;
      }
      if (v >= 3) {
        m.xFetch = Fetch;
        m.xUnfetch = Unfetch;
      }
    }
    g_vfs = {};
    g_vfs.iVersion = g_real->iVersion;
    // SQLite allocates this many bytes per open file: our part first, then the wrapped layer's,
    // where Real() points.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "quintar-fault";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    // Entries the wrapped layer's version lacks stay null, in step with the iVersion copied above.
    if (g_real->iVersion >= 2) g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    if (g_real->iVersion >= 3) {
      g_vfs.xSetSystemCall = SetSystemCall;
      g_vfs.xGetSystemCall = GetSystemCall;
      g_vfs.xNextSystemCall = NextSystemCall;
    }
    // The 1 makes this the default layer. SQLite keeps the pointer, so g_vfs must live as long as
    // the process.
    return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
  }();
  return installed;
}

void FailAfter(Kind kind, long calls, const std::string& pathPart) {
  std::lock_guard<std::mutex> guard(g_mutex);
  KindState& k = g_kinds[kind];
  // Drops the earlier count, failures and path part, so `calls` is measured from here.
  k = KindState{};
  k.armed = true;
  k.allowed = calls;
  k.pathPart = pathPart;
}

void Clear() {
  std::lock_guard<std::mutex> guard(g_mutex);
  // The path parts go too, so counting covers all files again.
  for (KindState& k : g_kinds) k = KindState{};
}

long Calls(Kind kind) {
  std::lock_guard<std::mutex> guard(g_mutex);
  return g_kinds[kind].calls;
}

long Failures(Kind kind) {
  std::lock_guard<std::mutex> guard(g_mutex);
  return g_kinds[kind].failures;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case kRead: return "read";
    case kWrite: return "write";
    case kSync: return "sync";
    default: return "?";
  }
}

}  // namespace faultvfs
