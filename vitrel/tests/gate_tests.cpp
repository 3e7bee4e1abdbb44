#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

#include "gate.h"
#include "headertables.h"
#include "msgbox.h"
#include "settings.h"
#include "suitepassword.h"
#include "valuehelpers.h"
#include "vitrelapp.h"

namespace {

// The password dialog's answers, scripted.
class ScriptedUi : public CVitrelUi {
 public:
  std::optional<CString> answer;  // nullopt: Escape
  int asked = 0;
  // The call is counted before the answer is looked at, so an Escape still shows up as a dialog in
  // `asked`. On Escape `entered` is left untouched.
  bool AskPassword(CString& entered) override {
    ++asked;
    if (!answer) return false;
    entered = *answer;
    return true;
  }
  // Reports success without ever running the callback.
  bool ShowSplash(void*, std::function<void()>) override { return true; }
};

// Selects what the test writes before the gate runs: nothing, the result of suitepassword::Store,
// or text passed through ScrambleText.
enum class Stored { None, Hash, OldForm };

// Rows fill this aggregate by position, so a field added or moved here must be added or moved in
// every row below.
struct GateCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  int created;
  int version, build;
  // False makes the profile source return an empty section.
  bool profile;           // a profile is active
  bool markPresent;
  Stored stored;
  // Rows that expect no dialog still give a text here; it is never read in them.
  std::optional<const char*> typed;  // nullopt: Escape
  // Expected:
  int result;
  bool upgrade;
  bool dialog;
  // True exactly in the rows with result 1, even when a mark is already present. Only "at least
  // one" is checked, not the number.
  bool markAdded;
  const char* message;  // nullptr: none
  // False only without an active profile or with the mark present; a wrong password leaves it
  // true.
  bool splash;
};

// Compared as whole texts, including the two spaces between sentences.
constexpr const char* kNoProfile = "Unable to determine system profile.  Program execution terminating.";
constexpr const char* kBad = "You have entered an invalid password.  Program execution will terminate.";

class PasswordGate : public testing::TestWithParam<GateCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_cwd = std::filesystem::current_path();
    settings::SetSettingsFile(m_dir.filePath("Quintar 32.ini"));
  }
  // Runs before m_dir is destroyed, so the process has already left the folder when it is deleted.
  void TearDown() override {
    std::filesystem::current_path(m_cwd);  // the gate moves into the profile's folder
    settings::SetSettingsFile(QString());
  }
  QTemporaryDir m_dir;
  std::filesystem::path m_cwd;
};

TEST_P(PasswordGate, Decides) {
  const GateCase& c = GetParam();
  // The trailing backslash lets "Generic" be appended directly, giving Profiles\ID0\Generic.
  const CString section = "Profiles\\ID0\\";
  settings::WriteProfileInt("Profiles", "Created", c.created);
  settings::WriteProfileInt(section + "Generic", "DBVersion", c.version);
  settings::WriteProfileInt(section + "Generic", "Build", c.build);
  if (c.stored == Stored::Hash) suitepassword::Store("Secret1");
  if (c.stored == Stored::OldForm) {
    CString old = "Secret1";
    ScrambleText(old);
    // Goes to the top-level Generic section, not the profile's: the password does not belong to
    // one profile.
    settings::WriteProfileString("Generic", "Password", old);
  }

  std::vector<QString> started;
  int marksAdded = 0;
  vitrel::GatePorts ports;
  ports.selectProfile = [](int, char*) { return -1; };
  // Records the name and reports success, so no process is started; the arguments are ignored.
  ports.startProgram = [&](const QString& name, const QStringList&) {
    started.push_back(name);
    return true;
  };
  ports.hasMark = [&] { return c.markPresent; };
  ports.addMark = [&] {
    ++marksAdded;
    return true;
  };
  ScriptedUi ui;
  if (c.typed) ui.answer = CString(*c.typed);
  msgbox::Script boxes;
  // The lambdas capture locals by reference, so the app must not outlive this test body. The
  // folder they return is the temporary one.
  CVitrelDLL app(CVitrelDLL::ProfileSource{[&] { return c.profile ? section : CString(); },
                                           [&] { return CString::FromQString(m_dir.path()); }});
  app.SetUi(&ui);

  EXPECT_EQ(vitrel::ValidatePassword(app, ports), c.result);
  EXPECT_EQ(started.size(), c.upgrade ? 1u : 0u);
  if (c.upgrade) {
    EXPECT_EQ(started[0], QString("halcrest"));
  }
  EXPECT_EQ(ui.asked, c.dialog ? 1 : 0);
  EXPECT_EQ(marksAdded > 0, c.markAdded);
  if (c.message) {
    // Fatal on purpose: the lines below index the first box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(c.message));
    EXPECT_EQ(boxes.Shown()[0].caption, vitrel::BoxTitle());
  } else {
    EXPECT_TRUE(boxes.Shown().empty());
  }
  EXPECT_EQ(app.SplashAllowed(), c.splash);
}

