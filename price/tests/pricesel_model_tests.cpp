// The price selection model over the scenario database: which methods get a
// button and in which order, what each method prices, the texts by cost
// level, typing a price or a margin, and OK with scripted answers to the
// price check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbox.h"
#include "price.h"
#include "priceselmodel.h"
#include "scenario.h"

namespace {

using namespace scenario;
using Model = CPriceSelectionModel;

constexpr const char* kFranchiseSpecial = "FRANSPCL0001";  // a special for the chain customer's franchise only
constexpr const char* kRestricted = "RESTRICT0001";       // a restricted special price of 6.50
constexpr const char* kSpecialOrder = "SPCLORDER001";     // a special-order item with a deal sales cost of 4.25
constexpr const char* kSharedStepCustomer = "100020";     // own sequence: special and matrix both at step 1

class PriceSelection : public PriceScenario {
 protected:
  void SetUp() override {
    PriceScenario::SetUp();
    if (HasFailure()) return;
    // Franchise-only special: a header not open to all, listing the franchise.
    AddItemAndUnit(kFranchiseSpecial);
    AddSpecialHeader("HDRFR", false);
    AddSpecialListEntry("HDRFR", "", "", kFranchise, true);
    AddSpecial("HDRFR", kFranchiseSpecial, true, 7.00f);
    AddItemAndUnit(kRestricted);
    AddSpecial("", kRestricted, true, 6.50f, Now() + 30 * kDay, true);
    {
      CItem item;
      item.ItemNumber = kSpecialOrder;
      item.Category = testdata::Code("CAT00", 5);
      item.ProductLine = testdata::Code("PL", 2);
      item.SpecialOrder = true;
      testdata::Put<CItemDB>(item);
      CItemUnit unit = StandardUnit(kSpecialOrder);
      testdata::Put<CItemUnitDB>(unit);
      AddDevCost(kChainCustomer, kSpecialOrder, 6.00f, 7.00f, 8.00f, true, 3.00f, 3.50f, 4.25f);
    }
    AddCustomer(kSharedStepCustomer, "", "", "P2");
    PriceSteps shared;
    shared.CostPlus = shared.LastMargin = shared.Market = shared.PriceContract = -1;
    shared.PurchaseContract = shared.Custom = -1;
    shared.Special = 1;
    shared.Matrix = 1;
    shared.Count = 1;
    AddSequence("", kSharedStepCustomer, shared, "");
    // Costs shown as digits, so the cost texts read plainly.
    Text("ENCODE_STATUS", "NORMAL");
    ResetCostCode();
    Reload();
  }
  void TearDown() override {
    ResetCostCode();
    PriceScenario::TearDown();
  }

  // The line as the order program hands it to ChangePrice: the standard
  // costs, no history.
  static PriceDlgLine Line(const char* item, const char* methodCode = "P2  ", float price = 0.0f) {
    PriceDlgLine line;
    line.ItemNumber = item;
    line.UnitCode = kUnit;
    line.PricingKey = std::string(item) == kMatrix100 ? "MARGIN100" : "STDKEY";
    line.MethodCode = methodCode;
    line.Price = price;
    line.SalesCost = kSalesCost;
    line.OfficeCost = kOfficeCost;
    line.ACost = kACost;
    line.InvoiceCost = kInvoiceCost;
    return line;
  }

  // The dialog opened for the customer, as ChangePrice opens it.
  static Model Open(const char* customer, const PriceDlgLine& line) {
    LoadCustomerPricing(customer);
    Model model(line);
    model.Init();
    return model;
  }

  static std::vector<std::string> Captions(const Model& model) {
    std::vector<std::string> out;
    for (const Model::MethodButton& b : model.Buttons()) out.push_back(b.Caption.str() + (b.Enabled ? "" : " (off)"));
    return out;
  }

