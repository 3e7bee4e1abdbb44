/*
 * Keeps a tree of items with one text and colour pair per column, without any drawing. Items live
 * in one vector and a handle is an index into it; parent, child and sibling links are handles too,
 * with 0 meaning none. Public calls check handles through Get, then Link and Unlink maintain the
 * sibling lists. Changes to the tree's shape or open branches mark the list of visible rows dirty,
 * and VisibleItems rebuilds it on the next request. The caret is the one item that SelectItem
 * marks selected.
 */
#include "treeliststore.h"

#include <algorithm>

using namespace treelist;

namespace {
// Text order without regard to case (Windows-1252 letter pairs).
int CompareNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b); }
}  // namespace

// Slot 0 is taken from the start and is not handed out, so 0 can mean no item.
CTreeListStore::CTreeListStore() : m_items(1) {}

// Turns a handle into its item, or null if it is out of range or its slot is free. The pointer is
// good until m_items grows, which happens in Allocate.
CTreeListStore::Item* CTreeListStore::Get(HTREEITEM h) {
  if (h <= 0 || h >= static_cast<int>(m_items.size()) || !m_items[h].used) return nullptr;
  return &m_items[h];
}
const CTreeListStore::Item* CTreeListStore::Get(HTREEITEM h) const {
  return const_cast<CTreeListStore*>(this)->Get(h);
}
bool CTreeListStore::IsItem(HTREEITEM item) const { return Get(item) != nullptr; }

// Finds a free slot but does not mark it used; InsertItem does that. One slot is reserved, so size
// - 1 can be filled: a store of size 1 grows to 1 + 0 + 64 = 65 and has handles 1 to 64. Searching
// onwards from the last handle delays the reuse of deleted ones.
HTREEITEM CTreeListStore::Allocate() {
  int size = static_cast<int>(m_items.size());
  if (m_count >= size - 1) {
    // Full: grow by half its size plus 64; the next handle is the first new one.
    m_items.resize(size + size / 2 + 64);
    size = static_cast<int>(m_items.size());
  }
  // The next free handle after the last one given out, wrapping to 1.
  for (int i = 1; i < size; ++i) {
    // With size 65 and 64 given last, i = 1 yields 64 % 64 + 1 = 1, the wrap past slot 0.
    int h = (m_lastGiven + i - 1) % (size - 1) + 1;
    if (!m_items[h].used) {
      m_lastGiven = h;
      return h;
    }
  }
  return 0;
}

// Top-level items have no parent slot, so their list ends are members. Returning a reference lets
// Link and Unlink write either kind alike.
HTREEITEM& CTreeListStore::FirstChildOf(HTREEITEM parent) {
  return parent == kRoot ? m_firstRoot : m_items[parent].firstChild;
}
HTREEITEM& CTreeListStore::LastChildOf(HTREEITEM parent) {
  return parent == kRoot ? m_lastRoot : m_items[parent].lastChild;
}
HTREEITEM CTreeListStore::FirstChild(HTREEITEM parent) const {
  if (parent == kRoot || parent == 0) return m_firstRoot;
  const Item* p = Get(parent);
  return p ? p->firstChild : 0;
}

// Expects an item that is in no sibling list and a parent that is kRoot or in use. It sets parent
// and level, picks the sibling to follow, then joins the neighbours.
void CTreeListStore::Link(HTREEITEM h, HTREEITEM parent, HTREEITEM after) {
  Item& it = m_items[h];
  it.parent = parent == kRoot ? 0 : parent;
  it.level = parent == kRoot ? 0 : m_items[parent].level + 1;
  HTREEITEM& first = FirstChildOf(parent);
  HTREEITEM& last = LastChildOf(parent);
  HTREEITEM prev = 0;  // insert after this sibling; 0 = at the front
  if (after == kFirst) {
    prev = 0;
  } else if (after == kSort) {
    prev = 0;
    // Stops before the first greater text, so an equal one goes after those already there: "b"
    // added to "a", "B", "c" lands between "B" and "c". This gives a sorted list only if the
    // siblings were sorted before.
    for (HTREEITEM s = first; s; s = m_items[s].next) {
      if (CompareNoCase(m_items[s].cells[0].text, it.cells[0].text) > 0) break;
      prev = s;
    }
  } else if (after != kLast && Get(after) && m_items[after].parent == it.parent) {
    prev = after;
  } else {
    prev = last;  // kLast, or an insert-after item that is not a child of the parent
  }
  HTREEITEM next = prev ? m_items[prev].next : first;
  it.prev = prev;
  it.next = next;
  // Without a neighbour on one side the item becomes that end of the parent's list.
  if (prev) m_items[prev].next = h; else first = h;
  if (next) m_items[next].prev = h; else last = h;
}

