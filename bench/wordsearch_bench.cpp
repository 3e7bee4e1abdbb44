// The item search by words as the price book's Find makes it, over a
// dictionary of 20,000 items (the host's ITEMDICT.DB and ITEMLKUP.DB made
// from their descriptions), two-word searches, against the record-manager
// reads that the same searches make, timed in the same run.
//
// A search is what Find does: the tables are opened, the typed text is tried
// as an item number, its words are looked up in the dictionary, the rarest
// word's items are read from ITEMLKUP.DB and each is checked against the
// other word, and every item found is read from ITEM.DB. The reads are found,
// not guessed: every record-manager call of the searches is recorded (the
// search's calls reach the record manager through a link-time wrapper of
// RecMgrCall), and the reads benchmark replays them through BTRV on their own
// position blocks, with the same file names, keys, key numbers and buffer
// sizes, checking that each answers as it did. Prints the ratio
// search/reads (goal: at most 1.5), the items found and the calls made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "callrecorder.h"
#include "catalogue.h"
#include "item.h"
#include "wordsearch.h"

namespace {

bench::CallRecorder& g_recorder = bench::Recorder();

// ---- The database --------------------------------------------------------

constexpr int kItems = 20000;

// 100 products in 50 forms, in four grades: each product word is carried by
// 200 items, each form by 400, each grade by 5,000.
const char* const kProducts[] = {
    "CHICKEN", "BEEF",     "PORK",     "TURKEY",  "SALMON",  "COD",      "SHRIMP",  "TUNA",     "HAM",      "BACON",
    "TOMATO",  "POTATO",   "ONION",    "CARROT",  "CELERY",  "PEPPER",   "LETTUCE", "SPINACH",  "BROCCOLI", "CORN",
    "BEAN",    "PEA",      "OLIVE",    "PICKLE",  "MUSHROOM", "GARLIC",  "LEMON",   "ORANGE",   "APPLE",    "PEACH",
    "PEAR",    "CHERRY",   "GRAPE",    "BERRY",   "MANGO",   "PINEAPPLE", "COCONUT", "ALMOND",  "PECAN",    "WALNUT",
    "PEANUT",  "CASHEW",   "RICE",     "PASTA",   "FLOUR",   "SUGAR",    "SALT",    "HONEY",    "SYRUP",    "VINEGAR",
    "MUSTARD", "KETCHUP",  "MAYO",     "SALSA",   "CHEDDAR", "SWISS",    "PROVOLONE", "MOZZARELLA", "PARMESAN", "BUTTER",
    "CREAM",   "MILK",     "YOGURT",   "EGG",     "BREAD",   "BAGEL",    "MUFFIN",  "CROISSANT", "TORTILLA", "CRACKER",
    "COOKIE",  "CAKE",     "PIE",      "BROWNIE", "DONUT",   "WAFFLE",   "PANCAKE", "CEREAL",   "OATMEAL",  "GRANOLA",
    "COFFEE",  "TEA",      "COCOA",    "JUICE",   "SODA",    "WATER",    "LEMONADE", "CIDER",   "NAPKIN",   "PLATE",
    "CUP",     "LID",      "STRAW",    "FORK",    "SPOON",   "KNIFE",    "GLOVE",   "FOIL",     "FILM",     "BAG"};
const char* const kForms[] = {
    "BREAST",  "THIGH",   "WING",    "FILLET",  "PATTY",   "SLICED",  "DICED",    "SHREDDED", "WHOLE",   "GROUND",
    "SMOKED",  "ROASTED", "FRIED",   "GRILLED", "BREADED", "FROZEN",  "FRESH",    "CANNED",   "DRIED",   "PUREE",
    "SAUCE",   "PASTE",   "SOUP",    "SPREAD",  "POWDER",  "FLAKES",  "CHUNKS",   "STRIPS",   "CUBES",   "RINGS",
    "LARGE",   "MEDIUM",  "SMALL",   "JUMBO",   "MINI",    "BULK",    "PORTION",  "SINGLE",   "DOUBLE",  "FAMILY",
    "RED",     "GREEN",   "YELLOW",  "WHITE",   "BLACK",   "GOLDEN",  "SWEET",    "SPICY",    "MILD",    "PLAIN"};
const char* const kGrades[] = {"PREMIUM", "VALUE", "ORGANIC", "HOUSE"};
constexpr int kProductCount = sizeof kProducts / sizeof kProducts[0];
constexpr int kFormCount = sizeof kForms / sizeof kForms[0];
constexpr int kGradeCount = sizeof kGrades / sizeof kGrades[0];
static_assert(kProductCount * kFormCount * kGradeCount == kItems);

// Blank-padded to 12, as the host sends item numbers.
std::string ItemNo(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%-12d", 300000 + i);
  return b;
}
std::string Description(int i) {
  return std::string(kProducts[i % kProductCount]) + " " + kForms[(i / kProductCount) % kFormCount] + " " +
         kGrades[i / (kProductCount * kFormCount)];
}

bool Create(CBtrieveDB& t) { return t.CreateTable(t.GetFileName()) == 0 && t.Open() == 0; }

bool BuildDatabase() {
  CItemDB items;
  CItemDictDB dict;
  CItemLookupDB lookup;
  if (!Create(items) || !Create(dict) || !Create(lookup)) return false;
  std::map<std::string, std::vector<int>> words;
  std::vector<int> order(kItems);
  for (int i = 0; i < kItems; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(20261228));  // as the host sends them, in no order
  for (int i : order) {
    CItem r;
    r.ItemNumber = ItemNo(i);
    r.Description = Description(i);
    r.Category = "GROC";
    r.Flag171 = true;
    r.Units[0] = "CS";
    if (items.InsertRecord(r) != 0) return false;
    const std::string d = Description(i);
    for (size_t at = 0; at < d.size();) {
      const size_t end = std::min(d.find(' ', at), d.size());
      words[d.substr(at, end - at)].push_back(i);
      at = end + 1;
    }
  }
  // Words blank-padded to 20, as the update import stores them.
  for (const auto& [w, filed] : words) {
    const std::string word = w + std::string(20 - w.size(), ' ');
    CItemDict e;
    e.Word = word;
    e.Number40 = static_cast<int32_t>(filed.size());
    if (dict.InsertRecord(e) != 0) return false;
    for (int i : filed) {
      CItemLookup l;
      l.Word = word;
      l.ItemNumber = ItemNo(i);
      if (lookup.InsertRecord(l) != 0) return false;
    }
  }
  return true;
}

// ---- The search ------------------------------------------------------------

// What the user types: a product and its form, the form abbreviated, a grade
// and a product, and a product with a word the dictionary does not know.
const char* const kTyped[] = {"CHICKEN BREAST", "tomato sau", "ORGANIC SALMON", "BEEF PATTY", "XYZZY CHEDDAR"};
constexpr int kSearches = sizeof kTyped / sizeof kTyped[0];
size_t g_found = 0;

// The searches as Find makes them: the tables opened for each.
void Search() {
  g_found = 0;
  for (const char* text : kTyped) {
    wordsearch::Events events;
    events.found = [](const CItem& item) {
      benchmark::DoNotOptimize(item.Description.c_str());
      ++g_found;
    };
    wordsearch::CItemWordSearch(wordsearch::Policy::PriceBook()).Search(text, events);
  }
}

// ---- The benchmarks --------------------------------------------------------

void SearchBench(benchmark::State& state) {
  for (auto _ : state) Search();
}

void ReadsBench(benchmark::State& state) {
  for (auto _ : state)
    if (g_recorder.Replay() != 0) state.SkipWithError("the reads did not answer as for the search");
}

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchFolder scratch("wordsearch-bench");
  if (!scratch.Ok()) return 1;

