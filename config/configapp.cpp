#include "configapp.h"

#include <cctype>
#include <vector>

#include "displaylayout.h"
#include "msgbox.h"
#include "price.h"
#include "recmgr.h"
#include "settings.h"
#include "tamsel.h"
#include "workfolders.h"

namespace {

// The par levels (display 11) have no installation default to copy.
constexpr int kFirstRunDisplays = 11;

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

ConfigStart ParseConfigCommandLine(const CString& commandLine) {
  ConfigStart start;
  if (commandLine.Left(7) != "DISPLAY") return start;
  start.page = ConfigStart::kDisplays;
  start.display = 0;
  const std::string& s = commandLine.str();
  size_t at = 8;
  while (at < s.size() && s[at] == ' ') ++at;
  long number = 0;
  bool any = false;
  for (; at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])); ++at) {
    any = true;
    number = number * 10 + (s[at] - '0');
    if (number > displaylayout::kDisplayCount) break;  // out of range already
  }
  if (any && number < displaylayout::kDisplayCount) start.display = static_cast<int>(number);
  return start;
}

ConfigPorts ConfigPorts::Default() {
  ConfigPorts p;
  p.startup.profileLocation = [] { return ::ProfileLocation(); };
  p.startup.selectProfile = [](int force, char* section, void* window) {
    return ::SelectProfile(force, section, window);
  };
  p.startup.reloadSystemParameters = [] { ::ReloadSystemParameters(); };
  p.endSession = [] { RecMgrStop(); };
  return p;
}

CConfigApp::CConfigApp(ConfigPorts ports) : m_ports(std::move(ports)) {}

bool CConfigApp::WriteFirstRunDefaults() {
  using namespace displaylayout;
  // Read first, then written in one batch: the file changes once, and a
  // run killed meanwhile leaves it as it was (and the first run to do).
  std::vector<CString> values;
  values.reserve(kFirstRunDisplays * kFieldCount);
  for (int display = 0; display < kFirstRunDisplays; ++display) {
    const std::vector<CString> defaults = ReadLayoutValues(DefaultsSection(display));
    values.insert(values.end(), defaults.begin(), defaults.end());
  }
  settings::Batch batch;
  size_t i = 0;
  for (int display = 0; display < kFirstRunDisplays; ++display) {
    const CString section = DisplaySection(display);
    for (int field = 0; field < kFieldCount; ++field)
      settings::WriteProfileString(section, FieldEntry(field), values[i++]);
  }
  settings::WriteProfileInt("Setup", "Installed", 1);
  return batch.Commit();
}

int CConfigApp::InitInstance() {
  // The registry key and the application name are the settings layer's own.
  if (settings::GetProfileInt("Setup", "Installed", 0) == 0 && !WriteFirstRunDefaults())
    msgbox::Error(CString("The default display layouts could not be written to ") +
                  CString::FromQString(settings::SettingsFile()) + ".");

  const StartupPorts& startup = m_ports.startup;
  if (startup.profileLocation) m_profileLocation = startup.profileLocation();
  // Refused or failed: nothing shown, no session to end.
  if (m_profileLocation.IsEmpty() && !SelectProfileSection(startup, m_profileLocation)) return 0;

  m_databaseFolder = PrepareDatabaseFolder(m_profileLocation);
  const QString folder = m_databaseFolder.ToQString();
  Call(startup.reloadSystemParameters);
  // A folder that cannot be made leaves the current directory as it was.
  framework::EnterWorkFolder(folder, {framework::kTextFolder, framework::kConfirmationsFolder});

  if (m_ports.runSheet) m_ports.runSheet(ParseConfigCommandLine(m_commandLine), m_profileLocation);
  Call(m_ports.endSession);
  return 0;
}
