// The canvas of a real page: QPainter on a printer, a PDF writer or the
// preview's printer. The painter starts at the first thing drawn, so a
// run that draws nothing produces no page.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>

#include "canvas.h"

class PainterCanvas : public ReportCanvas {
 public:
  // The device's pages; the font is the default text font of a page.
  explicit PainterCanvas(QPagedPaintDevice& device, const QFont& font = DefaultFont());
  ~PainterCanvas() override;
  PainterCanvas(const PainterCanvas&) = delete;
  PainterCanvas& operator=(const PainterCanvas&) = delete;

  // Arial-like sans serif, 10 points.
  static QFont DefaultFont();
  // The printable area of a page in device units.
  ReportRect DeviceRect() const;

  bool IsLoEnglish() const override { return m_loEnglish; }
  void SetLoEnglish() override { m_loEnglish = true; }
  ReportRect DeviceToLogical(const ReportRect& device) const override;
  ReportFont GetFont() const override { return m_font; }
  void SetFont(const ReportFont& font) override;
  ReportSize TextExtent(const CString& text) const override;
  void DrawText(int left, int y, const CString& text, int anchorX, int align) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;

  // Starts the next page (the painter goes on on it).
  void NewPage();
  // Ends the painter; false when the device failed.
  bool Finish();
  bool Started() const { return m_painter.isActive(); }

 private:
  bool Begin();
  double Scale() const { return m_dpi / 100.0; }
  QPointF ToDevice(double x, double y) const { return {x * Scale(), -y * Scale()}; }

  QPagedPaintDevice& m_device;
  QPainter m_painter;
  double m_dpi;
  bool m_loEnglish = false;
  bool m_pageUsed = false;
  bool m_failed = false;
  QFont m_baseFont;
  ReportFont m_font;
  QFont m_qfont;
  QFontMetricsF m_metrics;  // of m_qfont on the device
};
