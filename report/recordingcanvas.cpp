#include "recordingcanvas.h"

ReportRect RecordingCanvas::DeviceToLogical(const ReportRect& d) const {
  auto logical = [&](int v) { return v * 100 / m_dpi; };
  return {logical(d.left), -logical(d.top), logical(d.right), -logical(d.bottom)};
}

ReportSize RecordingCanvas::TextExtent(const CString& text) const {
  const int height = m_font.height > 0 ? m_font.height : kDefaultHeight;
  return {text.GetLength() * height / 2, height};
}

std::vector<RecordingCanvas::Item>& RecordingCanvas::Current() {
  if (m_pages.empty()) m_pages.emplace_back();
  return m_pages.back();
}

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
  item.isLine = true;
  item.x = x1;
  item.y = y1;
  item.x2 = x2;
  item.y2 = y2;
  Current().push_back(item);
}

void RecordingCanvas::NewPage() { m_pages.emplace_back(); }

std::string RecordingCanvas::Dump(const std::vector<Item>& page) {
  std::string out;
  for (const Item& i : page) {
    if (i.isLine) {
      out += "L " + std::to_string(i.x) + " " + std::to_string(i.y) + " " + std::to_string(i.x2) + " " +
             std::to_string(i.y2) + "\n";
      continue;
    }
    const char* align = i.align == kAlignRight ? "R" : i.align == kAlignCenter ? "C" : "L";
    std::string font = i.font.face.IsEmpty() && i.font.height == 0 ? "" : i.font.face.str() + std::to_string(i.font.height);
    if (i.font.weight == 700) font += "b";
    if (font.empty()) font = "-";
    out += "T " + std::to_string(i.x) + " " + std::to_string(i.y) + " " + align + " " + font + " " +
           i.text.str() + "\n";
  }
  return out;
}

std::vector<std::string> RecordingCanvas::Texts(const std::vector<Item>& page) {
  std::vector<std::string> out;
  for (const Item& i : page)
    if (!i.isLine) out.push_back(i.text.str());
  return out;
}
