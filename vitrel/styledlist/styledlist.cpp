/*
 * Shows a tree widget as a flat list and paints its cells from style records held beside the view.
 * For each cell the delegate asks CellStyle, which resolves the records in m_styles against the
 * palette and the base font, and MakeFont turns the resulting description into a QFont. View and
 * records are matched by row and column number alone. Rows and columns therefore have to be added,
 * removed and reordered through this class's own methods, not the inherited ones, or styles and
 * item data end up on the wrong rows.
 */
#include "styledlist.h"

#include <QHeaderView>

QColor ToQColor(ListColour c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

namespace {
// The alpha channel is dropped, as ListColour has no room for it.
ListColour FromQColor(const QColor& c) { return ListRgb(c.red(), c.green(), c.blue()); }
}  // namespace

// ---- CStyledListDelegate ----------------------------------------------------------

CStyledListDelegate::CStyledListDelegate(CListCtrlStyled* list) : QStyledItemDelegate(list), m_list(list) {}

void CStyledListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // Runs first because it fills the option from the model; the colours and font set below replace
  // what it put there.
  QStyledItemDelegate::initStyleOption(option, index);
  const bool selected = option->state & QStyle::State_Selected;
  const ListCellStyle s = m_list->CellStyle(index.row(), index.column(), selected);
  // The row keeps its selection; only the style's own highlight is not drawn.
  option->state &= ~QStyle::State_Selected;
  option->backgroundBrush = QBrush(ToQColor(s.Back));
  const QColor text = ToQColor(s.Text);
  // Both text roles get the colour, so it holds whichever of them the widget style draws with.
  option->palette.setColor(QPalette::Text, text);
  option->palette.setColor(QPalette::HighlightedText, text);
  option->font = s.Font ? m_list->MakeFont(*s.Font) : m_list->BaseFont();
  // The metrics have to follow the font just set, or the text would be measured with the previous
  // one.
  option->fontMetrics = QFontMetrics(option->font);
}

// ---- CListCtrlStyled --------------------------------------------------------------

CListCtrlStyled::CListCtrlStyled(QWidget* parent)
    : QTreeWidget(parent),
      m_selectedBack(palette().color(QPalette::Active, QPalette::Highlight)),
      m_selectedText(palette().color(QPalette::Active, QPalette::HighlightedText)) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // The view uses one height for all rows, so a larger font in a single cell does not make its row
  // taller.
  setUniformRowHeights(true);
  // Sorting by the view would move rows without their style records.
  setSortingEnabled(false);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // A new tree widget has one column; starting from none matches the empty m_styles.
  setColumnCount(0);
  header()->setStretchLastSection(false);
  // The view does not take ownership of a delegate; this one is freed as a child of the list.
  setItemDelegate(new CStyledListDelegate(this));
}

CListCtrlStyled::~CListCtrlStyled() = default;

int CListCtrlStyled::InsertColumn(int column, const CString& heading, Qt::Alignment alignment, int width) {
  if (column < 0) return -1;
  // Clamped before both calls, so that the view and the records use the same position.
  column = std::min(column, columnCount());
  addColumnSlot(column, heading, alignment, width);
  return m_styles.InsertColumn(column);
}

void CListCtrlStyled::addColumnSlot(int column, const CString& heading, Qt::Alignment alignment, int width) {
  // The header item holds the headings; moving the columns' texts right
  // makes room for the new one.
  const int count = columnCount();
  QTreeWidgetItem* head = headerItem();
  setColumnCount(count + 1);
  // Runs from right to left so that each column is copied before it is overwritten. With three
  // columns and an insert at 1, column 2 goes to 3, then 1 to 2, and column 1 is free.
  for (int c = count; c > column; --c) {
    head->setText(c, head->text(c - 1));
    head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c - 1)));
    setColumnWidth(c, columnWidth(c - 1));
    for (int i = 0; i < topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = topLevelItem(i);
      it->setText(c, it->text(c - 1));
      it->setTextAlignment(c, Qt::Alignment(it->textAlignment(c - 1)));
    }
  }
  head->setText(column, heading.ToQString());
  head->setTextAlignment(column, alignment | Qt::AlignVCenter);
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = topLevelItem(i);
    it->setText(column, QString());
    it->setTextAlignment(column, alignment | Qt::AlignVCenter);
  }
  if (width != -1) setColumnWidth(column, width);
}

