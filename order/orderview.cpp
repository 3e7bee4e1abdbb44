/*
 * Shows either the list of saved orders or the rows of one order, with a quantity cell beside each
 * visible row of an order that is not historical. The document drives it by hints: OnUpdate picks
 * the display, reloads the column layout and places the cells. Input goes the other way, from
 * keys, mouse and commands through the document's setters, followed by a repaint of the row and
 * the totals bar. Cell i belongs to row FirstRow() + i, so whatever scrolls the list or changes
 * its rows must bind the cells again. Dialogs, settings and other programs are reached through
 * ports, which are tested before use.
 */
#include "orderview.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cstring>

#include "beep.h"
#include "commission.h"
#include "launch.h"
#include "msgbox.h"
#include "myedit.h"
#include "orderlinedlg.h"
#include "price.h"
#include "pricetables.h"
#include "report.h"
#include "reportprint.h"
#include "viewfont.h"
#include "vitrel.h"

using namespace orderview;

namespace {

// Zeroes the whole field and copies at most N - 1 bytes, so the text always ends in a zero byte:
// "ABCDEFG" in a field of 5 becomes "ABCD".
template <size_t N>
void CopyText(char (&field)[N], const CString& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min<size_t>(N - 1, static_cast<size_t>(text.GetLength())));
}

QColor ToColor(Colour c) {
  switch (c) {
    case Colour::Red: return QColor(255, 0, 0);
    case Colour::Green: return QColor(0, 255, 0);
    case Colour::Blue: return QColor(0, 0, 255);
    default: return QColor(Qt::black);
  }
}

// Width in pixels of the quantity column to the right of the layout's columns; the captions and
// their rule reach across it too.
constexpr int kCellWidth = 70;
// A detailed row's quantity cell is its lowest this many pixels.
constexpr int kDetailedCellHeight = 30;

}  // namespace

// Binds the ports to the program's own functions. lineComment gets none here, and as long as it is
// empty the Add Comment command stays disabled.
COrderViewPorts COrderViewPorts::Defaults() {
  COrderViewPorts p;
  p.costLevel = [] { return ::CostLevel(); };
  p.allowContractEdit = [] { return ::AllowContractEdit(); };
  p.displayDealCost = [] { return ::DisplayDealCost(); };
  p.subtractAllowance = [] { return ::SubtractAllowance(); };
  p.commissionPerLine = [] { return ::CommLineInv(); };
  p.matrixPrice = [](const CString& customer, const CLineItem& line, const CString& code, float& price) {
    const CString item = line.m_itemKey.Left(12), unit = line.GetUnit();
    const auto matrix =
        MatrixAt(item, unit, code, line.m_itemPricingFlag, nullptr, DeviatedCosts(customer, item, unit));
    // price is written just when the matrix has an entry, so the caller must look at the result
    // first.
    if (matrix) price = matrix->price;
    return matrix.has_value();
  };
  p.changePrice = [](PriceChangeRequest& r, QWidget* parent) { return ::ChangePrice(&r, parent); };
  p.validatePrice = [](QWidget* parent, float& price, float sc, float oc, float ic, bool special, float unitC,
                       float minimum) {
    return ::ValidatePrice(parent, &price, sc, oc, ic, kPriceManual, special ? 1 : 0, unitC, minimum);
  };
  // The layout editor runs as its own program, by absolute path in our bin folder.
  p.startLayoutEditor = [](int display) {
    return qipc::StartProgram("config", {QStringLiteral("DISPLAY"), QString::number(display)});
  };
  p.itemInfo = [](const CString& key) { ::VitrelItemInfo(key.c_str(), "", nullptr, nullptr); };
  p.itemHistory = [](const CString& customer, const CString& key) {
    ::ItemHist(customer.c_str(), key.c_str(), nullptr);
  };
  p.itemNotes = [](const CString& key) { ::VitrelItemNotes(key.c_str(), nullptr); };
  p.purchaseDetails = [](const CString& key) { ::ItemCustHist(key.c_str(), nullptr); };
  p.priceCodes = [] {
    std::vector<CString> codes;
    CPriceCodeDB db;
    // If the table cannot be opened the list is empty, and the context menu then offers no price
    // levels.
    if (db.Open() != 0) return codes;
    CPriceCode code;
    for (int st = db.GetFirstRecord(code); st == 0; st = db.GetNextRecord(code))
      codes.push_back(PadBlanks(code.Code, 4));
    return codes;
  };
  p.chooseFont = [](QFont& font, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    // A cancelled dialog leaves the caller's font as it was.
    if (ok) font = chosen;
    return ok;
  };
  p.printReport = [](QWidget* parent, bool preview) {
    ReportPrintOptions options;
    options.preview = preview;
    return RunReportPrint(parent, {}, options);
  };
  return p;
}

COrderView::COrderView(COrderDoc* document, COrderViewPorts ports, QWidget* parent)
    : CGenView(document, parent), m_doc(document), m_ports(std::move(ports)) {
  // Read once for the life of the view. A price level command is an index into this list, so its
  // order must not change while a menu is open.
  if (m_ports.priceCodes) m_priceCodes = m_ports.priceCodes();
  viewport()->setMouseTracking(true);
}

// The cells are child widgets owned by m_cells. They go first, while the view's other members
// still exist and before Qt deletes the remaining children.
COrderView::~COrderView() { m_cells.clear(); }

int COrderView::SystemFontHeight() const { return QFontMetrics(QGuiApplication::font()).height(); }

FieldContext COrderView::Context(int row, int width) const {
  FieldContext c;
  c.row = row;
  c.width = width;
  c.historical = m_doc->IsHistorical();
  c.marginOnSales = m_doc->IsMarginOnSales();
  c.displayDealCost = m_ports.displayDealCost && m_ports.displayDealCost();
  c.costCodeMode = GetCostCodeMode();
  return c;
}

