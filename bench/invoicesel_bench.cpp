// The pickup's invoice selection of one item (CInvoiceSelModel::Open: the
// customer's history orders along the customer key, each order's lines of
// the item along the order-and-item key, the unit factors, the tally and the
// rows) for a customer with 1,000 history orders of 20 lines, the item on
// 100 of them, against raw SQLite making the same key reads of the same
// table files with prepared statements (each Get Equal, Get Greater or Equal
// and Get Next as one stepped SELECT) and keeping the same fields. The
// repetitions are interleaved; the ratio comes from the medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_common.h"
#include "fields.h"
#include "historders.h"
#include "invoicesel.h"
#include "itemunit.h"
#include "recmgr.h"
#include "transaction.h"

namespace {

constexpr int kOrders = 1000;       // the customer's
constexpr int kOtherOrders = 1000;  // two other customers', between them
constexpr int kLinesPerOrder = 20;
constexpr int kWithItem = 100;  // the customer's orders with the item
constexpr const char* kCustomer = "C00001";
constexpr const char* kItem = "A10042      ";

void Fail(const char* what) {
  std::fprintf(stderr, "invoicesel_bench: %s\n", what);
  std::abort();
}

// ---- the data, stored through the table classes -----------------------------

void MakeData() {
  CHistOrderDB orders;
  CHistOrderItemDB items;
  CItemUnitDB units;
  if (orders.CreateTable("HORDER.DB") != 0 || items.CreateTable("HORDRITM.DB") != 0 ||
      units.CreateTable("ITEMUNIT.DB") != 0)
    Fail("create");
  for (const char* unit : {"CS ", "EA "}) {
    CItemUnit u;
    u.ItemNumber = kItem;
    u.UnitCode = unit;
    u.UnitSize = unit[0] == 'C' ? 12.0f : 1.0f;
    if (units.InsertRecord(u) != 0) Fail("unit");
  }
  // The customer's orders and the others' alternate in number order, as the
  // host sends them.
  int mine = 0, withItem = 0;
  for (int n = 1; n <= kOrders + kOtherOrders; ++n) {
    const bool ours = n % 2 == 1;
    COrder o;
    o.Number = n;
    o.CustomerNumber = ours ? kCustomer : (n % 4 == 0 ? "C00002" : "C00003");
    o.CustomerName = "Corner Deli";
    o.ShipDate = qclock::FromLocal(2025, 1 + n % 12, 1 + n % 28, 9, 0, 0);
    o.Status = 'C';
    bool item = false;
    bool adjustment = false;
    if (ours) {
      ++mine;
      item = mine % (kOrders / kWithItem) == 0;
      if (item) ++withItem;
      // Every tenth order with the item adjusts an earlier invoice: its
      // invoice ends in a letter and its line is in eaches.
      adjustment = item && withItem % 10 == 0;
    }
    const int invoice = 7000000 + (adjustment ? n - 2 * (kOrders / kWithItem) : n);
    o.PONumber = CString::Formatted("%07d%c", invoice % 10000000, adjustment ? 'A' : '0');
    CTableTransaction tx(orders);
    if (tx.Status() != 0) Fail("begin");
    if (orders.InsertOrderRecord(o) != 0) Fail("order");
    for (int i = 0; i < kLinesPerOrder; ++i) {
      COrderItem l;
      l.OrderNumber = n;
      l.LineNumber = i + 1;
      const bool isItem = item && i == 7;
      l.ItemKey = isItem ? CString(kItem) + (adjustment ? "EA " : "CS ")
                         : CString::Formatted("B%05d      CS ", (n * 7 + i * 13) % 4000);
      l.Description = "Chicken wings IQF";
      l.Quantity = l.SecondQuantity = 1 + (n + i) % 6;
      l.ThirdFlag = i % 9 == 0;
      l.ManualPrice = 24.5f;
      l.Cost = 19.25f;
      if (items.InsertRecord(l) != 0) Fail("line");
    }
    if (tx.Commit() != 0) Fail("end");
  }
  RecMgrStop();  // both sides start from closed files
}

// ---- ours ----------------------------------------------------------------------

size_t g_ourRows = 0;

void InvoiceSelection(benchmark::State& state) {
  for (auto _ : state) {
    pickup::CInvoiceSelModel model(kCustomer, kItem, "CS");
    if (model.Open() != 0) Fail("nothing to choose");
    g_ourRows = model.Rows().size();
    benchmark::DoNotOptimize(g_ourRows);
  }
}

// ---- raw SQLite ------------------------------------------------------------------

// A key segment of an integer as the files store it: big-endian, sign flipped.
void PutKeyInt(std::string& k, int32_t v) {
  const uint32_t n = static_cast<uint32_t>(v) ^ 0x80000000u;
  for (int i = 0; i < 4; ++i) k += static_cast<char>(n >> (24 - 8 * i));
}

struct Raw {
  sqlite3* orders = nullptr;
  sqlite3* lines = nullptr;
  sqlite3* units = nullptr;
  sqlite3_stmt *firstOrder = nullptr, *nextOrder = nullptr, *firstLine = nullptr, *nextLine = nullptr, *unit = nullptr;

