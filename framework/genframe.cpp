#include "genframe.h"

#include <QAction>
#include <QCloseEvent>
#include <utility>

#include "costdisplay.h"
#include "genapp.h"
#include "genview.h"
#include "ipcmessages.h"
#include "launch.h"
#include "recmgr.h"
#include "sharedrequest.h"
#include "vitrel.h"
#include "windowhandle.h"

FramePorts FramePorts::Default() {
  FramePorts p;
  p.showSplash = [](void* frame) { return ::ShowSplash(frame); };
  p.findWindow = [](const QString& name) { return qipc::FindWindow(name); };
  p.sendMessage = [](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
    return qipc::SendMessage(to, msg, w, l);
  };
  p.startProgram = [](const QString& name, const QStringList& args) { return qipc::StartProgram(name, args); };
  p.endRecordManagerSession = [] { ::RecMgrStop(); };
  return p;
}

CGenFrame::CGenFrame(CGenApp& app, qipc::Receiver* receiver, FramePorts ports, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_receiver(receiver), m_ports(std::move(ports)) {
  if (!m_receiver) {
    m_ownReceiver = std::make_unique<qipc::Receiver>();
    m_receiver = m_ownReceiver.get();
  }
  m_itemSearch = new QAction(tr("Item Search"), this);
  m_costDisplay = new QAction(tr("Cost Display"), this);
  for (auto [action, id] :
       {std::pair{m_itemSearch, kCommandItemSearch}, std::pair{m_costDisplay, kCommandCostDisplay}}) {
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
    addAction(action);
  }
}

CGenFrame::~CGenFrame() {
  if (!m_window.IsNull()) {
    qipc::UnbindWindowHandle(static_cast<QWidget*>(this));
    m_receiver->RemoveWindow(m_window);
  }
}

int CGenFrame::OnCreate() {
  if (m_window.IsNull()) {
    m_window = m_receiver->AddWindow(
        [this](std::uint32_t msg, qipc::WParam w, qipc::LParam l) { return WindowProc(msg, w, l); });
    if (m_window.IsNull()) return -1;
    // The display dialogs get the frame's widget as their host window.
    qipc::BindWindowHandle(static_cast<QWidget*>(this), m_window);
  }
  if (m_ports.showSplash) m_ports.showSplash(static_cast<QWidget*>(this));
  return 0;
}

void CGenFrame::SetView(CGenView* view) {
  m_view = view;
  setCentralWidget(view);
  if (view) view->SetPriceBookHandler([this] { ShowPriceBook(); });
}

CGenDoc* CGenFrame::GetActiveDocument() const { return m_view ? m_view->GetDocument() : nullptr; }

bool CGenFrame::OnCommand(int id) {
  switch (id) {
    case kCommandItemSearch: ShowPriceBook(); return true;
    case kCommandCostDisplay: ToggleCostDisplay(); return true;
    default: return false;
  }
}

void CGenFrame::ShowPriceBook() {
  if (m_ports.showPriceBook) {
    m_ports.showPriceBook();
    return;
  }
  const qipc::WindowRef book =
      m_ports.findWindow ? m_ports.findWindow(QLatin1String(kPriceBookClass)) : qipc::WindowRef();
  if (!book.IsNull()) {
    if (m_ports.sendMessage) m_ports.sendMessage(book, qipc::WM_PRICEBOOKSHOW, qipc::SW_RESTORE, 0);
    return;
  }
  // Not reported when it cannot be started.
  if (m_ports.startProgram) m_ports.startProgram(QLatin1String(kPriceBookProgram), {});
}

void CGenFrame::ShowPriceBookAs(qipc::WParam showCommand) {
  const qipc::WindowRef book =
      m_ports.findWindow ? m_ports.findWindow(QLatin1String(kPriceBookClass)) : qipc::WindowRef();
  if (!book.IsNull() && m_ports.sendMessage) m_ports.sendMessage(book, qipc::WM_PRICEBOOKSHOW, showCommand, 0);
}

void CGenFrame::ToggleCostDisplay() {
  // When CONTROL.DB cannot be opened the mode stays; the frame is redrawn
  // either way.
  framework::CycleCostDisplay();
  update();
  for (QWidget* w : findChildren<QWidget*>()) w->update();
  if (m_view) m_view->viewport()->update();
}

qipc::LResult CGenFrame::OnSharedRequest(qipc::WParam code, qipc::LParam) {
  framework::SharedRequestContext context;
  context.document = GetActiveDocument();
  context.app = &m_app;
  context.goToRow = [this](int row) {
    if (m_view) m_view->GoToRow(row);
  };
  if (code > 0xffffffffu) return 0;
  return framework::OnSharedRequest(static_cast<std::uint32_t>(code), context);
}

qipc::LResult CGenFrame::OnRefreshView(qipc::WParam, qipc::LParam) {
  if (m_view) m_view->ReloadLayout();
  return 1;
}

qipc::LResult CGenFrame::WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) {
  switch (msg) {
    case qipc::WM_SHAREDREQUEST: return OnSharedRequest(wParam, lParam);
    case qipc::WM_REFRESHVIEW: return OnRefreshView(wParam, lParam);
    default: return 0;
  }
}

void CGenFrame::closeEvent(QCloseEvent* e) {
  // The program's session with the record manager ends with its main window.
  if (m_ports.endRecordManagerSession) m_ports.endRecordManagerSession();
  QMainWindow::closeEvent(e);
}
