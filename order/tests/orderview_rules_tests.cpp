// The order view's rules without a window: the field texts and colours, the
// line editor's decisions, type-ahead, the price-level menu and the price tip.
#include <gtest/gtest.h>

#include "orderlinemodel.h"
#include "orderviewrules.h"

// Designated initializers name only the context values a case sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace orderview;

namespace {

// Builds the line most cases start from: salesman's cost 8.00, office cost 7.00, invoice cost
// 6.00. Expected margins and cost texts further down are worked out from these figures, so
// changing one here moves results in several tests. The codes passed in are padded with blanks to
// four characters, and the expected texts and comparisons rely on that padding.
CLineItem PricedLine(float price, const char* code) {
  CLineItem line;
  line.m_itemKey = "ITEM00000001CS ";
  line.m_description = "CHEDDAR CHEESE";
  line.m_price = price;
  line.m_priceCode = code;
  // A negative rules price means the line has none, so its price is not marked for differing from
  // one. A case that needs the comparison sets its own value.
  line.m_rulesPrice = -1.0f;
  line.m_salesmanCost = 8.0f;
  line.m_officeCost = 7.0f;
  line.m_invoiceCost = 6.0f;
  return line;
}

}  // namespace

// The colour rules in their order of precedence, and the half-cent boundary
// counted in hundredths of a cent so that 0.005 is always red.
TEST(FieldTexts, TextsAndColoursFollowTheLine) {
  // One row is a field number, the line and context it is drawn from, and the text and colour
  // expected. The lines are held by value, so a row can use a prepared line or build one in place.
  struct Case {
    const char* name;
    int field;
    CLineItem line;
    FieldContext context;
    const char* text;
    Colour colour;
  };
  // This line meets several conditions at once: its price equals the special price and is far from
  // the rules price of 5.00. Blue has to win over both green and red.
  auto quote = PricedLine(9.0f, "QU  ");
  quote.m_specialPrice = 9.0f;
  quote.m_rulesPrice = 5.0f;
  // The price is 0.50 away from the rules price, which alone would be red; matching the special
  // price makes it green instead.
  auto special = PricedLine(4.5f, "SP  ");
  special.m_specialPrice = 4.5f;
  special.m_rulesPrice = 5.0f;
  // Price and rules price are equal here, so the red can come from the code MN alone.
  auto manual = PricedLine(5.0f, "MN  ");
  manual.m_rulesPrice = 5.0f;
  // As a float, 1.005 is stored as about 1.004999995, so a plain comparison with 0.005 would miss
  // it. Rounded to hundredths of a cent the difference is 50 and red; for 1.0049 below it is 49
  // and stays plain.
  auto off005 = PricedLine(1.005f, "P1  ");
  off005.m_rulesPrice = 1.0f;
  auto off0049 = PricedLine(1.0049f, "P1  ");
  off0049.m_rulesPrice = 1.0f;
  auto allowance = PricedLine(5.0f, "P1  ");
  allowance.m_allowance = 0.5f;
  // Price and office cost are both zero, so field 38 has a zero divisor whether the margin is
  // taken over the price or over the cost. Either way 100.00 is expected instead of a division by
  // zero.
  auto zero = PricedLine(0.0f, "P1  ");
  zero.m_officeCost = 0.0f;
  // The suffix follows the first twelve characters of the item key, in place of the rest of the
  // key: ITEM00000001CS is shown as ITEM00000001A.
  auto notes = PricedLine(1.0f, "P1  ");
  notes.m_itemNotes = "Keep cold";
  notes.m_itemSuffix = 'A';
  // Field 11 shows the salesman's cost, 8.00 here, coloured by comparison with the last cost: red
  // when it is lower than the last one (8.00 against 9.00), blue when it is higher (8.00 against
  // 7.50).
  auto cheaper = PricedLine(1.0f, "P1  ");
  cheaper.m_lastCost = 9.0f;
  auto dearer = PricedLine(1.0f, "P1  ");
  dearer.m_lastCost = 7.5f;
  // The extension is 2 pieces x 10.5 x 2.00 = 42.00. In a historical context the quantity is left
  // out of the product for a weighed line: 10.5 x 2.00 = 21.00.
  auto weighed = PricedLine(2.0f, "P1  ");
  weighed.m_catchWeight = true;
  weighed.m_weight = 10.5f;
  weighed.m_quantityOrdered = 2;
  auto out = PricedLine(1.0f, "P1  ");
  out.m_quantityAvailable = 0;
  auto blue = PricedLine(1.0f, "P1  ");
  blue.m_descriptionColour = 'c';
  FieldContext wide;
  FieldContext narrow;
  // The width sets the padding of the price: 4.50 is right-aligned in six characters here, while
  // the default context gives ten.
  narrow.width = 6;
  FieldContext onCost;
  onCost.marginOnSales = false;
  FieldContext historical;
  historical.historical = true;

  const Case cases[] = {
      {"quote blue wins", 4, quote, wide, "      9.00", Colour::Blue},
      {"quote code blue", 5, quote, wide, "QU  ", Colour::Blue},
      {"special green", 4, special, narrow, "  4.50", Colour::Green},
      {"manual at the rules price red", 4, manual, wide, "      5.00", Colour::Red},
      {"0.005 off red", 4, off005, narrow, "  1.00", Colour::Red},
      {"0.0049 off plain", 4, off0049, narrow, "  1.00", Colour::Text},
      {"allowance green price", 4, allowance, narrow, "  5.00", Colour::Green},
      {"allowance code plain", 5, allowance, narrow, "P1  ", Colour::Text},
      {"divisor 0 on sales", 38, zero, wide, "100.00", Colour::Text},
      {"divisor 0 on cost", 38, zero, onCost, "100.00", Colour::Text},
      {"margin on sales", 40, PricedLine(10.0f, "P1  "), wide, "20.00", Colour::Text},
      {"item notes green", 1, notes, wide, "ITEM00000001A", Colour::Green},
      {"cost below last red", 11, cheaper, wide, " 8.00", Colour::Red},
      {"cost above last blue", 11, dearer, wide, " 8.00", Colour::Blue},
      {"weighed extension", 20, weighed, wide, "     42.00", Colour::Text},
      {"historical weighed extension", 20, weighed, historical, "     21.00", Colour::Text},
      {"nothing available red", 16, out, wide, "     0", Colour::Red},
      {"description colour c", 2, blue, wide, "CHEDDAR CHEESE", Colour::Blue},
      {"row number", 0, blue, FieldContext{.row = 6}, "   7", Colour::Text},
      {"unused field", 50, blue, wide, "", Colour::Text},
  };
  for (const Case& c : cases) {
    // The checks in the loop share the same source lines, so the case name in the trace is what
    // tells which row failed.
    SCOPED_TRACE(c.name);
    FieldPaint p = FieldText(c.field, c.line, c.context);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.colour, c.colour);
  }
}

