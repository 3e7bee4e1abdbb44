// A small line-list view over a document of N plain rows, for the widget
// tests and the benchmark: one text per column, the quantity column first.
#pragma once

#include <QPainter>
#include <vector>

#include "genview.h"
#include "myedit.h"

// The quantities vector is the whole document: its size is the line count, and items, units and
// prices are not kept.
class CTestDoc : public CGenDoc {
 public:
  // The parentheses matter: braces would make a vector of the two values lines and 0.
  explicit CTestDoc(int lines) : quantities(lines, 0) {}
  int GetLineCount() override { return static_cast<int>(quantities.size()); }
  CString GetCustomerNumber() override { return "000123"; }
  CString GetChainCode() override { return "CH01"; }
  bool IsOrderOpen() override { return open; }
  bool IsOrderEditable() override { return editable; }
  int AddItemWithUnit(const CString&, const CString&, int q, int) override {
    quantities.push_back(q);
    return GetLineCount() - 1;
  }
  // The checked access throws for a row outside the document instead of writing past the vector.
  void SetLineQuantity(int row, int q) override { quantities.at(row) = q; }
  void SetLinePrice(int, float, float, float, float, const CString&, bool) override {}
  int OpenByNumber(int) override { return 0; }
  int ShowHistoricalOrder(int) override { return 0; }
  void CloseCurrent() override { ++closes; }

  std::vector<int> quantities;
  bool open = true;
  bool editable = true;
  int closes = 0;
};

// Keeps its own typed pointer to the document, which it does not own, so the document must outlive
// the view.
class CTestView : public CGenView {
 public:
  CTestView(CTestDoc* doc, std::vector<CDataColumn> layout) : CGenView(doc), m_doc(doc), m_layout(std::move(layout)) {}
  using CGenView::ClearSelection;
  using CGenView::SetFirstRow;

  void LoadColumnLayout() override { MutableColumns() = m_layout; }
  int GetNonRowHeight() override { return 0; }
  void DrawCaptions(QPainter&) override {}
  void DrawTotalsBar(QPainter&, const QRect&) override {}
  // A closed or read-only order asks for no cells; otherwise there is one for each visible row.
  int GetEditRowCount() override { return m_doc->open && m_doc->editable ? VisibleRows() : 0; }
  // Reuses cells from the top and builds only the missing ones: with 4 cells and a count of 6,
  // four are bound to new rows and two are made. The rows from FirstRow() on must exist for the
  // whole count, since the quantities are read unchecked.
  int PlaceQuantityEdits(int count, int, int) override {
    // This may only shrink the vector; growing it would add null pointers, on which the loop below
    // would call SetRow.
    cells.resize(std::min<size_t>(cells.size(), count));
    while (static_cast<int>(cells.size()) > count) cells.pop_back();
    for (int i = 0; i < count; ++i) {
      int row = FirstRow() + i;
      QRect r(0, RowHeight() * i, MeanCharWidth() * 6, RowHeight());
      if (i < static_cast<int>(cells.size()))
        cells[i]->SetRow(row, m_doc->quantities[row], maximum);
      else
        cells.push_back(std::make_unique<CMyEdit>(this, r, row, m_doc->quantities[row], m_doc->editable, maximum));
    }
    SetQuantityCellCount(count);
    return count;
  }
  // Stores the quantity and also logs it, so a test can see which reports arrived and in what
  // order.
  void SetRowQuantity(int row, int q) override {
    m_doc->SetLineQuantity(row, q);
    reported.emplace_back(row, q);
  }
  void DrawRows(QPainter& p, const QRect& clip) override {
    ++drawCalls;
    for (int i = 0; i < VisibleRows(); ++i) {
      int row = FirstRow() + i;
      QRect band(0, GetCaptionHeight() + i * RowHeight(), GetLineWidth(), RowHeight());
      // Rows outside the clip are skipped, but drawCalls has already counted the call.
      if (!band.intersects(clip)) continue;
      int x = 0;
      for (const CDataColumn& c : Columns()) {
        if (c.m_ColumnId == kNewLineColumn) continue;
        int w = MeanCharWidth() * c.m_Width + 5;
        // The text names its own place: row 3 in the column with id 2 reads "3:2".
        p.drawText(QRect(x, band.top(), w, CharHeight()), Qt::AlignLeft,
                   QString("%1:%2").arg(row).arg(c.m_ColumnId));
        x += w;
      }
    }
  }

  std::vector<std::unique_ptr<CMyEdit>> cells;
  std::vector<std::pair<int, int>> reported;
  // Handed to the cells when they are placed, so a changed value reaches them at the next
  // placement.
  int maximum = 0;
  int drawCalls = 0;

 private:
  CTestDoc* m_doc;
  std::vector<CDataColumn> m_layout;
};

inline std::vector<CDataColumn> Layout(std::initializer_list<int> ids, int width = 8) {
  std::vector<CDataColumn> v;
  for (int id : ids) v.emplace_back(id, 0, width, CString("c"));
  return v;
}
