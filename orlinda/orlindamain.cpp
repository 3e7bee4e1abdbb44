// The price book: "orlinda" (its command line is not read).
#include <QApplication>
#include <memory>

#include "mainwindow.h"
#include "orlindaapp.h"
#include "pricebookdlg.h"
#include "qtmsgbox.h"
#include "recmgr.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  // The dialog is minimised or hidden between uses, never closed: the
  // program ends with Close or the order program's close message only.
  qapp.setQuitOnLastWindowClosed(false);
  msgbox::UseQtMessageBoxes();

  std::unique_ptr<pricebook::CMainWindow> frame;
  std::unique_ptr<CPriceBookDlg> dialog;
  auto endProgram = [] {
    RecMgrStop();
    // exit, not quit: quit asks the windows to close, and the dialog only
    // minimises.
    QCoreApplication::exit(0);
  };
  pricebook::COrlindaApp app;
  app.Ports().createMainWindow = [&] {
    frame = std::make_unique<pricebook::CMainWindow>(*app.GetReceiver(), pricebook::MainWindowPorts{});
    pricebook::PriceBookPorts ports = pricebook::PriceBookPorts::Default();
    ports.endProgram = endProgram;
    dialog = std::make_unique<CPriceBookDlg>(app.ProfileLocation(), ports, frame->HostHandle());
    frame->SetPorts(DialogWindowPorts(*dialog, endProgram));
    dialog->show();
    return true;
  };
  int result = 0;
  if (app.InitInstance() == 1) result = QApplication::exec();
  // The windows go before the Qt application.
  frame.reset();
  dialog.reset();
  return result;
}
