// Price: the suite's pricing rules as a shared library. Every program that
// shows or computes prices calls these plain C-linkage functions; nothing
// else of the library is visible.
//
// Exports never let an exception out: a caught failure answers -1 for an int
// result, false for a bool result and nothing for the others. The flag
// exports only read the cached parameters and cannot fail.
//
// The request records below are filled field by field by programs of the
// suite, so their byte layout is fixed: text fields are fixed-width and
// NUL-terminated (the width given includes the NUL), numbers are 32-bit.
// The records are packed to four bytes so that every field keeps its
// offset; a record pointer takes eight bytes on this platform, so fields
// after a pointer stand four bytes further on per pointer before them than
// they would with four-byte addresses. The static_asserts pin each offset.
//
// A window handle is the caller's QWidget* (or null), used only as the
// parent of the library's dialogs.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(PRICE_BUILD)
#define PRICE_API __attribute__((visibility("default")))
#else
#define PRICE_API
#endif

class CItemUnit;
class CPriceContract;
class CManualPrice;

#pragma pack(push, 4)

// The request and answer of DefaultPrice. "in" fields are filled by the
// caller, "out" fields written by DefaultPrice.
struct PriceRequest {
  char ItemNumber[13];      // in: 12 characters
  char UnitCode[4];         // in: 3 characters
  char CustomerNumber[7];   // in: 6 characters
  char Taxable;             // in: the item's taxable flag (non-zero taxable)
  float LastPrice;          // in: price of the customer's last purchase, 0 when none
  float LastCost;           // in: sales cost at that purchase, 0 when none
  char LastPriceCode[5];    // in: price code of that purchase
  char Unused41[11];
  char TaxableForR;         // in: taxable flag for customers of tax status 'R'
  char TaxableForY;         // in: taxable flag for customers of tax status 'Y'
  char Unused54[14];        // callers may leave the unit's pricing key here; not read
  char KeepTaxable;         // in: non-zero keeps the caller's taxable answer
  char LastMarginWanted;    // in: non-zero lets the last-margin method apply
  char UseAlternateCost;    // in: matrix and custom pricing take the alternate cost
  char TaxableAnswer;       // in/out: whether the line is taxed for this customer
  float FutureCostChange;   // out: percent
  float SalesCost;          // in/out: a cost contract may replace it
  float InvoiceCost;        // in/out
  float OfficeCost;         // in/out
  float DealInvoiceCost;    // out: 0 when there are no deal costs
  float DealOfficeCost;     // out
  float DealSalesCost;      // out
  float CostChange;         // out: percent against the last cost
  float LastMargin;         // out: percent of the last price
  float FinalPrice;         // in/out: -1.0 asks DefaultPrice to set it
  float ComputedPrice;      // in/out: -1.0 asks DefaultPrice to run the price sequence
  float QuotePrice;         // out: -1.0 when there is no quote or manual price
  float SpecialPrice;       // out
  float SpecialDiscount;    // out: the sum of the special discounts
  float Allowance;          // out
  char ContractFlag;        // out: the price came from a price or purchase contract
  char SpecialFlag;         // out
  char DiscountFlag;        // out
  char AllowanceFlag;       // out
  char DealFlag;            // out
  char MethodCode[5];       // out: 4 characters
  char QuoteMethodCode[5];  // out: four blanks when there is no quote
  const CItemUnit* ItemUnit;  // in: the caller's item unit, or null to read ITEMUNIT.DB
};

// ContractPrice: one price contract turned into a price.
struct ContractPriceRequest {
  const CItemUnit* ItemUnit;       // in: or null to read ITEMUNIT.DB
  const CPriceContract* Contract;  // in: required
  char Found;                      // out: a price was produced
  char CostsGiven;                 // out: a cost contract (type 'C')
  float Price;                     // out
  float ContractSalesCost;         // out: cost contracts only
  float ContractOfficeCost;        // out
  float ContractInvoiceCost;       // out
  char MethodCode[5];              // out
};

// WhsMarkupPrice: cost plus by product-line markup.
struct MarkupPriceRequest {
  char ItemNumber[13];
  char UnitCode[4];
  char Chain[5];           // empty or blanks when none
  char Franchise[9];       // empty or blanks when none
  char CustomerNumber[7];
  const CItemUnit* ItemUnit;  // or null to read ITEMUNIT.DB
  char Found;              // out
  float Price;             // out
  char MethodCode[5];      // out: "FB" + two letters, "FC  ", "FM  " or "F%  "
};

