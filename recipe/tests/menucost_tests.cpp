// The costing of ingredient lines and the ingredient list's rules over a
// small item database, with the customer's price from a fake of the pricing
// library: the portion conversion, cents and the number texts, the colours
// of changed values, the defaults a line takes, the item cell's paths, the
// unit choices and the recipe's total.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "catalogue.h"
#include "control.h"
#include "liststyle.h"
#include "menulistmodel.h"
#include "msgbox.h"
#include "records.h"
#include "testdb.h"
#include "valuehelpers.h"

namespace {

using namespace testdata;

CString P(const char* text, int width) {
  CString s = text;
  while (s.GetLength() < width) s += ' ';
  return s;
}

// The pricing library's answer for an item: its price, or none.
struct FakePrices {
  std::map<std::string, float> prices;  // by item number (trimmed)
  int calls = 0;
  DefaultPriceFn Fn() {
    return [this](PriceRequest* r) {
      ++calls;
      CString item(r->ItemNumber);
      TrimRightBlanks(item);
      const auto it = prices.find(item.str());
      if (it != prices.end()) r->ComputedPrice = it->second;
      return 0;
    };
  }
};

class MenuList : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    // TOMATO: one unit; FLOUR: three units, a weight of 2 lbs and a
    // serving of 8 "OZ" (no portion type of the list: ITEM.DB holds it upper case); CHEESE: two units.
    AddItem("TOMATO", "TOMATO DICED", {"CS"}, "", 0, "DELMONTE");
    AddItem("FLOUR", "FLOUR ALL PURPOSE", {"BG", "CS", "PL"}, "OZ", 8, "KING");
    AddItem("CHEESE", "CHEDDAR SHRED", {"LB", "CS"}, "", 1, "");
    AddItem("CHEESE2", "CHEDDAR BLOCK", {"LB"}, "", 1, "");
    AddUnit("FLOUR", "BG", 2.0f, 0.0f);
    AddUnit("TOMATO", "CS", 0.0f, 3000.0f);
    prices.prices = {{"TOMATO", 12.345f}, {"FLOUR", 20.0f}, {"CHEESE", 30.0f}, {"CHEESE2", 31.0f}};
    // The words of the two cheeses and of flour.
    Word("CHEDDAR", {"CHEESE", "CHEESE2"});
    Word("SHRED", {"CHEESE"});
    Word("FLOUR", {"FLOUR"});
    MenuListPorts ports;
    ports.defaultPrice = prices.Fn();
    ports.selectItem = [this](const std::vector<CItemSearchResult>& results, const CString& prompt, CString& item,
                              CString& unit) {
      selections.push_back(prompt);
      shownResults = results;
      if (chosenItem.IsEmpty()) return false;
      item = chosenItem;
      unit = chosenUnit;
      return true;
    };
    model = std::make_unique<CMenuListModel>(ports);
    model->SetCustomer("C00001");
    model->BuildPortionTypes();
    model->SetChangeHandler([this](int what) { notices.push_back(what); });
  }

  static void AddItem(const char* number, const char* description, std::initializer_list<const char*> units,
                      const char* servingUnit, int servingQuantity, const char* brand) {
    CItem item = Item(P(number, 12), description, {});
    int i = 0;
    for (const char* u : units) item.Units[i++] = P(u, 3);
    item.ServingUnit = servingUnit;
    item.ServingQuantity = servingQuantity;
    item.Brand = brand;
    Put<CItemDB>(item);
  }
  static void AddUnit(const char* item, const char* unit, float weight, float cube) {
    CItemUnit u = Unit(P(item, 12), P(unit, 3));
    u.Weight = weight;
    u.Cube = cube;
    Put<CItemUnitDB>(u);
  }
  static void Word(const char* word, std::initializer_list<const char*> items) {
    CItemDict d;
    d.Word = P(word, 20);
    d.Word2 = P("", 20);
    d.Number40 = static_cast<int32_t>(items.size());
    CString list;
    for (const char* i : items) list += (list.IsEmpty() ? "" : ",") + P(i, 12);
    d.Text44 = list;
    Put<CItemDictDB>(d);
  }

  CMenuItemDetail Line(int row) const {
    CMenuItemDetail d;
    EXPECT_TRUE(model->GetLineDetail(row, d));
    return d;
  }
  double RowsSum() const {
    double sum = 0;
    for (int r = 0; r < model->RowCount(); ++r) sum += Line(r).LineCost();
    return sum;
  }

  FakePrices prices;
  std::unique_ptr<CMenuListModel> model;
  std::vector<int> notices;
  std::vector<CString> selections;
  std::vector<CItemSearchResult> shownResults;
  CString chosenItem, chosenUnit;
};

