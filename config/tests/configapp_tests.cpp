// The program's start-up without a window: the command line, the first-run
// copy of the default layouts, and the steps of the start in their order
// with the libraries faked.
#include "configapp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "displaylayout.h"
#include "scratchtest.h"
#include "settings.h"

using namespace displaylayout;

// Only the first seven characters are compared, exactly; the number is read
// from the ninth on, and one outside 0 to 11 (or none) is display 0.
TEST(ConfigCommandLine, ChoosesThePageAndTheDisplay) {
  struct Case {
    const char* line;
    ConfigStart expected;
  } cases[] = {
      {"DISPLAY", {ConfigStart::kDisplays, 0}},         {"DISPLAY 3", {ConfigStart::kDisplays, 3}},
      {"DISPLAY 11", {ConfigStart::kDisplays, 11}},     {"DISPLAY 12", {ConfigStart::kDisplays, 0}},
      {"DISPLAY -1", {ConfigStart::kDisplays, 0}},      {"DISPLAY 99999999999999999999", {ConfigStart::kDisplays, 0}},
      {"DISPLAY   7x", {ConfigStart::kDisplays, 7}},    {"DISPLAYS 4", {ConfigStart::kDisplays, 4}},
      {"DISPLAY3", {ConfigStart::kDisplays, 0}},        {"display 3", {ConfigStart::kSystemParameters, -1}},
      {"DISPLA", {ConfigStart::kSystemParameters, -1}}, {"SYSTEMPARAMS", {ConfigStart::kSystemParameters, -1}},
      {"", {ConfigStart::kSystemParameters, -1}},
  };
  for (const Case& c : cases) {
    const ConfigStart got = ParseConfigCommandLine(c.line);
    EXPECT_EQ(got.page, c.expected.page) << c.line;
    EXPECT_EQ(got.display, c.expected.display) << c.line;
  }
}

// The order view starts "config DISPLAY 3" as two arguments; a shell-less
// start may pass it as one: the program reads the same line either way.
TEST(ConfigCommandLine, ArgumentsAreJoinedByBlanks) {
  char prog[] = "config", display[] = "DISPLAY", three[] = "3", both[] = "DISPLAY 3";
  char* two[] = {prog, display, three, nullptr};
  char* one[] = {prog, both, nullptr};
  EXPECT_EQ(CommandLineOf(3, two), "DISPLAY 3");
  EXPECT_EQ(CommandLineOf(2, one), "DISPLAY 3");
  EXPECT_EQ(ParseConfigCommandLine(CommandLineOf(3, two)), (ConfigStart{ConfigStart::kDisplays, 3}));
  char* none[] = {prog, nullptr};
  EXPECT_EQ(CommandLineOf(1, none), "");
}

namespace {

class ConfigStartup : public testsupport::ScratchTest {
 protected:
  // Every value of every display's default layout, named after its place.
  static void WriteDefaults(int displays) {
    settings::Batch batch;
    for (int d = 0; d < displays; ++d)
      for (int f = 0; f < kFieldCount; ++f)
        settings::WriteProfileString(DefaultsSection(d), FieldEntry(f),
                                     CString::Formatted("1 5 0 %d 0 D%d F%d", f, d, f));
    ASSERT_TRUE(batch.Commit());
  }
  static CString Shown(int display, int field) {
    return settings::GetProfileString(DisplaySection(display), FieldEntry(field), "<missing>");
  }

  // Ports that record the calls in their order.
  ConfigPorts Recording(int selectResult = 0, bool sheetAnswer = true) {
    ConfigPorts p;
    p.startup.profileLocation = [this] {
      m_calls.push_back("location");
      return CString();
    };
    p.startup.selectProfile = [this, selectResult](int force, char* section, void*) {
      m_calls.push_back("select " + std::to_string(force) + " installed " +
                        std::to_string(settings::GetProfileInt("Setup", "Installed", 0)));
      std::snprintf(section, 30, "Profiles\\ID4\\");
      return selectResult;
    };
    p.startup.reloadSystemParameters = [this] { m_calls.push_back("reload"); };
    p.runSheet = [this, sheetAnswer](const ConfigStart& start, CString&) {
      m_calls.push_back("sheet " + std::to_string(start.page) + " " + std::to_string(start.display) + " in " +
                        QDir::current().dirName().toStdString());
      return sheetAnswer;
    };
    p.endSession = [this] { m_calls.push_back("end"); };
    return p;
  }
  void SetDatabaseDir(const QString& folder) {
    settings::WriteProfileString("Profiles\\ID4\\Directories", "DatabaseDir", CString::FromQString(folder));
  }

  std::vector<std::string> m_calls;
};

}  // namespace

