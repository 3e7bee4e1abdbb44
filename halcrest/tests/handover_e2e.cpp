// The order program's hand-over to the upgrade program, end to end, over a
// profile stamped 4.04 build 3: the real order program ends at its start
// and the user's upgrade program comes up; the upgrade program run
// in-process with Start pressed stamps the profile, and the order program
// then shows its frame. And one upgrade program per user: a second start
// brings the first forward and ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>

#include "childprocess.h"
#include "halcrestdlg.h"
#include "halcrestprogram.h"
#include "ipcwindow.h"
#include "launch.h"
#include "mainframe.h"
#include "orderprogram.h"
#include "programwatch.h"
#include "recmgr.h"
#include "runtimedir.h"
#include "scratchtest.h"
#include "settings.h"
#include "valuehelpers.h"

namespace {

constexpr const char* kSection = "Profiles\\ID1\\";

QTemporaryDir& Scratch() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quintar-handover-XXXXXX"));
  return dir;
}

using progwatch::HolderOf;
using progwatch::WaitUntil;

class Handover : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    const QString db = QString::fromStdString((Dir() / "db").string());
    ASSERT_TRUE(QDir().mkpath(db));
    settings::WriteProfileInt("Profiles", "Created", 1);
    settings::WriteProfileInt("Profiles\\ID1", "Enabled", 1);
    settings::WriteProfileString("Profiles", "ActiveProfile", kSection);
    settings::WriteProfileString(CString(kSection) + "Directories", "DatabaseDir", CString::FromQString(db));
    settings::WriteProfileInt(CString(kSection) + "Generic", "DBVersion", 0x404);
    settings::WriteProfileInt(CString(kSection) + "Generic", "Build", 3);
    settings::WriteProfileInt("Setup", "Installed", 1);
  }
  void TearDown() override {
    // An upgrade program the order program started and a failed test left
    // behind goes with the test.
    if (const pid_t left = HolderOf(kHalcrestAppClass)) kill(left, SIGKILL);
    RecMgrStop();
    ScratchTest::TearDown();
  }
  static int Version() { return settings::GetProfileInt(CString(kSection) + "Generic", "DBVersion", -1); }
  static int Build() { return settings::GetProfileInt(CString(kSection) + "Generic", "Build", -1); }

  static int RunUpgradeProgram(const HalcrestProgramHooks& hooks) {
    std::string name = "halcrest";
    char* argv[] = {name.data(), nullptr};
    return RunHalcrestProgram(1, argv, &hooks);
  }
};

// The real order program on an old database starts the user's upgrade
// program and ends; the upgrade program waits for the user.
TEST_F(Handover, OrderProgramEndsAndTheUpgradeProgramComesUp) {
  const pid_t upgrade = progwatch::OrderProgramHandsOver();
  ASSERT_GT(upgrade, 0);
  // Its dialog has set up: the folder of the files it replaces is there.
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::is_directory(Dir() / "db" / "SAVEDB"); }, 30000));
  EXPECT_TRUE(progwatch::EndProgram(upgrade, kHalcrestAppClass));
  EXPECT_EQ(Version(), 0x404);
  EXPECT_EQ(Build(), 3);  // nothing was run
}

// The upgrade program with Start pressed makes the database current; the
// order program then starts and shows its frame.
TEST_F(Handover, UpgradeStampsTheProfileAndTheOrderProgramThenShowsItsFrame) {
  bool started = false;
  EXPECT_EQ(progwatch::RunUpgradeProgramWithStart(started), 0);
  EXPECT_TRUE(started);
  EXPECT_EQ(Version(), GetProgramVersion());
  EXPECT_EQ(Build(), GetProgramBuild());

  bool shown = false;
  std::string name = "order";
  char* argv[] = {name.data(), nullptr};
  OrderProgramHooks orderHooks;
  orderHooks.frameShown = [&](CMainFrame& frame) {
    shown = frame.isVisible();
    return false;
  };
  EXPECT_EQ(RunOrderProgram(1, argv, &orderHooks), 0);
  EXPECT_TRUE(shown);
}

// A second start of the upgrade program brings the first forward and ends.
TEST_F(Handover, SecondStartBringsTheFirstForwardAndEnds) {
  const QString program = qipc::ProgramFolder() + "/halcrest";
  HalcrestProgramHooks hooks;
  bool forward = false;
  int exitCode = -1;
  hooks.broughtForward = [&] { forward = true; };
  hooks.dialogShown = [&](CHalcrestDlg& dlg) {
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, {});
    EXPECT_TRUE(second.waitForStarted(5000));
    EXPECT_TRUE(testsupport::SpinUntil([&] { return second.state() == QProcess::NotRunning && forward; }, 20000));
    exitCode = second.exitCode();
    dlg.done(2);
  };
  EXPECT_EQ(RunUpgradeProgram(hooks), 0);
  EXPECT_TRUE(forward);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Build(), 3);
}

}  // namespace

int main(int argc, char** argv) { return progwatch::RunTestsInUserFoldersOf(Scratch().path(), argc, argv); }
