// Transactions over several files: End commits them all or, after a crash
// at any moment, the next process to use one of them finishes the rest.
//
// Each table file is a database of its own, and SQLite commits each one on
// its own; nothing of SQLite's ties two of them together. The protocol:
//
// - Every write of a transaction is also kept in memory as redo, per file
//   (Conn::redo): the operation, the row id and the record.
// - End of a transaction that wrote two files or more:
//   1. takes the End lock of each folder involved (a byte of the folder's
//      lock file RECMGR.TXN, an open-file-description lock, so it goes when
//      the process dies) and finishes any End found there unfinished;
//   2. picks the transaction's number T, above the newest number each of
//      its files holds (so numbers rise in every file);
//   3. names the files in the folder's registry, synced, the first time a
//      file takes part (the list recovery reads after a power loss);
//   4. announces the End in the lock file: "committing T, these files";
//   5. commits the files one after another, each commit carrying, in the
//      same SQLite transaction, a row of its table redo: (T, the other files,
//      their redo). So every file that holds T holds what the others need;
//   6. clears the announcement and lets go of the lock.
// - Recovery, in whichever process first touches the folder: an
//   announcement with nobody holding the lock is an End whose process was
//   killed. One file holding T (max(redo.id) >= T) gives the redo of the
//   others; each file still without T gets it replayed together with its
//   own row T, so it happens once. With no file holding T nothing was
//   committed. Before the replay the source is synced: the replayed commits
//   carry no redo of their own.
// - Power loss: synchronous=NORMAL may lose the last commits of any file,
//   each file on its own, but keeps each file a prefix of its commits.
//   Whichever files keep T hold the redo for those that lost it, so after a
//   restart (the machine's boot id differs from the one the lock file last
//   saw) the first process to open a table of the folder replays, in the
//   order of T, every redo row of the registered files into the files that
//   lack it. No sync is needed in End for this.
// - Clean-up: a file's redo rows are needed until the other files' commits
//   of T are on disk. When a file holds more than a bound of redo, its next
//   End syncs the files the rows name (their log and database) and drops the
//   rows those files are known to hold.
//
// A file's identity (meta.file, random) is kept with each name, so that a
// file made anew under the same name is never given another file's redo.
// The process's own work in a folder is one at a time (Folder::m); writes
// of other threads and processes meet the lock through the checks below.
// Every SQLite text here is our own; records and names are bound.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "internal.h"
#include "recmgr.h"
#include "recmgr_testhooks.h"

