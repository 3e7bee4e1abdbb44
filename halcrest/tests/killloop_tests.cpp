// An upgrade killed anywhere: a child process upgrades a database of several
// tables, or backs out the run before it, and is killed at random points,
// over and over. After every kill each table stands whole, old or new (or,
// between the two moves of a commit, saved whole in SAVEDB); once a backout
// has run through the tables hold the old records, and once an upgrade has
// run through, the new ones with the profile marked current.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "scratchtest.h"
#include "upgrade.h"
#include "upgradefixture.h"

namespace {

namespace fs = std::filesystem;

// What the child is doing, for the parent to time its kill.
struct Progress {
  std::atomic<int> phase{0};    // kStarting, kUpgrading, kBackingOut, kDone
  std::atomic<int> records{0};  // records converted so far
};
enum Phase { kStarting, kUpgrading, kBackingOut, kDone };

constexpr int kRecords = 1200;  // per table (the local guide file half as many)

void ChildWork(Progress* p) {
  if (halcrest::UpgradeUnfinished(upfix::kPrefix)) {
    p->phase = kBackingOut;
    halcrest::BackoutUpgrade(upfix::kPrefix);
  } else {
    p->phase = kUpgrading;
    halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(upfix::kPrefix);
    halcrest::CountUpgradeWork(run);
    run.insertBatchMs = 0;  // more transactions, more places to be killed in
    run.progress = [&] { p->records = run.recordsConverted; };
    halcrest::RunUpgrade(run);
  }
  p->phase = kDone;
}

class KilledUpgrade : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

TEST_F(KilledUpgrade, TablesStandOldOrNewWhereverTheKillLands) {
  const fs::path home = fs::current_path();
  fs::create_directory(home / "ref");
  fs::create_directory(home / "run");

  // What an uninterrupted upgrade makes of the database.
  fs::current_path(home / "ref");
  upfix::Stamp(0x200, 0);
  const upfix::OldDatabase db = upfix::MakeOldDatabase(kRecords);
  const std::vector<std::vector<std::string>> oldTables = upfix::Tables(db);
  {
    halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(upfix::kPrefix);
    ASSERT_EQ(halcrest::RunUpgrade(run).end, halcrest::RunResult::End::Completed);
  }
  RecMgrStop();
  const std::vector<std::vector<std::string>> newTables = upfix::Tables();
  ASSERT_NE(newTables, oldTables);

  fs::current_path(home / "run");
  auto fresh = [&] {
    RecMgrStop();
    for (const auto& e : fs::directory_iterator(fs::current_path())) fs::remove_all(e.path());
    settings::DeleteProfileSection(upfix::kPrefix);
    upfix::Stamp(0x200, 0);
    upfix::MakeOldDatabase(kRecords);
    RecMgrStop();
  };
  fresh();

  // After a kill: each table whole, old or new, or (between the two moves
  // of its commit) missing with its old records saved.
  auto checkEachTableWhole = [&] {
    for (size_t i = 0; i < upfix::kOldFiles.size(); ++i) {
      SCOPED_TRACE(upfix::kOldFiles[i]);
      int status = 0;
      const std::vector<std::string> now = upfix::Records(upfix::kOldFiles[i], &status);
      if (status == kStatusFileNotFound) {
        EXPECT_EQ(upfix::Records(halcrest::SavedName(upfix::kOldFiles[i])), oldTables[i]);
      } else {
        EXPECT_TRUE(now == oldTables[i] || now == newTables[i]) << now.size() << " records";
      }
    }
  };

  auto* shared = static_cast<Progress*>(
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  std::mt19937 random(63);
  const int total =
      static_cast<int>(db.guides.size() + db.localGuides.size() + db.specials.size() + db.inventory.size());
  int kills = 0, backoutKills = 0, backouts = 0, upgrades = 0;
  for (int round = 0; round < 400 && (kills < 24 || backoutKills < 6 || upgrades < 2); ++round) {
    RecMgrStop();
    const bool unfinished = halcrest::UpgradeUnfinished(upfix::kPrefix);
    const bool current = upfix::IntSetting("Generic", "DBVersion") == 0x404;
    if (!unfinished) {
      // A run that went through, or one backed out (or never begun).
      EXPECT_EQ(upfix::Tables(), current ? newTables : oldTables) << "round " << round;
      if (HasFailure()) break;
      if (current) {
        ++upgrades;
        fresh();
      }
    } else {
      checkEachTableWhole();
      if (HasFailure()) break;
    }

    new (shared) Progress();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ChildWork(shared);
      _exit(0);
    }
    // One round in five runs to its end; the others are killed: a backout a
    // random moment after it begins, an upgrade a random moment after a
    // random number of its records.
    const bool letItRun = std::uniform_int_distribution<int>(0, 4)(random) == 0;
    const int target = std::uniform_int_distribution<int>(0, total)(random);
    int status = 0;
    bool ended = false;
    while (!letItRun) {
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        break;
      }
      const int phase = shared->phase.load();
      if (phase == kBackingOut || phase == kDone || (phase == kUpgrading && shared->records.load() >= target)) break;
      usleep(100);
    }
    int phaseAtKill = kDone;
    if (!ended && !letItRun) {
      usleep(std::uniform_int_distribution<int>(0, shared->phase == kBackingOut ? 20000 : 3000)(random));
      phaseAtKill = shared->phase.load();
      kill(child, SIGKILL);
    }
    if (!ended) {
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    if (WIFSIGNALED(status)) {
      ++kills;
      if (phaseAtKill == kBackingOut) ++backoutKills;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      if (unfinished) ++backouts;
    }
  }
  munmap(shared, sizeof(Progress));
  EXPECT_GE(kills, 20);
  EXPECT_GE(backoutKills, 5);
  EXPECT_GE(upgrades, 2);
  std::printf("%d kills (%d in a backout), %d backouts and %d upgrades run through\n", kills, backoutKills, backouts,
              upgrades);
  fs::current_path(home);
}

}  // namespace
