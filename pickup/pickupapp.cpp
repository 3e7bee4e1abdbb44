/*
 * Starts the pickup program through replaceable ports. InitInstance goes through its checks in
 * order and ends with 0 at the first that fails, so the tables and the window are made only for a
 * user who passed the checks before them. HandOff then brings in a customer given from outside.
 */
#include "pickupapp.h"

#include "launch.h"
#include "msgbox.h"
#include "pickupdoc.h"
#include "pickups.h"
#include "price.h"

namespace pickup {

namespace {
constexpr const char* kNotAuthorized = "You are not authorized to generate pickup's.";
}  // namespace

CPickupAppPorts CPickupAppPorts::Default() {
  CPickupAppPorts p;
  p.costLevel = [] { return ::CostLevel(); };
  p.programExists = [](const QString& name) { return qipc::ProgramExists(name); };
  p.startProgram = [](const QString& name, const QStringList& args) { return qipc::StartProgram(name, args); };
  p.activateWindow = [](qipc::WindowRef window) { return qipc::ActivateWindow(window); };
  return p;
}

CPickupApp::CPickupApp(CPickupAppPorts ports) : CGenApp(ports.startup), m_ports(std::move(ports)) {}

void CPickupApp::HandOff(const CString& customer) {
  CPickupDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  // The flag also drops a second hand-off that comes in while the first is still being opened.
  if (!doc || m_handingOff) return;
  m_handingOff = true;
  doc->OpenForCustomerNumber(customer);
  m_handingOff = false;
}

int CPickupApp::InitInstance() {
  if (!ClaimWindowClass(kPickupAppClass, m_ports.activateWindow)) return 0;
  if (CGenApp::InitInstance() != 1) return 0;
  if (HandOverFirstRun(m_ports.programExists, m_ports.startProgram)) return 0;
  // A sales representative and above may take pickups.
  if ((m_ports.costLevel ? m_ports.costLevel() : 0) < 1) {
    msgbox::Show(kNotAuthorized);
    return 0;
  }
  {
    CPickupDB pickups;
    CPickupItemDB items;
    CreateMissingTables({&pickups, &items});
  }
  if (m_ports.createMainWindow && !m_ports.createMainWindow()) return 0;
  CPickupDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  // This goes back to the list and resets the pickup, so it must come before HandOff, or the
  // customer just opened would be dropped.
  if (doc) doc->OnNewDocument();
  if (!m_commandLine.IsEmpty()) HandOff(CustomerOfCommandLine(m_commandLine));
  return 1;
}

}  // namespace pickup