int CListCtrlStyled::InsertItem(int item, const CString& text) {
  item = std::clamp(item, 0, topLevelItemCount());
  // The record is made before the view gets the row, so a row that is painted or announced by a
  // signal already has one.
  m_styles.InsertItem(item, false, 0);
  auto* it = new QTreeWidgetItem();
  // Items do not take their alignment from the header, so it is copied for each column.
  for (int c = 0; c < columnCount(); ++c) it->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
  it->setText(0, text.ToQString());
  insertTopLevelItem(item, it);
  return item;
}

int CListCtrlStyled::InsertItem(int item, const CString& text, uintptr_t data) {
  // The returned row is the clamped one and has to be used from here on: asking for row 99 in a
  // list of 3 gives 3.
  item = InsertItem(item, text);
  // Needed first, because SetItemData refuses an item without this mark.
  m_styles.Item(item)->HasData = true;
  m_styles.SetItemData(item, data);
  return item;
}

bool CListCtrlStyled::SetItemText(int item, int column, const CString& text) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (!it || column < 0 || column >= columnCount()) return false;
  it->setText(column, text.ToQString());
  return true;
}

CString CListCtrlStyled::GetItemText(int item, int column) const {
  QTreeWidgetItem* it = topLevelItem(item);
  return it ? CString::FromQString(it->text(column)) : CString();
}

uintptr_t CListCtrlStyled::GetItemData(int item) const { return m_styles.GetItemData(item); }

bool CListCtrlStyled::SetItemData(int item, uintptr_t data) { return m_styles.SetItemData(item, data); }

bool CListCtrlStyled::DeleteItem(int item) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (!it) return false;
  m_styles.DeleteItem(item);
  // Taking an item only detaches it from the view; the delete frees it.
  delete takeTopLevelItem(item);
  return true;
}

void CListCtrlStyled::DeleteAllItems() {
  m_styles.DeleteAllItems();
  clear();
}

bool CListCtrlStyled::SetItem(int item, int column, unsigned mask, const CString& text, int /*image*/, unsigned state,
                              unsigned stateMask, uintptr_t data) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (!it || column < 0 || column >= columnCount()) return false;
  if (mask & kItemText) it->setText(column, text.ToQString());
  if (mask & kItemState) {
    // With stateMask 3 and state 1 the row loses its selection and gets the focus. A cleared focus
    // bit does nothing, and NoUpdate keeps the focus change from altering the selection.
    if (stateMask & kStateSelected) it->setSelected((state & kStateSelected) != 0);
    if ((stateMask & kStateFocused) && (state & kStateFocused))
      setCurrentItem(it, column, QItemSelectionModel::NoUpdate);
  }
  if (mask & kItemParam) {
    // Written straight into the record, so that an item inserted without data can receive some
    // here.
    ListStyle* rec = m_styles.Item(item);
    rec->HasData = true;
    rec->Data = data;
  }
  return true;
}

void CListCtrlStyled::RedrawRow(int item) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (!it) return;
  QRect r = visualItemRect(it);
  // Widened to the whole viewport so that all columns are repainted, since a row style affects
  // each of them.
  r.setLeft(0);
  r.setRight(viewport()->width());
  viewport()->update(r);
}

void CListCtrlStyled::SetRowBackground(int item, ListColour colour, bool redraw) {
  ListStyle* row = m_styles.RowStyle(item);
  if (!row) return;
  // Only the value is stored; it shows once SetRowStyle sets kListBackColour. The two calls can
  // come in either order, as SetFlags leaves colours alone.
  row->BackColour = colour;
  if (redraw) RedrawRow(item);
}

void CListCtrlStyled::SetRowStyle(int item, uint32_t style, bool redraw) {
  ListStyle* row = m_styles.RowStyle(item);
  if (!row) return;
  row->SetFlags(style);
  if (redraw) RedrawRow(item);
}

void CListCtrlStyled::SetSubItemTextColour(int item, int column, ListColour colour, bool redraw) {
  ListStyle* cell = m_styles.Cell(item, column);
  if (!cell) return;
  cell->TextColour = colour;
  if (redraw) RedrawRow(item);
}