void COrderView::OnInitialUpdate() {
  // LoadColumnLayout chooses the columns by m_display, so the display is set before the base class
  // starts up.
  m_display = kOrderList;
  CGenView::OnInitialUpdate();
}

// Loads the lists of all displays, then makes the current display's list the active one. A row has
// one text line more than its layout has line breaks: two kNewLineColumn entries give 3 lines, an
// empty layout gives 0.
void COrderView::LoadColumnLayout() {
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  for (int d = 0; d < kDisplayCount; ++d)
    m_lists[static_cast<size_t>(d)] = displaylayout::LoadColumnList(level, d, displaylayout::HiddenFieldBreaks::Keep);
  MutableColumns() = m_lists[static_cast<size_t>(m_display)];
  const auto& cols = Columns();
  m_layoutLines =
      cols.empty() ? 0 : 1 + static_cast<int>(std::count_if(cols.begin(), cols.end(), [](const CDataColumn& c) {
                           return c.m_ColumnId == kNewLineColumn;
                         }));
}

int COrderView::GetLinesPerRow() { return m_layoutLines; }

// With a character height of 16, a one-line layout in the detailed guide gives max(16, 30) = 30
// pixels and a three-line layout gives 48.
int COrderView::GetRowContentHeight() {
  // Rows of an open order are raised to hold a quantity cell; they are not
  // rounded up to whole display lines, which made a one-line layout two or
  // three lines high with the cell at its foot.
  int minimum = 0;
  if (m_display == kDetailedGuide)
    minimum = kDetailedCellHeight;
  else if (m_display != kOrderList)
    minimum = SystemFontHeight() + 4;
  return std::max(m_layoutLines * CharHeight(), minimum);
}

// Centres the text on the quantity cell and keeps it inside the row. In a detailed row of 40
// pixels the cell starts at 10, so 16 pixels of text start at 10 + (30 - 16) / 2 = 17. Text of 36
// pixels would start at 7 and is held at 40 - 36 = 4.
int COrderView::TextTop() const {
  const int text = m_layoutLines * CharHeight();
  const int row = RowHeight();
  if (m_cells.empty() || text >= row) return 0;
  const bool summary = m_display == kGuideSummary || m_display == kHistoricalSummary;
  // A detailed row's cell is its lowest pixels; a summary row's the whole row.
  const int cellTop = summary ? 0 : std::max(0, row - kDetailedCellHeight);
  const int cellHeight = row - cellTop;
  return std::clamp(cellTop + (cellHeight - text) / 2, 0, row - text);
}

// The extra pixel holds the rule that DrawCaptions draws at y = RowHeight().
int COrderView::GetCaptionHeight() { return m_captions ? RowHeight() + 1 : 0; }
int COrderView::GetTotalsBarHeight() { return m_totalsBar ? SystemFontHeight() + 4 : 0; }
int COrderView::GetNonRowHeight() { return GetTotalsBarHeight() + GetCaptionHeight(); }

QRect COrderView::TotalsBarRect() {
  const int h = GetTotalsBarHeight();
  return QRect(0, viewport()->height() - h, viewport()->width(), h);
}

// The order list and historical orders have no cells. An order that is open but not editable still
// has them, with their spin control switched off.
int COrderView::GetEditRowCount() {
  if (!m_doc->IsOrderOpen() || m_doc->IsHistorical()) return 0;
  return std::min(CalcVisibleRows(), m_doc->GetLineCount());
}

// Gives -1 over the captions and below the last visible row. With captions 31 high, rows of 30 and
// first row 5, y = 100 falls in row 5 + 69 / 30 = 7. The height test also prevents a division by
// zero.
int COrderView::RowAt(const QPoint& p) {
  if (p.y() < GetCaptionHeight() || RowHeight() <= 0) return -1;
  const int row = FirstRow() + (p.y() - GetCaptionHeight()) / RowHeight();
  if (row < FirstRow() || row >= FirstRow() + VisibleRows()) return -1;
  return row;
}

// Paints the visible rows and, on the way, brings each quantity cell into line with the row it
// sits over. Parts outside the clip rectangle are skipped.
void COrderView::DrawRows(QPainter& p, const QRect& clip) {
  // The rows may be in the middle of a rebuild and must not be read; the hint sent afterwards
  // leads to a fresh paint.
  if (m_doc->IsBusy()) return;
  const int captionH = GetCaptionHeight();
  const int lineWidth = GetLineWidth();
  if (m_captions && QRect(0, 0, lineWidth + kCellWidth, captionH).intersects(clip)) DrawCaptions(p);
  if (m_totalsBar && TotalsBarRect().intersects(clip)) DrawTotalsBar(p, clip);
  const bool cellsShown = m_doc->IsOrderOpen() && !m_doc->IsHistorical();
  const int textTop = TextTop();
  for (int i = 0; i < VisibleRows(); ++i) {
    const int row = FirstRow() + i;
    CLineItem line;
    m_doc->CopyRow(row, line);  // a row the document cannot give paints as "UNKNOWN ITEM"
    const int top = captionH + i * RowHeight();
    p.setFont(line.m_removed ? StruckOutFont() : RowFont());
    if (line.m_sectionTitle) {
      QRect strip(0, top, lineWidth, RowHeight());
      if (strip.intersects(clip)) p.drawText(strip, Qt::AlignCenter, line.m_description.ToQString());
    } else {
      ForEachColumnCell(top + textTop, [&](const CDataColumn& c, const QRect& cell) {
        if (!cell.intersects(clip)) return;
        const FieldPaint f = FieldText(c.m_ColumnId, line, Context(row, c.m_Width));
        DrawColumnText(p, c, cell, f.text.ToQString(), ToColor(f.colour));
      });
    }
    if (cellsShown && i < static_cast<int>(m_cells.size())) {
      CMyEdit* cell = m_cells[static_cast<size_t>(i)].get();
      // A cell is bound again just when its row or its maximum differs, so an ordinary repaint
      // does not disturb what is being typed.
      if (cell->Row() != row || cell->Model().Maximum() != line.m_maximumQuantity)
        cell->SetRow(row, line.m_quantityOrdered, line.m_maximumQuantity);
      cell->EnableSpin(m_doc->IsOrderEditable() && !line.m_sectionTitle);
    }
  }
}

