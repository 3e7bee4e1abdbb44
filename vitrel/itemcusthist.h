// The rules of "Customers Who Have Purchased Item In The Past": every
// customer's item history line of one item, newest in the table's order
// first, with the margins of the last price over the costs the cost level
// allows.
#pragma once

#include <vector>

#include "cstring.h"

namespace vitrel {
// A margin as the list shows it: " %3.2f " when not negative, else
// "(%3.2f)" of its size.
CString MarginText(float margin);
// (price - cost) / base * 100, the base being the price or the cost; 0 for
// a base of 0.
float MarginOf(float price, float cost, bool onPrice);
}  // namespace vitrel

class CItemCustHistModel {
 public:
  struct Column {
    const char* heading;
    int width;
    bool right;
  };

  CItemCustHistModel(const CString& itemNo, int costLevel);

  const CString& ItemNumber() const { return m_item; }
  const CString& Heading() const { return m_heading; }
  bool MarginsOnPrice() const { return m_onPrice; }
  const std::vector<Column>& Columns() const { return m_columns; }
  // One text per column, in list order (the line read last first).
  const std::vector<std::vector<CString>>& Rows() const { return m_rows; }

 private:
  CString m_item, m_heading;
  int m_costLevel;
  bool m_onPrice = true;
  std::vector<Column> m_columns;
  std::vector<std::vector<CString>> m_rows;
};
