// The conversion of one table over a small layout of an older release
// (TERMS.DB of 24 bytes into the current 40): what stands in the folder and
// in the profile afterwards, for the main path, an empty and a missing file,
// a saved copy already there, a cancel, and the failures that must leave the
// old file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion.h"
#include "scratchtest.h"
#include "upgradefixture.h"

namespace {

namespace fs = std::filesystem;
using halcrest::TableResult;
using upfix::Records;
using upfix::TermsImage;
using upfix::TermsImage0199;

using End = TableResult::End;

const std::vector<std::string> kOld = {TermsImage0199("n3", "Net 30", 30), TermsImage0199("C1", "Cash", 0),
                                       TermsImage0199("n6", "Net 60", 60)};
// In key order, the codes upper-cased.
const std::vector<std::string> kNew = {TermsImage("C1", "Cash", 0), TermsImage("N3", "Net 30", 30),
                                       TermsImage("N6", "Net 60", 60)};

class Convert : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }

  TableResult Run(halcrest::ConversionMaker make = upfix::Terms0199(),
                  halcrest::TableRules rules = upfix::TermsRules()) {
    auto conversion = make();
    return halcrest::ConvertTable(m_run, *conversion, rules);
  }
  halcrest::UpgradeRun m_run{.profilePrefix = upfix::kPrefix};
};

// Every record converted into the current layout; the old file saved in
// SAVEDB and listed; the host table marked; the counters and the status
// line moved on.
TEST_F(Convert, TableIsConvertedAndTheOldFileSaved) {
  ASSERT_EQ(upfix::MakeOldTerms(kOld), 0);
  std::vector<std::string> lines;
  m_run.statusChanged = [&] { lines.push_back(m_run.statusLine.str()); };
  int progress = 0;
  m_run.progress = [&] { ++progress; };

  const TableResult r = Run();
  EXPECT_EQ(r.end, End::Committed) << r.reason;
  EXPECT_EQ(Records("TERMS.DB"), kNew);
  EXPECT_EQ(upfix::RecordLengthOf("TERMS.DB"), 40);
  EXPECT_EQ(Records("SAVEDB\\TERMS.DB"), kOld);
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\TERMS.DB|");
  EXPECT_EQ(m_run.updateFlags, uint64_t{1} << 14);
  EXPECT_EQ(m_run.recordsConverted, 3);
  EXPECT_EQ(m_run.tablesVisited, 1);
  EXPECT_EQ(progress, 3);  // before each read after the first
  EXPECT_EQ(lines, std::vector<std::string>{"Working on Terms database"});
  EXPECT_FALSE(fs::exists("TMP.DB"));
}

// A table of several transactions, and one ending exactly at the end of
// one, arrive whole.
TEST_F(Convert, TableOfSeveralBatchesArrivesWhole) {
  m_run.insertBatchMs = 0;
  for (int n : {halcrest::kInsertBatch + 7, halcrest::kInsertBatch}) {
    SCOPED_TRACE(n);
    RecMgrStop();
    fs::remove_all("SAVEDB");
    fs::remove("TERMS.DB");
    std::vector<std::string> old;
    for (int i = 0; i < n; ++i) {
      const char code[3] = {static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26), 0};
      old.push_back(TermsImage0199(code, "t", static_cast<int16_t>(i)));
    }
    ASSERT_EQ(upfix::MakeOldTerms(old), 0);
    const TableResult r = Run();
    EXPECT_EQ(r.end, End::Committed) << r.reason;
    EXPECT_EQ(Records("TERMS.DB").size(), old.size());
  }
}

// An empty old file is made again empty in the current layout: nothing saved,
// nothing listed, the host table still marked.
TEST_F(Convert, EmptyFileIsMadeAgainEmpty) {
  ASSERT_EQ(upfix::MakeOldTerms({}), 0);
  const TableResult r = Run();
  EXPECT_EQ(r.end, End::Recreated) << r.reason;
  EXPECT_EQ(upfix::RecordLengthOf("TERMS.DB"), 40);
  EXPECT_TRUE(Records("TERMS.DB").empty());
  EXPECT_FALSE(fs::exists("SAVEDB/TERMS.DB"));
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "<none>");
  EXPECT_EQ(m_run.updateFlags, uint64_t{1} << 14);
}

