/*
 * Shows tab-separated lines as a read-only list of columns. The model stores no text: it asks one
 * callback for the number of lines and another for a line, and cuts out a column each time the
 * view wants a cell. Since those callbacks read data held elsewhere, Reset has to follow a change
 * to the lines, or the view goes on with its old rows. The view takes its column widths from tab
 * stops scaled to its font when it is built, and FitColumns can widen them afterwards.
 */
#include "tabbedlist.h"

#include <QHeaderView>
#include <algorithm>

CTabbedLines::CTabbedLines(int columns, std::function<int()> count, std::function<const CString&(int)> line,
                           QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_count(std::move(count)), m_line(std::move(line)) {}

// A valid parent is itself a line, and lines have no children; without the 0 the tree view would
// find the whole list again under each row.
int CTabbedLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count(); }
int CTabbedLines::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant CTabbedLines::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) {
    const bool right = std::find(m_right.begin(), m_right.end(), index.column()) != m_right.end();
    return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const CString& line = m_line(index.row());
  // The column's text: between its tab and the next; the last column takes
  // the rest of the line.
  int from = 0;
  // Skips one tab per column: in "A\tBC\tD", column 2 starts at 0, moves to 2, then to 5. A line
  // with too few tabs leaves its remaining columns empty.
  for (int c = 0; c < index.column(); ++c) {
    const int tab = line.Find('\t', from);
    if (tab < 0) return QString();
    from = tab + 1;
  }
  int to = index.column() + 1 < m_columns ? line.Find('\t', from) : -1;
  if (to < 0) to = line.GetLength();
  QString text = line.Mid(from, to - from).ToQString();
  // The pair is replaced first so that it becomes one space and leaves no stray '\r'. The tooltip
  // keeps its line breaks.
  if (role == Qt::DisplayRole) text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace('\n', ' ');
  return text;
}

QVariant CTabbedLines::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_headings.size()) return {};
  return m_headings[section];
}

void CTabbedLines::Reset() {
  beginResetModel();
  endResetModel();
}

CTabbedList::CTabbedList(CTabbedLines* lines, std::vector<int> stops, QWidget* parent)
    : QTreeView(parent), m_stops(std::move(stops)) {
  setModel(lines);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideRight);
  header()->setStretchLastSection(true);
  // Read once, here: headings have to be set on the model before the list is built.
  header()->setVisible(lines->HasHeadings());
  header()->setSectionsMovable(false);
  SizeColumns();
}

double CTabbedList::PixelsPerStop() const {
  // The stops were worked out for a font whose average character is 8
  // pixels wide, a pixel every four units; scale by this font, with a
  // little room because the texts are upper case.
  return std::max(0.1, fontMetrics().averageCharWidth() / 32.0 * 1.15);
}

// Stops are positions, so a width is the distance from the stop before. At 0.2875 pixels a unit,
// stops 100 and 300 fall at 28 and 86, giving widths 28 and 58. A column is at least 8 pixels
// wide, even when two stops coincide.
void CTabbedList::SizeColumns() {
  const double quarter = PixelsPerStop();
  int at = 0;
  for (size_t c = 0; c < m_stops.size(); ++c) {
    const int to = static_cast<int>(m_stops[c] * quarter);
    setColumnWidth(static_cast<int>(c), std::max(8, to - at));
    at = to;
  }
}

void CTabbedList::FitColumns() {
  const int columns = model()->columnCount();
  for (int c = 0; c + 1 < columns; ++c) {
    const int want = std::max(sizeHintForColumn(c), header()->isVisible() ? header()->sectionSizeHint(c) : 0) + 8;
    if (columnWidth(c) < want) setColumnWidth(c, want);
  }
}

QSize CTabbedList::sizeHint() const {
  const double quarter = PixelsPerStop();
  const int last = m_stops.empty() ? 200 : static_cast<int>(m_stops.back() * quarter);
  return {last + 160, 12 * fontMetrics().height()};
}

int CTabbedList::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void CTabbedList::SelectRow(int row) {
  if (row < 0 || row >= model()->rowCount()) {
    selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = model()->index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

QPushButton* AddRowButton(QBoxLayout* row, std::map<int, QWidget*>& controls, int id, const char* caption,
                          QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  // In a dialog, Qt makes push buttons auto-default, so Enter could press one of this row by
  // accident.
  b->setAutoDefault(false);
  row->addWidget(b);
  controls[id] = b;
  return b;
}
