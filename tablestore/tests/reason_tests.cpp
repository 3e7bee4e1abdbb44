/*
 * Checks the reason and ship-via tables by writing an update file, importing one section of it at
 * a time and reading the records back. Section returns the start that RunImport later needs, so
 * all sections are added and the file written before the first import. As sent codes may be in
 * lower case and stored ones are upper case, several tests send lower-case codes and expect the
 * upper-case record to be found.
 */
#include <gtest/gtest.h>

#include "reason.h"
#include "testdb.h"

namespace {
using ReasonTables = DbFolderTest;

// The description comes first in the line but second in the record, where the two-character code
// leads as the key.
std::string ReasonLine(const std::string& desc, const std::string& code, const std::string& flags) {
  return W(desc, 15) + W(code, 2) + W(flags, 7) + "\n";
}
// Thirty characters of description are sent, twice what the table keeps.
std::string ShipViaLine(const std::string& desc, char code, char flag) {
  return W(desc, 30) + code + flag + "\n";
}
}  // namespace

TEST_F(ReasonTables, ReasonLinesGiveTheRecordBytes) {
  UpdateFile f;
  uint32_t start = f.Section(17, 0x309);
  f.Line(ReasonLine("Damaged", "dm", "YyNnx Y"));
  std::string path = f.Write();
  CReasonDB t;
  ASSERT_EQ(t.CreateTable("REASON.DB"), 0);
  EXPECT_TRUE(RunImport(t, path, start, 0x309).empty());
  // Only 'Y' and 'y' are true; every flag is stored as 'Y' or 'N'.
  EXPECT_EQ(RawRecord(t, "DM"), std::string("DM") + W("Damaged", 15) + "YYNNNNY");

  CReason r;
  ASSERT_EQ(t.GetRecord(r, "dm"), 0);
  EXPECT_EQ(r.ReasonCode, "DM");
  EXPECT_EQ(r.Description, W("Damaged", 15));
  const bool want[7] = {true, true, false, false, false, false, true};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.Flags[i], want[i]) << i;
}

// A code sent in lower case must find its record again: the second line
// rewrites the first and the delete line removes it.
TEST_F(ReasonTables, LowerCaseCodesFindTheirRecords) {
  UpdateFile f;
  uint32_t start = f.Section(17, 0x309);
  f.Line(ReasonLine("First", "ab", "NNNNNNN")).Line(ReasonLine("Second", "ab", "NNNNYNN"));
  // The delete line has a section of its own so that the rewritten record can be checked before it
  // is removed.
  uint32_t second = f.Section(17, 0x309);
  f.Line("ab\n");
  std::string path = f.Write();
  CReasonDB t;
  ASSERT_EQ(t.CreateTable("REASON.DB"), 0);
  EXPECT_TRUE(RunImport(t, path, start, 0x309).empty());
  // One record means that the second line replaced the first; a lookup that missed because of the
  // case would have left two or failed.
  EXPECT_EQ(t.GetRecordCount(), 1);
  CReason r;
  ASSERT_EQ(t.GetRecord(r, "AB"), 0);
  EXPECT_EQ(r.Description, W("Second", 15));
  EXPECT_TRUE(r.Flags[4]);
  EXPECT_TRUE(RunImport(t, path, second, 0x309).empty());
  EXPECT_EQ(t.GetRecord(r, "ab"), 4);
  EXPECT_EQ(t.DeleteRecord("zz"), 0);  // missing: success
}

// The pickup dialogs list the reasons in code order, to the end.
TEST_F(ReasonTables, ReasonsWalkInCodeOrderToTheEnd) {
  UpdateFile f;
  uint32_t start = f.Section(17, 0x309);
  // The lines are sent in reverse order of their codes, so finding DM first shows that the walk
  // follows the key and not the order of insertion.
  f.Line(ReasonLine("Short", "sh", "NNNNYNN")).Line(ReasonLine("Damaged", "dm", "NNNNYNN"));
  std::string path = f.Write();
  CReasonDB t;
  ASSERT_EQ(t.CreateTable("REASON.DB"), 0);
  ASSERT_TRUE(RunImport(t, path, start, 0x309).empty());
  CReason r;
  ASSERT_EQ(t.GetFirstReason(r), 0);
  EXPECT_EQ(r.ReasonCode, "DM");
  ASSERT_EQ(t.GetNextReason(r), 0);
  EXPECT_EQ(r.ReasonCode, "SH");
  // Status 9 is end of file, the normal end of the walk and not a failure.
  EXPECT_EQ(t.GetNextReason(r), 9);
}

TEST_F(ReasonTables, ShipViaLinesKeepFifteenCharactersAndUpperCaseTheCode) {
  UpdateFile f;
  uint32_t start = f.Section(37, 0x309);
  f.Line(ShipViaLine("Truck delivery on the route ab", 't', 'y'))
      .Line(ShipViaLine("Will call", 'W', 'N'));
  uint32_t second = f.Section(37, 0x309);
  f.Line("w\n");  // a lower-case delete removes the upper-case record
  std::string path = f.Write();
  CShipViaDB t;
  ASSERT_EQ(t.CreateTable("SHIPVIA.DB"), 0);
  EXPECT_TRUE(RunImport(t, path, start, 0x309).empty());
  // The record is 32 bytes: the code, fifteen characters of description, fifteen zero bytes and
  // the flag at offset 31. "Truck delivery on the route ab" is cut after "Truck delivery ", with
  // its blank kept.
  std::string golden = "T" + std::string("Truck delivery ") + std::string(15, '\0') + "Y";
  EXPECT_EQ(RawRecord(t, "T"), golden);
  EXPECT_EQ(RawRecord(t, "W"), "W" + W("Will call", 15) + std::string(15, '\0') + "N");

  CShipVia s;
  ASSERT_EQ(t.GetFirstRecord(s), 0);
  EXPECT_EQ(s.ShipViaCode, 'T');
  EXPECT_EQ(s.Description, "Truck delivery ");
  EXPECT_TRUE(s.Flag31);

  EXPECT_TRUE(RunImport(t, path, second, 0x309).empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
  // The single-character key is upper-cased too, so 't' removes the record stored under T.
  EXPECT_EQ(t.DeleteRecord('t'), 0);
  EXPECT_EQ(t.GetRecordCount(), 0);
}

// Failing deletes and writes carry the table's own messages (a closed table
// answers 3 to every operation).
TEST_F(ReasonTables, MessagesOfFailedLines) {
  UpdateFile f;
  uint32_t rs = f.Section(17, 0x309);
  f.Line("ab\n").Line(ReasonLine("Damaged", "DM", "NNNNNNN"));
  uint32_t sv = f.Section(37, 0x309);
  f.Line("x\n").Line(ShipViaLine("Truck", 'T', 'N'));
  std::string path = f.Write();
  // The table is neither created nor opened, which makes both lines fail. The import goes on after
  // the failed delete, so the write is reported as well.
  CReasonDB r;
  EXPECT_EQ(RunImport(r, path, rs, 0x309),
            (std::vector<std::string>{"Error 3 Deleting Reason ab", "Error 3 Writing to Database"}));
  CShipViaDB s;
  EXPECT_EQ(RunImport(s, path, sv, 0x309),
            (std::vector<std::string>{"Error 3 Deleting ShipVia x", "Error 3 Writing to Database"}));
}
