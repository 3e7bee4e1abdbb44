// The upgrade's conversion of the historical order lines: a run over a
// profile of release 2.02 whose database holds a HORDRITM.DB of 300,000
// lines in that release's 168-byte layout (the run's one file, converted by
// its historical line step), as the Start Upgrade button runs it, against
// raw SQLite inserting the same current 176-byte records (an index per key)
// in one transaction. The repetitions are interleaved and the ratio comes
// from the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "conversion.h"
#include "historders.h"
#include "legacy_orders.h"
#include "transaction.h"
#include "upgradebench.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 300000;
constexpr int kLinesPerOrder = 30;
constexpr const char* kOldCopy = "OLDLINES.DB";

// A historical line as the host sent it: every field set, a manual price on
// one line in four, a comment on one in ten.
COrderItem Line(int order, int n) {
  COrderItem line;
  line.OrderNumber = order;
  line.LineNumber = n;
  line.ItemKey =
      CString::Formatted("%07d     %s", 1000000 + (order * 7919 + n * 104729) % 900000, n % 3 ? "CS " : "EA ");
  line.Description = CString::Formatted("Item %d of order %d", n, order);
  line.Category = "BK";
  line.SourceIndex = n;
  line.Quantity = 1 + n % 12;
  line.SecondQuantity = n % 5;
  line.ThirdQuantity = 0;
  line.ManualPrice = n % 4 ? -1.0f : 12.5f + static_cast<float>(n);
  line.Cost = 8.25f + static_cast<float>(n % 50);
  line.ThirdValue = 14.75f;
  line.SecondValue = 0.0f;
  line.ManualPriceCode = n % 4 ? "    " : "MN  ";
  line.Comment = n % 10 ? "" : "Deliver before noon";
  line.CommentKind = n % 10 ? 0 : 1;
  line.ThirdFlag = true;
  line.TaxFlag = 'Y';
  line.LineFlag = n % 2 == 0;
  line.HostFlag = false;
  line.ReasonCode = "  ";
  line.FourthNumber = n;
  // What the step makes of the 2.02 line.
  line.CurrentPrice = line.ManualPrice;
  line.CurrentPriceCode = line.ManualPriceCode;
  return line;
}

// The 2.02 file as the older release left it, its orders stored in no
// particular order. Answers the current records in the order the step
// writes them (by order and line number).
std::vector<std::vector<uint8_t>> MakeOldFile() {
  constexpr int kOrders = kLines / kLinesPerOrder;
  std::vector<int> orders(kOrders);
  for (int o = 0; o < kOrders; ++o) orders[static_cast<size_t>(o)] = o + 1;
  std::shuffle(orders.begin(), orders.end(), std::mt19937(202));

  const auto& def = CHistOrderItem0202DB::Def();
  halcrest::CNamedTable old(kOldCopy);
  std::vector<uint8_t> spec = tbl::BuildSpec(def.recordLength, def.pageSize, def.variable, def.keys);
  if (old.Create(spec.data(), static_cast<uint16_t>(spec.size()), kOldCopy, 0) != 0 || old.Open() != 0)
    bench::UpgradeFail("create");
  CHistOrderItemDB current;  // only its record writer
  std::vector<uint8_t> rec(CHistOrderItemDB::kRecordLength, 0);
  std::vector<uint8_t> key(256, 0);
  CTableTransaction transaction(old);
  if (transaction.Status() != 0) bench::UpgradeFail("begin");
  for (int o : orders)
    for (int n = 0; n < kLinesPerOrder; ++n) {
      std::fill(rec.begin(), rec.end(), 0);
      current.ToRecord(Line(o, n), rec.data());
      uint16_t len = static_cast<uint16_t>(def.recordLength);  // the 2.02 record: without the last eight bytes
      if (old.Insert(rec.data(), &len, key.data(), 0) != 0) bench::UpgradeFail("insert");
    }
  if (transaction.Commit() != 0) bench::UpgradeFail("end");
  static_cast<void>(old.Close());
  RecMgrStop();

  std::vector<std::vector<uint8_t>> records;
  records.reserve(kLines);
  for (int o = 1; o <= kOrders; ++o)
    for (int n = 0; n < kLinesPerOrder; ++n) {
      std::vector<uint8_t> r(CHistOrderItemDB::kRecordLength, 0);
      current.ToRecord(Line(o, n), r.data());
      records.push_back(std::move(r));
    }
  return records;
}

void Convert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::ResetOldDatabase("HORDRITM.DB", kOldCopy, 0x202, 0);
    state.ResumeTiming();
    bench::RunUpgradeOnce(kLines);
  }
}

void RawInsert(benchmark::State& state, const std::vector<std::vector<uint8_t>>& records) {
  for (auto _ : state) bench::RawInsertOnce("RAWLINES.DB", CHistOrderItemDB::Def(), records);
}

}  // namespace

int main(int argc, char** argv) {
  bench::ProfileScratchFolder folder("quintar-upgradelines");
  const std::vector<std::vector<uint8_t>> records = MakeOldFile();

  bench::RegisterPass("UpgradeHistLines", Convert, kLines);
  bench::RegisterPass(
      "RawInsert", [&records](benchmark::State& s) { RawInsert(s, records); }, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double ours = reporter.Time("UpgradeHistLines");
  const double raw = reporter.Time("RawInsert");
  if (ours > 0 && raw > 0) {
    std::printf("\nMedian times for %d historical order lines of 2.02: upgrade %.1f ms, raw SQLite %.1f ms\n", kLines,
                ours, raw);
    std::printf("ratio raw (one transaction) / upgrade: %.2f (goal >= 0.70)\n", raw / ours);
  }
  return 0;
}
