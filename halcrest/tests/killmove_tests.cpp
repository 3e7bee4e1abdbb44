// The upgrade program killed while it moves a database and while it ends a
// run: a child process starts the program's start-up and dialog (without a
// window) on a release without profiles whose tables lie beside the
// programs, and is killed at a random point of the move, of the run or of
// its end. After each kill the profile's "DatabaseDir" names a folder that
// holds every table whole: the old ones (with the backout offered when a
// run was under way) or the new ones with the profile stamped current. A
// second start then always brings the upgrade to its end.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "halcrestapp.h"
#include "halcrestdlgmodel.h"
#include "halcrestfixture.h"
#include "tamsel.h"

namespace {

namespace fs = std::filesystem;
using halcrest::CHalcrestDlgModel;
using halfix::C;

// What the child is doing, for the parent to time its kill.
struct Progress {
  std::atomic<int> phase{0};
  std::atomic<int> filesCopied{0};
  std::atomic<int> records{0};
};
enum Phase { kStarting, kMoving, kRunning, kDone };

constexpr int kRecords = 1000;  // per table (the local guide file half as many)

// The program as its start-up runs it, with the dialog's buttons pressed as
// a user would: Backout when a run did not complete, then Start.
void ChildWork(Progress* p, const fs::path& program, const fs::path& docs) {
  HalcrestPorts ports = HalcrestPorts::Default();
  ports.programFolder = [program] { return C(program); };
  ports.documentsFolder = [docs] { return C(docs); };
  ports.programExists = [](const CString&) { return true; };
  ports.runDialog = [p](const HalcrestFolders& f) {
    halcrest::DialogPorts dp;
    dp.info.showInfo = [p](const CString&) { p->phase = kMoving; };
    dp.info.setInfo = [p](const CString&) { ++p->filesCopied; };
    CHalcrestDlgModel* model = nullptr;
    dp.idle = [p, &model] { p->records = model->Run().recordsConverted; };
    CHalcrestDlgModel m(f.newFolder, f.oldFolder, f.programFolder, f.profilePrefix, dp);
    model = &m;
    m.OnInitDialog();
    p->phase = kRunning;
    if (m.GetState() == CHalcrestDlgModel::State::Unfinished) m.OnBackoutUpgrade();
    m.OnOK();
    p->records = m.Run().recordsConverted;
    return m.Result();
  };
  CHalcrestApp(ports).InitInstance();
  p->phase = kDone;
}

class KilledMove : public halfix::HalcrestTest {};

TEST_F(KilledMove, DatabaseDirNamesAWholeDatabaseWhereverTheKillLands) {
  const fs::path home = Dir();
  const fs::path program = Prog();
  const fs::path docs = Docs();
  const fs::path profile0 = Profile0();

  // What an uninterrupted upgrade makes of the database.
  fs::create_directory(home / "ref");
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
  fs::current_path(home);

  // A release without profiles, its tables and work folders beside the
  // programs, its settings naming that folder. The folder is made once and
  // copied for each round.
  const fs::path made = home / "made";
  fs::create_directory(made);
  fs::current_path(made);
  upfix::MakeOldDatabase(kRecords);
  halfix::WriteText(made / "CONFS" / "CONF.001", "conf");
  halfix::WriteText(made / "DBTEXT" / "ORDERS.DAT", "orders");
  RecMgrStop();
  fs::current_path(home);
  auto fresh = [&] {
    RecMgrStop();
    fs::remove_all(program);
    fs::remove_all(docs);
    fs::copy(made, program, fs::copy_options::recursive);
    for (const char* s : {"Profiles", "Directories", "Generic"}) settings::DeleteProfileSection(s);
    settings::WriteProfileString("Directories", "DatabaseDir", C(program));
    settings::WriteProfileInt("Generic", "DBVersion", 0x200);
    settings::WriteProfileInt("Generic", "Build", 0);
  };

  // The folder DatabaseDir names holds every table whole, old or new as the
  // profile says, and the work folders.
  auto check = [&](bool mustBeCurrent) {
    RecMgrStop();
    fs::path folder = program;  // until the migration, the release's own setting
    if (settings::GetProfileInt("Profiles", "Created", 0) != 0) {
      const CString dir = upfix::Setting("Directories", "DatabaseDir");
      EXPECT_TRUE(dir == C(program) || dir == C(profile0)) << dir;
      folder = dir.str();
    }
    fs::current_path(folder);
    const bool current =
        upfix::IntSetting("Generic", "DBVersion") == 0x404 && upfix::IntSetting("Generic", "Build") == 4;
    const bool unfinished = halcrest::UpgradeUnfinished(upfix::kPrefix);
    if (mustBeCurrent) {
      EXPECT_TRUE(current);
    }
    if (current) {
      EXPECT_FALSE(unfinished);
      EXPECT_EQ(upfix::Tables(), newTables);
    } else if (unfinished) {
      // The backout is offered: each table old, new, or (between the two
      // moves of its commit) saved whole.
      for (size_t i = 0; i < upfix::kOldFiles.size(); ++i) {
        int status = 0;
        const std::vector<std::string> now = upfix::Records(upfix::kOldFiles[i], &status);
        if (status == kStatusFileNotFound) {
          EXPECT_EQ(upfix::Records(halcrest::SavedName(upfix::kOldFiles[i])), oldTables[i]) << upfix::kOldFiles[i];
        } else {
          EXPECT_TRUE(now == oldTables[i] || now == newTables[i]) << upfix::kOldFiles[i];
        }
      }
    } else {
      EXPECT_EQ(upfix::Tables(), oldTables);
    }
    EXPECT_EQ(halfix::ReadText(folder / "CONFS" / "CONF.001"), "conf");
    EXPECT_EQ(halfix::ReadText(folder / "DBTEXT" / "ORDERS.DAT"), "orders");
    RecMgrStop();
    fs::current_path(home);
  };

  auto* shared = static_cast<Progress*>(
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  auto startChild = [&] {
    new (shared) Progress();
    const pid_t child = fork();
    if (child == 0) {
      ChildWork(shared, program, docs);
      _exit(0);
    }
    return child;
  };

  std::mt19937 random(64);
  const int total =
      static_cast<int>(db.guides.size() + db.localGuides.size() + db.specials.size() + db.inventory.size());
  int kills = 0, moveKills = 0, runKills = 0, endKills = 0;
  for (int round = 0; round < 200 && (kills < 24 || moveKills < 6 || runKills < 4 || endKills < 6); ++round) {
    fresh();
    // A third of the kills aim at the move (after some of its files), a
    // third at the run (after some records), a third at its end (after
    // the last record: the last commit, the run's end, the stamp).
    const int aim = std::uniform_int_distribution<int>(0, 2)(random);
    const int files = std::uniform_int_distribution<int>(0, static_cast<int>(upfix::kOldFiles.size()))(random);
    const int records = aim == 1 ? std::uniform_int_distribution<int>(0, total - 1)(random) : total;
    const pid_t child = startChild();
    ASSERT_GT(child, 0);
    int status = 0;
    bool ended = false;
    for (;;) {
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        break;
      }
      const int phase = shared->phase.load();
      if (aim == 0 && (phase > kMoving || (phase == kMoving && shared->filesCopied >= files))) break;
      if (aim != 0 && phase >= kRunning && shared->records >= records) break;
      usleep(50);
    }
    if (!ended) {
      usleep(std::uniform_int_distribution<int>(0, aim == 2 ? 6000 : 2500)(random));
      const int phaseAtKill = shared->phase.load();
      const int recordsAtKill = shared->records.load();
      kill(child, SIGKILL);
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (WIFSIGNALED(status)) {
        ++kills;
        if (phaseAtKill == kMoving)
          ++moveKills;
        else if (recordsAtKill < total)
          ++runKills;
        else if (phaseAtKill < kDone)
          ++endKills;
      }
    }
    if (!WIFSIGNALED(status)) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    {
      SCOPED_TRACE(testing::Message() << "round " << round << " after the kill");
      check(false);
    }
    // The next start (Backout when offered, then Start) upgrades it.
    const pid_t again = startChild();
    ASSERT_GT(again, 0);
    ASSERT_EQ(waitpid(again, &status, 0), again);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
      SCOPED_TRACE(testing::Message() << "round " << round << " after the next start");
      check(true);
    }
    if (HasFailure()) break;
  }
  munmap(shared, sizeof(Progress));
  EXPECT_GE(kills, 20);
  EXPECT_GE(moveKills, 5);
  EXPECT_GE(endKills, 5);
  std::printf("%d kills: %d in the move, %d in the run, %d at its end\n", kills, moveKills, runKills, endKills);
}

}  // namespace
