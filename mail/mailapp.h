// The mail program's application object. Its start-up, in order: the
// profile (a refusal ends the program), its database folder (made when
// missing) made the current directory after the system, display and report
// reloads; then one Mail per user (a second start brings the running one
// forward and ends); the start-up gate; the recipients of ID.DB; and the
// main window with its In/Out Box. The command line is not read.
//
// It also holds what the windows share: opening and deleting messages,
// refreshing every open In/Out Box, and the recipient dialog.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "boxdoc.h"
#include "cstring.h"
#include "destsel.h"
#include "genapp.h"
#include "ipcwindow.h"

namespace mail {

constexpr const char* kMailAppClass = "MailAppClass";

// What the start-up reaches outside itself. startup: the profile library's
// ProfileLocation and SelectProfile, the three reloads and the gate.
// Default() binds the libraries and the inter-program layer; the program
// sets createMainWindow, openMessage and runDestinationDialog.
struct MailPorts {
  StartupPorts startup;
  std::function<bool(qipc::WindowRef running)> activateWindow;
  // The suite's splash screen over the main window as it is made.
  std::function<void(void* frame)> showSplash;
  // Makes and shows the main window with an In/Out Box; false ends.
  std::function<bool()> createMainWindow;
  // Opens a new message window on that message.
  std::function<void(const CString& id)> openMessage;
  // Runs the recipient dialog over the model; true on OK.
  std::function<bool(CDestinationSelectionModel& model)> runDestinationDialog;

  static MailPorts Default();
};

class CMailApp {
 public:
  explicit CMailApp(MailPorts ports = MailPorts::Default());
  ~CMailApp();
  CMailApp(const CMailApp&) = delete;
  CMailApp& operator=(const CMailApp&) = delete;

  MailPorts& Ports() { return m_ports; }

  // 1 when the program runs, 0 when it ends at once.
  int InitInstance();

  qipc::Receiver* GetReceiver() const { return m_receiver.get(); }
  const CString& ProfileLocation() const { return m_profileLocation; }
  const CString& DatabaseFolder() const { return m_databaseFolder; }

  void OpenMessage(const CString& id);
  // Asks, then deletes the message, and refreshes the boxes.
  void DeleteMessage(const CString& id);
  // Rereads every open In/Out Box and refills its lists.
  void RefreshBoxes();
  // An open box: its document and how its view refills its lists.
  int AddBoxView(CInOutBoxDoc& doc, std::function<void()> fill);
  void RemoveBoxView(int id);
  bool HasBoxView() const { return !m_boxes.empty(); }
  // The first open box (the View command's), or null.
  CInOutBoxDoc* FirstBox() const;

  bool RunDestinationDialog(const CString& destinations);
  CString GetChosenDestinations() const { return m_destinations.Destinations(); }
  CDestinationSelectionModel& Destinations() { return m_destinations; }

 private:
  struct Box {
    CInOutBoxDoc* doc;
    std::function<void()> fill;
  };

  MailPorts m_ports;
  std::unique_ptr<qipc::Receiver> m_receiver;
  CString m_profileLocation;
  CString m_databaseFolder;
  CDestinationSelectionModel m_destinations;
  std::map<int, Box> m_boxes;
  int m_nextBox = 1;
};

}  // namespace mail
