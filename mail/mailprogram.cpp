/*
 * Runs the mail program from start to exit. It builds the application object on a set of ports,
 * points three of them at windows made here, and enters the Qt event loop if InitInstance returns
 * 1. The lambdas hold frame and app by reference, so none of them may be called after
 * RunMailProgram returns.
 */
#include "mailprogram.h"

#include <QApplication>
#include <QTimer>
#include <memory>

#include "destseldlg.h"
#include "mailwindows.h"
#include "qtmsgbox.h"

int RunMailProgram(int argc, char** argv, const MailProgramHooks& hooks) {
  std::unique_ptr<QApplication> owned;
  if (!QApplication::instance()) owned = std::make_unique<QApplication>(argc, argv);
  msgbox::UseQtMessageBoxes();

  mail::MailPorts ports = mail::MailPorts::Default();
  if (hooks.ports) hooks.ports(ports);
  std::unique_ptr<CMainFrame> frame;
  mail::CMailApp app(ports);
  app.Ports().openMessage = [&](const CString& id) {
    if (frame) frame->OpenMessage(id);
  };
  app.Ports().runDestinationDialog = [&](mail::CDestinationSelectionModel& model) {
    return RunDestinationSelection(model, frame.get());
  };
  app.Ports().createMainWindow = [&] {
    frame = std::make_unique<CMainFrame>(app);
    // Another program (or a second start) brings Mail forward.
    app.GetReceiver()->AddWindow([](std::uint32_t, qipc::WParam, qipc::LParam) { return qipc::LResult(0); });
    app.GetReceiver()->SetActivateHandler([&](qipc::WindowRef) {
      if (!frame) return;
      if (frame->isMinimized()) frame->showNormal();
      frame->raise();
      frame->activateWindow();
      if (QWidget* popup = QApplication::activeModalWidget()) popup->raise();
    });
    frame->OpenInOutBox();
    frame->show();
    return true;
  };
  int result = 0;
  if (app.InitInstance() == 1) {
    if (hooks.frameShown) QTimer::singleShot(0, frame.get(), [&] { hooks.frameShown(*frame, app); });
    result = QApplication::exec();
  }
  if (app.GetReceiver()) app.GetReceiver()->SetActivateHandler({});
  // The windows must go while app still exists, as ~CBoxView calls RemoveBoxView on it. Left to
  // scope end, app would go first, being declared after frame.
  frame.reset();
  return result;
}
