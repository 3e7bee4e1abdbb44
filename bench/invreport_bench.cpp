// Printing the inventory valuation of a customer's 2,000 items to PDF as the
// inventory program prints it (its entry point with the valuation chosen,
// the rows read from the open document, the pages drawn on the QPainter
// canvas in thousandths of an inch through the Report library's page loop
// onto a QPdfWriter), against plain QPainter on a QPdfWriter drawing the
// same texts and rules at the same places with the same fonts (the report
// benchmark's peer, bench/pdfreplay.h), in the same run. The rows are those
// of the pricing scenario's tables, priced by the price library when the
// inventory is opened and shown before the first print, as the
// representative has counted them; one in ten is a catch-weight item.
// Repetitions interleaved; prints the ratio ours/plain, goal at most 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <cstdio>

#include "bench_common.h"
#include "inventorydoc.h"
#include "invreports.h"
#include "item.h"
#include "itemunit.h"
#include "msgbox.h"
#include "pdfreplay.h"
#include "pricebench_db.h"
#include "velocity.h"

namespace {

constexpr int kRows = 2000;

void Fail(const char* what) {
  std::fprintf(stderr, "invreport_bench: %s\n", what);
  std::exit(1);
}

// The customer's 2,000 items, each with its unit and a history line.
void AddInventoryItems() {
  CItemDB items;
  CItemUnitDB units;
  CVelocityDB history;
  if (items.Open() != 0 || units.Open() != 0 || history.Open() != 0) Fail("open tables");
  for (int i = 0; i < kRows; ++i) {
    const std::string number = pricebench::Num("INV", i, 12);
    const bool catchWeight = i % 10 == 3;
    CItem item;
    item.ItemNumber = number.c_str();
    item.Description = CString::Formatted("INVENTORY ITEM %d OF THE COUNT", i + 1);
    item.Brand = CString::Formatted("BRAND %d", i % 37);
    item.Category = "CAT00";
    item.MajorCategory = "MJ1";
    item.ProductLine = "PL";
    item.RandomWeight = catchWeight;
    if (items.InsertRecord(item) != 0) Fail("item");
    CItemUnit unit = scenario::StandardUnit(number.c_str());
    unit.Description = CString::Formatted("%d/%d OZ", 4 + i % 8, 10 + i % 20);
    if (catchWeight) unit.Weight = 10.0f;
    if (units.InsertRecord(unit) != 0) Fail("unit");
    CVelocity v;
    v.CustomerNumber = scenario::kChainCustomer;
    v.ItemNumber = number.c_str();
    v.UnitCode = scenario::kUnit;
    v.Description = item.Description;
    v.PriceCode = "P2  ";
    v.PurchaseDate = scenario::Now() - 7 * scenario::kDay;
    v.SecondDate = qclock::kNoTime;
    v.Price = 3.5f + static_cast<float>(i % 40);
    v.SalesmanCost = 2.5f + static_cast<float>(i % 40);
    v.Active = true;
    if (history.InsertRecord(v) != 0) Fail("history");
  }
}

CInventoryDoc* g_doc = nullptr;
bench::PdfReplay g_drawn;

invreports::InventoryReportHooks Hooks(const std::function<int(const ReportPrintFunctions&)>& print) {
  invreports::InventoryReportHooks hooks;
  hooks.chooseReport = [](QWidget*, inventory::CInvParSelModel& model) {
    model.Select(0);
    return true;
  };
  hooks.print = [print](QWidget*, const ReportPrintFunctions& f, const ReportPrintOptions&) { return print(f); };
  return hooks;
}

// The program's print of the valuation onto a PDF in memory.
void Inventory(benchmark::State& state) {
  size_t bytes = 0;
  int pages = 0;
  const invreports::InventoryReportHooks hooks =
      Hooks([&](const ReportPrintFunctions& f) { return bench::PrintToPdf(f, bytes); });
  for (auto _ : state) pages = invreports::RunInventoryReports(nullptr, *g_doc, {}, hooks);
  state.counters["pages"] = pages;
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

void Plain(benchmark::State& state) { bench::PlainReplay(state, g_drawn); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pricebench::BenchFolder folder;
  if (!folder.Enter("invreport_bench")) Fail("folder");
  const CString profile = pricebench::BenchFolder::kProfile;
  settings::WriteProfileString(profile + "Generic", "CompanyName", "Lakeshore Provisions");
  settings::WriteProfileString(profile + "Generic", "LaptopId", "LAP07");
  scenario::BuildTables();
  scenario::PutOrderEntryControls();
  ReloadSystemParameters();
  testdata::MakeTable<CInventoryItemDB>();
  AddInventoryItems();

  // Nothing may ask: a message would stop the run.
  msgbox::Script answers;
  CInventoryPorts ports = CInventoryPorts::Defaults();
  ports.updateCostManager = [](const CString&, const CString&, float) {};
  ports.info = [](const CString&) {};
  ports.updateAllViews = [](DocHint, int) {};
  static CInventoryDoc doc(ports);
  g_doc = &doc;
  doc.OpenForCustomerNumber(scenario::kChainCustomer);
  if (!doc.IsOrderOpen() || doc.RowCount() < kRows) Fail("open the inventory");
  // Counted: every row shown (loaded and priced), a count on each, a weight
  // on each catch-weight row.
  for (int i = 0; i < doc.RowCount(); ++i) {
    CLineItem* row = doc.GetLine(i);
    if (!row) Fail("row");
    doc.SetLineQuantity(i, 1 + i % 24);
    if (row->m_catchWeight) doc.SetLineWeight(i, 8.5f + static_cast<float>(i % 7));
  }
  if (!answers.Shown().empty()) Fail(answers.Shown()[0].text.c_str());

  // One print recorded, for the plain side to draw.
  {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    bench::ReplayRecorder canvas(writer, g_drawn);
    const int pages = invreports::RunInventoryReports(nullptr, doc, {}, Hooks([&](const ReportPrintFunctions& f) {
                                                        CPrintInfo info;
                                                        f.initPrint(&info);
                                                        info.DrawRect = canvas.DeviceRect();
                                                        const int n = PrintAllPages(f, canvas, info,
                                                                                    [&] { canvas.NewPageRecorded(); });
                                                        f.cleanup(nullptr, &info);
                                                        return n;
                                                      }));
    canvas.Finish();
    std::printf("The valuation of %d rows prints on %d pages: %zu texts and rules, %zu fonts\n\n", doc.RowCount(),
                pages, g_drawn.Items(), g_drawn.fonts.size());
    if (pages <= 0) Fail("print");
  }

  for (auto* b : {benchmark::RegisterBenchmark("Inventory", Inventory), benchmark::RegisterBenchmark("Plain", Plain)})
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double ours = reporter.Time("Inventory");
  const double plain = reporter.Time("Plain");
  if (ours > 0 && plain > 0)
    std::printf("\nInventory / plain QPainter (goal: at most 1.5): %.2f  (%.1f ms against %.1f ms)\n", ours / plain,
                ours, plain);
  doc.CloseTables();
  folder.Leave();
  return 0;
}
