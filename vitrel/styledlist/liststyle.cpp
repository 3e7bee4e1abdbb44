/*
 * Resolves how a list cell looks from up to three style records, and keeps those records aligned
 * with the list's rows and columns. CListStyles::Resolve looks up the cell, row and column records
 * and hands them to ResolveCellStyle, which lets Work decide whether the row and column take part,
 * picks the colours, then builds or reuses a font. Fonts are cached inside the records, so
 * resolving a cell can write to them. A cached font is made from the base description but does not
 * remember it, so one set of records needs the same base on every call.
 */
#include "liststyle.h"

#include <algorithm>

// Replaces the whole flag word, colour bits included: after SetTextColour, a call with kListBold
// alone switches the colour off but leaves its value stored. MergedFont can stay, as it is
// compared with its source fonts before use.
void ListStyle::SetFlags(uint32_t flags) {
  Flags = flags;
  HasFontStyle = (flags & kListFontFlags) != 0;
  OwnFont.reset();
}

// Sets value and flag together; a value written straight to TextColour has no effect until
// kListTextColour is set.
void ListStyle::SetTextColour(ListColour c) {
  TextColour = c;
  Flags |= kListTextColour;
}

void ListStyle::SetBackColour(ListColour c) {
  BackColour = c;
  Flags |= kListBackColour;
}

// An empty selected record changes nothing by itself: with no flags it supplies no colour, and
// FontRecordOf falls back to the normal record.
ListStyle& ListStyle::SelectedStyle() {
  if (!Selected) Selected = std::make_unique<ListStyle>();
  return *Selected;
}

namespace {

// Tells whether the row and column records take part. A true gate also means the record's pointer
// is not null, which Pick relies on.
struct Gates {
  bool Row = false;
  bool Column = false;
};

Gates Work(const ListStyle* cell, const ListStyle* row, const ListStyle* column) {
  const uint32_t cellFlags = cell ? cell->Flags : 0;
  Gates g;
  g.Row = row && !(cellFlags & kListNoRowStyle);
  // A row that the cell shuts out loses its say over the column too, hence the test of g.Row
  // before the row's flags.
  g.Column = column && !(cellFlags & kListNoColumnStyle) && !(g.Row && (row->Flags & kListNoColumnStyle));
  // When row and column shut each other out, the row wins: Column is already false here, so the
  // column's flag is not looked at.
  if (g.Column && g.Row && (column->Flags & kListNoRowStyle)) g.Row = false;
  return g;
}

ListStyle* SelectedOf(ListStyle* r) { return r ? r->Selected.get() : nullptr; }

// For the font of a selected row: the selected style when it has font
// attributes, else the record itself.
ListStyle* FontRecordOf(ListStyle* r) {
  ListStyle* s = SelectedOf(r);
  return s && s->HasFontStyle ? s : r;
}

// The record's own font, made from the base description when its flags ask
// for one; `made` is set when it was made now.
std::optional<ListFontDesc> OwnFontOf(ListStyle* r, const ListFontDesc& base, bool& made) {
  if (!r) return std::nullopt;
  if (!r->OwnFont && (r->Flags & kListFontFlags)) {
    ListFontDesc f = base;
    // Weight and effects come from the flags alone: over a base of weight 700, a record with only
    // kListItalic gets weight 400.
    f.Weight = (r->Flags & kListBold) ? 700 : 400;
    f.Italic = (r->Flags & kListItalic) != 0;
    f.Underline = (r->Flags & kListUnderline) != 0;
    f.StrikeOut = (r->Flags & kListStrikeOut) != 0;
    r->OwnFont = f;
    // Set but not cleared here, so one variable passed through several calls tells whether at
    // least one font was new.
    made = true;
  }
  return r->OwnFont;
}

// Lays over `into` every field of `f` that differs from the base.
void LayOver(ListFontDesc& into, const ListFontDesc& f, const ListFontDesc& base) {
  // A value equal to the base counts as unset. With base weight 400, a bold column (700) followed
  // by an italic cell (400) stays at 700 and gains the italic, so attributes of several records
  // add up.
  auto take = [](auto& to, const auto& from, const auto& b) {
    if (from != b) to = from;
  };
  take(into.Height, f.Height, base.Height);
  take(into.Width, f.Width, base.Width);
  take(into.Escapement, f.Escapement, base.Escapement);
  take(into.Orientation, f.Orientation, base.Orientation);
  take(into.Weight, f.Weight, base.Weight);
  take(into.Italic, f.Italic, base.Italic);
  take(into.Underline, f.Underline, base.Underline);
  take(into.StrikeOut, f.StrikeOut, base.StrikeOut);
  take(into.CharSet, f.CharSet, base.CharSet);
  take(into.OutPrecision, f.OutPrecision, base.OutPrecision);
  take(into.ClipPrecision, f.ClipPrecision, base.ClipPrecision);
  take(into.Quality, f.Quality, base.Quality);
  take(into.PitchAndFamily, f.PitchAndFamily, base.PitchAndFamily);
  take(into.FaceName, f.FaceName, base.FaceName);
}

// The flag decides, not the value, because 0 is a real colour (black).
ListColour Pick(ListColour start, uint32_t flag, const ListStyle* cell, const ListStyle* row, const ListStyle* column,
                const Gates& g, ListColour ListStyle::*member) {
  if (cell && (cell->Flags & flag)) return cell->*member;
  if (g.Row && (row->Flags & flag)) return row->*member;
  if (g.Column && (column->Flags & flag)) return column->*member;
  return start;
}

}  // namespace

