// The backup and restore on a disk that fails, and a restore killed at any
// moment. Reads, writes or syncs of the SQLite files fail after 0, 1, 2,
// ... calls until the operation gets through without meeting a fault;
// restores are killed again and again part way. Whatever happens, every
// table opens, passes the record manager's check and holds either what it
// held or what the backup held, a failure is reported, and a backup that
// failed leaves the tables as they were.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "backuptest.h"
#include "faultvfs.h"
#include "scratchtest.h"

namespace {

using namespace backuptest;
namespace fs = std::filesystem;

class BackupFaults : public testsupport::ScratchTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void SetUp() override {
    ScratchTest::SetUp();
    fs::create_directory(Dir() / "bk");
  }
  void TearDown() override {
    faultvfs::Clear();
    RecMgrStop();
    ScratchTest::TearDown();
  }
  QString Folder() const { return QString::fromStdString((Dir() / "bk").string()); }

  const std::vector<CString> m_tables = {"CUSTNOTE.DB", "CUST.DB", "ITEM.DB", "MNPRICE.DB"};
  void FillAll(unsigned seed, int count) {
    for (size_t i = 0; i < m_tables.size(); ++i)
      FillTable(m_tables[i], count + static_cast<int>(i), seed + static_cast<unsigned>(i));
  }
  // Keeps the tables' files as they are now (nothing open), to put them
  // back quickly before each run.
  void KeepTables() {
    RecMgrStop();
    fs::create_directory(Dir() / "kept");
    for (const CString& t : m_tables)
      fs::copy_file(Dir() / t.str(), Dir() / "kept" / t.str(), fs::copy_options::overwrite_existing);
  }
  void PutBackTables() {
    RecMgrStop();
    for (const CString& t : m_tables) {
      for (const char* companion : {"-wal", "-shm"}) fs::remove(Dir() / (t.str() + companion));
      fs::copy_file(Dir() / "kept" / t.str(), Dir() / t.str(), fs::copy_options::overwrite_existing);
    }
  }
  // Each table sound and holding either of its two contents; how many hold
  // the second.
  int ExpectEachOldOrNew(const Contents& old, const Contents& restored) {
    int fresh = 0;
    for (const CString& t : m_tables) {
      EXPECT_EQ(RecMgrCheckFile(t), 0) << t.c_str();
      const std::vector<std::string> now = Records(t);
      const bool isOld = now == old.at(t.str()), isNew = now == restored.at(t.str());
      EXPECT_TRUE(isOld || isNew) << t.c_str() << " holds " << now.size() << " records";
      fresh += isNew && !isOld;
    }
    return fresh;
  }
};

TEST_F(BackupFaults, FailingDiskLeavesEveryTableWhole) {
  FillAll(1, 40);
  const Contents backedUp = ContentsOf(m_tables);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillAll(50, 15);
  const Contents current = ContentsOf(m_tables);
  KeepTables();
  fs::create_directory(Dir() / "second");
  for (bool backup : {false, true}) {
    for (faultvfs::Kind kind : {faultvfs::kRead, faultvfs::kWrite, faultvfs::kSync}) {
      for (long n = 0;; ++n) {
        SCOPED_TRACE(std::string(backup ? "backup, " : "restore, ") + faultvfs::KindName(kind) + " fails after " +
                     std::to_string(n));
        // The restore starts again from the current tables each time.
        faultvfs::Clear();
        PutBackTables();
        msgbox::Script answers;
        faultvfs::FailAfter(kind, n);
        const int result = RunModel(backup, backup ? QString::fromStdString((Dir() / "second").string()) : Folder());
        const bool met = faultvfs::Failures(kind) > 0;
        faultvfs::Clear();
        RecMgrStop();
        if (backup) {
          // The tables are only read.
          EXPECT_EQ(ContentsOf(m_tables), current);
        } else {
          const int restored = ExpectEachOldOrNew(current, backedUp);
          if (result == msgbox::IdOk) {
            EXPECT_EQ(restored, static_cast<int>(m_tables.size()));
          }
        }
        if (result != msgbox::IdOk) {
          ASSERT_FALSE(answers.Shown().empty());
          EXPECT_EQ(answers.Shown().back().text, "Error while backing up.\nBackup not completed.");
        }
        if (HasFailure()) return;
        if (!met) {
          EXPECT_EQ(result, msgbox::IdOk);
          std::printf("%s, %s: %ld runs\n", backup ? "backup" : "restore", faultvfs::KindName(kind), n + 1);
          break;
        }
        ASSERT_LT(n, 5000) << "the operation never got through";
      }
    }
  }
}

// A restore killed again and again at random moments (each run goes on
// from what the one before left): after each kill every table opens and
// is the old one or the restored one; a last run then restores them all.
TEST_F(BackupFaults, KilledRestoreLeavesEachTableOldOrRestored) {
  FillAll(1, 2500);
  const Contents backedUp = ContentsOf(m_tables);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillAll(70, 1200);
  const Contents old = ContentsOf(m_tables);
  RecMgrStop();

  // How long a whole restore takes here, so that kills fall inside it.
  const auto t0 = std::chrono::steady_clock::now();
  {
    msgbox::Script quiet;
    ASSERT_EQ(RunModel(false, Folder()), msgbox::IdOk);
  }
  const long wholeUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  FillAll(70, 1200);
  RecMgrStop();

  std::mt19937 random(7);
  int kills = 0, someRestored = 0;
  int rounds = 0;
  for (int round = 0; kills < 20 && round < 80; ++round, ++rounds) {
    SCOPED_TRACE("round " + std::to_string(round));
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(started[0]);
      msgbox::Script quiet;
      if (write(started[1], "s", 1) != 1) _exit(3);
      _exit(RunModel(false, Folder()) == msgbox::IdOk ? 0 : 2);
    }
    close(started[1]);
    char c = 0;
    ASSERT_EQ(read(started[0], &c, 1), 1);
    close(started[0]);
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned long>(wholeUs * 4 / 5 + 1)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      ++kills;
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    someRestored += ExpectEachOldOrNew(old, backedUp) > 0;
    if (HasFailure()) return;
    // Every other round starts from the old tables again.
    if (round % 2 == 1) FillAll(70, 1200);
    RecMgrStop();
  }
  EXPECT_GE(kills, 20);
  msgbox::Script quiet;
  ASSERT_EQ(RunModel(false, Folder()), msgbox::IdOk);
  EXPECT_EQ(ContentsOf(m_tables), backedUp);
  std::printf("%d of %d restores killed; %d left some tables restored\n", kills, rounds, someRestored);
}

}  // namespace