// Takes the item out of its sibling list but leaves its parent, level and children, so a sort can
// link it again with its branch intact.
void CTreeListStore::Unlink(HTREEITEM h) {
  Item& it = m_items[h];
  HTREEITEM parent = it.parent ? it.parent : kRoot;
  if (it.prev) m_items[it.prev].next = it.next; else FirstChildOf(parent) = it.next;
  if (it.next) m_items[it.next].prev = it.prev; else LastChildOf(parent) = it.prev;
  it.prev = it.next = 0;
}

HTREEITEM CTreeListStore::InsertItem(const CString& text, HTREEITEM parent, HTREEITEM after,
                                     uint32_t state, TLPARAM param) {
  if (parent == 0) parent = kRoot;
  if (parent != kRoot && !Get(parent)) return 0;
  HTREEITEM h = Allocate();
  if (!h) return 0;
  // Taken after Allocate, because growing the vector would invalidate an earlier reference.
  Item& it = m_items[h];
  it = Item{};
  it.used = true;
  it.param = param;
  // The selected bit is held back and set through SelectItem below, which first clears it on the
  // old caret.
  it.state = (state & ~kSelected) | kExpandedOnce;
  it.cells.resize(std::max<size_t>(1, m_columns.size()));
  it.cells[0].text = text;
  ++m_count;
  // The text must be in place by now, since kSort compares it.
  Link(h, parent, after);
  Dirty();
  if (state & kSelected) SelectItem(h);
  return h;
}

void CTreeListStore::DeleteTree(HTREEITEM h) {
  // Children first, so an observer never sees a parent gone before its children.
  while (HTREEITEM c = m_items[h].firstChild) DeleteTree(c);
  Unlink(h);
  // Saved before the slot is cleared, because the observer is called last with a handle that is
  // already free.
  TLPARAM param = m_items[h].param;
  m_items[h] = Item{};
  --m_count;
  if (m_caret == h) m_caret = 0;
  if (m_onDelete) m_onDelete(h, param);
}

// Both kRoot and 0 delete the whole tree, which succeeds on an empty store too.
bool CTreeListStore::DeleteItem(HTREEITEM item) {
  if (item == kRoot || item == 0) {
    while (m_firstRoot) DeleteTree(m_firstRoot);
  } else {
    if (!Get(item)) return false;
    DeleteTree(item);
  }
  Dirty();
  return true;
}

// Cells are added late: an item may have fewer than there are columns until one is written. With
// create false a missing cell gives null, which readers turn into empty text or no colour. Column
// 0 is valid even without columns.
CTreeListStore::Cell* CTreeListStore::CellOf(HTREEITEM h, int column, bool create) {
  Item* it = Get(h);
  if (!it || column < 0 || column >= std::max(1, GetColumnCount())) return nullptr;
  if (column >= static_cast<int>(it->cells.size())) {
    if (!create) return nullptr;
    it->cells.resize(column + 1);
  }
  return &it->cells[column];
}
const CTreeListStore::Cell* CTreeListStore::CellOf(HTREEITEM h, int column) const {
  return const_cast<CTreeListStore*>(this)->CellOf(h, column, false);
}