namespace recmgr::detail {

// The first page of a folder's lock file, shared by every process that has
// it mapped. `state` is 1 while an End commits files (its number and files
// at kEndingAt); the End lock is byte 0.
struct LockHeader {
  char magic[8];
  uint32_t state;
  uint32_t endingLength;
  uint64_t endingTxid;
  uint8_t boot[16];  // the machine's start after which the folder was last recovered
  uint32_t registryLength;
  uint32_t reserved;
};
static_assert(sizeof(LockHeader) == 48);

struct Folder {
  std::string path;  // absolute, as the files' paths spell it
  // This process's End or recovery in the folder, one at a time; `owned`
  // while it holds the End lock.
  std::mutex m;
  std::atomic<bool> owned{false};
  // The lock file, mapped once.
  std::mutex mapMutex;
  std::atomic<LockHeader*> header{nullptr};
  std::atomic<int> fd{-1};
  dev_t dev = 0;  // the lock file mapped (under mapMutex)
  ino_t ino = 0;
  uint64_t generation = 0;  // counts the mappings (under m)
  int64_t identityCheckedNs = 0;  // when the path was last seen to name it (under m)
  std::atomic<bool> bootChecked{false};
  // When reads last looked for a lock file that was not there (coarse
  // clock, nanoseconds).
  std::atomic<int64_t> lastLookNs{0};
  // The registry as last read (under m).
  uint32_t registryLength = 0;
  std::set<std::string> registry;
};

namespace {

constexpr const char* kLockName = "RECMGR.TXN";
constexpr char kMagic[8] = {'Q', 'R', 'M', 'T', 'X', 'N', '1', '\n'};
constexpr off_t kEndingAt = 4096;
constexpr uint32_t kEndingMax = 12288;
constexpr off_t kRegistryAt = 16384;
// The header and the announcement's list are mapped; the registry is read
// and written with calls.
constexpr size_t kMapped = kRegistryAt;
constexpr uint32_t kRegistryMax = 1u << 20;
// A file's redo is cleaned up each time it grew by one of these since the
// last clean-up; beyond the hard bounds the clean-up syncs the files it
// waits for instead of waiting for their logs to move on.
constexpr int64_t kRedoRowsStep = 1024;
constexpr int64_t kRedoBytesStep = 1 << 20;
constexpr int64_t kRedoRowsHard = 8192;
constexpr int64_t kRedoBytesHard = 8 << 20;
constexpr size_t kRedoLengthWord = 4;  // the start of Conn::redo

thread_local bool t_committing = false;  // the thread commits an End: its own commits pass
std::atomic<void (*)(int, int)> g_betweenCommits{nullptr};
std::atomic<bool> g_plainEnd{false};

// ---- Bytes ----

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Set32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads what Put* wrote; `ok` turns false at the first read past the end.
struct Reader {
  const uint8_t* p;
  size_t left;
  bool ok = true;
  uint64_t Take(int n) {
    if (left < static_cast<size_t>(n)) {
      ok = false;
      left = 0;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    p += n;
    left -= static_cast<size_t>(n);
    return v;
  }
  const uint8_t* Bytes(size_t n) {
    if (left < n) {
      ok = false;
      left = 0;
      return nullptr;
    }
    const uint8_t* at = p;
    p += n;
    left -= n;
    return at;
  }
};

// A file named in an announcement or a redo row: its identity and its name
// (relative to the folder of what names it, or absolute).
// In a redo row, also where the file's commit of the transaction stood in
// its log (see LogMovedOn).
enum LogRule : uint8_t {
  kLogUnknown = 0,  // no log header to go by
  kLogAfter = 1,    // read after the file's commit: the commit is in that generation
  kLogBefore = 2,   // read before it: the commit is in that generation or the next
};
struct LogMark {
  uint8_t rule = kLogUnknown;
  uint32_t generation = 0;  // the log header's checkpoint sequence
  uint32_t salt = 0;        // and its first salt
};
struct Entry {
  int64_t fileId = 0;
  std::string name;
  LogMark log = {};
};

void PutEntries(std::vector<uint8_t>& b, const std::vector<Entry>& entries) {
  Put32(b, static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    Put64(b, static_cast<uint64_t>(e.fileId));
    b.push_back(e.log.rule);
    Put32(b, e.log.generation);
    Put32(b, e.log.salt);
    Put16(b, static_cast<uint16_t>(e.name.size()));
    b.insert(b.end(), e.name.begin(), e.name.end());
  }
}

bool ReadEntries(Reader& r, std::vector<Entry>& out) {
  const uint32_t n = static_cast<uint32_t>(r.Take(4));
  for (uint32_t i = 0; r.ok && i < n; ++i) {
    Entry e;
    e.fileId = static_cast<int64_t>(r.Take(8));
    e.log.rule = static_cast<uint8_t>(r.Take(1));
    e.log.generation = static_cast<uint32_t>(r.Take(4));
    e.log.salt = static_cast<uint32_t>(r.Take(4));
    const size_t len = static_cast<size_t>(r.Take(2));
    const uint8_t* name = r.Bytes(len);
    if (!r.ok) break;
    e.name.assign(reinterpret_cast<const char*>(name), len);
    out.push_back(std::move(e));
  }
  return r.ok;
}

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A file's name as seen from a folder (its bare name there, else its
// absolute path), and back.
std::string NameFrom(const Folder* folder, const Conn& c) {
  return c.folder == folder ? c.path.substr(c.path.rfind('/') + 1) : c.path;
}
std::string PathFrom(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// ---- The machine's start ----

const std::array<uint8_t, 16>& BootId() {
  static const std::array<uint8_t, 16> id = [] {
    std::array<uint8_t, 16> out{};
    char text[64] = {};
    const int fd = open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      const ssize_t n = read(fd, text, sizeof text - 1);
      close(fd);
      size_t at = 0;
      int half = 0;
      for (ssize_t i = 0; i < n && at < out.size(); ++i) {
        const char c = text[i];
        const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        out[at] = static_cast<uint8_t>(out[at] << 4 | v);
        if (++half == 2) {
          half = 0;
          ++at;
        }
      }
    }
    return out;
  }();
  return id;
}

// ---- The lock file ----

std::string LockPath(const Folder& f) { return PathFrom(f.path, kLockName); }

bool SetEndLock(int fd, short type, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Whether no other open file (of any process) holds the End lock.
bool EndLockFree(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
}

bool PreadAll(int fd, void* buf, size_t n, off_t at) {
  auto* p = static_cast<uint8_t*>(buf);
  while (n > 0) {
    const ssize_t got = pread(fd, p, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

bool PwriteAll(int fd, const void* buf, size_t n, off_t at) {
  const auto* p = static_cast<const uint8_t*>(buf);
  while (n > 0) {
    const ssize_t put = pwrite(fd, p, n, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
    at += put;
  }
  return true;
}

uint32_t LoadState(const LockHeader* h) { return __atomic_load_n(&h->state, __ATOMIC_ACQUIRE); }
void StoreState(LockHeader* h, uint32_t v) { __atomic_store_n(&h->state, v, __ATOMIC_RELEASE); }

// Maps the folder's lock file; with `create` it is made when missing.
// False (status 0) when there is none.
bool MapLockFile(Folder& f, bool create, int& status) {
  status = kOk;
  if (f.header.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> guard(f.mapMutex);
  if (f.header.load(std::memory_order_acquire)) return true;
  const std::string path = LockPath(f);
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) {
    if (errno != ENOENT) status = errno == EACCES || errno == EPERM || errno == EROFS ? kFileAccessDenied : kIoError;
    return false;
  }
  // A new file (or one its maker left half made) gets its first page under
  // the End lock, so that two makers agree.
  auto sound = [fd] {
    struct stat st {};
    char magic[sizeof kMagic];
    return fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kMapped) && PreadAll(fd, magic, sizeof magic, 0) &&
           std::memcmp(magic, kMagic, sizeof magic) == 0;
  };
  bool ok = sound();
  if (!ok && SetEndLock(fd, F_WRLCK, true)) {
    ok = sound();
    if (!ok) {
      std::vector<uint8_t> page(kMapped, 0);
      LockHeader h{};
      std::memcpy(h.magic, kMagic, sizeof kMagic);
      std::memcpy(h.boot, BootId().data(), sizeof h.boot);
      std::memcpy(page.data(), &h, sizeof h);
      ok = PwriteAll(fd, page.data(), page.size(), 0);
    }
    SetEndLock(fd, F_UNLCK, false);
  }
  void* m = ok ? mmap(nullptr, kMapped, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (m == MAP_FAILED) {
    close(fd);
    status = kIoError;
    return false;
  }
  struct stat st {};
  fstat(fd, &st);
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  ++f.generation;
  f.fd = fd;
  f.header.store(static_cast<LockHeader*>(m), std::memory_order_release);
  return true;
}

// A lock file deleted or replaced meanwhile (by hand: nothing of ours does
// that) is mapped again. The old mapping and descriptor stay, since other
// threads may still be looking at them.
void ForgetReplacedLockFile(Folder& f) {
  if (!f.header.load()) return;
  // Looked at once a second at most: an End need not pay for a stat.
  timespec clock{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &clock);
  const int64_t ns = static_cast<int64_t>(clock.tv_sec) * 1000000000 + clock.tv_nsec;
  if (ns - f.identityCheckedNs < 1000000000) return;
  f.identityCheckedNs = ns;
  struct stat now {};
  if (stat(LockPath(f).c_str(), &now) == 0 && now.st_dev == f.dev && now.st_ino == f.ino) return;
  std::lock_guard<std::mutex> guard(f.mapMutex);
  f.header.store(nullptr);
  f.fd = -1;
  f.bootChecked = false;
  f.registryLength = 0;
  f.registry.clear();
}

// Holds a folder for this process's End or recovery: its mutex and End lock.
class FolderHold {
 public:
  FolderHold() = default;
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;
  ~FolderHold() { Release(); }
  // `create`: the lock file is made when missing. False with a status when
  // it cannot be held; false with 0 when there is no lock file.
  bool Take(Folder& f, bool create, int& status) {
    std::unique_lock<std::mutex> guard(f.m);
    ForgetReplacedLockFile(f);
    if (!MapLockFile(f, create, status)) return false;
    if (!SetEndLock(f.fd, F_WRLCK, true)) {
      status = kIoError;
      return false;
    }
    f.owned = true;
    m_folder = &f;
    m_guard = std::move(guard);
    return true;
  }
  void Release() {
    if (!m_folder) return;
    m_folder->owned = false;
    SetEndLock(m_folder->fd, F_UNLCK, false);
    m_guard.unlock();
    m_folder = nullptr;
  }

 private:
  Folder* m_folder = nullptr;
  std::unique_lock<std::mutex> m_guard;
};

// The registry: names (from the folder) of the files whose redo rows may
// be for files of the folder, NUL-terminated, at kRegistryAt. Read again
// when another process added to it. The folder is held.
bool LoadRegistry(Folder& f) {
  const uint32_t length = std::min(f.header.load()->registryLength, kRegistryMax);
  if (length == f.registryLength) return true;
  std::vector<char> names(length);
  if (!PreadAll(f.fd, names.data(), length, kRegistryAt)) return false;
  f.registry.clear();
  for (size_t at = 0; at < names.size();) {
    const size_t end = std::find(names.begin() + static_cast<long>(at), names.end(), '\0') - names.begin();
    if (end > at) f.registry.emplace(names.data() + at, end - at);
    at = end + 1;
  }
  f.registryLength = length;
  return true;
}

void SyncFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Adds the names the registry lacks and syncs it before any of those files
// commits redo. The folder is held.
int Register(Folder& f, const std::vector<std::string>& names) {
  if (!LoadRegistry(f)) return kIoError;
  std::vector<char> added;
  for (const std::string& n : names)
    if (!f.registry.count(n)) {
      added.insert(added.end(), n.begin(), n.end());
      added.push_back('\0');
    }
  if (added.empty()) return kOk;
  LockHeader* h = f.header.load();
  const uint32_t length = f.registryLength;
  if (length + added.size() > kRegistryMax) return kIoError;
  if (!PwriteAll(f.fd, added.data(), added.size(), kRegistryAt + length)) return kIoError;
  h->registryLength = length + static_cast<uint32_t>(added.size());
  if (fdatasync(f.fd) != 0) return kIoError;
  SyncFolder(f.path);  // the lock file itself may be new
  return LoadRegistry(f) ? kOk : kIoError;
}

// ---- Files seen by recovery and clean-up ----

// A file opened for recovery or clean-up, held as an Open holds it (so
// that whole-file work waits). Absent, foreign and damaged files are passed
// over: nothing can be done for them; a busy one is tried again later.
class Target {
 public:
  explicit Target(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return;
    m_status = AcquireShared(path, false, m_lock);
    if (m_status == kFileNotFound) m_status = kOk;
    if (m_status != kOk || !m_lock) return;
    m_status = OpenConnection(path, false, &m_c.db);
    if (m_status == kOk) m_status = CheckOurs(m_c.db);
    if (m_status != kOk && m_status != kFileInUse) m_status = kOk;
    m_open = m_c.db && m_status == kOk;
  }
  ~Target() {
    m_c.Close();
    if (m_lock) ReleaseFile(m_lock);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  bool open() const { return m_open; }
  int status() const { return m_status; }  // 0 or kFileInUse when not open
  sqlite3* db() const { return m_c.db; }

 private:
  Connection m_c;
  FileLock* m_lock = nullptr;
  bool m_open = false;
  int m_status = kOk;
};

bool QueryInt(sqlite3* db, const char* sql, int64_t param, int64_t& out, bool withParam) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  if (withParam) sqlite3_bind_int64(st, 1, param);
  const int rc = sqlite3_step(st);
  out = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The file's identity (0 for a file of an older format) and the newest
// transaction it holds.
void ReadMarks(sqlite3* db, int64_t& fileId, int64_t& last) {
  if (!QueryInt(db, "SELECT file FROM meta", 0, fileId, false)) fileId = 0;
  if (!QueryInt(db, "SELECT max(id) FROM redo", 0, last, false)) last = 0;
}

// Syncs a file's database and log through SQLite's own handles (closing a
// descriptor of our own would drop the process's locks on the file).
int SyncFileOf(sqlite3* db) {
  for (int op : {SQLITE_FCNTL_JOURNAL_POINTER, SQLITE_FCNTL_FILE_POINTER}) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", op, &file) != SQLITE_OK || !file || !file->pMethods) continue;
    if (int rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL)) return MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  }
  return kOk;
}

// ---- Replaying redo ----

struct Replay {
  sqlite3* db;
  const FileSpec& spec;
  std::map<std::string, sqlite3_stmt*> stmts = {};
  ~Replay() {
    for (auto& [sql, st] : stmts) sqlite3_finalize(st);
  }
  sqlite3_stmt* Stmt(const std::string& sql) {
    sqlite3_stmt*& st = stmts[sql];
    if (!st && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      st = nullptr;
    }
    return st;
  }
  int Run(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? kOk : MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  }
  // Binds the record and its stored keys (?1, ?2...).
  void BindRecord(sqlite3_stmt* st, const uint8_t* record, uint32_t length, std::vector<uint8_t>& keys) {
    sqlite3_bind_blob(st, 1, record, static_cast<int>(length), SQLITE_STATIC);
    size_t total = 0;
    for (const KeyDef& k : spec.keys) total += k.length;
    keys.assign(total, 0);
    size_t at = 0;
    for (size_t k = 0; k < spec.keys.size(); ++k) {
      EncodeFromRecord(spec.keys[k], record, keys.data() + at);
      sqlite3_bind_blob(st, static_cast<int>(k) + 2, keys.data() + at, spec.keys[k].length, SQLITE_STATIC);
      at += spec.keys[k].length;
    }
  }
  int Insert(int64_t rowid, const uint8_t* record, uint32_t length) {
    sqlite3_stmt* st = Stmt(InsertSql(spec, true));
    if (!st) return kIoError;
    std::vector<uint8_t> keys;
    BindRecord(st, record, length, keys);
    sqlite3_bind_int64(st, static_cast<int>(spec.keys.size()) + 2, rowid);
    return Run(st);
  }
  // An update changes the keys whose value changes, as the original did; a
  // record that is not there (its insert lost with an earlier commit) is
  // inserted.
  int Update(int64_t rowid, const uint8_t* record, uint32_t length) {
    std::string cols = "SELECT id";
    for (size_t k = 0; k < spec.keys.size(); ++k) cols += Tag(",k", static_cast<long>(k));
    sqlite3_stmt* read = Stmt(cols + " FROM r WHERE id=?1");
    if (!read) return kIoError;
    sqlite3_bind_int64(read, 1, rowid);
    const int rc = sqlite3_step(read);
    if (rc != SQLITE_ROW) {
      sqlite3_reset(read);
      return rc == SQLITE_DONE ? Insert(rowid, record, length) : MapSqlite(rc);
    }
    std::string changed(spec.keys.size(), '0');
    std::vector<uint8_t> key(kMaxKeyLength);
    for (size_t k = 0; k < spec.keys.size(); ++k) {
      EncodeFromRecord(spec.keys[k], record, key.data());
      const void* stored = sqlite3_column_blob(read, static_cast<int>(k) + 1);
      if (sqlite3_column_bytes(read, static_cast<int>(k) + 1) != spec.keys[k].length || !stored ||
          std::memcmp(stored, key.data(), spec.keys[k].length) != 0)
        changed[k] = '1';
    }
    sqlite3_reset(read);
    sqlite3_stmt* st = Stmt(UpdateSql(spec, changed, false));
    if (!st) return kIoError;
    std::vector<uint8_t> keys;
    BindRecord(st, record, length, keys);
    sqlite3_bind_int64(st, static_cast<int>(spec.keys.size()) + 2, rowid);
    return Run(st);
  }
  int Delete(int64_t rowid) {
    sqlite3_stmt* st = Stmt("DELETE FROM r WHERE id=?1");
    if (!st) return kIoError;
    sqlite3_bind_int64(st, 1, rowid);
    return Run(st);
  }
  int All(const uint8_t* ops, size_t n) {
    Reader r{ops, n};
    while (r.ok && r.left > 0) {
      const auto op = static_cast<RedoOp>(r.Take(1));
      const auto rowid = static_cast<int64_t>(r.Take(8));
      const auto length = static_cast<uint32_t>(r.Take(4));
      const uint8_t* record = r.Bytes(length);
      if (!r.ok) break;
      if (op != kRedoDelete && length < spec.recordLength) return kIoError;
      int s = kIoError;
      switch (op) {
        case kRedoInsert: s = Insert(rowid, record, length); break;
        case kRedoUpdate: s = Update(rowid, record, length); break;
        case kRedoDelete: s = Delete(rowid); break;
      }
      if (s) return s;
    }
    return r.ok ? kOk : kIoError;
  }
};

// Gives the file at `path` transaction T from its redo when it lacks it,
// with its own row T, in one transaction. A file that is not there, not
// ours, or another file than the one the redo names is passed over.
int ApplyMissing(const std::string& path, const Entry& target, int64_t txid, const uint8_t* ops, size_t n) {
  Target t(path);
  if (!t.open()) return t.status();
  sqlite3* db = t.db();
  FileSpec spec;
  if (ReadSpec(db, spec) != kOk) return kOk;
  // A file whose upgrade was lost with the commit takes the identity the
  // redo knows it by.
  if (int s = Upgrade(db, spec, target.fileId)) return s == kFileInUse ? s : kOk;
  if (int s = Exec(db, "BEGIN IMMEDIATE")) return s;
  int64_t fileId = 0, last = 0;
  ReadMarks(db, fileId, last);
  int status = kOk;
  if (fileId == target.fileId && last < txid) {
    {
      Replay replay{db, spec};
      status = replay.All(ops, n);
      sqlite3_stmt* st = status ? nullptr : replay.Stmt("INSERT INTO redo(id,targets,ops) VALUES(?1,x'',x'')");
      if (status == kOk && !st) status = kIoError;
      if (st) {
        sqlite3_bind_int64(st, 1, txid);
        status = replay.Run(st);
      }
    }
    if (status == kOk) status = Exec(db, "COMMIT");
  }
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return status;
}

// A redo row: the files it is for (named from `folder`) and their redo,
// one piece per file.
struct RedoRow {
  int64_t id = 0;
  std::string folder;
  std::vector<Entry> targets;
  std::vector<uint8_t> ops;
};

bool SplitOps(const RedoRow& row, std::vector<std::pair<const uint8_t*, size_t>>& pieces) {
  Reader r{row.ops.data(), row.ops.size()};
  for (size_t i = 0; i < row.targets.size() && r.ok; ++i) {
    const size_t n = static_cast<size_t>(r.Take(4));
    const uint8_t* p = r.Bytes(n);
    if (r.ok) pieces.emplace_back(p, n);
  }
  return r.ok;
}

// Replays a row into each of its files that lacks it. Answers the first
// status that calls for another try (a busy file).
int ApplyRow(const RedoRow& row) {
  std::vector<std::pair<const uint8_t*, size_t>> pieces;
  if (!SplitOps(row, pieces)) return kOk;  // damaged: nothing to be done
  int status = kOk;
  for (size_t i = 0; i < row.targets.size(); ++i) {
    const int s = ApplyMissing(PathFrom(row.folder, row.targets[i].name), row.targets[i], row.id, pieces[i].first,
                               pieces[i].second);
    if (status == kOk) status = s;
  }
  return status;
}

// The redo rows of a file with the given id (or, with id 0, all that name
// files).
bool ReadRedoRows(sqlite3* db, const std::string& folder, int64_t id, std::vector<RedoRow>& out) {
  sqlite3_stmt* st = nullptr;
  const char* sql =
      id ? "SELECT id,targets,ops FROM redo WHERE id=?1" : "SELECT id,targets,ops FROM redo WHERE length(targets)>0";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  if (id) sqlite3_bind_int64(st, 1, id);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    RedoRow row;
    row.id = sqlite3_column_int64(st, 0);
    row.folder = folder;
    const auto* t = static_cast<const uint8_t*>(sqlite3_column_blob(st, 1));
    Reader r{t, static_cast<size_t>(sqlite3_column_bytes(st, 1))};
    if (t && !ReadEntries(r, row.targets)) continue;
    const auto* o = static_cast<const uint8_t*>(sqlite3_column_blob(st, 2));
    if (o) row.ops.assign(o, o + sqlite3_column_bytes(st, 2));
    out.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// The announced End of a process that is gone: a file holding T with its
// redo row gives the others their part. The folder is held.
int FinishAnnounced(Folder& f) {
  LockHeader* h = f.header.load();
  const int64_t txid = static_cast<int64_t>(h->endingTxid);
  const uint32_t length = std::min(h->endingLength, kEndingMax);
  std::vector<uint8_t> list(length);
  std::vector<Entry> files;
  Reader r{list.data(), list.size()};
  if (!PreadAll(f.fd, list.data(), length, kEndingAt) || !ReadEntries(r, files)) return kOk;  // nothing usable
  for (const Entry& e : files) {
    const std::string path = PathFrom(f.path, e.name);
    Target source(path);
    if (!source.open()) {
      if (source.status()) return source.status();
      continue;
    }
    int64_t fileId = 0, last = 0;
    ReadMarks(source.db(), fileId, last);
    if (fileId != e.fileId || last < txid) continue;
    // A file that got T by a replay holds no redo of the others: another
    // one does. A row cleaned up means every file holds T.
    std::vector<RedoRow> rows;
    if (!ReadRedoRows(source.db(), DirOf(path), txid, rows)) return kIoError;
    if (rows.empty()) return kOk;
    if (rows.front().targets.empty()) continue;
    // The replayed commits carry no redo: the source must outlast them.
    if (int s = SyncFileOf(source.db())) return s;
    return ApplyRow(rows.front());
  }
  return kOk;  // no file holds it: nothing was committed
}

// After the machine started again: every registered file's redo, in the
// order of the transactions, into the files that lost their commit. The
// folder is held.
int RecoverAfterRestart(Folder& f) {
  if (!LoadRegistry(f)) return kIoError;
  std::vector<RedoRow> rows;
  for (const std::string& name : f.registry) {
    const std::string path = PathFrom(f.path, name);
    Target source(path);
    if (!source.open()) {
      if (source.status()) return source.status();
      continue;
    }
    ReadRedoRows(source.db(), DirOf(path), 0, rows);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const RedoRow& a, const RedoRow& b) { return a.id < b.id; });
  int status = kOk;
  for (const RedoRow& row : rows) {
    const int s = ApplyRow(row);
    if (status == kOk) status = s;
  }
  return status;
}

// With the folder held: whatever is due.
int RecoverHeld(Folder& f) {
  LockHeader* h = f.header.load();
  if (!f.bootChecked) {
    if (std::memcmp(h->boot, BootId().data(), sizeof h->boot) != 0) {
      if (int s = RecoverAfterRestart(f)) return s;
      std::memcpy(h->boot, BootId().data(), sizeof h->boot);
      StoreState(h, 0);  // an End announced before the restart is among them
    }
    f.bootChecked = true;
  }
  if (LoadState(h) == 0) return kOk;
  if (int s = FinishAnnounced(f)) return s;
  StoreState(h, 0);
  return kOk;
}

// ---- Clean-up of a file's redo ----

// The header of a SQLite log: its magic, then (big-endian) the checkpoint
// sequence at 12 and the first salt at 16. A log starts a new generation
// (sequence + 1, new salts) only after a checkpoint copied every frame of
// the old one into the database and synced it; a log removed or emptied
// was checkpointed whole too.
bool ParseLogHeader(const uint8_t* h, size_t n, LogMark& out, uint8_t rule) {
  auto be32 = [h](int at) {
    return static_cast<uint32_t>(h[at]) << 24 | static_cast<uint32_t>(h[at + 1]) << 16 |
           static_cast<uint32_t>(h[at + 2]) << 8 | h[at + 3];
  };
  const uint32_t magic = n >= 32 ? be32(0) : 0;
  if (magic != 0x377f0682 && magic != 0x377f0683) return false;
  out = {rule, be32(12), be32(16)};
  return true;
}

// Where the connection's file stands in its log now, through SQLite's own
// handle of the log.
LogMark ReadLogMark(sqlite3* db, uint8_t rule) {
  LogMark mark;
  sqlite3_file* log = nullptr;
  uint8_t h[32] = {};
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods &&
      log->pMethods->xRead(log, h, sizeof h, 0) == SQLITE_OK)
    ParseLogHeader(h, sizeof h, mark, rule);
  return mark;
}

// Whether a commit marked `mark` is on disk for sure: the log at `path`
// moved on past its generation since, or is gone. Never for a mark without
// a log header.
bool LogMovedOn(const std::string& logPath, const LogMark& mark) {
  if (mark.rule == kLogUnknown) return false;
  uint8_t h[32] = {};
  ssize_t n = -1;
  const int fd = open(logPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  n = pread(fd, h, sizeof h, 0);
  close(fd);  // SQLite locks the index, never the log: nothing of its is dropped
  LogMark now;
  if (n < 0) return false;
  if (!ParseLogHeader(h, static_cast<size_t>(n), now, mark.rule)) return true;  // emptied
  if (now.generation == mark.generation) return now.salt != mark.salt;          // a new log
  if (mark.rule == kLogAfter) return true;
  // Read before the commit: the commit may have opened the next generation.
  return now.generation != mark.generation + 1;
}

// Drops the redo rows of `c` whose files are known to hold them on disk:
// their logs moved on since (nothing is synced), or, with `sync`, after a
// sync of each of those files. Counts what stays. The file is in the
// process's transaction, which the clean-up joins; the folder is held and
// nothing is left to recover there, so every file named holds its rows.
void CleanUpRedo(Conn& c, bool sync) {
  const std::string folder = DirOf(c.path);
  std::vector<std::pair<int64_t, std::vector<Entry>>> rows;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, "SELECT id,targets FROM redo", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = static_cast<const uint8_t*>(sqlite3_column_blob(st, 1));
        Reader r{t, static_cast<size_t>(sqlite3_column_bytes(st, 1))};
        std::vector<Entry> targets;
        if (t && !ReadEntries(r, targets)) continue;  // damaged: kept
        rows.emplace_back(sqlite3_column_int64(st, 0), std::move(targets));
      }
    }
    sqlite3_finalize(st);
  }
  // With `sync`: what each file holds for sure, read and then synced; a
  // file that is gone or is another file now needs nothing more.
  std::map<std::pair<std::string, int64_t>, int64_t> synced;
  auto syncedUpTo = [&](const Entry& e) {
    auto [it, added] = synced.emplace(std::make_pair(e.name, e.fileId), -1);
    if (!added) return it->second;
    Target t(PathFrom(folder, e.name));
    if (!t.open()) {
      if (t.status() == kOk) it->second = INT64_MAX;
      return it->second;
    }
    int64_t fileId = 0, last = 0;
    ReadMarks(t.db(), fileId, last);
    if (fileId != e.fileId)
      it->second = INT64_MAX;
    else if (SyncFileOf(t.db()) == kOk)
      it->second = last;
    return it->second;
  };
  sqlite3_stmt* del = nullptr;
  if (sqlite3_prepare_v2(c.db, "DELETE FROM redo WHERE id=?1", -1, &del, nullptr) == SQLITE_OK) {
    for (const auto& [id, targets] : rows) {
      bool done = true;
      for (const Entry& e : targets) {
        const std::string path = PathFrom(folder, e.name);
        // Files of another folder may still wait for their recovery.
        const bool here = DirOf(path) == folder;
        done = (here && LogMovedOn(WalPath(path), e.log)) || (sync && syncedUpTo(e) >= id);
        if (!done) break;
      }
      if (!done) continue;
      sqlite3_bind_int64(del, 1, id);
      sqlite3_step(del);
      sqlite3_reset(del);
    }
  }
  sqlite3_finalize(del);
  int64_t bytes = 0;
  QueryInt(c.db, "SELECT count(*) FROM redo", 0, c.redoRows, false);
  QueryInt(c.db, "SELECT total(length(ops)) FROM redo", 0, bytes, false);
  c.redoBytes = bytes;
  c.cleanRows = c.redoRows;
  c.cleanBytes = c.redoBytes;
}

// ---- End ----

sqlite3_stmt* Prepared(Conn& c, sqlite3_stmt*& slot, const char* sql) {
  if (!slot && sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
    sqlite3_finalize(slot);
    slot = nullptr;
  }
  return slot;
}

// The file's identity (once per connection), its newest transaction, and
// how much redo it holds (counted once, then kept up to date).
int ReadConnMarks(Conn& c, int64_t& last) {
  if (c.fileId == 0 && !QueryInt(c.db, "SELECT file FROM meta", 0, c.fileId, false)) return kIoError;
  if (c.redoRows < 0) {
    int64_t bytes = 0;
    if (!QueryInt(c.db, "SELECT count(*) FROM redo", 0, c.redoRows, false) ||
        !QueryInt(c.db, "SELECT total(length(ops)) FROM redo", 0, bytes, false))
      return kIoError;
    c.redoBytes = bytes;
    c.cleanRows = c.redoRows;
    c.cleanBytes = c.redoBytes;
  }
  sqlite3_stmt* st = Prepared(c, c.lastTxStmt, "SELECT max(id) FROM redo");
  if (!st) return kIoError;
  const int rc = sqlite3_step(st);
  last = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_reset(st);
  return rc == SQLITE_ROW ? kOk : MapSqlite(rc) ? MapSqlite(rc) : kIoError;
}

// Writes file `self`'s row T: the other files (with where their commits
// stand in their logs) and their redo.
int WriteRedoRow(const std::vector<Conn*>& files, const std::vector<LogMark>& logs, size_t self, int64_t txid) {
  Conn& c = *files[self];
  if (c.redoRows > c.cleanRows + kRedoRowsStep || c.redoBytes > c.cleanBytes + kRedoBytesStep)
    CleanUpRedo(c, c.redoRows > kRedoRowsHard || c.redoBytes > kRedoBytesHard);
  std::vector<Entry> targets;
  std::vector<uint8_t> joined;
  const std::vector<uint8_t>* ops = &joined;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i == self) continue;
    Conn& o = *files[i];
    targets.push_back({o.fileId, NameFrom(c.folder, o), logs[i]});
    Set32(o.redo.data(), static_cast<uint32_t>(o.redo.size() - kRedoLengthWord));
    if (files.size() == 2)
      ops = &o.redo;  // the other file's redo as it stands, its length word first
    else
      joined.insert(joined.end(), o.redo.begin(), o.redo.end());
  }
  std::vector<uint8_t> list;
  PutEntries(list, targets);
  sqlite3_stmt* st = Prepared(c, c.redoInsertStmt, "INSERT INTO redo(id,targets,ops) VALUES(?1,?2,?3)");
  if (!st) return kIoError;
  sqlite3_bind_int64(st, 1, txid);
  sqlite3_bind_blob(st, 2, list.data(), static_cast<int>(list.size()), SQLITE_STATIC);
  sqlite3_bind_blob(st, 3, ops->data(), static_cast<int>(ops->size()), SQLITE_STATIC);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return MapSqlite(rc) ? MapSqlite(rc) : kIoError;
  ++c.redoRows;
  c.redoBytes += static_cast<int64_t>(ops->size());
  return kOk;
}

// Announces the End in a held folder: T and its files, named from there.
int Announce(Folder& f, int64_t txid, const std::vector<Conn*>& files) {
  std::vector<Entry> entries;
  for (Conn* c : files) entries.push_back({c->fileId, NameFrom(&f, *c)});
  std::vector<uint8_t> list;
  PutEntries(list, entries);
  if (list.size() > kEndingMax) return kIoError;
  LockHeader* h = f.header.load();
  std::memcpy(reinterpret_cast<uint8_t*>(h) + kEndingAt, list.data(), list.size());
  h->endingLength = static_cast<uint32_t>(list.size());
  h->endingTxid = static_cast<uint64_t>(txid);
  StoreState(h, 1);
  return kOk;
}

int PlainCommit(const std::vector<Conn*>& files) {
  int status = kOk;
  t_committing = true;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    Conn* c = *it;
    std::lock_guard<std::mutex> guard(c->m);
    if (status == kOk) status = Exec(c->db, "COMMIT");
    if (!sqlite3_get_autocommit(c->db)) Exec(c->db, "ROLLBACK");
  }
  t_committing = false;
  return status;
}

int CommitCommitHook(void* arg) {
  if (t_committing) return 0;
  Conn* c = static_cast<Conn*>(arg);
  return c->folder && FolderNeedsRecovery(*c->folder, true) ? 1 : 0;
}

std::mutex& FoldersMutex() {
  static auto* m = new std::mutex;
  return *m;
}
// The folders by their real path, and the spellings met for each.
struct FolderMap {
  std::map<std::string, std::unique_ptr<Folder>> byRealPath;
  std::map<std::string, Folder*> bySpelling;
};
FolderMap*& Folders() {
  static auto* folders = new FolderMap;
  return folders;
}

}  // namespace