// CalcSpecialPrice: the specials a customer is entitled to for an item unit.
struct SpecialPriceRequest {
  char ItemNumber[13];
  char UnitCode[4];
  char Chain[5];           // four blanks when none
  char Franchise[9];       // eight blanks when none
  char CustomerNumber[7];
  const CItemUnit* ItemUnit;  // not used (kept for the callers)
  char IncludeRestricted;  // in: non-zero includes specials marked restricted
  char PriceFound;         // out
  char DiscountFound;      // out
  char Restricted;         // out: the last special applied is restricted
  float SpecialPrice;      // out
  float Discount;          // out: the sum of the discounts
};

// MatrixPrice: an item unit priced at the level of one price code.
struct MatrixPriceRequest {
  char ItemNumber[13];
  char UnitCode[4];
  char PriceCode[5];       // four characters, looked up as given
  char UseAlternateCost;   // in
  const CItemUnit* ItemUnit;  // or null to read ITEMUNIT.DB
  int32_t Found;           // out: non-zero when a matrix price was produced
  float Price;             // out
};

// GetDeviatedCostData: a customer's deviated and deal costs of an item unit.
struct DeviatedCostRecord {
  char CustomerNumber[7];
  char ItemNumber[13];
  char UnitCode[4];
  int32_t Found;             // out: a DEVCOST.DB record exists
  float DeviatedInvoiceCost;  // out
  float DeviatedOfficeCost;   // out
  float DeviatedSalesCost;    // out
  char DealFlag;             // out
  float DealInvoiceCost;     // out: 0 without the deal flag
  float DealOfficeCost;      // out
  float DealSalesCost;       // out
};

// GetAllowanceData: the allowance of a customer, item and unit.
struct AllowanceRecord {
  char CustomerNumber[7];
  char ItemNumber[13];
  char UnitCode[4];
  char Found;    // out
  float Amount;  // out: the allowance per unit
};

// QuotePrice: the quote or manual price that applies.
struct QuotePriceRequest {
  char ItemNumber[13];
  char UnitCode[4];
  char CustomerNumber[7];
  char Chain[5];      // empty or blanks when none
  char Franchise[9];  // empty or blanks when none
  const CItemUnit* ItemUnit;            // or null to read ITEMUNIT.DB
  const DeviatedCostRecord* DevCost;    // filled already, or null to have it filled
  const CManualPrice* ManualPrice;      // the one to use, or null to look it up
  float Price;          // out: -1.0 when none
  char MethodCode[5];   // out: "QU  ", "MN  " or the manual price's price code
};

// ChangePrice: one order line shown in the price selection dialog.
struct PriceChangeRequest {
  char CustomerNumber[7];
  char ItemNumber[13];
  char UnitCode[4];
  char PricingKey[14];     // the item unit's 13-character key into PRICING.DB
  char MethodCode[5];      // in/out
  char LastMarginWanted;   // in
  char LineFlag;           // in/out: not used by the dialog; 0 on return
  float Price;             // in/out
  char Unused52[4];
  float LastMargin;        // in: percent
  float SalesCost;         // in/out
  float OfficeCost;        // in/out
  float ACost;             // in
  float InvoiceCost;       // in/out
  float LastPrice;         // in
  float LastCost;          // in
};

#pragma pack(pop)

