// DefaultPrice over a generated database (10,000 items, 1,000 customers with
// contracts, specials and the other tables the price sequence reads), one
// customer's order of 100, 250 and 500 lines priced in one pricing session
// (the tables opened at their first use and closed at the order's end),
// against the record-manager calls that same pricing makes, timed in the
// same run.
//
// The reads are found, not guessed: every record-manager call the pricing of
// the order makes is recorded once (the program's calls reach the record
// manager through a link-time wrapper of RecMgrCall), and the reads
// benchmark replays them through BTRV on their own position blocks, with the
// same file names, keys, key numbers and buffer sizes, and checks that each
// answers as it did for the pricing. Prints, per line, the record-manager
// calls and opens, the time of the pricing and of its calls, and their ratio;
// the goals are at most 30 calls and a ratio of at most 1.5, and a time per
// line that does not grow with the number of lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "btrievedb.h"
#include "recmgr.h"
#include "scenario.h"

extern "C" int __real_RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf,
                                 uint8_t keyLen, int8_t keyNum);

namespace {

namespace fs = std::filesystem;
using namespace scenario;

constexpr int kItems = 10000;
constexpr int kCustomers = 1000;
constexpr int kChains = 50;
constexpr int kCategories = 50;
constexpr int kPricingKeys = 20;
constexpr int kOrderLines = 500;
const int kLineCounts[] = {100, 250, 500};

// ---- The recorder -------------------------------------------------------

// One record-manager call as the pricing made it.
struct Call {
  uint16_t op;
  int block;             // the position block, numbered in order of appearance
  uint32_t capacity;     // the data length given
  std::vector<uint8_t> data;  // data read by the operation (Get Direct's position)
  std::vector<uint8_t> key;   // the key (or, for Open, the file name and its NUL)
  int8_t keyNum;
  int status;
  uint32_t length;  // the data length answered
};

bool g_recording = false;
std::vector<Call> g_calls;
std::unordered_map<const void*, int> g_blocks;
// The key lengths of the file open in each recorded position block.
std::unordered_map<int, std::vector<uint16_t>> g_keyLengths;

int BlockOf(const void* pos) {
  auto [it, added] = g_blocks.try_emplace(pos, static_cast<int>(g_blocks.size()));
  return it->second;
}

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

// Every RecMgrCall of the program (tables, pricing) comes here
// (-Wl,--wrap=RecMgrCall); recording is off while anything is timed.
extern "C" int __wrap_RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf,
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
  } else if (op == recmgr::kGetDirect && data && c.capacity >= 4) {
    const auto* d = static_cast<const uint8_t*>(data);
    c.data.assign(d, d + 4);
  } else if (op != recmgr::kClose && op != recmgr::kStat) {
    std::fprintf(stderr, "price_bench: the pricing made a call the reads cannot replay (operation %d)\n", op);
    std::abort();
  }
  const int status = __real_RecMgrCall(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
  c.status = status;
  c.length = dataLen ? *dataLen : 0;
  if (op == recmgr::kOpen && status == recmgr::kOk) g_keyLengths[c.block] = KeyLengths(pos);
  g_calls.push_back(std::move(c));
  return status;
}

