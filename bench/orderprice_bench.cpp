// Order entry's pricing against pricing alone: one customer's saved order
// of 100, 250, 500 and 1,000 lines over the price benchmark's generated
// database, opened in the order document (which begins the price library's
// session for its customer), every row priced through PriceLine and then
// the order's totals, tax and commission; against DefaultPrice alone for
// the same item units in a pricing session of the customer, timed in the
// same run with interleaved repetitions. Also counts the record-manager
// calls per priced line of each (the benchmark's own RecMgrCall stands in
// front of the record manager's for every library of the process). The
// goals: order entry at most 1.3 times pricing alone and at most 25 calls
// per line, and a time per line that does not grow with the number of
// lines.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commission.h"
#include "custside.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "price.h"
#include "pricebench_db.h"
#include "recmgr.h"
#include "settings.h"
#include "tamsel.h"

// Every record-manager call of the process passes here (the executable's
// definition comes first for the shared libraries too), counted while
// g_counting is set.
bool g_counting = false;
long g_callCount = 0, g_openCount = 0;
extern "C" __attribute__((visibility("default"))) int RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen,
                                                                 void* keyBuf, uint8_t keyLen, int8_t keyNum) {
  using Fn = int (*)(uint16_t, void*, void*, uint32_t*, void*, uint8_t, int8_t);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "RecMgrCall"));
  if (g_counting) {
    ++g_callCount;
    if (op == recmgr::kOpen) ++g_openCount;
  }
  return real(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
}