// A row of the order list is also a CLineItem: the order number sits in the item key and is read
// back through field 22, and field 23 turns the status letter into a word. A letter without a word
// of its own, such as Z, gives Unknown.
TEST(FieldTexts, SavedOrderRowsAndTitles) {
  CLineItem row;
  row.m_itemKey = "300001";
  for (auto [status, text] : std::vector<std::pair<char, const char*>>{
           {'C', "Shipped"}, {'H', "On-Hold"}, {'N', "Xmitting"}, {'P', "Confirmed"}, {'Y', "Un-Xmitted"}, {'Z', "Unknown"}}) {
    row.m_orderStatus = status;
    EXPECT_EQ(FieldText(23, row, {}).text, text);
  }
  EXPECT_EQ(FieldText(22, row, {}).text, "300001");
  // With the first flag false the title is the order list's. With it true and the second false,
  // the last flag decides between HISTORICAL and REV ORDER.
  EXPECT_STREQ(TotalsTitle(false, false, false, false), "ORDER LIST");
  EXPECT_STREQ(TotalsTitle(true, true, false, false), "NEW ORDER");
  EXPECT_STREQ(TotalsTitle(true, true, true, false), "EDIT ORDER");
  EXPECT_STREQ(TotalsTitle(true, false, true, true), "HISTORICAL");
  EXPECT_STREQ(TotalsTitle(true, false, true, false), "REV ORDER");
  // Rows count from zero and the text from one, so row 1 of 4 reads "2 of 4". Row -1 means that
  // nothing is selected and shows as X.
  EXPECT_EQ(RowCounterText(-1, 4), "X of 4");
  EXPECT_EQ(RowCounterText(1, 4), "2 of 4");
}