static_assert(offsetof(PriceRequest, UnitCode) == 13);
static_assert(offsetof(PriceRequest, CustomerNumber) == 17);
static_assert(offsetof(PriceRequest, Taxable) == 24);
static_assert(offsetof(PriceRequest, LastPrice) == 28);
static_assert(offsetof(PriceRequest, LastCost) == 32);
static_assert(offsetof(PriceRequest, LastPriceCode) == 36);
static_assert(offsetof(PriceRequest, TaxableForR) == 52);
static_assert(offsetof(PriceRequest, TaxableForY) == 53);
static_assert(offsetof(PriceRequest, KeepTaxable) == 68);
static_assert(offsetof(PriceRequest, LastMarginWanted) == 69);
static_assert(offsetof(PriceRequest, UseAlternateCost) == 70);
static_assert(offsetof(PriceRequest, TaxableAnswer) == 71);
static_assert(offsetof(PriceRequest, FutureCostChange) == 72);
static_assert(offsetof(PriceRequest, SalesCost) == 76);
static_assert(offsetof(PriceRequest, InvoiceCost) == 80);
static_assert(offsetof(PriceRequest, OfficeCost) == 84);
static_assert(offsetof(PriceRequest, DealInvoiceCost) == 88);
static_assert(offsetof(PriceRequest, CostChange) == 100);
static_assert(offsetof(PriceRequest, LastMargin) == 104);
static_assert(offsetof(PriceRequest, FinalPrice) == 108);
static_assert(offsetof(PriceRequest, ComputedPrice) == 112);
static_assert(offsetof(PriceRequest, QuotePrice) == 116);
static_assert(offsetof(PriceRequest, SpecialPrice) == 120);
static_assert(offsetof(PriceRequest, SpecialDiscount) == 124);
static_assert(offsetof(PriceRequest, Allowance) == 128);
static_assert(offsetof(PriceRequest, ContractFlag) == 132);
static_assert(offsetof(PriceRequest, SpecialFlag) == 133);
static_assert(offsetof(PriceRequest, DiscountFlag) == 134);
static_assert(offsetof(PriceRequest, DealFlag) == 136);
static_assert(offsetof(PriceRequest, MethodCode) == 137);
static_assert(offsetof(PriceRequest, QuoteMethodCode) == 142);
static_assert(offsetof(PriceRequest, ItemUnit) == 148);
static_assert(sizeof(PriceRequest) == 148 + sizeof(void*));

static_assert(offsetof(ContractPriceRequest, Contract) == sizeof(void*));
static_assert(offsetof(ContractPriceRequest, Found) == 2 * sizeof(void*));
static_assert(offsetof(ContractPriceRequest, CostsGiven) == 2 * sizeof(void*) + 1);
static_assert(offsetof(ContractPriceRequest, Price) == 2 * sizeof(void*) + 4);
static_assert(offsetof(ContractPriceRequest, ContractInvoiceCost) == 2 * sizeof(void*) + 16);
static_assert(offsetof(ContractPriceRequest, MethodCode) == 2 * sizeof(void*) + 20);

static_assert(offsetof(MarkupPriceRequest, UnitCode) == 13);
static_assert(offsetof(MarkupPriceRequest, Chain) == 17);
static_assert(offsetof(MarkupPriceRequest, Franchise) == 22);
static_assert(offsetof(MarkupPriceRequest, CustomerNumber) == 31);
static_assert(offsetof(MarkupPriceRequest, ItemUnit) == 40);
static_assert(offsetof(MarkupPriceRequest, Found) == 40 + sizeof(void*));
static_assert(offsetof(MarkupPriceRequest, Price) == 44 + sizeof(void*));
static_assert(offsetof(MarkupPriceRequest, MethodCode) == 48 + sizeof(void*));

static_assert(offsetof(SpecialPriceRequest, Chain) == 17);
static_assert(offsetof(SpecialPriceRequest, Franchise) == 22);
static_assert(offsetof(SpecialPriceRequest, CustomerNumber) == 31);
static_assert(offsetof(SpecialPriceRequest, ItemUnit) == 40);
static_assert(offsetof(SpecialPriceRequest, IncludeRestricted) == 40 + sizeof(void*));
static_assert(offsetof(SpecialPriceRequest, PriceFound) == 41 + sizeof(void*));
static_assert(offsetof(SpecialPriceRequest, DiscountFound) == 42 + sizeof(void*));
static_assert(offsetof(SpecialPriceRequest, Restricted) == 43 + sizeof(void*));
static_assert(offsetof(SpecialPriceRequest, SpecialPrice) == 44 + sizeof(void*));
static_assert(offsetof(SpecialPriceRequest, Discount) == 48 + sizeof(void*));

