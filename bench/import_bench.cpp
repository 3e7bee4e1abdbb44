// Import of one CONTROL.DB section of 100,000 lines (half new keys, half
// rewrites) through the table import, against raw SQLite doing the same
// upserts one autocommit statement at a time under the same settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "control.h"

namespace {
constexpr int kLines = 100000;

std::string KeyText(int i) {
  char k[40];
  std::snprintf(k, sizeof k, "BENCH_AREA.KEY_%08d", i);
  std::string s(k);
  s.resize(30, ' ');
  return s;
}

struct Folder {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::path dir;
  Folder() {
    char tmpl[] = "/tmp/quintar-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directory(dir / "TEMP");
    std::filesystem::current_path(dir);
  }
  ~Folder() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

// Even keys exist before the import (rewrites), odd keys are new.
std::string WriteSection(uint32_t& start) {
  std::string data = "\xff";
  data += static_cast<char>(35);
  data += "000777N";
  start = static_cast<uint32_t>(data.size());
  for (int i = 0; i < kLines; ++i) {
    char v[32];
    std::snprintf(v, sizeof v, "%5d \n", i % 100000);
    data += KeyText(i) + "I" + v;
  }
  FILE* f = std::fopen("UPDATES.TXT", "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return "UPDATES.TXT";
}

void BM_ImportControl(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Folder folder;
    uint32_t start = 0;
    std::string path = WriteSection(start);
    {
      CControlDB db;
      db.CreateTable("CONTROL.DB");
      for (int i = 0; i < kLines; i += 2) {
        CControl c;
        c.Key = KeyText(i);
        c.Type = 'I';
        db.InsertRecord(c);
      }
    }
    CControlDB db;
    db.Open();
    state.ResumeTiming();
    db.BeginImport(path.c_str(), start, 0x309, 0);
    while (db.ImportStep()) {
    }
    state.PauseTiming();
    if (db.GetRecordCount() != kLines) state.SkipWithError("wrong record count");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RawSqliteUpserts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Folder folder;
    sqlite3* db = nullptr;
    sqlite3_open("RAW.DB", &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000;"
                     "CREATE TABLE r(id INTEGER PRIMARY KEY, data BLOB NOT NULL, k0 BLOB NOT NULL);"
                     "CREATE UNIQUE INDEX r_k0 ON r(k0);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* up = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO r(data, k0) VALUES(?1, ?2) ON CONFLICT(k0) DO UPDATE SET data=excluded.data",
                       -1, &up, nullptr);
    uint8_t rec[304] = {};
    for (int i = 0; i < kLines; i += 2) {
      std::string k = KeyText(i);
      sqlite3_bind_blob(up, 1, rec, sizeof rec, SQLITE_STATIC);
      sqlite3_bind_blob(up, 2, k.data(), 30, SQLITE_TRANSIENT);
      sqlite3_step(up);
      sqlite3_reset(up);
    }
    uint32_t start = 0;
    WriteSection(start);
    state.ResumeTiming();
    // The same work per line: read the line, build the record, upsert it.
    FILE* f = std::fopen("UPDATES.TXT", "rb");
    std::fseek(f, start, SEEK_SET);
    char line[64];
    for (int i = 0; i < kLines; ++i) {
      if (!std::fgets(line, sizeof line, f)) break;
      std::memcpy(rec, line, 30);
      rec[30] = static_cast<uint8_t>(line[30]);
      int32_t v = std::atoi(line + 31);
      std::memcpy(rec + 32, &v, 4);
      sqlite3_bind_blob(up, 1, rec, sizeof rec, SQLITE_STATIC);
      sqlite3_bind_blob(up, 2, rec, 30, SQLITE_STATIC);
      sqlite3_step(up);
      sqlite3_reset(up);
    }
    std::fclose(f);
    state.PauseTiming();
    sqlite3_finalize(up);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
}  // namespace

BENCHMARK(BM_ImportControl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSqliteUpserts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the ratio raw / table import after the runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Capture : benchmark::ConsoleReporter {
    double table = 0, raw = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (auto& r : runs) {
        if (r.benchmark_name().find("BM_ImportControl") != std::string::npos) table = r.GetAdjustedRealTime();
        if (r.benchmark_name().find("BM_RawSqliteUpserts") != std::string::npos) raw = r.GetAdjustedRealTime();
      }
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.table > 0) std::printf("ratio raw/import: %.2f (goal >= 0.80)\n", reporter.raw / reporter.table);
  benchmark::Shutdown();
  return 0;
}