// The line editor by cost level and special-order flag.
TEST(LineDialog, FieldsFollowCostLevelAndSpecialFlag) {
  using M = COrderLineModel;
  // Each row holds, for one level and flag, which fields are locked, where Enter leads from each
  // field, whether the quantity takes digits alone, the two cost captions and the field that gets
  // the focus first. A special line starts in its description, which is editable there; an
  // ordinary line starts in the quantity.
  struct Case {
    int level;
    bool special;
    bool priceReadOnly, descReadOnly, scReadOnly, ocReadOnly;
    M::Field qtyEnter, priceEnter, scEnter, ocEnter;
    bool qtyNumbers;
    const char* sc;
    const char* oc;
    M::Field start;
  } cases[] = {
      {0, false, true, true, true, true, M::kQuantity, M::kComment, M::kComment, M::kNone, true, "", "", M::kQuantity},
      // The costs of a special line stay hidden and untouchable at level 0.
      {0, true, true, false, true, true, M::kQuantity, M::kComment, M::kComment, M::kNone, true, "", "", M::kDescription},
      {1, false, false, true, true, true, M::kPrice, M::kComment, M::kComment, M::kComment, false, "SC:", "", M::kQuantity},
      {1, true, false, false, false, true, M::kPrice, M::kSalesmanCost, M::kComment, M::kComment, false, "SC:", "",
       M::kDescription},
      {2, false, false, true, true, true, M::kPrice, M::kComment, M::kOfficeCost, M::kComment, false, "SC:", "OC:",
       M::kQuantity},
      {3, true, false, false, false, false, M::kPrice, M::kSalesmanCost, M::kComment, M::kComment, false, "SC:", "OC:",
       M::kDescription},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " special " << c.special);
    CLineItem line = PricedLine(5.0f, "P1  ");
    line.m_specialOrderItem = c.special;
    M m(line, {.costLevel = c.level});
    EXPECT_EQ(m.Rule(M::kPrice).readOnly, c.priceReadOnly);
    EXPECT_EQ(m.Rule(M::kDescription).readOnly, c.descReadOnly);
    EXPECT_EQ(m.Rule(M::kSalesmanCost).readOnly, c.scReadOnly);
    EXPECT_EQ(m.Rule(M::kOfficeCost).readOnly, c.ocReadOnly);
    EXPECT_EQ(m.Rule(M::kQuantity).enterGoesTo, c.qtyEnter);
    EXPECT_EQ(m.Rule(M::kPrice).enterGoesTo, c.priceEnter);
    EXPECT_EQ(m.Rule(M::kSalesmanCost).enterGoesTo, c.scEnter);
    EXPECT_EQ(m.Rule(M::kOfficeCost).enterGoesTo, c.ocEnter);
    EXPECT_EQ(m.Rule(M::kQuantity).numbersOnly, c.qtyNumbers);
    EXPECT_EQ(m.SalesmanCaption(), c.sc);
    EXPECT_EQ(m.OfficeCaption(), c.oc);
    EXPECT_EQ(m.StartField(), c.start);
    // A hidden cost must be an empty text, not merely a locked one: the salesman's cost appears
    // from level 1 and the office cost from level 2, in step with their captions.
    EXPECT_EQ(m.Text(M::kSalesmanCost).IsEmpty(), c.level == 0);
    EXPECT_EQ(m.Text(M::kOfficeCost).IsEmpty(), c.level < 2);
  }
}

