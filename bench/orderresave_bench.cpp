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

sqlite3* g_raw = nullptr;
int g_rawOrder = 0;

void Exec(const char* sql) {
  if (sqlite3_exec(g_raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(g_raw));
}

void SaveWithRawSqlite(benchmark::State& state) {
  sqlite3_stmt *header = nullptr, *update = nullptr, *line = nullptr, *del = nullptr;
  sqlite3_prepare_v2(g_raw, "INSERT INTO hdr(num, okey, dkey, rec) VALUES(?, ?, ?2, ?3)", -1, &header, nullptr);
  sqlite3_prepare_v2(g_raw, "UPDATE hdr SET rec = ? WHERE num = ?", -1, &update, nullptr);
  sqlite3_prepare_v2(g_raw, "INSERT INTO lines(num, line, ikey, item, rec) VALUES(?, ?, ?, ?, ?)", -1, &line, nullptr);
  sqlite3_prepare_v2(g_raw, "DELETE FROM lines WHERE num = ?", -1, &del, nullptr);
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(g_raw, "SELECT rec FROM lines WHERE num = ? ORDER BY line", -1, &read, nullptr);
  if (!header || !update || !line || !del || !read) Fail("prepare");
  uint8_t hrec[408], lrec[176];
  std::memset(hrec, ' ', sizeof hrec);
  std::memset(lrec, ' ', sizeof lrec);
  auto insertLines = [&](int num, int bump) {
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(reinterpret_cast<char*>(lrec), sizeof lrec, "ITEM%08dCS %d", i, 1 + i % 7 + bump);
      sqlite3_bind_int(line, 1, num);
      sqlite3_bind_int(line, 2, i);
      sqlite3_bind_text(line, 3, reinterpret_cast<char*>(lrec), 15, SQLITE_STATIC);
      sqlite3_bind_text(line, 4, reinterpret_cast<char*>(lrec), 12, SQLITE_STATIC);
      sqlite3_bind_blob(line, 5, lrec, sizeof lrec, SQLITE_STATIC);
      if (sqlite3_step(line) != SQLITE_DONE) Fail("line");
      sqlite3_reset(line);
    }
  };
  for (auto _ : state) {
    const int num = ++g_rawOrder;
    char key[32];
    std::snprintf(key, sizeof key, "2024%010d", num);
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_int(header, 1, num);
    sqlite3_bind_text(header, 2, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(header, 3, hrec, sizeof hrec, SQLITE_STATIC);
    if (sqlite3_step(header) != SQLITE_DONE) Fail("header");
    sqlite3_reset(header);
    insertLines(num, 0);
    Exec("COMMIT");
    // The order opened again.
    sqlite3_bind_int(read, 1, num);
    int rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW) rows += sqlite3_column_bytes(read, 0) > 0;
    sqlite3_reset(read);
    if (rows != kLines) Fail("read");
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_blob(update, 1, hrec, sizeof hrec, SQLITE_STATIC);
    sqlite3_bind_int(update, 2, num);
    if (sqlite3_step(update) != SQLITE_DONE) Fail("update");
    sqlite3_reset(update);
    sqlite3_bind_int(del, 1, num);
    if (sqlite3_step(del) != SQLITE_DONE) Fail("delete");
    sqlite3_reset(del);
    insertLines(num, 1);
    Exec("COMMIT");
  }
  sqlite3_finalize(header);
  sqlite3_finalize(update);
  sqlite3_finalize(line);
  sqlite3_finalize(del);
  sqlite3_finalize(read);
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
  if (sqlite3_open("raw.sqlite", &g_raw) != SQLITE_OK) Fail("raw open");
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  // The keys of ORDER.DB and ORDRITEM.DB, as columns and indexes.
  Exec("CREATE TABLE hdr(num INTEGER PRIMARY KEY, okey TEXT UNIQUE, dkey TEXT UNIQUE, rec BLOB)");
  Exec("CREATE TABLE lines(num INTEGER, line INTEGER, ikey TEXT, item TEXT, rec BLOB, PRIMARY KEY(num, line))");
  Exec("CREATE INDEX lines1 ON lines(num, ikey)");
  Exec("CREATE INDEX lines2 ON lines(num, item)");
  Exec("CREATE INDEX lines3 ON lines(item)");

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("SaveOrder/recmgr", SaveWithRecordManager)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("SaveOrder/raw", SaveWithRawSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Time("SaveOrder/recmgr"), raw = reporter.Time("SaveOrder/raw");
  if (ours > 0 && raw > 0) std::printf("raw / save: %.2f (goal at least 0.8)\n", raw / ours);
  sqlite3_close(g_raw);
  fs::remove_all(dir);
  return 0;
}