// Displays 0 to 10 take every default value, an empty one included; the par
// levels (11) keep their own layout; Installed is set in the same rewrite.
TEST_F(ConfigStartup, FirstRunCopiesDisplaysZeroToTenOnly) {
  WriteDefaults(kDisplayCount);
  settings::WriteProfileString(DefaultsSection(4), FieldEntry(9), "");
  settings::WriteProfileString(DisplaySection(2), FieldEntry(3), "1 9 9 9 0 edited");
  settings::WriteProfileString(DisplaySection(11), FieldEntry(3), "1 9 9 9 0 par");
  ASSERT_TRUE(CConfigApp::WriteFirstRunDefaults());
  for (int d = 0; d <= 10; ++d)
    for (int f = 0; f < kFieldCount; ++f)
      ASSERT_EQ(Shown(d, f), d == 4 && f == 9 ? CString() : CString::Formatted("1 5 0 %d 0 D%d F%d", f, d, f))
          << d << " " << f;
  EXPECT_EQ(Shown(11, 3), "1 9 9 9 0 par");
  EXPECT_EQ(settings::GetProfileValueNames(DisplaySection(11)).size(), 1u);
  EXPECT_EQ(settings::GetProfileInt("Setup", "Installed", 0), 1);
}

// Without any default every value of the displays 0 to 10 is written empty
// (858 of them), and the suite counts as installed.
TEST_F(ConfigStartup, FirstRunWithoutDefaultsWritesEveryValueEmpty) {
  settings::WriteProfileString(DisplaySection(0), FieldEntry(2), "1 30 0 1 0 Description");
  ASSERT_TRUE(CConfigApp::WriteFirstRunDefaults());
  size_t values = 0;
  for (int d = 0; d < kDisplayCount; ++d) {
    for (const CString& name : settings::GetProfileValueNames(DisplaySection(d))) {
      EXPECT_EQ(settings::GetProfileString(DisplaySection(d), name, "x"), "") << d << " " << name.c_str();
      ++values;
    }
  }
  EXPECT_EQ(values, 858u);
  EXPECT_TRUE(settings::GetProfileValueNames(DisplaySection(11)).empty());
  EXPECT_EQ(settings::GetProfileInt("Setup", "Installed", 0), 1);
}

// The steps in their order: the first-run copy before the profile (so a
// refused selection leaves the suite installed), the profile chosen with
// force 0, the reload, the sheet in the database folder, the session's end
// after OK and Cancel alike.
TEST_F(ConfigStartup, StepsRunInOrderAndTheSessionEndsEitherWay) {
  WriteDefaults(1);
  const QString db = QString::fromStdString((Dir() / "data").string());
  SetDatabaseDir(db);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    settings::WriteProfileInt("Setup", "Installed", 0);
    m_calls.clear();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Dir().string())));
    CConfigApp app(Recording(0, ok));
    app.SetCommandLine("DISPLAY 3");
    EXPECT_EQ(app.InitInstance(), 0);
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"location", "select 0 installed 1", "reload", "sheet 1 3 in data", "end"}));
    EXPECT_EQ(app.ProfileLocation(), "Profiles\\ID4\\");
    EXPECT_EQ(app.DatabaseFolder(), CString::FromQString(db));
    EXPECT_EQ(Shown(0, 1), "1 5 0 1 0 D0 F1");
  }
  // The folder was made, with DBTEXT and CONFS; TEMP is not this program's.
  EXPECT_TRUE(QFileInfo(db + "/DBTEXT").isDir());
  EXPECT_TRUE(QFileInfo(db + "/CONFS").isDir());
  EXPECT_FALSE(QFileInfo(db + "/TEMP").exists());
}

// A refused selection ends the program at once: no sheet, no session to
// end; the first run happened already.
TEST_F(ConfigStartup, RefusedProfileEndsWithoutSheetOrSessionEnd) {
  CConfigApp app(Recording(-1));
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_EQ(m_calls, (std::vector<std::string>{"location", "select 0 installed 1"}));
  EXPECT_EQ(settings::GetProfileInt("Setup", "Installed", 0), 1);
}

// A folder that cannot be made (its parent is missing) leaves the current
// directory where it was, and the sheet still opens; an installed suite gets
// no second first run.
TEST_F(ConfigStartup, FolderThatCannotBeMadeKeepsTheCurrentDirectory) {
  settings::WriteProfileInt("Setup", "Installed", 1);
  settings::WriteProfileString(DisplaySection(0), FieldEntry(2), "1 30 0 1 0 Mine");
  SetDatabaseDir(QString::fromStdString((Dir() / "no" / "such").string()));
  const QString before = QDir::currentPath();
  CConfigApp app(Recording());
  app.SetCommandLine("SYSTEMPARAMS");
  app.InitInstance();
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(m_calls.at(3), "sheet 0 -1 in " + QDir(before).dirName().toStdString());
  EXPECT_EQ(m_calls.back(), "end");
  EXPECT_EQ(Shown(0, 2), "1 30 0 1 0 Mine");
}