// A contract-priced line's price is locked unless contract prices may be edited.
TEST(LineDialog, ContractPriceLockedUnlessAllowed) {
  // Level 3 leaves an ordinary line's price editable, as the table above shows, so the lock seen
  // here comes from the contract pricing and not from the cost level.
  CLineItem line = PricedLine(5.0f, "CP  ");
  line.m_pricingResultFlag = true;
  EXPECT_TRUE(COrderLineModel(line, {.costLevel = 3}).Rule(COrderLineModel::kPrice).readOnly);
  EXPECT_FALSE(
      COrderLineModel(line, {.costLevel = 3, .allowContractEdit = true}).Rule(COrderLineModel::kPrice).readOnly);
}

// The price is checked only when it was typed into; a refused price keeps
// the user there; a replaced price is shown.
TEST(LineDialog, PriceCheckedOnlyWhenModified) {
  // The validator captures both variables by reference, so the test changes its answer between
  // calls on the same model. A negative replaceWith leaves the typed price alone.
  bool accept = true;
  float replaceWith = -1.0f;
  COrderLineModel m(PricedLine(5.0f, "P1  "),
                    {.costLevel = 1, .validate = [&](float& price, float, float, float, bool, float, float) {
                       if (replaceWith >= 0.0f) price = replaceWith;
                       return accept;
                     }});
  CString shown;
  // The second argument says whether the text was modified. Unmodified text passes without
  // reaching the validator, so the call count stays at 0.
  EXPECT_TRUE(m.OnKillFocusPrice("5.00", false, shown));
  EXPECT_EQ(m.ValidateCalls(), 0);
  EXPECT_TRUE(m.OnKillFocusPrice("5.00", true, shown));  // the same value typed again
  EXPECT_EQ(m.ValidateCalls(), 1);
  accept = false;
  EXPECT_FALSE(m.OnKillFocusPrice("0.10", true, shown));
  accept = true;
  // The validator receives the price by reference and may overwrite it while accepting: 0.10 goes
  // in, 4.25 comes out, and the new value is handed back as text for the field.
  replaceWith = 4.25f;
  EXPECT_TRUE(m.OnKillFocusPrice("0.10", true, shown));
  EXPECT_EQ(shown, "4.25");
  EXPECT_EQ(m.ValidateCalls(), 3);
}

// At cost level 0 OK keeps the price; a special line's hidden costs stay as
// they were instead of turning into 0; shown costs are taken as typed.
TEST(LineDialog, OkKeepsWhatTheUserCannotSee) {
  CLineItem line = PricedLine(5.0f, "P1  ");
  line.m_specialOrderItem = true;
  {
    COrderLineModel m(line, {.costLevel = 0});
    // The texts stand in field order: description, quantity, price, salesman's cost, office cost,
    // comment. The 1.00 in the price place must be ignored at level 0, and the blank costs must
    // not be read as zero.
    CString texts[COrderLineModel::kFieldCount] = {"new desc", "3", "1.00", "", "", "rush"};
    ASSERT_TRUE(m.OnOK(texts));
    EXPECT_EQ(m.Line().m_description, "NEW DESC");
    EXPECT_EQ(m.Line().m_quantityOrdered, 3);
    EXPECT_FLOAT_EQ(m.Line().m_price, 5.0f);
    EXPECT_FLOAT_EQ(m.Line().m_salesmanCost, 8.0f);
    EXPECT_FLOAT_EQ(m.Line().m_officeCost, 7.0f);
    EXPECT_EQ(m.Line().m_comment, "RUSH");
  }
  {
    COrderLineModel m(line, {.costLevel = 1});
    // Level 1 shows the salesman's cost but not the office cost, so 4.10 is taken while the blank
    // beside it leaves 7.00 in place.
    CString texts[COrderLineModel::kFieldCount] = {"X", "1", "6.50", "4.10", "", ""};
    ASSERT_TRUE(m.OnOK(texts));
    EXPECT_FLOAT_EQ(m.Line().m_price, 6.5f);
    EXPECT_FLOAT_EQ(m.Line().m_salesmanCost, 4.1f);
    EXPECT_FLOAT_EQ(m.Line().m_officeCost, 7.0f);  // hidden at level 1
  }
  {
    COrderLineModel m(line, {.costLevel = 3});
    CString texts[COrderLineModel::kFieldCount] = {"X", "1", "6.50", "", "", ""};
    ASSERT_TRUE(m.OnOK(texts));
    EXPECT_FLOAT_EQ(m.Line().m_salesmanCost, 0.0f);  // shown and emptied by the user
  }
}

