// The call entry: position blocks, cursors, the record operations and the
// process's transaction.
//
// A file is a SQLite database: table r holds each record as a blob (d), a
// change counter (v), each key in its stored form (k0, k1, ...) and, for a
// key with duplicates, the record's place in its group (o<key>), with an
// index per key; table meta holds the create specification. Outside a
// transaction every operation is one statement in autocommit, and every
// cursor move is a query relative to the current key value, place and row
// id, so that other processes' changes are seen and a deleted current
// record still has a place to continue from.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

std::atomic<int> busyTimeoutMs{kBusyTimeoutMs};

// What the caller's position block holds while open.
struct PosBlock {
  uint32_t magic;
  uint32_t slot;
  uint64_t serial;
};
constexpr uint32_t kPosMagic = 0x4F50524D;  // "MRPO"
static_assert(sizeof(PosBlock) <= kPositionBlockSize);

static_assert(kGetLast - kGetEqual == kqLast);

// ---- Shared connections ----

void EndWalks(Conn& c);
void PlacesAtBegin(Conn& c);
void PlacesAtEnd(Conn& c, bool committed);

// The connection of a file the caller holds (AcquireShared done): the one
// this process's other blocks on the file use, else a pooled or a new one
// (made by `make`). Answers null when `make` fails (its status in `status`).
template <typename Make>
Conn* AttachConn(FileLock* lock, Make make, int& status) {
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    if (lock->active) {
      ++lock->active->users;
      return lock->active;
    }
  }
  std::unique_ptr<Conn> fresh = make(status);
  if (!fresh) return nullptr;
  Conn* c = nullptr;
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    if (lock->active) {  // another thread opened the file meanwhile
      c = lock->active;
    } else {
      c = fresh.release();
      lock->active = c;
    }
    ++c->users;
  }
  if (fresh) fresh->Close(false);
  return c;
}

// One user (a block or the transaction) lets go of the connection and of
// its hold on the file; the last one leaves the connection to the pool.
void DetachConn(Conn* c) {
  FileLock* lock = c->file;
  bool last;
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    last = --c->users == 0;
    if (last && lock->active == c) lock->active = nullptr;
  }
  if (last) {
    // A connection nobody uses holds no view of its file.
    {
      std::lock_guard<std::mutex> guard(c->m);
      EndWalks(*c);
    }
    PoolOrClose(std::unique_ptr<Conn>(c));
  }
  ReleaseFile(lock);
}

// ---- The process's transaction ----

struct TransactionState {
  std::mutex m;
  bool active = false;
  std::vector<Conn*> files;  // in the order of their first write
  // Set when SQLite rolled back a file's part on its own (a full disk, an
  // I/O error): the transaction can then only be aborted.
  int lost = kOk;
};

TransactionState*& TxPtr() {
  static auto* tx = new TransactionState;
  return tx;
}
TransactionState& Tx() { return *TxPtr(); }

// Before a write: a file written first in the transaction begins its part
// of it (taking the file's write lock, waited for up to the busy timeout),
// and the transaction becomes a user of its connection and file.
int JoinTransaction(Conn& c) {
  TransactionState& t = Tx();
  {
    std::lock_guard<std::mutex> guard(t.m);
    if (!t.active) return kOk;
    if (t.lost) return t.lost;
    if (c.inTransaction) return kOk;
    c.inTransaction = true;
    c.redo.clear();
    t.files.push_back(&c);
  }
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    ++c.users;
    ++c.file->refs;  // a block holds the file, so the flock is there
  }
  int status = Exec(c.db, "BEGIN IMMEDIATE");
  // With the file's write lock held: a transaction a killed process left
  // half committed must be finished before anything is written on top.
  if (status == kOk && !(c.folder && FolderNeedsRecovery(*c.folder, true))) {
    PlacesAtBegin(c);
    return kOk;
  }
  if (status == kOk) {
    Exec(c.db, "ROLLBACK");
    status = kMustRecover;
  }
  {
    std::lock_guard<std::mutex> guard(t.m);
    for (auto it = t.files.begin(); it != t.files.end(); ++it)
      if (*it == &c) {
        t.files.erase(it);
        break;
      }
    c.inTransaction = false;
  }
  DetachConn(&c);  // a block still uses it
  return status;
}

// After a failed write: when the file's part of the transaction is gone
// (SQLite rolls a transaction back by itself on some errors), later writes
// would each commit on their own, so the transaction is marked lost.
int NoteFailedWrite(Conn& c, int status) {
  if (status == kOk || status == kConflict || status == kMustRecover) return status;
  TransactionState& t = Tx();
  std::lock_guard<std::mutex> guard(t.m);
  if (t.active && c.inTransaction && sqlite3_get_autocommit(c.db) && !t.lost)
    t.lost = status == kFileInUse || status == kRecordLocked ? kIoError : status;
  return status;
}

// Ends the transaction: commits every file's part as one (CommitTogether),
// or rolls them all back. A lost transaction is rolled back and End answers
// why it was lost.
int FinishTransaction(bool commit) {
  TransactionState& t = Tx();
  std::vector<Conn*> files;
  int status = kOk;
  {
    std::lock_guard<std::mutex> guard(t.m);
    if (!t.active) return kNoTransaction;
    t.active = false;
    files.swap(t.files);
    for (Conn* c : files) c->inTransaction = false;
    if (commit) status = t.lost;
    t.lost = kOk;
  }
  // A commit or rollback must not meet a walk's view.
  for (Conn* c : files) {
    std::lock_guard<std::mutex> guard(c->m);
    EndWalks(*c);
  }
  const bool committing = commit && status == kOk && !files.empty();
  if (committing) {
    status = CommitTogether(files);
  } else {
    for (Conn* c : files) {
      std::lock_guard<std::mutex> guard(c->m);
      if (!sqlite3_get_autocommit(c->db)) Exec(c->db, "ROLLBACK");
    }
  }
  for (Conn* c : files) {
    std::lock_guard<std::mutex> guard(c->m);
    PlacesAtEnd(*c, committing && status == kOk);
  }
  for (Conn* c : files) {
    // A large transaction's redo is not kept for the next one.
    if (c->redo.capacity() > (1u << 20)) std::vector<uint8_t>().swap(c->redo);
    c->redo.clear();
    DetachConn(c);
  }
  return status;
}

int BeginTransaction() {
  TransactionState& t = Tx();
  std::lock_guard<std::mutex> guard(t.m);
  if (t.active) return kTransactionActive;
  t.active = true;
  return kOk;
}

// ---- Position blocks ----

struct Handle {
  std::mutex m;
  bool open = false;
  uint32_t slot = 0;
  uint64_t serial = 0;
  Conn* c = nullptr;                // the file's connection, specification and statements
  std::vector<uint32_t> keyOffset;  // of each key in the key arrays below

  // Current record (Update, Delete, Get Position) with all its keys stored
  // (made from its bytes when first needed: most reads are never written
  // back) and its change counter when read.
  bool haveRecord = false;
  bool recKeysMade = false;
  int64_t version = 0;
  std::vector<uint8_t> record;  // its bytes
  std::vector<uint8_t> recKeys;
  std::vector<uint8_t> newKeys;
  // Physical position (Step).
  bool havePhysical = false;
  int64_t physRowid = 0;
  // Key path (Get Next/Previous): key value, place in its group, row id.
  bool haveLogical = false;
  int logKey = -1;
  int64_t logRowid = 0;
  int64_t logOrder = 0;
  uint8_t logVal[kMaxKeyLength] = {};
  uint8_t probe[kMaxKeyLength] = {};
  // Get Next/Previous in a row on one key (its walk slot) and how many: the
  // second begins a walk.
  int runSlot = -1;
  int run = 0;
  Walk walk;

  const FileSpec& Spec() const { return c->spec; }
  const KeyDef& Key(int k) const { return c->spec.keys[k]; }
  uint8_t* RecKey(int k) {
    if (!recKeysMade) {
      for (int n = 0; n < KeyCount(); ++n) EncodeFromRecord(Key(n), record.data(), recKeys.data() + keyOffset[n]);
      recKeysMade = true;
    }
    return recKeys.data() + keyOffset[k];
  }
  uint8_t* NewKey(int k) { return newKeys.data() + keyOffset[k]; }
  int KeyCount() const { return static_cast<int>(c->spec.keys.size()); }

  void Forget() { haveRecord = havePhysical = haveLogical = false; }

  // The connection goes to the pool (or is closed) when no other block nor
  // the transaction uses it, and the block's hold on the file is released.
  void Close();
};

using HandlePtr = std::shared_ptr<Handle>;

struct HandleTable {
  std::vector<HandlePtr> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextSerial = 1;
};

HandleTable& Table() {
  static auto* table = new HandleTable;
  return *table;
}