static_assert(offsetof(MatrixPriceRequest, UnitCode) == 13);
static_assert(offsetof(MatrixPriceRequest, PriceCode) == 17);
static_assert(offsetof(MatrixPriceRequest, UseAlternateCost) == 22);
static_assert(offsetof(MatrixPriceRequest, ItemUnit) == 24);
static_assert(offsetof(MatrixPriceRequest, Found) == 24 + sizeof(void*));
static_assert(offsetof(MatrixPriceRequest, Price) == 28 + sizeof(void*));

static_assert(offsetof(DeviatedCostRecord, ItemNumber) == 7);
static_assert(offsetof(DeviatedCostRecord, UnitCode) == 20);
static_assert(offsetof(DeviatedCostRecord, Found) == 24);
static_assert(offsetof(DeviatedCostRecord, DeviatedInvoiceCost) == 28);
static_assert(offsetof(DeviatedCostRecord, DeviatedOfficeCost) == 32);
static_assert(offsetof(DeviatedCostRecord, DeviatedSalesCost) == 36);
static_assert(offsetof(DeviatedCostRecord, DealFlag) == 40);
static_assert(offsetof(DeviatedCostRecord, DealInvoiceCost) == 44);
static_assert(offsetof(DeviatedCostRecord, DealOfficeCost) == 48);
static_assert(offsetof(DeviatedCostRecord, DealSalesCost) == 52);
static_assert(sizeof(DeviatedCostRecord) == 56);

static_assert(offsetof(AllowanceRecord, ItemNumber) == 7);
static_assert(offsetof(AllowanceRecord, UnitCode) == 20);
static_assert(offsetof(AllowanceRecord, Found) == 24);
static_assert(offsetof(AllowanceRecord, Amount) == 28);
static_assert(sizeof(AllowanceRecord) == 32);

static_assert(offsetof(QuotePriceRequest, CustomerNumber) == 17);
static_assert(offsetof(QuotePriceRequest, Chain) == 24);
static_assert(offsetof(QuotePriceRequest, Franchise) == 29);
static_assert(offsetof(QuotePriceRequest, ItemUnit) == 40);
static_assert(offsetof(QuotePriceRequest, DevCost) == 40 + sizeof(void*));
static_assert(offsetof(QuotePriceRequest, ManualPrice) == 40 + 2 * sizeof(void*));
static_assert(offsetof(QuotePriceRequest, Price) == 40 + 3 * sizeof(void*));
static_assert(offsetof(QuotePriceRequest, MethodCode) == 44 + 3 * sizeof(void*));

static_assert(offsetof(PriceChangeRequest, ItemNumber) == 7);
static_assert(offsetof(PriceChangeRequest, UnitCode) == 20);
static_assert(offsetof(PriceChangeRequest, PricingKey) == 24);
static_assert(offsetof(PriceChangeRequest, MethodCode) == 38);
static_assert(offsetof(PriceChangeRequest, LastMarginWanted) == 43);
static_assert(offsetof(PriceChangeRequest, LineFlag) == 44);
static_assert(offsetof(PriceChangeRequest, Price) == 48);
static_assert(offsetof(PriceChangeRequest, LastMargin) == 56);
static_assert(offsetof(PriceChangeRequest, SalesCost) == 60);
static_assert(offsetof(PriceChangeRequest, OfficeCost) == 64);
static_assert(offsetof(PriceChangeRequest, ACost) == 68);
static_assert(offsetof(PriceChangeRequest, InvoiceCost) == 72);
static_assert(offsetof(PriceChangeRequest, LastPrice) == 76);
static_assert(offsetof(PriceChangeRequest, LastCost) == 80);
static_assert(sizeof(PriceChangeRequest) == 84);

// The price types of the price selection dialog, also the type ValidatePrice
// takes.
enum PriceType : int {
  kPriceManual = 0,
  kPriceSpecial = 1,
  kPriceNoCharge = 2,
  kPriceLastMargin = 3,
  kPriceMatrix = 4,
  kPriceContract = 5,
  kPriceOneTimeDeal = 6,
  kPriceMarket = 7,
  kPriceCostPlus = 8,
  kPricePurchaseContract = 9,
  kPriceProduce = 10,
  kPriceQuote = 11,
};

