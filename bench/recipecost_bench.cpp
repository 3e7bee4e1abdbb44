// A recipe's ingredient lines costed for one customer against the price
// library alone: 100 lines of the price benchmark's order (item units of its
// generated database of 10,000 items and 1,000 customers with contracts,
// specials, deviated costs and history) added to the ingredient list as the
// editor loads a recipe (AddLine per line inside the list's pricing batch:
// the item, its unit and the customer's history read, the request filled,
// DefaultPrice, the line costed and its row made); against DefaultPrice for
// the same item units in a pricing session of the same customer, with every
// request filled beforehand. Interleaved repetitions; the goal: the list at
// most 1.3 times the library alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_common.h"
#include "menulistmodel.h"
#include "pricebench_db.h"
#include "pricerequest.h"

namespace {

using namespace pricebench;

constexpr int kLines = 100;

struct Scenario : PriceScenario {
  using PriceScenario::WriteControl;
};

struct Ingredient {
  CString item;
  CString unit;
};
std::vector<Ingredient> g_lines;
std::vector<PriceRequest> g_requests;
std::unique_ptr<CMenuListModel> g_list;
CString g_customer;

// The recipe's items: the order's first 100 item units, with their units
// named in ITEM.DB as the host sends them.
void PrepareLines() {
  CItemDB items;
  CItemUnitDB units;
  CVelocityDB history;
  if (items.Open() != 0 || units.Open() != 0 || history.Open() != 0) std::abort();
  for (int n = 0; n < kLines; ++n) {
    const auto& [i, unitCode] = g_order[static_cast<size_t>(n)];
    CItem item;
    if (items.GetRecord(item, ItemNo(i).c_str()) != 0) std::abort();
    item.Units[0] = kUnit;
    item.Units[1] = i % 10 == 0 ? "BOX" : "";
    item.ServingQuantity = 12;
    item.ServingUnit = "oz";
    if (items.UpdateRecord(item) != 0) std::abort();
    CItemUnit unit;
    if (units.GetRecord(unit, item.ItemNumber, unitCode) != 0) std::abort();
    g_lines.push_back({item.ItemNumber, unitCode});

    framework::ListPriceInputs in;
    in.itemNumber = item.ItemNumber;
    in.unitCode = unitCode;
    in.customerNumber = g_customer;
    in.item = &item;
    in.unit = &unit;
    CVelocity line;
    if (history.GetRecord(line, g_customer, item.ItemNumber, unitCode) == 0 && line.PurchaseDate != -1)
      in.history = &line;
    g_requests.push_back(framework::MakeListPriceRequest(in));
  }
}

void IngredientList(benchmark::State& state) {
  for (auto _ : state) {
    g_list->ClearLines();
    {
      CMenuListModel::CPricingBatch batch(*g_list);
      for (const Ingredient& l : g_lines) g_list->AddLine(l.item, l.unit, "", 0, 0, "", 2);
    }
    if (g_list->RowCount() != kLines || g_list->TotalCost() <= 0) {
      state.SkipWithError("the list did not cost every line");
      return;
    }
  }
}

void LibraryAlone(benchmark::State& state) {
  for (auto _ : state) {
    BeginPricingSession(g_customer);
    for (const PriceRequest& r : g_requests) {
      PriceRequest price = r;
      if (DefaultPrice(&price) != 0) std::abort();
      benchmark::DoNotOptimize(price.ComputedPrice);
    }
    EndPricingSession();
  }
}

}  // namespace

int main(int argc, char** argv) {
  BenchFolder scratch;
  if (!scratch.Enter("recipecost-bench")) return 1;

  const auto started = std::chrono::steady_clock::now();
  BuildDatabase();
  Scenario::WriteControl();
  ReloadSystemParameters();
  g_customer = CustomerNo(kOrderCustomer).c_str();
  PrepareLines();
  g_list = std::make_unique<CMenuListModel>();
  g_list->SetCustomer(g_customer);
  g_list->BuildPortionTypes();
  std::printf("Database generated in %.1f s: %d ingredient lines\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kLines);

  bench::RegisterPass("IngredientList", IngredientList, kLines);
  bench::RegisterPass("LibraryAlone", LibraryAlone, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  const double list = reporter.Time("IngredientList"), alone = reporter.Time("LibraryAlone");
  if (list > 0 && alone > 0)
    std::printf("\nIngredient list / library alone (goal: at most 1.3): %.2f  (list %.1f us per line, alone %.1f us)\n",
                list / alone, list * 1000.0 / kLines, alone * 1000.0 / kLines);
  g_list.reset();
  scratch.Leave();
  return 0;
}