// ---- cents and numbers ------------------------------------------------------------

// The suite's cents: half up by adding 0.5 and cutting toward zero (so a
// negative amount rounds up); the number cells drop trailing zeros and the
// point.
TEST(MenuCosting, CentsAndTrimmedNumbers) {
  struct Case {
    double value;
    double cents;
  };
  for (const Case& c : {Case{0.625, 0.63}, Case{1.875, 1.88}, Case{1.005, 1.0}, Case{-1.006, -1.0}, Case{12.345, 12.35},
                        Case{0.0, 0.0}})
    EXPECT_DOUBLE_EQ(money::RoundToCents(c.value), c.cents) << c.value;
  struct Text {
    double value;
    const char* text;
  };
  for (const Text& t :
       {Text{2.5, "2.5"}, Text{3, "3"}, Text{0.125, "0.125"}, Text{10, "10"}, Text{0, "0"}, Text{100.05, "100.05"}})
    EXPECT_EQ(FormatTrimmedDecimal(t.value), t.text) << t.value;
}

// ---- the portion conversion -------------------------------------------------------

TEST(MenuCosting, PortionConversionTable) {
  const std::vector<CPortionInfo> types = MakePortionTypes();
  ASSERT_EQ(types.size(), 14u);
  EXPECT_EQ(types.front().Name, "PC");
  EXPECT_EQ(types.back().Name, "g");
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    double portionsPerItem;
    double weight;
    double weightBase;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"lbs to oz", "lbs", "oz", 4, 0, 453.59237, 4 * 453.59237 / 28.3495231},
      {"CUP to tbs", "CUP", "tbs", 4, 0, 453.59237, 4 * 236.59 / 14.787},
      {"PC to oz, pounds", "PC", "oz", 1, 2, 453.59237, 2 * 453.59237 / 28.3495231},
      {"PC to oz, kilograms", "PC", "oz", 1, 2, 1000.0, 2 * 1000.0 / 28.3495231},
      {"PC to an unknown name", "PC", "BUNCH", 5, 2, 453.59237, std::nullopt},
      {"oz to an unknown name", "oz", "BUNCH", 5, 2, 453.59237, 1.0},  // count by the default: 1 / 1
      {"no weight counts 1", "PC", "lbs", 1, 0, 453.59237, 1.0},
  };
  for (const Case& c : cases) {
    CMenuItemDetail line;
    line.PortionsPerItem = c.portionsPerItem;
    line.DefaultPortionsPerItem = 1.0;
    line.UnitWeight = c.weight;
    const std::optional<double> got = ConvertPortionsPerItem(line, c.from, c.to, types, c.weightBase);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
      EXPECT_NEAR(*got, *c.expected, 1e-9) << c.name;
    }
  }
  EXPECT_NEAR(4 * 453.59237 / 28.3495231, 64.0, 1e-6);
}

// The weight base follows CONTROL.DB's flag; without the table it is pounds.
TEST_F(MenuList, WeightBaseFromControl) {
  EXPECT_DOUBLE_EQ(model->WeightBase(), 453.59237);
  PutControlFlag("COMPANY.KG_LB&", true);
  model->BuildPortionTypes();
  EXPECT_DOUBLE_EQ(model->WeightBase(), 1000.0);
  EXPECT_EQ(model->PortionTypeNames().size(), 14u);  // built once
}

// ---- adding lines -----------------------------------------------------------------

