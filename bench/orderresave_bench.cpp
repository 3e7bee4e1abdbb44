// An order of 500 lines as the order document stores and opens it, each
// step timed apart against raw SQLite doing the same work on the same
// record bytes (the tables' files with an index per key holding the key in
// its ordered form, rawtable.h; the record manager's page cache, and its
// log folded in past 4,000 pages outside the timed work, as the record
// manager's thread folds ours), interleaved over 5 repetitions:
//   NewSave   StoreOrderLines of a new order (header and lines in one
//             transaction over ORDER.DB and ORDRITEM.DB), against the
//             inserts in one transaction per file;
//   ReadBack  COrderDB::GetOrder with its lines, against one SELECT of the
//             header and one of the lines, decoded into the same objects;
//   ReSave    StoreOrderLines of a stored order with 50 lines changed
//             (the stored lines replaced), against an update of the
//             header, one DELETE of the lines and their inserts.
// Both sides begin both files' transactions first and commit the lines
// first, then the header; raw SQLite's two commits are not atomic together
// (a kill between them leaves the lines without their header), the record
// manager's End is (each commit carries the other file's redo).
// Prints raw time / ours per step. Goals: the read back at most 2x one
// SELECT (ratio at least 0.5), the re-save at most 1.2x raw (at least 0.83).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "bench_orders.h"
#include "ordersave.h"
#include "rawtable.h"
#include "recmgr.h"

namespace {

namespace fs = std::filesystem;
constexpr int kLines = 500;
constexpr int kChanged = 50;
constexpr int kOrders = 10;  // per pass

void Fail(const char* what) {
  std::fprintf(stderr, "orderresave_bench: %s\n", what);
  std::exit(1);
}

using bench::TotalsOf;

int g_stamp = 0;

// A new order's keys are its stamp's second: each gets its own.
void NextStamp() { qclock::PinNow(qclock::FromLocal(2024, 1, 1, 0, 0, 0) + ++g_stamp); }

// ---- Through the order save --------------------------------------------------

COrderDB* g_orders = nullptr;
std::vector<COrder> g_stored;  // orders stored at the start, 50 lines changed, to re-save

void NewSave(benchmark::State& state) {
  for (auto _ : state)
    for (int n = 0; n < kOrders; ++n) {
      COrder o = bench::MakeOrder(kLines);
      NextStamp();
      if (StoreOrderLines(*g_orders, o, TotalsOf(o)) != 0) Fail("new order");
    }
}

void ReadBack(benchmark::State& state) {
  for (auto _ : state)
    for (const COrder& s : g_stored) {
      COrder o;
      if (g_orders->GetOrder(o, s.Number, true) != 0 || o.Items.size() != kLines) Fail("read order");
      benchmark::DoNotOptimize(o.Items.back()->Quantity);
    }
}

void ReSave(benchmark::State& state) {
  for (auto _ : state)
    for (COrder& s : g_stored)
      if (StoreOrderLines(*g_orders, s, TotalsOf(s)) != 0) Fail("re-save");
}

// ---- Raw SQLite ----------------------------------------------------------------

// The tables' record images and decoders.
struct HeaderImage : COrderDB {
  std::vector<uint8_t> Of(const COrder& o) {
    std::vector<uint8_t> r(kRecordLength, 0);
    ToRecord(o, r.data());
    return r;
  }
  void Read(const uint8_t* rec, COrder& o) { FromRecord(rec, o); }
};
struct LineImage : COrderItemDB {
  std::vector<uint8_t> Of(const COrderItem& l) {
    std::vector<uint8_t> r(kRecordLength, 0);
    ToRecord(l, r.data());
    return r;
  }
  void Read(const uint8_t* rec, COrderItem& l) { FromRecord(rec, l); }
};

bench::RawFile g_rawOrders, g_rawItems;
HeaderImage g_hi;
LineImage g_li;
sqlite3_stmt *g_rawHeaderGet = nullptr, *g_rawHeaderPut = nullptr, *g_rawLinesGet = nullptr, *g_rawLinesDel = nullptr;
int32_t g_rawNumber = 0;
std::vector<int32_t> g_rawStored;

void Prepare(sqlite3* db, const char* sql, sqlite3_stmt*& st) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) Fail(sql);
}
void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

