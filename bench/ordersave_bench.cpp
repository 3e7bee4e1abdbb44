// Saving an order of 500 lines as the order document does (StoreOrderLines:
// the header and its lines in one record-manager transaction), against
// raw SQLite inserting the same record bytes (with an index per key holding
// the key in its ordered form, as the table files have) into two files in
// one transaction each, committed one after the other (not atomic together,
// as the record manager's End is). The repetitions of both are interleaved
// and the ratio comes from the medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "bench_orders.h"
#include "orders.h"
#include "ordersave.h"
#include "rawtable.h"
#include "recmgr.h"
#include "transaction.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 500;
constexpr int kOrdersPerRepetition = 20;

void Fail(const char* what) {
  std::fprintf(stderr, "ordersave_bench: %s\n", what);
  std::abort();
}

COrderItem MakeLine(int i) {
  COrderItem line;
  line.LineNumber = i;
  line.ItemKey = CString::Formatted("ITEM%011d", 100000 + i * 7);
  line.Description = CString::Formatted("Line %d of the order", i);
  line.Category = "CAT";
  line.Quantity = 1 + i % 12;
  line.Cost = 1.25f * static_cast<float>(i % 40);
  return line;
}

COrder MakeHeader() {
  COrder order;
  order.CustomerNumber = "C00001";
  return order;
}

// ---- through the tables -----------------------------------------------------

struct Tables {
  COrderDB orders;
  COrderItemDB items;
};

// The order's number and its two stamp keys (unique: the clock's stamp
// repeats within a second).
COrder NumberedHeader(int32_t number) {
  COrder order = MakeHeader();
  order.Number = number;
  order.OrderKey = order.DateKey = CString::Formatted("%014d", number);
  return order;
}

// A new order as the document stores it; each gets a second of its own, as
// its keys are the stamp's.
void SaveThroughTables(Tables& t, int32_t number) {
  COrder order = MakeHeader();
  for (int i = 0; i < kLines; ++i) order.Items.push_back(std::make_unique<COrderItem>(MakeLine(i)));
  qclock::PinNow(qclock::FromLocal(2024, 1, 1, 0, 0, 0) + number);
  if (StoreOrderLines(t.orders, order, bench::TotalsOf(order)) != 0) Fail("store");
}

void OrderSave(benchmark::State& state) {
  RecMgrStop();
  fs::remove("ORDER.DB");
  fs::remove("ORDRITEM.DB");
  Tables t;
  if (t.orders.CreateTable("ORDER.DB") != 0 || t.items.CreateTable("ORDRITEM.DB") != 0) Fail("create");
  if (t.orders.Open() != 0 || t.items.Open() != 0) Fail("open");
  int32_t number = 0;
  for (auto _ : state)
    for (int n = 0; n < kOrdersPerRepetition; ++n) SaveThroughTables(t, ++number);
}

// ---- raw SQLite ------------------------------------------------------------

// The same record bytes the tables store, made once.
struct RawRecords {
  std::vector<uint8_t> header;
  std::vector<std::vector<uint8_t>> lines;
};

// Exposes the tables' record images.
struct HeaderImage : COrderDB {
  std::vector<uint8_t> Of(const COrder& o) {
    std::vector<uint8_t> r(kRecordLength, 0);
    ToRecord(o, r.data());
    return r;
  }
};
struct LineImage : COrderItemDB {
  std::vector<uint8_t> Of(const COrderItem& l) {
    std::vector<uint8_t> r(kRecordLength, 0);
    ToRecord(l, r.data());
    return r;
  }
};

void RawOrderSave(benchmark::State& state) {
  bench::RawFile orders, items;
  orders.Make("RAWORDER.DB", COrderDB::Def(), bench::KeyForm::Ordered);
  items.Make("RAWITEM.DB", COrderItemDB::Def(), bench::KeyForm::Ordered);
  HeaderImage hi;
  LineImage li;
  int32_t number = 0;
  for (auto _ : state) {
    for (int n = 0; n < kOrdersPerRepetition; ++n) {
      COrder order = NumberedHeader(++number);
      std::vector<uint8_t> header = hi.Of(order);
      sqlite3_exec(orders.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_exec(items.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      orders.Insert(header);
      for (int i = 0; i < kLines; ++i) {
        COrderItem line = MakeLine(i);
        line.OrderNumber = number;
        items.Insert(li.Of(line));
      }
      sqlite3_exec(items.db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_exec(orders.db, "COMMIT", nullptr, nullptr, nullptr);
    }
  }
  orders.Close();
  items.Close();
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/quintar-ordersave-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  fs::current_path(tmpl);
  fs::create_directories("TEMP");

  bench::RegisterPass("OrderSave", OrderSave, int64_t{kOrdersPerRepetition} * kLines);
  bench::RegisterPass("RawOrderSave", RawOrderSave, int64_t{kOrdersPerRepetition} * kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double tables = reporter.Time("OrderSave");
  const double raw = reporter.Time("RawOrderSave");
  if (tables > 0 && raw > 0) {
    std::printf("\nMedian times for %d orders of %d lines: tables %.1f ms, raw SQLite %.1f ms\n", kOrdersPerRepetition,
                kLines, tables, raw);
    std::printf("per order: tables %.2f ms, raw %.2f ms\n", tables / kOrdersPerRepetition, raw / kOrdersPerRepetition);
    std::printf("ratio raw (one transaction) / tables: %.2f (goal >= 0.80)\n", raw / tables);
  }
  RecMgrStop();
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return 0;
}
