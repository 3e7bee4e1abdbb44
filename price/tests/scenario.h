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

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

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
#include "price.h"
#include "pricetables.h"
#include "pricetest.h"
#include "specials.h"
#include "velocity.h"

namespace scenario {

inline qclock::Time Now() { return qclock::FromLocal(2024, 6, 15, 12, 0, 0); }
constexpr qclock::Time kDay = 24 * 60 * 60;

constexpr const char* kUnit = "CAS";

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

// One row of the price sequence scenario: what DefaultPrice answers.
struct Row {
  const char* what;
  const char* customer;
  const char* item;
  bool lastMarginWanted;
  float price;       // the final price; -1.0 for no price
  const char* code;  // the method code
};

inline const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"a purchase contract of quantity 0 is skipped; the price contract wins before the markup", kChainCustomer,
       kPurchZero, false, 12.00f, "PC+ "},
      {"a chain purchase contract with quantity held", kChainCustomer, kPurchHeld, false, 7.77f, "BT  "},
      {"chain price contract, margin 20", kChainCustomer, kContractChain, false, 12.50f, "PC^ "},
      {"a contract starting tomorrow is not current: the matrix prices", kChainCustomer, kContractTomorrow, false,
       13.33f, "P2  "},
      {"the franchise contract before the chain's", kChainCustomer, kContractFranchise, false, 9.99f, "PC1 "},
      {"cost contract", kChainCustomer, kContractCost, false, 10.50f, "PC+ "},
      {"a chain rule for the category beats a customer rule for the product line", kChainCustomer,
       kMarkupCategory, false, 11.00f, "F%  "},
      {"a markup rule of margin 100 gives no price", kChainCustomer, kMarkup100, false, 13.33f, "P2  "},
      {"a markup rule through a matrix price code", kChainCustomer, kMarkupMatrix, false, 11.50f, "FBP1"},
      {"a markup rule through an unknown price code falls back to its own markup: 50 percent", kChainCustomer,
       kMarkupNoCode, false, 15.00f, "F%  "},
      {"customer markup, margin 20 plus 0.10", kMarkupCustomer, kPlain, false, 12.60f, "FM  "},
      {"customer markup of margin 120 is held at 99", kMarkup120Customer, kPlain, false, 1000.10f, "FM  "},
      {"chain markup, 1.00 over the sales cost", kChainMarkupCustomer, kPlain, false, 11.00f, "FM  "},
      {"market price at level 3", kMarketCustomer, kPlain, false, 14.00f, "M2 "},
      {"market price less the allowance; the code keeps no room for AL", kMarketCustomer, kLastMargin, false,
       13.70f, "M2 "},
      {"special price, less the discounts", kChainCustomer, kSpecial, false, 8.25f, "FP  "},
      {"a discount alone comes off the next step's price", kChainCustomer, kDiscount, false, 12.93f, "FP  "},
      {"a special ending now no longer applies", kChainCustomer, kSpecialEndsNow, false, 13.33f, "P2  "},
      {"a header ending now still applies", kChainCustomer, kHeaderEndsNow, false, 8.50f, "FP  "},
      {"last margin, less the allowance", kChainCustomer, kLastMargin, true, 13.03f, "LMAL"},
      {"last margin not wanted: the matrix prices, less the allowance", kChainCustomer, kLastMargin, false, 13.03f,
       "P2AL"},
      {"a product line that forbids the last margin", kChainCustomer, kLastMarginOff, true, 13.33f, "P2  "},
      {"the chain's manual price before the customer's", kChainCustomer, kQuote, false, 10.10f, "MN  "},
      {"a contract price stays when contract prices may not be overridden", kChainCustomer, kQuoteContract, false,
       12.00f, "PC+ "},
      {"a manual price overrides a special price", kChainCustomer, kQuoteSpecial, false, 11.11f, "MN  "},
      {"the matrix from the deviated sales cost", kChainCustomer, kDevCost, false, 10.67f, "P2  "},
      {"a matrix level of margin 100 gives 0", kChainCustomer, kMatrix100, false, 0.00f, "P2  "},
      {"matrix price of the chain customer", kChainCustomer, kPlain, false, 13.33f, "P2  "},
      {"bid price program: invoice cost 8.00 plus 0.60", kBidCustomer, kPlain, false, 8.60f, "CSTM"},
      {"price column program: column 2 takes price level 3", kWtCustomer, kPlain, false, 14.00f, "CSTM"},
      {"a price code not in PRICECD.DB: no matrix price, the market price of price level 1", kNoCodeCustomer,
       kPlain, false, 12.00f, "M0 "},
      {"level numbers that name no level give no price", kBadLevelCustomer, kPlain, false, -1.0f, "    "},
      {"two methods at one step: only the first in the fixed order is tried", kSameStepCustomer, kPlain, false,
       11.50f, "P1  "},
      {"an unknown customer is priced by the system sequence with no price code: price level 1",
       kUnknownCustomer, kPlain, false, 12.00f, "M0 "},
  };
  return rows;
}

