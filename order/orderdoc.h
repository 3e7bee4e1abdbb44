// The order document: either the list of saved orders, or one open order
// of one customer with its row list (the guide's rows merged with the
// order's lines). Quantities, prices and comments set on rows are written
// through at once into the in-memory order; saving writes that order. The
// document coordinates: pricing a line is the line pricer's
// (linepricer.h), building the rows of a guide orderguide.cpp's, saving
// ordersave.cpp's.
//
// Every question goes through msgbox, every dialog and shell call through
// the ports, so the document runs in tests with scripted answers.
#pragma once

#include <memory>
#include <vector>

#include "customer.h"
#include "gendoc.h"
#include "item.h"
#include "lineitem.h"
#include "linepricer.h"
#include "orderports.h"
#include "orders.h"
#include "velocity.h"

struct DeviatedCostRecord;
class CReportOrder;

// Half away from zero to whole cents.
double RoundToCents(double value);

// The commands of the menus "Order" and "Order Guide".
enum OrderCommand : int {
  kCmdNewOrder = 32773,
  kCmdClearOrder = 32774,
  kCmdSaveOrder = 32775,
  kCmdDump = 32843,
  kCmdHeader = 32790,
  kCmdSummary = 32792,
  kCmdUpdated = 32848,
  kCmdAppExit = 57665,
  kCmdViewSuggestedItems = 32909,
  kCmdSelectGuide = 32819,
  kCmdManualItemSort = 32849,
  kCmdSaveGuide = 619,
  kCmdSavePrices = 620,
  kCmdCustomerInfo = 32824,
  kCmdReports = 32852,
  kCmdViewOverrides = 32863,
};

// What the document holds: the list, or an open order and how it is open.
enum class OrderState {
  List,        // the saved orders; no order is open
  Editing,     // a new order, or a saved one opened to be changed
  Reviewing,   // a transmitted order opened to be looked at, not changed
  Historical,  // a shipped order of the order history, read-only
};

// One order of the saved-order list.
struct CSavedOrder {
  int32_t Number = 0;
  CString CustomerNumber;
  CString CustomerName;
  CString Reference;  // the PO number, or the host's order number once confirmed
  qclock::Time ShipDate = qclock::kNoTime;
  float Total = 0.0f;  // merchandise and tax
  float Cost = 0.0f;   // the office cost total
  int32_t Pieces = 0;
  char Status = 0;  // as the order's status

  static CSavedOrder Of(const COrder& order);
  // Not sent to the host yet: to be transmitted, or on hold.
  bool Untransmitted() const { return Status == 'Y' || Status == 'H'; }
  // The order as the list's display layout shows it, a row at `position`.
  CLineItem AsRow(int position) const;
};

// The guide an order's rows are built from, and their sort.
struct OrderGuide {
  int kind = 0;  // 0 blank, 1 purchase history, 2 system, 3 local, 4 suggestions, 5 special-order items
  CString name;
  int sortType = 6;
};

class COrderDoc : public CGenDoc {
 public:
  explicit COrderDoc(COrderPorts ports = COrderPorts::Defaults());
  ~COrderDoc() override;
  COrderDoc(const COrderDoc&) = delete;
  COrderDoc& operator=(const COrderDoc&) = delete;

  // --- CGenDoc -------------------------------------------------------------
  int GetLineCount() override;
  CString GetCustomerNumber() override { return m_customer.CustomerNumber; }
  CString GetChainCode() override { return m_customer.Chain; }
  bool IsOrderOpen() override { return m_state != OrderState::List; }
  // The list counts as editable, as a new order would be.
  bool IsOrderEditable() override { return m_state == OrderState::List || m_state == OrderState::Editing; }
  int AddItemWithUnit(const CString& item, const CString& unit, int scroll, int force) override;
  void SetLineQuantity(int row, int quantity) override;
  void SetLinePrice(int row, float price, float salesmanCost, float officeCost, float invoiceCost,
                    const CString& priceCode, bool taxable) override;
  int OpenByNumber(int number) override { return OpenOrder(number); }
  int ShowHistoricalOrder(int orderNumber) override { return OpenHistoricalOrder(orderNumber); }
  void CloseCurrent() override { OnClearOrder(); }
  int FindItemRow(const CString& text, bool scroll) override;

