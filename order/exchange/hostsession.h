// One host session: the profile, the transmission file, the dial and the
// login, the opening exchange, the marking of what was sent and the host's
// commands, whose files are queued for the idle-time import. It runs on the
// window's thread; every wait of the link serves the thread's events.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "cstring.h"
#include "dialer.h"
#include "hostlink.h"
#include "modem.h"
#include "xmitfile.h"
#include "xmitselmodels.h"

struct CHostSessionPorts {
  // The link's Sendrix, limits and transfer confirmation.
  CHostLinkPorts link;
  // The profile selection: true on OK with the number.
  std::function<bool(CString& number)> selectProfile;
  // The request dialog: true on OK with its choices.
  std::function<bool(CReqDBModel& choices)> requestDialog;
  // The transmission file's selections and status line.
  CXmitBuildPorts build;
  // The main window the status window is shown over, and its focus.
  std::function<void*()> mainWindow;
  std::function<void()> focusMainWindow;
  // The order document reloads its saved orders after they were marked.
  std::function<void()> showOrderList;
  // The host's message text (WM_HOSTMESSAGE to the main frame).
  std::function<void(const CString& text)> hostMessage;
  // The folder the received files are made in; TEMP when empty.
  QString receiveFolder;
  // The dialer of the profile's entry ("" for none).
  std::function<std::unique_ptr<dialup::Dialer>(const CString& entry)> dialer = dialup::DialerFor;
};

class CHostSession {
 public:
  explicit CHostSession(CHostSessionPorts ports);
  ~CHostSession();

  // The whole session. Files received are appended to queue as
  // "path\tremote\tUpdate|Confirm".
  void Run(bool transmit, bool request, bool interactive, bool useDefault, std::vector<CString>& queue);
  bool Running() const { return m_running; }
  // WM_TRANSFERDONE while a link exists.
  void OnTransferDone(int result);
  // The program's end: a link still up is shut down.
  void Terminate();
  // The command types used in turn (tests read them).
  const std::vector<int>& TypesUsed() const { return m_types; }

 private:
  bool ChooseProfile(bool useDefault);
  bool ConnectToHost();
  void End();
  void DropLink();

  CHostSessionPorts m_ports;
  bool m_running = false;
  CModemProfile m_profile;
  CXmitLists m_lists;
  std::unique_ptr<CFtpSocket> m_link;
  std::unique_ptr<dialup::Dialer> m_dialer;
  std::vector<int> m_types;
};
