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
// A shared hold without waiting, only of the very file `file` (else
// kFileNotFound).
int AcquireSharedNow(const std::string& path, FileLock*& out, const FileId& file);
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
// within the group (o<key>) per duplicates key. 3: the file's identity
// (meta.file, a random number) and the redo table of transactions over
// several files (commit.cpp). A file of an older version gains what it
// lacks when it is opened.
constexpr int kFormatVersion = 3;

// Brings a file of an older format to the current one in one transaction
// of its own; `fileId` is the identity a file of version 2 takes (0: a new
// random one). Answers a status; kNotARecordManagerFile for a newer format.
int Upgrade(sqlite3* db, const FileSpec& spec, int64_t fileId = 0);

// SQL text of the record writes, made from our own key numbers only.
// Insert: ?1 the record, ?2... the stored keys; with `withId` the row id is
// the parameter after the keys and a row of that id is replaced. Update:
// the keys marked '1' in `changed` change (a key with duplicates goes to the
// end of its new group); the row id is the parameter after the keys, and
// with `checkVersion` the change counter the one after it. A record's place
// in the group of each key with duplicates is found there (after the last
// of the group), or, with `placeParam`, is that parameter: a place the
// caller knows to be above every place in the file.
std::string InsertSql(const FileSpec& spec, bool withId, int placeParam = 0);
std::string UpdateSql(const FileSpec& spec, const std::string& changed, bool checkVersion, int placeParam = 0);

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

// ---- Folding logs in (checkpoint.cpp) ----

// Watches the connection's commits: a log grown past the bound is folded
// in by the record manager's thread, not by the commit.
void WatchLog(sqlite3* db);
// Drops the file's queued checkpoint and waits for one under way; whole-file
// work and Create do this first (DropPooled).
void ForgetCheckpoint(const FileId& id);
// Drops every queued checkpoint and waits for the one under way (the end of
// the process).
void StopCheckpoints();
// No child is made while the thread has a connection open; the child has no
// thread of its parent's.
void CheckpointsBeforeFork();
void CheckpointsAfterForkInParent();
void CheckpointsAfterForkInChild();

// ---- Connections and their pool (pool.cpp) ----

// The queries a position block prepares, in the order of the Get operation
// codes for the key queries.
// clang-format off
enum KeyQuery {
  kqEqual, kqNext, kqPrevious, kqGreater, kqGreaterOrEqual, kqLess, kqLessOrEqual, kqFirst, kqLast,
  kqPrefix, kqPrefixToEnd,  // RecMgrReadPrefix: a prefix's records, and those of a prefix of 0xFF bytes
  kqDeletePrefix, kqDeletePrefixToEnd,  // RecMgrDeletePrefix: the same records deleted
  kqPrefixIds, kqPrefixIdsToEnd,  // and their row ids, for the transaction's redo
  kKeyQueryCount
};
// clang-format on
enum FileQuery {
  kfInsert,
  kfInsertPlaced,
  kfDelete,
  kfStepFirst,
  kfStepLast,
  kfStepNext,
  kfStepPrevious,
  kfDirect,
  kfCount,
  kFileQueryCount
};

// A position block's walk in key order (recmgr.cpp): the query of its Get
// Next or Get Previous left stepping between calls while nothing changed.
struct Walk {
  sqlite3_stmt* st = nullptr;  // under way, not reset
  int slot = -1;               // key * 2, + 1 going back
  int64_t lastRowid = 0;       // the record it answered last
};
constexpr int kWalStampBytes = 48;

