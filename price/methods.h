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
// and unit read into `storage`. Null when it cannot be read.
const CItemUnit* ItemUnitFor(const CItemUnit* given, const char* item, const char* unit, CItemUnit& storage);

// The invoice cost, with the freight added when the parameters say so.
float InvoicePlusFreight(const CItemUnit& itemUnit);

// The pricing level a price code selects: its PRICECD.DB record and the
// item unit's PRICING.DB record. A code that is missing, or whose level
// number names no level of the record, is no price code at all, so that it
// never prices from a level nobody chose.
struct MatrixLevel {
  float Value = 0.0f;
  char Method = 'M';
  char CostLetter = 'S';
};
enum class LevelLookup { Found, NoPriceCode, NoPricing };
LevelLookup LookUpMatrixLevel(const char* priceCode, const CItemUnit& itemUnit, MatrixLevel& level);
inline bool FindMatrixLevel(const char* priceCode, const CItemUnit& itemUnit, MatrixLevel& level) {
  return LookUpMatrixLevel(priceCode, itemUnit, level) == LevelLookup::Found;
}

// A price at a matrix level over `cost`: 'C' adds the value, 'M' takes it as
// a margin, any other letter as a percentage. A margin of exactly 100 gives
// 0, as the level rules say; a margin above 100 would give a negative price
// and gives none (false).
bool LevelPrice(const MatrixLevel& level, float cost, float& price);

// The customer's own markup over `cost`: 'C' adds the value, 'P' takes it as
// a percentage, any other letter as a margin; then the add-on. A margin of
// 100 or more would divide by nothing, so the customer's margin is held at 99
// from here on.
float CustomerMarkupPrice(CustomerPricingContext& context, float cost);

}  // namespace pricemethods
