/*
 * Decides whether a program may start, in four steps that each can end the run. The profile
 * location has to be settled first, because the layout version is read from a settings section
 * named after it. A session mark then skips the password prompt, and a password that matches
 * leaves such a mark.
 */
#include "gate.h"

#include "headertables.h"
#include "launch.h"
#include "msgbox.h"
#include "sessionmark.h"
#include "settings.h"
#include "suitepassword.h"
#include "tamsel.h"
#include "valuehelpers.h"
#include "vitrelapp.h"

namespace vitrel {
namespace {

constexpr const char* kNoProfile = "Unable to determine system profile.  Program execution terminating.";
constexpr const char* kBadPassword = "You have entered an invalid password.  Program execution will terminate.";

void Tell(const char* text) { msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::None, vitrel::BoxTitle()); }

}  // namespace

GatePorts GatePorts::Default() {
  GatePorts p;
  p.selectProfile = [](int force, char* section) { return SelectProfile(force, section, nullptr); };
  p.startProgram = [](const QString& name, const QStringList& args) { return qipc::StartProgram(name, args); };
  p.hasMark = [] { return qipc::HasSessionMark(); };
  p.addMark = [] { return qipc::AddSessionMark(); };
  return p;
}

int ValidatePassword(CVitrelDLL& app, const GatePorts& ports) {
  // 1. The profile.
  if (app.GetProfileLocation().IsEmpty()) app.SetProfileLocation(app.ActiveProfileLocation());
  if (app.GetProfileLocation().IsEmpty()) {
    char section[30] = {};
    // The buffer starts zeroed, so a selection that writes no name reads as none chosen.
    if (ports.selectProfile(0, section) >= 0 && section[0]) app.SetProfileLocation(CString(section));
  }
  const CString location = app.GetProfileLocation();
  const int created = settings::GetProfileInt("Profiles", "Created", 0);
  // With no profile list yet (created is 0), an empty location is no error here and goes on to the
  // upgrade step.
  if (location.IsEmpty() && created != 0) {
    Tell(kNoProfile);
    return 0;
  }

  // 2. The database's layout version: older than the suite's, or no profile
  // list yet, hands over to the upgrade program.
  const CString generic = location + "Generic";
  const int version = settings::GetProfileInt(generic, "DBVersion", 0);
  const int build = settings::GetProfileInt(generic, "Build", 0);
  const int suiteVersion = GetProgramVersion();
  const int suiteBuild = GetProgramBuild();
  // Build counts only when versions are equal: against suite 5 build 10, a database at 5 build 9
  // is upgraded and one at 6 build 1 passes.
  if (version < suiteVersion || (version == suiteVersion && build < suiteBuild) || created == 0) {
    ports.startProgram(kUpgradeProgram, {});  // not waited for, not checked
    app.EnableSplashScreen(true);
    return 0;
  }

  // 3. Accepted earlier in this session.
  if (ports.hasMark()) {
    ports.addMark();
    app.EnableSplashScreen(false);
    return 1;
  }

  // 4. The password.
  app.EnableSplashScreen(true);
  const CString stored = suitepassword::Stored();
  CString entered;
  // A cancelled prompt doesn't return early; it becomes an empty entry that Check judges.
  if (!stored.IsEmpty() && !app.Ui().AskPassword(entered)) entered = CString();
  const suitepassword::Match match = suitepassword::Check(entered, stored);
  // Must come before Wipe, since Store needs the typed text.
  if (match == suitepassword::Match::YesOldForm) suitepassword::Store(entered);
  suitepassword::Wipe(entered);
  if (match == suitepassword::Match::No) {
    Tell(kBadPassword);
    return 0;
  }
  ports.addMark();
  return 1;
}

}  // namespace vitrel
