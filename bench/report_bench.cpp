// Printing a 500-line order to PDF through the Report library (the order
// print-out over its print exports, reading ITEM.DB and ITEMUNIT.DB, onto
// the QPainter canvas on a QPdfWriter), against plain QPainter on a
// QPdfWriter drawing the same texts and rules at the same places with the
// same fonts, timed in the same run. The texts are found, not guessed: one
// print of the order is recorded and the plain side replays it. Prints the
// ratio library/plain; the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_common.h"
#include "item.h"
#include "itemunit.h"
#include "paintercanvas.h"
#include "pdfreplay.h"
#include "records.h"
#include "reportapp.h"
#include "reportmodels.h"
#include "reportprint.h"
#include "settings.h"

namespace {

constexpr int kLines = 500;

using testdata::Must;

class OkUi : public ReportUi {
 public:
  int RunSelection(CRptSelModel& m, void*) override {
    for (size_t i = 0; i < m.Entries().size(); ++i)
      if (m.Entries()[i].Code == kReportCurrentOrder) m.Select(static_cast<int>(i));
    return m.Ok() ? kDialogOk : kDialogCancel;
  }
  int RunTitle(CRptTitleModel& m, void*) override {
    m.PackSizes = true;
    return kDialogOk;
  }
  int RunCustomer(CSelCustModel&, void*) override { return kDialogCancel; }
  int RunDateRange(CDateRangeModel&) override { return kDialogCancel; }
};

bench::PdfReplay g_drawn;

CReportOrder g_order;

void SelectTheOrder() {
  if (SelectReport(&g_order) != 0 || !ReportApp().Current()) {
    std::fprintf(stderr, "report_bench: the order print-out was not made\n");
    std::exit(1);
  }
}

// The library's print: begin, the pages, clean-up, onto a PDF in memory.
void Library(benchmark::State& state) {
  size_t bytes = 0;
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SelectTheOrder();
    state.ResumeTiming();
    pages = bench::PrintToPdf({}, bytes);
  }
  state.counters["pages"] = pages;
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

// Plain QPainter on a QPdfWriter: the same texts, rules and fonts.
void Plain(benchmark::State& state) { bench::PlainReplay(state, g_drawn); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("TZ", "America/Chicago", 1);
  tzset();
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString folder = dir.path() + "/db";
  QDir().mkpath(folder);
  settings::SetSettingsFile(dir.path() + "/Quintar 32.ini");
  const CString section = "Profiles\\ID1\\";
  settings::WriteProfileString(section + "Directories", "DatabaseDir", CString::FromQString(folder));
  settings::WriteProfileString(section + "Generic", "CompanyName", "Morvenith Foods");
  settings::WriteProfileString(section + "Generic", "LaptopId", "LAP07");
  ReportServices services;
  services.profileLocation = [section] { return section; };
  services.postPrintCommand = [](void*) {};
  ReportApp().SetServices(services);
  ReportApp().InitInstance();
  static OkUi ui;
  SetReportUi(&ui);

  // The order's items and units, and the order as order entry hands it over.
  {
    CItemDB items;
    CItemUnitDB units;
    if (items.CreateTable(CString::FromQString(folder + "/ITEM.DB")) != 0 ||
        units.CreateTable(CString::FromQString(folder + "/ITEMUNIT.DB")) != 0)
      return 1;
    for (int i = 0; i < kLines; ++i) {
      const CString number = CString::Formatted("%-12d", 100000 + i);
      CItem item;
      item.ItemNumber = number;
      item.Brand = CString::Formatted("BRAND %d", i % 37);
      item.Description = "BENCH ITEM";
      Must(items.InsertRecord(item));
      CItemUnit unit;
      unit.ItemNumber = number;
      unit.UnitCode = "CS ";
      unit.PricingKey = number + "C";
      unit.Description = CString::Formatted("%d/%d OZ", 4 + i % 8, 10 + i % 20);
      Must(units.InsertRecord(unit));
      auto line = std::make_unique<COrderItem>();
      line->ItemKey = number + "CS ";
      line->Description = CString::Formatted("ORDER LINE %d OF THE BENCHMARK", i + 1);
      line->Quantity = 1 + i % 12;
      line->ManualPrice = 3.5f + static_cast<float>(i % 40);
      line->ManualPriceCode = "MX  ";
      line->TaxFlag = i % 3 ? 'N' : 'Y';
      g_order.Items.push_back(std::move(line));
    }
  }
  g_order.CustomerNumber = "C00042";
  g_order.CustomerName = "Harbor Street Deli";
  g_order.OrderOpen = g_order.CurrentOrder = true;
  g_order.ReportMerchandise = 12345.67f;

  // One print recorded, for the plain side to draw.
  {
    SelectTheOrder();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    bench::ReplayRecorder canvas(writer, g_drawn);
    CPrintInfo info;
    InitPrint(&info);
    info.DrawRect = canvas.DeviceRect();
    const int pages = PrintAllPages({}, canvas, info, [&] { canvas.NewPageRecorded(); });
    CleanupPrint(nullptr, &info);
    canvas.Finish();
    std::printf("The order of %d lines prints on %d pages: %zu texts and rules, %zu fonts\n\n", kLines, pages,
                g_drawn.Items(), g_drawn.fonts.size());
  }

  for (auto* b : {benchmark::RegisterBenchmark("Library", Library), benchmark::RegisterBenchmark("Plain", Plain)})
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double library = reporter.Time("Library");
  const double plain = reporter.Time("Plain");
  if (library > 0 && plain > 0)
    std::printf("\nLibrary / plain QPainter (goal: at most 1.5): %.2f  (%.1f ms against %.1f ms)\n",
                library / plain, library, plain);
  return 0;
}