void CListCtrlStyled::SetSubItemStyle(int item, int column, uint32_t style, bool redraw) {
  ListStyle* cell = m_styles.Cell(item, column);
  if (!cell) return;
  cell->SetFlags(style);
  if (redraw) RedrawRow(item);
}

bool CListCtrlStyled::ReorderItems(const std::vector<int>& order) {
  // Also validates the order, so the view is not touched when it is refused.
  if (!m_styles.Reorder(order)) return false;
  QTreeWidgetItem* current = currentItem();
  const int column = currentColumn();
  std::vector<QTreeWidgetItem*> items;
  std::vector<bool> selected;
  // Pointers and selection are noted under the old row numbers, before the view is emptied.
  for (int i = 0; i < topLevelItemCount(); ++i) {
    items.push_back(topLevelItem(i));
    selected.push_back(topLevelItem(i)->isSelected());
  }
  // Taking the items out and back keeps them (and their texts); the view
  // forgets their selection on the way, which is given back.
  const QSignalBlocker quiet(this);
  while (topLevelItemCount() > 0) takeTopLevelItem(topLevelItemCount() - 1);
  for (int i : order) addTopLevelItem(items[static_cast<size_t>(i)]);
  // Both vectors use the old numbering, so each selection returns to its own item wherever that
  // now stands.
  for (size_t i = 0; i < items.size(); ++i) items[i]->setSelected(selected[i]);
  // NoUpdate makes the item current without disturbing the selection just restored.
  if (current) setCurrentItem(current, column, QItemSelectionModel::NoUpdate);
  return true;
}

ListColours CListCtrlStyled::Colours() const {
  ListColours c;
  c.Text = FromQColor(palette().color(QPalette::Text));
  c.Back = FromQColor(palette().color(QPalette::Base));
  c.SelectedText = FromQColor(m_selectedText);
  c.SelectedBack = FromQColor(m_selectedBack);
  return c;
}

const QFont& CListCtrlStyled::BaseFont() {
  // Taken once and then kept, so a later font change on the list does not reach the cells; fonts
  // cached in the records rely on this fixed base.
  if (!m_baseFont) {
    m_baseFont = font();
    m_baseDesc = DescribeFont(*m_baseFont);
  }
  return *m_baseFont;
}

ListCellStyle CListCtrlStyled::CellStyle(int item, int column, bool selected) {
  // Called for its side effect: it fills m_baseDesc, which the next line passes on.
  BaseFont();
  return m_styles.Resolve(item, column, selected, Colours(), m_baseDesc);
}

ListFontDesc CListCtrlStyled::DescribeFont(const QFont& font) {
  ListFontDesc d;
  // The sign carries the unit: negative for pixels, positive for tenths of a point. A 12 pixel
  // font gives -12, a 9.5 point font gives 95. Fields not set here keep their defaults.
  d.Height = font.pixelSize() > 0 ? -font.pixelSize() : static_cast<int32_t>(font.pointSizeF() * 10);
  d.Weight = font.weight();
  d.Italic = font.italic();
  d.Underline = font.underline();
  d.StrikeOut = font.strikeOut();
  d.FaceName = font.family().toStdString();
  return d;
}

QFont CListCtrlStyled::MakeFont(const ListFontDesc& desc) {
  // Also makes sure m_baseDesc is filled before the comparisons below. Size, weight and family are
  // touched only where they differ from it, so the base font's own settings are otherwise kept.
  QFont f = BaseFont();
  if (desc.Height != m_baseDesc.Height) {
    if (desc.Height < 0)
      f.setPixelSize(-desc.Height);
    else if (desc.Height > 0)
      f.setPointSizeF(desc.Height / 10.0);
  }
  // QFont accepts weights from 1 to 1000.
  if (desc.Weight != m_baseDesc.Weight) f.setWeight(static_cast<QFont::Weight>(std::clamp(desc.Weight, 1, 1000)));
  f.setItalic(desc.Italic);
  f.setUnderline(desc.Underline);
  f.setStrikeOut(desc.StrikeOut);
  if (desc.FaceName != m_baseDesc.FaceName) f.setFamily(QString::fromStdString(desc.FaceName));
  return f;
}
