// The order document: either the list of saved orders, or one open order
// of one customer with its row list (the guide's rows merged with the
// order's lines). Quantities, prices and comments set on rows are written
// through at once into the in-memory order; saving writes that order.
//
// Every question goes through msgbox, every dialog and shell call through
// the ports, so the document runs in tests with scripted answers.
#pragma once

#include <memory>
#include <vector>

#include "customer.h"
#include "gendoc.h"
#include "historders.h"
#include "item.h"
#include "itemrel.h"
#include "itemunit.h"
#include "lineitem.h"
#include "mnprice.h"
#include "orderports.h"
#include "orders.h"
#include "reason.h"
#include "velocity.h"

struct DeviatedCostRecord;
class CReportOrder;

// Half away from zero to whole cents.
double RoundToCents(double value);
// The amount in whole cents as prices are compared (value x 100 + 0.5,
// truncated).
int64_t WholeCents(float value);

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
  bool IsOrderOpen() override { return m_orderOpen; }
  bool IsOrderEditable() override { return m_editable; }
  // scroll: send hint 4 with the result; force: add without the questions.
  int AddItemWithUnit(const CString& item, const CString& unit, int scroll, int force) override;
  void SetLineQuantity(int row, int quantity) override;
  // The framework passes the price first, then the salesman, office and
  // invoice costs.
  void SetLinePrice(int row, float price, float salesmanCost, float officeCost, float invoiceCost,
                    const CString& priceCode, bool taxable) override;
  int OpenByNumber(int number) override { return OpenOrder(number); }
  int ShowHistoricalOrder(int orderNumber) override { return OpenHistoricalOrder(orderNumber); }
  void CloseCurrent() override { OnClearOrder(); }
  int FindItemRow(const CString& text, bool scroll) override;

  // --- The document's own operations ---------------------------------------
  CString GetFranchiseCode() const { return m_customer.Franchise; }
  bool IsMarginOnSales() const { return m_marginOnSales; }
  bool FindDescription(const CString& text, int afterRow, int& row) const;
  void SetLineDescriptionCost(int row, const CString& description, float salesmanCost);
  bool WritePendingLine();
  bool NewOrder(const CString& customer, int guideKind, const CString& guideName, int sortType);
  void CloseOrder();
  // Closes the document's tables; each opens again when it is next needed
  // (whole-file work on the tables needs them closed).
  void CloseTables();
  void SetSortType(int sortType, bool redraw);
  void SortRows();
  void SortLinesByRow(COrderItemList& lines) const;
  void SortOrderLines();
  int CompareRows(const CLineItem& a, const CLineItem& b) const;
  int LoadOrderList(bool ask);
  bool PriceLine(CLineItem* line);
  void MergeOrderLines();
  void FillLineHistory(CLineItem* line, const CVelocity* history);

  // --- Building rows (orderguide.cpp) and saving (ordersave.cpp) -----------
  void BuildRows(int guideKind, const CString& guideName);
  void AddGuideLine(const CString& item, const CString& unit, CItemDB& items, std::vector<CLineItem*>& invalid,
                    int guideSequence, const CVelocity* history);
  bool HasMissingSuggestions();
  bool ShouldShowSuggestions();
  bool HasSpecialOrderItems();
  // The Save command: true when the order was stored.
  bool OnOrderSave();
  void OnSavePrices();
  // The order summary (orderdump.cpp): the text, and the command that writes
  // it to the file the user chooses.
  CString DumpText();
  void OnDump();
  // The guide commands and the quotes (ordercmds.cpp).
  void OnSelectGuide();
  void OnViewSuggestedItems();
  void OnManualItemSort();
  void OnSaveGuide();
  virtual void ApplyQuotes();
  // The Reports command: the report order filled from the current order and
  // handed to the report selection.
  void OnReports();
  // The order as last handed to the reports; it stays as it is until the
  // next Reports command, since a print run may still read it.
  const CReportOrder& ReportOrder() const { return *m_reportOrder; }

  bool OpenOrder(int number);
  bool OpenHistoricalOrder(int number);
  void ShowOrderList();
  void ShowOrderListOrNewOrder();

  // Commands: whether a menu command is enabled and checked now, and the
  // commands this document carries out itself (false for the others).
  bool IsCommandEnabled(int command) const;
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);
  void OnNewOrder();
  void OnHeader();
  void OnCustomerInfo();
  void OnClearOrder();
  void OnSummary();
  void OnUpdated();
  // false when the user cancelled (the program then stays).
  bool OnAppExit();

  // Rows.
  CLineItem* GetRow(int index);
  bool CopyRow(int index, CLineItem& out);
  int RowOfLineKey(int lineKey) const;
  bool GetLineKeyAt(int index, int& key) const;
  bool IsOrderEmpty() const { return m_order.Items.empty(); }
  void SetLineComment(int row, const CString& comment, int kind);
  void ToggleRemoved(int row);
  void DeleteRow(int row);
  void UpdateTitle();
  CString GetTitle() const { return m_title; }
  CString GetTermsText() const { return m_termsText; }
  // The row list itself (the guide builders and the save step fill and read it).
  std::vector<std::unique_ptr<CLineItem>>& Rows() { return m_rows; }
  int RowCount() const { return static_cast<int>(m_rows.size()); }

  // Totals.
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

  // State.
  COrder& CurrentOrder() { return m_order; }
  const CCustomer& CurrentCustomer() const { return m_customer; }
  bool IsSummaryMode() const { return m_summaryMode; }
  bool IsHistorical() const { return m_historical; }
  bool IsOnHold() const { return m_onHold; }
  bool IsBusy() const { return m_busy; }
  bool ShowsShippedOrders() const { return m_showShipped; }
  int GetSortType() const { return m_sortType; }
  int GetGuideKind() const { return m_guideKind; }
  CString GetGuideName() const { return m_guideName; }
  double GetTaxRate() const { return m_taxRate; }
  CString GetStockWarningCodes() const { return m_stockWarningCodes; }
  bool IsGuideChanged() const { return m_guideChanged; }
  void SetGuideChanged(bool changed) { m_guideChanged = changed; }
  bool HasPendingWrites() const { return m_pendingWrites; }
  void SetPendingWrites(bool pending) { m_pendingWrites = pending; }
  // The header shown by the view for the current state.
  CString StateHeader() const;
  // The framework's modified query: the current order's changed flag.
  bool IsDocModified() const { return m_order.Changed; }
  COrderPorts& Ports() { return m_ports; }

 private:
  // The row of a line on the order, in summary mode by the line's position.
  CLineItem* RowAt(int index) const;
  CLineItem* RowWithKey(int lineKey) const;
  CLineItem* RowWithItem(const CString& itemKey) const;
  // The row of the order's line at index: in summary mode the row at that
  // position, else the row at the line's display sequence, or the row with
  // its line key when it has none (or one past the rows). Null when there is
  // no such row.
  CLineItem* RowOfOrderLine(int index) const;
  // Asks to save a changed order with lines: false when the user cancelled
  // or the save failed.
  bool AskSaveFirst();
  // The guide named in the customer's note (or stored with the order) when
  // it still belongs to this customer or chain, else the guide selection;
  // false when nothing can be opened.
  bool ChooseGuide(int& kind, CString& name, int& sortType, bool fromNote);
  void ShowListOrOpen(bool newWhenNone);
  void UpdateLineAndCostManager(CLineItem& line);
  void TellCostManager(const CLineItem& line);
  void AlignWeeks(CLineItem& line) const;
  // Rebuilds the rows as suggestions (4) or special-order items (5) for the
  // representative to look at before saving again.
  void ShowRowsOfKind(int kind);
  // The empty- or unchanged-order question of Save; always false (nothing saved).
  bool AskClearUnsaved(const char* text);
  void Hint(int hint, int argument = 0);
  // A new row for the item key, filled from the item record when there is one.
  std::unique_ptr<CLineItem> MakeItemRow(const CString& key, const CItem* item);

  COrderPorts m_ports;
  int m_sortType = 0;
  int m_previousSortType = 0;
  COrder m_order;
  bool m_listShown = true;
  bool m_orderOpen = false;
  bool m_summaryMode = false;
  bool m_showShipped = false;
  bool m_busy = false;
  bool m_marginOnSales = true;
  CCustomer m_customer;
  CString m_termsText;
  CString m_stockWarningCodes;
  double m_taxRate = 0.06;
  int m_guideKind = 0;
  int m_previousGuideKind = 0;
  CString m_guideName;
  CString m_previousGuideName;
  std::vector<std::unique_ptr<CLineItem>> m_rows;
  bool m_guideChanged = false;
  COrderDB m_orderTable;
  CVelocityDB m_historyTable;
  bool m_pendingWrites = false;
  bool m_editable = false;
  bool m_historical = false;
  bool m_onHold = false;
  CString m_title;
  // Tables the pricing of rows reads, opened on first use and closed with
  // the order, so that pricing a whole guide does not open them per row.
  CItemUnitDB m_itemUnits;
  CItemSubDB m_itemSubs;
  CPortionSizeDB m_portions;
  CReasonDB m_reasons;
  bool m_pricingTablesTried = false;
  std::unique_ptr<CReportOrder> m_reportOrder;
};
