// The upgrade program's start-up over the settings it finds: the first run
// and the migration of a release without profiles into profile 0, the
// choice of a profile, the order program's check, the stamp after the
// dialog, and the folders it cannot make.
#include <gtest/gtest.h>

#include <functional>

#include "halcrestapp.h"
#include "halcrestdlgmodel.h"
#include "halcrestfixture.h"
#include "msgbox.h"
#include "settings.h"
#include "valuehelpers.h"

namespace {

using halcrest::CHalcrestDlgModel;
using halfix::C;
namespace fs = std::filesystem;

// The trailing backslash lets a section name be appended directly, as in
// "Profiles\ID1\Directories"; a slot's own "Enabled" value sits in the section without it,
// "Profiles\ID1".
constexpr const char* kId0 = "Profiles\\ID0\\";
constexpr const char* kId1 = "Profiles\\ID1\\";

// One fixture object serves all the cases of the table: a case's arrange sets the answers below,
// Start() runs the program's start-up against them, and its check reads what was recorded. The
// members are public because the cases are plain lambdas, not members of the test class.
class Startup : public halfix::HalcrestTest {
 public:
  // What the fakes answer.
  int answer = CHalcrestDlgModel::kIdCancel;
  bool orderInstalled = true;
  bool profileChosen = true;
  CString documents;

  // What the start-up did.
  bool dialogRan = false;
  // Copied when the dialog port runs; while dialogRan is false this holds just the reset value and
  // says nothing about the start-up.
  HalcrestFolders folders;
  fs::path cwdAtDialog;

  // Runs the whole start-up once with fakes in place of the system. The ports that answer from a
  // field capture `this` and read it when called, so a case may change the answers up to this
  // call.
  int Start() {
    HalcrestPorts p;
    p.programFolder = [this] { return C(Prog()); };
    p.documentsFolder = [this] { return documents; };
    p.profileLocation = [] { return CString(); };
    p.profileDatabaseLocation = [] { return CString(); };
    // Follows the port's contract: a negative result means no profile, otherwise 0 with the
    // profile's prefix, trailing backslash included, written into the caller's buffer.
    p.selectProfile = [this](int, char* section) {
      if (!profileChosen) return -1;
      std::strcpy(section, kId1);
      return 0;
    };
    p.programExists = [this](const CString& name) { return orderInstalled && name == "order"; };
    // The current folder is taken here, at the moment the dialog would open, to prove that the
    // start-up entered the profile's folder before it and not after.
    p.runDialog = [this](const HalcrestFolders& f) {
      dialogRan = true;
      folders = f;
      cwdAtDialog = fs::current_path();
      return answer;
    };
    CHalcrestApp app(p);
    return app.InitInstance();
  }

