// What the benchmarks share: a run of interleaved repetitions and the
// median of each benchmark's repetitions.
#pragma once
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A benchmark's scratch folder "/tmp/<name>-XXXXXX", the current directory
// from its making; it goes with all it holds when the object does.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* name) {
    std::string tmpl = std::string("/tmp/") + name + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return;
    m_dir = tmpl;
    std::error_code ec;
    std::filesystem::current_path(m_dir, ec);
    if (ec) m_dir.clear();
  }
  ~ScratchFolder() {
    if (m_dir.empty()) return;
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(m_dir, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Whether it was made and entered.
  bool Ok() const { return !m_dir.empty(); }

 private:
  std::string m_dir;
};

// Keeps the median real time of each benchmark by its name (the time of its
// single run when there are no repetitions).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1)
        m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  // 0 when the benchmark did not run.
  double Time(const std::string& name) const {
    const auto it = m_times.find(name);
    return it == m_times.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_times;
};

// Registers a benchmark of one pass over `items` items a repetition, timed
// in milliseconds of real time.
template <typename Fn>
void RegisterPass(const std::string& name, Fn fn, int64_t items) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [fn, items](benchmark::State& state) {
                                 fn(state);
                                 state.SetItemsProcessed(state.iterations() * items);
                               })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// Runs the registered benchmarks with `repetitions` repetitions of each,
// interleaved, so that a busy moment of the machine does not fall on one
// side of a ratio only, and only their aggregates shown. Flags on the
// command line still win.
inline void RunInterleaved(int argc, char** argv, int repetitions, MedianReporter& reporter) {
  std::vector<std::string> defaults = {"--benchmark_repetitions=" + std::to_string(repetitions),
                                       "--benchmark_enable_random_interleaving=true",
                                       "--benchmark_report_aggregates_only=true"};
  std::vector<char*> args(argv, argv + argc);
  for (size_t i = 0; i < defaults.size(); ++i) args.insert(args.begin() + 1 + static_cast<long>(i), defaults[i].data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace bench
