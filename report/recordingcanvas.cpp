/*
 * Keeps each drawing call as an item on the current page and can turn a page into lines of text
 * for comparison. Text sizes and word wrapping rest on LineHeight, which works in whole numbers
 * from the current font, mapping and resolution, so no installed font affects them. An item copies
 * what it needs when it is added; later font changes leave it as it was.
 */
#include "recordingcanvas.h"

#include <algorithm>
#include <cstdio>

ReportRect RecordingCanvas::DeviceToLogical(const ReportRect& d) const {
  const int perInch = m_mapping == ReportMapping::Device ? 100 : UnitsPerInch(m_mapping);
  // Integer division cuts off the fraction: at 300 dpi and 100 units per inch, 850 gives 283.
  auto logical = [&](int v) { return v * perInch / m_dpi; };
  return {logical(d.left), -logical(d.top), logical(d.right), -logical(d.bottom)};
}

// A point size comes first, then a height, then the default. Ten points at 100 units per inch give
// 10 * 100 / 72 = 13.
int RecordingCanvas::LineHeight() const {
  const bool yUp = m_mapping != ReportMapping::Device;
  if (m_font.pointSize > 0) return m_font.pointSize * (yUp ? UnitsPerInch(m_mapping) : m_dpi) / 72;
  if (m_font.height > 0) return m_font.height;
  return m_mapping == ReportMapping::HiEnglish ? kDefaultHeight * 10 : kDefaultHeight;
}

ReportSize RecordingCanvas::TextExtent(const CString& text) const {
  const int height = LineHeight();
  // Multiplied before it is halved: three characters at height 13 are 39 / 2 = 19 wide, not 18.
  return {text.GetLength() * height / 2, height};
}

std::vector<RecordingCanvas::Item>& RecordingCanvas::Current() {
  if (m_pages.empty()) m_pages.emplace_back();
  return m_pages.back();
}

// The computed left edge is dropped and the anchor kept, so the recorded x does not depend on the
// text's width.
void RecordingCanvas::DrawText(int /*left*/, int y, const CString& text, int anchorX, int align) {
  Item item;
  item.text = text;
  item.x = anchorX;
  item.y = y;
  item.align = align;
  item.font = m_font;
  Current().push_back(item);
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  Item item;
  item.kind = Kind::Line;
  item.isLine = true;
  item.x = x1;
  item.y = y1;
  item.x2 = x2;
  item.y2 = y2;
  Current().push_back(item);
}

// The reference points into the page's vector and holds until the next item is added, so callers
// fill in the remaining fields at once.
RecordingCanvas::Item& RecordingCanvas::Add(Kind kind, const ReportRect& box) {
  Item item;
  item.kind = kind;
  item.x = box.left;
  item.y = box.top;
  item.x2 = box.right;
  item.y2 = box.bottom;
  item.font = m_font;
  Current().push_back(item);
  return Current().back();
}

void RecordingCanvas::FillRect(const ReportRect& box, ReportColour colour) { Add(Kind::Fill, box).colour = colour; }

void RecordingCanvas::FrameRect(const ReportRect& box) { Add(Kind::Frame, box); }

std::vector<CString> RecordingCanvas::LayOut(const CString& text, int width, bool wrap) const {
  CString s = text;
  // The pair is replaced first; otherwise it would count as two line breaks.
  s.Replace("\r\n", "\n");
  s.Replace('\r', '\n');
  const int charWidth = std::max(1, LineHeight() / 2);
  // With width 70 and line height 14 a character is 7 wide and 10 fit: "ship two boxes" becomes
  // "ship two" and "boxes". Without wrapping the limit is too large to be reached.
  const int perLine = wrap && width > 0 ? std::max(1, width / charWidth) : 1 << 30;
  std::vector<CString> lines;
  int start = 0;
  for (;;) {
    const int end = s.Find('\n', start);
    const CString para = end < 0 ? s.Mid(start) : s.Mid(start, end - start);
    // Greedy: as many words as fit; a longer word stands alone.
    CString line;
    int at = 0;
    // The test includes the end position, so an empty paragraph still runs once and yields one
    // empty line.
    while (at <= para.GetLength()) {
      int blank = para.Find(' ', at);
      if (blank < 0) blank = para.GetLength();
      const CString word = para.Mid(at, blank - at);
      const CString joined = line.IsEmpty() ? word : line + " " + word;
      if (!line.IsEmpty() && joined.GetLength() > perLine) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      at = blank + 1;
    }
    lines.push_back(line);
    if (end < 0) break;
    start = end + 1;
  }
  return lines;
}