// A missing old file leaves the folder as it was and still marks the host
// table, so that the host sends it whole.
TEST_F(Convert, MissingFileChangesNothingButMarksTheTable) {
  const TableResult r = Run();
  EXPECT_EQ(r.end, End::Missing);
  EXPECT_FALSE(fs::exists("TERMS.DB"));
  EXPECT_FALSE(fs::exists("TMP.DB"));
  EXPECT_FALSE(fs::exists("SAVEDB"));
  EXPECT_EQ(m_run.updateFlags, uint64_t{1} << 14);
  EXPECT_EQ(m_run.tablesVisited, 1);
}

// A copy an earlier upgrade left in SAVEDB is replaced by this run's, and
// the list names it once.
TEST_F(Convert, EarlierSavedCopyIsReplacedAndListedOnce) {
  fs::create_directory("SAVEDB");
  ASSERT_EQ(upfix::MakeOldTerms({TermsImage0199("ZZ", "stale", 1)}, "SAVEDB\\TERMS.DB"), 0);
  settings::WriteProfileString(CString(upfix::kPrefix) + "Upgrade", "FileList", "SAVEDB\\TERMS.DB|");
  ASSERT_EQ(upfix::MakeOldTerms(kOld), 0);
  const TableResult r = Run();
  EXPECT_EQ(r.end, End::Committed) << r.reason;
  EXPECT_EQ(Records("SAVEDB\\TERMS.DB"), kOld);
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\TERMS.DB|");
}

// A cancel between two records commits nothing: the old file stays where
// it is, nothing is listed, the host table is not marked.
TEST_F(Convert, CancelLeavesTheOldFileInPlace) {
  ASSERT_EQ(upfix::MakeOldTerms(kOld), 0);
  m_run.progress = [&] { m_run.cancelRequest = true; };
  const TableResult r = Run();
  EXPECT_EQ(r.end, End::Cancelled);
  EXPECT_EQ(Records("TERMS.DB"), kOld);
  EXPECT_FALSE(fs::exists("SAVEDB/TERMS.DB"));
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "<none>");
  EXPECT_EQ(m_run.updateFlags, 0u);
}

// The failures of a table: each leaves the old file live and as it was,
// lists nothing, drops TMP.DB and names the status and what went wrong.
TEST_F(Convert, FailedTableLeavesTheOldFileAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> old;
    int status;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a duplicate of a key the current file holds once",
       {TermsImage0199("A1", "one", 1), TermsImage0199("A1", "two", 2)},
       kStatusDuplicate,
       "a converted record cannot be written"},
      {"a record of another length",
       {TermsImage0199("A1", "one", 1), TermsImage0199("B1", "two", 2) + "xx"},
       kStatusWrongLength,
       "a record is not of the length its release wrote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecMgrStop();
    std::error_code ec;
    fs::remove("TERMS.DB", ec);
    // The file stores what it is given: the record of another length too.
    ASSERT_EQ(upfix::MakeFile("TERMS.DB", 24, upfix::CTerms0199DB::Def().keys, c.old, true), 0);
    const TableResult r = Run();
    EXPECT_EQ(r.end, End::Failed);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.fileName, "TERMS.DB");
    EXPECT_EQ(Records("TERMS.DB"), c.old);
    EXPECT_FALSE(fs::exists("TMP.DB"));
    EXPECT_FALSE(fs::exists("SAVEDB/TERMS.DB"));
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "<none>");
  }
}

// Where the step passes over records of another length, they count as read
// and the rest of the table is converted.
TEST_F(Convert, RecordOfAnotherLengthIsPassedOverWhereTheStepSaysSo) {
  const std::vector<std::string> old = {TermsImage0199("A1", "one", 1), TermsImage0199("B1", "two", 2) + "xx",
                                        TermsImage0199("C1", "three", 3)};
  ASSERT_EQ(upfix::MakeFile("TERMS.DB", 24, upfix::CTerms0199DB::Def().keys, old, true), 0);
  halcrest::TableRules rules = upfix::TermsRules();
  rules.skipWrongLength = true;
  const TableResult r = Run(upfix::Terms0199(), rules);
  EXPECT_EQ(r.end, End::Committed) << r.reason;
  EXPECT_EQ(Records("TERMS.DB"), (std::vector<std::string>{TermsImage("A1", "one", 1), TermsImage("C1", "three", 3)}));
  EXPECT_EQ(m_run.recordsConverted, 2);
}