void COrderView::DrawCaptions(QPainter& p) {
  p.save();
  p.setFont(RowFont());
  p.setPen(Qt::black);
  DrawColumnCaptions(p);
  const int ch = CharHeight();
  const int lineWidth = GetLineWidth();
  // The heading appears just when there are cells under it.
  if (!m_cells.empty()) p.drawText(QRect(lineWidth, 0, kCellWidth, ch), Qt::AlignCenter, QStringLiteral("QNTY"));
  p.drawLine(0, RowHeight(), lineWidth + kCellWidth, RowHeight());
  p.restore();
}

void COrderView::DrawTotalsBar(QPainter& p, const QRect& area) {
  const QRect bar = TotalsBarRect();
  if (!bar.intersects(area)) return;
  std::vector<BarText> texts;
  // An entry made by left starts at its x; one made by right ends there. Nothing is drawn until
  // DrawBarTexts gets the whole collection.
  auto left = [&](int x, const CString& text) { texts.push_back({x, text}); };
  auto right = [&](int end, const CString& text) { texts.push_back({end, text, true}); };
  const bool open = m_doc->IsOrderOpen();
  left(5, TotalsTitle(open, m_doc->IsOrderEditable(), m_doc->CurrentOrder().Number != -1, m_doc->IsHistorical()));
  left(100, "Ln:");
  left(125, RowCounterText(GetSelectedRow(), m_doc->GetLineCount()));
  if (open) {
    // Each label is followed by its value, right-aligned to where the bar's
    // layout ends it; a value too wide for that moves its end, and what
    // follows it, to the right instead of printing over its label.
    const QFontMetrics fm(QGuiApplication::font());
    int shift = 0;
    auto field = [&](int labelAt, const CString& label, int valueEnd, const CString& value) {
      labelAt += shift;
      left(labelAt, label);
      // If "Ext" is 20 pixels wide and its value 80, the value ends at max(285, 200 + 20 + 6 + 80)
      // = 306. shift becomes 21 and the next label moves from 290 to 311.
      const int end = std::max(valueEnd + shift, labelAt + fm.horizontalAdvance(label.ToQString()) + 6 +
                                                     fm.horizontalAdvance(value.ToQString()));
      right(end, value);
      shift = end - valueEnd;
    };
    field(200, "Ext", 285, CString::Formatted("%3.2f", m_doc->GetMerchandiseTotal(false)));
    field(290, "Tx", 350, CString::Formatted("%3.2f", m_doc->GetTaxTotal()));
    field(355, "Pcs", 405, CString::Formatted("%1d", m_doc->GetPieceCount()));
    const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
    // The commission display takes the place of the margins and terms. Per line it shows the
    // selected row's commission, blank without a selection; otherwise the gross profit, with the
    // salesman margin added from cost level 1.
    if (m_commission) {
      const bool perLine = m_ports.commissionPerLine && m_ports.commissionPerLine();
      CString shown;
      if (perLine) {
        const int sel = GetSelectedRow();
        if (sel >= 0) shown = CString::Formatted("%3.2f", static_cast<double>(m_doc->GetLineCommission(sel)));
      } else {
        shown = CString::Formatted("%3.2f", static_cast<double>(m_doc->GetGrossProfit()));
        if (level >= 1) shown += "  " + FormatCostCode(m_doc->GetSalesmanMargin(), true, false);
      }
      field(410, perLine ? "Ln:" : "GP$", 520, shown);
      field(530, "Tot:", 640, CString::Formatted("%3.2f", static_cast<double>(m_doc->GetOrderCommission())));
    } else {
      int termsAt = 485 + shift;
      if (level >= 2) {
        const CString margins = FormatCostCode(m_doc->GetOfficeMargin(), true, false) + " " +
                                FormatCostCode(m_doc->GetSalesmanMargin(), true, false);
        left(410 + shift, margins);
        // A wider face than the bar was laid out for must not run the margins
        // into the terms.
        termsAt = std::max(termsAt, 410 + shift + fm.horizontalAdvance(margins.ToQString()) + 10);
      }
      left(termsAt, m_doc->GetTermsText());
    }
  }
  DrawBarTexts(p, bar, area, texts);
}

// Null when the row is scrolled out of view or the display has no cells, so callers must test the
// result.
CMyEdit* COrderView::CellOfRow(int row) {
  const int i = row - FirstRow();
  return i >= 0 && i < static_cast<int>(m_cells.size()) ? m_cells[static_cast<size_t>(i)].get() : nullptr;
}

void COrderView::RepaintTotals() {
  if (m_totalsBar) viewport()->update(TotalsBarRect());
}

