// Test support of the tests that start the programs: a wait without an
// event loop of this process, the process that holds a window class, the
// real order program's hand-over to the upgrade program, and the upgrade
// program in-process with Start pressed.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <string>

#include "halcrestdlg.h"
#include "halcrestprogram.h"
#include "childprocess.h"
#include "ipcwindow.h"
#include "launch.h"
#include "runtimedir.h"

namespace progwatch {

// Waits without an event loop of this process (the programs in-process make
// their own application).
template <class F>
bool WaitUntil(F cond, int ms) {
  for (int waited = 0; !cond(); waited += 10) {
    if (waited > ms) return false;
    usleep(10000);
  }
  return true;
}

// The process that holds a window class: the holder of its lock file.
inline pid_t HolderOf(const char* className) {
  const QString lock = qipc::RuntimeFolder() + QLatin1Char('/') + QLatin1String(className) + QStringLiteral(".lock");
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t p = static_cast<pid_t>(pid.toInt(&number));
    if (!number || p == getpid()) continue;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
      if (QFile::symLinkTarget(fds.filePath(fd)) == lock) return p;
  }
  return 0;
}

// Runs the real order program on a database older than the suite: it
// starts the user's upgrade program and ends. Answers the upgrade program's
// process once its window is there (0, the test failed, otherwise).
inline pid_t OrderProgramHandsOver() {
  const QString bin = qipc::ProgramFolder();
  if (!QFile::exists(bin + "/order") || !QFile::exists(bin + "/halcrest")) {
    ADD_FAILURE() << "order and halcrest are not in " << bin.toStdString();
    return 0;
  }
  QProcess order;
  order.setProcessChannelMode(QProcess::ForwardedChannels);
  order.start(bin + "/order", {});
  if (!order.waitForFinished(30000)) {
    ADD_FAILURE() << "the order program did not end";
    return 0;
  }
  EXPECT_EQ(order.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(order.exitCode(), 0);
  if (!WaitUntil([] { return !qipc::FindWindow(kHalcrestAppClass).IsNull(); }, 30000)) {
    ADD_FAILURE() << "no upgrade program came up";
    return 0;
  }
  const pid_t upgrade = HolderOf(kHalcrestAppClass);
  EXPECT_GT(upgrade, 0);
  return upgrade;
}

// Ends a program started beside the test; whether its window went.
inline bool EndProgram(pid_t program, const char* className) {
  kill(program, SIGTERM);
  return WaitUntil([className] { return qipc::FindWindow(className).IsNull(); }, 10000);
}

// The upgrade program in-process, Start pressed when its dialog shows;
// answers its exit code, `shown` whether the dialog came up.
inline int RunUpgradeProgramWithStart(bool& shown) {
  HalcrestProgramHooks hooks;
  hooks.dialogShown = [&shown](CHalcrestDlg& dlg) {
    shown = true;
    dlg.findChild<QPushButton*>(QStringLiteral("id1"))->click();
  };
  std::string name = "halcrest";
  char* argv[] = {name.data(), nullptr};
  return RunHalcrestProgram(1, argv, &hooks);
}

// The main of a test program that starts the programs: their runtime
// folder, Documents and configuration are the test's own, under `root`,
// also for the programs it starts.
inline int RunTestsInUserFoldersOf(const QString& root, int argc, char** argv) {
  testsupport::IsolateUserFolders(root);
  QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace progwatch