namespace {

using namespace pricebench;

const int kLineCounts[] = {100, 250, 500, 1000};

struct Scenario : PriceScenario {
  using PriceScenario::Request;
  using PriceScenario::WriteControl;
};

// One opened order: the document, the order as it was stored (each pass
// starts from it, so that a price written back by one pass does not change
// the work of the next) and the same lines as pricing requests.
struct OpenedOrder {
  std::unique_ptr<COrderDoc> doc;
  COrder stored;
  std::vector<PriceRequest> requests;
};
std::map<int, OpenedOrder> g_orders;

// Stores an order of that many lines for the order customer; its number.
int StoreOrder(int lines) {
  COrderDB orders;
  if (orders.Open() != 0 && orders.CreateTable("ORDER.DB") != 0) std::abort();
  {
    COrderItemDB items;
    if (items.Open() != 0 && items.CreateTable("ORDRITEM.DB") != 0) std::abort();
  }
  static int made = 0;
  qclock::PinNow(Now() + ++made);
  COrder order;
  order.CustomerNumber = CustomerNo(kOrderCustomer).c_str();
  order.Status = 'Y';
  int pieces = 0;
  for (int n = 0; n < lines; ++n) pieces += n % 5 + 1;
  if (orders.AddOrder(order, pieces, 0, 0, 0, 0, 0, true) != 0) std::abort();
  for (int n = 0; n < lines; ++n) {
    const auto& [item, unit] = g_order[static_cast<size_t>(n % kOrderLines)];
    COrderItem line(MakeItemKey(ItemNo(item).c_str(), unit), 0, "", "", -1, false, n % 5 + 1);
    if (orders.AddOrderItem(order, line) != 0) std::abort();
  }
  qclock::PinNow(Now());
  return order.Number;
}

COrderPorts BenchPorts() {
  COrderPorts p = COrderPorts::Defaults();
  p.updateCostManager = [](const char*, const char*, float) {};
  return p;
}

// Every row priced afresh (as rows are when loaded), then the totals.
void PriceOrder(OpenedOrder& o) {
  COrderDoc& doc = *o.doc;
  for (auto& row : doc.Rows()) {
    row->m_priced = false;
    row->m_price = -1.0f;
    row->m_priceCode.Empty();
    row->m_rulesPrice = -1.0f;
    row->m_defaultMatrixPrice = -1.0f;
  }
  for (int i = 0; i < doc.RowCount(); ++i) benchmark::DoNotOptimize(doc.GetRow(i));
  double sum = doc.GetMerchandiseTotal(true) + doc.GetOfficeCostTotal() + doc.GetSalesmanCostTotal() +
               doc.GetInvoiceCostTotal() + doc.GetOrderSize() + doc.GetTaxTotal() + doc.GetOrderCommission();
  benchmark::DoNotOptimize(sum);
}

void OrderEntry(benchmark::State& state) {
  OpenedOrder& o = g_orders.at(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    o.doc->CurrentOrder().CopyFrom(o.stored);
    state.ResumeTiming();
    PriceOrder(o);
  }
}

// The order's lines priced in a session of its customer, as a program
// that prices one customer's lines does.
void PriceAlone(const OpenedOrder& o) {
  if (BeginPricingSession(CustomerNo(kOrderCustomer).c_str()) != 0) std::abort();
  for (const PriceRequest& line : o.requests) {
    PriceRequest r = line;
    if (DefaultPrice(&r) != 0) std::abort();
    benchmark::DoNotOptimize(r.FinalPrice);
  }
  EndPricingSession();
}

void PricingAlone(benchmark::State& state) {
  OpenedOrder& o = g_orders.at(static_cast<int>(state.range(0)));
  for (auto _ : state) PriceAlone(o);
}

// The record-manager calls (and opens) per line of one pass.
template <typename Pass>
std::pair<double, double> CallsPerLine(int lines, Pass pass) {
  g_callCount = g_openCount = 0;
  g_counting = true;
  pass();
  g_counting = false;
  return {static_cast<double>(g_callCount) / lines, static_cast<double>(g_openCount) / lines};
}

// The median time of each benchmark and argument ("OrderEntry/500").
class MedianByArgReporter : public benchmark::ConsoleReporter {
 public:
  MedianByArgReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        m_times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
  }
  double Time(const std::string& name) const {
    const auto it = m_times.find(name);
    return it == m_times.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  BenchFolder scratch;
  if (!scratch.Enter("orderprice-bench")) return 1;

  const auto started = std::chrono::steady_clock::now();
  BuildDatabase();
  Scenario::WriteControl();
  ReloadSystemParameters();
  ReloadCommissionParameters();
  {
    CCustNoteDB notes;
    if (notes.CreateTable("CUSTNOTE.DB") != 0) return 1;
  }
  // The generated customers have no sales tax record: the document's
  // notice of the default rate is answered silently.
  msgbox::SetHandler([](const msgbox::Request& r) { return msgbox::FirstButton(r.buttons); });
  const std::string customer = CustomerNo(kOrderCustomer);
  for (int lines : kLineCounts) {
    const int number = StoreOrder(lines);
    OpenedOrder& o = g_orders[lines];
    o.doc = std::make_unique<COrderDoc>(BenchPorts());
    if (!o.doc->OpenOrder(number) || o.doc->RowCount() != lines) {
      std::fprintf(stderr, "orderprice_bench: the order of %d lines did not open\n", lines);
      return 1;
    }
    o.doc->CurrentOrder().ClearModified();
    o.stored.CopyFrom(o.doc->CurrentOrder());
    for (int n = 0; n < lines; ++n) {
      const auto& [item, unit] = g_order[static_cast<size_t>(n % kOrderLines)];
      o.requests.push_back(Scenario::Request(customer.c_str(), ItemNo(item).c_str(), true, unit));
    }
  }
  std::printf("Database generated and orders opened in %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  std::printf("Record-manager calls (opens) per priced line (goal for order entry: at most 25):\n");
  for (int lines : kLineCounts) {
    OpenedOrder& o = g_orders.at(lines);
    PriceOrder(o);  // once before, as the benchmark's passes follow others
    const auto entry = CallsPerLine(lines, [&] {
      o.doc->CurrentOrder().CopyFrom(o.stored);
      PriceOrder(o);
    });
    const auto alone = CallsPerLine(lines, [&] { PriceAlone(o); });
    std::printf("  %4d lines: order entry %.1f (%.2f), pricing alone in a session %.1f (%.2f)\n", lines, entry.first,
                entry.second, alone.first, alone.second);
  }

  std::vector<benchmark::internal::Benchmark*> registered;
  for (int lines : kLineCounts) {
    registered.push_back(benchmark::RegisterBenchmark("OrderEntry", OrderEntry)->Arg(lines));
    registered.push_back(benchmark::RegisterBenchmark("PricingAlone", PricingAlone)->Arg(lines));
  }
  for (auto* b : registered)
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianByArgReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nOrder entry / pricing alone (goal: at most 1.3), and the time per line\n");
  for (int lines : kLineCounts) {
    const std::string arg = std::to_string(lines);
    const double entry = reporter.Time("OrderEntry/" + arg), alone = reporter.Time("PricingAlone/" + arg);
    if (entry <= 0 || alone <= 0) continue;
    std::printf("  %4d lines: %.2f  (order entry %.1f us per line, pricing alone %.1f us per line)\n", lines,
                entry / alone, entry * 1000.0 / lines, alone * 1000.0 / lines);
  }
  g_orders.clear();
  scratch.Leave();
  return 0;
}
