// Round with ROUND.DB and ValidatePrice with scripted answers.
#include <stdexcept>

#include "itemunit.h"
#include "msgbox.h"
#include "price.h"
#include "pricefixture.h"
#include "pricetables.h"

namespace {

class PriceRounding : public PriceTest {
 protected:
  void SetUp() override {
    PriceTest::SetUp();
    CRoundDB db;
    ASSERT_EQ(db.CreateTable("ROUND.DB"), 0);
    // Increments are in cents and the flag chooses between rounding up and rounding to the nearest
    // step. A goes up to 5 cents, B to the nearest 5, D up to 10, E to the nearest 25. C has
    // increment 0, which leaves plain cents.
    Add(db, 'A', 5, true);
    Add(db, 'B', 5, false);
    Add(db, 'C', 0, true);
    Add(db, 'D', 10, true);
    Add(db, 'E', 25, false);
  }
  static void Add(CRoundDB& db, char code, int increment, bool up) {
    CRound r;
    r.Code = code;
    r.Description = "Rule";
    r.Increment = increment;
    r.RoundUp = up;
    ASSERT_EQ(db.InsertRecord(r), 0);
  }
  // Round changes the local copy of the value, which is then returned. EXPECT is used because
  // ASSERT cannot be used in a function that returns a value.
  static double Rounded(char code, double value) {
    CItemUnit unit;
    unit.RoundingCode = code;
    EXPECT_EQ(::Round(&unit, &value), 0);
    return value;
  }
};

class PriceValidation : public PriceTest {
 protected:
  void SetUp() override {
    PriceTest::SetUp();
    Reload();  // no CONTROL.DB: checks on, maximum sales margin 50
  }
  // ValidatePrice of type 0 without item limits.
  static bool Check(float& price, float sales, float office, float invoice, int type = 0, char special = 0,
                    float itemMargin = 0.0f, float itemMinimum = 0.0f) {
    // No item is passed, so the limits come from the arguments and the system parameters alone.
    return ValidatePrice(nullptr, &price, sales, office, invoice, type, special, itemMargin, itemMinimum);
  }
  // Checks caption, buttons and icon of each box on the way, so the tests need to compare only the
  // texts.
  static std::vector<std::string> Texts(const msgbox::Script& script) {
    std::vector<std::string> out;
    for (const msgbox::Request& r : script.Shown()) {
      EXPECT_EQ(r.caption, "Warning");
      EXPECT_EQ(r.buttons, msgbox::Buttons::YesNo);
      EXPECT_EQ(r.icon, msgbox::Icon::Question);
      out.push_back(r.text.str());
    }
    return out;
  }
  static std::string UseMinimum(const char* amount) {
    return std::string("Price is lower than minimum of ") + amount + "\nDo you want to use minimum?";
  }
};

}  // namespace

TEST_F(PriceRounding, IncrementsOfRoundDb) {
  struct Case {
    char code;
    double in, out;
  };
  // E turns between 12.37 and 12.38, on either side of the midpoint 12.375. The tiny excess of
  // 12.35000001 does not push A up to 12.40. A blank code and the unknown Z both round to the
  // nearest cent, and so does C in spite of its round-up flag.
  const Case cases[] = {
      {'A', 12.341, 12.35},  {'A', 12.96, 13.00},   {'A', 12.35, 12.35},   {'A', 12.35000001, 12.35},
      {'A', 12.00, 12.00},   {'B', 12.32, 12.30},   {'B', 12.33, 12.35},   {'B', 12.375, 12.40},
      {'D', 12.01, 12.10},   {'D', 12.91, 13.00},   {'E', 12.37, 12.25},   {'E', 12.38, 12.50},
      {' ', 12.345, 12.35},  {' ', 12.344, 12.34},  {'Z', 12.341, 12.34},  {'C', 12.341, 12.34},
      // Large prices keep their cents: no 32-bit count of hundred-thousandths.
      {'A', 30000.121, 30000.15}, {'B', 21474.84, 21474.85}, {'A', 123456789.01, 123456789.05},
      {' ', 98765432.104, 98765432.10}, {' ', 5.0e12, 5.0e12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.code << "' " << c.in);
    // The tolerance grows with the price because doubles get coarser: 1e-9 for prices up to 1,
    // about 0.00003 at 30000.15.
    EXPECT_NEAR(Rounded(c.code, c.in), c.out, 1e-9 * std::max(1.0, c.out));
  }
}

TEST_F(PriceRounding, FailsWithoutItsArguments) {
  double value = 1.0;
  CItemUnit unit;
  EXPECT_EQ(::Round(nullptr, &value), -1);
  EXPECT_EQ(::Round(&unit, nullptr), -1);
}

