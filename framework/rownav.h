// The line-list view's scrolling and selection, apart from any window: the
// first row shown, the selected row and the scroll-bar position, moved the way
// the view's keys and scroll bar move them. The view asks it what to repaint.
#pragma once

#include <vector>

class CRowNavigator {
 public:
  // The rows a step changed: each needs its band repainted; a scroll needs
  // the whole rows area.
  struct Changes {
    std::vector<int> rows;
    bool scrolled = false;
  };

  void SetLineCount(int lines);
  // Rows that fit in the window (the view computes them from its geometry).
  void SetVisibleRows(int rows);

  int LineCount() const { return m_lines; }
  int VisibleRows() const { return m_visible; }
  int FirstRow() const { return m_first; }
  int SelectedRow() const { return m_selected; }
  int ScrollPos() const { return m_scrollPos; }
  bool IsVisible(int row) const { return row >= m_first && row < m_first + m_visible; }
  // The scroll bar is shown only while some lines do not fit.
  bool ScrollBarShown() const { return m_visible < m_lines; }
  // Forgets the selection (a new row list).
  void ClearSelection() { m_selected = -1; }

  // The scroll bar: a position set by a button or the thumb, taken at the end
  // of the step as the new first row, held within 0 and lines - visible.
  void SetScrollPos(int pos);
  void EndScroll();
  // A thumb move ended at the position.
  void ScrollTo(int pos) {
    SetScrollPos(pos);
    EndScroll();
  }

  void SelectRow(int row);
  void GoToRow(int row);
  void PageUp();
  void PageDown();
  void LineUp();
  void LineDown();

  // What the steps since the last call changed.
  Changes TakeChanges();

 private:
  void Touch(int row);
  int MaxFirst() const;

  int m_lines = 0;
  int m_fit = 0;      // rows the window has room for
  int m_visible = 0;  // of those, rows the document fills
  int m_first = 0;
  int m_selected = -1;
  int m_scrollPos = 0;
  Changes m_changes;
};
