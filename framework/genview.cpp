/*
 * Shows a document's lines as rows in a scrolling viewport and turns keys and the scroll bar into
 * moves of a selection. The position (first row, visible rows, selected row) lives in the
 * navigator m_nav: Navigate runs one step on it, and Apply then moves the bar and repaints what
 * changed. Sizes build on one another, so the font is measured first, then the columns are loaded,
 * then Geometry derives row height, visible rows and bar range. While m_settingBar is set, the bar
 * is being changed by the view itself and its signals are ignored.
 */
#include "genview.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "beep.h"

namespace {
// With invertStrikeOut the result is the opposite of the spec's strike-out, so the two fonts
// differ even when the configured font is itself struck out.
QFont MakeFont(const ViewFontSpec& spec, bool invertStrikeOut) {
  QFont f(spec.faceName.ToQString());
  // A negative height is the character height; a positive one the cell
  // height, which the character height approximates closely enough here.
  f.setPixelSize(std::max(1, std::abs(spec.height)));
  // A weight of zero or less counts as 400, the rest is held to 100..900: 0 gives 400, 50 gives
  // 100, 1000 gives 900.
  f.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight <= 0 ? 400 : spec.weight, 100, 900)));
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  f.setStrikeOut(invertStrikeOut ? !spec.strikeOut : spec.strikeOut);
  // Family 1 in the high nibble is a serif face, 2 a sans-serif one, 3 fixed pitch.
  switch (spec.pitchAndFamily & 0xF0) {
    case 0x10: f.setStyleHint(QFont::Serif); break;
    case 0x20: f.setStyleHint(QFont::SansSerif); break;
    case 0x30: f.setStyleHint(QFont::TypeWriter); break;
    default: break;
  }
  return f;
}
}  // namespace

CGenView::CGenView(CGenDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document) {
  m_systemFontHeight = QFontMetrics(QGuiApplication::font()).height();
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  QScrollBar* bar = verticalScrollBar();
  bar->setTracking(false);  // the thumb's position counts when it is let go
  // The filter sees the mouse release on the bar, which ends the one-step hold kept by
  // OnScrollAction.
  bar->installEventFilter(this);
  connect(bar, &QScrollBar::actionTriggered, this, &CGenView::OnScrollAction);
  connect(bar, &QScrollBar::valueChanged, this, &CGenView::OnScrollValue);
}

CGenView::~CGenView() = default;

void CGenView::ShowPriceBook() {
  if (m_showPriceBook) m_showPriceBook();
}

void CGenView::ApplyFontSpec() {
  ViewFontSpec spec = LoadViewFontSpec();
  m_rowFont = MakeFont(spec, false);
  m_struckOutFont = MakeFont(spec, true);
  m_haveFont = true;
  setFont(m_rowFont);
  viewport()->setFont(m_rowFont);
  QFontMetrics fm(m_rowFont);
  m_charHeight = fm.height();
  int sum = 0;
  for (char c = 'A'; c <= 'Z'; ++c) sum += fm.horizontalAdvance(QChar(c));
  // Pixels per unit of a column's m_Width: the mean advance of the capitals, with the fraction
  // dropped (a sum of 215 gives 8).
  m_meanCharWidth = sum / 26;
}

// The font has to be there before Geometry, which multiplies m_charHeight into the row height.
void CGenView::OnInitialUpdate() {
  if (!m_haveFont) ApplyFontSpec();
  LoadColumnLayout();
  Geometry();
  // The quantity cells are child windows of the viewport; a frame around the
  // view shows itself maximised.
  if (window() != this) window()->showMaximized();
}

void CGenView::ReloadFonts() {
  // Taken before Geometry overwrites it. Geometry places the cells only when the number of visible
  // rows changes, so a new height with the same count has to be noticed here.
  const int before = m_rowHeight;
  ApplyFontSpec();
  Geometry();
  // The cells sit on the rows: rows of another height move every cell.
  if (m_rowHeight != before && !isMinimized()) PlaceQuantityEdits(GetEditRowCount(), 1, 1);
}

// The row is read before it is cleared, because its band still has to be repainted without the
// mark.
void CGenView::ClearSelection() {
  const int old = m_nav.SelectedRow();
  m_nav.ClearSelection();
  InvertRow(old);
}

void CGenView::SetFirstRow(int row) {
  Navigate([row](CRowNavigator& n) { n.ScrollTo(row); });
}

