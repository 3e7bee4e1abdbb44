/*
 * Fills the pricing tables with a small fixed scenario in which items and customers each stand for
 * a rule or an edge case of the price search. The Add functions turn a few arguments into one
 * record each and store it through Put, with many of the text keys brought to their fixed width by
 * Code. BuildTables calls them to lay out the whole scenario, and tests can call them again to add
 * to it. Costs and price levels are the same for the standard units, so differing prices come from
 * the rules and not from the items. The order of the pricing steps is not part of BuildTables;
 * PutOrderEntryControls writes it separately.
 */
#include "pricescenario.h"

#include "pricecontext.h"
#include "records.h"

namespace scenario {

using testdata::Blanks;
using testdata::Code;
using testdata::Put;

// Leaves the markup fields at the record's defaults. An empty chain or franchise is stored at full
// width like any other key.
void AddCustomer(const char* number, const char* chain, const char* franchise, const char* priceCode, char taxStatus) {
  CCustomer c;
  c.CustomerNumber = number;
  c.Name = CString("Customer ") + number;
  c.Chain = Code(chain, 4);
  c.Franchise = Code(franchise, 8);
  c.PriceCode = Code(priceCode, 4);
  c.TaxStatus = taxStatus;
  Put<CCustomerDB>(c);
}

// The customer has neither chain nor franchise, so a markup found for it comes from its own record
// and not from a chain's.
void AddMarkupCustomer(const char* number, char type, float value, float addOn, char costType) {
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

// Each step value is the position of that pricing method in the search. steps.Count is stored as
// given and not worked out from the positions, so the caller has to keep the two in agreement.
void AddSequence(const char* chain, const char* customer, const PriceSteps& steps, const char* program) {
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

// Writes the item alone, without a unit. Note that markupFlag is stored in the RandomWeight field,
// and that the major category is the same for all items made here.
void AddItem(const char* number, const char* category, const char* productLine, bool markupFlag) {
  CItem item;
  item.ItemNumber = number;
  item.Description = CString("Item ") + number;
  item.Category = Code(category, 5);
  item.MajorCategory = Code("MJ1", 3);
  item.ProductLine = Code(productLine, 2);
  item.RandomWeight = markupFlag;
  Put<CItemDB>(item);
}

// Returns the unit without storing it, so a test can change a cost or a level before it puts the
// record.
CItemUnit StandardUnit(const char* item, const char* pricingKey) {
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
  // Copies five levels, so kPriceLevels must hold at least that many.
  for (int i = 0; i < 5; ++i) u.PriceLevels[i] = kPriceLevels[i];
  u.RoundingCode = ' ';
  return u;
}

void AddItemAndUnit(const char* number, const char* category, const char* productLine, const char* pricingKey) {
  AddItem(number, category, productLine);
  CItemUnit u = StandardUnit(number, pricingKey);
  Put<CItemUnitDB>(u);
}

void AddPriceCode(const char* code, int firstLevel, int secondLevel) {
  CPriceCode p;
  p.Code = Code(code, 4);
  p.Description = CString("Price code ") + code;
  p.FirstLevelNumber = firstLevel;
  p.SecondLevelNumber = secondLevel;
  Put<CPriceCodeDB>(p);
}

// The levels fill the slots from index 0 in list order, and slots beyond the list keep the
// record's defaults. For STDKEY, 25.0 with 'M' lands at index 0 and 10.0 with 'P' at index 2. The
// list must not be longer than the record's arrays.
void AddPricing(const char* key, char costLetter, std::initializer_list<Level> levels) {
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

// Fields a caller does not name take the defaults of Contract, which lets BuildTables state only
// what matters for a case. The item and price code are stored as given, while customer, chain and
// franchise are brought to full width.
void AddContract(const Contract& k) {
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

void AddPurchaseContract(const char* number, const char* customer, const char* chain, const char* item, float quantity,
                         float price) {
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

void AddMarkup(const Markup& m) {
  CWhsMarkup r;
  r.CustomerNumber = Code(m.customer, 6);
  r.Chain = Code(m.chain, 4);
  r.Franchise = Code(m.franchise, 8);
  r.Category = Code(m.category, 5);
  r.MajorCategory = Code(m.majorCategory, 3);
  r.ProductLine = Code(m.productLine, 2);
  // The two flags are always opposites, so a record is never marked for both kinds of key or for
  // neither.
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

// The flag price becomes Kind and tells how amount is meant: true for a price such as 9.00, false
// for an amount off such as 0.40. An empty id makes a special without a header.
void AddSpecial(const char* id, const char* item, bool price, float amount, qclock::Time end, bool restricted) {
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

void AddSpecialHeader(const char* id, bool openToAll, qclock::Time start, qclock::Time end) {
  CSpecialHdr h;
  h.SpecialId = Code(id, 6);
  h.Description = CString("Header ") + id;
  h.OpenToAll = openToAll;
  h.StartTime = start;
  h.EndTime = end;
  Put<CSpecialHdrDB>(h);
}

// The headers in BuildTables are open to all and it adds no list entries, so a test of a
// restricted special has to write its own.
void AddSpecialListEntry(const char* id, const char* customer, const char* chain, const char* franchise,
                         bool included) {
  CSpecialCust e;
  e.SpecialId = Code(id, 6);
  e.CustomerNumber = Code(customer, 6);
  e.Chain = Code(chain, 4);
  e.Franchise = Code(franchise, 8);
  e.Included = included;
  Put<CSpecialCustDB>(e);
}

// The costs come in the order invoice, office, sales, the reverse of Contract's. All are floats,
// so a swapped pair still compiles. The deal costs are stored even when deal is false.
void AddDevCost(const char* customer, const char* item, float invoice, float office, float sales, bool deal,
                float dealInvoice, float dealOffice, float dealSales) {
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

void AddAllowance(const char* customer, const char* item, float amount) {
  CAllowance a;
  a.CustomerNumber = customer;
  a.ItemNumber = item;
  a.UnitCode = kUnit;
  a.Amount = amount;
  Put<CAllowanceDB>(a);
}

// The keys run chain, franchise, customer, unlike AddSpecialListEntry, which starts with the
// customer; the compiler cannot catch a mix-up. A deleted price is still stored, with its flag
// set.
void AddManualPrice(const char* chain, const char* franchise, const char* customer, const char* item, char type,
                    float amount, const char* priceCode, bool deleted) {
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

void AddHistory(const char* customer, const char* item, float price, float cost) {
  CVelocity v;
  v.CustomerNumber = customer;
  v.ItemNumber = item;
  v.UnitCode = kUnit;
  v.Description = CString("Item ") + item;
  // Written out at the four characters that Code("P2", 4) gives elsewhere.
  v.PriceCode = "P2  ";
  // The purchase lies a week before the scenario's own time, not the real one, so its age is the
  // same on every run.
  v.PurchaseDate = Now() - 7 * kDay;
  v.SecondDate = qclock::kNoTime;
  v.Price = price;
  v.SalesmanCost = cost;
  v.Active = true;
  Put<CVelocityDB>(v);
}

void AddProductLine(const char* line, bool lastMarginAllowed) {
  CWhscode w;
  w.ProductLine = Code(line, 2);
  w.Description = CString("Line ") + line;
  w.LastMarginAllowed = lastMarginAllowed;
  Put<CWhscodeDB>(w);
}

// The code is stored as given, whereas AddCustomer brings its chain to four characters.
void AddChain(const char* code, bool markup, char type, float value, char costType) {
  CChain c;
  c.ChainCode = code;
  c.Name = CString("Chain ") + code;
  c.MarkupActive = markup;
  c.MarkupType = type;
  c.MarkupValue = value;
  c.MarkupCostType = costType;
  Put<CChainDB>(c);
}

// An ASSERT_EQ that fails in here leaves only this function; the caller carries on unless it
// checks for a fatal failure.
void BuildTables() {
  using namespace scenario;
  // Price codes and the matrix.
  AddPriceCode("P1", 2, 3);
  AddPriceCode("P2", 1, 0);
  // Both numbers lie beyond the five price levels of a unit, for the customer whose code leads to
  // no usable level.
  AddPriceCode("P9", 25, 12);
  AddPricing("STDKEY", 'S', {{25.0f, 'M'}, {1.50f, 'C'}, {10.0f, 'P'}});
  // Values at and above the limit of a margin on the selling price: cost / (1 - 1.00) has no
  // result, and cost / (1 - 1.20) is negative.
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
    // AddCustomer has no argument for the price column, so the stored record is read back and
    // updated. It must already exist at this point, and the block ends the life of db before the
    // next customers are put.
    CCustomerDB db;
    CCustomer c;
    ASSERT_EQ(db.Open(), 0);
    ASSERT_EQ(db.GetRecord(c, kWtCustomer, 0), 0);
    c.PriceColumn = '2';
    ASSERT_EQ(db.UpdateRecord(c), 0);
  }
  // No price code record "ZZ" is written, so the lookup of this customer's code finds nothing.
  AddCustomer(kNoCodeCustomer, "", "", "ZZ");
  AddCustomer(kSameStepCustomer, "", "", "P1");
  AddCustomer(kBadLevelCustomer, "", "", "P9");
  // A sequence with the custom program as its only step: position 1 for Custom and -1, meaning not
  // used, for the other seven methods.
  PriceSteps custom;
  custom.Custom = 1;
  custom.Count = 1;
  custom.CostPlus = custom.LastMargin = custom.Market = custom.Matrix = -1;
  custom.PriceContract = custom.PurchaseContract = custom.Special = -1;
  AddSequence("", kBidCustomer, custom, "ZR_BIDPRI.P");
  AddSequence("", kWtCustomer, custom, "WT_PRICE.P");
  // Price contract and market price share position 1 and the matrix follows at 2. Count is
  // therefore 2, the number of positions, although three methods take part.
  PriceSteps same = custom;
  same.Custom = -1;
  same.PriceContract = 1;
  same.Market = 1;
  same.Matrix = 2;
  same.Count = 2;
  AddSequence("", kSameStepCustomer, same, "");

  // Items.
  for (const char* item :
       {kPlain, kPurchZero, kPurchHeld, kContractChain, kContractTomorrow, kContractFranchise, kContractCost, kSpecial,
        kDiscount, kSpecialEndsNow, kHeaderEndsNow, kLastMargin, kQuote, kQuoteContract, kQuoteSpecial, kDevCost})
    AddItemAndUnit(item);
  // This item matches two markups below, the customer's for line PX and the chain's for category
  // CAT01. Their values differ, 3.00 with 'C' against 10.0 with 'P', so the price shows which one
  // was taken.
  AddItemAndUnit(kMarkupCategory, "CAT01", "PX");
  AddItemAndUnit(kMarkup100, "CAT02");
  AddItemAndUnit(kMarkupMatrix, "CAT03");
  AddItemAndUnit(kMarkupNoCode, "CAT04");
  // Has the same history as kLastMargin but belongs to line NL, which does not allow the last
  // margin.
  AddItemAndUnit(kLastMarginOff, "CAT00", "NL");
  AddItemAndUnit(kMatrix100, "CAT00", "PL", "MARGIN100");
  // An item record on its own, so that looking up its unit fails.
  AddItem(kNoUnit);
  AddProductLine("PL", true);
  AddProductLine("NL", false);

  // Contracts.
  AddPurchaseContract("B1", kChainCustomer, "", kPurchZero, 0.0f, 5.00f);
  AddContract({.id = "K1", .customer = kChainCustomer, .item = kPurchZero, .pricingLetter = 'C', .value = 2.00f});
  AddPurchaseContract("B2", "", kChain, kPurchHeld, 10.0f, 7.77f);
  AddContract({.id = "K2", .chain = kChain, .item = kContractChain, .pricingLetter = 'M', .value = 20.0f});
  // Starts one day after the scenario's time, so it is not yet in force.
  AddContract({.id = "K3",
               .customer = kChainCustomer,
               .item = kContractTomorrow,
               .pricingLetter = 'C',
               .value = 2.00f,
               .start = Now() + kDay});
  // K4 names chain and franchise, K5 only the chain, for the same item. The fixed 9.99 tells the
  // narrower contract from the wider one.
  AddContract({.id = "K4",
               .chain = kChain,
               .franchise = kFranchise,
               .item = kContractFranchise,
               .fixed = true,
               .fixedPrice = 9.99f});
  AddContract({.id = "K5", .chain = kChain, .item = kContractFranchise, .pricingLetter = 'C', .value = 5.00f});
  // Brings its own three costs, so a test can see whether they replace the unit's.
  AddContract({.id = "K6",
               .customer = kChainCustomer,
               .item = kContractCost,
               .type = 'C',
               .pricingLetter = 'C',
               .value = 1.00f,
               .salesCost = 9.50f,
               .officeCost = 8.50f,
               .invoiceCost = 7.50f});
  AddContract({.id = "K7", .customer = kChainCustomer, .item = kQuoteContract, .pricingLetter = 'C', .value = 2.00f});

  // Product-line markups.
  AddMarkup({.customer = kChainCustomer, .productLine = "PX", .type = 'C', .value = 3.00f});
  AddMarkup({.chain = kChain, .category = "CAT01", .type = 'P', .value = 10.0f});
  AddMarkup({.customer = kChainCustomer, .category = "CAT02", .type = 'M', .value = 100.0f});
  // Gives a price code in place of a type and value. The next markup names "AB", for which no
  // price code record exists, beside a value of its own.
  AddMarkup({.chain = kChain, .category = "CAT03", .priceCode = "P1"});
  AddMarkup({.chain = kChain, .category = "CAT04", .type = 'P', .value = 50.0f, .priceCode = "AB"});

  // Specials.
  AddSpecialHeader("HDR001", true);
  AddSpecialHeader("HDR002", true);
  // Ends at exactly the scenario's time, the boundary case for a header; kSpecialEndsNow has the
  // same boundary on the special itself.
  AddSpecialHeader("HDRNOW", true, Now() - 10 * kDay, Now());
  // One price and two amounts off for the same item. The sums differ, so the result shows what was
  // applied: 9.00 less 0.50 is 8.50, less 0.25 is 8.75, less both is 8.25.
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
  // This customer has the allowance but no history for the item, unlike kChainCustomer.
  AddAllowance(kMarketCustomer, kLastMargin, 0.30f);
  // The customer's own 11.11 and the chain's 10.10 compete for one item. The two manual prices
  // after them meet a contract and a special instead.
  AddManualPrice("", "", kChainCustomer, kQuote, 'F', 11.11f);
  AddManualPrice(kChain, "", "", kQuote, 'F', 10.10f);
  AddManualPrice("", "", kChainCustomer, kQuoteContract, 'F', 11.11f);
  AddManualPrice("", "", kChainCustomer, kQuoteSpecial, 'F', 11.11f);
  AddHistory(kChainCustomer, kLastMargin, 12.00f, 9.00f);
  AddHistory(kChainCustomer, kLastMarginOff, 12.00f, 9.00f);
}

// The seven methods take positions 1 to 7, and SLS_CONTROL.SEQ has to match the highest.
// PriceScenario::WriteControl holds the same values, so a change here belongs there too.
void PutOrderEntryControls() {
  using testdata::PutControlInt;
  PutControlInt("SLS_CONTROL.PURCH_CON_SEQ", 1);
  PutControlInt("SLS_CONTROL.PRICE_CON_SEQ", 2);
  PutControlInt("SLS_CONTROL.COST_PLUS_SEQ", 3);
  PutControlInt("SLS_CONTROL.MARKET_SEQ", 4);
  PutControlInt("SLS_CONTROL.SPECIAL_SEQ", 5);
  PutControlInt("SLS_CONTROL.LAST_MARGIN_SEQ", 6);
  PutControlInt("SLS_CONTROL.MATRIX_SEQ", 7);
  PutControlInt("SLS_CONTROL.SEQ", 7);
  testdata::PutControlText("CALL_REMOTE.COST_LEVEL", "INVOICE");
}

}  // namespace scenario
