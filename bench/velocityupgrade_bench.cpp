// The upgrade of the customers' item history: a run over a profile of
// release 4.01 build 4 whose database holds a VELOCITY.DB of 200,000 lines
// in that release's layout of 156 bytes (the one file such a run converts),
// as the Start Upgrade button runs it, against raw SQLite inserting the
// same current records (an index per key) in one transaction. The
// repetitions are interleaved and the ratio comes from the medians.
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
#include "fields.h"
#include "rawtable.h"
#include "recmgr.h"
#include "settings.h"
#include "transaction.h"
#include "upgrade.h"
#include "upgradebench.h"
#include "velocity.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 200000;
constexpr int kCustomers = 400;  // of 500 lines each
constexpr int kOldLength = 156;
constexpr const char* kPrefix = "Profiles\\ID0\\";
constexpr const char* kOldCopy = "OLDVEL.DB";

void Fail(const char* what) {
  std::fprintf(stderr, "velocityupgrade_bench: %s\n", what);
  std::abort();
}

// One history line of a customer as release 4.01 stored it: customer 0,
// item 6, unit 18, category 21, major category 26, the date key 29, the
// unit's place 36, the line code 40, description 41, four amounts from 72,
// price code 88, flag 92, last invoice 93, two dates 104 and 108, six
// weekly quantities from 112, the year to date 136, a quantity 140, the
// local price 144 and its code 148, the active flag 152.
std::vector<uint8_t> OldLine(int customer, int n) {
  std::vector<uint8_t> r(kOldLength, 0);
  const int item = 1000000 + (n * 7919) % 900000;
  const int64_t bought = 1600000000 + int64_t{n} * 3600;
  fields::PutText(r.data(), 0, 6, CString::Formatted("%06d", 100000 + customer * 37));
  fields::PutText(r.data(), 6, 12, CString::Formatted("%07d", item), fields::Pad::Blank);
  fields::PutText(r.data(), 18, 3, n % 3 ? "CS" : "EA");
  fields::PutText(r.data(), 21, 5, CString::Formatted("C%03d", item % 40));
  fields::PutText(r.data(), 26, 3, CString::Formatted("M%02d", item % 8));
  fields::PutI32(r.data(), 36, n % 3);
  fields::PutChar(r.data(), 40, ' ');
  fields::PutText(r.data(), 41, 30, CString::Formatted("Item %d, case of 12", item), fields::Pad::Blank);
  fields::PutF32(r.data(), 72, 10.0f + static_cast<float>(n % 500) / 4);
  fields::PutF32(r.data(), 76, 8.0f + static_cast<float>(n % 500) / 5);
  fields::PutF32(r.data(), 80, 7.5f);
  fields::PutF32(r.data(), 84, 7.25f);
  fields::PutText(r.data(), 88, 4, n % 5 ? "PC  " : "FM  ");
  fields::PutFlag(r.data(), 92, n % 2);
  fields::PutText(r.data(), 93, 9, CString::Formatted("%09d", 500000 + n));
  fields::PutTime32(r.data(), 104, n % 50 ? bought : -1);
  fields::PutTime32(r.data(), 108, bought - 86400);
  for (int w = 0; w < 6; ++w) fields::PutI32(r.data(), 112 + 4 * w, (n + w) % 12);
  fields::PutI32(r.data(), 136, n % 200);
  fields::PutI32(r.data(), 140, n % 7);
  fields::PutF32(r.data(), 144, n % 11 ? 0.0f : 12.5f);
  fields::PutText(r.data(), 148, 4, n % 11 ? "" : "LP  ");
  fields::PutFlag(r.data(), 152, true);
  return r;
}