// Makes the number of cells equal to count, limited to the document's lines, and returns that
// number. Surplus cells are destroyed, those that stay are moved and bound again, and new ones are
// created at the end. A count of 0 removes them all. It depends on the row height and first row,
// so it has to run after either changes.
int COrderView::PlaceQuantityEdits(int count, int, int updateScroll) {
  const int lines = m_doc->GetLineCount();
  count = std::max(0, std::min(count, lines));
  while (static_cast<int>(m_cells.size()) > count) m_cells.pop_back();
  // Cells past the last line would be bound to nothing: the page moves up
  // (the selection stays where it is).
  const bool moved = count > 0 && FirstRow() + count > lines;
  // With 20 lines, first row 15 and 10 cells, the last five would have no line; the first row
  // becomes 10.
  if (moved) SetFirstRow(std::max(0, lines - count));
  // The cells follow the last column, but columns wider than the window do not push them out of
  // sight: at a width of 800 they start no further right than 714.
  const int x = std::min(GetLineWidth(), viewport()->width() - 86);
  const bool summary = m_display == kGuideSummary || m_display == kHistoricalSummary;
  auto rectOf = [&](int i) {
    const int top = GetCaptionHeight() + i * RowHeight();
    // A summary row's cell covers the full row and the pixel above it; a detailed row's cell takes
    // the lowest 30 pixels, which TextTop relies on.
    return summary ? QRect(x, top - 1, kCellWidth, RowHeight() + 1)
                   : QRect(x, top + RowHeight() - kDetailedCellHeight, kCellWidth, kDetailedCellHeight);
  };
  for (int i = 0; i < count; ++i) {
    if (i < static_cast<int>(m_cells.size())) {
      m_cells[static_cast<size_t>(i)]->setGeometry(rectOf(i));
      BindCell(i);
    } else {
      const int row = FirstRow() + i;
      CLineItem line;
      m_doc->CopyRow(row, line);
      const bool spin = m_doc->IsOrderEditable() && !line.m_sectionTitle;
      m_cells.push_back(std::make_unique<CMyEdit>(this, rectOf(i), row, line.m_quantityOrdered, spin, 0));
      m_cells.back()->show();
    }
  }
  SetQuantityCellCount(count);
  if (updateScroll) UpdateScrollRange();
  // After the page has moved, the selected row lies under another cell, so the keyboard focus
  // moves there.
  if (moved)
    if (CMyEdit* cell = CellOfRow(GetSelectedRow())) cell->setFocus();
  return count;
}

// Needs an existing cell i. It gives the cell the row's quantity and maximum from the document,
// replacing whatever text it held.
void COrderView::BindCell(int i) {
  const int row = FirstRow() + i;
  CLineItem line;
  m_doc->CopyRow(row, line);
  CMyEdit* cell = m_cells[static_cast<size_t>(i)].get();
  cell->SetRow(row, line.m_quantityOrdered, line.m_maximumQuantity);
  cell->EnableSpin(m_doc->IsOrderEditable() && !line.m_sectionTitle);
}

void COrderView::RepaintRows() {
  CGenView::RepaintRows();
  // The list scrolled under the cells: each cell takes the row it now sits
  // over, so that what is typed into it reaches that row.
  for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) BindCell(i);
}

void COrderView::Relayout() {
  // The base class comes first: the cells are placed by the row height and line width that the new
  // layout yields.
  CGenView::ReloadLayout();
  PlaceQuantityEdits(GetEditRowCount(), 0, 1);
  viewport()->update();
}

// For a layout changed from outside. OnUpdate uses Relayout instead, because this one asks the
// document for the order list again when no order is open.
void COrderView::ReloadLayout() {
  Relayout();
  if (!m_doc->IsOrderOpen()) m_doc->ShowOrderList();
}

// Where the rows are replaced or sorted anew, the old cells are removed first, so that none stays
// bound to a row of the former list while the display changes.
void COrderView::OnUpdate(DocHint hint, int row) {
  const bool summary = m_doc->IsSummaryMode();
  switch (hint) {
    case DocHint::ListLoaded:
      PlaceQuantityEdits(0, 0, 0);
      m_display = kOrderList;
      ShowFromTop();
      Relayout();
      break;
    case DocHint::RowsRebuilt:
      PlaceQuantityEdits(0, 0, 0);
      m_display = m_doc->IsHistorical() ? kDetailedHistorical : kDetailedGuide;
      ShowFromTop();
      Relayout();
      break;
    case DocHint::SummaryToggled: {
      // Back to the detailed rows, the summary row's order line stays
      // selected; otherwise the list starts at its top with nothing selected.
      int key = -1;
      const int selected = GetSelectedRow();
      // The line key has to be read before ShowFromTop, which clears the selection. A key
      // identifies the line in both displays, whereas its row number may differ.
      const bool hadLine = !summary && selected >= 0 && m_doc->GetLineKeyAt(selected, key);
      const int target = hadLine ? m_doc->RowOfLineKey(key) : -1;
      PlaceQuantityEdits(0, 0, 0);
      m_display = DisplayFor(true, m_doc->IsHistorical(), summary);
      ShowFromTop();
      Relayout();
      if (target >= 0) {
        SetFirstRow(target);
        GoToRow(target);
      }
      // Relayout placed the cells from row 0; the jump to the target changed the first row, so
      // they are placed again.
      PlaceQuantityEdits(GetEditRowCount(), 0, 1);
      break;
    }
    case DocHint::ShowRow:
    case DocHint::RowDeleted:
      FollowRowChange(hint, row);
      RepaintTotals();
      break;
    case DocHint::Resorted:
      PlaceQuantityEdits(0, 0, 0);
      OnDocumentChanged();
      // The new sort order makes the old row number meaningless, so the selection goes to the top
      // before the cells return.
      GoToRow(0);
      PlaceQuantityEdits(GetEditRowCount(), 0, 1);
      viewport()->update();
      break;
    default: break;
  }
  // The view itself ends up with the keyboard focus after a hint. Typed digits still arrive, since
  // OnKeyDown passes them to the selected row's cell.
  setFocus();
}

