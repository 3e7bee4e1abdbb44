// The system parameters page's rules without a window: what makes the page
// modified, the password and state texts, the password kept as a salted
// hash, the access code, the state written only while unlocked (and read
// back by the price library), the minimum order total that is no number,
// and a profile changed meanwhile. The dialogs are scripted.
#include "mainpagemodel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "control.h"
#include "msgbox.h"
#include "paramdlgmodels.h"
#include "price.h"
#include "scratchtest.h"
#include "settings.h"
#include "suitepassword.h"
#include "tamsel.h"
#include "valuehelpers.h"

namespace {

constexpr const char* kInvalid = "You have entered an invalid password.";
const CString kProfile = "Profiles\\ID0\\";
const CString kGeneric = kProfile + "Generic";

class MainPage : public testsupport::ScratchTest {
 protected:
  // The libraries as the fields below say; each dialog answers from its
  // queue (nothing left, or nullopt: Cancel) and counts how often it opened.
  MainPagePorts Ports() {
    MainPagePorts p;
    p.currentProfile = [this] { return m_current; };
    p.costLevel = [this] { return m_level; };
    p.hostControlsState = [this] { return m_host; };
    p.manageProfiles = [this] { ++m_managed; };
    p.askPassword = [this](CString& entered) { return Answer(m_passwords, m_askedPassword, entered); };
    p.askNewPassword = [this](CString& password) { return Answer(m_newPasswords, m_askedNew, password); };
    p.selectLevel = [this](int& level) {
      ++m_askedLevel;
      m_levelShown = level;
      if (m_levels.empty()) return false;
      level = m_levels.front();
      m_levels.pop_front();
      return true;
    };
    return p;
  }
  template <class T>
  static bool Answer(std::deque<std::optional<T>>& queue, int& count, T& out) {
    ++count;
    if (queue.empty()) return false;
    const std::optional<T> a = queue.front();
    queue.pop_front();
    if (!a) return false;
    out = *a;
    return true;
  }

  static void SetAccessCode(const CString& code) {
    settings::WriteProfileString(kAccessCodeSection, kAccessCodeValue, suitepassword::Hash(code));
  }
  static CString StoredStatus() {
    CString s = settings::GetProfileString("Generic", "Status", "<none>");
    if (s != "<none>") UnscrambleText(s);
    return s;
  }

  CString m_profile = kProfile;
  CString m_current = kProfile;
  int m_level = 0;
  bool m_host = false;
  std::deque<std::optional<CString>> m_passwords, m_newPasswords;
  std::deque<int> m_levels;
  int m_askedPassword = 0, m_askedNew = 0, m_askedLevel = 0, m_levelShown = -1, m_managed = 0;
};

}  // namespace

