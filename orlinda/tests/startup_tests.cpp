// The price book's start-up with the libraries faked, as a table of what
// each situation does in which order; a second start against a running
// price book; and the main window's answers.
#include "orlindaapp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <string>
#include <vector>

#include "childprocess.h"
#include "ipcmessages.h"
#include "mainwindow.h"
#include "msgbox.h"
#include "scratchruntime.h"
#include "scratchtest.h"
#include "settings.h"
#include "windowhandle.h"

using namespace pricebook;

namespace {

// The helper programs are found beside the test, and messages travel, only
// with an application object.
void EnsureCoreApp() {
  static int argc = 1;
  static char name[] = "orlinda_core_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

class OrlindaStartup : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    EnsureCoreApp();
    ScratchTest::SetUp();
    m_runtime = std::make_unique<ScratchRuntime>(m_dir.path());
    settings::WriteProfileString("Profiles\\ID4\\Directories", "DatabaseDir",
                                 CString::FromQString(m_dir.path() + "/db"));
  }
  void TearDown() override {
    m_runtime.reset();
    ScratchTest::TearDown();
  }

  struct Situation {
    int select = 0;  // SelectProfile's answer
    int installed = 1;
    int gate = 1;
    bool window = true;  // createMainWindow's answer
    bool configStarts = true;
  };

  OrlindaPorts Recording(const Situation& s) {
    OrlindaPorts p;
    p.startup.profileLocation = [this] {
      m_calls.push_back("location");
      return CString();
    };
    p.startup.selectProfile = [this, s](int force, char* section, void*) {
      m_calls.push_back("select " + std::to_string(force));
      std::snprintf(section, 30, "Profiles\\ID4\\");
      return s.select;
    };
    p.startup.reloadSystemParameters = [this] { m_calls.push_back("system"); };
    p.startup.reloadDisplayParameters = [this] { m_calls.push_back("display"); };
    p.startup.reloadReportParameters = [this] { m_calls.push_back("report"); };
    p.startup.reloadCommissionParameters = [this] { m_calls.push_back("commission"); };
    p.startup.validatePassword = [this, s] {
      m_calls.push_back("gate in " + QDir::current().dirName().toStdString());
      return s.gate;
    };
    p.sendMessage = [this](qipc::WindowRef, std::uint32_t msg, qipc::WParam w, qipc::LParam) {
      m_calls.push_back("send " + std::to_string(msg) + " " + std::to_string(w));
      return 1;
    };
    p.startProgram = [this, s](const QString& name, const QStringList&) {
      m_calls.push_back("start " + name.toStdString());
      return s.configStarts;
    };
    p.endSession = [this] { m_calls.push_back("end"); };
    p.createMainWindow = [this, s] {
      m_calls.push_back("window");
      return s.window;
    };
    settings::WriteProfileInt("Setup", "Installed", s.installed);
    return p;
  }

  std::unique_ptr<ScratchRuntime> m_runtime;
  std::vector<std::string> m_calls;
};

}  // namespace

// Each way through the start-up: the profile chosen (force 0), the three
// reloads (no commission), the folder with DBTEXT and CONFS entered before
// the gate, the set-up program while the suite is not installed, the
// record-manager session ended on every early end after the profile, none
// when no profile became active.
TEST_F(OrlindaStartup, StepsInOrderForEachSituation) {
  const std::vector<std::string> toFolder = {"location", "select 0", "system", "display", "report"};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = toFolder;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  struct Case {
    const char* name;
    Situation situation;
    int result;
    std::vector<std::string> calls;
  } cases[] = {
      {"runs", {}, 1, with({"gate in db", "window"})},
      {"no profile", {.select = -1}, 0, {"location", "select 0"}},
      {"not installed", {.installed = 0}, 0, with({"start config", "end"})},
      {"not installed, no set-up program", {.installed = 0, .configStarts = false}, 0, with({"start config", "end"})},
      {"refused by the gate", {.gate = 0}, 0, with({"gate in db", "end"})},
      {"no window", {.window = false}, 0, with({"gate in db", "window", "end"})},
  };
  for (const Case& c : cases) {
    m_calls.clear();
    QDir::setCurrent(m_dir.path());
    msgbox::Script script;
    COrlindaApp app(Recording(c.situation));
    EXPECT_EQ(app.InitInstance(), c.result) << c.name;
    EXPECT_EQ(m_calls, c.calls) << c.name;
    // Only a missing set-up program is worth a message.
    EXPECT_EQ(script.Shown().size(), c.situation.configStarts ? 0u : 1u) << c.name;
    if (c.situation.select >= 0) {
      EXPECT_EQ(app.ProfileLocation(), "Profiles\\ID4\\") << c.name;
      EXPECT_TRUE(QDir(m_dir.path() + "/db/DBTEXT").exists()) << c.name;
      EXPECT_TRUE(QDir(m_dir.path() + "/db/CONFS").exists()) << c.name;
      EXPECT_FALSE(QDir(m_dir.path() + "/db/TEMP").exists()) << c.name;
    }
  }
}