// A cost of 0 takes the priced cost, an empty type the item's serving unit,
// a serving quantity below 2 counts 1; a custom ingredient costs 0, one
// portion, "PC".
TEST_F(MenuList, AddLineTakesTheDefaults) {
  const int flour = model->AddLine("FLOUR", "BG", "", 0, 0, "  ", 4);
  const int cheese = model->AddLine("CHEESE", "LB", "MY CHEESE", 2.5, 3, "oz ", 1);
  const int custom = model->AddLine("SALT", "", "SEA SALT", 0, 0, "", 1);
  ASSERT_EQ(flour, 0);
  const CMenuItemDetail f = Line(flour);
  EXPECT_EQ(f.ItemNumber, P("FLOUR", 12));
  EXPECT_EQ(f.Unit, "BG ");
  EXPECT_EQ(f.Description, "FLOUR ALL PURPOSE");
  EXPECT_DOUBLE_EQ(f.ItemCost, 20.0);
  EXPECT_DOUBLE_EQ(f.PortionsPerItem, 8.0);
  EXPECT_EQ(f.PortionType, "OZ");
  EXPECT_EQ(f.Brand, "KING");
  EXPECT_DOUBLE_EQ(f.UnitWeight, 2.0);
  const CMenuItemDetail c = Line(cheese);
  EXPECT_EQ(c.Description, "MY CHEESE");
  EXPECT_DOUBLE_EQ(c.DefaultPortionsPerItem, 1.0);  // a serving quantity of 1
  EXPECT_EQ(c.PortionType, "oz");
  EXPECT_EQ(c.DefaultPortionType, "PC");
  const CMenuItemDetail s = Line(custom);
  EXPECT_FALSE(s.HasUnits());
  EXPECT_DOUBLE_EQ(s.ItemCost, 0.0);
  EXPECT_DOUBLE_EQ(s.PortionsPerItem, 1.0);
  EXPECT_EQ(s.PortionType, "PC");
  // Cells: the costs, the trimmed numbers, no FC % without a sell price.
  EXPECT_EQ(model->Cell(flour, kMenuItemCost).text, "20.00");
  EXPECT_EQ(model->Cell(flour, kMenuPortionCost).text, "2.50");
  EXPECT_EQ(model->Cell(flour, kMenuPortions).text, "4");
  EXPECT_EQ(model->Cell(flour, kMenuRecipeCost).text, "10.00");
  EXPECT_EQ(model->Cell(cheese, kMenuPortionsPerItem).text, "3");
  EXPECT_EQ(model->Cell(flour, kMenuFoodCost).text, "");
  EXPECT_EQ(model->Cell(custom, kMenuItem).style, uint32_t{kListBold | kListItalic | kListTextColour});
  EXPECT_EQ(model->Cell(flour, kMenuItem).style, uint32_t{kListTextColour});
  EXPECT_DOUBLE_EQ(model->TotalCost(), RowsSum());
  model->SetSellPrice(40.0);
  EXPECT_EQ(model->Cell(flour, kMenuFoodCost).text, "25.00%");
}

// Missing tables: every line is a custom ingredient, nothing is shown.
TEST_F(MenuList, MissingTablesGiveACustomIngredient) {
  std::filesystem::remove(Dir() / "ITEM.DB");
  std::filesystem::remove(Dir() / "ITEMUNIT.DB");
  msgbox::Script none;
  const int row = model->AddLine("FLOUR", "BG", "", 0, 0, "", 2);
  const CMenuItemDetail d = Line(row);
  EXPECT_FALSE(d.HasUnits());
  EXPECT_DOUBLE_EQ(d.DefaultCost, 0.0);  // whatever the price library answers
  EXPECT_DOUBLE_EQ(d.ItemCost, 0.0);
  EXPECT_DOUBLE_EQ(d.PortionsPerItem, 1.0);
  EXPECT_EQ(d.PortionType, "PC");
  EXPECT_TRUE(none.Shown().empty());
}

// A price the sequence did not find (the preset -1 left) is no cost of -0.99.
TEST_F(MenuList, NoPriceLeavesTheCostZero) {
  prices.prices.erase("TOMATO");
  const int row = model->AddLine("TOMATO", "CS", "", 0, 0, "", 1);
  EXPECT_DOUBLE_EQ(Line(row).DefaultCost, 0.0);
  EXPECT_EQ(model->Cell(row, kMenuItemCost).text, "0.00");
}

// ---- colours ----------------------------------------------------------------------

// A changed cost, portions per item or portion type shows red bold; set
// back to the default it shows normal again.
TEST_F(MenuList, ChangedValuesShowRedBoldUntilSetBack) {
  const int row = model->AddLine("FLOUR", "BG", "", 0, 0, "", 1);
  struct Case {
    int column;
    const char* changed;
    const char* back;
  };
  for (const Case& c :
       {Case{kMenuItemCost, "25", "20"}, Case{kMenuPortionsPerItem, "5", "8"}, Case{kMenuPortionType, "lbs", "OZ"}}) {
    EXPECT_FALSE(model->Cell(row, c.column).red) << c.column;
    model->EndLabelEdit(row, c.column, CString(c.changed));
    EXPECT_TRUE(model->Cell(row, c.column).red) << c.column;
    EXPECT_EQ(model->Cell(row, c.column).style, uint32_t{kListTextColour | kListBold});
    model->EndLabelEdit(row, c.column, CString(c.back));
    // The portion type's way back converts the portions too; set them back.
    if (c.column == kMenuPortionType) model->EndLabelEdit(row, kMenuPortionsPerItem, CString("8"));
    EXPECT_FALSE(model->Cell(row, c.column).red) << c.column;
    EXPECT_EQ(model->Cell(row, c.column).style, uint32_t{kListTextColour});
  }
}

