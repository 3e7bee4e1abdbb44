// The call entry: position blocks, cursors and the record operations.
//
// A file is a SQLite database: table r holds each record as a blob (d) and
// each key in its stored form (k0, k1, ...) with an index per key; table meta
// holds the create specification. Every operation is one statement in
// autocommit, and every cursor move is a query relative to the current key
// value and row id, so that other processes' changes are seen and a deleted
// current record still has a place to continue from.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

// What the caller's position block holds while open.
struct PosBlock {
  uint32_t magic;
  uint32_t slot;
  uint64_t serial;
};
constexpr uint32_t kPosMagic = 0x4F50524D;  // "MRPO"
static_assert(sizeof(PosBlock) <= kPositionBlockSize);

static_assert(kGetLast - kGetEqual == kqLast);

struct Handle {
  std::mutex m;
  bool open = false;
  uint32_t slot = 0;
  uint64_t serial = 0;
  std::unique_ptr<Conn> c;          // the file's connection, specification and statements
  std::vector<uint32_t> keyOffset;  // of each key in the key arrays below

  // Current record (Update, Delete, Get Position) with all its keys stored.
  bool haveRecord = false;
  std::vector<uint8_t> recKeys;
  std::vector<uint8_t> newKeys;
  // Physical position (Step).
  bool havePhysical = false;
  int64_t physRowid = 0;
  // Key path (Get Next/Previous).
  bool haveLogical = false;
  int logKey = -1;
  int64_t logRowid = 0;
  uint8_t logVal[kMaxKeyLength] = {};
  uint8_t probe[kMaxKeyLength] = {};

  const FileSpec& Spec() const { return c->spec; }
  const KeyDef& Key(int k) const { return c->spec.keys[k]; }
  uint8_t* RecKey(int k) { return recKeys.data() + keyOffset[k]; }
  uint8_t* NewKey(int k) { return newKeys.data() + keyOffset[k]; }
  int KeyCount() const { return static_cast<int>(c->spec.keys.size()); }

  void Forget() { haveRecord = havePhysical = haveLogical = false; }