TEST(LineDialog, QuantityOutOfRangeKeepsTheDialogOpen) {
  COrderLineModel m(PricedLine(5.0f, "P1  "), {.costLevel = 1});
  // Too large, negative, empty and partly numeric quantities are all refused; "2x" must not pass
  // as 2.
  for (const char* q : {"1000", "-1", "", "2x"}) {
    CString texts[COrderLineModel::kFieldCount] = {"", q, "5.00", "", "", ""};
    EXPECT_FALSE(m.OnOK(texts)) << q;
  }
  // A refused OK must not write its quantity to the line, which still has the 0 it started with.
  EXPECT_EQ(m.Line().m_quantityOrdered, 0);
  EXPECT_FALSE(m.AcceptsChar(COrderLineModel::kPrice, 'a'));
  EXPECT_TRUE(m.AcceptsChar(COrderLineModel::kPrice, '.'));
  EXPECT_TRUE(m.AcceptsChar(COrderLineModel::kDescription, 'a'));
  CLineItem weighed = PricedLine(1.0f, "P1  ");
  weighed.m_catchWeight = true;
  // Both labels have the same length: the last character is r for a catch-weight line and a blank
  // otherwise.
  EXPECT_EQ(COrderLineModel(weighed, {}).ItemLabel(), "ITEM00000001 r");
  EXPECT_EQ(m.ItemLabel(), "ITEM00000001  ");
}

// C then H finds "CH"; a miss beeps and keeps "CH"; F3 goes on after the
// selected row and wraps to the top.
TEST(TypeAhead, SearchesFromTheTopAndRepeatsAfterTheSelection) {
  std::vector<CString> descriptions = {"APPLES", "CHEDDAR", "PEACHES", "CHIVES"};
  // Plays the part of the row search. The first pass runs from the row after the given one to the
  // end, the second from the top, so the given row itself is reached last. The text may stand
  // anywhere in the description, which is why PEACHES matches CH.
  FindDescriptionFn find = [&](const CString& text, int after, int& row) {
    for (int pass = 0; pass < 2; ++pass)
      for (int i = pass == 0 ? after + 1 : 0; i < static_cast<int>(descriptions.size()); ++i)
        if (descriptions[static_cast<size_t>(i)].Find(text) >= 0) {
          row = i;
          return true;
        }
    return false;
  };
  CTypeAhead t;
  int row = -1;
  // The lower-case c matches an upper-case description, so the typed letter is raised before the
  // search.
  EXPECT_EQ(t.Key('c', find, row), CTypeAhead::Result::Found);
  EXPECT_EQ(row, 1);
  // The longer text is searched from the top again, not from after the current hit; otherwise CH
  // would move on from CHEDDAR to PEACHES.
  EXPECT_EQ(t.Key('H', find, row), CTypeAhead::Result::Found);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(t.Key('Z', find, row), CTypeAhead::Result::Miss);
  EXPECT_EQ(t.Text(), "CH");
  ASSERT_EQ(t.Repeat(1, find, row), CTypeAhead::Result::Found);
  EXPECT_EQ(row, 2);
  ASSERT_EQ(t.Repeat(3, find, row), CTypeAhead::Result::Found);
  EXPECT_EQ(row, 1);  // wrapped
  t.Clear();
  // Once cleared there is no text to repeat, so F3 misses instead of matching every row.
  EXPECT_EQ(t.Repeat(1, find, row), CTypeAhead::Result::Miss);
}

