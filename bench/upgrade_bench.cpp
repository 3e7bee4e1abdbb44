// The upgrade's rebuild of INVITEM.DB: a run over a profile of release 2.08
// build 2 whose database holds an INVITEM.DB of 200,000 lines (the one step
// that converts a file for that release), as the Start Upgrade button runs
// it, against raw SQLite inserting the same current records (an index per
// key) in one transaction; and the same run through the upgrade dialog
// (its set-up, the window offscreen showing the progress, Start pressed)
// against the engine alone. The repetitions are interleaved and the ratios
// come from the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "bench_common.h"
#include "catalogue.h"
#include "halcrestdlg.h"
#include "recmgr.h"
#include "settings.h"
#include "transaction.h"
#include "upgradebench.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 200000;
constexpr int kCustomers = 400;  // of 500 lines each
constexpr const char* kOldCopy = "OLDINV.DB";

void Fail(const char* what) {
  std::fprintf(stderr, "upgrade_bench: %s\n", what);
  std::abort();
}

CInventoryItem Line(int customer, int n) {
  CInventoryItem line;
  line.CustomerNumber = CString::Formatted("%d", 100000 + customer * 37);
  line.ItemNumber = CString::Formatted("%07d", 1000000 + (n * 7919) % 900000);
  line.UnitCode = n % 3 ? "CS" : "EA";
  line.Number21 = n + 1;
  line.Number28 = n % 97;
  line.Number40 = n % 13;
  line.Amount44 = 0.25 * (n % 9);
  line.Number48 = n % 25;
  line.Amount52 = -1.0;
  line.Date56 = 1600000000 + n * 60;
  return line;
}

// Exposes the table's record image.
struct InventoryImage : CInventoryItemDB {
  std::vector<uint8_t> Of(const CInventoryItem& line) {
    std::vector<uint8_t> r(kRecordLength, 0);
    ToRecord(line, r.data());
    return r;
  }
};

// The database as the older release left it: the customers' inventories
// written one customer at a time, in no particular customer order. Answers
// the current records in the order the rebuild writes them (by customer).
std::vector<std::vector<uint8_t>> MakeOldFile() {
  std::vector<int> customers(kCustomers);
  for (int c = 0; c < kCustomers; ++c) customers[static_cast<size_t>(c)] = c;
  std::shuffle(customers.begin(), customers.end(), std::mt19937(208));
  CInventoryItemDB t;
  if (t.CreateTable(kOldCopy) != 0) Fail("create");
  CTableTransaction transaction(t);
  if (transaction.Status() != 0) Fail("begin");
  for (int c : customers)
    for (int n = 0; n < kLines / kCustomers; ++n) {
      CInventoryItem line = Line(c, n);
      if (t.InsertRecord(line) != 0) Fail("insert");
    }
  if (transaction.Commit() != 0) Fail("end");
  InventoryImage image;
  std::vector<std::vector<uint8_t>> records;
  CInventoryItem line;
  for (int s = t.GetFirstRecord(line, 3); s == 0; s = t.GetNextRecord(line, 3)) records.push_back(image.Of(line));
  if (static_cast<int>(records.size()) != kLines) Fail("read back");
  static_cast<void>(t.Close());
  RecMgrStop();
  return records;
}

void ResetDatabase() { bench::ResetOldDatabase("INVITEM.DB", kOldCopy, 0x208, 2); }

void Rebuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ResetDatabase();
    state.ResumeTiming();
    bench::RunUpgradeOnce(kLines);
  }
}

// The same run as the user makes it: the dialog's set-up (the folders
// compared, SAVEDB, the count), the window shown offscreen, Start pressed,
// the progress shown as the window paces it, the dialog ended with OK.
void Dialog(benchmark::State& state) {
  const CString folder = CString::FromQString(QDir::currentPath());
  for (auto _ : state) {
    state.PauseTiming();
    ResetDatabase();
    state.ResumeTiming();

    CHalcrestDlg dlg({folder, folder, folder, bench::kUpgradePrefix});
    const int result = dlg.Run([](CHalcrestDlg& d) { d.findChild<QPushButton*>(QStringLiteral("id1"))->click(); });
    if (result != halcrest::CHalcrestDlgModel::kIdOk) Fail("dialog");
    if (dlg.Model().Run().recordsConverted != kLines) Fail("records converted through the dialog");
  }
}

void RawInsert(benchmark::State& state, const std::vector<std::vector<uint8_t>>& records) {
  for (auto _ : state) bench::RawInsertOnce("RAWINV.DB", CInventoryItemDB::Def(), records);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  char name[] = "upgrade_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  char tmpl[] = "/tmp/quintar-upgrade-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  fs::current_path(tmpl);
  settings::SetSettingsFile(QString::fromLocal8Bit(tmpl) + "/Quintar 32.ini");
  const std::vector<std::vector<uint8_t>> records = MakeOldFile();

  bench::RegisterPass("UpgradeRebuild", Rebuild, kLines);
  bench::RegisterPass("UpgradeDialog", Dialog, kLines);
  bench::RegisterPass(
      "RawInsert", [&records](benchmark::State& s) { RawInsert(s, records); }, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double ours = reporter.Time("UpgradeRebuild");
  const double raw = reporter.Time("RawInsert");
  const double dialog = reporter.Time("UpgradeDialog");
  if (ours > 0 && raw > 0) {
    std::printf("\nMedian times for %d inventory lines: upgrade %.1f ms, raw SQLite %.1f ms\n", kLines, ours, raw);
    std::printf("ratio raw (one transaction) / upgrade: %.2f (goal >= 0.70)\n", raw / ours);
  }
  if (ours > 0 && dialog > 0) {
    std::printf("Median times through the dialog %.1f ms, the engine alone %.1f ms\n", dialog, ours);
    std::printf("ratio engine / dialog: %.2f (goal >= 0.90)\n", ours / dialog);
  }
  RecMgrStop();
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return 0;
}
