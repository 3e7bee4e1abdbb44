// Painting and scrolling a line-list view of 5,000 order lines, against
// painting the same texts at the same places with plain QPainter calls into
// the same kind of image, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "settings.h"
#include "testview.h"

namespace {

constexpr int kLines = 5000;

struct Fixture {
  Fixture() : doc(kLines), view(&doc, Layout({1, 2, 3, 4, 5, 6, 7, 8}, 10)) {
    doc.open = false;  // no quantity cells: the rows themselves are measured
    view.OnInitialUpdate();
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    image = QImage(view.viewport()->size(), QImage::Format_RGB32);
  }
  CTestDoc doc;
  CTestView view;
  QImage image;
};

Fixture& Get() {
  static Fixture f;
  return f;
}

// The same texts and places the test view draws, straight onto a painter.
void PlainPaint(QImage& img, const CTestView& v, int first) {
  QPainter p(&img);
  p.fillRect(img.rect(), Qt::white);
  p.setFont(v.RowFont());
  int rh = v.RowHeight();
  int w = v.MeanCharWidth() * 10 + 5;
  for (int i = 0; i < v.VisibleRows(); ++i) {
    int row = first + i;
    for (int c = 0; c < 8; ++c)
      p.drawText(QRect(c * w, i * rh, w, v.CharHeight()), Qt::AlignLeft, QString("%1:%2").arg(row).arg(c + 1));
  }
}

void BM_ViewFullRepaint(benchmark::State& state) {
  Fixture& f = Get();
  f.view.GoToRow(2500);
  for (auto _ : state) {
    f.view.viewport()->render(&f.image);
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_ViewFullRepaint);

void BM_PlainFullRepaint(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    PlainPaint(f.image, f.view, 2500);
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_PlainFullRepaint);

// One scroll step: the view moves down a line at the bottom of its page and
// repaints its rows area.
void BM_ViewScrollStep(benchmark::State& state) {
  Fixture& f = Get();
  f.view.GoToRow(0);
  int first = 0;
  for (auto _ : state) {
    first = (first + 1) % (kLines - f.view.VisibleRows());
    f.view.verticalScrollBar()->setValue(first);
    f.view.viewport()->render(&f.image, QPoint(), QRegion(f.view.RowsArea()));
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_ViewScrollStep);

void BM_PlainScrollStep(benchmark::State& state) {
  Fixture& f = Get();
  int first = 0;
  for (auto _ : state) {
    first = (first + 1) % (kLines - f.view.VisibleRows());
    PlainPaint(f.image, f.view, first);
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_PlainScrollStep);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir dir;
  settings::SetSettingsFile(dir.filePath("settings.ini"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
