/*
 * Loads the system parameters, holds the edits and writes them back in one batch. The constructor
 * settles which profile applies before it reads anything, and keeps saved copies that
 * CheckModified compares with. A new password and a new level wait in memory until SaveParameters,
 * which renews the saved copies only after the commit. m_lock decides whether the level may be
 * changed and whether it is written at all.
 */
#include "mainpagemodel.h"

#include "control.h"
#include "msgbox.h"
#include "numparse.h"
#include "price.h"
#include "settings.h"
#include "suitepassword.h"
#include "tamsel.h"
#include "valuehelpers.h"

namespace {

constexpr const char* kInvalidPassword = "You have entered an invalid password.";
constexpr const char* kNotInteger = "Please enter an integer.";

// The values of the profile's "Generic", in the order of the fields.
const char* const kEntries[CMainPageModel::kFieldCount] = {"CompanyName", "LaptopId", "MinOrderTotal", "ContactName",
                                                           "ContactPhone"};

}  // namespace

const char* UserStateWord(int level) {
  switch (level) {
    case 1: return "SALESREP";
    case 2: return "SALESMNGR";
    case 3: return "SUPERSALES";
    default: return "CUSTOMER";
  }
}

// Both calls report success as 0. If the database can't be opened or the key is absent the answer
// is false, and the model starts as kLocked, not kHostControlled.
bool HostControlsCostLevel() {
  CControlDB db;
  CControl found;
  return db.Open() == 0 && db.GetControl(found, "CALL_REMOTE.COST_LEVEL") == 0;
}

// The three dialog ports stay empty here; the model treats an empty one as Cancel, and CMainPage
// fills them in.
MainPagePorts MainPagePorts::Default() {
  MainPagePorts p;
  p.currentProfile = [] { return ::ProfileLocation(); };
  p.costLevel = [] { return ::CostLevel(); };
  p.hostControlsState = [] { return HostControlsCostLevel(); };
  p.manageProfiles = [] { ::ManageProfiles(); };
  return p;
}

CMainPageModel::CMainPageModel(CString& profileLocation, MainPagePorts ports)
    : m_profileLocation(profileLocation), m_ports(std::move(ports)) {
  // 1. A profile changed since the program chose its own.
  const CString current = m_ports.currentProfile ? m_ports.currentProfile() : m_profileLocation;
  // An empty prefix is kept as it is, without a warning, even when the library names another
  // profile.
  if (current != m_profileLocation && !m_profileLocation.IsEmpty()) {
    msgbox::Show("WARNING: Profile changed since startup.\n\nNEW profile information displayed.");
    // The member is a reference, so this changes the caller's string too. It must happen before
    // the reads below, which build their section from it.
    m_profileLocation = current;
  }

  // 2.-3. The values, each read as it is, and their saved copies.
  const std::vector<CString> stored =
      settings::GetProfileStrings(m_profileLocation + "Generic", {kEntries, kEntries + kFieldCount});
  for (int f = 0; f < kFieldCount; ++f) m_values[f] = stored[static_cast<size_t>(f)];
  // The total as the integer it is read as (0 when it is none).
  m_savedMinOrderTotal = settings::GetProfileInt(m_profileLocation + "Generic", "MinOrderTotal", 0);
  // Puts the parsed number back as text, so the edit shows exactly what the saved copy holds and
  // the page starts unmodified.
  m_values[kMinOrderTotal] = CString::Formatted("%d", m_savedMinOrderTotal);
  m_savedCompanyName = m_values[kCompanyName];
  m_savedLaptopId = m_values[kLaptopId];
  m_savedPassword = suitepassword::Stored();

  // 4. The state's lock.
  m_lock = m_ports.hostControlsState && m_ports.hostControlsState() ? kHostControlled : kLocked;

  // 5. The level the price library reports.
  m_level = m_savedLevel = m_ports.costLevel ? m_ports.costLevel() : 0;
}

// A new password that was never applied is still held as plain text here.
CMainPageModel::~CMainPageModel() { suitepassword::Wipe(m_newPassword); }

void CMainPageModel::SetValue(Field field, const CString& text) {
  m_values[field] = field == kLaptopId ? text.Left(kLaptopIdLength) : text;
}

void CMainPageModel::ChangePassword() {
  // The password in force first, unless it was already changed (and so
  // given) since the last apply.
  if (!m_savedPassword.IsEmpty() && !m_passwordChanged) {
    CString entered;
    if (!m_ports.askPassword || !m_ports.askPassword(entered)) return;
    // Anything but No is accepted, so a password stored in the older form still lets its owner set
    // a new one.
    const bool right = suitepassword::Check(entered, m_savedPassword) != suitepassword::Match::No;
    suitepassword::Wipe(entered);
    if (!right) {
      msgbox::Show(kInvalidPassword);
      return;
    }
  }
  CString password;
  // Cancel leaves a password waiting from an earlier change in place.
  if (!m_ports.askNewPassword || !m_ports.askNewPassword(password)) return;
  suitepassword::Wipe(m_newPassword);
  // The password in force typed again changes nothing (an older release's
  // scrambled form is replaced by the hash, though).
  m_passwordChanged = suitepassword::Check(password, m_savedPassword) != suitepassword::Match::Yes;
  // Compared with the stored password, not the waiting one: typing the password in force after
  // choosing another withdraws the waiting change.
  if (m_passwordChanged) m_newPassword = password;
  suitepassword::Wipe(password);
}