void COrderView::ShowFromTop() {
  ClearSelection();
  SetFirstRow(0);
  m_typeAhead.Clear();
  RepaintTotals();
}

void COrderView::SelectRow(int row) {
  // Selecting the current row again does nothing, which also leaves the type-ahead text alone.
  if (row < 0 || row == GetSelectedRow()) return;
  CGenView::SelectRow(row);
  m_typeAhead.Clear();
  RepaintTotals();
  if (CMyEdit* cell = CellOfRow(row)) cell->setFocus();
}

// The generic view's moves select through its navigator; the order view
// adds what its own SelectRow does, so that a typed quantity lands in the row
// the user sees selected.
void COrderView::GoToRow(int row) {
  const int before = GetSelectedRow();
  CGenView::GoToRow(row);
  FollowMovedSelection(before, true);
}
void COrderView::PageUp() {
  const int before = GetSelectedRow();
  CGenView::PageUp();
  FollowMovedSelection(before, false);
}
void COrderView::PageDown() {
  const int before = GetSelectedRow();
  CGenView::PageDown();
  FollowMovedSelection(before, false);
}
void COrderView::LineUp() {
  const int before = GetSelectedRow();
  CGenView::LineUp();
  FollowMovedSelection(before, false);
}
void COrderView::LineDown() {
  const int before = GetSelectedRow();
  CGenView::LineDown();
  FollowMovedSelection(before, false);
}

// Does the follow-up work when a move has really changed the selection. GoToRow passes true for
// keepTypeAhead because the search itself moves through it: after "B" has jumped to a match, "E"
// must still extend the text to "BE". Page and line moves start a new search text.
void COrderView::FollowMovedSelection(int before, bool keepTypeAhead) {
  const int row = GetSelectedRow();
  if (row < 0 || row == before) return;
  if (!keepTypeAhead) m_typeAhead.Clear();
  RepaintTotals();
  if (CMyEdit* cell = CellOfRow(row)) {
    // After a scroll the cell that has the focus may be the new row's own:
    // its text is then selected as a newly focused cell's is, so that the
    // first digit replaces it.
    if (cell->hasFocus())
      cell->selectAll();
    else
      cell->setFocus();
  }
}

void COrderView::SetRowQuantity(int row, int quantity) {
  m_doc->SetLineQuantity(row, quantity);
  RepaintTotals();
  // The row shows the quantity beside its cell, the extension and a price
  // the change may have set: repaint it in every display.
  InvertRow(row);
}

// Tries in turn Enter and F3, the type-ahead letters, the navigation keys, and last the selected
// row's cell. Because letters and the space are taken before the cell gets its chance, they search
// the descriptions and are not forwarded to it.
bool COrderView::OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers) {
  const bool open = m_doc->IsOrderOpen();
  const int selected = GetSelectedRow();
  auto focusCell = [this] {
    CMyEdit* cell = CellOfRow(GetSelectedRow());
    if (cell) cell->setFocus();
    return cell;
  };
  FindDescriptionFn find = [this](const CString& text, int after, int& row) {
    return m_doc->FindDescription(text, after, row);
  };
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!open) {
        ShowRowOrder();
      } else if (!EditRow()) {
        LineDown();
      }
      return true;
    case Qt::Key_F3: {
      int row = -1;
      // Looks for the same text again, starting from the selected row.
      if (m_typeAhead.Repeat(selected, find, row) == CTypeAhead::Result::Found) {
        GoToRow(row);
        focusCell();
      } else {
        framework::Beep();
      }
      return true;
    }
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space) {
    int row = -1;
    // Qt gives the same key code with and without Shift, so the search always receives a capital
    // letter.
    const char c = key == Qt::Key_Space ? ' ' : static_cast<char>('A' + (key - Qt::Key_A));
    if (m_typeAhead.Key(c, find, row) == CTypeAhead::Result::Found) {
      GoToRow(row);
      focusCell();
    } else {
      framework::Beep();
    }
    return true;
  }
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: return CGenView::OnKeyDown(key, repeat, modifiers);
    default: break;
  }
  // A key the cell leaves alone (a bare Ctrl or Shift, a function key) comes
  // back here as its parent's: it then takes the default handling instead of
  // going round again.
  if (open && m_doc->IsOrderEditable() && selected >= 0 && !m_forwardingKey) {
    if (CMyEdit* cell = focusCell()) {
      // The cell handles the key as if typed into it (digits, the keypad).
      const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(key)) : QString();
      QKeyEvent forwarded(QEvent::KeyPress, key, modifiers, text);
      m_forwardingKey = true;
      // sendEvent returns after the cell has dealt with the key, so the event can live on the
      // stack and the flag covers exactly that delivery.
      QCoreApplication::sendEvent(cell, &forwarded);
      m_forwardingKey = false;
      return true;
    }
  }
  return CGenView::OnKeyDown(key, repeat, modifiers);
}

void COrderView::TypeAheadKey(int key, int repeat, Qt::KeyboardModifiers modifiers) {
  OnKeyDown(key, repeat, modifiers);
}

void COrderView::ShowRowOrder() {
  // A row without a saved order gives null, and nothing is opened.
  if (const CSavedOrder* order = m_doc->SavedOrderAt(GetSelectedRow())) m_doc->OpenOrder(order->Number);
}

void COrderView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const int row = RowAt(e->pos());
  if (row >= 0 && row != GetSelectedRow()) {
    CGenView::SelectRow(row);  // the type-ahead text and the cell focus stay
    RepaintTotals();
  }
}

