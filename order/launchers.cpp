// The application's menu commands: the suite's other programs started or
// brought forward, the summary dialogs, and the commands whose handlers are
// not part of this build, each told once in the status popup.
#include "gendoc.h"
#include "ipcmessages.h"
#include "orderapp.h"

namespace {

// The commands routed here whose handlers this build does not have yet.
struct PendingCommand {
  int id;
  const char* name;
};
constexpr PendingCommand kPending[] = {
    {kCmdContinueUpdates, "Continue Updates"},
};

// The host session's commands: what they send, ask for, whether they ask
// the user, and whether the default profile is taken.
struct SessionCommand {
  int id;
  const char* name;
  bool transmit, request, interactive, useDefault;
};
constexpr SessionCommand kSessions[] = {
    {kCmdSync, "Sync", true, true, false, true},
    {kCmdSyncOrders, "Sync Orders", true, false, false, true},
    {kCmdSyncUpdates, "Sync Updates", false, true, false, true},
    {kCmdTransmitOrders, "Transmit Orders", true, false, true, false},
    {kCmdRequestUpdates, "Request Updates", false, true, true, false},
};

const SessionCommand* SessionOf(int id) {
  for (const SessionCommand& c : kSessions)
    if (c.id == id) return &c;
  return nullptr;
}

const char* PendingName(int id) {
  for (const PendingCommand& c : kPending)
    if (c.id == id) return c.name;
  return nullptr;
}

// clang-format off
constexpr int kLaunchers[] = {kCmdSystemParameters, kCmdMail,         kCmdPickup,              kCmdInventory,
                              kCmdPriceBook,        kCmdMenuCosting,  kCmdOpenOrderSummary,    kCmdOutsAndSubs,
                              kCmdPaymentSummary,   kCmdDailySummary, kCmdReviewConfirmations, kCmdBackupDatabases,
                              kCmdRestoreDatabases};
// clang-format on

}  // namespace

bool COrderApp::HandlesCommand(int id) {
  if (PendingName(id) || SessionOf(id) || id == kCmdCommunications) return true;
  for (int c : kLaunchers)
    if (c == id) return true;
  return false;
}

bool COrderApp::IsCommandEnabled(int id) const {
  if (!HandlesCommand(id)) return false;
  if (!SessionOf(id) && id != kCmdCommunications && id != kCmdContinueUpdates) return true;
  // Not while a session runs, an update is imported, an order is open or
  // its save is pending.
  if (m_ports.sessionRunning && m_ports.sessionRunning()) return false;
  if (m_importState != kImportNone) return false;
  CGenDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  return !doc || (!doc->IsOrderOpen() && !doc->HasPendingSave());
}

void COrderApp::HostSessionEnded(const std::vector<CString>& received) {
  for (const CString& entry : received) QueueReceivedFile(entry);
  if (m_receivedFiles.empty()) {
    m_importState = kImportNone;
    return;
  }
  if (m_ports.showInfoPopup) {
    CreateStatusPopup();
    m_ports.showInfoPopup();
  }
  m_importState = kImportQueued;
}

bool COrderApp::OnCommand(int id) {
  if (!HandlesCommand(id)) return false;
  // A handler or dialog this build does not have: said once, nothing pretends.
  auto notAvailable = [this, id](const char* name) {
    SayOnce(QStringLiteral("command %1").arg(id), CString(name) + " is not available in this version.");
  };
  if (const char* name = PendingName(id)) {
    notAvailable(name);
    return true;
  }
  if (const SessionCommand* c = SessionOf(id)) {
    if (m_ports.hostSession)
      m_ports.hostSession(c->transmit, c->request, c->interactive, c->useDefault);
    else
      notAvailable(c->name);
    return true;
  }
  auto runDialog = [&notAvailable](const std::function<void()>& dialog, const char* name) {
    if (dialog)
      dialog();
    else
      notAvailable(name);
  };
  switch (id) {
    case kCmdSystemParameters: StartOrSay(QStringLiteral("config"), {QStringLiteral("SYSTEMPARAMS")}); break;
    case kCmdMail: LaunchMail(); break;
    case kCmdPickup: LaunchPickup(); break;
    case kCmdInventory: LaunchInventory(); break;
    case kCmdPriceBook: LaunchPriceBook(); break;
    case kCmdMenuCosting: LaunchRecipe(); break;
    case kCmdOpenOrderSummary: {
      if (!m_ports.openOrderList) {
        notAvailable("Open Order Summary");
        break;
      }
      int orderNumber = -1;
      if (!m_ports.openOrderList(orderNumber)) break;
      // The frame's own window as the sender: the request is taken although
      // the list was up a moment ago.
      const qipc::WindowRef frame = m_ports.mainWindow ? m_ports.mainWindow() : qipc::WindowRef();
      if (frame && m_ports.sendMessage)
        m_ports.sendMessage(frame, qipc::WM_OPENORDER, static_cast<qipc::WParam>(static_cast<unsigned>(orderNumber)),
                            frame.ToParam());
      break;
    }
    case kCmdOutsAndSubs: runDialog(m_ports.outsAndSubs, "Outs & Subs List"); break;
    case kCmdPaymentSummary: runDialog(m_ports.paymentSummary, "Payment Summary"); break;
    case kCmdDailySummary: runDialog(m_ports.dailySummary, "Daily Summary"); break;
    case kCmdCommunications: runDialog(m_ports.communications, "Communications"); break;
    case kCmdReviewConfirmations: runDialog(m_ports.reviewConfirmations, "Review Confirmations"); break;
    case kCmdBackupDatabases: runDialog(m_ports.backupDatabases, "Backup Databases"); break;
    case kCmdRestoreDatabases: runDialog(m_ports.restoreDatabases, "Restore Databases"); break;
    default: break;
  }
  return true;
}