HandlePtr Lookup(const void* pos) {
  if (!pos) return nullptr;
  PosBlock pb;
  std::memcpy(&pb, pos, sizeof pb);
  if (pb.magic != kPosMagic) return nullptr;
  std::lock_guard<std::mutex> guard(GlobalMutex());
  HandleTable& t = Table();
  if (pb.slot >= t.slots.size() || !t.slots[pb.slot] || t.slots[pb.slot]->serial != pb.serial)
    return nullptr;
  return t.slots[pb.slot];
}

void Register(const HandlePtr& h, void* pos) {
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    HandleTable& t = Table();
    if (t.freeSlots.empty()) {
      h->slot = static_cast<uint32_t>(t.slots.size());
      t.slots.push_back(h);
    } else {
      h->slot = t.freeSlots.back();
      t.freeSlots.pop_back();
      t.slots[h->slot] = h;
    }
    h->serial = t.nextSerial++;
  }
  PosBlock pb{kPosMagic, h->slot, h->serial};
  std::memset(pos, 0, kPositionBlockSize);
  std::memcpy(pos, &pb, sizeof pb);
}

void Unregister(Handle& h) {
  std::lock_guard<std::mutex> guard(GlobalMutex());
  HandleTable& t = Table();
  if (h.slot < t.slots.size() && t.slots[h.slot].get() == &h) {
    t.slots[h.slot].reset();
    t.freeSlots.push_back(h.slot);
  }
}

void CloseHandle(const HandlePtr& h, void* pos) {
  std::lock_guard<std::mutex> lock(h->m);
  if (h->open) h->Close();
  Unregister(*h);
  if (pos) std::memset(pos, 0, sizeof(PosBlock));
}

// ---- Statements ----

sqlite3_stmt* Prepare(Handle& h, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(h.c->db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return nullptr;
  }
  return st;
}

// A key's place in its group: its column for a key with duplicates; a
// unique key's group is one record.
std::string OrderOf(const Handle& h, int key) { return h.Key(key).duplicates ? Tag("o", key) : "0"; }

// The record's place in every key's group, as columns.
std::string EveryOrder(const Handle& h) {
  std::string cols;
  // Appended piece by piece: GCC 12 at -O3 takes a literal put in front of
  // a temporary string for an overlapping copy (-Wrestrict).
  for (int k = 0; k < h.KeyCount(); ++k) {
    cols += ',';
    cols += OrderOf(h, k);
  }
  return cols;
}

// Columns of a key query: id, key, place, then (unless key-only) the
// change counter and the record.
enum { kcId, kcKey, kcOrder, kcVersion, kcRecord };
// Columns of the Step and Direct queries, then the place in each key's group.
enum { fcId, fcRecord, fcVersion, fcOrders };

// Key numbers and kinds are ours; no caller data enters SQL text. The order
// of a key with duplicates is key value, place in the group, row id; of a
// unique key value and row id.
sqlite3_stmt* KeyStmt(Handle& h, int key, KeyQuery q, bool keyOnly) {
  sqlite3_stmt*& slot = h.c->keyStmts[(key * kKeyQueryCount + q) * 2 + (keyOnly ? 1 : 0)];
  if (slot) return slot;
  const bool dups = h.Key(key).duplicates;
  const std::string k = Tag("k", key), o = OrderOf(h, key);
  const std::string order = dups ? k + "," + o + ",id" : k + ",id";
  const std::string orderDown = dups ? k + " DESC," + o + " DESC,id DESC" : k + " DESC,id DESC";
  const std::string up = " ORDER BY " + order + " LIMIT 1";
  const std::string down = " ORDER BY " + orderDown + " LIMIT 1";
  // ?1 the key value, ?2 the place, ?3 the row id.
  const std::string after = dups ? "(" + order + ")>(?1,?2,?3)" : "(" + order + ")>(?1,?3)";
  const std::string before = dups ? "(" + order + ")<(?1,?2,?3)" : "(" + order + ")<(?1,?3)";
  std::string sql = "SELECT id," + k + "," + o + (keyOnly ? "" : ",v,d") + " FROM r";
  if (q == kqDeletePrefix) sql = "DELETE FROM r WHERE " + k + ">=?1 AND " + k + "<?2";
  if (q == kqDeletePrefixToEnd) sql = "DELETE FROM r WHERE " + k + ">=?1";
  // Read from the key's index alone.
  if (q == kqPrefixIds) sql = "SELECT id FROM r WHERE " + k + ">=?1 AND " + k + "<?2";
  if (q == kqPrefixIdsToEnd) sql = "SELECT id FROM r WHERE " + k + ">=?1";
  switch (q) {
    case kqEqual: sql += " WHERE " + k + "=?1" + up; break;
    case kqGreater: sql += " WHERE " + k + ">?1" + up; break;
    case kqGreaterOrEqual: sql += " WHERE " + k + ">=?1" + up; break;
    case kqLess: sql += " WHERE " + k + "<?1" + down; break;
    case kqLessOrEqual: sql += " WHERE " + k + "<=?1" + down; break;
    case kqFirst: sql += up; break;
    case kqLast: sql += down; break;
    case kqNext: sql += " WHERE " + after + up; break;
    case kqPrevious: sql += " WHERE " + before + down; break;
    // ?1 the prefix, ?2 the first value after every key that begins with it.
    case kqPrefix: sql += " WHERE " + k + ">=?1 AND " + k + "<?2 ORDER BY " + order; break;
    case kqPrefixToEnd: sql += " WHERE " + k + ">=?1 ORDER BY " + order; break;
    default: break;
  }
  slot = Prepare(h, sql);
  return slot;
}

sqlite3_stmt* FileStmt(Handle& h, FileQuery q) {
  sqlite3_stmt*& slot = h.c->fileStmts[q];
  if (slot) return slot;
  const std::string cols = "SELECT id,d,v" + EveryOrder(h) + " FROM r";
  std::string sql;
  switch (q) {
    case kfInsert: sql = InsertSql(h.Spec(), false); break;
    case kfInsertPlaced: sql = InsertSql(h.Spec(), false, h.KeyCount() + 2); break;
    case kfDelete: sql = "DELETE FROM r WHERE id=?1 AND v=?2"; break;
    case kfStepFirst: sql = cols + " ORDER BY id LIMIT 1"; break;
    case kfStepLast: sql = cols + " ORDER BY id DESC LIMIT 1"; break;
    case kfStepNext: sql = cols + " WHERE id>?1 ORDER BY id LIMIT 1"; break;
    case kfStepPrevious: sql = cols + " WHERE id<?1 ORDER BY id DESC LIMIT 1"; break;
    case kfDirect: sql = cols + " WHERE id=?1"; break;
    case kfCount: sql = "SELECT count(*) FROM r"; break;
    default: break;
  }
  slot = Prepare(h, sql);
  return slot;
}

// An update writes the record only when it is still as it was read (its
// change counter), and sets the keys that change.
// `placed`: the record's new places are the parameter after the change
// counter.
sqlite3_stmt* UpdateStmt(Handle& h, const std::string& changed, bool placed) {
  const bool none = changed.find('1') == std::string::npos;
  if (none && h.c->updateSame) return h.c->updateSame;
  const std::string name = placed ? changed + 'p' : changed;
  if (!none) {
    auto it = h.c->updates.find(name);
    if (it != h.c->updates.end()) return it->second;
  }
  sqlite3_stmt* st = Prepare(h, UpdateSql(h.Spec(), changed, true, placed ? h.KeyCount() + 4 : 0));
  if (st) (none ? h.c->updateSame : h.c->updates[name]) = st;
  return st;
}

// ---- Walks ----
//
// A walk in key order is a query per Get Next (a seek past the current
// key value, place and row id), which costs several times the row it
// reads. So the second Get Next or Previous in a row on one key leaves its
// query stepping, and the next ones take its following rows, as long as
// nothing can have changed the file since it began: any write through the
// connection first ends every walk on it, and a commit by any other
// connection (another process, or this one's whole-file work and
// recovery) changes the file's wal-index header, which is compared before
// each operation. A stepping query holds its view of the file (and keeps
// a checkpoint from passing it), so a walk also ends with any other
// operation of its block, at its end, and when the block closes; it never
// outlives a change it has not seen.

// The wal-index header (the first 48 bytes of the -shm file, kept twice;
// every commit rewrites it, copy two first, and counts itself in it), read
// through SQLite's own mapping of it as SQLite reads it: copy one, a
// barrier, copy two, equal or torn. Checking PRAGMA data_version instead would cost more than
// the row a walk reads, and it cannot see past the view a stepping query
// holds. false when the header cannot be read in one piece.
bool ReadWalStamp(Conn& c, uint8_t* out) {
  if (!c.walIndex) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
        f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
      return false;
    volatile void* region = nullptr;
    if (f->pMethods->xShmMap(f, 0, 32768, 0, &region) != SQLITE_OK || !region) return false;
    c.walIndex = static_cast<const volatile uint8_t*>(region);
  }
  uint8_t second[kWalStampBytes];
  for (int i = 0; i < kWalStampBytes; ++i) out[i] = c.walIndex[i];
  std::atomic_thread_fence(std::memory_order_seq_cst);
  for (int i = 0; i < kWalStampBytes; ++i) second[i] = c.walIndex[kWalStampBytes + i];
  return std::memcmp(out, second, kWalStampBytes) == 0;
}

