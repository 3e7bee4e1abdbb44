// File locks of the process, SQLite helpers, and the whole-file functions.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

using FileKey = std::pair<dev_t, ino_t>;

std::map<FileKey, std::unique_ptr<FileLock>>& Registry() {
  static auto* registry = new std::map<FileKey, std::unique_ptr<FileLock>>;
  return *registry;
}

FileLock* Find(const struct stat& st) {
  auto it = Registry().find({st.st_dev, st.st_ino});
  return it == Registry().end() ? nullptr : it->second.get();
}

int MapErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kFileAccessDenied;
    default: return kIoError;
  }
}

bool SameFile(const std::string& path, const struct stat& st) {
  struct stat now;
  return stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// One attempt at a hold; kFileInUse means "try again". `known`: what the
// path named a moment ago, when the caller has just looked.
int TryAcquire(const std::string& path, bool create, bool exclusive, FileLock*& out, const FileId* known) {
  std::lock_guard<std::mutex> guard(GlobalMutex());
  struct stat st;
  // A file of which only pooled connections remain holds no flock: it is
  // taken again, and the path checked again, since the file may have been
  // replaced meanwhile (then the path names another file: look again).
  for (int attempt = 0;; ++attempt) {
    FileId id;
    if (attempt == 0 && known) {
      id = *known;
    } else if (stat(path.c_str(), &st) == 0) {
      id = {st.st_dev, st.st_ino};
    } else {
      if (errno != ENOENT || !create) return MapErrno(errno);
      break;
    }
    auto it = Registry().find({id.dev, id.ino});
    if (it == Registry().end()) break;
    FileLock* e = it->second.get();
    if (exclusive || e->exclusive) return kFileInUse;
    if (e->refs == 0) {
      if (flock(e->fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK ? kFileInUse : kIoError;
      FileId now;
      if (!IdOf(path, now) || !(now == id)) {
        flock(e->fd, LOCK_UN);
        if (attempt == 2) return kFileInUse;
        continue;
      }
    }
    ++e->refs;
    out = e;
    return kOk;
  }
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) return MapErrno(errno);
  if (fstat(fd, &st) != 0) {
    close(fd);
    return kIoError;
  }
  if (FileLock* e = Find(st)) {
    // The path now names a file this process already uses: keep the
    // descriptor until that entry goes.
    e->extraFds.push_back(fd);
    if (exclusive || e->exclusive || e->refs == 0) return kFileInUse;
    ++e->refs;
    out = e;
    return kOk;
  }
  if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int e = errno;
    close(fd);
    return e == EWOULDBLOCK ? kFileInUse : kIoError;
  }
  if (!SameFile(path, st)) {  // renamed or replaced meanwhile
    close(fd);
    return kFileInUse;
  }
  auto lock = std::make_unique<FileLock>();
  lock->dev = st.st_dev;
  lock->ino = st.st_ino;
  lock->fd = fd;
  lock->refs = 1;
  lock->exclusive = exclusive;
  out = lock.get();
  Registry()[{st.st_dev, st.st_ino}] = std::move(lock);
  return kOk;
}

// Closes the entry's descriptors once nothing uses the file.
void CloseIfUnused(FileLock* lock) {
  if (lock->refs > 0 || lock->pooled > 0) return;
  for (int fd : lock->extraFds) close(fd);
  close(lock->fd);
  Registry().erase({lock->dev, lock->ino});
}

void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool RemoveIfThere(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

// Runs a statement that answers one text row; false on failure.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(st);
  bool ok = rc == SQLITE_ROW;
  if (ok) {
    const auto* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return ok;
}

// Holds exclusive locks and releases them on every path out.
struct Holds {
  FileLock* a = nullptr;
  FileLock* b = nullptr;
  ~Holds() {
    if (a) ReleaseFile(a);
    if (b) ReleaseFile(b);
  }
};

// Checks a table file thoroughly: the database itself, then our invariants.
int CheckConnection(sqlite3* db) {
  std::string answer;
  int rc = SQLITE_OK;
  if (!QueryText(db, "PRAGMA integrity_check", answer, rc))
    return rc == SQLITE_OK || rc == SQLITE_DONE ? kIoError : MapSqlite(rc);
  if (answer != "ok") return kIoError;
  if (int s = CheckOurs(db)) return s;
  FileSpec spec;
  if (int s = ReadSpec(db, spec)) return s;
  std::string sql = "SELECT d";
  for (size_t k = 0; k < spec.keys.size(); ++k) sql += Tag(",k", static_cast<long>(k));
  sql += " FROM r";
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return kIoError;
  uint8_t key[kMaxKeyLength];
  int status = kOk;
  while (status == kOk && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0));
    const int n = sqlite3_column_bytes(st, 0);
    if (!d || n < spec.recordLength || (!spec.variable && n != spec.recordLength)) {
      status = kIoError;
      break;
    }
    for (size_t k = 0; k < spec.keys.size(); ++k) {
      EncodeFromRecord(spec.keys[k], d, key);
      const int col = static_cast<int>(k) + 1;
      const void* stored = sqlite3_column_blob(st, col);
      if (sqlite3_column_bytes(st, col) != spec.keys[k].length || !stored ||
          std::memcmp(stored, key, spec.keys[k].length) != 0) {
        status = kIoError;
        break;
      }
    }
  }
  if (status == kOk && rc != SQLITE_DONE) status = MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  sqlite3_finalize(st);
  return status;
}