void CGenView::Geometry() {
  m_rowHeight = GetRowContentHeight() + 5;
  SyncLineCount();
  int before = m_nav.VisibleRows();
  m_nav.SetVisibleRows(CalcVisibleRows());
  UpdateScrollRange();
  if (before != m_nav.VisibleRows() && !isMinimized()) PlaceQuantityEdits(GetEditRowCount(), 1, 1);
  Apply(m_nav.TakeChanges());
  viewport()->update();
}

void CGenView::SyncLineCount() { m_nav.SetLineCount(m_document ? m_document->GetLineCount() : 0); }

// Needs a document. The line count is brought up to date first, so that the moves below work with
// the new rows. A row already in sight does not move the view. After a deletion a selection past
// the end goes to the last row: with row 9 of ten selected and one deleted, the count is 9 and row
// 8 is selected.
void CGenView::FollowRowChange(DocHint hint, int row) {
  OnDocumentChanged();
  if (hint == DocHint::ShowRow && row >= 0 && !(row >= FirstRow() && row < FirstRow() + VisibleRows())) GoToRow(row);
  const int count = m_document->GetLineCount();
  if (hint == DocHint::RowDeleted && GetSelectedRow() >= count) GoToRow(count - 1);
  PlaceQuantityEdits(GetEditRowCount(), 0, 1);
  viewport()->update();
}

void CGenView::OnDocumentChanged() {
  SyncLineCount();
  int before = m_nav.VisibleRows();
  m_nav.SetVisibleRows(CalcVisibleRows());
  UpdateScrollRange();
  if (before != m_nav.VisibleRows()) PlaceQuantityEdits(GetEditRowCount(), 1, 1);
  // The collected changes are dropped, not applied: UpdateScrollRange has already set the bar and
  // the whole viewport is repainted below. Left in place, they would come out with the next move.
  m_nav.TakeChanges();
  viewport()->update();
}

// Each kNewLineColumn entry starts another text line within the row, so two of them make three
// lines.
int CGenView::GetLinesPerRow() {
  if (m_columns.empty()) return 0;
  return 1 + static_cast<int>(std::count_if(m_columns.begin(), m_columns.end(), [](const CDataColumn& c) {
           return c.m_ColumnId == kNewLineColumn;
         }));
}

int CGenView::GetRowContentHeight() { return GetLinesPerRow() * m_charHeight; }

// The widest text line of a row. Every column adds its width and 5 pixels: with a mean character
// width of 8, columns of 10 and 20 give 85 + 165 = 250, which is where the last cell of
// ForEachColumnCell ends, as that starts at x = 5.
int CGenView::GetLineWidth() {
  int best = 0, sum = 0;
  for (const CDataColumn& c : m_columns) {
    if (c.m_ColumnId == kNewLineColumn) {
      best = std::max(best, sum);
      sum = 0;
      continue;
    }
    sum += m_meanCharWidth * c.m_Width + 5;
  }
  return std::max(best, sum);
}

// Only whole rows count: 400 pixels left for rows 37 high give 10. Zero until the first layout has
// set a row height.
int CGenView::CalcVisibleRows() {
  if (m_rowHeight <= 0) return 0;
  int h = std::max(0, viewport()->height() - GetNonRowHeight());
  return h / m_rowHeight;  // the navigator holds it to the document's lines
}

void CGenView::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  // Set before setRange as well as setValue, because narrowing the range can change the bar's
  // value and so emit valueChanged.
  m_settingBar = true;
  if (m_nav.ScrollBarShown()) {
    // The bar's value is the first row shown, so its maximum is the last possible first row: 30
    // lines with 12 visible give 0 to 18.
    bar->setRange(0, m_nav.LineCount() - m_nav.VisibleRows());
    bar->setPageStep(std::max(1, m_nav.VisibleRows()));
    bar->setSingleStep(1);
    bar->setValue(m_nav.FirstRow());
  } else {
    bar->setRange(0, 0);
  }
  m_settingBar = false;
}

QRect CGenView::RowsArea() const {
  auto* self = const_cast<CGenView*>(this);
  return QRect(0, self->GetCaptionHeight(), self->GetLineWidth(), m_rowHeight * m_nav.VisibleRows());
}

// An empty rectangle for a row out of sight, which callers test for. The band is one pixel higher
// than the row and so reaches into the top of the next.
QRect CGenView::RowBand(int row) const {
  if (!m_nav.IsVisible(row)) return QRect();
  auto* self = const_cast<CGenView*>(this);
  return QRect(0, self->GetCaptionHeight() + m_rowHeight * (row - m_nav.FirstRow()),
               self->GetLineWidth(), m_rowHeight + 1);
}

