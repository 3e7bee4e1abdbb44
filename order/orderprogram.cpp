#include "orderprogram.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "backupdlg.h"
#include "commprofiledlgs.h"
#include "confreviewdlgs.h"
#include "genapplication.h"
#include "hostmessage.h"
#include "hostsession.h"
#include "ipcmessages.h"
#include "mainframe.h"
#include "orderapp.h"
#include "orderdialogs.h"
#include "orderdoc.h"
#include "orderview.h"
#include "popupdlg.h"
#include "price.h"
#include "qtmsgbox.h"
#include "recmgr.h"
#include "sharedblock.h"
#include "updatedlgs.h"
#include "viewdialogs.h"
#include "xferconfirmdlg.h"
#include "xmitseldlgs.h"

namespace {

// How long a line of the status popup stays up when no work closes it.
constexpr int kStatusShownMs = 5000;
// The idle work's pace: the document's finishing step and the price
// library's idle work; while the update import works, at once again.
constexpr int kIdleMs = 200;

}  // namespace

int RunOrderProgram(int argc, char** argv, const OrderProgramHooks* hooks) {
  // Made before the widgets and destroyed after them (reverse order).
  std::unique_ptr<COrderDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<CInfoDlg> status;
  std::unique_ptr<CUpdateDBDlg> updatePopup;
  COrderView* view = nullptr;
  qipc::SharedBlock block;

  COrderAppPorts ports = COrderAppPorts::Default();
  COrderApp app(ports);
  CGenApplication qapp(argc, argv, app, "ORDER");
  msgbox::UseQtMessageBoxes();
  app.SetCommandLine(CommandLineOf(argc, argv));

  COrderAppPorts& p = app.AppPorts();
  p.document = [&]() -> CGenDoc* { return doc.get(); };
  p.mainWindow = [&] { return frame ? frame->Window() : qipc::WindowRef(); };
  p.createMainWindow = [&] {
    // The block other programs ask through lives as long as the program.
    block = qipc::SharedBlock::Create();
    COrderPorts docPorts = COrderPorts::Defaults();
    UseOrderDialogs(docPorts);
    // The report selection's parent and the receiver of its print command.
    docPorts.mainWindow = [&]() -> void* { return static_cast<QObject*>(frame.get()); };
    // The price book steps aside while the order asks about an item.
    docPorts.priceBookShow = [&](int command) {
      if (frame) frame->ShowPriceBookAs(static_cast<qipc::WParam>(command));
    };
    doc = std::make_unique<COrderDoc>(docPorts);
    MainFramePorts framePorts = MainFramePorts::Default();
    framePorts.appCommand = [&](int id) { return COrderApp::HandlesCommand(id) && app.OnCommand(id); };
    framePorts.appCommandEnabled = [&](int id) {
      return id == CMainFrame::kCmdAppAbout || (COrderApp::HandlesCommand(id) && app.IsCommandEnabled(id));
    };
    framePorts.transferDone = [&](int result) { app.OnTransferDone(result); };
    // Tab and Item Search go through the application's price book command.
    FramePorts genFramePorts = FramePorts::Default();
    genFramePorts.showPriceBook = [&] { app.LaunchPriceBook(); };
    frame = std::make_unique<CMainFrame>(app, *doc, app.GetReceiver(), framePorts, genFramePorts);
    view = new COrderView(doc.get());
    UseOrderViewDialogs(*view);
    doc->Ports().updateAllViews = [&](DocHint hint, int argument) {
      view->OnUpdate(hint, argument);
      frame->UpdateCommandStates();
    };
    frame->SetView(view);
    if (frame->OnCreate() != 0) return false;
    if (qipc::Receiver* receiver = app.GetReceiver()) {
      receiver->SetActivateHandler([&](qipc::WindowRef) {
        framework::BringForward(frame.get());
        if (hooks && hooks->broughtForward) hooks->broughtForward();
      });
    }
    // Wide enough for the whole function bar, within the screen.
    int width = std::max(1000, frame->FunctionBar()->sizeHint().width() + 24);
    if (const QScreen* screen = frame->screen()) width = std::min(width, screen->availableGeometry().width());
    frame->resize(width, 680);
    frame->show();
    view->OnInitialUpdate();
    frame->UpdateCommandStates();
    return true;
  };
  p.createStatusPopup = [&] { status = std::make_unique<CInfoDlg>(frame.get()); };
  p.showStatus = [&](const CString& text) {
    if (!status) return;
    status->SetMessage(text);
    status->Show(frame.get());
    QTimer::singleShot(kStatusShownMs, status.get(), [&] { status->Close(); });
  };
  p.openOrderList = [&](int& number) {
    COpenOrderListDlg dlg(frame.get());
    if (dlg.exec() != QDialog::Accepted || dlg.OrderNumber() < 0) return false;
    number = dlg.OrderNumber();
    return true;
  };
  p.outsAndSubs = [&] { COutSubListDlg(frame.get()).exec(); };
  p.paymentSummary = [&] { CPaymentViewDlg(frame.get()).exec(); };
  p.dailySummary = [&] { CDailySummaryDlg(frame.get()).exec(); };
  p.reviewConfirmations = [&] { RunReviewConfirmations(frame.get()); };
  p.communications = [&] {
    CString number;
    RunSelProfileDlg(frame.get(), number);
  };
  // The host session: Sendrix and the transfer confirmation on the link,
  // the profile, request and transmission selections as dialogs over the
  // frame, the host's messages in the frame's popup.
  std::unique_ptr<CHostSession> session;
  p.sessionRunning = [&] { return session && session->Running(); };
  p.transferDone = [&](int result) {
    if (session) session->OnTransferDone(result);
  };
  p.terminateSession = [&] { session.reset(); };
  p.hostSession = [&](bool transmit, bool request, bool interactive, bool useDefault) {
    if (session && session->Running()) {
      msgbox::Show("Communications function already running.");
      return;
    }
    CHostSessionPorts ports;
    UseHostLinkDialogs(ports.link);
    ports.selectProfile = [&](CString& number) { return RunSelProfileDlg(frame.get(), number) == msgbox::IdOk; };
    ports.requestDialog = [&](CReqDBModel& choices) {
      CReqDBDlg dlg(frame.get());
      if (dlg.exec() != QDialog::Accepted) return false;
      choices = dlg.Model();
      return true;
    };
    ports.build.costLevel = [] { return CostLevel(); };
    ports.build.writePendingLine = [&] { return doc && doc->WritePendingLine(); };
    ports.build.selectOrders = [&](std::vector<int>& numbers) {
      CXmitSelDlg dlg([&] { return doc && doc->WritePendingLine(); }, frame.get());
      if (dlg.exec() != QDialog::Accepted) return false;
      numbers = dlg.Selection();
      return true;
    };
    ports.build.selectPickups = [&](std::vector<int>& numbers) {
      CPickupSelDlg dlg(frame.get());
      if (dlg.exec() != QDialog::Accepted) return false;
      numbers = dlg.Selection();
      return true;
    };
    ports.build.selectMail = [&](std::vector<CString>& ids) {
      CMailSelDlg dlg(frame.get());
      const int answer = dlg.exec();
      ids = dlg.Result();  // the pending read receipts whatever the answer
      return answer == msgbox::IdOk;
    };
    // Kept from the other programs' emptying of TEMP until the import takes them.
    ports.receiveFolder = app.ReceivedFilesFolder();
    ports.mainWindow = [&]() -> void* { return frame.get(); };
    ports.focusMainWindow = [&] {
      if (frame) frame->activateWindow();
    };
    ports.showOrderList = [&] {
      if (doc) doc->ShowOrderList();
    };
    ports.hostMessage = [&](const CString& text) {
      const qipc::WindowRef main = app.AppPorts().mainWindow ? app.AppPorts().mainWindow() : qipc::WindowRef();
      if (main && app.AppPorts().sendMessage)
        app.AppPorts().sendMessage(main, qipc::WM_HOSTMESSAGE, 0, hostmessage::Leave(text));
    };
    session = std::make_unique<CHostSession>(std::move(ports));
    std::vector<CString> queue;
    session->Run(transmit, request, interactive, useDefault, queue);
    app.HostSessionEnded(queue);
  };
  p.showInfoPopup = [&] {
    if (status) status->Show(frame.get());
  };
  // Whole-file work needs every table of the program closed: the order's
  // tables (opened again when next needed), the price library's, and the
  // rest with the record manager's session.
  auto closeTables = [&] {
    app.FinishImportSection();
    if (doc) doc->CloseTables();
    EndPricingSession();
    RecMgrStop();
  };
  // The update import's windows over the frame.
  p.firstIdle = [&] {
    // The saved orders, or a new order when none waits (an order named on
    // the command line stays).
    if (doc && !doc->IsOrderOpen()) doc->ShowOrderListOrNewOrder();
  };
  p.writePendingLine = [&] {
    if (doc) doc->WritePendingLine();
  };
  p.processDllIdle = [] { ProcessDllIdle(); };
  p.import.showInfo = [&](const CString& text) {
    if (!status) return;
    status->SetMessage(text);
    status->Show(frame.get());
  };
  p.import.closeInfo = [&] {
    if (status) status->Close();
  };
  p.import.focusMainWindow = [&] {
    if (frame) frame->activateWindow();
  };
  p.import.reviewConfirmation = [&](const CString& path, const CString& remote) {
    RunRevConfDlg(path, remote, nullptr);
  };
  p.import.showCompletion = [&](const CString& summary) {
    RunUpdCompDlg(summary, app.ProfileLocation() + "Generic", frame.get());
  };
  p.import.showOrderList = [&] {
    if (doc) doc->ShowOrderList();
  };
  p.backupDatabases = [&, closeTables] { RunBackupDBDlg(true, app.ProfileLocation(), frame.get(), closeTables); };
  p.restoreDatabases = [&, closeTables] { RunBackupDBDlg(false, app.ProfileLocation(), frame.get(), closeTables); };

  // The widgets go before the Qt application on every way out.
  auto finish = [&](int code) {
    updatePopup.reset();
    status.reset();
    frame.reset();
    doc.reset();
    return code;
  };
  if (app.InitInstance() != 1 || !frame) return finish(0);

  updatePopup = std::make_unique<CUpdateDBDlg>(app.Import().Popup(), frame.get());
  // Idle time: the first pass at once, then at the idle pace, and without
  // a pause while the update import has more to do.
  QTimer idle;
  long idleCount = 0;
  QObject::connect(&idle, &QTimer::timeout, [&] {
    const bool more = app.OnIdle(idleCount++);
    idle.setInterval(more ? 0 : kIdleMs);
  });
  idle.start(0);

  const bool run = !(hooks && hooks->frameShown) || hooks->frameShown(*frame);
  const int code = run ? qapp.exec() : 0;
  idle.stop();
  app.ExitInstance();
  return finish(code);
}
