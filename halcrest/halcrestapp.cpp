#include "halcrestapp.h"

#include <QDir>

#include "halcrestdlgmodel.h"
#include "launch.h"
#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"
#include "valuehelpers.h"

namespace {

constexpr const char* kCaption = "Halcrest";
constexpr const char* kNoProfile = "Unable to find any active profiles to upgrade";
constexpr const char* kNotInstalled = "Current Quintar Program Not Correctly Installed.\n\n";
// The old folder of a profile that names none: no folder here.
constexpr const char* kNoDatabaseDir = "C:\\ORDER";

void Tell(const CString& text, msgbox::Icon icon = msgbox::Icon::None) {
  msgbox::Show(text, msgbox::Buttons::Ok, icon, kCaption);
}

// The values a release without profiles kept in its own "Generic" section,
// copied into profile 0's, each with the default it is read with.
struct MigratedInt {
  const char* name;
  int fallback;
};
constexpr MigratedInt kMigratedInts[] = {
    {"Build", -1},
    {"DBVersion", -1},
    {"IncludeHistory", 0},
    {"LastDatabase", -1},
    {"LastUpdateVersion", -1},
    {"MinOrderTotal", 0},
    {"RequestConfirmation", 1},
    {"Updated", 0},
    {"UpdatedMajCat", 1},
    {"UpdateHigh", 0},
    {"UpdateHigh2", 0},
    {"UpdateLow", 0},
    {"UpdateLow2", 0},
};
constexpr const char* kMigratedStrings[] = {"CompanyName", "ContactName",  "ContactPhone", "LaptopID",
                                            "LastConfirm", "LastFilename", "LastPosition", "ThisFilename"};

}  // namespace

HalcrestPorts HalcrestPorts::Default() {
  HalcrestPorts p;
  p.programFolder = [] { return CString::FromQString(qipc::ProgramFolder()); };
  p.documentsFolder = [] { return settings::DocumentsFolder(); };
  p.profileLocation = [] { return ::ProfileLocation(); };
  p.profileDatabaseLocation = [] { return ::ProfileDatabaseLocation(); };
  p.selectProfile = [](int force, char* section) { return ::SelectProfile(force, section, nullptr); };
  p.programExists = [](const CString& name) { return qipc::ProgramExists(name.ToQString()); };
  return p;
}

CHalcrestApp::CHalcrestApp(HalcrestPorts ports) : m_ports(std::move(ports)) {}

bool CHalcrestApp::EnterFolder(const CString& folder) {
  const QString path = folder.ToQString();
  if (!path.isEmpty() && QDir().mkpath(path) && QDir::setCurrent(path)) return true;
  Tell("Unable to create the database folder " + folder + ".\n\nThe upgrade cannot run without it.",
       msgbox::Icon::Error);
  return false;
}

bool CHalcrestApp::Migrate() {
  const CString profile0 = m_folders.newFolder + "/" + kFirstProfileFolder;
  if (!EnterFolder(profile0)) return false;
  m_folders.newFolder = profile0;
  const CString prefix = kFirstProfile;

  // One rewrite of the settings file: a start killed meanwhile leaves no
  // half-made profile list, and the next start migrates again.
  settings::Batch batch;
  for (int n = 0; n < 10; ++n) settings::WriteProfileInt(CString::Formatted("Profiles\\ID%d", n), "Enabled", 0);
  settings::WriteProfileInt("Profiles\\ID0", "Enabled", 1);

  CString defaultProfile = settings::GetProfileString("Communications", "DefaultProfile", "");
  defaultProfile.Trim();
  if (!defaultProfile.IsEmpty())
    settings::WriteProfileString(prefix + "Communications", "DefaultProfile", defaultProfile);
  for (const char* name : {"TimedConnect", "UpdateTime"}) {
    const int value = settings::GetProfileInt("Communications", name, -1);
    if (value != -1) settings::WriteProfileInt(prefix + "Communications", name, value);
  }

  CString databaseDir = settings::GetProfileString("Directories", "DatabaseDir", "");
  databaseDir.Trim();
  if (databaseDir.IsEmpty()) databaseDir = m_folders.newFolder;
  settings::WriteProfileString(prefix + "Directories", "DatabaseDir", databaseDir);

  for (const MigratedInt& value : kMigratedInts)
    settings::WriteProfileInt(prefix + "Generic", value.name,
                              settings::GetProfileInt("Generic", value.name, value.fallback));
  for (const char* name : kMigratedStrings)
    settings::WriteProfileString(prefix + "Generic", name, settings::GetProfileString("Generic", name, ""));

  m_folders.profilePrefix = prefix;
  settings::WriteProfileInt("Profiles", "Created", 1);
  if (!batch.Commit()) {
    Tell("Unable to write the first profile to " + CString::FromQString(settings::SettingsFile()) + ".",
         msgbox::Icon::Error);
    return false;
  }
  return true;
}

