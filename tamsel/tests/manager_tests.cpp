/*
 * Drives the models behind the profile list and the profile creation without any window and checks
 * what they leave in the settings. A test first enables slots, then builds a list model, fills it
 * and acts on rows by index, while ScriptedUi answers for the dialogs and msgbox::Script collects
 * the messages. Adding a profile runs from the list model through the scripted create callback,
 * which may build a creation model of its own, and back to a refreshed list. Where nothing may be
 * written, the whole settings text is compared before and after.
 */
#include "profilemodel.h"
#include "testsupport.h"

namespace {

using Manager = ProfileTest;

std::vector<CString> Slots(const CProfileListModel& m) {
  std::vector<CString> out;
  for (const CProfileRow& r : m.Rows()) out.push_back(r.profile);
  return out;
}

// Gives -1 for a profile that is not listed. DisableProfile takes that as no selection and does
// nothing, so a misspelt name in a test shows up only in the later checks.
int RowOf(const CProfileListModel& m, const char* profile) {
  for (size_t i = 0; i < m.Rows().size(); ++i)
    if (m.Rows()[i].profile == profile) return static_cast<int>(i);
  return -1;
}

// The folder a created profile gets, ending in "/ID2" for slot 2. It differs from the fixture's
// Folder(2), so a test can tell a newly written location from one left by EnableSlot.
CString DefaultFolder(int slot) { return settings::DefaultDataFolder() + CString::Formatted("/ID%d", slot); }

}  // namespace

TEST_F(Manager, ListShowsEnabledSlotsInOrderWithTheirValues) {
  // Slot 6 is written before slot 3, so the expected order can only come from the slot numbers.
  EnableSlot(6, "ZED", "Acme Foods");
  EnableSlot(3, "abc");
  // An Enabled value that is present but 0 keeps the slot off the list.
  settings::WriteProfileInt("Profiles\\ID4\\", "Enabled", 0);
  msgbox::Script box;
  ScriptedUi ui;
  CProfileListModel m(CProfileListModel::kSelection, ui);
  m.Fill();
  ASSERT_EQ(m.Rows().size(), 2u);
  EXPECT_EQ(m.Rows()[0].profile, "ID3");
  EXPECT_EQ(m.Rows()[0].laptopId, "abc");
  EXPECT_EQ(m.Rows()[0].company, "");
  EXPECT_EQ(m.Rows()[1].profile, "ID6");
  EXPECT_EQ(m.Rows()[1].laptopId, "ZED");
  EXPECT_EQ(m.Rows()[1].company, "Acme Foods");
  EXPECT_EQ(m.Rows()[1].location, Folder(6));

  EXPECT_FALSE(m.Ok(-1));
  EXPECT_EQ(Messages(box), std::vector<CString>{"Profile Selection is Required."});
  EXPECT_EQ(m.SelectedSection(), "");
  EXPECT_TRUE(m.Ok(1));
  EXPECT_EQ(m.SelectedSection(), "Profiles\\ID6\\");
}

TEST_F(Manager, CreationTakesTheFirstFreeSlotAndWritesOnlyItsThreeValues) {
  // Slots 0, 1 and 3 are taken, so the first gap is 2, not the number after the highest.
  EnableSlot(0);
  EnableSlot(1);
  EnableSlot(3);
  settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID1\\");
  msgbox::Script box;
  CCreateProfileModel create;
  EXPECT_EQ(create.Section(), "Profiles\\ID2\\");
  EXPECT_EQ(create.DatabaseFolder(), DefaultFolder(2));
  EXPECT_EQ(create.LaptopId(), "");

  // The byte E9 has to become C9: upper-casing reaches beyond the ASCII letters.
  create.SetLaptopId("ab12\xE9");
  EXPECT_EQ(create.LaptopId(), "AB12\xC9");
  ASSERT_TRUE(create.Ok());
  EXPECT_TRUE(Messages(box).empty());

  EXPECT_EQ(settings::GetProfileInt("Profiles\\ID2\\", "Enabled", 0), 1);
  EXPECT_EQ(settings::GetProfileString("Profiles\\ID2\\Generic", "LaptopID"), "AB12\xC9");
  EXPECT_EQ(settings::GetProfileString("Profiles\\ID2\\Directories", "DatabaseDir"), DefaultFolder(2));
  // These lists pin the spelling of the stored names as well as their number. The reads above find
  // ENABLED when asked for "Enabled", so they would not notice a change of case.
  EXPECT_EQ(settings::GetProfileValueNames("Profiles\\ID2"), std::vector<CString>{"ENABLED"});
  EXPECT_EQ(settings::GetProfileValueNames("Profiles\\ID2\\Generic"), std::vector<CString>{"LAPTOPID"});
  EXPECT_EQ(settings::GetProfileValueNames("Profiles\\ID2\\Directories"), std::vector<CString>{"DatabaseDir"});
  EXPECT_EQ(settings::GetProfileValueNames("Profiles"), std::vector<CString>{"ActiveProfile"});
  EXPECT_EQ(settings::GetProfileString("Profiles", "ActiveProfile"), "Profiles\\ID1\\");

  // Slot 2 is now in use and 3 was before, so the next free one is 4.
  CCreateProfileModel next;
  EXPECT_EQ(next.Section(), "Profiles\\ID4\\");
}