ListCellStyle ResolveCellStyle(ListStyle* cell, ListStyle* row, ListStyle* column, bool selected,
                               const ListColours& colours, const ListFontDesc& base) {
  ListCellStyle out;
  {
    // A record without a selected style counts as absent here, so its normal colours do not show
    // through on a selected row.
    ListStyle* c = selected ? SelectedOf(cell) : cell;
    ListStyle* r = selected ? SelectedOf(row) : row;
    ListStyle* k = selected ? SelectedOf(column) : column;
    const Gates g = Work(c, r, k);
    out.Text =
        Pick(selected ? colours.SelectedText : colours.Text, kListTextColour, c, r, k, g, &ListStyle::TextColour);
    out.Back =
        Pick(selected ? colours.SelectedBack : colours.Back, kListBackColour, c, r, k, g, &ListStyle::BackColour);
  }

  ListStyle* c = selected ? FontRecordOf(cell) : cell;
  ListStyle* r = selected ? FontRecordOf(row) : row;
  ListStyle* k = selected ? FontRecordOf(column) : column;
  // Worked out again because the font records can differ from the colour records: a selected style
  // that sets only a back colour gives that colour, while the font and the shut-out flags come
  // from the normal record.
  const Gates g = Work(c, r, k);
  bool made = false;
  const std::optional<ListFontDesc> cellFont = OwnFontOf(c, base, made);
  const std::optional<ListFontDesc> rowFont = g.Row ? OwnFontOf(r, base, made) : std::nullopt;
  const std::optional<ListFontDesc> columnFont = g.Column ? OwnFontOf(k, base, made) : std::nullopt;
  const int fonts = (cellFont ? 1 : 0) + (rowFont ? 1 : 0) + (columnFont ? 1 : 0);
  if (fonts == 1) {
    out.Font = cellFont ? cellFont : rowFont ? rowFont : columnFont;
  } else if (fonts > 1 && c) {
    // The merged font is kept only while it is made from the same fonts: a
    // cell drawn selected and then unselected must not keep the other's.
    auto& m = c->MergedFont;
    if (made || !m || m->Column != columnFont || m->Row != rowFont || m->Cell != cellFont) {
      ListFontDesc f = base;
      // Laid from weakest to strongest: where two fonts both differ from the base in a field, the
      // later one stands.
      for (const auto* src : {&columnFont, &rowFont, &cellFont})
        if (*src) LayOver(f, **src, base);
      m = ListStyle::Merged{columnFont, rowFont, cellFont, f};
    }
    out.Font = m->Font;
  }
  return out;
}

// ---- CListStyles ------------------------------------------------------------------

