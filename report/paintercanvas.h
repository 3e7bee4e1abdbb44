// The canvas of a real page: QPainter on a printer, a PDF writer or the
// preview's printer. The painter starts at the first thing drawn (or at
// StartDocument), so a run that draws nothing produces no page. Until a
// mapping is set the canvas is in the device's pixels, y down, from the
// printable area's top left corner.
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

  ReportMapping Mapping() const override { return m_mapping; }
  // The current font is made again for the new units.
  void SetMapping(ReportMapping mapping) override;
  ReportRect DeviceToLogical(const ReportRect& device) const override;
  ReportFont GetFont() const override { return m_font; }
  void SetFont(const ReportFont& font) override;
  ReportSize TextExtent(const CString& text) const override;
  void DrawText(int left, int y, const CString& text, int anchorX, int align) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  int DotsPerInch() const override { return static_cast<int>(m_dpi); }
  void FillRect(const ReportRect& box, ReportColour colour) override;
  void FrameRect(const ReportRect& box) override;
  ReportRect MeasureTextBox(const ReportRect& box, const CString& text, int flags) const override;
  void DrawTextBox(const ReportRect& box, const CString& text, int flags) override;

  // Starts the painter on the device now; false when the device refused.
  bool StartDocument() { return Begin(); }
  // Starts the next page (the painter goes on on it); false when the
  // device could not.
  bool NewPage();
  // Ends the painter; false when the device failed.
  bool Finish();
  bool Started() const { return m_painter.isActive(); }
  // The current font as placed on the device.
  const QFont& DeviceFont() const { return m_qfont; }

 private:
  bool Begin();
  // Device pixels per canvas unit.
  double Scale() const { return YUp() ? m_dpi / UnitsPerInch(m_mapping) : 1.0; }
  bool YUp() const { return m_mapping != ReportMapping::Device; }
  QPointF ToDevice(double x, double y) const { return YUp() ? QPointF(x * Scale(), -y * Scale()) : QPointF(x, y); }
  QRectF ToDevice(const ReportRect& box) const;

  QPagedPaintDevice& m_device;
  QPainter m_painter;
  double m_dpi;
  ReportMapping m_mapping = ReportMapping::Device;
  bool m_pageUsed = false;
  bool m_failed = false;
  QFont m_baseFont;
  ReportFont m_font;
  QFont m_qfont;
  QFontMetricsF m_metrics;  // of m_qfont on the device
};
