// A canvas that keeps what a report draws, for tests to compare with what
// they expect. Text metrics are fixed: a character is half the font's
// height wide, and a line is the font's height (14 for the default font).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

class RecordingCanvas : public ReportCanvas {
 public:
  struct Item {
    bool isLine = false;
    CString text;
    int x = 0;  // the anchor the report gave (left, right or middle)
    int y = 0;
    int align = kAlignLeft;
    ReportFont font;
    int x2 = 0;  // lines: the end point
    int y2 = 0;
  };
  static constexpr int kDefaultHeight = 14;

  // dotsPerInch: the device units of the print info's rectangle.
  explicit RecordingCanvas(int dotsPerInch = 100) : m_dpi(dotsPerInch) {}

  bool IsLoEnglish() const override { return m_loEnglish; }
  void SetLoEnglish() override { m_loEnglish = true; }
  ReportRect DeviceToLogical(const ReportRect& device) const override;
  ReportFont GetFont() const override { return m_font; }
  void SetFont(const ReportFont& font) override { m_font = font; }
  ReportSize TextExtent(const CString& text) const override;
  void DrawText(int left, int y, const CString& text, int anchorX, int align) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;

  // A new page: what was drawn so far is kept as the previous pages'.
  void NewPage();
  const std::vector<std::vector<Item>>& Pages() const { return m_pages; }
  // One line per item: "T x y align font text" or "L x1 y1 x2 y2".
  static std::string Dump(const std::vector<Item>& page);
  // The texts of a page in drawing order.
  static std::vector<std::string> Texts(const std::vector<Item>& page);

 private:
  std::vector<Item>& Current();

  int m_dpi;
  bool m_loEnglish = false;
  ReportFont m_font;
  std::vector<std::vector<Item>> m_pages;
};
