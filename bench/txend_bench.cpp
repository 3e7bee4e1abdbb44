// The End of the order save's transaction (the header in ORDER.DB, the lines
// in ORDRITEM.DB) as the order document runs it (StoreOrderLines), for
// orders of 5, 40 and 500 lines, each saved new and then again: End as the
// record manager commits it now (the two files as one) against the End it
// had before, the files committed one after the other (RecMgrSetPlainEnd),
// in the same run, repetitions interleaved. Each side works in a folder of
// its own. The time is End's alone (real time); End's processor time and the
// whole save's time are counters, and the processor time, which a busy
// machine disturbs less, is compared too. Prints now / before for each size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"
#include "bench_orders.h"
#include "ordersave.h"
#include "recmgr.h"
#include "recmgr_testhooks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Fail(const char* what) {
  std::fprintf(stderr, "txend_bench: %s\n", what);
  std::exit(1);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The order table with its End timed.
struct TimedOrders : COrderDB {
  double endSeconds = 0;
  double endCpuSeconds = 0;
  int EndTransaction() override {
    const auto start = Clock::now();
    const double cpu = ThreadCpuSeconds();
    const int status = COrderDB::EndTransaction();
    endCpuSeconds += ThreadCpuSeconds() - cpu;
    endSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    return status;
  }
};

using bench::MakeOrder;
using bench::TotalsOf;

fs::path g_root;
int g_stamp = 0;

// One repetition: `orders` orders of `lines` lines saved new, then each
// again with a tenth of its lines changed.
void Save(benchmark::State& state, int lines, int orders, bool plain) {
  const fs::path folder = g_root / (std::to_string(lines) + (plain ? "-before" : "-now"));
  fs::create_directories(folder);
  const fs::path back = fs::current_path();
  fs::current_path(folder);
  RecMgrSetPlainEnd(plain ? 1 : 0);
  {
    TimedOrders t;
    if (t.Open() != 0) {
      COrderItemDB items;
      if (t.CreateTable("ORDER.DB") != 0 || items.CreateTable("ORDRITEM.DB") != 0) Fail("create");
    }
    for (auto _ : state) {
      t.endSeconds = t.endCpuSeconds = 0;
      const auto start = Clock::now();
      for (int n = 0; n < orders; ++n) {
        COrder o = MakeOrder(lines);
        // Each new order's key is its second: give every one its own.
        qclock::PinNow(qclock::FromLocal(2024, 1, 1, 0, 0, 0) + ++g_stamp);
        if (StoreOrderLines(t, o, TotalsOf(o)) != 0) Fail("new order");
        COrder stored;
        if (t.GetOrder(stored, o.Number, true) != 0) Fail("read order");
        for (size_t i = 0; i < stored.Items.size(); i += 10) stored.Items[i]->Quantity += 1;
        if (StoreOrderLines(t, stored, TotalsOf(stored)) != 0) Fail("re-save");
      }
      state.SetIterationTime(t.endSeconds);
      state.counters["end_cpu_ms"] = t.endCpuSeconds * 1e3;
      state.counters["save_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  RecMgrSetPlainEnd(0);
  RecMgrStop();
  fs::current_path(back);
}

struct Size {
  int lines;
  int orders;  // per repetition
};
const Size kSizes[] = {{5, 200}, {40, 100}, {500, 20}};

std::string Name(const Size& s, bool plain) { return "End/" + std::to_string(s.lines) + (plain ? "/before" : "/now"); }

// Keeps the median of End's processor time of each benchmark as well.
class Reporter : public bench::MedianReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    MedianReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        if (auto it = run.counters.find("end_cpu_ms"); it != run.counters.end())
          m_cpu[run.run_name.function_name] = it->second.value;
  }
  double Cpu(const std::string& name) const {
    auto it = m_cpu.find(name);
    return it == m_cpu.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_cpu;
};

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/quintar-txend-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_root = tmpl;
  for (const Size& s : kSizes)
    for (bool plain : {true, false})
      benchmark::RegisterBenchmark(Name(s, plain).c_str(),
                                   [s, plain](benchmark::State& st) { Save(st, s.lines, s.orders, plain); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  Reporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  std::printf("\nMedians per repetition of End's real time and processor time (ms), now against before\n");
  for (const Size& s : kSizes) {
    const double before = reporter.Time(Name(s, true)), now = reporter.Time(Name(s, false));
    const double cpuBefore = reporter.Cpu(Name(s, true)), cpuNow = reporter.Cpu(Name(s, false));
    if (before <= 0 || now <= 0 || cpuBefore <= 0 || cpuNow <= 0) continue;
    std::printf(
        "  %3d lines, %3d orders saved twice: real %8.2f -> %8.2f (%.2f)   processor %8.2f -> %8.2f (%.2f)\n",
        s.lines, s.orders, before, now, now / before, cpuBefore, cpuNow, cpuNow / cpuBefore);
  }
  std::printf("(goal for now/before: at most 1.20)\n");
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