TEST_F(Manager, CreationRefusesAnEmptyLaptopIdAndWritesNothing) {
  EnableSlot(0);
  const QByteArray before = SettingsText();
  msgbox::Script box;
  CCreateProfileModel create;
  EXPECT_FALSE(create.Ok());
  EXPECT_EQ(Messages(box), std::vector<CString>{"REMOTE ID IS REQUIRED"});
  EXPECT_EQ(SettingsText(), before);
}

TEST_F(Manager, AllSlotsInUseOffersNoCreation) {
  for (int n = 0; n < profiles::kSlots; ++n) EnableSlot(n);
  const QByteArray before = SettingsText();
  msgbox::Script box;
  ScriptedUi ui;
  CProfileListModel m(CProfileListModel::kManagement, ui);
  m.Fill();
  // With no free slot the creation dialog is not even asked for, and no message appears.
  m.AddProfile();
  EXPECT_EQ(ui.createCalls, 0);
  EXPECT_TRUE(Messages(box).empty());

  // A creation model built directly has no section either, and a valid laptop id does not make its
  // Ok succeed.
  CCreateProfileModel create;
  EXPECT_EQ(create.Section(), "");
  EXPECT_EQ(create.DatabaseFolder(), "");
  create.SetLaptopId("X");
  EXPECT_FALSE(create.Ok());
  EXPECT_EQ(SettingsText(), before);
}

TEST_F(Manager, DisableThenAddAgainReusesTheSlotAndKeepsItsOtherValues) {
  EnableSlot(0);
  EnableSlot(1);
  EnableSlot(2, "OLD", "Acme Foods");
  // A value that creation does not write itself; it has to survive both disabling and adding
  // again.
  settings::WriteProfileInt("Profiles\\ID2\\Generic", "DBVersion", 0x404);
  EnableSlot(3);
  msgbox::Script box;
  ScriptedUi ui;
  // Plays the user: while AddProfile waits for its answer, a real creation model fills the free
  // slot.
  ui.create = [&] {
    CCreateProfileModel create;
    create.SetLaptopId("new7");
    return create.Ok();
  };
  CProfileListModel m(CProfileListModel::kManagement, ui, "Profiles\\ID0\\");
  m.Fill();

  m.DisableProfile(RowOf(m, "ID2"));
  EXPECT_TRUE(Messages(box).empty());
  EXPECT_EQ(Slots(m), (std::vector<CString>{"ID0", "ID1", "ID3"}));
  // Disabling removes the Enabled value instead of setting it to 0, and leaves the rest of the
  // slot's values in place.
  EXPECT_FALSE(settings::HasProfileValue("Profiles\\ID2\\", "Enabled"));
  EXPECT_EQ(settings::GetProfileString("Profiles\\ID2\\Generic", "CompanyName"), "Acme Foods");

  m.AddProfile();
  EXPECT_EQ(ui.createCalls, 1);
  ASSERT_EQ(Slots(m), (std::vector<CString>{"ID0", "ID1", "ID2", "ID3"}));
  const CProfileRow& row = m.Rows()[2];
  // The laptop id and the location are overwritten, the location moving from Folder(2) to the
  // default folder, while the company stays from the earlier profile.
  EXPECT_EQ(row.laptopId, "NEW7");
  EXPECT_EQ(row.company, "Acme Foods");
  EXPECT_EQ(row.location, DefaultFolder(2));
  EXPECT_EQ(settings::GetProfileInt("Profiles\\ID2\\Generic", "DBVersion", 0), 0x404);
  EXPECT_EQ(settings::GetProfileValueNames("Profiles\\ID2\\Generic"),
            (std::vector<CString>{"CompanyName", "DBVersion", "LAPTOPID"}));
}

TEST_F(Manager, DisableRefusesTheCurrentProfileAndIgnoresNoSelection) {
  EnableSlot(1);
  EnableSlot(4);
  const QByteArray before = SettingsText();
  msgbox::Script box;
  ScriptedUi ui;
  // The current profile is the one handed to the model; no ActiveProfile is stored in this test.
  CProfileListModel m(CProfileListModel::kManagement, ui, "Profiles\\ID4\\");
  m.Fill();

  m.DisableProfile(-1);
  EXPECT_TRUE(Messages(box).empty());
  m.DisableProfile(RowOf(m, "ID4"));
  EXPECT_EQ(Messages(box), std::vector<CString>{"Cannot Disable Current Profile"});
  EXPECT_EQ(Slots(m), (std::vector<CString>{"ID1", "ID4"}));
  EXPECT_EQ(SettingsText(), before);
}

TEST_F(Manager, CancelledCreationWritesNothingAndStillRefreshesTheList) {
  EnableSlot(0);
  EnableSlot(1);
  EnableSlot(3);
  ScriptedUi ui;
  QByteArray before;
  ui.create = [&] {
    CCreateProfileModel create;
    create.SetLaptopId("TYPED");
    // Meanwhile another program adds a profile.
    EnableSlot(8);
    // Taken after slot 8 is added, so the comparison below covers only what happens once the
    // creation is cancelled.
    before = SettingsText();
    return false;  // Cancel
  };
  CProfileListModel m(CProfileListModel::kManagement, ui);
  m.Fill();
  m.AddProfile();
  EXPECT_EQ(ui.createCalls, 1);
  EXPECT_EQ(SettingsText(), before);
  EXPECT_FALSE(settings::HasProfileValue("Profiles\\ID2\\", "Enabled"));
  // ID8 is listed although the creation answered false, so the refresh does not depend on success.
  EXPECT_EQ(Slots(m), (std::vector<CString>{"ID0", "ID1", "ID3", "ID8"}));
}
