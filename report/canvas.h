// What a report draws on: a page in hundredths of an inch (or, for pages
// laid out finer, thousandths) with y growing upwards and text placed by
// its top edge, as the reports lay their pages out, or, until a mapping is
// set, the device's own units with y growing downwards (as a printed list
// lays out its page). The printer canvas
// (QPainter on a QPrinter or a PDF writer) and the recording canvas of the
// tests implement it.
#pragma once

#include <cstdint>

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
// canvas's own default size. A pointSize above 0 asks for that size in
// points on the canvas's device instead. An empty face is the canvas's
// default face.
struct ReportFont {
  CString face;
  int height = 0;
  int weight = 400;  // 700 bold
  int pointSize = 0;
  bool operator==(const ReportFont&) const = default;
};

// A colour as 0xRRGGBB.
using ReportColour = uint32_t;

// How a text is laid into a box: its alignment across the box, and whether
// its lines break at blanks to stay within the box's width. Line breaks in
// the text ("\n", "\r\n") always break. What does not fit is clipped to the
// box unless kTextNoClip.
enum ReportTextFlags : int {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextWordWrap = 0x10,
  kTextNoClip = 0x100
};

// The text alignments of the reports (the values the Windows text
// alignment used).
enum ReportAlign : int { kAlignLeft = 0, kAlignRight = 2, kAlignCenter = 6 };

// The units of a canvas: the device's own (y down), or 0.01 inch or 0.001
// inch with y up.
enum class ReportMapping { Device, LoEnglish, HiEnglish };

// Logical units per inch of a mapping with y up (0 for the device's own).
constexpr int UnitsPerInch(ReportMapping m) {
  return m == ReportMapping::LoEnglish ? 100 : m == ReportMapping::HiEnglish ? 1000 : 0;
}

class ReportCanvas {
 public:
  virtual ~ReportCanvas() = default;

  // A fresh canvas is in device units. Setting a mapping makes the current
  // font again in the new units.
  virtual ReportMapping Mapping() const = 0;
  virtual void SetMapping(ReportMapping mapping) = 0;
  // The reports' own mapping (0.01 inch, y up).
  bool IsLoEnglish() const { return Mapping() == ReportMapping::LoEnglish; }
  void SetLoEnglish() { SetMapping(ReportMapping::LoEnglish); }
  // A device rectangle in logical units of the current mapping (of 0.01
  // inch while the canvas is still in device units).
  virtual ReportRect DeviceToLogical(const ReportRect& device) const = 0;

  virtual ReportFont GetFont() const = 0;
  virtual void SetFont(const ReportFont& font) = 0;
  // Width and height of the text in the current font, in the canvas's units.
  virtual ReportSize TextExtent(const CString& text) const = 0;

  // Draws the text with its left edge at left and its top at y. anchorX
  // and align tell how the report placed it (a recording canvas keeps
  // them; a device only needs left).
  virtual void DrawText(int left, int y, const CString& text, int anchorX, int align) = 0;
  // A rule in the default pen.
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

  // Device units per inch.
  virtual int DotsPerInch() const = 0;
  // A box filled in a colour, without an outline; the outline of a box in
  // the default pen. A box's top is its upper edge in either mapping.
  virtual void FillRect(const ReportRect& box, ReportColour colour) = 0;
  virtual void FrameRect(const ReportRect& box) = 0;
  // Where the text goes when it is laid out from the box's top left corner
  // in the current font: as wide as its widest line and as high as its
  // lines (an empty text is one empty line). With kTextWordWrap the lines
  // break within the box's width; a word wider than that stands alone.
  virtual ReportRect MeasureTextBox(const ReportRect& box, const CString& text, int flags) const = 0;
  // Draws the text in the box from its top, as MeasureTextBox lays it out.
  virtual void DrawTextBox(const ReportRect& box, const CString& text, int flags) = 0;
};
