// Pieces of the record manager shared by its source files.
#pragma once
#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace recmgr::detail {

// ---- File specification and keys (keys.cpp) ----

struct Segment {
  uint16_t offset;  // 0-based in the record
  uint16_t length;
  uint8_t type;     // KeyType
  bool descending;
};

struct KeyDef {
  uint16_t length = 0;  // sum of the segments
  bool duplicates = false;
  bool modifiable = false;
  std::vector<Segment> segments;
};

struct FileSpec {
  uint16_t recordLength = 0;
  bool variable = false;
  std::vector<KeyDef> keys;
  std::vector<uint8_t> raw;  // the create layout as given (16 + 16 per segment)
};

constexpr int kMaxKeyLength = 255;

// Column names and parameter numbers of our SQL ("k3", "?5"): made from our
// own key numbers, never from caller data.
inline std::string Tag(const char* prefix, long n) {
  char b[64];
  std::snprintf(b, sizeof b, "%s%ld", prefix, n);
  return b;
}

// Checks and reads a create specification; answers a status.
int ParseSpec(const uint8_t* data, uint32_t length, FileSpec& out);

// The stored form of a key: bytes whose memcmp order is the key's order.
void EncodeFromRecord(const KeyDef& key, const uint8_t* record, uint8_t* out);
void EncodeFromKeyBuffer(const KeyDef& key, const uint8_t* keyBuf, uint8_t* out);
// The caller's form (segments one after another, as in the record).
void DecodeKey(const KeyDef& key, const uint8_t* stored, uint8_t* keyBuf);
void ExtractKey(const KeyDef& key, const uint8_t* record, uint8_t* keyBuf);

// ---- Names (names.cpp) ----

struct FileId;
struct ResolvedName {
  std::string path;     // for the file system (UTF-8)
  std::string display;  // the same path in the caller's 8-bit encoding
  bool exists = false;
  bool haveId = false;  // the file the name named when it was resolved
  dev_t dev = 0;
  ino_t ino = 0;
};
// Resolves a caller's name; answers 0 or kInvalidFileName.
int ResolveName(const char* name, ResolvedName& out);

// ---- Process state, file locks and SQLite helpers (files.cpp) ----

// Guards the handle table and the file registry.
std::mutex& GlobalMutex();

// One entry per database file this process has open. Its descriptor holds a
// shared flock for every opener (exclusive for whole-file work). Descriptors
// on a file are closed only once no SQLite connection of this process uses
// it: closing any descriptor drops the process's POSIX locks on the file,
// which SQLite's own locking relies on. So an entry stays while connections
// of its file wait in the pool, its descriptor open but without the flock:
// another process's whole-file work is refused only while a position block
// has the file open.
struct Conn;
struct FileLock {
  dev_t dev = 0;
  ino_t ino = 0;
  int fd = -1;
  int refs = 0;    // holders of the flock
  int pooled = 0;  // pooled connections of the file (also while being closed)
  bool exclusive = false;
  std::vector<int> extraFds;
  Conn* active = nullptr;  // the connection the file's open blocks share (recmgr.cpp)
};

// Waits (up to the busy timeout) for a shared hold on an existing file, or
// one created empty when `create`. Answers 0, kFileNotFound, kFileInUse, ...
// `known`: the file the path named when the caller looked a moment ago.
int AcquireShared(const std::string& path, bool create, FileLock*& out, const FileId* known = nullptr);
// Takes the file for this caller alone, without waiting: kFileInUse while
// any opener (of this process or another) holds it, kFileNotFound when
// missing (unless `create`).
int AcquireExclusive(const std::string& path, bool create, FileLock*& out);
void ReleaseFile(FileLock* lock);
// The pool's side: a connection kept counts on its file (KeepFile, under the
// global mutex) until it is closed (ForgetKeptFile). HoldKeptFile takes a
// shared hold without waiting, as a connection is checked before its close;
// kFileInUse while another process does whole-file work on it.
void KeepFileLocked(FileLock* lock);
void ForgetKeptFile(FileLock* lock, bool locked);
int HoldKeptFile(FileLock* lock, bool locked);
void ReleaseFileLocked(FileLock* lock);

// Drops everything inherited in a child made by fork(): the parent's
// connections may not be used there, and the child must not keep the
// parent's flocks alive.
void AbandonFilesAfterFork();

