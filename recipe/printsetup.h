// The rules of the list print setup (CListPrintSetup with its two pages,
// "Headers and Fonts" and "Margins") and of its font lists, apart from the
// widgets: the choices it offers, how it reads them back, and the margins'
// range.
#pragma once

#include <array>
#include <vector>

#include "cstring.h"

// A font of the printout: a face and a size in points.
struct PrintFontChoice {
  CString face;
  int size = 0;
  bool operator==(const PrintFontChoice&) const = default;
};

// A face the system offers, as the font list needs to know it.
struct FontFaceInfo {
  CString name;
  bool scalable = false;  // an outline font
  bool symbol = false;    // a symbol character set
};
// The faces a font list shows: scalable ones without a symbol set, in the
// order given.
std::vector<CString> PrintableFaces(const std::vector<FontFaceInfo>& faces);

class CListPrintSetupModel {
 public:
  enum FontIndex { kHeaderFont = 0, kFooterFont = 1, kContentFont = 2 };
  enum MarginIndex { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
  static constexpr int kMinMargin = 0;
  static constexpr int kMaxMargin = 300;

  // The sizes each size box lists, once each.
  static const std::vector<int>& Sizes();
  // The entry a font list selects for a face: the first that begins with
  // the face's name (in any case), else the first; -1 for an empty list.
  static int FaceIndex(const std::vector<CString>& faces, const CString& face);
  // The first entry that begins with the face's name, or -1.
  static int FacePrefixIndex(const std::vector<CString>& faces, const CString& face);
  // The size in a size box's text: the number it starts with, 0 when none.
  static int SizeOfText(const CString& text);
  // The pixel height of a preview font of that size on a screen of that
  // many pixels per inch (rounded as a multiply-divide rounds); 0 for a
  // size of 0 or less, which previews in the default size.
  static int PreviewPixels(int size, int pixelsPerInch);

  std::array<PrintFontChoice, 3> fonts;  // header (title), footer, content
  std::array<int, 4> margins{10, 10, 10, 10};
  CString headerText;  // shown read-only: the customer text
  CString pageFormat;
  CString footerText;

  // The page's fields as the user left them: faces and size texts of the
  // three fonts, and the four margin texts.
  struct Fields {
    std::array<CString, 3> faces;
    std::array<CString, 3> sizes;
    std::array<CString, 4> margins;
    CString pageFormat;
    CString footerText;
  };
  Fields InitialFields() const;
  // "Print ...": takes the fields back when every margin is an integer of
  // 0 to 300; otherwise says so (the range message) and answers the margin
  // to go back to, the dialog staying open. -1 when it was taken.
  int Accept(const Fields& fields);
};