// A reader that reaches its end before every record the file held was read
// must not commit: the records it never saw would be lost. The reader here
// starts at the second record, as a walk from order number 0 passes over
// the negative ones.
TEST_F(Convert, TableWhoseReaderMissesRecordsIsNotCommitted) {
  ASSERT_EQ(upfix::MakeOldTerms(kOld), 0);
  auto skipsFirst = halcrest::Convert<upfix::CTerms0199DB, CTermsDB>(
      {.convert = upfix::ConvertTerms0199, .first = [](upfix::CTerms0199DB& t, upfix::CTerms0199& r) {
         const int s = t.GetFirstRecord(r);
         return s == 0 ? t.GetNextRecord(r) : s;
       }});
  const TableResult r = Run(skipsFirst);
  EXPECT_EQ(r.end, End::Failed);
  EXPECT_EQ(r.reason, "only 2 of its 3 records could be read");
  EXPECT_EQ(Records("TERMS.DB"), kOld);

  // And one that finds nothing in a file that holds records does not empty it.
  auto findsNone = halcrest::Convert<upfix::CTerms0199DB, CTermsDB>(
      {.convert = upfix::ConvertTerms0199,
       .first = [](upfix::CTerms0199DB&, upfix::CTerms0199&) { return kStatusKeyNotFound; }});
  const TableResult none = Run(findsNone);
  EXPECT_EQ(none.end, End::Failed);
  EXPECT_EQ(none.reason, "none of its 3 records could be read");
  EXPECT_EQ(Records("TERMS.DB"), kOld);
}

// The commit refuses a file another program (here another table object)
// still has open: the table fails, the old file stays live, and the entry
// listed for it has no copy behind it, which a backout passes over.
TEST_F(Convert, FileInUseIsNotMoved) {
  ASSERT_EQ(upfix::MakeOldTerms(kOld), 0);
  halcrest::CNamedTable other("TERMS.DB");
  ASSERT_EQ(other.Open(), 0);
  const TableResult r = Run();
  EXPECT_EQ(r.end, End::Failed);
  EXPECT_EQ(r.status, recmgr::kFileInUse);
  EXPECT_EQ(r.reason, "it is in use by another program");
  ASSERT_EQ(other.Close(), 0);
  EXPECT_EQ(Records("TERMS.DB"), kOld);
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\TERMS.DB|");
  EXPECT_FALSE(fs::exists("SAVEDB/TERMS.DB"));
  EXPECT_FALSE(fs::exists("TMP.DB"));
}

// The record count of a table object, open or not, and of a missing or
// unreadable file.
TEST_F(Convert, RecordCountOfOpenClosedMissingAndForeignFiles) {
  ASSERT_EQ(upfix::MakeOldTerms(kOld), 0);
  upfix::CTerms0199DB t;
  EXPECT_EQ(halcrest::GetTableRecordCount(t), 3);
  EXPECT_FALSE(t.IsOpen());
  ASSERT_EQ(t.Open(), 0);
  EXPECT_EQ(halcrest::GetTableRecordCount(t), 3);
  EXPECT_TRUE(t.IsOpen());
  ASSERT_EQ(t.Close(), 0);
  halcrest::CNamedTable missing("NONE.DB");
  EXPECT_EQ(halcrest::GetTableRecordCount(missing), 0);
  {
    FILE* f = std::fopen("FOREIGN.DB", "wb");
    std::fputs("not a table file", f);
    std::fclose(f);
  }
  halcrest::CNamedTable foreign("FOREIGN.DB");
  EXPECT_EQ(halcrest::GetTableRecordCount(foreign), -1);
  EXPECT_FALSE(foreign.IsOpen());
}

}  // namespace
