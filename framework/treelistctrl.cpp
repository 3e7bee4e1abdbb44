/*
 * Shows a CTreeListStore in a QTreeView through a small item model. The store holds the items,
 * columns, styles and open branches, and the view is brought into line after each change.
 * Structural changes go to the store first and then through Refresh, which resets the model,
 * reopens branches and sets column widths; a text change repaints just its cell. Expansion runs
 * both ways: calls to Expand go from store to view, and clicks on a branch come back through the
 * view's signals.
 */
#include "treelistctrl.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

using namespace treelist;

namespace {
// Every row as high as the store's row rule says.
class CRowHeightDelegate : public QStyledItemDelegate {
 public:
  explicit CRowHeightDelegate(CTreeListCtrl* ctrl) : QStyledItemDelegate(ctrl), m_ctrl(ctrl) {}
  // The width comes from Qt and the height from the control. The view uses uniform row heights, so
  // one measured row stands for the rest.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(m_ctrl->ItemHeight());
    return s;
  }

 private:
  // Not owned: the control is this delegate's Qt parent and deletes it.
  CTreeListCtrl* m_ctrl;
};
}  // namespace

// The store seen as a Qt item model: an index's internal id is its handle.
class CTreeListModel : public QAbstractItemModel {
 public:
  explicit CTreeListModel(CTreeListStore& store) : m_store(store) {}

  // Makes the view drop its cached indexes and open branches, which is why Refresh calls
  // SyncExpanded right afterwards.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

