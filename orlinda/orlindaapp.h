// The price book program's application object: its start-up, in order:
// one price book per user (a second start restores the running one and
// ends), the profile, its database folder with DBTEXT and CONFS made the
// current directory, the system, display and report reloads, the hand-over
// to the set-up program while the suite is not installed, the start-up
// gate, and then the main window with the dialog. The command line is not
// read.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "cstring.h"
#include "genapp.h"
#include "ipcwindow.h"

namespace pricebook {

constexpr const char* kPriceBookClass = "PriceBookAppClass";

// What the start-up reaches outside itself. startup: the profile library's
// ProfileLocation and SelectProfile, the three reloads and the gate (the
// other members are not used). Default() binds the libraries and the
// inter-program layer; the program sets createMainWindow.
struct OrlindaPorts {
  StartupPorts startup;
  std::function<qipc::LResult(qipc::WindowRef to, std::uint32_t msg, qipc::WParam, qipc::LParam)> sendMessage;
  std::function<bool(const QString& program, const QStringList& args)> startProgram;
  std::function<void()> endSession;
  // Makes the main window and the dialog and shows the dialog; false ends
  // the program.
  std::function<bool()> createMainWindow;

  static OrlindaPorts Default();
};

class COrlindaApp {
 public:
  explicit COrlindaApp(OrlindaPorts ports = OrlindaPorts::Default());
  ~COrlindaApp();

  OrlindaPorts& Ports() { return m_ports; }

  // 1 when the program runs, 0 when it ends at once.
  int InitInstance();

  // The receiver of the class; the main window joins it. Null before
  // InitInstance and after a second start.
  qipc::Receiver* GetReceiver() const { return m_receiver.get(); }
  // The active profile's section prefix, empty before the start-up chose
  // one; the database folder (at most 259 characters).
  const CString& ProfileLocation() const { return m_profileLocation; }
  const CString& DatabaseFolder() const { return m_databaseFolder; }

 private:
  OrlindaPorts m_ports;
  std::unique_ptr<qipc::Receiver> m_receiver;
  CString m_profileLocation;
  CString m_databaseFolder;
};

}  // namespace pricebook
