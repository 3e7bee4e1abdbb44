// The rules of the two history dialogs: a customer's past orders ("Customer
// Order History"), one of which can be shown in the order program, and every
// past order line of one item for one customer ("Item History").
#pragma once

#include <vector>

#include "clock.h"
#include "cstring.h"

class CCustomer;

namespace vitrel {
// The status letter of a past order as a word.
const char* HistoryStatusWord(char status);
// Month, day and year of a time in local time as "%2d/%2d/%4d"; zeros when
// the time has no local date.
CString HistoryDate(qclock::Time t);
// Name, three address lines and attention, each ending in a line feed, then
// the city.
CString AddressBlock(const CCustomer& customer);
}  // namespace vitrel

class COrderHistModel {
 public:
  struct Row {
    CString text;     // order, total, lines, date and status, tab-separated
    int32_t number;   // the order's number in HORDER.DB
  };
  static constexpr int kOrderOpened = 1272;

  explicit COrderHistModel(const CString& customer);

  const CString& ShownCustomer() const { return m_shownCustomer; }
  const CString& Address() const { return m_address; }
  const std::vector<Row>& Rows() const { return m_rows; }

  // "View Order" for the row chosen (-1 none): hands the order to the order
  // program, bringing it forward, or starts it for the order. 0 when the
  // dialog stays (no row chosen), else the dialog's result 1272.
  int ViewOrder(int row, void* hostWindow);

 private:
  CString m_shownCustomer, m_address;
  std::vector<Row> m_rows;
};

class CItemHistModel {
 public:
  static constexpr int kFields = 9;
  // customer unchanged; only the first 12 characters of item are the item
  // number (an item key of number and unit may be given).
  CItemHistModel(const CString& customer, const CString& item, int costLevel);

  const CString& ItemNumber() const { return m_item; }
  const CString& Customer() const { return m_customer; }
  const CString& Address() const { return m_address; }
  const CString& CostHeading() const { return m_costHeading; }
  const CString& MarginHeading() const { return m_marginHeading; }
  // Nine tab-separated fields each: invoice, unit, date, quantity, price,
  // price code, tax flag, cost, margin.
  const std::vector<CString>& Rows() const { return m_rows; }

 private:
  CString m_item, m_customer, m_address, m_costHeading, m_marginHeading;
  std::vector<CString> m_rows;
};
