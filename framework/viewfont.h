// The row font of the line-list views, as the profile's application-wide
// "Font" section stores it (the order view's font command writes it back).
#pragma once

#include "cstring.h"

struct ViewFontSpec {
  int height = -11;  // negative: the character height in pixels
  int weight = 700;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;
  int pitchAndFamily = 17;
  CString faceName = "Times New Roman";
};

// Reads section "Font"; a missing value keeps its default.
ViewFontSpec LoadViewFontSpec();
// Writes every value of the font to section "Font".
bool SaveViewFontSpec(const ViewFontSpec& spec);