namespace {

// ---- The database --------------------------------------------------------

std::string Num(const char* prefix, int n, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%0*d", prefix, width - static_cast<int>(std::strlen(prefix)), n);
  return b;
}
std::string ItemNo(int n) { return Num("ITEM", n, 12); }
std::string CustomerNo(int n) { return Num("2", n, 6); }
std::string ChainCode(int n) { return Num("C", n, 4); }
std::string FranchiseCode(int n) { return Num("FR", n, 8); }
std::string CategoryCode(int n) { return Num("CT", n, 5); }
std::string PricingKeyOf(int n) { return Num("PKEY", n, 8); }
std::string LineCode(int n) { return Num("L", n, 2); }

// The customer whose order is priced: in a chain and a franchise, price
// code P2, with contracts, specials, deviated costs, allowances, manual
// prices and history among the items of the order.
constexpr int kOrderCustomer = 17;
int ChainOfCustomer(int c) { return c % 5 == 4 ? -1 : c % kChains; }
bool HasFranchise(int c) { return c % 3 == 2; }

// The items of the order: 500 different item units.
std::vector<std::pair<int, const char*>> g_order;
int OrderItem(int line) { return g_order[static_cast<size_t>(line % kOrderLines)].first; }

void BuildDatabase() {
  std::mt19937 rng(20240615);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Keys already written, so that random picks never repeat a unique key.
  std::set<std::string> written;
  auto fresh = [&written](const std::string& key) { return written.insert(key).second; };

  // Price codes and the matrix.
  AddPriceCode("P1", 2, 3);
  AddPriceCode("P2", 1, 0);  // no market level: the order's customer is priced further on
  AddPriceCode("P3", 3, 4);
  AddPriceCode("P4", 2, 5);
  for (int k = 0; k < kPricingKeys; ++k)
    AddPricing(PricingKeyOf(k).c_str(), "SOIA"[k % 4],
               {{20.0f + k, 'M'}, {1.0f + k * 0.1f, 'C'}, {10.0f + k, 'P'}, {25.0f, 'M'}, {2.0f, 'C'}});

  // Product lines, chains and customers.
  for (int l = 0; l < 10; ++l) AddProductLine(LineCode(l).c_str(), l != 9);
  for (int c = 0; c < kChains; ++c) {
    if (c % 10 == 3)
      AddChain(ChainCode(c).c_str(), true, 'C', 0.75f, 'S');
    else
      AddChain(ChainCode(c).c_str(), false);
  }
  const char* codes[] = {"P1", "P2", "P3", "P4"};
  for (int c = 0; c < kCustomers; ++c) {
    const int chain = ChainOfCustomer(c);
    const std::string chainCode = chain >= 0 ? ChainCode(chain) : "";
    const std::string franchise = chain >= 0 && HasFranchise(c) ? FranchiseCode(chain) : "";
    if (c != kOrderCustomer && c % 40 == 7)
      AddMarkupCustomer(CustomerNo(c).c_str(), 'M', 15.0f, 0.05f, 'S');
    else
      AddCustomer(CustomerNo(c).c_str(), chainCode.c_str(), franchise.c_str(),
                  c == kOrderCustomer ? "P2" : codes[c % 4], "YRNY"[c % 4]);
  }
  // A few customers price by their own sequence.
  PriceSteps own;
  own.Special = 1;
  own.PriceContract = 2;
  own.Matrix = 3;
  own.Market = 4;
  own.Count = 4;
  own.CostPlus = own.LastMargin = own.PurchaseContract = own.Custom = -1;
  for (int c = 5; c < kCustomers; c += 50) AddSequence("", CustomerNo(c).c_str(), own, "");

  // Items, each with its case; every tenth also by the box.
  for (int i = 0; i < kItems; ++i) {
    const std::string item = ItemNo(i);
    AddItemAndUnit(item.c_str(), CategoryCode(i % kCategories).c_str(), LineCode(i % 10).c_str(),
                   PricingKeyOf(i % kPricingKeys).c_str());
    if (i % 10 == 0) {
      CItemUnit box = StandardUnit(item.c_str(), PricingKeyOf((i / 10) % kPricingKeys).c_str());
      box.UnitCode = "BOX";
      box.Description = "Box";
      Put<CItemUnitDB>(box);
    }
  }

  // The order: 500 different items spread over the catalogue, one in ten
  // by the box.
  std::vector<int> all(kItems);
  for (int i = 0; i < kItems; ++i) all[static_cast<size_t>(i)] = i;
  std::shuffle(all.begin(), all.end(), rng);
  for (int n = 0; n < kOrderLines; ++n) {
    const int i = all[static_cast<size_t>(n)];
    g_order.push_back({i, i % 10 == 0 && n % 2 == 0 ? "BOX" : kUnit});
  }

  // Contracts: five per customer, twenty per chain, five per franchise, on
  // random items; for the order's customer, every eighth line of the order.
  auto itemOf = [&](int c, int k) {
    if (c == kOrderCustomer && k * 8 < kOrderLines) return OrderItem(k * 8);
    return pick(kItems);
  };
  int contract = 0;
  auto contractId = [&contract] { return Num("K", ++contract, 8); };
  const char pricing[] = {'C', 'M', 'P', 'C'};
  for (int c = 0; c < kCustomers; ++c) {
    const int count = c == kOrderCustomer ? kOrderLines / 8 : 5;
    for (int k = 0; k < count; ++k) {
      const std::string id = contractId(), customer = CustomerNo(c), item = ItemNo(itemOf(c, k));
      Contract r;
      r.id = id.c_str();
      r.customer = customer.c_str();
      r.item = item.c_str();
      r.pricingLetter = pricing[k % 4];
      r.value = r.pricingLetter == 'C' ? 1.50f : 12.0f;
      if (k % 7 == 6) r.start = Now() + kDay;  // starts tomorrow
      AddContract(r);
    }
  }
  for (int ch = 0; ch < kChains; ++ch) {
    const std::string chain = ChainCode(ch), franchise = FranchiseCode(ch);
    for (int k = 0; k < 25; ++k) {
      const std::string id = contractId();
      const int i = ch == ChainOfCustomer(kOrderCustomer) && k < 20 ? OrderItem(8 * k + 3) : pick(kItems);
      const std::string item = ItemNo(i);
      Contract r;
      r.id = id.c_str();
      r.chain = chain.c_str();
      if (k >= 20) r.franchise = franchise.c_str();
      r.item = item.c_str();
      r.pricingLetter = k % 2 ? 'M' : 'C';
      r.value = k % 2 ? 18.0f : 1.25f;
      if (k % 5 == 4) {
        r.fixed = true;
        r.fixedPrice = 9.99f;
      }
      AddContract(r);
    }
  }
  const std::string orderCustomer = CustomerNo(kOrderCustomer);
  const std::string orderChain = ChainCode(ChainOfCustomer(kOrderCustomer));
  for (int k = 0; k < 300; ++k) {
    const int c = pick(kCustomers);
    const std::string number = Num("B", k, 5), customer = CustomerNo(c), item = ItemNo(pick(kItems));
    if (fresh("PC" + customer + item))
      AddPurchaseContract(number.c_str(), customer.c_str(), "", item.c_str(), 10.0f, 7.77f);
  }
  for (int k = 0; k < 10; ++k) {
    const std::string number = Num("Q", k, 5), item = ItemNo(OrderItem(40 * k + 5));
    if (fresh("PC" + orderCustomer + item))
      AddPurchaseContract(number.c_str(), orderCustomer.c_str(), "", item.c_str(), k % 2 ? 10.0f : 0.0f, 7.77f);
  }

  // Product-line markups: chain rules by category for every fifth chain,
  // customer rules by product line for a few customers.
  for (int ch = 0; ch < kChains; ch += 5) {
    const std::string chain = ChainCode(ch);
    for (int cat = 0; cat < kCategories; cat += 7) {
      const std::string category = CategoryCode(cat);
      AddMarkup({.chain = chain.c_str(), .category = category.c_str(), .type = 'P', .value = 12.0f});
    }
  }
  for (int c = 3; c < kCustomers; c += 97) {
    const std::string customer = CustomerNo(c);
    AddMarkup({.customer = customer.c_str(), .productLine = "L3", .type = 'C', .value = 2.50f});
  }
  if (ChainOfCustomer(kOrderCustomer) % 5 != 0) {
    const std::string category = CategoryCode(11);
    AddMarkup({.chain = orderChain.c_str(), .category = category.c_str(), .type = 'M', .value = 22.0f});
  }

  // Specials: open to every customer on 1,500 items (one in three a
  // discount), and under twenty headers with customer lists.
  for (int h = 0; h < 20; ++h) {
    const std::string id = Num("H", h, 6);
    AddSpecialHeader(id.c_str(), h % 2 == 0, Now() - 10 * kDay, h % 7 == 6 ? Now() : Now() + 10 * kDay);
    for (int e = 0; e < 10; ++e) {
      const std::string customer = CustomerNo(pick(kCustomers));
      if (customer != orderCustomer && fresh("SL" + id + customer))
        AddSpecialListEntry(id.c_str(), customer.c_str(), "", "", e % 3 != 0);
    }
    const std::string chain = ChainCode(h);
    AddSpecialListEntry(id.c_str(), "", chain.c_str(), "", h % 3 != 0);
    if (h == 4) AddSpecialListEntry(id.c_str(), orderCustomer.c_str(), "", "", true);
  }
  for (int k = 0; k < 1500; ++k) {
    const int i = k < 60 ? OrderItem(8 * k + 1) : pick(kItems);
    const std::string item = ItemNo(i);
    if (fresh("SP" + item))
      AddSpecial("", item.c_str(), k % 3 != 0, k % 3 ? 9.00f : 0.40f, k % 11 == 10 ? Now() : Now() + 30 * kDay);
  }
  for (int k = 0; k < 500; ++k) {
    const int i = k < 40 ? OrderItem(8 * k + 2) : pick(kItems);
    const std::string id = Num("H", k % 20, 6), item = ItemNo(i);
    if (fresh("SP" + id + item))
      AddSpecial(id.c_str(), item.c_str(), k % 2 == 0, k % 2 ? 0.25f : 8.50f);
  }

  // Deviated costs, allowances, manual prices and history.
  for (int k = 0; k < 2000; ++k) {
    const bool order = k < 40;
    const std::string customer = order ? orderCustomer : CustomerNo(pick(kCustomers));
    const std::string item = ItemNo(order ? OrderItem(12 * k + 4) : pick(kItems));
    if (fresh("DC" + customer + item))
      AddDevCost(customer.c_str(), item.c_str(), 6.00f, 7.00f, 8.00f, k % 4 == 0, 5.00f, 6.00f, 7.00f);
  }
  for (int k = 0; k < 2000; ++k) {
    const bool order = k < 40;
    const std::string customer = order ? orderCustomer : CustomerNo(pick(kCustomers));
    const std::string item = ItemNo(order ? OrderItem(12 * k + 6) : pick(kItems));
    if (fresh("AL" + customer + item))
      AddAllowance(customer.c_str(), item.c_str(), 0.30f);
  }
  for (int k = 0; k < 1000; ++k) {
    const bool order = k < 25;
    const std::string item = ItemNo(order ? OrderItem(20 * k + 7) : pick(kItems));
    if (order && k % 5 == 0) {
      if (fresh("MN" + orderChain + item)) AddManualPrice(orderChain.c_str(), "", "", item.c_str(), 'F', 10.10f);
    } else {
      const std::string customer = order ? orderCustomer : CustomerNo(pick(kCustomers));
      if (fresh("MN" + customer + item))
        AddManualPrice("", "", customer.c_str(), item.c_str(), "FCPM"[k % 4], k % 4 == 0 ? 11.11f : 5.0f);
    }
  }
  for (int n = 0; n < kOrderLines; n += 2) {
    const std::string item = ItemNo(OrderItem(n));
    if (fresh("VE" + orderCustomer + item)) AddHistory(orderCustomer.c_str(), item.c_str(), 12.00f, 9.00f);
  }
  for (int k = 0; k < 5000; ++k) {
    const std::string customer = CustomerNo(pick(kCustomers)), item = ItemNo(pick(kItems));
    if (fresh("VE" + customer + item)) AddHistory(customer.c_str(), item.c_str(), 11.00f + (k % 7), 9.00f);
  }
}

// The scenario's request builder and CONTROL.DB (the system sequence).
struct Scenario : PriceScenario {
  using PriceScenario::Request;
  using PriceScenario::WriteControl;
};

std::vector<PriceRequest> g_requests;  // the order's lines, as the order program fills them
std::string g_orderCustomer;           // their customer

const char* OrderCustomerNumber() { return g_orderCustomer.c_str(); }

// A line priced, with the request's answers kept out of the optimiser's reach.
void PriceLine(const PriceRequest& line) {
  PriceRequest r = line;
  if (DefaultPrice(&r) != 0) std::abort();
  benchmark::DoNotOptimize(r.FinalPrice);
}

const char* OrderCustomerNumber();

// An order's lines priced as the order document prices them: in one pricing
// session for its customer, whose tables are opened at the first line that
// needs them and closed at its end.
void PriceOrder(int lines) {
  if (BeginPricingSession(OrderCustomerNumber()) != 0) std::abort();
  for (int n = 0; n < lines; ++n) PriceLine(g_requests[static_cast<size_t>(n)]);
  EndPricingSession();
}

// ---- The replay ------------------------------------------------------------

// The first recorded call of each line; then the start of the session's
// end (the closes), and the end.
std::vector<size_t> g_lineStart;
size_t g_sessionEnd = 0;
std::vector<std::array<uint8_t, recmgr::kPositionBlockSize>> g_replayBlocks;
std::vector<uint8_t> g_replayData;

// The calls an order of `lines` lines makes: those of its lines, then the
// closes of the tables they opened.
std::vector<size_t> OrderCalls(int lines) {
  std::vector<size_t> order;
  std::set<int> opened;
  const size_t end = g_lineStart[static_cast<size_t>(lines)];
  for (size_t i = 0; i < end; ++i) {
    order.push_back(i);
    if (g_calls[i].op == recmgr::kOpen && g_calls[i].status == recmgr::kOk) opened.insert(g_calls[i].block);
  }
  for (size_t i = g_sessionEnd; i < g_calls.size(); ++i)
    if (g_calls[i].op != recmgr::kClose || opened.count(g_calls[i].block)) order.push_back(i);
  return order;
}
std::map<int, std::vector<size_t>> g_orderCalls;  // by the number of lines

// Replays the calls of an order of `lines` lines; answers the calls that
// did not answer as they did for the pricing.
int ReplayReads(int lines) {
  int mismatches = 0;
  uint8_t key[256];
  for (size_t i : g_orderCalls[lines]) {
    const Call& c = g_calls[i];
    if (!c.key.empty()) std::memcpy(key, c.key.data(), c.key.size());
    if (!c.data.empty()) std::memcpy(g_replayData.data(), c.data.data(), c.data.size());
    uint16_t len = static_cast<uint16_t>(c.capacity);
    const int s = BTRV(c.op, g_replayBlocks[static_cast<size_t>(c.block)].data(), g_replayData.data(), &len, key,
                       c.keyNum);
    if (s != c.status || len != c.length) ++mismatches;
  }
  return mismatches;
}

// ---- Benchmarks --------------------------------------------------------------

void Pricing(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) PriceOrder(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void Reads(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (ReplayReads(lines) != 0) state.SkipWithError("the reads did not answer as for the pricing");
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["calls_per_line"] = static_cast<double>(g_orderCalls[lines].size()) / static_cast<double>(lines);
}

// What one table open costs: Open, one Get Equal and Close of ITEMUNIT.DB,
// as the pricing does for the item unit of a line.
void OpenGetClose(benchmark::State& state) {
  size_t n = 0;
  for (auto _ : state) {
    const PriceRequest& line = g_requests[n++ % g_requests.size()];
    CItemUnitDB units;
    CItemUnit unit;
    if (units.Open() != 0 || units.GetRecord(unit, line.ItemNumber, line.UnitCode) != 0) std::abort();
    benchmark::DoNotOptimize(unit.SalesCost);
  }
}

// The same Get Equal on a table kept open.
void GetOnOpenTable(benchmark::State& state) {
  size_t n = 0;
  CItemUnitDB units;
  if (units.Open() != 0) std::abort();
  for (auto _ : state) {
    const PriceRequest& line = g_requests[n++ % g_requests.size()];
    CItemUnit unit;
    if (units.GetRecord(unit, line.ItemNumber, line.UnitCode) != 0) std::abort();
    benchmark::DoNotOptimize(unit.SalesCost);
  }
}

// Keeps the median time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;  // in the benchmark's unit
};

}  // namespace

