// VELOCITY.DB of older releases upgraded as the Start button runs it: a
// sentinel line per layout, every field at the offset that release stored
// it, converted and compared byte for byte with the current record (the
// date key derived in local time); empty files; and records of another
// length, which 3.04 and 4.01 pass over and the older steps stop at.
#include <gtest/gtest.h>

#include "itemfixture.h"
#include "legacy_velocity.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "upgradefixture.h"

namespace {

using halcrest::RunResult;
using upfix::FieldRow;
using upfix::MakeFile;
using upfix::Records;
using namespace itemfix;

class LegacyVelocity : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    PinTimeZone();
  }
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

int MakeLines(const HistoryLayout& l, const std::vector<std::string>& lines, int specLength = 0) {
  return MakeFile(l.fileName, specLength ? specLength : l.length, CVelocityDB::Def().keys, lines, specLength != 0);
}

// Every layout converts field for field: the description's case kept, the
// other texts upper-cased, a 'y' flag yes, the fields a layout lacks 0, the
// last quantity 0, and a last purchase date of -1 carried with a zero date
// key.
TEST_F(LegacyVelocity, EachLayoutConvertsFieldForField) {
  for (const HistoryLayout& l : kHistoryLayouts) {
    SCOPED_TRACE(l.what);
    upfix::EnterCaseFolder(Dir(), l.what);
    ASSERT_EQ(MakeLines(l, {OldLine(l, "cu0002", -1), OldLine(l, "cu0001", kBought)}), 0);
    const RunResult r = upfix::RunFrom(l.release, l.build);
    ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
    const std::vector<std::string> lines = Records("VELOCITY.DB");
    ASSERT_EQ(lines.size(), 2u);
    ExpectSame(lines[0], NowLine(l, "cu0001", kBought));
    ExpectSame(lines[1], NowLine(l, "cu0002", -1));
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\VELOCITY.DB|");
    EXPECT_EQ(halcrest::LoadUpdateFlags(upfix::kPrefix) & (1u << 9), 1u << 9);
  }
}

// An empty file of any older layout ends as an empty file of the current
// one, neither saved nor listed, and still marked for the host.
TEST_F(LegacyVelocity, EmptyFileEndsEmptyInTheCurrentLayout) {
  for (const HistoryLayout& l : kHistoryLayouts) {
    SCOPED_TRACE(l.what);
    upfix::EnterCaseFolder(Dir(), l.what);
    ASSERT_EQ(MakeLines(l, {}), 0);
    const RunResult r = upfix::RunFrom(l.release, l.build);
    ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
    int status = -1;
    EXPECT_TRUE(Records("VELOCITY.DB", &status).empty());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(upfix::RecordLengthOf("VELOCITY.DB"), CVelocityDB::kRecordLength);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("SAVEDB") / l.fileName));
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "");
    EXPECT_EQ(halcrest::LoadUpdateFlags(upfix::kPrefix) & (1u << 9), 1u << 9);
  }
}

// A line of another length: 3.04 and 4.01 pass it over and convert the
// rest; 2.01 and 2.08 stop the run naming the file, which stays as it was.
TEST_F(LegacyVelocity, LineOfAnotherLengthIsPassedOverFrom304AndStopsTheRunBefore) {
  for (const HistoryLayout& l : kHistoryLayouts) {
    SCOPED_TRACE(l.what);
    upfix::EnterCaseFolder(Dir(), l.what);
    const bool skips = l.column >= 2;
    const std::string longer = OldLine(l, "cu0002", kBought) + "4567";
    ASSERT_EQ(MakeLines(l, {OldLine(l, "cu0001", kBought), longer, OldLine(l, "cu0003", kBought)}, 100), 0);
    const std::vector<std::string> before = Records("VELOCITY.DB");
    msgbox::Script answers;
    const RunResult r = upfix::RunFrom(l.release, l.build);
    if (skips) {
      ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
      const std::vector<std::string> lines = Records("VELOCITY.DB");
      ASSERT_EQ(lines.size(), 2u);
      ExpectSame(lines[0], NowLine(l, "cu0001", kBought));
      ExpectSame(lines[1], NowLine(l, "cu0003", kBought));
      EXPECT_TRUE(answers.Shown().empty());
    } else {
      ASSERT_EQ(r.end, RunResult::End::Failed);
      EXPECT_EQ(r.failure.fileName, "VELOCITY.DB");
      EXPECT_EQ(r.failure.status, kStatusWrongLength);
      EXPECT_TRUE(r.backedOut);
      ASSERT_EQ(answers.Shown().size(), 1u);
      EXPECT_NE(answers.Shown()[0].text.Find("VELOCITY.DB"), -1) << answers.Shown()[0].text.c_str();
      EXPECT_EQ(Records("VELOCITY.DB"), before);
      EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), l.release);
    }
  }
}

}  // namespace