// A connection to one table file with its specification and what was
// prepared on it. The open position blocks of a file in this process share
// one (so that they see the same transaction), and so does a transaction
// that wrote to the file; when the last of them lets go it goes to the
// pool, and the next Open of the same file takes it over instead of
// opening, checking and preparing again.
struct Folder;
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
  // Walks: the blocks' walks under way, and the stepping queries ready for
  // the next (by walk slot). While any walk is under way the connection
  // holds the one view of the file the first of them began in; walStamp is
  // the file's wal-index header from just before it began.
  std::vector<Walk*> walks;
  std::vector<std::vector<sqlite3_stmt*>> idleWalks;
  uint8_t walStamp[kWalStampBytes] = {};
  // Reads keep the view too (so that each need not begin one of its own):
  // a query left stepping holds it while no walk does.
  sqlite3_stmt* viewHold = nullptr;
  bool viewHeld = false;
  // SQLite's mapping of the file's wal-index, once known (it stays while
  // the connection is open).
  const volatile uint8_t* walIndex = nullptr;
  // Places in the groups of keys with duplicates (recmgr.cpp, "Places"):
  // while placeKnown, `place` is at least every place in the file as it
  // stood at the wal-index's commit count placeCount, or one commit later
  // when that commit was the connection's own (placeCommitted).
  // placeCounted: the count was read when the transaction began.
  bool placeKnown = false;
  bool placeCommitted = false;
  bool placeCounted = false;
  uint32_t placeCount = 0;
  int64_t place = 0;
  // The log and index files the connection uses, known from its first
  // Close on (they stay its own as long as it lives).
  bool companionsKnown = false;
  FileId wal, shm;
  // The folder of the file (commit.cpp): where a transaction over several
  // files announces its End and where recovery looks.
  Folder* folder = nullptr;
  // The writes of the process's transaction to this file, in order, as the
  // redo the other files' commits carry (commit.cpp's format). Starts with
  // a length word of its own.
  std::vector<uint8_t> redo;
  // The file's identity (meta.file) once read, and the redo it holds as
  // last counted (rows, bytes): a bound on it starts a clean-up.
  int64_t fileId = 0;
  int64_t redoRows = -1, redoBytes = 0;
  int64_t cleanRows = 0, cleanBytes = 0;  // what stayed after the last clean-up
  // The folder whose registry names the file, and its lock file's mapping
  // then (commit.cpp): the next End need not look again.
  Folder* registeredIn = nullptr;
  uint64_t registeredGeneration = 0;
  sqlite3_stmt* lastTxStmt = nullptr;     // the newest transaction the file holds
  sqlite3_stmt* redoInsertStmt = nullptr;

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

// ---- Transactions over several files (commit.cpp) ----

// A status of our own that never reaches a caller: a write was refused at
// its commit because a transaction that a killed process was committing
// must be finished first (RecoverFolder), after which the write is tried
// again.
constexpr int kMustRecover = 1000;

// The folder of a file (its absolute path), made once per process.
Folder* FolderOf(const std::string& absolutePath);
// Whether work on the folder's files must wait for recovery: a process
// was killed while committing a transaction there, or the folder was not
// yet looked at since the machine started. Cheap when nothing is pending;
// `exact` (before a write) also when the folder has no lock file yet.
bool FolderNeedsRecovery(Folder& folder, bool exact);
// Finishes what FolderNeedsRecovery found (each transaction exactly once,
// whichever process comes first). Answers a status; the caller goes on
// regardless only where it reads.
int RecoverFolder(Folder& folder);
// The check and recovery a call makes first (`exact` before a write).
inline int CheckFolder(Folder* folder, bool exact) {
  return folder && FolderNeedsRecovery(*folder, exact) ? RecoverFolder(*folder) : 0;
}
// The same for the folder of a file name resolved to `path` (whole-file
// work, Create).
int CheckFolderOfPath(const std::string& path);

// The connection's commit check: a write refused when recovery is due
// (installed on every connection of a table file).
void InstallCommitCheck(Conn& c);

// Records a write of the transaction into the file's redo.
enum RedoOp : uint8_t { kRedoInsert = 1, kRedoUpdate = 2, kRedoDelete = 3 };
void AppendRedo(Conn& c, RedoOp op, int64_t rowid, const uint8_t* record, uint32_t length);

// Commits the parts of a transaction that wrote several files (each in its
// own SQLite transaction, in the order of their first write) so that
// either all of them hold it or, after a crash at any point, the next
// process to use one of them finishes the rest. Rolls back what it did not
// commit. Answers a status.
int CommitTogether(const std::vector<Conn*>& files);

// After a fork: the child forgets the parent's folders and lock files.
void AbandonFoldersAfterFork();

// Handles (recmgr.cpp): closes every position block of this process
// (aborting its transaction); after a fork, forgets the parent's blocks and
// transaction without touching their connections.
void CloseAllHandles();
void AbandonHandlesAfterFork();
// Whether the process has a transaction under way: whole-file work is then
// refused with kNotAllowedInTransaction.
bool InTransaction();

}  // namespace recmgr::detail