bool CTreeListStore::SetItemText(HTREEITEM item, int column, const CString& text) {
  Cell* c = CellOf(item, column, true);
  if (!c) return false;
  c->text = text;
  return true;
}
CString CTreeListStore::GetItemText(HTREEITEM item, int column) const {
  const Cell* c = CellOf(item, column);
  return c ? c->text : CString();
}
bool CTreeListStore::SetItemData(HTREEITEM item, TLPARAM param) {
  Item* it = Get(item);
  if (!it) return false;
  it->param = param;
  return true;
}
TLPARAM CTreeListStore::GetItemData(HTREEITEM item) const {
  const Item* it = Get(item);
  return it ? it->param : 0;
}
uint32_t CTreeListStore::GetItemState(HTREEITEM item, uint32_t mask) const {
  const Item* it = Get(item);
  return it ? it->state & mask : 0;
}
// Changes just the bits in mask. Rows appear or vanish only with kExpanded, so other bits leave
// the visible list valid.
bool CTreeListStore::SetItemState(HTREEITEM item, uint32_t state, uint32_t mask) {
  Item* it = Get(item);
  if (!it) return false;
  uint32_t before = it->state;
  it->state = (it->state & ~mask) | (state & mask);
  if ((before ^ it->state) & kExpanded) Dirty();
  return true;
}
int CTreeListStore::GetLevel(HTREEITEM item) const {
  const Item* it = Get(item);
  return it ? it->level : -1;
}

uint32_t CTreeListStore::GetTextColour(HTREEITEM item, int column) const {
  const Cell* c = CellOf(item, column);
  return c ? c->textColour : kNoColour;
}
// Answers the previous colour, which the swap leaves in the parameter. kNoColour can mean that
// none was set or that the cell does not exist.
uint32_t CTreeListStore::SetTextColour(HTREEITEM item, int column, uint32_t colour) {
  Cell* c = CellOf(item, column, true);
  if (!c) return kNoColour;
  std::swap(c->textColour, colour);
  return colour;
}
uint32_t CTreeListStore::GetBackColour(HTREEITEM item, int column) const {
  const Cell* c = CellOf(item, column);
  return c ? c->backColour : kNoColour;
}
uint32_t CTreeListStore::SetBackColour(HTREEITEM item, int column, uint32_t colour) {
  Cell* c = CellOf(item, column, true);
  if (!c) return kNoColour;
  std::swap(c->backColour, colour);
  return colour;
}

// Asking for the state the item already has succeeds without touching the visible list. A
// different code than Expand or Collapse toggles.
bool CTreeListStore::Expand(HTREEITEM item, treelist::Expand code) {
  Item* it = Get(item);
  if (!it) return false;
  bool open = (it->state & kExpanded) != 0;
  bool want = code == treelist::Expand::Expand ? true : code == treelist::Expand::Collapse ? false : !open;
  if (want == open) return true;
  it->state ^= kExpanded;
  Dirty();
  // A caret inside a branch that is now collapsed moves to the nearest
  // ancestor still reachable.
  if (!want && m_caret && !Reachable(m_caret)) {
    HTREEITEM c = m_caret;
    while (c && !Reachable(c)) c = m_items[c].parent;
    // Ends at the collapsed item or one above it, and moves the selected bit along with the caret.
    SelectItem(c);
  }
  return true;
}

// Looks at the ancestors alone; whether the item itself is open does not matter.
bool CTreeListStore::Reachable(HTREEITEM h) const {
  const Item* it = Get(h);
  if (!it) return false;
  for (HTREEITEM p = it->parent; p; p = m_items[p].parent)
    if (!(m_items[p].state & kExpanded)) return false;
  return true;
}

// Walks the tree depth first with its own stack. Siblings are pushed last to first so that they
// pop in display order: with A open over a1 and a2, followed by B, the result is A, a1, a2, B. The
// returned reference shows new contents after a later rebuild, so copy it if the tree may change
// meanwhile.
const std::vector<HTREEITEM>& CTreeListStore::VisibleItems() const {
  if (m_visibleDirty) {
    m_visible.clear();
    std::vector<HTREEITEM> stack;
    for (HTREEITEM r = m_lastRoot; r; r = m_items[r].prev) stack.push_back(r);
    while (!stack.empty()) {
      HTREEITEM h = stack.back();
      stack.pop_back();
      m_visible.push_back(h);
      if (m_items[h].state & kExpanded)
        for (HTREEITEM c = m_items[h].lastChild; c; c = m_items[c].prev) stack.push_back(c);
    }
    m_visibleDirty = false;
  }
  return m_visible;
}