// Writes a compact copy of an open source database next to `to`, then puts
// it in place of `to` in one rename. `to` (when it exists) is held
// exclusively by the caller, so its companions are stale and go first.
int CopyOver(sqlite3* db, const std::string& to) {
  const std::string part = to + ".part";
  // SQLite may leave a rollback journal beside a copy it could not finish.
  const std::string partJournal = part + "-journal";
  if (!RemoveIfThere(part) || !RemoveIfThere(partJournal)) return MapErrno(errno);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, part.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) {
    RemoveIfThere(part);
    RemoveIfThere(partJournal);
    return MapSqlite(rc);
  }
  if (!SyncFile(part) || !RemoveIfThere(WalPath(to)) || !RemoveIfThere(ShmPath(to)) ||
      rename(part.c_str(), to.c_str()) != 0) {
    const int e = errno;
    RemoveIfThere(part);
    return MapErrno(e);
  }
  SyncFolderOf(to);
  return kOk;
}

// Copy and Replace: `from` is checked (thoroughly when `verify`) and copied
// over `to`.
int CopyFile(const char* fromName, const char* toName, bool verify) {
  ResolvedName from, to;
  if (ResolveName(fromName, from) || ResolveName(toName, to)) return kInvalidFileName;
  if (!from.exists) return kFileNotFound;
  if (int s = CheckFolderOfPath(from.path)) return s;
  if (int s = CheckFolderOfPath(to.path)) return s;
  DropPooled(from.path);
  if (to.exists) DropPooled(to.path);
  Holds holds;
  if (int s = AcquireExclusive(from.path, false, holds.a)) return s;
  if (to.exists) {
    struct stat a, b;
    if (stat(from.path.c_str(), &a) == 0 && stat(to.path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
      return kOk;  // the same file
    if (int s = AcquireExclusive(to.path, false, holds.b); s && s != kFileNotFound) return s;
  }
  Connection c;
  if (int s = OpenConnection(from.path, false, &c.db)) return s;
  if (int s = verify ? CheckConnection(c.db) : CheckOurs(c.db)) return s;
  if (int s = Exec(c.db, "PRAGMA wal_checkpoint(TRUNCATE)")) return s;
  if (int s = CopyOver(c.db, to.path)) return s;
  c.Close();  // the last connection: SQLite folds in and removes the log
  return kOk;
}

// The pool is emptied first: a child must not use, nor close, connections
// of its parent, and a file SQLite knows from an inherited connection could
// not be opened soundly in the child either.
void ForkPrepare() {
  CheckpointsBeforeFork();
  GlobalMutex().lock();
  DrainPool(true);
}
void ForkParent() {
  GlobalMutex().unlock();
  CheckpointsAfterForkInParent();
}
void ForkChild() {
  GlobalMutex().unlock();
  CheckpointsAfterForkInChild();
  AbandonHandlesAfterFork();
  AbandonFilesAfterFork();
  AbandonFoldersAfterFork();
}

struct ForkHandlers {
  ForkHandlers() { pthread_atfork(ForkPrepare, ForkParent, ForkChild); }
};
const ForkHandlers forkHandlers;

}  // namespace

std::mutex& GlobalMutex() {
  static auto* m = new std::mutex;
  return *m;
}

int AcquireShared(const std::string& path, bool create, FileLock*& out, const FileId* known) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;; known = nullptr) {
    const int s = TryAcquire(path, create, false, out, known);
    if (s != kFileInUse || std::chrono::steady_clock::now() >= deadline) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int AcquireExclusive(const std::string& path, bool create, FileLock*& out) {
  return TryAcquire(path, create, true, out, nullptr);
}

int AcquireSharedNow(const std::string& path, FileLock*& out, const FileId& file) {
  if (int s = TryAcquire(path, false, false, out, nullptr)) return s;
  if (FileId{out->dev, out->ino} == file) return kOk;
  ReleaseFile(out);
  return kFileNotFound;
}

void ReleaseFileLocked(FileLock* lock) {
  if (--lock->refs > 0) return;
  if (lock->pooled > 0) {
    // Pooled connections keep the descriptor, without the flock.
    flock(lock->fd, LOCK_UN);
    lock->exclusive = false;
    return;
  }
  CloseIfUnused(lock);
}

void ReleaseFile(FileLock* lock) {
  std::lock_guard<std::mutex> guard(GlobalMutex());
  ReleaseFileLocked(lock);
}

void KeepFileLocked(FileLock* lock) { ++lock->pooled; }

void ForgetKeptFile(FileLock* lock, bool locked) {
  std::unique_lock<std::mutex> guard(GlobalMutex(), std::defer_lock);
  if (!locked) guard.lock();
  --lock->pooled;
  CloseIfUnused(lock);
}

int HoldKeptFile(FileLock* lock, bool locked) {
  std::unique_lock<std::mutex> guard(GlobalMutex(), std::defer_lock);
  if (!locked) guard.lock();
  if (lock->exclusive) return kFileInUse;
  if (lock->refs == 0 && flock(lock->fd, LOCK_SH | LOCK_NB) != 0) return kFileInUse;
  ++lock->refs;
  return kOk;
}

bool IdOf(const std::string& path, FileId& out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  out = {st.st_dev, st.st_ino};
  return true;
}

void AbandonFilesAfterFork() {
  std::lock_guard<std::mutex> guard(GlobalMutex());
  // Closing our copies releases nothing of the parent's: a flock belongs to
  // the open file, which the parent still holds.
  for (auto& [key, lock] : Registry()) {
    for (int fd : lock->extraFds) close(fd);
    close(lock->fd);
  }
  Registry().clear();
}

int MapSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return kOk;
    case SQLITE_BUSY: return kFileInUse;
    case SQLITE_LOCKED: return kRecordLocked;
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_COMMITHOOK) return kMustRecover;
      return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ? kDuplicateKey
                                                                                  : kIoError;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return kFileAccessDenied;
    default: return kIoError;
  }
}

