// The rules of the list's in-place editors and of the completing combo box,
// apart from their widgets: which texts an integer or decimal cell accepts,
// where an editor sits over its cell, and how typed text completes from a
// list's entries.
#pragma once

#include <optional>
#include <vector>

#include "cstring.h"

// What an in-place edit box accepts: any text, an integer or a decimal
// number (the column types 3 and 4).
enum InPlaceMode : int { kModeText = 0, kModeInteger = 1, kModeDecimal = 2 };
int InPlaceModeFor(int columnType);
// Whether a number cell can hold the text: the whole text reads as a base-10
// integer (or as a decimal number in the C locale) without a range error.
// An empty text reads; "-", "." and "1e" do not.
bool InPlaceTextReads(const CString& text, int mode);

// A box on the list's client area.
struct CellBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellBox&) const = default;
};

// The in-place edit box over a cell whose left edge, width and row are
// given: 4 pixels in from the left, 3 short of the right, at most to the
// client area's right edge. None for a column narrower than 5 pixels.
std::optional<CellBox> InPlaceEditBox(int cellLeft, int columnWidth, int rowTop, int rowBottom, int clientRight);
// The choice list: a pixel wider on both sides (20 more to the left when it
// has more than five entries), with room for five rows below for its list.
// None for a column narrower than 10 pixels.
std::optional<CellBox> InPlaceListBox(int cellLeft, int columnWidth, int rowTop, int rowBottom, int rowHeight,
                                      int choices, int clientRight);
// How wide an edit box grows after a character: to its text's width plus 5
// pixels, never narrower than it was, never past the client area.
int WidenedEditWidth(int currentWidth, int textWidth, int left, int clientRight);

// The edit box's state: the text and selection last accepted, Escape and Tab.
class CInPlaceEditModel {
 public:
  struct Selection {
    int start = 0;
    int end = 0;
    bool operator==(const Selection&) const = default;
  };

  CInPlaceEditModel(int row, int column, const CString& initial, int mode);

  int Row() const { return m_row; }
  int Column() const { return m_column; }
  int Mode() const { return m_mode; }
  // Before a character is processed: what to come back to.
  void Remember(const CString& text, Selection selection);
  // After it: true when the new text reads and is kept (it is then what is
  // remembered); false when the remembered text and selection come back.
  bool Accept(const CString& text, Selection selection);
  const CString& RememberedText() const { return m_text; }
  Selection RememberedSelection() const { return m_selection; }

  void Escape() { m_cancelled = true; }
  void Tab() { m_tab = true; }
  bool Cancelled() const { return m_cancelled; }
  bool LeftWithTab() const { return m_tab; }
  // What the end notification carries: the text, or none after Escape.
  std::optional<CString> EndText(const CString& current) const;

 private:
  int m_row;
  int m_column;
  int m_mode;
  CString m_text;
  Selection m_selection;
  bool m_cancelled = false;
  bool m_tab = false;
};

// The completing combo box: typed text completes to the first entry that
// begins with it (not case-sensitive), the completed part selected so that
// typing on replaces it. Delete and Backspace turn completion off until
// the next other key.
class CComboCompletion {
 public:
  struct Edit {
    CString text;
    int selStart = 0;
    int selEnd = 0;
    int entry = -1;  // the entry chosen, -1 for none
    bool operator==(const Edit&) const = default;
  };

  void KeyPressed(bool deleteOrBackspace) { m_complete = !deleteOrBackspace; }
  bool Completing() const { return m_complete; }
  // The edit part now holds typed with that selection; what it is to show
  // (none while completion is off).
  std::optional<Edit> EditChanged(const std::vector<CString>& entries, const CString& typed, int selStart,
                                  int selEnd) const;

 private:
  bool m_complete = true;
};