namespace {
// The customer as the one argument of a started program, when there is one.
QStringList CustomerArgs(const CString& customer) {
  return customer.IsEmpty() ? QStringList() : QStringList{customer.ToQString()};
}
}  // namespace

CString COrderApp::OpenOrderCustomer() const {
  CGenDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  if (!doc || !doc->IsOrderOpen()) return {};
  return doc->GetCustomerNumber();
}

void COrderApp::SayOnce(const QString& key, const CString& text) {
  if (!m_said.insert(key).second) return;
  ShowStatus(text);
}

void COrderApp::StartOrSay(const QString& name, const QStringList& args) {
  if (m_ports.programExists && !m_ports.programExists(name)) {
    SayOnce(QStringLiteral("program ") + name,
            CString::FromQString(QStringLiteral("The %1 program is not installed.").arg(name)));
    return;
  }
  // A program that fails to start is not reported.
  if (m_ports.startProgram) m_ports.startProgram(name, args);
}

void COrderApp::BringForward(qipc::WindowRef window) {
  // The receiving program raises its last active window itself.
  if (m_ports.activateWindow) m_ports.activateWindow(window);
}

void COrderApp::LaunchMail() {
  const qipc::WindowRef mail =
      m_ports.findWindow ? m_ports.findWindow(QString::fromLatin1(kMailAppClass)) : qipc::WindowRef();
  if (mail)
    BringForward(mail);
  else
    StartOrSay(QStringLiteral("mail"), {});
}

void COrderApp::LaunchWithCustomer(const char* className, std::uint32_t message, const QString& program) {
  const CString customer = OpenOrderCustomer();
  const qipc::WindowRef running =
      m_ports.findWindow ? m_ports.findWindow(QString::fromLatin1(className)) : qipc::WindowRef();
  if (running) {
    BringForward(running);
    // The program reads the customer from the block while it handles the
    // message; without the block it only comes forward.
    if (!customer.IsEmpty() && m_ports.putSharedCustomer && m_ports.putSharedCustomer(customer) && m_ports.sendMessage)
      m_ports.sendMessage(running, message, 1, 0);
    return;
  }
  StartOrSay(program, CustomerArgs(customer));
}

void COrderApp::LaunchPickup() {
  LaunchWithCustomer(kPickupAppClass, qipc::WM_PICKUPCUSTOMER, QStringLiteral("pickup"));
}

void COrderApp::LaunchInventory() {
  LaunchWithCustomer(kInventoryAppClass, qipc::WM_INVENTORYCUSTOMER, QStringLiteral("inventory"));
}

void COrderApp::LaunchPriceBook() {
  const qipc::WindowRef book =
      m_ports.findWindow ? m_ports.findWindow(QString::fromLatin1(kPriceBookAppClass)) : qipc::WindowRef();
  if (book) {
    if (m_ports.sendMessage) m_ports.sendMessage(book, qipc::WM_PRICEBOOKSHOW, qipc::SW_RESTORE, 0);
    return;
  }
  StartOrSay(QStringLiteral("orlinda"), CustomerArgs(OpenOrderCustomer()));
}

void COrderApp::LaunchRecipe() {
  // No running menu costing program is looked for: it starts every time.
  StartOrSay(QStringLiteral("recipe"), CustomerArgs(OpenOrderCustomer()));
}