// Version is compared before build: 0x403 with build 9 upgrades, 0x404 needs build 4, and 0x405
// passes with build 0. A Created value of 0 upgrades even at 0x404 build 4. Escape ends with the
// same message as a wrong password, and a present mark lets the gate pass without asking, whatever
// is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordGate,
    testing::Values(
        GateCase{"OlderVersionUpgrades", 1, 0x403, 9, true, false, Stored::None, "", 0, true, false, false, nullptr, true},
        GateCase{"Build3Upgrades", 1, 0x404, 3, true, false, Stored::None, "", 0, true, false, false, nullptr, true},
        GateCase{"Build4Passes", 1, 0x404, 4, true, false, Stored::None, "", 1, false, false, true, nullptr, true},
        GateCase{"Build5Passes", 1, 0x404, 5, true, false, Stored::None, "", 1, false, false, true, nullptr, true},
        GateCase{"NewerVersionAnyBuildPasses", 1, 0x405, 0, true, false, Stored::None, "", 1, false, false, true,
                 nullptr, true},
        GateCase{"NoProfileListUpgrades", 0, 0x404, 4, true, false, Stored::None, "", 0, true, false, false, nullptr,
                 true},
        GateCase{"NoProfileChosenEnds", 1, 0x404, 4, false, false, Stored::None, "", 0, false, false, false, kNoProfile,
                 false},
        GateCase{"RightPassword", 1, 0x404, 4, true, false, Stored::Hash, "Secret1", 1, false, true, true, nullptr,
                 true},
        GateCase{"PasswordIsCaseSensitive", 1, 0x404, 4, true, false, Stored::Hash, "secret1", 0, false, true, false,
                 kBad, true},
        GateCase{"EscapeEnds", 1, 0x404, 4, true, false, Stored::Hash, std::nullopt, 0, false, true, false, kBad, true},
        GateCase{"OldFormAccepted", 1, 0x404, 4, true, false, Stored::OldForm, "Secret1", 1, false, true, true,
                 nullptr, true},
        GateCase{"OldFormWrong", 1, 0x404, 4, true, false, Stored::OldForm, "Secret", 0, false, true, false, kBad,
                 true},
        GateCase{"MarkPresentSkipsDialogAndSplash", 1, 0x404, 4, true, true, Stored::Hash, "wrong", 1, false, false,
                 true, nullptr, false}),
    [](const testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// Reuses the temporary settings and folder handling only. Its tests are TEST_F and have no
// parameter, so GetParam() must not be called in them.
class SuitePassword : public PasswordGate {};

TEST_F(SuitePassword, OldFormIsReplacedByTheHashAfterTheFirstRightEntry) {
  CString old = "Secret1";
  ScrambleText(old);
  settings::WriteProfileString("Generic", "Password", old);
  vitrel::GatePorts ports;
  ports.selectProfile = [](int, char*) { return -1; };
  ports.startProgram = [](const QString&, const QStringList&) { return true; };
  ports.hasMark = [] { return false; };
  ports.addMark = [] { return true; };
  // Created 1, version 0x404 and build 4 are the lowest values in the table above that get past
  // the upgrade check, so the gate reaches the password.
  settings::WriteProfileInt("Profiles", "Created", 1);
  settings::WriteProfileInt("Profiles\\ID0\\Generic", "DBVersion", 0x404);
  settings::WriteProfileInt("Profiles\\ID0\\Generic", "Build", 4);
  ScriptedUi ui;
  ui.answer = CString("Secret1");
  CVitrelDLL app(CVitrelDLL::ProfileSource{[] { return CString("Profiles\\ID0\\"); },
                                           [&] { return CString::FromQString(m_dir.path()); }});
  app.SetUi(&ui);
  ASSERT_EQ(vitrel::ValidatePassword(app, ports), 1);
  // Read back after the gate returns, to see what it wrote over the scrambled text.
  const CString now = suitepassword::Stored();
  EXPECT_EQ(now[0], '$');
  EXPECT_EQ(now.Find("Secret1"), -1);
  EXPECT_EQ(suitepassword::Check("Secret1", now), suitepassword::Match::Yes);
  EXPECT_EQ(suitepassword::Check("Secret2", now), suitepassword::Match::No);
}

// Two hashes of one password differ, so a stored hash can't be tested by comparing strings; Check
// has to be given the stored value. An empty password hashes to an empty string, which matches
// only an empty entry.
TEST_F(SuitePassword, HashesAreSaltedAndEmptyMeansNone) {
  const CString a = suitepassword::Hash("pw"), b = suitepassword::Hash("pw");
  EXPECT_NE(a, b);
  EXPECT_EQ(suitepassword::Check("pw", a), suitepassword::Match::Yes);
  EXPECT_EQ(suitepassword::Check("pw", b), suitepassword::Match::Yes);
  EXPECT_TRUE(suitepassword::Hash("").IsEmpty());
  EXPECT_EQ(suitepassword::Check("", ""), suitepassword::Match::Yes);
  EXPECT_EQ(suitepassword::Check("x", ""), suitepassword::Match::No);
  EXPECT_EQ(suitepassword::Check("", a), suitepassword::Match::No);
}

}  // namespace
