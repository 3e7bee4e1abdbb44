#include <cstring>
#include <ostream>
#include <stdexcept>

#include "profiledlgs.h"
#include "testsupport.h"

namespace {

struct SelectionCase {
  const char* name;
  std::vector<int> enabled;  // slots with a profile
  const char* stored;        // ActiveProfile before the call; nullptr: none
  int created;               // Created; -1: missing
  int force;
  std::optional<CString> answer;  // the list's answer when it is shown; nullopt: Close
  // Expected:
  int result;
  const char* section;      // the buffer after the call
  bool dialog;              // the list was shown
  const char* message;      // nullptr: none
  const char* storedAfter;  // ActiveProfile after the call; nullptr: none
  int activeSlot;           // the slot active afterwards; -1: none
};

const SelectionCase kCases[] = {
    {"NothingEverCreated", {}, nullptr, -1, 0, {}, 0, "", false, nullptr, nullptr, -1},
    {"NothingCreatedZero", {}, nullptr, 0, 1, {}, 0, "", false, nullptr, nullptr, -1},
    {"CreatedButNoneEnabled", {}, "Profiles\\ID2\\", 1, 0, {}, -1, "untouched", false, nullptr, "Profiles\\ID2\\", -1},
    {"OneSlotForcedIgnoresStored", {4}, "Profiles\\ID1\\", 1, 1, {}, 0, "Profiles\\ID4\\", false, nullptr,
     "Profiles\\ID4\\", 4},
    {"OneSlotNothingStored", {7}, nullptr, 0, 0, {}, 0, "Profiles\\ID7\\", false, nullptr, "Profiles\\ID7\\", 7},
    {"StoredProfileKept", {1, 6}, "Profiles\\ID1\\", 1, 0, {}, 0, "Profiles\\ID1\\", false, nullptr,
     "Profiles\\ID1\\", 1},
    {"StoredProfileTrimmed", {1, 6}, "  Profiles\\ID1\\ \t", 1, 0, {}, 0, "Profiles\\ID1\\", false, nullptr,
     "Profiles\\ID1\\", 1},
    {"StoredProfileOtherCase", {1, 6}, "profiles\\id1\\", 1, 0, {}, 0, "profiles\\id1\\", false, nullptr,
     "profiles\\id1\\", 1},
    {"ForcedCancelTakesDefault", {1, 6}, "Profiles\\ID1\\", 1, 1, std::nullopt, 0, "Profiles\\ID6\\", true,
     "Profile Selection Canceled, using default profile of Profiles\\ID6\\", "Profiles\\ID6\\", 6},
    {"ForcedChoice", {1, 6}, "Profiles\\ID6\\", 1, 1, CString("Profiles\\ID1\\"), 0, "Profiles\\ID1\\", true,
     nullptr, "Profiles\\ID1\\", 1},
    {"StoredDisabledAsksAmongSeveral", {0, 3, 9}, "Profiles\\ID5\\", 1, 0, CString("Profiles\\ID3\\"), 0,
     "Profiles\\ID3\\", true, nullptr, "Profiles\\ID3\\", 3},
    {"StoredDisabledOneSlot", {3}, "Profiles\\ID5\\", 1, 0, {}, 0, "Profiles\\ID3\\", false, nullptr,
     "Profiles\\ID3\\", 3},
    {"NothingStoredCancelTakesHighest", {0, 2}, nullptr, 1, 0, std::nullopt, 0, "Profiles\\ID2\\", true,
     "Profile Selection Canceled, using default profile of Profiles\\ID2\\", "Profiles\\ID2\\", 2},
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class Selection : public ProfileTest, public ::testing::WithParamInterface<SelectionCase> {};

}  // namespace

TEST_P(Selection, FollowsTheRules) {
  const SelectionCase& c = GetParam();
  for (int slot : c.enabled) EnableSlot(slot);
  if (c.stored) settings::WriteProfileString("Profiles", "ActiveProfile", c.stored);
  if (c.created >= 0) settings::WriteProfileInt("Profiles", "Created", c.created);

  msgbox::Script box;

  ScriptedUi ui;
  ui.choice = c.answer;
  CTamselApp app(&ui);
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  std::strcpy(buffer, "untouched");

  EXPECT_EQ(app.SelectProfile(c.force, buffer), c.result);
  EXPECT_STREQ(buffer, c.section);
  EXPECT_EQ(ui.chooseCalls, c.dialog ? 1 : 0);
  if (c.message)
    EXPECT_EQ(Messages(box), std::vector<CString>{c.message});
  else
    EXPECT_TRUE(Messages(box).empty());
  if (c.storedAfter)
    EXPECT_EQ(settings::GetProfileString("Profiles", "ActiveProfile", "none"), c.storedAfter);
  else
    EXPECT_FALSE(settings::HasProfileValue("Profiles", "ActiveProfile"));

  if (c.activeSlot >= 0) {
    EXPECT_EQ(app.ProfileLocation(), c.section);
    EXPECT_EQ(app.ProfileDatabaseLocation(), Folder(c.activeSlot));
    EXPECT_EQ(Cwd(), Folder(c.activeSlot));
  } else {
    EXPECT_EQ(app.ProfileLocation(), "");
    EXPECT_EQ(app.ProfileDatabaseLocation(), "");
    EXPECT_EQ(Cwd(), CString::FromQString(m_dir.path()));
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, Selection, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

using SelectionState = ProfileTest;

TEST_F(SelectionState, NoProfileBeforeTheFirstSelection) {
  EnableSlot(1);
  CTamselApp app;
  EXPECT_EQ(app.ProfileLocation(), "");
  EXPECT_EQ(app.ProfileDatabaseLocation(), "");
}

TEST_F(SelectionState, RepeatedSelectionKeepsTheCurrentDirectory) {
  EnableSlot(1);
  EnableSlot(6);
  settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID1\\");
  ScriptedUi ui;
  CTamselApp app(&ui);
  char buffer[30];
  ASSERT_EQ(app.SelectProfile(0, buffer), 0);
  ASSERT_EQ(Cwd(), Folder(1));

  QDir::setCurrent(m_dir.path());
  ASSERT_EQ(app.SelectProfile(0, buffer), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID1\\");
  EXPECT_EQ(Cwd(), CString::FromQString(m_dir.path()));
  EXPECT_EQ(app.ProfileDatabaseLocation(), Folder(1));
}

// Another program stores its choice between two selections of this one: the
// second selection takes the stored profile with its own folder, never the
// new section with the old folder.
TEST_F(SelectionState, ChoiceStoredMeanwhileIsActivatedWithItsFolder) {
  EnableSlot(1);
  EnableSlot(6);
  settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID1\\");
  ScriptedUi ui;
  CTamselApp app(&ui);
  char buffer[30];
  ASSERT_EQ(app.SelectProfile(0, buffer), 0);

  settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID6\\");
  ASSERT_EQ(app.SelectProfile(0, buffer), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID6\\");
  EXPECT_EQ(app.ProfileDatabaseLocation(), Folder(6));
  EXPECT_EQ(Cwd(), Folder(6));
}

// Every profile disabled by another program since: no section stays active
// with the folder of a profile that is gone.
TEST_F(SelectionState, NoEnabledProfileLeavesNoneActive) {
  EnableSlot(3);
  settings::WriteProfileInt("Profiles", "Created", 1);
  CTamselApp app;
  ASSERT_EQ(app.SelectProfile(0, nullptr), 0);  // the caller need not want the name
  ASSERT_EQ(app.ProfileDatabaseLocation(), Folder(3));

  settings::DeleteProfileValue("Profiles\\ID3\\", "Enabled");
  char buffer[30] = "untouched";
  EXPECT_EQ(app.SelectProfile(0, buffer), -1);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(app.ProfileLocation(), "");
  EXPECT_EQ(app.ProfileDatabaseLocation(), "");
  EXPECT_EQ(settings::GetProfileString("Profiles", "ActiveProfile"), "Profiles\\ID3\\");
}

TEST_F(SelectionState, FolderMissingOrNotThereLeavesTheCurrentDirectory) {
  // No DatabaseDir at all.
  settings::WriteProfileInt("Profiles\\ID2\\", "Enabled", 1);
  CTamselApp app;
  char buffer[30];
  ASSERT_EQ(app.SelectProfile(0, buffer), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID2\\");
  EXPECT_EQ(app.ProfileDatabaseLocation(), "");
  EXPECT_EQ(Cwd(), CString::FromQString(m_dir.path()));

  // A folder that does not exist (yet).
  const CString absent = CString::FromQString(m_dir.path() + "/absent/ID2");
  settings::WriteProfileString("Profiles\\ID2\\Directories", "DatabaseDir", absent);
  CTamselApp other;
  ASSERT_EQ(other.SelectProfile(1, buffer), 0);
  EXPECT_EQ(other.ProfileDatabaseLocation(), absent);
  EXPECT_EQ(Cwd(), CString::FromQString(m_dir.path()));
}

TEST_F(SelectionState, SectionBufferTakesAtMost29Characters) {
  const CString longSection = "Profiles\\ALongSectionNameForTheTest\\";
  settings::WriteProfileInt(longSection, "Enabled", 1);
  settings::WriteProfileString("Profiles", "ActiveProfile", longSection);
  CTamselApp app;
  char buffer[40];
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_EQ(app.SelectProfile(0, buffer), 0);
  EXPECT_EQ(std::strlen(buffer), 29u);
  EXPECT_EQ(CString(buffer), longSection.Left(29));
  EXPECT_EQ(buffer[30], 'x');
}

TEST_F(SelectionState, FailedDialogLeavesEverythingAsItWas) {
  class FailingUi : public ScriptedUi {
    bool ChooseProfile(CString&) override { throw std::runtime_error("no window"); }
  } ui;
  EnableSlot(1);
  EnableSlot(6);
  CTamselApp app(&ui);
  ASSERT_EQ(app.ChangeProfileLocation("Profiles\\ID1\\"), 0);
  char buffer[30] = "untouched";
  EXPECT_THROW(app.SelectProfile(1, buffer), std::runtime_error);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(app.ProfileLocation(), "Profiles\\ID1\\");
  EXPECT_EQ(app.ProfileDatabaseLocation(), Folder(1));
  EXPECT_FALSE(settings::HasProfileValue("Profiles", "ActiveProfile"));
}

TEST_F(SelectionState, ChangeProfileLocationTakesOnlyEnabledSections) {
  EnableSlot(2);
  EnableSlot(5);
  CTamselApp app;
  EXPECT_EQ(app.ChangeProfileLocation("Profiles\\ID5\\"), 0);
  EXPECT_EQ(app.ProfileDatabaseLocation(), Folder(5));
  EXPECT_EQ(Cwd(), Folder(5));

  // A disabled or unknown section changes nothing.
  EXPECT_EQ(app.ChangeProfileLocation("Profiles\\ID3\\"), -1);
  EXPECT_EQ(app.ChangeProfileLocation(""), -1);
  EXPECT_EQ(app.ProfileLocation(), "Profiles\\ID5\\");
  EXPECT_EQ(Cwd(), Folder(5));

  // The section without its closing separator still finds its folder.
  EXPECT_EQ(app.ChangeProfileLocation("Profiles\\ID2"), 0);
  EXPECT_EQ(app.ProfileDatabaseLocation(), Folder(2));
  // Names are matched without regard to case, and the location is the
  // section as given.
  EXPECT_EQ(app.ChangeProfileLocation("profiles\\id5\\"), 0);
  EXPECT_EQ(app.ProfileLocation(), "profiles\\id5\\");
  EXPECT_EQ(Cwd(), Folder(5));
  // Nothing is stored for the next program.
  EXPECT_FALSE(settings::HasProfileValue("Profiles", "ActiveProfile"));
}

// The rules alone, before any dialogs are installed: a selection that needs
// the list fails (the exports answer -1) and changes nothing, instead of
// reaching for a window the rules do not have.
TEST_F(SelectionState, WithoutDialogsTheListFailsAndChangesNothing) {
  EnableSlot(1);
  EnableSlot(6);
  InstallProfileUi(nullptr);
  CTamselApp app;
  char buffer[30] = "untouched";
  EXPECT_THROW(app.SelectProfile(1, buffer), std::runtime_error);
  EXPECT_THROW(app.ManageProfiles(), std::runtime_error);
  InstallProfileUi(&QtProfileUi());
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(app.ProfileLocation(), "");
}