// One folder for every spelling of its path ("./DB", a link to it): two
// would each hold the folder's End lock through a descriptor of their own
// and wait for each other.
Folder* FolderOf(const std::string& absolutePath) {
  const std::string dir = DirOf(absolutePath);
  std::lock_guard<std::mutex> guard(FoldersMutex());
  FolderMap& folders = *Folders();
  Folder*& known = folders.bySpelling[dir];
  if (known) return known;
  std::string real = dir;
  if (char* resolved = realpath(dir.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  std::unique_ptr<Folder>& f = folders.byRealPath[real];
  if (!f) {
    f = std::make_unique<Folder>();
    f->path = real;
  }
  known = f.get();
  return known;
}

bool FolderNeedsRecovery(Folder& f, bool exact) {
  LockHeader* h = f.header.load(std::memory_order_acquire);
  if (!h) {
    // A folder where no End over several files ever ran has no lock file.
    // Whether one appeared meanwhile is looked at before every write (a
    // write must never land under a half-committed transaction) and at
    // most every 50 ms for reads.
    if (!exact) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
      const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
      if (ns - f.lastLookNs.load(std::memory_order_relaxed) < 50000000) return false;
      f.lastLookNs.store(ns, std::memory_order_relaxed);
    }
    return access(LockPath(f).c_str(), F_OK) == 0;  // one appeared: look at it
  }
  if (!f.bootChecked.load(std::memory_order_acquire)) return true;
  if (LoadState(h) == 0 || f.owned.load()) return false;
  return EndLockFree(f.fd);  // announced, and its process is gone
}

int RecoverFolder(Folder& f) {
  FolderHold hold;
  int status = kOk;
  if (!hold.Take(f, false, status)) return status;
  return RecoverHeld(f);
}

int CheckFolderOfPath(const std::string& path) { return CheckFolder(FolderOf(AbsolutePath(path)), true); }

void InstallCommitCheck(Conn& c) { sqlite3_commit_hook(c.db, CommitCommitHook, &c); }

void AppendRedo(Conn& c, RedoOp op, int64_t rowid, const uint8_t* record, uint32_t length) {
  if (g_plainEnd.load(std::memory_order_relaxed)) return;
  std::vector<uint8_t>& b = c.redo;
  if (b.empty()) b.resize(kRedoLengthWord);
  const size_t at = b.size();
  b.resize(at + 13 + length);
  uint8_t* p = b.data() + at;
  p[0] = op;
  for (int i = 0; i < 8; ++i) p[1 + i] = static_cast<uint8_t>(static_cast<uint64_t>(rowid) >> (8 * i));
  Set32(p + 9, length);
  if (length) std::memcpy(p + 13, record, length);
}

int CommitTogether(const std::vector<Conn*>& files) {
  // One file's commit is atomic by itself.
  if (files.size() < 2 || g_plainEnd.load()) return PlainCommit(files);
  for (Conn* c : files)
    if (c->redo.empty()) c->redo.resize(kRedoLengthWord);
  // The folders, each once and in the same order in every process.
  std::vector<Folder*> folders;
  for (Conn* c : files)
    if (std::find(folders.begin(), folders.end(), c->folder) == folders.end()) folders.push_back(c->folder);
  std::sort(folders.begin(), folders.end(), [](const Folder* a, const Folder* b) { return a->path < b->path; });
  std::vector<std::unique_ptr<FolderHold>> holds;
  int status = kOk;
  auto rollBack = [&](size_t from) {
    for (size_t i = 0; i < from; ++i) {
      std::lock_guard<std::mutex> guard(files[i]->m);
      if (!sqlite3_get_autocommit(files[i]->db)) Exec(files[i]->db, "ROLLBACK");
    }
  };
  for (Folder* f : folders) {
    holds.push_back(std::make_unique<FolderHold>());
    if (!holds.back()->Take(*f, true, status) && status == kOk) status = kIoError;
    // An End left unfinished there is never one of these files' (their
    // write locks are ours), so it is finished first.
    if (status == kOk) status = RecoverHeld(*f);
    if (status != kOk) {
      rollBack(files.size());
      return status;
    }
  }
  // T: above every number the files hold.
  int64_t txid = 0;
  for (Conn* c : files) {
    std::lock_guard<std::mutex> guard(c->m);
    int64_t last = 0;
    if ((status = ReadConnMarks(*c, last))) break;
    txid = std::max(txid, last);
  }
  ++txid;
  for (size_t i = 0; status == kOk && i < folders.size(); ++i) {
    Folder& f = *folders[i];
    if (std::all_of(files.begin(), files.end(), [&f](const Conn* c) {
          return c->registeredIn == &f && c->registeredGeneration == f.generation;
        }))
      continue;
    std::vector<std::string> names;
    for (Conn* c : files) names.push_back(NameFrom(&f, *c));
    status = Register(f, names);
    if (status == kOk)
      for (Conn* c : files) {
        c->registeredIn = &f;
        c->registeredGeneration = f.generation;
      }
  }
  for (size_t i = 0; status == kOk && i < folders.size(); ++i) status = Announce(*folders[i], txid, files);
  if (status != kOk) {
    for (Folder* f : folders) StoreState(f->header.load(), 0);
    rollBack(files.size());
    return status;
  }
  // The commits, the file written first last. Each file's place in its
  // log goes with the redo rows of the others: read before its commit for
  // the rows written before it, after it for those written after it (the
  // first file committed has none before, the last none after).
  std::vector<LogMark> logs(files.size());
  for (size_t i = 0; i + 1 < files.size(); ++i) {
    std::lock_guard<std::mutex> guard(files[i]->m);
    logs[i] = ReadLogMark(files[i]->db, kLogBefore);
  }
  size_t committed = 0;
  t_committing = true;
  for (size_t n = files.size(); n-- > 0;) {
    Conn& c = *files[n];
    {
      std::lock_guard<std::mutex> guard(c.m);
      status = WriteRedoRow(files, logs, n, txid);
      if (status == kOk) status = Exec(c.db, "COMMIT");
      if (status == kOk && n > 0) logs[n] = ReadLogMark(c.db, kLogAfter);
    }
    if (status != kOk) break;
    ++committed;
    if (auto hook = g_betweenCommits.load(); hook && committed < files.size())
      hook(static_cast<int>(committed), static_cast<int>(files.size()));
  }
  t_committing = false;
  if (status != kOk) {
    rollBack(files.size() - committed);
    if (committed == 0) {
      for (Folder* f : folders) StoreState(f->header.load(), 0);
      return status;  // nothing of it was stored
    }
    // The first commit stored the transaction with the redo of the rest:
    // it is committed. The files whose commit failed get their part now,
    // or, while that fails too, before anything is written to them.
    for (Folder* f : folders) RecoverHeld(*f);
    return kOk;
  }
  for (Folder* f : folders) StoreState(f->header.load(), 0);
  return kOk;
}

void AbandonFoldersAfterFork() {
  // The parent's folders stay reachable (abandoned connections point to
  // them) but unused; their descriptors go, so that the child holds no lock
  // of the parent's.
  FolderMap* old = Folders();
  for (auto& [path, f] : old->byRealPath)
    if (f->fd >= 0) close(f->fd);
  Folders() = new FolderMap;
  static auto* abandoned = new std::vector<FolderMap*>;
  abandoned->push_back(old);
}

}  // namespace recmgr::detail

RECMGR_API void RecMgrSetBetweenCommitsHook(void (*hook)(int committed, int files)) {
  recmgr::detail::g_betweenCommits = hook;
}

RECMGR_API void RecMgrSetPlainEnd(int plain) { recmgr::detail::g_plainEnd = plain != 0; }
