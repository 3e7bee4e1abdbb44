// The customer pricing context: what LoadCustomerPricing takes from CUST.DB,
// PRICESEQ.DB, WHSMRKUP.DB and CHAIN.DB, and when it reads again.
#include "chainterms.h"
#include "contracts.h"
#include "customer.h"
#include "markup.h"
#include "price.h"
#include "pricefixture.h"

namespace {

class PriceCustomerContext : public PriceTest {
 protected:
  void SetUp() override {
    PriceTest::SetUp();
    EmptyControl();
    // The system's own sequence has three steps. The tests recognise it by a count of 3, so the
    // customer and chain sequences use other counts.
    Int("SLS_CONTROL.PURCH_CON_SEQ", 1);
    Int("SLS_CONTROL.PRICE_CON_SEQ", 2);
    Int("SLS_CONTROL.COST_PLUS_SEQ", 3);
    Reload();
  }

  static void Customer(const char* number, const char* chain, const char* franchise, char markup = 'N') {
    CCustomerDB db;
    // Creates the table on the first call and opens it afterwards, so several calls add records to
    // the same table. The helpers below work the same way.
    if (db.Open() != 0) { ASSERT_EQ(db.CreateTable("CUST.DB"), 0); }
    CCustomer c;
    c.CustomerNumber = number;
    c.Name = "Customer";
    c.Chain = chain;
    c.Franchise = franchise;
    c.TaxStatus = 'R';
    c.PriceCode = "B2";
    c.MarkupActive = markup == 'Y';
    // Value, add-on, type and cost letter all differ from those of the chain records below, so a
    // test can tell which of the two a markup came from.
    c.MarkupValue = 12.5f;
    c.MarkupAddOn = 0.25f;
    c.MarkupGivesZero = false;
    c.MarkupType = 'P';
    c.MarkupCostType = 'S';
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
  static void Chain(const char* code, bool markup) {
    CChainDB db;
    if (db.Open() != 0) { ASSERT_EQ(db.CreateTable("CHAIN.DB"), 0); }
    CChain c;
    c.ChainCode = code;
    c.Name = "Chain";
    c.MarkupActive = markup;
    c.MarkupValue = 30.0f;
    c.MarkupAddOn = 1.0f;
    c.MarkupGivesZero = true;
    c.MarkupType = 'M';
    c.MarkupCostType = 'O';
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
  // A sequence whose steps all equal `step` and whose count is `count`.
  static void Sequence(const char* chain, const char* customer, int step, int count, const char* program = "") {
    CPriceSeqDB db;
    if (db.Open() != 0) { ASSERT_EQ(db.CreateTable("PRICESEQ.DB"), 0); }
    CPriceSeq s;
    s.Chain = chain;
    s.CustomerNumber = customer;
    s.CustomProgram = program;
    // With one number for all steps, checking a single step is enough to tell which record was
    // used.
    s.CostPlusStep = s.LastMarginStep = s.MarketStep = s.MatrixStep = s.PriceContractStep = step;
    s.PurchContractStep = s.SpecialStep = s.CustomStep = step;
    s.NumberOfSteps = count;
    ASSERT_EQ(db.InsertRecord(s), 0);
  }
  static void Markup(const char* chain, const char* franchise, const char* customer) {
    CWhsMarkupDB db;
    if (db.Open() != 0) { ASSERT_EQ(db.CreateTable("WHSMRKUP.DB"), 0); }
    CWhsMarkup m;
    m.Chain = chain;
    m.Franchise = franchise;
    m.CustomerNumber = customer;
    m.Category = "CAT01";
    // Only the key fields differ between the records. The tests ask whether a markup exists, not
    // what it amounts to.
    m.StandardKeyFlag = true;
    m.MarkupValue = 10.0f;
    ASSERT_EQ(db.InsertRecord(m), 0);
  }
  static const CustomerPricingContext& Ctx() { return PriceContext(); }
};

}  // namespace

TEST_F(PriceCustomerContext, TakesTheCustomersSetUpAndReadsItOnce) {
  Customer("C00001", "CH01", "FR000001");
  ASSERT_TRUE(LoadCustomerPricing("C00001"));
  EXPECT_TRUE(Ctx().Prepared);
  EXPECT_EQ(Ctx().CustomerNumber, "C00001");
  EXPECT_EQ(Ctx().Chain, "CH01");
  EXPECT_EQ(Ctx().Franchise, "FR000001");
  EXPECT_EQ(Ctx().TaxStatus, 'R');
  // Codes come back padded with blanks to their field width, here four places.
  EXPECT_EQ(Ctx().PriceCode, "B2  ");
  EXPECT_EQ(Ctx().Steps.Count, 3);  // the system's, without a sequence record

  // Cached: CUST.DB is not read again for the same customer.
  RemoveTable("CUST.DB");
  EXPECT_TRUE(LoadCustomerPricing("C00001"));
  EXPECT_TRUE(LoadCustomerPricing("c00001"));
  EXPECT_EQ(Ctx().Chain, "CH01");

  // A reload forgets the customer; it is then read again.
  ReloadSystemParameters();
  EXPECT_FALSE(Ctx().Prepared);
  EXPECT_EQ(Ctx().CustomerNumber, "      ");
  // Fails because the reload dropped the customer and there is no table left to read it from.
  EXPECT_FALSE(LoadCustomerPricing("C00001"));
}

TEST_F(PriceCustomerContext, SequenceOfTheCustomerThenOfItsChainThenTheSystems) {
  Customer("C00001", "CH01", "        ");
  Customer("C00002", "CH01", "        ");
  Customer("C00003", "    ", "        ");
  // A sequence belongs to a customer when the chain is blank and to a chain when the customer
  // number is blank. C00001 is in CH01 as well, so both records fit it and its own must win.
  Sequence("    ", "C00001", 1, 1, "WT_PRICE.P");
  Sequence("CH01", "      ", 2, 2, "ZR_BIDPRI.P");

  ASSERT_TRUE(LoadCustomerPricing("C00001"));
  EXPECT_EQ(Ctx().Steps.Count, 1);
  EXPECT_EQ(Ctx().Steps.Matrix, 1);
  EXPECT_EQ(Ctx().CustomProgram, "WT_PRICE.P");

  ASSERT_TRUE(LoadCustomerPricing("C00002"));
  EXPECT_EQ(Ctx().Steps.Count, 2);
  EXPECT_EQ(Ctx().Steps.Special, 2);
  EXPECT_EQ(Ctx().CustomProgram, "ZR_BIDPRI.P");

  ASSERT_TRUE(LoadCustomerPricing("C00003"));
  EXPECT_EQ(Ctx().Steps.Count, 3);
  EXPECT_EQ(Ctx().Steps.CostPlus, 3);
  // A method without a place in the system's sequence has step -1.
  EXPECT_EQ(Ctx().Steps.Matrix, -1);
  EXPECT_TRUE(Ctx().CustomProgram.IsEmpty());
}

TEST_F(PriceCustomerContext, CustomerMarkupBeforeTheChains) {
  Customer("C00001", "CH01", "        ", 'Y');
  Customer("C00002", "CH01", "        ", 'N');
  Customer("C00003", "CH02", "        ", 'N');
  Chain("CH01", true);
  Chain("CH02", false);

  // Customer and chain both have an active markup here, and the customer's is taken.
  ASSERT_TRUE(LoadCustomerPricing("C00001"));
  EXPECT_TRUE(Ctx().CustomerMarkup);
  EXPECT_EQ(Ctx().MarkupType, 'P');
  EXPECT_EQ(Ctx().MarkupCostType, 'S');
  EXPECT_FLOAT_EQ(Ctx().MarkupValue, 12.5f);
  EXPECT_FLOAT_EQ(Ctx().MarkupAddOn, 0.25f);
  EXPECT_FALSE(Ctx().MarkupGivesZero);

  // With its own markup switched off the customer gets the chain's, including the zero-price flag.
  ASSERT_TRUE(LoadCustomerPricing("C00002"));
  EXPECT_TRUE(Ctx().CustomerMarkup);
  EXPECT_EQ(Ctx().MarkupType, 'M');
  EXPECT_EQ(Ctx().MarkupCostType, 'O');
  EXPECT_FLOAT_EQ(Ctx().MarkupValue, 30.0f);
  EXPECT_FLOAT_EQ(Ctx().MarkupAddOn, 1.0f);
  EXPECT_TRUE(Ctx().MarkupGivesZero);

  ASSERT_TRUE(LoadCustomerPricing("C00003"));
  EXPECT_FALSE(Ctx().CustomerMarkup);
  // The CH02 record has this flag set, but its markup is not active, so nothing of it may reach
  // the context.
  EXPECT_FALSE(Ctx().MarkupGivesZero);
  EXPECT_FLOAT_EQ(Ctx().MarkupValue, 0.0f);
}

TEST_F(PriceCustomerContext, ProductLineMarkupsByChainFranchiseOrCustomer) {
  Customer("C00001", "CH01", "FR000001");
  Customer("C00002", "    ", "FR000002");
  Customer("C00003", "    ", "        ");
  Customer("C00004", "    ", "        ");
  // One record for each way of being found: by chain, by franchise and by customer number. C00004
  // matches none of them.
  Markup("CH01", "        ", "      ");
  Markup("    ", "FR000002", "      ");
  Markup("    ", "        ", "C00003");
  // The customers are loaded one after the other into the same context. The last one also shows
  // that the true of C00003 does not linger.
  for (const auto& [number, expected] : {std::pair{"C00001", true}, std::pair{"C00002", true},
                                         std::pair{"C00003", true}, std::pair{"C00004", false}}) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(LoadCustomerPricing(number));
    EXPECT_EQ(Ctx().ProductLineMarkups, expected);
  }
}

// A customer that cannot be read leaves no trace of the customer before it:
// neither its chain, franchise, price code and markup for the unknown
// customer, nor a cache entry that would price the previous customer with
// the system's sequence afterwards.
TEST_F(PriceCustomerContext, AnUnreadableCustomerLeavesNoPreviousCustomerBehind) {
  // The first customer is given a chain, a franchise, a markup, a product line markup and its own
  // sequence, so that each has something to leave behind.
  Customer("C00001", "CH01", "FR000001", 'Y');
  Markup("CH01", "        ", "      ");
  Sequence("    ", "C00001", 1, 1);
  ASSERT_TRUE(LoadCustomerPricing("C00001"));
  ASSERT_EQ(Ctx().Steps.Count, 1);

  EXPECT_FALSE(LoadCustomerPricing("NOSUCH"));
  EXPECT_FALSE(Ctx().Prepared);
  // The failed customer's number is not kept either, so a later call cannot take NOSUCH as already
  // loaded.
  EXPECT_EQ(Ctx().CustomerNumber, "      ");
  EXPECT_EQ(Ctx().Chain, "    ");
  EXPECT_EQ(Ctx().Franchise, "        ");
  EXPECT_EQ(Ctx().PriceCode, "    ");
  EXPECT_FALSE(Ctx().CustomerMarkup);
  EXPECT_FALSE(Ctx().ProductLineMarkups);
  EXPECT_EQ(Ctx().Steps.Count, 3);  // the system's sequence

  // The previous customer is prepared again, with its own sequence.
  ASSERT_TRUE(LoadCustomerPricing("C00001"));
  // A count of 1 shows that the customer's sequence was read again; 3 would mean that the system's
  // sequence from the failed load had stayed.
  EXPECT_EQ(Ctx().Steps.Count, 1);
  EXPECT_EQ(Ctx().Chain, "CH01");
  EXPECT_TRUE(Ctx().CustomerMarkup);

  // Also when CUST.DB itself is gone.
  RemoveTable("CUST.DB");
  EXPECT_FALSE(LoadCustomerPricing("C00002"));
  EXPECT_EQ(Ctx().Chain, "    ");
  // C00001 was prepared just before, but the failed load of C00002 dropped it, so it has to be
  // read again and cannot be.
  EXPECT_FALSE(LoadCustomerPricing("C00001"));
}

TEST_F(PriceCustomerContext, MissingSideTablesAreSkipped) {
  Customer("C00001", "CH01", "FR000001", 'N');
  // Only the customer and control tables are set up here. Missing chain, sequence and markup
  // tables mean "no such record", and the load still succeeds with the system's sequence.
  ASSERT_TRUE(LoadCustomerPricing("C00001"));
  EXPECT_EQ(Ctx().Chain, "CH01");
  EXPECT_FALSE(Ctx().CustomerMarkup);
  EXPECT_FALSE(Ctx().ProductLineMarkups);
  EXPECT_EQ(Ctx().Steps.Count, 3);
}