// A second start finds the running price book by its class, restores it with
// WM_PRICEBOOKSHOW 9 and ends, with its session ended and nothing else done.
TEST_F(OrlindaStartup, SecondStartRestoresTheRunningOne) {
  testsupport::LineProcess running("qipc_peer", {"serve", "PriceBookAppClass"});
  ASSERT_TRUE(running.WaitFor("ready"));
  OrlindaPorts ports = Recording({});
  ports.sendMessage = OrlindaPorts::Default().sendMessage;
  COrlindaApp app(ports);
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_EQ(m_calls, std::vector<std::string>{"end"});
  EXPECT_EQ(app.GetReceiver(), nullptr);
  ASSERT_TRUE(running.WaitFor("show 9"));
}

// The main window: the show commands reach the dialog, every non-zero one
// brings it forward; WM_CLOSE ends the program; until the order and pickup
// programs are asked, an item may be sold and every other question is
// answered no; the host handle names the window.
TEST_F(OrlindaStartup, MainWindowAnswers) {
  qipc::Receiver receiver;
  std::vector<std::string> calls;
  MainWindowPorts ports;
  ports.showDialog = [&](Shown s) { calls.push_back("show " + std::to_string(static_cast<int>(s))); };
  ports.raiseDialog = [&] { calls.push_back("raise"); };
  ports.bringForward = [&] { calls.push_back("forward"); };
  ports.endProgram = [&] { calls.push_back("end"); };
  CMainWindow frame(receiver, ports);
  EXPECT_EQ(receiver.MainWindow(), frame.Window());
  EXPECT_EQ(qipc::WindowOfHandle(frame.HostHandle()), frame.Window());

  EXPECT_EQ(frame.WindowProc(qipc::WM_PRICEBOOKSHOW, 0, 0), 1);
  EXPECT_EQ(frame.WindowProc(qipc::WM_PRICEBOOKSHOW, 6, 0), 1);
  EXPECT_EQ(frame.WindowProc(qipc::WM_PRICEBOOKSHOW, 9, 0), 1);
  EXPECT_EQ(frame.WindowProc(qipc::WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"show 0", "show 1", "raise", "show 3", "raise", "end"}));
  for (qipc::WParam code = 0; code <= 5; ++code)
    EXPECT_EQ(frame.WindowProc(qipc::WM_SHAREDREQUEST, code, 0), code == qipc::SRQ_ACCEPTITEM ? 1 : 0) << code;
  EXPECT_EQ(frame.WindowProc(qipc::WM_SHAREDADDITEM, 1, 0), 0);

  EXPECT_EQ(ShownFor(0), Shown::Hidden);
  for (qipc::WParam c : {2, 6, 7, 11}) EXPECT_EQ(ShownFor(c), Shown::Minimized) << c;
  EXPECT_EQ(ShownFor(3), Shown::Maximized);
  for (qipc::WParam c : {1, 4, 5, 8, 9, 10, 12, 1000000}) EXPECT_EQ(ShownFor(c), Shown::Normal) << c;
}