bool CHalcrestApp::SelectTheProfile() {
  CString prefix = m_ports.profileLocation ? m_ports.profileLocation() : CString();
  CString folder = m_ports.profileDatabaseLocation ? m_ports.profileDatabaseLocation() : CString();
  if (prefix.IsEmpty()) {
    char section[30] = {};
    if (m_ports.selectProfile && m_ports.selectProfile(0, section) >= 0) {
      section[sizeof section - 1] = '\0';
      prefix = CString(section);
      folder = settings::GetProfileString(prefix + "Directories", "DatabaseDir", "");
    }
  }
  if (prefix.IsEmpty()) {
    Tell(kNoProfile);
    return false;
  }
  if (folder.IsEmpty()) {
    Tell("The profile " + prefix + " names no database folder.\n\nThe upgrade cannot run without it.",
         msgbox::Icon::Error);
    return false;
  }
  // The upgrade works in the current directory: the profile's folder, also
  // when the selection found it missing.
  if (!EnterFolder(folder)) return false;
  m_folders.profilePrefix = prefix;
  m_folders.newFolder = folder;
  return true;
}

int CHalcrestApp::InitInstance() {
  m_folders.programFolder = m_ports.programFolder ? m_ports.programFolder() : CString();
  if (m_folders.programFolder.IsEmpty()) m_folders.programFolder = CString::FromQString(QDir::currentPath());

  // The data folder: "Quintar 32" in the user's Documents (both made when
  // missing); without Documents, the program folder.
  m_folders.newFolder = m_folders.programFolder;
  const CString documents = m_ports.documentsFolder ? m_ports.documentsFolder() : CString();
  if (!documents.IsEmpty() && QDir().mkpath(documents.ToQString())) {
    const CString data = documents + "/" + kDataFolder;
    if (!EnterFolder(data)) return 0;
    m_folders.newFolder = data;
  }

  // The registry key and the application name are the settings layer's
  // own; there is no help file.
  if (settings::GetProfileInt("Profiles", "Created", 0) == 0) {
    if (!Migrate()) return 0;
  } else if (!SelectTheProfile()) {
    return 0;
  }

  m_folders.oldFolder =
      settings::GetProfileString(m_folders.profilePrefix + "Directories", "DatabaseDir", kNoDatabaseDir);

  if (!m_ports.programExists || !m_ports.programExists(kOrderProgram)) {
    Tell(kNotInstalled);
    return 0;
  }

  const int result = m_ports.runDialog ? m_ports.runDialog(m_folders) : halcrest::CHalcrestDlgModel::kIdCancel;
  if (result == halcrest::CHalcrestDlgModel::kIdOk) {
    // A completed run has stamped the profile with the rest of its end; a
    // database found current or newer is stamped here.
    const CString generic = m_folders.profilePrefix + "Generic";
    settings::Batch batch;
    settings::WriteProfileInt(generic, "DBVersion", GetProgramVersion());
    settings::WriteProfileInt(generic, "Build", GetProgramBuild());
    if (!batch.Commit())
      Tell("Unable to write the database version to " + CString::FromQString(settings::SettingsFile()) + ".",
           msgbox::Icon::Error);
  }
  return 0;
}