// Writes one record, creating the table when it is missing.
template <class DB, class R>
void Put(R& record) {
  DB db;
  if (db.Open() != 0) {
    ASSERT_EQ(db.CreateTable(db.GetFileName()), 0) << db.GetFileName();
  }
  ASSERT_EQ(db.InsertRecord(record), 0) << db.GetFileName();
}

inline CString Code(const char* text, int width) {
  CString s = CString(text).Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}
inline CString Blanks(int width) { return CString(' ', width); }

inline void AddCustomer(const char* number, const char* chain, const char* franchise, const char* priceCode,
                        char taxStatus = 'Y') {
  CCustomer c;
  c.CustomerNumber = number;
  c.Name = CString("Customer ") + number;
  c.Chain = Code(chain, 4);
  c.Franchise = Code(franchise, 8);
  c.PriceCode = Code(priceCode, 4);
  c.TaxStatus = taxStatus;
  Put<CCustomerDB>(c);
}

inline void AddMarkupCustomer(const char* number, char type, float value, float addOn, char costType) {
  CCustomer c;
  c.CustomerNumber = number;
  c.Chain = Blanks(4);
  c.Franchise = Blanks(8);
  c.PriceCode = Code("P2", 4);
  c.TaxStatus = 'Y';
  c.MarkupActive = true;
  c.MarkupType = type;
  c.MarkupValue = value;
  c.MarkupAddOn = addOn;
  c.MarkupCostType = costType;
  Put<CCustomerDB>(c);
}

inline void AddSequence(const char* chain, const char* customer, const PriceSteps& steps, const char* program) {
  CPriceSeq s;
  s.Chain = Code(chain, 4);
  s.CustomerNumber = Code(customer, 6);
  s.CostPlusStep = steps.CostPlus;
  s.LastMarginStep = steps.LastMargin;
  s.MarketStep = steps.Market;
  s.MatrixStep = steps.Matrix;
  s.PriceContractStep = steps.PriceContract;
  s.PurchContractStep = steps.PurchaseContract;
  s.SpecialStep = steps.Special;
  s.CustomStep = steps.Custom;
  s.NumberOfSteps = steps.Count;
  s.CustomProgram = program;
  Put<CPriceSeqDB>(s);
}

inline void AddItem(const char* number, const char* category = "CAT00", const char* productLine = "PL",
                    bool markupFlag = false) {
  CItem item;
  item.ItemNumber = number;
  item.Description = CString("Item ") + number;
  item.Category = Code(category, 5);
  item.MajorCategory = Code("MJ1", 3);
  item.ProductLine = Code(productLine, 2);
  item.RandomWeight = markupFlag;
  Put<CItemDB>(item);
}

inline CItemUnit StandardUnit(const char* item, const char* pricingKey = "STDKEY") {
  CItemUnit u;
  u.ItemNumber = item;
  u.UnitCode = kUnit;
  u.Description = "Case";
  u.PricingKey = pricingKey;
  u.SellingUnit = true;
  u.SalesCost = kSalesCost;
  u.OfficeCost = kOfficeCost;
  u.InvoiceCost = kInvoiceCost;
  u.ACost = kACost;
  u.Freight = kFreight;
  u.AlternateCost = kAlternateCost;
  u.FutureCost = kFutureCost;
  for (int i = 0; i < 5; ++i) u.PriceLevels[i] = kPriceLevels[i];
  u.RoundingCode = ' ';
  return u;
}

// The item and its standard unit.
inline void AddItemAndUnit(const char* number, const char* category = "CAT00", const char* productLine = "PL",
                           const char* pricingKey = "STDKEY") {
  AddItem(number, category, productLine);
  CItemUnit u = StandardUnit(number, pricingKey);
  Put<CItemUnitDB>(u);
}