  // Finds the row by searching the item's siblings, so the cost grows with their number. A handle
  // the store does not know gives an invalid index. The store reports parent 0 for a top-level
  // item, which is turned into kRoot here.
  QModelIndex IndexOf(HTREEITEM h, int column = 0) const {
    if (!m_store.IsItem(h)) return {};
    HTREEITEM parent = m_store.GetNextItem(h, Next::Parent);
    auto sibs = m_store.Children(parent ? parent : kRoot);
    int row = static_cast<int>(std::find(sibs.begin(), sibs.end(), h) - sibs.begin());
    return createIndex(row, column, static_cast<quintptr>(h));
  }
  // An invalid index becomes 0, which the store treats as no item.
  static HTREEITEM Handle(const QModelIndex& i) { return i.isValid() ? static_cast<HTREEITEM>(i.internalId()) : 0; }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    HTREEITEM p = parent.isValid() ? Handle(parent) : kRoot;
    auto kids = m_store.Children(p);
    if (row < 0 || row >= static_cast<int>(kids.size()) || column < 0 || column >= columnCount({})) return {};
    return createIndex(row, column, static_cast<quintptr>(kids[row]));
  }
  // The parent index is in column 0, the one column that has children in rowCount.
  QModelIndex parent(const QModelIndex& child) const override {
    HTREEITEM p = m_store.GetNextItem(Handle(child), Next::Parent);
    return p ? IndexOf(p) : QModelIndex();
  }
  int rowCount(const QModelIndex& parent) const override {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(m_store.Children(parent.isValid() ? Handle(parent) : kRoot).size());
  }
  // At least one, because the store keeps a tree cell for an item even before a column is
  // inserted.
  int columnCount(const QModelIndex&) const override { return std::max(1, m_store.GetColumnCount()); }

  QVariant data(const QModelIndex& i, int role) const override {
    HTREEITEM h = Handle(i);
    if (!m_store.IsItem(h)) return {};
    switch (role) {
      case Qt::DisplayRole: return m_store.GetItemText(h, i.column()).ToQString();
      case Qt::TextAlignmentRole: {
        const auto* c = m_store.GetColumn(i.column());
        Align a = c ? c->align : Align::Left;
        return static_cast<int>((a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignVCenter);
      }
      case Qt::ForegroundRole: {
        uint32_t c = m_store.GetTextColour(h, i.column());
        // A cell without its own colour takes that of column 0, so colouring column 0 colours the
        // row. Red is in the low byte: 0x0000FF becomes QColor(255, 0, 0). With no colour in
        // either place the view's palette decides.
        if (c == kNoColour) c = m_store.GetTextColour(h, 0);
        return c == kNoColour ? QVariant() : QVariant(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
      case Qt::BackgroundRole: {
        uint32_t c = m_store.GetBackColour(h, i.column());
        if (c == kNoColour) c = m_store.GetBackColour(h, 0);
        return c == kNoColour ? QVariant() : QVariant(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
      case Qt::FontRole:
        if (m_store.GetItemState(h, kBold)) {
          QFont f;
          f.setBold(true);
          return f;
        }
        return {};
      default: return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal) return {};
    const auto* c = m_store.GetColumn(section);
    if (!c) return {};
    if (role == Qt::DisplayRole) return c->heading.ToQString();
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  CTreeListStore& m_store;
};

// The model keeps a reference to the store, so the store must be built first and destroyed last;
// the order of the members in the class ensures both.
CTreeListCtrl::CTreeListCtrl(QWidget* parent)
    : QTreeView(parent), m_store(std::make_unique<CTreeListStore>()),
      m_model(std::make_unique<CTreeListModel>(*m_store)) {
  setModel(m_model.get());
  setItemDelegate(new CRowHeightDelegate(this));
  setUniformRowHeights(true);
  setIndentation(19);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Records branches the user opens. The signal also fires when the code itself calls setExpanded,
  // but then the store's bit is already set and nothing changes.
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    m_store->SetItemState(CTreeListModel::Handle(i), kExpanded, kExpanded);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    m_store->SetItemState(CTreeListModel::Handle(i), 0, kExpanded);
  });
  ApplyStyle();
}

CTreeListCtrl::~CTreeListCtrl() {
  // The model is destroyed before the QTreeView base class, so the view lets go of it here.
  setModel(nullptr);
}

bool CTreeListCtrl::Create(uint32_t style, const QRect& rect, QWidget* parent, int id) {
  m_style = style;
  m_id = id;
  // setParent hides a widget and the rectangle is in the parent's coordinates, so the parent comes
  // before the geometry and show() comes last.
  if (parent) setParent(parent);
  setGeometry(rect);
  ApplyStyle();
  show();
  return true;
}

// Carries the style bits over to Qt settings. Of the window style just kLinesAtRoot is read; the
// rest comes from the store's extended style. Selection is by cell if kExCellSelect is set without
// kExFullRowHighlight, otherwise by row.
void CTreeListCtrl::ApplyStyle() {
  setRootIsDecorated((m_style & kLinesAtRoot) != 0);
  uint32_t ex = m_store->GetExtendedStyle();
  setAlternatingRowColors((ex & kExAlternateRows) != 0);
  setSelectionMode((ex & kExMultiSelect) ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  setSelectionBehavior((ex & kExCellSelect) && !(ex & kExFullRowHighlight) ? QAbstractItemView::SelectItems
                                                                            : QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(!(ex & kExCellSelect));
  setHorizontalScrollBarPolicy((ex & kExNoHScroll) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  header()->setVisible(m_store->GetColumnCount() > 0);
  viewport()->update();
}

int CTreeListCtrl::ItemHeight() const { return m_store->RowHeight(fontMetrics().height()); }

// The order matters: the reset gives the header its sections and closes the branches, so reopening
// and resizing must follow it. Layout has to run before the widths are read, as it works out the
// auto-size column.
void CTreeListCtrl::Refresh() {
  m_model->Reset();
  SyncExpanded();
  int n = m_store->GetColumnCount();
  m_store->Layout(viewport()->width());
  for (int c = 0; c < n; ++c) header()->resizeSection(c, m_store->GetColumn(c)->width);
  header()->setVisible(n > 0);
}

void CTreeListCtrl::SyncExpanded() {
  // A reset model forgets which branches were open: the store remembers.
  std::vector<HTREEITEM> stack = m_store->Children(kRoot);
  while (!stack.empty()) {
    HTREEITEM h = stack.back();
    stack.pop_back();
    if (m_store->GetItemState(h, kExpanded)) setExpanded(m_model->IndexOf(h), true);
    for (HTREEITEM c : m_store->Children(h)) stack.push_back(c);
  }
}

int CTreeListCtrl::InsertColumn(int column, const CString& heading, int format, int width) {
  Align a = format == 1 ? Align::Right : format == 2 ? Align::Center : Align::Left;
  int i = m_store->InsertColumn(column, heading, a, width);
  if (i >= 0) Refresh();
  return i;
}

// The tree's shape is unchanged, so one dataChanged is enough, and open branches and the scroll
// position stay as they are.
bool CTreeListCtrl::SetItem(HTREEITEM item, int column, const CString& text) {
  if (!m_store->SetItemText(item, column, text)) return false;
  QModelIndex i = m_model->IndexOf(item, column);
  emit m_model->dataChanged(i, i);
  return true;
}

HTREEITEM CTreeListCtrl::InsertItem(const CString& text, HTREEITEM parent, HTREEITEM after, TLPARAM param) {
  HTREEITEM h = m_store->InsertItem(text, parent, after, 0, param);
  if (h) Refresh();
  return h;
}

// An unknown handle answers false and leaves the view alone; kRoot empties the tree.
bool CTreeListCtrl::DeleteItem(HTREEITEM item) {
  bool ok = m_store->DeleteItem(item);
  if (ok) Refresh();
  return ok;
}

bool CTreeListCtrl::Expand(HTREEITEM item, treelist::Expand code) {
  if (!m_store->Expand(item, code)) return false;
  // The view is given the state the store ended up with, since the code may ask for a toggle.
  setExpanded(m_model->IndexOf(item), m_store->GetItemState(item, kExpanded) != 0);
  return true;
}

uint32_t CTreeListCtrl::SetExtendedStyle(uint32_t mask, uint32_t style) {
  uint32_t before = m_store->SetExtendedStyle(mask, style);
  ApplyStyle();
  return before;
}

int CTreeListCtrl::SetItemHeight(int height) {
  int before = m_store->SetItemHeight(height);
  // Makes the view measure its rows again with the new height.
  doItemsLayout();
  return before;
}

void CTreeListCtrl::resizeEvent(QResizeEvent* e) {
  QTreeView::resizeEvent(e);
  // The auto-size column follows the control's width.
  m_store->Layout(viewport()->width());
  int n = m_store->GetColumnCount();
  // An auto-size column that is not the last keeps its width.
  if (n > 0 && m_store->GetColumn(n - 1)->autoSize) header()->resizeSection(n - 1, m_store->GetColumn(n - 1)->width);
}

// Replaces Qt's own wheel handling with the store's row count. A turn towards the user has a
// negative delta, so subtracting moves down: -240 gives -4 rows and the bar goes from 0 to 4. The
// scroll bar clamps at its ends. The event is accepted even when nothing scrolls, which keeps it
// from the parent widget.
void CTreeListCtrl::wheelEvent(QWheelEvent* e) {
  bool modifiers = e->modifiers() != Qt::NoModifier || e->buttons() != Qt::NoButton;
  int rows = m_store->WheelRows(e->angleDelta().y(), modifiers);
  if (rows) verticalScrollBar()->setValue(verticalScrollBar()->value() - rows);
  e->accept();
}

void CTreeListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  if (!(m_store->GetExtendedStyle() & kExGridLines)) return;
  // Grid lines: one under every row and one at every column's right edge.
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  for (int c = 0; c < m_store->GetColumnCount(); ++c) {
    // The last pixel inside the column: a section at 0 with width 150 gets its line at 149.
    int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}
