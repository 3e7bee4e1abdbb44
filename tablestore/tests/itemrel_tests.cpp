/*
 * Imports the lines of the tables that relate items to customers, chains, other items and orders,
 * and checks what they store. Small builders make the fixed-width lines, ImportSection or
 * RunImport feeds them to a table and returns the error texts, and the tests then read back raw
 * records, walk the keys or call the lookups. A table object that was never created or opened
 * serves to bring out the messages, with status 3. The lines for outs also depend on HORDER.DB,
 * which has to hold the historical order before the import for its number to be found.
 */
#include <gtest/gtest.h>

#include "historders.h"
#include "itemrel.h"
#include "testdb.h"

namespace {
using ItemRelations = DbFolderTest;

// The chain, customer and item fields together form the 22-character key; a blank chain or
// customer means the line names only the other one.
std::string PropLine(char letter, const std::string& chain, const std::string& customer, const std::string& item) {
  return std::string(1, letter) + W(chain, 4) + W(customer, 6) + W(item, 12) + "\n";
}
// Substitutes and suggestions share this layout and differ only in section number, 19 and 20.
std::string PairLine(char letter, const std::string& item, const std::string& second) {
  return std::string(1, letter) + W(item, 12) + W(second, 12) + "\n";
}
std::string PushLine(char letter, const std::string& item, const std::string& unit) {
  return std::string(1, letter) + W(item, 12) + W(unit, 3) + "\n";
}

// The defaults make a complete, valid line, so a test sets just the fields it is about. Host order
// and host line together identify the record.
struct OutFields {
  std::string hostOrder = "H00000123";
  int hostLine = 1;
  std::string customer = "C00001";
  std::string date = "03/15/2024";
  double ordered = 12.5;
  char substituted = 'N';
  char code156 = 'Q';
};
// The widths add up to 155 characters and the newline. The item and unit are in lower case to show
// that they are stored as sent.
std::string OutLine(const OutFields& o) {
  return W(o.hostOrder, 9) + N(o.hostLine, 6) + W(o.customer, 6) + W("item-1", 12) + "cs " + W(o.date, 10) +
         N(7, 6) + N(o.ordered, 6, 1) + N(10, 6) + N(-2.5, 6, 1) + "c72" + W("text75", 10) + W("text85", 10) +
         o.substituted + W("Short on stock", 60) + o.code156 + "\n";
}

}  // namespace

