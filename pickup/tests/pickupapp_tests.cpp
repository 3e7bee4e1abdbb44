// The pickup program's start-up without windows: the customer of the
// command line and the steps that end the program early.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>

#include "msgbox.h"
#include "pickupapp.h"
#include "scratchtest.h"
#include "settings.h"

using pickup::CPickupApp;
using pickup::CPickupAppPorts;

namespace {
void EnsureCoreApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "pickup_app_tests";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}
}  // namespace

TEST(PickupCommandLine, OnePairOfQuotesIsDroppedAndSixCharactersTaken) {
  const std::pair<const char*, const char*> cases[] = {
      {"100100", "100100"},  {"\"100100\"", "100100"},
      {"1001001", "100100"}, {"\"100100", "\"10010"},
      {"\"\"", ""},          {"", ""},
  };
  for (const auto& [line, customer] : cases)
    EXPECT_EQ(CPickupApp::CustomerOfCommandLine(line), CString(customer)) << line;
}

// A database folder of its own with a profile that points at it, the suite
// set up, and a runtime folder of its own for the window class.
class PickupAppTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    EnsureCoreApp();
    m_db = m_dir.path() + "/db";
    QDir().mkpath(m_db);
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit().constData(), 1);
    settings::WriteProfileString("Profiles\\ID1\\Directories", "DatabaseDir", CString::FromQString(m_db));
    settings::WriteProfileInt("Setup", "Installed", 1);
  }
  void TearDown() override {
    if (m_oldRuntime.isEmpty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.constData(), 1);
    ScratchTest::TearDown();
  }
  CPickupAppPorts Ports(int costLevel) {
    CPickupAppPorts p;
    p.startup.selectProfile = [](int, char* section, void*) {
      std::strcpy(section, "Profiles\\ID1\\");
      return 0;
    };
    p.startup.validatePassword = [] { return 1; };
    p.costLevel = [costLevel] { return costLevel; };
    p.programExists = [](const QString&) { return true; };
    p.startProgram = [this](const QString& name, const QStringList&) {
      m_started.push_back(name);
      return true;
    };
    p.createMainWindow = [this] {
      ++m_framesMade;
      return true;
    };
    return p;
  }

  QString m_db;
  QByteArray m_oldRuntime;
  QStringList m_started;
  int m_framesMade = 0;
};

// A customer on the command line does not get past the cost level; nor
// does a first run, which hands over to the set-up program.
TEST_F(PickupAppTest, EarlyEndsMakeNoWindow) {
  {
    CPickupApp app(Ports(0));
    app.SetCommandLine("\"100100\"");
    msgbox::Script ok({msgbox::IdOk});
    EXPECT_EQ(app.InitInstance(), 0);
    ASSERT_EQ(ok.Shown().size(), 1u);
    EXPECT_EQ(ok.Shown()[0].text, CString("You are not authorized to generate pickup's."));
  }
  settings::WriteProfileInt("Setup", "Installed", 0);
  {
    CPickupApp app(Ports(3));
    EXPECT_EQ(app.InitInstance(), 0);
  }
  EXPECT_EQ(m_started, QStringList{"config"});
  EXPECT_EQ(m_framesMade, 0);

  settings::WriteProfileInt("Setup", "Installed", 1);
  CPickupApp app(Ports(1));
  EXPECT_EQ(app.InitInstance(), 1);
  EXPECT_EQ(m_framesMade, 1);
  // Its two local tables were made in the database folder.
  EXPECT_TRUE(QFileInfo::exists(m_db + "/PICKUP.DB"));
  EXPECT_TRUE(QFileInfo::exists(m_db + "/PCKITEM.DB"));
}
