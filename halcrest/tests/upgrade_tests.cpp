// The upgrade's steps, count, run and backout over a profile's folder and
// settings: which steps a release runs and what it marks for the host, the
// rebuilt inventory, guide and specials files, the end written at once, a
// cancel, a layout this version cannot read, and the backout's rules.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "catalogue.h"
#include "clock.h"
#include "guides.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "specials.h"
#include "upgrade.h"
#include "upgradefixture.h"

namespace {

namespace fs = std::filesystem;
using halcrest::RunResult;
using upfix::IntSetting;
using upfix::Records;
using upfix::Setting;

class Upgrade : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
  static RunResult Run() {
    halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(upfix::kPrefix);
    halcrest::CountUpgradeWork(run);
    return halcrest::RunUpgrade(run);
  }
  static std::vector<int> Numbers(int release, int build) {
    std::vector<int> out;
    for (const auto* s : halcrest::StepsToRun(release, build)) out.push_back(s->number);
    return out;
  }
};

uint64_t Bits(std::initializer_list<int> tables) {
  uint64_t v = 0;
  for (int t : tables) v |= uint64_t{1} << t;
  return v;
}

// The steps each release runs, and what a run over a folder without any of
// their files leaves in the profile: the tables marked for the host, added
// to the marks already there (all four values, the high ones included),
// "UpgradeRunning" 0 and the current stamp.
TEST_F(Upgrade, EachReleaseRunsItsStepsAndMarksTheirTables) {
  const uint64_t pending = Bits({1, 36, 39});  // re-sends asked for before, two of them above 31
  const uint64_t all = Bits({2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 22, 29, 36, 39, 46});
  struct Case {
    const char* what;
    int release, build;
    std::vector<int> steps;
    uint64_t marked;
  };
  const std::vector<Case> cases = {
      {"nothing stored (-1)",
       -1,
       -1,
       {1, 2, 3, 4, 6, 7, 8, 10, 12, 13, 17, 19, 20, 21, 22, 24, 28, 33, 38, 42, 44, 45, 46},
       all},
      {"2.03 build 1",
       0x203,
       1,
       {1, 7, 8, 10, 14, 18, 19, 20, 21, 22, 24, 28, 33, 38, 42, 44, 45, 46},
       Bits({2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 46})},
      {"2.03 build 2",
       0x203,
       2,
       {1, 9, 11, 14, 18, 19, 20, 21, 22, 24, 28, 33, 38, 42, 44, 45, 46},
       Bits({2, 3, 4, 5, 6, 7, 8, 9, 14, 46})},
      {"3.09 build 5", 0x309, 5, {16, 27, 32, 37, 40, 45, 46}, Bits({4, 6, 7, 9, 46})},
      {"4.01 build 3", 0x401, 3, {16, 32, 37, 45, 46}, Bits({7, 9, 46})},
      {"4.02 build 0", 0x402, 0, {45, 46}, Bits({46})},
      {"4.04 build 4", 0x404, 4, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Numbers(c.release, c.build), c.steps);
    settings::DeleteProfileSection(upfix::kPrefix);
    upfix::Stamp(c.release, c.build);
    const CString generic = CString(upfix::kPrefix) + "Generic";
    settings::WriteProfileInt(generic, "UpdateLow", static_cast<int>(pending & 0xFFFF));
    settings::WriteProfileInt(generic, "UpdateLow2", static_cast<int>((pending >> 32) & 0xFFFF));
    EXPECT_EQ(halcrest::LoadUpdateFlags(upfix::kPrefix), pending);

    EXPECT_EQ(Run().end, RunResult::End::Completed);
    const uint64_t want = pending | c.marked;
    EXPECT_EQ(halcrest::LoadUpdateFlags(upfix::kPrefix), want);
    EXPECT_EQ(IntSetting("Generic", "UpdateLow"), static_cast<int>(want & 0xFFFF));
    EXPECT_EQ(IntSetting("Generic", "UpdateHigh"), static_cast<int>((want >> 16) & 0xFFFF));
    EXPECT_EQ(IntSetting("Generic", "UpdateLow2"), static_cast<int>((want >> 32) & 0xFFFF));
    EXPECT_EQ(IntSetting("Generic", "UpdateHigh2"), static_cast<int>((want >> 48) & 0xFFFF));
    EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 0);
    EXPECT_EQ(IntSetting("Generic", "DBVersion"), 0x404);
    EXPECT_EQ(IntSetting("Generic", "Build"), 4);
    EXPECT_TRUE(fs::is_empty(Dir()) || !fs::exists("TMP.DB"));
  }
}