void COrderView::mouseDoubleClickEvent(QMouseEvent*) {
  // In an editable order a double click edits the price, which takes cost level 1 or higher. In
  // any other open order it beeps, and in the order list it opens the row's order.
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  if (m_doc->IsOrderOpen() && m_doc->IsOrderEditable() && level >= 1) {
    EditPrice();
  } else if (m_doc->IsOrderOpen()) {
    framework::Beep();
  } else {
    ShowRowOrder();
  }
}

// Lets the dialog work on a copy of the row and passes to the document just the parts that differ
// afterwards. Returns true once the dialog was shown, even if it was cancelled; false tells
// OnKeyDown to move down instead.
bool COrderView::EditRow() {
  const int selected = GetSelectedRow();
  if (!m_doc->IsOrderEditable() || selected < 0) return false;
  CLineItem before;
  if (!m_doc->CopyRow(selected, before) || before.m_sectionTitle) return false;
  const bool allowContract = m_ports.allowContractEdit && m_ports.allowContractEdit();
  const bool displayDeal = m_ports.displayDealCost && m_ports.displayDealCost();
  COrderLineModel::Context ctx;
  ctx.costLevel = m_ports.costLevel ? m_ports.costLevel() : 0;
  ctx.allowContractEdit = allowContract;
  ctx.displayDealCost = displayDeal;
  ctx.validate = [this](float& price, float sc, float oc, float ic, bool special, float unitC, float minimum) {
    return !m_ports.validatePrice || m_ports.validatePrice(this, price, sc, oc, ic, special, unitC, minimum);
  };
  // The dialog is placed relative to the viewport, so the row number is first reduced by the
  // scrolled-off rows.
  const int rowTop = GetCaptionHeight() + (selected - FirstRow()) * RowHeight();
  COrderLine dialog(before, rowTop, RowHeight(), viewport()->rect(), viewport(), std::move(ctx));
  if (dialog.exec() == QDialog::Accepted) {
    const CLineItem& after = dialog.Line();
    const LineEditChanges ch = CompareEditedLine(before, after, allowContract, displayDeal);
    if (ch.comment) m_doc->SetLineComment(selected, after.m_comment, after.m_commentKind);
    if (ch.description) m_doc->SetLineDescriptionCost(selected, after.m_description, after.GetSalesmanCost(true));
    // A price typed here becomes a manual one: Save Prices recognises it by the "MN" at the start
    // of the code.
    if (ch.price)
      m_doc->SetLinePrice(selected, after.m_price, after.m_salesmanCost, after.m_officeCost, after.m_invoiceCost,
                          "MN  ", after.m_taxable);
    if (ch.quantity) {
      SetRowQuantity(selected, after.m_quantityOrdered);
      CLineItem now;
      CMyEdit* cell = CellOfRow(selected);
      // Reads the row back so that the cell shows the quantity the document now holds rather than
      // the one typed in the dialog.
      if (cell && m_doc->CopyRow(selected, now)) cell->SetRow(selected, now.m_quantityOrdered, now.m_maximumQuantity);
    }
    InvertRow(selected);
    RepaintTotals();
  }
  if (CMyEdit* cell = CellOfRow(selected)) cell->setFocus();
  return true;
}

// Decides both whether the command is enabled and whether EditPrice may run. The line is copied to
// out just on success, so the caller does not have to read it again.
bool COrderView::CanEditPrice(CLineItem* out) {
  CLineItem line;
  const int selected = GetSelectedRow();
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  if (selected < 0 || !m_doc->IsOrderOpen() || !m_doc->IsOrderEditable() || level < 1) return false;
  if (!m_doc->CopyRow(selected, line) || line.m_sectionTitle) return false;
  // A line with this flag is open to price changes just for users who may edit contracts.
  if (line.m_pricingResultFlag && !(m_ports.allowContractEdit && m_ports.allowContractEdit())) return false;
  if (out) *out = line;
  return true;
}

void COrderView::EditPrice() {
  CLineItem line;
  if (!CanEditPrice(&line) || !m_ports.changePrice) return;
  // The request carries values both ways: it starts zeroed, is filled from the line, and comes
  // back with the chosen price, costs and method code.
  PriceChangeRequest r{};
  CopyText(r.CustomerNumber, m_doc->GetCustomerNumber());
  CopyText(r.ItemNumber, line.m_itemKey.Left(12));
  CopyText(r.UnitCode, line.GetUnit());
  CopyText(r.PricingKey, line.m_priceOverrideCode);
  CopyText(r.MethodCode, line.m_priceCode);
  r.LastMarginWanted = line.m_hasPurchaseHistory ? 1 : 0;
  r.LineFlag = line.m_taxable ? 1 : 0;
  r.Price = line.m_price;
  r.LastMargin = line.m_lastInvoiceMargin;
  r.SalesCost = line.m_salesmanCost;
  r.OfficeCost = line.m_officeCost;
  r.ACost = line.m_aCost;
  r.InvoiceCost = line.m_invoiceCost;
  r.LastPrice = line.m_lastPricePaid;
  r.LastCost = line.m_lastCost;
  // Any result other than 1 leaves the line as it was.
  if (m_ports.changePrice(r, this) != 1) return;
  // The dialog hands the flag back cleared; the line's tax does not depend on
  // how its price was chosen, so the line keeps its own.
  m_doc->SetLinePrice(GetSelectedRow(), r.Price, r.SalesCost, r.OfficeCost, r.InvoiceCost, CString(r.MethodCode),
                      line.m_taxable);
  InvertRow(GetSelectedRow());
  RepaintTotals();
}

