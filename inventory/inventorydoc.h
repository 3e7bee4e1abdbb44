// The inventory document: the stock count of one customer at a time. Its
// rows (CLineItem) are the items the customer buys, taken from the
// customer's item history, with what was counted the last time; the
// representative enters counts (and weights of catch-weight items) or, in
// par-level mode, the level each item is kept at. Counts live in INVITEM.DB,
// one record per customer, item and unit, whose sequence is the row's line
// key and the list order.
//
// Every question goes through msgbox, every dialog and shell call through
// the ports, so the document runs in tests with scripted answers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue.h"
#include "customer.h"
#include "displayports.h"
#include "gendoc.h"
#include "item.h"
#include "itemunit.h"
#include "lineitem.h"
#include "mnprice.h"
#include "velocity.h"

// The commands of the menu "Inventory".
enum InventoryCommand : int {
  kCmdInventoryNew = 32771,
  kCmdInventoryClear = 32773,
  kCmdInventoryParLevels = 32774,
  kCmdInventoryCustomerInfo = 32777,
  kCmdInventorySave = 32782,
  kCmdInventoryCreateOrder = 1006,
  kCmdInventoryPrint = 57607,
  kCmdInventoryPrintPreview = 57609,
  kCmdInventoryExit = 57665,
};

// The hints of the inventory's views beside the framework's: an inventory
// cleared (ListLoaded), opened (RowsRebuilt), par-level mode toggled
// (SummaryToggled), a row added (ShowRow).

class CInventoryDoc;

struct CInventoryPorts : CDisplayPorts {
  // The program to the front, its view focused, before the question of an
  // item sent from another program.
  std::function<void()> bringForward;
  // The main window closed (the end of Exit).
  std::function<void()> closeMainWindow;
  // A historical order shown by the order program.
  std::function<bool(int orderNumber)> showHistoricalOrder;
  // The information box with that text over the main window; empty text
  // closes it.
  std::function<void(const CString& text)> info;
  // The cost manager told of a price that is not the rules price.
  std::function<void(const CString& item, const CString& unit, float price)> updateCostManager;
  // The order generation review over the document.
  std::function<void(CInventoryDoc& doc)> generateOrder;

  // The display library's exports; no review dialog until the program
  // points it at its own; the historical order through
  // framework::ShowHistoricalOrder.
  static CInventoryPorts Defaults();
};

class CInventoryDoc : public CGenDoc {
 public:
  explicit CInventoryDoc(CInventoryPorts ports = CInventoryPorts::Defaults());
  ~CInventoryDoc() override;
  CInventoryDoc(const CInventoryDoc&) = delete;
  CInventoryDoc& operator=(const CInventoryDoc&) = delete;

  // --- CGenDoc -------------------------------------------------------------
  int GetLineCount() override { return RowCount(); }
  CString GetCustomerNumber() override { return m_customer.CustomerNumber; }
  CString GetChainCode() override { return m_customer.Chain; }
  bool IsOrderOpen() override { return m_open; }
  bool IsOrderEditable() override { return true; }
  // Adds an item the customer never bought as the last row, stored at once
  // with no count; an item already listed is said and not added. Answers
  // the row.
  int AddItemWithUnit(const CString& item, const CString& unit, int repaint, int ignored) override;
  // The count (in par-level mode the par level) of the row.
  void SetLineQuantity(int row, int value) override;
  // An inventory has no prices to change.
  void SetLinePrice(int, float, float, float, float, const CString&, bool) override {}
  // Inventories have no numbers.
  int OpenByNumber(int) override { return false; }
  int ShowHistoricalOrder(int orderNumber) override;
  void CloseCurrent() override { OnInventoryClear(); }

  // --- Opening -------------------------------------------------------------
  // Start-up and New: with askForCustomer, the customer selection and that
  // customer's inventory; false when none was opened.
  bool OnNewDocument();
  // Makes the customer's inventory current: the history taken into
  // INVITEM.DB, a row for each item with an active history line.
  bool OpenForCustomer(const CCustomer& customer);
  // Opens that customer, asking about unsaved counts first; an empty or
  // over-long number, or one that names no customer, leaves everything as
  // it was and asks nothing.
  void OpenForCustomerNumber(const CString& number);
  // Forgets the open inventory (no rows, counting mode).
  void ResetInventory();
  void SetAskForCustomer(bool ask) { m_askForCustomer = ask; }

  // --- Values --------------------------------------------------------------
  CString GetCustomerName() const { return m_customer.Name; }
  const CCustomer& CurrentCustomer() const { return m_customer; }
  // The customer's name, or "NO INVENTORY IN PROGRESS".
  CString GetTitle() const { return m_title; }
  bool IsParLevelMode() const { return m_parMode; }
  bool SetLineWeight(int row, float weight);
  // The sum of each row's count (weight for a catch-weight item) times its
  // price.
  float GetInventoryValue();

  // --- Rows ----------------------------------------------------------------
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The row, loaded first; null when there is none.
  CLineItem* GetLine(int row);
  bool GetRow(int row, CLineItem& out);
  // Completes a row from its item unit, the customer's portions and price:
  // false when the unit cannot be read (reported once: the row counts as
  // loaded).
  bool LoadRow(CLineItem* row);
  // Closes the tables the rows keep open.
  void CloseTables();

  // --- Saving --------------------------------------------------------------
  // Writes the changed rows to INVITEM.DB in one transaction. close: the
  // inventory is cleared after (Save); else the rows stay (before order
  // generation). False when nothing was written: the rows stay changed.
  bool SaveInventory(bool close);
  // Saving writes everything at once: no line waits for idle time.
  bool WritePendingLine(int count = 0) {
    (void)count;
    return false;
  }
  // The unsaved-counts question before the open inventory goes (New,
  // another customer, Clear, Exit, closing the window, order generation):
  // false when the user cancelled or the save failed.
  bool AskSaveFirst();

  // --- Commands --------------------------------------------------------------
  bool IsCommandEnabled(int command) const;
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);
  void OnInventoryClear();
  void OnParLevels();
  void OnInventorySave() { SaveInventory(true); }
  void OnCustomerInfo();
  void OnCreateOrder();
  // False when the user cancelled (the program then stays).
  bool OnAppExit();

 private:
  static bool ReadCustomer(const CString& number, CCustomer& out);
  void UpdateTitle();
  void Hint(DocHint hint, int argument = 0);
  void ClearAndReset();
  // The history taken into INVITEM.DB, renumbered in item order, all or
  // nothing. The customer's active history lines by item key, when every
  // one of them was read, so that the rows need not read them again.
  using HistoryLines = std::unordered_map<std::string, CVelocity>;
  void TakeHistory(CInventoryItemDB& counts, std::vector<CInventoryItem>& records, HistoryLines& lines, bool& complete);
  // A row for each of the customer's records with an active history line.
  void MakeRows(const std::vector<CInventoryItem>& records, const HistoryLines& lines, bool complete);
  CLineItem* RowAt(int position) const;
  // The record a row is stored as.
  CInventoryItem RecordOf(const CLineItem& row) const;

  CInventoryPorts m_ports;
  CCustomer m_customer;
  CString m_title;
  bool m_open = false;
  bool m_parMode = false;
  bool m_askForCustomer = true;
  std::vector<std::unique_ptr<CLineItem>> m_rows;
  // Open from the first row loaded until CloseTables.
  CItemUnitDB m_itemUnits;
  CPortionSizeDB m_portions;
  bool m_portionsTried = false;
};
