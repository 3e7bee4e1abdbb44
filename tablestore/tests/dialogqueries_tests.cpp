// The walks, reads by secondary key and writers the display dialogs use:
// for each table a small fixture and a table of cases, each case a start,
// the walk while the caller's stop rule holds, and the status that ends it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "custside.h"
#include "historders.h"
#include "item.h"
#include "mnprice.h"
#include "reason.h"
#include "testdb.h"

namespace {
using DialogQueries = DbFolderTest;

// A walk: the first read's status, then what each record read (the first
// included) showed while `more` held for it.
struct Walk {
  int first = 0;
  std::vector<std::string> seen;
  bool operator==(const Walk&) const = default;
};

// Reads the first record, then lists and steps for as long as the status is 0 and `more` accepts
// the record. A record that `more` refuses has been read but is not listed, and the status that
// ends the walk is not kept. One record object is reused for all reads. The limit of 100 steps
// ends a walk that would otherwise go round for ever.
template <class R>
Walk RunWalk(const std::function<int(R&)>& first, const std::function<int(R&)>& next,
             const std::function<bool(const R&)>& more, const std::function<std::string(const R&)>& show) {
  Walk w;
  R r;
  w.first = first(r);
  for (int s = w.first, guard = 0; s == 0 && more(r) && guard < 100; s = next(r), ++guard) w.seen.push_back(show(r));
  return w;
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Walk. Without it a failed comparison would print the bytes of the object instead of the
// status and the list.
void PrintTo(const Walk& w, std::ostream* os) {
  *os << "first " << w.first << ":";
  for (const auto& s : w.seen) *os << " " << s;
}
}  // namespace

// ---- CUSTRTE.DB -----------------------------------------------------------------

TEST_F(DialogQueries, RouteDaysOfACustomerAndOfAShipTo) {
  CCustRteDB db;
  ASSERT_EQ(db.CreateTable("CUSTRTE.DB"), 0);
  struct Day {
    const char* customer;
    const char* code;
    int weekday;
  };
  // Inserted out of order on purpose: the expected walk 01/1, 01/4, 02/0 can only come from the
  // key, which sorts by customer, ship-to and then weekday.
  for (Day d : {Day{"C00001", "01", 4}, Day{"C00001", "01", 1}, Day{"C00001", "02", 0}, Day{"C00002", "01", 2}}) {
    CCustRte r;
    r.CustomerNumber = d.customer;
    r.ShipToCode = d.code;
    r.Weekday = d.weekday;
    ASSERT_EQ(db.InsertRecord(r), 0);
  }
  struct Case {
    const char* customer;
    const char* code;  // nullptr: by customer only
    Walk walk;
  };
  const std::vector<Case> cases = {
      {"C00001", nullptr, {0, {"01/1", "01/4", "02/0"}}},
      {"C00002", nullptr, {0, {"01/2"}}},
      {"C00000", nullptr, {4, {}}},  // the first record found is another customer's
      {"C00009", nullptr, {9, {}}},  // nothing at or after it
      {"C00001", "02", {0, {"02/0"}}},
      {"C00001", "03", {4, {}}},     // the next customer's day is found
      {"C0000", "01", {4, {}}},      // a shorter number is another customer
      {"C00002", "01", {0, {"01/2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.customer) + "/" + (c.code ? c.code : "-"));
    const std::string customer = c.customer;
    const std::string code = c.code ? c.code : "";
    Walk w = RunWalk<CCustRte>(
        [&](CCustRte& r) {
          // A null code selects the read by customer alone. Both reads leave the table at a place
          // from which the same GetNextRecord goes on.
          return c.code ? db.GetFirstForShipTo(r, c.customer, c.code) : db.GetFirstForCustomer(r, c.customer);
        },
        [&](CCustRte& r) { return db.GetNextRecord(r); },
        [&](const CCustRte& r) {
          // GetNextRecord knows nothing of the customer asked for and runs on into the next one,
          // so the caller has to stop the walk. For C00001 with code 02, the step after 02/0 reads
          // the day of C00002, which is refused here. An empty code accepts all ship-tos of the
          // customer.
          return r.CustomerNumber == customer.c_str() && (code.empty() || r.ShipToCode == code.c_str());
        },
        [](const CCustRte& r) { return std::string(r.ShipToCode.str()) + "/" + std::to_string(r.Weekday); });
    EXPECT_EQ(w, c.walk);
  }
  // A refused first read leaves the caller's record as it was.
  CCustRte keep;
  keep.CustomerNumber = "KEEP";
  EXPECT_EQ(db.GetFirstForShipTo(keep, "C00001", "03"), 4);
  EXPECT_EQ(keep.CustomerNumber, "KEEP");
  // The walk ends at the end of the table.
  CCustRte r;
  // C00002 has a single day and is the last customer, so the very next step meets the end of the
  // table.
  ASSERT_EQ(db.GetFirstForCustomer(r, "C00002"), 0);
  EXPECT_EQ(db.GetNextRecord(r), 9);
}

// ---- SHIPTO.DB ------------------------------------------------------------------

TEST_F(DialogQueries, ShipTosOfACustomer) {
  CCustShipToDB db;
  ASSERT_EQ(db.CreateTable("SHIPTO.DB"), 0);
  // B2 goes in before "A " so that the expected order shows the key at work, not the order of
  // insertion.
  for (auto [customer, code, city] : {std::tuple{"C00001", "B2", "Racine"}, std::tuple{"C00001", "A ", "Kenosha"},
                                      std::tuple{"C00002", "A1", "Beloit"}}) {
    CCustShipTo s;
    s.CustomerNumber = customer;
    s.ShipToCode = code;
    s.City = city;
    s.Phone = "(414) 555-0100";
    ASSERT_EQ(db.InsertRecord(s), 0);
  }
  struct Case {
    const char* customer;
    Walk walk;
  };
  // The two failures differ: from C00000 the read lands on a record of C00001 and gives 4, while
  // after C00002 there is nothing left to land on and it gives 9.
  for (const Case& c : std::vector<Case>{{"C00001", {0, {"A :Kenosha", "B2:Racine"}}},
                                         {"C00002", {0, {"A1:Beloit"}}},
                                         {"C00000", {4, {}}},
                                         {"C00003", {9, {}}}}) {
    SCOPED_TRACE(c.customer);
    const std::string customer = c.customer;
    Walk w = RunWalk<CCustShipTo>([&](CCustShipTo& s) { return db.GetFirstForCustomer(s, c.customer); },
                                  [&](CCustShipTo& s) { return db.GetNextRecord(s); },
                                  [&](const CCustShipTo& s) { return s.CustomerNumber == customer.c_str(); },
                                  [](const CCustShipTo& s) { return std::string(s.ShipToCode.str()) + ":" + s.City.str(); });
    EXPECT_EQ(w, c.walk);
  }

  // By customer and code, written over blanks: a one-letter code finds the
  // code stored with its blank.
  struct Read {
    const char* customer;
    const char* code;
    int status;
    const char* city;
  };
  // This is an exact read, so C00003 gives 4 here where the walk above gave 9. On a failure the
  // city must still be KEEP, which shows that the caller's record was not touched.
  for (const Read& r : {Read{"C00001", "B2", 0, "Racine"}, Read{"C00001", "A", 0, "Kenosha"},
                        Read{"C00001", "A1", 4, "KEEP"}, Read{"C00003", "A1", 4, "KEEP"}}) {
    SCOPED_TRACE(std::string(r.customer) + r.code);
    CCustShipTo s;
    s.City = "KEEP";
    EXPECT_EQ(db.GetRecord(s, r.customer, r.code), r.status);
    EXPECT_EQ(s.City, r.city);
    if (r.status == 0) {
      EXPECT_EQ(s.Phone, "(414) 555-0100");
    }
  }
}

// ---- SHIPVIA.DB -----------------------------------------------------------------

TEST_F(DialogQueries, ShipViasInCodeOrderWithTheCodeUpperCased) {
  CShipViaDB db;
  ASSERT_EQ(db.CreateTable("SHIPVIA.DB"), 0);
  // Records as another writer may have left them: a lower-case code, a
  // lower-case flag.
  for (const std::string& rec : {Image(32, {{0, "w"}, {1, "Will call"}, {31, "y"}}),
                                 Image(32, {{0, "D"}, {1, "Delivery truck 22"}, {31, "N"}}),
                                 Image(32, {{0, "U"}, {1, "Parcel"}, {31, "Y"}})}) {
    // Insert takes a writable buffer, and the loop variable is const, hence the copy. The raw call
    // also goes past the record class, so the lower-case letters reach the table as they stand.
    std::string data = rec;
    uint16_t len = 32;
    char key[8] = {};
    ASSERT_EQ(db.Insert(data.data(), &len, key, 0), 0);
  }
  Walk w = RunWalk<CShipVia>([&](CShipVia& v) { return db.GetFirstRecord(v); },
                             [&](CShipVia& v) { return db.GetNextRecord(v); }, [](const CShipVia&) { return true; },
                             [](const CShipVia& v) {
                               return std::string(1, v.ShipViaCode) + ":" + v.Description.str() + ":" +
                                      (v.Flag31 ? "Y" : "N");
                             });
  // Reading repairs what was stored: code "w" is shown as W and flag "y" counts as set. The
  // description holds 15 characters, so "Delivery truck 22" comes back as "Delivery truck " with
  // its blank and without the number.
  EXPECT_EQ(w, (Walk{0, {"D:Delivery truck :N", "U:Parcel:Y", "W:Will call:Y"}}));
  CShipVia v;
  ASSERT_EQ(db.GetFirstRecord(v), 0);
  ASSERT_EQ(db.GetNextRecord(v), 0);
  ASSERT_EQ(db.GetNextRecord(v), 0);
  EXPECT_EQ(db.GetNextRecord(v), 9);

  CShipViaDB empty;
  ASSERT_EQ(empty.CreateTable("EMPTYVIA.DB"), 0);
  EXPECT_EQ(empty.GetFirstRecord(v), 9);
}

// ---- ITEM.DB ----------------------------------------------------------------------

TEST_F(DialogQueries, ItemsStepForwardAndBackAlongEachKey) {
  CItemDB db;
  ASSERT_EQ(db.CreateTable("ITEM.DB"), 0);
  struct Row {
    const char* item;
    const char* major;
    const char* category;
    const char* key20;
  };
  // The values are chosen so that the keys disagree. Key 2 follows Key20 and gives I3, I2, I1; key
  // 3 puts both M1 items before the M2 item and gives I2, I3, I1. A walk along the wrong one of
  // these would show at once.
  for (Row r : {Row{"I3", "M1", "C2", "K1"}, Row{"I1", "M2", "C1", "K3"}, Row{"I2", "M1", "C1", "K2"}}) {
    CItem i;
    i.ItemNumber = r.item;
    i.MajorCategory = r.major;
    i.Category = r.category;
    i.Key20 = r.key20;
    // A long note gives the record a variable part, whose length is checked again after a step
    // below.
    i.Notes = std::string(100, 'n');
    ASSERT_EQ(db.InsertRecord(i), 0);
  }
  struct Case {
    int key;
    std::vector<std::string> forward;
  };
  for (const Case& c : std::vector<Case>{{0, {"I1", "I2", "I3"}},
                                         {1, {"I1", "I2", "I3"}},  // category, then item
                                         {2, {"I3", "I2", "I1"}},
                                         {3, {"I2", "I3", "I1"}}}) {  // major category, then item
    SCOPED_TRACE(c.key);
    auto show = [](const CItem& i) { return std::string(i.ItemNumber.str()); };
    // The call names CTable so that the read that takes a key number is the one used.
    Walk fw = RunWalk<CItem>([&](CItem& i) { return db.CTable::GetFirstRecord(i, c.key); },
                             [&](CItem& i) { return db.GetNextRecord(i, c.key); }, [](const CItem&) { return true; },
                             show);
    EXPECT_EQ(fw, (Walk{0, c.forward}));
    // The backward walk must be the exact mirror of the forward one, so its expected list is
    // derived from the same case.
    std::vector<std::string> back(c.forward.rbegin(), c.forward.rend());
    Walk bw = RunWalk<CItem>([&](CItem& i) { return db.GetLastRecord(i, c.key); },
                             [&](CItem& i) { return db.GetPreviousRecord(i, c.key); },
                             [](const CItem&) { return true; }, show);
    EXPECT_EQ(bw, (Walk{0, back}));
    // A fresh record is enough here, because the position belongs to the table object and not to
    // the record. The backward walk has already run off the front, and a further step must not
    // wrap round to the last record.
    CItem i;
    EXPECT_EQ(db.GetPreviousRecord(i, c.key), 9);  // still before the first
  }
  // Stepping from an item read by number goes on along key 0.
  CItem i;
  // The lower-case number still finds I2. The read also sets the position, so the next step along
  // key 0 gives I3, and the step after that fails and leaves I3 in the record.
  ASSERT_EQ(db.GetRecord(i, "i2"), 0);
  ASSERT_EQ(db.GetNextRecord(i, 0), 0);
  EXPECT_EQ(i.ItemNumber, "I3");
  EXPECT_EQ(i.Notes.GetLength(), 100);
  EXPECT_EQ(db.GetNextRecord(i, 0), 9);
  EXPECT_EQ(i.ItemNumber, "I3");
}

// ---- HORDRITM.DB ------------------------------------------------------------------

TEST_F(DialogQueries, HistoricalLineOfAnOrderByItemAndUnit) {
  CHistOrderItemDB db;
  ASSERT_EQ(db.CreateTable("HORDRITM.DB"), 0);
  for (auto [order, key, qty] : {std::tuple{7, "ITEM1       CS ", 2}, std::tuple{7, "ITEM2       EA ", 3},
                                 std::tuple{8, "ITEM1       CS ", 5}}) {
    COrderItem line;
    line.OrderNumber = order;
    // The item key is one text of 15 characters: the item number padded to 12, then the unit
    // padded to 3.
    line.ItemKey = key;
    line.Quantity = qty;
    ASSERT_EQ(db.InsertLine(line), 0);
  }
  struct Case {
    int32_t order;
    const char* key;
    int status;
    int32_t quantity;
  };
  // Order, item and unit must all match. Order 8 has no ITEM2 although order 7 has, and order 7
  // has ITEM1 only as CS, so asking for EA fails. The lookup accepts lower case.
  for (const Case& c : {Case{7, "item1       cs ", 0, 2}, Case{8, "ITEM1       CS ", 0, 5},
                        Case{7, "ITEM2       EA ", 0, 3}, Case{8, "ITEM2       EA ", 4, -1},
                        Case{9, "ITEM1       CS ", 4, -1}, Case{7, "ITEM1       EA ", 4, -1}}) {
    SCOPED_TRACE(std::to_string(c.order) + c.key);
    COrderItem out;
    // The value -1 is in none of the stored lines, so finding it afterwards proves that a failed
    // read wrote nothing.
    out.Quantity = -1;
    EXPECT_EQ(db.GetRecordForItem(out, c.order, c.key), c.status);
    EXPECT_EQ(out.Quantity, c.quantity);
    if (c.status == 0) {
      EXPECT_EQ(out.OrderNumber, c.order);
    }
  }
}

// The invoice selection looks for an item on one order: a later order that
// holds it is no answer.
TEST_F(DialogQueries, HistoricalLineOfAnOrderByItemNumber) {
  CHistOrderItemDB db;
  ASSERT_EQ(db.CreateTable("HORDRITM.DB"), 0);
  for (auto [order, key, qty] : {std::tuple{7, "ITEM1       CS ", 2}, std::tuple{7, "ITEM3       EA ", 3},
                                 std::tuple{8, "ITEM2       CS ", 5}}) {
    COrderItem line;
    line.OrderNumber = order;
    line.ItemKey = key;
    line.Quantity = qty;
    ASSERT_EQ(db.InsertLine(line), 0);
  }
  struct Case {
    int32_t order;
    const char* item;
    int status;
    int32_t quantity;
  };
  // The item may come with its unit behind it, padded with blanks, or bare as "ITEM3". Order 7 has
  // no ITEM2, so the answer is 4 even though order 8 has one. Order 9 lies past the last order and
  // gives 9, where the exact read of the test above gives 4.
  for (const Case& c : {Case{7, "item1       cs ", 0, 2}, Case{7, "ITEM3", 0, 3}, Case{8, "ITEM2       ", 0, 5},
                        Case{7, "ITEM2", 4, -1}, Case{9, "ITEM1", 9, -1}}) {
    SCOPED_TRACE(std::to_string(c.order) + c.item);
    COrderItem out;
    out.Quantity = -1;
    EXPECT_EQ(db.GetItemLine(out, c.order, c.item), c.status);
    EXPECT_EQ(out.Quantity, c.quantity);
  }
}

// ---- MNPRICE.DB -------------------------------------------------------------------

TEST_F(DialogQueries, ManualPricesOfACustomerFromItsKey) {
  CManualPriceDB db;
  ASSERT_EQ(db.CreateTable("MNPRICE.DB"), 0);
  struct Price {
    const char* chain;
    const char* franchise;
    const char* customer;
    const char* item;
  };
  // Along key 0 the blank chain sorts before CH01, so the chain's price comes after those of both
  // customers. That is why a search from C00003 lands on it.
  for (Price p : {Price{"    ", "        ", "C00001", "ITEM2"}, Price{"    ", "        ", "C00001", "ITEM1"},
                  Price{"    ", "        ", "C00002", "ITEM1"}, Price{"CH01", "        ", "      ", "ITEM1"}}) {
    ASSERT_EQ(db.SavePrice(p.chain, p.franchise, p.customer, p.item, "CS", 1.5f, "", 'C', false), 0);
  }
  struct Case {
    const char* customer;
    Walk walk;
  };
  for (const Case& c : std::vector<Case>{{"c00001", {0, {"ITEM1", "ITEM2"}}},
                                         {"C00002", {0, {"ITEM1"}}},
                                         {"C00000", {4, {}}},    // finds C00001's price
                                         {"C00003", {4, {}}}}) {  // finds the chain's price
    SCOPED_TRACE(c.customer);
    // The search upper-cases its customer, so "c00001" finds records stored as C00001. The stop
    // rule has to compare with the upper-cased text too, or the walk would end before its first
    // record.
    const CString customer = CString(c.customer).MakeUpper();
    Walk w = RunWalk<CManualPrice>(
        [&](CManualPrice& p) { return db.GetFirstForKey(p, "    ", "        ", c.customer); },
        [&](CManualPrice& p) { return db.GetNextRecord(p); },
        [&](const CManualPrice& p) { return p.CustomerNumber == customer; },
        [](const CManualPrice& p) { return std::string(p.ItemNumber.str()); });
    EXPECT_EQ(w, c.walk);
  }
  // The first record along key 0, and the walk goes on along key 0 even
  // after a walk along another key.
  CManualPrice p;
  ASSERT_EQ(db.SavePrice("    ", "        ", "C00002", "ITEM9", "CS", 2, "", 'C', true), 0);
  // Called only to move the table to another key. GetFirstRecord must then bring it back to key 0,
  // and GetNextRecord must stay there, which the checks on ITEM2 and on the current key confirm.
  ASSERT_EQ(db.GetFirstStampedPrice(p), 0);
  ASSERT_EQ(db.GetFirstRecord(p), 0);
  EXPECT_EQ(std::string(p.CustomerNumber.str()) + p.ItemNumber.str(), "C00001ITEM1");
  ASSERT_EQ(db.GetNextRecord(p), 0);
  EXPECT_EQ(p.ItemNumber, "ITEM2");
  EXPECT_EQ(db.GetCurrentKey(), 0);
  CManualPriceDB empty;
  ASSERT_EQ(empty.CreateTable("EMPTYMN.DB"), 0);
  EXPECT_EQ(empty.GetFirstRecord(p), 9);
  // With no record at or after the key the status is 9, not the 4 given when another customer's
  // price is found.
  EXPECT_EQ(empty.GetFirstForKey(p, "", "", "C00001"), 9);
}

// ---- PTNSIZE.DB -------------------------------------------------------------------

TEST_F(DialogQueries, PortionsAreStoredInANewOrTheStoredRecord) {
  CPortionSizeDB db;
  ASSERT_EQ(db.CreateTable("PTNSIZE.DB"), 0);
  ASSERT_EQ(db.SavePortions("c00001", "item1", "cs", 8), 0);
  const std::string key = Z("C00001", 6) + Z("ITEM1", 12) + Z("CS", 3);
  // The key takes 21 bytes, 11 zero bytes follow, and the portions stand at offset 32, which makes
  // 36 bytes. The lower-case arguments are stored in upper case.
  EXPECT_EQ(RawRecord(db, key, 0, 36), key + Z(11) + I32(8));
  // An update keeps the bytes it does not name.
  std::string rec = RawRecord(db, key);
  // Offset 24 lies in the gap between key and portions, so SavePortions has no value of its own
  // for it.
  rec[24] = 7;
  uint16_t len = 36;
  // Update works on the record the table stands on, so the raw read has to come first. The
  // temporary copy of the key gives the call a writable buffer that lives until the call returns.
  ASSERT_EQ(db.Update(rec.data(), &len, std::string(key).data(), 0), 0);
  ASSERT_EQ(db.SavePortions("C00001", "ITEM1", "CS", 12), 0);
  // The 7 planted at offset 24 is still there and only the portions changed from 8 to 12. A new
  // record built from zeros would have lost it.
  EXPECT_EQ(RawRecord(db, key), key + Z(3) + I32(7) + Z(4) + I32(12));
  EXPECT_EQ(db.GetRecordCount(), 1);
  CPortionSize out;
  ASSERT_EQ(db.GetRecord(out, "C00001", "ITEM1", "CS"), 0);
  EXPECT_EQ(out.Portions, 12);

  CPortionSizeDB closed;
  // Status 3 is Btrieve's "file not open": the save passes the failure on and does not open the
  // table itself.
  EXPECT_EQ(closed.SavePortions("C00001", "ITEM1", "CS", 1), 3);
}

// ---- CUSTNOTE.DB ------------------------------------------------------------------

TEST_F(DialogQueries, NoteIsSavedWholeOverTheStoredRecordOrAsANewOne) {
  CCustNoteDB db;
  ASSERT_EQ(db.CreateTable("CUSTNOTE.DB"), 0);
  CCustNote note;
  note.CustomerNumber = "c00001";
  note.GuideSortType = 2;
  note.GuideKind = 1;
  note.GuideId = "G1";
  note.VisitDays[0] = true;
  note.VisitDays[6] = true;
  // Only days 0 and 6 get a time. The other five are stored as 00:00, not left empty, so the
  // offsets after them stay fixed.
  note.VisitTimes[0] = {8, 5};
  note.VisitTimes[6] = {17, 30};
  note.NoteText = "Back door";
  ASSERT_EQ(db.SaveNote(note), 0);
  // Saving upper-cases the number in the caller's own record too.
  EXPECT_EQ(note.CustomerNumber, "C00001");
  const std::string times = "08:0500:0000:0000:0000:0000:0017:30";
  // The customer is at 0, the two numbers at 8 and 12, the guide at 16, and byte 22 belongs to no
  // field. Seven times of five characters run from 23 to 57 without separators, the day flags from
  // 58 to 64, and the text starts at 65. Nine characters of text and three closing zeros make 77
  // bytes, which is 68 + 9.
  const std::string expected = "C00001" + Z(2) + I32(2) + I32(1) + Z("G1", 6) + Z(1) + times + "YNNNNNY" +
                               "Back door" + Z(3);
  ExpectSame(RawRecord(db, "C00001", 0, 68 + 9), expected);

  // Rewritten over the stored record: a byte no field names keeps its value.
  std::string rec = RawRecord(db, "C00001");
  rec[22] = 'x';
  uint16_t len = static_cast<uint16_t>(rec.size());
  ASSERT_EQ(db.Update(rec.data(), &len, std::string("C00001").data(), 0), 0);
  // Longer than the field allows: 4096 characters are kept, so the text ends at offset 65 + 4096
  // with a zero byte and reads back with a length of 4096.
  note.NoteText = std::string(5000, 'n');
  note.VisitDays[6] = false;
  ASSERT_EQ(db.SaveNote(note), 0);
  rec = RawRecord(db, "C00001", 0, 68 + 4096);
  EXPECT_EQ(rec[22], 'x');
  EXPECT_EQ(rec.substr(58, 7), "YNNNNNN");
  EXPECT_EQ(rec[65 + 4096], '\0');
  EXPECT_EQ(db.GetRecordCount(), 1);

  CCustNote back;
  ASSERT_EQ(db.GetRecord(back, "C00001"), 0);
  // Day 6 was switched off before the second save, yet its time is still stored: flag and time are
  // independent.
  EXPECT_EQ(back.VisitTimes[6].Hour, 17);
  EXPECT_EQ(back.NoteText.GetLength(), 4096);

  CCustNoteDB closed;
  EXPECT_EQ(closed.SaveNote(note), 3);
}

TEST_F(DialogQueries, NotesWalkInCustomerOrder) {
  CCustNoteDB db;
  ASSERT_EQ(db.CreateTable("CUSTNOTE.DB"), 0);
  for (const char* c : {"C00003", "C00001", "C00002"}) {
    CCustNote n;
    n.CustomerNumber = c;
    // The text repeats the number, so the list shows both the order of the key and that each note
    // came with its own customer.
    n.NoteText = c;
    ASSERT_EQ(db.SaveNote(n), 0);
  }
  Walk w = RunWalk<CCustNote>([&](CCustNote& n) { return db.GetFirstRecord(n); },
                              [&](CCustNote& n) { return db.GetNextRecord(n); }, [](const CCustNote&) { return true; },
                              [](const CCustNote& n) { return std::string(n.NoteText.str()); });
  EXPECT_EQ(w, (Walk{0, {"C00001", "C00002", "C00003"}}));
}

// ---- COLLECT.DB -------------------------------------------------------------------

TEST_F(DialogQueries, PaymentOfACustomerOnADate) {
  CCustCollectionDB db;
  ASSERT_EQ(db.CreateTable("COLLECT.DB"), 0);
  auto payment = [](const char* customer, const char* date, double cash) {
    CCustCollection c;
    c.CustomerNumber = customer;
    c.PaymentDate = date;
    c.CashAmount = cash;
    // The check is twice the cash, so two amounts stored in each other's place would be noticed.
    c.CheckAmount = cash * 2;
    c.CheckNumber = "1001";
    c.PaidInvoices = "INV1\tINV2";
    return c;
  };
  // Two customers pay on the same date: the record is found by customer and
  // date, not by date alone.
  for (auto c : {payment("c00001", "20240110", 10), payment("C00002", "20240110", 20),
                 payment("C00001", "20240111", 30)}) {
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
  // Key 1 is customer then date, but the record itself starts with the date, followed by the
  // customer and the check number. The check amount is at 4048 and the cash amount at 4056, the
  // reverse of the order in which they are set above.
  ExpectSame(RawRecord(db, "C0000120240110", 1, 4064),
                  Image(4064, {{0, "20240110C000011001"}, {44, "INV1\tINV2"}, {4048, F64(20)}, {4056, F64(10)}}));

  struct Read {
    const char* customer;
    const char* date;
    int status;
    double cash;
  };
  // C00002 and 20240111 both occur in the table but not together, so the answer must be 4 and the
  // cash amount stays at -1.
  for (const Read& r : {Read{"C00001", "20240110", 0, 10}, Read{"c00002", "20240110", 0, 20},
                        Read{"C00001", "20240111", 0, 30}, Read{"C00002", "20240111", 4, -1},
                        Read{"C00003", "20240110", 4, -1}}) {
    SCOPED_TRACE(std::string(r.customer) + r.date);
    CCustCollection out;
    out.CashAmount = -1;
    EXPECT_EQ(db.GetRecord(out, r.customer, r.date), r.status);
    EXPECT_EQ(out.CashAmount, r.cash);
  }

  // The second customer's payment of that date is rewritten, the first's stays.
  CCustCollection changed = payment("c00002", "20240110", 25);
  // The invoices run from offset 44 up to the amounts at 4048, which is 4004 bytes. One is kept
  // for the closing zero, so 4003 of the 5000 characters remain.
  changed.PaidInvoices = std::string(5000, 'p');
  ASSERT_EQ(db.UpdateRecord(changed), 0);
  EXPECT_EQ(changed.CustomerNumber, "C00002");
  CCustCollection out;
  ASSERT_EQ(db.GetRecord(out, "C00002", "20240110"), 0);
  EXPECT_EQ(out.CashAmount, 25);
  EXPECT_EQ(out.PaidInvoices.GetLength(), 4003);
  ASSERT_EQ(db.GetRecord(out, "C00001", "20240110"), 0);
  EXPECT_EQ(out.CashAmount, 10);
  // Still three records: the change was written over the stored payment and not added beside it.
  EXPECT_EQ(db.GetRecordCount(), 3);

  // A payment not yet stored: the caller inserts it.
  CCustCollection fresh = payment("C00004", "20240110", 1);
  // An update never inserts. Status 4 tells the caller to do so, and the same record object can
  // then be passed to InsertRecord.
  EXPECT_EQ(db.UpdateRecord(fresh), 4);
  ASSERT_EQ(db.InsertRecord(fresh), 0);
  // The insert leaves the table on key 1: the walk goes on by customer.
  ASSERT_EQ(db.GetNextRecord(out, 1), 9);
  ASSERT_EQ(db.GetRecord(out, "C00001", "20240110"), 0);
  // By customer the next payment is C00001's of the following day. In date order it would have
  // been that of C00002 on the same day, so the date checked below tells the two keys apart.
  ASSERT_EQ(db.GetNextRecord(out, 1), 0);
  EXPECT_EQ(out.PaymentDate, "20240111");
  EXPECT_EQ(db.InsertRecord(fresh), 5);  // the same customer and date twice
}
