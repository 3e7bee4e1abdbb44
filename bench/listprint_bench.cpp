// Printing a recipe list of 2,000 rows and 11 columns to PDF as the user
// does (CListCtrlPrint over the program's list control, its status window
// and the Qt printer writing a PDF file), against plain QPainter on a
// QPdfWriter drawing the same cells, shading and texts at the same places
// in the same fonts, timed in the same run. What to draw is found, not
// guessed: one print of the list is recorded at the device and the plain
// side replays it. Prints the ratio list print / plain; the goal is at
// most 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_common.h"
#include "listprint.h"
#include "mylistctrl.h"
#include "paintercanvas.h"
#include "qtprintjob.h"

namespace {

constexpr int kRows = 2000;
constexpr int kColumns = 11;

// The list as the program fills it.
void FillList(CMyListCtrl& list) {
  const struct {
    const char* heading;
    int format;
    int width;
  } columns[kColumns] = {
      {"Item No.", kColumnLeft, 70},   {"Description", kColumnLeft, 190},  {"Unit", kColumnCenter, 40},
      {"Pack", kColumnLeft, 70},       {"Portions", kColumnRight, 60},     {"Portion Type", kColumnCenter, 80},
      {"Item Cost", kColumnRight, 70}, {"Portion Cost", kColumnRight, 80}, {"Line Cost", kColumnRight, 70},
      {"FC%", kColumnRight, 50},       {"Last DT", kColumnCenter, 70}};
  for (int c = 0; c < kColumns; ++c) list.InsertColumn(c, columns[c].heading, columns[c].format, columns[c].width);
  static const char* kTypes[] = {"PC", "flOZ", "lbs", "oz", "cup", "tbsp", "tsp", "qt"};
  for (int r = 0; r < kRows; ++r) {
    list.AddItem({CString::Formatted("%d", 10000 + r * 7), CString::Formatted("INGREDIENT NUMBER %d OF THE LIST", r),
                  r % 3 ? "CS" : "EA", CString::Formatted("%d/%d OZ", 4 + r % 8, 10 + r % 20),
                  CString::Formatted("%.2f", 0.25 * (1 + r % 16)), kTypes[r % 8],
                  CString::Formatted("%.2f", 12.5 + r % 40), CString::Formatted("%.4f", 0.0975 * (1 + r % 9)),
                  CString::Formatted("%.2f", 0.33 * (1 + r % 11)), CString::Formatted("%.2f%%", 5.0 + r % 30),
                  CString::Formatted("%02d/%02d/%02d", 1 + r % 12, 1 + r % 28, 20 + r % 5)});
  }
}

void Describe(CListCtrlPrint& job, const CListSource& list) {
  ListPrintSettings& s = job.Settings();
  s.List = &list;
  s.CustomerText = "C00042 - Harbor Street Deli\r\n1200 Lake Shore Drive\r\nChicago IL 60610";
  s.RecipeText = "Banquet Menu";
  s.CostText = "$16.50\n$4.72\n$11.78\n28.61%";
  s.FooterText = "Prices as of the last update; portions as the recipe gives them.";
  s.PageFormat = "Page %d of %d";
}

// The job as the user runs it, its setup answered with "Print ...".
class PrintUi : public CQtPrintJobUi {
 public:
  bool ListPrintSetup(CListPrintSetupModel& model) override { return model.Accept(model.InitialFields()) < 0; }
};

// What one print drew on the device, page by page.
struct Drawn {
  enum Kind { Line, Fill, Frame, Text } kind = Line;
  QRectF box;  // lines: from the top left to the bottom right corner
  QLineF line;
  QColor colour;
  int font = 0;
  int flags = 0;
  QString text;
};
std::vector<std::vector<Drawn>> g_pages;
std::vector<QFont> g_fonts;

int QtFlags(int flags) {
  int f = Qt::AlignTop;
  f |= (flags & kTextRight) ? Qt::AlignRight : (flags & kTextCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
  if (flags & kTextWordWrap) f |= Qt::TextWordWrap;
  if (flags & kTextNoClip) f |= Qt::TextDontClip;
  return f;
}

// The list print's canvas, keeping what reaches the device (device units:
// the list lays its pages out in them).
class RecordingCanvas : public PainterCanvas {
 public:
  explicit RecordingCanvas(QPagedPaintDevice& d) : PainterCanvas(d), m_device(d) { g_pages.assign(1, {}); }
  void SetFont(const ReportFont& f) override {
    PainterCanvas::SetFont(f);
    QFont q = DefaultFont();
    if (!f.face.IsEmpty()) q.setFamily(f.face.ToQString());
    q.setWeight(f.weight >= 700 ? QFont::Bold : QFont::Normal);
    if (f.pointSize > 0) q.setPointSizeF(f.pointSize);
    const QFont placed(q, &m_device);
    for (m_font = 0; m_font < static_cast<int>(g_fonts.size()) && !(g_fonts[m_font] == placed); ++m_font) {
    }
    if (m_font == static_cast<int>(g_fonts.size())) g_fonts.push_back(placed);
  }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    PainterCanvas::DrawLine(x1, y1, x2, y2);
    Drawn d;
    d.line = QLineF(x1, y1, x2, y2);
    g_pages.back().push_back(d);
  }
  void FillRect(const ReportRect& b, ReportColour c) override {
    PainterCanvas::FillRect(b, c);
    Drawn d;
    d.kind = Drawn::Fill;
    d.box = Box(b);
    d.colour = QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    g_pages.back().push_back(d);
  }
  void FrameRect(const ReportRect& b) override {
    PainterCanvas::FrameRect(b);
    Drawn d;
    d.kind = Drawn::Frame;
    d.box = Box(b);
    g_pages.back().push_back(d);
  }
  void DrawTextBox(const ReportRect& b, const CString& t, int flags) override {
    PainterCanvas::DrawTextBox(b, t, flags);
    if (t.IsEmpty()) return;
    QString text = t.ToQString();
    text.replace("\r\n", "\n");
    Drawn d;
    d.kind = Drawn::Text;
    d.box = Box(b);
    d.font = m_font;
    d.flags = QtFlags(flags);
    d.text = text;
    g_pages.back().push_back(d);
  }
  static QRectF Box(const ReportRect& b) { return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)); }

 private:
  QPagedPaintDevice& m_device;
  int m_font = 0;
};

