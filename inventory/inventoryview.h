// The inventory program's view: the open inventory's rows in the counting
// layout (display 10) or, in par-level mode, the par layout (display 11),
// painted column by column, the caption line, the totals bar, a count cell
// per visible row and, while counting, a weight cell beside it that only a
// catch-weight row shows. The document decides what is shown and tells the
// view with its hints.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "displaylayout.h"
#include "genview.h"
#include "inventorydoc.h"

namespace inventory {

class CInvEditBox;
class CWeightEditBox;

// The view's commands.
enum InventoryViewCommand : int {
  kCmdItemHistory = 32775,
  kCmdItemDetail = 32776,
  kCmdTotalsBar = 32778,
  kCmdItemLabels = 32779,
};

// What the view reaches outside itself; Defaults() binds the libraries.
struct CInventoryViewPorts {
  std::function<int()> costLevel;
  std::function<void(const CString& itemKey)> itemInfo;
  std::function<void(const CString& customer, const CString& itemKey)> itemHistory;

  static CInventoryViewPorts Defaults();
};

class CInventoryView : public CGenView {
  Q_OBJECT

 public:
  // The cells' sizes and places beside the line's end.
  static constexpr int kCellHeight = 20;
  static constexpr int kCountWidth = 45;
  static constexpr int kWeightOffset = 50;
  static constexpr int kWeightWidth = 70;

  explicit CInventoryView(CInventoryDoc* document, CInventoryViewPorts ports = CInventoryViewPorts::Defaults(),
                          QWidget* parent = nullptr);
  ~CInventoryView() override;

  CInventoryDoc* Doc() const { return m_doc; }
  CInventoryViewPorts& Ports() { return m_ports; }
  // The display shown now (10 counting, 11 par levels).
  int Display() const { return m_display; }
  void OnUpdate(DocHint hint, int row);

  void LoadColumnLayout() override;
  int GetRowContentHeight() override;
  void DrawRows(QPainter& painter, const QRect& clip) override;
  int GetCaptionHeight() override;
  int GetNonRowHeight() override;
  void DrawCaptions(QPainter& painter) override;
  void DrawTotalsBar(QPainter& painter, const QRect& area) override;
  int GetEditRowCount() override;
  int PlaceQuantityEdits(int count, int, int updateScroll) override;
  void ReloadLayout() override;
  void SelectRow(int row) override;
  // Moving through the rows takes the keyboard to the selected row's count.
  void GoToRow(int row) override;
  void PageUp() override;
  void PageDown() override;
  void LineUp() override;
  void LineDown() override;
  void SetRowQuantity(int row, int quantity) override;
  virtual int GetTotalsBarHeight();
  virtual void SetRowWeight(int row, float weight);
  // The inventory has no type-ahead: letters typed in a cell are dropped.
  void TypeAheadKey(int, int, Qt::KeyboardModifiers) override {}

  // A click's selection: the row is selected, the focus stays where it is.
  void SelectRowKeepFocus(int row);
  // Enter in a row's count: on to its weight when the row has one (while
  // counting), else the next row.
  void EnterFromCount(int row);

  bool IsCommandEnabled(int command);
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);

  // What the totals bar paints now: its title, the row counter and, while
  // counting, the pieces (the row count).
  CString TotalsTitle() const;
  CString RowCounter();
  bool CaptionsShown() const { return m_captions; }
  bool TotalsBarShown() const { return m_totalsBar; }
  // The cells of a visible row, or null.
  CInvEditBox* CountCellOfRow(int row);
  CWeightEditBox* WeightCellOfRow(int row);
  int WeightCellCount() const { return static_cast<int>(m_weights.size()); }

 protected:
  bool OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int SystemFontHeight() const;
  QRect TotalsBarRect();
  void RepaintTotals(int from = 0, int to = -1);
  void RemoveCells();
  // Every cell moved to its row's place (the caption line came or went).
  void MoveCells();
  QRect CountRect(int index);
  QRect WeightRect(int index);
  int CellX();
  void ShowFromTop();
  void FocusSelectedCell();
  int ValueOf(const CLineItem& line) const;

  CInventoryDoc* m_doc;
  CInventoryViewPorts m_ports;
  std::vector<CDataColumn> m_counting;  // display 10
  std::vector<CDataColumn> m_par;       // display 11
  int m_display = displaylayout::kInventoryLevels;
  bool m_captions = true;
  bool m_totalsBar = true;
  std::vector<std::unique_ptr<CInvEditBox>> m_cells;
  std::vector<std::unique_ptr<CWeightEditBox>> m_weights;
};

}  // namespace inventory
