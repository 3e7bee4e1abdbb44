/*
 * Tests the item history table from its record bytes through host import, searches and export. The
 * fixture creates VELOCITY.DB and an ITEM.DB with two items in the test folder; HistoryLine builds
 * update lines, Import runs them as a section, and tests then read records back through Get or as
 * raw bytes. Price tests add CONTROL.DB and MNPRICE.DB, because a moved price can also withdraw a
 * manual price. Loops over cases create VELOCITY.DB anew so that each case starts without records,
 * while the other tables carry over from case to case.
 */
#include <gtest/gtest.h>

#include "clock.h"
#include "control.h"
#include "item.h"
#include "mnprice.h"
#include "testdb.h"
#include "velocity.h"

namespace {
// Padded to 12, the width of the item field, so they can be joined directly into a 21-byte key of
// customer, item and unit. kUnknown is deliberately not put into ITEM.DB.
const std::string kItem1 = W("ITEM1", 12), kItem2 = W("ITEM2", 12), kUnknown = W("NOSUCH", 12);

// One update line of the item history, in the layout of a file version.
struct HistoryLine {
  // The defaults form a line that imports without error: its item is in ITEM.DB and CS is one of
  // that item's units. Tests change just the fields they are about.
  std::string customer = "C00001";
  std::string item = kItem1;
  std::string unit = "CS ";
  double price = 10.5;
  std::string code = "CP  ";
  bool active = true;
  std::string date = "03/15/2024";
  std::string date2 = "03/01/2024";
  int weekly0 = 4;

  // The fields common to all versions take 125 characters, 126 with the newline. Later versions
  // append and never move a field: 0x209 adds a 10-wide date (136), 0x305 two 11-wide costs (158)
  // and 0x402 a 6-wide quantity (164).
  std::string Text(int version) const {
    std::string s = W(customer, 6) + W(item, 12) + 'x' + std::string(8, ' ') + W("INV123", 9) + N(price, 11, 2) +
                    W(code, 4) + N(7.25, 11, 2) + 'Y';
    s += N(weekly0, 6) + N(-2, 6) + N(0, 6) + N(0, 6) + N(0, 6) + N(9, 6);
    s += N(120, 6) + N(-3, 6) + W(unit, 3) + (active ? 'Y' : 'N') + W(date, 10);
    if (version >= 0x209) s += W(date2, 10);
    if (version >= 0x305) s += N(8.5, 11, 2) + N(-9.75, 11, 2);
    if (version >= 0x402) s += N(6, 6);
    return s + "\n";
  }
};

class History : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    ASSERT_EQ(db.CreateTable("VELOCITY.DB"), 0);
    CItemDB items;
    ASSERT_EQ(items.CreateTable("ITEM.DB"), 0);
    for (const auto& [number, desc] : {std::pair{kItem1, "Tomatoes, diced"}, std::pair{kItem2, "Basil"}}) {
      CItem item;
      item.ItemNumber = number;
      item.Description = desc;
      item.Category = "VEG01";
      item.MajorCategory = "PRD";
      // The position in Units is what the import stores as UnitIndex: 0 for EA and 1 for CS. Other
      // units are unknown to both items.
      item.Units[0] = "EA ";
      item.Units[1] = "CS ";
      ASSERT_EQ(items.InsertRecord(item), 0);
    }
  }
  // The table is a member and would outlive this call, so it is closed by hand before the base
  // class tears the folder down.
  void TearDown() override {
    db.Close();
    DbFolderTest::TearDown();
  }

  // Answers the error texts of the section. An empty result does not prove that a record was
  // written, since lines of unknown items are dropped without an error; tests check the records as
  // well. The 9 is the table number.
  std::vector<std::string> Import(const std::vector<std::string>& lines, int version) {
    return ImportSection(db, 9, version, lines);
  }
  CVelocity Get(const std::string& customer = "C00001", const std::string& item = kItem1,
                const std::string& unit = "CS ") {
    CVelocity v;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the caller gets the object as GetRecord left it.
    EXPECT_EQ(db.GetRecord(v, customer.c_str(), item.c_str(), unit.c_str()), 0);
    return v;
  }
  static void SaveManualPrice() {
    CManualPriceDB prices;
    if (prices.Open() != 0) {
      ASSERT_EQ(prices.CreateTable("MNPRICE.DB"), 0);
    }
    // Customer, item and unit match the default HistoryLine, so importing that line with a moved
    // price concerns this very entry. HasManualPrice looks it up under the same key.
    ASSERT_EQ(prices.SavePrice("    ", "        ", "C00001", kItem1.c_str(), "CS ", 9.0f, "", 'F', true), 0);
  }
  // A table that cannot be opened also answers false, so a true result proves both the table and
  // the entry.
  static bool HasManualPrice() {
    CManualPriceDB prices;
    CManualPrice p;
    return prices.Open() == 0 &&
           prices.GetRecord(p, "    ", "        ", "C00001", kItem1.c_str(), "CS ") == 0;
  }
  static void SetEditQuote(const char* value) {
    CControlDB control;
    if (control.Open() != 0) {
      ASSERT_EQ(control.CreateTable("CONTROL.DB"), 0);
    }
    // Three states are needed: Y, N and no parameter at all. The old record goes first so that
    // null really leaves none, and on the first call there is nothing to delete, which is why
    // key-not-found is accepted.
    const int removed = control.DeleteRecord("CALL_REMOTE.EDIT_QUOTE");
    ASSERT_TRUE(removed == 0 || removed == kStatusKeyNotFound) << removed;
    if (!value) return;
    CControl c;
    c.Key = CControlDB::NormaliseKey("CALL_REMOTE.EDIT_QUOTE");
    c.Type = 'B';
    c.Flag = *value == 'Y';
    ASSERT_EQ(control.InsertRecord(c), 0);
  }

  CVelocityDB db;
};
}  // namespace

