/*
 * Supports rows whose key is one fixed-width text: the item in the first 12 characters, the unit
 * in the 3 after them. MakeItemKey builds that form, and the accessors cut it at position 12 and
 * trim it for display.
 */
#include "lineitem.h"

#include <algorithm>
#include <iterator>

#include "price.h"

CString PadBlanks(const CString& text, int width) {
  // Longer text is cut first, so the result has the exact width: "AB12" with "CS" gives a key of
  // 15 characters.
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

CString TrimBlanks(CString text) {
  TrimRightBlanks(text);
  TrimLeftBlanks(text);
  return text;
}

CString MakeItemKey(const CString& item, const CString& unit) { return PadBlanks(item, 12) + PadBlanks(unit, 3); }

CLineItem& CLineItem::CopyFrom(const CLineItem& other) {
  CLineItem::operator=(other);
  return *this;
}

CString CLineItem::GetItemNumber() {
  // The scratch member is written on each call, which is why this accessor is not const.
  m_scratch.value = TrimBlanks(m_itemKey.Left(12));
  return m_scratch.value;
}

CString CLineItem::GetLastInvoiceNumber() {
  m_scratch.value = TrimBlanks(m_lastInvoiceNumber);
  return m_scratch.value;
}

CString CLineItem::GetPurchaseDateText() const { return CString(qclock::FormatLocal(m_lastPurchaseDate, "%Y%m%d")); }

CString CLineItem::GetLastSoldDateText() const { return CString(qclock::FormatLocal(m_lastPurchaseDate, "%m/%d/%Y")); }

// The price library decides on every call whether deal costs are shown, so
// that a parameter reload takes effect on rows already loaded.
float CLineItem::GetSalesmanCost(bool allowDeal) const {
  return DisplayDealCost() && allowDeal && m_dealCost ? m_dealSalesmanCost : m_salesmanCost;
}

float CLineItem::GetOfficeCost(bool allowDeal) const {
  return DisplayDealCost() && allowDeal && m_dealCost ? m_dealOfficeCost : m_officeCost;
}

float CLineItem::GetInvoiceCost(bool allowDeal) const {
  return DisplayDealCost() && allowDeal && m_dealCost ? m_dealInvoiceCost : m_invoiceCost;
}
