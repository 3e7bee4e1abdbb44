#include "pickupprogram.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "genapplication.h"
#include "pickupapp.h"
#include "pickupdoc.h"
#include "pickupdocdialogs.h"
#include "pickupframe.h"
#include "pickupview.h"
#include "popupdlg.h"
#include "price.h"
#include "qtmsgbox.h"

namespace pickup {

namespace {
// The idle work's pace: the price library's idle step.
constexpr int kIdleMs = 200;
}  // namespace

int RunPickupProgram(int argc, char** argv, const PickupProgramHooks* hooks) {
  // Made before the widgets and destroyed after them (reverse order).
  std::unique_ptr<CPickupDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  CPickupView* view = nullptr;
  bool keepRunning = true;

  CPickupApp app;
  CGenApplication qapp(argc, argv, app, "ORDER");
  msgbox::UseQtMessageBoxes();
  app.SetCommandLine(CommandLineOf(argc, argv));

  CPickupAppPorts& p = app.AppPorts();
  p.document = [&]() { return doc.get(); };
  p.createMainWindow = [&] {
    CPickupPorts docPorts = CPickupPorts::Defaults();
    // The dialogs open over the frame, also the header of the command line's
    // customer while the splash screen is still up.
    docPorts.mainWindow = [&]() -> void* { return static_cast<QObject*>(frame.get()); };
    UsePickupDocDialogs(docPorts);
    docPorts.updateAllViews = [&](DocHint hint, int argument) {
      if (view) view->OnUpdate(hint, argument);
      if (frame) frame->UpdateCommandStates();
    };
    doc = std::make_unique<CPickupDoc>(docPorts);
    frame = std::make_unique<CMainFrame>(app, *doc, app.GetReceiver());
    view = new CPickupView(doc.get());
    frame->SetView(view);
    if (frame->OnCreate() != 0) return false;
    frame->ShowAtStart();
    view->OnInitialUpdate();
    frame->UpdateCommandStates();
    // Seen before the command line's customer is opened, whose header
    // dialog runs inside the start-up.
    if (hooks && hooks->frameShown) keepRunning = hooks->frameShown(*frame);
    return true;
  };

  auto finish = [&](int code) {
    frame.reset();
    doc.reset();
    return code;
  };
  if (app.InitInstance() != 1 || !frame) return finish(0);

  QTimer idle;
  QObject::connect(&idle, &QTimer::timeout, [] { ProcessDllIdle(); });
  idle.start(kIdleMs);

  const int code = keepRunning ? qapp.exec() : 0;
  idle.stop();
  return finish(code);
}

}  // namespace pickup