// ---- cell edits -------------------------------------------------------------------

// Portions per item typed as 0 (or less) would divide every cost by it:
// the line takes the item's default and no cell shows inf or nan.
TEST_F(MenuList, ZeroPortionsPerItemTakesTheDefault) {
  const int row = model->AddLine("FLOUR", "BG", "", 0, 0, "", 2);
  for (const char* typed : {"0", "-3", "abc"}) {
    model->EndLabelEdit(row, kMenuPortionsPerItem, CString(typed));
    EXPECT_DOUBLE_EQ(Line(row).PortionsPerItem, 8.0) << typed;
    for (int c = 0; c < kMenuColumnCount; ++c) {
      EXPECT_EQ(model->Cell(row, c).text.Find("inf"), -1) << typed;
      EXPECT_EQ(model->Cell(row, c).text.Find("nan"), -1) << typed;
    }
  }
}

// The total follows every edit: it equals the rows' sum; the editor hears
// 1 for each edit that changed a line and nothing for one that did not.
TEST_F(MenuList, TotalEqualsTheRowsSumAfterEdits) {
  const int a = model->AddLine("FLOUR", "BG", "", 0, 0, "", 2);
  const int b = model->AddLine("TOMATO", "CS", "", 0, 0, "", 3);
  model->AddLine("CHEESE", "LB", "", 0, 0, "", 1);
  model->EndLabelEdit(a, kMenuItemCost, CString("33.33"));
  model->EndLabelEdit(b, kMenuPortions, CString("7.5"));
  model->EndLabelEdit(a, kMenuPortionType, CString("lbs"));
  model->EndLabelEdit(b, kMenuPortionsPerItem, CString("3"));
  model->EndLabelEdit(b, kMenuPortions, std::nullopt);  // cancelled: nothing
  EXPECT_NEAR(model->TotalCost(), RowsSum(), 1e-9);
  EXPECT_EQ(notices, (std::vector<int>{1, 1, 1, 1}));
  msgbox::Script yes({msgbox::IdYes});
  EXPECT_TRUE(model->DeleteLine(1));
  EXPECT_NEAR(model->TotalCost(), RowsSum(), 1e-9);
  EXPECT_EQ(model->LineSlots(), 3);
  model->EndLabelEdit(0, kMenuDescription, CString("MY FLOUR"));
  EXPECT_EQ(notices.back(), 1);  // a description alone still marks the recipe modified
}

// The unit column: free text for a custom ingredient, fixed for one unit,
// a list from the third unit to the first for several.
TEST_F(MenuList, UnitChoicesPerLine) {
  model->AddLine("SALT", "", "", 0, 0, "", 1);
  model->AddLine("TOMATO", "CS", "", 0, 0, "", 1);
  model->AddLine("FLOUR", "BG", "", 0, 0, "", 1);
  model->AddLine("CHEESE", "LB", "", 0, 0, "", 1);
  struct Case {
    int row;
    MenuUnitColumn expected;
  };
  for (const Case& c : {Case{0, {MenuUnitColumn::FreeText, {}}}, Case{1, {MenuUnitColumn::Fixed, {}}},
                        Case{2, {MenuUnitColumn::Choices, {"PL ", "CS ", "BG "}}},
                        Case{3, {MenuUnitColumn::Choices, {"CS ", "LB "}}}}) {
    model->SetUnitChoices(c.row);
    EXPECT_EQ(model->UnitColumn(), c.expected) << c.row;
  }
}