TEST_F(PriceValidation, HighMarginQuestion) {
  {
    msgbox::Script script({msgbox::IdNo});
    float price = 10.0f;
    // The margin is (10 - 4) / 10 = 60 percent, above the limit of 50, so the question comes and
    // No refuses the price.
    EXPECT_FALSE(Check(price, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Texts(script), std::vector<std::string>{"Margin is higher than 50.000000\nAre you sure?"});
  }
  {
    msgbox::Script script({msgbox::IdYes});
    float price = 10.0f;
    EXPECT_TRUE(Check(price, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(script.Shown().size(), 1u);
  }
  {
    // A script without answers, as no box is expected.
    msgbox::Script script;
    float price = 10.0f;
    EXPECT_TRUE(Check(price, 4.0f, 0.0f, 0.0f, kPriceLastMargin));  // never for last margin
    EXPECT_TRUE(script.Shown().empty());
  }
  {
    PriceApp().Params().CheckHighMargin = false;
    msgbox::Script script;
    float price = 10.0f;
    EXPECT_TRUE(Check(price, 4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(script.Shown().empty());
  }
}

TEST_F(PriceValidation, CostMinimumOfControlDb) {
  EmptyControl();
  Text("CALL_REMOTE.MIN_COST", "Office");
  Real("CALL_REMOTE.MIN_MARGIN%", 20.0);
  Reload();
  {
    msgbox::Script script({msgbox::IdYes});
    float price = 9.0f;
    // The office cost 8.00 with a margin of 20 percent needs 8.00 / 0.8 = 10.00. Yes raises the
    // price to that minimum; in the next block No refuses and leaves 9.00 untouched.
    EXPECT_TRUE(Check(price, 7.0f, 8.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, 10.0f);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum("10.00")});
  }
  {
    msgbox::Script script({msgbox::IdNo});
    float price = 9.0f;
    EXPECT_FALSE(Check(price, 7.0f, 8.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, 9.0f);
  }
  {
    // Other price types are only checked for a high margin.
    msgbox::Script script;
    float price = 9.0f;
    EXPECT_TRUE(Check(price, 7.0f, 8.0f, 6.0f, kPriceSpecial));
    EXPECT_TRUE(script.Shown().empty());
  }
}

TEST_F(PriceValidation, CostMinimumByLetterAndItsMarginFallback) {
  struct Case {
    const char* rule;
    // Without the key the margin is the real value of the MIN_COST record itself: 8.00 / (1 - 0.5)
    // = 16.00.
    bool marginKey;  // CALL_REMOTE.MIN_MARGIN% 20, else the MIN_COST record's 50
    const char* minimum;
    float price;
  };
  const Case cases[] = {
      {"INVOICE", true, "7.50", 7.5f},  // invoice 6.00 / 0.8
      {"SALES", true, "8.75", 8.75f},   // sales 7.00 / 0.8
      {"X", true, "8.75", 8.75f},       // any other letter: the sales cost
      {"OFFICE", false, "16.00", 16.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The table is built anew for each row. Otherwise the margin key of an earlier row would still
    // be there for the OFFICE row, which depends on its absence.
    RemoveTable("CONTROL.DB");
    EmptyControl();
    testdata::PutControl("CALL_REMOTE.MIN_COST", 'C', false, 0, 50.0, c.rule);
    if (c.marginKey) Real("CALL_REMOTE.MIN_MARGIN%", 20.0);
    Reload();
    // Set after Reload, which sets the parameters up again. Only one answer is scripted, so the
    // minimum must be the only question.
    PriceApp().Params().CheckHighMargin = false;
    msgbox::Script script({msgbox::IdYes});
    float price = 5.0f;
    EXPECT_TRUE(Check(price, 7.0f, 8.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, c.price);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum(c.minimum)});
  }
}

TEST_F(PriceValidation, NoCostMinimumLeavesItemMinimumAndSalesCost) {
  EmptyControl();
  Text("CALL_REMOTE.MIN_COST", "N");
  Real("OE_CONTROL.MIN_SLS_MARG", 30.0);  // not used: no margin minimums
  Reload();
  {
    msgbox::Script script({msgbox::IdYes});
    float price = 9.0f;
    // The price is above the sales cost of 8.50 but below the item minimum of 9.50, which is
    // offered. A sales margin of 30 percent would have asked for about 12.14 instead.
    EXPECT_TRUE(Check(price, 8.5f, 8.0f, 8.0f, 0, 0, 0.0f, 9.5f));
    EXPECT_FLOAT_EQ(price, 9.5f);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum("9.50")});
  }
  {
    msgbox::Script script({msgbox::IdNo});
    float price = 9.0f;
    // Below the sales cost there is only a warning and no replacement price, so the choice is to
    // keep the price or refuse it.
    EXPECT_FALSE(Check(price, 9.2f, 8.0f, 8.0f));
    EXPECT_EQ(Texts(script), std::vector<std::string>{"Price < Sls Cost\nAre you sure?"});
  }
  {
    msgbox::Script script;
    float price = 9.0f;
    EXPECT_TRUE(Check(price, 8.5f, 8.0f, 8.0f));
    EXPECT_TRUE(script.Shown().empty());
  }
}

// Without a cost rule: the sales and office minimums of the margins, asked
// by cost level.
TEST_F(PriceValidation, MarginMinimumsByCostLevel) {
  // With sales cost 8.00 the sales minimum is 8.00 / 0.8 = 10.00 throughout, just above the price
  // of 9.50. The blocks vary the office cost and the cost level.
  EmptyControl();
  Real("OE_CONTROL.MIN_SLS_MARG", 20.0);
  Real("OE_CONTROL.MIN_OFF_MARG", 10.0);
  Real("OE_CONTROL.MAX_SLS_MARG", 90.0);
  Reload();
  {
    // Office minimum 7.78 below the price: the sales minimum is only a warning.
    PriceApp().Params().CostLevel = 2;
    msgbox::Script script({msgbox::IdYes});
    float price = 9.5f;
    // The office minimum is 7.00 / 0.9 = 7.78. Yes accepts the price as it is, since this question
    // offers no other.
    EXPECT_TRUE(Check(price, 8.0f, 7.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, 9.5f);
    EXPECT_EQ(Texts(script),
              std::vector<std::string>{"Price is lower than sales minimum of 10.00\nAre you sure?"});
  }
  {
    // Office minimum 10.00 above the price: it is offered.
    PriceApp().Params().CostLevel = 3;
    msgbox::Script script({msgbox::IdYes});
    float price = 9.5f;
    // An office cost of 9.00 gives 9.00 / 0.9 = 10.00, so the price is below the office minimum
    // too.
    EXPECT_TRUE(Check(price, 8.0f, 9.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, 10.0f);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum("10.00")});
  }
  {
    // Level 1: the larger minimum is offered.
    PriceApp().Params().CostLevel = 1;
    msgbox::Script script({msgbox::IdYes});
    float price = 9.5f;
    EXPECT_TRUE(Check(price, 8.0f, 7.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, 10.0f);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum("10.00")});
  }
  {
    PriceApp().Params().CostLevel = 1;
    msgbox::Script script({msgbox::IdNo});
    float price = 9.5f;
    EXPECT_FALSE(Check(price, 8.0f, 7.0f, 6.0f));
    EXPECT_FLOAT_EQ(price, 9.5f);
  }
  {
    // The item's minimum margin replaces the system's sales minimum.
    msgbox::Script script({msgbox::IdYes});
    float price = 9.5f;
    // The item's 50 percent gives 8.00 / 0.5 = 16.00. The cost level is still 1 from the block
    // before, as the parameters last for the whole test.
    EXPECT_TRUE(Check(price, 8.0f, 7.0f, 6.0f, 0, 0, 50.0f));
    EXPECT_FLOAT_EQ(price, 16.0f);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum("16.00")});
  }
}