int CListStyles::InsertItem(int item, bool hasData, uintptr_t data) {
  item = std::clamp(item, 0, ItemCount());
  auto rec = std::make_unique<ListStyle>();
  rec->HasData = hasData;
  rec->Data = hasData ? data : 0;
  // Column 0 is the item record itself, so counting starts at 1.
  for (int i = 1; i < ColumnCount(); ++i) rec->SubItems.push_back(std::make_unique<ListStyle>());
  m_items.insert(m_items.begin() + item, std::move(rec));
  return item;
}

int CListStyles::InsertColumn(int column) {
  column = std::clamp(column, 0, ColumnCount());
  m_columns.insert(m_columns.begin() + column, nullptr);
  if (ColumnCount() > 1) {
    // With three columns and an insert at 2, `at` is 1: the cell of the old column 2 moves from
    // SubItems[1] to SubItems[2] and so belongs to column 3.
    const int at = column == 0 ? 0 : column - 1;
    for (auto& item : m_items) {
      auto& subs = item->SubItems;
      subs.insert(subs.begin() + std::min(at, static_cast<int>(subs.size())), std::make_unique<ListStyle>());
    }
  }
  return column;
}

// Erasing frees the record with its cells, row style and selected styles, so pointers handed out
// for that row end here.
void CListStyles::DeleteItem(int item) {
  if (item >= 0 && item < ItemCount()) m_items.erase(m_items.begin() + item);
}

void CListStyles::DeleteAllItems() { m_items.clear(); }

bool CListStyles::Reorder(const std::vector<int>& order) {
  // Checked in full before anything moves. Equal length, valid range and no repeats together prove
  // a permutation: {2, 0, 1} passes, {0, 0, 1} stops at the second 0.
  if (order.size() != m_items.size()) return false;
  std::vector<bool> seen(order.size(), false);
  for (int i : order) {
    if (i < 0 || i >= ItemCount() || seen[static_cast<size_t>(i)]) return false;
    seen[static_cast<size_t>(i)] = true;
  }
  std::vector<std::unique_ptr<ListStyle>> moved;
  moved.reserve(order.size());
  for (int i : order) moved.push_back(std::move(m_items[static_cast<size_t>(i)]));
  m_items = std::move(moved);
  return true;
}

uintptr_t CListStyles::GetItemData(int item) const {
  if (item < 0 || item >= ItemCount()) return 0;
  const ListStyle& r = *m_items[static_cast<size_t>(item)];
  return r.HasData ? r.Data : 0;
}

bool CListStyles::SetItemData(int item, uintptr_t data) {
  ListStyle* r = Item(item);
  if (!r || !r->HasData) return false;
  r->Data = data;
  return true;
}

// Each record has its own heap allocation, so the pointer stays good while other items are
// inserted or the items are reordered.
ListStyle* CListStyles::Item(int item) {
  return item >= 0 && item < ItemCount() ? m_items[static_cast<size_t>(item)].get() : nullptr;
}

ListStyle* CListStyles::Cell(int item, int column) {
  ListStyle* r = Item(item);
  if (!r || column < 0) return nullptr;
  if (column == 0) return r;
  return static_cast<size_t>(column - 1) < r->SubItems.size() ? r->SubItems[static_cast<size_t>(column - 1)].get()
                                                              : nullptr;
}

ListStyle* CListStyles::RowStyle(int item) {
  ListStyle* r = Item(item);
  if (!r) return nullptr;
  if (!r->RowStyle) r->RowStyle = std::make_unique<ListStyle>();
  return r->RowStyle.get();
}

ListStyle* CListStyles::ColumnStyle(int column) {
  if (column < 0 || column >= ColumnCount()) return nullptr;
  auto& slot = m_columns[static_cast<size_t>(column)];
  if (!slot) slot = std::make_unique<ListStyle>();
  return slot.get();
}

ListStyle* CListStyles::ColumnRecord(int column) {
  return column >= 0 && column < ColumnCount() ? m_columns[static_cast<size_t>(column)].get() : nullptr;
}

ListCellStyle CListStyles::Resolve(int item, int column, bool selected, const ListColours& colours,
                                   const ListFontDesc& base) {
  ListStyle* rec = Item(item);
  // Reads the existing records instead of calling RowStyle or ColumnStyle, so drawing does not
  // create empty ones.
  return ResolveCellStyle(Cell(item, column), rec ? rec->RowStyle.get() : nullptr, ColumnRecord(column), selected,
                          colours, base);
}
