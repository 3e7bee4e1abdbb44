// The price methods behind the exports of price.h: contract, product-line
// markup, specials, matrix, deviated costs and allowances, quotes, and the
// price sequence that tries them in the customer's order.
//
// These run inside the exports' guard: they may throw, and the export then
// answers its failure value. The sequence calls the other methods through
// their exports, so that a failing method yields nothing and the sequence
// goes on.
#pragma once

#include <cstddef>

#include "cstring.h"
#include "price.h"
#include "pricecontext.h"

class CItem;
class CItemUnit;
class CPricing;
class CPriceCode;

namespace pricemethods {

// The bodies of the exports.
int DefaultPrice(PriceRequest& request);
int ContractPrice(ContractPriceRequest& request, const DeviatedCostRecord* devCost);
int WhsMarkupPrice(MarkupPriceRequest& request, const DeviatedCostRecord* devCost);
int CalcSpecialPrice(SpecialPriceRequest& request);
int MatrixPrice(MatrixPriceRequest& request, const DeviatedCostRecord* devCost);
int GetDeviatedCostData(DeviatedCostRecord& record);
int GetAllowanceData(AllowanceRecord& record);
int QuotePrice(QuotePriceRequest& request);
int ChangePrice(PriceChangeRequest& request, void* parent);

// What the price selection dialog hands back on OK.
struct PriceSelection {
  CString MethodCode;  // four characters
  double Price = 0.0;
  double SalesCost = 0.0;
  double OfficeCost = 0.0;
  double InvoiceCost = 0.0;
};

// Shows the price selection dialog for one line, modal to `parent`; its
// result (1 OK, then `chosen` holds the choice; 2 cancelled).
int RunPriceSelectionDialog(const PriceChangeRequest& request, void* parent, PriceSelection& chosen);

// --- Shared by the methods ---------------------------------------------------

// A NUL-terminated text field of a request as a CString (at most width - 1
// characters).
template <size_t N>
CString FieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N - 1 && field[n] != '\0') ++n;
  return CString(field, static_cast<int>(n));
}

// Writes text into a NUL-terminated field: at most N - 1 characters, the
// rest zero.
template <size_t N>
void SetField(char (&field)[N], const CString& text) {
  size_t i = 0;
  for (; i < N - 1 && i < static_cast<size_t>(text.GetLength()); ++i) field[i] = text[static_cast<int>(i)];
  for (; i < N; ++i) field[i] = '\0';
}

// Writes up to four characters and the terminator into a method code field.
void SetMethodCode(char (&code)[5], const char* text);

// Text cut or padded with blanks to `width`.
CString Padded(const CString& text, int width);

// The item unit to price with: the caller's, or ITEMUNIT.DB's record of item
// and unit (read once per call). Null when it cannot be read.
const CItemUnit* ItemUnitFor(const CItemUnit* given, const char* item, const char* unit);

// The invoice cost, with the freight added when the parameters say so.
float InvoicePlusFreight(const CItemUnit& itemUnit);

// The costs a cost letter chooses between.
struct CostSet {
  float Office = 0.0f;
  float Invoice = 0.0f;  // the item unit's with the freight when the parameters add it
  float Sales = 0.0f;
  float A = 0.0f;
  float Alternate = 0.0f;
  float Freight = 0.0f;  // what the customer's markup adds to a deviated invoice cost
};
// An item unit's costs.
CostSet ItemUnitCosts(const CItemUnit& itemUnit);

// The letters a method's cost letter knows.
enum class CostRule {
  Matrix,          // 'O' office, 'A' the 'A' cost, 'I' invoice, any other the sales cost
  Markup,          // 'O' office, 'I' invoice, any other the sales cost
  CustomerMarkup,  // deviated: 'O', 'I' plus freight, any other sales; own: 'I', 'S', any other office
};
// The cost a letter chooses: the deviated costs when a deviated-cost record
// was found ('A' stays the costs' own: there is no deviated 'A' cost),
// otherwise the alternate cost when the method takes it, otherwise `costs`.
float CostByLetter(CostRule rule, char letter, const CostSet& costs, const DeviatedCostRecord* devCost,
                   bool useAlternate = false);

// Whether the item's product line and category let the last margin apply:
// a product line found in WHSCODE.DB gives its flag, a category found in
// CATEGORY.DB whose flag is off forbids it; a missing item, product line or
// category leaves `start`.
bool LastMarginAllowed(const CItem* item, bool start);

// The pricing level a price code selects: its PRICECD.DB record and the
// item unit's PRICING.DB record. A code whose level number names no level of
// the record never prices from a level nobody chose.
struct MatrixLevel {
  float Value = 0.0f;
  char Method = 'M';
  char CostLetter = 'S';
};
enum class LevelLookup { Found, NoPriceCode, NoLevel, NoPricing };
LevelLookup LookUpMatrixLevel(const char* priceCode, const CItemUnit& itemUnit, MatrixLevel& level);
inline bool FindMatrixLevel(const char* priceCode, const CItemUnit& itemUnit, MatrixLevel& level) {
  return LookUpMatrixLevel(priceCode, itemUnit, level) == LevelLookup::Found;
}

// A price at a matrix level over `cost`: 'C' adds the value, 'M' takes it as
// a margin, any other letter as a percentage. A margin of exactly 100 gives
// 0, as the level rules say. Above 100 the price sequence gives 0 as well
// (`overHundredIsZero`); elsewhere it would give a negative price and gives
// none (false).
bool LevelPrice(const MatrixLevel& level, float cost, float& price, bool overHundredIsZero = false);

// The customer's own markup over `cost`: 'C' adds the value, 'P' takes it as
// a percentage, any other letter as a margin; then the add-on. A margin of
// 100 or more would divide by nothing, so the customer's margin is held at 99
// from here on.
float CustomerMarkupPrice(CustomerPricingContext& context, float cost);

}  // namespace pricemethods