  static sqlite3* Open(const char* name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail("raw open");
    sqlite3_busy_timeout(db, 5000);
    return db;
  }
  static sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) Fail(sql);
    return st;
  }
  Raw() {
    orders = Open("HORDER.DB");
    lines = Open("HORDRITM.DB");
    units = Open("ITEMUNIT.DB");
    // The customer key (4) and the order-and-item key (2) keep duplicates in
    // the order of their place column, then the row id.
    firstOrder = Prepare(orders, "SELECT id,k4,o4,d FROM r WHERE k4=?1 ORDER BY k4,o4,id LIMIT 1");
    nextOrder = Prepare(orders, "SELECT id,k4,o4,d FROM r WHERE (k4,o4,id)>(?1,?2,?3) ORDER BY k4,o4,id LIMIT 1");
    firstLine = Prepare(lines, "SELECT id,k2,o2,d FROM r WHERE k2>=?1 ORDER BY k2,o2,id LIMIT 1");
    nextLine = Prepare(lines, "SELECT id,k2,o2,d FROM r WHERE (k2,o2,id)>(?1,?2,?3) ORDER BY k2,o2,id LIMIT 1");
    unit = Prepare(units, "SELECT d FROM r WHERE k2=?1 LIMIT 1");
  }
  ~Raw() {
    for (sqlite3_stmt* st : {firstOrder, nextOrder, firstLine, nextLine, unit}) sqlite3_finalize(st);
    for (sqlite3* db : {orders, lines, units}) sqlite3_close(db);
  }
  // Steps a key read; binds the row's key, place and id for the next one.
  static bool Row(sqlite3_stmt* st, std::string& key, int64_t& place, int64_t& id) {
    if (sqlite3_step(st) != SQLITE_ROW) {
      sqlite3_reset(st);
      return false;
    }
    id = sqlite3_column_int64(st, 0);
    key.assign(static_cast<const char*>(sqlite3_column_blob(st, 1)), static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    place = sqlite3_column_int64(st, 2);
    return true;
  }
  static void BindNext(sqlite3_stmt* st, const std::string& key, int64_t place, int64_t id) {
    sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, place);
    sqlite3_bind_int64(st, 3, id);
  }
  float Factor(const char* unitCode) {
    const std::string key = std::string(kItem) + unitCode;
    sqlite3_bind_blob(unit, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    float f = 0.0f;
    if (sqlite3_step(unit) == SQLITE_ROW)
      f = fields::GetF32(static_cast<const uint8_t*>(sqlite3_column_blob(unit, 0)), 112);
    sqlite3_reset(unit);
    return f;
  }
};

// What the raw side keeps of each line: the invoice, date and the line's
// number, unit, quantity and substitution flag.
struct RawLine {
  char invoice[8];
  int32_t date;
  int32_t line;
  char unit[3];
  int32_t quantity;
  bool substitution;
};

