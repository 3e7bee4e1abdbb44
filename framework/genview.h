// The view base of the line-oriented programs: the document's rows as a list
// of fixed-height rows moved through with the keyboard, each row one or more
// display lines, with an optional caption line above and a totals bar below.
// The base owns the fonts and the row geometry, the scrolling, the selection
// mark, the keyboard navigation and the link to the quantity cells; the
// derived views supply the column layout, the painting of rows, captions and
// totals, and the placement of the cells.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <functional>
#include <vector>

#include "gendoc.h"
#include "rownav.h"
#include "valuehelpers.h"
#include "viewfont.h"

class QPainter;

class CGenView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // A column entry with this id starts a new display line within a row.
  static constexpr int kNewLineColumn = 78;

  explicit CGenView(CGenDoc* document, QWidget* parent = nullptr);
  ~CGenView() override;

  CGenDoc* GetDocument() const { return m_document; }
  // The frame's price-book command, run on Tab.
  void SetPriceBookHandler(std::function<void()> handler) { m_showPriceBook = std::move(handler); }
  void ShowPriceBook();

  // Reads the font, loads the layout and computes the geometry; the frame
  // calls it once the view is in place.
  virtual void OnInitialUpdate();
  // Takes the list fonts from the profile's "Font" section again and
  // recomputes the metrics, the row height and the visible rows: a font
  // chosen while the program runs is used at once.
  virtual void ReloadFonts();
  // The document's row list changed (rows added, removed, another order).
  void OnDocumentChanged();
  // The document showed or deleted a row: a shown row is scrolled into view,
  // the selection stays within the rows, the quantity cells are placed again.
  void FollowRowChange(DocHint hint, int row);

  // Geometry.
  int CharHeight() const { return m_charHeight; }
  int RowHeight() const { return m_rowHeight; }
  int MeanCharWidth() const { return m_meanCharWidth; }
  int FirstRow() const { return m_nav.FirstRow(); }
  int VisibleRows() const { return m_nav.VisibleRows(); }
  int QuantityCellCount() const { return m_quantityCells; }
  const QFont& RowFont() const { return m_rowFont; }
  const QFont& StruckOutFont() const { return m_struckOutFont; }
  const std::vector<CDataColumn>& Columns() const { return m_columns; }
  // The band of a visible row (empty when it is not visible).
  QRect RowBand(int row) const;
  // The rows area: below the caption, as wide as the longest line.
  QRect RowsArea() const;

  // --- The view's operations -------------------------------------------
  virtual int GetSelectedRow() { return m_nav.SelectedRow(); }
  virtual void LoadColumnLayout() = 0;
  virtual int GetLinesPerRow();
  // The height of a row without its 5 pixels of spacing: its display lines,
  // unless the view raises it (to hold a quantity cell).
  virtual int GetRowContentHeight();
  // Paints the visible rows that meet the rectangle.
  virtual void DrawRows(QPainter& painter, const QRect& clip) = 0;
  virtual void RepaintRows();
  virtual int CalcVisibleRows();
  virtual int GetLineWidth();
  virtual void UpdateScrollRange();
  virtual void InvertRow(int row);
  virtual int GetCaptionHeight() { return 0; }
  // Height of the caption line plus the totals bar.
  virtual int GetNonRowHeight() = 0;
  virtual void DrawCaptions(QPainter& painter) = 0;
  virtual void DrawTotalsBar(QPainter& painter, const QRect& area) = 0;
  // Quantity cells wanted: 0 when no editable order is open, else the visible rows.
  virtual int GetEditRowCount() = 0;
  virtual int PlaceQuantityEdits(int count, int, int) = 0;
  // Opens the row editor on the selected row; false lets Enter go to the next row.
  virtual bool EditRow() { return false; }
  virtual void ReloadLayout();
  virtual void SelectRow(int row);
  virtual void GoToRow(int row);
  virtual void PageUp();
  virtual void PageDown();
  virtual void LineUp();
  virtual void LineDown();
  // A quantity typed or stepped in a quantity cell.
  virtual void SetRowQuantity(int row, int quantity) = 0;
  // Letters and blanks typed in a quantity cell come here; by default the
  // view's own key handling.
  virtual void TypeAheadKey(int key, int repeat, Qt::KeyboardModifiers modifiers);

 protected:
  // The view's keys; false for a key it leaves to the default handling.
  virtual bool OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers);
  void SetQuantityCellCount(int count) { m_quantityCells = count; }
  // Forgets the selected row (a new row list shows nothing selected) and
  // repaints the row that showed it.
  void ClearSelection();
  // Scrolls so that the row is the first one shown, as far as the rows allow;
  // the selection stays as it is.
  void SetFirstRow(int row);
  std::vector<CDataColumn>& MutableColumns() { return m_columns; }
  // The cell of each column of a row whose band starts at top: 5 pixels in
  // and 5 apart, a line break starting the row's next display line at the
  // left.
  void ForEachColumnCell(int top, const std::function<void(const CDataColumn&, const QRect&)>& fn);
  // A column's text in its cell, clipped to it: centred (format 6) or
  // right-aligned (format 2) when it fits, else from the left.
  static void DrawColumnText(QPainter& painter, const CDataColumn& column, const QRect& cell, const QString& text,
                             const QColor& colour);
  // The columns' captions in their places along the top.
  void DrawColumnCaptions(QPainter& painter);
  // The visible row under a point of the viewport, or -1.
  int RowAtPoint(const QPoint& point);
  // A text of the totals bar: from x, or ending at x.
  struct BarText {
    int x;
    CString text;
    bool endsAtX = false;
  };
  // The totals bar's background, the rule along its top and its texts in
  // the system font, when the bar meets the area.
  void DrawBarTexts(QPainter& painter, const QRect& bar, const QRect& area, const std::vector<BarText>& texts);

  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SyncLineCount();
  // The two list fonts from the "Font" section and the metrics they give.
  void ApplyFontSpec();
  // One navigation step: the document's line count taken, the step, its repaints.
  void Navigate(const std::function<void(CRowNavigator&)>& step);
  void Apply(const CRowNavigator::Changes& changes);
  void Geometry();
  void OnScrollAction(int action);
  void OnScrollValue(int value);

  CGenDoc* m_document;
  std::function<void()> m_showPriceBook;
  std::vector<CDataColumn> m_columns;
  CRowNavigator m_nav;
  QFont m_rowFont;
  QFont m_struckOutFont;
  bool m_haveFont = false;
  int m_quantityCells = 0;
  int m_charHeight = 0;
  int m_rowHeight = 0;
  int m_meanCharWidth = 0;
  int m_systemFontHeight = 0;
  bool m_scrolling = false;  // one scroll-bar press moves one step, however long held
  bool m_settingBar = false;
};
