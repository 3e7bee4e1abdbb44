// A list in report view whose cells, rows and columns can each carry their
// own font attributes and colours (CListStyles), painted cell by cell by
// its item delegate. Rows keep the order they were inserted in until the
// owner puts them in another (ReorderItems); the list does not sort by
// itself. It holds no state outside its objects, so every library and
// program that links it has its own copy.
#pragma once

#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "cstring.h"
#include "liststyle.h"

class CListCtrlStyled;

// Paints each cell in the style its records resolve to. A selected row is
// painted in its resolved colours instead of the style's own highlight.
class CStyledListDelegate : public QStyledItemDelegate {
 public:
  explicit CStyledListDelegate(CListCtrlStyled* list);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  CListCtrlStyled* m_list;
};

class CListCtrlStyled : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CListCtrlStyled(QWidget* parent = nullptr);
  ~CListCtrlStyled() override;

  // Inserts a column (-1 when it cannot be); `alignment` is the text
  // alignment of its cells and heading, `width` -1 leaves the width as it is.
  int InsertColumn(int column, const CString& heading, Qt::Alignment alignment = Qt::AlignLeft, int width = -1);
  // Inserts an item at `item` (clamped to the list); with data, the item
  // keeps the caller's data. Answers the row.
  int InsertItem(int item, const CString& text);
  int InsertItem(int item, const CString& text, uintptr_t data);
  bool SetItemText(int item, int column, const CString& text);
  CString GetItemText(int item, int column) const;
  int GetItemCount() const { return topLevelItemCount(); }
  int GetColumnCount() const { return columnCount(); }

  // The caller's data of an item, 0 when it was inserted without.
  uintptr_t GetItemData(int item) const;
  // Stores the data only for an item inserted with data; else false.
  bool SetItemData(int item, uintptr_t data);
  bool DeleteItem(int item);
  void DeleteAllItems();

  // What SetItem sets (its mask) and the states it knows.
  enum : unsigned { kItemText = 1, kItemImage = 2, kItemParam = 4, kItemState = 8 };
  enum : unsigned { kStateFocused = 1, kStateSelected = 2 };
  // Sets what the mask names of an item (column 0) or a cell: its text, the
  // selected and focused states within stateMask, and the caller's data,
  // which goes to the item's style record (the view keeps its own item
  // data). Images are not shown. False for a cell that does not exist.
  bool SetItem(int item, int column, unsigned mask, const CString& text, int image, unsigned state, unsigned stateMask,
               uintptr_t data);

  // The row's style record (made on first use): its background colour, and
  // its style bits (kListBold ... kListBackColour), which decide whether the
  // colour is used. With redraw the row is painted again at once.
  void SetRowBackground(int item, ListColour colour, bool redraw = false);
  void SetRowStyle(int item, uint32_t style, bool redraw = false);
  // A cell's record (column 0 is the item itself): its text colour and
  // style bits.
  void SetSubItemTextColour(int item, int column, ListColour colour, bool redraw = false);
  void SetSubItemStyle(int item, int column, uint32_t style, bool redraw = false);

  // Puts the rows in a new order: row i becomes the row that was order[i],
  // with its texts, style records and selection. False, and nothing moved,
  // unless order is a permutation of the rows.
  bool ReorderItems(const std::vector<int>& order);

  // The style records, for a caller that styles its list.
  CListStyles& Styles() { return m_styles; }

  // How the cell is drawn now (what the delegate paints).
  ListCellStyle CellStyle(int item, int column, bool selected);
  // The list's colours: its palette's text and base, and the selection
  // colours taken at construction.
  ListColours Colours() const;
  // The base font, taken from the list when the first row is painted.
  const QFont& BaseFont();

  // A font description from a font, and a font from a description laid
  // over the base font.
  static ListFontDesc DescribeFont(const QFont& font);
  QFont MakeFont(const ListFontDesc& desc);

 private:
  void addColumnSlot(int column, const CString& heading, Qt::Alignment alignment, int width);
  void RedrawRow(int item);

  CListStyles m_styles;
  QColor m_selectedBack;
  QColor m_selectedText;
  std::optional<QFont> m_baseFont;
  ListFontDesc m_baseDesc;
};

QColor ToQColor(ListColour c);
