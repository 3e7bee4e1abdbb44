// The pickup program's application object: its start-up (one copy per
// user, the shared start-up, the first-run hand-over, the cost-level gate,
// its two local tables, the document, a customer from the command line) and
// the framework's questions, which it answers "yes" for every item.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "genapp.h"
#include "ipcwindow.h"

class CPickupDoc;

namespace pickup {

constexpr const char* kPickupAppClass = "PickupAppClass";

struct CPickupAppPorts {
  StartupPorts startup = StartupPorts::Default();
  std::function<int()> costLevel;
  std::function<bool(const QString& name)> programExists;
  std::function<bool(const QString& name, const QStringList& args)> startProgram;
  // Brings the running copy's window forward (a second start).
  std::function<bool(qipc::WindowRef window)> activateWindow;
  // Makes the document, the frame and the view; false ends the program.
  std::function<bool()> createMainWindow;
  std::function<CPickupDoc*()> document;

  // The libraries and the inter-program layer; the window ports stay empty.
  static CPickupAppPorts Default();
};

class CPickupApp : public CGenApp {
 public:
  explicit CPickupApp(CPickupAppPorts ports = CPickupAppPorts::Default());

  void SetCommandLine(const CString& commandLine) { m_commandLine = commandLine; }
  // 1 to run, 0 to end.
  int InitInstance() override;

  void LoadAuthorizations(const char*, const char*, const char*) override {}
  int FindClassAuthorization(CString, CString, CString) override { return 1; }
  int FindItemAuthorization(const char*, const char*, const char*, const char*) override { return 1; }
  int IsItemAuthorized(const char*) override { return 1; }
  int GetHostFlag() override { return 1; }

  // Set while a customer handed over from outside is being opened.
  bool IsHandingOff() const { return m_handingOff; }
  // Opens a pickup for the customer with the hand-off flag set.
  void HandOff(const CString& customer);

  CPickupAppPorts& AppPorts() { return m_ports; }

 private:
  CPickupAppPorts m_ports;
  CString m_commandLine;
  bool m_handingOff = false;
};

}  // namespace pickup