inline void AddPriceCode(const char* code, int firstLevel, int secondLevel) {
  CPriceCode p;
  p.Code = Code(code, 4);
  p.Description = CString("Price code ") + code;
  p.FirstLevelNumber = firstLevel;
  p.SecondLevelNumber = secondLevel;
  Put<CPriceCodeDB>(p);
}

struct Level {
  float value;
  char method;
};
inline void AddPricing(const char* key, char costLetter, std::initializer_list<Level> levels) {
  CPricing p;
  p.PricingKey = key;
  p.CostLetter = costLetter;
  int i = 0;
  for (const Level& l : levels) {
    p.Values[i] = l.value;
    p.Methods[i] = l.method;
    ++i;
  }
  Put<CPricingDB>(p);
}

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
inline void AddContract(const Contract& k) {
  CPriceContract c;
  c.ContractId = k.id;
  c.CustomerNumber = Code(k.customer, 6);
  c.Chain = Code(k.chain, 4);
  c.Franchise = Code(k.franchise, 8);
  c.ItemNumber = k.item;
  c.UnitCode = kUnit;
  c.ContractType = k.type;
  c.CostLetter = k.costLetter;
  c.PricingLetter = k.pricingLetter;
  c.Value = k.value;
  c.FixedPriceFlag = k.fixed;
  c.FixedPrice = k.fixedPrice;
  c.SalesCost = k.salesCost;
  c.OfficeCost = k.officeCost;
  c.InvoiceCost = k.invoiceCost;
  c.PriceCode = k.priceCode;
  c.StartDate = k.start;
  c.EndDate = k.end;
  Put<CPriceContractDB>(c);
}

inline void AddPurchaseContract(const char* number, const char* customer, const char* chain, const char* item,
                                float quantity, float price) {
  CPurchContract c;
  c.ContractNumber = number;
  c.CustomerNumber = Code(customer, 6);
  c.Chain = Code(chain, 4);
  c.ItemNumber = item;
  c.UnitCode = kUnit;
  c.Quantity = quantity;
  c.Price = price;
  Put<CPurchContractDB>(c);
}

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
inline void AddMarkup(const Markup& m) {
  CWhsMarkup r;
  r.CustomerNumber = Code(m.customer, 6);
  r.Chain = Code(m.chain, 4);
  r.Franchise = Code(m.franchise, 8);
  r.Category = Code(m.category, 5);
  r.MajorCategory = Code(m.majorCategory, 3);
  r.ProductLine = Code(m.productLine, 2);
  r.StandardKeyFlag = !m.selectorKey;
  r.SelectorKeyFlag = m.selectorKey;
  r.ItemFlag = m.itemFlag;
  r.MarkupType = m.type;
  r.CostLetter = m.costLetter;
  r.MarkupValue = m.value;
  r.PriceCode = Code(m.priceCode, 4);
  r.AltCostFlag = m.altCost;
  Put<CWhsMarkupDB>(r);
}

// A special of the item's standard unit; `id` blank for every customer.
inline void AddSpecial(const char* id, const char* item, bool price, float amount,
                       qclock::Time end = Now() + 30 * kDay, bool restricted = false) {
  CSpecial s;
  s.SpecialId = Code(id, 6);
  s.ItemNumber = item;
  s.UnitCode = kUnit;
  s.EndTime = end;
  s.Restricted = restricted;
  s.Amount3 = amount;
  s.Kind = price;
  Put<CSpecialDB>(s);
}

inline void AddSpecialHeader(const char* id, bool openToAll, qclock::Time start = Now() - 10 * kDay,
                             qclock::Time end = Now() + 10 * kDay) {
  CSpecialHdr h;
  h.SpecialId = Code(id, 6);
  h.Description = CString("Header ") + id;
  h.OpenToAll = openToAll;
  h.StartTime = start;
  h.EndTime = end;
  Put<CSpecialHdrDB>(h);
}

// A customer-list entry: one of customer, chain or franchise.
inline void AddSpecialListEntry(const char* id, const char* customer, const char* chain, const char* franchise,
                                bool included) {
  CSpecialCust e;
  e.SpecialId = Code(id, 6);
  e.CustomerNumber = Code(customer, 6);
  e.Chain = Code(chain, 4);
  e.Franchise = Code(franchise, 8);
  e.Included = included;
  Put<CSpecialCustDB>(e);
}

