#include "inventoryprogram.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "genapplication.h"
#include "genorderdlg.h"
#include "inventoryapp.h"
#include "inventorydoc.h"
#include "inventoryframe.h"
#include "inventoryview.h"
#include "invreports.h"
#include "popupdlg.h"
#include "qtmsgbox.h"

namespace inventory {

namespace {
// The idle work's pace: the price library's idle step.
constexpr int kIdleMs = 200;
}  // namespace

int RunInventoryProgram(int argc, char** argv, const InventoryProgramHooks* hooks) {
  // Made before the widgets and destroyed after them (reverse order).
  std::unique_ptr<CInventoryDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  CInventoryView* view = nullptr;

  CInventoryApp app;
  CGenApplication qapp(argc, argv, app, "ORDER");
  msgbox::UseQtMessageBoxes();
  app.SetCommandLine(CommandLineOf(argc, argv));

  CInventoryAppPorts& p = app.AppPorts();
  p.document = [&]() { return doc.get(); };
  p.createMainWindow = [&] {
    CInventoryPorts docPorts = CInventoryPorts::Defaults();
    UseInventoryDocDialogs(docPorts);
    docPorts.updateAllViews = [&](DocHint hint, int argument) {
      if (view) view->OnUpdate(hint, argument);
      if (frame) frame->UpdateCommandStates();
    };
    docPorts.bringForward = [&] {
      if (frame) framework::BringForward(frame.get());
      if (view) view->setFocus();
    };
    doc = std::make_unique<CInventoryDoc>(docPorts);
    frame = std::make_unique<CMainFrame>(app, *doc, app.GetReceiver());
    view = new CInventoryView(doc.get());
    frame->SetView(view);
    // Print asks for the printer, Print Preview shows the pages first.
    frame->SetReportHandler([&](int command) {
      ReportPrintOptions options;
      options.preview = command == kCmdInventoryPrintPreview;
      invreports::RunInventoryReports(frame.get(), *doc, options);
    });
    if (frame->OnCreate() != 0) return false;
    frame->ShowAtStart();
    view->OnInitialUpdate();
    // Wide enough for the counting layout with its two cells.
    frame->ShowAtStart(view->GetLineWidth() + 180);
    frame->UpdateCommandStates();
    return true;
  };

  auto finish = [&](int code) {
    frame.reset();
    doc.reset();
    return code;
  };
  if (app.InitInstance() != 1 || !frame) return finish(0);

  // The idle call: again at once while it wants more time.
  QTimer idle;
  int idleCount = 0;
  QObject::connect(&idle, &QTimer::timeout, [&] {
    idle.setInterval(app.OnIdle(idleCount++) ? 0 : kIdleMs);
    if (idle.interval() == kIdleMs) idleCount = 0;
  });
  idle.start(kIdleMs);

  const bool run = !(hooks && hooks->frameShown) || hooks->frameShown(*frame);
  const int code = run ? qapp.exec() : 0;
  idle.stop();
  return finish(code);
}

}  // namespace inventory