  static std::string Trimmed(const CString& text) {
    CString t = text;
    return t.Trim().str();
  }
};

TEST_F(PriceSelection, ButtonsFollowTheCustomersSequence) {
  // The system sequence: purchase contract, price contract, cost plus,
  // market, special, last margin, matrix; each disabled without a price.
  Model plain = Open(kChainCustomer, Line(kPlain));
  EXPECT_EQ(Captions(plain),
            (std::vector<std::string>{"Price Quote (off)", "Manual Price", "One Time Deal", "Purchase Contract (off)",
                                      "Price Contract (off)", "Cost Plus (off)", "Market Cost (off)",
                                      "Special Price (off)", "Last Margin (off)", "Matrix"}));
  Model rich = Open(kChainCustomer, Line(kQuoteSpecial));
  EXPECT_TRUE(rich.Button(Model::kIdQuote)->Enabled);
  EXPECT_TRUE(rich.Button(Model::kIdSpecial)->Enabled);
  EXPECT_FALSE(rich.Button(Model::kIdContract)->Enabled);

  // Price contract and market at one step: only the contract gets a button.
  EXPECT_EQ(Captions(Open(kSameStepCustomer, Line(kPlain))),
            (std::vector<std::string>{"Price Quote (off)", "Manual Price", "One Time Deal", "Price Contract (off)",
                                      "Matrix"}));
  // The produce program's step; the bid program's step makes no button.
  EXPECT_EQ(Captions(Open(kWtCustomer, Line(kPlain))),
            (std::vector<std::string>{"Price Quote (off)", "Manual Price", "One Time Deal", "Produce Pricing"}));
  EXPECT_EQ(Captions(Open(kBidCustomer, Line(kPlain))),
            (std::vector<std::string>{"Price Quote (off)", "Manual Price", "One Time Deal"}));

  // No-charge lines allowed: the last button.
  Flag("REM_CONTROL.ALLOW_NOCHARGE", true);
  Reload();
  EXPECT_EQ(Captions(Open(kChainCustomer, Line(kPlain))).back(), "No Charge");
}

TEST_F(PriceSelection, SpecialAndMatrixAtOneStepShowTheMatrixWhereTheSequencePricesTheSpecial) {
  Model model = Open(kSharedStepCustomer, Line(kSpecial));
  EXPECT_EQ(Captions(model), (std::vector<std::string>{"Price Quote (off)", "Manual Price", "One Time Deal", "Matrix"}));
  PriceRequest r = Request(kSharedStepCustomer, kSpecial);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_STREQ(r.MethodCode, "FP  ");
}

TEST_F(PriceSelection, EachMethodsPriceAndCodeOnOk) {
  struct Case {
    const char* what;
    const char* customer;
    const char* item;
    int button;
    float price;
    const char* code;
    const char* lineCode = "P2  ";  // the line's method code when opened
  };
  const Case cases[] = {
      {"purchase contract", kChainCustomer, kPurchHeld, Model::kIdPurchaseContract, 7.77f, "BT  "},
      {"chain contract, margin 20", kChainCustomer, kContractChain, Model::kIdContract, 12.50f, "PC^ "},
      {"franchise contract", kChainCustomer, kContractFranchise, Model::kIdContract, 9.99f, "PC1 "},
      {"category markup of the chain", kChainCustomer, kMarkupCategory, Model::kIdCostPlus, 11.00f, "F%  "},
      {"customer markup, margin 20 plus 0.10", kMarkupCustomer, kPlain, Model::kIdCostPlus, 12.60f, "FM"},
      {"chain markup, 1.00 over the sales cost", kChainMarkupCustomer, kPlain, Model::kIdCostPlus, 11.00f, "FM"},
      {"special price, its discounts not taken off", kChainCustomer, kSpecial, Model::kIdSpecial, 9.00f, "FP  "},
      {"a discount off the sequence's price", kChainCustomer, kDiscount, Model::kIdSpecial, 12.93f, "FP  "},
      {"a header ending now still applies", kChainCustomer, kHeaderEndsNow, Model::kIdSpecial, 8.50f, "FP  "},
      {"restricted specials are offered", kChainCustomer, kRestricted, Model::kIdSpecial, 6.50f, "SP  "},
      {"the chain's manual price", kChainCustomer, kQuote, Model::kIdQuote, 10.10f, "MN  "},
      {"market price level 3 answers its level number", kMarketCustomer, kPlain, Model::kIdMarket, 14.00f, "M3",
       "M2 "},
      {"produce price of column 2", kWtCustomer, kPlain, Model::kIdProduce, 14.00f, "CSTM"},
      {"matrix of the customer's price code", kChainCustomer, kPlain, Model::kIdMatrix, 13.33f, "P2  "},
      {"matrix from the deviated sales cost", kChainCustomer, kDevCost, Model::kIdMatrix, 10.67f, "P2  "},
      {"matrix level of margin 100 gives 0, not a division by zero", kChainCustomer, kMatrix100, Model::kIdMatrix,
       0.00f, "P2  "},
      {"one time deal keeps the shown price", kChainCustomer, kPlain, Model::kIdOneTimeDeal, 13.33f, "1X  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    msgbox::Script script;
    Model model = Open(c.customer, Line(c.item, c.lineCode));
    ASSERT_TRUE(model.ClickMethod(c.button));
    EXPECT_EQ(model.CheckedId(), c.button);
    EXPECT_NEAR(model.SelectedPrice(), c.price, 0.001);
    EXPECT_EQ(Trimmed(model.PriceText()), CString::Formatted("%.2f", c.price).str());
    ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
    EXPECT_EQ(model.MethodCode(), c.code);
    EXPECT_NEAR(model.SelectedPrice(), c.price, 0.001);
    EXPECT_TRUE(script.Shown().empty());
  }
}

TEST_F(PriceSelection, WhereTheDialogAndTheSequenceDiffer) {
  // The market code: the dialog names the price level, the sequence the
  // level's index.
  PriceRequest r = Request(kMarketCustomer, kPlain);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_STREQ(r.MethodCode, "M2 ");

  // A special for the customer's franchise: the sequence finds it, the
  // dialog asks for specials without a franchise.
  r = Request(kChainCustomer, kFranchiseSpecial);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_STREQ(r.MethodCode, "FP  ");
  EXPECT_FLOAT_EQ(r.FinalPrice, 7.00f);
  Model model = Open(kChainCustomer, Line(kFranchiseSpecial));
  EXPECT_FALSE(model.Button(Model::kIdSpecial)->Enabled);
  EXPECT_FALSE(model.ClickMethod(Model::kIdSpecial));

  // A restricted special: the sequence leaves it out.
  r = Request(kChainCustomer, kRestricted);
  ASSERT_EQ(DefaultPrice(&r), 0);
  EXPECT_STREQ(r.MethodCode, "P2  ");
}

TEST_F(PriceSelection, ContractCostsComeBackWithTheContractPrice) {
  Model model = Open(kChainCustomer, Line(kContractCost, "PC+ "));
  EXPECT_EQ(model.PriceType(), kPriceContract);
  EXPECT_FLOAT_EQ(model.SalesCostInUse(), 9.50f);
  ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
  EXPECT_EQ(model.MethodCode(), "PC+ ");
  EXPECT_NEAR(model.SelectedPrice(), 10.50, 0.001);
  EXPECT_FLOAT_EQ(static_cast<float>(model.SalesCost()), 9.50f);
  EXPECT_FLOAT_EQ(static_cast<float>(model.OfficeCost()), 8.50f);
  EXPECT_FLOAT_EQ(static_cast<float>(model.InvoiceCost()), 7.50f);

  // Another method keeps the line's costs.
  ASSERT_TRUE(model.ClickMethod(Model::kIdMatrix));
  EXPECT_FLOAT_EQ(model.SalesCostInUse(), kSalesCost);
  ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
  EXPECT_FLOAT_EQ(static_cast<float>(model.SalesCost()), kSalesCost);
  EXPECT_FLOAT_EQ(static_cast<float>(model.OfficeCost()), kOfficeCost);
}

TEST_F(PriceSelection, CustomerMarginOf120IsHeldAt99) {
  Model model = Open(kMarkup120Customer, Line(kPlain));
  EXPECT_NEAR(model.Prepared().CostPlusPrice, 1000.10f, 0.01f);
  EXPECT_FLOAT_EQ(PriceContext().MarkupValue, 99.0f);
}

TEST_F(PriceSelection, LastMargin) {
  // Allowed by the product line only when the line wants it.
  PriceDlgLine line = Line(kLastMargin);
  line.LastMarginWanted = 1;
  line.LastPrice = 12.00f;
  line.LastCost = 9.00f;
  line.LastMargin = 25.0f;
  Model model = Open(kChainCustomer, line);
  ASSERT_TRUE(model.ClickMethod(Model::kIdLastMargin));
  EXPECT_NEAR(model.SelectedPrice(), 13.33, 0.001);  // 10.00 / 0.75

  line.ItemNumber = kLastMarginOff;
  model = Open(kChainCustomer, line);
  EXPECT_FALSE(model.Button(Model::kIdLastMargin)->Enabled);
  EXPECT_FALSE(model.ClickMethod(Model::kIdLastMargin));

  struct Case {
    float sales, lastPrice, lastCost, margin, price;
  };
  const Case cases[] = {
      {8.00f, 12.00f, 9.00f, 25.0f, 12.00f},  // the last cost covers the cost: the last price
      {8.00f, 10.00f, 7.00f, 30.0f, 11.43f},  // 8.00 / 0.7
      {8.00f, 0.00f, 7.00f, 30.0f, 0.00f},    // no last price
      {8.00f, 10.00f, 7.00f, 100.0f, 0.00f},  // a margin of 100 has no price
  };
  for (const Case& c : cases) {
    line = Line(kLastMargin);
    line.LastMarginWanted = 1;
    line.SalesCost = c.sales;
    line.LastPrice = c.lastPrice;
    line.LastCost = c.lastCost;
    line.LastMargin = c.margin;
    model = Open(kChainCustomer, line);
    ASSERT_TRUE(model.ClickMethod(Model::kIdLastMargin));
    EXPECT_NEAR(model.SelectedPrice(), c.price, 0.001) << c.lastCost << " " << c.margin;
  }
}

TEST_F(PriceSelection, InitialTypeFromTheLinesMethodCode) {
  struct Case {
    const char* item;
    const char* code;
    int type;
    const char* priceText;  // null: the refreshed price of the type
  };
  const Case cases[] = {
      {kQuote, "QU  ", kPriceQuote, nullptr},
      {kPlain, "QU  ", kPriceManual, "    12.50"},  // no quote: the line's price, typed
      {kPlain, "MN  ", kPriceManual, "    12.50"},
      {kPlain, "FB P", kPriceCostPlus, nullptr},
      {kPlain, "F%  ", kPriceCostPlus, nullptr},
      {kPlain, "SP  ", kPriceSpecial, nullptr},
      {kPlain, "FPAL", kPriceSpecial, nullptr},
      {kPlain, "NC  ", kPriceNoCharge, nullptr},
      {kPlain, "LM  ", kPriceLastMargin, nullptr},
      {kPlain, "1X  ", kPriceOneTimeDeal, "    12.50"},
      {kPlain, "PC^ ", kPriceContract, nullptr},
      {kPlain, "BT  ", kPricePurchaseContract, nullptr},
      {kPlain, "M2 ", kPriceMarket, nullptr},
      {kPlain, "CSTM", kPriceProduce, nullptr},
      {kPlain, "P1  ", kPriceMatrix, nullptr},
      {kPlain, "", kPriceMatrix, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Model model = Open(kChainCustomer, Line(c.item, c.code, 12.5f));
    EXPECT_EQ(model.PriceType(), c.type);
    EXPECT_EQ(model.CheckedId(), Model::IdOf(c.type));
    if (c.priceText) {
      EXPECT_EQ(model.PriceText(), c.priceText);
    }
  }
  // A method without a price shows 0, even with its button disabled.
  Model special = Open(kChainCustomer, Line(kPlain, "FP  ", 12.5f));
  EXPECT_EQ(special.PriceText(), "     0.00");
  // A line on a price code starts the box on that code.
  Model p1 = Open(kChainCustomer, Line(kPlain, "P1  "));
  EXPECT_EQ(p1.PriceCodes()[static_cast<size_t>(p1.SelectedPriceCode())].Code, "P1  ");
  EXPECT_NEAR(p1.SelectedPrice(), 11.50, 0.001);
}

TEST_F(PriceSelection, PriceCodeBox) {
  Model model = Open(kChainCustomer, Line(kPlain, "MN  ", 12.5f));
  ASSERT_EQ(model.PriceCodes().size(), 3u);
  EXPECT_EQ(model.PriceCodes()[0].Text, "P1   - Price code P1");
  EXPECT_EQ(model.PriceCodes()[1].Text, "P2   - Price code P2");
  EXPECT_EQ(model.SelectedPriceCode(), 1);  // the customer's

  // Losing the focus on a text picks the first entry it begins, case
  // ignored, and prices by it.
  model.PriceCodeFocusLost("p1");
  EXPECT_EQ(model.SelectedPriceCode(), 0);
  EXPECT_EQ(model.PriceType(), kPriceMatrix);
  EXPECT_EQ(model.CheckedId(), Model::kIdMatrix);
  EXPECT_NEAR(model.SelectedPrice(), 11.50, 0.001);
  model.PriceCodeFocusLost("nothing like it");
  EXPECT_EQ(model.SelectedPriceCode(), 0);

  // Picking an entry switches to the matrix.
  ASSERT_TRUE(model.ClickMethod(Model::kIdManual));
  model.PriceCodeSelected(1);
  EXPECT_EQ(model.PriceType(), kPriceMatrix);
  EXPECT_NEAR(model.SelectedPrice(), 13.33, 0.001);

  // A code naming no level of the record has no matrix price: OK stays.
  model.PriceCodeSelected(2);
  EXPECT_NEAR(model.SelectedPrice(), 0.0, 0.001);
  EXPECT_EQ(model.Ok(nullptr), Model::OkResult::NoMatrixPrice);
}

TEST_F(PriceSelection, MatrixLevelMarginAbove100HasNoPrice) {
  Model model = Open(kChainCustomer, Line(kMatrix100, "P1  "));
  EXPECT_NEAR(model.SelectedPrice(), 0.0, 0.001);  // level 2: margin 120
  msgbox::Script script;
  EXPECT_EQ(model.Ok(nullptr), Model::OkResult::NoMatrixPrice);
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(PriceSelection, MatrixWithoutPriceCodesWarnsOnOk) {
  RemoveTable("PRICECD.DB");
  Model model = Open(kChainCustomer, Line(kPlain));
  EXPECT_TRUE(model.PriceCodes().empty());
  EXPECT_EQ(model.PriceType(), kPriceMatrix);
  EXPECT_EQ(model.PriceText(), "     0.00");
  msgbox::Script script;
  EXPECT_EQ(model.Ok(nullptr), Model::OkResult::NoPriceCode);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Select a Price Code for Matrix Pricing");
  EXPECT_EQ(script.Shown()[0].caption, "Warning");
  EXPECT_EQ(script.Shown()[0].icon, msgbox::Icon::Warning);
}

TEST_F(PriceSelection, TypingAPrice) {
  Model model = Open(kChainCustomer, Line(kPlain));
  ASSERT_EQ(model.PriceType(), kPriceMatrix);

  // A letter becomes a blank and ends the number there.
  model.PriceTextChanged("12a.5");
  EXPECT_EQ(model.PriceText(), "12 .5");
  EXPECT_EQ(model.PriceType(), kPriceManual);
  EXPECT_EQ(model.CheckedId(), Model::kIdManual);
  msgbox::Script script;
  ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
  EXPECT_NEAR(model.SelectedPrice(), 12.00, 0.001);
  EXPECT_EQ(model.MethodCode(), "MN  ");

  // Nothing a user can type breaks the reading.
  for (const char* text : {"", "abc", "-5", "1e5", "..", "99999999999", "\x80\xff", " 7.25 x"}) {
    SCOPED_TRACE(text);
    model.PriceTextChanged(text);
    EXPECT_EQ(model.PriceText().GetLength(), CString(text).GetLength());
  }
  model.PriceTextChanged(" 7.25 x");
  model.RefreshPrice();
  EXPECT_EQ(model.PriceText(), "     7.25");

  // A typed price keeps the contract and the one time deal.
  Model contract = Open(kChainCustomer, Line(kContractChain, "PC^ "));
  contract.PriceTextChanged("11.00");
  EXPECT_EQ(contract.PriceType(), kPriceContract);
  Model deal = Open(kChainCustomer, Line(kPlain, "1X  ", 12.5f));
  deal.PriceTextChanged("11.00");
  EXPECT_EQ(deal.PriceType(), kPriceOneTimeDeal);
  ASSERT_EQ(deal.Ok(nullptr), Model::OkResult::Accepted);
  EXPECT_NEAR(deal.SelectedPrice(), 11.00, 0.001);
  EXPECT_EQ(deal.MethodCode(), "1X  ");
}

TEST_F(PriceSelection, TypingAMargin) {
  PriceDlgLine line = Line(kPlain);
  line.SalesCost = 8.00f;
  Model model = Open(kChainCustomer, line);
  EXPECT_FALSE(model.MarginTextChanged("20"));  // not shown: a beep
  EXPECT_EQ(model.MarginText(), "");

  model.ToggleMargin();
  ASSERT_TRUE(model.MarginShown());
  EXPECT_EQ(model.MarginText(), "25.02");  // 8.00 under the matrix price 10.67
  ASSERT_TRUE(model.MarginTextChanged("20"));
  EXPECT_EQ(model.PriceText(), "    10.00");
  EXPECT_EQ(model.PriceType(), kPriceManual);
  ASSERT_TRUE(model.MarginTextChanged("150"));
  EXPECT_EQ(model.MarginText(), "99.99");
  EXPECT_EQ(model.PriceText(), " 79982.91");
  ASSERT_TRUE(model.MarginTextChanged("2x0"));
  EXPECT_EQ(model.MarginText(), "2 0");
  EXPECT_EQ(model.PriceText(), "     8.16");

  // A typed price shows its margin.
  model.PriceTextChanged("16");
  EXPECT_EQ(model.MarginText(), "50.00");
  model.PriceTextChanged("0");
  EXPECT_EQ(model.MarginText(), "0.00");
  model.ToggleMargin();
  EXPECT_EQ(model.MarginText(), "");
}

TEST_F(PriceSelection, CostTextByCostLevel) {
  // Deal costs stand in for the costs when the customer has them.
  struct Case {
    int level;
    const char* item;
    const char* text;
  };
  const Case cases[] = {
      {0, kDevCost, ""},          {1, kDevCost, "700"}, {2, kDevCost, "700\n600"}, {3, kDevCost, "700\n600"},
      {3, kPlain, "1000\n900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PriceApp().Params().CostLevel = c.level;
    Model model = Open(kChainCustomer, Line(c.item));
    EXPECT_EQ(model.CostText(), c.text);
    EXPECT_FALSE(model.SalesCostVisible());
  }
}

TEST_F(PriceSelection, SpecialOrderItemEditsItsSalesCost) {
  PriceApp().Params().CostLevel = 2;
  Model model = Open(kChainCustomer, Line(kSpecialOrder));
  ASSERT_TRUE(model.SalesCostVisible());
  EXPECT_EQ(model.SalesCostText(), "4.25");  // the deal sales cost
  // The matrix follows the sales cost in use.
  EXPECT_NEAR(model.SelectedPrice(), 5.67, 0.001);  // 4.25 / 0.75
  ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
  EXPECT_FLOAT_EQ(static_cast<float>(model.SalesCost()), 4.25f);

  model.SalesCostChanged("6");
  EXPECT_NEAR(model.SelectedPrice(), 8.00, 0.001);
  EXPECT_EQ(model.SalesCostText(), "6");
  model.SalesCostFocusLost("6");
  EXPECT_EQ(model.SalesCostText(), "6.00");

  // Without a cost level the field stays hidden.
  PriceApp().Params().CostLevel = 0;
  EXPECT_FALSE(Open(kChainCustomer, Line(kSpecialOrder)).SalesCostVisible());
}

TEST_F(PriceSelection, OkAsksThePriceCheck) {
  // Below the sales cost, at cost level 3: kept only when the user is sure.
  Model model = Open(kChainCustomer, Line(kPlain, "MN  ", 9.00f));
  {
    msgbox::Script script({msgbox::IdNo});
    EXPECT_EQ(model.Ok(nullptr), Model::OkResult::Refused);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Price is lower than sales minimum of 10.00\nAre you sure?");
    EXPECT_EQ(model.PriceType(), kPriceManual);
  }
  {
    msgbox::Script script({msgbox::IdYes});
    ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
    EXPECT_NEAR(model.SelectedPrice(), 9.00, 0.001);
  }

  // At cost level 1 the minimum is offered and taken.
  PriceApp().Params().CostLevel = 1;
  model = Open(kChainCustomer, Line(kPlain, "MN  ", 9.00f));
  {
    msgbox::Script script({msgbox::IdYes});
    ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Price is lower than minimum of 10.00\nDo you want to use minimum?");
    EXPECT_NEAR(model.SelectedPrice(), 10.00, 0.001);
    EXPECT_EQ(model.MethodCode(), "MN  ");
  }

  // A margin above the maximum, for any method.
  model = Open(kChainCustomer, Line(kPlain));
  model.PriceTextChanged("30");
  {
    msgbox::Script script({msgbox::IdNo});
    EXPECT_EQ(model.Ok(nullptr), Model::OkResult::Refused);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text.Left(21), "Margin is higher than");
  }
}

TEST_F(PriceSelection, CalculatorResultIsAManualPrice) {
  Model model = Open(kChainCustomer, Line(kPlain));
  EXPECT_NEAR(model.CalculatorStart(), 13.33, 0.001);
  model.CalculatorResult(14.004);
  EXPECT_EQ(model.PriceType(), kPriceManual);
  EXPECT_EQ(model.PriceText(), "    14.00");
  ASSERT_EQ(model.Ok(nullptr), Model::OkResult::Accepted);
  EXPECT_NEAR(model.SelectedPrice(), 14.00, 0.001);
  EXPECT_EQ(model.MethodCode(), "MN  ");
}

TEST_F(PriceSelection, NoItemUnitLeavesOnlyTypedPrices) {
  Model model = Open(kChainCustomer, Line(kNoUnit, "P2  "));
  EXPECT_FALSE(model.Button(Model::kIdQuote)->Enabled);
  EXPECT_FALSE(model.Button(Model::kIdCostPlus)->Enabled);
  EXPECT_FALSE(model.Button(Model::kIdMarket)->Enabled);
  EXPECT_NEAR(model.SelectedPrice(), 13.33, 0.001);  // the matrix takes the line's costs
}

}  // namespace
