/*
 * Moves the print setup between stored values and the texts of the dialog's fields, and matches a
 * font face to the list on offer. InitialFields writes the numbers out and Accept reads them back.
 * Accept checks all four margins before it stores anything, so a refused entry leaves the model as
 * it was.
 */
#include "printsetup.h"

#include <cmath>

#include "msgbox.h"
#include "numparse.h"

std::vector<CString> PrintableFaces(const std::vector<FontFaceInfo>& faces) {
  std::vector<CString> out;
  for (const FontFaceInfo& f : faces)
    if (f.scalable && !f.symbol) out.push_back(f.name);
  return out;
}

const std::vector<int>& CListPrintSetupModel::Sizes() {
  static const std::vector<int> sizes{6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22};
  return sizes;
}

int CListPrintSetupModel::FacePrefixIndex(const std::vector<CString>& faces, const CString& face) {
  CString want = face;
  want.MakeUpper();
  // Upper-cased copies are compared and the list's order decides: arial picks Arial Black when
  // that stands before Arial.
  for (size_t i = 0; i < faces.size(); ++i) {
    CString start = faces[i].Left(want.GetLength());
    if (start.MakeUpper() == want) return static_cast<int>(i);
  }
  return -1;
}

int CListPrintSetupModel::FaceIndex(const std::vector<CString>& faces, const CString& face) {
  if (faces.empty()) return -1;
  const int at = FacePrefixIndex(faces, face);
  return at >= 0 ? at : 0;
}

int CListPrintSetupModel::SizeOfText(const CString& text) { return static_cast<int>(numparse::ToLong(text.c_str())); }

int CListPrintSetupModel::PreviewPixels(int size, int pixelsPerInch) {
  if (size <= 0) return 0;
  // A point is 1/72 inch: size 10 at 96 pixels per inch is 13.33, so 13.
  return static_cast<int>(std::lround(static_cast<double>(size) * pixelsPerInch / 72.0));
}

CListPrintSetupModel::Fields CListPrintSetupModel::InitialFields() const {
  Fields f;
  for (size_t i = 0; i < 3; ++i) {
    f.faces[i] = fonts[i].face;
    f.sizes[i] = CString::Formatted("%d", fonts[i].size);
  }
  for (size_t i = 0; i < 4; ++i) f.margins[i] = CString::Formatted("%d", margins[i]);
  f.pageFormat = pageFormat;
  f.footerText = footerText;
  return f;
}

int CListPrintSetupModel::Accept(const Fields& fields) {
  std::array<int, 4> taken{};
  for (size_t i = 0; i < 4; ++i) {
    CString text = fields.margins[i];
    text.Trim();
    // Tested first because ToLong alone would take a text that merely starts with a number.
    if (!numparse::ReadsWholeLong(text.c_str())) {
      msgbox::Show("Please enter an integer.", msgbox::Buttons::Ok, msgbox::Icon::Warning);
      return static_cast<int>(i);
    }
    const long v = numparse::ToLong(text.c_str());
    if (v < kMinMargin || v > kMaxMargin) {
      msgbox::Show(CString::Formatted("Please enter an integer between %d and %d.", kMinMargin, kMaxMargin),
                   msgbox::Buttons::Ok, msgbox::Icon::Warning);
      // Margins of 10, 10, 301 and 10 stop here with 2, the index kRight.
      return static_cast<int>(i);
    }
    taken[i] = static_cast<int>(v);
  }
  margins = taken;
  // Sizes raise no message: a text without a number is stored as 0.
  for (size_t i = 0; i < 3; ++i) fonts[i] = {fields.faces[i], SizeOfText(fields.sizes[i])};
  pageFormat = fields.pageFormat;
  footerText = fields.footerText;
  return -1;
}
