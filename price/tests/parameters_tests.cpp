// The pricing parameters: CONTROL.DB keys, their defaults, the cost level
// and what a reload keeps.
#include <QDir>
#include <functional>

#include "price.h"
#include "pricefixture.h"

namespace {

using PriceParameters = PriceTest;

// Writes keys to CONTROL.DB, reloads and checks what the pricing parameters then say. A missing
// table and a table without keys are different cases: the first gives the default step sequence
// and leaves some values as they were, the second switches the steps off. Because of those
// leftovers the tests that loop over cases start each one from a new empty table. The later tests
// switch profiles to see which values, which role and which working folder follow. Steps are
// compared as one list of nine numbers, so a mismatch shows the whole sequence.
void ExpectSteps(const PriceSteps& s, std::initializer_list<int> v) {
  // purchase, price contract, cost plus, market, special, last margin, matrix, custom, count
  const std::vector<int> want(v);
  // Has to keep the order of the numbers the callers pass, or one step would be compared with
  // another's position.
  const std::vector<int> got = {s.PurchaseContract, s.PriceContract, s.CostPlus, s.Market, s.Special,
                                s.LastMargin, s.Matrix, s.Custom, s.Count};
  EXPECT_EQ(got, want);
}

}  // namespace

TEST_F(PriceParameters, WithoutControlDbTheDefaultSequenceAndTheRoleLevel) {
  SetRole(1, "SALESMNGR");
  Reload();
  const PricingParameters& p = Params();
  EXPECT_EQ(CostLevel(), 2);
  EXPECT_EQ(MarginBaseCost(), 'S');
  // The first eight numbers are positions in the sequence, with -1 for a step that is off, here
  // the custom one. The last is the count.
  ExpectSteps(p.Steps, {1, 2, 3, 4, 5, 6, 7, -1, 7});
  EXPECT_TRUE(p.CheckOfficeMargin && p.CheckSalesMargin && p.CheckHighMargin);
  EXPECT_EQ(p.MinOfficeMargin, 0.0);
  EXPECT_EQ(p.MinSalesMargin, 0.0);
  EXPECT_EQ(p.MaxSalesMargin, 50.0);
  // With || under EXPECT_FALSE each of the flags has to be off, just as && under EXPECT_TRUE needs
  // each one on.
  EXPECT_FALSE(p.AllowNoCharge || p.EnableLastPriceCode || p.MatrixPlus || p.AddFreightToInvoiceCost);
  EXPECT_TRUE(p.CustomProgram.IsEmpty());
  // Unchanged from the freshly loaded library.
  EXPECT_FALSE(SubtractAllowance());
  EXPECT_FALSE(DisplayDealCost());
  EXPECT_FALSE(EnableQuote() || EditQuote() || AllowContractEdit() || UseTaxClass() || NoSpecialOrderItems());
  // The context follows the system sequence before any customer.
  ExpectSteps(PriceContext().Steps, {1, 2, 3, 4, 5, 6, 7, -1, 7});
}

TEST_F(PriceParameters, AnEmptyControlDbSwitchesEveryMethodOff) {
  EmptyControl();
  Reload();
  const PricingParameters& p = Params();
  // The default sequence 1 to 7 belongs to a missing table only. Once the table exists, a step
  // without a key is off and the count falls to 0.
  ExpectSteps(p.Steps, {-1, -1, -1, -1, -1, -1, -1, -1, 0});
  // This and the deal cost display were false without the table. The table's presence turns them
  // on, though it holds no key for them.
  EXPECT_TRUE(SubtractAllowance());
  EXPECT_TRUE(DisplayDealCost());
  EXPECT_TRUE(p.CheckOfficeMargin && p.CheckSalesMargin && p.CheckHighMargin);
  EXPECT_EQ(p.MaxSalesMargin, 50.0);
  EXPECT_EQ(MarginBaseCost(), 'S');
  EXPECT_FALSE(EnableQuote() || EditQuote() || AllowContractEdit() || UseTaxClass() || NoSpecialOrderItems());
}