ReportRect RecordingCanvas::MeasureTextBox(const ReportRect& box, const CString& text, int flags) const {
  const std::vector<CString> lines = LayOut(text, std::abs(box.right - box.left), (flags & kTextWordWrap) != 0);
  int widest = 0;
  for (const CString& l : lines) widest = std::max(widest, TextExtent(l).cx);
  const int height = static_cast<int>(lines.size()) * LineHeight();
  // With y up the box grows downward: two lines of 14 from top -100 end at -128.
  return {box.left, box.top, box.left + widest, box.top + (m_mapping != ReportMapping::Device ? -height : height)};
}

void RecordingCanvas::DrawTextBox(const ReportRect& box, const CString& text, int flags) {
  Item& item = Add(Kind::TextBox, box);
  item.text = text;
  item.flags = flags;
}

// Adds a page even if the last one is empty, unlike PainterCanvas. Called before the first
// drawing, it just creates the page that drawing goes to.
void RecordingCanvas::NewPage() { m_pages.emplace_back(); }

namespace {
// Arial with height 14 and weight 700 reads "Arial14b"; a font with nothing set reads "-".
std::string FontName(const ReportFont& f) {
  std::string font;
  if (f.pointSize > 0)
    font = f.face.str() + std::to_string(f.pointSize) + "pt";
  else if (!f.face.IsEmpty() || f.height != 0)
    font = f.face.str() + std::to_string(f.height);
  if (f.weight == 700) font += "b";
  return font.empty() ? "-" : font;
}
std::string Box(const RecordingCanvas::Item& i) {
  return std::to_string(i.x) + " " + std::to_string(i.y) + " " + std::to_string(i.x2) + " " + std::to_string(i.y2);
}
}  // namespace

std::string RecordingCanvas::Dump(const std::vector<Item>& page) {
  std::string out;
  for (const Item& i : page) {
    switch (i.kind) {
      case Kind::Line: out += "L " + Box(i) + "\n"; break;
      case Kind::Frame: out += "R " + Box(i) + "\n"; break;
      case Kind::Fill: {
        // Six digits and the ending NUL fit, because the mask below leaves no more than 24 bits.
        char colour[8];
        std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(i.colour & 0xFFFFFF));
        out += "F " + Box(i) + " " + colour + "\n";
        break;
      }
      case Kind::TextBox: {
        std::string flags = (i.flags & kTextRight) ? "R" : (i.flags & kTextCenter) ? "C" : "L";
        if (i.flags & kTextWordWrap) flags += "W";
        if (i.flags & kTextNoClip) flags += "N";
        out += "X " + Box(i) + " " + flags + " " + FontName(i.font) + " " + i.text.str() + "\n";
        break;
      }
      case Kind::Text: {
        const char* align = i.align == kAlignRight ? "R" : i.align == kAlignCenter ? "C" : "L";
        out += "T " + std::to_string(i.x) + " " + std::to_string(i.y) + " " + align + " " + FontName(i.font) + " " +
               i.text.str() + "\n";
        break;
      }
    }
  }
  return out;
}

std::vector<std::string> RecordingCanvas::Texts(const std::vector<Item>& page) {
  std::vector<std::string> out;
  for (const Item& i : page)
    if (i.kind == Kind::Text || i.kind == Kind::TextBox) out.push_back(i.text.str());
  return out;
}