TEST(PriceLevels, AtMostTwentyCheckedAtTheLinesCode) {
  std::vector<CString> codes;
  // The format pads each code to four characters, "P2  " or "P10 ", which is the form the line's
  // code is compared in.
  for (int i = 0; i < 25; ++i) codes.push_back(CString::Formatted("P%-3d", i));
  auto matrix = [](const CString& code, float& price) {
    if (code == "P3  ") return false;
    price = 1.5f;
    return true;
  };
  auto items = BuildPriceLevels(codes, "P2  ", false, matrix);
  ASSERT_EQ(items.size(), 20u);
  // The command numbers are not one unbroken run: level 0 has 32864, and level i from 1 on has
  // 32872 + i, so level 19 is 32891. The number 32872 belongs to no level, which the reverse
  // lookup below answers with -1.
  EXPECT_EQ(items[0].command, 32864);
  EXPECT_EQ(items[1].command, 32873);
  EXPECT_EQ(items[19].command, 32891);
  EXPECT_EQ(items[2].text, " P2   = $1.50");
  EXPECT_TRUE(items[2].checked);
  EXPECT_FALSE(items[1].checked);
  EXPECT_TRUE(items[1].enabled);
  EXPECT_TRUE(items[3].text.IsEmpty());  // no matrix price: gray and unchecked
  EXPECT_FALSE(items[3].enabled);
  // With the third argument true no level can be chosen, and even the line's own code loses its
  // check mark.
  for (const auto& item : BuildPriceLevels(codes, "P2  ", true, matrix)) EXPECT_FALSE(item.enabled || item.checked);
  EXPECT_TRUE(BuildPriceLevels({}, "P2  ", false, matrix).empty());
  EXPECT_EQ(FixedRowMenuItems().size(), 7u);
  EXPECT_EQ(PriceLevelOfCommand(32891), 19);
  EXPECT_EQ(PriceLevelOfCommand(32872), -1);
}

TEST(PriceTip, ExplainsSpecialsAllowancesAndDeals) {
  CLineItem plain = PricedLine(5.0f, "P1  ");
  // Price and rules price agree and there is no special, allowance or deal, so there is nothing to
  // explain and the tip is empty even at level 3.
  plain.m_rulesPrice = 5.0f;
  EXPECT_TRUE(BuildPriceTip(plain, {.costLevel = 3}).IsEmpty());

  CLineItem line = plain;
  line.m_specialPrice = 4.5f;
  line.m_allowance = 0.25f;
  // At cost level 0 the tip stays empty although the line now has a special price and an
  // allowance.
  EXPECT_TRUE(BuildPriceTip(line, {.costLevel = 0}).IsEmpty());
  // The whole breakdown is 81 characters: the tip keeps the first 79.
  EXPECT_EQ(BuildPriceTip(line, {.costLevel = 1}),
            "Standard price:$5.00. \r\nSpecial price:$4.50. \r\n$0.25 allowance to be added late");
  // With the allowance subtracted, the standard price is shown with it added back, 5.00 + 0.25 =
  // 5.25, and the wording changes to say that it is included.
  EXPECT_EQ(BuildPriceTip(line, {.costLevel = 1, .subtractAllowance = true}),
            "Standard price:$5.25. \r\nSpecial price:$4.50. \r\n$0.25 allowance included");
  // The special price of 4.50 is still set, but the discount is reported in its place. The vendor
  // deal is the salesman's cost less the deal cost, 8.00 - 7.25 = 0.75, and the zero allowance
  // drops out of the text.
  line.m_specialDiscount = 0.5f;
  line.m_allowance = 0.0f;
  line.m_dealSalesmanCost = 7.25f;
  EXPECT_EQ(BuildPriceTip(line, {.costLevel = 1, .displayDealCost = true}),
            "Standard price:$5.00. \r\n$0.50 special discount. \r\n$0.75 vendor deal. ");
  // Long tips are cut to the tip's 79 characters.
  line.m_allowance = 12345.0f;
  EXPECT_EQ(BuildPriceTip(line, {.costLevel = 1, .displayDealCost = true}).GetLength(), 79);
}