int main(int argc, char** argv) {
  setenv("TZ", "America/Chicago", 1);
  tzset();
  char tmpl[] = "/tmp/price-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  const std::string folder = dir + "/db";
  fs::create_directories(folder);

  // One profile whose database folder holds the generated tables.
  settings::SetSettingsFile(QString::fromStdString(dir + "/Quintar 32.ini"));
  const CString section = "Profiles\\ID1\\";
  settings::WriteProfileInt(section, "Enabled", 1);
  settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(folder.c_str()));
  if (ChangeProfileLocation(section) != 0) return 1;
  PriceApp().ResetForTests();
  qclock::PinNow(Now());

  const auto started = std::chrono::steady_clock::now();
  BuildDatabase();
  Scenario::WriteControl();
  ReloadSystemParameters();
  {
    CItemDB items;
    CPriceContractDB contracts;
    if (items.Open() != 0 || items.GetRecordCount() != kItems || contracts.Open() != 0 ||
        contracts.GetRecordCount() < kCustomers * 5) {
      std::fprintf(stderr, "price_bench: the database was not generated\n");
      return 1;
    }
  }
  g_orderCustomer = CustomerNo(kOrderCustomer);
  for (const auto& [item, unit] : g_order)
    g_requests.push_back(Scenario::Request(g_orderCustomer.c_str(), ItemNo(item).c_str(), true, unit));
  std::printf("Database generated in %.1f s: %d items, %d customers\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kItems, kCustomers);

  // How the lines were priced; in a session exactly as one by one.
  std::map<std::string, int> methods;
  std::vector<PriceRequest> alone;
  for (const PriceRequest& line : g_requests) {
    PriceRequest r = line;
    DefaultPrice(&r);
    ++methods[r.MethodCode];
    alone.push_back(r);
  }
  if (BeginPricingSession(OrderCustomerNumber()) != 0) return 1;
  for (size_t n = 0; n < g_requests.size(); ++n) {
    PriceRequest r = g_requests[n];
    DefaultPrice(&r);
    if (std::memcmp(&r, &alone[n], sizeof r) != 0) {
      std::fprintf(stderr, "price_bench: line %zu priced otherwise in a session\n", n);
      return 1;
    }
  }
  EndPricingSession();
  std::printf("Method codes of the order's %d lines:", kOrderLines);
  for (const auto& [code, count] : methods) std::printf(" \"%s\" %d", code.c_str(), count);
  std::printf("\n");

  // The pricing's own record-manager calls: one order of all the lines in
  // one session, the customer already prepared (as by the order's opening).
  PriceOrder(kOrderLines);
  g_recording = true;
  if (BeginPricingSession(OrderCustomerNumber()) != 0) return 1;
  for (int n = 0; n < kOrderLines; ++n) {
    g_lineStart.push_back(g_calls.size());
    PriceLine(g_requests[static_cast<size_t>(n)]);
  }
  g_lineStart.push_back(g_calls.size());
  g_sessionEnd = g_calls.size();
  EndPricingSession();
  g_recording = false;
  for (int lines : kLineCounts) g_orderCalls[lines] = OrderCalls(lines);
  g_orderCalls[kOrderLines] = OrderCalls(kOrderLines);
  g_replayBlocks.resize(g_blocks.size());
  uint32_t capacity = 4;
  for (const Call& c : g_calls) capacity = std::max(capacity, c.capacity);
  g_replayData.resize(capacity);
  if (int bad = ReplayReads(kOrderLines)) {
    std::fprintf(stderr, "price_bench: %d replayed calls answered otherwise than for the pricing\n", bad);
    return 1;
  }
  std::map<int, int> opCounts;
  std::map<std::string, std::pair<int, int>> fileCalls;  // calls and opens by table file
  std::unordered_map<int, std::string> fileOfBlock;
  for (const Call& c : g_calls) {
    ++opCounts[c.op];
    if (c.op == recmgr::kOpen) fileOfBlock[c.block] = reinterpret_cast<const char*>(c.key.data());
    auto& [calls, opens] = fileCalls[fileOfBlock[c.block]];
    ++calls;
    if (c.op == recmgr::kOpen) ++opens;
  }
  std::printf("Record-manager calls (opens) per line of an order of %d lines, by table file:\n ", kOrderLines);
  for (const auto& [file, count] : fileCalls)
    std::printf(" %s %.2f (%.2f)", file.c_str(), static_cast<double>(count.first) / kOrderLines,
                static_cast<double>(count.second) / kOrderLines);
  std::printf("\n");
  std::printf("Record-manager calls per line: %.1f (", static_cast<double>(g_calls.size()) / kOrderLines);
  for (const auto& [op, count] : opCounts)
    std::printf(" op %d: %.2f", op, static_cast<double>(count) / kOrderLines);
  std::printf(" )\n\n");

  std::vector<benchmark::internal::Benchmark*> registered;
  for (int lines : kLineCounts) {
    registered.push_back(benchmark::RegisterBenchmark("Pricing", Pricing)->Arg(lines));
    registered.push_back(benchmark::RegisterBenchmark("Reads", Reads)->Arg(lines));
  }
  registered.push_back(benchmark::RegisterBenchmark("OpenGetClose", OpenGetClose));
  registered.push_back(benchmark::RegisterBenchmark("GetOnOpenTable", GetOnOpenTable));
  for (auto* b : registered)
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();
  // Repetitions of the benchmarks interleaved, so that a busy moment of the
  // machine does not fall on one side of a ratio only (a flag given on the
  // command line still wins).
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nPer line of an order (goals: at most 30 calls, pricing / its reads at most 1.5)\n");
  std::printf("  lines  calls  opens  pricing us  reads us  pricing/reads\n");
  for (int lines : kLineCounts) {
    const std::string arg = std::to_string(lines);
    const auto p = reporter.times.find("Pricing/" + arg);
    const auto r = reporter.times.find("Reads/" + arg);
    if (p == reporter.times.end() || r == reporter.times.end()) continue;
    const std::vector<size_t>& calls = g_orderCalls[lines];
    const auto opens =
        std::count_if(calls.begin(), calls.end(), [](size_t i) { return g_calls[i].op == recmgr::kOpen; });
    std::printf("  %5d  %5.1f  %5.2f  %10.1f  %8.1f  %13.2f\n", lines,
                static_cast<double>(calls.size()) / lines, static_cast<double>(opens) / lines, p->second / lines,
                r->second / lines, p->second / r->second);
  }
  const auto ogc = reporter.times.find("OpenGetClose/");
  const auto get = reporter.times.find("GetOnOpenTable/");
  if (ogc != reporter.times.end() && get != reporter.times.end())
    std::printf("Open and Close of a table: %.1f us (with a Get Equal %.1f us, the Get alone %.1f us)\n",
                ogc->second - get->second, ogc->second, get->second);
  RecMgrStop();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