TEST_F(History, RecordBytesAreTheFileLayout) {
  CVelocity v;
  // Keys and codes are given in lower case on purpose. InsertRecord changes the caller's object,
  // so c1 reads C1 afterwards, while the description and the line code keep their case.
  v.CustomerNumber = "c1";
  v.ItemNumber = "item1";
  v.UnitCode = "cs";
  v.Category = "veg";
  v.MajorCategory = "prd";
  v.Description = "Mixed case";
  v.LocalPriceCode = "mn";
  v.PriceCode = "pc";
  v.LastInvoice = "inv9";
  v.PurchaseDate = qclock::FromLocal(2024, 2, 29, 12);
  v.SecondDate = -1;
  v.UnitIndex = 2;
  v.LineCode = 'q';
  v.Price = 1.5f;
  v.SalesmanCost = 2.5f;
  v.OfficeCost = 3.5f;
  v.InvoiceCost = 4.5f;
  v.LocalPrice = 5.5f;
  v.PriceFlag = true;
  for (int i = 0; i < 6; ++i) v.WeeklyQuantities[i] = i - 2;
  v.YtdQuantity = 100;
  v.FurtherQuantity = -1;
  v.Active = true;
  v.LastQuantity = 7;
  ASSERT_EQ(db.InsertRecord(v), 0);
  EXPECT_EQ(v.CustomerNumber, "C1");
  EXPECT_EQ(v.Description, "Mixed case");

  uint8_t r[160];
  // Carries the buffer size in and the record length out, so it must be set before each read.
  uint16_t len = sizeof r;
  // Key fields are filled with zero bytes here, not blanks: 6 + 12 + 3 = 21 bytes, the same as the
  // start of the record.
  std::string key = W("C1", 6, '\0') + W("ITEM1", 12, '\0') + W("CS", 3, '\0');
  ASSERT_EQ(db.GetEqual(r, &len, key.data(), 1), 0);
  ASSERT_EQ(len, 160);
  auto text = [&](int off, int n) { return std::string(reinterpret_cast<char*>(r) + off, n); };
  EXPECT_EQ(text(0, 21), key);
  EXPECT_EQ(text(21, 5), W("VEG", 5, '\0'));
  EXPECT_EQ(text(26, 3), "PRD");
  // The purchase date is stored twice: here as day, month and a two-byte year, 29, 2, 2024, and at
  // 104 as a time value. Three zero bytes then fill up to offset 36, where the unit index starts
  // on a multiple of four.
  EXPECT_EQ(r[29], 29);
  EXPECT_EQ(r[30], 2);
  EXPECT_EQ(fields::GetU16(r, 31), 2024);
  EXPECT_EQ(text(33, 3), std::string(3, '\0'));
  EXPECT_EQ(fields::GetI32(r, 36), 2);
  EXPECT_EQ(r[40], 'q');
  EXPECT_EQ(text(41, 30), W("Mixed case", 30, '\0'));
  EXPECT_EQ(fields::GetF32(r, 72), 1.5f);
  EXPECT_EQ(fields::GetF32(r, 76), 2.5f);
  EXPECT_EQ(fields::GetF32(r, 80), 3.5f);
  EXPECT_EQ(fields::GetF32(r, 84), 4.5f);
  EXPECT_EQ(text(88, 4), W("PC", 4, '\0'));
  EXPECT_EQ(r[92], 'Y');
  EXPECT_EQ(text(93, 9), W("INV9", 9, '\0'));
  EXPECT_EQ(fields::GetI32(r, 104), v.PurchaseDate);
  EXPECT_EQ(fields::GetI32(r, 108), -1);
  // Six four-byte quantities run from 112 to 135, directly before the year-to-date quantity at
  // 136.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fields::GetI32(r, 112 + 4 * i), i - 2);
  EXPECT_EQ(fields::GetI32(r, 136), 100);
  EXPECT_EQ(fields::GetI32(r, 140), -1);
  EXPECT_EQ(fields::GetF32(r, 144), 5.5f);
  EXPECT_EQ(text(148, 4), W("MN", 4, '\0'));
  EXPECT_EQ(r[152], 'Y');
  EXPECT_EQ(fields::GetI32(r, 156), 7);

  // Reading by lower-case keys must find the upper-case record, so the lookup normalises its
  // arguments as the insert does.
  CVelocity back = Get("c1", "item1", "cs");
  EXPECT_EQ(back.SecondDate, -1);
  EXPECT_EQ(back.PurchaseDate, v.PurchaseDate);
  EXPECT_EQ(back.WeeklyQuantities[5], 3);
  EXPECT_TRUE(back.PriceFlag);
}