// What makes the page modified, and what a save writes: the contact alone
// does not count but is written; a value or level changed and changed back
// counts no more; a total is compared as the number it is; a password
// changed twice is asked for once.
TEST_F(MainPage, ModifiedAsTheValuesAndTheirSavedCopiesSay) {
  struct Case {
    const char* name;
    std::function<void(CMainPageModel&)> act;
    bool modified;
    int askedPassword;
  } cases[] = {
      {"nothing", [](CMainPageModel&) {}, false, 0},
      {"contact name and phone only",
       [](CMainPageModel& m) {
         m.SetValue(CMainPageModel::kContactName, "Pat Doyle");
         m.SetValue(CMainPageModel::kContactPhone, "555-0100");
       },
       false, 0},
      {"company", [](CMainPageModel& m) { m.SetValue(CMainPageModel::kCompanyName, "Harbor Foods"); }, true, 0},
      {"company and back",
       [](CMainPageModel& m) {
         m.SetValue(CMainPageModel::kCompanyName, "Harbor Foods");
         m.SetValue(CMainPageModel::kCompanyName, "Lakeshore");
       },
       false, 0},
      {"laptop id", [](CMainPageModel& m) { m.SetValue(CMainPageModel::kLaptopId, "LAP02"); }, true, 0},
      {"total as the same number", [](CMainPageModel& m) { m.SetValue(CMainPageModel::kMinOrderTotal, " 50 "); }, false,
       0},
      {"total", [](CMainPageModel& m) { m.SetValue(CMainPageModel::kMinOrderTotal, "75"); }, true, 0},
      {"level changed", [](CMainPageModel& m) { m.ChangeState(); }, true, 1},
      {"level changed and back",
       [](CMainPageModel& m) {
         m.ChangeState();
         m.ChangeState();
       },
       false, 1},
      {"password changed twice",
       [](CMainPageModel& m) {
         m.ChangePassword();
         m.ChangePassword();
       },
       true, 1},
      {"password in force typed as the new one", [](CMainPageModel& m) { m.ChangePassword(); }, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::WriteProfileString(kGeneric, "CompanyName", "Lakeshore");
    settings::WriteProfileString(kGeneric, "LaptopId", "LAP01");
    settings::WriteProfileInt(kGeneric, "MinOrderTotal", 50);
    settings::DeleteProfileValue(kGeneric, "ContactName");
    ASSERT_TRUE(suitepassword::Store("Old1"));
    SetAccessCode("OPENSESAME");
    m_askedPassword = 0;
    const std::string name = c.name;
    // The access code for a level, then 2 and (again) the level in force; the
    // old password, then "New1" and "New2" (or the old one once more).
    m_passwords = {CString(name.find("level") != std::string::npos ? "OPENSESAME" : "Old1")};
    m_levels = {2, 0};
    m_newPasswords = name.find("in force") != std::string::npos
                         ? std::deque<std::optional<CString>>{CString("Old1")}
                         : std::deque<std::optional<CString>>{CString("New1"), CString("New2")};
    msgbox::Script script;
    CMainPageModel model(m_profile, Ports());
    c.act(model);
    EXPECT_EQ(model.CheckModified(), c.modified);
    EXPECT_EQ(m_askedPassword, c.askedPassword);
    EXPECT_TRUE(script.Shown().empty());
    ASSERT_TRUE(model.SaveParameters());
    EXPECT_FALSE(model.CheckModified());
    if (name.rfind("contact", 0) == 0) {
      EXPECT_EQ(settings::GetProfileString(kGeneric, "ContactName"), "Pat Doyle");
      EXPECT_EQ(settings::GetProfileString(kGeneric, "ContactPhone"), "555-0100");
    }
    if (name == "password changed twice") {
      EXPECT_EQ(suitepassword::Check("New2", suitepassword::Stored()), suitepassword::Match::Yes);
      EXPECT_EQ(suitepassword::Check("New1", suitepassword::Stored()), suitepassword::Match::No);
    }
  }
}

// The password text: "Disabled" or "Enabled" for what is stored, marked
// while a change waits for the apply. A blank new password removes the
// password in force only at the apply.
TEST_F(MainPage, PasswordTextFollowsTheStoredAndTheWaitingPassword) {
  struct Case {
    const char* stored;  // nullptr: none
    const char* newPassword;
    const char* before;
    const char* waiting;
    const char* after;
  } cases[] = {
      {"Secret1", "", "Enabled", "Enabled - Modified but not yet saved.", "Disabled"},
      {nullptr, "Secret2", "Disabled", "Disabled - Modified but not yet saved.", "Enabled"},
      {"Secret1", "Secret2", "Enabled", "Enabled - Modified but not yet saved.", "Enabled"},
      {nullptr, "", "Disabled", "Disabled", "Disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " -> '" + c.newPassword + "'");
    ASSERT_TRUE(suitepassword::Store(c.stored ? c.stored : ""));
    m_passwords = {CString(c.stored ? c.stored : "")};
    m_newPasswords = {CString(c.newPassword)};
    m_askedPassword = 0;
    CMainPageModel model(m_profile, Ports());
    EXPECT_EQ(model.PasswordText(), c.before);
    model.ChangePassword();
    // With no password in force nothing is asked first.
    EXPECT_EQ(m_askedPassword, c.stored ? 1 : 0);
    EXPECT_EQ(model.PasswordText(), c.waiting);
    ASSERT_TRUE(model.SaveParameters());
    EXPECT_EQ(model.PasswordText(), c.after);
    const CString stored = settings::GetProfileString("Generic", "Password", "<none>");
    if (*c.newPassword == '\0') {
      EXPECT_EQ(stored, "");
    } else {
      // The hash, which the start-up gate checks the password against.
      EXPECT_EQ(stored.Find(c.newPassword), -1);
      EXPECT_EQ(suitepassword::Check(c.newPassword, stored), suitepassword::Match::Yes);
    }
  }
}

// A wrong old password, or Cancel, changes nothing; an older release's
// scrambled password is still taken as the old one and replaced by a hash.
TEST_F(MainPage, OldPasswordIsCheckedInEitherStoredForm) {
  ASSERT_TRUE(suitepassword::Store("Right1"));
  m_passwords = {CString("wrong"), std::nullopt};
  m_newPasswords = {CString("New1")};
  {
    msgbox::Script script;
    CMainPageModel model(m_profile, Ports());
    model.ChangePassword();
    model.ChangePassword();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, kInvalid);
    EXPECT_EQ(m_askedNew, 0);
    EXPECT_FALSE(model.CheckModified());
    ASSERT_TRUE(model.SaveParameters());
  }
  EXPECT_EQ(suitepassword::Check("Right1", suitepassword::Stored()), suitepassword::Match::Yes);

  CString scrambled = "Legacy7";
  ScrambleText(scrambled);
  settings::WriteProfileString("Generic", "Password", scrambled);
  m_passwords = {CString("Legacy7")};
  CMainPageModel model(m_profile, Ports());
  EXPECT_EQ(model.PasswordText(), "Enabled");
  model.ChangePassword();
  EXPECT_EQ(m_askedNew, 1);
  ASSERT_TRUE(model.SaveParameters());
  const CString stored = suitepassword::Stored();
  EXPECT_EQ(stored[0], '$');
  EXPECT_EQ(suitepassword::Check("New1", stored), suitepassword::Match::Yes);
}

// The access code is typed in any case and compared in capitals; without
// one set up nothing unlocks the state; a wrong code says so.
TEST_F(MainPage, AccessCodeUnlocksTheStateInAnyCaseAndNoneNever) {
  struct Case {
    const char* configured;  // nullptr: no setting
    const char* typed;
    bool unlocks;
  } cases[] = {
      {"OPENSESAME", "opensesame", true}, {"OPENSESAME", "OpenSesame", true},
      {"OPENSESAME", "OPENSESAM", false}, {nullptr, "", false},
      {nullptr, "opensesame", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configured ? c.configured : "(none)") + " / " + c.typed);
    settings::DeleteProfileValue(kAccessCodeSection, kAccessCodeValue);
    if (c.configured) SetAccessCode(c.configured);
    m_passwords = {CString(c.typed)};
    m_levels = {1};
    m_askedLevel = 0;
    msgbox::Script script;
    CMainPageModel model(m_profile, Ports());
    EXPECT_EQ(model.StateText(), "Customer - State changes allowed.");
    model.ChangeState();
    EXPECT_EQ(model.StateLock(), c.unlocks ? CMainPageModel::kUnlocked : CMainPageModel::kLocked);
    EXPECT_EQ(m_askedLevel, c.unlocks ? 1 : 0);
    EXPECT_EQ(model.Level(), c.unlocks ? 1 : 0);
    EXPECT_EQ(script.Shown().size(), c.unlocks ? 0u : 1u);
    if (!c.unlocks) {
      EXPECT_EQ(script.Shown()[0].text, kInvalid);
    }
  }
  // Unlocked once, the state stays so for the page's life.
  SetAccessCode("OPENSESAME");
  m_passwords = {CString("opensesame")};
  m_levels = {3, 2};
  m_askedPassword = 0;
  CMainPageModel model(m_profile, Ports());
  model.ChangeState();
  model.ChangeState();
  EXPECT_EQ(m_askedPassword, 1);
  EXPECT_EQ(m_levelShown, 3);
  EXPECT_EQ(model.StateText(), "Office - State changes allowed.");
}