// The 4.01 file, written one customer at a time in no particular customer
// order, as the history grew.
void MakeOldFile() {
  std::vector<int> customers(kCustomers);
  for (int c = 0; c < kCustomers; ++c) customers[static_cast<size_t>(c)] = c;
  std::shuffle(customers.begin(), customers.end(), std::mt19937(401));
  halcrest::CNamedTable t(kOldCopy);
  std::vector<uint8_t> spec = tbl::BuildSpec(kOldLength, 1024, false, CVelocityDB::Def().keys);
  if (t.Create(spec.data(), static_cast<uint16_t>(spec.size()), kOldCopy, 0) != 0 || t.Open() != 0) Fail("create");
  std::vector<uint8_t> key(256, 0);
  CTableTransaction transaction(t);
  if (transaction.Status() != 0) Fail("begin");
  for (int c : customers)
    for (int n = 0; n < kLines / kCustomers; ++n) {
      std::vector<uint8_t> rec = OldLine(c, n);
      uint16_t len = kOldLength;
      if (t.Insert(rec.data(), &len, key.data(), 0) != 0) Fail("insert");
    }
  if (transaction.Commit() != 0) Fail("end");
  if (t.Close() != 0) Fail("close");
  RecMgrStop();
}

// The database and the profile as the older release left them.
void ResetDatabase() {
  RecMgrStop();
  std::error_code ec;
  fs::remove_all("SAVEDB", ec);
  if (RecMgrDeleteFile("VELOCITY.DB") != 0 || RecMgrCopyFile(kOldCopy, "VELOCITY.DB") != 0) Fail("copy");
  settings::DeleteProfileSection(kPrefix);
  settings::WriteProfileInt(CString(kPrefix) + "Generic", "DBVersion", 0x401);
  settings::WriteProfileInt(CString(kPrefix) + "Generic", "Build", 4);
  RecMgrStop();  // the file comes from the disk, as when the program starts
}

void Upgrade(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ResetDatabase();
    state.ResumeTiming();

    halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(kPrefix);
    run.progress = [] {};
    if (halcrest::RunUpgrade(run).end != halcrest::RunResult::End::Completed) Fail("upgrade");
    if (run.recordsConverted != kLines) Fail("records converted");
  }
}

// The current records of the converted file, in the order the upgrade
// wrote them (the old file's key 0).
std::vector<std::vector<uint8_t>> ConvertedRecords() {
  ResetDatabase();
  halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(kPrefix);
  if (halcrest::RunUpgrade(run).end != halcrest::RunResult::End::Completed) Fail("first upgrade");
  halcrest::CNamedTable t("VELOCITY.DB");
  if (t.Open() != 0) Fail("open converted");
  std::vector<std::vector<uint8_t>> records;
  std::vector<uint8_t> buf(CVelocityDB::kRecordLength, 0);
  uint16_t len = static_cast<uint16_t>(buf.size());
  for (int s = t.StepFirst(buf.data(), &len); s == 0; s = t.StepNext(buf.data(), &len)) {
    records.push_back(buf);
    len = static_cast<uint16_t>(buf.size());
  }
  static_cast<void>(t.Close());
  if (static_cast<int>(records.size()) != kLines) Fail("read back");
  return records;
}

void RawInsert(benchmark::State& state, const std::vector<std::vector<uint8_t>>& records) {
  for (auto _ : state) bench::RawInsertOnce("RAWVEL.DB", CVelocityDB::Def(), records);
}

}  // namespace

int main(int argc, char** argv) {
  bench::ProfileScratchFolder folder("quintar-velupgrade");
  MakeOldFile();
  const std::vector<std::vector<uint8_t>> records = ConvertedRecords();

  bench::RegisterPass("VelocityUpgrade", Upgrade, kLines);
  bench::RegisterPass(
      "RawInsert", [&records](benchmark::State& s) { RawInsert(s, records); }, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double ours = reporter.Time("VelocityUpgrade");
  const double raw = reporter.Time("RawInsert");
  if (ours > 0 && raw > 0) {
    std::printf("\nMedian times for %d history lines: upgrade %.1f ms, raw SQLite %.1f ms\n", kLines, ours, raw);
    std::printf("ratio raw (one transaction) / upgrade: %.2f (goal >= 0.70)\n", raw / ours);
  }
  return 0;
}
