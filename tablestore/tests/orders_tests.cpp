/*
 * Checks orders and their lines as stored records, as objects in memory and as text for the host.
 * A header lives in ORDER.DB under its order number and its lines in ORDRITEM.DB under order
 * number plus line number, so loading, saving or deleting an order with lines touches both files.
 * In memory an order keeps its current lines in Items and removed or price-only lines in OffItems,
 * and edits set Changed marks that ClearModified resets. Table calls answer with a status: 0 for
 * success, 4 for a key not found, 9 for the end of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orders.h"
#include "testdb.h"

namespace {
using Orders = DbFolderTest;

// The customer number is in lower case so that the layout test can see it upper-cased on storing.
// Number and both keys are set here, so tests that add this order do so with false as the last
// argument of AddOrder.
COrder SampleOrder() {
  COrder o;
  o.Number = 7;
  o.OrderKey = "20070305140209";
  o.DateKey = "20070305140209";
  o.CustomerNumber = "ab1234";
  o.PONumber = "po-1";
  o.Status = 'H';
  o.ShipInstructions = "leave at door";
  o.ARInstructions = "net 30";
  o.ShipDate = qclock::FromLocal(2007, 3, 6, 12);
  o.Flag = false;
  o.CustomerName = "Corner Deli";
  o.ShipToName = "Back dock";
  o.ShipToAddress[0] = "1 Main St";
  o.ShipToAddress[1] = "Suite 2";
  o.ShipToCity = "Springfield";
  o.ShipToState = "IL";
  o.ShipToZip = "62701-1234";
  o.ShipToAttention = "Pat";
  o.ShipToTaxJurisdiction = "IL001";
  o.ShipToPhone = "(217) 555-0100";
  o.ShipToCode = "02";
  o.FaxBackNumber = "2175550199";
  o.ShipViaCode = 'W';
  o.CashFlag = 'Y';
  return o;
}

// Lower-case codes and trailing blanks are deliberate input: the stored record must show them
// upper-cased and trimmed. The constructor's 4 is the source index, 11 the line key and the last 2
// the quantity, which also fills SecondQuantity.
COrderItem SampleLine() {
  COrderItem l("abc123      cs ", 4, "Flour 50lb   ", "bk", 11, true, 2);
  l.OrderNumber = 7;
  l.LineNumber = 3;
  l.ThirdQuantity = 1;
  l.ManualPrice = 12.5f;
  l.Cost = 8.25f;
  l.SecondValue = 3.5f;
  l.ManualPriceCode = "mn";
  l.Comment = "rush";
  l.CommentKind = 1;
  l.ThirdFlag = true;
  l.TaxFlag = 'y';
  l.ReasonCode = "r1";
  l.FourthNumber = 9;
  l.CurrentPrice = 12.5f;
  l.CurrentPriceCode = "mn";
  return l;
}

// Creates both order tables and stores orders with lines of the given
// quantities (line numbers from 0).
void StoreOrders(const std::vector<std::pair<int, std::vector<int>>>& orders) {
  // ASSERT_EQ leaves just this helper when it fails, not the test that called it. The tables are
  // locals, so a test opens its own afterwards.
  COrderDB db;
  ASSERT_EQ(db.CreateTable("ORDER.DB"), 0);
  COrderItemDB items;
  ASSERT_EQ(items.CreateTable("ORDRITEM.DB"), 0);
  for (auto& [number, quantities] : orders) {
    COrder o;
    o.Number = number;
    // Ten fixed digits and four from the number make the 14-character key: order 3 gets
    // 20070305140003.
    o.OrderKey = o.DateKey = CString::Formatted("2007030514%04d", number);
    ASSERT_EQ(db.AddOrder(o, 0, 0, 0, 0, 0, 0, false), 0);
    for (int q : quantities) {
      // The item key is 12 characters of item number and 3 of unit: quantity 5 gives ITEM5, seven
      // blanks and "CS ". Equal quantities give equal item keys, which is allowed because lines
      // are told apart by line number.
      COrderItem l(CString::Formatted("ITEM%-8d", q) + "CS ", -1, "d", "c", -1, false, q);
      ASSERT_EQ(db.AddOrderItem(o, l), 0);
    }
  }
}
}  // namespace

TEST_F(Orders, HeaderRecordIsTheFileLayout) {
  COrderDB db;
  ASSERT_EQ(db.CreateTable("ORDER.DB"), 0);
  COrder o = SampleOrder();
  ASSERT_EQ(db.AddOrder(o, 12, 100.25, 7.5, 60.0, 55.0, 5.5, false), 0);
  EXPECT_EQ(o.CustomerNumber, "AB1234");  // upper-cased in the object too
  uint8_t rec[COrderDB::kRecordLength];
  // The length goes in as the room in the buffer and comes back as the size of the record read, so
  // it must be set before the call.
  uint16_t len = sizeof rec;
  std::string key = I32(7);
  ASSERT_EQ(db.GetEqual(rec, &len, key.data(), 0), 0);
  ASSERT_EQ(len, COrderDB::kRecordLength);
  // The totals are not stored in the order of AddOrder's arguments: the last one, 5.5, comes first
  // at 136, followed by 100.25, 7.5, 60.0 and 55.0. Zip and phone are stored as bare digits, so
  // 62701-1234 takes nine bytes at 318 and the phone ten at 348.
  ExpectImage(std::string(reinterpret_cast<const char*>(rec), len),
              {
                  {0, I32(7)},
                  {4, "20070305140209"},
                  {18, "20070305140209"},
                  {32, "AB1234"},
                  {38, Z("po-1", 14)},
                  {52, "H"},
                  {53, Z("leave at door", 42)},
                  {95, Z("net 30", 25)},
                  {120, I32(static_cast<int32_t>(qclock::FromLocal(2007, 3, 6, 12)))},
                  {124, "N"},
                  {128, I32(12)},
                  {136, F64(5.5)},
                  {144, F64(100.25)},
                  {152, F64(7.5)},
                  {160, F64(60.0)},
                  {168, F64(55.0)},
                  {176, Z("Corner Deli", 25)},
                  {201, Z("Back dock", 25)},
                  {226, Z("1 Main St", 25)},
                  {251, Z("Suite 2", 25)},
                  {301, Z("Springfield", 15)},
                  {316, "IL"},
                  {318, "627011234"},
                  {327, Z("Pat", 15)},
                  {342, Z("IL001", 6)},
                  {348, "2175550100"},
                  {358, std::string(10, ' ')},  // an empty fax is ten blanks
                  {368, "02"},
                  {370, Z("2175550199", 20)},
                  {390, "W"},
                  {391, "Y"},
              });

  COrder back;
  ASSERT_EQ(db.GetOrder(back, 7, false), 0);
  // Reading puts the punctuation back. The fax was stored as ten blanks, so it comes back as the
  // bare phone mask, not as an empty string.
  EXPECT_EQ(back.ShipToZip, "62701-1234");
  EXPECT_EQ(back.ShipToPhone, "(217) 555-0100");
  EXPECT_EQ(back.ShipToFax, "(   )    -    ");
  EXPECT_EQ(back.ShipDate, o.ShipDate);
  EXPECT_EQ(back.TotalPieces, 12);
  EXPECT_DOUBLE_EQ(back.MerchandiseTotal, 100.25);
  EXPECT_FALSE(back.Flag);
  EXPECT_EQ(back.ShipToTaxJurisdiction, "IL001");
}

TEST_F(Orders, LineRecordIsTheFileLayout) {
  COrderItemDB db;
  ASSERT_EQ(db.CreateTable("ORDRITEM.DB"), 0);
  COrderItem l = SampleLine();
  ASSERT_EQ(db.InsertLine(l), 0);
  uint8_t rec[COrderItemDB::kRecordLength];
  uint16_t len = sizeof rec;
  // Key 0 of the line table is eight bytes, the order number followed by the line number, both
  // 32-bit.
  std::string key = I32(7) + I32(3);
  ASSERT_EQ(db.GetEqual(rec, &len, key.data(), 0), 0);
  ASSERT_EQ(len, COrderItemDB::kRecordLength);
  ExpectImage(std::string(reinterpret_cast<const char*>(rec), len),
              {
                  {0, I32(7)},
                  {4, I32(3)},
                  {8, "ABC123      CS "},
                  {23, Z("Flour 50lb", 30)},
                  {53, Z("BK", 3)},
                  {56, I32(4)},
                  {60, I32(2)},
                  {64, I32(2)},
                  {68, I32(1)},
                  {72, F32(12.5f)},
                  {76, F32(8.25f)},
                  {80, F32(-1.0f)},
                  {84, F32(3.5f)},
                  {88, Z("MN", 4)},
                  {92, Z("rush", 60)},
                  {152, I32(1)},
                  {156, "Y"},
                  {157, "Y"},
                  {158, "Y"},
                  {159, "N"},
                  {160, "R1"},
                  {164, I32(9)},
                  {168, F32(12.5f)},
                  {172, Z("MN", 4)},
              });

  COrderItem back;
  // The record holds neither Sequence nor LineKey. Starting both at 5 shows that a read resets
  // them to -1 and does not leave old values in a reused object.
  back.Sequence = back.LineKey = 5;
  ASSERT_EQ(db.GetFirstForOrder(back, 7), 0);
  EXPECT_EQ(back.Sequence, -1);
  EXPECT_EQ(back.LineKey, -1);
  l.LineKey = -1;
  l.Sequence = -1;
  EXPECT_EQ(back.TaxFlag, 'Y');  // stored upper-cased
  l.TaxFlag = 'Y';
  EXPECT_TRUE(back.IsEqual(l));
  EXPECT_EQ(back.Description, "Flour 50lb");
}

TEST_F(Orders, NextNumbersFillTheFirstGap) {
  {
    // The inner block destroys this table object before StoreOrders creates the same file again.
    // An empty table starts order numbers at 1, whereas line numbers start at 0.
    COrderDB db;
    ASSERT_EQ(db.CreateTable("ORDER.DB"), 0);
    EXPECT_EQ(db.NextOrderNumber(), 1);
  }
  StoreOrders({{1, {1, 1}}, {2, {}}, {4, {1}}});
  COrderDB db;
  ASSERT_EQ(db.Open(), 0);
  // Orders 1, 2 and 4 are stored, so 3 is the first free number.
  EXPECT_EQ(db.NextOrderNumber(), 3);
  COrderItemDB items;
  ASSERT_EQ(items.Open(), 0);
  EXPECT_EQ(items.NextLineNumber(1), 2);
  EXPECT_EQ(items.NextLineNumber(2), 0);
  // A gap in the line numbers is filled first.
  COrderItem gap;
  gap.OrderNumber = 4;
  gap.LineNumber = 2;
  gap.Quantity = 1;
  ASSERT_EQ(items.InsertLine(gap), 0);
  EXPECT_EQ(items.NextLineNumber(4), 1);
}

TEST_F(Orders, NewOrdersGetNumberAndStamps) {
  // The stamps come from the clock, so it is held at 14:02:09 on 5 March 2007 to make the expected
  // keys exact.
  PinnedClock clock(qclock::FromLocal(2007, 3, 5, 14, 2, 9));
  COrderDB db;
  ASSERT_EQ(db.CreateTable("ORDER.DB"), 0);
  COrder o;
  o.CustomerNumber = "C1";
  // Here the last argument is true and the order has no number or keys of its own; the call fills
  // in all three and copies the totals into the object.
  ASSERT_EQ(db.AddOrder(o, 3, 10.0, 1.0, 2.0, 3.0, 4.0, true), 0);
  EXPECT_EQ(o.Number, 1);
  EXPECT_EQ(o.OrderKey, "20070305140209");
  EXPECT_EQ(o.DateKey, "20070305140209");
  EXPECT_EQ(o.TotalPieces, 3);
  EXPECT_DOUBLE_EQ(o.FifthTotal, 4.0);

  // A key of ten characters is padded with four blanks.
  COrder shortKey;
  shortKey.Number = 2;
  shortKey.OrderKey = "ABCDEFGHIJ    ";
  shortKey.DateKey = "X";
  ASSERT_EQ(db.InsertOrderRecord(shortKey), 0);
  COrder out;
  ASSERT_EQ(db.GetOrderByKey(out, "ABCDEFGHIJ", false), 0);
  EXPECT_EQ(out.Number, 2);
  EXPECT_EQ(db.GetOrderByKey(out, "20070305140209XYZ", false), 0);  // cut to 14
  EXPECT_EQ(out.Number, 1);
  EXPECT_EQ(db.GetOrder(out, 9, false), 4);
}

TEST_F(Orders, DateWalkStaysOnItsDay) {
  COrderDB db;
  ASSERT_EQ(db.CreateTable("ORDER.DB"), 0);
  // The first and last stamps lie one second before 5 March and on the first second of 6 March, so
  // a day boundary that is off by one second would show.
  const char* stamps[] = {"20070304235959", "20070305080000", "20070305170000", "20070306000000"};
  int number = 1;
  for (const char* s : stamps) {
    COrder o;
    o.Number = number++;
    o.OrderKey = o.DateKey = s;
    ASSERT_EQ(db.InsertOrderRecord(o), 0);
  }
  const qclock::Time march5 = qclock::FromLocal(2007, 3, 5, 12);
  COrder o;
  ASSERT_EQ(db.GetFirstOrderForDate(o, march5, false), 0);
  EXPECT_EQ(o.Number, 2);
  // Order 2 is of 5 March, so going on with another date answers 27. The walk keeps its place, as
  // the next call still reaches order 3.
  EXPECT_EQ(db.GetNextOrderForDate(o, qclock::FromLocal(2007, 3, 6, 12), false), 27);
  ASSERT_EQ(db.GetNextOrderForDate(o, march5, false), 0);
  EXPECT_EQ(o.Number, 3);
  EXPECT_EQ(db.GetNextOrderForDate(o, march5, false), 4);
  EXPECT_EQ(o.Number, 3);  // the next day's order is not handed out
  // After the last stored day the search runs into the end of the file and answers 9. Before the
  // first day it does find a later order, but one of another day, and answers 4.
  EXPECT_EQ(db.GetFirstOrderForDate(o, qclock::FromLocal(2007, 3, 7, 12), false), 9);
  EXPECT_EQ(db.GetFirstOrderForDate(o, qclock::FromLocal(2007, 3, 1, 12), false), 4);
}

TEST_F(Orders, LoadingLinesSkipsZeroQuantitiesAndMarksWhatItAdds) {
  StoreOrders({{1, {5, 0, 3}}, {2, {7}}});
  COrderDB db;
  ASSERT_EQ(db.Open(), 0);
  COrder o;
  ASSERT_EQ(db.GetOrder(o, 1, true), 0);
  // The line with quantity 0 is left out, and the others keep their stored line numbers 0 and 2:
  // position in Items is not the line number.
  ASSERT_EQ(o.GetItemCount(), 2);
  EXPECT_EQ(o.Items[0]->Quantity, 5);
  EXPECT_EQ(o.Items[0]->LineNumber, 0);
  EXPECT_EQ(o.Items[1]->Quantity, 3);
  EXPECT_EQ(o.Items[1]->LineNumber, 2);
  // Loading counts as adding, so a freshly loaded order is already marked as changed. Code that
  // wants to detect later edits has to call ClearModified first.
  EXPECT_TRUE(o.Changed);
  EXPECT_TRUE(o.Items[1]->IsModified());
  // A walk in number order with lines; an order without lines loads none.
  COrder first;
  ASSERT_EQ(db.GetFirstOrder(first, true), 0);
  EXPECT_EQ(first.Number, 1);
  // The same object is used again: the two lines of order 1 must be gone, leaving the single line
  // of order 2.
  ASSERT_EQ(db.GetNextOrder(first, true), 0);
  EXPECT_EQ(first.Number, 2);
  ASSERT_EQ(first.GetItemCount(), 1);
  EXPECT_EQ(first.Items[0]->Quantity, 7);
  EXPECT_EQ(db.GetNextOrder(first, true), 9);
}

TEST_F(Orders, SavingDeletesTheLinesOffTheOrderOrAll) {
  StoreOrders({{1, {1, 2, 3}}, {2, {4}}});
  COrderDB db;
  ASSERT_EQ(db.Open(), 0);
  COrder o;
  ASSERT_EQ(db.GetOrder(o, 1, true), 0);
  // Line keys are not stored, so the loaded line needs one before RemoveItemByKey can find it.
  // Removal changes the object; the stored line goes when UpdateOrder saves the order.
  o.Items[1]->LineKey = 42;
  ASSERT_TRUE(o.RemoveItemByKey(42));
  ASSERT_EQ(db.UpdateOrder(o, 4, 1, 2, 3, 4, 5, false), 0);
  COrder back;
  ASSERT_EQ(db.GetOrder(back, 1, true), 0);
  ASSERT_EQ(back.GetItemCount(), 2);
  EXPECT_EQ(back.Items[1]->Quantity, 3);
  EXPECT_EQ(back.TotalPieces, 4);
  EXPECT_DOUBLE_EQ(back.FifthTotal, 5.0);

  // With true as the last argument the save deletes the order's stored lines, although back still
  // holds two of them in Items.
  ASSERT_EQ(db.UpdateOrder(back, 4, 1, 2, 3, 4, 5, true), 0);
  ASSERT_EQ(db.GetOrder(back, 1, true), 0);
  EXPECT_EQ(back.GetItemCount(), 0);
  ASSERT_EQ(db.GetOrder(back, 2, true), 0);
  EXPECT_EQ(back.GetItemCount(), 1);  // another order's lines stay

  // Deleting an order takes its lines along. Those of order 1 went above, so the line table is now
  // empty and the search below answers 9.
  ASSERT_EQ(db.DeleteOrder(2), 0);
  EXPECT_EQ(db.GetOrder(back, 2, false), 4);
  COrderItemDB items;
  ASSERT_EQ(items.Open(), 0);
  COrderItem line;
  EXPECT_EQ(items.GetFirstForOrder(line, 2), 9);
  // Unlike a modem profile, an order that is already gone is reported with 4.
  EXPECT_EQ(db.DeleteOrder(2), 4);
  COrder missing;
  missing.Number = 5;
  EXPECT_EQ(db.UpdateOrder(missing, 0, 0, 0, 0, 0, 0, false), 4);
}

// ORDRITEM.DB is never created here. Saving and deleting an order must still succeed, or an order
// without a line file could not be removed.
TEST_F(Orders, AMissingLineFileCountsAsNoLinesWhenDeleting) {
  COrderDB db;
  ASSERT_EQ(db.CreateTable("ORDER.DB"), 0);
  COrder o;
  o.Number = 1;
  o.OrderKey = o.DateKey = "K1";
  ASSERT_EQ(db.AddOrder(o, 0, 0, 0, 0, 0, 0, false), 0);
  EXPECT_EQ(db.UpdateOrder(o, 0, 0, 0, 0, 0, 0, true), 0);
  EXPECT_EQ(db.UpdateOrder(o, 0, 0, 0, 0, 0, 0, false), 0);
  EXPECT_EQ(db.DeleteOrder(1), 0);
  COrderItem l;
  EXPECT_EQ(db.AddOrderItem(o, l), 12);  // writing a line needs the file
}

TEST_F(Orders, LinesAreStoredByNumberAndRewritten) {
  StoreOrders({{3, {}}});
  COrderDB db;
  ASSERT_EQ(db.Open(), 0);
  COrder o;
  ASSERT_EQ(db.GetOrder(o, 3, false), 0);
  COrderItem l = SampleLine();
  l.LineNumber = -1;
  ASSERT_EQ(db.AddOrderItem(o, l), 0);
  EXPECT_EQ(l.LineNumber, -1);  // the caller's line keeps its number
  ASSERT_EQ(db.AddOrderItem(o, l), 0);
  ASSERT_EQ(db.GetOrder(o, 3, true), 0);
  ASSERT_EQ(o.GetItemCount(), 2);
  EXPECT_EQ(o.Items[1]->LineNumber, 1);
  COrderItem change = *o.Items[1];
  change.Quantity = 9;
  change.Comment = "changed";
  ASSERT_EQ(db.UpdateOrderItem(change), 0);
  ASSERT_EQ(db.GetOrder(o, 3, true), 0);
  EXPECT_EQ(o.Items[1]->Quantity, 9);
  EXPECT_EQ(o.Items[1]->Comment, "changed");
  // An update looks for the exact order and line number and adds nothing when it is absent.
  change.LineNumber = 7;
  EXPECT_EQ(db.UpdateOrderItem(change), 4);

  // The walks by item key and item number.
  COrderItemDB items;
  ASSERT_EQ(items.Open(), 0);
  COrderItem out;
  // The second argument is the key to walk by, and 4 is refused with status 6. Key 0 continues
  // from the line that GetFirstForOrder found.
  EXPECT_EQ(items.GetNextRecord(out, 4), 6);
  ASSERT_EQ(items.GetFirstForOrder(out, 3), 0);
  ASSERT_EQ(items.GetNextRecord(out, 0), 0);
  EXPECT_EQ(out.LineNumber, 1);
  EXPECT_EQ(items.GetNextRecord(out, 0), 9);
}

TEST_F(Orders, LineEditsMarkOnlyWhatChanges) {
  COrder o;
  o.SetItemQuantity("ITEM1       CS ", 0, "One  ", "c1", 1, false, 2);
  ASSERT_EQ(o.GetItemCount(), 1);
  EXPECT_EQ(o.Items[0]->Description, "One");
  EXPECT_EQ(o.Items[0]->SecondQuantity, 2);
  EXPECT_EQ(o.Items[0]->Category, "C1");
  o.ClearModified();

  // An unchanged quantity leaves the whole line alone: the true passed here does not reach
  // LineFlag, and the order stays unmarked.
  o.SetItemQuantity("ITEM1       CS ", 0, "One", "c1", 1, true, 2);  // same quantity
  EXPECT_FALSE(o.Changed);
  EXPECT_FALSE(o.Items[0]->LineFlag);

  ASSERT_TRUE(o.RemoveItemByKey(1));
  EXPECT_EQ(o.GetItemCount(), 0);
  o.ClearModified();
  // Line key 1 is now in OffItems. Giving it a quantity moves that line back to Items, so it is
  // not held in both lists.
  o.SetItemQuantity("ITEM1       CS ", 0, "One", "c1", 1, true, 4);  // back from off the order
  ASSERT_EQ(o.GetItemCount(), 1);
  EXPECT_TRUE(o.OffItems.empty());
  EXPECT_EQ(o.Items[0]->Quantity, 4);
  EXPECT_TRUE(o.Items[0]->Changed);
  EXPECT_TRUE(o.Changed);

  // A price for an item not on the order makes a line off the order, which
  // the price changes then carry.
  o.ClearModified();
  // The new line has quantity 0 and waits in OffItems, so the order itself is not marked. The last
  // argument, true, becomes the tax flag Y.
  o.SetItemPrice("ITEM2       EA ", 1, "Two", "c2", 2, false, 1.5f, "MN  ", true);
  EXPECT_EQ(o.GetItemCount(), 1);
  ASSERT_EQ(o.OffItems.size(), 1u);
  EXPECT_EQ(o.OffItems[0]->Quantity, 0);
  EXPECT_EQ(o.OffItems[0]->TaxFlag, 'Y');
  EXPECT_FALSE(o.Changed);
  o.SetItemPrice("ITEM1       CS ", 0, "One", "c1", 1, false, 3.0f, "MN  ", false);
  EXPECT_TRUE(o.Changed);
  EXPECT_FLOAT_EQ(o.Items[0]->CurrentPrice, 3.0f);
  COrderItemList changes;
  // Price changes are gathered from both lists, lines on the order first, then those off it: keys
  // 1 and 2.
  o.CollectPriceChanges(changes);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0]->LineKey, 1);
  EXPECT_EQ(changes[1]->LineKey, 2);

  o.ClearModified();
  o.SetItemComment("ITEM1       CS ", 0, "One", "c1", 1, true, "call first   ", 2);
  EXPECT_EQ(o.Items[0]->Comment, "call first");
  EXPECT_TRUE(o.Changed);
  o.ClearModified();
  // The comment was stored without its trailing blanks, so the trimmed text counts as the same and
  // nothing is marked.
  o.SetItemComment("ITEM1       CS ", 0, "One", "c1", 1, true, "call first", 2);
  EXPECT_FALSE(o.Changed);
  o.SetItemDescriptionCost(1, "Special  ", 4.0f);
  EXPECT_EQ(o.Items[0]->Description, "Special");
  EXPECT_TRUE(o.Changed);
  // Item and unit are passed separately and without padding, although the line holds them as one
  // padded key.
  EXPECT_TRUE(o.HasItem("ITEM1", "CS"));
  EXPECT_FALSE(o.HasItem("ITEM1", "EA"));

  // Clear keeps the number, customer and ship-to; the lines go.
  o.Number = 8;
  o.CustomerNumber = "C9";
  o.Status = 'N';
  o.OrderKey = "K";
  o.Clear();
  EXPECT_EQ(o.Number, 8);
  EXPECT_EQ(o.CustomerNumber, "C9");
  EXPECT_EQ(o.Status, 'Y');
  EXPECT_TRUE(o.OrderKey.IsEmpty());
  EXPECT_EQ(o.GetItemCount(), 0);
  EXPECT_TRUE(o.OffItems.empty());
}

TEST_F(Orders, LinesDifferInEveryComparedMember) {
  // Each case changes one member of a fresh copy. The last three cases must still compare as
  // equal: description, current price and line number play no part, so a difference in them alone
  // goes unnoticed by IsDifferent.
  const COrderItem base = SampleLine();
  struct Case {
    const char* name;
    void (*change)(COrderItem&);
    bool different;
  };
  const Case cases[] = {
      {"second value", [](COrderItem& l) { l.SecondValue = 9; }, true},
      {"host flag", [](COrderItem& l) { l.HostFlag = true; }, true},
      {"reason", [](COrderItem& l) { l.ReasonCode = "X"; }, true},
      {"source index", [](COrderItem& l) { l.SourceIndex = 0; }, true},
      {"description", [](COrderItem& l) { l.Description = "other"; }, false},
      {"current price", [](COrderItem& l) { l.CurrentPrice = 1; }, false},
      {"line number", [](COrderItem& l) { l.LineNumber = 0; }, false},
  };
  for (const Case& c : cases) {
    COrderItem other = base;
    c.change(other);
    EXPECT_EQ(other.IsDifferent(base), c.different) << c.name;
    EXPECT_EQ(other.IsEqual(base), !c.different) << c.name;
  }
}

TEST_F(Orders, MergeKeepsTheDisplayOrder) {
  COrder o;
  for (int seq : {10, 30}) {
    COrderItem l("I       " + std::to_string(seq), -1, "", "", seq, false, 1);
    // Sequence decides the place in Items. With 10 and 30 present, a line of sequence 20 lands at
    // index 1 even though it is merged last.
    l.Sequence = seq;
    o.MergeItem(l);
  }
  COrderItem middle("MIDDLE", -1, "", "", 20, false, 1);
  middle.Sequence = 20;
  o.MergeItem(middle);
  ASSERT_EQ(o.GetItemCount(), 3);
  EXPECT_EQ(o.Items[1]->LineKey, 20);
  o.ClearModified();
  o.MergeItem(middle);  // the same again changes nothing
  EXPECT_FALSE(o.Changed);
  // A line that is already there is changed in place: the count stays 3, the quantity goes from 1
  // to 5. A merge with quantity 0 neither changes nor removes it.
  middle.Quantity = 5;
  o.MergeItem(middle);
  EXPECT_EQ(o.GetItemCount(), 3);
  EXPECT_EQ(o.Items[1]->Quantity, 5);
  EXPECT_TRUE(o.Items[1]->Changed);
  middle.Quantity = 0;  // ignored
  o.MergeItem(middle);
  EXPECT_EQ(o.Items[1]->Quantity, 5);

  // A copied order owns copies of its lines, so deleting from the copy leaves the source at three.
  // Key 30 moves from index 2 to 1 in the copy.
  COrder copy(o);
  ASSERT_EQ(copy.GetItemCount(), 3);
  EXPECT_NE(copy.Items[0].get(), o.Items[0].get());
  COrderItem at;
  EXPECT_TRUE(copy.GetItemAt(2, at));
  EXPECT_EQ(at.LineKey, 30);
  EXPECT_FALSE(copy.GetItemAt(3, at));
  EXPECT_TRUE(copy.DeleteItemAt(0));
  EXPECT_EQ(copy.FindItemIndexByKey(30), 1);
  EXPECT_EQ(o.GetItemCount(), 3);
}

TEST_F(Orders, TransmissionLines) {
  COrder o = SampleOrder();
  // Upper-casing happens on storing and this order is not stored, so the customer number and item
  // key are set in upper case by hand. The price code and tax flag go out in lower case, as they
  // are.
  o.CustomerNumber = "AB1234";
  COrderItem l = SampleLine();
  l.ItemKey = "ABC123      CS ";
  o.Items.push_back(std::make_unique<COrderItem>(l));
  std::string text = Written([&](FILE* f) { o.WriteTransmitLines(f); });
  // Empty fields keep their tabs, as the unused third address line shows. The source index is sent
  // counting from 1, so 4 becomes 5, and the price is padded to seven characters.
  EXPECT_EQ(text,
            "ORDER\t20070305140209\tAB1234\tCorner Deli\tpo-1\t03/06/2007\tleave at door\tnet 30\t02\tBack dock\t"
            "Pat\t1 Main St\tSuite 2\t\tSpringfield\tIL\tIL001\t62701-1234\t(217) 555-0100\t\t2175550199\t1\tW\tY\n"
            "ORDITEM\t20070305140209\tABC123\t2\tCS\t  12.50\tmn\ty\trush\t 1\t5\tFlour 50lb\t8.25\n");
}

TEST_F(Orders, TransmissionFieldsCannotShiftTheHostsColumns) {
  struct Case {
    const char* name;
    void (*set)(COrderItem&);
    const char* expected;
  };
  // The line fields after the order key.
  const Case cases[] = {
      {"bare line", [](COrderItem&) {}, "ITEM1\t2\tCS\t\t\t\t\t\t\tBread\t"},
      {"price of 0", [](COrderItem& l) { l.ManualPrice = 0.0f; }, "ITEM1\t2\tCS\t\t\t\t\t\t\tBread\t"},
      {"price", [](COrderItem& l) { l.ManualPrice = 0.5f; }, "ITEM1\t2\tCS\t   0.50\t\t\t\t\t\tBread\t"},
      {"typed price code", [](COrderItem& l) { l.ManualPriceCode = "M\tN "; },
       "ITEM1\t2\tCS\t\tM N\t\t\t\t\tBread\t"},
      {"unit and description", [](COrderItem& l) {
         l.ItemKey = "ITEM1       C\n ";
         // The literals are split because a hex escape takes in every hex digit after it: without
         // the break, the c of "che" would join \xee. Both bytes outside ASCII go out as blanks.
         l.Description = "Cr\xe8" "me, fra\xee" "che";
       },
       "ITEM1\t2\tC\t\t\t\t\t\t\tCr me  fra che\t"},
      {"tab in comment", [](COrderItem& l) { l.Comment = "fragile\tglass\r\n"; },
       "ITEM1\t2\tCS\t\t\t\tfragile glass\t 0\t\tBread\t"},
      {"tax and source", [](COrderItem& l) {
         l.TaxFlag = 'N';
         // Index 0 is a real source and is sent as 1; the -1 of the bare line is sent as an empty
         // field.
         l.SourceIndex = 0;
       },
       "ITEM1\t2\tCS\t\t\tN\t\t\t1\tBread\t"},
  };
  for (const Case& c : cases) {
    COrderItem l("ITEM1       CS ", -1, "Bread", "", 1, false, 2);
    c.set(l);
    EXPECT_EQ(Written([&](FILE* f) { l.WriteTransmitLines(f, "K"); }), std::string("ORDITEM\tK\t") + c.expected + "\n")
        << c.name;
  }

  COrder o;
  o.OrderKey = "K";
  o.CustomerName = "Deli\tand \"Grill\"";
  o.ShipInstructions = "gate\ncode 12";
  o.PONumber = "P,1";
  o.ShipToCode = "\t1";
  o.ShipViaCode = '\t';
  std::string line = Written([&](FILE* f) { o.WriteTransmitLines(f); });
  // A header has 24 fields and so 23 tabs. Name, ship-to code and ship-via code each contain a tab
  // here; sent raw, they would raise the count to 26, and the line break in the instructions would
  // split the record.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 23);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_NE(line.find("\tDeli and  Grill\t"), std::string::npos) << line;
  EXPECT_NE(line.find("\tgate code 12\t"), std::string::npos) << line;
  EXPECT_NE(line.find("\tP 1\t"), std::string::npos) << line;
  // The tab in front of the code becomes a blank that is kept; blanks are trimmed at the end of a
  // field, not at its start.
  EXPECT_NE(line.find("\t 1\t"), std::string::npos) << line;
}

TEST_F(Orders, WithoutALineTableTheOrderOperationsAnswer1002) {
  struct NoLines : COrderDB {
    // The order table gets its line table from this overridable method, so returning null stands
    // for a line table that cannot be made. That differs from a line file that is absent, which
    // saving and deleting accept.
    std::unique_ptr<COrderItemDB> CreateItemTable() override { return nullptr; }
  };
  StoreOrders({{1, {1}}});
  NoLines db;
  ASSERT_EQ(db.Open(), 0);
  COrder o;
  EXPECT_EQ(db.GetOrder(o, 1, true), 1002);
  // Reading the header alone needs no line table and still works.
  ASSERT_EQ(db.GetOrder(o, 1, false), 0);
  EXPECT_EQ(db.UpdateOrder(o, 0, 0, 0, 0, 0, 0, false), 1002);
  EXPECT_EQ(db.UpdateOrder(o, 0, 0, 0, 0, 0, 0, true), 1002);
  EXPECT_EQ(db.AddOrderItem(o, COrderItem()), 1002);
  EXPECT_EQ(db.UpdateOrderItem(COrderItem()), 1002);
  EXPECT_EQ(db.DeleteOrder(1), 1002);
}

// The reads at once give what the walks give: every header in number order
// (an answer of `each` stops it), and a header's lines through a line table
// the caller holds open, quantity 0 left out and another order's lines
// never taken.
TEST_F(Orders, HeadersAndLinesReadAtOnce) {
  StoreOrders({{3, {2, 0, 5}}, {1, {7}}, {2, {}}, {4, {1}}});
  COrderDB db;
  ASSERT_EQ(db.Open(), 0);
  std::vector<int32_t> numbers;
  // A non-zero answer ends the walk and becomes its result. Order 3 is still recorded because the
  // number is pushed before the answer is given; order 4 is not visited.
  EXPECT_EQ(db.ForEachHeader([&numbers](const COrder& o) {
    numbers.push_back(o.Number);
    return o.Number == 3 ? 42 : 0;
  }),
            42);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3}));

  COrderItemDB items;
  ASSERT_EQ(items.Open(), 0);
  COrder o;
  ASSERT_EQ(db.GetOrder(o, 3, false), 0);
  ASSERT_EQ(db.LoadLinesFrom(items, o), 0);
  ASSERT_EQ(o.GetItemCount(), 2);
  EXPECT_EQ(o.Items[0]->Quantity, 2);
  EXPECT_EQ(o.Items[1]->Quantity, 5);
  // o still holds two lines of order 3 from above; after this read and the load that follows, none
  // may remain.
  ASSERT_EQ(db.GetOrder(o, 2, false), 0);
  EXPECT_EQ(db.LoadLinesFrom(items, o), 0);  // an order without lines
  EXPECT_EQ(o.GetItemCount(), 0);

  COrderDB empty;
  ASSERT_EQ(empty.CreateTable("EMPTY.DB"), 0);
  // The callback would answer 1, so 0 shows that it was not called and that an empty table is not
  // reported as end of file.
  EXPECT_EQ(empty.ForEachHeader([](const COrder&) { return 1; }), 0);
}
