// Saving a pickup of 500 lines as the pickup document saves it (stored new,
// read back as opening it does, then stored again with 50 lines changed),
// each save one record-manager transaction, against raw SQLite doing the
// same writes in one transaction each: the header and 500 lines inserted,
// then the header and the 50 changed lines rewritten (the order save
// benchmark's raw side, with the pickup files' record lengths and keys).
// Repetitions interleaved; prints raw time / save time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench_common.h"
#include "pickupsave.h"
#include "rawsave.h"

namespace {

constexpr int kLines = 500;
constexpr int kChanged = 50;
constexpr int kSavesPerRepetition = 10;
constexpr int kWaiting = 30;

void Fail(const char* what) {
  std::fprintf(stderr, "pickupsave_bench: %s\n", what);
  std::exit(1);
}

// A pickup as the document holds it after 500 items were sent to it, each
// against an invoice line of its own.
CPickup MakePickup() {
  CPickup p;
  p.CustomerNumber = "300001";
  p.CustomerName = "Bench Customer";
  p.Code = "DM";
  p.PickupDate = qclock::FromLocal(2024, 6, 18, 0, 0, 0);
  for (int i = 0; i < kLines; ++i) {
    char item[16], invoice[12];
    std::snprintf(item, sizeof item, "ITEM%08dCS ", i);
    std::snprintf(invoice, sizeof invoice, "%08d", 10000 + i / 20);
    auto l = std::make_unique<CPickupItem>(item, invoice, i % 20, false, 0, "Bench item", "CAT", i, 1 + i % 7, 0.0f,
                                           "DM", "");
    l->Changed = true;
    p.Items.push_back(std::move(l));
  }
  p.LinesChanged = true;
  return p;
}

int Pieces(const CPickup& p) {
  int n = 0;
  for (const auto& l : p.Items) n += l->Quantity;
  return n;
}

int g_stamp = 0;

void SaveWithRecordManager(benchmark::State& state) {
  CPickupDB pickups;
  if (pickups.Open() != 0) Fail("open PICKUP.DB");
  for (auto _ : state) {
    // The pickup as the document holds it is there before Save: not timed.
    state.PauseTiming();
    CPickup p = MakePickup();
    // Each new pickup's key is its second: give every one its own.
    qclock::PinNow(qclock::FromLocal(2024, 1, 1, 0, 0, 0) + ++g_stamp);
    state.ResumeTiming();
    if (StorePickupLines(pickups, p, Pieces(p)) != 0) Fail("new pickup");
    // Opened again: the stored lines carry their numbers.
    CPickup stored;
    if (pickups.GetPickup(stored, p.Number, true) != 0 || stored.GetItemCount() != kLines) Fail("read pickup");
    for (int i = 0; i < kChanged; ++i) stored.Items[static_cast<size_t>(i * (kLines / kChanged))]->Quantity += 1;
    if (StorePickupLines(pickups, stored, Pieces(stored)) != 0) Fail("re-save");
  }
  state.SetItemsProcessed(state.iterations() * 2 * kLines);
}

// PICKUP.DB's header of 276 bytes with its key text, PCKITEM.DB's lines of
// 124 bytes with the invoice and item key after the pickup number.
bench::RawHeaderLines* g_raw = nullptr;
int g_rawPickup = 0;

void FillPickupLine(uint8_t* rec, int i, int bump) {
  std::snprintf(reinterpret_cast<char*>(rec) + 8, 116, "%08dITEM%08dCS Bench item %d", 10000 + i / 20, i,
                1 + i % 7 + bump);
}

void SaveWithRawSqlite(benchmark::State& state) {
  for (auto _ : state) {
    const int num = ++g_rawPickup;
    g_raw->SaveNew(num, kLines);
    if (g_raw->ReadLines(num) != kLines) Fail("read");
    std::vector<int> changed;
    for (int i = 0; i < kChanged; ++i) changed.push_back(i * (kLines / kChanged));
    g_raw->SaveChanged(num, changed);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kLines);
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder("pickupsave_bench");
  if (!folder.Ok()) Fail("scratch folder");
  {
    CPickupDB pickups;
    CPickupItemDB lines;
    if (pickups.CreateTable("PICKUP.DB") != 0 || lines.CreateTable("PCKITEM.DB") != 0) Fail("create tables");
  }
  bench::RawHeaderLines raw("raw.sqlite", 276, 1, 124, {{8, 23, true}}, FillPickupLine);
  g_raw = &raw;
  // Both files hold the pickups a representative has waiting: 30 of 20 lines.
  {
    CPickupDB pickups;
    if (pickups.Open() != 0) Fail("open PICKUP.DB");
    for (int i = 0; i < kWaiting; ++i) {
      CPickup p = MakePickup();
      p.Items.resize(20);
      qclock::PinNow(qclock::FromLocal(2023, 1, 1, 0, 0, 0) + i);
      if (StorePickupLines(pickups, p, Pieces(p)) != 0) Fail("waiting pickup");
      raw.SaveNew(++g_rawPickup, 20);
    }
  }
  benchmark::RegisterBenchmark("SavePickup/recmgr", SaveWithRecordManager)
      ->Iterations(kSavesPerRepetition)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("SavePickup/raw", SaveWithRawSqlite)
      ->Iterations(kSavesPerRepetition)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);
  const double ours = reporter.Time("SavePickup/recmgr"), rawTime = reporter.Time("SavePickup/raw");
  if (ours > 0 && rawTime > 0) std::printf("raw / save: %.2f (goal at least 0.8)\n", rawTime / ours);
  return 0;
}
