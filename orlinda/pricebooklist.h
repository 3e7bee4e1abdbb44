// The price book's list as a model, free of any window: its entries kept in
// the list's order, the selection, the columns of the display-8 layout
// ("Price Book Main Display") and where each text of a row is drawn. The
// list view's delegate draws what RowCells says.
//
// A row has as many display lines as its layout: one, plus one per line
// break. Its columns run from the left on each line, each as wide as its
// width in average characters and 5 pixels apart, and never into the price
// area at the right, where the price columns stand on the first line, each
// 7 average characters wide and right-aligned.
#pragma once

#include <memory>
#include <vector>

#include "pricebookentry.h"
#include "valuehelpers.h"

namespace pricebook {

class CPriceBookListBox {
 public:
  // The layout of display 8 for the cost level: the columns of the fields
  // the level may see, in sequence order, each preceded by a line break
  // where its new-line flag is set. The row height is measured afresh.
  void LoadLayout(int costLevel);
  // The same from a column list of that form (for tests and previews).
  void SetColumnList(std::vector<CDataColumn> columns);
  const std::vector<CDataColumn>& Columns() const { return m_columns; }
  int LinesPerRow() const { return m_lines; }

  void SetPriceColumnCount(int count);
  int PriceColumnCount() const { return m_priceColumns; }

  // The height of every row: the font's height times the lines per row,
  // measured on the first call after the layout changed.
  int RowHeight(int fontHeight);

  // Entries. AddEntry places an entry after every entry that does not sort
  // after it and answers its index.
  void ResetContent();
  int AddEntry(PriceBookEntry entry);
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  const PriceBookEntry& GetEntry(int index) const { return *m_entries.at(static_cast<size_t>(index)); }

  // The selected entry, -1 for none; SetCurSel out of range selects none.
  int GetCurSel() const { return m_selected; }
  void SetCurSel(int index);
  const PriceBookEntry* Selected() const { return m_selected >= 0 ? &GetEntry(m_selected) : nullptr; }

  // One text of a row: where it goes and which position it shows.
  struct Cell {
    int x = 0;
    int line = 0;   // display line of the row, from 0
    int width = 0;  // pixels; at least 1
    int position = -1;
    unsigned alignment = 0;  // 6 centred, 2 right, else left
    CString label;           // the layout's label, or the price column's title
  };
  // The cells of every row at that client width and average character
  // width: the layout's columns that show a position and have room, then
  // the price columns.
  std::vector<Cell> RowCells(int clientWidth, int charWidth) const;
  // The client width at which every column has its full width.
  int FullWidth(int charWidth) const;
  // Where the price area begins.
  int PriceAreaLeft(int clientWidth, int charWidth) const;
  // The left edge of a text of that width in its cell: centred or
  // right-aligned when it fits, else at the cell's left.
  static int TextLeft(const Cell& cell, int textWidth);

  // The titles of the price columns over their cells.
  void SetPriceColumnTitles(std::vector<CString> titles) { m_priceTitles = std::move(titles); }

 private:
  std::vector<CDataColumn> m_columns;
  int m_lines = 1;
  int m_rowHeight = 0;
  int m_priceColumns = 1;
  std::vector<CString> m_priceTitles;
  std::vector<std::unique_ptr<PriceBookEntry>> m_entries;
  int m_selected = -1;
};

}  // namespace pricebook
