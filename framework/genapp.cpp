#include "genapp.h"

#include <QDir>
#include <cstring>

#include "btrievedb.h"
#include "msgbox.h"
#include "settings.h"
#include "workfolders.h"

namespace {
CGenApp* g_app = nullptr;

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

CString CommandLineOf(int argc, char** argv) {
  CString line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += " ";
    line += argv[i];
  }
  return line;
}

bool SelectProfileSection(const StartupPorts& ports, CString& section) {
  char chosen[CGenApp::kSectionBuffer] = {};
  if (!ports.selectProfile || ports.selectProfile(0, chosen, nullptr) < 0) return false;
  chosen[CGenApp::kSectionBuffer - 1] = '\0';
  section = CString(chosen);
  return true;
}

CString PrepareDatabaseFolder(const CString& profileLocation) {
  const CString folder =
      settings::GetProfileString(profileLocation + "Directories", "DatabaseDir", "").Left(CGenApp::kMaxWorkingPath);
  framework::MakeFolder(folder.ToQString());
  return folder;
}

CGenApp::CGenApp(StartupPorts ports) : m_ports(std::move(ports)) { g_app = this; }

CGenApp::~CGenApp() {
  if (g_app == this) g_app = nullptr;
}

CGenApp* CGenApp::Instance() { return g_app; }

int CGenApp::InitInstance() {
  // The registry key and the application name are the settings layer's own
  // ("Morvenith", "Quintar 32"): nothing to set here.
  if (m_ports.profileLocation) m_profileLocation = m_ports.profileLocation();
  if (m_ports.profileDatabaseLocation) m_databaseFolder = m_ports.profileDatabaseLocation();
  m_workingPath = m_databaseFolder.Left(kMaxWorkingPath);

  const bool force = MustSelectProfile();
  if (m_profileLocation.IsEmpty() || force) {
    char section[kSectionBuffer] = {};
    const int chosen = m_ports.selectProfile ? m_ports.selectProfile(force ? 1 : 0, section, nullptr) : -1;
    // The profile library has shown whatever there was to show.
    if (chosen < 0) return 0;
    section[kSectionBuffer - 1] = '\0';
    m_profileLocation = CString(section);
    // No profile ever created: the section is empty and the value is read
    // at the top of the application's settings; the gate then takes over.
    m_databaseFolder = settings::GetProfileString(m_profileLocation + "Directories", "DatabaseDir", "");
    m_workingPath = m_databaseFolder.Left(kMaxWorkingPath);
    framework::MakeFolder(m_workingPath.ToQString());  // one level; a failure shows below

    Call(m_ports.reloadSystemParameters);
    Call(m_ports.reloadDisplayParameters);
    Call(m_ports.reloadReportParameters);
    Call(m_ports.reloadCommissionParameters);
  }

  const QString working = m_workingPath.ToQString();
  if (framework::EnterWorkFolder(working,
                                 {framework::kTextFolder, framework::kTempFolder, framework::kConfirmationsFolder})) {
    // Keeps what a running order program still needs (see workfolders.h).
    framework::EmptyFolder(QDir::currentPath() + QLatin1Char('/') + QLatin1String(framework::kTempFolder));
  }

  return m_ports.validatePassword ? m_ports.validatePassword() : 0;
}

bool CGenApp::PreTranslateMessage(void* msg) { return m_ports.filterDllMsg && m_ports.filterDllMsg(msg) != 0; }

bool CGenApp::ClaimWindowClass(const char* className, const std::function<bool(qipc::WindowRef)>& activate) {
  m_receiver = std::make_unique<qipc::Receiver>(QString::fromLatin1(className));
  if (m_receiver->status() != qipc::Receiver::Status::AlreadyRunning) return true;
  const qipc::WindowRef running = m_receiver->RunningWindow();
  if (activate) activate(running);
  m_receiver.reset();
  return false;
}

bool CGenApp::HandOverFirstRun(const std::function<bool(const QString& name)>& programExists,
                               const std::function<bool(const QString& name, const QStringList& args)>& startProgram) {
  if (settings::GetProfileInt("Setup", "Installed", 0) != 0) return false;
  // The set-up program writes the first-run defaults and sets Installed.
  if (programExists && programExists(QStringLiteral("config"))) {
    if (startProgram) startProgram(QStringLiteral("config"), {});
  } else {
    msgbox::Error("The suite has not been set up yet, and its set-up program (config) is not installed.");
  }
  return true;
}

void CGenApp::CreateMissingTables(std::initializer_list<CBtrieveDB*> tables) {
  // The file names are matched without regard to case, so a table of an
  // older set-up spelled otherwise is kept.
  for (CBtrieveDB* table : tables) {
    if (table->Open() == kStatusFileNotFound) table->CreateTable(table->GetFileName());
    table->Close();
  }
}

CString CGenApp::CustomerOfCommandLine(const CString& commandLine) {
  CString text = commandLine;
  if (text.GetLength() >= 2 && text[0] == '"' && text[text.GetLength() - 1] == '"')
    text = text.Mid(1, text.GetLength() - 2);
  return text.Left(6);
}