TEST_F(ItemRelations, IsItemAllowed) {
  CItemPropDB t;
  ASSERT_EQ(t.CreateTable("ITEMPROP.DB"), 0);
  // "prop1" is listed once for a chain and once for a customer, each with the other field blank;
  // "prop2" belongs to a chain that no case asks for.
  ASSERT_TRUE(ImportSection(t, 27, 0x309,
                            {PropLine('A', "ch01", "", "prop1"), PropLine('A', "", "c00001", "prop1"),
                             PropLine('A', "ch09", "", "prop2")})
                  .empty());
  const std::string prop1 = W("PROP1", 12), blanks4 = "    ", blanks6 = "      ";
  struct Case {
    std::string item, customer, chain;
    char mode;
    int allowed;
  };
  // An item without any line is open to everybody, except in mode 'O' or 'o', where only a listing
  // allows it. A listed item is allowed when either the chain or the customer matches. Blank
  // arguments must not match the blank fields of the records: blank customer and blank chain both
  // occur for PROP1, yet asking with both blank gives 0.
  const std::vector<Case> cases = {
      {W("FREE", 12), "C00002", "CH02", ' ', 1},  // not proprietary
      {W("FREE", 12), "C00002", "CH02", 'O', 0},
      {W("FREE", 12), "C00002", "CH02", 'o', 0},
      {W("prop1", 12), "X00000", "ch01", ' ', 1},  // listed for the chain (any case)
      {prop1, "C00001", blanks4, ' ', 1},          // for the customer
      {prop1, "c00001", "CH02", 'O', 1},
      {prop1, "C00002", "CH02", ' ', 0},
      {prop1, "", "", ' ', 0},
      {prop1, blanks6, blanks4, ' ', 0},
      {W("PROP2", 12), "C00001", "CH01", ' ', 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t.IsItemAllowed(c.item.c_str(), c.customer.c_str(), c.chain.c_str(), c.mode), c.allowed)
        << c.item << "/" << c.customer << "/" << c.chain << "/" << c.mode;
}

// Records are stored upper-cased and looked up so: lower-case updates and
// deletes find their records.
TEST_F(ItemRelations, ProprietaryLinesUpdateAndDeleteInAnyCase) {
  CItemPropDB t;
  ASSERT_EQ(t.CreateTable("ITEMPROP.DB"), 0);
  // The two lines differ only in case, so the second must find the first one's record and leave
  // the count at 1.
  EXPECT_TRUE(
      ImportSection(t, 27, 0x309, {PropLine('A', "ch01", "c00001", "prop1"), PropLine('A', "CH01", "C00001", "PROP1")})
          .empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
  // Key 3 is the whole of chain, customer and item, and the record holds nothing else.
  EXPECT_EQ(Raw(t, "CH01C00001" + W("PROP1", 12), 3), "CH01C00001" + W("PROP1", 12));
  // Deletes by 'D' or 'd'; the byte after the key is not examined.
  std::string del = PropLine('d', "ch01", "c00001", "prop1");
  del.back() = 'x';
  // The second line deletes a record that doesn't exist, which records no error.
  EXPECT_TRUE(ImportSection(t, 27, 0x309, {del, PropLine('D', "none", "", "x")}).empty());
  EXPECT_EQ(t.GetRecordCount(), 0);

  CItemPropDB closed;
  // Both lines leave a message, so a failed delete doesn't end the section. The text shows the key
  // as sent, in lower case, with the blank customer between chain and item.
  EXPECT_EQ(ImportSection(closed, 27, 0x309, {PropLine('D', "ch01", "", "p"), PropLine('A', "ch01", "", "p")}),
            (std::vector<std::string>{"Error 3 Deleting Item Prop\n" + W("ch01", 10) + W("p", 12),
                                      "Error 3 Writing to database"}));
}

TEST_F(ItemRelations, SubstituteAndSuggestionPairs) {
  {
    CItemSubDB t;
    ASSERT_EQ(t.CreateTable("ITEMSUB.DB"), 0);
    // Five lines leave three records: item1 with sub1 and sub2, and item2 with sub9. The repeated
    // pair adds nothing, and only a capital 'D' deletes here, unlike in the proprietary lines.
    EXPECT_TRUE(ImportSection(t, 19, 0x309,
                              {PairLine('A', "item1", "sub1"), PairLine('d', "item1", "sub2"),  // 'd' adds
                               PairLine('A', "item1", "sub1"), PairLine('A', "item2", "sub9"),
                               PairLine('D', "item3", "none")})  // missing: nothing recorded
                    .empty());
    EXPECT_EQ(t.GetRecordCount(), 3);
    // Pairs keep their case, so a lookup has to spell the item as it was sent. 18 zero bytes
    // follow the 24 of the key.
    EXPECT_EQ(Raw(t, W("item1", 12) + W("sub1", 12), 1), W("item1", 12) + W("sub1", 12) + Z(18));
    CItemSub s;
    ASSERT_EQ(t.GetFirstForItem(s, W("item1", 12).c_str()), 0);
    EXPECT_EQ(s.SubstituteItem, W("sub1", 12));
    ASSERT_EQ(t.GetNextRecord(s), 0);
    EXPECT_EQ(s.SubstituteItem, W("sub2", 12));
    ASSERT_EQ(t.GetNextRecord(s), 0);
    EXPECT_EQ(s.ItemNumber, W("item2", 12));  // the caller stops at another item
    // item0 would sort just before item1; the answer 4 shows that the lookup doesn't slide on to
    // the next item.
    EXPECT_EQ(t.GetFirstForItem(s, W("item0", 12).c_str()), 4);
    EXPECT_TRUE(ImportSection(t, 19, 0x309, {PairLine('D', "item1", "sub2")}).empty());
    EXPECT_EQ(t.GetRecordCount(), 2);
  }
  {
    CItemSugDB t;
    ASSERT_EQ(t.CreateTable("ITEMSUG.DB"), 0);
    EXPECT_TRUE(ImportSection(t, 20, 0x309, {PairLine('A', "item1", "sug1")}).empty());
    // A suggestion is the bare pair, without the zero bytes that a substitute has.
    EXPECT_EQ(Raw(t, W("item1", 12) + W("sug1", 12), 1), W("item1", 12) + W("sug1", 12));
    CItemSug s;
    ASSERT_EQ(t.GetFirstForItem(s, W("item1", 12).c_str()), 0);
    EXPECT_EQ(s.SuggestedItem, W("sug1", 12));
  }
  CItemSubDB sub;  // closed: every operation answers 3
  // A failed delete names the pair, a failed write does not.
  EXPECT_EQ(ImportSection(sub, 19, 0x309, {PairLine('D', "i1", "s1"), PairLine('A', "i1", "s1")}),
            (std::vector<std::string>{"Error 3 Deleting Substitute " + W("i1", 12) + " for " + W("s1", 12),
                                      "Error 3 Writing to Database"}));
  CItemSugDB sug;
  EXPECT_EQ(ImportSection(sug, 20, 0x309, {PairLine('D', "i1", "s1")}),
            (std::vector<std::string>{"Error 3 Deleting Suggest " + W("i1", 12) + " for " + W("s1", 12)}));
  // The newline is tested first, whatever the letter.
  std::string cut = PairLine('D', "i1", "s1");
  cut.back() = 'x';
  // The table is still closed, so reaching the delete would have given "Error 3"; the format
  // message proves that the line was turned down before it.
  auto errors = ImportSection(sug, 20, 0x309, {cut});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
}

// Each section replaces the whole push list.
TEST_F(ItemRelations, TwoPushSectionsLeaveOnlyTheSecond) {
  // Both sections are in one file, and each run starts at the offset of its own. The first run
  // must stop where the second section begins, hence the count of 2.
  UpdateFile f;
  uint32_t first = f.Section(45, 0x309);
  f.Line(PushLine('A', "item1", "cs")).Line(PushLine('A', "item2", "ea"));
  uint32_t second = f.Section(45, 0x309);
  f.Line(PushLine('A', "item3", "cs")).Line(PushLine('A', "item4", "bx")).Line(PushLine('d', "item4", "BX"));
  std::string path = f.Write();
  CItemPushDB t;
  ASSERT_EQ(t.CreateTable("ITEMPUSH.DB"), 0);
  EXPECT_TRUE(RunImport(t, path, first, 0x309).empty());
  EXPECT_EQ(t.GetRecordCount(), 2);
  EXPECT_TRUE(RunImport(t, path, second, 0x309).empty());
  // Push records are upper-cased, and key 0 is item and unit together.
  EXPECT_EQ(Raw(t, W("ITEM3", 12) + "CS ", 0), W("ITEM3", 12) + "CS ");
  std::vector<std::string> walked;
  CItemPush p;
  for (int s = t.GetFirstRecord(p); s == 0; s = t.GetNextRecord(p)) walked.push_back((p.ItemNumber + p.UnitCode).str());
  EXPECT_EQ(walked, (std::vector<std::string>{W("ITEM3", 12) + "CS "}));  // the lower-case delete found ITEM4
  EXPECT_EQ(t.DeleteRecord((W("item3", 12) + "cs ").c_str()), 0);
  // 9 is the answer for a walk that finds no record, here because the table is now empty.
  EXPECT_EQ(t.GetFirstRecord(p), 9);

  CItemPushDB closed;
  UpdateFile g;
  uint32_t s = g.Section(45, 0x309);
  g.Line(PushLine('D', "i1", "cs"));
  // The table is re-created at the start, so the line meets an open table.
  EXPECT_TRUE(RunImport(closed, g.Write("G.TXT"), s, 0x309).empty());
}

TEST_F(ItemRelations, OutLinesGiveTheRecordAndFindTheirOrder) {
  {
    // The block ends the life of this table object before the import looks the order up.
    CHistOrderDB orders;
    ASSERT_EQ(orders.CreateTable("HORDER.DB"), 0);
    COrder o;
    o.Number = 501;
    // The order is found through its PO number, which holds the host order number in the form
    // HostOrderKey gives it. That is where the 501 in the expected record comes from.
    o.PONumber = CHistOrderDB::HostOrderKey("H00000123");
    ASSERT_EQ(orders.InsertOrderRecord(o), 0);
  }
  OutFields a;
  OutFields b;
  b.hostOrder = "H00000999";  // no such historical order
  b.date = "";                // no date
  b.substituted = 'Y';
  b.code156 = ' ';
  COutDB t;
  ASSERT_EQ(t.CreateTable("OUT.DB"), 0);
  ASSERT_EQ(OutLine(a).size(), 156u);
  EXPECT_TRUE(ImportSection(t, 50, 0x309, {OutLine(a), OutLine(b)}).empty());

  // The part both records have in common. The zero byte after the unit brings the floats to offset
  // 60, a multiple of four.
  const std::string tail = W("item-1", 12) + "cs " + Z(1) + F32(12.5f) + F32(10) + F32(-2.5f) + "c72" +
                           W("text75", 10) + W("text85", 10);
  // The customer is padded to 8 and the host order to 12. The ship date is stored twice: as text
  // in year-month-day order, which sorts by date, and as noon of that day. The order number 501
  // stands between the host line and the 7 from the line.
  EXPECT_EQ(Raw(t, "H00000123   " + I32(1), 0),
            "C00001  20240315H00000123   " + I32(1) + I32(501) + I32(7) +
                I32(static_cast<int32_t>(Noon(2024, 3, 15))) + tail + "N" + W("Short on stock", 60) + "Q" + Z(3));
  // A blank ship date gives the zero date key and no time.
  EXPECT_EQ(Raw(t, "H00000999   " + I32(1), 0),
            "C00001  00000000H00000999   " + I32(1) + I32(0) + I32(7) + I32(-1) + tail + "Y" +
                W("Short on stock", 60) + " " + Z(3));

  COut o;
  ASSERT_EQ(t.GetFirstFromDate(o, Noon(2024, 3, 15), false), 0);
  EXPECT_EQ(o.HostOrderNumber, "H00000123   ");
  EXPECT_EQ(o.CustomerNumber, "C00001  ");
  EXPECT_EQ(o.ShipDate, Noon(2024, 3, 15));
  EXPECT_EQ(o.Code156, "Q");
  EXPECT_FALSE(o.Substituted);
  // A date of -1 looks for the zero date key and so finds the out without a ship date, whose order
  // number is 0 because no historical order matched.
  ASSERT_EQ(t.GetFirstFromDate(o, -1, false), 0);
  EXPECT_EQ(o.OrderNumber, 0);
  EXPECT_EQ(o.ShipDate, -1);
  EXPECT_TRUE(o.Substituted);
  EXPECT_EQ(o.Code156, " ");

  // The same host order and line again rewrites it.
  a.ordered = 3;
  // Host order and line are unchanged, so the count stays at 2 and only the quantity differs.
  EXPECT_TRUE(ImportSection(t, 50, 0x309, {OutLine(a)}).empty());
  EXPECT_EQ(t.GetRecordCount(), 2);
  ASSERT_EQ(t.GetFirstFromDate(o, Noon(2024, 3, 15), false), 0);
  EXPECT_FLOAT_EQ(o.QuantityOrdered, 3);
}

// Key 2 walks by ship date; key 3 gives each customer's outs latest date
// first through its descending date segment.
TEST_F(ItemRelations, OutsByDate) {
  struct Line {
    std::string order, customer, date;
  };
  // The order numbers follow neither the dates nor the customers, so each key gives a different
  // sequence.
  const std::vector<Line> lines = {
      {"H1", "C00002", "03/15/2024"}, {"H2", "C00001", "03/15/2024"}, {"H3", "C00001", "03/17/2024"},
      {"H4", "C00001", "03/10/2024"}, {"H5", "C00002", "03/20/2024"},
  };
  std::vector<std::string> text;
  for (const auto& l : lines) {
    OutFields f;
    f.hostOrder = l.order;
    f.customer = l.customer;
    f.date = l.date;
    text.push_back(OutLine(f));
  }
  COutDB t;
  ASSERT_EQ(t.CreateTable("OUT.DB"), 0);
  ASSERT_TRUE(ImportSection(t, 50, 0x309, text).empty());

  auto order = [](const COut& o) { return o.HostOrderNumber.Left(2).str(); };
  COut o;
  // Nothing shipped on the 16th: the exact search answers 4, while with `true` it goes on to the
  // next later date, H3 on the 17th.
  EXPECT_EQ(t.GetFirstFromDate(o, Noon(2024, 3, 16), false), 4);
  ASSERT_EQ(t.GetFirstFromDate(o, Noon(2024, 3, 16), true), 0);
  EXPECT_EQ(order(o), "H3");

  std::vector<std::string> byDate;
  // Only the day counts, so 17:00 finds the same first out as noon. The walk then runs to the end
  // of the table and leaves out just H4, from the 10th.
  ASSERT_EQ(t.GetFirstFromDate(o, Noon(2024, 3, 15) + 5 * 3600, false), 0);  // any time of the day
  for (int s = 0; s == 0; s = t.GetNextRecord(o, 2)) byDate.push_back(order(o));
  EXPECT_EQ(byDate, (std::vector<std::string>{"H1", "H2", "H3", "H5"}));

  std::vector<std::string> byCustomer;
  ASSERT_EQ(t.GetFirstRecord(o, 3), 0);
  // The base class's method is named explicitly, because the class's own GetNextRecord answers 4
  // for key 3.
  for (int s = 0; s == 0; s = t.CTable::GetNextRecord(o, 3)) byCustomer.push_back(order(o));
  // C00001 comes first with the 17th, 15th and 10th, then C00002 with the 20th and 15th.
  EXPECT_EQ(byCustomer, (std::vector<std::string>{"H3", "H2", "H4", "H5", "H1"}));
  EXPECT_EQ(t.GetNextRecord(o, 3), 4);  // not walked by this class

  std::vector<std::string> byOrder;
  ASSERT_EQ(t.GetFirstRecord(o, 0), 0);
  for (int s = 0; s == 0; s = t.GetNextRecord(o, 0)) byOrder.push_back(order(o));
  EXPECT_EQ(byOrder, (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5"}));
}

TEST_F(ItemRelations, OutLineWithoutItsNewlineEndsTheSection) {
  OutFields a;
  std::string bad = OutLine(a);
  bad.back() = 'x';
  OutFields b;
  b.hostOrder = "H2";
  COutDB t;
  ASSERT_EQ(t.CreateTable("OUT.DB"), 0);
  // The second line is complete, but it isn't read: one error and an empty table show that the
  // import stops at the first broken line.
  auto errors = ImportSection(t, 50, 0x309, {bad, OutLine(b)});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(t.GetRecordCount(), 0);
  COutDB closed;
  // This message ends in a newline of its own, unlike those of the other tables here.
  EXPECT_EQ(ImportSection(closed, 50, 0x309, {OutLine(b)}),
            (std::vector<std::string>{"Error 3 writing to Outs and Subs database\n"}));
}
