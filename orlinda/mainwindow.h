// The price book's main window: no widget, only the window of the
// inter-program layer that the other programs find by the class
// "PriceBookAppClass" and signal. It shows, minimises or hides the item
// selection dialog on WM_PRICEBOOKSHOW, brings it forward when asked to
// activate, answers the questions of the display dialogs it hosts, and ends
// the program on WM_CLOSE (the order program sends it when it ends).
//
// Its address is the host handle the display dialogs are given: it is bound
// to the window, so that their questions reach it.
#pragma once

#include <functional>

#include "handoff.h"
#include "ipcmessages.h"
#include "ipcwindow.h"

namespace pricebook {

// How the dialog is shown.
enum class Shown { Hidden, Minimized, Maximized, Normal };
// The show state of a show command: 0 hides, 2, 6, 7 and 11 minimise, 3
// maximises, any other restores.
Shown ShownFor(qipc::WParam showCommand);

// What the window does to the dialog and the program; the program binds
// the dialog, tests record.
struct MainWindowPorts {
  std::function<void(Shown shown)> showDialog;
  // Brings the dialog to the top and gives it the focus (a minimised dialog
  // stays minimised).
  std::function<void()> raiseDialog;
  // Another program asked to bring the price book forward: the dialog's
  // last active window comes to the top, restored when minimised, with the
  // focus.
  std::function<void()> bringForward;
  // Ends the record-manager session and the program (after the message was
  // answered).
  std::function<void()> endProgram;
  // Where the questions and items of the dialogs the price book hosts go;
  // empty: no program runs.
  ProgramLink programs;
  HandOffUi handOff;
};

class CMainWindow {
 public:
  // Adds itself to the receiver as its main window (the first one added).
  CMainWindow(qipc::Receiver& receiver, MainWindowPorts ports);
  ~CMainWindow();
  CMainWindow(const CMainWindow&) = delete;
  CMainWindow& operator=(const CMainWindow&) = delete;

  // The ports, when the dialog is made after the window (it takes the
  // window's host handle).
  void SetPorts(MainWindowPorts ports) { m_ports = std::move(ports); }

  qipc::WindowRef Window() const { return m_window; }
  // The handle the display dialogs get as their host.
  void* HostHandle() { return this; }

  qipc::LResult WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam);

 private:
  qipc::LResult OnPriceBookShow(qipc::WParam showCommand);

  qipc::Receiver& m_receiver;
  MainWindowPorts m_ports;
  qipc::WindowRef m_window;
};

}  // namespace pricebook
