#include <QByteArray>
#include <QDir>
#include <QFile>
#include <filesystem>

#include "fixture.h"
#include "settings.h"
#include "tamsel.h"

namespace fs = std::filesystem;

namespace {

using CommissionControl = DocumentsFolderTest;

struct Loaded {
  bool lineInvoice;
  bool salesMargin;
  const char* costType;
  const char* tableType;
};

void ExpectParameters(CSendrix& app, const Loaded& e, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(app.Params().LineInvoice, e.lineInvoice);
  EXPECT_EQ(app.Params().SalesMargin, e.salesMargin);
  EXPECT_EQ(app.Params().CostType, e.costType);
  EXPECT_EQ(app.Params().TableType, e.tableType);
}

const Loaded kDefaults = {false, true, "S", ""};

// Profiles in a scratch registry, each with its own database folder under
// the test's folder. Tamsel is told which one is active, as a program's
// start-up does.
class CommissionProfiles : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(QString::fromStdString((Dir() / "Quintar 32.ini").string())));
    settings::SetSettingsFile(QString());
  }
  void TearDown() override {
    // Leave no profile active for the next test of this process.
    for (int n = 0; n < 10; ++n) settings::DeleteProfileSection(CString::Formatted("Profiles\\ID%d", n));
    char section[30];
    SelectProfile(1, section, nullptr);
    qunsetenv("QUINTAR_SETTINGS_FILE");
    DbFolderTest::TearDown();
  }

  // An enabled profile whose database folder is made (unless told not to).
  fs::path Profile(int slot, bool makeFolder = true) {
    const fs::path folder = Dir() / ("ID" + std::to_string(slot));
    if (makeFolder) fs::create_directories(folder);
    const CString section = CString::Formatted("Profiles\\ID%d\\", slot);
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", folder.string());
    return folder;
  }
  static void Activate(int slot) { ASSERT_EQ(ChangeProfileLocation(CString::Formatted("Profiles\\ID%d\\", slot)), 0); }
  static fs::path Cwd() { return fs::current_path(); }
};

}  // namespace

TEST_F(CommissionControl, WithoutCommissionKeysEveryParameterHasItsDefault) {
  for (bool withTable : {false, true}) {
    if (withTable) fixture::PutUnrelatedControl();
    CSendrix app;
    ASSERT_TRUE(app.InitInstance());
    ExpectParameters(app, kDefaults, withTable ? "CONTROL.DB without commission keys" : "no CONTROL.DB");
    EXPECT_FALSE(app.LineInvoice());
    EXPECT_FALSE(app.OrderSizeTable());
  }
}

TEST_F(CommissionControl, ReadsTheFourKeys) {
  testdata::PutControlFlag("SLS_CONTROL.LINE_INV", true);
  testdata::PutControlText("SLS_CONTROL.COMM_TABLE", "ordsize");
  testdata::PutControlFlag("SLS_CONTROL.SALES_MARGIN", false);
  testdata::PutControlText("SLS_CONTROL.COMM_COST_TYPE", "i");
  CSendrix app;
  app.InitInstance();
  ExpectParameters(app, {true, false, "I", "ORDSIZE"}, "all four keys");
  EXPECT_TRUE(app.LineInvoice());
  EXPECT_TRUE(app.OrderSizeTable());

  // The order-size flag compares exactly; the table type is not trimmed.
  app.Params().TableType = "ORDSIZE ";
  EXPECT_FALSE(app.OrderSizeTable());
  app.Params().TableType = "ordSize";
  EXPECT_TRUE(app.OrderSizeTable());
}

