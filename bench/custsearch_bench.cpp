// The customer selection's name search as the user types, over 20,000
// customers (3,000 of them with a visit schedule), against the
// record-manager reads that the same search makes, timed in the same run.
//
// A search is what the user does with the dialog: it opens (the nine lists
// are read from CUST.DB and CUSTNOTE.DB), the user picks "ALL" and types a
// name letter by letter, each keystroke searching the list shown. The reads
// are found, not guessed: every record-manager call of one search is
// recorded (the program's calls reach the record manager through a
// link-time wrapper of RecMgrCall), and the reads benchmark replays them
// through BTRV on their own position blocks, with the same file names, key
// numbers and buffer sizes, checking that each answers as it did. Prints
// the ratio search/reads (goal: at most 1.5), the time per keystroke and the
// reads each keystroke makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_common.h"
#include "callrecorder.h"
#include "custselmodel.h"
#include "custside.h"
#include "customer.h"

namespace {

constexpr int kCustomers = 20000;
constexpr int kScheduled = 3000;

bench::CallRecorder& g_recorder = bench::Recorder();
size_t g_keystrokeCalls = 0;  // calls made while typing, not opening

// ---- The database --------------------------------------------------------

const char* const kFirst[] = {"ALPINE", "BAYVIEW", "CEDAR",  "DELTA",  "EMPIRE", "FOX",    "GOLDEN",
                              "HARBOR", "IRON",    "JADE",   "KETTLE", "LAKE",   "MAPLE",  "NORTH",
                              "OAK",    "PINE",    "QUEENS", "RIVER",  "SUMMIT", "TIMBER", "UNION",
                              "VALLEY", "WILLOW",  "YORK",   "ZENITH"};
const char* const kSecond[] = {"CAFE", "DINER", "GRILL", "DELI", "BISTRO", "INN", "PUB", "FOODS", "MARKET", "HOUSE"};

std::string NameOf(int n) {
  char b[40];
  std::snprintf(b, sizeof b, "%s %s %d", kFirst[n % 25], kSecond[(n / 25) % 10], n);
  return b;
}

bool BuildDatabase() {
  CCustomerDB customers;
  CCustNoteDB notes;
  if (customers.CreateTable("CUST.DB") != 0 || customers.Open() != 0) return false;
  if (notes.CreateTable("CUSTNOTE.DB") != 0 || notes.Open() != 0) return false;
  std::mt19937 rng(20240615);
  std::vector<int> order(kCustomers);
  for (int i = 0; i < kCustomers; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), rng);  // inserted in no particular order
  for (int n : order) {
    CCustomer c;
    c.CustomerNumber = CString::Formatted("%06d", 100000 + n);
    c.Name = NameOf(n).substr(0, 25);
    c.City = "MILWAUKEE";
    c.Phone[0] = CString::Formatted("(414) 555-%04d", n % 10000);
    c.QuoteCustomer = n % 500 == 0;
    if (customers.InsertRecord(c) != 0) return false;
  }
  for (int k = 0; k < kScheduled; ++k) {
    CCustNote note;
    const int n = static_cast<int>(rng() % kCustomers);
    note.CustomerNumber = CString::Formatted("%06d", 100000 + n);
    for (int d = 0; d < 7; ++d) {
      note.VisitDays[d] = (rng() % 3) == 0;
      note.VisitTimes[d] = {static_cast<int>(rng() % 24), static_cast<int>(rng() % 60)};
    }
    note.NoteText = k % 4 == 0 ? "CALL BEFORE DELIVERY" : "";
    if (notes.SaveNote(note) != 0) return false;
  }
  return true;
}

// ---- The search ------------------------------------------------------------

