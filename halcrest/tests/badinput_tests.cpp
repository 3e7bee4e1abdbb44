// Bad input to the upgrade of a 2.00 database: a truncated file, a file that
// is no table file, records of another length, a disk that fails while the
// new file is written, a file another program holds. Each stops the run
// naming the file; every file is as it was before (the commits of the run
// backed out), nothing is marked done, and once mended the upgrade runs
// through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "faultvfs.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "upgrade.h"
#include "upgradefixture.h"

namespace {

namespace fs = std::filesystem;
using halcrest::RunResult;

std::vector<std::string> Folder() {
  RecMgrStop();
  std::vector<std::string> out;
  for (const char* f : upfix::kOldFiles) out.push_back(upfix::Contents(f));
  return out;
}

void WriteBytes(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

class BadInput : public testsupport::ScratchTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void TearDown() override {
    faultvfs::Clear();
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

TEST_F(BadInput, RunStopsNamingTheFileAndLeavesEveryFileAsItWas) {
  constexpr int kRecords = halcrest::kInsertBatch + 50;  // two transactions of INVITEM.DB
  struct Case {
    const char* what;
    const char* file;             // the file the run must name
    std::function<void()> spoil;  // after the database is made
    std::function<void()> mend;
    bool failsDisk = false;  // TMP.DB's writes fail in the middle of INVITEM.DB
  };
  std::unique_ptr<halcrest::CNamedTable> holder;
  const std::vector<Case> cases = {
      {"a truncated file", "INVITEM.DB",
       [] {
         RecMgrStop();
         fs::resize_file("INVITEM.DB", fs::file_size("INVITEM.DB") / 3);
       },
       [] { fs::remove("INVITEM.DB"); }, false},
      {"a file that is no table file", "SPECIAL.DB", [] { WriteBytes("SPECIAL.DB", "SP0001 not a table\r\n"); },
       [] { fs::remove("SPECIAL.DB"); }, false},
      {"records of another length", "GDEITEM.DB",
       [] {
         ASSERT_EQ(upfix::MakeFile("GDEITEM.DB", 33, upfix::kGuideKeys200,
                                   {upfix::GuideImage(1, 1), upfix::GuideImage(1, 2) + "1234567"}, true),
                   0);
       },
       [] { ASSERT_EQ(upfix::MakeFile("GDEITEM.DB", 33, upfix::kGuideKeys200, {upfix::GuideImage(1, 1)}), 0); }, false},
      {"a disk that fails while INVITEM.DB is converted", "INVITEM.DB", [] {}, [] {}, true},
      {"a file another program has open", "INVITEM.DB",
       [&holder] {
         holder = std::make_unique<halcrest::CNamedTable>("INVITEM.DB");
         ASSERT_EQ(holder->Open(), 0);
       },
       [&holder] { holder.reset(); }, false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecMgrStop();
    const fs::path folder = Dir() / ("run" + std::to_string(++run));
    fs::create_directory(folder);
    fs::current_path(folder);
    settings::DeleteProfileSection(upfix::kPrefix);
    upfix::Stamp(0x200, 0);
    upfix::MakeOldDatabase(kRecords);
    c.spoil();
    if (HasFatalFailure()) return;
    const std::vector<std::string> before = Folder();
    if (holder) {  // Folder() ended every session
      static_cast<void>(holder->Close());
      ASSERT_EQ(holder->Open(), 0);
    }

    halcrest::UpgradeRun upgrade = halcrest::LoadUpgradeRun(upfix::kPrefix);
    halcrest::CountUpgradeWork(upgrade);
    upgrade.insertBatchMs = 0;
    if (c.failsDisk) {
      // Ten records into INVITEM.DB, every later write of TMP.DB fails.
      int from = -1;
      upgrade.progress = [&upgrade, from]() mutable {
        if (upgrade.statusLine != "Working on Inventory Item Data database") return;
        if (from < 0) from = upgrade.recordsConverted;
        if (upgrade.recordsConverted == from + 10) faultvfs::FailAfter(faultvfs::kWrite, 0, "TMP.DB");
      };
    }
    msgbox::Script answers;
    const RunResult r = halcrest::RunUpgrade(upgrade);
    faultvfs::Clear();
    ASSERT_EQ(r.end, RunResult::End::Failed);
    EXPECT_EQ(r.failure.fileName, c.file);
    EXPECT_TRUE(r.backedOut);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(answers.Shown()[0].text.Find(c.file), -1) << answers.Shown()[0].text.c_str();
    holder.reset();
    EXPECT_EQ(Folder(), before);
    EXPECT_FALSE(fs::exists("TMP.DB"));
    EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 0);
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "");
    EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), 0x200);
    EXPECT_EQ(upfix::IntSetting("Generic", "UpdateLow", -1), -1);

    c.mend();
    halcrest::UpgradeRun again = halcrest::LoadUpgradeRun(upfix::kPrefix);
    const RunResult second = halcrest::RunUpgrade(again);
    EXPECT_EQ(second.end, RunResult::End::Completed) << second.failure.reason.c_str();
    EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), 0x404);
  }
}

}  // namespace