TEST(LineEditor, WriteBackComparesInCents) {
  CLineItem before = PricedLine(5.0f, "P1  ");
  CLineItem after = before;
  // 5.004 and 5.00 are both 500 cents, so no change is reported; 5.01 is 501 and counts as one.
  after.m_price = 5.004f;
  EXPECT_FALSE(CompareEditedLine(before, after, false, false).price);
  after.m_price = 5.01f;
  EXPECT_TRUE(CompareEditedLine(before, after, false, false).price);
  // The copy in after was taken earlier and does not carry this flag, so the contract is judged by
  // the line as it was before editing. The price change is then held back unless the third
  // argument allows it.
  before.m_pricingResultFlag = true;  // contract-priced
  EXPECT_FALSE(CompareEditedLine(before, after, false, false).price);
  EXPECT_TRUE(CompareEditedLine(before, after, true, false).price);
  after.m_comment = "X";
  after.m_quantityOrdered = 4;
  // The contract holds back the price alone; comment and quantity changes on the same line are
  // still reported.
  auto ch = CompareEditedLine(before, after, false, false);
  EXPECT_TRUE(ch.comment);
  EXPECT_TRUE(ch.quantity);
  EXPECT_FALSE(ch.description);
}

// A pickup row colours only its price, and only by the rules price: a
// quoted or special price stays plain, as do the cost and quantity fields
// the order view colours.
TEST(FieldTexts, PickupRowsColourOnlyThePriceByTheRulesPrice) {
  struct Case {
    const char* name;
    float rulesPrice;
    const char* code;
    Colour colour;
  };
  const Case cases[] = {
      {"a cent away", 10.01f, "CT  ", Colour::Red},
      {"just under half a cent", 10.004f, "CT  ", Colour::Text},
      {"no rules price", -1.0f, "MN  ", Colour::Text},
      {"quoted, rules price equal", 10.0f, "QU  ", Colour::Text},
  };
  for (const Case& c : cases) {
    // In the order view the codes MN and QU colour the price by themselves. Here the price is
    // 10.00 throughout, and its distance from the rules price alone decides: 0.01 is red, 0.004 is
    // not.
    CLineItem line = PricedLine(10.0f, c.code);
    line.m_rulesPrice = c.rulesPrice;
    // Nothing available would turn field 16 red on an order row; on a pickup row it must stay
    // plain.
    line.m_quantityAvailable = 0;
    const FieldPaint price = FieldText(4, line, {.width = 10, .pickup = true});
    EXPECT_EQ(price.text, CString("     10.00")) << c.name;
    EXPECT_EQ(price.colour, c.colour) << c.name;
    EXPECT_EQ(FieldText(5, line, {.pickup = true}).colour, Colour::Text) << c.name;
    EXPECT_EQ(FieldText(16, line, {.pickup = true}).colour, Colour::Text) << c.name;
  }
}

TEST(FieldTexts, PickupRowsLeaveTheOrderFieldsEmptyAndSayTheirOwnStatus) {
  CLineItem line = PricedLine(0.0f, "CT  ");
  // With a quantity on the line, the blank extension in field 20 comes from the row being a pickup
  // row.
  line.m_quantityOrdered = 3;
  line.m_defaultMatrixPrice = 4.0f;
  for (int field : {20, 42, 62, 64, 70, 72, 75, 76, 77})
    EXPECT_TRUE(FieldText(field, line, {.pickup = true}).text.IsEmpty()) << field;
  // Margins are over the price even where the order's are over the cost.
  EXPECT_EQ(FieldText(38, line, {.marginOnSales = false, .pickup = true}).text, CString("100.00"));
  // The same letters read differently from the order list: N is Xmitted and not Xmitting, C is
  // Updated and not Shipped, and P, Confirmed there, has no word here.
  const std::pair<char, const char*> statuses[] = {
      {'Y', "Un-Xmitted"}, {'N', "Xmitted"}, {'C', "Updated"}, {'P', "Unknown"}};
  for (const auto& [letter, word] : statuses) {
    line.m_orderStatus = letter;
    EXPECT_EQ(FieldText(23, line, {.pickup = true}).text, CString(word)) << letter;
  }
}
