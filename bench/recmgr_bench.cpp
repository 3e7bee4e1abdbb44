// The record manager against raw SQLite: 100,000 records (or --records=N)
// of 300 bytes with a unique 12-byte string key and a duplicate 4-byte
// integer key, under the same settings (WAL, synchronous=NORMAL, the record
// manager's page cache and checkpoint interval). Three columns:
//   recmgr    the record manager, one call per operation;
//   raw       SQLite used the same way: one autocommit statement per
//             operation, a walk as one "next key" query per record;
//   raw-well  SQLite used well: a bulk pass in one transaction, a walk as
//             one stepped SELECT.
// Every case works on its own file (a byte copy of one built at the start,
// the same file as one just built), so repetitions of all the cases can be
// interleaved. The first update pass after a build is reported apart from
// later passes. Prints each column's time against the record manager's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "recmgr.h"

namespace {

namespace fs = std::filesystem;
using namespace recmgr;

int g_records = 100000;  // --records=N
constexpr int kRecordLength = 300;
constexpr int kCodeLength = 12;
constexpr int kGroupOffset = 12;  // the duplicate integer key
constexpr int kChangeOffset = 100;

std::string g_dir;
std::vector<int> g_insertOrder;  // record numbers in insertion order
std::vector<int> g_probes;       // record numbers to read or update

std::string PathOf(const std::string& name) { return g_dir + "/" + name; }

void Code(int n, uint8_t* out) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "K%011d", n);
  std::memcpy(out, buf, kCodeLength);
}

void MakeRecord(int n, uint8_t* r) {
  std::memset(r, 'x', kRecordLength);
  Code(n, r);
  const int32_t group = n % 1000;
  std::memcpy(r + kGroupOffset, &group, 4);
}

void Fail(const char* what) {
  std::fprintf(stderr, "recmgr_bench: %s\n", what);
  std::abort();
}

// How a pass is committed: each operation on its own, or the whole pass in
// one transaction.
enum class Commit { kEach, kPass };

// ---- Through the record manager ----

const std::string kRecMgrTemplate = "RECMGR.TPL";
const std::string kRecMgrFile = "RECMGR.DB";

