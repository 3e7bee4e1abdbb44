// A full host refresh of 500,000 lines (CUST, ITEM, ITEMUNIT, PRICING and
// VELOCITY) imported by the order program's idle import, one idle call
// after another as the program makes them, against the table store's
// batched import of the same expanded file alone (updateimport, which the
// demo's set-up uses). Each run starts from an empty database folder. The
// idle import must reach 0.9 of the batched import's lines per second, and
// no idle call may take longer than 50 ms: the longest is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_common.h"
#include "idleimport.h"
#include "recmgr.h"
#include "refresh_gen.h"
#include "registry.h"
#include "settings.h"
#include "updateimport.h"

namespace {

namespace fs = std::filesystem;

constexpr long kLines = 500000;
std::string g_plain;  // the expanded update file
double g_longestMs = 0;

void Fail(const char* what) {
  std::fprintf(stderr, "idle_import_bench: %s\n", what);
  std::abort();
}

// An empty database folder: the tables of the refresh gone, the settings
// file emptied.
void FreshFolder() {
  RecMgrStop();
  for (int table : {3, 4, 6, 9, 11})
    if (std::unique_ptr<CBtrieveDB> t = CreateTableObject(table)) RecMgrDeleteFile(t->GetFileName());
  std::ofstream("settings.ini", std::ios::trunc);
}

void Batched(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshFolder();
    sync();
    state.ResumeTiming();
    const updateimport::Result r = updateimport::ImportFile(g_plain);
    if (!r.ok) state.SkipWithError("the batched import failed");
    RecMgrStop();
  }
}

void Idle(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshFolder();
    // The work file as the received file expands into it.
    fs::copy_file(g_plain + ".work", CIdleImport::kWorkFile, fs::copy_options::overwrite_existing);
    // What the last run wrote, and the work file, reach the disk before the
    // run starts: a sync in the run would otherwise wait for them.
    sync();
    std::vector<CString> queue;
    CIdleImportPorts ports;
    ports.hasUnreadMail = [] { return false; };
    CIdleImport idle("Generic", queue, ports);
    state.ResumeTiming();
    double longest = 0, longestOther = 0;
    long over = 0, calls = 0;
    idle.Continue();
    for (bool more = true; more; ++calls) {
      const bool inSection = idle.SectionInProgress();
      const auto t0 = std::chrono::steady_clock::now();
      more = idle.Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longest = std::max(longest, ms);
      // The call that ends a section commits it whole.
      if (!(inSection && !idle.SectionInProgress())) longestOther = std::max(longestOther, ms);
      over += ms > 50;
    }
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["calls_over_50ms"] = static_cast<double>(over);
    state.counters["longest_not_ending_ms"] = longestOther;
    if (idle.ErrorCount() != 0) state.SkipWithError("the idle import had errors");
    RecMgrStop();
    state.counters["longest_call_ms"] = longest;
    g_longestMs = std::max(g_longestMs, longest);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder("quintar-idleimport");
  if (!folder.Ok()) return 1;
  setenv("QUINTAR_SETTINGS_FILE", (fs::current_path() / "settings.ini").c_str(), 1);
  fs::create_directories("DBTEXT");
  fs::create_directories("TEMP");
  g_plain = (fs::current_path() / "REFRESH.TXT").string();
  if (refreshgen::Write(g_plain, kLines).empty()) Fail("write the update file");
  {
    std::ifstream in(g_plain, std::ios::binary);
    std::ofstream out(g_plain + ".work", std::ios::binary);
    out << "\xff\xffREFRESH1" << in.rdbuf();
  }
  bench::RegisterPass("BatchedImport", Batched, kLines);
  bench::RegisterPass("IdleImport", Idle, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double batched = reporter.Time("BatchedImport"), idle = reporter.Time("IdleImport");
  if (batched > 0 && idle > 0)
    std::printf(
        "\nidle import / batched import throughput: %.2f (goal at least 0.90); longest idle call %.1f ms "
        "(goal at most 50)\n",
        batched / idle, g_longestMs);
  return 0;
}