// The item cell's paths with scripted answers.
TEST_F(MenuList, ItemCellPaths) {
  struct Case {
    const char* name;
    const char* startItem;  // the line's item before the edit
    std::optional<CString> typed;
    std::deque<int> answers;
    const char* choose;  // the item selection's choice; empty: closed
    const char* item;    // the line's item after
    bool custom;
    bool removed;
    bool reopened;
    size_t questions;
    size_t selections;
  };
  const Case cases[] = {
      {"exact item re-prices", "SALT", CString("tomato"), {}, "", "TOMATO", false, false, false, 0, 0},
      {"one match", "SALT", CString("shred"), {}, "", "CHEESE", false, false, false, 0, 0},
      {"several, one chosen", "SALT", CString("ched"), {}, "CHEESE2", "CHEESE2", false, false, false, 0, 1},
      {"several, closed", "SALT", CString("ched"), {}, "", "ched", true, false, false, 0, 1},
      {"none, yes", "SALT", CString("pepper"), {msgbox::IdYes}, "", "pepper", true, false, false, 1, 0},
      {"none, no reopens", "SALT", CString("pepper"), {msgbox::IdNo}, "", "pepper", true, false, true, 1, 0},
      {"loaded item, overwrite refused",
       "FLOUR",
       CString("tomato"),
       {msgbox::IdNo},
       "",
       "FLOUR",
       false,
       false,
       false,
       1,
       0},
      {"loaded item, overwritten", "FLOUR", CString("shred"), {msgbox::IdYes}, "", "CHEESE", false, false, false, 1, 0},
      {"same item", "FLOUR", CString("FLOUR "), {}, "", "FLOUR", false, false, false, 0, 0},
      {"emptied item refused", "FLOUR", CString(""), {msgbox::IdOk}, "", "FLOUR", false, false, false, 1, 0},
      {"emptied new line removed", "", CString(""), {}, "", "", true, true, false, 0, 0},
      {"abandoned new line removed", "", std::nullopt, {}, "", "", true, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model->ClearLines();
    selections.clear();
    chosenItem = c.choose;
    chosenUnit = *c.choose ? "LB " : "";
    const int row = model->AddLine(c.startItem, *c.startItem == 'F' ? "BG" : "", "", 0, 0, "", 2);
    msgbox::Script script(c.answers);
    const MenuEditOutcome out = model->EndLabelEdit(row, kMenuItem, c.typed);
    EXPECT_EQ(script.Shown().size(), c.questions);
    EXPECT_EQ(selections.size(), c.selections);
    EXPECT_EQ(out.removeRow, c.removed);
    EXPECT_EQ(out.reopenItemCell, c.reopened);
    if (c.removed) {
      EXPECT_EQ(model->RowCount(), 0);
      EXPECT_DOUBLE_EQ(model->TotalCost(), 0.0);
      continue;
    }
    CMenuItemDetail d = Line(row);
    CString item = d.ItemNumber;
    TrimRightBlanks(item);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(d.HasUnits(), !c.custom);
    EXPECT_EQ(model->Cell(row, kMenuItem).text, d.ItemNumber);
    EXPECT_NEAR(model->TotalCost(), RowsSum(), 1e-9);
  }
}

// Several matches: the selection lists them with the count and the typed
// text; an exact item re-prices at its cost and tells the editor 0 then 1.
TEST_F(MenuList, SearchPromptAndRepricingNotices) {
  const int row = model->AddLine("SALT", "", "", 0, 0, "", 2);
  model->EndLabelEdit(row, kMenuItem, CString("ched"));
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0], "Found 2 items matching ched.");
  ASSERT_EQ(shownResults.size(), 2u);
  EXPECT_EQ(shownResults[0].item, P("CHEESE2", 12));  // the candidates from the last
  EXPECT_EQ(shownResults[1].units, "LB  CS     ");
  notices.clear();
  model->EndLabelEdit(row, kMenuItem, CString("TOMATO"));
  EXPECT_EQ(notices, (std::vector<int>{0, 1}));
  EXPECT_DOUBLE_EQ(Line(row).ItemCost, 12.35);
  EXPECT_EQ(model->UnitColumn().kind, MenuUnitColumn::Fixed);
}

// A unit chosen re-prices the line for it; a cancelled choice keeps the line.
TEST_F(MenuList, UnitEditRepricesTheLine) {
  const int row = model->AddLine("FLOUR", "BG", "", 15, 0, "", 2);
  model->EndLabelEdit(row, kMenuUnit, std::nullopt);
  EXPECT_DOUBLE_EQ(Line(row).ItemCost, 15.0);
  model->EndLabelEdit(row, kMenuUnit, CString("CS "));
  EXPECT_EQ(Line(row).Unit, "CS");
  EXPECT_DOUBLE_EQ(Line(row).ItemCost, 20.0);
  EXPECT_DOUBLE_EQ(Line(row).UnitWeight, 0.0);  // no unit record for CS
}

// The widget's sort moves the model's rows with it.
TEST_F(MenuList, RowsFollowASort) {
  model->AddLine("TOMATO", "CS", "", 0, 0, "", 1);
  model->AddLine("FLOUR", "BG", "", 0, 0, "", 1);
  model->RowsReordered({1, 0});
  EXPECT_EQ(Line(0).ItemNumber, P("FLOUR", 12));
  EXPECT_EQ(model->LineOf(0), 1);
}

}  // namespace
