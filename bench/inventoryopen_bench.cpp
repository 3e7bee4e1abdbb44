// Opening a customer's inventory of 2,000 history items as the inventory
// document opens it: the first open (every history line taken into
// INVITEM.DB in one record-manager transaction, then a row made for each
// record from its history line and its item) and a reopen (every record
// found in its place, the rows made again), against raw SQLite doing the
// same reads and writes with prepared statements in one transaction: the
// customer's history walked in item order, each inventory record looked up
// and inserted when absent, then the customer's records walked in sequence
// order with their history line and item read. Repetitions interleaved;
// prints raw time / open time for both.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_common.h"
#include "catalogue.h"
#include "customer.h"
#include "inventorydoc.h"
#include "item.h"
#include "msgbox.h"
#include "transaction.h"
#include "velocity.h"

namespace {

// Also the row count each open is checked against on both sides, so a run that skips or loses a
// record stops instead of giving a time.
constexpr int kItems = 2000;
// With 7 repetitions there are 9 customers: number 0 for the reopens and 1 to 8 for first opens. A
// ninth first open on either side would find no such customer and fail.
constexpr int kRepetitions = 7;
// A fresh customer for each first open of each side, and one to reopen.
constexpr int kCustomers = kRepetitions + 2;

void Fail(const char* what) {
  std::fprintf(stderr, "inventoryopen_bench: %s\n", what);
  std::exit(1);
}

// Always six digits, for example 3 gives "400003". The raw side cuts its keys at fixed offsets and
// relies on this width.
std::string CustomerNumber(int c) {
  char s[16];
  std::snprintf(s, sizeof s, "%06d", 400000 + c);
  return s;
}

// Twelve characters, "INV" and nine digits: 7 gives "INV000000007". The zero padding makes byte
// order the same as numeric order.
std::string ItemNumber(int i) {
  char s[16];
  std::snprintf(s, sizeof s, "INV%09d", i);
  return s;
}

// ---------------------------------------------------------------------------
// Ours: the tables as the programs hold them.

void BuildTables() {
  CItemDB items;
  CVelocityDB history;
  CInventoryItemDB counts;
  CCustomerDB customers;
  // INVITEM.DB is only created here and stays empty, because filling it is the work a first open
  // is timed for.
  if (items.CreateTable("ITEM.DB") != 0 || history.CreateTable("VELOCITY.DB") != 0 ||
      counts.CreateTable("INVITEM.DB") != 0 || customers.CreateTable("CUST.DB") != 0)
    Fail("create tables");
  // Everything up to the commit goes in between one begin and one commit: 2,000 items, 9 customers
  // and 9 x 2,000 = 18,000 history lines.
  CTableTransaction tx(items);
  if (tx.Status() != 0) Fail("begin");
  for (int i = 0; i < kItems; ++i) {
    CItem item;
    item.ItemNumber = ItemNumber(i).c_str();
    item.Description = CString::Formatted("BENCH ITEM %d", i);
    item.Category = "CAT01";
    item.Units[0] = "CS ";
    item.UnitValues[0] = 1.0f;
    item.QtyOnHand = 40.0f;
    if (items.InsertRecord(item) != 0) Fail("item");
  }
  for (int c = 0; c < kCustomers; ++c) {
    CCustomer customer;
    customer.CustomerNumber = CustomerNumber(c).c_str();
    customer.Name = "BENCH CUSTOMER";
    if (customers.InsertRecord(customer) != 0) Fail("customer");
    for (int i = 0; i < kItems; ++i) {
      CVelocity v;
      v.CustomerNumber = customer.CustomerNumber;
      v.ItemNumber = ItemNumber(i).c_str();
      // The same three characters, trailing space included, as the item's first unit and the end
      // of the raw side's history key.
      v.UnitCode = "CS ";
      v.Description = "BENCH ITEM";
      v.PurchaseDate = qclock::FromLocal(2024, 5, 1, 0, 0, 0);
      v.SecondDate = v.PurchaseDate;
      v.Price = 12.5f;
      v.Active = true;
      if (history.InsertRecord(v) != 0) Fail("history");
    }
  }
  if (tx.Commit() != 0) Fail("commit");
}

// Incremented before use, so the first fresh customer is number 1 and number 0 stays with the
// reopens.
int g_next = 0;  // the next fresh customer of our side

// One timed open, which includes reading the customer record. The document is reused from pass to
// pass, so it is reset before each open, and the row count proves that the open was complete.
void OpenWith(CInventoryDoc& doc, int c) {
  CCustomer customer;
  {
    CCustomerDB customers;
    if (customers.Open() != 0 || customers.GetRecord(customer, CustomerNumber(c).c_str(), 0) != 0)
      Fail("read customer");
  }
  doc.ResetInventory();
  if (!doc.OpenForCustomer(customer) || doc.RowCount() != kItems) Fail("open inventory");
}

void FirstOpen(benchmark::State& state, CInventoryDoc& doc) {
  for (auto _ : state) OpenWith(doc, ++g_next);
}

void Reopen(benchmark::State& state, CInventoryDoc& doc) {
  for (auto _ : state) OpenWith(doc, 0);
}

// ---------------------------------------------------------------------------
// Raw SQLite: the same records as blobs with their keys as columns, one
// file, WAL and synchronous=NORMAL as the record manager.

class Raw {
 public:
  Raw() {
    if (sqlite3_open("raw.sqlite", &m_db) != SQLITE_OK) Fail("raw open");
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    // The two indexes on inv are not unique. Open avoids a second record for a key by looking it
    // up before it inserts. The tables must exist before the statements below are prepared, since
    // SQLite compiles those against the schema.
    Exec(
        "CREATE TABLE vel(k BLOB NOT NULL, rec BLOB NOT NULL); CREATE UNIQUE INDEX vel1 ON vel(k);"
        "CREATE TABLE inv(k0 BLOB NOT NULL, k1 BLOB NOT NULL, rec BLOB NOT NULL);"
        "CREATE INDEX inv0 ON inv(k0); CREATE INDEX inv1 ON inv(k1);"
        "CREATE TABLE item(k BLOB NOT NULL, rec BLOB NOT NULL); CREATE UNIQUE INDEX item0 ON item(k);");
    Prepare("SELECT k, rec FROM vel WHERE k >= ?1 AND k < ?2 ORDER BY k", m_walkHistory);
    Prepare("SELECT rec FROM inv WHERE k0 = ?1", m_findCount);
    Prepare("INSERT INTO inv(k0, k1, rec) VALUES(?1, ?2, ?3)", m_insertCount);
    Prepare("SELECT k0, rec FROM inv WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1", m_walkCounts);
    Prepare("SELECT rec FROM vel WHERE k = ?1", m_readHistory);
    Prepare("SELECT rec FROM item WHERE k = ?1", m_readItem);
    sqlite3_stmt* insertHistory = nullptr;
    sqlite3_stmt* insertItem = nullptr;
    Prepare("INSERT INTO vel(k, rec) VALUES(?1, ?2)", insertHistory);
    Prepare("INSERT INTO item(k, rec) VALUES(?1, ?2)", insertItem);
    Exec("BEGIN IMMEDIATE");
    // Filler for both tables: an item takes all 300 bytes, a history line the first 160. Only the
    // sizes matter, as Open never looks at the content.
    std::vector<uint8_t> rec(300, ' ');
    for (int i = 0; i < kItems; ++i) {
      const std::string item = ItemNumber(i);
      Bind(insertItem, 1, item);
      sqlite3_bind_blob(insertItem, 2, rec.data(), 300, SQLITE_TRANSIENT);
      Step(insertItem);
    }
    for (int c = 0; c < kCustomers; ++c)
      for (int i = 0; i < kItems; ++i) {
        // 6 + 12 + 3 = 21 bytes, such as "400000INV000000000CS ". Open depends on this layout when
        // it copies the key and cuts the item number out of it.
        const std::string key = CustomerNumber(c) + ItemNumber(i) + "CS ";
        Bind(insertHistory, 1, key);
        sqlite3_bind_blob(insertHistory, 2, rec.data(), 160, SQLITE_TRANSIENT);
        Step(insertHistory);
      }
    Exec("COMMIT");
    sqlite3_finalize(insertHistory);
    sqlite3_finalize(insertItem);
  }
  ~Raw() {
    // Statements go before the connection, because sqlite3_close refuses to close while any is
    // left unfinalized.
    for (sqlite3_stmt* s : {m_walkHistory, m_findCount, m_insertCount, m_walkCounts, m_readHistory, m_readItem})
      sqlite3_finalize(s);
    sqlite3_close(m_db);
  }

