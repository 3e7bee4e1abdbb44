/*
 * Drives CSpecialDB, CSpecialHdrDB and CSpecialCustDB through import, lookup, walk, delete and
 * export in a fresh folder. Lines go through ImportLines into a created table, and the tests then
 * read back raw bytes, record counts or typed records. The clock is pinned because the end time of
 * a special decides whether an import stores it and which status a read gives. In these tests
 * status 0 is success, 4 means no match or an ended special, and 9 is the end of the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "specials.h"
#include "testdb.h"

namespace {

// Each test in a fresh folder, with "now" pinned to 15 June 2024 10:00 local.
using Specials = PinnedNowTest;

// The text goes in as a single element, so one call can carry several lines, each with its own
// newline. The three tables share table number 12 here.
std::vector<std::string> ImportLines(CBtrieveDB& t, const std::string& lines) {
  return ImportSection(t, 12, 0x404, {lines});
}

// Lays the fields out in line order, which is not the record's: the id comes near the end here and
// first in the record. The result is 86 characters and a newline. N puts the sign after the
// digits, so -1 becomes "      1.00-".
std::string SpecialLine(const std::string& id, const std::string& item, const std::string& unit,
                        const std::string& end, char kind = 'Y', char restricted = 'N', char extra = 'N',
                        double amount3 = 1.5) {
  return "########" + N(-1, 11, 2) + W(item, 12) + N(2, 11, 2) + N(amount3, 11, 2) + N(4, 11, 2) + restricted +
         W(unit, 3) + extra + W(end, 10) + W(id, 6) + kind + "\n";
}

CSpecial Special(const std::string& id, const std::string& item, qclock::Time end) {
  CSpecial s;
  s.SpecialId = W(id, 6);
  s.ItemNumber = W(item, 12);
  s.UnitCode = "CS ";
  s.EndTime = end;
  return s;
}
}  // namespace

// Compares stored bytes, so a wrong offset or pad byte fails even where reading and writing agree
// with each other. In the header case the line gives the start date before the end date, while the
// record holds the end at 40 and the start at 44; the blank end date is stored as -1.
TEST_F(Specials, ImportedLinesGiveTheFileLayout) {
  // A date in a line becomes noon of that day, so a special ending today is still ahead of the
  // pinned 10:00.
  const int32_t today = static_cast<int32_t>(Noon(2024, 6, 15));
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string line;
    std::vector<uint8_t> record;
  } cases[] = {
      // Flags are true for 'Y' only; the kind is a whole word.
      {"SPECIAL.DB", [] { return std::make_unique<CSpecialDB>(); },
       SpecialLine("sp1", "item1", "cs", "06/15/2024", 'Y', 'Y', 'y'),
       Rec(52).T(0, "SP1   ").T(6, W("ITEM1", 12)).T(18, "CS ").I(24, today).T(28, "YN")
           .F(32, -1).F(36, 2).F(40, 1.5f).F(44, 4).T(48, "Y").b},
      {"SPECIAL.DB", [] { return std::make_unique<CSpecialDB>(); },
       SpecialLine("", "I2", "EA", "12/31/2030", 'N', 'N', 'Y'),
       Rec(52).T(0, "      ").T(6, W("I2", 12)).T(18, "EA ").I(24, static_cast<int32_t>(Noon(2030, 12, 31)))
           .T(28, "NY").F(32, -1).F(36, 2).F(40, 1.5f).F(44, 4).T(48, "N").b},
      {"SPCLHDR.DB", [] { return std::make_unique<CSpecialHdrDB>(); },
       "ab    " + W("Summer sale", 30) + "Y" + "06/01/2024" + "          " + "\n",
       Rec(48).T(0, "AB    ").T(6, W("Summer sale", 30)).T(36, "Y").I(40, -1)
           .I(44, static_cast<int32_t>(Noon(2024, 6, 1))).b},
      {"SPCLCST.DB", [] { return std::make_unique<CSpecialCustDB>(); }, "c1    ch  fr      sp1   Y\n",
       Rec(25).T(0, "C1    CH  FR      SP1   Y").b},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    // The length counts the newline: 87 for a special, 58 for a header, 26 for a customer entry.
    EXPECT_EQ(t->GetImportLineLength(), static_cast<int>(c.line.size()));
    EXPECT_TRUE(ImportLines(*t, c.line).empty());
    EXPECT_EQ(FirstStored(*t), c.record);
    EXPECT_EQ(KeysReading(*t), std::string(c.name) == "SPCLHDR.DB" ? 1 : 2);
  }
}

// An ended line acts as a delete for its key, so the host can cut a special short without sending
// a separate delete line. The lower-case s4 matches because key texts are upper-cased first.
TEST_F(Specials, EndedSpecialsAreNotStoredAndRemoveTheStoredOne) {
  CSpecialDB t;
  ASSERT_EQ(t.CreateTable("SPECIAL.DB"), 0);
  EXPECT_TRUE(ImportLines(t, SpecialLine("S1", "I1", "CS", "06/15/2024") +  // today at noon: still on
                                 SpecialLine("S2", "I1", "CS", "06/14/2024") +  // ended yesterday
                                 SpecialLine("S3", "I1", "CS", "") +            // no end: never current
                                 SpecialLine("S4", "I1", "CS", "12/31/2024"))
                  .empty());
  EXPECT_EQ(t.GetRecordCount(), 2);
  // The host ends S4 early: the stored one goes.
  EXPECT_TRUE(ImportLines(t, SpecialLine("s4", "i1", "cs", "06/01/2024")).empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
  CSpecial s;
  ASSERT_EQ(t.GetFirstForItem(s, "I1", "CS"), 0);
  EXPECT_EQ(s.SpecialId, "S1    ");
  EXPECT_TRUE(s.Kind);
}

TEST_F(Specials, FirstForItemAndWalks) {
  CSpecialDB t;
  ASSERT_EQ(t.CreateTable("SPECIAL.DB"), 0);
  // InsertRecord does not look at the end time, so B goes in although it has ended. B ends one
  // second before now and C exactly at now; C still reads as current, so the end time must be less
  // than now to count as ended.
  for (auto s : {Special("A", "ITEM2", kNow + 3600), Special("B", "ITEM3", kNow - 1), Special("C", "ITEM3", kNow),
                 Special("", "ITEM4", kNow + 60)})
    ASSERT_EQ(t.InsertRecord(s), 0);
  // Status 4 comes in two forms: with no record for the item unit s stays empty, but when the
  // first one has ended s holds that record. The lookup does not go on to C, which is current.
  // ITEM9 gives 9 because no key follows it.
  struct Case {
    const char* item;
    bool includeExpired;
    int status;
    const char* id;
  } cases[] = {
      {"ITEM1", false, 4, nullptr},  // the next item unit in key order has one, not this one
      {"item2", false, 0, "A     "},
      {"ITEM3", false, 4, "B     "},  // the first of the item unit has ended
      {"ITEM3", true, 0, "B     "},
      {"ITEM4", false, 0, "      "},
      {"ITEM9", true, 9, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.item);
    CSpecial s;
    EXPECT_EQ(t.GetFirstForItem(s, c.item, "cs", c.includeExpired), c.status);
    EXPECT_EQ(s.SpecialId, c.id ? c.id : "");
  }
  // A walk on key 1 answers 4 for the ended special and goes on after it.
  CSpecial s;
  std::vector<std::pair<int, std::string>> seen;
  int status = t.GetFirstRecord(s, 1);
  while (status == 0 || status == 4) {
    seen.emplace_back(status, s.SpecialId.str());
    status = t.GetNextRecord(s, 1);
  }
  EXPECT_EQ(status, 9);
  // Key 1 sorts by item before id, so the blank id of ITEM4 comes last.
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{0, "A     "}, {4, "B     "}, {0, "C     "}, {0, "      "}}));
  ASSERT_EQ(t.GetFirstRecord(s, 1), 0);
  ASSERT_EQ(t.GetNextRecord(s, 1, true), 0);  // include expired
  EXPECT_EQ(s.SpecialId, "B     ");

  // The end time of 0 plays no part in the delete, and deleting the same key again still answers
  // 0. The text key for DeleteRecord is id, item and unit, 6, 12 and 3 characters wide. A and the
  // blank id remain.
  CSpecial gone = Special("b", "item3", 0);
  EXPECT_EQ(t.DeleteSpecial(gone), 0);
  EXPECT_EQ(t.DeleteSpecial(gone), 0);
  EXPECT_EQ(t.DeleteRecord(("C     " + W("item3", 12) + "cs ").c_str()), 0);
  EXPECT_EQ(t.GetRecordCount(), 2);
}

// The kind is four bytes taken as one value, so 'Y' counts only with three zero bytes after it.
// The records are inserted as raw bytes to get words into the file that the import would not
// write.
TEST_F(Specials, KindWordReadsAsAPriceOnlyWhenWhole) {
  CSpecialDB t;
  ASSERT_EQ(t.CreateTable("SPECIAL.DB"), 0);
  struct Case {
    std::string word;
    bool price;
  } cases[] = {{std::string("Y\0\0\0", 4), true}, {std::string("N\0\0\0", 4), false},
               {std::string("Y\1\0\0", 4), false}, {std::string("Y\0\0\x80", 4), false}};
  int i = 0;
  for (auto& c : cases) {
    Rec r(52);
    // The ids S0 to S3 make the walk on key 0 return the cases in order. The end time lies ahead
    // of now, since a status of 4 would end the reading loop early.
    r.T(0, "S" + std::to_string(i++)).T(6, W("I1", 12)).T(18, "CS ").I(24, static_cast<int32_t>(kNow + 10));
    r.T(48, c.word);
    uint16_t len = 52;
    uint8_t key[64] = {};
    ASSERT_EQ(t.Insert(r.b.data(), &len, key, 0), 0);
  }
  CSpecial s;
  std::vector<bool> kinds;
  for (int st = t.GetFirstRecord(s, 0); st == 0; st = t.GetNextRecord(s, 0)) kinds.push_back(s.Kind);
  EXPECT_EQ(kinds, (std::vector<bool>{true, false, false, false}));
}

TEST_F(Specials, HeadersAndCustomerLists) {
  CSpecialHdrDB h;
  ASSERT_EQ(h.CreateTable("SPCLHDR.DB"), 0);
  // Stored whatever their dates; a date that is no date is left 0.
  EXPECT_TRUE(ImportLines(h, "ab    " + W("d", 30) + "N" + "01/01/2001" + "99/99/9999" + "\n").empty());
  CSpecialHdr hdr;
  ASSERT_EQ(h.GetRecord(hdr, "ab    "), 0);
  EXPECT_EQ(hdr.SpecialId, "AB    ");
  EXPECT_EQ(hdr.EndTime, 0);
  EXPECT_EQ(hdr.StartTime, Noon(2001, 1, 1));
  // A delete line in lower case finds the upper-cased header.
  EXPECT_TRUE(ImportLines(h, "ab    \n").empty());
  // The delete line is just the six-character id and a newline; a full-length line would write the
  // header instead. Deleting the header once it is gone still answers 0.
  EXPECT_EQ(h.GetRecord(hdr, "AB    "), 4);
  EXPECT_EQ(h.DeleteRecord("AB"), 0);

  CSpecialCustDB c;
  ASSERT_EQ(c.CreateTable("SPCLCST.DB"), 0);
  // The first 24 characters are the key, in fields of 6, 4, 8 and 6, and the last one is the flag.
  // The first two lines share a key, so three lines leave two records and the later N stands.
  EXPECT_TRUE(ImportLines(c, "c1    ch  fr      sp1   Y\n"
                             "C1    CH  FR      SP1   N\n"  // the same entry again: rewritten in place
                             "C2    CH  FR      SP1   Y\n")
                  .empty());
  EXPECT_EQ(c.GetRecordCount(), 2);
  CSpecialCust e;
  ASSERT_EQ(c.GetRecord(e, "c1    ch  fr      sp1   "), 0);
  EXPECT_FALSE(e.Included);
  EXPECT_EQ(e.SpecialId, "SP1   ");
  // C9 was never stored, and its delete line records no error.
  EXPECT_TRUE(ImportLines(c, "C1    CH  FR      SP1   \nC9    CH  FR      SP1   \n").empty());
  EXPECT_EQ(c.GetRecord(e, "C1    CH  FR      SP1   "), 4);
  EXPECT_EQ(c.GetRecordCount(), 1);
}

TEST_F(Specials, BadLinesCostTheLineOrTheSection) {
  std::string bad = SpecialLine("S1", "I1", "CS", "12/31/2030");
  // Overwriting the newline and adding another makes the line one character too long, so an X
  // stands where the newline belongs.
  bad.back() = 'X';
  bad += "\n";
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string bad, good;
    // Records left after the bad and the good line: CSpecialDB loses the bad line and takes the
    // next, while the other two give up the rest of the section.
    int stored;
  } cases[] = {
      {"SPECIAL.DB", [] { return std::make_unique<CSpecialDB>(); }, bad,
       SpecialLine("S2", "I1", "CS", "12/31/2030"), 1},
      {"SPCLHDR.DB", [] { return std::make_unique<CSpecialHdrDB>(); }, std::string(57, 'a') + "X\n",
       std::string(57, 'b') + "\n", 0},
      {"SPCLCST.DB", [] { return std::make_unique<CSpecialCustDB>(); }, std::string(25, 'a') + "X\n",
       std::string(25, 'b') + "\n", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    auto errors = ImportLines(*t, c.bad + c.good);
    ASSERT_EQ(errors.size(), 1u);
    // The offset is that of the bad line's own newline, counted from the start of the file, where
    // nine bytes open the section. For the customer case it is 9 + 27 - 1 = 35.
    EXPECT_EQ(errors[0], "Invalid Record Format at offset " + std::to_string(9 + c.bad.size() - 1));
    EXPECT_EQ(t->GetRecordCount(), c.stored);
  }
}

// Each case has a delete line and then an update line, and the messages come in that order. The
// key is quoted as the line had it, in lower case. The special must end after the pinned now, or
// its line would be handled as a delete and not reach the write message.
TEST_F(Specials, FailuresAreReportedInTheTablesOwnWords) {
  const std::vector<ImportMessagesCase> cases = {
      {"SPECIAL.DB", [] { return std::make_unique<Failing<CSpecialDB>>(); },
       "s1    i1          cs \n" + SpecialLine("S1", "I1", "CS", "12/31/2030"),
       {"Error 80 Deleting Special for s1    i1          cs ", "Error 80 Writing to database"}},
      {"SPCLHDR.DB", [] { return std::make_unique<Failing<CSpecialHdrDB>>(); },
       "ab    \n" + std::string(57, ' ') + "\n", {"Error 80 Deleting Order Guide Hdr ab    ", "Error 80 Writing to Database"}},
      {"SPCLCST.DB", [] { return std::make_unique<Failing<CSpecialCustDB>>(); },
       std::string(24, 'c') + "\n" + std::string(25, 'c') + "\n",
       {"Error 80 Deleting Order Guide Cust " + std::string(24, 'c'), "Error 80 Writing to Database"}},
  };
  ExpectImportMessages(12, cases);
}

TEST_F(Specials, ExportLinesAreTheImportLines) {
  CSpecialHdrDB h;
  ASSERT_EQ(h.CreateTable("SPCLHDR.DB"), 0);
  CSpecialHdr hdr;
  hdr.SpecialId = "ab";
  hdr.Description = "Summer sale";
  hdr.OpenToAll = true;
  hdr.StartTime = Noon(2024, 6, 1);
  hdr.EndTime = Noon(2024, 6, 30);
  ASSERT_EQ(h.InsertRecord(hdr), 0);
  CSpecialCustDB c;
  ASSERT_EQ(c.CreateTable("SPCLCST.DB"), 0);
  CSpecialCust e;
  e.CustomerNumber = "C1";
  e.Chain = "CH";
  e.Franchise = "FR";
  e.SpecialId = "SP1";
  e.Included = true;
  ASSERT_EQ(c.InsertRecord(e), 0);
  // The texts are printed "%6.6s" and the like, so shorter ones stand right-aligned.
  const std::pair<CBtrieveDB*, std::string> cases[] = {
      {&h, "    AB" + std::string(19, ' ') + "Summer sale" + "Y" + "06/01/2024" + "06/30/2024" + "\n"},
      {&c, "    C1  CH      FR   SP1Y\n"},
  };
  for (auto& [table, expected] : cases) {
    // Closing the file flushes it before it is read back. Binary mode keeps the newline one byte,
    // which the length check relies on.
    FILE* out = std::fopen("export.txt", "wb");
    ASSERT_EQ(table->ExportFirst(out), 0);
    std::fclose(out);
    FILE* in = std::fopen("export.txt", "rb");
    char buf[256] = {};
    size_t n = std::fread(buf, 1, sizeof buf, in);
    std::fclose(in);
    EXPECT_EQ(std::string(buf, n), expected);
    // Ties export to import by length: a header gives 6 + 30 + 1 + 10 + 10 and a newline, 58.
    EXPECT_EQ(n, static_cast<size_t>(table->GetImportLineLength()));
  }
}
