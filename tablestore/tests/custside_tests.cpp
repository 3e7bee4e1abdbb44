/*
 * Exercises the tables that hang off a customer: notes, payments, routes, ship-to addresses and
 * yearly item history. A test typically writes through an object or an imported line, then
 * compares the raw record with a string put together piece by piece, where Z gives zero bytes and
 * I32 and F32 give binary numbers. Reading back through the class then shows how defaults, cut
 * texts and damaged data reach the caller. The clock and the time zone are process-wide state, so
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "clock.h"
#include "custside.h"
#include "testdb.h"

namespace {
using CustSide = DbFolderTest;

// Fixes the line version at 0x309. The strings returned are the import's errors, so an empty
// result means the section went through.
std::vector<std::string> Import(CBtrieveDB& db, int table, const std::vector<std::string>& lines) {
  return ImportSection(db, table, 0x309, lines);
}

// Switches the process to another time zone for one scope. The old value is copied into a string
// before setenv runs, because setenv may invalidate the pointer getenv returned. tzset makes the C
// library take up the new value.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) : m_old(std::getenv("TZ") ? std::getenv("TZ") : "") {
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    setenv("TZ", m_old.c_str(), 1);
    tzset();
  }

 private:
  std::string m_old;
};
}  // namespace

// ---- CUSTNOTE.DB ----------------------------------------------------------------

TEST_F(CustSide, GuideChoiceMakesAnEmptyNoteAndLaterKeepsTheRest) {
  CCustNoteDB db;
  ASSERT_EQ(db.CreateTable("CUSTNOTE.DB"), 0);
  ASSERT_EQ(db.SaveGuideChoice("c00001", 3, 1, "GD01"), 0);
  // The binary numbers start at 8, the guide id at 16, seven times of five bytes at 23 and seven
  // day flags at 58, for 68 bytes in total. Times not yet set are zero bytes here and read back as
  // 00:00.
  EXPECT_EQ(RawRecord(db, "C00001"),
            "C00001" + Z(2) + I32(3) + I32(1) + "GD01" + Z(2) + Z(1) + Z(35) + "NNNNNNN" + Z(3));
  CCustNote note;
  ASSERT_EQ(db.GetRecord(note, "C00001"), 0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(note.VisitDays[i]);
    EXPECT_EQ(note.VisitTimes[i].Hour, 0);
    EXPECT_EQ(note.VisitTimes[i].Minute, 0);
  }
  EXPECT_TRUE(note.NoteText.IsEmpty());
  EXPECT_EQ(note.GuideId, "GD01");

  note.VisitDays[2] = true;
  note.VisitTimes[2] = {9, 30};
  note.VisitTimes[6] = {23, 59};
  note.NoteText = "Call first";
  ASSERT_EQ(db.UpdateRecord(note), 0);
  // A second choice replaces the three guide values and must leave the days, times and note text
  // set above as they are.
  ASSERT_EQ(db.SaveGuideChoice("C00001", 5, 2, "GD0002"), 0);
  // Visit times are wall-clock text, so the zone the program runs in must not shift them.
  for (const char* tz : {"America/Chicago", "Asia/Kolkata", "UTC"}) {
    ScopedTz zone(tz);
    CCustNote out;
    ASSERT_EQ(db.GetRecord(out, "c00001"), 0);
    EXPECT_EQ(out.GuideSortType, 5);
    EXPECT_EQ(out.GuideKind, 2);
    EXPECT_EQ(out.GuideId, "GD0002");
    EXPECT_TRUE(out.VisitDays[2]);
    EXPECT_EQ(out.VisitTimes[2].Hour, 9);
    EXPECT_EQ(out.VisitTimes[2].Minute, 30);
    EXPECT_EQ(out.VisitTimes[6].Hour, 23);
    EXPECT_EQ(out.VisitTimes[0].Hour, 0);
    EXPECT_EQ(out.NoteText, "Call first");
  }
  // The third time starts at 23 + 2 * 5 = 33. Updating through the object has also turned the two
  // unset times before it into the text 00:00.
  EXPECT_EQ(RawRecord(db, "C00001").substr(23, 15), "00:0000:0009:30");
  EXPECT_EQ(RawRecord(db, "C00001").size(), 68u + 10);
}

TEST_F(CustSide, NotesAreCutAndDamagedTimesAreRefused) {
  CCustNoteDB db;
  ASSERT_EQ(db.CreateTable("CUSTNOTE.DB"), 0);
  CCustNote note;
  note.CustomerNumber = "C00001";
  note.NoteText = std::string(5000, 'n');
  ASSERT_EQ(db.InsertRecord(note), 0);
  CCustNote out;
  ASSERT_EQ(db.GetRecord(out, "C00001"), 0);
  EXPECT_EQ(out.NoteText.GetLength(), 4096);
  EXPECT_EQ(out.GuideSortType, 6);

  // 24 and 60 are the first values past the range; 23:59 was accepted in the test above.
  for (const char* bad : {"24:00", "12:60"}) {
    // Built by hand and inserted raw to get a bad time into the table. It lands in the second time
    // slot, at offset 28.
    std::string rec = "C00002" + Z(2) + I32(6) + I32(0) + Z(7) + "00:00" + bad + std::string(25, '0') + "NNNNNNN" + Z(3);
    uint16_t len = static_cast<uint16_t>(rec.size());
    std::string key = "C00002";
    ASSERT_EQ(db.Insert(rec.data(), &len, key.data(), 0), 0);
    CCustNote kept;
    kept.NoteText = "kept";
    EXPECT_EQ(db.GetRecord(kept, "C00002"), CCustNoteDB::kStatusBadTime) << bad;
    EXPECT_EQ(kept.NoteText, "kept");
    // Reading the good record sets the position, so the next read runs into the damaged one and
    // must report the same status as a direct lookup.
    ASSERT_EQ(db.GetRecord(kept, "C00001"), 0);
    EXPECT_EQ(db.GetNextRecord(kept), CCustNoteDB::kStatusBadTime);
    // Delete removes the record the last read found, so this lookup has to come first. Without the
    // delete, the second pass would meet the first pass's C00002.
    ASSERT_EQ(db.GetEqual(rec.data(), &len, key.data(), 0), 0);
    ASSERT_EQ(db.Delete(), 0);
  }
}

// ---- COLLECT.DB -----------------------------------------------------------------

TEST_F(CustSide, PaymentsByDate) {
  // A new payment takes its date from the clock, so the clock is pinned for this check and
  // released right after it.
  qclock::PinNow(qclock::FromLocal(2024, 3, 9, 15, 0, 0));
  EXPECT_EQ(CCustCollection().PaymentDate, "20240309");
  qclock::SetNowForTests(nullptr);

  CCustCollectionDB db;
  ASSERT_EQ(db.CreateTable("COLLECT.DB"), 0);
  struct Pay {
    const char* date;
    const char* customer;
    double check;
  };
  // Two payments share a date, and C00003 goes in before C00002. Reading them back in that order
  // shows that equal dates keep the order of insertion, not customer order.
  for (Pay p : {Pay{"20240105", "C00001", 10}, Pay{"20240110", "C00003", 30}, Pay{"20240110", "C00002", 20}}) {
    CCustCollection c;
    c.PaymentDate = p.date;
    c.CustomerNumber = p.customer;
    c.CheckAmount = p.check;
    c.PaidInvoices = std::string(5000, 'i');
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
  CCustCollection out;
  out.CustomerNumber = "KEEP";
  EXPECT_EQ(db.GetFirstFromDate(out, "20240107", false), 4);  // later payments exist
  EXPECT_EQ(out.CustomerNumber, "KEEP");
  // With true, a date without payments moves on to the next later one: the 7th gives the 10th.
  // With false, the date has to match exactly.
  ASSERT_EQ(db.GetFirstFromDate(out, "20240107", true), 0);
  EXPECT_EQ(out.CustomerNumber, "C00003");  // the first of that date, in the order written
  EXPECT_EQ(out.PaidInvoices.GetLength(), 4003);
  EXPECT_DOUBLE_EQ(out.CheckAmount, 30);
  ASSERT_EQ(db.GetNextRecord(out, 0), 0);
  EXPECT_EQ(out.CustomerNumber, "C00002");
  EXPECT_EQ(db.GetNextRecord(out, 0), 9);
  EXPECT_EQ(db.GetNextRecord(out, 2), 6);
  ASSERT_EQ(db.GetFirstFromDate(out, "20240105", false), 0);
  EXPECT_EQ(out.CustomerNumber, "C00001");
}

// ---- CUSTRTE.DB -----------------------------------------------------------------

TEST_F(CustSide, RouteLinesAddressTheKeyInItsOwnOrder) {
  CCustRteDB db;
  ASSERT_EQ(db.CreateTable("CUSTRTE.DB"), 0);
  // Update: customer, weekday digit, ship-to code; delete: customer, ship-to code, digit.
  ASSERT_TRUE(Import(db, 24, {"C000013" "01" "abc" "def" "01/15/2024\n", "C000013" "01" "ghi" "jkl" "          \n",
                              "C000012" "01" "abc" "def" "01/15/2024\n"})
                  .empty());
  // Three lines give two records, because the second has the key of the first and rewrites it.
  EXPECT_EQ(db.GetRecordCount(), 2);
  // A blank date is stored as -1.
  EXPECT_EQ(RawRecord(db, "C00001013"), "C00001013ghijkl" + Z(1) + I32(-1));
  // A date is stored as the time value of local noon on that day.
  EXPECT_EQ(RawRecord(db, "C00001012"),
            "C00001012abcdef" + Z(1) + I32(static_cast<int32_t>(qclock::FromLocal(2024, 1, 15, 12, 0, 0))));
  CCustRte r;
  ASSERT_EQ(db.GetFirstRecord(r), 0);
  EXPECT_EQ(r.Weekday, 1);  // '2' is Monday
  EXPECT_EQ(r.ShipToCode, "01");

  // The second line names a route that does not exist, which is no error.
  EXPECT_TRUE(Import(db, 24, {"C00001013\n", "C00001019\n"}).empty());
  EXPECT_EQ(db.GetRecordCount(), 1);
  EXPECT_EQ(db.DeleteRecord("C00001012"), 0);
  EXPECT_EQ(db.GetRecordCount(), 0);
}

// ---- SHIPTO.DB ------------------------------------------------------------------

namespace {
// Builds the 185-byte line from its fields. After the eight key characters the state falls at
// column 123 and the last code at 178, the offsets the export check patches.
std::string ShipToLine(const std::string& key8) {
  std::string l = key8 + W("Dock Name", 25) + W("1 Pier Rd", 25) + W("Gate 2", 25) + W("", 25) + W("Milwaukee", 15) +
                  "wi" + "53202-1234" + W("Receiving", 20) + "   " + "4145550100" + "4145550199" + "wi001 ";
  return l + "\n";
}
}  // namespace

TEST_F(CustSide, ShipToLineGivesTheRecordAndExportsTheSameLine) {
  CCustShipToDB db;
  ASSERT_EQ(db.CreateTable("SHIPTO.DB"), 0);
  ASSERT_TRUE(Import(db, 23, {ShipToLine("c00001a1")}).empty());
  std::string rec = RawRecord(db, "C00001A1");
  // The record has its own order: contact before the address, name after it, and the fax ahead of
  // the phone although the line has the phone first.
  EXPECT_EQ(rec, "C00001A1" + W("Receiving", 20) + W("1 Pier Rd", 25) + W("Gate 2", 25) + W("", 25) +
                     W("Milwaukee", 15) + "4145550199" + "WI001 " + W("Dock Name", 25) + "4145550100" + "WI" +
                     "532021234");
  CCustShipTo s;
  s.CustomerNumber = "C00001";
  s.ShipToCode = "A1";
  // The key is made from the customer number and ship-to code already set in the object, which
  // then receives the rest.
  ASSERT_EQ(db.GetRecordByObjectKey(s), 0);
  EXPECT_EQ(s.Zip, "53202-1234");
  EXPECT_EQ(s.Phone, "(414) 555-0100");
  EXPECT_EQ(s.Fax, "(414) 555-0199");

  FILE* out = std::fopen("EXPORT.TXT", "wb");
  ASSERT_EQ(db.ExportFirst(out), 0);
  std::fclose(out);
  char buf[400];
  FILE* in = std::fopen("EXPORT.TXT", "rb");
  size_t n = std::fread(buf, 1, sizeof buf, in);
  std::fclose(in);
  std::string expected = ShipToLine("C00001A1");
  // The state and the last code were raised to upper case on import, so the export cannot give
  // back the lower-case letters.
  expected.replace(123, 2, "WI");
  expected.replace(178, 6, "WI001 ");
  EXPECT_EQ(std::string(buf, n), expected);

  // A short text is right-aligned in its field.
  s.Name = "Dock";
  ASSERT_EQ(db.UpdateRecord(s), 0);
  out = std::fopen("EXPORT.TXT", "wb");
  ASSERT_EQ(db.ExportFirst(out), 0);
  std::fclose(out);
  in = std::fopen("EXPORT.TXT", "rb");
  n = std::fread(buf, 1, sizeof buf, in);
  std::fclose(in);
  // The name starts at column 8, and four letters in 25 columns leave 21 blanks in front. Imported
  // texts already fill their width, so this shows only after setting a short one.
  EXPECT_EQ(std::string(buf + 8, 25), W("", 21) + "Dock");

  EXPECT_TRUE(Import(db, 23, {"c00001a1\n", "C00001B1\n"}).empty());
  EXPECT_EQ(db.GetRecordCount(), 0);
}

// ---- VELYR.DB -------------------------------------------------------------------

TEST_F(CustSide, CustomerItemHistoryLineGivesTheRecordAndRewritesIt) {
  // The scale changes the 14 amounts and nothing else, so two lines with different scales share a
  // key.
  auto line = [](double scale) {
    std::string l = std::string("c00001") + N(2024, 6) + "item00000001" + "cs ";
    for (int i = 0; i < 14; ++i) l += N(i - 3, 6);
    for (int i = 0; i < 14; ++i) l += N(i * scale, 11, 2);
    return l + "\n";
  };
  CVelYrDB db;
  ASSERT_TRUE(db.CreateTable("VELYR.DB") == 0);
  ASSERT_TRUE(Import(db, 26, {line(0.5), line(2)}).empty());
  EXPECT_EQ(db.GetRecordCount(), 1);
  std::string ints, floats;
  for (int i = 0; i < 14; ++i) {
    ints += I32(i - 3);
    // Expects the amounts of the second line, with scale 2. Any 0.5 value left over would mean the
    // rewrite had missed a field.
    floats += F32(static_cast<float>(i * 2));
  }
  // The item code has 12 characters, but the key takes the first 11, so ITEM0000000 finds
  // ITEM00000001. Customer, two zero bytes, year and item make a key of 23 bytes.
  EXPECT_EQ(RawRecord(db, "C00001" + Z(2) + I32(2024) + "ITEM0000000"),
            "C00001" + Z(2) + I32(2024) + "ITEM00000001" + "CS " + Z(1) + ints + floats);
  EXPECT_EQ(CVelYr().Number8, -1);
}
