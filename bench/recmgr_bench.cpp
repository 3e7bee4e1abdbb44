// The record manager against raw SQLite doing the same work under the same
// settings (WAL, synchronous=NORMAL, one autocommit statement per operation):
// 100,000 records of 300 bytes with a unique 12-byte string key and a
// duplicate 4-byte integer key. Prints raw time / record manager time for
// each kind of work.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "recmgr.h"

namespace {

namespace fs = std::filesystem;
using namespace recmgr;

constexpr int kRecords = 100000;
constexpr int kRecordLength = 300;
constexpr int kCodeLength = 12;
constexpr int kGroupOffset = 12;  // the duplicate integer key
constexpr int kChangeOffset = 100;

std::string g_dir;
std::vector<int> g_insertOrder;  // record numbers in insertion order
std::vector<int> g_probes;       // record numbers to read or update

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

// ---- Through the record manager ----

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
  RecMgrFile() {
    std::string name = g_dir + "/" + kRecMgrFile;
    uint32_t len = 0;
    if (RecMgrCall(kOpen, pos, nullptr, &len, name.data(), 255, 0) != kOk) std::abort();
  }
  ~RecMgrFile() { RecMgrCall(kClose, pos, nullptr, nullptr, nullptr, 255, 0); }
  int Call(uint16_t op, uint8_t* data, uint32_t len, int keyNum = 0) {
    return RecMgrCall(op, pos, data, &len, key, 255, static_cast<int8_t>(keyNum));
  }
};

void RecMgrInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    RecMgrDeleteFile((g_dir + "/" + kRecMgrFile).c_str());
    std::vector<uint8_t> spec = Spec();
    std::string name = g_dir + "/" + kRecMgrFile;
    uint32_t len = static_cast<uint32_t>(spec.size());
    uint8_t pos[kPositionBlockSize] = {};
    if (RecMgrCall(kCreate, pos, spec.data(), &len, name.data(), 255, 0) != kOk) std::abort();
    {
      RecMgrFile f;
      uint8_t r[kRecordLength];
      state.ResumeTiming();
      for (int n : g_insertOrder) {
        MakeRecord(n, r);
        if (f.Call(kInsert, r, kRecordLength) != kOk) std::abort();
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RecMgrGetEqual(benchmark::State& state) {
  RecMgrFile f;
  uint8_t r[kRecordLength];
  for (auto _ : state) {
    for (int n : g_probes) {
      Code(n, f.key);
      if (f.Call(kGetEqual, r, kRecordLength) != kOk) std::abort();
      benchmark::DoNotOptimize(r[kChangeOffset]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RecMgrWalk(benchmark::State& state) {
  RecMgrFile f;
  uint8_t r[kRecordLength];
  for (auto _ : state) {
    int count = 0;
    for (int s = f.Call(kGetFirst, r, kRecordLength); s == kOk; s = f.Call(kGetNext, r, kRecordLength)) ++count;
    if (count != kRecords) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RecMgrUpdate(benchmark::State& state) {
  RecMgrFile f;
  uint8_t r[kRecordLength];
  uint8_t round = 0;
  for (auto _ : state) {
    ++round;
    for (int n : g_probes) {
      Code(n, f.key);
      if (f.Call(kGetEqual, r, kRecordLength) != kOk) std::abort();
      std::memset(r + kChangeOffset, round, 16);
      if (f.Call(kUpdate, r, kRecordLength) != kOk) std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// ---- Raw SQLite ----

const std::string kRawFile = "RAW.DB";

struct Raw {
  sqlite3* db = nullptr;
  Raw() {
    if (sqlite3_open_v2((g_dir + "/" + kRawFile).c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      std::abort();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
  }
  ~Raw() {
    for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) std::abort();
    stmts.push_back(s);
    return s;
  }
  std::vector<sqlite3_stmt*> stmts;
};

void RawInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(g_dir + "/" + kRawFile + suffix);
    {
      Raw raw;
      raw.Exec("CREATE TABLE r(id INTEGER PRIMARY KEY, d BLOB NOT NULL, code BLOB NOT NULL, grp INTEGER NOT NULL)");
      raw.Exec("CREATE UNIQUE INDEX r_code ON r(code)");
      raw.Exec("CREATE INDEX r_grp ON r(grp)");
      sqlite3_stmt* ins = raw.Prepare("INSERT INTO r(d, code, grp) VALUES(?1, ?2, ?3)");
      uint8_t r[kRecordLength];
      state.ResumeTiming();
      for (int n : g_insertOrder) {
        MakeRecord(n, r);
        sqlite3_bind_blob(ins, 1, r, kRecordLength, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 2, r, kCodeLength, SQLITE_STATIC);
        int32_t group;
        std::memcpy(&group, r + kGroupOffset, 4);
        sqlite3_bind_int(ins, 3, group);
        if (sqlite3_step(ins) != SQLITE_DONE) std::abort();
        sqlite3_reset(ins);
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RawGetEqual(benchmark::State& state) {
  Raw raw;
  sqlite3_stmt* get = raw.Prepare("SELECT id, d FROM r WHERE code = ?1");
  uint8_t key[kCodeLength], r[kRecordLength];
  for (auto _ : state) {
    for (int n : g_probes) {
      Code(n, key);
      sqlite3_bind_blob(get, 1, key, kCodeLength, SQLITE_STATIC);
      if (sqlite3_step(get) != SQLITE_ROW) std::abort();
      benchmark::DoNotOptimize(sqlite3_column_int64(get, 0));
      std::memcpy(r, sqlite3_column_blob(get, 1), kRecordLength);
      sqlite3_reset(get);
      benchmark::DoNotOptimize(r[kChangeOffset]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RawWalk(benchmark::State& state) {
  Raw raw;
  sqlite3_stmt* first = raw.Prepare("SELECT id, d, code FROM r ORDER BY code LIMIT 1");
  sqlite3_stmt* next = raw.Prepare("SELECT id, d, code FROM r WHERE code > ?1 ORDER BY code LIMIT 1");
  uint8_t key[kCodeLength], r[kRecordLength];
  for (auto _ : state) {
    int count = 0;
    for (sqlite3_stmt* st = first; sqlite3_step(st) == SQLITE_ROW; st = next) {
      std::memcpy(r, sqlite3_column_blob(st, 1), kRecordLength);
      std::memcpy(key, sqlite3_column_blob(st, 2), kCodeLength);
      sqlite3_reset(st);
      sqlite3_bind_blob(next, 1, key, kCodeLength, SQLITE_STATIC);
      ++count;
    }
    sqlite3_reset(first);
    sqlite3_reset(next);
    if (count != kRecords) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RawUpdate(benchmark::State& state) {
  Raw raw;
  sqlite3_stmt* get = raw.Prepare("SELECT id, d FROM r WHERE code = ?1");
  sqlite3_stmt* put = raw.Prepare("UPDATE r SET d = ?1 WHERE id = ?2");
  uint8_t key[kCodeLength], r[kRecordLength];
  uint8_t round = 0;
  for (auto _ : state) {
    ++round;
    for (int n : g_probes) {
      Code(n, key);
      sqlite3_bind_blob(get, 1, key, kCodeLength, SQLITE_STATIC);
      if (sqlite3_step(get) != SQLITE_ROW) std::abort();
      const int64_t id = sqlite3_column_int64(get, 0);
      std::memcpy(r, sqlite3_column_blob(get, 1), kRecordLength);
      sqlite3_reset(get);
      std::memset(r + kChangeOffset, round, 16);
      sqlite3_bind_blob(put, 1, r, kRecordLength, SQLITE_STATIC);
      sqlite3_bind_int64(put, 2, id);
      if (sqlite3_step(put) != SQLITE_DONE) std::abort();
      sqlite3_reset(put);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// Keeps the median time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/recmgr-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_dir = tmpl;
  std::mt19937 rng(12345);
  for (int i = 0; i < kRecords; ++i) g_insertOrder.push_back(i);
  std::shuffle(g_insertOrder.begin(), g_insertOrder.end(), rng);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  for (int i = 0; i < kRecords; ++i) g_probes.push_back(pick(rng));

  const std::vector<std::pair<std::string, std::pair<void (*)(benchmark::State&), void (*)(benchmark::State&)>>>
      work = {{"Insert", {RawInsert, RecMgrInsert}},
              {"GetEqual", {RawGetEqual, RecMgrGetEqual}},
              {"GetNextWalk", {RawWalk, RecMgrWalk}},
              {"Update", {RawUpdate, RecMgrUpdate}}};
  for (const auto& [name, fns] : work) {
    for (const auto& [impl, fn] : {std::pair{"raw", fns.first}, std::pair{"recmgr", fns.second}})
      benchmark::RegisterBenchmark((name + "/" + impl).c_str(), fn)
          ->Iterations(1)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nRatio raw time / record manager time (goal: at least 0.67)\n");
  for (const auto& [name, fns] : work) {
    const auto raw = reporter.times.find(name + "/raw");
    const auto rm = reporter.times.find(name + "/recmgr");
    if (raw == reporter.times.end() || rm == reporter.times.end()) continue;
    std::printf("  %-12s %.2f  (raw %.0f ms, record manager %.0f ms)\n", name.c_str(), raw->second / rm->second,
                raw->second, rm->second);
  }
  RecMgrStop();
  fs::remove_all(g_dir);
  return 0;
}
