#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// The failure messages a call reports, kept from this test's result.
template <class F>
std::vector<std::string> FailuresOf(F&& f) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    f();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
  return messages;
}

// Data a library shows, or a file that is no library, fails the check.
// (A sanitised build shows more data beside the variable.)
TEST(ExportedFunctions, DataOrNoLibraryFails) {
  const std::vector<std::string> data = FailuresOf([] { testsupport::ExportedFunctions(SAMPLE_DATA_LIBRARY_FILE); });
  EXPECT_TRUE(std::any_of(data.begin(), data.end(),
                          [](const std::string& m) { return m.find("\nSampleData") != std::string::npos; }))
      << data.size() << " failures";
  EXPECT_FALSE(FailuresOf([] { testsupport::ExportedFunctions("/nonexistent/libnothing.so"); }).empty());
}