void EndWalk(Conn& c, Walk& w) {
  if (!w.st) return;
  sqlite3_reset(w.st);
  c.idleWalks[static_cast<size_t>(w.slot)].push_back(w.st);
  w.st = nullptr;
  for (auto it = c.walks.begin(); it != c.walks.end(); ++it)
    if (*it == &w) {
      c.walks.erase(it);
      break;
    }
}

// Before a write through the connection, when the file changed and when
// no block uses the connection any more: the view goes.
void EndWalks(Conn& c) {
  while (!c.walks.empty()) EndWalk(c, *c.walks.back());
  if (c.viewHeld) sqlite3_reset(c.viewHold);
  c.viewHeld = false;
}

bool HoldsView(const Conn& c) { return c.viewHeld || !c.walks.empty(); }

// Before every operation on the connection: the view it holds must still
// be the file as it is.
void CheckWalks(Conn& c) {
  if (!HoldsView(c)) return;
  uint8_t now[kWalStampBytes];
  if (!ReadWalStamp(c, now) || std::memcmp(now, c.walStamp, kWalStampBytes) != 0) EndWalks(c);
}

// Before a read: the connection takes a view of the file that the
// following reads share until the file changes (nothing when it cannot).
void HoldView(Conn& c) {
  if (HoldsView(c) || !ReadWalStamp(c, c.walStamp)) return;
  if (!c.viewHold && sqlite3_prepare_v3(c.db, "SELECT 1 FROM meta", -1, SQLITE_PREPARE_PERSISTENT, &c.viewHold,
                                        nullptr) != SQLITE_OK) {
    sqlite3_finalize(c.viewHold);
    c.viewHold = nullptr;
    return;
  }
  if (sqlite3_step(c.viewHold) == SQLITE_ROW)
    c.viewHeld = true;
  else
    sqlite3_reset(c.viewHold);
}

// ---- Places ----
//
// A record goes to the end of the group of each key with duplicates: its
// place (column o<key>) is above every other of the group. Found by the
// write itself, that is an index seek per such key, which makes an insert
// half as costly again. In a transaction the connection instead gives each
// record the next of its own numbers above every place in the file: the
// highest place is read once (an index scan per key, under the write lock)
// and then known for as long as nobody else commits to the file. The
// wal-index header counts the commits (SQLite adds one per commit), so the
// count must be the one seen last, plus one for a commit of the
// connection's own since; anything else (another process, whole-file work,
// recovery, a count that cannot be read) and the highest place is read
// again. Writes outside a transaction still find the end of each group;
// the count around them keeps the number known. Places given this way are
// ordinary places: files, records and other writers are as before.

// The wal-index header's commit count: its third 32-bit word, in the
// machine's byte order.
constexpr size_t kCommitCountAt = 8;
bool ReadCommitCount(Conn& c, uint32_t& out) {
  uint8_t stamp[kWalStampBytes];
  if (!ReadWalStamp(c, stamp)) return false;
  std::memcpy(&out, stamp + kCommitCountAt, sizeof out);
  return true;
}

bool HasDuplicates(const Conn& c) {
  for (const KeyDef& k : c.spec.keys)
    if (k.duplicates) return true;
  return false;
}

// Whether the connection's highest place still holds at commit count n.
bool PlaceHolds(const Conn& c, uint32_t n) { return c.placeKnown && n == c.placeCount + (c.placeCommitted ? 1u : 0u); }

// The file's part of the transaction began: the write lock is held.
void PlacesAtBegin(Conn& c) {
  if (!HasDuplicates(c)) return;
  uint32_t n = 0;
  c.placeCounted = ReadCommitCount(c, n);
  if (!c.placeCounted || !PlaceHolds(c, n)) c.placeKnown = false;
  c.placeCount = n;
  c.placeCommitted = false;
}

// The file's part of the transaction ended.
void PlacesAtEnd(Conn& c, bool committed) {
  if (!c.placeCounted) c.placeKnown = false;
  c.placeCommitted = committed;
  c.placeCounted = false;
}

// The highest place of every key with duplicates.
int HighestPlace(Conn& c, int64_t& out) {
  out = 0;
  for (size_t k = 0; k < c.spec.keys.size(); ++k) {
    if (!c.spec.keys[k].duplicates) continue;
    const long n = static_cast<long>(k);
    const std::string sql = Tag("SELECT max(o", n) + ") FROM r";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) out = std::max<int64_t>(out, sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  }
  return kOk;
}

// A place above every place in the file, for a record written in the
// transaction.
int NextPlace(Conn& c, int64_t& out) {
  if (!c.placeKnown) {
    if (int s = HighestPlace(c, c.place)) return s;
    c.placeKnown = true;
  }
  out = ++c.place;
  return kOk;
}

// Around a write outside a transaction (which finds the end of its groups
// itself, at most one above the highest place): the commit count before
// it, and after it whether the only commit meanwhile was the write's own.
struct PlacesAround {
  Conn& c;
  bool watch = false;
  bool holds = false;
  uint32_t before = 0;
  int64_t changes = 0;
  explicit PlacesAround(Conn& conn) : c(conn) {
    watch = !c.inTransaction && HasDuplicates(c);
    if (!watch) return;
    holds = c.placeKnown && ReadCommitCount(c, before) && PlaceHolds(c, before);
    changes = sqlite3_total_changes64(c.db);
  }
  ~PlacesAround() {
    if (!watch || c.inTransaction) return;  // one that joined the transaction is counted there
    const bool wrote = sqlite3_total_changes64(c.db) != changes;
    uint32_t after = 0;
    if (!holds || !ReadCommitCount(c, after) || (after != before && !(wrote && after == before + 1))) {
      c.placeKnown = false;
      return;
    }
    c.placeCount = before;
    c.placeCommitted = after != before;
    if (c.placeCommitted) ++c.place;
  }
};

// A stepping query for the walk slot, its position bound; null when none
// can be had (the caller seeks).
sqlite3_stmt* BeginWalk(Handle& h, int slot) {
  Conn& c = *h.c;
  if (!HoldsView(c) && !ReadWalStamp(c, c.walStamp)) return nullptr;
  if (c.idleWalks.size() < c.spec.keys.size() * 2) c.idleWalks.resize(c.spec.keys.size() * 2);
  auto& idle = c.idleWalks[static_cast<size_t>(slot)];
  sqlite3_stmt* st = nullptr;
  if (!idle.empty()) {
    st = idle.back();
    idle.pop_back();
  } else {
    const int key = slot / 2;
    const bool back = slot % 2 != 0;
    const bool dups = h.Key(key).duplicates;
    const std::string k = Tag("k", key), o = OrderOf(h, key);
    const std::string order = dups ? k + "," + o + ",id" : k + ",id";
    const std::string sql = "SELECT id," + k + "," + o + ",v,d FROM r WHERE (" + order + ")" + (back ? "<" : ">") +
                            (dups ? "(?1,?2,?3)" : "(?1,?3)") + " ORDER BY " +
                            (back ? (dups ? k + " DESC," + o + " DESC,id DESC" : k + " DESC,id DESC") : order);
    st = Prepare(h, sql);
    if (!st) return nullptr;
  }
  sqlite3_bind_blob(st, 1, h.logVal, h.Key(h.logKey).length, SQLITE_TRANSIENT);
  if (h.Key(h.logKey).duplicates) sqlite3_bind_int64(st, 2, h.logOrder);
  sqlite3_bind_int64(st, 3, h.logRowid);
  h.walk.st = st;
  h.walk.slot = slot;
  c.walks.push_back(&h.walk);
  return st;
}

void Handle::Close() {
  open = false;
  if (c) {
    {
      std::lock_guard<std::mutex> guard(c->m);
      EndWalk(*c, walk);
    }
    DetachConn(c);
  }
  c = nullptr;
}

// ---- Buffers and currency ----

uint32_t Capacity(const void* data, const uint32_t* dataLen) { return data && dataLen ? *dataLen : 0; }

int CopyOut(const void* src, uint32_t n, void* data, uint32_t* dataLen) {
  const uint32_t m = n < Capacity(data, dataLen) ? n : Capacity(data, dataLen);
  if (m) std::memcpy(data, src, m);
  if (dataLen) *dataLen = m;
  return m < n ? kDataBufferTooShort : kOk;
}

void NoData(uint32_t* dataLen) {
  if (dataLen) *dataLen = 0;
}