int OpenConnection(const std::string& path, bool create, sqlite3** db) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), db, flags, nullptr);
  if (rc != SQLITE_OK) {
    const int e = sqlite3_system_errno(*db);
    sqlite3_close_v2(*db);
    *db = nullptr;
    return rc == SQLITE_CANTOPEN ? MapErrno(e) : MapSqlite(rc);
  }
  sqlite3_extended_result_codes(*db, 1);
  sqlite3_busy_timeout(*db, kBusyTimeoutMs);
  // Bulk work (an import's batch, an order's lines) reads back the pages it
  // has just written: a page cache of a few megabytes keeps them at hand
  // instead of reading them from the file again for every operation. The
  // log is folded into the file by the record manager's own thread, never
  // inside a commit (checkpoint.cpp).
  sqlite3_exec(*db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
  WatchLog(*db);
  return kOk;
}

int Exec(sqlite3* db, const char* sql) { return MapSqlite(sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

int CheckOurs(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr);
  int status = kOk;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
    status = sqlite3_column_int(st, 0) == kApplicationId ? kOk : kNotARecordManagerFile;
  else
    status = MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  sqlite3_finalize(st);
  return status;
}

int ReadSpec(sqlite3* db, FileSpec& spec) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT spec FROM meta", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    const int s = (rc & 0xFF) == SQLITE_ERROR ? kNotARecordManagerFile : MapSqlite(rc);
    sqlite3_finalize(st);
    return s;
  }
  int status = kIoError;
  if ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0));
    const int n = sqlite3_column_bytes(st, 0);
    status = p && ParseSpec(p, static_cast<uint32_t>(n), spec) == kOk ? kOk : kIoError;
  } else if (rc != SQLITE_DONE) {
    status = MapSqlite(rc);
  }
  sqlite3_finalize(st);
  return status;
}

}  // namespace recmgr::detail