int CTreeListStore::VisibleIndex(HTREEITEM item) const {
  const auto& v = VisibleItems();
  auto i = std::find(v.begin(), v.end(), item);
  return i == v.end() ? -1 : static_cast<int>(i - v.begin());
}

// Returns a copy, so callers can relink or sort the items while going through it.
std::vector<HTREEITEM> CTreeListStore::Children(HTREEITEM parent) const {
  std::vector<HTREEITEM> out;
  for (HTREEITEM c = FirstChild(parent); c; c = m_items[c].next) out.push_back(c);
  return out;
}

HTREEITEM CTreeListStore::GetNextItem(HTREEITEM item, Next code) const {
  const Item* it = Get(item);
  const auto& vis = VisibleItems();
  switch (code) {
    case Next::Root: return m_firstRoot;
    case Next::Caret: return m_caret;
    case Next::FirstVisible: return vis.empty() ? 0 : vis.front();
    case Next::LastVisible: return vis.empty() ? 0 : vis.back();
    case Next::Child: return item == kRoot || item == 0 ? m_firstRoot : it ? it->firstChild : 0;
    case Next::Next: return it ? it->next : 0;
    case Next::Previous: return it ? it->prev : 0;
    case Next::Parent: return it ? it->parent : 0;
    case Next::NextVisible:
    case Next::PreviousVisible: {
      int i = VisibleIndex(item);
      // A hidden or unknown item has no visible neighbour; stepping past either end gives 0 as
      // well.
      if (i < 0) return 0;
      i += code == Next::NextVisible ? 1 : -1;
      return i >= 0 && i < static_cast<int>(vis.size()) ? vis[i] : 0;
    }
  }
  return 0;
}

// Passing 0 clears the selection. An unknown handle is refused and the current caret stays.
bool CTreeListStore::SelectItem(HTREEITEM item) {
  if (item && !Get(item)) return false;
  if (m_caret && Get(m_caret)) m_items[m_caret].state &= ~kSelected;
  m_caret = item;
  if (item) m_items[item].state |= kSelected;
  return true;
}

// Orders siblings by their parameters; compare answers below 0 when the first belongs earlier. The
// sort is stable, so ties keep their order, and handles and branches are unaffected.
bool CTreeListStore::SortChildren(HTREEITEM parent,
                                  const std::function<int(TLPARAM, TLPARAM)>& compare) {
  if (parent != kRoot && parent != 0 && !Get(parent)) return false;
  if (parent == 0) parent = kRoot;
  std::vector<HTREEITEM> kids = Children(parent);
  std::stable_sort(kids.begin(), kids.end(), [&](HTREEITEM a, HTREEITEM b) {
    return compare(m_items[a].param, m_items[b].param) < 0;
  });
  for (HTREEITEM k : kids) Unlink(k);
  // The list is empty after the unlinking, so kLast places the first item; the others follow their
  // predecessor.
  HTREEITEM prev = kLast;
  for (HTREEITEM k : kids) Link(k, parent, prev), prev = k;
  Dirty();
  return true;
}

bool CTreeListStore::SortChildren(HTREEITEM parent, bool recursive) {
  if (parent != kRoot && parent != 0 && !Get(parent)) return false;
  if (parent == 0) parent = kRoot;
  std::vector<HTREEITEM> kids = Children(parent);
  std::stable_sort(kids.begin(), kids.end(), [&](HTREEITEM a, HTREEITEM b) {
    return CompareNoCase(m_items[a].cells[0].text, m_items[b].cells[0].text) < 0;
  });
  for (HTREEITEM k : kids) Unlink(k);
  HTREEITEM prev = kLast;
  for (HTREEITEM k : kids) Link(k, parent, prev), prev = k;
  // The recursion ends at items without children, whose list is empty.
  if (recursive)
    for (HTREEITEM k : kids) SortChildren(k, true);
  Dirty();
  return true;
}