size_t g_rawLines = 0;

void RawInvoiceSelection(benchmark::State& state) {
  Raw raw;
  std::vector<RawLine> kept;
  for (auto _ : state) {
    kept.clear();
    std::string orderKey, lineKey, prefix;
    int64_t orderPlace = 0, orderId = 0, linePlace = 0, lineId = 0;
    // Get Equal on the customer, then Get Next while the customer stays.
    sqlite3_stmt* orders = raw.firstOrder;
    sqlite3_bind_blob(orders, 1, kCustomer, 6, SQLITE_STATIC);
    while (Raw::Row(orders, orderKey, orderPlace, orderId)) {
      if (orderKey.compare(0, 6, kCustomer) != 0) {
        sqlite3_reset(orders);
        break;
      }
      const auto* o = static_cast<const uint8_t*>(sqlite3_column_blob(orders, 3));
      const int32_t number = fields::GetI32(o, 0);
      char invoice[8];
      std::memcpy(invoice, o + 38, 8);
      const int32_t date = fields::GetI32(o, 120);
      sqlite3_reset(orders);
      // Get Greater or Equal on the order and item, then Get Next while both
      // stay.
      prefix.clear();
      PutKeyInt(prefix, number);
      prefix.append(kItem, 12);
      sqlite3_stmt* lines = raw.firstLine;
      sqlite3_bind_blob(lines, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
      while (Raw::Row(lines, lineKey, linePlace, lineId)) {
        if (lineKey.compare(0, prefix.size(), prefix) != 0) {
          sqlite3_reset(lines);
          break;
        }
        const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(lines, 3));
        RawLine r{};
        std::memcpy(r.invoice, invoice, 8);
        r.date = date;
        r.line = fields::GetI32(l, 4);
        std::memcpy(r.unit, l + 20, 3);
        r.quantity = fields::GetI32(l, 60);
        r.substitution = l[156] != 0;
        kept.push_back(r);
        sqlite3_reset(lines);
        lines = raw.nextLine;
        Raw::BindNext(lines, lineKey, linePlace, lineId);
      }
      orders = raw.nextOrder;
      Raw::BindNext(orders, orderKey, orderPlace, orderId);
    }
    // The two units' factors, as the tally reads them once each.
    benchmark::DoNotOptimize(raw.Factor("CS ") / raw.Factor("EA "));
    g_rawLines = kept.size();
    benchmark::DoNotOptimize(kept.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchFolder scratch("invoicesel-bench");
  if (!scratch.Ok()) return 1;
  MakeData();

  // Both find the item's lines: 100, of which ten adjust an earlier
  // invoice line and merge into its row.
  {
    pickup::CInvoiceSelModel model(kCustomer, kItem, "CS");
    if (model.Open() != 0) Fail("nothing to choose");
    g_ourRows = model.Rows().size();
  }
  bench::RegisterPass("InvoiceSelection", InvoiceSelection, kWithItem);
  bench::RegisterPass("RawInvoiceSelection", RawInvoiceSelection, kWithItem);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  if (g_ourRows != kWithItem - kWithItem / 10 || g_rawLines != kWithItem) {
    std::fprintf(stderr, "invoicesel_bench: %zu rows from ours, %zu lines from raw SQLite\n", g_ourRows, g_rawLines);
    return 1;
  }

  const double ours = reporter.Time("InvoiceSelection");
  const double raw = reporter.Time("RawInvoiceSelection");
  if (ours > 0 && raw > 0) {
    std::printf(
        "\nMedian times for %d history orders of %d lines (%d of the customer's, %d with the item): "
        "selection %.2f ms, raw SQLite %.2f ms\n",
        kOrders + kOtherOrders, kLinesPerOrder, kOrders, kWithItem, ours, raw);
    std::printf("ratio raw / selection: %.2f (goal >= 0.80)\n", raw / ours);
  }
  RecMgrStop();
  return 0;
}
