// The shared start-up over scratch settings, with the libraries replaced by
// fakes that log their calls.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "fakeapp.h"
#include "scratchtest.h"
#include "settings.h"
#include "workfolders.h"

namespace {

class StartupTest : public testsupport::ScratchTest {
 protected:
  // Ports that log each call as a word; the gate answers `gate` and notes
  // the current directory it was called in.
  StartupPorts Ports() {
    StartupPorts p;
    p.profileLocation = [] { return CString(); };
    p.profileDatabaseLocation = [] { return CString(); };
    p.selectProfile = [this](int force, char* section, void*) {
      log.push_back(force ? "select(force)" : "select");
      if (selected >= 0) std::strcpy(section, sectionChosen.c_str());
      return selected;
    };
    p.reloadSystemParameters = [this] { log.push_back("system"); };
    p.reloadDisplayParameters = [this] { log.push_back("display"); };
    p.reloadReportParameters = [this] { log.push_back("report"); };
    p.reloadCommissionParameters = [this] { log.push_back("commission"); };
    p.validatePassword = [this] {
      log.push_back("gate");
      gateFolder = QDir::currentPath();
      return gate;
    };
    return p;
  }

  QString Path(const QString& rel) const { return QString::fromStdString(Dir().string()) + "/" + rel; }

  int selected = 0;
  CString sectionChosen = "Profiles\\ID0\\";
  int gate = 1;
  std::vector<std::string> log;
  QString gateFolder;
};

const std::vector<std::string> kAllCalls = {"select", "system", "display", "report", "commission", "gate"};

struct StartupCase {
  const char* name;
  int selected;         // SelectProfile's answer
  const char* section;  // the section it chose
  std::string folder;   // DatabaseDir below the scratch folder ("": none stored)
  int gate;
  int result;
  std::vector<std::string> calls;
  bool folderMade;  // the database folder and its three subfolders exist afterwards
};

class StartupTable : public StartupTest, public testing::WithParamInterface<StartupCase> {};

// Without the start-up the program would run in the wrong folder, or without
// its work folders, or ask the gate after a cancelled selection.
TEST_P(StartupTable, ReloadsMakesFoldersAndAsksTheGate) {
  const StartupCase& c = GetParam();
  selected = c.selected;
  sectionChosen = c.section;
  gate = c.gate;
  QString folder;
  if (!c.folder.empty()) {
    folder = Path(QString::fromStdString(c.folder));
    settings::WriteProfileString(CString(c.section) + "Directories", "DatabaseDir", CString::FromQString(folder));
  }
  const QString before = QDir::currentPath();

  CFakeApp app(Ports());
  EXPECT_EQ(app.InitInstance(), c.result);
  EXPECT_EQ(log, c.calls);
  EXPECT_EQ(app.ProfileLocation(), CString(c.selected >= 0 ? c.section : ""));

  const QString working = folder.left(CGenApp::kMaxWorkingPath);
  if (c.folderMade) {
    EXPECT_LE(working.size(), CGenApp::kMaxWorkingPath);
    EXPECT_EQ(app.WorkingPath().ToQString(), working);
    if (folder.size() > CGenApp::kMaxWorkingPath) {
      EXPECT_FALSE(QFileInfo::exists(folder));
    }
    for (const char* sub : {"", "/DBTEXT", "/TEMP", "/CONFS"}) EXPECT_TRUE(QFileInfo(working + sub).isDir()) << sub;
    EXPECT_EQ(gateFolder, working);
    EXPECT_EQ(QDir::currentPath(), working);
  } else {
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(QFileInfo(Path("DBTEXT")).exists());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupTable,
    testing::Values(
        // No profile was ever created: the reloads run, nothing is made, the
        // gate decides (and starts the upgrade).
        StartupCase{"NoProfile", 0, "", "", 0, 0, kAllCalls, false},
        // A profile whose folder is not there yet gets it with its subfolders.
        StartupCase{"FolderMissing", 0, "Profiles\\ID0\\", "db", 1, 1, kAllCalls, true},
        // The folder name is cut to 259 characters before use.
        StartupCase{"PathOver259", 0, "Profiles\\ID3\\", std::string(250, 'd'), 1, 1, kAllCalls, true},
        // A folder that cannot be made: no work folders, the gate decides.
        StartupCase{"FolderCannotBeMade", 0, "Profiles\\ID0\\", "missing/db", 1, 1, kAllCalls, false},
        // Cancelled selection: nothing else runs.
        StartupCase{"SelectProfileMinusOne", -1, "", "", 1, 0, {"select"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, OrderForcesTheSelectionEvenWithAKnownProfile) {
  CFakeApp app([&] {
    StartupPorts p = Ports();
    p.profileLocation = [] { return CString("Profiles\\ID1\\"); };
    return p;
  }());
  app.mustSelect = true;
  EXPECT_EQ(app.InitInstance(), 1);
  EXPECT_EQ(log.front(), "select(force)");
}

TEST_F(StartupTest, AKnownProfileIsKeptWhenTheProgramNeedNotAsk) {
  const QString folder = Path("db");
  QDir().mkdir(folder);
  CFakeApp app([&] {
    StartupPorts p = Ports();
    p.profileLocation = [] { return CString("Profiles\\ID1\\"); };
    p.profileDatabaseLocation = [folder] { return CString::FromQString(folder); };
    return p;
  }());
  EXPECT_EQ(app.InitInstance(), 1);
  EXPECT_EQ(log, std::vector<std::string>{"gate"});
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_TRUE(QFileInfo(folder + "/TEMP").isDir());
}

// Without the held folder every program's start would delete the host files
// a running order program has received and not imported yet.
TEST_F(StartupTest, ReceivedFilesOfARunningOrderProgramSurviveAnotherStart) {
  const QString folder = Path("db");
  settings::WriteProfileString("Profiles\\ID0\\Directories", "DatabaseDir", CString::FromQString(folder));
  {
    CFakeApp order(Ports());
    ASSERT_EQ(order.InitInstance(), 1);
  }
  // The running order program: its received files in the folder it holds
  // (a lock of its own open file, as another process would hold it).
  framework::CHeldFolder held;
  ASSERT_TRUE(held.Hold(framework::ReceivedFilesFolder(folder)));
  const QString received = framework::ReceivedFilesFolder(folder) + "/UPD1A2B.TMP";
  const QString stale = folder + "/TEMP/ORD0001.TMP";
  for (const QString& f : {received, stale}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("update");
  }

  CFakeApp pickup(Ports());
  ASSERT_EQ(pickup.InitInstance(), 1);
  EXPECT_TRUE(QFileInfo::exists(received));
  EXPECT_FALSE(QFileInfo::exists(stale));

  // Once the order program ended its folder goes like the rest.
  held.Release();
  CFakeApp later(Ports());
  ASSERT_EQ(later.InitInstance(), 1);
  EXPECT_FALSE(QFileInfo::exists(received));
  EXPECT_TRUE(QFileInfo(folder + "/TEMP").isDir());
}

}  // namespace