// The state is written, scrambled, only while unlocked, and the price
// library's level follows it at its next reload; while the host controls
// the level the page cannot change it and never writes it.
TEST_F(MainPage, StateWrittenOnlyWhileUnlockedAndThePriceLevelFollows) {
  // A profile of this folder, as the program selects one.
  settings::WriteProfileInt("Profiles", "Created", 1);
  settings::WriteProfileInt(kProfile, "Enabled", 1);
  settings::WriteProfileString(kProfile + "Directories", "DatabaseDir", CString(Dir().string()));
  ASSERT_EQ(ChangeProfileLocation(kProfile), 0);
  ReloadSystemParameters();
  ASSERT_EQ(CostLevel(), 0);
  SetAccessCode("OPENSESAME");

  MainPagePorts real = Ports();
  real.currentProfile = [] { return ::ProfileLocation(); };
  real.costLevel = [] { return ::CostLevel(); };
  real.hostControlsState = [] { return HostControlsCostLevel(); };
  {
    CMainPageModel locked(m_profile, real);
    locked.SetValue(CMainPageModel::kCompanyName, "Harbor Foods");
    ASSERT_TRUE(locked.SaveParameters());
    EXPECT_EQ(StoredStatus(), "<none>");
  }
  m_passwords = {CString("opensesame")};
  m_levels = {1};
  {
    CMainPageModel page(m_profile, real);
    page.ChangeState();
    ASSERT_TRUE(page.SaveParameters());
    EXPECT_EQ(page.StateText(), "Sales - State changes allowed.");
  }
  EXPECT_NE(settings::GetProfileString("Generic", "Status"), "SALESREP");  // scrambled
  EXPECT_EQ(StoredStatus(), "SALESREP");
  EXPECT_EQ(settings::GetProfileString(kGeneric, "Status", "<none>"), "<none>");
  EXPECT_EQ(CostLevel(), 0);
  ReloadSystemParameters();
  EXPECT_EQ(CostLevel(), 1);

  // The host's key: the level is its, the button off, the state untouched.
  CControlDB control;
  ASSERT_EQ(control.CreateTable("CONTROL.DB"), 0);
  CControl key;
  key.Key = "CALL_REMOTE.COST_LEVEL";
  key.Type = 'C';
  key.Value = "OFFICE";
  ASSERT_EQ(control.InsertRecord(key), 0);
  ASSERT_EQ(control.Close(), 0);
  ReloadSystemParameters();
  m_passwords = {CString("opensesame")};
  m_askedPassword = m_askedLevel = 0;
  CMainPageModel host(m_profile, real);
  EXPECT_EQ(host.StateLock(), CMainPageModel::kHostControlled);
  EXPECT_FALSE(host.CanChangeState());
  EXPECT_EQ(host.StateText(), "Office - Controlled from main system.  State changes not allowed.");
  host.ChangeState();
  EXPECT_EQ(m_askedPassword + m_askedLevel, 0);
  ASSERT_TRUE(host.SaveParameters());
  EXPECT_EQ(StoredStatus(), "SALESREP");
}

