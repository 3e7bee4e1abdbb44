/*
 * Draws a report through QPainter on a paged device, turning canvas units into device pixels and
 * flipping y when a mapping other than Device is set. Each drawing call starts the painter on
 * demand through Begin and marks the page as used; NewPage moves the device on only after such a
 * mark. Fonts are placed and measured against the device itself, so text can be measured before
 * the painter has started.
 */
#include "paintercanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// The text as Qt lays it out: "\r\n" and a lone '\r' are line breaks.
QString LayoutText(const CString& text) {
  QString s = text.ToQString();
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

int QtTextFlags(int flags) {
  int f = Qt::AlignTop;
  f |= (flags & kTextRight) ? Qt::AlignRight : (flags & kTextCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
  if (flags & kTextWordWrap) f |= Qt::TextWordWrap;
  if (flags & kTextNoClip) f |= Qt::TextDontClip;
  return f;
}

QColor ToColour(ReportColour c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

}  // namespace

// Members are initialised in the order the class declares them: m_qfont needs m_baseFont, and
// m_metrics needs m_qfont. The 1200 stands in for a device that reports no resolution, so m_dpi is
// never zero as a divisor.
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

// In the Device mapping the answer is still in hundredths of an inch with y upward: at 600 dpi a
// bottom of 1200 pixels becomes -200.
ReportRect PainterCanvas::DeviceToLogical(const ReportRect& d) const {
  const double perInch = YUp() ? UnitsPerInch(m_mapping) : 100.0;
  auto logical = [&](int v) { return static_cast<int>(std::lround(v * perInch / m_dpi)); };
  return {logical(d.left), -logical(d.top), logical(d.right), -logical(d.bottom)};
}

void PainterCanvas::SetMapping(ReportMapping mapping) {
  m_mapping = mapping;
  SetFont(m_font);
}

void PainterCanvas::SetFont(const ReportFont& font) {
  m_font = font;
  QFont f = m_baseFont;
  if (!font.face.IsEmpty()) f.setFamily(font.face.ToQString());
  f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  if (font.pointSize > 0) f.setPointSizeF(font.pointSize);
  // A point size wins over a height. A height is scaled to pixels: 14 units at 100 per inch on a
  // 600 dpi device give 84.
  QFont placed(f, &m_device);
  // A height in the canvas's units, as the reports give it.
  if (font.pointSize <= 0 && font.height > 0)
    placed.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * Scale()))));
  m_qfont = placed;
  m_metrics = QFontMetricsF(m_qfont, &m_device);
  if (m_painter.isActive()) m_painter.setFont(m_qfont);
}

ReportSize PainterCanvas::TextExtent(const CString& text) const {
  const double width = m_metrics.horizontalAdvance(text.ToQString());
  return {static_cast<int>(std::lround(width / Scale())), static_cast<int>(std::lround(m_metrics.height() / Scale()))};
}

// A refused start is remembered in m_failed: later drawing calls return without trying again, and
// Finish answers false.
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
  // The caller's y is the top of the text, while Qt places text at a point by its baseline, hence
  // the added ascent.
  const QPointF at = ToDevice(left, y);
  m_painter.drawText(QPointF(at.x(), at.y() + m_metrics.ascent()), text.ToQString());
}

void PainterCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  if (!Begin()) return;
  m_pageUsed = true;
  m_painter.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
}

QRectF PainterCanvas::ToDevice(const ReportRect& box) const {
  return QRectF(ToDevice(box.left, box.top), ToDevice(box.right, box.bottom)).normalized();
}

void PainterCanvas::FillRect(const ReportRect& box, ReportColour colour) {
  if (!Begin()) return;
  m_pageUsed = true;
  m_painter.fillRect(ToDevice(box), ToColour(colour));
}

void PainterCanvas::FrameRect(const ReportRect& box) {
  if (!Begin()) return;
  m_pageUsed = true;
  // Without a brush only the outline is drawn; the old brush is put back because the painter is
  // shared by all calls.
  const QBrush brush = m_painter.brush();
  m_painter.setBrush(Qt::NoBrush);
  m_painter.drawRect(ToDevice(box));
  m_painter.setBrush(brush);
}

// Lays the text out in the box's width with practically unlimited height and rounds up, so a box
// of the measured size is not too small. With y up the bottom lies below the top: top 0 and height
// 40 give -40.
ReportRect PainterCanvas::MeasureTextBox(const ReportRect& box, const CString& text, int flags) const {
  const QRectF d = ToDevice(box);
  const QString s = LayoutText(text);
  // An empty text is one empty line, as a text of one blank is high.
  const QRectF laid = m_metrics.boundingRect(QRectF(0, 0, d.width(), 1e6),
                                             QtTextFlags(flags & ~(kTextRight | kTextCenter)) | Qt::TextDontClip,
                                             s.isEmpty() ? QStringLiteral(" ") : s);
  const int width = s.isEmpty() ? 0 : static_cast<int>(std::ceil(laid.width() / Scale()));
  const int height = static_cast<int>(std::ceil(laid.height() / Scale()));
  const int down = YUp() ? -1 : 1;
  return {box.left, box.top, box.left + width, box.top + down * height};
}

void PainterCanvas::DrawTextBox(const ReportRect& box, const CString& text, int flags) {
  if (text.IsEmpty() || !Begin()) return;
  m_pageUsed = true;
  m_painter.drawText(ToDevice(box), QtTextFlags(flags), LayoutText(text));
}

bool PainterCanvas::NewPage() {
  // A page that held nothing is used again.
  if (!m_painter.isActive() || !m_pageUsed) return true;
  m_pageUsed = false;
  return m_device.newPage();
}

// May be called again, as the destructor does: with the painter already ended, the answer comes
// from m_failed alone.
bool PainterCanvas::Finish() {
  if (m_painter.isActive()) return m_painter.end() && !m_failed;
  return !m_failed;
}