// One key (or a few) set in CONTROL.DB and what the parameters then say.
TEST_F(PriceParameters, EachKey) {
  struct Case {
    const char* name;
    // Runs on an empty CONTROL.DB before the reload, the check after it. Checks that read only the
    // free functions leave their argument unnamed.
    std::function<void()> setup;
    std::function<void(const PricingParameters&)> check;
  };
  const std::vector<Case> cases = {
      {"tax class", [] { Flag("AR_CONTROL.TAX_CLASS&", true); }, [](auto&) { EXPECT_TRUE(UseTaxClass()); }},
      {"no-charge", [] { Flag("REM_CONTROL.ALLOW_NOCHARGE", true); }, [](auto& p) { EXPECT_TRUE(p.AllowNoCharge); }},
      {"subtract allowance ignores its key", [] { Flag("REM_CONTROL.SUBTRACT_ALLOWANCE", false); },
       [](auto&) { EXPECT_TRUE(SubtractAllowance()); }},
      {"last price code", [] { Flag("REM_CONTROL.ENABLE_LASTPCODE", true); },
       [](auto& p) { EXPECT_TRUE(p.EnableLastPriceCode); }},
      {"margin checks off",
       [] {
         // A missing key leaves a margin check on, so switching it off takes an explicit false.
         Flag("OE_CONTROL.CHECK_OFF_MARG", false);
         Flag("OE_CONTROL.CHECK_SLS_MARG", false);
         Flag("OE_CONTROL.CHECK_HI_MARG", false);
       },
       [](auto& p) { EXPECT_FALSE(p.CheckOfficeMargin || p.CheckSalesMargin || p.CheckHighMargin); }},
      {"margin limits",
       [] {
         // Without these keys the limits are 0, 0 and 50.
         Real("OE_CONTROL.MIN_OFF_MARG", 12.5);
         Real("OE_CONTROL.MIN_SLS_MARG", 10.0);
         Real("OE_CONTROL.MAX_SLS_MARG", 70.0);
       },
       [](auto& p) {
         EXPECT_EQ(p.MinOfficeMargin, 12.5);
         EXPECT_EQ(p.MinSalesMargin, 10.0);
         EXPECT_EQ(p.MaxSalesMargin, 70.0);
       }},
      {"every step and their number",
       [] {
         // The keys are not written in the order ExpectSteps lists them: cost plus is its third
         // number, after the purchase and price contracts.
         Int("SLS_CONTROL.COST_PLUS_SEQ", 3);
         Int("SLS_CONTROL.PURCH_CON_SEQ", 1);
         Int("SLS_CONTROL.PRICE_CON_SEQ", 2);
         Int("SLS_CONTROL.MARKET_SEQ", 4);
         Int("SLS_CONTROL.SPECIAL_SEQ", 5);
         Int("SLS_CONTROL.LAST_MARGIN_SEQ", 6);
         Int("SLS_CONTROL.MATRIX_SEQ", 7);
         Int("SLS_CONTROL.CUSTOM_SEQ", 8);
         Int("SLS_CONTROL.SEQ", 8);
       },
       [](auto& p) { ExpectSteps(p.Steps, {1, 2, 3, 4, 5, 6, 7, 8, 8}); }},
      {"a missing SEQ counts the highest step",
       [] {
         // The count becomes the highest of 2, 5 and 0, so 5. A step written as 0 stays 0 and does
         // not turn into the -1 of a missing key.
         Int("SLS_CONTROL.COST_PLUS_SEQ", 2);
         Int("SLS_CONTROL.MATRIX_SEQ", 5);
         Int("SLS_CONTROL.SPECIAL_SEQ", 0);
       },
       [](auto& p) { ExpectSteps(p.Steps, {-1, -1, 2, -1, 0, -1, 5, -1, 5}); }},
      {"the old market key counts but stays off",
       [] {
         // The old key does not switch the market step on, yet its 4 still beats the 1 of cost
         // plus when the count is taken.
         Int("SLS_CONTROL.COST_PLUS_SEQ", 1);
         Int("SLS_CONTROL.MARKET", 4);
       },
       [](auto& p) {
         EXPECT_EQ(p.Steps.Market, -1);
         EXPECT_EQ(p.Steps.Count, 4);
       }},
      {"the new market key replaces the old",
       [] {
         // The step comes from the new key, but the old one still takes part in the count: the
         // higher of 4 and 2 is 4.
         Int("SLS_CONTROL.MARKET", 4);
         Int("SLS_CONTROL.MARKET_SEQ", 2);
       },
       [](auto& p) {
         EXPECT_EQ(p.Steps.Market, 2);
         EXPECT_EQ(p.Steps.Count, 4);
       }},
      {"negative steps never raise the count",
       [] {
         // The highest of -2 and -1 would be -1, but the count does not go below 0.
         Int("SLS_CONTROL.COST_PLUS_SEQ", -2);
         Int("SLS_CONTROL.PURCH_CON_SEQ", -1);
       },
       [](auto& p) { EXPECT_EQ(p.Steps.Count, 0); }},
      {"pricing switches",
       [] {
         Flag("SLS_CONTROL.ENABLE_MATRIXPLUS", true);
         Flag("SLS_CONTROL.SUBTRACT_DEAL_LM", true);
         Flag("INV_CONTROL.INV_ADD_FRT", true);
         Flag("OE_CONTROL.NO_SPECIALS&", true);
       },
       [](auto& p) {
         // Keys and fields are named differently: SUBTRACT_DEAL_LM fills
         // LastMarginFromDeviatedCost and INV_ADD_FRT fills AddFreightToInvoiceCost.
         EXPECT_TRUE(p.MatrixPlus && p.LastMarginFromDeviatedCost && p.AddFreightToInvoiceCost);
         EXPECT_TRUE(NoSpecialOrderItems());
       }},
      {"custom program upper case", [] { Text("SLS_CONTROL.CUSTOM_PROG", "zr_bidpri.p"); },
       [](auto& p) { EXPECT_EQ(p.CustomProgram, "ZR_BIDPRI.P"); }},
      {"editable quotes allow contract edits",
       [] {
         Flag("REM_CONTROL.ENABLE_QUOTE", true);
         Flag("CALL_REMOTE.EDIT_QUOTE", true);
         // Has no effect here: once quotes are enabled and editable, contract edits are allowed
         // even with this key false.
         Flag("REM_CONTROL.OVERRIDE_CONTRACT", false);
       },
       [](auto&) { EXPECT_TRUE(EnableQuote() && EditQuote() && AllowContractEdit()); }},
      {"quotes not editable: the override key decides",
       [] {
         Flag("REM_CONTROL.ENABLE_QUOTE", true);
         Flag("CALL_REMOTE.EDIT_QUOTE", false);
         Flag("REM_CONTROL.OVERRIDE_CONTRACT", true);
       },
       [](auto&) {
         EXPECT_TRUE(EnableQuote());
         EXPECT_FALSE(EditQuote());
         EXPECT_TRUE(AllowContractEdit());
       }},
      {"quotes off: the edit key is not read",
       [] {
         Flag("REM_CONTROL.ENABLE_QUOTE", false);
         Flag("CALL_REMOTE.EDIT_QUOTE", true);
       },
       [](auto&) { EXPECT_FALSE(EnableQuote() || EditQuote() || AllowContractEdit()); }},
      {"no quote key: the override key decides",
       [] { Flag("REM_CONTROL.OVERRIDE_CONTRACT", true); },
       [](auto&) {
         EXPECT_FALSE(EnableQuote() || EditQuote());
         EXPECT_TRUE(AllowContractEdit());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the old table goes first so no key of the previous case survives, the
    // setup needs the new table to write to, and the parameters show the keys only after the
    // reload.
    RemoveTable("CONTROL.DB");
    EmptyControl();
    c.setup();
    Reload();
    c.check(Params());
  }
}

// The cost level: the role of the profile, replaced by CALL_REMOTE.COST_LEVEL
// when that key exists; the margin base is limited by the level.
TEST_F(PriceParameters, CostLevelAndMarginBase) {
  struct Case {
    const char* role;        // nullptr: no value
    const char* costLevel;   // nullptr: no key
    const char* marginBase;  // nullptr: no key
    // SUPERSALES gives 3, SALESMNGR 2, SALESREP 1 and any other role here 0. The key's words
    // invoice, office and sales give 3, 2 and 1 in either case, and it can lower the level too:
    // SUPERSALES with X ends at 0.
    int level;
    char base;
  };
  const Case cases[] = {
      {"SUPERSALES", nullptr, nullptr, 3, 'S'},
      {"SALESMNGR", nullptr, nullptr, 2, 'S'},
      {"SALESREP", nullptr, nullptr, 1, 'S'},
      {"salesrep", nullptr, nullptr, 0, 'S'},  // the role is compared exactly
      {"", nullptr, nullptr, 0, 'S'},
      {nullptr, nullptr, nullptr, 0, 'S'},
      {"SUPERSALES", "Office", "I", 2, 'O'},
      {"SALESREP", "INVOICE", "I", 3, 'I'},
      {"SUPERSALES", "invoice", "o", 3, 'O'},
      {"SUPERSALES", "SALES", "I", 1, 'S'},  // level 1 never reads the margin base
      {"SUPERSALES", "X", nullptr, 0, 'S'},
      {"SUPERSALES", "", nullptr, 0, 'S'},
      {"SUPERSALES", nullptr, "S", 3, 'S'},
      {"SUPERSALES", nullptr, "Z", 3, 'S'},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so absent values get a placeholder.
    SCOPED_TRACE(std::string(c.role ? c.role : "(none)") + " / " + (c.costLevel ? c.costLevel : "(none)"));
    // The profile outlives the loop pass, so without this a case with no role would keep the role
    // of the case before.
    settings::DeleteProfileValue(Section(1) + "Generic", "Status");
    if (c.role) SetRole(1, c.role);
    RemoveTable("CONTROL.DB");
    EmptyControl();
    // An empty text still writes the key, which gives level 0. Only nullptr leaves the key out and
    // lets the role decide.
    if (c.costLevel) Text("CALL_REMOTE.COST_LEVEL", c.costLevel);
    if (c.marginBase) Text("SLS_CONTROL.PRICE_MARGIN_BASE", c.marginBase);
    Reload();
    EXPECT_EQ(CostLevel(), c.level);
    EXPECT_EQ(MarginBaseCost(), c.base);
  }
}

// The system parameters editor writes the role directly under the
// application: that one counts for every profile. Without it a profile's own
// role still does, so profiles set up that way keep their level; without
// both the level is 0.
TEST_F(PriceParameters, TheRoleUnderTheApplicationWinsOverTheProfiles) {
  // Two different roles, so the level tells which profile's role was read: 1 for the first, 3 for
  // the second.
  SetRole(1, "SALESREP");
  SetRole(2, "SUPERSALES");
  Reload();
  EXPECT_EQ(CostLevel(), 1);
  SwitchProfile(2);
  EXPECT_EQ(CostLevel(), 3);

  CString manager = "SALESMNGR";
  // The role is stored scrambled. The call changes the string in place, so it has to come before
  // the write.
  ScrambleText(manager);
  settings::WriteProfileString("Generic", "Status", manager);
  PriceApp().LoadSystemParameters();
  EXPECT_EQ(CostLevel(), 2);
  SwitchProfile(1);
  // Profile 1's own role would give 1 and profile 2's gave 3, yet both now answer 2.
  EXPECT_EQ(CostLevel(), 2);

  settings::DeleteProfileValue("Generic", "Status");
  // Removing the application's role alone would bring back level 1 from this profile's SALESREP,
  // so both have to go to reach 0.
  settings::DeleteProfileValue(Section(1) + "Generic", "Status");
  PriceApp().LoadSystemParameters();
  EXPECT_EQ(CostLevel(), 0);
}

// What a missing CONTROL.DB leaves unchanged stays so within one profile,
// but another profile never inherits it.
TEST_F(PriceParameters, UnchangedValuesStayWithinTheirProfile) {
  SetRole(1, "SUPERSALES");
  EmptyControl();
  Flag("AR_CONTROL.TAX_CLASS&", true);
  Flag("REM_CONTROL.ENABLE_QUOTE", true);
  Flag("CALL_REMOTE.EDIT_QUOTE", true);
  Flag("OE_CONTROL.NO_SPECIALS&", true);
  Flag("SLS_CONTROL.SUBTRACT_DEAL_LM", true);
  Text("SLS_CONTROL.PRICE_MARGIN_BASE", "I");
  Reload();
  // Asserted, because the checks below prove nothing about keeping values unless they were on to
  // begin with.
  ASSERT_TRUE(UseTaxClass() && EditQuote() && AllowContractEdit());
  ASSERT_EQ(MarginBaseCost(), 'I');

  // Within the profile: CONTROL.DB gone, the values stay.
  RemoveTable("CONTROL.DB");
  Reload();
  EXPECT_TRUE(UseTaxClass() && EnableQuote() && EditQuote() && AllowContractEdit() && NoSpecialOrderItems());
  // The first two have no key in this test. They came on with the table and stay on after it is
  // gone.
  EXPECT_TRUE(SubtractAllowance() && DisplayDealCost() && Params().LastMarginFromDeviatedCost);
  EXPECT_EQ(MarginBaseCost(), 'I');

  // Another profile without CONTROL.DB starts from the initial values.
  SwitchProfile(2);
  EXPECT_EQ(QDir::currentPath(), Folder(2));
  EXPECT_FALSE(UseTaxClass() || EnableQuote() || EditQuote() || AllowContractEdit() || NoSpecialOrderItems());
  EXPECT_FALSE(SubtractAllowance() || DisplayDealCost() || Params().LastMarginFromDeviatedCost);
  EXPECT_EQ(MarginBaseCost(), 'S');
  // The role was written for profile 1 only, so this profile has none.
  EXPECT_EQ(CostLevel(), 0);
}

TEST_F(PriceParameters, TwoReloadsOfOneProfileSetTheFolderOnce) {
  Reload();
  ASSERT_EQ(QDir::currentPath(), Folder(1));
  const QString elsewhere = m_dir.path();
  // Moving away makes a second folder change visible: if the reload set the folder again, the path
  // would be back at Folder(1).
  QDir::setCurrent(elsewhere);
  ReloadSystemParameters();
  EXPECT_EQ(QDir::currentPath(), elsewhere);
  // A changed profile is followed.
  settings::WriteProfileInt(Section(3), "Enabled", 1);
  settings::WriteProfileString(Section(3) + "Directories", "DatabaseDir", CString::FromQString(Folder(3)));
  ASSERT_EQ(ChangeProfileLocation(Section(3)), 0);
  // Moved away again after the profile change, so that Folder(3) below can only come from the
  // reload.
  QDir::setCurrent(elsewhere);
  ReloadSystemParameters();
  EXPECT_EQ(QDir::currentPath(), Folder(3));
  EXPECT_EQ(PriceApp().ProfileLocationMember(), Section(3));
}