TEST_F(History, NoDateGivesTheZeroDateKey) {
  // Any negative time counts as no date, even -86400, which is a real moment one day before the
  // epoch. For 1999, which is 0x07CF, the low byte comes first: CF, 07. The last second of the
  // local day must still give the 31st.
  struct Case {
    qclock::Time t;
    uint8_t key[4];
  } cases[] = {{-1, {0, 0, 0, 0}},
               {-86400, {0, 0, 0, 0}},
               {qclock::FromLocal(1999, 12, 31, 23, 59, 59), {31, 12, 0xCF, 0x07}}};
  for (const auto& c : cases) {
    CVelocity v;
    v.CustomerNumber = "C1";
    v.ItemNumber = "I1";
    v.UnitCode = "CS";
    v.PurchaseDate = c.t;
    uint8_t rec[160] = {};
    db.ToRecord(v, rec);
    EXPECT_EQ(std::memcmp(rec + 29, c.key, 4), 0) << c.t;
  }
}

TEST_F(History, LineLayoutFollowsTheFileVersion) {
  // The versions sit on both sides of each layout change: 0x304 must still read 136 characters and
  // 0x305 already 158. Reading with the wrong length would take the newline from the wrong place.
  struct Case {
    int version, length;
    float office;
    int last;
  } cases[] = {{0x208, 126, 0, 0}, {0x209, 136, 0, 0}, {0x304, 136, 0, 0},
               {0x305, 158, 8.5f, 0}, {0x401, 158, 8.5f, 0}, {0x402, 164, 8.5f, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    ASSERT_EQ(db.CreateTable("VELOCITY.DB"), 0);
    HistoryLine l;
    // Checks the test's own line builder first, so a wrong length here is not mistaken for an
    // import error.
    ASSERT_EQ(l.Text(c.version).size(), static_cast<size_t>(c.length));
    EXPECT_TRUE(Import({l.Text(c.version)}, c.version).empty());
    EXPECT_EQ(db.GetImportLineLength(), c.length);
    CVelocity v = Get();
    EXPECT_EQ(v.LineCode, 'x');
    EXPECT_EQ(v.LastInvoice, W("INV123", 9));
    EXPECT_FLOAT_EQ(v.Price, 10.5f);
    EXPECT_EQ(v.PriceCode, "CP  ");
    EXPECT_FLOAT_EQ(v.SalesmanCost, 7.25f);
    EXPECT_TRUE(v.PriceFlag);
    EXPECT_EQ(v.WeeklyQuantities[0], 4);
    EXPECT_EQ(v.WeeklyQuantities[1], -2);
    EXPECT_EQ(v.WeeklyQuantities[5], 9);
    EXPECT_EQ(v.YtdQuantity, 120);
    EXPECT_EQ(v.FurtherQuantity, -3);
    EXPECT_TRUE(v.Active);
    EXPECT_EQ(v.PurchaseDate, qclock::FromLocal(2024, 3, 15, 12));
    // Lines before 0x209 carry no second date, and the record then takes the purchase date for it.
    EXPECT_EQ(v.SecondDate, c.version >= 0x209 ? qclock::FromLocal(2024, 3, 1, 12) : v.PurchaseDate);
    EXPECT_FLOAT_EQ(v.OfficeCost, c.office);
    // An expected office cost of 0 doubles as the mark of a version without the two cost fields,
    // in which case the invoice cost must be 0 too.
    EXPECT_FLOAT_EQ(v.InvoiceCost, c.office == 0 ? 0 : -9.75f);
    EXPECT_EQ(v.LastQuantity, c.last);
    // A new line takes its texts from the item, and the unit's place.
    EXPECT_EQ(v.Description, "Tomatoes, diced");
    EXPECT_EQ(v.Category, "VEG01");
    EXPECT_EQ(v.MajorCategory, "PRD");
    EXPECT_EQ(v.UnitIndex, 1);
    EXPECT_EQ(v.LocalPrice, 0);
  }
}

TEST_F(History, NewLinesOfUnknownItemsOrUnitsAreDropped) {
  // One line fails on the item, one on the unit, and the good one comes last to show that the
  // section goes on after both. Neither drop is reported as an error.
  HistoryLine unknown, badUnit, ok;
  unknown.item = kUnknown;
  badUnit.unit = "BX ";
  ok.unit = "EA ";
  EXPECT_TRUE(Import({unknown.Text(0x402), badUnit.Text(0x402), ok.Text(0x402)}, 0x402).empty());
  EXPECT_EQ(db.GetRecordCount(), 1);
  EXPECT_EQ(Get("C00001", kItem1, "EA ").UnitIndex, 0);
}

TEST_F(History, RewriteKeepsTextsAndTheLocalPriceUnlessThePriceMoved) {
  // A price of 10.5 with code CP equals the first import, so nothing has moved in the first row. A
  // different price, or one of the codes PC, FM and BT in either case, clears the local price. The
  // manual price goes with it unless EDIT_QUOTE is Y.
  struct Case {
    const char* name;
    double price;
    const char* code;
    const char* editQuote;  // CALL_REMOTE.EDIT_QUOTE: nullptr missing
    bool localKept, manualKept;
  } cases[] = {
      {"same price", 10.5, "CP  ", nullptr, true, true},
      {"new price", 11.0, "CP  ", nullptr, false, false},
      {"new price, quotes edited here", 11.0, "CP  ", "Y", false, true},
      {"new price, quotes not edited here", 11.0, "CP  ", "N", false, false},
      {"contract price", 10.5, "PC  ", nullptr, false, false},
      {"matrix price", 10.5, "FM  ", nullptr, false, false},
      {"bracket price", 10.5, "bt  ", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(db.CreateTable("VELOCITY.DB"), 0);
    ASSERT_TRUE(Import({HistoryLine().Text(0x402)}, 0x402).empty());
    // Order entry gave the line a local price; the item's texts changed since.
    uint8_t r[160];
    uint16_t len = sizeof r;
    std::string key = "C00001" + kItem1 + "CS ";
    ASSERT_EQ(db.GetEqual(r, &len, key.data(), 1), 0);
    // The record is patched in its raw form at the offsets that RecordBytesAreTheFileLayout pins
    // down: 144 for the local price, 148 for its code and 41 for the description.
    fields::PutF32(r, 144, 9.0f);
    std::memcpy(r + 148, "MN  ", 4);
    fields::PutText(r, 41, 30, "Kept description");
    ASSERT_EQ(db.Update(r, &len, key.data(), 1), 0);
    // Saved again for each case because MNPRICE.DB is not recreated by the loop, and an earlier
    // case may have withdrawn the entry.
    SaveManualPrice();
    SetEditQuote(c.editQuote);

    HistoryLine l;
    l.price = c.price;
    l.code = c.code;
    // Changed from 4 to 40 so the check below can tell that the record was rewritten, even in the
    // row where the price is the same.
    l.weekly0 = 40;
    EXPECT_TRUE(Import({l.Text(0x402)}, 0x402).empty());
    CVelocity v = Get();
    EXPECT_EQ(v.WeeklyQuantities[0], 40);
    EXPECT_EQ(v.Description, "Kept description");
    EXPECT_EQ(v.UnitIndex, 1);
    EXPECT_FLOAT_EQ(v.LocalPrice, c.localKept ? 9.0f : 0.0f);
    EXPECT_EQ(v.LocalPriceCode, c.localKept ? "MN  " : "    ");
    EXPECT_EQ(HasManualPrice(), c.manualKept);
  }
}

// The tables a section's lines read (ITEM.DB for new lines, CONTROL.DB and
// MNPRICE.DB for moved prices) serve every line of the section, the first
// to open them and the ones after, and are let go when it ends: whole-file
// work on them goes through.
TEST_F(History, SectionLetsGoOfTheTablesItsLinesRead) {
  SetEditQuote("N");
  CManualPriceDB prices;
  ASSERT_EQ(prices.CreateTable("MNPRICE.DB"), 0);
  for (const std::string& item : {kItem1, kItem2})
    ASSERT_EQ(prices.SavePrice("    ", "        ", "C00001", item.c_str(), "CS ", 9.0f, "", 'F', true), 0);
  // The test's own handle is closed so that it has no part in what the import opens or lets go.
  prices.Close();
  HistoryLine first, second;
  second.item = kItem2;
  ASSERT_TRUE(Import({first.Text(0x402), second.Text(0x402)}, 0x402).empty());
  // The first import made new lines and so needed ITEM.DB. Now both prices move from 10.5 to 12,
  // which with EDIT_QUOTE at N makes each line consult CONTROL.DB and withdraw its manual price.
  first.price = second.price = 12.0;
  EXPECT_TRUE(Import({first.Text(0x402), second.Text(0x402)}, 0x402).empty());

  CManualPrice p;
  ASSERT_EQ(prices.Open(), 0);
  for (const std::string& item : {kItem1, kItem2})
    EXPECT_EQ(prices.GetRecord(p, "    ", "        ", "C00001", item.c_str(), "CS "), kStatusKeyNotFound) << item;
  prices.Close();
  for (const char* table : {"ITEM.DB", "CONTROL.DB", "MNPRICE.DB"})
    EXPECT_EQ(RecMgrCopyFile(table, "COPY.DB"), 0) << table;
}

// The price is compared as the record holds it: a price that a float cannot
// hold exactly, sent again unchanged, is not a change.
TEST_F(History, UnchangedPriceIsComparedAsStored) {
  // The nearest float to 1.10 is about 1.10000002, so comparing the parsed double with the stored
  // float would report a change on each import.
  for (double price : {1.10, 3.33, 1234.57}) {
    SCOPED_TRACE(price);
    ASSERT_EQ(db.CreateTable("VELOCITY.DB"), 0);
    HistoryLine l;
    l.price = price;
    ASSERT_TRUE(Import({l.Text(0x402)}, 0x402).empty());
    SaveManualPrice();
    // No EDIT_QUOTE is set, the state in which a moved price withdraws the manual one. The entry
    // surviving therefore means that no change was seen.
    ASSERT_TRUE(Import({l.Text(0x402)}, 0x402).empty());
    EXPECT_TRUE(HasManualPrice());
  }
}

TEST_F(History, HostDeleteWithdrawsTheLine) {
  ASSERT_TRUE(Import({HistoryLine().Text(0x402)}, 0x402).empty());
  // A delete line is just the 21-character key, one more character and the newline. It clears
  // Active and keeps the record, so the count stays 1. The second line names a customer without
  // history, which is neither an error nor a reason to create a record.
  EXPECT_TRUE(Import({"C00001" + kItem1 + "CS " + "x\n", "C00009" + kItem1 + "CS " + " \n"}, 0x402).empty());
  EXPECT_FALSE(Get().Active);
  EXPECT_EQ(db.GetRecordCount(), 1);
  // The order program deletes for good.
  EXPECT_EQ(db.DeleteHistory("c00001", kItem1.c_str(), "cs ", true), 0);
  EXPECT_EQ(db.GetRecordCount(), 0);
}

TEST_F(History, BadLineCostsOnlyThatLine) {
  HistoryLine a, b, c;
  b.customer = "C00002";
  c.customer = "C00003";
  // The bad lines miss the expected 164 characters in both directions: 101 with the newline here,
  // and 166 for the one with two characters inserted. Each must cost itself alone, so the good
  // line of C00003 after them still arrives.
  std::string shortLine = b.Text(0x402).substr(0, 100) + "\n";
  std::string longLine = b.Text(0x402);
  longLine.insert(50, "??");
  UpdateFile f;
  uint32_t start = f.Section(9, 0x402);
  f.Line(a.Text(0x402)).Line(shortLine).Line(longLine).Line(c.Text(0x402));
  const uint32_t cut = f.Offset();
  f.Line(b.Text(0x402).substr(0, 30));  // runs into the next section
  // Section answers the offset of the first line, after the table number byte, six version digits
  // and the re-create flag. Taking off those 8 bytes gives the table number byte, the resume
  // offset checked below.
  uint32_t next = f.Section(9, 0x402);
  f.Line(HistoryLine().Text(0x402));
  std::string path = f.Write();
  auto errors = RunImport(db, path, start, 0x402);
  ASSERT_EQ(errors.size(), 3u);
  const uint32_t shortStart = start + 164;
  // The reported offset lies one full line length past the start of the bad line, where reading
  // stopped, and not at its start. The long line begins 101 bytes after the short one, which gives
  // the second message its extra 101.
  EXPECT_EQ(errors[0], "Error Reading item history file at offset " + std::to_string(shortStart + 164));
  EXPECT_EQ(errors[1], "Error Reading item history file at offset " + std::to_string(shortStart + 101 + 164));
  EXPECT_EQ(errors[2].rfind("Error Reading item history file at offset ", 0), 0u);
  EXPECT_EQ(db.GetRecordCount(), 2);  // C00001 and C00003
  CVelocity v;
  EXPECT_EQ(db.GetRecord(v, "C00003", kItem1.c_str(), "CS "), 0);
  // The section ended at the next one's mark, where the next import resumes.
  EXPECT_EQ(db.GetImportOffset(), next - 8);
  EXPECT_GT(db.GetImportOffset(), cut);
}

TEST_F(History, BadLineAtTheEndOfTheFile) {
  UpdateFile f;
  uint32_t start = f.Section(9, 0x402);
  // Forty characters and no newline: there is no further line or section mark to resume at, so the
  // read error is followed by a second message that ends the import.
  f.Line(HistoryLine().Text(0x402).substr(0, 40));
  std::string path = f.Write();
  auto errors = RunImport(db, path, start, 0x402);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Couldn't recover from previous errors");
  EXPECT_EQ(db.GetRecordCount(), 0);
}

TEST_F(History, Finders) {
  // Categories and major categories run against the item order so that the keys can be told apart:
  // by category customer C00001 reads ITEM2, ITEM3, ITEM1, but by item 1, 2, 3.
  struct L {
    const char *customer, *item, *unit, *category, *major;
    qclock::Time date;
  } lines[] = {
      {"C00001", "ITEM3", "CS", "B", "M2", qclock::FromLocal(2024, 3, 1, 12)},
      {"C00001", "ITEM1", "CS", "C", "M1", -1},
      {"C00001", "ITEM2", "EA", "A", "M2", qclock::FromLocal(2023, 12, 1, 12)},
      {"C00002", "ITEM1", "CS", "A", "M1", qclock::FromLocal(2020, 1, 1, 12)},
  };
  for (const auto& l : lines) {
    CVelocity v;
    v.CustomerNumber = l.customer;
    v.ItemNumber = l.item;
    v.UnitCode = l.unit;
    v.Category = l.category;
    v.MajorCategory = l.major;
    v.PurchaseDate = l.date;
    ASSERT_EQ(db.InsertRecord(v), 0);
  }
  // Starts from the record a finder returned and runs until any nonzero status. It does not stop
  // at the customer asked for, which is why C00002 ends most lists; code that wants one customer
  // must compare the number itself.
  auto walk = [&](int status, CVelocity v) {
    std::vector<std::string> out;
    for (; status == 0; status = db.GetNextRecord(v))
      out.push_back(v.CustomerNumber.str() + "/" + v.ItemNumber.str());
    return out;
  };
  struct Case {
    int key;
    const char* value;
    std::vector<std::string> order;
  } cases[] = {
      {0, "c00001", {"C00001/ITEM2", "C00001/ITEM3", "C00001/ITEM1", "C00002/ITEM1"}},
      {1, "C00001", {"C00001/ITEM1", "C00001/ITEM2", "C00001/ITEM3", "C00002/ITEM1"}},
      {2, "ITEM1", {"C00001/ITEM1", "C00002/ITEM1", "C00001/ITEM2", "C00001/ITEM3"}},
      {3, "C00001", {"C00001/ITEM1", "C00001/ITEM2", "C00001/ITEM3", "C00002/ITEM1"}},
      {4, "C00001", {"C00001/ITEM1", "C00001/ITEM2", "C00001/ITEM3", "C00002/ITEM1"}},
      {5, "C00001", {"C00001/ITEM1", "C00001/ITEM2", "C00001/ITEM3", "C00002/ITEM1"}},
  };
  for (const auto& c : cases) {
    CVelocity v;
    int status = db.FindFirst(v, c.value, c.key);
    EXPECT_EQ(walk(status, v), c.order) << c.key;
    EXPECT_EQ(db.GetCurrentKey(), c.key);
  }
  CVelocity v;
  // A finder answers 4 when the record it lands on belongs to someone else, instead of handing out
  // the neighbour.
  EXPECT_EQ(db.FindFirst(v, "C00000X", 1), 4);  // another customer follows
  EXPECT_EQ(db.FindFirst(v, "C00003", 1), 4);   // nothing follows
  EXPECT_EQ(db.FindFirst(v, "ITEM9", 2), 4);
  // Keys 0 to 5 were walked above; a key number outside them gets status 6, distinct from the 4
  // for no match.
  EXPECT_EQ(db.FindFirst(v, "C00001", 6), 6);

  // By date: no date starts at the customer's first line in date order.
  int status = db.FindFirstForDate(v, "C00001", -1);
  EXPECT_EQ(walk(status, v),
            (std::vector<std::string>{"C00001/ITEM1", "C00001/ITEM2", "C00001/ITEM3", "C00002/ITEM1"}));
  // The search takes the first line on or after the date: ITEM2 of December 2023 lies before it,
  // so ITEM3 of March 2024 is found. A date in 2025 answers 4 and does not run on into customer
  // C00002.
  ASSERT_EQ(db.FindFirstForDate(v, "C00001", qclock::FromLocal(2024, 1, 15, 0)), 0);
  EXPECT_EQ(v.ItemNumber, "ITEM3");
  EXPECT_EQ(db.FindFirstForDate(v, "C00001", qclock::FromLocal(2025, 1, 1, 0)), 4);
}

TEST_F(History, DeactivateItemUnit) {
  // Two customers share the item and unit to be switched off; the other two records differ in just
  // the unit or just the item and must stay active.
  for (auto [customer, item, unit] : {std::tuple{"C1", "ITEM1", "CS"}, std::tuple{"C2", "ITEM1", "CS"},
                                      std::tuple{"C1", "ITEM1", "EA"}, std::tuple{"C1", "ITEM2", "CS"}}) {
    CVelocity v;
    v.CustomerNumber = customer;
    v.ItemNumber = item;
    v.UnitCode = unit;
    v.Active = true;
    ASSERT_EQ(db.InsertRecord(v), 0);
  }
  EXPECT_EQ(db.DeactivateItemUnit("item1", "cs"), 0);
  // The table is left on key 2, which orders by item first and so brings the lines of all
  // customers for one item together. Callers that were walking another key have to position again.
  EXPECT_EQ(db.GetCurrentKey(), 2);
  EXPECT_FALSE(Get("C1", "ITEM1", "CS").Active);
  EXPECT_FALSE(Get("C2", "ITEM1", "CS").Active);
  EXPECT_TRUE(Get("C1", "ITEM1", "EA").Active);
  EXPECT_TRUE(Get("C1", "ITEM2", "CS").Active);
  // No matching line is a success, not a key-not-found status.
  EXPECT_EQ(db.DeactivateItemUnit("ITEM9", "CS"), 0);
}

TEST_F(History, ExportReadsBackIn) {
  HistoryLine a, b;
  b.customer = "C00002";
  // Written as ten blanks, which must survive the round trip as no date, -1.
  b.date = "";
  ASSERT_TRUE(Import({a.Text(0x402), b.Text(0x402)}, 0x402).empty());
  FILE* out = std::fopen("EXPORT.TXT", "wb");
  ASSERT_NE(out, nullptr);
  // The export writes lines without a header, so the test supplies one: the mark, table number 9,
  // version 001026, which is 0x402 in decimal, and N for no re-create. That makes 9 bytes, the
  // start offset given to RunImport below. The literal is split because the digits would otherwise
  // extend the \x09 escape.
  std::fputs("\xff\x09" "001026N", out);
  int status = db.ExportFirst(out);
  while (status == 0) status = db.ExportNext(out);
  std::fclose(out);
  // Status 9 is the normal end of the walk; any other value would mean the export stopped early.
  EXPECT_EQ(status, 9);
  CVelocityDB copy;
  ASSERT_EQ(copy.CreateTable("COPY.DB"), 0);
  EXPECT_TRUE(RunImport(copy, "EXPORT.TXT", 9, 0x402).empty());
  ASSERT_EQ(copy.GetRecordCount(), 2);
  CVelocity v;
  ASSERT_EQ(copy.GetRecord(v, "C00002", kItem1.c_str(), "CS "), 0);
  EXPECT_EQ(v.PurchaseDate, -1);
  EXPECT_FLOAT_EQ(v.InvoiceCost, -9.75f);
  EXPECT_EQ(v.LastQuantity, 6);
}