// A right access code unlocks the state for the rest of the model's life; nothing sets the lock
// back.
void CMainPageModel::ChangeState() {
  if (m_lock == kHostControlled) return;
  if (m_lock == kLocked) {
    CString code;
    if (!m_ports.askPassword || !m_ports.askPassword(code)) return;
    // The stored hash is made from the code in capitals, so "abc" has to be checked as "ABC".
    code.MakeUpper();
    // Without an access code set up nothing unlocks the state.
    const CString stored = settings::GetProfileString(kAccessCodeSection, kAccessCodeValue);
    const bool right = !stored.IsEmpty() && suitepassword::Check(code, stored) == suitepassword::Match::Yes;
    suitepassword::Wipe(code);
    if (!right) {
      msgbox::Show(kInvalidPassword);
      return;
    }
    // Set before the level is chosen, so cancelling the next dialog doesn't cost the user the
    // access code again.
    m_lock = kUnlocked;
  }
  // The dialog works on a copy, so whatever it leaves there on Cancel doesn't reach m_level.
  int level = m_level;
  if (m_ports.selectLevel && m_ports.selectLevel(level)) m_level = level;
}

void CMainPageModel::ManageProfiles() {
  if (m_ports.manageProfiles) m_ports.manageProfiles();
}

bool CMainPageModel::SaveParameters() {
  int minOrderTotal = 0;
  // Parsed before the batch starts, so a bad total stops the save with nothing written.
  if (!numparse::ParseInt(m_values[kMinOrderTotal].c_str(), minOrderTotal)) {
    msgbox::Show(kNotInteger, msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return false;
  }
  const CString generic = m_profileLocation + "Generic";
  bool ok = true;
  {
    // Each write below runs only while ok is still true. After the first failure the rest are
    // skipped and Commit isn't called.
    settings::Batch batch;
    for (int f = 0; f < kFieldCount; ++f)
      ok = ok && (f == kMinOrderTotal ? settings::WriteProfileInt(generic, kEntries[f], minOrderTotal)
                                      : settings::WriteProfileString(generic, kEntries[f], m_values[f]));
    // Only a new password is stored: the hash in force stays as it is.
    if (m_passwordChanged) ok = ok && suitepassword::Store(m_newPassword);
    // Unless the state was unlocked here, the stored status is left untouched. For level 2 the
    // word is "SALESMNGR".
    if (m_lock == kUnlocked) {
      CString word = UserStateWord(m_level);
      ScrambleText(word);  // the price library reads it so
      ok = ok && settings::WriteProfileString("Generic", "Status", word);
    }
    ok = ok && batch.Commit();
  }
  if (!ok) {
    msgbox::Error("The system parameters could not be saved to " + CString::FromQString(settings::SettingsFile()) +
                  ".");
    return false;
  }
  // Reached only after the commit; after a failed save the old copies remain and CheckModified
  // still reports the edits.
  m_savedCompanyName = m_values[kCompanyName];
  m_savedLaptopId = m_values[kLaptopId];
  m_savedMinOrderTotal = minOrderTotal;
  if (m_passwordChanged) {
    suitepassword::Wipe(m_newPassword);
    m_passwordChanged = false;
    // Read back because the stored form differs from the typed text; the next ChangePassword
    // checks against it.
    m_savedPassword = suitepassword::Stored();
  }
  if (m_lock == kUnlocked) m_savedLevel = m_level;

  // A profile changed meanwhile only brings a warning: the values have gone to the old prefix,
  // which is kept, unlike in the constructor. The save still counts as done.
  const CString current = m_ports.currentProfile ? m_ports.currentProfile() : m_profileLocation;
  if (current != m_profileLocation && !m_profileLocation.IsEmpty())
    msgbox::Show("Current Profile Has Changed.\nPlease exit program and restart or system will become unstable");
  return true;
}

bool CMainPageModel::MinOrderTotalIsWhole() const {
  int value = 0;
  return numparse::ParseInt(m_values[kMinOrderTotal].c_str(), value);
}

bool CMainPageModel::CheckModified() const {
  int minOrderTotal = 0;
  // The total is compared as a number, and text that is no number counts as a change.
  const bool totalChanged =
      !numparse::ParseInt(m_values[kMinOrderTotal].c_str(), minOrderTotal) || minOrderTotal != m_savedMinOrderTotal;
  // Picking level 3 and then the saved 1 again leaves nothing modified, as only the final level
  // counts.
  return m_values[kCompanyName] != m_savedCompanyName || m_values[kLaptopId] != m_savedLaptopId || totalChanged ||
         m_passwordChanged || (m_lock == kUnlocked && m_level != m_savedLevel);
}

CString CMainPageModel::ProfileText() const { return "For Profile ID: " + m_profileLocation; }

CString CMainPageModel::StateText() const {
  CString text;
  switch (m_level) {
    case 3: text = "Invoice - "; break;
    case 2: text = "Office - "; break;
    case 1: text = "Sales - "; break;
    default: text = "Customer - "; break;
  }
  // The locked state also reads as allowed, since the access code is asked for only when the
  // button is pressed.
  return text + (m_lock == kHostControlled ? "Controlled from main system.  State changes not allowed."
                                           : "State changes allowed.");
}

// The first word follows the stored password, not the waiting one: a first password reads
// "Disabled - Modified but not yet saved." until it is applied.
CString CMainPageModel::PasswordText() const {
  return CString(m_savedPassword.IsEmpty() ? "Disabled" : "Enabled") +
         (m_passwordChanged ? " - Modified but not yet saved." : "");
}
