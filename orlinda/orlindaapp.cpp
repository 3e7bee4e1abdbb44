#include "orlindaapp.h"

#include "ipcmessages.h"
#include "launch.h"
#include "msgbox.h"
#include "price.h"
#include "recmgr.h"
#include "report.h"
#include "settings.h"
#include "tamsel.h"
#include "vitrel.h"
#include "workfolders.h"

namespace pricebook {

namespace {
void Call(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

OrlindaPorts OrlindaPorts::Default() {
  OrlindaPorts p;
  p.startup.profileLocation = [] { return ::ProfileLocation(); };
  p.startup.selectProfile = [](int force, char* section, void* window) {
    return ::SelectProfile(force, section, window);
  };
  p.startup.reloadSystemParameters = [] { ::ReloadSystemParameters(); };
  p.startup.reloadDisplayParameters = [] { ::ReloadDisplayParameters(); };
  p.startup.reloadReportParameters = [] { ::ReloadReportParameters(); };
  p.startup.validatePassword = [] { return ::ValidatePassword(); };
  p.sendMessage = [](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
    return qipc::SendMessage(to, msg, w, l);
  };
  p.startProgram = [](const QString& name, const QStringList& args) { return qipc::StartProgram(name, args); };
  p.endSession = [] { ::RecMgrStop(); };
  return p;
}

COrlindaApp::COrlindaApp(OrlindaPorts ports) : m_ports(std::move(ports)) {}

COrlindaApp::~COrlindaApp() = default;

int COrlindaApp::InitInstance() {
  // One price book per user: a second start restores the first and ends.
  m_receiver = std::make_unique<qipc::Receiver>(QString::fromLatin1(kPriceBookClass));
  if (m_receiver->status() == qipc::Receiver::Status::AlreadyRunning) {
    const qipc::WindowRef running = m_receiver->RunningWindow();
    if (m_ports.sendMessage) m_ports.sendMessage(running, qipc::WM_PRICEBOOKSHOW, qipc::SW_RESTORE, 0);
    m_receiver.reset();
    Call(m_ports.endSession);
    return 0;
  }

  // The registry key and the application name are the settings layer's own.
  const StartupPorts& startup = m_ports.startup;
  if (startup.profileLocation) m_profileLocation = startup.profileLocation();
  // No profile became active: nothing more to show, and no session to end.
  if (!SelectProfileSection(startup, m_profileLocation)) return 0;
  m_databaseFolder = PrepareDatabaseFolder(m_profileLocation);
  const QString folder = m_databaseFolder.ToQString();
  Call(startup.reloadSystemParameters);
  Call(startup.reloadDisplayParameters);
  Call(startup.reloadReportParameters);
  // A folder that cannot be made leaves the current directory as it was;
  // the tables then cannot be opened and the list stays empty.
  framework::EnterWorkFolder(folder, {framework::kTextFolder, framework::kConfirmationsFolder});

  if (settings::GetProfileInt("Setup", "Installed", 0) == 0) {
    // The set-up program writes the first-run defaults and sets Installed.
    if (!m_ports.startProgram || !m_ports.startProgram(QStringLiteral("config"), {}))
      msgbox::Error("The suite has not been set up yet, and its set-up program (config) is not installed.");
    Call(m_ports.endSession);
    return 0;
  }

  if (!startup.validatePassword || startup.validatePassword() == 0) {
    Call(m_ports.endSession);
    return 0;
  }

  if (!m_ports.createMainWindow || !m_ports.createMainWindow()) {
    Call(m_ports.endSession);
    return 0;
  }
  return 1;
}

}  // namespace pricebook
