/*
 * Builds fixed-width item keys, copies order lines and gives out their values in display form. A
 * key holds the item in its first 12 characters and the unit in the next 3, and GetItemNumber
 * relies on that layout to cut the item back out. The cost getters choose between regular and deal
 * amounts at the time of the call, from fields that CopyFrom has to carry over together.
 */
#include "lineitem.h"

#include <algorithm>
#include <iterator>

#include "price.h"

// Cuts as well as fills, so the result has exactly the width asked for: "ABC" at width 5 gains two
// blanks, at width 2 it becomes "AB".
CString PadBlanks(const CString& text, int width) {
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

// The two helpers trim in place, so the text is taken by value and the caller's string stays
// unchanged.
CString TrimBlanks(CString text) {
  TrimRightBlanks(text);
  TrimLeftBlanks(text);
  return text;
}

// Item "1234" and unit "CS" give "1234", eight blanks, "CS" and one blank, 15 characters in all.
// The blanks are part of the key, so a key to be compared with it needs the same padding. An item
// longer than 12 is cut and cannot push the unit out of place.
CString MakeItemKey(const CString& item, const CString& unit) { return PadBlanks(item, 12) + PadBlanks(unit, 3); }

// Copies by hand, member by member: a member added to the class must be added here too, or the
// target silently keeps its old value. m_scratch is left out because the getters refill it before
// they read it.
CLineItem& CLineItem::CopyFrom(const CLineItem& other) {
  // Also needed for correctness: std::copy does not allow the target to start inside the source
  // range, as it would if a line were copied onto itself.
  if (this == &other) return *this;
  m_priced = other.m_priced;
  m_removed = other.m_removed;
  m_itemKey = other.m_itemKey;
  m_itemSuffix = other.m_itemSuffix;
  m_category = other.m_category;
  m_majorCategory = other.m_majorCategory;
  m_brand = other.m_brand;
  m_productLine = other.m_productLine;
  m_manufacturerItemNumber = other.m_manufacturerItemNumber;
  // The length comes from the member itself, so a change of the array's size needs no change here.
  std::copy(std::begin(other.m_unitCodes), std::end(other.m_unitCodes), std::begin(m_unitCodes));
  // Position, line key and order number go along, so the copy has the same identity as its source
  // until the caller sets other values.
  m_rowPosition = other.m_rowPosition;
  m_lineKey = other.m_lineKey;
  m_creationPosition = other.m_creationPosition;
  m_orderNumber = other.m_orderNumber;
  m_description = other.m_description;
  m_altDescription = other.m_altDescription;
  m_kosher = other.m_kosher;
  m_itemPricingFlag = other.m_itemPricingFlag;
  m_sectionTitle = other.m_sectionTitle;
  m_inventoryFlag = other.m_inventoryFlag;
  m_historySequence = other.m_historySequence;
  m_price = other.m_price;
  m_salesmanCost = other.m_salesmanCost;
  m_officeCost = other.m_officeCost;
  m_unitValueA = other.m_unitValueA;
  m_invoiceCost = other.m_invoiceCost;
  m_unitValueB = other.m_unitValueB;
  m_unitValueC = other.m_unitValueC;
  m_minimumSalesPrice = other.m_minimumSalesPrice;
  m_weight = other.m_weight;
  m_lastCost = other.m_lastCost;
  m_lastPricePaid = other.m_lastPricePaid;
  m_rulesPrice = other.m_rulesPrice;
  m_defaultMatrixPrice = other.m_defaultMatrixPrice;
  m_specialDiscount = other.m_specialDiscount;
  m_allowance = other.m_allowance;
  m_specialPrice = other.m_specialPrice;
  std::copy(std::begin(other.m_unitFactors), std::end(other.m_unitFactors), std::begin(m_unitFactors));
  m_caseFactor = other.m_caseFactor;
  m_catchWeight = other.m_catchWeight;
  m_pricingResultFlag = other.m_pricingResultFlag;
  m_priceCode = other.m_priceCode;
  m_priceOverrideCode = other.m_priceOverrideCode;
  m_taxClass = other.m_taxClass;
  m_taxable = other.m_taxable;
  m_quantityOrdered = other.m_quantityOrdered;
  m_quantityShipped = other.m_quantityShipped;
  m_quantityBackordered = other.m_quantityBackordered;
  m_stockStatus = other.m_stockStatus;
  m_lastPriceCode = other.m_lastPriceCode;
  m_invoiceNumber = other.m_invoiceNumber;
  m_invoiceLineNumber = other.m_invoiceLineNumber;
  m_partialCase = other.m_partialCase;
  m_lastInvoiceNumber = other.m_lastInvoiceNumber;
  m_lastInvoiceMargin = other.m_lastInvoiceMargin;
  m_salesmanCostChange = other.m_salesmanCostChange;
  m_nextCostChangeDate = other.m_nextCostChangeDate;
  m_nextCostChangePercent = other.m_nextCostChangePercent;
  m_packSize = other.m_packSize;
  m_quantityAvailable = other.m_quantityAvailable;
  std::copy(std::begin(other.m_weeklyQuantities), std::end(other.m_weeklyQuantities), std::begin(m_weeklyQuantities));
  m_ytdQuantity = other.m_ytdQuantity;
  m_lastYearQuantity = other.m_lastYearQuantity;
  m_guideSequence = other.m_guideSequence;
  m_furtherValue = other.m_furtherValue;
  m_unitDescription = other.m_unitDescription;
  m_orderStatus = other.m_orderStatus;
  m_descriptionColour = other.m_descriptionColour;
  m_substitution = other.m_substitution;
  m_substitutionAvailable = other.m_substitutionAvailable;
  m_itemFlagD = other.m_itemFlagD;
  m_itemFlagE = other.m_itemFlagE;
  m_hasPurchaseHistory = other.m_hasPurchaseHistory;
  m_specialOrderItem = other.m_specialOrderItem;
  m_comment = other.m_comment;
  m_commentKind = other.m_commentKind;
  m_reason = other.m_reason;
  m_itemNotes = other.m_itemNotes;
  m_pickupValueA = other.m_pickupValueA;
  m_maximumQuantity = other.m_maximumQuantity;
  m_pickupInt = other.m_pickupInt;
  std::copy(std::begin(other.m_pickupInts1), std::end(other.m_pickupInts1), std::begin(m_pickupInts1));
  std::copy(std::begin(other.m_pickupFloats1), std::end(other.m_pickupFloats1), std::begin(m_pickupFloats1));
  std::copy(std::begin(other.m_pickupInts2), std::end(other.m_pickupInts2), std::begin(m_pickupInts2));
  std::copy(std::begin(other.m_pickupFloats2), std::end(other.m_pickupFloats2), std::begin(m_pickupFloats2));
  m_pickupEightInt1 = other.m_pickupEightInt1;
  m_pickupEightFloat1 = other.m_pickupEightFloat1;
  m_pickupEightInt2 = other.m_pickupEightInt2;
  m_pickupEightFloat2 = other.m_pickupEightFloat2;
  m_pickupEightInt3 = other.m_pickupEightInt3;
  m_pickupEightInt4 = other.m_pickupEightInt4;
  m_pickupEightFloat3 = other.m_pickupEightFloat3;
  m_pickupEightFloat4 = other.m_pickupEightFloat4;
  m_averageWeeklyMovement = other.m_averageWeeklyMovement;
  m_averageSellingPrice = other.m_averageSellingPrice;
  m_supplementalPrice1 = other.m_supplementalPrice1;
  m_supplementalPrice2 = other.m_supplementalPrice2;
  m_portions = other.m_portions;
  m_itemPortions = other.m_itemPortions;
  m_pickupValue1 = other.m_pickupValue1;
  m_pickupValue2 = other.m_pickupValue2;
  // The flag and the three deal costs belong together: with the flag alone, the cost getters would
  // return the target's old deal amounts.
  m_dealCost = other.m_dealCost;
  m_dealInvoiceCost = other.m_dealInvoiceCost;
  m_dealOfficeCost = other.m_dealOfficeCost;
  m_dealSalesmanCost = other.m_dealSalesmanCost;
  m_lastPurchaseDate = other.m_lastPurchaseDate;
  m_historyDate = other.m_historyDate;
  m_dateCounted = other.m_dateCounted;
  m_pickupValue = other.m_pickupValue;
  return *this;
}

CString CLineItem::GetItemNumber() {
  // Taking 12 characters drops the unit before trimming. The write to m_scratch, which
  // GetLastInvoiceNumber shares, keeps this method from being const.
  m_scratch = TrimBlanks(m_itemKey.Left(12));
  return m_scratch;
}

CString CLineItem::GetLastInvoiceNumber() {
  m_scratch = TrimBlanks(m_lastInvoiceNumber);
  return m_scratch;
}

// Year first, so that texts sort by date: 9 March 2024 gives "20240309", in local time.
CString CLineItem::GetPurchaseDateText() const { return CString(qclock::FormatLocal(m_lastPurchaseDate, "%Y%m%d")); }

// Reads the same field as GetPurchaseDateText, only in another format: "03/09/2024" for that day.
CString CLineItem::GetLastSoldDateText() const { return CString(qclock::FormatLocal(m_lastPurchaseDate, "%m/%d/%Y")); }

// The price library decides on every call whether deal costs are shown, so
// that a parameter reload takes effect on rows already loaded.
float CLineItem::GetSalesmanCost(bool allowDeal) const {
  // The deal amount needs all three conditions. With a regular cost of 10.00 and a deal cost of
  // 9.50, allowDeal false gives 10.00 even when the line has a deal.
  return DisplayDealCost() && allowDeal && m_dealCost ? m_dealSalesmanCost : m_salesmanCost;
}

float CLineItem::GetOfficeCost(bool allowDeal) const {
  // Keep this condition the same in all three cost getters; otherwise one line could show a deal
  // cost beside a regular one.
  return DisplayDealCost() && allowDeal && m_dealCost ? m_dealOfficeCost : m_officeCost;
}

float CLineItem::GetInvoiceCost(bool allowDeal) const {
  return DisplayDealCost() && allowDeal && m_dealCost ? m_dealInvoiceCost : m_invoiceCost;
}
