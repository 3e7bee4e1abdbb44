/*
 * Gives the price book a widget-free window in the inter-program layer and turns its messages into
 * calls on the ports and relays. The constructor binds the object's own address to that window as
 * the host handle, so questions sent to the handle arrive in WindowProc. Ports are looked up at
 * each message, so they can be set after construction, and an unset one is skipped.
 */
#include "mainwindow.h"

#include "ipcmessages.h"
#include "windowhandle.h"

namespace pricebook {

CMainWindow::CMainWindow(qipc::Receiver& receiver, MainWindowPorts ports)
    : m_receiver(receiver), m_ports(std::move(ports)) {
  m_window =
      m_receiver.AddWindow([this](std::uint32_t msg, qipc::WParam w, qipc::LParam l) { return WindowProc(msg, w, l); });
  qipc::BindWindowHandle(HostHandle(), m_window);
  // Another program (or a second start) asking to bring the price book
  // forward.
  m_receiver.SetActivateHandler([this](qipc::WindowRef) {
    if (m_ports.bringForward) m_ports.bringForward();
  });
}

CMainWindow::~CMainWindow() {
  // Both the activate handler and the window procedure capture this object, so they are detached
  // before it goes away.
  m_receiver.SetActivateHandler({});
  qipc::UnbindWindowHandle(HostHandle());
  m_receiver.RemoveWindow(m_window);
}

Shown ShownFor(qipc::WParam showCommand) {
  switch (showCommand) {
    case 0: return Shown::Hidden;
    case 2:   // minimised
    case 6:   // minimise
    case 7:   // minimised, not active
    case 11:  // forced minimise
      return Shown::Minimized;
    case 3: return Shown::Maximized;
    default: return Shown::Normal;
  }
}

qipc::LResult CMainWindow::OnPriceBookShow(qipc::WParam showCommand) {
  if (m_ports.showDialog) m_ports.showDialog(ShownFor(showCommand));
  // Raised after the show state is applied, also for a minimising command such as 6; only the
  // hiding command 0 leaves it out.
  if (showCommand != 0 && m_ports.raiseDialog) m_ports.raiseDialog();
  return 1;
}

qipc::LResult CMainWindow::WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) {
  switch (msg) {
    case qipc::WM_PRICEBOOKSHOW: return OnPriceBookShow(wParam);
    // The questions and items of the dialogs the price book hosts.
    case qipc::WM_SHAREDREQUEST: return RelaySharedRequest(m_ports.programs, wParam, lParam);
    case qipc::WM_SHAREDADDITEM: return RelaySharedAddItem(m_ports.programs, m_ports.handOff, wParam, lParam);
    case qipc::WM_CLOSE:
      if (m_ports.endProgram) m_ports.endProgram();
      return 0;
    default: return 0;
  }
}

}  // namespace pricebook