// A minimum order total that is no whole number is refused with a message
// and nothing is written; the page keeps what was typed, and the corrected
// total saves.
TEST_F(MainPage, TotalThatIsNoNumberIsRefusedAndNothingWritten) {
  settings::WriteProfileInt(kGeneric, "MinOrderTotal", 50);
  SetAccessCode("OPENSESAME");
  m_passwords = {CString("opensesame")};
  m_levels = {2};
  m_newPasswords = {CString("New1")};
  CMainPageModel model(m_profile, Ports());
  EXPECT_EQ(model.Value(CMainPageModel::kMinOrderTotal), "50");
  model.SetValue(CMainPageModel::kCompanyName, "Harbor Foods");
  model.ChangeState();
  model.ChangePassword();
  for (const char* typed : {"", "12.5", "75 dollars", "99999999999"}) {
    SCOPED_TRACE(typed);
    model.SetValue(CMainPageModel::kMinOrderTotal, typed);
    msgbox::Script script;
    EXPECT_FALSE(model.SaveParameters());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Please enter an integer.");
    EXPECT_FALSE(model.MinOrderTotalIsWhole());
    EXPECT_TRUE(model.CheckModified());
    EXPECT_EQ(model.Value(CMainPageModel::kMinOrderTotal), typed);
  }
  EXPECT_EQ(settings::GetProfileString(kGeneric, "CompanyName", "<none>"), "<none>");
  EXPECT_EQ(settings::GetProfileString("Generic", "Password", "<none>"), "<none>");
  EXPECT_EQ(StoredStatus(), "<none>");
  EXPECT_TRUE(model.PasswordChanged());

  model.SetValue(CMainPageModel::kMinOrderTotal, "-25");
  ASSERT_TRUE(model.SaveParameters());
  EXPECT_EQ(settings::GetProfileInt(kGeneric, "MinOrderTotal", 0), -25);
  EXPECT_EQ(settings::GetProfileString(kGeneric, "CompanyName"), "Harbor Foods");
  EXPECT_EQ(StoredStatus(), "SALESMNGR");
  EXPECT_EQ(suitepassword::Check("New1", suitepassword::Stored()), suitepassword::Match::Yes);
}

