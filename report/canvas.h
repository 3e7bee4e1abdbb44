// What a report draws on: a page in hundredths of an inch with y growing
// upwards and text placed by its top edge, as the reports lay their pages
// out. The printer canvas (QPainter on a QPrinter or a PDF writer) and the
// recording canvas of the tests implement it.
#pragma once

#include "cstring.h"

// A rectangle of a page: device units until the report converts it, then
// logical units (top and left 0, bottom negative).
struct ReportRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ReportRect&) const = default;
};

struct ReportSize {
  int cx = 0;
  int cy = 0;
};

// A font as the reports ask for one. height is in logical units; 0 is the
// canvas's own default size. An empty face is the canvas's default face.
struct ReportFont {
  CString face;
  int height = 0;
  int weight = 400;  // 700 bold
  bool operator==(const ReportFont&) const = default;
};

// The text alignments of the reports (the values the Windows text
// alignment used).
enum ReportAlign : int { kAlignLeft = 0, kAlignRight = 2, kAlignCenter = 6 };

class ReportCanvas {
 public:
  virtual ~ReportCanvas() = default;

  // Whether the canvas is in the reports' mapping (0.01 inch, y up); a
  // fresh canvas is in device units.
  virtual bool IsLoEnglish() const = 0;
  virtual void SetLoEnglish() = 0;
  // A device rectangle in logical units of the reports' mapping.
  virtual ReportRect DeviceToLogical(const ReportRect& device) const = 0;

  virtual ReportFont GetFont() const = 0;
  virtual void SetFont(const ReportFont& font) = 0;
  // Width and height of the text in the current font, logical units.
  virtual ReportSize TextExtent(const CString& text) const = 0;

  // Draws the text with its left edge at left and its top at y. anchorX
  // and align tell how the report placed it (a recording canvas keeps
  // them; a device only needs left).
  virtual void DrawText(int left, int y, const CString& text, int anchorX, int align) = 0;
  // A rule in the default pen.
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};
