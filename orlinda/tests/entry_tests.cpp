// One entry of the list, as text: every position in its place, the
// availability in the unit's size, the stock status text and the prices.
#include "pricebookentry.h"

#include <gtest/gtest.h>

#include <climits>

#include "booktables.h"
#include "scratchtest.h"
#include "valuehelpers.h"

using namespace pricebook;

namespace {

class EntryText : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    ResetCostCode();  // no CONTROL.DB here: the default cost code
  }
  void TearDown() override {
    ResetCostCode();
    ScratchTest::TearDown();
  }
};

}  // namespace

// The golden entry: 37 available over a unit of 12 shows "     3"; the
// alternate description stands in for an empty one; the third price is
// shown and the columns not in use show nothing but their blank.
TEST_F(EntryText, EveryPositionInItsPlace) {
  CItem item = booktest::Item("200000      ", "CANVG", 42);
  item.VendorNumber = "V00012";
  item.Description = "TOMATO PASTE";
  item.Description2 = "";
  item.Kosher = "K";
  item.Brand = "GOLDEN FARM";
  CItemUnit unit = booktest::Unit("200000      ", "CS ", 31.5f);
  unit.UnitSuffix = 'A';
  unit.Description = "CASE 6/#10 CAN";
  unit.InvoiceCost = 29.93f;
  unit.OfficeCost = 30.56f;
  unit.MinimumPrice = 32.13f;
  unit.UnitSize = 12;
  const PriceBookEntry e = MakeEntry(item, unit, "SPECIAL ORDER", {24.3f, 0.0f, 9999.99f, 7.0f}, 3);

  const CString expected = CString("CANVG\tV00012\t   42\t200000\tCS \t") + FormatCostCode(31.5f, true, false) +
                           "\tTOMATO PASTE\tTOMATO PASTE\tK\tCASE 6/#10 CAN\tGOLDEN FARM\t200000      A"
                           "\tSPECIAL ORDER\t31.50\t29.93\t" +
                           FormatCostCode(30.56f, true, false) + "\t30.56\t" + FormatCostCode(32.13f, true, false) +
                           "\t     3\t24.30 \t \t9999.99 \t ";
  EXPECT_EQ(e.Text(), expected);
  EXPECT_EQ(e.sequence, 42);
}

// The availability in the unit's size, rounded; a unit of no size shows the
// item's count itself; a count past a long shows the largest.
TEST_F(EntryText, AvailableUnitsByTheUnitsSize) {
  struct Case {
    float available, size;
    const char* shown;
  } cases[] = {
      {37, 12, "     3"}, {42, 12, "     4"}, {37, 0, "    37"},   {37.9f, 0, "    37"},
      {0, 12, "     0"},  {-5, 2, "    -2"},  {1e30f, 1, nullptr},
  };
  for (const Case& c : cases) {
    CItem item = booktest::Item("I");
    item.QtyAvailable = c.available;
    CItemUnit unit = booktest::Unit("I", "CS");
    unit.UnitSize = c.size;
    const CString got = MakeEntry(item, unit, "", {}, 1).positions[18];
    EXPECT_EQ(got, c.shown ? CString(c.shown) : CString::Formatted("%6ld", LONG_MAX)) << c.available << "/" << c.size;
  }
}

// The status text: the description alone when it begins with the code,
// else the code, a hyphen and the description; nothing without a record.
TEST(StockStatus, CodeShownUnlessTheDescriptionBeginsWithIt) {
  const CString special = "SPECIAL ORDER", dropped = "Dropped", none = "";
  EXPECT_EQ(StockStatusText('S', &special), "SPECIAL ORDER");
  EXPECT_EQ(StockStatusText('S', &dropped), "S-Dropped");
  EXPECT_EQ(StockStatusText('S', &none), "S-");
  EXPECT_EQ(StockStatusText('S', nullptr), "");
}

// A price of 0 and a column not in use both show only the blank; with no
// column in use none of the four shows a price.
TEST_F(EntryText, EmptyPricesAreABlank) {
  const CItem item = booktest::Item("I");
  const CItemUnit unit = booktest::Unit("I", "CS");
  const PriceBookEntry one = MakeEntry(item, unit, "", {0.0f, 5.0f, 5.0f, 5.0f}, 1);
  for (int p = kFirstPricePosition; p < kEntryPositions; ++p) EXPECT_EQ(one.positions[p], " ") << p;
  const PriceBookEntry all = MakeEntry(item, unit, "", {1.0f, 0.1f, 100.0f, 0.0f}, 4);
  EXPECT_EQ(all.positions[19], "1.00 ");
  EXPECT_EQ(all.positions[20], "0.10 ");
  EXPECT_EQ(all.positions[21], "100.00 ");
  EXPECT_EQ(all.positions[22], " ");
}