// A model that ends without a save (the sheet's Cancel) writes nothing of
// its changes.
TEST_F(MainPage, EndingWithoutSaveWritesNeitherPasswordNorState) {
  SetAccessCode("OPENSESAME");
  const QByteArray before = SettingsText();
  m_passwords = {CString("opensesame")};
  m_levels = {3};
  m_newPasswords = {CString("New1")};
  {
    CMainPageModel model(m_profile, Ports());
    model.ChangePassword();
    model.ChangeState();
    EXPECT_TRUE(model.CheckModified());
  }
  EXPECT_EQ(SettingsText(), before);
}

// The values of another profile: the one the profile library names now is
// shown after a warning, and a save tells that the profile changed.
TEST_F(MainPage, ProfileChangedMeanwhileIsSaidAndTheNewOneShown) {
  settings::WriteProfileString("Profiles\\ID3\\Generic", "CompanyName", "Third");
  m_current = "Profiles\\ID3\\";
  msgbox::Script script;
  CMainPageModel model(m_profile, Ports());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "WARNING: Profile changed since startup.\n\nNEW profile information displayed.");
  EXPECT_EQ(m_profile, "Profiles\\ID3\\");
  EXPECT_EQ(model.ProfileText(), "For Profile ID: Profiles\\ID3\\");
  EXPECT_EQ(model.Value(CMainPageModel::kCompanyName), "Third");
  m_current = "Profiles\\ID5\\";
  ASSERT_TRUE(model.SaveParameters());
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].text,
            "Current Profile Has Changed.\nPlease exit program and restart or system will become unstable");
  model.ManageProfiles();
  EXPECT_EQ(m_managed, 1);
}

// The new password's dialog: entries that differ are refused and the dialog
// stays; a blank pair asks first; the taken password is the entry.
TEST(ChangePasswordModel, MismatchRefusedAndBlankConfirmed) {
  CChangePasswordModel model;
  msgbox::Script script({msgbox::IdOk, msgbox::IdNo, msgbox::IdYes});
  EXPECT_FALSE(model.Ok("abc", "abd"));
  EXPECT_FALSE(model.Ok("", ""));
  EXPECT_TRUE(model.Ok("", ""));
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[0].text, "The password entry does not match.  Please try again.");
  EXPECT_EQ(script.Shown()[1].text,
            "You have entered a blank password.  Are you sure that you want to disable this password?");
  EXPECT_EQ(script.Shown()[1].buttons, msgbox::Buttons::YesNo);
  EXPECT_TRUE(model.Password().IsEmpty());
  EXPECT_TRUE(model.Ok("Secret9", "Secret9"));
  EXPECT_EQ(model.Password(), "Secret9");
  EXPECT_EQ(script.Shown().size(), 3u);
}

// The level dialog keeps the level it was opened on until a click; a level
// outside 0 to 3 presses the level 0 button.
TEST(StateSelModel, OpensOnTheLevelAndTakesTheClick) {
  for (int level : {0, 1, 2, 3}) {
    CStateSelModel model(level);
    EXPECT_EQ(model.PressedAtOpening(), level);
    EXPECT_EQ(model.Selection(), level);
  }
  CStateSelModel odd(7);
  EXPECT_EQ(odd.PressedAtOpening(), 0);
  odd.Click(3);
  EXPECT_EQ(odd.Selection(), 3);
  EXPECT_EQ(UserStateWord(7), CString("CUSTOMER"));
  EXPECT_EQ(UserStateWord(3), CString("SUPERSALES"));
}
