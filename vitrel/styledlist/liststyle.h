// The styles of a list in report view, free of any window: every cell,
// every row and every column can carry its own font attributes and
// colours, with a separate style for the selected state. The records are
// kept item by item beside the list's rows, and a cell's style is resolved
// from its cell, row and column records and the list's own colours.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A colour as 0xRRGGBB.
using ListColour = uint32_t;
constexpr ListColour ListRgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         static_cast<uint32_t>(b & 0xFF);
}

// A logical-font description: what a font is made from.
struct ListFontDesc {
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t Escapement = 0;
  int32_t Orientation = 0;
  int32_t Weight = 400;  // 400 normal, 700 bold
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  uint8_t CharSet = 0;
  uint8_t OutPrecision = 0;
  uint8_t ClipPrecision = 0;
  uint8_t Quality = 0;
  uint8_t PitchAndFamily = 0;
  std::string FaceName;
  bool operator==(const ListFontDesc&) const = default;
};

enum ListStyleFlag : uint32_t {
  kListBold = 1,
  kListItalic = 2,
  kListUnderline = 4,
  kListStrikeOut = 8,
  kListTextColour = 16,
  kListBackColour = 32,
  kListNoColumnStyle = 64,  // the column's style does not apply
  kListNoRowStyle = 128,    // the row's style does not apply
  kListFontFlags = kListBold | kListItalic | kListUnderline | kListStrikeOut,
};

// One style record: of an item (its first column, with the item's data, its
// other cells and its row style), of a further cell, of a row, of a column,
// or of the selected state of any of these. A record owns what hangs off it.
struct ListStyle {
  uintptr_t Data = 0;    // the caller's item data (item records only)
  bool HasData = false;  // the caller gave item data
  uint32_t Flags = 0;
  bool HasFontStyle = false;                         // any of the font flags is set
  ListColour TextColour = 0;                         // used with kListTextColour
  ListColour BackColour = 0;                         // used with kListBackColour
  std::vector<std::unique_ptr<ListStyle>> SubItems;  // item records: one per column after the first
  std::unique_ptr<ListStyle> RowStyle;               // item records: the whole row's style, or null
  std::unique_ptr<ListStyle> Selected;               // the style while the row is selected, or null

  // Sets the flags, keeping HasFontStyle true to them; a font made from the
  // old flags is made again on next use.
  void SetFlags(uint32_t flags);
  void SetTextColour(ListColour c);
  void SetBackColour(ListColour c);
  // The selected-state record, made empty on first use.
  ListStyle& SelectedStyle();

  // Fonts made from this record (its own, and for cells the merged one),
  // kept until what they were made from changes.
  std::optional<ListFontDesc> OwnFont;
  struct Merged {
    std::optional<ListFontDesc> Column, Row, Cell;
    ListFontDesc Font;
  };
  std::optional<Merged> MergedFont;
};

// The colours a cell starts from.
struct ListColours {
  ListColour Text = 0;
  ListColour Back = ListRgb(255, 255, 255);
  ListColour SelectedText = ListRgb(255, 255, 255);
  ListColour SelectedBack = ListRgb(0, 0, 128);
};

// How one cell is drawn: its colours, and its font (none: the list's own).
struct ListCellStyle {
  ListColour Text = 0;
  ListColour Back = 0;
  std::optional<ListFontDesc> Font;
  bool operator==(const ListCellStyle&) const = default;
};

// Resolves a cell from its records (any may be null). With `selected` the
// records' selected styles give the colours, and also the fonts where they
// carry font attributes. The cell wins over the row and the row over the
// column; a cell with kListNoRowStyle or kListNoColumnStyle shuts them out,
// a row with kListNoColumnStyle shuts out the column, and a column with
// kListNoRowStyle shuts out the row. Fonts made on the way are kept in the
// records.
ListCellStyle ResolveCellStyle(ListStyle* cell, ListStyle* row, ListStyle* column, bool selected,
                               const ListColours& colours, const ListFontDesc& base);

// The records of a whole list, kept in step with its rows and columns.
class CListStyles {
 public:
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  int ColumnCount() const { return static_cast<int>(m_columns.size()); }

  // A new item record at `item` (0 to ItemCount), with one empty cell record
  // for every column after the first; answers its index.
  int InsertItem(int item, bool hasData, uintptr_t data);
  // A new column at `column` (0 to ColumnCount) without a style; every item
  // gets an empty cell record at position column - 1 (0 for column 0).
  int InsertColumn(int column);
  void DeleteItem(int item);
  void DeleteAllItems();
  // Puts the item records in a new order: item i becomes the one that was
  // order[i]. False, and nothing moved, unless order is a permutation of
  // the items.
  bool Reorder(const std::vector<int>& order);

  // The caller's data of an item: 0 when none was given.
  uintptr_t GetItemData(int item) const;
  // Stores the data only when the item was given data at its insert.
  bool SetItemData(int item, uintptr_t data);

  // The item's record (its first cell), a cell's record, or null.
  ListStyle* Item(int item);
  ListStyle* Cell(int item, int column);
  // The row and column styles, made empty on first use (null for an index
  // out of range); ColumnRecord answers null until a column style is made.
  ListStyle* RowStyle(int item);
  ListStyle* ColumnStyle(int column);
  ListStyle* ColumnRecord(int column);

  ListCellStyle Resolve(int item, int column, bool selected, const ListColours& colours, const ListFontDesc& base);

 private:
  std::vector<std::unique_ptr<ListStyle>> m_items;
  std::vector<std::unique_ptr<ListStyle>> m_columns;  // null until a column style is set
};
