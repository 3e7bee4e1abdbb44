/*
 * Draws the inventory list and keeps real edit cells over its visible rows, a count for each and,
 * outside par-level mode, a weight. Cell i belongs to row FirstRow() + i, and placing, painting
 * and focusing all rest on that mapping. Document hints arrive in OnUpdate, which either rebuilds
 * the layout and the cells or follows a single row. SetRowQuantity and SetRowWeight pass values to
 * the document and repaint the row. Keyboard movement goes through the generic view first and then
 * puts the focus on the selected row's count cell.
 */
#include "inventoryview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "invcells.h"
#include "orderviewrules.h"
#include "price.h"
#include "vitrel.h"

namespace inventory {

namespace {
// The cells' column: the line's end, but never past the window's right
// edge less the cells (count and weight while counting, the count alone
// in par-level mode).
constexpr int kCountingCellsRoom = 136;
constexpr int kParCellsRoom = 61;
}  // namespace

// Each port wraps one global display call, so a caller can replace it; the code tests a port for
// being set before using it.
CInventoryViewPorts CInventoryViewPorts::Defaults() {
  CInventoryViewPorts p;
  p.costLevel = [] { return ::CostLevel(); };
  p.itemInfo = [](const CString& key) { ::VitrelItemInfo(key.c_str(), "", nullptr, nullptr); };
  p.itemHistory = [](const CString& customer, const CString& key) {
    ::ItemHist(customer.c_str(), key.c_str(), nullptr);
  };
  return p;
}

CInventoryView::CInventoryView(CInventoryDoc* document, CInventoryViewPorts ports, QWidget* parent)
    : CGenView(document, parent), m_doc(document), m_ports(std::move(ports)) {}

// The cells were given a pointer to this view, so they are destroyed while the view is still
// whole.
CInventoryView::~CInventoryView() { RemoveCells(); }

int CInventoryView::SystemFontHeight() const { return QFontMetrics(QGuiApplication::font()).height(); }

// Loads the columns of both modes for the current cost level, or level 0 without a port, then
// makes those of m_display current. m_display must therefore be set before the layout is reloaded.
void CInventoryView::LoadColumnLayout() {
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  m_counting =
      displaylayout::LoadColumnList(level, displaylayout::kInventoryLevels, displaylayout::HiddenFieldBreaks::Drop);
  m_par = displaylayout::LoadColumnList(level, displaylayout::kParLevels, displaylayout::HiddenFieldBreaks::Drop);
  MutableColumns() = m_display == displaylayout::kParLevels ? m_par : m_counting;
}

// A row holds its display lines and at least a cell's height.
int CInventoryView::GetRowContentHeight() { return std::max(GetLinesPerRow() * CharHeight() + 5, kCellHeight); }

// The extra pixel holds the line that DrawCaptions draws at y = RowHeight().
int CInventoryView::GetCaptionHeight() { return m_captions ? RowHeight() + 1 : 0; }
int CInventoryView::GetTotalsBarHeight() { return m_totalsBar ? SystemFontHeight() + 4 : 0; }
int CInventoryView::GetNonRowHeight() { return GetCaptionHeight() + GetTotalsBarHeight(); }
// Never more cells than rows: with 12 visible rows and 5 items it gives 5, and with no inventory
// open 0.
int CInventoryView::GetEditRowCount() {
  return m_doc->IsOrderOpen() ? std::min(CalcVisibleRows(), m_doc->GetLineCount()) : 0;
}

// The count cell edits whichever value the mode calls for, matching what the document's
// SetLineQuantity stores.
int CInventoryView::ValueOf(const CLineItem& line) const {
  return m_doc->IsParLevelMode() ? line.m_parLevel : line.m_quantityOrdered;
}

QRect CInventoryView::TotalsBarRect() {
  const int h = GetTotalsBarHeight();
  return QRect(0, viewport()->height() - h, viewport()->width(), h);
}

// Repaints only the strip between from and to, or the whole bar when the range is empty. The
// strips used by callers must fit the text positions in DrawTotalsBar: 125 to 200 covers the row
// counter.
void CInventoryView::RepaintTotals(int from, int to) {
  if (!m_totalsBar) return;
  QRect bar = TotalsBarRect();
  if (to > from) bar = QRect(from, bar.top(), to - from, bar.height());
  viewport()->update(bar);
}

// Null for a row without a cell, which includes a negative row when nothing is selected. With
// FirstRow() 10, row 12 is cell 2 and row 9 has none.
CInvEditBox* CInventoryView::CountCellOfRow(int row) {
  const int i = row - FirstRow();
  return i >= 0 && i < static_cast<int>(m_cells.size()) ? m_cells[static_cast<size_t>(i)].get() : nullptr;
}

CWeightEditBox* CInventoryView::WeightCellOfRow(int row) {
  const int i = row - FirstRow();
  return i >= 0 && i < static_cast<int>(m_weights.size()) ? m_weights[static_cast<size_t>(i)].get() : nullptr;
}

// With a line width of 500 in a viewport of 600, counting gives min(500, 600 - 136) = 464, so the
// cells cover the end of the line; par-level mode gives min(500, 600 - 61) = 500.
int CInventoryView::CellX() {
  const int room = m_doc->IsParLevelMode() ? kParCellsRoom : kCountingCellsRoom;
  return std::min(GetLineWidth(), viewport()->width() - room);
}

// Cells sit on the bottom edge of their row. With a row height of 30 and captions shown, the
// caption takes 31, so cell 1 ends at 31 + 2 * 30 = 91.
QRect CInventoryView::CountRect(int index) {
  const int bottom = GetCaptionHeight() + (index + 1) * RowHeight();
  return QRect(CellX(), bottom - kCellHeight, kCountWidth, kCellHeight);
}

QRect CInventoryView::WeightRect(int index) {
  const int bottom = GetCaptionHeight() + (index + 1) * RowHeight();
  return QRect(CellX() + kWeightOffset, bottom - kCellHeight, kWeightWidth, kCellHeight);
}

// Besides painting, this brings cells back in step with the list: after the first row has changed,
// a cell still holding another row number is given the row now under it.
void CInventoryView::DrawRows(QPainter& p, const QRect& clip) {
  const int captionH = GetCaptionHeight();
  if (m_captions && QRect(0, 0, viewport()->width(), captionH).intersects(clip)) DrawCaptions(p);
  if (m_totalsBar && TotalsBarRect().intersects(clip)) DrawTotalsBar(p, clip);
  const bool open = m_doc->IsOrderOpen();
  const bool counting = !m_doc->IsParLevelMode();
  for (int i = 0; i < VisibleRows(); ++i) {
    const int row = FirstRow() + i;
    CLineItem line;
    if (!m_doc->GetRow(row, line)) continue;
    const int top = captionH + i * RowHeight();
    p.setFont(RowFont());
    ForEachColumnCell(top, [&](const CDataColumn& c, const QRect& cell) {
      // Only the painting is clipped; the cell check further down runs for every visible row that
      // can be read.
      if (!cell.intersects(clip)) return;
      orderview::FieldContext context;
      context.row = row;
      context.width = c.m_Width;
      context.inventory = true;
      const orderview::FieldPaint f = orderview::FieldText(c.m_ColumnId, line, context);
      DrawColumnText(p, c, cell, f.text.ToQString(),
                     f.colour == orderview::Colour::Red ? QColor(255, 0, 0) : QColor(Qt::black));
    });
    if (!open) continue;
    // A cell already on its row is left alone, so a repaint does not reset it.
    if (CInvEditBox* cell = CountCellOfRow(row); cell && cell->Row() != row) cell->SetRow(row, ValueOf(line), 0);
    if (CWeightEditBox* weight = WeightCellOfRow(row); counting && weight && weight->Row() != row)
      weight->SetRow(row, line.m_countedWeight, line.m_catchWeight);
  }
}

void CInventoryView::DrawCaptions(QPainter& p) {
  DrawColumnCaptions(p);
  p.save();
  p.setFont(RowFont());
  p.setPen(Qt::black);
  // Over the cells, wherever the window's width put them.
  const int x = CellX();
  const bool counting = !m_doc->IsParLevelMode();
  // The cell headings appear only when there are cells for them to head.
  if (!m_cells.empty()) {
    p.drawText(QRect(x, 0, kCountWidth, CharHeight()), Qt::AlignCenter, QStringLiteral("QNTY"));
    if (counting)
      p.drawText(QRect(x + kWeightOffset, 0, kWeightWidth, CharHeight()), Qt::AlignCenter, QStringLiteral("WEIGHT"));
  }
  // Starts from the larger of line width and cell position, so the line runs at least to the right
  // edge of the last cell.
  const int end = std::max(GetLineWidth(), x) + (counting ? kWeightOffset + kWeightWidth : kCountWidth);
  p.drawLine(0, RowHeight(), end, RowHeight());
  p.restore();
}

CString CInventoryView::TotalsTitle() const {
  if (!m_doc->IsOrderOpen()) return {};
  return m_doc->IsParLevelMode() ? "PAR LEVEL" : "INVENTORY";
}

CString CInventoryView::RowCounter() { return orderview::RowCounterText(GetSelectedRow(), m_doc->GetLineCount()); }

// Texts stand at fixed positions, on which the partial repaints through RepaintTotals depend.
void CInventoryView::DrawTotalsBar(QPainter& p, const QRect& area) {
  std::vector<BarText> texts = {{5, TotalsTitle()}, {100, "Ln:"}, {125, RowCounter()}};
  // While counting, the rows to count.
  if (m_doc->IsOrderOpen() && !m_doc->IsParLevelMode()) {
    texts.push_back({200, "Pieces:"});
    texts.push_back({315, CString::Formatted("%d", m_doc->GetLineCount()), true});
  }
  DrawBarTexts(p, TotalsBarRect(), area, texts);
}

// The generic view keeps its own number of cells, which has to drop to zero together with the two
// lists.
void CInventoryView::RemoveCells() {
  m_cells.clear();
  m_weights.clear();
  SetQuantityCellCount(0);
}

// Brings the cells to the wanted number, reusing those that exist, and returns the number really
// placed after limiting it to 0 and the line count. Surplus cells go from the end; in par-level
// mode all weight cells go.
int CInventoryView::PlaceQuantityEdits(int count, int, int updateScroll) {
  const int lines = m_doc->GetLineCount();
  count = std::max(0, std::min(count, lines));
  const bool counting = !m_doc->IsParLevelMode();
  while (static_cast<int>(m_cells.size()) > count) m_cells.pop_back();
  while (static_cast<int>(m_weights.size()) > (counting ? count : 0)) m_weights.pop_back();
  // True when cells are about to be added but the list would run out below them. With 20 lines,
  // first row 15 and 5 cells, a request for 8 reaches 23, so the first row becomes 12 and the
  // window is filled. It must be worked out before the loop adds cells.
  const bool moved = count > static_cast<int>(m_cells.size()) && FirstRow() + count > lines;
  if (moved) SetFirstRow(std::max(0, lines - count));
  for (int i = 0; i < count; ++i) {
    const int row = FirstRow() + i;
    CLineItem line;
    m_doc->GetRow(row, line);
    if (i < static_cast<int>(m_cells.size())) {
      m_cells[static_cast<size_t>(i)]->setGeometry(CountRect(i));
      // A reused cell may stand for a different row than before, so it gets its row and value anew
      // along with its place.
      m_cells[static_cast<size_t>(i)]->SetRow(row, ValueOf(line), 0);
    } else {
      m_cells.push_back(std::make_unique<CInvEditBox>(this, CountRect(i), row, ValueOf(line)));
    }
    if (!counting) continue;
    if (i < static_cast<int>(m_weights.size())) {
      m_weights[static_cast<size_t>(i)]->setGeometry(WeightRect(i));
      m_weights[static_cast<size_t>(i)]->SetRow(row, line.m_countedWeight, line.m_catchWeight);
    } else {
      m_weights.push_back(
          std::make_unique<CWeightEditBox>(this, WeightRect(i), row, line.m_countedWeight, line.m_catchWeight));
    }
  }
  // Reported before the scroll range is updated.
  SetQuantityCellCount(count);
  if (updateScroll) UpdateScrollRange();
  // After the shift a cell that had the focus may show another row, so the focus goes to the
  // selected row's cell, if it is visible.
  if (moved)
    if (CInvEditBox* cell = CountCellOfRow(GetSelectedRow())) cell->setFocus();
  return count;
}

// Changes positions only; rows and values in the cells stay as they are.
void CInventoryView::MoveCells() {
  for (size_t i = 0; i < m_cells.size(); ++i) m_cells[i]->setGeometry(CountRect(static_cast<int>(i)));
  for (size_t i = 0; i < m_weights.size(); ++i) m_weights[i]->setGeometry(WeightRect(static_cast<int>(i)));
}

void CInventoryView::ReloadLayout() {
  // The generic reload comes first, because the number of cells and their rectangles are computed
  // from the visible rows, row height and line width.
  CGenView::ReloadLayout();
  PlaceQuantityEdits(GetEditRowCount(), 0, 1);
  viewport()->update();
}

void CInventoryView::ShowFromTop() {
  ClearSelection();
  SetFirstRow(0);
  RepaintTotals();
}

void CInventoryView::OnUpdate(DocHint hint, int row) {
  switch (hint) {
    case DocHint::ListLoaded:
    case DocHint::RowsRebuilt:
    case DocHint::SummaryToggled:
      // Cleared, opened, or par-level mode toggled: the mode's layout from
      // the top, nothing selected, the cells made again.
      RemoveCells();
      // Set ahead of ReloadLayout, since LoadColumnLayout picks the columns by it. ShowFromTop
      // also runs before the reload, so that the new cells are made for row 0 onwards.
      m_display = m_doc->IsParLevelMode() ? displaylayout::kParLevels : displaylayout::kInventoryLevels;
      ShowFromTop();
      ReloadLayout();
      break;
    case DocHint::ShowRow:
    case DocHint::RowDeleted:
    case DocHint::Resorted:
      FollowRowChange(hint, row);
      RepaintTotals();
      break;
  }
  // Every hint ends with the keyboard on the view itself; OnKeyDown passes the next typed key on
  // to the selected count.
  setFocus();
}

// Selects without touching the keyboard focus. A negative row or the row already selected changes
// nothing.
void CInventoryView::SelectRowKeepFocus(int row) {
  if (row < 0 || row == GetSelectedRow()) return;
  CGenView::SelectRow(row);
  RepaintTotals(125, 200);
}

// Returns early for the selected row too, so selecting it again does not pull the focus out of its
// weight cell.
void CInventoryView::SelectRow(int row) {
  if (row < 0 || row == GetSelectedRow()) return;
  SelectRowKeepFocus(row);
  if (CInvEditBox* cell = CountCellOfRow(row)) cell->setFocus();
}

// Run after each keyboard movement, when the selected row may have a different cell or none in
// view.
void CInventoryView::FocusSelectedCell() {
  RepaintTotals(125, 200);
  // Null when no widget of the program has the focus; the cell then takes it.
  QWidget* focus = QApplication::focusWidget();
  // Only when the keyboard is in the list (the view or one of its cells).
  if (focus && focus != this && focus->parentWidget() != viewport()) return;
  if (CInvEditBox* cell = CountCellOfRow(GetSelectedRow()); cell && cell != focus) cell->setFocus();
}

void CInventoryView::GoToRow(int row) {
  CGenView::GoToRow(row);
  FocusSelectedCell();
}
void CInventoryView::PageUp() {
  CGenView::PageUp();
  FocusSelectedCell();
}
void CInventoryView::PageDown() {
  CGenView::PageDown();
  FocusSelectedCell();
}
void CInventoryView::LineUp() {
  CGenView::LineUp();
  FocusSelectedCell();
}
void CInventoryView::LineDown() {
  CGenView::LineDown();
  FocusSelectedCell();
}

// Enter goes from count to weight when the row has an enabled weight cell, otherwise straight to
// the next row.
void CInventoryView::EnterFromCount(int row) {
  if (!m_doc->IsParLevelMode())
    if (CWeightEditBox* weight = WeightCellOfRow(row); weight && weight->IsCellEnabled()) {
      weight->setFocus();
      return;
    }
  LineDown();
}

// The document decides by its mode whether the value is a count or a par level.
void CInventoryView::SetRowQuantity(int row, int quantity) {
  m_doc->SetLineQuantity(row, quantity);
  viewport()->update(RowBand(row));
  RepaintTotals(240, 315);
}

void CInventoryView::SetRowWeight(int row, float weight) {
  m_doc->SetLineWeight(row, weight);
  viewport()->update(RowBand(row));
  RepaintTotals(240, 315);
}

// ---------------------------------------------------------------------------
// Commands

bool CInventoryView::IsCommandEnabled(int command) {
  switch (command) {
    case kCmdItemHistory:
    // Both act on a single item, so they need an open inventory and a selected row.
    case kCmdItemDetail: return m_doc->IsOrderOpen() && GetSelectedRow() >= 0;
    case kCmdTotalsBar:
    case kCmdItemLabels: return true;
    default: return false;
  }
}

bool CInventoryView::IsCommandChecked(int command) const {
  if (command == kCmdTotalsBar) return m_totalsBar;
  if (command == kCmdItemLabels) return m_captions;
  return false;
}

bool CInventoryView::OnCommand(int command) {
  CLineItem line;
  // Without a readable row the item commands do nothing but still count as handled.
  const bool haveLine = m_doc->IsOrderOpen() && m_doc->GetRow(GetSelectedRow(), line);
  switch (command) {
    case kCmdItemHistory:
      if (haveLine && m_ports.itemHistory) m_ports.itemHistory(m_doc->GetCustomerNumber(), line.m_itemKey);
      return true;
    case kCmdItemDetail:
      if (haveLine && m_ports.itemInfo) m_ports.itemInfo(line.m_itemKey);
      return true;
    case kCmdItemLabels:
      // Captions push the rows down: with a row height of 30, the first row moves between y = 0
      // and y = 31, so the cells have to move along.
      m_captions = !m_captions;
      MoveCells();
      ReloadLayout();
      return true;
    case kCmdTotalsBar:
      // The bar lies at the bottom, so no row changes its place, but the number of rows that fit
      // can change.
      m_totalsBar = !m_totalsBar;
      ReloadLayout();
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Keys and the mouse

bool CInventoryView::OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers) {
  const bool open = m_doc->IsOrderOpen();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!open) return true;
      // Par-level mode has no weight cell to visit, and without a selected row there is no count
      // to leave.
      if (m_doc->IsParLevelMode() || GetSelectedRow() < 0)
        LineDown();
      else
        EnterFromCount(GetSelectedRow());
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    // Movement keys stay with the generic view, whose line and page steps return through the
    // overrides above.
    case Qt::Key_End: return CGenView::OnKeyDown(key, repeat, modifiers);
    default: break;
  }
  // Any other key on the selected row goes to its count.
  if (open)
    if (CInvEditBox* cell = CountCellOfRow(GetSelectedRow())) {
      cell->setFocus();
      // The key press that moved the focus is sent on to the cell, so that the first digit typed
      // is not lost: Key_5 arrives with the text "5".
      QKeyEvent forwarded(QEvent::KeyPress, key, modifiers, QKeySequence(key).toString().left(1));
      QCoreApplication::sendEvent(cell, &forwarded);
      return true;
    }
  return CGenView::OnKeyDown(key, repeat, modifiers);
}

void CInventoryView::mousePressEvent(QMouseEvent* e) {
  // Negative when the point is on no row; the selection then stays. A click selects the row but
  // does not put the focus in its count cell.
  const int row = RowAtPoint(e->pos());
  if (row >= 0) SelectRowKeepFocus(row);
}

}  // namespace inventory