// An order number as key 0 of both files stores it (the first 4 bytes of a
// line's key 0), and the first value after it.
void NumberKey(int32_t number, uint8_t out[4]) {
  const auto u = static_cast<uint32_t>(number) ^ 0x80000000u;
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}
void NumberBounds(int32_t number, uint8_t from[4], uint8_t to[4]) {
  NumberKey(number, from);
  NumberKey(number + 1, to);
}

// The lines numbered as the order save numbers new lines.
void RawInsertLines(const COrder& o, int32_t number) {
  int32_t next = 0;
  for (const auto& l : o.Items) {
    COrderItem line(*l);
    line.OrderNumber = number;
    if (line.LineNumber < 0) line.LineNumber = next++;
    g_rawItems.Insert(g_li.Of(line));
  }
}

int32_t RawStoreNew(const COrder& source) {
  COrder o = source;
  o.Number = ++g_rawNumber;
  o.OrderKey = o.DateKey = CString::Formatted("%014d", o.Number);
  Exec(g_rawOrders.db, "BEGIN IMMEDIATE");
  Exec(g_rawItems.db, "BEGIN IMMEDIATE");
  g_rawOrders.Insert(g_hi.Of(o));
  RawInsertLines(o, o.Number);
  Exec(g_rawItems.db, "COMMIT");
  Exec(g_rawOrders.db, "COMMIT");
  return o.Number;
}

// After a timed pass: the logs folded in as the record manager's thread
// folds ours in, outside the caller's time.
void RawFoldLogs() {
  g_rawOrders.FoldIfDue();
  g_rawItems.FoldIfDue();
}

void RawNewSave(benchmark::State& state) {
  const COrder o = bench::MakeOrder(kLines);
  for (auto _ : state)
    for (int n = 0; n < kOrders; ++n) RawStoreNew(o);
  RawFoldLogs();
}

void RawReadBack(benchmark::State& state) {
  for (auto _ : state)
    for (int32_t number : g_rawStored) {
      COrder o;
      uint8_t key[4];
      NumberKey(number, key);
      sqlite3_bind_blob(g_rawHeaderGet, 1, key, 4, SQLITE_TRANSIENT);
      if (sqlite3_step(g_rawHeaderGet) != SQLITE_ROW) Fail("raw header");
      g_hi.Read(static_cast<const uint8_t*>(sqlite3_column_blob(g_rawHeaderGet, 0)), o);
      sqlite3_reset(g_rawHeaderGet);
      uint8_t from[4], to[4];
      NumberBounds(number, from, to);
      sqlite3_bind_blob(g_rawLinesGet, 1, from, 4, SQLITE_STATIC);
      sqlite3_bind_blob(g_rawLinesGet, 2, to, 4, SQLITE_STATIC);
      COrderItem line;
      while (sqlite3_step(g_rawLinesGet) == SQLITE_ROW) {
        g_li.Read(static_cast<const uint8_t*>(sqlite3_column_blob(g_rawLinesGet, 0)), line);
        o.MergeItem(line);
      }
      sqlite3_reset(g_rawLinesGet);
      if (o.Items.size() != kLines) Fail("raw read");
      benchmark::DoNotOptimize(o.Items.back()->Quantity);
    }
}