// Sets the key path to a key's value (stored form), place and row id.
void SetLogical(Handle& h, int key, const uint8_t* stored, int64_t order, int64_t rowid) {
  h.haveLogical = true;
  h.logKey = key;
  h.logOrder = order;
  h.logRowid = rowid;
  std::memcpy(h.logVal, stored, h.Key(key).length);
}

// Makes a record read from the file current: all its keys, its change
// counter and the physical position; the key path is the caller's to set.
void SetCurrent(Handle& h, int64_t rowid, const uint8_t* record, int n, int64_t version) {
  h.record.assign(record, record + n);
  h.recKeysMade = false;
  h.haveRecord = h.havePhysical = true;
  h.version = version;
  h.physRowid = rowid;
  h.haveLogical = false;
}

// A stored record: at least the fixed part; anything else is damage.
bool RecordSound(const Handle& h, const void* d, int n) {
  return d && n >= h.Spec().recordLength && (h.Spec().variable || n == h.Spec().recordLength);
}

// ---- Operations ----

int GetByKey(Handle& h, KeyQuery q, bool keyOnly, void* data, uint32_t* dataLen, void* keyBuf,
             int keyNum) {
  if (keyNum < 0 || keyNum >= h.KeyCount()) {
    NoData(dataLen);
    return kInvalidKeyNumber;
  }
  const KeyDef& key = h.Key(keyNum);
  if (q == kqNext || q == kqPrevious) {
    if (!h.haveLogical) {
      NoData(dataLen);
      return kInvalidPositioning;
    }
    if (h.logKey != keyNum) {
      NoData(dataLen);
      return kDifferentKeyNumber;
    }
  }
  const bool probe = q == kqEqual || (q >= kqGreater && q <= kqLessOrEqual);
  if (probe && !keyBuf) {
    NoData(dataLen);
    return kInvalidRecordLength;
  }
  // The walk under way goes on from the record it answered last; the
  // second Get Next or Previous in a row on the key begins one.
  sqlite3_stmt* st = nullptr;
  if ((q == kqNext || q == kqPrevious) && !keyOnly) {
    const int slot = keyNum * 2 + (q == kqPrevious ? 1 : 0);
    if (h.walk.st && h.walk.slot == slot && h.walk.lastRowid == h.logRowid) {
      st = h.walk.st;
    } else {
      EndWalk(*h.c, h.walk);
      if (h.runSlot == slot && h.run > 0) st = BeginWalk(h, slot);
    }
    if (h.runSlot != slot) h.run = 0;
    h.runSlot = slot;
    ++h.run;
  }
  const bool walking = st != nullptr;
  if (!st) st = KeyStmt(h, keyNum, q, keyOnly);
  if (!st) {
    NoData(dataLen);
    return kIoError;
  }
  if (probe) {
    EncodeFromKeyBuffer(key, static_cast<const uint8_t*>(keyBuf), h.probe);
    sqlite3_bind_blob(st, 1, h.probe, key.length, SQLITE_STATIC);
  } else if (!walking && (q == kqNext || q == kqPrevious)) {
    sqlite3_bind_blob(st, 1, h.logVal, key.length, SQLITE_STATIC);
    if (key.duplicates) sqlite3_bind_int64(st, 2, h.logOrder);
    sqlite3_bind_int64(st, 3, h.logRowid);
  }
  const int rc = sqlite3_step(st);
  int status = kOk;
  if (rc == SQLITE_ROW) {
    const int64_t rowid = sqlite3_column_int64(st, kcId);
    const int64_t order = sqlite3_column_int64(st, kcOrder);
    const auto* stored = static_cast<const uint8_t*>(sqlite3_column_blob(st, kcKey));
    if (!stored || sqlite3_column_bytes(st, kcKey) != key.length) {
      status = kIoError;
    } else if (keyOnly) {
      h.haveRecord = h.havePhysical = false;
      SetLogical(h, keyNum, stored, order, rowid);
      if (keyBuf) DecodeKey(key, h.logVal, static_cast<uint8_t*>(keyBuf));
      NoData(dataLen);
    } else {
      const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(st, kcRecord));
      const int n = sqlite3_column_bytes(st, kcRecord);
      if (!RecordSound(h, d, n)) {
        status = kIoError;
      } else {
        SetCurrent(h, rowid, d, n, sqlite3_column_int64(st, kcVersion));
        SetLogical(h, keyNum, stored, order, rowid);
        status = CopyOut(d, static_cast<uint32_t>(n), data, dataLen);
        if (keyBuf) ExtractKey(key, d, static_cast<uint8_t*>(keyBuf));
      }
    }
    if (status == kIoError) NoData(dataLen);
  } else {
    NoData(dataLen);
    if (rc == SQLITE_DONE) {
      status = q == kqEqual ? kKeyNotFound : kEndOfFile;
      if (probe) h.Forget();
    } else {
      status = MapSqlite(rc);
    }
  }
  if (!walking)
    sqlite3_reset(st);
  else if (rc == SQLITE_ROW && (status == kOk || status == kDataBufferTooShort))
    h.walk.lastRowid = h.logRowid;
  else
    EndWalk(*h.c, h.walk);
  return status;
}

// Every record whose key begins with the key's first prefixLength bytes
// (every record for 0), read by one statement (so in one view of the file),
// each handed to `each`; the last one handed becomes current.
// The query of the records whose key begins with the key's first
// prefixLength bytes (`bounded`, or the one to the end of the file for a
// prefix of 0xFF bytes), bound; a status when the prefix is not one.
int PrefixQuery(Handle& h, int keyNum, const void* keyBuf, int prefixLength, KeyQuery bounded, KeyQuery toEnd,
                sqlite3_stmt*& st) {
  if (keyNum < 0 || keyNum >= h.KeyCount()) return kInvalidKeyNumber;
  const KeyDef& key = h.Key(keyNum);
  int whole = 0;
  for (const Segment& seg : key.segments)
    if (whole < prefixLength) whole += seg.length;
  // The stored form orders a segment only as a whole.
  if (!keyBuf || whole != prefixLength) return kInvalidKeyLength;
  EncodeFromKeyBuffer(key, static_cast<const uint8_t*>(keyBuf), h.probe);
  // The first value after the prefix's keys: the prefix without its trailing
  // 0xFF bytes, its last byte raised by one; none when it is all 0xFF.
  uint8_t after[kMaxKeyLength];
  int afterLength = prefixLength;
  std::memcpy(after, h.probe, static_cast<size_t>(prefixLength));
  while (afterLength > 0 && after[afterLength - 1] == 0xFF) --afterLength;
  if (afterLength > 0) ++after[afterLength - 1];
  st = KeyStmt(h, keyNum, afterLength > 0 ? bounded : toEnd, false);
  if (!st) return kIoError;
  sqlite3_bind_blob(st, 1, h.probe, prefixLength, SQLITE_STATIC);
  if (afterLength > 0) sqlite3_bind_blob(st, 2, after, afterLength, SQLITE_TRANSIENT);
  return kOk;
}

int ReadPrefix(Handle& h, int keyNum, void* keyBuf, int prefixLength, RecMgrRecordFn each, void* ctx) {
  sqlite3_stmt* st = nullptr;
  if (int s = PrefixQuery(h, keyNum, keyBuf, prefixLength, kqPrefix, kqPrefixToEnd, st)) return s;
  if (!each) {
    sqlite3_reset(st);
    return kInvalidKeyLength;
  }
  const KeyDef& key = h.Key(keyNum);
  int status = kOk;
  bool any = false;
  int64_t rowid = 0, order = 0, version = 0;
  std::vector<uint8_t> last, lastKey(key.length);
  int rc;
  while (status == kOk && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* stored = static_cast<const uint8_t*>(sqlite3_column_blob(st, kcKey));
    const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(st, kcRecord));
    const int n = sqlite3_column_bytes(st, kcRecord);
    if (!stored || sqlite3_column_bytes(st, kcKey) != key.length || !RecordSound(h, d, n)) {
      status = kIoError;
      break;
    }
    any = true;
    rowid = sqlite3_column_int64(st, kcId);
    order = sqlite3_column_int64(st, kcOrder);
    version = sqlite3_column_int64(st, kcVersion);
    last.assign(d, d + n);
    std::memcpy(lastKey.data(), stored, key.length);
    status = each(ctx, d, static_cast<uint32_t>(n));
  }
  if (status == kOk && rc != SQLITE_DONE) status = MapSqlite(rc);
  sqlite3_reset(st);
  if (any) {
    SetCurrent(h, rowid, last.data(), static_cast<int>(last.size()), version);
    SetLogical(h, keyNum, lastKey.data(), order, rowid);
    ExtractKey(key, last.data(), static_cast<uint8_t*>(keyBuf));
  } else {
    h.Forget();
    if (status == kOk) status = kKeyNotFound;
  }
  return status;
}

