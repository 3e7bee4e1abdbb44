// Saving an order of 500 lines (stored new, then stored again with 50 lines
// changed) through the order save's transaction, against raw SQLite doing
// the same inserts and deletes in one transaction each (WAL,
// synchronous=NORMAL as the record manager). Prints raw time / save time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_common.h"
#include "bench_orders.h"
#include "ordersave.h"
#include "rawsave.h"

namespace {

namespace fs = std::filesystem;
constexpr int kLines = 500;
constexpr int kChanged = 50;

void Fail(const char* what) {
  std::fprintf(stderr, "ordersave_bench: %s\n", what);
  std::exit(1);
}

COrder MakeOrder() { return bench::MakeOrder(kLines); }

using bench::TotalsOf;

int g_stamp = 0;

void SaveWithRecordManager(benchmark::State& state) {
  COrderDB orders;
  if (orders.Open() != 0) Fail("open ORDER.DB");
  for (auto _ : state) {
    COrder o = MakeOrder();
    // Each new order's key is its second: give every one its own.
    qclock::PinNow(qclock::FromLocal(2024, 1, 1, 0, 0, 0) + ++g_stamp);
    if (StoreOrderLines(orders, o, TotalsOf(o)) != 0) Fail("new order");
    // Opened again: the stored lines carry their numbers.
    COrder stored;
    if (orders.GetOrder(stored, o.Number, true) != 0) Fail("read order");
    for (int i = 0; i < kChanged; ++i) stored.Items[static_cast<size_t>(i * (kLines / kChanged))]->Quantity += 1;
    if (StoreOrderLines(orders, stored, TotalsOf(stored)) != 0) Fail("re-save");
  }
  state.SetItemsProcessed(state.iterations() * 2 * kLines);
}

// The raw side: ORDER.DB's header of 408 bytes with its two text keys,
// ORDRITEM.DB's lines of 176 bytes with the item key and item number after
// the order number and the item number alone.
bench::RawHeaderLines* g_raw = nullptr;
int g_rawOrder = 0;

void FillOrderLine(uint8_t* rec, int i, int bump) {
  std::snprintf(reinterpret_cast<char*>(rec), 176, "ITEM%08dCS %d", i, 1 + i % 7 + bump);
}

void SaveWithRawSqlite(benchmark::State& state) {
  for (auto _ : state) {
    const int num = ++g_rawOrder;
    g_raw->SaveNew(num, kLines);
    // The order opened again.
    if (g_raw->ReadLines(num) != kLines) Fail("read");
    g_raw->SaveAgain(num, kLines);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kLines);
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/ordersave_bench.XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir || chdir(dir) != 0) Fail("scratch folder");
  {
    COrderDB orders;
    COrderItemDB lines;
    if (orders.CreateTable("ORDER.DB") != 0 || lines.CreateTable("ORDRITEM.DB") != 0) Fail("create tables");
  }
  bench::RawHeaderLines rawSide("raw.sqlite", 408, 2, 176, {{0, 15, true}, {0, 12, true}, {0, 12, false}},
                                FillOrderLine);
  g_raw = &rawSide;

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("SaveOrder/recmgr", SaveWithRecordManager)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("SaveOrder/raw", SaveWithRawSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Time("SaveOrder/recmgr"), raw = reporter.Time("SaveOrder/raw");
  if (ours > 0 && raw > 0) std::printf("raw / save: %.2f (goal at least 0.8)\n", raw / ours);
  fs::remove_all(dir);
  return 0;
}