// Fills m_levels for the selected row; IsCommandEnabled and IsCommandChecked answer from it. When
// levels do not apply the list stays empty, and every level command then counts as disabled and
// unchecked.
void COrderView::BuildPriceLevels() {
  m_levels.clear();
  const int selected = GetSelectedRow();
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  CLineItem line;
  if (!m_doc->IsOrderEditable() || level < 1 || m_priceCodes.empty() || selected < 0 || !m_doc->CopyRow(selected, line))
    return;
  const bool locked = line.m_pricingResultFlag && !(m_ports.allowContractEdit && m_ports.allowContractEdit());
  const CString customer = m_doc->GetCustomerNumber();
  m_levels =
      orderview::BuildPriceLevels(m_priceCodes, line.m_priceCode, locked, [&](const CString& code, float& price) {
        return m_ports.matrixPrice && m_ports.matrixPrice(customer, line, code, price);
      });
}

// level is an index into m_priceCodes, counted from 0. The price is worked out again instead of
// being taken from the menu, and the line keeps its costs and tax flag. On false the line is
// unchanged.
bool COrderView::SetPriceFromLevel(int level) {
  const int selected = GetSelectedRow();
  const int costLevel = m_ports.costLevel ? m_ports.costLevel() : 0;
  CLineItem line;
  if (selected < 0 || !m_doc->IsOrderOpen() || !m_doc->IsOrderEditable() || costLevel < 1) return false;
  if (!m_doc->CopyRow(selected, line)) return false;
  if (level < 0 || level >= static_cast<int>(m_priceCodes.size())) return false;
  const CString code = m_priceCodes[static_cast<size_t>(level)];
  if (code.IsEmpty()) return false;
  float price = 0.0f;
  if (!m_ports.matrixPrice || !m_ports.matrixPrice(m_doc->GetCustomerNumber(), line, code, price)) return false;
  m_doc->SetLinePrice(selected, price, line.m_salesmanCost, line.m_officeCost, line.m_invoiceCost, code,
                      line.m_taxable);
  RepaintTotals();
  InvertRow(selected);
  return true;
}

// An empty text, given for no row or one the document cannot copy, makes viewportEvent hide the
// tip.
CString COrderView::TipText(int row) {
  CLineItem line;
  if (row < 0 || !m_doc->CopyRow(row, line)) return CString();
  TipContext c;
  c.costLevel = m_ports.costLevel ? m_ports.costLevel() : 0;
  c.subtractAllowance = m_ports.subtractAllowance && m_ports.subtractAllowance();
  c.displayDealCost = m_ports.displayDealCost && m_ports.displayDealCost();
  return BuildPriceTip(line, c);
}

bool COrderView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int row = RowAt(help->pos());
    const CString text = TipText(row);
    if (text.IsEmpty()) {
      QToolTip::hideText();
    } else {
      QString shown = text.ToQString();
      shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      // The tip is tied to the band of its row: Qt hides it when the pointer leaves that
      // rectangle, so it cannot linger over another row.
      const QRect band(0, GetCaptionHeight() + (row - FirstRow()) * RowHeight(), viewport()->width(), RowHeight() + 1);
      QToolTip::showText(help->globalPos(), shown, viewport(), band);
    }
    return true;
  }
  return CGenView::viewportEvent(e);
}

void COrderView::contextMenuEvent(QContextMenuEvent* e) {
  window()->activateWindow();
  const int row = RowAt(e->pos());
  // A right click selects the row under it first, because the commands in the menu work on the
  // selection.
  if (row >= 0 && row != GetSelectedRow()) {
    CGenView::SelectRow(row);
    RepaintTotals();
  }
  if (GetSelectedRow() < 0 || !m_doc->IsOrderOpen()) return;
  QMenu menu(this);
  auto add = [&](const char* text, int command) {
    QAction* a = menu.addAction(text);
    // The action carries its command number, and the chosen one goes to OnCommand just like a
    // command from elsewhere.
    a->setData(command);
    a->setEnabled(IsCommandEnabled(command));
  };
  add("Add to Cost Manager", kCmdAddToCostManager);
  menu.addSeparator();
  add("View Item Details", kCmdItemDetail);
  add("View Item History", kCmdItemHistory);
  add("View Purchase Details", kCmdPurchaseDetails);
  add("Edit Price", kCmdEditPrice);
  menu.addSeparator();
  // Must follow the change of selection above, since the prices and the checked level belong to
  // the selected row.
  BuildPriceLevels();
  for (const PriceLevelItem& item : m_levels) {
    QAction* a = menu.addAction(item.text.ToQString());
    a->setData(item.command);
    a->setEnabled(item.enabled);
    a->setCheckable(true);
    a->setChecked(item.checked);
  }
  // exec returns null when the menu is closed without a choice.
  if (QAction* chosen = menu.exec(e->globalPos())) OnCommand(chosen->data().toInt());
}

bool COrderView::IsCommandEnabled(int command) {
  const int selected = GetSelectedRow();
  const bool open = m_doc->IsOrderOpen();
  CLineItem line;
  // A line counts just in an open order with a row selected that the document can copy; the item
  // commands rest on this.
  const bool haveLine = open && selected >= 0 && m_doc->CopyRow(selected, line);
  const int level = PriceLevelOfCommand(command);
  // Price level commands are answered from the list last built, so a level beyond it is disabled.
  if (level >= 0) return level < static_cast<int>(m_levels.size()) && m_levels[static_cast<size_t>(level)].enabled;
  switch (command) {
    case kCmdEditPrice: return CanEditPrice();
    case kCmdItemDetail:
    case kCmdItemHistory:
    case kCmdPurchaseDetails:
    case kCmdRemoveItem: return haveLine;
    case kCmdItemNotes: return haveLine && !line.m_itemNotes.IsEmpty();
    case kCmdAddComment: return haveLine && m_ports.lineComment;
    // Deletes a saved order, so it belongs to the order list and is off while an order is open.
    case kCmdDeleteOrder: return !open && selected >= 0;
    case kCmdCommission: return m_totalsBar && m_ports.costLevel && m_ports.costLevel() >= 1;
    case kCmdAddToCostManager: return false;
    default: return true;
  }
}

