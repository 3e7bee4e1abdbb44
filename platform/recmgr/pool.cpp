// The pool of connections of recently closed files.
//
// Opening a table file is costly (a SQLite open, the log and index set up
// when no one else has the file open, the schema read, the checks, the
// statements prepared again, and at the last Close the log folded in and
// removed), while programs open and close their tables around every piece
// of work. A Close therefore keeps the connection, with its statements,
// and the next Open of the same file takes it over.
//
// A pooled connection holds no flock, so that whole-file work of another
// process goes ahead as soon as no position block has the file open. Its
// descriptors keep the file's POSIX locks (SQLite's) alive, which also keeps
// the log and index in place: no other connection's last close removes
// them. Whole-file work can replace, rename or delete the file meanwhile,
// so a pooled connection is used again only after the file is held again
// and the path still names the file it knows, with the log and index it
// uses and the create layout it read. A connection that no longer belongs
// to the file at its path is closed without a checkpoint, so that SQLite
// neither writes into nor removes the files now under that path.
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

// At most this many files keep a connection (one each), the oldest going
// first; the most recent of them also keep the pages they read.
constexpr size_t kPoolFiles = 64;
constexpr size_t kWarmFiles = 16;

std::deque<std::unique_ptr<Conn>>& Pool() {
  static auto* pool = new std::deque<std::unique_ptr<Conn>>;
  return *pool;
}

// Whether the stored specification is still the one the connection read:
// another process may have re-created the file since.
bool SpecUnchanged(Conn& c) {
  if (!c.specCheck &&
      sqlite3_prepare_v3(c.db, "SELECT spec FROM meta", -1, SQLITE_PREPARE_PERSISTENT, &c.specCheck, nullptr) !=
          SQLITE_OK)
    return false;
  bool same = false;
  if (sqlite3_step(c.specCheck) == SQLITE_ROW) {
    const void* p = sqlite3_column_blob(c.specCheck, 0);
    const size_t n = static_cast<size_t>(sqlite3_column_bytes(c.specCheck, 0));
    same = p && n == c.spec.raw.size() && std::memcmp(p, c.spec.raw.data(), n) == 0;
  }
  sqlite3_reset(c.specCheck);
  return same;
}

// No transaction and no statement under way.
bool Idle(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) return false;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
    if (sqlite3_stmt_busy(s)) return false;
  return true;
}

// Closes a connection taken out of the pool: normally (the last connection
// folds in and removes the log) when, with the file held, its path still
// names the file with the log and index the connection uses; otherwise
// aside.
void Dispose(std::unique_ptr<Conn> c, bool locked) {
  FileLock* lock = c->file;
  const bool held = HoldKeptFile(lock, locked) == kOk;
  bool own = false;
  if (held) {
    FileId id, wal, shm;
    own = IdOf(c->path, id) && id == FileId{lock->dev, lock->ino} && IdOf(WalPath(c->path), wal) &&
          wal == c->wal && IdOf(ShmPath(c->path), shm) && shm == c->shm;
  }
  c->Close(!own);
  if (held) {
    if (locked)
      ReleaseFileLocked(lock);
    else
      ReleaseFile(lock);
  }
  ForgetKeptFile(lock, locked);
}

void DrainAtExit() {
  try {
    StopCheckpoints();
    DrainPool(false);
  } catch (...) {
  }
}

}  // namespace

void Conn::Close(bool aside) {
  if (!db) return;
  for (sqlite3_stmt* s : keyStmts) sqlite3_finalize(s);
  keyStmts.clear();
  for (sqlite3_stmt*& s : fileStmts) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  sqlite3_finalize(updateSame);
  updateSame = nullptr;
  for (auto& [mask, s] : updates) sqlite3_finalize(s);
  updates.clear();
  sqlite3_finalize(specCheck);
  specCheck = nullptr;
  for (Walk* w : walks) {
    sqlite3_finalize(w->st);
    w->st = nullptr;
  }
  walks.clear();
  sqlite3_finalize(viewHold);
  viewHold = nullptr;
  viewHeld = false;
  walIndex = nullptr;
  for (auto& idle : idleWalks)
    for (sqlite3_stmt* s : idle) sqlite3_finalize(s);
  idleWalks.clear();
  sqlite3_finalize(lastTxStmt);
  lastTxStmt = nullptr;
  sqlite3_finalize(redoInsertStmt);
  redoInsertStmt = nullptr;
  if (aside) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
  db = nullptr;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  std::string out = cwd;
  if (out.empty() || out.back() != '/') out += '/';
  return out + path;
}

std::unique_ptr<Conn> TakePooled(FileLock* lock, const std::string& name, const std::string& path) {
  std::unique_ptr<Conn> c;
  std::vector<std::unique_ptr<Conn>> gone;
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end();) {
      if ((*it)->file == lock && !c) {
        c = std::move(*it);
        it = pool.erase(it);
      } else if ((*it)->path == path && (*it)->file != lock) {
        gone.push_back(std::move(*it));  // the path names another file now
        it = pool.erase(it);
      } else {
        ++it;
      }
    }
    if (c) --lock->pooled;  // the caller's hold keeps the file from here on
  }
  for (auto& g : gone) Dispose(std::move(g), false);
  if (!c) return nullptr;
  FileId wal, shm;
  const bool own =
      IdOf(WalPath(name), wal) && wal == c->wal && IdOf(ShmPath(name), shm) && shm == c->shm;
  if (own && SpecUnchanged(*c)) {
    c->path = path;
    return c;
  }
  c->Close(!own);
  return nullptr;
}

void PoolOrClose(std::unique_ptr<Conn> c) {
  FileLock* lock = c->file;
  bool keep = c->db && Idle(c->db);
  if (keep && !c->companionsKnown)
    keep = c->companionsKnown = IdOf(WalPath(c->path), c->wal) && IdOf(ShmPath(c->path), c->shm);
  std::unique_ptr<Conn> evicted;
  if (keep) {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    if (lock->pooled == 0 && !lock->exclusive) {
      auto& pool = Pool();
      pool.push_back(std::move(c));
      KeepFileLocked(lock);
      // Only the most recent keep their page caches.
      if (pool.size() > kWarmFiles) sqlite3_db_release_memory(pool[pool.size() - 1 - kWarmFiles]->db);
      if (pool.size() > kPoolFiles) {
        evicted = std::move(pool.front());
        pool.pop_front();
      }
    }
  }
  if (c) {
    c->Close(false);  // not kept: closed while the caller still holds its file
  } else {
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(DrainAtExit); });
  }
  if (evicted) Dispose(std::move(evicted), false);
}

void DropPooled(const std::string& path) {
  FileId id;
  if (!IdOf(path, id)) return;
  ForgetCheckpoint(id);
  std::vector<std::unique_ptr<Conn>> drop;
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end();) {
      if (FileId{(*it)->file->dev, (*it)->file->ino} == id) {
        drop.push_back(std::move(*it));
        it = pool.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : drop) Dispose(std::move(c), false);
}

void DrainPool(bool locked) {
  std::vector<std::unique_ptr<Conn>> all;
  {
    std::unique_lock<std::mutex> guard(GlobalMutex(), std::defer_lock);
    if (!locked) guard.lock();
    for (auto& c : Pool()) all.push_back(std::move(c));
    Pool().clear();
  }
  for (auto& c : all) Dispose(std::move(c), locked);
}

}  // namespace recmgr::detail
