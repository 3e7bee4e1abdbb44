// A canvas that keeps what a report draws, for tests to compare with what
// they expect. Text metrics are fixed: a character is half the font's
// height wide, and a line is the font's height (14 for the default font,
// 140 in thousandths of an inch, the same on paper; a size in points is
// that many 72nds of an inch of the canvas's units).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

class RecordingCanvas : public ReportCanvas {
 public:
  enum class Kind { Text, Line, Fill, Frame, TextBox };
  struct Item {
    Kind kind = Kind::Text;
    bool isLine = false;
    CString text;
    int x = 0;  // texts: the anchor the report gave (left, right or middle); boxes: the left
    int y = 0;
    int align = kAlignLeft;
    ReportFont font;
    int x2 = 0;  // lines: the end point; boxes: the right and bottom
    int y2 = 0;
    ReportColour colour = 0;  // fills
    int flags = 0;            // text boxes
  };
  static constexpr int kDefaultHeight = 14;

  // dotsPerInch: the device units of the print info's rectangle.
  explicit RecordingCanvas(int dotsPerInch = 100) : m_dpi(dotsPerInch) {}

  ReportMapping Mapping() const override { return m_mapping; }
  void SetMapping(ReportMapping mapping) override { m_mapping = mapping; }
  ReportRect DeviceToLogical(const ReportRect& device) const override;
  ReportFont GetFont() const override { return m_font; }
  void SetFont(const ReportFont& font) override { m_font = font; }
  ReportSize TextExtent(const CString& text) const override;
  void DrawText(int left, int y, const CString& text, int anchorX, int align) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  int DotsPerInch() const override { return m_dpi; }
  void FillRect(const ReportRect& box, ReportColour colour) override;
  void FrameRect(const ReportRect& box) override;
  ReportRect MeasureTextBox(const ReportRect& box, const CString& text, int flags) const override;
  void DrawTextBox(const ReportRect& box, const CString& text, int flags) override;

  // A new page: what was drawn so far is kept as the previous pages'.
  void NewPage();
  const std::vector<std::vector<Item>>& Pages() const { return m_pages; }
  // One line per item: "T x y align font text", "L x1 y1 x2 y2",
  // "F left top right bottom RRGGBB", "R left top right bottom" (a frame)
  // or "X left top right bottom flags font text" (a text box; the flags are
  // L, C or R, then W for word wrap and N for no clipping).
  static std::string Dump(const std::vector<Item>& page);
  // The texts of a page in drawing order (texts and text boxes).
  static std::vector<std::string> Texts(const std::vector<Item>& page);
  // The lines of a text as a box of that width lays them out (width 0 or
  // less, or no word wrap: only the text's own line breaks).
  std::vector<CString> LayOut(const CString& text, int width, bool wrap) const;
  // The current font's line height.
  int LineHeight() const;

 private:
  std::vector<Item>& Current();
  Item& Add(Kind kind, const ReportRect& box);

  int m_dpi;
  ReportMapping m_mapping = ReportMapping::Device;
  ReportFont m_font;
  std::vector<std::vector<Item>> m_pages;
};