class NoDialogs : public vitrel::CCustomerUi {
 public:
  int SelectCustomer(const vitrel::CustSelectArgs&, void*, CString&) override { return 2; }
  int CustomerInfo(const CString&, void*, bool*) override { return 2; }
  int CustomerNotes(const CString&, void*) override { return 2; }
  int NotesList(void*) override { return 2; }
  int VisitSchedule(const CString&, void*) override { return 2; }
  int AddQuoteCustomer(void*) override { return 2; }
  bool HasOrderHistory() const override { return false; }
  int OrderHistory(const CString&, void*) override { return 2; }
  void Calculator(void*) override {}
  CString AskSaveFile(void*, const CString&) override { return {}; }
  void Beep() override {}
};
NoDialogs g_ui;

// What the user types: names found late in the list, one not there at all.
const char* const kTyped[] = {"ZENITH MARKET 1", "WILLOW BISTRO 19", "YORK INNX"};
int Keystrokes() {
  int n = 0;
  for (const char* t : kTyped) n += static_cast<int>(std::strlen(t));
  return n;
}

// Types the names into an opened dialog, a letter at a time.
void TypeNames(CCustSelectModel& m) {
  for (const char* t : kTyped) {
    const size_t len = std::strlen(t);
    for (size_t i = 1; i <= len; ++i) m.NameChanged(CString(t, static_cast<int>(i)));
    benchmark::DoNotOptimize(m.Selected());
  }
}

void Search() {
  CCustSelectModel m({false, "Order", true}, g_ui);
  if (m.Open(nullptr) != CCustSelectModel::kStay) std::abort();
  m.ListButton(CCustSelectModel::kIdAll);
  const size_t before = g_recorder.calls.size();
  TypeNames(m);
  g_keystrokeCalls = g_recorder.calls.size() - before;
}

// ---- The benchmarks --------------------------------------------------------

void SearchBench(benchmark::State& state) {
  for (auto _ : state) Search();
}

void ReadsBench(benchmark::State& state) {
  for (auto _ : state)
    if (g_recorder.Replay() != 0) state.SkipWithError("the reads did not answer as for the search");
}

// The keystrokes alone, on a dialog already open.
void KeystrokesBench(benchmark::State& state) {
  CCustSelectModel m({false, "Order", true}, g_ui);
  m.Open(nullptr);
  m.ListButton(CCustSelectModel::kIdAll);
  for (auto _ : state) TypeNames(m);
  state.counters["per_keystroke"] =
      benchmark::Counter(Keystrokes(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("TZ", "America/Chicago", 1);
  tzset();
  const bench::ScratchFolder scratch("custsearch-bench");
  if (!scratch.Ok()) return 1;

  const auto started = std::chrono::steady_clock::now();
  if (!BuildDatabase()) {
    std::fprintf(stderr, "custsearch_bench: the database was not generated\n");
    return 1;
  }
  std::printf("Database generated in %.1f s: %d customers, %d visit schedules\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kCustomers,
              kScheduled);

  if (int bad = g_recorder.RecordRun(Search)) {
    std::fprintf(stderr, "custsearch_bench: %d replayed calls answered otherwise than for the search\n", bad);
    return 1;
  }
  std::map<int, int> ops;
  for (const bench::RecordedCall& c : g_recorder.calls) ++ops[c.op];
  std::printf("Record-manager calls of one search: %zu (", g_recorder.calls.size());
  for (const auto& [op, count] : ops) std::printf(" op %d: %d", op, count);
  std::printf(" ); while typing its %d keystrokes: %zu\n\n", Keystrokes(), g_keystrokeCalls);

  bench::RegisterPass("Search", SearchBench, 1);
  bench::RegisterPass("Reads", ReadsBench, 1);
  benchmark::RegisterBenchmark("Keystrokes", KeystrokesBench)->Unit(benchmark::kMicrosecond)->UseRealTime();
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double search = reporter.Time("Search"), reads = reporter.Time("Reads");
  const double keys = reporter.Time("Keystrokes");
  std::printf("\nSearch / its reads (goal: at most 1.5): %.2f  (search %.1f ms, reads %.1f ms)\n",
              reads > 0 ? search / reads : 0.0, search, reads);
  std::printf("Per keystroke: %.1f us of searching, %zu record-manager reads\n", keys / Keystrokes(),
              g_keystrokeCalls / static_cast<size_t>(Keystrokes()));
  return 0;
}