  // The connection goes to the pool (or is closed) and the file is released.
  void Close() {
    open = false;
    if (c) PoolOrClose(std::move(c));
  }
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

// Key numbers and kinds are ours; no caller data enters SQL text.
sqlite3_stmt* KeyStmt(Handle& h, int key, KeyQuery q, bool keyOnly) {
  sqlite3_stmt*& slot = h.c->keyStmts[(key * kKeyQueryCount + q) * 2 + (keyOnly ? 1 : 0)];
  if (slot) return slot;
  const std::string k = Tag("k", key);
  const std::string up = " ORDER BY " + k + ",id LIMIT 1";
  const std::string down = " ORDER BY " + k + " DESC,id DESC LIMIT 1";
  std::string sql = keyOnly ? "SELECT id," + k + " FROM r" : "SELECT id,d," + k + " FROM r";
  switch (q) {
    case kqEqual: sql += " WHERE " + k + "=?1" + up; break;
    case kqGreater: sql += " WHERE " + k + ">?1" + up; break;
    case kqGreaterOrEqual: sql += " WHERE " + k + ">=?1" + up; break;
    case kqLess: sql += " WHERE " + k + "<?1" + down; break;
    case kqLessOrEqual: sql += " WHERE " + k + "<=?1" + down; break;
    case kqFirst: sql += up; break;
    case kqLast: sql += down; break;
    case kqNext: sql += " WHERE (" + k + ",id)>(?1,?2)" + up; break;
    case kqPrevious: sql += " WHERE (" + k + ",id)<(?1,?2)" + down; break;
    default: break;
  }
  slot = Prepare(h, sql);
  return slot;
}

sqlite3_stmt* FileStmt(Handle& h, FileQuery q) {
  sqlite3_stmt*& slot = h.c->fileStmts[q];
  if (slot) return slot;
  std::string sql;
  switch (q) {
    case kfInsert: {
      sql = "INSERT INTO r(d";
      std::string values = "?1";
      for (int k = 0; k < h.KeyCount(); ++k) {
        sql += Tag(",k", k);
        values += Tag(",?", k + 2);
      }
      sql += ") VALUES(" + values + ")";
      break;
    }
    case kfDelete: sql = "DELETE FROM r WHERE id=?1"; break;
    case kfStepFirst: sql = "SELECT id,d FROM r ORDER BY id LIMIT 1"; break;
    case kfStepLast: sql = "SELECT id,d FROM r ORDER BY id DESC LIMIT 1"; break;
    case kfStepNext: sql = "SELECT id,d FROM r WHERE id>?1 ORDER BY id LIMIT 1"; break;
    case kfStepPrevious: sql = "SELECT id,d FROM r WHERE id<?1 ORDER BY id DESC LIMIT 1"; break;
    case kfDirect: sql = "SELECT id,d FROM r WHERE id=?1"; break;
    case kfCount: sql = "SELECT count(*) FROM r"; break;
    default: break;
  }
  slot = Prepare(h, sql);
  return slot;
}

// An update sets the record and the keys that change; the keys that stay
// are checked instead, so that a record another process re-keyed since it
// was read is not written with stale keys.
sqlite3_stmt* UpdateStmt(Handle& h, const std::string& changed) {
  const bool none = changed.find('1') == std::string::npos;
  if (none && h.c->updateSame) return h.c->updateSame;
  if (!none) {
    auto it = h.c->updates.find(changed);
    if (it != h.c->updates.end()) return it->second;
  }
  std::string sql = "UPDATE r SET d=?1";
  std::string where = Tag(" WHERE id=?", h.KeyCount() + 2);
  for (int k = 0; k < h.KeyCount(); ++k) {
    const std::string col = Tag("k", k) + Tag("=?", k + 2);
    if (changed[k] == '1')
      sql += "," + col;
    else
      where += " AND " + col;
  }
  sqlite3_stmt* st = Prepare(h, sql + where);
  if (st) (none ? h.c->updateSame : h.c->updates[changed]) = st;
  return st;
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

// Makes a record read from the file current: all its keys, the physical
// position and, for key >= 0, the key path.
void SetCurrent(Handle& h, int64_t rowid, const uint8_t* record, int key) {
  for (int k = 0; k < h.KeyCount(); ++k) EncodeFromRecord(h.Key(k), record, h.RecKey(k));
  h.haveRecord = h.havePhysical = true;
  h.physRowid = rowid;
  h.haveLogical = key >= 0;
  if (key >= 0) {
    h.logKey = key;
    h.logRowid = rowid;
    std::memcpy(h.logVal, h.RecKey(key), h.Key(key).length);
  }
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
  sqlite3_stmt* st = KeyStmt(h, keyNum, q, keyOnly);
  if (!st) {
    NoData(dataLen);
    return kIoError;
  }
  if (probe) {
    EncodeFromKeyBuffer(key, static_cast<const uint8_t*>(keyBuf), h.probe);
    sqlite3_bind_blob(st, 1, h.probe, key.length, SQLITE_STATIC);
  } else if (q == kqNext || q == kqPrevious) {
    sqlite3_bind_blob(st, 1, h.logVal, key.length, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, h.logRowid);
  }
  const int rc = sqlite3_step(st);
  int status = kOk;
  if (rc == SQLITE_ROW) {
    const int64_t rowid = sqlite3_column_int64(st, 0);
    const int kc = keyOnly ? 1 : 2;
    const void* stored = sqlite3_column_blob(st, kc);
    if (!stored || sqlite3_column_bytes(st, kc) != key.length) {
      status = kIoError;
    } else if (keyOnly) {
      h.haveRecord = h.havePhysical = false;
      h.haveLogical = true;
      h.logKey = keyNum;
      h.logRowid = rowid;
      std::memcpy(h.logVal, stored, key.length);
      if (keyBuf) DecodeKey(key, h.logVal, static_cast<uint8_t*>(keyBuf));
      NoData(dataLen);
    } else {
      const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(st, 1));
      const int n = sqlite3_column_bytes(st, 1);
      if (!RecordSound(h, d, n)) {
        status = kIoError;
      } else {
        SetCurrent(h, rowid, d, keyNum);
        std::memcpy(h.logVal, stored, key.length);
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
  sqlite3_reset(st);
  return status;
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
    const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(st, 1));
    const int n = sqlite3_column_bytes(st, 1);
    if (!RecordSound(h, d, n)) {
      NoData(dataLen);
      status = kIoError;
    } else {
      SetCurrent(h, sqlite3_column_int64(st, 0), d, keyNum);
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
  if (n < h.Spec().recordLength) return kInvalidRecordLength;
  length = h.Spec().variable ? n : h.Spec().recordLength;
  return kOk;
}

void BindKeys(Handle& h, sqlite3_stmt* st) {
  for (int k = 0; k < h.KeyCount(); ++k)
    sqlite3_bind_blob(st, k + 2, h.NewKey(k), h.Key(k).length, SQLITE_STATIC);
}

int Insert(Handle& h, const void* data, const uint32_t* dataLen, void* keyBuf, int keyNum) {
  if (keyNum < 0 || keyNum >= h.KeyCount()) return kInvalidKeyNumber;
  uint32_t length = 0;
  if (int s = RecordLength(h, data, dataLen, length)) return s;
  const auto* record = static_cast<const uint8_t*>(data);
  for (int k = 0; k < h.KeyCount(); ++k) EncodeFromRecord(h.Key(k), record, h.NewKey(k));
  sqlite3_stmt* st = FileStmt(h, kfInsert);
  if (!st) return kIoError;
  sqlite3_bind_blob(st, 1, record, static_cast<int>(length), SQLITE_STATIC);
  BindKeys(h, st);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return MapSqlite(rc);
  const int64_t rowid = sqlite3_last_insert_rowid(h.c->db);
  h.recKeys.swap(h.newKeys);
  h.haveRecord = h.havePhysical = h.haveLogical = true;
  h.physRowid = h.logRowid = rowid;
  h.logKey = keyNum;
  std::memcpy(h.logVal, h.RecKey(keyNum), h.Key(keyNum).length);
  if (keyBuf) DecodeKey(h.Key(keyNum), h.logVal, static_cast<uint8_t*>(keyBuf));
  return kOk;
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
  sqlite3_stmt* st = UpdateStmt(h, changed);
  if (!st) return kIoError;
  sqlite3_bind_blob(st, 1, record, static_cast<int>(length), SQLITE_STATIC);
  BindKeys(h, st);
  sqlite3_bind_int64(st, h.KeyCount() + 2, h.physRowid);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return MapSqlite(rc);
  if (sqlite3_changes(h.c->db) == 0) return kConflict;
  h.recKeys.swap(h.newKeys);
  h.haveLogical = true;
  h.logKey = keyNum;
  h.logRowid = h.physRowid;
  std::memcpy(h.logVal, h.RecKey(keyNum), h.Key(keyNum).length);
  if (keyBuf) DecodeKey(h.Key(keyNum), h.logVal, static_cast<uint8_t*>(keyBuf));
  return kOk;
}

int Delete(Handle& h) {
  if (!h.haveRecord) return kInvalidPositioning;
  sqlite3_stmt* st = FileStmt(h, kfDelete);
  if (!st) return kIoError;
  sqlite3_bind_int64(st, 1, h.physRowid);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return MapSqlite(rc);
  if (sqlite3_changes(h.c->db) == 0) return kConflict;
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

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { Close(); }
  void Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
};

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

int Open(void* pos, void* keyBuf) {
  if (HandlePtr old = Lookup(pos)) CloseHandle(old, pos);
  ResolvedName name;
  if (ResolveName(static_cast<const char*>(keyBuf), name)) return kInvalidFileName;
  if (!name.exists) return kFileNotFound;
  FileLock* lock = nullptr;
  const FileId id{name.dev, name.ino};
  if (int s = AcquireShared(name.path, false, lock, name.haveId ? &id : nullptr)) return s;
  const std::string path = AbsolutePath(name.path);
  std::unique_ptr<Conn> c = TakePooled(lock, name.path, path);
  if (!c) {
    c = std::make_unique<Conn>();
    int status = OpenConnection(name.path, false, &c->db);
    if (status == kOk) status = CheckOurs(c->db);
    if (status == kOk) status = ReadSpec(c->db, c->spec);
    if (status == kOk) status = UseWal(c->db);
    if (status != kOk) {
      c->Close(false);
      ReleaseFile(lock);
      return status;
    }
    c->file = lock;
    c->path = path;
    c->keyStmts.assign(c->spec.keys.size() * kKeyQueryCount * 2, nullptr);
  }
  auto h = std::make_shared<Handle>();
  h->c = std::move(c);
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

int Transaction(sqlite3* db, const std::vector<std::string>& sqls, const FileSpec* spec) {
  if (int s = Exec(db, "BEGIN IMMEDIATE")) return s;
  int status = kOk;
  for (const std::string& sql : sqls)
    if ((status = Exec(db, sql.c_str()))) break;
  if (status == kOk && spec) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "INSERT INTO meta(spec) VALUES(?1)", -1, &st, nullptr);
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

std::vector<std::string> SchemaSql(const FileSpec& spec, bool dropOld) {
  std::vector<std::string> sqls;
  if (dropOld) {
    sqls.push_back("DROP TABLE IF EXISTS r");
    sqls.push_back("DROP TABLE IF EXISTS meta");
  }
  sqls.push_back("CREATE TABLE meta(spec BLOB NOT NULL)");
  std::string table = "CREATE TABLE r(id INTEGER PRIMARY KEY,d BLOB NOT NULL";
  for (size_t k = 0; k < spec.keys.size(); ++k) table += Tag(",k", static_cast<long>(k)) + " BLOB NOT NULL";
  sqls.push_back(table + ")");
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    const long n = static_cast<long>(k);
    sqls.push_back(std::string(spec.keys[k].duplicates ? "CREATE INDEX" : "CREATE UNIQUE INDEX") + Tag(" r_k", n) +
                   Tag(" ON r(k", n) + ")");
  }
  sqls.push_back(Tag("PRAGMA application_id=", kApplicationId));
  sqls.push_back(Tag("PRAGMA user_version=", kFormatVersion));
  return sqls;
}

// Create mode 0 on an existing file clears it in place: it is never
// unlinked, since another process may have it open. While others have it
// open only the same specification can be cleared; otherwise the file is
// rebuilt (a foreign or damaged file started afresh).
int Create(const void* data, const uint32_t* dataLen, const void* keyBuf, int mode) {
  FileSpec spec;
  if (int s = ParseSpec(static_cast<const uint8_t*>(data), Capacity(data, dataLen), spec)) return s;
  ResolvedName name;
  if (ResolveName(static_cast<const char*>(keyBuf), name)) return kInvalidFileName;
  if (name.exists && mode != 0) return kFileAlreadyExists;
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
      status = Transaction(c.db, {"DELETE FROM r"}, nullptr);
    } else if (!alone) {
      status = kFileInUse;
    } else if (ours) {
      status = Transaction(c.db, SchemaSql(spec, true), &spec);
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
        if (status == kOk) status = Transaction(c.db, SchemaSql(spec, false), &spec);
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

int Call(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf, int keyNum) {
  switch (op) {
    case kOpen:
      if (!pos) return kFileNotOpen;
      return Open(pos, keyBuf);
    case kCreate: return Create(data, dataLen, keyBuf, keyNum);
    case kStop:
    case kReset: CloseAllHandles(); return kOk;
    case kVersion: return Version(data, dataLen);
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
  std::lock_guard<std::mutex> lock(h->m);
  if (!h->open) return kFileNotOpen;
  switch (op) {
    case kInsert: return Insert(*h, data, dataLen, keyBuf, keyNum);
    case kUpdate: return Update(*h, data, dataLen, keyBuf, keyNum);
    case kDelete: return Delete(*h);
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

void CloseAllHandles() {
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

RECMGR_API int RecMgrStop(void) {
  try {
    recmgr::detail::CloseAllHandles();
    return recmgr::kOk;
  } catch (...) {
    return recmgr::kIoError;
  }
}
