/*
 * Keeps the list's rows in order and works out where each text of a row stands, in pixels. The
 * layout and the number of price columns fix the cells; the entries play no part in them, so one
 * set of cells serves all rows. Entries are sorted as they are added, and the selection moves
 * along with its entry.
 */
#include "pricebooklist.h"

#include <algorithm>

#include "displaylayout.h"

namespace pricebook {

namespace {
constexpr int kGap = 5;         // pixels between two cells
constexpr int kFirstLeft = 2;   // the first line's first cell
constexpr int kPriceChars = 7;  // a price cell's width in characters
constexpr unsigned kRight = 2;
constexpr unsigned kCentred = 6;
}  // namespace

void CPriceBookListBox::LoadLayout(int costLevel) {
  SetColumnList(
      displaylayout::LoadColumnList(costLevel, displaylayout::kPriceBook, displaylayout::HiddenFieldBreaks::Drop));
}

void CPriceBookListBox::SetColumnList(std::vector<CDataColumn> columns) {
  m_columns = std::move(columns);
  m_lines = 1;
  for (const CDataColumn& c : m_columns)
    if (c.m_ColumnId == displaylayout::kLineBreakField) ++m_lines;
  m_rowHeight = 0;
}

void CPriceBookListBox::SetPriceColumnCount(int count) { m_priceColumns = std::clamp(count, 0, kMaxPriceColumns); }

int CPriceBookListBox::RowHeight(int fontHeight) {
  // 0 means unmeasured. Once set, the height is kept whatever font height is passed, until
  // SetColumnList clears it: 2 lines at 16 pixels stay 32.
  if (m_rowHeight == 0) m_rowHeight = std::max(1, fontHeight) * m_lines;
  return m_rowHeight;
}

void CPriceBookListBox::ResetContent() {
  m_entries.clear();
  m_selected = -1;
}

int CPriceBookListBox::AddEntry(PriceBookEntry entry) {
  auto e = std::make_unique<PriceBookEntry>(std::move(entry));
  // Equal entries keep the order they arrived in, since upper_bound answers the place after them.
  // The index is taken before the insert, which makes `at` invalid.
  const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), e,
                                   [](const auto& a, const auto& b) { return CompareEntries(*a, *b) < 0; });
  const int index = static_cast<int>(at - m_entries.begin());
  m_entries.insert(at, std::move(e));
  // Keeps the same entry selected: with 3 selected, an insert at 3 makes it 4 and one at 4 leaves
  // it.
  if (m_selected >= index) ++m_selected;
  return index;
}

void CPriceBookListBox::SetCurSel(int index) { m_selected = index >= 0 && index < GetCount() ? index : -1; }

int CPriceBookListBox::PriceAreaLeft(int clientWidth, int charWidth) const {
  // With 800 pixels, 8 per character and 2 price columns: 800 - 2 * (56 + 5) = 678.
  return clientWidth - m_priceColumns * (kPriceChars * charWidth + kGap);
}

int CPriceBookListBox::FullWidth(int charWidth) const {
  int widest = 0;
  int x = kFirstLeft;
  for (const CDataColumn& c : m_columns) {
    if (c.m_ColumnId == displaylayout::kLineBreakField) {
      x = 0;
      continue;
    }
    x += std::max(0, c.m_Width) * charWidth + kGap;
    widest = std::max(widest, x);
  }
  return widest + m_priceColumns * (kPriceChars * charWidth + kGap);
}

std::vector<CPriceBookListBox::Cell> CPriceBookListBox::RowCells(int clientWidth, int charWidth) const {
  std::vector<Cell> cells;
  const int priceLeft = PriceAreaLeft(clientWidth, charWidth);
  int x = kFirstLeft;
  int line = 0;
  for (const CDataColumn& c : m_columns) {
    if (c.m_ColumnId == displaylayout::kLineBreakField) {
      x = 0;
      ++line;
      continue;
    }
    const int width = std::max(0, c.m_Width) * charWidth;
    const int position = PositionOfField(c.m_ColumnId);
    // A column that reaches into the price area is cut: at x 620 with a width of 80 and prices
    // from 678 it gets 58 pixels.
    const int room = std::min(width, priceLeft - x);
    if (position >= 0 && room > 0) cells.push_back(Cell{x, line, room, position, c.m_Format, c.m_Caption});
    // x moves on even when no cell was made, so the later columns keep their places.
    x += width + kGap;
  }
  for (int i = 0; i < m_priceColumns; ++i) {
    const CString title = static_cast<size_t>(i) < m_priceTitles.size() ? m_priceTitles[static_cast<size_t>(i)] : "";
    cells.push_back(Cell{priceLeft + i * (kPriceChars * charWidth + kGap), 0, std::max(1, kPriceChars * charWidth),
                         kFirstPricePosition + i, kRight, title});
  }
  return cells;
}

int CPriceBookListBox::TextLeft(const Cell& cell, int textWidth) {
  // Text that is too wide starts at the left edge, so its beginning shows. A 40 pixel text in a 56
  // pixel cell at 100 starts at 116 right-aligned and 108 centred.
  if (textWidth > cell.width) return cell.x;
  if (cell.alignment == kCentred) return cell.x + (cell.width - textWidth) / 2;
  if (cell.alignment == kRight) return cell.x + cell.width - textWidth;
  return cell.x;
}

}  // namespace pricebook