// The settings file is rewritten twice by a run: at its start ("UpgradeRunning"
// 1 and the empty list) and at its end (the update values, "UpgradeRunning"
// 0 and the stamp at once), so that a kill never leaves a converted
// database marked old, nor one marked done that a backout still expects.
TEST_F(Upgrade, RunWritesTheSettingsAtItsStartAndOnceAtItsEnd) {
  upfix::Stamp(0x402, 0);
  // Each rewrite puts a new file in place of the old one. (Every event is
  // watched: inotify folds a repeated event into the one before it.)
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, Dir().c_str(), IN_ALL_EVENTS), 0);
  ASSERT_EQ(Run().end, RunResult::End::Completed);
  const std::string name = fs::path(SettingsPath().toStdString()).filename().string();
  int rewrites = 0;
  alignas(inotify_event) char buf[8192];
  for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if ((e->mask & IN_MOVED_TO) && e->len > 0 && name == e->name) ++rewrites;
      p += sizeof(inotify_event) + e->len;
    }
  close(watch);
  EXPECT_EQ(rewrites, 2);
  EXPECT_EQ(IntSetting("Generic", "DBVersion"), 0x404);
  EXPECT_EQ(IntSetting("Generic", "UpdateLow2"), 1 << (46 - 32));
}

// The count walks the same steps: each file of a step that would run,
// missing ones too (0 records, -1 for one that cannot be opened), the local
// guide file only when it is there.
TEST_F(Upgrade, CountTakesEveryFileOfTheStepsOnce) {
  upfix::Stamp(-1, -1);
  upfix::MakeOldDatabase(6);  // 6 guide lines, 3 local ones, 6 specials, 6 inventory lines
  {
    FILE* f = std::fopen("PCONT.DB", "wb");  // not a table file
    std::fputs("garbage", f);
    std::fclose(f);
  }
  halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(upfix::kPrefix);
  halcrest::CountUpgradeWork(run);
  EXPECT_EQ(run.totalTables, 22);  // the 22 files of the steps of -1
  EXPECT_EQ(run.totalRecords, 6 + 3 + 6 + 6 - 1);
  fs::remove("LGDEITM.DB");
  halcrest::CountUpgradeWork(run);
  EXPECT_EQ(run.totalTables, 21);
  EXPECT_EQ(run.totalRecords, 6 + 6 + 6 - 1);
}

