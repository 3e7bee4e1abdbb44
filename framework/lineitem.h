// One row of a line document (order, pickup, inventory): an item line of an
// order or guide, a section title of a built guide, or one saved order in
// the saved-order list. The document owns its rows; views and dialogs work
// on copies taken with CopyFrom.
#pragma once

#include <cstdint>

#include "clock.h"
#include "cstring.h"
#include "valuehelpers.h"

// The item key of an item and unit: item blank-padded to 12, unit to 3.
CString MakeItemKey(const CString& item, const CString& unit);
// The text cut or blank-padded to the width, as fixed codes are compared.
CString PadBlanks(const CString& text, int width);
// The text without blanks on either side.
CString TrimBlanks(CString text);

// A member that copies and assignments leave alone (working state).
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
};

class CLineItem {
 public:
  CLineItem() = default;
  virtual ~CLineItem() = default;
  CLineItem(const CLineItem& other) = default;
  CLineItem& operator=(const CLineItem& other) = default;
  CLineItem(CLineItem&& other) = default;
  CLineItem& operator=(CLineItem&& other) = default;

  // Every field but the scratch text.
  virtual CLineItem& CopyFrom(const CLineItem& other);

  CString GetItemKey() const { return m_itemKey; }
  CString GetUnit() const { return m_itemKey.GetLength() > 12 ? m_itemKey.Mid(12) : CString(); }
  CString GetDescription() const { return m_description; }
  CString GetCategory() const { return m_category; }
  CString GetMajorCategory() const { return m_majorCategory; }
  CString GetProductLine() const { return m_productLine; }
  CString GetBrand() const { return m_brand; }
  CString GetManufacturerItemNumber() const { return m_manufacturerItemNumber; }
  CString GetAltDescription() const { return m_altDescription; }
  CString GetKosherFlag() const { return m_kosher; }
  CString GetPackSize() const { return m_packSize; }
  CString GetPriceCode() const { return m_priceCode; }
  CString GetLastPriceCode() const { return m_lastPriceCode; }
  CString GetPriceOverrideCode() const { return m_priceOverrideCode; }
  CString GetStockStatus() const { return m_stockStatus; }
  CString GetNextCostChangeDate() const { return m_nextCostChangeDate; }
  CString GetComment() const { return m_comment; }
  CString GetReason() const { return m_reason; }
  CString GetItemNotes() const { return m_itemNotes; }
  CString GetInvoiceNumber() const { return m_invoiceNumber; }

  // The item number without its blanks; the last invoice number likewise.
  CString GetItemNumber();
  CString GetLastInvoiceNumber();
  // The last purchase date as "%Y%m%d" (for sorting) and "%m/%d/%Y".
  CString GetPurchaseDateText() const;
  CString GetLastSoldDateText() const;

  // The deal variant when deal costs are shown, the caller allows it and
  // the line has a deal cost; else the plain cost.
  float GetSalesmanCost(bool allowDeal) const;
  float GetOfficeCost(bool allowDeal) const;
  float GetInvoiceCost(bool allowDeal) const;

  // Fields, in the order the row model declares them.
  bool m_priced = false;
  bool m_removed = false;
  CString m_itemKey = "UNKNWN";
  char m_itemSuffix = ' ';
  CString m_category;
  CString m_majorCategory;
  CString m_brand;
  CString m_productLine;
  CString m_manufacturerItemNumber;
  CString m_unitCodes[3];
  int m_rowPosition = 0;
  int m_lineKey = 0;
  int m_creationPosition = 0;
  int m_orderNumber = 0;
  CString m_description = "UNKNOWN ITEM";
  CString m_altDescription;
  CString m_kosher;
  bool m_itemPricingFlag = false;
  bool m_sectionTitle = false;
  bool m_inventoryFlag = false;
  int m_historySequence = 0;
  float m_price = -1.0f;
  float m_salesmanCost = -1.0f;
  float m_officeCost = -1.0f;
  float m_aCost = 0.0f;
  float m_invoiceCost = -1.0f;
  float m_minimumMargin = 0.0f;
  float m_alternateCost = 0.0f;
  float m_minimumSalesPrice = 0.0f;
  float m_weight = -1.0f;
  float m_lastCost = 0.0f;
  float m_lastPricePaid = 0.0f;
  float m_rulesPrice = 0.0f;
  float m_defaultMatrixPrice = 0.0f;
  float m_specialDiscount = 0.0f;
  float m_allowance = 0.0f;
  float m_specialPrice = 0.0f;
  float m_unitFactors[3] = {0.0f, 0.0f, 0.0f};
  float m_caseFactor = 0.0f;
  bool m_catchWeight = false;
  bool m_pricingResultFlag = false;
  CString m_priceCode;
  CString m_priceOverrideCode;
  CString m_taxClass;
  bool m_taxable = true;
  int m_quantityOrdered = 0;
  int m_quantityShipped = 0;
  int m_quantityBackordered = 0;
  CString m_stockStatus;
  CString m_lastPriceCode;
  CString m_invoiceNumber;
  int m_invoiceLineNumber = -1;
  bool m_partialCase = false;
  CString m_lastInvoiceNumber;
  float m_lastInvoiceMargin = 0.0f;
  float m_salesmanCostChange = 0.0f;
  CString m_nextCostChangeDate;
  float m_nextCostChangePercent = 0.0f;
  CString m_packSize;
  int m_quantityAvailable = 0;
  int m_weeklyQuantities[6] = {0, 0, 0, 0, 0, 0};
  int m_ytdQuantity = 0;
  int m_lastYearQuantity = 0;
  int m_guideSequence = 0;
  int m_furtherValue = 0;
  CString m_unitDescription;
  char m_orderStatus = 0;
  char m_descriptionColour = 0;
  bool m_substitution = false;
  bool m_substitutionAvailable = false;
  bool m_itemFlagD = false;
  bool m_itemFlagE = false;
  bool m_hasPurchaseHistory = false;
  bool m_specialOrderItem = false;
  CString m_comment;
  int m_commentKind = 0;
  CString m_reason;
  CString m_itemNotes;
  float m_pickupValueA = 0.0f;
  int m_maximumQuantity = 0;
  // Kept and copied for the pickup and inventory documents.
  int m_pickupInt = 0;
  int m_pickupInts1[12] = {};
  float m_pickupFloats1[12] = {};
  int m_pickupInts2[12] = {};
  float m_pickupFloats2[12] = {};
  int m_pickupEightInt1 = 0;
  float m_pickupEightFloat1 = 0.0f;
  int m_pickupEightInt2 = 0;
  float m_pickupEightFloat2 = 0.0f;
  int m_pickupEightInt3 = 0;
  int m_pickupEightInt4 = 0;
  float m_pickupEightFloat3 = 0.0f;
  float m_pickupEightFloat4 = 0.0f;
  float m_averageWeeklyMovement = 0.0f;
  float m_averageSellingPrice = 0.0f;
  float m_supplementalPrice1 = 0.0f;
  float m_supplementalPrice2 = 0.0f;
  int m_portions = 1;
  int m_itemPortions = 1;
  int m_pickupValue1 = 0;
  int m_pickupValue2 = 0;
  bool m_dealCost = false;
  float m_dealInvoiceCost = 0.0f;
  float m_dealOfficeCost = 0.0f;
  float m_dealSalesmanCost = 0.0f;
  qclock::Time m_lastPurchaseDate = 0;
  qclock::Time m_historyDate = 0;
  qclock::Time m_dateCounted = 0;
  int m_pickupValue = 0;

 private:
  NotCopied<CString> m_scratch;  // working text of the trimming accessors
};
