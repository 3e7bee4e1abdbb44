// Import of one CONTROL.DB section of 100,000 lines (half new keys, half
// rewrites) through the table import, against raw SQLite doing the same
// upserts under the same settings: one autocommit statement per line (the
// way the import uses the record manager), and in transactions of 1,000
// lines (SQLite used well). Each repetition starts from a copy of a file
// built once; the repetitions of the three are interleaved, and the ratios
// come from the medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "control.h"
#include "recmgr.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100000;
constexpr int kRawBatch = 1000;
constexpr int kRawRecordLength = 304;

const char* const kUpdates = "UPDATES.TXT";
const char* const kControl = "CONTROL.DB";
const char* const kRaw = "RAW.DB";

fs::path g_base;      // the files built once
fs::path g_run;       // a repetition's own copies, the current folder
uint32_t g_start = 0;  // where the section's lines begin

void Fail(const char* what) {
  std::fprintf(stderr, "import_bench: %s\n", what);
  std::abort();
}

std::string KeyText(int i) {
  char k[40];
  std::snprintf(k, sizeof k, "BENCH_AREA.KEY_%08d", i);
  std::string s(k);
  s.resize(30, ' ');
  return s;
}

// Even keys exist before the import (rewrites), odd keys are new.
void WriteSection(const fs::path& path) {
  std::string data = "\xff";
  data += static_cast<char>(35);
  data += "000777N";
  g_start = static_cast<uint32_t>(data.size());
  for (int i = 0; i < kLines; ++i) {
    char v[32];
    std::snprintf(v, sizeof v, "%5d \n", i % 100000);
    data += KeyText(i) + "I" + v;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size()) Fail("write the section");
  std::fclose(f);
}

sqlite3* OpenRaw(const char* name) {
  sqlite3* db = nullptr;
  if (sqlite3_open(name, &db) != SQLITE_OK) Fail("raw open");
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000;", nullptr,
               nullptr, nullptr);
  return db;
}

sqlite3_stmt* PrepareUpsert(sqlite3* db) {
  sqlite3_stmt* up = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO r(data, k0) VALUES(?1, ?2) ON CONFLICT(k0) DO UPDATE SET data=excluded.data",
                         -1, &up, nullptr) != SQLITE_OK)
    Fail("raw prepare");
  return up;
}

// The update file, CONTROL.DB through the table and RAW.DB through SQLite,
// each with the even keys, built in the base folder; none keeps a log.
void BuildBase() {
  fs::current_path(g_base);
  WriteSection(g_base / kUpdates);
  {
    CControlDB db;
    if (db.CreateTable(kControl) != 0) Fail("create CONTROL.DB");
    for (int i = 0; i < kLines; i += 2) {
      CControl c;
      c.Key = KeyText(i);
      c.Type = 'I';
      if (db.InsertRecord(c) != 0) Fail("insert into CONTROL.DB");
    }
  }
  RecMgrStop();
  sqlite3* db = OpenRaw(kRaw);
  sqlite3_exec(db,
               "CREATE TABLE r(id INTEGER PRIMARY KEY, data BLOB NOT NULL, k0 BLOB NOT NULL);"
               "CREATE UNIQUE INDEX r_k0 ON r(k0); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* up = PrepareUpsert(db);
  uint8_t rec[kRawRecordLength] = {};
  for (int i = 0; i < kLines; i += 2) {
    std::string k = KeyText(i);
    sqlite3_bind_blob(up, 1, rec, sizeof rec, SQLITE_STATIC);
    sqlite3_bind_blob(up, 2, k.data(), 30, SQLITE_TRANSIENT);
    if (sqlite3_step(up) != SQLITE_DONE) Fail("raw insert");
    sqlite3_reset(up);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(up);
  sqlite3_close(db);
  for (const char* f : {kControl, kRaw})
    if (fs::exists(g_base / (std::string(f) + "-wal"))) Fail("a base file kept its log");
}

// A repetition's own folder with copies of the update file and `table`,
// made current.
void Fresh(const char* table) {
  RecMgrStop();
  fs::current_path(g_base);
  fs::remove_all(g_run);
  fs::create_directories(g_run / "TEMP");
  fs::copy_file(g_base / kUpdates, g_run / kUpdates);
  fs::copy_file(g_base / table, g_run / table);
  fs::current_path(g_run);
}

void ImportControl(benchmark::State& state) {
  Fresh(kControl);
  CControlDB db;
  if (db.Open() != 0) Fail("open CONTROL.DB");
  for (auto _ : state) {
    db.BeginImport(kUpdates, g_start, 0x309, 0);
    while (db.ImportStep()) {
    }
  }
  if (db.GetRecordCount() != kLines) state.SkipWithError("wrong record count");
}

// The same work per line as the import: read the line, build the record,
// upsert it; `batch` lines to a transaction (0: each line on its own).
void RawUpserts(benchmark::State& state, int batch) {
  Fresh(kRaw);
  sqlite3* db = OpenRaw(kRaw);
  sqlite3_stmt* up = PrepareUpsert(db);
  uint8_t rec[kRawRecordLength] = {};
  for (auto _ : state) {
    FILE* f = std::fopen(kUpdates, "rb");
    if (!f) Fail("open the update file");
    std::fseek(f, g_start, SEEK_SET);
    char line[64];
    for (int i = 0; i < kLines; ++i) {
      if (!std::fgets(line, sizeof line, f)) break;
      if (batch && i % batch == 0) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      std::memcpy(rec, line, 30);
      rec[30] = static_cast<uint8_t>(line[30]);
      int32_t v = std::atoi(line + 31);
      std::memcpy(rec + 32, &v, 4);
      sqlite3_bind_blob(up, 1, rec, sizeof rec, SQLITE_STATIC);
      sqlite3_bind_blob(up, 2, rec, 30, SQLITE_STATIC);
      if (sqlite3_step(up) != SQLITE_DONE) Fail("raw upsert");
      sqlite3_reset(up);
      if (batch && (i % batch == batch - 1 || i == kLines - 1))
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    std::fclose(f);
  }
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM r", -1, &count, nullptr);
  if (sqlite3_step(count) != SQLITE_ROW || sqlite3_column_int(count, 0) != kLines)
    state.SkipWithError("wrong record count");
  sqlite3_finalize(count);
  sqlite3_finalize(up);
  sqlite3_close(db);
}

void RawUpsertsEach(benchmark::State& state) { RawUpserts(state, 0); }
void RawUpsertsBatched(benchmark::State& state) { RawUpserts(state, kRawBatch); }

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/quintar-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  g_base = tmpl;
  g_run = g_base / "run";
  BuildBase();

  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> benches[] = {
      {"ImportControl", ImportControl}, {"RawUpserts", RawUpsertsEach}, {"RawUpsertsBatched", RawUpsertsBatched}};
  for (const auto& [name, fn] : benches) bench::RegisterPass(name, fn, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  const double import = reporter.Time("ImportControl");
  const double each = reporter.Time("RawUpserts");
  const double batched = reporter.Time("RawUpsertsBatched");
  if (import > 0) {
    std::printf("\nMedian times: import %.0f ms, raw one statement per line %.0f ms, "
                "raw in transactions of %d lines %.0f ms\n",
                import, each, kRawBatch, batched);
    std::printf("ratio raw (one statement per line) / import: %.2f\n", each / import);
    std::printf("ratio raw (transactions of %d lines) / import: %.2f (goal >= 0.80)\n", kRawBatch, batched / import);
  }
  RecMgrStop();
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(g_base, ec);
  return 0;
}