// Every record whose key begins with the prefix, deleted by one statement.
// In a transaction each deleted row id goes into its redo: they are read
// first from the key's index, under the transaction's write lock, so the
// delete takes exactly those (a DELETE ... RETURNING would cost the delete
// half as much again: SQLite collects what it returns in a table of its own).
int DeletePrefix(Handle& h, int keyNum, void* keyBuf, int prefixLength, uint32_t* count) {
  if (count) *count = 0;
  PlacesAround places(*h.c);
  sqlite3_stmt* st = nullptr;
  if (int s = PrefixQuery(h, keyNum, keyBuf, prefixLength, kqDeletePrefix, kqDeletePrefixToEnd, st)) return s;
  if (int s = JoinTransaction(*h.c)) {
    sqlite3_reset(st);
    return s;
  }
  int rc = SQLITE_DONE;
  const size_t redoBefore = h.c->redo.size();
  if (h.c->inTransaction) {
    sqlite3_stmt* ids = nullptr;
    if (int s = PrefixQuery(h, keyNum, keyBuf, prefixLength, kqPrefixIds, kqPrefixIdsToEnd, ids)) {
      sqlite3_reset(st);
      return s;
    }
    while ((rc = sqlite3_step(ids)) == SQLITE_ROW)
      AppendRedo(*h.c, kRedoDelete, sqlite3_column_int64(ids, 0), nullptr, 0);
    sqlite3_reset(ids);
  }
  if (rc == SQLITE_DONE) rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    // Nothing was deleted: the redo holds none of it.
    if (h.c->inTransaction) h.c->redo.resize(redoBefore);
    return MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  }
  h.Forget();
  if (count) *count = static_cast<uint32_t>(sqlite3_changes(h.c->db));
  return kOk;
}

// Step operations and Get Direct: a record by row id.
int GetByRowid(Handle& h, FileQuery q, int64_t rowid, int keyNum, void* data, uint32_t* dataLen,
               void* keyBuf) {
  sqlite3_stmt* st = FileStmt(h, q);
  if (!st) {
    NoData(dataLen);
    return kIoError;
  }
  if (q == kfStepNext || q == kfStepPrevious || q == kfDirect) sqlite3_bind_int64(st, 1, rowid);
  const int rc = sqlite3_step(st);
  int status;
  if (rc == SQLITE_ROW) {
    const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(st, fcRecord));
    const int n = sqlite3_column_bytes(st, fcRecord);
    if (!RecordSound(h, d, n)) {
      NoData(dataLen);
      status = kIoError;
    } else {
      const int64_t id = sqlite3_column_int64(st, fcId);
      SetCurrent(h, id, d, n, sqlite3_column_int64(st, fcVersion));
      if (keyNum >= 0) SetLogical(h, keyNum, h.RecKey(keyNum), sqlite3_column_int64(st, fcOrders + keyNum), id);
      status = CopyOut(d, static_cast<uint32_t>(n), data, dataLen);
      if (keyNum >= 0 && keyBuf) ExtractKey(h.Key(keyNum), d, static_cast<uint8_t*>(keyBuf));
    }
  } else {
    NoData(dataLen);
    status = rc == SQLITE_DONE ? (q == kfDirect ? kInvalidRecordAddress : kEndOfFile) : MapSqlite(rc);
  }
  sqlite3_reset(st);
  return status;
}

// The record the caller passed: its stored length, or a status.
int RecordLength(const Handle& h, const void* data, const uint32_t* dataLen, uint32_t& length) {
  const uint32_t n = Capacity(data, dataLen);
  if (n < h.Spec().recordLength) return kDataBufferTooShort;
  length = h.Spec().variable ? n : h.Spec().recordLength;
  return kOk;
}

void BindKeys(Handle& h, sqlite3_stmt* st) {
  for (int k = 0; k < h.KeyCount(); ++k)
    sqlite3_bind_blob(st, k + 2, h.NewKey(k), h.Key(k).length, SQLITE_STATIC);
}

// The record's place in a key's group, read back after a write: 0 for a
// unique key, or when the record is gone again.
int64_t ReadOrder(Handle& h, int64_t rowid, int key) {
  if (!h.Key(key).duplicates) return 0;
  sqlite3_stmt* st = FileStmt(h, kfDirect);
  if (!st) return 0;
  sqlite3_bind_int64(st, 1, rowid);
  const int64_t order = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, fcOrders + key) : 0;
  sqlite3_reset(st);
  return order;
}

// Makes the record just written current, its key path on keyNum; `place`:
// its place in the key's group when the write gave it one (else read back).
void SetWritten(Handle& h, int64_t rowid, const uint8_t* record, uint32_t length, int64_t version, int keyNum,
                void* keyBuf, int64_t place = -1) {
  h.recKeys.swap(h.newKeys);
  h.recKeysMade = true;
  h.record.assign(record, record + length);
  h.haveRecord = h.havePhysical = true;
  h.version = version;
  h.physRowid = rowid;
  const int64_t order = place >= 0 && h.Key(keyNum).duplicates ? place : ReadOrder(h, rowid, keyNum);
  SetLogical(h, keyNum, h.RecKey(keyNum), order, rowid);
  if (keyBuf) DecodeKey(h.Key(keyNum), h.logVal, static_cast<uint8_t*>(keyBuf));
}

// Runs an Insert or an Update statement (bound but for the record).
int RunWrite(sqlite3_stmt* st, const uint8_t* record, uint32_t length) {
  sqlite3_bind_blob(st, 1, record, static_cast<int>(length), SQLITE_STATIC);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE ? kOk : MapSqlite(rc) ? MapSqlite(rc) : kIoError;
}

int Insert(Handle& h, const void* data, const uint32_t* dataLen, void* keyBuf, int keyNum) {
  if (keyNum < 0 || keyNum >= h.KeyCount()) return kInvalidKeyNumber;
  uint32_t length = 0;
  if (int s = RecordLength(h, data, dataLen, length)) return s;
  const auto* record = static_cast<const uint8_t*>(data);
  for (int k = 0; k < h.KeyCount(); ++k) EncodeFromRecord(h.Key(k), record, h.NewKey(k));
  if (int s = JoinTransaction(*h.c)) return s;
  const bool placed = h.c->inTransaction && HasDuplicates(*h.c);
  sqlite3_stmt* st = FileStmt(h, placed ? kfInsertPlaced : kfInsert);
  if (!st) return kIoError;
  int64_t place = -1;
  if (placed) {
    if (int s = NextPlace(*h.c, place)) return s;
    sqlite3_bind_int64(st, h.KeyCount() + 2, place);
  }
  BindKeys(h, st);
  if (int s = RunWrite(st, record, length)) return s;
  const int64_t rowid = sqlite3_last_insert_rowid(h.c->db);
  if (h.c->inTransaction) AppendRedo(*h.c, kRedoInsert, rowid, record, length);
  SetWritten(h, rowid, record, length, 0, keyNum, keyBuf, place);
  return kOk;
}

// Whether the current record is still stored as this block read it.
int CheckUnchanged(Handle& h) {
  sqlite3_stmt* st = FileStmt(h, kfDirect);
  if (!st) return kIoError;
  sqlite3_bind_int64(st, 1, h.physRowid);
  const int rc = sqlite3_step(st);
  const bool same = rc == SQLITE_ROW && sqlite3_column_int64(st, fcVersion) == h.version;
  sqlite3_reset(st);
  return same ? kOk : rc == SQLITE_ROW || rc == SQLITE_DONE ? kConflict : MapSqlite(rc);
}

int Update(Handle& h, const void* data, const uint32_t* dataLen, void* keyBuf, int keyNum) {
  if (keyNum < 0 || keyNum >= h.KeyCount()) return kInvalidKeyNumber;
  if (!h.haveRecord) return kInvalidPositioning;
  uint32_t length = 0;
  if (int s = RecordLength(h, data, dataLen, length)) return s;
  const auto* record = static_cast<const uint8_t*>(data);
  std::string changed(h.KeyCount(), '0');
  for (int k = 0; k < h.KeyCount(); ++k) {
    EncodeFromRecord(h.Key(k), record, h.NewKey(k));
    if (std::memcmp(h.NewKey(k), h.RecKey(k), h.Key(k).length) != 0) {
      if (!h.Key(k).modifiable) return kKeyNotModifiable;
      changed[k] = '1';
    }
  }
  // The same bytes again: nothing to write once the record is known to be
  // as it was read (a write would only move the change counter).
  if (length == h.record.size() && std::memcmp(record, h.record.data(), length) == 0) {
    if (int s = CheckUnchanged(h)) return s;
    SetWritten(h, h.physRowid, record, length, h.version, keyNum, keyBuf);
    return kOk;
  }
  if (int s = JoinTransaction(*h.c)) return s;
  // A key with duplicates that changes takes the record to the end of its
  // new group.
  bool moves = false;
  for (int k = 0; k < h.KeyCount(); ++k) moves = moves || (changed[k] == '1' && h.Key(k).duplicates);
  const bool placed = moves && h.c->inTransaction;
  sqlite3_stmt* st = UpdateStmt(h, changed, placed);
  if (!st) return kIoError;
  int64_t place = -1;
  if (placed) {
    if (int s = NextPlace(*h.c, place)) return s;
    sqlite3_bind_int64(st, h.KeyCount() + 4, place);
  }
  BindKeys(h, st);
  sqlite3_bind_int64(st, h.KeyCount() + 2, h.physRowid);
  sqlite3_bind_int64(st, h.KeyCount() + 3, h.version);
  if (int s = RunWrite(st, record, length)) return s;
  if (sqlite3_changes(h.c->db) == 0) return kConflict;
  if (h.c->inTransaction) AppendRedo(*h.c, kRedoUpdate, h.physRowid, record, length);
  // A key that did not change keeps its place: read back.
  SetWritten(h, h.physRowid, record, length, h.version + 1, keyNum, keyBuf,
             placed && changed[keyNum] == '1' ? place : -1);
  return kOk;
}

