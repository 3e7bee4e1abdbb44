/*
 * Paints the rows the document serves as a table and, while a pickup is open, lays live quantity
 * editors over them. A hint reaching OnUpdate chooses the display; Relayout then reloads its
 * columns and places the editors to match. The editor at index i of m_cells stands for row
 * FirstRow() + i, so it has to be bound again when the first row moves. User actions go back to
 * the document or out through the ports, where an unset port is skipped or gets a fallback.
 */
#include "pickupview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "beep.h"
#include "msgbox.h"
#include "myedit.h"
#include "orderviewrules.h"
#include "pickups.h"
#include "price.h"
#include "reasonseldlg.h"
#include "vitrel.h"

namespace pickup {

namespace {

constexpr int kCellWidth = 70;
constexpr int kFirstDisplay = displaylayout::kPickupList;

constexpr const char* kDeleteUnsent = "WARNING: This pickup has not been transmitted\nDelete it anyway?";
constexpr const char* kDeleteFailed = "Error accessing order database\n";

}  // namespace

CPickupViewPorts CPickupViewPorts::Defaults() {
  CPickupViewPorts p;
  p.costLevel = [] { return ::CostLevel(); };
  p.itemInfo = [](const CString& key) { ::VitrelItemInfo(key.c_str(), "", nullptr, nullptr); };
  p.itemHistory = [](const CString& customer, const CString& key) {
    ::ItemHist(customer.c_str(), key.c_str(), nullptr);
  };
  p.selectReason = [](CReasonSelModel& model) { return RunReasonSelection(model, nullptr); };
  p.deletePickup = [](int number) {
    CPickupDB db;
    int status = db.Open();
    // The delete runs only on an opened database. The first non-zero status is what the caller
    // gets, and Close runs on either path.
    if (status == 0) status = db.DeletePickup(number);
    db.Close();
    return status;
  };
  return p;
}

CPickupView::CPickupView(CPickupDoc* document, CPickupViewPorts ports, QWidget* parent)
    : CGenView(document, parent), m_doc(document), m_ports(std::move(ports)) {}

// The unique_ptrs own the cells, so they are destroyed here while the view's other members still
// exist, before the base class destructors run.
CPickupView::~CPickupView() { m_cells.clear(); }

int CPickupView::SystemFontHeight() const { return QFontMetrics(QGuiApplication::font()).height(); }

void CPickupView::OnInitialUpdate() {
  // LoadColumnLayout indexes by m_display, so the display is set before the base class starts up.
  m_display = displaylayout::kPickupList;
  CGenView::OnInitialUpdate();
}

void CPickupView::LoadColumnLayout() {
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  for (int i = 0; i < 3; ++i)
    m_lists[static_cast<size_t>(i)] =
        displaylayout::LoadColumnList(level, kFirstDisplay + i, displaylayout::HiddenFieldBreaks::Drop);
  // The three displays are consecutive numbers, so the difference is the index: display 7 takes
  // m_lists[2]. Any other value of m_display would read outside the array.
  MutableColumns() = m_lists[static_cast<size_t>(m_display - kFirstDisplay)];
  const auto& cols = Columns();
  // Each kNewLineColumn entry starts another text line inside the row: two of them give 3 lines,
  // an empty layout gives 0.
  m_layoutLines =
      cols.empty() ? 0 : 1 + static_cast<int>(std::count_if(cols.begin(), cols.end(), [](const CDataColumn& c) {
                           return c.m_ColumnId == kNewLineColumn;
                         }));
}

int CPickupView::GetLinesPerRow() {
  // Rows of an open pickup are raised to hold a quantity cell.
  const int ch = CharHeight();
  int minimum = 0;
  if (m_display == displaylayout::kPickupDetailed)
    minimum = 30;
  else if (m_display == displaylayout::kPickupSummary)
    minimum = SystemFontHeight() + 4;
  // Without a character height the rounding below would divide by zero.
  if (ch <= 0) return m_layoutLines;
  const int height = std::max(m_layoutLines * ch, minimum);
  // Rounds up to whole text lines. With ch 16 and one layout line, the detailed display needs
  // max(16, 30) = 30 pixels, and (30 + 15) / 16 gives 2 lines.
  return (height + ch - 1) / ch;
}

// The caption is as tall as a row because it follows the same column layout; the extra pixel holds
// the rule DrawCaptions draws at y = RowHeight().
int CPickupView::GetCaptionHeight() { return m_captions ? RowHeight() + 1 : 0; }
int CPickupView::GetTotalsBarHeight() { return m_totalsBar ? SystemFontHeight() + 4 : 0; }
int CPickupView::GetNonRowHeight() { return GetTotalsBarHeight() + GetCaptionHeight(); }
// The list of saved pickups has no cells. An open pickup gets one per visible row, but no more
// than it has lines.
int CPickupView::GetEditRowCount() {
  return m_doc->IsOrderOpen() ? std::min(CalcVisibleRows(), m_doc->GetLineCount()) : 0;
}

QRect CPickupView::TotalsBarRect() {
  const int h = GetTotalsBarHeight();
  return QRect(0, viewport()->height() - h, viewport()->width(), h);
}

void CPickupView::RepaintTotals() {
  if (m_totalsBar) viewport()->update(TotalsBarRect());
}

// Null for a row without a cell: one scrolled out of view, -1 for no selection, or any row while
// no cells exist.
CMyEdit* CPickupView::CellOfRow(int row) {
  const int i = row - FirstRow();
  return i >= 0 && i < static_cast<int>(m_cells.size()) ? m_cells[static_cast<size_t>(i)].get() : nullptr;
}

void CPickupView::DrawRows(QPainter& p, const QRect& clip) {
  const int captionH = GetCaptionHeight();
  const int lineWidth = GetLineWidth();
  if (m_captions && QRect(0, 0, lineWidth + kCellWidth, captionH).intersects(clip)) DrawCaptions(p);
  if (m_totalsBar && TotalsBarRect().intersects(clip)) DrawTotalsBar(p, clip);
  const bool open = m_doc->IsOrderOpen();
  for (int i = 0; i < VisibleRows(); ++i) {
    const int row = FirstRow() + i;
    CLineItem line;
    m_doc->GetRow(row, line);  // a row the document cannot give paints from the defaults
    const int top = captionH + i * RowHeight();
    p.setFont(RowFont());
    ForEachColumnCell(top, [&](const CDataColumn& c, const QRect& cell) {
      if (!cell.intersects(clip)) return;
      orderview::FieldContext context;
      context.row = row;
      context.width = c.m_Width;
      context.pickup = true;
      const orderview::FieldPaint f = orderview::FieldText(c.m_ColumnId, line, context);
      DrawColumnText(p, c, cell, f.text.ToQString(),
                     f.colour == orderview::Colour::Red ? QColor(255, 0, 0) : QColor(Qt::black));
    });
    if (open && i < static_cast<int>(m_cells.size())) {
      CMyEdit* cell = m_cells[static_cast<size_t>(i)].get();
      // Scrolling can change FirstRow() while the cells stay in place, so each is bound here to
      // the row now beneath it. The test keeps a plain repaint from setting the quantity again in
      // a cell already on this row.
      if (cell->Row() != row) cell->SetRow(row, line.m_quantityOrdered, 0);
    }
  }
}

void CPickupView::DrawCaptions(QPainter& p) {
  DrawColumnCaptions(p);
  p.save();
  p.setFont(RowFont());
  p.setPen(Qt::black);
  const int lineWidth = GetLineWidth();
  // The heading belongs to the cell column and is left out when there are no cells; the rule below
  // spans that width either way.
  if (!m_cells.empty())
    p.drawText(QRect(lineWidth, 0, kCellWidth, CharHeight()), Qt::AlignCenter, QStringLiteral("QNTY"));
  p.drawLine(0, RowHeight(), lineWidth + kCellWidth, RowHeight());
  p.restore();
}

CString CPickupView::TotalsTitle() const { return m_doc->StateHeader(); }

CString CPickupView::RowCounter() { return orderview::RowCounterText(GetSelectedRow(), m_doc->GetLineCount()); }

void CPickupView::DrawTotalsBar(QPainter& p, const QRect& area) {
  std::vector<BarText> texts = {{5, TotalsTitle()}, {100, "Ln:"}, {125, RowCounter()}};
  if (m_doc->IsOrderOpen()) {
    texts.push_back({200, "Pieces:"});
    texts.push_back({315, CString::Formatted("%d", m_doc->GetPieceCount()), true});
    texts.push_back({485, m_doc->GetTermsText()});
  }
  DrawBarTexts(p, TotalsBarRect(), area, texts);
}

// Brings m_cells to the requested count, cut to the document's lines: surplus cells are destroyed
// from the end, existing ones are moved and bound again, missing ones are created. A count of 0
// removes them all. Returns the count in use.
int CPickupView::PlaceQuantityEdits(int count, int, int updateScroll) {
  const int lines = m_doc->GetLineCount();
  count = std::max(0, std::min(count, lines));
  while (static_cast<int>(m_cells.size()) > count) m_cells.pop_back();
  // Pulls the first row back when the cells would run past the last line: with 10 lines, 4 cells
  // and first row 8, it becomes 6.
  const bool moved = count > 0 && FirstRow() + count > lines;
  if (moved) SetFirstRow(std::max(0, lines - count));
  // The cells stand right of the columns, but move left over them in a narrow viewport: with a
  // line width of 560 and a viewport of 600, x is 514 and the cell ends at 584.
  const int x = std::min(GetLineWidth(), viewport()->width() - 86);
  const bool summary = m_display == displaylayout::kPickupSummary;
  auto rectOf = [&](int i) {
    const int top = GetCaptionHeight() + i * RowHeight();
    // A summary cell fills its row and overlaps the pixel above it; a detailed cell is 30 pixels
    // high and sits at the bottom of its row.
    return summary ? QRect(x, top - 1, kCellWidth, RowHeight() + 1) : QRect(x, top + RowHeight() - 30, kCellWidth, 30);
  };
  const bool spin = m_doc->IsOrderEditable();
  for (int i = 0; i < count; ++i) {
    const int row = FirstRow() + i;
    CLineItem line;
    m_doc->GetRow(row, line);
    if (i < static_cast<int>(m_cells.size())) {
      CMyEdit* cell = m_cells[static_cast<size_t>(i)].get();
      cell->setGeometry(rectOf(i));
      cell->SetRow(row, line.m_quantityOrdered, 0);
      cell->EnableSpin(spin);
    } else {
      m_cells.push_back(std::make_unique<CMyEdit>(this, rectOf(i), row, line.m_quantityOrdered, spin, 0));
      m_cells.back()->show();
    }
  }
  SetQuantityCellCount(count);
  if (updateScroll) UpdateScrollRange();
  // After a move the cells stand for other rows, so the focus goes to the one now on the selected
  // row, if there is one.
  if (moved)
    if (CMyEdit* cell = CellOfRow(GetSelectedRow())) cell->setFocus();
  return count;
}

void CPickupView::Relayout() {
  CGenView::ReloadLayout();
  // The cell rectangles come from the line width and row height, so the columns have to be
  // reloaded first.
  PlaceQuantityEdits(GetEditRowCount(), 0, 1);
  viewport()->update();
}

void CPickupView::ReloadLayout() { Relayout(); }

void CPickupView::ShowFromTop() {
  ClearSelection();
  SetFirstRow(0);
  RepaintTotals();
}

void CPickupView::OnUpdate(DocHint hint, int row) {
  switch (hint) {
    case DocHint::ListLoaded:
      // The old cells go before the display changes; Relayout creates new ones if a pickup is
      // open.
      PlaceQuantityEdits(0, 0, 0);
      m_display = displaylayout::kPickupList;
      ShowFromTop();
      Relayout();
      break;
    case DocHint::RowsRebuilt:
      PlaceQuantityEdits(0, 0, 0);
      m_display = displaylayout::kPickupDetailed;
      ShowFromTop();
      Relayout();
      break;
    case DocHint::SummaryToggled: {
      // Back to the detailed rows, the summary row's line stays selected.
      const int selected = GetSelectedRow();
      int target = -1;
      const bool summary = m_doc->IsSummaryMode();
      // The selection is read and mapped before ShowFromTop clears it. Going into the summary
      // leaves target at -1, so no row is selected again there.
      if (!summary && selected >= 0 && !m_doc->MapDetailRow(selected, target)) target = -1;
      PlaceQuantityEdits(0, 0, 0);
      m_display = summary ? displaylayout::kPickupSummary : displaylayout::kPickupDetailed;
      ShowFromTop();
      Relayout();
      if (target >= 0) {
        SetFirstRow(target);
        GoToRow(target);
      }
      // Starting at the target can leave too few rows below it to fill the cells. Placing them
      // again pulls the first row back and binds them to the right rows.
      PlaceQuantityEdits(GetEditRowCount(), 0, 1);
      break;
    }
    case DocHint::ShowRow:
    case DocHint::RowDeleted:
    case DocHint::Resorted:
      FollowRowChange(hint, row);
      RepaintTotals();
      break;
  }
  // The focus ends on the view even if a cell took it on the way; on an editable pickup OnKeyDown
  // hands the next key to the selected row's cell.
  setFocus();
}

void CPickupView::SelectRow(int row) {
  // A negative row does not clear the selection; ClearSelection does that.
  if (row < 0 || row == GetSelectedRow()) return;
  CGenView::SelectRow(row);
  RepaintTotals();
  if (CMyEdit* cell = CellOfRow(row)) cell->setFocus();
}

void CPickupView::SetRowQuantity(int row, int quantity) {
  m_doc->SetLineQuantity(row, quantity);
  RepaintTotals();
  if (m_display == displaylayout::kPickupSummary) viewport()->update(RowBand(row));
}

// ---------------------------------------------------------------------------
// Commands

bool CPickupView::IsCommandEnabled(int command) {
  const bool selected = GetSelectedRow() >= 0;
  switch (command) {
    case kCmdDeletePickup: return !m_doc->IsOrderOpen() && selected;
    case kCmdItemHistory:
    case kCmdItemDetail: return m_doc->IsOrderOpen() && selected;
    case kCmdTotalsBar:
    case kCmdItemLabels: return true;
    default: return false;
  }
}

bool CPickupView::IsCommandChecked(int command) const {
  if (command == kCmdTotalsBar) return m_totalsBar;
  if (command == kCmdItemLabels) return m_captions;
  return false;
}

// True means the command is known, not that it did something: the item commands also return true
// without a selected line.
bool CPickupView::OnCommand(int command) {
  CLineItem line;
  const bool haveLine = m_doc->GetRow(GetSelectedRow(), line);
  switch (command) {
    case kCmdDeletePickup: DeleteSelectedPickup(); return true;
    case kCmdItemHistory:
      if (haveLine && m_ports.itemHistory) m_ports.itemHistory(m_doc->GetCustomerNumber(), line.m_itemKey);
      return true;
    case kCmdItemDetail:
      if (haveLine && m_ports.itemInfo) m_ports.itemInfo(line.m_itemKey);
      return true;
    case kCmdTotalsBar:
      m_totalsBar = !m_totalsBar;
      // The bar's height counts as non-row height, so switching it changes how many rows and cells
      // fit.
      Relayout();
      return true;
    case kCmdItemLabels:
      m_captions = !m_captions;
      Relayout();
      return true;
    default: return false;
  }
}

bool CPickupView::DeleteSelectedPickup() {
  const int row = GetSelectedRow();
  CLineItem line;
  if (m_doc->IsOrderOpen() || !m_doc->GetRow(row, line)) return false;
  // Only a pickup with status 'Y' needs a confirmation; others are deleted without a question.
  if (line.m_orderStatus == 'Y' &&
      msgbox::Show(kDeleteUnsent, msgbox::Buttons::YesNo, msgbox::Icon::Warning) != msgbox::IdYes)
    return false;
  const int status = m_ports.deletePickup ? m_ports.deletePickup(line.m_orderNumber) : -1;
  if (status != 0) {
    msgbox::Show(kDeleteFailed, msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  // The row leaves the list only after the database delete succeeded, so a failure keeps the
  // stored pickup visible.
  m_doc->RemovePickupRow(row);
  return true;
}

void CPickupView::OpenSelectedPickup() {
  CLineItem line;
  if (m_doc->IsOrderOpen() || !m_doc->GetRow(GetSelectedRow(), line)) return;
  m_doc->OpenByNumber(line.m_orderNumber);
}

void CPickupView::EditSelectedReason() {
  const int row = GetSelectedRow();
  CLineItem line;
  if (!m_doc->IsOrderOpen() || !m_doc->GetRow(row, line)) return;
  CReasonSelModel model(line.m_itemKey.Left(12), line.GetUnit(), line.m_description, line.m_reason, line.m_comment);
  // Opening the dialog may already have turned the model's code into a full entry text, so the
  // model is copied back only on OK, when Reason is a code again.
  if (m_ports.selectReason && m_ports.selectReason(model) == msgbox::IdOk)
    m_doc->SetLineReason(row, model.Reason, model.Comment);
}

// ---------------------------------------------------------------------------
// Keys and the mouse

bool CPickupView::OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers) {
  const bool open = m_doc->IsOrderOpen();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (open)
        LineDown();
      else
        OpenSelectedPickup();
      return true;
    case Qt::Key_Escape: m_doc->CloseCurrent(); return true;
    default: break;
  }
  // Another key on an editable pickup's selected row goes to its cell.
  if (open && m_doc->IsOrderEditable() && key != Qt::Key_Tab && key != Qt::Key_Up && key != Qt::Key_Down &&
      key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_Home && key != Qt::Key_End) {
    if (CMyEdit* cell = CellOfRow(GetSelectedRow())) {
      cell->setFocus();
      // sendEvent delivers before it returns, so the event can live on the stack. If the selected
      // row has no cell, the key goes to the base class instead.
      QKeyEvent forwarded(QEvent::KeyPress, key, modifiers);
      QCoreApplication::sendEvent(cell, &forwarded);
      return true;
    }
  }
  return CGenView::OnKeyDown(key, repeat, modifiers);
}

void CPickupView::mousePressEvent(QMouseEvent* e) {
  // The view takes the focus first because SelectRow may pass it on to the row's cell.
  setFocus();
  const int row = RowAtPoint(e->pos());
  if (row >= 0) SelectRow(row);
}

// Acts on the selected row, not on the mouse position: Qt delivers the first click's press
// beforehand, and that has selected the row.
void CPickupView::mouseDoubleClickEvent(QMouseEvent*) {
  if (m_doc->IsOrderOpen())
    EditSelectedReason();
  else
    OpenSelectedPickup();
}

}  // namespace pickup
