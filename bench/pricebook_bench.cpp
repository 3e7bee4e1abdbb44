// The price book's list filled against the price library alone: 5,000 item
// units of the price benchmark's generated database (10,000 items, 1,000
// customers with contracts, specials, deviated costs and history) added to
// the list with four price columns (the customer's price, the matrix price
// at P1, cost plus and a margin) for the order customer, as a fill of the
// price book makes them (AddItemLines over the items, inside the fill's
// pricing session); against DefaultPrice and MatrixPrice for the same units
// in a pricing session of the same customer, with every request filled
// beforehand. Interleaved repetitions; the goal: the list at most 1.3 times
// the library alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "fixedorder.h"
#include "pricebench_db.h"
#include "pricebookmodel.h"
#include "pricecolumns.h"
#include "pricerequest.h"
#include "recmgr.h"
#include "settings.h"
#include "tamsel.h"

namespace {

using namespace pricebench;

constexpr int kUnits = 5000;
// Items 0 to 4544 by the case, every tenth also by the box: 5,000 units.
constexpr int kListedItems = 4545;
const CString kProfile = BenchFolder::kProfile;

struct Scenario : PriceScenario {
  using PriceScenario::WriteControl;
};

std::vector<CItem> g_items;
std::unique_ptr<pricebook::CPriceBookModel> g_book;

// The library alone: the same units' requests, filled beforehand.
struct UnitRequests {
  PriceRequest price;
  MatrixPriceRequest matrix;
  DeviatedCostRecord devCost;
};
std::vector<CItemUnit> g_units;
std::vector<UnitRequests> g_requests;
std::string g_customer;

// The items listed in the price book with their units named.
void ListItems() {
  CItemDB items;
  if (items.Open() != 0) std::abort();
  for (int i = 0; i < kListedItems; ++i) {
    CItem item;
    if (items.GetRecord(item, ItemNo(i).c_str()) != 0) std::abort();
    item.Flag171 = true;
    item.Units[0] = kUnit;
    item.Units[1] = i % 10 == 0 ? "BOX" : "";
    item.Number76 = i;
    if (items.UpdateRecord(item) != 0) std::abort();
    g_items.push_back(item);
  }
}

void PrepareRequests() {
  CItemUnitDB units;
  CVelocityDB history;
  if (units.Open() != 0 || history.Open() != 0) std::abort();
  for (const CItem& item : g_items)
    for (const CString& code : item.Units) {
      if (code.IsEmpty()) continue;
      CItemUnit unit;
      if (units.GetRecord(unit, item.ItemNumber, code) != 0) std::abort();
      g_units.push_back(unit);
    }
  if (g_units.size() != kUnits) std::abort();
  g_requests.resize(g_units.size());
  for (size_t n = 0; n < g_units.size(); ++n) {
    const CItemUnit& unit = g_units[n];
    const CItem& item = g_items[static_cast<size_t>(std::atoi(unit.ItemNumber.Mid(4).c_str()))];
    UnitRequests& r = g_requests[n];
    framework::ListPriceInputs in;
    in.itemNumber = unit.ItemNumber;
    in.unitCode = unit.UnitCode;
    in.customerNumber = g_customer;
    in.item = &item;
    in.unit = &unit;
    in.unitObject = &unit;
    CVelocity line;
    if (history.GetRecord(line, g_customer.c_str(), unit.ItemNumber, unit.UnitCode) == 0) in.history = &line;
    r.price = framework::MakeListPriceRequest(in);
    r.matrix = pricebook::MakeMatrixRequest(item, unit, "P1");
    r.devCost = pricebook::MakeDeviatedCostRecord(g_customer, unit);
    GetDeviatedCostData(&r.devCost);
  }
}

void PriceBookList(benchmark::State& state) {
  for (auto _ : state) {
    g_book->BeginList();
    for (const CItem& item : g_items) g_book->AddItemLines(item);
    g_book->EndList("Category:", "BENCH");
    if (g_book->List().GetCount() != kUnits) {
      state.SkipWithError("the list did not get every unit");
      return;
    }
  }
}

void LibraryAlone(benchmark::State& state) {
  for (auto _ : state) {
    BeginPricingSession(g_customer.c_str());
    for (const UnitRequests& r : g_requests) {
      PriceRequest price = r.price;
      if (DefaultPrice(&price) != 0) std::abort();
      MatrixPriceRequest matrix = r.matrix;
      if (MatrixPrice(&matrix, &r.devCost) != 0) std::abort();
      benchmark::DoNotOptimize(price.ComputedPrice);
      benchmark::DoNotOptimize(matrix.Price);
    }
    EndPricingSession();
  }
}

}  // namespace

int main(int argc, char** argv) {
  BenchFolder scratch;
  if (!scratch.Enter("pricebook-bench")) return 1;

  const auto started = std::chrono::steady_clock::now();
  BuildDatabase();
  Scenario::WriteControl();  // cost level 3: every column is priced
  ReloadSystemParameters();
  ListItems();
  g_customer = CustomerNo(kOrderCustomer);
  PrepareRequests();
  for (const auto& [n, value] :
       {std::pair{1, "D 0.000000"}, std::pair{2, "B P1  "}, std::pair{3, "C 1.500000"}, std::pair{4, "M 20.000000"}})
    settings::WriteProfileString(kProfile + "PriceBook", CString::Formatted("Column%d", n), value);
  pricebook::PriceBookPorts ports = pricebook::PriceBookPorts::Default();
  booktest::CFixedOrderProgram order(g_customer);
  ports.programs = order.Link();
  ports.showSplash = {};
  g_book = std::make_unique<pricebook::CPriceBookModel>(kProfile, ports);
  if (g_book->Columns().size() != 4) return 1;
  std::printf("Database generated in %.1f s: %zu items listed, %zu units\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), g_items.size(),
              g_units.size());

  bench::RegisterPass("PriceBookList", PriceBookList, kUnits);
  bench::RegisterPass("LibraryAlone", LibraryAlone, kUnits);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  const double list = reporter.Time("PriceBookList"), alone = reporter.Time("LibraryAlone");
  if (list > 0 && alone > 0)
    std::printf("\nPrice book list / library alone (goal: at most 1.3): %.2f  (list %.1f us per unit, alone %.1f us)\n",
                list / alone, list * 1000.0 / kUnits, alone * 1000.0 / kUnits);
  g_book.reset();
  scratch.Leave();
  return 0;
}
