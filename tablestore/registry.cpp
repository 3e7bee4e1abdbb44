/*
 * Resolves a table number to its file name, its display name or a fresh table object through one
 * constant array. FindTable does the lookup for the other functions, which turn its null into a
 * null pointer or false. The array is read by position and never changes, so no call depends on an
 * earlier one. A further table needs its row at the end of the array together with a higher
 * kTableCount.
 */
#include "registry.h"

#include "auth.h"
#include "catalogue.h"
#include "chainterms.h"
#include "commtables.h"
#include "contracts.h"
#include "control.h"
#include "customer.h"
#include "custside.h"
#include "devcost.h"
#include "guides.h"
#include "historders.h"
#include "item.h"
#include "itemrel.h"
#include "itemunit.h"
#include "mailid.h"
#include "markup.h"
#include "mnprice.h"
#include "pricetables.h"
#include "reason.h"
#include "specials.h"
#include "tax.h"
#include "velocity.h"

namespace tables {
namespace {

// Gives the table classes one creation signature: the unique_ptr to T converts to a unique_ptr to
// CBtrieveDB, so Make<CArDB> and Make<CItemDB> both fit the plain function pointer in TableInfo. T
// has to derive publicly from CBtrieveDB and be default constructible, or its row does not
// compile.
template <class T>
std::unique_ptr<CBtrieveDB> Make() {
  return std::make_unique<T>();
}

// In table number order; entry n has number n.
const TableInfo kTables[kTableCount] = {
    {0, "AR.DB", "A/R", Make<CArDB>},
    {1, "BUYER.DB", "Buyer", Make<CBuyerDB>},
    {2, "CATEGORY.DB", "Category", Make<CCategoryDB>},
    {3, "CUST.DB", "Customer", Make<CCustomerDB>},
    {4, "ITEM.DB", "Item", Make<CItemDB>},
    {5, "ITEMDICT.DB", "Item Dictionary", Make<CItemDictDB>},
    {6, "ITEMUNIT.DB", "Item Unit", Make<CItemUnitDB>},
    {7, "HORDER.DB", "Historical Order", Make<CHistOrderDB>},
    {8, "HORDRITM.DB", "Historical Order Item", Make<CHistOrderItemDB>},
    {9, "VELOCITY.DB", "Item History", Make<CVelocityDB>},
    {10, "PRICECD.DB", "Price Code", Make<CPriceCodeDB>},
    {11, "PRICING.DB", "Pricing", Make<CPricingDB>},
    {12, "SPECIAL.DB", "Specials", Make<CSpecialDB>},
    {13, "STOCKST.DB", "Stock Status", Make<CStockStatusDB>},
    {14, "TERMS.DB", "Terms", Make<CTermsDB>},
    {15, "VENDOR.DB", "Vendor", Make<CVendorDB>},
    {16, "SLSTAX.DB", "Sales Tax", Make<CSalesTaxDB>},
    {17, "REASON.DB", "Reason", Make<CReasonDB>},
    {18, "ID.DB", "Id", Make<CIdDB>},
    {19, "ITEMSUB.DB", "Item Substitue", Make<CItemSubDB>},
    {20, "ITEMSUG.DB", "Item Suggest", Make<CItemSugDB>},
    {21, "MAIL.DB", "Mail", Make<CMailMsgDB>},
    {22, "PCONT.DB", "Price Contracts", Make<CPriceContractDB>},
    {23, "SHIPTO.DB", "Customer Ship To", Make<CCustShipToDB>},
    {24, "CUSTRTE.DB", "Customer Route", Make<CCustRteDB>},
    {25, "AUTH.DB", "Authorization", Make<CAuthDB>},
    {26, "VELYR.DB", "Customer Item History", Make<CVelYrDB>},
    {27, "ITEMPROP.DB", "Proprietary Item", Make<CItemPropDB>},
    {28, "GDEHDR.DB", "Order Guide Header", Make<CGuideHdrDB>},
    {29, "GDEITEM.DB", "Order Guide Item", Make<CGuideItemDB>},
    {30, "CHAIN.DB", "Chain", Make<CChainDB>},
    {31, "ROUND.DB", "Rounding Info", Make<CRoundDB>},
    {32, "COMMISN.DB", "Commission", Make<CCommissionDB>},
    {33, "COMMSIZE.DB", "Commission Size", Make<CCommSizeDB>},
    {34, "COMMWHS.DB", "Commision by Prod-line", Make<CCommWhsDB>},
    {35, "CONTROL.DB", "Control", Make<CControlDB>},
    {36, "WHSMRKUP.DB", "Product Line Markup", Make<CWhsMarkupDB>},
    {37, "SHIPVIA.DB", "Shipping Type", Make<CShipViaDB>},
    {38, "PRCHCONT.DB", "Bill & Hold Contracts", Make<CPurchContractDB>},
    {39, "PRICESEQ.DB", "Customer Pricing Sequence", Make<CPriceSeqDB>},
    {40, "MAJCAT.DB", "Major Category", Make<CMajCatDB>},
    {41, "CUSTTAX.DB", "Customer Tax", Make<CCustTaxDB>},
    {42, "TAXTABLE.DB", "Sales Tax Table", Make<CTaxTableDB>},
    {43, "SPCLHDR.DB", "Item Specials Header", Make<CSpecialHdrDB>},
    {44, "SPCLCST.DB", "Specials Customer List", Make<CSpecialCustDB>},
    {45, "ITEMPUSH.DB", "Item Push List", Make<CItemPushDB>},
    {46, "DEVCOST.DB", "Deviated Cost", Make<CDevCostDB>},
    {47, "WHSCODE.DB", "Product Line", Make<CWhscodeDB>},
    {48, "MNPRICE.DB", "Manual Prices", Make<CManualPriceDB>},
    {49, "ITEMLKUP.DB", "Item Lookup Dictionary", Make<CItemLookupDB>},
    {50, "OUT.DB", "Outs and Subs", Make<COutDB>},
    {51, "ALLOW.DB", "Ceded Deal Amounts", Make<CAllowanceDB>},
    {52, "INVITEM.DB", "Inventory Item Data", Make<CInventoryItemDB>},
};

}  // namespace

const TableInfo* FindTable(int tableNumber) {
  // The mask leaves 0 to 255, so a negative number cannot index before the array and the upper
  // bound is the only test needed. 268 becomes 12 and finds SPECIAL.DB; -1 becomes 255 and gives
  // null, as 53 does.
  const int n = tableNumber & 0xFF;
  // Picks the row by position and does not look at its number field, so a row out of order would
  // answer for the wrong table. The pointer leads into the static array: callers must not free it.
  return n < kTableCount ? &kTables[n] : nullptr;
}

}  // namespace tables

std::unique_ptr<CBtrieveDB> CreateTableObject(int tableNumber) {
  const tables::TableInfo* t = tables::FindTable(tableNumber);
  // An initializer list shorter than kTableCount still compiles and zeroes the remaining rows, so
  // create is tested before it is called.
  if (!t || !t->create) return nullptr;
  return t->create();
}

bool GetTableFileName(CString& out, int tableNumber) {
  const tables::TableInfo* t = tables::FindTable(tableNumber);
  if (!t) return false;
  out = t->fileName;
  return true;
}

bool GetTableDisplayName(CString& out, int tableNumber) {
  const tables::TableInfo* t = tables::FindTable(tableNumber);
  if (!t) return false;
  out = t->displayName;
  return true;
}