using namespace recmgr;
using namespace recmgr::detail;

RECMGR_API int RecMgrCopyFile(const char* from, const char* to) {
  try {
    if (InTransaction()) return kNotAllowedInTransaction;
    return CopyFile(from, to, false);
  } catch (...) {
    return kIoError;
  }
}

RECMGR_API int RecMgrReplaceFile(const char* target, const char* from) {
  try {
    if (InTransaction()) return kNotAllowedInTransaction;
    return CopyFile(from, target, true);
  } catch (...) {
    return kIoError;
  }
}

RECMGR_API int RecMgrRenameFile(const char* fromName, const char* toName) {
  try {
    if (InTransaction()) return kNotAllowedInTransaction;
    ResolvedName from, to;
    if (ResolveName(fromName, from) || ResolveName(toName, to)) return kInvalidFileName;
    if (!from.exists) return kFileNotFound;
    if (to.exists) {
      struct stat a, b;
      if (stat(from.path.c_str(), &a) == 0 && stat(to.path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
          a.st_ino == b.st_ino)
        return kOk;  // names of one file
      return kFileAlreadyExists;
    }
    if (int s = CheckFolderOfPath(from.path)) return s;
    if (int s = CheckFolderOfPath(to.path)) return s;
    DropPooled(from.path);
    Holds holds;
    if (int s = AcquireExclusive(from.path, false, holds.a)) return s;
    {
      // Fold the log into the file; a file SQLite cannot read keeps its
      // companions, which then move with it.
      Connection c;
      if (OpenConnection(from.path, false, &c.db) == kOk) Exec(c.db, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    struct stat st;
    const bool wal = stat(WalPath(from.path).c_str(), &st) == 0;
    if (!RemoveIfThere(ShmPath(from.path)) || !RemoveIfThere(ShmPath(to.path)) ||
        !RemoveIfThere(WalPath(to.path)))
      return MapErrno(errno);
    if (wal && rename(WalPath(from.path).c_str(), WalPath(to.path).c_str()) != 0) return MapErrno(errno);
    if (rename(from.path.c_str(), to.path.c_str()) != 0) return MapErrno(errno);
    SyncFolderOf(from.path);
    SyncFolderOf(to.path);
    return kOk;
  } catch (...) {
    return kIoError;
  }
}

RECMGR_API int RecMgrDeleteFile(const char* name) {
  try {
    if (InTransaction()) return kNotAllowedInTransaction;
    ResolvedName file;
    if (ResolveName(name, file)) return kInvalidFileName;
    if (!file.exists) return kOk;
    if (int s = CheckFolderOfPath(file.path)) return s;
    DropPooled(file.path);
    Holds holds;
    if (int s = AcquireExclusive(file.path, false, holds.a)) return s == kFileNotFound ? kOk : s;
    // The log goes before the file so that no stale log outlives it.
    if (!RemoveIfThere(WalPath(file.path)) || !RemoveIfThere(ShmPath(file.path)) ||
        !RemoveIfThere(file.path))
      return MapErrno(errno);
    SyncFolderOf(file.path);
    return kOk;
  } catch (...) {
    return kIoError;
  }
}

RECMGR_API int RecMgrResolveName(const char* name, char* out, uint32_t outSize) {
  try {
    ResolvedName file;
    if (ResolveName(name, file)) return kInvalidFileName;
    if (!out || file.display.size() + 1 > outSize) return kDataBufferTooShort;
    std::memcpy(out, file.display.c_str(), file.display.size() + 1);
    return kOk;
  } catch (...) {
    return kIoError;
  }
}

RECMGR_API int RecMgrCheckFile(const char* name) {
  try {
    ResolvedName file;
    if (ResolveName(name, file)) return kInvalidFileName;
    if (!file.exists) return kFileNotFound;
    DropPooled(file.path);
    FileLock* lock = nullptr;
    if (int s = AcquireShared(file.path, false, lock)) return s;
    int status;
    {
      Connection c;
      status = OpenConnection(file.path, false, &c.db);
      if (status == kOk) status = CheckConnection(c.db);
    }
    ReleaseFile(lock);
    return status;
  } catch (...) {
    return kIoError;
  }
}
