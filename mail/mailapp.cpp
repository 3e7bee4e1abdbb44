/*
 * Starts the mail program and serves the requests its windows share. InitInstance runs a fixed
 * sequence in which each step relies on the one before, and it returns 0 at the first one that
 * refuses. Open In/Out Boxes register a document with a refill function, and a refresh rereads
 * each document before calling its refill. Actions that need a window go through the ports, so the
 * code here does not depend on the window classes.
 */
#include "mailapp.h"

#include <QDir>

#include "btrievedb.h"
#include "msgbox.h"
#include "settings.h"
#include "vitrel.h"
#include "workfolders.h"

namespace mail {

MailPorts MailPorts::Default() {
  MailPorts p;
  p.startup = StartupPorts::Default();
  p.activateWindow = [](qipc::WindowRef w) { return qipc::ActivateWindow(w); };
  p.showSplash = [](void* frame) { ::ShowSplash(frame); };
  return p;
}

CMailApp::CMailApp(MailPorts ports) : m_ports(std::move(ports)) {}

CMailApp::~CMailApp() = default;

int CMailApp::InitInstance() {
  const StartupPorts& startup = m_ports.startup;
  // A new process has no active profile yet: the user chooses one.
  if (startup.profileLocation) m_profileLocation = startup.profileLocation();
  if (!SelectProfileSection(startup, m_profileLocation)) return 0;
  m_databaseFolder = PrepareDatabaseFolder(m_profileLocation);
  const QString folder = m_databaseFolder.ToQString();
  if (startup.reloadSystemParameters) startup.reloadSystemParameters();
  if (startup.reloadDisplayParameters) startup.reloadDisplayParameters();
  if (startup.reloadReportParameters) startup.reloadReportParameters();
  // MAIL.DB and ID.DB are opened there by bare name; Mail makes no work
  // folders of its own.
  framework::EnterWorkFolder(folder, {});

  // One Mail per user: a second start brings the first forward and ends.
  m_receiver = std::make_unique<qipc::Receiver>(QString::fromLatin1(kMailAppClass));
  // The receiver is made before the password gate, so a second start hands over to the running
  // window without asking for a password.
  if (m_receiver->status() == qipc::Receiver::Status::AlreadyRunning) {
    if (m_ports.activateWindow) m_ports.activateWindow(m_receiver->RunningWindow());
    m_receiver.reset();
    return 0;
  }

  // Unlike the reloads, which are skipped when unset, the gate and createMainWindow are required:
  // a missing function ends the program just as a refusal does.
  if (!startup.validatePassword || startup.validatePassword() == 0) return 0;

  // The recipients are read only now that the database folder is current.
  m_destinations.Load();

  if (!m_ports.createMainWindow || !m_ports.createMainWindow()) return 0;
  return 1;
}

void CMailApp::OpenMessage(const CString& id) {
  if (m_ports.openMessage) m_ports.openMessage(id);
}

void CMailApp::DeleteMessage(const CString& id) {
  CMailMsgDB db;
  if (db.Open() != 0) {
    msgbox::Show("Unable to open mail database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return;
  }
  CMailMsg msg;
  if (db.GetRecord(msg, id) != 0) {
    msgbox::Show("Unable to retrieve mail message", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return;
  }
  const CString question = "Are you sure you want to delete:\n" + msg.Subject +
                           (msg.Outgoing ? "\nTo:" + msg.AddresseeId : "\nFrom:" + msg.SenderId);
  if (msgbox::Show(question, msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes) {
    if (db.DeleteRecord(id) != 0) msgbox::Show("Error deleting mail message", msgbox::Buttons::Ok, msgbox::Icon::Error);
    // Runs after a failed deletion too, so the lists show what the table really holds. Answering
    // No leaves them alone.
    RefreshBoxes();
  }
  db.Close();
}

void CMailApp::RefreshBoxes() {
  // Iterates over a copy, because a refill may add or remove a view and so change m_boxes during
  // the loop.
  const auto boxes = m_boxes;
  for (const auto& [id, box] : boxes) {
    box.doc->LoadMessages();
    if (box.fill) box.fill();
  }
}

int CMailApp::AddBoxView(CInOutBoxDoc& doc, std::function<void()> fill) {
  const int id = m_nextBox++;
  m_boxes[id] = Box{&doc, std::move(fill)};
  return id;
}

void CMailApp::RemoveBoxView(int id) { m_boxes.erase(id); }

// Ids only rise and the map is ordered by id, so begin() is the box registered earliest among
// those still open.
CInOutBoxDoc* CMailApp::FirstBox() const { return m_boxes.empty() ? nullptr : m_boxes.begin()->second.doc; }

bool CMailApp::RunDestinationDialog(const CString& destinations) {
  // Init discards the selections and moves of an earlier run, so each dialog starts from the given
  // text alone.
  m_destinations.Init(destinations);
  return m_ports.runDestinationDialog && m_ports.runDestinationDialog(m_destinations);
}

}  // namespace mail