inline void AddDevCost(const char* customer, const char* item, float invoice, float office, float sales, bool deal,
                       float dealInvoice = 0.0f, float dealOffice = 0.0f, float dealSales = 0.0f) {
  CDevCost d;
  d.CustomerNumber = customer;
  d.ItemNumber = item;
  d.UnitCode = kUnit;
  d.DevInvoiceCost = invoice;
  d.DevOfficeCost = office;
  d.DevSalesCost = sales;
  d.DealFlag = deal;
  d.DealInvoiceCost = dealInvoice;
  d.DealOfficeCost = dealOffice;
  d.DealSalesCost = dealSales;
  Put<CDevCostDB>(d);
}

inline void AddAllowance(const char* customer, const char* item, float amount) {
  CAllowance a;
  a.CustomerNumber = customer;
  a.ItemNumber = item;
  a.UnitCode = kUnit;
  a.Amount = amount;
  Put<CAllowanceDB>(a);
}

// A manual price: of the chain (customer and franchise blank), of a
// franchise within the chain, or of the customer (chain and franchise blank).
inline void AddManualPrice(const char* chain, const char* franchise, const char* customer, const char* item,
                           char type, float amount, const char* priceCode = "    ", bool deleted = false) {
  CManualPrice m;
  m.Chain = Code(chain, 4);
  m.Franchise = Code(franchise, 8);
  m.CustomerNumber = Code(customer, 6);
  m.ItemNumber = item;
  m.UnitCode = kUnit;
  m.ChangeStamp = Blanks(CManualPriceDB::kStampLength);
  m.MarkupType = type;
  m.Amount = amount;
  m.PriceCode = priceCode;
  m.Deleted = deleted;
  Put<CManualPriceDB>(m);
}

// The customer's history of an item unit: the last price and its cost.
inline void AddHistory(const char* customer, const char* item, float price, float cost) {
  CVelocity v;
  v.CustomerNumber = customer;
  v.ItemNumber = item;
  v.UnitCode = kUnit;
  v.Description = CString("Item ") + item;
  v.PriceCode = "P2  ";
  v.PurchaseDate = Now() - 7 * kDay;
  v.SecondDate = qclock::kNoTime;
  v.Price = price;
  v.SalesmanCost = cost;
  v.Active = true;
  Put<CVelocityDB>(v);
}

inline void AddProductLine(const char* line, bool lastMarginAllowed) {
  CWhscode w;
  w.ProductLine = Code(line, 2);
  w.Description = CString("Line ") + line;
  w.LastMarginAllowed = lastMarginAllowed;
  Put<CWhscodeDB>(w);
}

inline void AddChain(const char* code, bool markup, char type = ' ', float value = 0.0f, char costType = ' ') {
  CChain c;
  c.ChainCode = code;
  c.Name = CString("Chain ") + code;
  c.MarkupActive = markup;
  c.MarkupType = type;
  c.MarkupValue = value;
  c.MarkupCostType = costType;
  Put<CChainDB>(c);
}

