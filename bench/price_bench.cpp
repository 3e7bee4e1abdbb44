// DefaultPrice over a generated database (10,000 items, 1,000 customers with
// contracts, specials and the other tables the price sequence reads), one
// customer's order of 100, 250 and 500 lines priced in one pricing session
// (the tables opened at their first use and closed at the order's end),
// against the record-manager calls that same pricing makes, timed in the
// same run.
//
// The reads are found, not guessed: every record-manager call the pricing of
// the order makes is recorded once (the program's calls reach the record
// manager through a link-time wrapper of RecMgrCall), and the reads
// benchmark replays them through BTRV on their own position blocks, with the
// same file names, keys, key numbers and buffer sizes, and checks that each
// answers as it did for the pricing. Prints, per line, the record-manager
// calls and opens, the time of the pricing and of its calls, and their ratio;
// the goals are at most 30 calls and a ratio of at most 1.5, and a time per
// line that does not grow with the number of lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "btrievedb.h"
#include "callrecorder.h"
#include "pricebench_db.h"
#include "pricefixture.h"
#include "recmgr.h"

namespace {

namespace fs = std::filesystem;
using namespace scenario;
using namespace pricebench;

const int kLineCounts[] = {100, 250, 500};

bench::CallRecorder& g_recorder = bench::Recorder();
std::vector<bench::RecordedCall>& g_calls = g_recorder.calls;

// The scenario's request builder and CONTROL.DB (the system sequence).
struct Scenario : PriceScenario {
  using PriceScenario::Request;
  using PriceScenario::WriteControl;
};

std::vector<PriceRequest> g_requests;  // the order's lines, as the order program fills them
std::string g_orderCustomer;           // their customer

const char* OrderCustomerNumber() { return g_orderCustomer.c_str(); }

// A line priced, with the request's answers kept out of the optimiser's reach.
void PriceLine(const PriceRequest& line) {
  PriceRequest r = line;
  if (DefaultPrice(&r) != 0) std::abort();
  benchmark::DoNotOptimize(r.FinalPrice);
}

const char* OrderCustomerNumber();

// An order's lines priced as the order document prices them: in one pricing
// session for its customer, whose tables are opened at the first line that
// needs them and closed at its end.
void PriceOrder(int lines) {
  if (BeginPricingSession(OrderCustomerNumber()) != 0) std::abort();
  for (int n = 0; n < lines; ++n) PriceLine(g_requests[static_cast<size_t>(n)]);
  EndPricingSession();
}

// ---- The replay ------------------------------------------------------------

// The first recorded call of each line; then the start of the session's
// end (the closes), and the end.
std::vector<size_t> g_lineStart;
size_t g_sessionEnd = 0;

// The calls an order of `lines` lines makes: those of its lines, then the
// closes of the tables they opened.
std::vector<size_t> OrderCalls(int lines) {
  std::vector<size_t> order;
  std::set<int> opened;
  const size_t end = g_lineStart[static_cast<size_t>(lines)];
  for (size_t i = 0; i < end; ++i) {
    order.push_back(i);
    if (g_calls[i].op == recmgr::kOpen && g_calls[i].status == recmgr::kOk) opened.insert(g_calls[i].block);
  }
  for (size_t i = g_sessionEnd; i < g_calls.size(); ++i)
    if (g_calls[i].op != recmgr::kClose || opened.count(g_calls[i].block)) order.push_back(i);
  return order;
}
std::map<int, std::vector<size_t>> g_orderCalls;  // by the number of lines

// Replays the calls of an order of `lines` lines; answers the calls that
// did not answer as they did for the pricing.
int ReplayReads(int lines) { return g_recorder.Replay(&g_orderCalls[lines]); }

// ---- Benchmarks --------------------------------------------------------------

void Pricing(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) PriceOrder(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void Reads(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (ReplayReads(lines) != 0) state.SkipWithError("the reads did not answer as for the pricing");
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["calls_per_line"] = static_cast<double>(g_orderCalls[lines].size()) / static_cast<double>(lines);
}

// What one table open costs: Open, one Get Equal and Close of ITEMUNIT.DB,
// as the pricing does for the item unit of a line.
void OpenGetClose(benchmark::State& state) {
  size_t n = 0;
  for (auto _ : state) {
    const PriceRequest& line = g_requests[n++ % g_requests.size()];
    CItemUnitDB units;
    CItemUnit unit;
    if (units.Open() != 0 || units.GetRecord(unit, line.ItemNumber, line.UnitCode) != 0) std::abort();
    benchmark::DoNotOptimize(unit.SalesCost);
  }
}

// The same Get Equal on a table kept open.
void GetOnOpenTable(benchmark::State& state) {
  size_t n = 0;
  CItemUnitDB units;
  if (units.Open() != 0) std::abort();
  for (auto _ : state) {
    const PriceRequest& line = g_requests[n++ % g_requests.size()];
    CItemUnit unit;
    if (units.GetRecord(unit, line.ItemNumber, line.UnitCode) != 0) std::abort();
    benchmark::DoNotOptimize(unit.SalesCost);
  }
}

// Keeps the median time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;  // in the benchmark's unit
};

}  // namespace