// Opens a connection with the suite's settings (busy timeout, extended
// codes); answers a status.
int OpenConnection(const std::string& path, bool create, sqlite3** db);
int MapSqlite(int rc);
// Runs SQL without parameters or results.
int Exec(sqlite3* db, const char* sql);
// Checks the header mark of our files: 0, kNotARecordManagerFile or kIoError.
int CheckOurs(sqlite3* db);
// Reads the stored specification.
int ReadSpec(sqlite3* db, FileSpec& spec);

constexpr int32_t kApplicationId = 0x51524D31;  // "QRM1"
// 1: records and keys. 2: a change counter (v) per record, and an order
// within the group (o<key>) per duplicates key; a file of version 1 gains
// them when it is opened.
constexpr int kFormatVersion = 2;

// A connection of our own for one piece of work, closed on every path out.
struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }
  void Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
};

// Companion files of a database.
inline std::string WalPath(const std::string& p) { return p + "-wal"; }
inline std::string ShmPath(const std::string& p) { return p + "-shm"; }

// A file's identity on its device.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
// The identity of what the path names now; false when nothing.
bool IdOf(const std::string& path, FileId& out);

// ---- Connections and their pool (pool.cpp) ----

// The queries a position block prepares, in the order of the Get operation
// codes for the key queries.
enum KeyQuery {
  kqEqual, kqNext, kqPrevious, kqGreater, kqGreaterOrEqual, kqLess, kqLessOrEqual, kqFirst, kqLast,
  kqPrefix, kqPrefixToEnd,  // RecMgrReadPrefix: a prefix's records, and those of a prefix of 0xFF bytes
  kKeyQueryCount
};
enum FileQuery {
  kfInsert, kfDelete, kfStepFirst, kfStepLast, kfStepNext, kfStepPrevious, kfDirect, kfCount,
  kFileQueryCount
};

// A connection to one table file with its specification and what was
// prepared on it. The open position blocks of a file in this process share
// one (so that they see the same transaction), and so does a transaction
// that wrote to the file; when the last of them lets go it goes to the
// pool, and the next Open of the same file takes it over instead of
// opening, checking and preparing again.
struct Conn {
  sqlite3* db = nullptr;
  std::mutex m;    // one operation at a time on the connection and its statements
  int users = 0;   // position blocks and the transaction (under the global mutex)
  bool inTransaction = false;  // written in the process's transaction (its mutex)
  FileLock* file = nullptr;
  std::string path;  // absolute, as first opened
  FileSpec spec;
  std::vector<sqlite3_stmt*> keyStmts;
  sqlite3_stmt* fileStmts[kFileQueryCount] = {};
  sqlite3_stmt* updateSame = nullptr;  // no key changes
  std::unordered_map<std::string, sqlite3_stmt*> updates;
  sqlite3_stmt* specCheck = nullptr;  // the pool's check of the stored specification
  // The log and index files the connection uses, known from its first
  // Close on (they stay its own as long as it lives).
  bool companionsKnown = false;
  FileId wal, shm;

  Conn() = default;
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;
  ~Conn() { Close(false); }
  // Finalizes everything and closes the connection. `aside`: the file at its
  // path is no longer the one the connection knows, so SQLite must not
  // fold in or remove the log and index it would find under that path.
  void Close(bool aside);
};

// The pooled connection of the file an Open holds (AcquireShared done) by
// `name` (`path` made absolute): only when it is still of the very file
// there (same log and index, not replaced, renamed or deleted meanwhile)
// with the same specification. A connection that is no longer of the file
// is closed; null when none.
std::unique_ptr<Conn> TakePooled(FileLock* lock, const std::string& name, const std::string& path);
// Leaves a connection no position block uses any more for the next Open of
// its file, or closes it. The caller still holds the file and releases it
// afterwards.
void PoolOrClose(std::unique_ptr<Conn> c);
// Closes the pooled connections of the file the path names; whole-file work
// and Create do this first.
void DropPooled(const std::string& path);
// Closes every pooled connection (Stop, Reset, the end of the process, and
// before a fork, so that no child inherits any).
void DrainPool(bool locked);
// The path made absolute against the current directory.
std::string AbsolutePath(const std::string& path);

// Handles (recmgr.cpp): closes every position block of this process
// (aborting its transaction); after a fork, forgets the parent's blocks and
// transaction without touching their connections.
void CloseAllHandles();
void AbandonHandlesAfterFork();
// Whether the process has a transaction under way: whole-file work is then
// refused with kNotAllowedInTransaction.
bool InTransaction();

}  // namespace recmgr::detail
