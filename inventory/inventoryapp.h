// The inventory program's application object: its start-up (one copy per
// user, the shared start-up, the first-run hand-over, its local tables, the
// document with the customer of the command line or the one the user
// chooses), its idle work and the framework's questions, which it answers
// "yes" for every item.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "genapp.h"
#include "ipcwindow.h"

class CInventoryDoc;

namespace inventory {

constexpr const char* kInventoryAppClass = "InventoryAppClass";

struct CInventoryAppPorts {
  StartupPorts startup = StartupPorts::Default();
  std::function<bool(const QString& name)> programExists;
  std::function<bool(const QString& name, const QStringList& args)> startProgram;
  // Brings the running copy's window forward (a second start).
  std::function<bool(qipc::WindowRef window)> activateWindow;
  // Makes the document, the frame and the view; false ends the program.
  std::function<bool()> createMainWindow;
  std::function<CInventoryDoc*()> document;
  // The price library's idle work.
  std::function<void()> dllIdle;

  // The libraries and the inter-program layer; the window ports stay empty.
  static CInventoryAppPorts Default();
};

class CInventoryApp : public CGenApp {
 public:
  explicit CInventoryApp(CInventoryAppPorts ports = CInventoryAppPorts::Default());

  void SetCommandLine(const CString& commandLine) { m_commandLine = commandLine; }
  // 1 to run, 0 to end (another copy runs, a first run, no customer chosen).
  int InitInstance() override;
  // The idle call: true while more idle time is wanted.
  bool OnIdle(int count);

  void LoadAuthorizations(const char*, const char*, const char*) override {}
  int FindClassAuthorization(CString, CString, CString) override { return 1; }
  int FindItemAuthorization(const char*, const char*, const char*, const char*) override { return 1; }
  int IsItemAuthorized(const char*) override { return 1; }
  int GetHostFlag() override { return 1; }

  // Set while an inventory is being opened by the start-up or a hand-off.
  bool IsBusy() const { return m_busy; }
  // Opens the customer's inventory with the busy flag set; nothing while
  // another is being opened.
  void OpenCustomer(const CString& customer);

  CInventoryAppPorts& AppPorts() { return m_ports; }

 private:
  CInventoryAppPorts m_ports;
  CString m_commandLine;
  bool m_busy = false;
};

}  // namespace inventory
