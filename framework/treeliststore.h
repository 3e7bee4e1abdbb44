// The item store of the tree-list control: a tree of items with a text per
// column, addressed by small integer handles, with the columns, the extended
// style and the row rules the control draws by. It needs no window; the Qt
// control (CTreeListCtrl) shows it.
//
// Only what the suite uses is here: items with handles and parameters,
// columns with an auto-size last column, per-item and per-cell colours,
// sorting, children-first delete, expanding, the caret, the row height and
// the wheel rule. The label editor, drag images, insert marks, tool tips and
// check boxes of a general tree control have no user in the suite.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cstring.h"

using HTREEITEM = int;  // 0: none
using TLPARAM = intptr_t;

namespace treelist {
// The published values of the special insert positions.
constexpr HTREEITEM kRoot = -0x10000;
constexpr HTREEITEM kFirst = -0x0FFFF;
constexpr HTREEITEM kLast = -0x0FFFE;
constexpr HTREEITEM kSort = -0x0FFFD;

// Item state bits.
constexpr uint32_t kSelected = 0x02;
constexpr uint32_t kBold = 0x10;
constexpr uint32_t kExpanded = 0x20;
constexpr uint32_t kExpandedOnce = 0x40;

// Window styles the control honours.
constexpr uint32_t kHasButtons = 0x01;
constexpr uint32_t kHasLines = 0x02;
constexpr uint32_t kLinesAtRoot = 0x04;
constexpr uint32_t kSingleExpand = 0x400;
constexpr uint32_t kFullRowSelect = 0x1000;

// Own extended style bits.
constexpr uint32_t kExMultiSelect = 0x1000;
constexpr uint32_t kExNoHScroll = 0x2000;
constexpr uint32_t kExOddHeights = 0x4000;
constexpr uint32_t kExGridLines = 0x10000;
constexpr uint32_t kExAlternateRows = 0x20000;
constexpr uint32_t kExCellSelect = 0x40000;
constexpr uint32_t kExFullRowHighlight = 0x80000;

enum class Expand { Collapse = 1, Expand = 2, Toggle = 3 };
enum class Next { Root, Next, Previous, Parent, Child, FirstVisible, NextVisible,
                  PreviousVisible, Caret, LastVisible };
enum class Align { Left, Right, Center };

constexpr int kMaxColumns = 32;
constexpr uint32_t kNoColour = 0xFFFFFFFFu;
}  // namespace treelist

class CTreeListStore {
 public:
  struct Column {
    CString heading;
    int width = 0;
    treelist::Align align = treelist::Align::Left;
    bool autoSize = false;  // inserted without a width: fills the rest of the control
    int left = 0, right = 0;
  };

  CTreeListStore();

  // --- Items ---------------------------------------------------------------
  // Inserts under the parent (kRoot for a root item) after the given sibling,
  // or at kFirst, kLast, kSort (before the first sibling whose text is greater,
  // without regard to case). An insert-after item that is not a child of the
  // parent appends. Answers the new handle, 0 on failure.
  HTREEITEM InsertItem(const CString& text, HTREEITEM parent = treelist::kRoot,
                       HTREEITEM after = treelist::kLast, uint32_t state = 0, TLPARAM param = 0);
  // Deletes the item with its descendants, children first, telling the
  // delete observer of each; kRoot or 0 deletes every item.
  bool DeleteItem(HTREEITEM item);
  bool DeleteAllItems() { return DeleteItem(treelist::kRoot); }
  void SetDeleteObserver(std::function<void(HTREEITEM, TLPARAM)> observer) {
    m_onDelete = std::move(observer);
  }

  bool IsItem(HTREEITEM item) const;
  int GetCount() const { return m_count; }
  // Column 0 is the tree column; 1 and up the sub-items.
  bool SetItemText(HTREEITEM item, int column, const CString& text);
  CString GetItemText(HTREEITEM item, int column = 0) const;
  bool SetItemData(HTREEITEM item, TLPARAM param);
  TLPARAM GetItemData(HTREEITEM item) const;
  // The item's own state bits limited to the mask; 0 for no item.
  uint32_t GetItemState(HTREEITEM item, uint32_t mask) const;
  bool SetItemState(HTREEITEM item, uint32_t state, uint32_t mask);
  int GetLevel(HTREEITEM item) const;
  // The row's (column 0) or cell's own colours; kNoColour when not set.
  uint32_t GetTextColour(HTREEITEM item, int column) const;
  uint32_t SetTextColour(HTREEITEM item, int column, uint32_t colour);
  uint32_t GetBackColour(HTREEITEM item, int column) const;
  uint32_t SetBackColour(HTREEITEM item, int column, uint32_t colour);