  // A profile 1 of release 4.03 build 1 whose folder is not made yet.
  void ProfileOfRelease403() {
    // The same value the migration leaves behind, so this profile looks like one from a release
    // that already had profiles.
    settings::WriteProfileInt("Profiles", "Created", 1);
    settings::WriteProfileInt("Profiles\\ID1", "Enabled", 1);
    settings::WriteProfileString(CString(kId1) + "Directories", "DatabaseDir", C(Dir() / "db1"));
    settings::WriteProfileInt(CString(kId1) + "Generic", "DBVersion", 0x403);
    settings::WriteProfileInt(CString(kId1) + "Generic", "Build", 1);
  }
};

// The default -99 is none of the values expected here, so a missing value cannot pass for a stored
// -1 or 0.
int Int(const CString& section, const char* value) { return settings::GetProfileInt(section, value, -99); }
bool Has(const CString& section, const char* value) { return settings::HasProfileValue(section, value); }

// A case's arrange runs after the common reset and before Start(); its check runs after, with the
// messages shown in between. A failed ASSERT leaves just the check's lambda, so the remaining
// cases still run.
struct StartCase {
  const char* name;
  std::function<void(Startup&)> arrange;
  std::function<void(Startup&, const msgbox::Script&)> check;
};

// Every case starts from an empty settings file, Documents not made yet and
// the order program installed; the dialog answers Cancel unless a case says
// otherwise.
TEST_F(Startup, EachSettingsStateStartsAsItShould) {
  const std::vector<StartCase> cases = {
      {"no settings at all: ten slots, profile 0 under Documents, its release unknown", [](Startup&) {},
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_TRUE(shown.Shown().empty());
         ASSERT_TRUE(t.dialogRan);
         EXPECT_EQ(t.folders.profilePrefix, kId0);
         EXPECT_EQ(t.folders.newFolder, C(t.Profile0()));
         EXPECT_EQ(t.folders.oldFolder, C(t.Profile0()));  // its DatabaseDir
         EXPECT_EQ(t.folders.programFolder, C(t.Prog()));
         EXPECT_EQ(t.cwdAtDialog, t.Profile0());
         EXPECT_EQ(Int("Profiles", "Created"), 1);
         EXPECT_EQ(Int("Profiles\\ID0", "Enabled"), 1);
         // Slots 1 to 9 must be written as 0, not merely absent: a missing one would read as -99
         // and fail.
         for (int n = 1; n < 10; ++n) EXPECT_EQ(Int(CString::Formatted("Profiles\\ID%d", n), "Enabled"), 0) << n;
         const CString generic = CString(kId0) + "Generic";
         EXPECT_EQ(Int(generic, "DBVersion"), -1);  // cancelled: stays older than every release
         EXPECT_EQ(Int(generic, "Build"), -1);
         EXPECT_EQ(Int(generic, "RequestConfirmation"), 1);
         EXPECT_EQ(Int(generic, "LastDatabase"), -1);
         EXPECT_TRUE(Has(generic, "LaptopID"));  // written as read, also when missing
         for (const char* v : {"DefaultProfile", "TimedConnect", "UpdateTime"})
           EXPECT_FALSE(Has(CString(kId0) + "Communications", v)) << v;
       }},
      {"a release without profiles: its values move into profile 0, trimmed; OK stamps it",
       [](Startup& t) {
         t.answer = CHalcrestDlgModel::kIdOk;
         settings::WriteProfileString("Communications", "DefaultProfile", "  Office Line ");
         settings::WriteProfileInt("Communications", "UpdateTime", 30);
         // Stored with blanks at both ends, which must be gone both in the folder handed to the
         // dialog and in the copy under profile 0.
         settings::WriteProfileString("Directories", "DatabaseDir", "  /data/order  ");
         settings::WriteProfileInt("Generic", "DBVersion", 0x303);
         settings::WriteProfileInt("Generic", "Build", 2);
         settings::WriteProfileString("Generic", "CompanyName", "Lakeshore");
         // 0x14 has bits 2 and 4 set, the marks of tables 2 and 4 for the host; the migration has
         // to carry them over or those re-sends would be lost.
         settings::WriteProfileInt("Generic", "UpdateLow", 0x14);
       },
       [](Startup& t, const msgbox::Script&) {
         ASSERT_TRUE(t.dialogRan);
         // Old and new folder differ only in this case: the data is still where the old release
         // kept it, while the upgraded profile belongs under Documents.
         EXPECT_EQ(t.folders.oldFolder, "/data/order");
         EXPECT_EQ(t.folders.newFolder, C(t.Profile0()));
         const CString comms = CString(kId0) + "Communications";
         EXPECT_EQ(settings::GetProfileString(comms, "DefaultProfile", ""), "Office Line");
         EXPECT_FALSE(Has(comms, "TimedConnect"));  // missing: not written
         EXPECT_EQ(Int(comms, "UpdateTime"), 30);
         EXPECT_EQ(settings::GetProfileString(CString(kId0) + "Directories", "DatabaseDir", ""), "/data/order");
         const CString generic = CString(kId0) + "Generic";
         EXPECT_EQ(settings::GetProfileString(generic, "CompanyName", ""), "Lakeshore");
         EXPECT_EQ(Int(generic, "UpdateLow"), 0x14);
         // Replaces the migrated 0x303: the high byte is the major release and the low byte the
         // minor, so 0x404 reads 4.04.
         EXPECT_EQ(Int(generic, "DBVersion"), 0x404);
         EXPECT_EQ(Int(generic, "Build"), 4);
       }},
      {"a default communication profile of blanks is not copied",
       [](Startup&) { settings::WriteProfileString("Communications", "DefaultProfile", "   "); },
       [](Startup&, const msgbox::Script&) { EXPECT_FALSE(Has(CString(kId0) + "Communications", "DefaultProfile")); }},
      {"a chosen profile: its folder made and entered, Cancel keeps its release",
       [](Startup& t) { t.ProfileOfRelease403(); },
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_TRUE(shown.Shown().empty());
         ASSERT_TRUE(t.dialogRan);
         EXPECT_EQ(t.folders.profilePrefix, kId1);
         EXPECT_EQ(t.folders.newFolder, C(t.Dir() / "db1"));
         EXPECT_EQ(t.folders.oldFolder, C(t.Dir() / "db1"));
         // The folder did not exist when the case began, so being in it shows it was both made and
         // entered.
         EXPECT_EQ(t.cwdAtDialog, t.Dir() / "db1");
         EXPECT_EQ(Int(CString(kId1) + "Generic", "DBVersion"), 0x403);
         EXPECT_EQ(Int(CString(kId1) + "Generic", "Build"), 1);
       }},
      {"a chosen profile: OK stamps 4.04 build 4",
       [](Startup& t) {
         t.ProfileOfRelease403();
         t.answer = CHalcrestDlgModel::kIdOk;
       },
       [](Startup&, const msgbox::Script&) {
         EXPECT_EQ(Int(CString(kId1) + "Generic", "DBVersion"), GetProgramVersion());
         EXPECT_EQ(Int(CString(kId1) + "Generic", "Build"), GetProgramBuild());
       }},
      {"a profile without a folder ends with a message",
       [](Startup& t) {
         t.ProfileOfRelease403();
         // Has to follow ProfileOfRelease403(), which writes a usable folder to the same value.
         settings::WriteProfileString(CString(kId1) + "Directories", "DatabaseDir", "");
       },
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_FALSE(t.dialogRan);
         ASSERT_EQ(shown.Shown().size(), 1u);
         EXPECT_NE(shown.Shown()[0].text.Find("Profiles\\ID1\\"), -1);
       }},
      {"no order program beside it: string 106, after the migration", [](Startup& t) { t.orderInstalled = false; },
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_FALSE(t.dialogRan);
         ASSERT_EQ(shown.Shown().size(), 1u);
         EXPECT_EQ(shown.Shown()[0].text, "Current Quintar Program Not Correctly Installed.\n\n");
         // The migration has already written its settings when the order program is looked for, so
         // this failure does not undo them.
         EXPECT_EQ(Int("Profiles", "Created"), 1);
       }},
      {"no profile chosen: the program ends, nothing written",
       [](Startup& t) {
         t.ProfileOfRelease403();
         t.profileChosen = false;
       },
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_FALSE(t.dialogRan);
         ASSERT_EQ(shown.Shown().size(), 1u);
         EXPECT_EQ(shown.Shown()[0].text, "Unable to find any active profiles to upgrade");
         EXPECT_FALSE(fs::exists(t.Dir() / "db1"));
       }},
      {"a profile folder that cannot be made ends with a message naming it",
       [](Startup& t) {
         t.ProfileOfRelease403();
         // A plain file where a parent folder is needed makes creating "plain/db" fail whatever
         // the user's rights, which a permission change would not do for root.
         halfix::WriteText(t.Dir() / "plain", "a file, not a folder");
         settings::WriteProfileString(CString(kId1) + "Directories", "DatabaseDir", C(t.Dir() / "plain" / "db"));
       },
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_FALSE(t.dialogRan);
         ASSERT_EQ(shown.Shown().size(), 1u);
         EXPECT_NE(shown.Shown()[0].text.Find(C(t.Dir() / "plain" / "db")), -1) << shown.Shown()[0].text;
       }},
      {"a data folder that cannot be made ends before the migration writes anything",
       [](Startup& t) { halfix::WriteText(t.Docs() / "Quintar 32", "a file, not a folder"); },
       [](Startup& t, const msgbox::Script& shown) {
         EXPECT_FALSE(t.dialogRan);
         ASSERT_EQ(shown.Shown().size(), 1u);
         EXPECT_NE(shown.Shown()[0].text.Find("Quintar 32"), -1);
         // The folder comes first: were "Created" written before it, the settings would claim a
         // profile 0 whose folder could not be made.
         EXPECT_FALSE(Has("Profiles", "Created"));
         EXPECT_FALSE(Has("Profiles\\ID0", "Enabled"));
       }},
      {"without a Documents folder profile 0 lives beside the program", [](Startup& t) { t.documents = ""; },
       [](Startup& t, const msgbox::Script&) {
         ASSERT_TRUE(t.dialogRan);
         EXPECT_EQ(t.folders.newFolder, C(t.Prog() / "ID0"));
         EXPECT_EQ(Int("Profiles", "Created"), 1);
       }},
  };
  const fs::path home = Dir();
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the removals: the case before may have left the process inside "db1" or a
    // profile 0 folder, and the current folder cannot be read once it is deleted.
    fs::current_path(home);
    // Deleting "Profiles" has to take the sections below it along, since a later case expects no
    // "Enabled" in "Profiles\ID0". The other three are the sections of a release without profiles.
    for (const char* section : {"Profiles", "Communications", "Directories", "Generic"})
      settings::DeleteProfileSection(section);
    for (const char* f : {"docs", "db1", "plain"}) fs::remove_all(home / f);
    // Left by a start without a Documents folder; the program's folder itself stays.
    fs::remove_all(Prog() / "ID0");
    answer = CHalcrestDlgModel::kIdCancel;
    orderInstalled = profileChosen = true;
    documents = C(Docs());
    dialogRan = false;
    folders = {};
    c.arrange(*this);
    // A new script for each case, made before the start-up and alive through the check, so that
    // the message counts are this case's alone.
    msgbox::Script script;
    // The result is 0 for OK, Cancel and each failure alike; what happened shows only in
    // dialogRan, the messages and the settings.
    EXPECT_EQ(Start(), 0);
    c.check(*this, script);
  }
}

}  // namespace