// A whole run of a 2.00 database: the rebuilt files hold every record in the
// current layout, listed in the order of their commits (the empty one made
// again, not listed); the inventory lines are read in customer order and
// written with their texts normalised and the reserved bytes zero.
TEST_F(Upgrade, RunRebuildsTheInventoryGuideAndSpecialsFiles) {
  upfix::Stamp(0x200, 0);
  ASSERT_EQ(upfix::MakeFile("GDEITEM.DB", 33, upfix::kGuideKeys200,
                            {upfix::GuideImage(7, 2), upfix::GuideImage(7, 1), upfix::GuideImage(3, 5)}),
            0);
  ASSERT_EQ(upfix::MakeFile("LGDEITM.DB", 33, upfix::kGuideKeys200, {}), 0);
  ASSERT_EQ(upfix::MakeFile("SPECIAL.DB", 52, upfix::kSpecialKeys, {upfix::SpecialImage(1), upfix::SpecialImage(2)}),
            0);
  const std::string line42 = Image(60, {{0, std::string("12\0\0\0\0", 6)},
                                        {6, "ab"},
                                        {18, "cs"},
                                        {21, "0000042"},
                                        {28, I32(5)},
                                        {32, "RESERVED"},
                                        {40, F32(2.5f)},
                                        {44, F32(0.75f)},
                                        {48, I32(9)},
                                        {52, F32(-1.0f)},
                                        {56, I32(-1)}});
  ASSERT_EQ(upfix::MakeFile("INVITEM.DB", 60, upfix::kInventoryKeys,
                            {upfix::InventoryImage(30, 1), line42, upfix::InventoryImage(20, 3)}),
            0);
  const qclock::Time now = qclock::FromLocal(2024, 6, 15, 10, 0, 0);
  qclock::PinNow(now);

  const RunResult r = Run();
  qclock::SetNowForTests({});
  ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason;
  EXPECT_EQ(Setting("Upgrade", "FileList"), "SAVEDB\\GDEITEM.DB|SAVEDB\\SPECIAL.DB|SAVEDB\\INVITEM.DB|");

  // INVITEM.DB: customer "12" right-aligned, item "ab" upper-cased and
  // blank-padded, sequence 42, time -1, reserved bytes zero; customer order.
  const std::string want42 = Image(60, {{0, "    12"},
                                        {6, "AB          "},
                                        {18, "CS "},
                                        {21, "0000042"},
                                        {28, I32(5)},
                                        {40, F32(2.5f)},
                                        {44, F32(0.75f)},
                                        {48, I32(9)},
                                        {52, F32(-1.0f)},
                                        {56, I32(-1)}});
  const std::vector<std::string> inventory = Records("INVITEM.DB");
  ASSERT_EQ(inventory.size(), 3u);
  ExpectSame(inventory[0], want42);
  EXPECT_EQ(inventory[1].substr(0, 6), "    20");
  EXPECT_EQ(inventory[2].substr(0, 6), "    30");
  CInventoryItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CInventoryItem back;
  ASSERT_EQ(items.GetFirstRecord(back, 3), 0);
  EXPECT_EQ(back.Number21, 42);
  EXPECT_EQ(back.Date56, -1);
  ASSERT_EQ(items.Close(), 0);

  // GDEITEM.DB: every line, upper-cased, now also found by its line number
  // (the current file's second key, which the 2.00 file lacked).
  EXPECT_EQ(Records("GDEITEM.DB").size(), 3u);
  CGuideItemDB guides;
  ASSERT_EQ(guides.Open(), 0);
  CGuideItem g;
  ASSERT_EQ(guides.GetRecord(g, "G00007", 1, 1), 0);
  EXPECT_EQ(g.ItemNumber, "ITEM1");
  ASSERT_EQ(guides.Close(), 0);
  // LGDEITM.DB: empty, made again in the current layout.
  EXPECT_TRUE(Records("LGDEITM.DB").empty());
  EXPECT_FALSE(fs::exists("SAVEDB/LGDEITM.DB"));

  // SPECIAL.DB: the special that has ended is kept with the current one.
  CSpecialDB specials;
  ASSERT_EQ(specials.Open(), 0);
  CSpecial s;
  ASSERT_EQ(specials.GetFirstRecord(s, 0), kStatusKeyNotFound);  // ended, and there
  EXPECT_EQ(s.SpecialId, "SP0001");
  ASSERT_EQ(specials.GetNextRecord(s, 0, true), 0);
  EXPECT_EQ(s.SpecialId, "SP0002");
  ASSERT_EQ(specials.Close(), 0);
}