  bool Expand(HTREEITEM item, treelist::Expand code);
  HTREEITEM GetNextItem(HTREEITEM item, treelist::Next code) const;
  std::vector<HTREEITEM> Children(HTREEITEM parent) const;  // kRoot: the root items
  // Every reachable item (all its ancestors expanded), in display order.
  const std::vector<HTREEITEM>& VisibleItems() const;
  int VisibleIndex(HTREEITEM item) const;  // -1 when not reachable

  bool SelectItem(HTREEITEM item);  // makes it the caret; 0 clears it
  HTREEITEM GetCaret() const { return m_caret; }

  // Orders the children by their texts without regard to case.
  bool SortChildren(HTREEITEM parent, bool recursive);
  bool SortChildren(HTREEITEM parent, const std::function<int(TLPARAM, TLPARAM)>& compare);

  // --- Columns -------------------------------------------------------------
  // A width below 0 makes an auto-size column. Answers the index or -1 (a
  // 33rd column is refused).
  int InsertColumn(int position, const CString& heading, treelist::Align align, int width);
  bool DeleteColumn(int column);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const Column* GetColumn(int column) const;
  bool SetColumnWidth(int column, int width);
  // The column edges for a control of that client width; the last column,
  // when it is an auto-size column, reaches the right edge.
  void Layout(int clientWidth);

  // --- Style and rows ------------------------------------------------------
  // Replaces the masked bits (mask 0: every bit); answers the previous style.
  uint32_t SetExtendedStyle(uint32_t mask, uint32_t style);
  uint32_t GetExtendedStyle() const { return m_exStyle; }
  // 1 to 256 (an odd height is lowered by 1 unless odd heights are allowed),
  // or -1 for the automatic height. Answers the previous height.
  int SetItemHeight(int height);
  // The height of a row for a font of that text height.
  int RowHeight(int textHeight) const;
  // Rows a wheel turn scrolls: 2 per 120 units, none with a modifier or a
  // button held. Partial turns are kept until they add up.
  int WheelRows(int delta, bool modifiers);

 private:
  struct Cell {
    CString text;
    uint32_t textColour = treelist::kNoColour;
    uint32_t backColour = treelist::kNoColour;
  };
  struct Item {
    bool used = false;
    TLPARAM param = 0;
    uint32_t state = 0;
    std::vector<Cell> cells;  // index = column
    HTREEITEM parent = 0, firstChild = 0, lastChild = 0, prev = 0, next = 0;
    int level = 0;
  };

  Item* Get(HTREEITEM h);
  const Item* Get(HTREEITEM h) const;
  HTREEITEM Allocate();
  Cell* CellOf(HTREEITEM h, int column, bool create);
  const Cell* CellOf(HTREEITEM h, int column) const;
  void Link(HTREEITEM h, HTREEITEM parent, HTREEITEM after);
  void Unlink(HTREEITEM h);
  void DeleteTree(HTREEITEM h);
  void Dirty() { m_visibleDirty = true; }
  bool Reachable(HTREEITEM h) const;
  HTREEITEM& FirstChildOf(HTREEITEM parent);
  HTREEITEM& LastChildOf(HTREEITEM parent);
  HTREEITEM FirstChild(HTREEITEM parent) const;

  std::vector<Item> m_items;  // index = handle; 0 unused
  int m_count = 0;
  HTREEITEM m_lastGiven = 0;
  HTREEITEM m_firstRoot = 0, m_lastRoot = 0;
  HTREEITEM m_caret = 0;
  std::vector<Column> m_columns;
  uint32_t m_exStyle = 0;
  int m_itemHeight = -1;
  int m_wheelRest = 0;
  std::function<void(HTREEITEM, TLPARAM)> m_onDelete;
  mutable std::vector<HTREEITEM> m_visible;
  mutable bool m_visibleDirty = true;
};
