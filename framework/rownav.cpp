/*
 * Keeps the first row, the selection and the scroll position consistent as the list moves. Key
 * moves scroll through ScrollTo, which limits the first row to MaxFirst, and select through
 * SelectRow, which notes the old and the new row. The changes pile up until TakeChanges hands them
 * over.
 */
#include "rownav.h"

#include <algorithm>

void CRowNavigator::SetLineCount(int lines) {
  m_lines = std::max(0, lines);
  if (m_selected >= m_lines) m_selected = -1;
  // The visible count depends on the line count: with room for 10 rows, 4 lines show 4 and 20
  // lines show 10. That is why m_fit is kept apart from m_visible.
  SetVisibleRows(m_fit);
}

void CRowNavigator::SetVisibleRows(int rows) {
  // Never more rows than the document has.
  m_fit = std::max(0, rows);
  m_visible = std::min(m_fit, m_lines);
  if (!ScrollBarShown()) {
    if (m_first != 0) m_changes.scrolled = true;
    m_first = 0;
  } else if (m_first > MaxFirst()) {
    m_first = MaxFirst();
    m_changes.scrolled = true;
  }
  m_scrollPos = m_first;
}

int CRowNavigator::MaxFirst() const { return std::max(0, m_lines - m_visible); }

void CRowNavigator::SetScrollPos(int pos) {
  // The bar's own range is 0 to the line count.
  m_scrollPos = std::clamp(pos, 0, m_lines);
}

void CRowNavigator::EndScroll() {
  int first = std::clamp(m_scrollPos, 0, MaxFirst());
  if (first != m_first) {
    m_first = first;
    m_changes.scrolled = true;
  }
  m_scrollPos = m_first;
}

void CRowNavigator::Touch(int row) {
  if (row >= 0) m_changes.rows.push_back(row);
}

void CRowNavigator::SelectRow(int row) {
  // A negative row is ignored, so this can't clear the selection. There is no upper check: the
  // caller must pass a row below the line count.
  if (row < 0 || row == m_selected) return;
  Touch(m_selected);
  Touch(row);
  m_selected = row;
  // Only the bar's position follows the selection; m_first stays, and ScrollTo sets its own
  // position before EndScroll reads it.
  if (IsVisible(row)) m_scrollPos = row;
}

void CRowNavigator::GoToRow(int row) {
  // Scrolling comes first so that SelectRow finds the row visible and moves the bar to it.
  if (!IsVisible(row)) ScrollTo(row);
  SelectRow(row);
}

void CRowNavigator::PageDown() {
  ScrollTo(m_first + m_visible);
  // A selection still in view is kept. With 20 lines, 8 visible and the first row at 8, the page
  // asks for 16 but stops at 12, so row 14 stays selected.
  if (!IsVisible(m_selected)) SelectRow(m_first);
}

void CRowNavigator::PageUp() {
  ScrollTo(m_first - m_visible);
  if (!IsVisible(m_selected)) SelectRow(m_first);
}

void CRowNavigator::LineDown() {
  if (m_lines == 0) return;  // nothing to select
  if (m_selected < 0) {
    SelectRow(m_first);
    return;
  }
  if (m_selected >= m_lines - 1) {  // the list wraps to the top
    ScrollTo(0);
    SelectRow(0);
    return;
  }
  int next = m_selected + 1;
  while (next >= m_first + m_visible) {
    int before = m_first;
    ScrollTo(m_first + m_visible);
    if (m_first == before) break;  // no rows fit: nothing more to scroll
  }
  SelectRow(next);
}

void CRowNavigator::LineUp() {
  if (m_lines == 0) return;
  if (m_selected < 0) {
    SelectRow(m_first);
    return;
  }
  if (m_selected == 0) {  // the list wraps to the end
    ScrollTo(m_lines - 1);
    // With 20 lines and 8 visible the scroll stops at 12, and 12 + 8 - 1 selects row 19. The inner
    // maximum covers a window with room for no row.
    SelectRow(std::min(m_first + std::max(m_visible, 1) - 1, m_lines - 1));
    return;
  }
  int prev = std::min(m_selected, m_lines) - 1;
  while (prev < m_first) {
    int before = m_first;
    ScrollTo(m_first - m_visible);
    if (m_first == before) break;
  }
  SelectRow(prev);
}

CRowNavigator::Changes CRowNavigator::TakeChanges() {
  Changes c = std::move(m_changes);
  // Moving empties the vector but not the scrolled flag, which would otherwise be reported again.
  m_changes = {};
  return c;
}
