/*
 * Works out, without any widget, what the in-place editors and the completing combo box should do.
 * The free functions compute from their arguments alone, while the two classes keep the little
 * state that spans keystrokes. An editor remembers its text, offers the changed one to Accept and
 * goes back to the remembered text on refusal; EndText then settles what is reported.
 */
#include "editrules.h"

#include <algorithm>

#include "mylistmodel.h"
#include "numparse.h"

int InPlaceModeFor(int columnType) {
  return columnType == kEditInteger ? kModeInteger : columnType == kEditDecimal ? kModeDecimal : kModeText;
}

bool InPlaceTextReads(const CString& text, int mode) {
  if (mode == kModeText || text.IsEmpty()) return true;
  return mode == kModeInteger ? numparse::ReadsWholeLong(text.c_str()) : numparse::ReadsWholeDouble(text.c_str());
}

// A cell at 100 that is 80 wide gives a box from 104 to 181, cut off at clientRight if that is
// less.
std::optional<CellBox> InPlaceEditBox(int cellLeft, int columnWidth, int rowTop, int rowBottom, int clientRight) {
  if (columnWidth < 5) return std::nullopt;
  CellBox b;
  b.left = cellLeft + 4;
  b.right = std::min(b.left + columnWidth - 3, clientRight);
  b.top = rowTop;
  b.bottom = rowBottom;
  return b;
}

std::optional<CellBox> InPlaceListBox(int cellLeft, int columnWidth, int rowTop, int rowBottom, int rowHeight,
                                      int choices, int clientRight) {
  if (columnWidth < 10) return std::nullopt;
  CellBox b;
  // For a cell at 100, six choices put the left edge at 79, five put it at 99.
  b.left = cellLeft - (choices > 5 ? 21 : 1);
  b.right = std::min(cellLeft + columnWidth + 1, clientRight);
  b.top = rowTop;
  b.bottom = rowBottom + 5 * rowHeight;
  return b;
}

int WidenedEditWidth(int currentWidth, int textWidth, int left, int clientRight) {
  // A box 60 wide with text of 90 and room for 80 grows to 80.
  return std::max(currentWidth, std::min(textWidth + 5, clientRight - left));
}

// ---- CInPlaceEditModel ------------------------------------------------------------

CInPlaceEditModel::CInPlaceEditModel(int row, int column, const CString& initial, int mode)
    : m_row(row), m_column(column), m_mode(mode), m_text(initial), m_selection{0, initial.GetLength()} {}

void CInPlaceEditModel::Remember(const CString& text, Selection selection) {
  m_text = text;
  m_selection = selection;
}

// A refusal changes nothing here, so the remembered pair is still the one to restore: in an
// integer cell "12" survives a typed "12a".
bool CInPlaceEditModel::Accept(const CString& text, Selection selection) {
  if (!InPlaceTextReads(text, m_mode)) return false;
  Remember(text, selection);
  return true;
}

std::optional<CString> CInPlaceEditModel::EndText(const CString& current) const {
  if (m_cancelled) return std::nullopt;
  return current;
}

// ---- CComboCompletion -------------------------------------------------------------

std::optional<CComboCompletion::Edit> CComboCompletion::EditChanged(const std::vector<CString>& entries,
                                                                    const CString& typed, int selStart,
                                                                    int selEnd) const {
  if (!m_complete) return std::nullopt;
  Edit e;
  e.selStart = selStart;
  e.selEnd = selEnd;
  const int length = typed.GetLength();
  CString upper = typed;
  upper.MakeUpper();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Works on a copy, so the entries keep their case. An entry shorter than the typed text stays
    // shorter and can't match.
    CString entry = entries[i].Left(length);
    if (entry.MakeUpper() == upper) {
      e.entry = static_cast<int>(i);
      break;
    }
  }
  e.text = e.entry >= 0 ? entries[static_cast<size_t>(e.entry)] : typed;
  // With the caret at the end, "so" matched to "Soup" selects 2 to 4. With no match the text ends
  // at length, which leaves just a caret. A caret further left keeps the given selection.
  if (selEnd >= length || selStart < 0) {
    e.selStart = length;
    e.selEnd = e.text.GetLength();
  }
  return e;
}