TEST_F(PriceValidation, OfficeMinimumAboveThePrice) {
  EmptyControl();
  Real("OE_CONTROL.MIN_OFF_MARG", 25.0);
  Reload();
  {
    // Sales minimum = the sales cost; office minimum 8.00 / 0.75.
    msgbox::Script script({msgbox::IdYes});
    float price = 10.0f;
    EXPECT_TRUE(Check(price, 6.0f, 8.0f, 5.0f));
    // 8.00 / 0.75 is 10.666..., and the price taken over is rounded to cents just like the amount
    // in the question.
    EXPECT_FLOAT_EQ(price, 10.67f);
    EXPECT_EQ(Texts(script), std::vector<std::string>{UseMinimum("10.67")});
  }
  {
    // A special-order item: the office minimum comes from the sales cost.
    msgbox::Script script({msgbox::IdYes});
    float price = 10.0f;
    // Flag 1 uses the sales cost: 7.80 / 0.75 = 10.40. The office cost of 1.00 would give 1.33 and
    // raise no question.
    EXPECT_TRUE(Check(price, 7.8f, 1.0f, 5.0f, 0, 1));
    EXPECT_FLOAT_EQ(price, 10.4f);
  }
  {
    // Any other flag value: no office minimum.
    msgbox::Script script;
    float price = 10.0f;
    // An office cost of 9.00 would need 12.00, well above the price, so the missing question shows
    // that this minimum is not applied.
    EXPECT_TRUE(Check(price, 7.8f, 9.0f, 5.0f, kPriceOneTimeDeal, 2));
    EXPECT_TRUE(script.Shown().empty());
  }
}

TEST_F(PriceValidation, AFailureInsideIsARefusal) {
  // The 60 percent margin leads to a question, and the handler throws instead of answering.
  // ValidatePrice has to turn that into false and not let the exception out.
  msgbox::SetHandler([](const msgbox::Request&) -> int { throw std::runtime_error("no answer"); });
  float price = 10.0f;
  EXPECT_FALSE(Check(price, 4.0f, 0.0f, 0.0f));
  // Takes the throwing handler out again, so that it does not stay in place for later tests.
  msgbox::SetHandler(nullptr);
  EXPECT_FALSE(ValidatePrice(nullptr, nullptr, 1.0f, 1.0f, 1.0f, 0, 0, 0.0f, 0.0f));
}