// Inverts nothing itself: it asks for a repaint, and paintEvent draws the mark from the
// navigator's selection. Calling it twice for a row therefore does not undo the mark.
void CGenView::InvertRow(int row) {
  QRect band = RowBand(row);
  if (!band.isEmpty()) viewport()->update(band);
}

void CGenView::RepaintRows() { viewport()->update(RowsArea()); }

void CGenView::ReloadLayout() {
  LoadColumnLayout();
  Geometry();
  viewport()->update();
}

void CGenView::Apply(const CRowNavigator::Changes& changes) {
  if (changes.scrolled) {
    // Without the flag setValue would come back through OnScrollValue and start another Navigate
    // from inside this one.
    m_settingBar = true;
    verticalScrollBar()->setValue(m_nav.FirstRow());
    m_settingBar = false;
    RepaintRows();
  }
  // Only the two affected bands are repainted when the selection moves.
  for (int row : changes.rows) InvertRow(row);
}

void CGenView::Navigate(const std::function<void(CRowNavigator&)>& step) {
  // The step must work with the document's present number of lines, which may have changed since
  // the last move.
  SyncLineCount();
  step(m_nav);
  Apply(m_nav.TakeChanges());
}

void CGenView::SelectRow(int row) {
  Navigate([row](CRowNavigator& n) { n.SelectRow(row); });
}
void CGenView::GoToRow(int row) {
  Navigate([row](CRowNavigator& n) { n.GoToRow(row); });
}
void CGenView::PageUp() {
  Navigate([](CRowNavigator& n) { n.PageUp(); });
}
void CGenView::PageDown() {
  Navigate([](CRowNavigator& n) { n.PageDown(); });
}
void CGenView::LineUp() {
  Navigate([](CRowNavigator& n) { n.LineUp(); });
}
void CGenView::LineDown() {
  Navigate([](CRowNavigator& n) { n.LineDown(); });
}

void CGenView::OnScrollAction(int action) {
  if (m_settingBar) return;
  QScrollBar* bar = verticalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
      if (m_scrolling) {  // a held button repeats: keep the one step taken
        // Qt emits actionTriggered after moving the slider position but before taking it over as
        // the value, so putting the position back cancels the repeated step.
        bar->setSliderPosition(bar->value());
        return;
      }
      m_scrolling = true;
      break;
    default:
      break;
  }
}

// With tracking off, a dragged thumb arrives here once, when it is let go.
void CGenView::OnScrollValue(int value) {
  if (m_settingBar) return;
  Navigate([value](CRowNavigator& n) { n.ScrollTo(value); });
}

bool CGenView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == verticalScrollBar() && e->type() == QEvent::MouseButtonRelease) {
    m_scrolling = false;
    // A click on the bar must not keep the keyboard away from the rows. The release itself is
    // still passed on below.
    setFocus();
  }
  return QAbstractScrollArea::eventFilter(watched, e);
}

void CGenView::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  QRect clip = e->rect();
  p.fillRect(clip, Qt::white);
  p.setFont(m_rowFont);
  DrawRows(p, clip);
  // The selection mark: the row's band inverted, as it looked when drawn by
  // inverting pixels.
  QRect band = RowBand(m_nav.SelectedRow()).intersected(clip);
  if (!band.isEmpty()) {
    // This mode flips the pixels already there and ignores the fill's colour, so the rows must be
    // drawn before it: white ground turns black, black text white.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(band, Qt::black);
  }
}

void CGenView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A resize can come before the first layout; there are no row sizes to work with yet, and
  // Geometry does this work later.
  if (m_rowHeight <= 0) return;
  SyncLineCount();
  int before = m_nav.VisibleRows();
  m_nav.SetVisibleRows(CalcVisibleRows());
  UpdateScrollRange();
  if (before != m_nav.VisibleRows() && !isMinimized()) PlaceQuantityEdits(GetEditRowCount(), 1, 1);
  Apply(m_nav.TakeChanges());
}

// Tab is caught here because QWidget::event would use it to move the focus before keyPressEvent
// saw it. With Ctrl or Alt it is left to Qt.
bool CGenView::event(QEvent* e) {
  // Tab is the price book's key, not a focus move.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      ShowPriceBook();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

// True means the key is used up, even when it did nothing, as Escape without a document. Enter
// beeps when no order is open; otherwise it tries to edit the row and moves down one line when
// EditRow returns false.
bool CGenView::OnKeyDown(int key, int, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_Tab: ShowPriceBook(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!m_document || !m_document->IsOrderOpen()) {
        framework::Beep();
      } else if (!EditRow()) {
        LineDown();
      }
      return true;
    case Qt::Key_Down: LineDown(); return true;
    case Qt::Key_Up: LineUp(); return true;
    case Qt::Key_Escape:
      if (m_document) m_document->CloseCurrent();
      return true;
    case Qt::Key_PageUp: PageUp(); return true;
    case Qt::Key_PageDown: PageDown(); return true;
    case Qt::Key_End:
      // The argument below is worked out before Navigate refreshes the count, so the count is
      // refreshed here first.
      SyncLineCount();
      GoToRow(m_nav.LineCount() - 1);
      return true;
    case Qt::Key_Home: GoToRow(0); return true;
    default: return false;
  }
}

