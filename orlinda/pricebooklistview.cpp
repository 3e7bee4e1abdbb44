/*
 * Puts a CPriceBookListBox on the screen with Qt: a row of labels above a QListView whose rows a
 * delegate paints. The row model, the delegate, the heading and the outer widget hold references
 * to one and the same list, so it must outlive them. Rows and heading are both drawn through
 * DrawCells, which asks the list for the cells that fit the width, and so the labels stay above
 * their texts. Nothing here watches the list: after it changes, Reload must be called. The user's
 * moves go back to the owner as row numbers through onSelect and onActivate.
 */
#include "pricebooklistview.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

using pricebook::CPriceBookListBox;

namespace {

// At least 1, so that a font reporting no average width never hands RowCells a zero unit.
int CharWidth(const QFontMetrics& metrics) { return std::max(1, metrics.averageCharWidth()); }

// The client width the cells are laid out in: the list's viewport.
int ClientWidth(const QListView* view) { return view->viewport()->width(); }

// Draws the texts of one row (or the heading) into `rect`.
void DrawCells(QPainter& p, const CPriceBookListBox& list, const QRect& rect, int lineHeight,
               const std::function<QString(const CPriceBookListBox::Cell&)>& textOf) {
  const QFontMetrics metrics = p.fontMetrics();
  // The cells are worked out anew at each paint, so a changed width needs no stored layout to be
  // refreshed.
  for (const CPriceBookListBox::Cell& cell : list.RowCells(rect.width(), CharWidth(metrics))) {
    const QString text = textOf(cell);
    if (text.isEmpty()) continue;
    const QRect box(rect.left() + cell.x, rect.top() + cell.line * lineHeight, cell.width, lineHeight);
    // TextLeft answers an offset within the row, not the cell, which is why it is added to
    // rect.left() below and not to box.left().
    const int left = CPriceBookListBox::TextLeft(cell, metrics.horizontalAdvance(text));
    // The clip must end with this cell; without the restore it would still hold when the caller
    // draws its frame or rule.
    p.save();
    p.setClipRect(box);
    p.drawText(QRect(rect.left() + left, box.top(), rect.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
  }
}

}  // namespace

// --- rows ---------------------------------------------------------------------

int CPriceBookRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_list.GetCount(); }

// A row past the end can be asked for when the list has shrunk and Reload has not run yet; it gets
// an empty value.
QVariant CPriceBookRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_list.GetCount()) return {};
  // The text serves the accessibility layer and tests; the delegate draws.
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_list.GetEntry(index.row()).Text().ToQString();
  return {};
}

// The entries have already changed when this runs. The reset makes the view drop its indexes and
// its current row, which Reload then sets again.
void CPriceBookRows::Reset() {
  beginResetModel();
  endResetModel();
}

// --- delegate -----------------------------------------------------------------

void CPriceBookRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  if (index.row() >= m_list.GetCount()) return;
  const pricebook::PriceBookEntry& entry = m_list.GetEntry(index.row());
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& pal = option.palette;
  QPainter& p = *painter;
  p.save();
  p.fillRect(option.rect, selected ? pal.highlight() : pal.base());
  p.setPen(selected ? pal.highlightedText().color() : pal.text().color());
  p.setFont(option.font);
  // The row's height is shared out in whole pixels: 50 pixels for 3 lines give 16 each, and the
  // last 2 stay empty.
  const int lineHeight = std::max(1, option.rect.height() / std::max(1, m_list.LinesPerRow()));
  DrawCells(p, m_list, option.rect, lineHeight, [&entry](const CPriceBookListBox::Cell& cell) {
    return entry.positions[static_cast<size_t>(cell.position)].ToQString();
  });
  if (selected) {
    p.setPen(pal.text().color());
    // One pixel less each way, since a drawn rectangle reaches one pixel beyond its width and
    // height and would touch the next row.
    p.drawRect(option.rect.adjusted(0, 0, -1, -1));
  } else if (m_list.LinesPerRow() > 1) {
    // Rows of several lines are told apart by a rule under each.
    p.setPen(pal.mid().color());
    p.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  }
  p.restore();
}

// The view asks for few of these, as its item sizes are declared uniform; the height must
// therefore not depend on the row.
QSize CPriceBookRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), m_list.RowHeight(option.fontMetrics.height()));
}

// --- heading ------------------------------------------------------------------

CPriceBookListHeading::CPriceBookListHeading(CPriceBookListBox& list, QListView* view, QWidget* parent)
    : QWidget(parent), m_list(list), m_view(view) {
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
}

// The 2 extra pixels are the margin of one above and one below that paintEvent leaves: 3 lines of
// 16 give 50.
QSize CPriceBookListHeading::sizeHint() const {
  return QSize(100, fontMetrics().height() * std::max(1, m_list.LinesPerRow()) + 2);
}

void CPriceBookListHeading::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().buttonText().color());
  // In line with the rows, which begin inside the list's frame.
  const int left = m_view->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
  // The viewport's width, not the heading's own, goes to RowCells, or the labels would be laid out
  // differently from the rows.
  const QRect rect(left, 1, ClientWidth(m_view), height() - 2);
  DrawCells(p, m_list, rect, fontMetrics().height(),
            [](const CPriceBookListBox::Cell& cell) { return cell.label.ToQString(); });
}

// --- the list with its heading -----------------------------------------------

CPriceBookListView::CPriceBookListView(CPriceBookListBox& list, QWidget* parent) : QWidget(parent), m_list(list) {
  m_view = new QListView(this);
  m_rows = new CPriceBookRows(list, this);
  m_view->setModel(m_rows);
  // The view does not take ownership of a delegate; its parent, the view, deletes it.
  m_view->setItemDelegate(new CPriceBookRowDelegate(list, m_view));
  m_view->setUniformItemSizes(true);
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_heading = new CPriceBookListHeading(list, m_view, this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_heading);
  layout->addWidget(m_view, 1);

  // The heading follows the rows' width (a scroll bar takes some of it).
  m_view->viewport()->installEventFilter(this);

  // Connected after setModel, which gives the view a new selection model; a connection to the
  // earlier one would never fire. With no current row the handler gets -1.
  connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (onSelect) onSelect(current.isValid() ? current.row() : -1);
  });
  connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) {
    if (onActivate && index.isValid()) onActivate(index.row());
  });
}

// Only looks on: the event is passed along, so the viewport still handles its own resize.
bool CPriceBookListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view->viewport() && event->type() == QEvent::Resize) m_heading->update();
  return QWidget::eventFilter(watched, event);
}

void CPriceBookListView::Reload() {
  m_rows->Reset();
  // A new layout may have another number of lines per row, and with it another heading height.
  m_heading->updateGeometry();
  m_heading->update();
  const int selected = m_list.GetCurSel();
  if (selected >= 0) {
    const QModelIndex index = m_rows->index(selected);
    // This raises currentChanged, so onSelect is told the row the list already has. A handler that
    // called Reload from there would recurse.
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
  }
}