int Delete(Handle& h) {
  if (!h.haveRecord) return kInvalidPositioning;
  sqlite3_stmt* st = FileStmt(h, kfDelete);
  if (!st) return kIoError;
  if (int s = JoinTransaction(*h.c)) return s;
  sqlite3_bind_int64(st, 1, h.physRowid);
  sqlite3_bind_int64(st, 2, h.version);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return MapSqlite(rc);
  if (sqlite3_changes(h.c->db) == 0) return kConflict;
  if (h.c->inTransaction) AppendRedo(*h.c, kRedoDelete, h.physRowid, nullptr, 0);
  h.haveRecord = false;  // Next, Previous and Step go on from where it stood
  return kOk;
}

int Stat(Handle& h, void* data, uint32_t* dataLen, void* keyBuf) {
  sqlite3_stmt* st = FileStmt(h, kfCount);
  if (!st) {
    NoData(dataLen);
    return kIoError;
  }
  const int rc = sqlite3_step(st);
  const int64_t count = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_reset(st);
  if (rc != SQLITE_ROW) {
    NoData(dataLen);
    return MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  }
  std::vector<uint8_t> answer = h.Spec().raw;
  const uint32_t c = count > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(count);
  for (int i = 0; i < 4; ++i) answer[6 + i] = static_cast<uint8_t>(c >> (8 * i));
  if (keyBuf) *static_cast<char*>(keyBuf) = 0;  // no extension file
  return CopyOut(answer.data(), static_cast<uint32_t>(answer.size()), data, dataLen);
}

int GetPosition(Handle& h, void* data, uint32_t* dataLen) {
  if (!h.haveRecord) {
    NoData(dataLen);
    return kInvalidPositioning;
  }
  if (h.physRowid < 0 || h.physRowid > 0xFFFFFFFF) {
    NoData(dataLen);
    return kIoError;
  }
  const uint32_t p = static_cast<uint32_t>(h.physRowid);
  const uint8_t bytes[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                            static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)};
  return CopyOut(bytes, 4, data, dataLen);
}

int GetDirect(Handle& h, void* data, uint32_t* dataLen, void* keyBuf, int keyNum) {
  if (keyNum < 0 || keyNum >= h.KeyCount()) {
    NoData(dataLen);
    return kInvalidKeyNumber;
  }
  if (Capacity(data, dataLen) < 4) {
    NoData(dataLen);
    return kDataBufferTooShort;
  }
  const auto* b = static_cast<const uint8_t*>(data);
  const uint32_t p = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return GetByRowid(h, kfDirect, p, keyNum, data, dataLen, keyBuf);
}

int Step(Handle& h, FileQuery q, void* data, uint32_t* dataLen) {
  if ((q == kfStepNext || q == kfStepPrevious) && !h.havePhysical) {
    NoData(dataLen);
    return kInvalidPositioning;
  }
  return GetByRowid(h, q, h.physRowid, -1, data, dataLen, nullptr);
}

// ---- Open and Create ----

bool QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
  if (ok) {
    const auto* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(st);
  return ok;
}

int UseWal(sqlite3* db) {
  std::string mode;
  if (!QueryText(db, "PRAGMA journal_mode=WAL", mode)) return kIoError;
  return mode == "wal" ? Exec(db, "PRAGMA synchronous=NORMAL") : kIoError;
}

// A file's identity: a random number, never 0 (which stands for a file of
// an older format).
#define NEW_FILE_ID "((random()>>1)|1)"
// The redo a file's commits carry for the other files of a transaction,
// and the transactions it holds (commit.cpp).
constexpr const char* kRedoTableSql =
    "CREATE TABLE IF NOT EXISTS redo(id INTEGER PRIMARY KEY,targets BLOB NOT NULL,ops BLOB NOT NULL)";

// Runs statements in one write transaction; with `spec`, stores it in meta.
int RunInTransaction(sqlite3* db, const std::vector<std::string>& sqls, const FileSpec* spec) {
  if (int s = Exec(db, "BEGIN IMMEDIATE")) return s;
  int status = kOk;
  for (const std::string& sql : sqls)
    if ((status = Exec(db, sql.c_str()))) break;
  if (status == kOk && spec) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "INSERT INTO meta(spec,file) VALUES(?1," NEW_FILE_ID ")", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_blob(st, 1, spec->raw.data(), static_cast<int>(spec->raw.size()), SQLITE_STATIC);
      rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) status = MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  }
  if (status == kOk) status = Exec(db, "COMMIT");
  if (status != kOk) Exec(db, "ROLLBACK");
  return status;
}

// The index of a key: on its value, for a key with duplicates on its value
// and place in the group.
std::string IndexSql(const FileSpec& spec, size_t key) {
  const long n = static_cast<long>(key);
  if (!spec.keys[key].duplicates) return Tag("CREATE UNIQUE INDEX r_k", n) + Tag(" ON r(k", n) + ")";
  return Tag("CREATE INDEX r_k", n) + Tag(" ON r(k", n) + Tag(",o", n) + ")";
}

std::vector<std::string> SchemaSql(const FileSpec& spec, bool dropOld) {
  std::vector<std::string> sqls;
  if (dropOld) {
    sqls.push_back("DROP TABLE IF EXISTS r");
    sqls.push_back("DROP TABLE IF EXISTS meta");
  }
  sqls.push_back("CREATE TABLE meta(spec BLOB NOT NULL,file INTEGER NOT NULL DEFAULT 0)");
  sqls.push_back(kRedoTableSql);
  // The columns in the order a file of version 1 has them after its upgrade.
  std::string table = "CREATE TABLE r(id INTEGER PRIMARY KEY,d BLOB NOT NULL";
  for (size_t k = 0; k < spec.keys.size(); ++k) table += Tag(",k", static_cast<long>(k)) + " BLOB NOT NULL";
  table += ",v INTEGER NOT NULL DEFAULT 0";
  for (size_t k = 0; k < spec.keys.size(); ++k)
    if (spec.keys[k].duplicates) table += Tag(",o", static_cast<long>(k)) + " INTEGER NOT NULL DEFAULT 0";
  sqls.push_back(table + ")");
  for (size_t k = 0; k < spec.keys.size(); ++k) sqls.push_back(IndexSql(spec, k));
  sqls.push_back(Tag("PRAGMA application_id=", kApplicationId));
  sqls.push_back(Tag("PRAGMA user_version=", kFormatVersion));
  return sqls;
}

int FormatVersion(sqlite3* db, int& version) {
  std::string text;
  if (!QueryText(db, "PRAGMA user_version", text)) return kIoError;
  version = std::atoi(text.c_str());
  return kOk;
}