// A cancel stops the run: the tables committed before stay listed, the
// table in progress and the later steps are untouched, "UpgradeRunning"
// stays 1 and nothing else is written; a new run waits for the backout,
// after which the upgrade goes through.
TEST_F(Upgrade, CancelLeavesTheRunForTheBackout) {
  upfix::Stamp(0x200, 0);
  const upfix::OldDatabase db = upfix::MakeOldDatabase(20);
  halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(upfix::kPrefix);
  run.progress = [&] {
    if (run.statusLine == "Working on Specials database") run.cancelRequest = true;
  };
  ASSERT_EQ(halcrest::RunUpgrade(run).end, RunResult::End::Cancelled);
  EXPECT_EQ(Setting("Upgrade", "FileList"), "SAVEDB\\GDEITEM.DB|SAVEDB\\LGDEITM.DB|");
  EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 1);
  EXPECT_EQ(IntSetting("Generic", "DBVersion"), 0x200);
  EXPECT_EQ(IntSetting("Generic", "UpdateLow", -1), -1);
  EXPECT_EQ(Records("SPECIAL.DB"), db.specials);
  EXPECT_EQ(Records("INVITEM.DB"), db.inventory);

  halcrest::UpgradeRun again = halcrest::LoadUpgradeRun(upfix::kPrefix);
  EXPECT_EQ(halcrest::RunUpgrade(again).end, RunResult::End::NotStarted);
  EXPECT_EQ(Setting("Upgrade", "FileList"), "SAVEDB\\GDEITEM.DB|SAVEDB\\LGDEITM.DB|");

  EXPECT_TRUE(halcrest::BackoutUpgrade(upfix::kPrefix).Complete());
  EXPECT_EQ(upfix::Tables(), upfix::Tables(db));
  EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 0);
  EXPECT_EQ(Setting("Upgrade", "FileList"), "");
  EXPECT_EQ(Run().end, RunResult::End::Completed);
}

// A step whose layout this version cannot read stops the run when its file
// is there, naming it, and the run's commits are backed out; without the
// file the step has nothing to do.
TEST_F(Upgrade, FileOfAnUnreadableLayoutStopsTheRun) {
  upfix::Stamp(0x200, 0);
  const upfix::OldDatabase db = upfix::MakeOldDatabase(5);
  ASSERT_EQ(upfix::MakeFile("WHSMRKUP.DB", 100, {tbl::Key{{tbl::Segment{1, 4, 0}}}}, {Image(100, {{0, "w1"}})}), 0);
  msgbox::Script answers;
  const RunResult r = Run();
  ASSERT_EQ(r.end, RunResult::End::Failed);
  EXPECT_EQ(r.failure.fileName, "WHSMRKUP.DB");
  EXPECT_TRUE(r.backedOut);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_NE(answers.Shown()[0].text.Find("WHSMRKUP.DB"), -1) << answers.Shown()[0].text.c_str();
  EXPECT_EQ(upfix::Tables(), upfix::Tables(db));
  EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 0);
  EXPECT_EQ(IntSetting("Generic", "DBVersion"), 0x200);

  fs::remove("WHSMRKUP.DB");
  EXPECT_EQ(Run().end, RunResult::End::Completed);
}

// The backout puts back only the listed copies that exist in SAVEDB: a
// listed file without a copy keeps its live file; an entry that is not
// "SAVEDB\" and a bare name is passed over and its files left alone.
TEST_F(Upgrade, BackoutRestoresOnlyListedCopiesThatExist) {
  const std::vector<tbl::Key> keys = upfix::CTerms0199DB::Def().keys;
  const std::vector<std::string> old = {upfix::TermsImage0199("A1", "old", 1)};
  const std::vector<std::string> converted = {upfix::TermsImage0199("A1", "new", 2)};
  fs::create_directories("SAVEDB/SUB");
  ASSERT_EQ(upfix::MakeFile("SAVEDB\\A.DB", 24, keys, old), 0);
  ASSERT_EQ(upfix::MakeFile("A.DB", 24, keys, converted), 0);
  ASSERT_EQ(upfix::MakeFile("B.DB", 24, keys, converted), 0);  // listed, never saved
  ASSERT_EQ(upfix::MakeFile("SAVEDB/SUB/C.DB", 24, keys, old), 0);
  ASSERT_EQ(upfix::MakeFile("C.DB", 24, keys, converted), 0);
  const CString section = CString(upfix::kPrefix) + "Upgrade";
  settings::WriteProfileString(section, "FileList",
                               "SAVEDB\\A.DB|SAVEDB\\B.DB|SAVEDB\\SUB\\C.DB|OTHER\\C.DB|SAVEDB\\..|");
  settings::WriteProfileInt(section, "UpgradeRunning", 1);

  msgbox::Script answers;
  EXPECT_TRUE(halcrest::BackoutUpgrade(upfix::kPrefix).Complete());
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_EQ(Records("A.DB"), old);
  EXPECT_FALSE(fs::exists("SAVEDB/A.DB"));
  EXPECT_EQ(Records("B.DB"), converted);
  EXPECT_EQ(Records("C.DB"), converted);
  EXPECT_EQ(Records("SAVEDB/SUB/C.DB"), old);
  EXPECT_EQ(Setting("Upgrade", "FileList"), "");
  EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 0);
}

