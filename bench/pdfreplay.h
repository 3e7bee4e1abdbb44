// The plain peer of the print benchmarks: what one print through the
// painter canvas drew on the device (texts in their fonts at their
// baselines, rules), recorded once and replayed with plain QPainter on a
// QPdfWriter: the same texts and rules at the same places with the same
// fonts, without the canvas, the report or its data.
#pragma once

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "paintercanvas.h"
#include "reportprint.h"

namespace bench {

struct PdfReplay {
  struct Drawn {
    bool line = false;
    int font = 0;  // index into fonts
    QPointF at;    // the text's baseline start, or the rule's start
    QPointF to;
    QString text;
  };
  std::vector<std::vector<Drawn>> pages;
  std::vector<QFont> fonts;

  size_t Items() const {
    size_t n = 0;
    for (const auto& p : pages) n += p.size();
    return n;
  }
  int FontIndex(const QFont& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i] == f) return static_cast<int>(i);
    fonts.push_back(f);
    return static_cast<int>(fonts.size()) - 1;
  }
  // Draws every page onto a PDF in memory; the PDF's size in bytes.
  size_t Draw() const {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&out);
      QPainter painter(&writer);
      int font = -1;
      for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) writer.newPage();
        for (const Drawn& d : pages[p]) {
          if (d.line) {
            painter.drawLine(d.at, d.to);
            continue;
          }
          if (d.font != font) painter.setFont(QFont(fonts[static_cast<size_t>(font = d.font)], &writer));
          painter.drawText(d.at, d.text);
        }
      }
    }
    return static_cast<size_t>(out.size());
  }
};

// The painter canvas, keeping what reaches the device in a replay.
class ReplayRecorder : public PainterCanvas {
 public:
  ReplayRecorder(QPagedPaintDevice& d, PdfReplay& into) : PainterCanvas(d), m_device(d), m_into(into) {
    m_into.pages.assign(1, {});
  }
  void DrawText(int left, int y, const CString& text, int x, int a) override {
    PainterCanvas::DrawText(left, y, text, x, a);
    if (text.IsEmpty()) return;
    const QFontMetricsF fm(DeviceFont(), &m_device);
    const QPointF at = Device(left, y);
    m_into.pages.back().push_back(
        {false, m_into.FontIndex(DeviceFont()), QPointF(at.x(), at.y() + fm.ascent()), {}, text.ToQString()});
  }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    PainterCanvas::DrawLine(x1, y1, x2, y2);
    m_into.pages.back().push_back({true, 0, Device(x1, y1), Device(x2, y2), {}});
  }
  void NewPageRecorded() {
    NewPage();
    m_into.pages.emplace_back();
  }

 private:
  QPointF Device(int x, int y) const {
    if (Mapping() == ReportMapping::Device) return QPointF(x, y);
    const double s = static_cast<double>(DotsPerInch()) / UnitsPerInch(Mapping());
    return QPointF(x * s, -y * s);
  }
  QPagedPaintDevice& m_device;
  PdfReplay& m_into;
};

// A run of the page functions onto a PDF in memory, as PrintReportTo prints
// it: the pages printed; bytes the PDF's size.
inline int PrintToPdf(const ReportPrintFunctions& f, size_t& bytes) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  int pages = -1;
  {
    QPdfWriter writer(&out);
    CPrintInfo info;
    if (f.initPrint(&info) == 0) pages = PrintReportTo(writer, f, info);
    f.cleanup(nullptr, &info);
  }
  bytes = static_cast<size_t>(out.size());
  return pages;
}

// The plain side: the replay drawn once an iteration.
inline void PlainReplay(benchmark::State& state, const PdfReplay& replay) {
  size_t bytes = 0;
  for (auto _ : state) bytes = replay.Draw();
  state.counters["pages"] = static_cast<double>(replay.pages.size());
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

}  // namespace bench
