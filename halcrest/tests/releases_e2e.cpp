// An upgrade from each older release, end to end: a database of every file
// of the upgrade's chains as that release had it, the upgrade program run
// in-process with Start pressed; each file converted by the step its
// release selects (or left byte for byte when the release wrote the
// current layout), the old copies saved and listed in the order of their
// commits, the tables marked for the host and the profile stamped. Then
// the order program starts on the upgraded database of the oldest release
// and shows its frame.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>

#include "childprocess.h"
#include "halcrestdlg.h"
#include "halcrestprogram.h"
#include "mainframe.h"
#include "orderprogram.h"
#include "recmgr.h"
#include "releasedb.h"
#include "scratchtest.h"
#include "settings.h"
#include "upgrade.h"
#include "valuehelpers.h"

namespace {

namespace fs = std::filesystem;

QTemporaryDir& Scratch() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quintar-releases-XXXXXX"));
  return dir;
}

uint64_t Bits(std::initializer_list<int> bits) {
  uint64_t v = 0;
  for (int b : bits) v |= uint64_t{1} << b;
  return v;
}

// A release as a profile has it stamped, the steps its upgrade runs and the
// host tables those mark.
struct Release {
  const char* name;
  int release, build;
  std::vector<int> steps;
  uint64_t marked;
};

const uint64_t kAllMarks = Bits({2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 22, 29, 36, 39, 46});
const std::vector<int> kFirstOfEachChain = {1,  2,  3,  4,  6,  7,  8,  10, 12, 13, 17, 19,
                                            20, 21, 22, 24, 28, 33, 38, 42, 44, 45, 46};

const std::vector<Release> kReleases = {
    {"None", -1, -1, kFirstOfEachChain, kAllMarks},
    {"R200", 0x200, 0, kFirstOfEachChain, kAllMarks},
    {"R203b1",
     0x203,
     1,
     {1, 7, 8, 10, 14, 18, 19, 20, 21, 22, 24, 28, 33, 38, 42, 44, 45, 46},
     Bits({2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 46})},
    {"R203b2",
     0x203,
     2,
     {1, 9, 11, 14, 18, 19, 20, 21, 22, 24, 28, 33, 38, 42, 44, 45, 46},
     Bits({2, 3, 4, 5, 6, 7, 8, 9, 14, 46})},
    {"R301", 0x301, 0, {1, 9, 11, 15, 25, 28, 33, 38, 42, 44, 45, 46}, Bits({2, 3, 4, 5, 6, 7, 8, 9, 46})},
    {"R304b4", 0x304, 4, {9, 11, 15, 25, 29, 34, 39, 43, 44, 45, 46}, Bits({2, 3, 4, 6, 7, 8, 9, 46})},
    {"R304b5", 0x304, 5, {9, 11, 15, 25, 29, 34, 39, 43, 44, 45, 46}, Bits({2, 3, 4, 6, 7, 8, 9, 46})},
    {"R308", 0x308, 0, {16, 25, 31, 36, 39, 43, 44, 45, 46}, Bits({2, 3, 4, 6, 7, 9, 46})},
    {"R309b4", 0x309, 4, {16, 26, 32, 37, 40, 45, 46}, Bits({4, 6, 7, 9, 46})},
    {"R309b5", 0x309, 5, {16, 27, 32, 37, 40, 45, 46}, Bits({4, 6, 7, 9, 46})},
    {"R401b3", 0x401, 3, {16, 32, 37, 45, 46}, Bits({7, 9, 46})},
    {"R402", 0x402, 0, {45, 46}, Bits({46})},
    {"R403", 0x403, 0, {46}, 0},
};

void PrintTo(const Release& r, std::ostream* os) { *os << r.name; }

