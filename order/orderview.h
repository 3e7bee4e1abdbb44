// The order program's view: the saved orders or the lines of the open order
// in one of five display layouts, with the caption line, the totals bar, the
// quantity cells, type-ahead, the line editor and the view's commands. What
// it decides is in orderviewrules.h; this paints and routes events.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "genview.h"
#include "orderdoc.h"
#include "orderviewrules.h"

class CMyEdit;
struct PriceChangeRequest;

// The view's commands.
enum OrderViewCommand : int {
  kCmdEditPrice = 115,
  kCmdFont = 32799,
  kCmdItemLabels = 32801,
  kCmdDisplayFields = 32803,
  kCmdItemDetail = 32822,
  kCmdItemHistory = 32823,
  kCmdItemNotes = 32893,
  kCmdAddComment = 32830,
  kCmdDeleteOrder = 32841,
  kCmdCommission = 32837,
  kCmdTotalsBar = 32842,
  kCmdRemoveItem = 32851,
  kCmdAddToCostManager = 32862,
  kCmdPurchaseDetails = 32914,
  // The framework's printing, which the Report library asks for.
  kCmdPrint = 57607,
  kCmdPrintPreview = 57609,
};

// What the view asks of the world: the price rules and dialogs, the display
// library's dialogs and the layout editor. The defaults call the libraries.
struct COrderViewPorts {
  std::function<int()> costLevel;
  std::function<bool()> allowContractEdit;
  std::function<bool()> displayDealCost;
  std::function<bool()> subtractAllowance;
  std::function<bool()> commissionPerLine;
  // The matrix price of an item unit at a code for a customer; false without one.
  std::function<bool(const CString& customer, const CLineItem& line, const CString& code, float& price)> matrixPrice;
  // The price dialog over the request: 1 on OK.
  std::function<int(PriceChangeRequest& request, QWidget* parent)> changePrice;
  std::function<bool(QWidget* parent, float& price, float sc, float oc, float ic, bool special, float unitC,
                     float minimum)>
      validatePrice;
  // The layout editor for a display; false when it could not be started.
  std::function<bool(int display)> startLayoutEditor;
  std::function<void(const CString& itemKey)> itemInfo;
  std::function<void(const CString& customer, const CString& itemKey)> itemHistory;
  std::function<void(const CString& itemKey)> itemNotes;
  std::function<void(const CString& itemKey)> purchaseDetails;
  // The price codes of PRICECD.DB in key order.
  std::function<std::vector<CString>()> priceCodes;
  // The font dialog, starting from the list font: false on Cancel.
  std::function<bool(QFont& font, QWidget* parent)> chooseFont;
  // The line comment dialog over a line's comment and comment kind: false on
  // Cancel. The dialogs library installs it (UseOrderViewDialogs); without
  // it Add Comment is disabled.
  std::function<bool(CString& comment, int& kind, QWidget* parent)> lineComment;
  // The print loop over the Report library's current report, to a printer
  // (preview false) or through the preview: the pages printed, -1 when the
  // library failed.
  std::function<int(QWidget* parent, bool preview)> printReport;

  static COrderViewPorts Defaults();
};

class COrderView : public CGenView {
  Q_OBJECT

 public:
  explicit COrderView(COrderDoc* document, COrderViewPorts ports = COrderViewPorts::Defaults(),
                      QWidget* parent = nullptr);
  ~COrderView() override;

  COrderDoc* Doc() const { return m_doc; }
  // The ports, for the dialogs library to install its dialogs.
  COrderViewPorts& Ports() { return m_ports; }
  // What changed in the document (the row a hint names).
  void OnUpdate(DocHint hint, int row);

  // --- CGenView ---------------------------------------------------------------
  void OnInitialUpdate() override;
  void LoadColumnLayout() override;
  int GetLinesPerRow() override;
  int GetRowContentHeight() override;
  void DrawRows(QPainter& painter, const QRect& clip) override;
  int GetCaptionHeight() override;
  int GetNonRowHeight() override;
  void DrawCaptions(QPainter& painter) override;
  void DrawTotalsBar(QPainter& painter, const QRect& area) override;
  int GetEditRowCount() override;
  int PlaceQuantityEdits(int count, int, int updateScroll) override;
  bool EditRow() override;
  void ReloadLayout() override;
  void SelectRow(int row) override;
  void GoToRow(int row) override;
  void RepaintRows() override;
  void PageUp() override;
  void PageDown() override;
  void LineUp() override;
  void LineDown() override;
  void SetRowQuantity(int row, int quantity) override;
  void TypeAheadKey(int key, int repeat, Qt::KeyboardModifiers modifiers) override;

  // --- Own operations ---------------------------------------------------------
  virtual int GetTotalsBarHeight();
  virtual bool SetPriceFromLevel(int level);

  // Commands.
  bool IsCommandEnabled(int command);
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);

  int CurrentDisplay() const { return m_display; }
  const std::vector<CDataColumn>& DisplayColumns(int display) const { return m_lists[static_cast<size_t>(display)]; }
  const orderview::CTypeAhead& TypeAhead() const { return m_typeAhead; }
  const std::vector<std::unique_ptr<CMyEdit>>& Cells() const { return m_cells; }
  // The price-level items the last row menu held.
  const std::vector<orderview::PriceLevelItem>& PriceLevels() const { return m_levels; }
  // Builds the row menu's price levels for the selected line (the menu calls it).
  void BuildPriceLevels();
  CString TipText(int row);
  // The area of the totals bar.
  QRect TotalsBarRect();

 protected:
  bool OnKeyDown(int key, int repeat, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  // The Report library's print command, posted to the view.
  bool event(QEvent* e) override;

 private:
  bool CanEditPrice(CLineItem* line = nullptr);
  void EditPrice();
  void ChooseFont();
  void AddComment();
  void Print(bool preview);
  // The list as a new row list shows it: from the top, nothing selected.
  void ShowFromTop();
  void ShowRowOrder();
  // The row under a point of the viewport, -1 when none.
  int RowAt(const QPoint& p);
  void Relayout();
  int SystemFontHeight() const;
  orderview::FieldContext Context(int row, int width) const;
  // Where a row's text starts below the row's top: level with its quantity
  // cell, so that the row reads as one line with it.
  int TextTop() const;
  void RepaintTotals();
  // The quantity cell over a row, nullptr when the row has none.
  CMyEdit* CellOfRow(int row);
  // Binds cell i to the row under it: the row's quantity and maximum, the
  // spin arrows enabled where the row may change.
  void BindCell(int i);
  // After a move of the selection by the keys: the counter and the cell focus
  // follow the new row as after SelectRow; the type-ahead text is kept only
  // when the move came from it.
  void FollowMovedSelection(int before, bool keepTypeAhead);

  COrderDoc* m_doc;
  COrderViewPorts m_ports;
  std::array<std::vector<CDataColumn>, orderview::kDisplayCount> m_lists;
  int m_display = orderview::kOrderList;
  bool m_forwardingKey = false;  // a key is on its way to a quantity cell
  int m_layoutLines = 0;
  bool m_captions = true;
  bool m_totalsBar = true;
  bool m_commission = false;
  orderview::CTypeAhead m_typeAhead;
  std::vector<CString> m_priceCodes;
  std::vector<orderview::PriceLevelItem> m_levels;
  std::vector<std::unique_ptr<CMyEdit>> m_cells;
};