// Every table of the scenario.
inline void BuildTables() {
  using namespace scenario;
  // Price codes and the matrix.
  AddPriceCode("P1", 2, 3);
  AddPriceCode("P2", 1, 0);
  AddPriceCode("P9", 25, 12);
  AddPricing("STDKEY", 'S', {{25.0f, 'M'}, {1.50f, 'C'}, {10.0f, 'P'}});
  AddPricing("MARGIN100", 'S', {{100.0f, 'M'}, {120.0f, 'M'}});

  // Customers, chains and their sequences.
  AddChain(kChain, false);
  AddChain(kMarkupChain, true, 'C', 1.00f, 'S');
  AddCustomer(kChainCustomer, kChain, kFranchise, "P2", 'R');
  AddCustomer(kMarketCustomer, "", "", "P1", 'N');
  AddMarkupCustomer(kMarkupCustomer, 'M', 20.0f, 0.10f, 'S');
  AddMarkupCustomer(kMarkup120Customer, 'M', 120.0f, 0.10f, 'S');
  AddCustomer(kChainMarkupCustomer, kMarkupChain, "", "P2");
  AddCustomer(kBidCustomer, "", "", "P2");
  AddCustomer(kWtCustomer, "", "", "P2");
  {
    CCustomerDB db;
    CCustomer c;
    ASSERT_EQ(db.Open(), 0);
    ASSERT_EQ(db.GetRecord(c, kWtCustomer, 0), 0);
    c.PriceColumn = '2';
    ASSERT_EQ(db.UpdateRecord(c), 0);
  }
  AddCustomer(kNoCodeCustomer, "", "", "ZZ");
  AddCustomer(kSameStepCustomer, "", "", "P1");
  AddCustomer(kBadLevelCustomer, "", "", "P9");
  PriceSteps custom;
  custom.Custom = 1;
  custom.Count = 1;
  custom.CostPlus = custom.LastMargin = custom.Market = custom.Matrix = -1;
  custom.PriceContract = custom.PurchaseContract = custom.Special = -1;
  AddSequence("", kBidCustomer, custom, "ZR_BIDPRI.P");
  AddSequence("", kWtCustomer, custom, "WT_PRICE.P");
  PriceSteps same = custom;
  same.Custom = -1;
  same.PriceContract = 1;
  same.Market = 1;
  same.Matrix = 2;
  same.Count = 2;
  AddSequence("", kSameStepCustomer, same, "");

  // Items.
  for (const char* item : {kPlain, kPurchZero, kPurchHeld, kContractChain, kContractTomorrow, kContractFranchise,
                           kContractCost, kSpecial, kDiscount, kSpecialEndsNow, kHeaderEndsNow, kLastMargin,
                           kQuote, kQuoteContract, kQuoteSpecial, kDevCost})
    AddItemAndUnit(item);
  AddItemAndUnit(kMarkupCategory, "CAT01", "PX");
  AddItemAndUnit(kMarkup100, "CAT02");
  AddItemAndUnit(kMarkupMatrix, "CAT03");
  AddItemAndUnit(kMarkupNoCode, "CAT04");
  AddItemAndUnit(kLastMarginOff, "CAT00", "NL");
  AddItemAndUnit(kMatrix100, "CAT00", "PL", "MARGIN100");
  AddItem(kNoUnit);
  AddProductLine("PL", true);
  AddProductLine("NL", false);

  // Contracts.
  AddPurchaseContract("B1", kChainCustomer, "", kPurchZero, 0.0f, 5.00f);
  AddContract({.id = "K1", .customer = kChainCustomer, .item = kPurchZero, .pricingLetter = 'C', .value = 2.00f});
  AddPurchaseContract("B2", "", kChain, kPurchHeld, 10.0f, 7.77f);
  AddContract({.id = "K2", .chain = kChain, .item = kContractChain, .pricingLetter = 'M', .value = 20.0f});
  AddContract({.id = "K3", .customer = kChainCustomer, .item = kContractTomorrow, .pricingLetter = 'C',
               .value = 2.00f, .start = Now() + kDay});
  AddContract({.id = "K4", .chain = kChain, .franchise = kFranchise, .item = kContractFranchise, .fixed = true,
               .fixedPrice = 9.99f});
  AddContract({.id = "K5", .chain = kChain, .item = kContractFranchise, .pricingLetter = 'C', .value = 5.00f});
  AddContract({.id = "K6", .customer = kChainCustomer, .item = kContractCost, .type = 'C', .pricingLetter = 'C',
               .value = 1.00f, .salesCost = 9.50f, .officeCost = 8.50f, .invoiceCost = 7.50f});
  AddContract({.id = "K7", .customer = kChainCustomer, .item = kQuoteContract, .pricingLetter = 'C', .value = 2.00f});

  // Product-line markups.
  AddMarkup({.customer = kChainCustomer, .productLine = "PX", .type = 'C', .value = 3.00f});
  AddMarkup({.chain = kChain, .category = "CAT01", .type = 'P', .value = 10.0f});
  AddMarkup({.customer = kChainCustomer, .category = "CAT02", .type = 'M', .value = 100.0f});
  AddMarkup({.chain = kChain, .category = "CAT03", .priceCode = "P1"});
  AddMarkup({.chain = kChain, .category = "CAT04", .type = 'P', .value = 50.0f, .priceCode = "AB"});

  // Specials.
  AddSpecialHeader("HDR001", true);
  AddSpecialHeader("HDR002", true);
  AddSpecialHeader("HDRNOW", true, Now() - 10 * kDay, Now());
  AddSpecial("", kSpecial, true, 9.00f);
  AddSpecial("HDR001", kSpecial, false, 0.50f);
  AddSpecial("HDR002", kSpecial, false, 0.25f);
  AddSpecial("", kDiscount, false, 0.40f);
  AddSpecial("", kSpecialEndsNow, true, 8.00f, Now());
  AddSpecial("HDRNOW", kHeaderEndsNow, true, 8.50f);
  AddSpecial("", kQuoteSpecial, true, 9.00f);

  // Costs, allowances, manual prices and history.
  AddDevCost(kChainCustomer, kDevCost, 6.00f, 7.00f, 8.00f, true, 5.00f, 6.00f, 7.00f);
  AddAllowance(kChainCustomer, kLastMargin, 0.30f);
  AddAllowance(kMarketCustomer, kLastMargin, 0.30f);
  AddManualPrice("", "", kChainCustomer, kQuote, 'F', 11.11f);
  AddManualPrice(kChain, "", "", kQuote, 'F', 10.10f);
  AddManualPrice("", "", kChainCustomer, kQuoteContract, 'F', 11.11f);
  AddManualPrice("", "", kChainCustomer, kQuoteSpecial, 'F', 11.11f);
  AddHistory(kChainCustomer, kLastMargin, 12.00f, 9.00f);
  AddHistory(kChainCustomer, kLastMarginOff, 12.00f, 9.00f);
}

