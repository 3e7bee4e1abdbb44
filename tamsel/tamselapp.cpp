#include "tamselapp.h"

#include <QDir>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "msgbox.h"
#include "settings.h"

namespace profiles {

CString SlotSection(int slot) { return CString::Formatted("Profiles\\ID%d\\", slot); }

CString SubSection(const CString& section, const char* name) {
  CString s = section;
  if (!s.IsEmpty() && s[s.GetLength() - 1] != '\\' && s[s.GetLength() - 1] != '/') s += '\\';
  return s + name;
}

bool IsEnabled(const CString& section) { return settings::GetProfileInt(section, "Enabled", 0) != 0; }

int FirstFreeSlot() {
  for (int n = 0; n < kSlots; ++n)
    if (!IsEnabled(SlotSection(n))) return n;
  return -1;
}

}  // namespace profiles

namespace {

// What the rules have before the dialogs library installs its dialogs.
class CNoProfileUi : public CProfileUi {
 public:
  bool ChooseProfile(CString&) override { Fail(); }
  void ManageProfiles(const CString&) override { Fail(); }
  bool CreateProfile() override { Fail(); }

 private:
  [[noreturn]] static void Fail() { throw std::runtime_error("no profile dialogs are installed"); }
};

// Constant-initialised, so that the shared library may install its dialogs
// while it is being loaded.
std::atomic<CProfileUi*> g_installedUi{nullptr};

}  // namespace

void InstallProfileUi(CProfileUi* ui) { g_installedUi = ui; }

CProfileUi& InstalledProfileUi() {
  static CNoProfileUi none;
  CProfileUi* ui = g_installedUi;
  return ui ? *ui : none;
}

CTamselApp& TamselApp() {
  static CTamselApp app;
  return app;
}

void CTamselApp::ActivateProfile(const CString& section) {
  if (!profiles::IsEnabled(section)) return;
  m_profileLocation = section;
  m_databaseFolder = settings::GetProfileString(profiles::SubSection(section, "Directories"), "DatabaseDir", "");
  // Tables are opened by bare file name, so the folder becomes the current
  // directory. A folder that is not there yet is the caller's to create.
  if (!m_databaseFolder.IsEmpty()) QDir::setCurrent(m_databaseFolder.ToQString());
}

void CTamselApp::ResolveActiveProfile(int force) {
  const CString activeLocation = ProfileLocation();
  const CString activeFolder = m_databaseFolder;
  try {
    m_profileLocation = settings::GetProfileString("Profiles", "ActiveProfile", "");
    m_profileLocation.Trim();

    if (force == 0 && !m_profileLocation.IsEmpty() && profiles::IsEnabled(m_profileLocation)) {
      // A repeated selection keeps the folder (and current directory) it
      // already has. When another program has stored a different profile
      // since, that one is activated, so that section and folder agree.
      if (m_databaseFolder.IsEmpty() || m_profileLocation != activeLocation) ActivateProfile(m_profileLocation);
    } else {
      // The enabled slot with the highest number is the default profile.
      m_profileLocation.Empty();
      int enabled = 0;
      for (int n = 0; n < profiles::kSlots; ++n) {
        if (!profiles::IsEnabled(CString::Formatted("Profiles\\ID%d", n))) continue;
        m_profileLocation = CString::Formatted("Profiles\\ID%d", n) + "\\";
        ++enabled;
      }
      if (enabled > 1) {
        CString chosen;
        if (Ui().ChooseProfile(chosen)) {
          ActivateProfile(chosen);
        } else {
          msgbox::Show("Profile Selection Canceled, using default profile of " + m_profileLocation);
          ActivateProfile(m_profileLocation);
        }
      } else if (enabled == 1) {
        ActivateProfile(m_profileLocation);
      } else {
        m_databaseFolder.Empty();  // no profile is active any more
      }
    }
  } catch (...) {
    // A selection that could not finish leaves the process as it was.
    m_profileLocation = activeLocation;
    m_databaseFolder = activeFolder;
    throw;
  }

  if (!m_profileLocation.IsEmpty()) settings::WriteProfileString("Profiles", "ActiveProfile", m_profileLocation);
}

int CTamselApp::SelectProfile(int force, char* section) {
  ResolveActiveProfile(force);
  const CString location = ProfileLocation();
  if (!location.IsEmpty()) {
    if (section) {
      const size_t n = std::min<size_t>(static_cast<size_t>(location.GetLength()), 29);
      std::memcpy(section, location.c_str(), n);
      section[n] = '\0';
    }
    return 0;
  }
  if (settings::GetProfileInt("Profiles", "Created", 0) == 0) {
    // No profile was ever created: the caller runs the upgrade program.
    if (section) section[0] = '\0';
    return 0;
  }
  return -1;
}

int CTamselApp::ChangeProfileLocation(const CString& section) {
  ActivateProfile(section);
  return ProfileLocation() == section ? 0 : -1;
}

void CTamselApp::ManageProfiles() { Ui().ManageProfiles(ProfileLocation()); }

CString CTamselApp::ProfileLocation() {
  m_profileLocation.Trim();
  return m_profileLocation;
}

CString CTamselApp::ProfileDatabaseLocation() {
  m_databaseFolder.Trim();
  return m_databaseFolder;
}