int CTreeListStore::InsertColumn(int position, const CString& heading, Align align, int width) {
  if (GetColumnCount() >= kMaxColumns) return -1;
  // Positions out of range are moved to the nearest end instead of failing; -1 is answered just
  // when kMaxColumns is reached.
  position = std::clamp(position, 0, GetColumnCount());
  Column c;
  c.heading = heading;
  c.align = align;
  c.autoSize = width < 0;
  c.width = std::max(width, 0);
  // Cells shift along for positions above 0: a, b, c with a column inserted at 1 becomes a, empty,
  // b, c. Items with too few cells need no shift, as a missing cell reads as empty.
  m_columns.insert(m_columns.begin() + position, c);
  // Sub-items follow their column.
  if (position > 0)
    for (Item& it : m_items)
      if (it.used && static_cast<int>(it.cells.size()) > position)
        it.cells.insert(it.cells.begin() + position, Cell{});
  return position;
}

bool CTreeListStore::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return false;
  m_columns.erase(m_columns.begin() + column);
  if (column > 0)
    for (Item& it : m_items)
      if (it.used && static_cast<int>(it.cells.size()) > column)
        it.cells.erase(it.cells.begin() + column);
  return true;
}

// The pointer goes stale when a column is inserted or deleted.
const CTreeListStore::Column* CTreeListStore::GetColumn(int column) const {
  return column >= 0 && column < GetColumnCount() ? &m_columns[column] : nullptr;
}

bool CTreeListStore::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount() || width < 0) return false;
  m_columns[column].width = width;
  // A fixed width ends the automatic sizing, or the next Layout would overwrite it.
  m_columns[column].autoSize = false;
  return true;
}

// Places columns from left to right without gaps. With widths 150, 75 and 300 and a client width
// of 630, an auto-size last column starts at 525 and gets 105; below 525 it gets 0.
void CTreeListStore::Layout(int clientWidth) {
  int x = 0;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    Column& c = m_columns[i];
    c.left = x;
    if (c.autoSize && i + 1 == m_columns.size()) c.width = std::max(0, clientWidth - x);
    c.right = x + c.width;
    x = c.right;
  }
}

uint32_t CTreeListStore::SetExtendedStyle(uint32_t mask, uint32_t style) {
  uint32_t before = m_exStyle;
  // A mask of 0 means all bits, so style then replaces the old value completely.
  if (mask == 0) mask = 0xFFFFFFFFu;
  m_exStyle = (m_exStyle & ~mask) | (style & mask);
  return before;
}

int CTreeListStore::SetItemHeight(int height) {
  int before = m_itemHeight;
  if (height == -1) {
    m_itemHeight = -1;
  } else {
    height = std::clamp(height, 1, 256);
    // Odd heights are rounded down unless the style allows them: 21 becomes 20, while 1 stays 1.
    // The style is read at this moment, so set it before the height.
    if ((height & 1) && !(m_exStyle & kExOddHeights)) height = std::max(1, height - 1);
    m_itemHeight = height;
  }
  return before;
}

// A set height wins; otherwise it follows the font: text 15 high gives 17, or 18 with grid lines.
int CTreeListStore::RowHeight(int textHeight) const {
  if (m_itemHeight > 0) return m_itemHeight;
  int h = textHeight + 2;
  if (m_exStyle & kExGridLines) h += 1;
  return h;
}

// Collects small deltas until they make a full notch of 120, worth two rows. Three events of 50
// give 0, 0 and 2, with 30 carried over. Division truncates towards zero, so turning the other way
// works the same with negative numbers. A modifier drops the remainder.
int CTreeListStore::WheelRows(int delta, bool modifiers) {
  if (modifiers) {
    m_wheelRest = 0;
    return 0;
  }
  m_wheelRest += delta;
  int turns = m_wheelRest / 120;
  m_wheelRest -= turns * 120;
  return turns * 2;
}