// The chain customer's line of an item, as the order program hands it to
// ChangePrice: the matrix price of P2 at the standard costs.
inline PriceChangeRequest ChangeRequest(const char* item) {
  PriceChangeRequest r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.CustomerNumber, kChainCustomer, 6);
  std::memcpy(r.ItemNumber, item, 12);
  std::memcpy(r.UnitCode, kUnit, 3);
  std::memcpy(r.PricingKey, "STDKEY", 6);
  std::memcpy(r.MethodCode, "P2  ", 4);
  r.LineFlag = 'X';
  r.Price = 13.33f;
  r.SalesCost = kSalesCost;
  r.OfficeCost = kOfficeCost;
  r.ACost = kACost;
  r.InvoiceCost = kInvoiceCost;
  return r;
}

}  // namespace scenario

// Each test on a fresh copy of the scenario, with the library reloaded on it.
class PriceScenario : public PriceTest {
 protected:
  void SetUp() override {
    PriceTest::SetUp();
    qclock::PinNow(scenario::Now());
    scenario::BuildTables();
    if (WithControl()) WriteControl();
    Reload();
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    PriceTest::TearDown();
  }

  // Without CONTROL.DB the library takes its built-in sequence (the same
  // steps) and leaves allowances unsubtracted.
  virtual bool WithControl() const { return true; }

  static void WriteControl() {
    Int("SLS_CONTROL.PURCH_CON_SEQ", 1);
    Int("SLS_CONTROL.PRICE_CON_SEQ", 2);
    Int("SLS_CONTROL.COST_PLUS_SEQ", 3);
    Int("SLS_CONTROL.MARKET_SEQ", 4);
    Int("SLS_CONTROL.SPECIAL_SEQ", 5);
    Int("SLS_CONTROL.LAST_MARGIN_SEQ", 6);
    Int("SLS_CONTROL.MATRIX_SEQ", 7);
    Int("SLS_CONTROL.SEQ", 7);
    Text("CALL_REMOTE.COST_LEVEL", "INVOICE");
  }

  // A request as the order program fills it: the standard costs, the
  // customer's history of the item unit from VELOCITY.DB, no price yet.
  static PriceRequest Request(const char* customer, const char* item, bool lastMarginWanted = false,
                              const char* unit = scenario::kUnit) {
    PriceRequest r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.ItemNumber, scenario::Code(item, 12).c_str(), 12);
    std::memcpy(r.UnitCode, scenario::Code(unit, 3).c_str(), 3);
    std::memcpy(r.CustomerNumber, scenario::Code(customer, 6).c_str(), 6);
    r.Taxable = 1;
    r.TaxableForR = 0;
    r.TaxableForY = 1;
    {
      CVelocityDB history;
      CVelocity line;
      if (history.Open() == 0 && history.GetRecord(line, customer, item, unit) == 0) {
        r.LastPrice = line.Price;
        r.LastCost = line.SalesmanCost;
        std::memcpy(r.LastPriceCode, line.PriceCode.c_str(), std::min(4, line.PriceCode.GetLength()));
      }
    }
    r.LastMarginWanted = lastMarginWanted ? 1 : 0;
    r.SalesCost = scenario::kSalesCost;
    r.InvoiceCost = scenario::kInvoiceCost;
    r.OfficeCost = scenario::kOfficeCost;
    r.FinalPrice = -1.0f;
    r.ComputedPrice = -1.0f;
    r.ItemUnit = nullptr;
    return r;
  }
};