// A profile that pays on margin dollars must not make the next profile, whose
// CONTROL.DB says nothing about it, pay on margin dollars too.
TEST_F(CommissionProfiles, NoParameterLeaksIntoTheNextProfile) {
  fixture::InFolder(Profile(1), [] {
    testdata::PutControlFlag("SLS_CONTROL.SALES_MARGIN", false);
    testdata::PutControlFlag("SLS_CONTROL.LINE_INV", true);
    testdata::PutControlText("SLS_CONTROL.COMM_TABLE", "PRODLINE");
    testdata::PutControlText("SLS_CONTROL.COMM_COST_TYPE", "O");
  });
  fixture::InFolder(Profile(2), [] { fixture::PutUnrelatedControl(); });
  Profile(3);  // no CONTROL.DB at all

  CSendrix app;
  Activate(1);
  app.InitInstance();
  ExpectParameters(app, {true, false, "O", "PRODLINE"}, "profile 1");
  Activate(2);
  app.LoadCommissionParameters();
  ExpectParameters(app, kDefaults, "profile 2");
  Activate(1);
  app.LoadCommissionParameters();
  Activate(3);
  app.LoadCommissionParameters();
  ExpectParameters(app, kDefaults, "profile 3");
}

TEST_F(CommissionProfiles, TheFolderIsEnteredOnlyWhenTheProfileChanges) {
  const fs::path one = Profile(1), two = Profile(2);
  Profile(3, false);  // its folder does not exist
  fs::create_directory(Dir() / "elsewhere");
  fixture::InFolder(two, [] { testdata::PutControlFlag("SLS_CONTROL.LINE_INV", true); });
  fixture::InFolder(Dir() / "elsewhere", [] { testdata::PutControlText("SLS_CONTROL.COMM_TABLE", "MARGSIZE"); });

  CSendrix app;
  Activate(1);
  fs::current_path(Dir());
  app.InitInstance();  // the first load enters the folder
  EXPECT_EQ(Cwd(), one);
  EXPECT_EQ(app.ProfileSection(), "Profiles\\ID1\\");

  // The same profile again: the directory a program moved to stays, and its
  // CONTROL.DB is the one read.
  fs::current_path(Dir() / "elsewhere");
  app.LoadCommissionParameters();
  EXPECT_EQ(Cwd(), Dir() / "elsewhere");
  EXPECT_EQ(app.Params().TableType, "MARGSIZE");

  Activate(2);
  fs::current_path(Dir() / "elsewhere");
  app.LoadCommissionParameters();
  EXPECT_EQ(Cwd(), two);
  EXPECT_TRUE(app.Params().LineInvoice);

  // A profile whose folder is missing leaves the directory where it was.
  Activate(3);
  app.LoadCommissionParameters();
  EXPECT_EQ(Cwd(), two);
  EXPECT_EQ(app.ProfileSection(), "Profiles\\ID3\\");
}

// With no active profile the suite's folder under Documents is used (and
// made) -- but only when the profile changed: a first load without any
// profile stays where the program is.
TEST_F(CommissionProfiles, WithoutAProfileTheDocumentsFolderIsUsed) {
  const QByteArray oldHome = qgetenv("HOME"), oldXdg = qgetenv("XDG_CONFIG_HOME");
  fs::create_directories(Dir() / "home" / "Documents");
  fs::create_directories(Dir() / "xdg");
  qputenv("HOME", QFile::encodeName(QString::fromStdString((Dir() / "home").string())));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString((Dir() / "xdg").string())));
  const fs::path suiteFolder = Dir() / "home" / "Documents" / "Quintar 32";

  // The first load with no profile active moves to the suite's folder,
  // making it, as the Price library does.
  CSendrix app;
  app.InitInstance();
  EXPECT_TRUE(fs::is_directory(suiteFolder));
  EXPECT_EQ(Cwd(), suiteFolder);
  EXPECT_EQ(app.ProfileSection(), "");
  fs::remove(suiteFolder);
  fs::current_path(Dir());

  Profile(1);
  Activate(1);
  app.LoadCommissionParameters();
  EXPECT_EQ(Cwd(), Dir() / "ID1");

  settings::DeleteProfileSection("Profiles\\ID1");
  char section[30];
  SelectProfile(1, section, nullptr);  // no profile is enabled any more
  ASSERT_EQ(ProfileLocation(), "");
  app.LoadCommissionParameters();
  EXPECT_TRUE(fs::is_directory(suiteFolder));
  EXPECT_EQ(Cwd(), suiteFolder);
  EXPECT_EQ(app.ProfileSection(), "");

  qputenv("HOME", oldHome);
  if (oldXdg.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", oldXdg);
}