  // --- State ---------------------------------------------------------------
  OrderState State() const { return m_state; }
  bool IsHistorical() const { return m_state == OrderState::Historical; }
  bool IsSummaryMode() const { return m_summary; }
  // An operation is under way: views do not paint, item messages wait.
  bool IsBusy() const { return m_busy; }
  bool ShowsShippedOrders() const { return m_showShipped; }
  bool IsMarginOnSales() const { return m_marginOnSales; }
  int GetGuideKind() const { return m_guide.kind; }
  double GetTaxRate() const { return m_taxRate; }
  CString GetTitle() const { return m_title; }
  CString GetTermsText() const { return m_termsText; }
  // The header shown by the view for the current state.
  CString StateHeader() const;
  COrder& CurrentOrder() { return m_order; }
  const CCustomer& CurrentCustomer() const { return m_customer; }
  bool IsOrderEmpty() const { return m_order.Items.empty(); }
  // The framework's modified query: the current order's changed flag.
  bool IsDocModified() const { return m_order.Changed; }
  COrderPorts& Ports() { return m_ports; }

  // --- Opening, closing, the saved orders -----------------------------------
  bool OpenOrder(int number);
  // Closes the open order (asking to save a changed guide), leaving the
  // list state with nothing loaded.
  void CloseOrder();
  void ShowOrderList();
  void ShowOrderListOrNewOrder();
  // Loads the saved orders; with ask, an order that lost lines may be chosen
  // for review (its number), else -1.
  int LoadOrderList(bool ask);
  const CSavedOrder* SavedOrderAt(int row) const;
  // Deletes the list's saved order after the warning for one not yet
  // transmitted; false when nothing was deleted.
  bool DeleteSavedOrder(int row);
  // The idle call that finishes a save's writes: true while more remain.
  bool WritePendingLine();

  // --- Rows ----------------------------------------------------------------
  // The row shown at the index, priced first (in summary mode the row of
  // the index-th order line); null when there is none.
  CLineItem* GetRow(int index);
  // A copy of that row; in the list state the saved order as a row.
  bool CopyRow(int index, CLineItem& out);
  int RowOfLineKey(int lineKey) const;
  bool GetLineKeyAt(int index, int& key) const;
  bool FindDescription(const CString& text, int afterRow, int& row) const;
  void SetLineDescriptionCost(int row, const CString& description, float salesmanCost);
  void SetLineComment(int row, const CString& comment, int kind);
  void ToggleRemoved(int row);
  // Closes the document's tables; each opens again when it is next needed
  // (whole-file work on the tables needs them closed).
  void CloseTables();
  void SetSortType(int sortType, bool redraw);
  // The row list itself (the guide builders and the save step fill and read it).
  std::vector<std::unique_ptr<CLineItem>>& Rows() { return m_rows; }
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The rows of a guide (orderguide.cpp), and the order's lines merged into them.
  void BuildRows(int guideKind, const CString& guideName);
  void MergeOrderLines();

  // --- Totals ----------------------------------------------------------------
  double GetMerchandiseTotal(bool storePrices);
  double GetOfficeCostTotal();
  double GetSalesmanCostTotal();
  double GetInvoiceCostTotal();
  double GetOrderSize();
  double GetTaxTotal();
  float GetOfficeMargin();
  float GetSalesmanMargin();
  float GetGrossProfit();
  int GetPieceCount() const;
  double GetLineTax(const CLineItem& line) const;
  float GetLineCommission(int row);
  float GetOrderCommission();