int main(int argc, char** argv) {
  setenv("TZ", "America/Chicago", 1);
  tzset();
  char tmpl[] = "/tmp/price-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  const std::string folder = dir + "/db";
  fs::create_directories(folder);

  // One profile whose database folder holds the generated tables.
  settings::SetSettingsFile(QString::fromStdString(dir + "/Quintar 32.ini"));
  const CString section = "Profiles\\ID1\\";
  settings::WriteProfileInt(section, "Enabled", 1);
  settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(folder.c_str()));
  if (ChangeProfileLocation(section) != 0) return 1;
  PriceApp().ResetForTests();
  qclock::PinNow(Now());

  const auto started = std::chrono::steady_clock::now();
  BuildDatabase();
  Scenario::WriteControl();
  ReloadSystemParameters();
  {
    CItemDB items;
    CPriceContractDB contracts;
    if (items.Open() != 0 || items.GetRecordCount() != kItems || contracts.Open() != 0 ||
        contracts.GetRecordCount() < kCustomers * 5) {
      std::fprintf(stderr, "price_bench: the database was not generated\n");
      return 1;
    }
  }
  g_orderCustomer = CustomerNo(kOrderCustomer);
  for (const auto& [item, unit] : g_order)
    g_requests.push_back(Scenario::Request(g_orderCustomer.c_str(), ItemNo(item).c_str(), true, unit));
  std::printf("Database generated in %.1f s: %d items, %d customers\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kItems, kCustomers);

  // How the lines were priced; in a session exactly as one by one.
  std::map<std::string, int> methods;
  std::vector<PriceRequest> alone;
  for (const PriceRequest& line : g_requests) {
    PriceRequest r = line;
    DefaultPrice(&r);
    ++methods[r.MethodCode];
    alone.push_back(r);
  }
  if (BeginPricingSession(OrderCustomerNumber()) != 0) return 1;
  for (size_t n = 0; n < g_requests.size(); ++n) {
    PriceRequest r = g_requests[n];
    DefaultPrice(&r);
    if (std::memcmp(&r, &alone[n], sizeof r) != 0) {
      std::fprintf(stderr, "price_bench: line %zu priced otherwise in a session\n", n);
      return 1;
    }
  }
  EndPricingSession();
  std::printf("Method codes of the order's %d lines:", kOrderLines);
  for (const auto& [code, count] : methods) std::printf(" \"%s\" %d", code.c_str(), count);
  std::printf("\n");

  // The pricing's own record-manager calls: one order of all the lines in
  // one session, the customer already prepared (as by the order's opening).
  PriceOrder(kOrderLines);
  g_recorder.recording = true;
  if (BeginPricingSession(OrderCustomerNumber()) != 0) return 1;
  for (int n = 0; n < kOrderLines; ++n) {
    g_lineStart.push_back(g_calls.size());
    PriceLine(g_requests[static_cast<size_t>(n)]);
  }
  g_lineStart.push_back(g_calls.size());
  g_sessionEnd = g_calls.size();
  EndPricingSession();
  g_recorder.recording = false;
  for (int lines : kLineCounts) g_orderCalls[lines] = OrderCalls(lines);
  g_orderCalls[kOrderLines] = OrderCalls(kOrderLines);
  g_recorder.PrepareReplay();
  if (int bad = ReplayReads(kOrderLines)) {
    std::fprintf(stderr, "price_bench: %d replayed calls answered otherwise than for the pricing\n", bad);
    return 1;
  }
  std::map<int, int> opCounts;
  std::map<std::string, std::pair<int, int>> fileCalls;  // calls and opens by table file
  std::unordered_map<int, std::string> fileOfBlock;
  for (const bench::RecordedCall& c : g_calls) {
    ++opCounts[c.op];
    if (c.op == recmgr::kOpen) fileOfBlock[c.block] = reinterpret_cast<const char*>(c.key.data());
    auto& [calls, opens] = fileCalls[fileOfBlock[c.block]];
    ++calls;
    if (c.op == recmgr::kOpen) ++opens;
  }
  std::printf("Record-manager calls (opens) per line of an order of %d lines, by table file:\n ", kOrderLines);
  for (const auto& [file, count] : fileCalls)
    std::printf(" %s %.2f (%.2f)", file.c_str(), static_cast<double>(count.first) / kOrderLines,
                static_cast<double>(count.second) / kOrderLines);
  std::printf("\n");
  std::printf("Record-manager calls per line: %.1f (", static_cast<double>(g_calls.size()) / kOrderLines);
  for (const auto& [op, count] : opCounts)
    std::printf(" op %d: %.2f", op, static_cast<double>(count) / kOrderLines);
  std::printf(" )\n\n");

  std::vector<benchmark::internal::Benchmark*> registered;
  for (int lines : kLineCounts) {
    registered.push_back(benchmark::RegisterBenchmark("Pricing", Pricing)->Arg(lines));
    registered.push_back(benchmark::RegisterBenchmark("Reads", Reads)->Arg(lines));
  }
  registered.push_back(benchmark::RegisterBenchmark("OpenGetClose", OpenGetClose));
  registered.push_back(benchmark::RegisterBenchmark("GetOnOpenTable", GetOnOpenTable));
  for (auto* b : registered)
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();
  // Repetitions of the benchmarks interleaved, so that a busy moment of the
  // machine does not fall on one side of a ratio only (a flag given on the
  // command line still wins).
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nPer line of an order (goals: at most 30 calls, pricing / its reads at most 1.5)\n");
  std::printf("  lines  calls  opens  pricing us  reads us  pricing/reads\n");
  for (int lines : kLineCounts) {
    const std::string arg = std::to_string(lines);
    const auto p = reporter.times.find("Pricing/" + arg);
    const auto r = reporter.times.find("Reads/" + arg);
    if (p == reporter.times.end() || r == reporter.times.end()) continue;
    const std::vector<size_t>& calls = g_orderCalls[lines];
    const auto opens =
        std::count_if(calls.begin(), calls.end(), [](size_t i) { return g_calls[i].op == recmgr::kOpen; });
    std::printf("  %5d  %5.1f  %5.2f  %10.1f  %8.1f  %13.2f\n", lines,
                static_cast<double>(calls.size()) / lines, static_cast<double>(opens) / lines, p->second / lines,
                r->second / lines, p->second / r->second);
  }
  const auto ogc = reporter.times.find("OpenGetClose/");
  const auto get = reporter.times.find("GetOnOpenTable/");
  if (ogc != reporter.times.end() && get != reporter.times.end())
    std::printf("Open and Close of a table: %.1f us (with a Get Equal %.1f us, the Get alone %.1f us)\n",
                ogc->second - get->second, ogc->second, get->second);
  RecMgrStop();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
