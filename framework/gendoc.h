// The document base of the line-oriented programs (order, pickup, inventory).
// It holds nothing itself: the frame, the line-list view, the quantity cells
// and the order shell work through these operations without knowing which
// program they run in. One document object lives for the whole run; "open"
// and "closed" orders are states of the derived document.
#pragma once

#include "cstring.h"

class CGenDoc {
 public:
  virtual ~CGenDoc() = default;

  // Number of rows in the row list the view shows.
  virtual int GetLineCount() = 0;
  // Customer number (6 characters) and chain code (4) of the current document.
  virtual CString GetCustomerNumber() = 0;
  virtual CString GetChainCode() = 0;
  virtual bool IsOrderOpen() = 0;
  // FALSE for a historical order shown read-only.
  virtual bool IsOrderEditable() = 0;
  // Adds the item (12 characters) in the unit (3) to the open order; answers its row.
  virtual int AddItemWithUnit(const CString& item, const CString& unit, int quantity, int flags) = 0;
  virtual void SetLineQuantity(int row, int quantity) = 0;
  // A row's price, its three costs and its 4-character pricing method code
  // after a price change.
  virtual void SetLinePrice(int row, float price, float cost1, float cost2, float cost3,
                            const CString& methodCode, bool flag) = 0;
  // Opens the saved order with that number for editing.
  virtual int OpenByNumber(int number) = 0;
  // Shows a historical order read-only.
  virtual int ShowHistoricalOrder(int orderNumber) = 0;
  // The Escape key of the row list: close the open order (offering to save it).
  virtual void CloseCurrent() = 0;
  // The first row whose item number begins with the text; with move the
  // views go to that row. -1 when none (also for documents that have no items).
  virtual int FindItemRow(const CString& text, bool move) {
    (void)text;
    (void)move;
    return -1;
  }

  // The framework's modified flag.
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

 private:
  bool m_modified = false;
};