int Open(void* pos, void* keyBuf) {
  if (HandlePtr old = Lookup(pos)) CloseHandle(old, pos);
  ResolvedName name;
  if (ResolveName(static_cast<const char*>(keyBuf), name)) return kInvalidFileName;
  if (!name.exists) return kFileNotFound;
  const std::string path = AbsolutePath(name.path);
  Folder* folder = FolderOf(path);
  CheckFolder(folder, true);  // reads go on even when it cannot finish yet
  FileLock* lock = nullptr;
  const FileId id{name.dev, name.ino};
  if (int s = AcquireShared(name.path, false, lock, name.haveId ? &id : nullptr)) return s;
  int status = kOk;
  Conn* c = AttachConn(
      lock,
      [&](int& st) {
        std::unique_ptr<Conn> fresh = TakePooled(lock, name.path, path);
        if (fresh) {
          fresh->folder = folder;
          return fresh;
        }
        fresh = std::make_unique<Conn>();
        st = OpenConnection(name.path, false, &fresh->db);
        if (st == kOk) sqlite3_busy_timeout(fresh->db, busyTimeoutMs.load());
        if (st == kOk) st = CheckOurs(fresh->db);
        if (st == kOk) st = ReadSpec(fresh->db, fresh->spec);
        if (st == kOk) st = UseWal(fresh->db);
        if (st == kOk) st = Upgrade(fresh->db, fresh->spec);
        if (st != kOk) {
          fresh->Close(false);
          return std::unique_ptr<Conn>();
        }
        fresh->file = lock;
        fresh->path = path;
        fresh->folder = folder;
        InstallCommitCheck(*fresh);
        fresh->keyStmts.assign(fresh->spec.keys.size() * kKeyQueryCount * 2, nullptr);
        return fresh;
      },
      status);
  if (!c) {
    ReleaseFile(lock);
    return status;
  }
  {
    std::lock_guard<std::mutex> guard(c->m);
    sqlite3_busy_timeout(c->db, busyTimeoutMs.load());
  }
  auto h = std::make_shared<Handle>();
  h->c = c;
  uint32_t total = 0;
  for (const KeyDef& k : h->Spec().keys) {
    h->keyOffset.push_back(total);
    total += k.length;
  }
  h->recKeys.assign(total, 0);
  h->newKeys.assign(total, 0);
  h->open = true;
  Register(h, pos);
  return kOk;
}

// Create mode 0 on an existing file clears it in place: it is never
// unlinked, since another process may have it open. While others have it
// open only the same specification can be cleared; otherwise the file is
// rebuilt (a foreign or damaged file started afresh).
int Create(const void* data, const uint32_t* dataLen, const void* keyBuf, int mode) {
  if (InTransaction()) return kNotAllowedInTransaction;
  FileSpec spec;
  if (int s = ParseSpec(static_cast<const uint8_t*>(data), Capacity(data, dataLen), spec)) return s;
  ResolvedName name;
  if (ResolveName(static_cast<const char*>(keyBuf), name)) return kInvalidFileName;
  if (name.exists && mode != 0) return kFileAlreadyExists;
  if (int s = CheckFolderOfPath(name.path)) return s;
  if (name.exists) DropPooled(name.path);
  FileLock* lock = nullptr;
  int status = AcquireExclusive(name.path, true, lock);
  const bool alone = status == kOk;
  if (status == kFileInUse) status = AcquireShared(name.path, true, lock);
  if (status != kOk) return status;
  Connection c;
  status = OpenConnection(name.path, false, &c.db);
  if (status == kOk) {
    FileSpec old;
    const bool ours = CheckOurs(c.db) == kOk && ReadSpec(c.db, old) == kOk;
    // Only a foreign or damaged file is started afresh: one that could not
    // be read just now (a failing disk) keeps its records.
    int unreadable = SQLITE_OK;
    if (!ours) {
      const int rc = sqlite3_errcode(c.db);
      switch (rc & 0xFF) {
        case SQLITE_IOERR: case SQLITE_NOMEM: case SQLITE_BUSY: case SQLITE_LOCKED:
        case SQLITE_CANTOPEN: case SQLITE_FULL: case SQLITE_PERM: case SQLITE_READONLY:
          unreadable = rc;
          break;
        default: break;
      }
    }
    if (unreadable != SQLITE_OK) {
      status = MapSqlite(unreadable);
    } else if (ours && old.raw == spec.raw) {
      status = RunInTransaction(c.db, {"DELETE FROM r"}, nullptr);
    } else if (!alone) {
      status = kFileInUse;
    } else if (ours) {
      status = RunInTransaction(c.db, SchemaSql(spec, true), &spec);
    } else {
      c.Close();
      const bool cleared = ftruncate(lock->fd, 0) == 0 &&
                           (unlink(WalPath(name.path).c_str()) == 0 || errno == ENOENT) &&
                           (unlink(ShmPath(name.path).c_str()) == 0 || errno == ENOENT);
      if (!cleared) {
        status = kIoError;
      } else {
        status = OpenConnection(name.path, false, &c.db);
        if (status == kOk) status = UseWal(c.db);
        if (status == kOk) status = RunInTransaction(c.db, SchemaSql(spec, false), &spec);
      }
    }
    if (status == kOk) status = UseWal(c.db);
  }
  c.Close();
  // A file this call made and could not finish goes again, so that the
  // name still answers "not found".
  if (status != kOk && alone && !name.exists) {
    unlink(WalPath(name.path).c_str());
    unlink(ShmPath(name.path).c_str());
    unlink(name.path.c_str());
  }
  ReleaseFile(lock);
  return status;
}

int Version(void* data, uint32_t* dataLen) {
  const uint8_t v[5] = {1, 0, 0, 0, 'Q'};  // version 1, revision 0, our mark
  return CopyOut(v, sizeof v, data, dataLen);
}

int Operation(Handle& handle, uint16_t op, void* data, uint32_t* dataLen, void* keyBuf, int keyNum);

int Call(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf, int keyNum) {
  switch (op) {
    case kOpen:
      if (!pos) return kFileNotOpen;
      return Open(pos, keyBuf);
    case kCreate: return Create(data, dataLen, keyBuf, keyNum);
    case kStop:
    case kReset: CloseAllHandles(); return kOk;
    case kVersion: return Version(data, dataLen);
    case kBeginTransaction: return BeginTransaction();
    case kEndTransaction: return FinishTransaction(true);
    case kAbortTransaction: return FinishTransaction(false);
    case kClose: case kInsert: case kUpdate: case kDelete: case kStat: case kGetPosition:
    case kGetDirect: case kStepNext: case kStepFirst: case kStepLast: case kStepPrevious:
      break;
    default:
      if ((op >= kGetEqual && op <= kGetLast) || (op >= kGetEqual + kKeyOnly && op <= kGetLast + kKeyOnly))
        break;
      return kInvalidOperation;
  }
  HandlePtr h = Lookup(pos);
  if (!h) return kFileNotOpen;
  if (op == kClose) {
    CloseHandle(h, pos);
    return kOk;
  }
  Folder* folder = nullptr;
  {
    std::lock_guard<std::mutex> lock(h->m);
    if (!h->open) return kFileNotOpen;
    folder = h->c->folder;
  }
  // A transaction that a killed process left half committed is finished
  // first; a write refused for one is tried again once it is.
  // Writes look for it themselves, under the file's write lock.
  int status = CheckFolder(folder, false);
  for (int attempt = 0;; ++attempt) {
    {
      std::lock_guard<std::mutex> lock(h->m);
      if (!h->open) return kFileNotOpen;
      std::lock_guard<std::mutex> connLock(h->c->m);
      CheckWalks(*h->c);
      status = Operation(*h, op, data, dataLen, keyBuf, keyNum);
    }
    if (status != kMustRecover) return status;
    status = folder ? RecoverFolder(*folder) : kIoError;
    if (status != kOk) return status;
    if (attempt == 3) return kFileInUse;
  }
}

// One operation on an open block, its block and connection locked.
int Operation(Handle& handle, uint16_t op, void* data, uint32_t* dataLen, void* keyBuf, int keyNum) {
  Handle* h = &handle;
  if (op != kGetNext && op != kGetPrevious) {
    EndWalk(*h->c, h->walk);
    h->run = 0;
    h->runSlot = -1;
  }
  // A write on a connection that holds a view would write on top of a view
  // that may be old, and the walks must see it; reads share one.
  if (op == kInsert || op == kUpdate || op == kDelete) {
    EndWalks(*h->c);
    PlacesAround places(*h->c);
    switch (op) {
      case kInsert: return NoteFailedWrite(*h->c, Insert(*h, data, dataLen, keyBuf, keyNum));
      case kUpdate: return NoteFailedWrite(*h->c, Update(*h, data, dataLen, keyBuf, keyNum));
      default: return NoteFailedWrite(*h->c, Delete(*h));
    }
  }
  HoldView(*h->c);
  switch (op) {
    case kStat: return Stat(*h, data, dataLen, keyBuf);
    case kGetPosition: return GetPosition(*h, data, dataLen);
    case kGetDirect: return GetDirect(*h, data, dataLen, keyBuf, keyNum);
    case kStepFirst: return Step(*h, kfStepFirst, data, dataLen);
    case kStepLast: return Step(*h, kfStepLast, data, dataLen);
    case kStepNext: return Step(*h, kfStepNext, data, dataLen);
    case kStepPrevious: return Step(*h, kfStepPrevious, data, dataLen);
    default: break;
  }
  const bool keyOnly = op >= kKeyOnly;
  const auto q = static_cast<KeyQuery>(op - (keyOnly ? kKeyOnly : 0) - kGetEqual);
  return GetByKey(*h, q, keyOnly, data, dataLen, keyBuf, keyNum);
}

}  // namespace

