#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "exportcheck.h"
#include "scratchtest.h"
#include "settings.h"

namespace {

// The fixture driven by hand, to see what it leaves behind.
struct Driven : testsupport::ScratchTest {
  void TestBody() override {}
  using ScratchTest::Dir;
  using ScratchTest::SettingsPath;
  using ScratchTest::SettingsText;
  using ScratchTest::SetUp;
  using ScratchTest::TearDown;
};

}  // namespace

// A test that wrote settings in its folder leaves the next test's settings,
// current directory and environment as they were, and its folder is gone.
TEST(ScratchTest, PutsBackTheFolderAndSettingsOfTheProcess) {
  const QString cwd = QDir::currentPath();
  qputenv("QUINTAR_SETTINGS_FILE", "/nonexistent/outer.ini");
  std::filesystem::path folder;
  {
    Driven t;
    t.SetUp();
    folder = t.Dir();
    EXPECT_EQ(std::filesystem::current_path(), folder);
    EXPECT_EQ(settings::SettingsFile(), t.SettingsPath());
    settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID1\\");
    EXPECT_TRUE(t.SettingsText().contains("ActiveProfile"));
    t.TearDown();
  }
  EXPECT_EQ(QDir::currentPath(), cwd);
  EXPECT_EQ(settings::SettingsFile(), "/nonexistent/outer.ini");
  EXPECT_FALSE(std::filesystem::exists(folder));
  qunsetenv("QUINTAR_SETTINGS_FILE");
}

TEST(ExportedFunctions, ListsTheFunctionsALibraryShows) {
  EXPECT_EQ(testsupport::ExportedFunctions(SAMPLE_LIBRARY_FILE), std::set<std::string>{"SampleFunction"});
}

// Data a library shows, or a file that is no library, fails the check.
TEST(ExportedFunctions, DataOrNoLibraryFails) {
  EXPECT_NONFATAL_FAILURE(testsupport::ExportedFunctions(SAMPLE_DATA_LIBRARY_FILE), "SampleData");
  EXPECT_NONFATAL_FAILURE(testsupport::ExportedFunctions("/nonexistent/libnothing.so"), "");
}