  const auto started = std::chrono::steady_clock::now();
  if (!BuildDatabase()) {
    std::fprintf(stderr, "wordsearch_bench: the database was not generated\n");
    return 1;
  }
  std::printf("Database generated in %.1f s: %d items, %d dictionary words\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kItems,
              kProductCount + kFormCount + kGradeCount);

  const int bad = g_recorder.RecordRun(Search);
  if (g_found == 0) {
    std::fprintf(stderr, "wordsearch_bench: the searches found nothing\n");
    return 1;
  }
  if (bad) {
    std::fprintf(stderr, "wordsearch_bench: %d replayed calls answered otherwise than for the search\n", bad);
    return 1;
  }
  // The calls by table file and operation.
  std::map<std::string, std::map<int, int>> ops;
  std::map<int, std::string> fileOfBlock;
  for (const bench::RecordedCall& c : g_recorder.calls) {
    if (c.op == recmgr::kOpen) fileOfBlock[c.block] = reinterpret_cast<const char*>(c.key.data());
    ++ops[fileOfBlock[c.block]][c.op];
  }
  std::printf("%d searches find %zu items with %zu record-manager calls:", kSearches, g_found,
              g_recorder.calls.size());
  for (const auto& [file, counts] : ops) {
    std::printf("  %s", file.c_str());
    for (const auto& [op, count] : counts) std::printf(" op %d: %d", op, count);
  }
  std::printf("\n\n");

  bench::RegisterPass("Search", SearchBench, kSearches);
  bench::RegisterPass("Reads", ReadsBench, kSearches);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double search = reporter.Time("Search"), reads = reporter.Time("Reads");
  std::printf("\nSearch / its reads (goal: at most 1.5): %.2f  (search %.2f ms, reads %.2f ms for %d searches)\n",
              reads > 0 ? search / reads : 0.0, search, reads, kSearches);
  return 0;
}