// A copy that cannot be put back (its file is in use) is reported and
// stays listed with "UpgradeRunning" 1; the others are restored; a second
// backout, once the file is free, completes.
TEST_F(Upgrade, BackoutKeepsWhatItCouldNotRestore) {
  const std::vector<tbl::Key> keys = upfix::CTerms0199DB::Def().keys;
  const std::vector<std::string> old = {upfix::TermsImage0199("A1", "old", 1)};
  const std::vector<std::string> converted = {upfix::TermsImage0199("A1", "new", 2)};
  fs::create_directory("SAVEDB");
  for (const char* name : {"A.DB", "B.DB"}) {
    ASSERT_EQ(upfix::MakeFile((std::string("SAVEDB\\") + name).c_str(), 24, keys, old), 0);
    ASSERT_EQ(upfix::MakeFile(name, 24, keys, converted), 0);
  }
  const CString section = CString(upfix::kPrefix) + "Upgrade";
  settings::WriteProfileString(section, "FileList", "SAVEDB\\A.DB|SAVEDB\\B.DB|");
  settings::WriteProfileInt(section, "UpgradeRunning", 1);

  halcrest::CNamedTable inUse("A.DB");
  ASSERT_EQ(inUse.Open(), 0);
  {
    msgbox::Script answers;
    const halcrest::BackoutResult r = halcrest::BackoutUpgrade(upfix::kPrefix);
    EXPECT_EQ(r.notRestored, std::vector<CString>{"A.DB"});
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Unable to restore file A.DB.");
  }
  EXPECT_EQ(Records("B.DB"), old);
  EXPECT_EQ(Setting("Upgrade", "FileList"), "SAVEDB\\A.DB|");
  EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 1);
  ASSERT_EQ(inUse.Close(), 0);
  EXPECT_EQ(Records("A.DB"), converted);

  EXPECT_TRUE(halcrest::BackoutUpgrade(upfix::kPrefix).Complete());
  EXPECT_EQ(Records("A.DB"), old);
  EXPECT_EQ(IntSetting("Upgrade", "UpgradeRunning"), 0);
}

// Every step names its file and layout; the steps of one file are together
// (one chain), and a built conversion reads the file its step names.
TEST_F(Upgrade, StepTableIsWhole) {
  const auto& steps = halcrest::UpgradeSteps();
  ASSERT_EQ(steps.size(), 46u);
  std::vector<CString> seen;
  for (size_t i = 0; i < steps.size(); ++i) {
    const halcrest::UpgradeStep& s = steps[i];
    SCOPED_TRACE(s.number);
    EXPECT_EQ(s.number, static_cast<int>(i) + 1);
    if (!s.rules.fileName) continue;
    EXPECT_NE(s.layout, nullptr);
    const CString file = s.rules.fileName;
    const bool sameAsBefore = i > 0 && steps[i - 1].rules.fileName && file == steps[i - 1].rules.fileName;
    if (!sameAsBefore) {
      EXPECT_EQ(std::find(seen.begin(), seen.end(), file), seen.end()) << "a second chain of " << file.c_str();
      seen.push_back(file);
    }
    if (s.make && s.rules.ownStatusLine) {
      EXPECT_EQ(CString(s.make()->OldTable().GetFileName()).CompareNoCase(file), 0);
    }
  }
}

}  // namespace