// Records one print of the job, through a printer of its own.
class RecordingUi : public PrintUi {
 public:
  explicit RecordingUi(const QString& file) : m_writer(file) {
    m_writer.setResolution(1200);
    m_writer.setPageLayout(Printer().pageLayout());
  }
  std::unique_ptr<CPrintTarget> PrintDialog(CJobPrintInfo& info) override {
    info.FromPage = info.MinPage;
    info.ToPage = info.MaxPage;
    return std::make_unique<Target>(m_writer);
  }

 private:
  class Target : public CPrintTarget {
   public:
    explicit Target(QPdfWriter& w) : m_canvas(w) {}
    ReportCanvas& Canvas() override { return m_canvas; }
    ReportRect PageRect() override { return m_canvas.DeviceRect(); }
    CString DeviceName() const override { return "PDF"; }
    CString PortName() const override { return "bench"; }
    bool StartDoc(const CString&) override { return m_canvas.StartDocument(); }
    bool StartPage() override {
      if (m_pages++ == 0) return true;
      g_pages.emplace_back();
      return m_canvas.NewPage();
    }
    bool EndPage() override { return true; }
    bool EndDoc() override { return m_canvas.Finish(); }
    void AbortDoc() override { m_canvas.Finish(); }

   private:
    RecordingCanvas m_canvas;
    int m_pages = 0;
  };
  QPdfWriter m_writer;
};

CMyListCtrl* g_list = nullptr;
QString g_folder;
QPageLayout g_layout;

qint64 FileSize(const QString& file) { return QFile(file).size(); }

// The user's print: setup answered, the status window, the Qt printer
// writing the PDF file.
void ListPrint(benchmark::State& state) {
  int pages = 0;
  const QString file = g_folder + "/list.pdf";
  for (auto _ : state) {
    PrintUi ui;
    ui.Printer().setPageLayout(g_layout);
    ui.SetPdfOutput(file);
    CListCtrlPrint job(ui);
    Describe(job, *g_list);
    if (job.Print() != CPrinterJob::Outcome::Printed) state.SkipWithError("the list did not print");
    pages = job.Layout().pages;
  }
  state.counters["pages"] = pages;
  state.counters["pdf_bytes"] = static_cast<double>(FileSize(file));
}

// Plain QPainter on a QPdfWriter: the same cells, shading and texts.
void Plain(benchmark::State& state) {
  const QString file = g_folder + "/plain.pdf";
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(g_layout);
    QPainter painter(&writer);
    int font = -1;
    for (size_t p = 0; p < g_pages.size(); ++p) {
      if (p > 0) writer.newPage();
      for (const Drawn& d : g_pages[p]) {
        switch (d.kind) {
          case Drawn::Line: painter.drawLine(d.line); break;
          case Drawn::Fill: painter.fillRect(d.box, d.colour); break;
          case Drawn::Frame: painter.drawRect(d.box); break;
          case Drawn::Text:
            if (d.font != font) painter.setFont(g_fonts[static_cast<size_t>(font = d.font)]);
            painter.drawText(d.box, d.flags, d.text);
            break;
        }
      }
    }
  }
  state.counters["pages"] = static_cast<double>(g_pages.size());
  state.counters["pdf_bytes"] = static_cast<double>(FileSize(file));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_folder = dir.path();
  CMyListCtrl list;
  FillList(list);
  g_list = &list;
  {
    RecordingUi ui(g_folder + "/recorded.pdf");
    g_layout = ui.Printer().pageLayout();
    CListCtrlPrint job(ui);
    Describe(job, list);
    if (job.Print() != CPrinterJob::Outcome::Printed) return 1;
    size_t drawn = 0;
    for (const auto& p : g_pages) drawn += p.size();
    std::printf(
        "A list of %d rows and %d columns prints on %zu pages (%d rows a page): %zu lines, fills and texts, "
        "%zu fonts\n\n",
        kRows, kColumns, g_pages.size(), job.Layout().rowsPerPage, drawn, g_fonts.size());
  }
  bench::RegisterPass("ListPrint", ListPrint, kRows);
  bench::RegisterPass("Plain", Plain, kRows);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double ours = reporter.Time("ListPrint");
  const double plain = reporter.Time("Plain");
  if (ours > 0 && plain > 0)
    std::printf("\nList print / plain QPainter (goal: at most 1.5): %.2f  (%.1f ms against %.1f ms)\n", ours / plain,
                ours, plain);
  return 0;
}