void RawReSave(benchmark::State& state) {
  COrder changed = bench::MakeOrder(kLines);
  for (int i = 0; i < kChanged; ++i) changed.Items[static_cast<size_t>(i * (kLines / kChanged))]->Quantity += 1;
  for (auto _ : state)
    for (int32_t number : g_rawStored) {
      COrder o = changed;
      o.Number = number;
      o.OrderKey = o.DateKey = CString::Formatted("%014d", number);
      Exec(g_rawOrders.db, "BEGIN IMMEDIATE");
      Exec(g_rawItems.db, "BEGIN IMMEDIATE");
      const std::vector<uint8_t> header = g_hi.Of(o);
      sqlite3_bind_blob(g_rawHeaderPut, 1, header.data(), static_cast<int>(header.size()), SQLITE_STATIC);
      uint8_t key[4];
      NumberKey(number, key);
      sqlite3_bind_blob(g_rawHeaderPut, 2, key, 4, SQLITE_TRANSIENT);
      if (sqlite3_step(g_rawHeaderPut) != SQLITE_DONE) Fail("raw header update");
      sqlite3_reset(g_rawHeaderPut);
      uint8_t from[4], to[4];
      NumberBounds(number, from, to);
      sqlite3_bind_blob(g_rawLinesDel, 1, from, 4, SQLITE_STATIC);
      sqlite3_bind_blob(g_rawLinesDel, 2, to, 4, SQLITE_STATIC);
      if (sqlite3_step(g_rawLinesDel) != SQLITE_DONE) Fail("raw delete");
      sqlite3_reset(g_rawLinesDel);
      RawInsertLines(o, number);
      Exec(g_rawItems.db, "COMMIT");
      Exec(g_rawOrders.db, "COMMIT");
    }
  RawFoldLogs();
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/orderresave-bench-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir || chdir(dir) != 0) Fail("scratch folder");
  {
    COrderDB orders;
    COrderItemDB lines;
    if (orders.CreateTable("ORDER.DB") != 0 || lines.CreateTable("ORDRITEM.DB") != 0) Fail("create tables");
  }
  COrderDB orders;
  if (orders.Open() != 0) Fail("open ORDER.DB");
  g_orders = &orders;
  for (int n = 0; n < kOrders; ++n) {
    COrder o = bench::MakeOrder(kLines);
    NextStamp();
    if (StoreOrderLines(orders, o, TotalsOf(o)) != 0) Fail("store");
    COrder stored;
    if (orders.GetOrder(stored, o.Number, true) != 0) Fail("read");
    for (int i = 0; i < kChanged; ++i) stored.Items[static_cast<size_t>(i * (kLines / kChanged))]->Quantity += 1;
    g_stored.push_back(std::move(stored));
  }

  g_rawOrders.Make("RAWORDER.DB", COrderDB::Def(), bench::KeyForm::Ordered);
  g_rawItems.Make("RAWITEM.DB", COrderItemDB::Def(), bench::KeyForm::Ordered);
  g_rawOrders.FoldBehind();
  g_rawItems.FoldBehind();
  Prepare(g_rawOrders.db, "SELECT d FROM r WHERE k0 = ?1", g_rawHeaderGet);
  Prepare(g_rawOrders.db, "UPDATE r SET d = ?1 WHERE k0 = ?2", g_rawHeaderPut);
  Prepare(g_rawItems.db, "SELECT d FROM r WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0", g_rawLinesGet);
  Prepare(g_rawItems.db, "DELETE FROM r WHERE k0 >= ?1 AND k0 < ?2", g_rawLinesDel);
  {
    const COrder o = bench::MakeOrder(kLines);
    for (int n = 0; n < kOrders; ++n) g_rawStored.push_back(RawStoreNew(o));
  }

  const int64_t lines = int64_t{kOrders} * kLines;
  bench::RegisterPass("NewSave/ours", NewSave, lines);
  bench::RegisterPass("NewSave/raw", RawNewSave, lines);
  bench::RegisterPass("ReadBack/ours", ReadBack, lines);
  bench::RegisterPass("ReadBack/raw", RawReadBack, lines);
  bench::RegisterPass("ReSave/ours", ReSave, lines);
  bench::RegisterPass("ReSave/raw", RawReSave, lines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  std::printf("\nMedian times for %d orders of %d lines, raw / ours\n", kOrders, kLines);
  for (const char* step : {"NewSave", "ReadBack", "ReSave"}) {
    const double ours = reporter.Time(std::string(step) + "/ours"), raw = reporter.Time(std::string(step) + "/raw");
    if (ours > 0 && raw > 0)
      std::printf("  %-9s ours %8.1f ms  raw %8.1f ms  ratio %.2f\n", step, ours, raw, raw / ours);
  }
  std::printf("(goals: ReadBack at least 0.5, ReSave at least 0.83)\n");
  for (sqlite3_stmt* st : {g_rawHeaderGet, g_rawHeaderPut, g_rawLinesGet, g_rawLinesDel}) sqlite3_finalize(st);
  g_rawOrders.Close();
  g_rawItems.Close();
  g_orders = nullptr;
  orders.Close();
  RecMgrStop();
  fs::remove_all(dir);
  return 0;
}