bool COrderView::IsCommandChecked(int command) const {
  const int level = PriceLevelOfCommand(command);
  if (level >= 0) return level < static_cast<int>(m_levels.size()) && m_levels[static_cast<size_t>(level)].checked;
  if (command == kCmdItemLabels) return m_captions;
  if (command == kCmdTotalsBar) return m_totalsBar;
  return false;
}

// Returns whether the command was dealt with here; an unknown command gives false so that the
// caller can look elsewhere.
bool COrderView::OnCommand(int command) {
  const int level = PriceLevelOfCommand(command);
  if (level >= 0) {
    SetPriceFromLevel(level);
    return true;
  }
  // The commission command is let through even when disabled so that its case below can beep. Add
  // to Cost Manager is never enabled, but it counts as handled.
  if (!IsCommandEnabled(command) && command != kCmdCommission) return command == kCmdAddToCostManager;
  CLineItem line;
  const int selected = GetSelectedRow();
  if (selected >= 0) m_doc->CopyRow(selected, line);
  switch (command) {
    case kCmdEditPrice: EditPrice(); return true;
    case kCmdItemLabels:
      m_captions = !m_captions;
      // Switching the captions or the totals bar changes the room for rows, so the cells have to
      // be placed again and not just repainted.
      Relayout();
      return true;
    case kCmdTotalsBar:
      m_totalsBar = !m_totalsBar;
      Relayout();
      return true;
    case kCmdCommission:
      if (m_ports.costLevel && m_ports.costLevel() >= 1) {
        m_commission = !m_commission;
        RepaintTotals();
      } else {
        framework::Beep();
      }
      return true;
    case kCmdDisplayFields:
      // The editor is told which display is current, so that it opens on the layout the user is
      // looking at.
      if (m_ports.startLayoutEditor && !m_ports.startLayoutEditor(m_display))
        msgbox::Error("The display layout editor could not be started.");
      return true;
    case kCmdItemDetail:
      if (m_ports.itemInfo) m_ports.itemInfo(line.m_itemKey);
      return true;
    case kCmdItemHistory:
      if (m_ports.itemHistory) m_ports.itemHistory(m_doc->GetCustomerNumber(), line.m_itemKey);
      return true;
    case kCmdItemNotes:
      if (m_ports.itemNotes) m_ports.itemNotes(line.m_itemKey);
      return true;
    case kCmdPurchaseDetails:
      if (m_ports.purchaseDetails) m_ports.purchaseDetails(line.m_itemKey);
      return true;
    case kCmdRemoveItem:
      m_doc->ToggleRemoved(selected);
      InvertRow(selected);
      return true;
    case kCmdDeleteOrder: m_doc->DeleteSavedOrder(selected); return true;
    case kCmdFont: ChooseFont(); return true;
    case kCmdAddComment: AddComment(); return true;
    case kCmdPrint: Print(false); return true;
    case kCmdPrintPreview: Print(true); return true;
    default: return false;
  }
}

void COrderView::ChooseFont() {
  QFont font = RowFont();
  if (!m_ports.chooseFont || !m_ports.chooseFont(font, this)) return;
  // The character set is not the dialog's to change; the rest is the font's.
  ViewFontSpec spec = LoadViewFontSpec();
  const QFontInfo info(font);
  // The stored height is read back as the pixel size: storing anything
  // smaller (the ascent) would shrink the font on every confirmation.
  spec.height = -(font.pixelSize() > 0 ? font.pixelSize() : info.pixelSize());
  spec.weight = font.weight();
  spec.italic = font.italic();
  spec.underline = font.underline();
  spec.strikeOut = font.strikeOut();
  // A fixed-pitch face stores 0x31. Any other face replaces the value just when its upper half is
  // 0x30: 0x31 becomes 0x02, while 0x22 stays.
  if (info.fixedPitch())
    spec.pitchAndFamily = 0x31;
  else if ((spec.pitchAndFamily & 0xF0) == 0x30)
    spec.pitchAndFamily = 0x02;
  spec.faceName = CString::FromQString(font.family());
  if (!SaveViewFontSpec(spec)) {
    msgbox::Error("The list font could not be stored in the settings.");
    // The view keeps its present font, so what is shown still agrees with what is stored.
    return;
  }
  ReloadFonts();  // moves the cells when the rows change height
  viewport()->update();
}

void COrderView::AddComment() {
  const int selected = GetSelectedRow();
  CLineItem line;
  if (!m_ports.lineComment || selected < 0 || !m_doc->IsOrderOpen() || !m_doc->CopyRow(selected, line)) return;
  // The dialog edits these copies, so a cancelled one changes nothing on the line.
  CString comment = line.m_comment;
  int kind = line.m_commentKind;
  if (!m_ports.lineComment(comment, kind, this)) return;
  // A historical order or one under review shows its comments but keeps them.
  if (!m_doc->IsOrderEditable()) return;
  m_doc->SetLineComment(selected, comment, kind);
  InvertRow(selected);
}

void COrderView::Print(bool preview) {
  // A negative result is the one that is reported as an error.
  if (m_ports.printReport && m_ports.printReport(this, preview) < 0) msgbox::Error("The report could not be printed.");
}

bool COrderView::event(QEvent* e) {
  if (e->type() == ReportCommandEvent::EventType()) {
    // Commands from the report arrive as events and take the same path as menu commands, with the
    // command number in wParam.
    OnCommand(static_cast<ReportCommandEvent*>(e)->wParam);
    return true;
  }
  return CGenView::event(e);
}
