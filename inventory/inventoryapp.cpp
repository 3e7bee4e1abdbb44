/*
 * Starts the inventory program and runs its idle work, reaching the document and the windows
 * through ports. InitInstance takes its steps in a fixed order and returns 0 at the first one that
 * ends the start.
 */
#include "inventoryapp.h"

#include "catalogue.h"
#include "inventorydoc.h"
#include "launch.h"
#include "mnprice.h"
#include "orders.h"
#include "price.h"

namespace inventory {

CInventoryAppPorts CInventoryAppPorts::Default() {
  CInventoryAppPorts p;
  p.programExists = [](const QString& name) { return qipc::ProgramExists(name); };
  p.startProgram = [](const QString& name, const QStringList& args) { return qipc::StartProgram(name, args); };
  p.activateWindow = [](qipc::WindowRef window) { return qipc::ActivateWindow(window); };
  p.dllIdle = [] { ProcessDllIdle(); };
  return p;
}

CInventoryApp::CInventoryApp(CInventoryAppPorts ports) : CGenApp(ports.startup), m_ports(std::move(ports)) {}

void CInventoryApp::OpenCustomer(const CString& customer) {
  CInventoryDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  // Opening can show message boxes, during which another request may arrive; the busy flag makes
  // that one a no-op.
  if (!doc || m_busy) return;
  m_busy = true;
  doc->OpenForCustomerNumber(customer);
  m_busy = false;
}

int CInventoryApp::InitInstance() {
  if (!ClaimWindowClass(kInventoryAppClass, m_ports.activateWindow)) return 0;
  if (CGenApp::InitInstance() != 1) return 0;
  if (HandOverFirstRun(m_ports.programExists, m_ports.startProgram)) return 0;
  {
    // These table objects serve only to create missing tables and are gone before the document
    // opens its own.
    CPortionSizeDB portions;
    CInventoryItemDB counts;
    COrderDB orders;
    COrderItemDB lines;
    CreateMissingTables({&portions, &counts, &orders, &lines});
  }
  if (m_ports.createMainWindow && !m_ports.createMainWindow()) return 0;
  CInventoryDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  if (!doc) return 0;
  // A customer on the command line is opened below, without the selection;
  // without one, a cancelled selection ends the program.
  const bool named = !m_commandLine.IsEmpty();
  // With asking off, OnNewDocument returns true at once. It is switched on again afterwards so
  // that a later New command asks for a customer.
  doc->SetAskForCustomer(!named);
  const bool opened = doc->OnNewDocument();
  doc->SetAskForCustomer(true);
  if (!opened) return 0;
  if (named) OpenCustomer(CustomerOfCommandLine(m_commandLine));
  return 1;
}

bool CInventoryApp::OnIdle(int count) {
  if (m_ports.dllIdle) m_ports.dllIdle();
  CInventoryDoc* doc = m_ports.document ? m_ports.document() : nullptr;
  // Without a document there is no pending work, so no more idle time is asked for.
  return doc && doc->WritePendingLine(count);
}

}  // namespace inventory