  // The history pass then the item pass of one customer; the rows made.
  int Open(int c) {
    const std::string customer = CustomerNumber(c);
    // The byte 0xff sorts after every digit and letter in the keys, so low <= key < high holds
    // exactly the keys that begin with this customer. The same bounds serve the history keys and
    // the sequence keys.
    const std::string low = customer, high = customer + "\xff";
    Exec("BEGIN IMMEDIATE");
    Bind(m_walkHistory, 1, low);
    Bind(m_walkHistory, 2, high);
    // Counts history lines, found or inserted, so a new record's number is its place in the
    // history: the third line gets "0000003".
    int n = 1;
    uint8_t rec[60];
    while (sqlite3_step(m_walkHistory) == SQLITE_ROW) {
      const std::string key(static_cast<const char*>(sqlite3_column_blob(m_walkHistory, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(m_walkHistory, 0)));
      Bind(m_findCount, 1, key);
      // The result is kept before the reset, which the statement needs before it can be bound
      // again for the next line.
      const bool found = sqlite3_step(m_findCount) == SQLITE_ROW;
      sqlite3_reset(m_findCount);
      if (!found) {
        std::memset(rec, 0, sizeof rec);
        std::memcpy(rec, key.data(), 21);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%07d", n);
        std::memcpy(rec + 21, digits, 7);
        const std::string k1 = customer + digits;
        Bind(m_insertCount, 1, key);
        Bind(m_insertCount, 2, k1);
        // SQLITE_STATIC makes no copy, so rec must stay unchanged until the Step below has run.
        sqlite3_bind_blob(m_insertCount, 3, rec, sizeof rec, SQLITE_STATIC);
        Step(m_insertCount);
      }
      ++n;
    }
    sqlite3_reset(m_walkHistory);
    Exec("COMMIT");
    int rows = 0;
    // The second pass reads through k1, customer plus seven digits, so the records come in
    // sequence order.
    Bind(m_walkCounts, 1, low);
    Bind(m_walkCounts, 2, high);
    while (sqlite3_step(m_walkCounts) == SQLITE_ROW) {
      const std::string key(static_cast<const char*>(sqlite3_column_blob(m_walkCounts, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(m_walkCounts, 0)));
      Bind(m_readHistory, 1, key);
      const bool active = sqlite3_step(m_readHistory) == SQLITE_ROW;
      sqlite3_reset(m_readHistory);
      // A record whose history line is gone makes no row.
      if (!active) continue;
      // Skips the six customer digits and takes the twelve of the item: "400003INV000000007CS "
      // gives "INV000000007".
      Bind(m_readItem, 1, key.substr(6, 12));
      if (sqlite3_step(m_readItem) == SQLITE_ROW) ++rows;
      sqlite3_reset(m_readItem);
    }
    sqlite3_reset(m_walkCounts);
    return rows;
  }

 private:
  void Exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(m_db));
  }
  void Prepare(const char* sql, sqlite3_stmt*& s) {
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(m_db));
  }
  // Binds a blob because SQLite never treats text as equal to a blob, and has SQLite copy the
  // bytes so that a temporary such as key.substr(6, 12) may be passed.
  static void Bind(sqlite3_stmt* s, int at, const std::string& bytes) {
    sqlite3_bind_blob(s, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  // For statements that return no rows; a row would count as a failure.
  void Step(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) Fail(sqlite3_errmsg(m_db));
    sqlite3_reset(s);
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_walkHistory = nullptr;
  sqlite3_stmt* m_findCount = nullptr;
  sqlite3_stmt* m_insertCount = nullptr;
  sqlite3_stmt* m_walkCounts = nullptr;
  sqlite3_stmt* m_readHistory = nullptr;
  sqlite3_stmt* m_readItem = nullptr;
};

int g_rawNext = 0;

}  // namespace

int main(int argc, char** argv) {
  // Comes before BuildTables and Raw, which both create files under relative names.
  bench::ScratchFolder folder("inventoryopen_bench");
  if (!folder.Ok()) Fail("scratch folder");
  msgbox::SetHandler([](const msgbox::Request&) { return msgbox::IdNo; });
  BuildTables();
  Raw raw;
  CInventoryPorts ports = CInventoryPorts::Defaults();
  ports.updateCostManager = [](const CString&, const CString&, float) {};
  CInventoryDoc doc(ports);
  // The customer reopened has been opened once on both sides.
  OpenWith(doc, 0);
  // Puts customer 0's records in place, so that the raw reopen passes find all of them and insert
  // none.
  if (raw.Open(0) != kItems) Fail("raw open");
  bench::RegisterPass(
      "OpenInventory/first/recmgr", [&doc](benchmark::State& s) { FirstOpen(s, doc); }, kItems);
  bench::RegisterPass(
      "OpenInventory/first/raw",
      [&raw](benchmark::State& s) {
        for (auto _ : s)
          if (raw.Open(++g_rawNext) != kItems) Fail("raw first open");
      },
      kItems);
  bench::RegisterPass(
      "OpenInventory/reopen/recmgr", [&doc](benchmark::State& s) { Reopen(s, doc); }, kItems);
  bench::RegisterPass(
      "OpenInventory/reopen/raw",
      [&raw](benchmark::State& s) {
        for (auto _ : s)
          if (raw.Open(0) != kItems) Fail("raw reopen");
      },
      kItems);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, kRepetitions, reporter);
  for (const char* pass : {"first", "reopen"}) {
    const double ours = reporter.Time(std::string("OpenInventory/") + pass + "/recmgr");
    const double rawTime = reporter.Time(std::string("OpenInventory/") + pass + "/raw");
    // Above 1 means our side is faster: raw 8 ms against ours 10 ms prints 0.80. A pass without a
    // time on both sides is left out, which also avoids dividing by zero.
    if (ours > 0 && rawTime > 0) std::printf("%s open, raw / ours: %.2f (goal at least 0.8)\n", pass, rawTime / ours);
  }
  msgbox::SetHandler({});
  return 0;
}
