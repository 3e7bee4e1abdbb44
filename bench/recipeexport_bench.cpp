// A recipe of 200 ingredient lines exported as the editor's Export To ...
// writes it (the header, the customer and the lines read from the recipe
// tables, each line's defaults loaded and priced for the customer in one
// pricing session, the fifteen columns formatted, the file written through
// a save file), against the same 200 CDefaultItemInfo::Load calls over one
// reader in the same pricing session plus one buffered write of the same
// text. The lines are the price benchmark's order (its generated database
// of 10,000 items and 1,000 customers with contracts, specials, deviated
// costs and history), stored at cost 0 so that each is priced afresh.
// Interleaved repetitions; the goal: the export at most 1.2 times the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_common.h"
#include "menucost.h"
#include "pricebench_db.h"
#include "recipeexport.h"
#include "recipetables.h"

namespace {

using namespace pricebench;

constexpr int kLines = 200;
constexpr const char* kKey = "AA24032100509";

struct Scenario : PriceScenario {
  using PriceScenario::WriteControl;
};

struct Ingredient {
  CString item;
  CString unit;
};
std::vector<Ingredient> g_lines;
CString g_customer;
std::string g_text;

// The recipe: the order's first 200 item units, with their units named in
// ITEM.DB as the host sends them, stored as the editor stores them.
void StoreRecipe() {
  CItemDB items;
  CMenuHdrDB headers;
  CMenuItemDB lines;
  if (items.Open() != 0) std::abort();
  if (headers.CreateTable(headers.GetFileName()) != 0 || lines.CreateTable(lines.GetFileName()) != 0) std::abort();
  CMenuHdr header;
  header.Type = 'C';
  header.CustomerNumber = g_customer;
  header.RecipeKey = kKey;
  header.RecipeName = "BENCH RECIPE";
  header.SellPrice = 250.0;
  if (headers.InsertRecord(header) != 0) std::abort();
  for (int n = 0; n < kLines; ++n) {
    const auto& [i, unitCode] = g_order[static_cast<size_t>(n)];
    CItem item;
    if (items.GetRecord(item, ItemNo(i).c_str()) != 0) std::abort();
    item.Units[0] = kUnit;
    item.Units[1] = i % 10 == 0 ? "BOX" : "";
    item.ServingQuantity = 12;
    item.ServingUnit = "oz";
    if (items.UpdateRecord(item) != 0) std::abort();
    g_lines.push_back({item.ItemNumber, PadBlanksTo(unitCode, 3)});
    CMenuItem line;
    line.RecipeKey = kKey;
    line.ItemNumber = item.ItemNumber;
    line.Unit = unitCode;
    line.Portions = 2;
    if (lines.InsertRecord(line) != 0) std::abort();
  }
}

void Export(benchmark::State& state) {
  const MenuListPorts pricing = MenuListPorts::Default();
  for (auto _ : state) {
    const RecipeExportResult r = WriteRecipeExport(kKey, "Recipe.txt", pricing);
    if (r.outcome != RecipeExportResult::Written || r.lines != kLines) {
      state.SkipWithError("the export did not write every line");
      return;
    }
  }
}

void LoadsAndOneWrite(benchmark::State& state) {
  for (auto _ : state) {
    BeginPricingSession(g_customer);
    {
      CItemDefaultsReader reader;
      for (const Ingredient& l : g_lines) {
        CDefaultItemInfo info;
        info.Load(reader, g_customer, l.item, l.unit);
        benchmark::DoNotOptimize(info.PricedCost);
      }
    }
    EndPricingSession();
    FILE* out = std::fopen("Peer.txt", "wb");
    if (!out || std::fwrite(g_text.data(), 1, g_text.size(), out) != g_text.size() || std::fclose(out) != 0) {
      state.SkipWithError("the peer could not write");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  BenchFolder scratch;
  if (!scratch.Enter("recipeexport-bench")) return 1;

  const auto started = std::chrono::steady_clock::now();
  BuildDatabase();
  Scenario::WriteControl();
  ReloadSystemParameters();
  g_customer = CustomerNo(kOrderCustomer).c_str();
  StoreRecipe();
  if (WriteRecipeExport(kKey, "Recipe.txt", MenuListPorts::Default()).lines != kLines) return 1;
  {
    std::ifstream in("Recipe.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    g_text = s.str();
  }
  std::printf("Database generated in %.1f s: %d recipe lines, an export of %zu bytes\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kLines, g_text.size());

  bench::RegisterPass("Export", Export, kLines);
  bench::RegisterPass("LoadsAndOneWrite", LoadsAndOneWrite, kLines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  const double ours = reporter.Time("Export"), peer = reporter.Time("LoadsAndOneWrite");
  if (ours > 0 && peer > 0)
    std::printf("\nExport / loads and one write (goal: at most 1.2): %.2f  (export %.1f us per line, peer %.1f us)\n",
                ours / peer, ours * 1000.0 / kLines, peer * 1000.0 / kLines);
  scratch.Leave();
  return 0;
}
