// A full host refresh through the table import: generated update files of
// 100,000 and 500,000 lines across CUST, ITEM, ITEMUNIT, PRICING and
// VELOCITY, each imported section by section into new tables by a child
// process of its own, which reports its peak resident memory (VmHWM). The
// import's memory must not grow with the file: the two peaks are printed
// with their ratio.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_common.h"
#include "recmgr.h"
#include "refresh_gen.h"
#include "registry.h"

namespace {

namespace fs = std::filesystem;

fs::path g_base;

void Fail(const char* what) {
  std::fprintf(stderr, "refresh_bench: %s\n", what);
  std::abort();
}

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// In the child: every section imported into new tables in a folder of its
// own; answers the peak memory in kB, or -1.
long ImportAll(const fs::path& folder, const std::string& path, const std::vector<refreshgen::Section>& sections) {
  fs::remove_all(folder);
  fs::create_directories(folder / "TEMP");
  fs::current_path(folder);
  for (const auto& s : sections) {
    std::unique_ptr<CBtrieveDB> t = CreateTableObject(s.tableNumber);
    if (!t) return -1;
    if (t->Open() != 0 && t->CreateTable(t->GetFileName()) != 0) return -1;
    if (!t->BeginImport(path.c_str(), s.start, refreshgen::kVersion, 0)) return -1;
    long messages = 0;
    CString first;
    for (bool more = true; more;) {
      more = t->ImportStep();
      for (CString e = t->GetNextImportError(); !e.IsEmpty(); e = t->GetNextImportError())
        if (messages++ == 0) first = e;
    }
    std::fprintf(stderr, "  %s: %ld lines, %d records, %ld messages%s%s\n", t->GetFileName(), s.lines,
                 t->GetRecordCount(), messages, messages ? ", first: " : "", first.c_str());
  }
  RecMgrStop();
  return PeakKb();
}

struct Result {
  long peakKb = 0;
  double ms = 0;
};
Result g_results[2];

void Refresh(benchmark::State& state, int which, long lines) {
  const std::string path = (g_base / ("UPDATES" + std::to_string(lines) + ".TXT")).string();
  const auto sections = refreshgen::Write(path, lines);
  if (sections.empty()) Fail("write the update file");
  for (auto _ : state) {
    RecMgrStop();
    int fds[2];
    if (pipe(fds) != 0) Fail("pipe");
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) Fail("fork");
    if (child == 0) {
      close(fds[0]);
      const long kb = ImportAll(g_base / "run", path, sections);
      if (write(fds[1], &kb, sizeof kb) != sizeof kb) _exit(1);
      _exit(0);
    }
    close(fds[1]);
    long kb = -1;
    if (read(fds[0], &kb, sizeof kb) != sizeof kb) kb = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (kb < 0) state.SkipWithError("the import failed");
    state.counters["peak_kB"] = static_cast<double>(kb);
    g_results[which] = {kb, ms};
  }
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/quintar-refresh-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  g_base = tmpl;

  benchmark::RegisterBenchmark("Refresh100k", [](benchmark::State& s) { Refresh(s, 0, 100000); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Refresh500k", [](benchmark::State& s) { Refresh(s, 1, 500000); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  if (g_results[0].peakKb > 0 && g_results[1].peakKb > 0) {
    std::printf("\n100,000 lines: %.0f ms, peak %ld kB; 500,000 lines: %.0f ms, peak %ld kB\n", g_results[0].ms,
                g_results[0].peakKb, g_results[1].ms, g_results[1].peakKb);
    std::printf("peak memory 500k / 100k: %.2f (flat: about 1)\n",
                static_cast<double>(g_results[1].peakKb) / static_cast<double>(g_results[0].peakKb));
    std::printf("lines per second: %.0f (100k), %.0f (500k)\n", 100000 / g_results[0].ms * 1000,
                500000 / g_results[1].ms * 1000);
  }
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(g_base, ec);
  return 0;
}
