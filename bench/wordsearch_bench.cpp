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
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_common.h"
#include "btrievedb.h"
#include "catalogue.h"
#include "item.h"
#include "recmgr.h"
#include "wordsearch.h"

extern "C" int __real_RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf,
                                 uint8_t keyLen, int8_t keyNum);

namespace {

namespace fs = std::filesystem;

// ---- The recorder -------------------------------------------------------

struct Call {
  uint16_t op;
  int block;
  uint32_t capacity;
  std::vector<uint8_t> key;  // the key given (or, for Open, the file name and its NUL)
  int8_t keyNum;
  int status;
  uint32_t length;
};

bool g_recording = false;
std::vector<Call> g_calls;
std::unordered_map<const void*, int> g_blocks;
std::unordered_map<int, std::vector<uint16_t>> g_keyLengths;

int BlockOf(const void* pos) { return g_blocks.try_emplace(pos, static_cast<int>(g_blocks.size())).first->second; }

// The defined length of each key, from the file's specification.
std::vector<uint16_t> KeyLengths(void* pos) {
  std::vector<uint8_t> spec(4096);
  uint32_t len = static_cast<uint32_t>(spec.size());
  char ext[256] = {};
  std::vector<uint16_t> lengths;
  if (__real_RecMgrCall(recmgr::kStat, pos, spec.data(), &len, ext, 255, 0) != recmgr::kOk) return lengths;
  auto get16 = [&](size_t at) { return static_cast<uint16_t>(spec[at] | (spec[at + 1] << 8)); };
  const int keys = get16(4);
  size_t at = 16;
  for (int k = 0; k < keys && at + 16 <= len; ++k) {
    uint16_t total = 0;
    for (;;) {
      total = static_cast<uint16_t>(total + get16(at + 2));
      const bool more = get16(at + 4) & recmgr::kSegmented;
      at += 16;
      if (!more || at + 16 > len) break;
    }
    lengths.push_back(total);
  }
  return lengths;
}

bool IsGet(uint16_t op) {
  const uint16_t base = op >= recmgr::kKeyOnly ? op - recmgr::kKeyOnly : op;
  return base >= recmgr::kGetEqual && base <= recmgr::kGetLast;
}

}  // namespace

// Every RecMgrCall of the search comes here (-Wl,--wrap=RecMgrCall);
// recording is off while anything is timed.
extern "C" __attribute__((visibility("default"))) int __wrap_RecMgrCall(uint16_t op, void* pos, void* data,
                                                                        uint32_t* dataLen, void* keyBuf,
                                                                        uint8_t keyLen, int8_t keyNum) {
  if (!g_recording) return __real_RecMgrCall(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
  Call c{};
  c.op = op;
  c.block = BlockOf(pos);
  c.capacity = dataLen ? *dataLen : 0;
  c.keyNum = keyNum;
  if (op == recmgr::kOpen) {
    const char* name = static_cast<const char*>(keyBuf);
    c.key.assign(name, name + std::strlen(name) + 1);
  } else if (IsGet(op) && keyBuf) {
    const auto& lengths = g_keyLengths[c.block];
    if (keyNum >= 0 && static_cast<size_t>(keyNum) < lengths.size()) {
      const auto* k = static_cast<const uint8_t*>(keyBuf);
      c.key.assign(k, k + lengths[static_cast<size_t>(keyNum)]);
    }
  } else if (op != recmgr::kClose && op != recmgr::kStat) {
    std::fprintf(stderr, "wordsearch_bench: the search made a call the reads cannot replay (operation %d)\n", op);
    std::abort();
  }
  c.status = __real_RecMgrCall(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
  c.length = dataLen ? *dataLen : 0;
  if (op == recmgr::kOpen && c.status == recmgr::kOk) g_keyLengths[c.block] = KeyLengths(pos);
  g_calls.push_back(std::move(c));
  return c.status;
}

namespace {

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

std::string ItemNo(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%d", 300000 + i);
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
  for (const auto& [word, filed] : words) {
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

// ---- The replay ------------------------------------------------------------

std::vector<std::array<uint8_t, recmgr::kPositionBlockSize>> g_replayBlocks;
std::vector<uint8_t> g_replayData;

int ReplayReads() {
  int mismatches = 0;
  uint8_t key[256];
  for (const Call& c : g_calls) {
    if (!c.key.empty()) std::memcpy(key, c.key.data(), c.key.size());
    uint16_t len = static_cast<uint16_t>(c.capacity);
    const int s =
        BTRV(c.op, g_replayBlocks[static_cast<size_t>(c.block)].data(), g_replayData.data(), &len, key, c.keyNum);
    if (s != c.status || (c.op != recmgr::kOpen && c.op != recmgr::kClose && len != c.length)) ++mismatches;
  }
  return mismatches;
}

void SearchBench(benchmark::State& state) {
  for (auto _ : state) Search();
}

void ReadsBench(benchmark::State& state) {
  for (auto _ : state)
    if (ReplayReads() != 0) state.SkipWithError("the reads did not answer as for the search");
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/wordsearch-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path dir = tmpl;
  fs::current_path(dir);

  const auto started = std::chrono::steady_clock::now();
  if (!BuildDatabase()) {
    std::fprintf(stderr, "wordsearch_bench: the database was not generated\n");
    return 1;
  }
  std::printf("Database generated in %.1f s: %d items, %d dictionary words\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kItems,
              kProductCount + kFormCount + kGradeCount);

  Search();  // warm
  g_calls.clear();
  g_blocks.clear();
  g_recording = true;
  Search();
  g_recording = false;
  g_replayBlocks.assign(g_blocks.size(), {});
  uint32_t capacity = 4;
  for (const Call& c : g_calls) capacity = std::max(capacity, c.capacity);
  g_replayData.resize(capacity);
  if (int bad = ReplayReads()) {
    std::fprintf(stderr, "wordsearch_bench: %d replayed calls answered otherwise than for the search\n", bad);
    return 1;
  }
  std::map<int, int> ops;
  for (const Call& c : g_calls) ++ops[c.op];
  std::printf("%d searches find %zu items with %zu record-manager calls (", kSearches, g_found, g_calls.size());
  for (const auto& [op, count] : ops) std::printf(" op %d: %d", op, count);
  std::printf(" )\n\n");

  bench::RegisterPass("Search", SearchBench, kSearches);
  bench::RegisterPass("Reads", ReadsBench, kSearches);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double search = reporter.Time("Search"), reads = reporter.Time("Reads");
  std::printf("\nSearch / its reads (goal: at most 1.5): %.2f  (search %.2f ms, reads %.2f ms for %d searches)\n",
              reads > 0 ? search / reads : 0.0, search, reads, kSearches);
  std::error_code ec;
  fs::current_path("/", ec);
  fs::remove_all(dir, ec);
  return 0;
}
