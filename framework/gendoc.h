// The document base of the line-oriented programs (order, pickup, inventory).
// It holds nothing itself: the frame, the line-list view, the quantity cells
// and the order shell work through these operations without knowing which
// program they run in. One document object lives for the whole run; "open"
// and "closed" orders are states of the derived document.
#pragma once

#include "cstring.h"

// What changed in a document, for its views to follow (with the row it
// names, where it names one).
enum class DocHint : int {
  ListLoaded = 1,      // the list of saved documents was loaded
  RowsRebuilt = 2,     // a document was opened, or its rows were built again
  SummaryToggled = 3,  // the summary mode went on or off
  ShowRow = 4,         // the row (argument) is to be brought into view
  Resorted = 5,        // the rows were sorted again
  RowDeleted = 6,      // the row (argument) was taken out of the list
};

class CGenDoc {
 public:
  virtual ~CGenDoc() = default;

  // Number of rows in the row list the view shows.
  virtual int GetLineCount() = 0;
  // Customer number (6 characters) and chain code (4) of the current document.
  virtual CString GetCustomerNumber() = 0;
  virtual CString GetChainCode() = 0;
  virtual bool IsOrderOpen() = 0;
  // A save's last step still waits for the idle call that finishes it.
  virtual bool HasPendingSave() { return false; }
  // FALSE for a historical order shown read-only.
  virtual bool IsOrderEditable() = 0;
  // Adds the item (12 characters) in the unit (3) to the open order; answers
  // its row. scroll: the views bring the row into view; force: added without
  // the questions (already on the order, stock status).
  virtual int AddItemWithUnit(const CString& item, const CString& unit, int scroll, int force) = 0;
  virtual void SetLineQuantity(int row, int quantity) = 0;
  // A row's price, its three costs (salesman, office, invoice), its
  // 4-character pricing method code and its taxable flag after a price change.
  virtual void SetLinePrice(int row, float price, float salesmanCost, float officeCost, float invoiceCost,
                            const CString& priceCode, bool taxable) = 0;
  // Opens the saved order with that number for editing.
  virtual int OpenByNumber(int number) = 0;
  // Shows a historical order read-only.
  virtual int ShowHistoricalOrder(int orderNumber) = 0;
  // The Escape key of the row list: close the open order (offering to save it).
  virtual void CloseCurrent() = 0;
  // The first row whose item number begins with the text; with scroll the
  // views go to that row. -1 when none (also for documents that have no items).
  virtual int FindItemRow(const CString& text, bool scroll) {
    (void)text;
    (void)scroll;
    return -1;
  }

  // The framework's modified flag.
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

 private:
  bool m_modified = false;
};