// Unlike in keyPressEvent, a key OnKeyDown does not know is dropped here and not offered to the
// base class.
void CGenView::TypeAheadKey(int key, int repeat, Qt::KeyboardModifiers modifiers) {
  OnKeyDown(key, repeat, modifiers);
}

void CGenView::keyPressEvent(QKeyEvent* e) {
  if (!OnKeyDown(e->key(), e->isAutoRepeat() ? 2 : 1, e->modifiers())) QAbstractScrollArea::keyPressEvent(e);
}

// Calls fn with each column's cell for a row starting at `top`; a kNewLineColumn entry gets no
// call but moves to the next text line. With a character width of 8 and height of 16, widths 10,
// new line, 4 at top 0 give cells at (5, 0), 80 wide, and (5, 16), 32 wide.
void CGenView::ForEachColumnCell(int top, const std::function<void(const CDataColumn&, const QRect&)>& fn) {
  int x = 5, y = top;
  for (const CDataColumn& c : m_columns) {
    if (c.m_ColumnId == kNewLineColumn) {
      y += m_charHeight;
      x = 5;
      continue;
    }
    const int w = m_meanCharWidth * c.m_Width;
    fn(c, QRect(x, y, w, m_charHeight));
    x += w + 5;
  }
}

void CGenView::DrawColumnText(QPainter& p, const CDataColumn& c, const QRect& cell, const QString& text,
                              const QColor& colour) {
  int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  // Text as wide as its cell or wider is drawn from the left whatever the format, so that its
  // beginning stays readable and the clip cuts off the end.
  const bool fits = p.fontMetrics().horizontalAdvance(text) < cell.width();
  if (fits && c.m_Format == 6)
    flags |= Qt::AlignHCenter;
  else if (fits && c.m_Format == 2)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  p.save();
  p.setClipRect(cell);
  p.fillRect(cell, Qt::white);
  p.setPen(colour);
  p.drawText(cell, flags, text);
  p.restore();
}

void CGenView::DrawColumnCaptions(QPainter& p) {
  p.save();
  p.setFont(m_rowFont);
  p.setPen(Qt::black);
  ForEachColumnCell(0, [&](const CDataColumn& c, const QRect& cell) {
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    // Captions follow the format alone, with no test of whether they fit.
    flags |= c.m_Format == 6 ? Qt::AlignHCenter : c.m_Format == 2 ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(cell, flags, c.GetCaption().ToQString());
  });
  p.restore();
}

// The row under a viewport point, or -1 over the captions, below the visible rows or past the
// document's end. With captions 20 high, rows 21 high and first row 5, y = 65 gives 5 + 45 / 21 =
// 7.
int CGenView::RowAtPoint(const QPoint& point) {
  const int caption = GetCaptionHeight();
  if (point.y() < caption || m_rowHeight <= 0) return -1;
  const int row = m_nav.FirstRow() + (point.y() - caption) / m_rowHeight;
  if (row >= m_nav.FirstRow() + m_nav.VisibleRows() || !m_document || row >= m_document->GetLineCount()) return -1;
  return row;
}

void CGenView::DrawBarTexts(QPainter& p, const QRect& bar, const QRect& area, const std::vector<BarText>& texts) {
  if (!bar.intersects(area)) return;
  p.save();
  p.setClipRect(bar);
  p.fillRect(bar, Qt::white);
  p.setFont(QGuiApplication::font());
  p.setPen(Qt::black);
  p.drawLine(0, bar.top() + 1, bar.width(), bar.top() + 1);
  const int y = bar.top() + 4;
  for (const BarText& t : texts) {
    // A text ending at x gets a 400 pixel box to its left (x = 600 spans 200 to 600); one starting
    // at x gets a box of 2000 pixels, which the clip cuts at the bar's edge.
    const QRect box =
        t.endsAtX ? QRect(t.x - 400, y, 400, m_systemFontHeight) : QRect(t.x, y, 2000, m_systemFontHeight);
    p.drawText(box, (t.endsAtX ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t.text.ToQString());
  }
  p.restore();
}
