/*
 * Builds fixed-width host lines, imports them as update-file sections and checks what lands in the
 * order history tables HORDER.DB and HORDRITM.DB. HostOrder and HostLine produce the text;
 * ImportOrders and ImportLines run it through the tables and hand back the error messages. A host
 * line names its order by host number, while a stored line carries the order number, so orders
 * have to be imported before their lines. Each test begins with empty tables from CreateBoth, and
 * its steps share state through the table files, which the helpers open anew on each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "historders.h"
#include "testdb.h"

namespace {
using HistOrders = DbFolderTest;

// One HORDER line as the host writes it.
struct HostOrder {
  // From version 0x302 on, orderKey14 is the key that gets stored and matched, and this one is
  // still sent but has no effect on the result. The defaults describe a complete order, so a test
  // changes just the fields it is about.
  std::string orderKey12 = "070305140209";
  std::string customer = "C00001";
  std::string hostNumber = "H00000001";
  std::string name = "Corner Deli";
  double merchandise = 100.25, tax = 7.5, cost1 = 60.0;
  int pieces = 12;
  std::string shipName = "Back dock";
  std::string address = "1 Main St";
  std::string city = "Springfield";
  // Sent as ten characters with the dash, stored as nine digits: 62701-1234 becomes 627011234.
  std::string zip = "62701-1234";
  std::string attention = "Pat";
  std::string phone = "2175550100";
  std::string faxBack = "2175550199";
  char status = 'I';
  double cost2 = 55.0, fifth = -5.5;
  std::string shipDate = "03/06/07";
  std::string taxJurisdiction = "IL001";
  std::string orderKey14 = "20070305140209";
  // Sent in lower case on purpose: the stored record must hold 'W'. Lines older than 0x307 don't
  // carry it, and the record then gets 'T'.
  char shipVia = 'w';

  std::string Line(int version) const {
    // The widths must add up exactly, since the importer finds fields by position. These come to
    // 303 characters, and the newline makes 304, the length of a 0x301 line.
    std::string s = W(orderKey12, 12) + W(customer, 6) + W(hostNumber, 9) + W("", 8) + W(name, 25) +
                    N(merchandise, 11, 2) + N(tax, 11, 2) + N(cost1, 11, 2) + N(pieces, 6) + W(shipName, 25) +
                    W(address, 25) + W("", 50) + W(city, 15) + W("IL", 2) + W(zip, 10) + W(attention, 15) + W("", 3) +
                    W(phone, 10) + W(faxBack, 10) + status + N(cost2, 11, 2) + N(fifth, 11, 2) + W(shipDate, 10) +
                    W(taxJurisdiction, 6);
    // Newer versions add fields at the end, just before the newline, so older positions don't
    // move. The key makes 304 into 318, and the ship-via character makes that 319.
    if (version >= 0x302) s += W(orderKey14, 14);
    if (version >= 0x307) s += shipVia;
    return s + "\n";
  }
};

// One HORDRITM line as the host writes it.
struct HostLine {
  std::string hostNumber = "H00000001";
  // Order number and line number together form the stored key, so two lines of one order need
  // different values here or the second overwrites the first.
  int line = 0;
  std::string item = "abc123";
  std::string description = "Flour";
  int quantity = 3;
  std::string comment;

  std::string Line() const {
    // The Y or N written from comment.empty() tells the reader whether 40 more characters follow
    // before the newline. Flag and text must agree, or the newline is looked for in the wrong
    // place: 147 characters without a comment, 187 with one.
    std::string s = W(hostNumber, 9) + N(line, 6) + W(item, 12) + " " + W(description, 30) + W("bk", 2) + N(2, 6) +
                    N(quantity, 6) + N(1, 6) + N(12.5, 11, 2) + W("cs", 3) + "   " + "Y" + N(8.25, 11, 2) + "Y" +
                    N(3.5, 11, 2) + "N" + " " + (comment.empty() ? "N" : "Y") + N(-1, 11, 2) + W("mn", 4) +
                    W("r1", 2) + "Y" + N(9, 6);
    if (!comment.empty()) s += W(comment, 40);
    return s + "\n";
  }
};

// Opens the existing table and creates it just when the file is missing, so successive calls in
// one test add to the same orders. The result holds one string per import error, and empty means
// that no error was reported.
std::vector<std::string> ImportOrders(const std::vector<std::string>& lines, int version = 0x307,
                                      bool recreate = false) {
  CHistOrderDB db;
  if (db.Open() == kStatusFileNotFound) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and compile
    // only in void functions.
    EXPECT_EQ(db.CreateTable("HORDER.DB"), 0);
  }
  return ImportSection(db, 7, version, lines, recreate);
}

std::vector<std::string> ImportLines(const std::vector<std::string>& lines) {
  CHistOrderItemDB db;
  if (db.Open() == kStatusFileNotFound) {
    EXPECT_EQ(db.CreateTable("HORDRITM.DB"), 0);
  }
  return ImportSection(db, 8, 0x307, lines);
}

// A failed ASSERT leaves just this helper, not the test that called it; the test is marked as
// failed but runs on.
void CreateBoth() {
  CHistOrderDB orders;
  ASSERT_EQ(orders.CreateTable("HORDER.DB"), 0);
  CHistOrderItemDB items;
  ASSERT_EQ(items.CreateTable("HORDRITM.DB"), 0);
}

int LineCount(int32_t orderNumber) {
  CHistOrderItemDB items;
  // -1 keeps a table that can't be opened apart from an order without lines, which gives 0.
  if (items.Open() != 0) return -1;
  COrderItem l;
  int n = 0;
  // The walk runs on into the next order's lines, so the order number has to be checked after
  // every read. With two lines for order 1 and one for order 2, LineCount(1) stops at the third
  // record and returns 2.
  for (int s = items.GetFirstForOrder(l, orderNumber); s == 0 && l.OrderNumber == orderNumber;
       s = items.GetNextRecord(l, 0))
    ++n;
  return n;
}
}  // namespace

TEST_F(HistOrders, HeaderLinesByFileVersion) {
  // A ship date has no time of day; the import stores it as local noon of that day.
  const qclock::Time shipDate = qclock::FromLocal(2007, 3, 6, 12);
  struct Case {
    int version;
    size_t length;
    std::string orderKey;
    char shipVia;
  };
  const Case cases[] = {
      {0x301, 304, "070305140209  ", 'T'},
      {0x302, 318, "20070305140209", 'T'},
      {0x307, 319, "20070305140209", 'W'},
  };
  for (const Case& c : cases) {
    // Printed in decimal when a check fails: 0x301 shows up as 769.
    SCOPED_TRACE(c.version);
    CreateBoth();
    HostOrder h;
    std::string line = h.Line(c.version);
    EXPECT_EQ(line.size(), c.length);
    EXPECT_TRUE(ImportOrders({line}, c.version).empty());
    CHistOrderDB db;
    ASSERT_EQ(db.Open(), 0);
    std::string rec = RawRecord(db, I32(1));
    // The raw bytes pin the record layout, not just the values. The host number is padded from 9
    // to 14 characters, the address and the 50 blanks after it form one field of 75, and the last
    // phone number is stored formatted, 2175550199 as (217) 555-0199.
    ExpectSame(rec, Image(408, {
                                   {0, I32(1)},
                                   {4, c.orderKey},
                                   {32, "C00001"},
                                   {38, "H00000001     "},
                                   {52, "I"},
                                   {120, I32(static_cast<int32_t>(shipDate))},
                                   {124, "Y"},
                                   {128, I32(12)},
                                   {136, F64(-5.5)},
                                   {144, F64(100.25)},
                                   {152, F64(7.5)},
                                   {160, F64(60.0)},
                                   {168, F64(55.0)},
                                   {176, W("Corner Deli", 25)},
                                   {201, W("Back dock", 25)},
                                   {226, W("1 Main St", 75)},
                                   {301, W("Springfield", 15)},
                                   {316, "IL"},
                                   {318, "627011234"},
                                   {327, W("Pat", 15)},
                                   {342, "IL001 "},
                                   {348, "2175550100"},
                                   {358, std::string(10, ' ')},
                                   {370, Z("(217) 555-0199", 20)},
                                   {390, std::string(1, c.shipVia)},
                                   {391, " "},
                               }));
  }
}

TEST_F(HistOrders, ReSentOrdersKeepTheirNumberAndLoseTheirOldLines) {
  CreateBoth();
  HostOrder first, second;
  second.hostNumber = "H00000002";
  second.orderKey14 = "20070305150000";
  ASSERT_TRUE(ImportOrders({first.Line(0x307), second.Line(0x307)}).empty());
  HostLine a, b, c;
  b.line = 1;
  c.hostNumber = "H00000002";
  ASSERT_TRUE(ImportLines({a.Line(), b.Line(), c.Line()}).empty());
  EXPECT_EQ(LineCount(1), 2);
  EXPECT_EQ(LineCount(2), 1);

  HostOrder again = first;
  again.name = "Renamed";
  HostOrder third = first;
  // The copy keeps the first order's 14-digit key and differs just in host number. It must still
  // become a new order, which shows that re-sent orders are recognised by host number and not by
  // key.
  third.hostNumber = "H00000003";
  ASSERT_TRUE(ImportOrders({again.Line(0x307), third.Line(0x307)}).empty());
  CHistOrderDB db;
  ASSERT_EQ(db.Open(), 0);
  COrder o;
  ASSERT_EQ(db.GetHistOrder(o, "H00000001", 3, false), 0);
  EXPECT_EQ(o.Number, 1);
  // Names keep their padding to 25 characters in the table, so the expected value is padded too.
  EXPECT_EQ(o.CustomerName, W("Renamed", 25).c_str());
  EXPECT_EQ(LineCount(1), 0);  // the order's old lines went with it
  EXPECT_EQ(LineCount(2), 1);
  ASSERT_EQ(db.GetHistOrder(o, "H00000003", 3, false), 0);
  EXPECT_EQ(o.Number, 3);
  // Four order lines were sent in two imports, but the re-sent one replaced order 1 instead of
  // adding a record.
  EXPECT_EQ(db.GetRecordCount(), 3);

  // The readers by number, customer and status.
  ASSERT_EQ(db.GetHistOrder(o, "2", 0, true), 0);
  EXPECT_EQ(o.PONumber, "H00000002     ");
  ASSERT_EQ(o.GetItemCount(), 1);
  // Customer codes are six characters wide; the extra "xx" must not spoil the match.
  ASSERT_EQ(db.GetHistOrder(o, "C00001xx", 4, false), 0);
  EXPECT_EQ(db.GetHistOrder(o, "C00009", 4, false), 4);
  EXPECT_EQ(db.GetHistOrder(o, "1", 6, false), 6);
  ASSERT_EQ(db.GetFirstForStatus(o, 'I', false), 0);
  // Starts at 1 because GetFirstForStatus has already read the first of the three 'I' orders.
  int n = 1;
  while (db.GetNextRecord(o, 5, false) == 0) ++n;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(db.GetFirstForStatus(o, 'U', false), 4);
}

TEST_F(HistOrders, ConfirmationMarksTheLocalOrder) {
  CreateBoth();
  {
    // These objects live in their own block, so they are gone before the import changes the status
    // of the local order.
    COrderDB local;
    ASSERT_EQ(local.CreateTable("ORDER.DB"), 0);
    COrderItemDB items;
    ASSERT_EQ(items.CreateTable("ORDRITEM.DB"), 0);
    for (int n : {1, 2}) {
      COrder o;
      o.Number = n;
      o.Status = 'N';
      // Gives the keys 20070305140201 and 20070305140202. A confirmation finds its local order
      // through the 14-digit key, so the host lines below must repeat them exactly.
      o.OrderKey = o.DateKey = CString::Formatted("2007030514020%d", n);
      ASSERT_EQ(local.AddOrder(o, 5, 50.0, 4.0, 30.0, 20.0, 1.0, false), 0);
      ASSERT_EQ(local.AddOrderItem(o, COrderItem("ITEM1       CS ", -1, "d", "c", -1, false, 5)), 0);
    }
  }
  HostOrder confirms;
  confirms.status = 'u';
  confirms.orderKey14 = "20070305140201";
  HostOrder cut = confirms;
  cut.hostNumber = "H00000002";
  cut.orderKey14 = "20070305140202";
  std::string bad = cut.Line(0x307);
  bad.back() = 'X';  // the line lacks its end: it must confirm nothing
  auto errors = ImportOrders({confirms.Line(0x307), bad});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);

  COrderDB local;
  ASSERT_EQ(local.Open(), 0);
  COrder o;
  ASSERT_EQ(local.GetOrder(o, 1, true), 0);
  EXPECT_EQ(o.Status, 'C');
  // The confirming line says 12 pieces and 100.25, yet the local order keeps its own 5 and 50.0: a
  // confirmation changes the status and leaves these totals alone.
  EXPECT_EQ(o.TotalPieces, 5);
  EXPECT_DOUBLE_EQ(o.MerchandiseTotal, 50.0);
  EXPECT_DOUBLE_EQ(o.FifthTotal, 1.0);
  EXPECT_EQ(o.GetItemCount(), 1);
  ASSERT_EQ(local.GetOrder(o, 2, false), 0);
  EXPECT_EQ(o.Status, 'N');

  CHistOrderDB hist;
  ASSERT_EQ(hist.Open(), 0);
  ASSERT_EQ(hist.GetHistOrder(o, "H00000001", 3, false), 0);
  EXPECT_EQ(o.Status, 'U');
  // Just the first line is stored; the one without its newline leaves no history record either.
  EXPECT_EQ(hist.GetRecordCount(), 1);
}

TEST_F(HistOrders, SectionStartPurgesStaleOpenOrders) {
  const qclock::Time now = qclock::FromLocal(2007, 3, 10, 9);
  // The purge compares ship dates with the current time. Without a fixed clock the order of
  // 03/10/07 would count as long past and be purged as well.
  PinnedClock clock(now);
  CreateBoth();
  struct Stored {
    const char* host;
    char status;
    const char* shipDate;
    bool stays;
  };
  const Stored stored[] = {
      {"H00000001", 'O', "03/07/07", false},  // open, shipped three days ago
      {"H00000002", 'O', "03/10/07", true},   // open, ships today
      {"H00000003", 'I', "01/01/07", true},   // an invoice: never purged
      {"H00000004", 'O', "03/08/07", false},
  };
  std::vector<std::string> lines, items;
  for (const Stored& s : stored) {
    HostOrder h;
    h.hostNumber = s.host;
    h.status = s.status;
    h.shipDate = s.shipDate;
    lines.push_back(h.Line(0x307));
    HostLine l;
    l.hostNumber = s.host;
    items.push_back(l.Line());
  }
  // Nothing can be purged here, as the table is still empty when this section starts. All four
  // orders are stored and numbered 1 to 4 in the order sent.
  ASSERT_TRUE(ImportOrders(lines).empty());
  ASSERT_TRUE(ImportLines(items).empty());

  // Any further order section will do to trigger the purge; this order is an invoice and stays.
  // Four orders less two purged plus this one leave the 3 records checked at the end.
  HostOrder other;
  other.hostNumber = "H00000005";
  ASSERT_TRUE(ImportOrders({other.Line(0x307)}).empty());
  CHistOrderDB db;
  ASSERT_EQ(db.Open(), 0);
  for (int i = 0; i < 4; ++i) {
    COrder o;
    EXPECT_EQ(db.GetHistOrder(o, stored[i].host, 3, false) == 0, stored[i].stays) << stored[i].host;
    EXPECT_EQ(LineCount(i + 1), stored[i].stays ? 1 : 0) << stored[i].host;
  }
  EXPECT_EQ(db.GetRecordCount(), 3);
}

TEST_F(HistOrders, RecreateEmptiesBothFiles) {
  CreateBoth();
  HostOrder h;
  ASSERT_TRUE(ImportOrders({h.Line(0x307)}).empty());
  ASSERT_TRUE(ImportLines({HostLine().Line()}).empty());
  ASSERT_EQ(LineCount(1), 1);
  HostOrder fresh;
  fresh.hostNumber = "H00000009";
  ASSERT_TRUE(ImportOrders({fresh.Line(0x307)}, 0x307, true).empty());
  CHistOrderDB db;
  ASSERT_EQ(db.Open(), 0);
  EXPECT_EQ(db.GetRecordCount(), 1);
  COrder o;
  ASSERT_EQ(db.GetHistOrder(o, "H00000009", 3, false), 0);
  EXPECT_EQ(o.Number, 1);
  // Numbering starts over, so H00000009 now has the number 1 that H00000001 had. If the item file
  // were not emptied along with the orders, the new order would inherit the old one's line.
  EXPECT_EQ(LineCount(1), 0);
}

TEST_F(HistOrders, LineRecordsWithAndWithoutComment) {
  struct Case {
    std::string comment;
    size_t length;
  };
  const Case cases[] = {{"", 147}, {"deliver to the back door before ten am", 187}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CreateBoth();
    ASSERT_TRUE(ImportOrders({HostOrder().Line(0x307)}).empty());
    HostLine l;
    l.line = 4;
    l.comment = c.comment;
    std::string line = l.Line();
    EXPECT_EQ(line.size(), c.length);
    ASSERT_TRUE(ImportLines({line, line}).empty());  // the second rewrites the first
    CHistOrderItemDB items;
    ASSERT_EQ(items.Open(), 0);
    EXPECT_EQ(items.GetRecordCount(), 1);
    // The key is the order number followed by the line number, four bytes each.
    std::string rec = RawRecord(items, I32(1) + I32(4));
    // Codes such as the item, the unit and "bk" are stored in upper case, while the description
    // keeps its case. The item field joins the 12-character item and its unit, "ABC123      CS ".
    // The comment has 38 characters and is stored with the two blanks that pad it to 40.
    ExpectSame(rec, Image(176, {
                                   {0, I32(1)},
                                   {4, I32(4)},
                                   {8, "ABC123      CS "},
                                   {23, W("Flour", 30)},
                                   {53, Z("BK", 3)},
                                   {56, I32(-1)},
                                   {60, I32(3)},
                                   {64, I32(2)},
                                   {68, I32(1)},
                                   {72, F32(12.5f)},
                                   {76, F32(8.25f)},
                                   {80, F32(-1.0f)},
                                   {84, F32(3.5f)},
                                   {88, "MN  "},  // as sent, trailing blanks kept
                                   {92, Z(c.comment.empty() ? "" : W(c.comment, 40), 60)},
                                   {152, I32(0)},
                                   {156, "Y"},
                                   {157, "Y"},
                                   {158, "Y"},
                                   {159, "N"},
                                   {160, "R1"},
                                   {164, I32(9)},
                                   {168, F32(-1.0f)},
                               }));
  }
}

TEST_F(HistOrders, LinesOfUnknownOrdersAreSkipped) {
  CreateBoth();
  ASSERT_TRUE(ImportOrders({HostOrder().Line(0x307)}).empty());
  HostLine unknown;
  unknown.hostNumber = "H00000077";
  // The 40 comment characters must be consumed even though the line is dropped; otherwise the
  // known line after it would be read from the wrong offset.
  unknown.comment = "a comment that is read and dropped";
  HostLine known;
  EXPECT_TRUE(ImportLines({unknown.Line(), known.Line()}).empty());
  EXPECT_EQ(LineCount(1), 1);

  // A skipped line that lacks its end ends the section like any other.
  std::string cut = unknown.Line();
  cut.back() = 'X';
  HostLine later;
  later.line = 1;
  auto errors = ImportLines({cut, later.Line()});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(LineCount(1), 1);  // the later line was not applied

  // Without HORDER.DB every line is skipped silently.
  ASSERT_EQ(RecMgrDeleteFile("HORDER.DB"), 0);
  // later has line number 1, so had it been applied the count would rise to 2.
  EXPECT_TRUE(ImportLines({later.Line()}).empty());
  EXPECT_EQ(LineCount(1), 1);
}