std::vector<uint8_t> Spec() {
  std::vector<uint8_t> s(16 + 32, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    s[at] = static_cast<uint8_t>(v);
    s[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(0, kRecordLength);
  put16(2, 4096);
  put16(4, 2);
  put16(16, 1);
  put16(18, kCodeLength);
  put16(32, kGroupOffset + 1);
  put16(34, 4);
  put16(36, kDuplicates | kModifiable | kExtendedType);
  s[32 + 10] = kInteger;
  return s;
}

struct RecMgrFile {
  uint8_t pos[kPositionBlockSize] = {};
  uint8_t key[255] = {};
  explicit RecMgrFile(const std::string& file) {
    std::string name = PathOf(file);
    uint32_t len = 0;
    if (RecMgrCall(kOpen, pos, nullptr, &len, name.data(), 255, 0) != kOk) Fail("open");
  }
  ~RecMgrFile() { RecMgrCall(kClose, pos, nullptr, nullptr, nullptr, 255, 0); }
  int Call(uint16_t op, uint8_t* data, uint32_t len, int keyNum = 0) {
    return RecMgrCall(op, pos, data, &len, key, 255, static_cast<int8_t>(keyNum));
  }
};

void RecMgrCreate(const std::string& file) {
  RecMgrStop();
  RecMgrDeleteFile(PathOf(file).c_str());
  std::vector<uint8_t> spec = Spec();
  std::string name = PathOf(file);
  uint32_t len = static_cast<uint32_t>(spec.size());
  uint8_t pos[kPositionBlockSize] = {};
  if (RecMgrCall(kCreate, pos, spec.data(), &len, name.data(), 255, 0) != kOk) Fail("create");
}

// Begin and End Transaction around a pass, when the pass is committed as
// one (a record manager without transactions skips the case).
bool RecMgrBegin(benchmark::State& state, RecMgrFile& f, Commit commit) {
  if (commit == Commit::kEach) return true;
  if (f.Call(kBeginTransaction, nullptr, 0) == kOk) return true;
  state.SkipWithError("the record manager answers no Begin Transaction");
  return false;
}
void RecMgrEnd(RecMgrFile& f, Commit commit) {
  if (commit == Commit::kPass && f.Call(kEndTransaction, nullptr, 0) != kOk) Fail("end transaction");
}

void RecMgrInsertAll(RecMgrFile& f) {
  uint8_t r[kRecordLength];
  for (int n : g_insertOrder) {
    MakeRecord(n, r);
    if (f.Call(kInsert, r, kRecordLength) != kOk) Fail("insert");
  }
}

// The case's own file, as just built.
void RecMgrFresh() {
  RecMgrStop();
  RecMgrDeleteFile(PathOf(kRecMgrFile).c_str());
  fs::copy_file(PathOf(kRecMgrTemplate), PathOf(kRecMgrFile));
}

void RecMgrUpdatePass(RecMgrFile& f, uint8_t round) {
  uint8_t r[kRecordLength];
  for (int n : g_probes) {
    Code(n, f.key);
    if (f.Call(kGetEqual, r, kRecordLength) != kOk) Fail("get equal");
    std::memset(r + kChangeOffset, round, 16);
    if (f.Call(kUpdate, r, kRecordLength) != kOk) Fail("update");
  }
}

void RecMgrInsert(benchmark::State& state, Commit commit) {
  RecMgrCreate(kRecMgrFile);
  RecMgrFile f(kRecMgrFile);
  for (auto _ : state) {
    if (!RecMgrBegin(state, f, commit)) break;
    RecMgrInsertAll(f);
    RecMgrEnd(f, commit);
  }
}

void RecMgrGetEqual(benchmark::State& state, Commit commit) {
  RecMgrFresh();
  RecMgrFile f(kRecMgrFile);
  uint8_t r[kRecordLength];
  for (auto _ : state) {
    if (!RecMgrBegin(state, f, commit)) break;
    for (int n : g_probes) {
      Code(n, f.key);
      if (f.Call(kGetEqual, r, kRecordLength) != kOk) Fail("get equal");
      benchmark::DoNotOptimize(r[kChangeOffset]);
    }
    RecMgrEnd(f, commit);
  }
}

void RecMgrWalk(benchmark::State& state, Commit commit) {
  RecMgrFresh();
  RecMgrFile f(kRecMgrFile);
  uint8_t r[kRecordLength];
  for (auto _ : state) {
    if (!RecMgrBegin(state, f, commit)) break;
    int count = 0;
    for (int s = f.Call(kGetFirst, r, kRecordLength); s == kOk; s = f.Call(kGetNext, r, kRecordLength)) ++count;
    if (count != g_records) Fail("walk");
    RecMgrEnd(f, commit);
  }
}

// `first`: the pass right after the build; otherwise a pass after one
// untimed pass.
void RecMgrUpdate(benchmark::State& state, Commit commit, bool first) {
  RecMgrFresh();
  RecMgrFile f(kRecMgrFile);
  if (!first) RecMgrUpdatePass(f, 1);
  for (auto _ : state) {
    if (!RecMgrBegin(state, f, commit)) break;
    RecMgrUpdatePass(f, 2);
    RecMgrEnd(f, commit);
  }
}

// ---- Raw SQLite ----

const std::string kRawTemplate = "RAW.TPL";
const std::string kRawFile = "RAW.DB";

struct Raw {
  sqlite3* db = nullptr;
  std::vector<sqlite3_stmt*> stmts;
  explicit Raw(const std::string& file) {
    if (sqlite3_open_v2(PathOf(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      Fail("raw open");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA cache_size=-8192");
    Exec("PRAGMA wal_autocheckpoint=4000");
  }
  ~Raw() {
    for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail(sql);
    stmts.push_back(s);
    return s;
  }
  void Begin(Commit commit) {
    if (commit == Commit::kPass) Exec("BEGIN");
  }
  void End(Commit commit) {
    if (commit == Commit::kPass) Exec("COMMIT");
  }
};

void RawRemove(const std::string& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(PathOf(file) + suffix);
}

void RawCreate(Raw& raw) {
  raw.Exec("CREATE TABLE r(id INTEGER PRIMARY KEY, d BLOB NOT NULL, code BLOB NOT NULL, grp INTEGER NOT NULL)");
  raw.Exec("CREATE UNIQUE INDEX r_code ON r(code)");
  raw.Exec("CREATE INDEX r_grp ON r(grp)");
}

void RawInsertAll(sqlite3_stmt* ins) {
  uint8_t r[kRecordLength];
  for (int n : g_insertOrder) {
    MakeRecord(n, r);
    sqlite3_bind_blob(ins, 1, r, kRecordLength, SQLITE_STATIC);
    sqlite3_bind_blob(ins, 2, r, kCodeLength, SQLITE_STATIC);
    int32_t group;
    std::memcpy(&group, r + kGroupOffset, 4);
    sqlite3_bind_int(ins, 3, group);
    if (sqlite3_step(ins) != SQLITE_DONE) Fail("raw insert");
    sqlite3_reset(ins);
  }
}

void RawFresh() {
  RawRemove(kRawFile);
  fs::copy_file(PathOf(kRawTemplate), PathOf(kRawFile));
}

const char* const kRawInsertSql = "INSERT INTO r(d, code, grp) VALUES(?1, ?2, ?3)";
const char* const kRawGetSql = "SELECT id, d FROM r WHERE code = ?1";

void RawUpdatePass(sqlite3_stmt* get, sqlite3_stmt* put, uint8_t round) {
  uint8_t key[kCodeLength], r[kRecordLength];
  for (int n : g_probes) {
    Code(n, key);
    sqlite3_bind_blob(get, 1, key, kCodeLength, SQLITE_STATIC);
    if (sqlite3_step(get) != SQLITE_ROW) Fail("raw get");
    const int64_t id = sqlite3_column_int64(get, 0);
    std::memcpy(r, sqlite3_column_blob(get, 1), kRecordLength);
    sqlite3_reset(get);
    std::memset(r + kChangeOffset, round, 16);
    sqlite3_bind_blob(put, 1, r, kRecordLength, SQLITE_STATIC);
    sqlite3_bind_int64(put, 2, id);
    if (sqlite3_step(put) != SQLITE_DONE) Fail("raw update");
    sqlite3_reset(put);
  }
}

void RawInsert(benchmark::State& state, Commit commit) {
  RawRemove(kRawFile);
  Raw raw(kRawFile);
  RawCreate(raw);
  sqlite3_stmt* ins = raw.Prepare(kRawInsertSql);
  for (auto _ : state) {
    raw.Begin(commit);
    RawInsertAll(ins);
    raw.End(commit);
  }
}

void RawGetEqual(benchmark::State& state, Commit commit) {
  RawFresh();
  Raw raw(kRawFile);
  sqlite3_stmt* get = raw.Prepare(kRawGetSql);
  uint8_t key[kCodeLength], r[kRecordLength];
  for (auto _ : state) {
    raw.Begin(commit);
    for (int n : g_probes) {
      Code(n, key);
      sqlite3_bind_blob(get, 1, key, kCodeLength, SQLITE_STATIC);
      if (sqlite3_step(get) != SQLITE_ROW) Fail("raw get");
      benchmark::DoNotOptimize(sqlite3_column_int64(get, 0));
      std::memcpy(r, sqlite3_column_blob(get, 1), kRecordLength);
      sqlite3_reset(get);
      benchmark::DoNotOptimize(r[kChangeOffset]);
    }
    raw.End(commit);
  }
}

// Each operation on its own: one "next key" query per record, as the record
// manager walks; as one pass: a single SELECT stepped through.
void RawWalk(benchmark::State& state, Commit commit) {
  RawFresh();
  Raw raw(kRawFile);
  sqlite3_stmt* first = raw.Prepare("SELECT id, d, code FROM r ORDER BY code LIMIT 1");
  sqlite3_stmt* next = raw.Prepare("SELECT id, d, code FROM r WHERE code > ?1 ORDER BY code LIMIT 1");
  sqlite3_stmt* all = raw.Prepare("SELECT id, d, code FROM r ORDER BY code");
  uint8_t key[kCodeLength] = {}, r[kRecordLength] = {};
  for (auto _ : state) {
    int count = 0;
    if (commit == Commit::kPass) {
      while (sqlite3_step(all) == SQLITE_ROW) {
        std::memcpy(r, sqlite3_column_blob(all, 1), kRecordLength);
        std::memcpy(key, sqlite3_column_blob(all, 2), kCodeLength);
        ++count;
      }
      sqlite3_reset(all);
    } else {
      for (sqlite3_stmt* st = first; sqlite3_step(st) == SQLITE_ROW; st = next) {
        std::memcpy(r, sqlite3_column_blob(st, 1), kRecordLength);
        std::memcpy(key, sqlite3_column_blob(st, 2), kCodeLength);
        sqlite3_reset(st);
        sqlite3_bind_blob(next, 1, key, kCodeLength, SQLITE_STATIC);
        ++count;
      }
      sqlite3_reset(first);
      sqlite3_reset(next);
    }
    benchmark::DoNotOptimize(r[kChangeOffset]);
    if (count != g_records) Fail("raw walk");
  }
}

void RawUpdate(benchmark::State& state, Commit commit, bool first) {
  RawFresh();
  Raw raw(kRawFile);
  sqlite3_stmt* get = raw.Prepare(kRawGetSql);
  sqlite3_stmt* put = raw.Prepare("UPDATE r SET d = ?1 WHERE id = ?2");
  if (!first) {
    raw.Begin(commit);
    RawUpdatePass(get, put, 1);
    raw.End(commit);
  }
  for (auto _ : state) {
    raw.Begin(commit);
    RawUpdatePass(get, put, 2);
    raw.End(commit);
  }
}

// The files every case copies, built once; each is left without a log.
void BuildTemplates() {
  RecMgrCreate(kRecMgrTemplate);
  {
    RecMgrFile f(kRecMgrTemplate);
    RecMgrInsertAll(f);
  }
  RecMgrStop();
  RawRemove(kRawTemplate);
  {
    Raw raw(kRawTemplate);
    RawCreate(raw);
    sqlite3_stmt* ins = raw.Prepare(kRawInsertSql);
    raw.Begin(Commit::kPass);
    RawInsertAll(ins);
    raw.End(Commit::kPass);
  }
  for (const std::string& t : {kRecMgrTemplate, kRawTemplate})
    if (fs::exists(PathOf(t) + "-wal")) Fail("a template kept its log");
}

// ---- The table of cases and columns ----

enum class Side { kRecMgr, kRaw };

struct Column {
  const char* name;
  Side side;
  Commit commit;
};
// The record manager inside one transaction, once it answers Begin and End
// Transaction, is one more line here: {"recmgr-txn", Side::kRecMgr,
// Commit::kPass} (the record manager's passes already call them for
// Commit::kPass).
const Column kColumns[] = {
    {"recmgr", Side::kRecMgr, Commit::kEach},
    {"raw", Side::kRaw, Commit::kEach},
    {"raw-well", Side::kRaw, Commit::kPass},
};

using CaseFn = void (*)(benchmark::State&, Side, Commit);
struct Case {
  const char* name;
  CaseFn fn;
};
const Case kCases[] = {
    {"Insert", [](benchmark::State& s, Side side, Commit c) { side == Side::kRaw ? RawInsert(s, c) : RecMgrInsert(s, c); }},
    {"GetEqual",
     [](benchmark::State& s, Side side, Commit c) { side == Side::kRaw ? RawGetEqual(s, c) : RecMgrGetEqual(s, c); }},
    {"GetNextWalk", [](benchmark::State& s, Side side, Commit c) { side == Side::kRaw ? RawWalk(s, c) : RecMgrWalk(s, c); }},
    {"UpdateFirst",
     [](benchmark::State& s, Side side, Commit c) {
       side == Side::kRaw ? RawUpdate(s, c, true) : RecMgrUpdate(s, c, true);
     }},
    {"Update",
     [](benchmark::State& s, Side side, Commit c) {
       side == Side::kRaw ? RawUpdate(s, c, false) : RecMgrUpdate(s, c, false);
     }},
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--records=", 10) == 0) {
      g_records = std::atoi(argv[i] + 10);
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  if (g_records <= 0) return 1;
  char tmpl[] = "/tmp/recmgr-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_dir = tmpl;
  std::mt19937 rng(12345);
  for (int i = 0; i < g_records; ++i) g_insertOrder.push_back(i);
  std::shuffle(g_insertOrder.begin(), g_insertOrder.end(), rng);
  std::uniform_int_distribution<int> pick(0, g_records - 1);
  for (int i = 0; i < g_records; ++i) g_probes.push_back(pick(rng));
  BuildTemplates();

  for (const Case& c : kCases)
    for (const Column& col : kColumns)
      bench::RegisterPass(
          std::string(c.name) + "/" + col.name, [fn = c.fn, col](benchmark::State& s) { fn(s, col.side, col.commit); },
          g_records);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  std::printf("\nMedian times in ms, and each column's time / the record manager's (rm)\n");
  std::printf("  %-12s", "");
  for (const Column& col : kColumns) std::printf(" %10s", col.name);
  for (const Column& col : kColumns)
    if (&col != &kColumns[0]) std::printf(" %12s", (std::string(col.name) + "/rm").c_str());
  std::printf("\n");
  for (const Case& c : kCases) {
    auto time = [&](const Column& col) { return reporter.Time(std::string(c.name) + "/" + col.name); };
    const double base = time(kColumns[0]);
    if (base == 0) continue;  // not run (filtered out, or failed)
    std::printf("  %-12s", c.name);
    for (const Column& col : kColumns) std::printf(" %10.0f", time(col));
    for (const Column& col : kColumns)
      if (&col != &kColumns[0]) std::printf(" %12.3f", base > 0 && time(col) > 0 ? time(col) / base : 0.0);
    std::printf("\n");
  }
  std::printf("(%d records; goals for raw-well / recmgr: Get Equal at least 0.7, the walk at least 0.8)\n", g_records);
  RecMgrStop();
  fs::remove_all(g_dir);
  return 0;
}
