#include "paintercanvas.h"

#include <cmath>

PainterCanvas::PainterCanvas(QPagedPaintDevice& device, const QFont& font)
    : m_device(device),
      m_dpi(device.logicalDpiY() > 0 ? device.logicalDpiY() : 1200),
      m_baseFont(font),
      m_qfont(m_baseFont, &m_device),
      m_metrics(m_qfont, &m_device) {}

PainterCanvas::~PainterCanvas() { Finish(); }

QFont PainterCanvas::DefaultFont() {
  QFont f("Arial");
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(10);
  return f;
}

ReportRect PainterCanvas::DeviceRect() const {
  const QRect r = m_device.pageLayout().paintRectPixels(static_cast<int>(m_dpi));
  return {0, 0, r.width(), r.height()};
}

ReportRect PainterCanvas::DeviceToLogical(const ReportRect& d) const {
  auto logical = [&](int v) { return static_cast<int>(std::lround(v / Scale())); };
  return {logical(d.left), -logical(d.top), logical(d.right), -logical(d.bottom)};
}

void PainterCanvas::SetFont(const ReportFont& font) {
  m_font = font;
  QFont f = m_baseFont;
  if (!font.face.IsEmpty()) f.setFamily(font.face.ToQString());
  f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  QFont placed(f, &m_device);
  // A height in hundredths of an inch, as the reports give it.
  if (font.height > 0) placed.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * Scale()))));
  m_qfont = placed;
  m_metrics = QFontMetricsF(m_qfont, &m_device);
  if (m_painter.isActive()) m_painter.setFont(m_qfont);
}

ReportSize PainterCanvas::TextExtent(const CString& text) const {
  const double width = m_metrics.horizontalAdvance(text.ToQString());
  return {static_cast<int>(std::lround(width / Scale())), static_cast<int>(std::lround(m_metrics.height() / Scale()))};
}

bool PainterCanvas::Begin() {
  if (m_painter.isActive()) return true;
  if (m_failed || !m_painter.begin(&m_device)) {
    m_failed = true;
    return false;
  }
  m_painter.setFont(m_qfont);
  return true;
}

void PainterCanvas::DrawText(int left, int y, const CString& text, int /*anchorX*/, int /*align*/) {
  if (text.IsEmpty() || !Begin()) return;
  m_pageUsed = true;
  const QPointF at = ToDevice(left, y);
  m_painter.drawText(QPointF(at.x(), at.y() + m_metrics.ascent()), text.ToQString());
}

void PainterCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  if (!Begin()) return;
  m_pageUsed = true;
  m_painter.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
}

void PainterCanvas::NewPage() {
  // A page that held nothing is used again.
  if (!m_painter.isActive() || !m_pageUsed) return;
  m_device.newPage();
  m_pageUsed = false;
}

bool PainterCanvas::Finish() {
  if (m_painter.isActive()) return m_painter.end() && !m_failed;
  return !m_failed;
}