namespace {
// The place a record takes at the end of the group of the key value bound
// to parameter `param`.
std::string EndOfGroup(int key, int param) {
  const std::string k = Tag("k", key), o = Tag("o", key);
  return "coalesce((SELECT " + o + "+1 FROM r WHERE " + k + Tag("=?", param) + " ORDER BY " + o + " DESC LIMIT 1),1)";
}
}  // namespace

// A new record goes to the end of each of its groups.
std::string InsertSql(const FileSpec& spec, bool withId, int placeParam) {
  const int keys = static_cast<int>(spec.keys.size());
  std::string sql = withId ? "INSERT OR REPLACE INTO r(d" : "INSERT INTO r(d";
  std::string values = "?1";
  for (int k = 0; k < keys; ++k) {
    sql += Tag(",k", k);
    values += Tag(",?", k + 2);
  }
  for (int k = 0; k < keys; ++k)
    if (spec.keys[static_cast<size_t>(k)].duplicates) {
      sql += Tag(",o", k);
      values += ',';
      values += placeParam ? Tag("?", placeParam) : EndOfGroup(k, k + 2);
    }
  if (withId) {
    sql += ",id";
    values += Tag(",?", keys + 2);
  }
  return sql + ") VALUES(" + values + ")";
}

std::string UpdateSql(const FileSpec& spec, const std::string& changed, bool checkVersion, int placeParam) {
  const int keys = static_cast<int>(spec.keys.size());
  std::string sql = "UPDATE r SET d=?1,v=v+1";
  for (int k = 0; k < keys; ++k) {
    if (changed[static_cast<size_t>(k)] != '1') continue;
    sql += Tag(",k", k);
    sql += Tag("=?", k + 2);
    if (spec.keys[static_cast<size_t>(k)].duplicates) {
      sql += Tag(",o", k);
      sql += '=';
      sql += placeParam ? Tag("?", placeParam) : EndOfGroup(k, k + 2);
    }
  }
  sql += Tag(" WHERE id=?", keys + 2);
  if (checkVersion) sql += Tag(" AND v=?", keys + 3);
  return sql;
}

// Version 1 gains the change counter (0 for every record) and, per key with
// duplicates, the place in the group: the row id, which is the insertion
// order its records had. Version 2 gains the file's identity and the redo
// table. Done once, by whichever process opens the file first; a newer
// format is not ours to read.
int Upgrade(sqlite3* db, const FileSpec& spec, int64_t fileId) {
  int version = 0;
  if (int s = FormatVersion(db, version)) return s;
  if (version == kFormatVersion) return kOk;
  if (version > kFormatVersion) return kNotARecordManagerFile;
  if (int s = Exec(db, "BEGIN IMMEDIATE")) return s;
  int status = FormatVersion(db, version);
  std::vector<std::string> sqls;
  if (status == kOk && version < 2) {
    sqls.push_back("ALTER TABLE r ADD COLUMN v INTEGER NOT NULL DEFAULT 0");
    std::string places;
    for (size_t k = 0; k < spec.keys.size(); ++k) {
      if (!spec.keys[k].duplicates) continue;
      const long n = static_cast<long>(k);
      sqls.push_back(Tag("ALTER TABLE r ADD COLUMN o", n) + " INTEGER NOT NULL DEFAULT 0");
      sqls.push_back(Tag("DROP INDEX IF EXISTS r_k", n));
      places += (places.empty() ? " SET " : ",") + Tag("o", n) + "=id";
    }
    if (!places.empty()) sqls.push_back("UPDATE r" + places);
    for (size_t k = 0; k < spec.keys.size(); ++k)
      if (spec.keys[k].duplicates) sqls.push_back(IndexSql(spec, k));
  }
  if (status == kOk && version < 3) {
    sqls.push_back("ALTER TABLE meta ADD COLUMN file INTEGER NOT NULL DEFAULT 0");
    sqls.push_back(fileId ? Tag("UPDATE meta SET file=", static_cast<long>(fileId))
                          : std::string("UPDATE meta SET file=" NEW_FILE_ID));
    sqls.push_back(kRedoTableSql);
  }
  if (status == kOk && version < kFormatVersion) {
    sqls.push_back(Tag("PRAGMA user_version=", kFormatVersion));
    for (const std::string& sql : sqls)
      if ((status = Exec(db, sql.c_str()))) break;
  }
  if (status == kOk) status = Exec(db, "COMMIT");
  if (status != kOk) Exec(db, "ROLLBACK");
  return status;
}

bool InTransaction() {
  TransactionState& t = Tx();
  std::lock_guard<std::mutex> guard(t.m);
  return t.active;
}

void CloseAllHandles() {
  FinishTransaction(false);
  std::vector<HandlePtr> all;
  {
    std::lock_guard<std::mutex> guard(GlobalMutex());
    for (HandlePtr& h : Table().slots)
      if (h) all.push_back(std::move(h));
    Table().slots.clear();
    Table().freeSlots.clear();
  }
  for (const HandlePtr& h : all) {
    std::lock_guard<std::mutex> lock(h->m);
    if (h->open) h->Close();
  }
  // The thread's connection is closed first, so that the pool's closes
  // below are the last ones and fold every log in.
  StopCheckpoints();
  DrainPool(false);
}

void AbandonHandlesAfterFork() {
  // Kept reachable and never closed: SQLite connections must not be used,
  // nor closed, in a child of the process that opened them.
  static auto* abandoned = new std::vector<HandlePtr>;
  std::lock_guard<std::mutex> guard(GlobalMutex());
  for (HandlePtr& h : Table().slots)
    if (h) abandoned->push_back(std::move(h));
  Table().slots.clear();
  Table().freeSlots.clear();
  // The parent's transaction is not the child's; its state may even be
  // locked by a thread that does not exist here.
  TxPtr() = new TransactionState;
}

}  // namespace recmgr::detail

RECMGR_API int RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf,
                          uint8_t /*keyLen: every key has its defined length*/, int8_t keyNum) {
  try {
    return recmgr::detail::Call(op, pos, data, dataLen, keyBuf, keyNum);
  } catch (...) {
    return recmgr::kIoError;
  }
}

RECMGR_API int RecMgrReadPrefix(void* pos, void* keyBuf, int8_t keyNum, uint8_t prefixLength, RecMgrRecordFn each,
                                void* ctx) {
  using namespace recmgr::detail;
  try {
    HandlePtr h = Lookup(pos);
    if (!h) return recmgr::kFileNotOpen;
    Folder* folder = nullptr;
    {
      std::lock_guard<std::mutex> lock(h->m);
      if (!h->open) return recmgr::kFileNotOpen;
      folder = h->c->folder;
    }
    // Like every read: an End a killed process left half done is finished
    // first, and the read goes on when it cannot be yet.
    CheckFolder(folder, false);
    std::lock_guard<std::mutex> lock(h->m);
    if (!h->open) return recmgr::kFileNotOpen;
    std::lock_guard<std::mutex> connLock(h->c->m);
    CheckWalks(*h->c);
    EndWalk(*h->c, h->walk);
    h->run = 0;
    h->runSlot = -1;
    return ReadPrefix(*h, keyNum, keyBuf, prefixLength, each, ctx);
  } catch (...) {
    return recmgr::kIoError;
  }
}

RECMGR_API int RecMgrDeletePrefix(void* pos, void* keyBuf, int8_t keyNum, uint8_t prefixLength, uint32_t* count) {
  using namespace recmgr::detail;
  try {
    if (count) *count = 0;
    HandlePtr h = Lookup(pos);
    if (!h) return recmgr::kFileNotOpen;
    Folder* folder = nullptr;
    {
      std::lock_guard<std::mutex> lock(h->m);
      if (!h->open) return recmgr::kFileNotOpen;
      folder = h->c->folder;
    }
    int status = CheckFolder(folder, false);
    for (int attempt = 0;; ++attempt) {
      {
        std::lock_guard<std::mutex> lock(h->m);
        if (!h->open) return recmgr::kFileNotOpen;
        std::lock_guard<std::mutex> connLock(h->c->m);
        EndWalks(*h->c);
        h->run = 0;
        h->runSlot = -1;
        status = NoteFailedWrite(*h->c, DeletePrefix(*h, keyNum, keyBuf, prefixLength, count));
      }
      if (status != kMustRecover) return status;
      status = folder ? RecoverFolder(*folder) : recmgr::kIoError;
      if (status != recmgr::kOk) return status;
      if (attempt == 3) return recmgr::kFileInUse;
    }
  } catch (...) {
    return recmgr::kIoError;
  }
}

RECMGR_API int RecMgrSetBusyTimeout(int milliseconds) {
  if (milliseconds < 0) return recmgr::kInvalidOperation;
  recmgr::detail::busyTimeoutMs = milliseconds;
  return recmgr::kOk;
}

RECMGR_API int RecMgrStop(void) {
  try {
    recmgr::detail::CloseAllHandles();
    return recmgr::kOk;
  } catch (...) {
    return recmgr::kIoError;
  }
}