extern "C" {

// --- Parameters and cost level -------------------------------------------

// The most confidential cost the user may see: 0 none, 1 sales, 2 office,
// 3 invoice; as last loaded: the host's "CALL_REMOTE.COST_LEVEL" when
// CONTROL.DB has it, else the user state ("Generic" / "Status" under the
// application, or the active profile's when that has none).
PRICE_API int CostLevel();
PRICE_API bool UseTaxClass();
// Allowances are subtracted from the price rather than added later.
PRICE_API bool SubtractAllowance();
// Deal costs are shown in place of the line's costs.
PRICE_API bool DisplayDealCost();
// Contract prices may be typed over.
PRICE_API bool AllowContractEdit();
PRICE_API bool NoSpecialOrderItems();
// The cost margins are computed on: 'I', 'O' or 'S'.
PRICE_API char MarginBaseCost();
PRICE_API bool EnableQuote();
PRICE_API bool EditQuote();
// Rereads the parameters of the active profile and forgets the customer
// last priced.
PRICE_API void ReloadSystemParameters();
// The library's message filter for its modeless windows; non-zero when the
// message was handled. msg: the program's native message, not used here.
PRICE_API int FilterDllMsg(void* msg);
// The library's idle work; programs call it from their idle handler.
PRICE_API void ProcessDllIdle();

// --- Prices ----------------------------------------------------------------

// The customer's price of an item unit by the customer's price sequence.
// 0 when done (also when no method gave a price), -1 when the item unit
// cannot be read.
PRICE_API int DefaultPrice(PriceRequest* request);
PRICE_API int ContractPrice(ContractPriceRequest* request, const DeviatedCostRecord* devCost);
PRICE_API int WhsMarkupPrice(MarkupPriceRequest* request, const DeviatedCostRecord* devCost);
PRICE_API int CalcSpecialPrice(SpecialPriceRequest* request);
PRICE_API int MatrixPrice(MatrixPriceRequest* request, const DeviatedCostRecord* devCost);
PRICE_API int GetDeviatedCostData(DeviatedCostRecord* record);
PRICE_API int GetAllowanceData(AllowanceRecord* record);
// 0 when a quote or manual price applies; -1 otherwise.
PRICE_API int QuotePrice(QuotePriceRequest* request);
// The price selection dialog for one line: its result (1 OK, the request then
// holds the chosen values).
PRICE_API int ChangePrice(PriceChangeRequest* request, void* parent);

// --- Pricing sessions ---------------------------------------------------------

// A pricing session keeps the pricing tables open while one customer's lines
// are priced (an order document begins one when it opens for a customer and
// ends it when it closes), so that a line costs only its reads. Between
// sessions nothing is kept open or remembered: every table is closed at the
// end, and within a session each line reads what the tables hold when it is
// priced. A price for another customer, another active profile, or
// ReloadSystemParameters ends the session; a session begun for the customer
// already in one goes on. A program ends its session before it ends: a
// session left open is not closed at the process's end by the library. Without a session every export opens and closes the tables
// it needs itself. 0 when the session is begun (also when the customer
// cannot be read: its lines are priced by the system's sequence), -1 for a
// missing customer number or a failure.
PRICE_API int BeginPricingSession(const char* customerNumber);
// Ends the session and closes its tables; nothing when none is open.
PRICE_API void EndPricingSession();
// One line of the session's customer priced by several calls (its default
// price, its matrix price, its deviated costs): until EndPricedLine the calls
// read each of the line's records once, the later calls taking what the
// earlier ones read. Nothing outside a session; the session's end ends it.
PRICE_API void BeginPricedLine();
PRICE_API void EndPricedLine();

// --- Checks, rounding, calculator --------------------------------------------

// Checks a typed price against the margin limits, asking Yes/No questions.
// true to accept the price (possibly replaced by a minimum); false to keep
// the user in the price field.
PRICE_API bool ValidatePrice(void* parent, float* price, float salesCost, float officeCost,
                             float invoiceCost, int priceType, char specialOrder,
                             float itemMinimumMargin, float itemMinimumPrice);
// Applies the item unit's rounding rule (ROUND.DB), then rounds to cents.
// 0; -1 on failure.
PRICE_API int Round(const CItemUnit* itemUnit, double* value);
// The calculator dialog over the value; on "Use Val" the value takes the
// calculator's. The dialog's result (1 OK, 2 cancel); -1 on failure.
PRICE_API int DisplayCalculator(double* value, void* parent);

}  // extern "C"
