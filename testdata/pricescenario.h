// A small pricing database for the price method tests: customers, a chain,
// items and units, contracts, product-line markups, a matrix, specials with
// their headers and customer lists, deviated costs, allowances, manual prices
// and item history, each record there to send one case down one path of the
// price sequence. "Now" is pinned to 15 June 2024 12:00 local.
//
// Every code is written at its full width, blank-padded, as the host's
// update lines store them.
//
// The system sequence (CONTROL.DB): purchase contract 1, price contract 2,
// cost plus 3, market 4, special 5, last margin 6, matrix 7; custom program
// off; cost level 3; quotes not enabled, so manual prices answer "MN  " and
// contract prices may not be overridden.
#pragma once

#include <initializer_list>

#include "catalogue.h"
#include "chainterms.h"
#include "clock.h"
#include "contracts.h"
#include "customer.h"
#include "devcost.h"
#include "item.h"
#include "itemunit.h"
#include "markup.h"
#include "mnprice.h"
#include "pricetables.h"
#include "records.h"
#include "specials.h"
#include "velocity.h"

struct PriceSteps;  // the price library's sequence (pricecontext.h)

namespace scenario {

inline qclock::Time Now() { return qclock::FromLocal(2024, 6, 15, 12, 0, 0); }
constexpr qclock::Time kDay = 24 * 60 * 60;

constexpr const char* kUnit = "CAS";

// The table of codes stays aligned.
// clang-format off
// Customers.
constexpr const char* kChainCustomer = "100001";  // chain CH01, franchise FRAN0001, price code P2, tax status R
constexpr const char* kMarketCustomer = "100002";  // no chain, price code P1 (market level 3), tax status N
constexpr const char* kMarkupCustomer = "100003";  // own markup: margin 20 on the sales cost, add-on 0.10
constexpr const char* kMarkup120Customer = "100004";  // own markup: margin 120, add-on 0.10
constexpr const char* kChainMarkupCustomer = "100005";  // chain CH02, whose markup adds 1.00 to the sales cost
constexpr const char* kBidCustomer = "100006";   // own sequence: the bid price program at step 1
constexpr const char* kWtCustomer = "100007";    // own sequence: the price column program at step 1, column '2'
constexpr const char* kNoCodeCustomer = "100008";  // price code ZZ, which PRICECD.DB does not hold
constexpr const char* kSameStepCustomer = "100009";  // own sequence: contract and market both at 1, matrix at 2; P1
constexpr const char* kBadLevelCustomer = "100010";  // price code P9, whose level numbers name no level
constexpr const char* kUnknownCustomer = "199999";   // not in CUST.DB

constexpr const char* kChain = "CH01";
constexpr const char* kMarkupChain = "CH02";
constexpr const char* kFranchise = "FRAN0001";

// Items (12 characters), each with the standard unit kUnit.
constexpr const char* kPlain = "PLAIN0000001";         // nothing but the matrix and market prices
constexpr const char* kPurchZero = "PURCHZERO001";     // customer purchase contract with quantity 0; customer contract +2.00
constexpr const char* kPurchHeld = "PURCHHELD001";     // chain purchase contract, quantity 10, 7.77
constexpr const char* kContractChain = "CONTCHAIN001";  // chain contract, margin 20
constexpr const char* kContractTomorrow = "CONTTMRW0001";  // customer contract that starts tomorrow
constexpr const char* kContractFranchise = "CONTFRAN0001";  // franchise contract fixed 9.99; chain contract +5.00
constexpr const char* kContractCost = "CONTCOST0001";  // cost contract: costs 9.50/8.50/7.50, +1.00 on its sales cost
constexpr const char* kMarkupCategory = "MKUPCAT00001";  // customer rule for the product line, chain rule for the category
constexpr const char* kMarkup100 = "MKUP100M0001";     // customer rule: margin 100
constexpr const char* kMarkupMatrix = "MKUPFB000001";  // chain rule through price code P1
constexpr const char* kMarkupNoCode = "MKUPAB000001";  // chain rule of 50 percent through price code AB, not in PRICECD.DB
constexpr const char* kSpecial = "SPECIAL00001";       // special price 9.00, discounts 0.50 and 0.25
constexpr const char* kDiscount = "DISCOUNT0001";      // a discount of 0.40 alone
constexpr const char* kSpecialEndsNow = "SPCLENDNOW01";  // special price 8.00 whose end is now
constexpr const char* kHeaderEndsNow = "HDRENDNOW001";   // special price 8.50 under a header whose end is now
constexpr const char* kLastMargin = "LMALLOW00001";    // history 12.00 at cost 9.00; allowance 0.30 for both chain and market customer
constexpr const char* kLastMarginOff = "LMNOTALLOW01";  // history as above; its product line forbids the last margin
constexpr const char* kQuote = "QUOTE0000001";         // manual prices: chain 10.10, customer 11.11
constexpr const char* kQuoteContract = "QUOTECONT001";  // customer contract +2.00 and a manual price 11.11
constexpr const char* kQuoteSpecial = "QUOTESPCL001";  // special price 9.00 and a manual price 11.11
constexpr const char* kDevCost = "DEVCOST00001";       // deviated costs 6.00/7.00/8.00 and deal costs for the chain customer
constexpr const char* kMatrix100 = "MATRIX100001";     // pricing levels of margin 100 and 120
constexpr const char* kNoUnit = "NOUNIT000001";        // no ITEMUNIT.DB record

// The standard item unit's costs and price levels.
constexpr float kSalesCost = 10.00f;
constexpr float kOfficeCost = 9.00f;
constexpr float kInvoiceCost = 8.00f;
constexpr float kACost = 7.50f;
constexpr float kFreight = 0.40f;
constexpr float kAlternateCost = 8.50f;
constexpr float kFutureCost = 11.00f;
constexpr float kPriceLevels[5] = {12.00f, 13.00f, 14.00f, 15.00f, 16.00f};
// clang-format on

void AddCustomer(const char* number, const char* chain, const char* franchise, const char* priceCode,
                 char taxStatus = 'Y');

void AddMarkupCustomer(const char* number, char type, float value, float addOn, char costType);

void AddSequence(const char* chain, const char* customer, const PriceSteps& steps, const char* program);

void AddItem(const char* number, const char* category = "CAT00", const char* productLine = "PL",
             bool markupFlag = false);

CItemUnit StandardUnit(const char* item, const char* pricingKey = "STDKEY");

// The item and its standard unit.
void AddItemAndUnit(const char* number, const char* category = "CAT00", const char* productLine = "PL",
                    const char* pricingKey = "STDKEY");

void AddPriceCode(const char* code, int firstLevel, int secondLevel);

struct Level {
  float value;
  char method;
};
void AddPricing(const char* key, char costLetter, std::initializer_list<Level> levels);

// A price contract; by default the customer's, current from ten days ago to
// ten days ahead, priced by `pricingLetter` over the sales cost.
struct Contract {
  const char* id = "K";
  const char* customer = "";
  const char* chain = "";
  const char* franchise = "";
  const char* item = kPlain;
  char type = 'I';
  char costLetter = 'S';
  char pricingLetter = 'C';
  float value = 0.0f;
  bool fixed = false;
  float fixedPrice = 0.0f;
  float salesCost = 0.0f, officeCost = 0.0f, invoiceCost = 0.0f;
  const char* priceCode = "";
  qclock::Time start = Now() - 10 * kDay;
  qclock::Time end = Now() + 10 * kDay;
};
void AddContract(const Contract& k);

void AddPurchaseContract(const char* number, const char* customer, const char* chain, const char* item, float quantity,
                         float price);

// A product-line markup rule. Exactly one of customer, franchise (with its
// chain) or chain names the customer side; one of category, major category
// or product line the item side.
struct Markup {
  const char* customer = "";
  const char* chain = "";
  const char* franchise = "";
  const char* category = "";
  const char* majorCategory = "";
  const char* productLine = "";
  bool itemFlag = false;     // the rule is for items whose markup flag is set
  bool selectorKey = false;  // the rule serves item units whose markup key selector is 'Y'
  char type = 'P';
  char costLetter = 'S';
  float value = 0.0f;
  const char* priceCode = "";
  bool altCost = false;
};
void AddMarkup(const Markup& m);

// A special of the item's standard unit; `id` blank for every customer.
void AddSpecial(const char* id, const char* item, bool price, float amount, qclock::Time end = Now() + 30 * kDay,
                bool restricted = false);

void AddSpecialHeader(const char* id, bool openToAll, qclock::Time start = Now() - 10 * kDay,
                      qclock::Time end = Now() + 10 * kDay);

// A customer-list entry: one of customer, chain or franchise.
void AddSpecialListEntry(const char* id, const char* customer, const char* chain, const char* franchise, bool included);

void AddDevCost(const char* customer, const char* item, float invoice, float office, float sales, bool deal,
                float dealInvoice = 0.0f, float dealOffice = 0.0f, float dealSales = 0.0f);

void AddAllowance(const char* customer, const char* item, float amount);

// A manual price: of the chain (customer and franchise blank), of a
// franchise within the chain, or of the customer (chain and franchise blank).
void AddManualPrice(const char* chain, const char* franchise, const char* customer, const char* item, char type,
                    float amount, const char* priceCode = "    ", bool deleted = false);

// The customer's history of an item unit: the last price and its cost.
void AddHistory(const char* customer, const char* item, float price, float cost);

void AddProductLine(const char* line, bool lastMarginAllowed);

void AddChain(const char* code, bool markup, char type = ' ', float value = 0.0f, char costType = ' ');

// Every table of the scenario.
void BuildTables();

// The price sequence of order entry (purchase contract first, matrix last)
// and the invoice cost level, in the control table.
void PutOrderEntryControls();

}  // namespace scenario