  // --- Commands ----------------------------------------------------------------
  // Whether a menu command is enabled and checked now, and the commands this
  // document carries out itself (false for the others).
  bool IsCommandEnabled(int command) const;
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);
  void OnNewOrder();
  void OnSummary();
  void OnUpdated();
  // false when the user cancelled (the program then stays).
  bool OnAppExit();
  // The Save command (ordersave.cpp): true when the order was stored.
  bool OnOrderSave();
  // The order summary (orderdump.cpp): the text, and the command that writes
  // it to the file the user chooses.
  CString DumpText();
  void OnDump();
  // The quotes applied to the open order (ordercmds.cpp).
  virtual void ApplyQuotes();
  // The Reports command: the report order filled from the current order and
  // handed to the report selection.
  void OnReports();
  // The order as last handed to the reports; it stays as it is until the
  // next Reports command, since a print run may still read it.
  const CReportOrder& ReportOrder() const { return *m_reportOrder; }

 private:
  // The commands OnCommand carries out (the guide commands in ordercmds.cpp).
  bool OpenHistoricalOrder(int number);
  void OnHeader();
  void OnCustomerInfo();
  void OnClearOrder();
  void OnSavePrices();
  void OnSelectGuide();
  void OnViewSuggestedItems();
  void OnManualItemSort();
  void OnSaveGuide();

  // The one place the state changes: the list closes what was open, an
  // open state shows its order's title.
  void EnterState(OrderState state);
  // Opens m_order for the customer (read once by the caller) on the guide,
  // in the open state given: the rows, the tax rate, terms and notes.
  void StartOrder(const CCustomer& customer, const OrderGuide& guide, OrderState state);
  // The customer of a stored order or the history, by number; false when
  // it cannot be read.
  static bool ReadCustomer(const CString& number, CCustomer& out);
  // The guide named in the customer's note (or stored with the order) when
  // it still belongs to this customer or chain, else the guide selection's.
  OrderGuide ChooseGuide(const CCustomer& customer, OrderGuide guide, bool fromNote);
  // Asks to save a changed order with lines: false when the user cancelled
  // or the save failed.
  bool AskSaveFirst();
  void ShowListOrOpen(bool newWhenNone);
  void UpdateTitle();
  void Hint(DocHint hint, int argument = 0);

  // Rows.
  // The row of a line on the order, in summary mode by the line's position.
  CLineItem* RowAt(int index) const;
  CLineItem* RowWithKey(int lineKey) const;
  CLineItem* RowWithItem(const CString& itemKey) const;
  // The row of the order's line at index: in summary mode the row at that
  // position, else the row at the line's display sequence, or the row with
  // its line key when it has none (or one past the rows). Null when there is
  // no such row.
  CLineItem* RowOfOrderLine(int index) const;
  // A new row for the item key, filled from the item record when there is one.
  std::unique_ptr<CLineItem> MakeItemRow(const CString& key, const CItem* item);
  // The customer's history of the row's item unit: the record given, else
  // looked up (the row's price cleared for pricing).
  void AddHistory(CLineItem& row, const CVelocity* history);
  // The row, priced first when it is not yet.
  CLineItem& Priced(CLineItem& row);
  void PriceRow(CLineItem& row);
  // Writes a row's price into its order line and hands it to the cost manager.
  void WritePrice(const CLineItem& row, float price, const CString& priceCode, bool taxable);
  void TellCostManager(const CLineItem& row, float price);
  // The total of a cost over the order's lines (each row priced first).
  template <class Cost>
  double CostTotal(Cost cost);
  int CompareRows(const CLineItem& a, const CLineItem& b) const;
  void SortRows();
  void SortLinesByRow(COrderItemList& lines) const;
  void SortOrderLines();
  void RemoveSavedOrderRow(int row);

  // Building guide rows (orderguide.cpp).
  struct InvalidUnit {
    CLineItem* row;
    CItem item;  // the item's record (empty when it has none)
  };
  void AddGuideLine(const CString& item, const CString& unit, CItemDB& items, std::vector<InvalidUnit>& invalid,
                    int guideSequence, const CVelocity* history);
  void AddSectionTitle(const char* title);
  void AddGuideRows(int kind, const CString& name, CItemDB& items, CVelocityDB* history,
                    std::vector<InvalidUnit>& invalid);
  void AddSuggestedRows(int kind, CItemDB& items, CVelocityDB* history, std::vector<InvalidUnit>& invalid);
  // The user's choice for each row whose unit the item does not have.
  void ResolveInvalidUnits(int kind, const CString& name, CVelocityDB* history,
                           const std::vector<InvalidUnit>& invalid);
  // Rows built again keep what their old rows were priced with.
  void KeepPricedRows(const std::vector<std::unique_ptr<CLineItem>>& old);

  // Saving (ordersave.cpp).
  bool HasMissingSuggestions();
  bool ShouldShowSuggestions();
  bool HasSpecialOrderItems();
  // Rebuilds the rows as suggestions (4) or special-order items (5) for the
  // representative to look at before saving again.
  void ShowRowsOfKind(int kind);
  // The empty- or unchanged-order question of Save; always false (nothing saved).
  bool AskClearUnsaved(const char* text);
  // After a save, or after a question of Save: the list again, or the order
  // that lost lines that the user chose to review.
  void ReturnToList();

  // Marks the document busy for the scope; the end always clears it, also
  // the end of a nested scope.
  class BusyScope {
   public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    bool& m_busy;
  };

  COrderPorts m_ports;
  OrderState m_state = OrderState::List;
  bool m_summary = false;  // the open order shows its lines alone
  bool m_busy = false;
  bool m_onHold = false;        // the open order is held from transmission
  bool m_showShipped = false;   // the list shows confirmed orders too
  bool m_marginOnSales = true;  // margins are on the sales price, not the cost
  bool m_guideChanged = false;  // the guide's rows were sorted by hand
  COrder m_order;
  CCustomer m_customer;
  CString m_termsText;
  CString m_stockWarningCodes;
  CString m_title;
  double m_taxRate = 0.06;
  OrderGuide m_guide;
  // The guide the suggestions were switched on from, to switch back to.
  OrderGuide m_guideBeforeSuggestions{0, "", 0};
  std::vector<std::unique_ptr<CLineItem>> m_rows;
  std::vector<CSavedOrder> m_savedOrders;
  CLinePricer m_pricer;
  std::unique_ptr<CReportOrder> m_reportOrder;
};