class Releases : public testsupport::ScratchTest, public testing::WithParamInterface<Release> {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::remove_all(Db());
    ASSERT_TRUE(fs::create_directory(Db()));
    settings::WriteProfileInt("Profiles", "Created", 1);
    settings::WriteProfileInt("Profiles\\ID0", "Enabled", 1);
    settings::WriteProfileString("Profiles", "ActiveProfile", upfix::kPrefix);
    settings::WriteProfileString(CString(upfix::kPrefix) + "Directories", "DatabaseDir",
                                 CString::FromQString(QString::fromStdString(Db().string())));
    settings::WriteProfileInt("Setup", "Installed", 1);
  }
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
  // One folder for every case: the profile library keeps the folder of a
  // profile it selected before for the rest of the process.
  static fs::path Db() { return fs::path(Scratch().path().toStdString()) / "db"; }

  // Makes the release's database and runs the upgrade program over it with
  // Start pressed. Answers the files made, as they must be afterwards.
  std::vector<reldb::Expected> Upgrade(const Release& r) {
    upfix::Stamp(r.release, r.build);
    fs::current_path(Db());
    std::vector<reldb::Expected> files = reldb::MakeDatabase(r.steps);
    RecMgrStop();
    fs::current_path(Dir());

    HalcrestProgramHooks hooks;
    bool started = false;
    hooks.dialogShown = [&](CHalcrestDlg& dlg) {
      started = true;
      dlg.findChild<QPushButton*>(QStringLiteral("id1"))->click();
    };
    std::string name = "halcrest";
    char* argv[] = {name.data(), nullptr};
    EXPECT_EQ(RunHalcrestProgram(1, argv, &hooks), 0);
    EXPECT_TRUE(started);
    RecMgrStop();
    fs::current_path(Db());
    return files;
  }
};

// The steps its release selects convert each file into the current
// records; a file of the current layout is left as it was and not saved;
// FileList names the saved copies in the order of their commits; the
// marks, "UpgradeRunning" 0 and the current stamp are written.
TEST_P(Releases, UpgradeConvertsEachFileByItsReleasesStep) {
  const Release& r = GetParam();
  const std::vector<reldb::Expected> files = Upgrade(r);
  ASSERT_FALSE(files.empty());

  CString list;
  for (const reldb::Expected& f : files) {
    SCOPED_TRACE(f.file);
    const std::vector<std::string> records = upfix::Records(f.file.c_str());
    ASSERT_EQ(records.size(), f.records.size());
    for (size_t i = 0; i < records.size(); ++i) ExpectSame(records[i], f.records[i]);
    EXPECT_EQ(fs::exists(fs::path("SAVEDB") / f.file), f.converted);
    if (f.converted) list += halcrest::SavedEntry(f.file.c_str());
  }
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), list);
  EXPECT_EQ(halcrest::LoadUpdateFlags(upfix::kPrefix), r.marked);
  EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 0);
  EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), GetProgramVersion());
  EXPECT_EQ(upfix::IntSetting("Generic", "Build"), GetProgramBuild());
  EXPECT_FALSE(fs::exists("TMP.DB"));
}

INSTANTIATE_TEST_SUITE_P(EachOlderRelease, Releases, testing::ValuesIn(kReleases),
                         [](const testing::TestParamInfo<Release>& info) { return std::string(info.param.name); });

// The order program starts on the database the oldest release left, once
// upgraded, and shows its frame.
class OldestRelease : public Releases {};

TEST_F(OldestRelease, OrderProgramShowsItsFrameOnTheUpgradedDatabase) {
  Upgrade(kReleases.front());
  ASSERT_EQ(upfix::IntSetting("Generic", "DBVersion"), GetProgramVersion());
  fs::current_path(Dir());

  bool shown = false;
  std::string name = "order";
  char* argv[] = {name.data(), nullptr};
  OrderProgramHooks hooks;
  hooks.frameShown = [&](CMainFrame& frame) {
    shown = frame.isVisible();
    return false;
  };
  EXPECT_EQ(RunOrderProgram(1, argv, &hooks), 0);
  EXPECT_TRUE(shown);
}

}  // namespace

int main(int argc, char** argv) {
  // The programs' runtime folder, Documents and configuration are the test's
  // own.
  testsupport::IsolateUserFolders(Scratch().path());
  QFile::setPermissions(Scratch().path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  itemfix::PinTimeZone();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
