/*
 * Runs the main window's commands and its message traffic with the other programs of the suite.
 * Menus, keys and function bar buttons send a command id through RunCommand to OnCommand, and a
 * 250 ms timer refreshes what they show. OnCreate registers the window whose messages WindowProc
 * answers, using the view given to SetView and that view's document. Items handed over by another
 * program are queued while the sender waits and added later by AddPendingItems. Leaving asks
 * OnAppExit first, and m_exiting remembers the consent until the window closes.
 */
#include "genframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "costdisplay.h"
#include "genapp.h"
#include "gendoc.h"
#include "genview.h"
#include "ipcmessages.h"
#include "launch.h"
#include "popupdlg.h"
#include "recmgr.h"
#include "sharedblock.h"
#include "sharedrequest.h"
#include "vitrel.h"
#include "windowhandle.h"

// showPriceBook stays empty here, which makes ShowPriceBook look for a running window or start the
// program itself.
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
  // Without a receiver from the caller the frame owns one, so m_receiver is set from here on in
  // either case.
  if (!m_receiver) {
    m_ownReceiver = std::make_unique<qipc::Receiver>();
    m_receiver = m_ownReceiver.get();
  }
  m_itemSearch = new QAction(tr("Item Search"), this);
  m_costDisplay = new QAction(tr("Cost Display"), this);
  for (auto [action, id] :
       {std::pair{m_itemSearch, kCommandItemSearch}, std::pair{m_costDisplay, kCommandCostDisplay}}) {
    action->setShortcutContext(Qt::WindowShortcut);
    // These two actions call OnCommand directly and are not in m_commandActions, so
    // UpdateCommandStates never disables them.
    connect(action, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
    addAction(action);
  }
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The connection is direct because the session manager may only be used during the signal; a
    // queued call would answer too late.
    connect(
        gui, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) { OnCommitDataRequest(manager); }, Qt::DirectConnection);
  }
  // The buttons follow the document and the selection; the menus are also
  // set as they open.
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  timer->start(250);
}

// The registered callback holds this frame's pointer, and a receiver passed in may outlive the
// frame, so the window is taken out here. Nothing is undone when OnCreate never registered one.
CGenFrame::~CGenFrame() {
  if (!m_window.IsNull()) {
    qipc::UnbindWindowHandle(static_cast<QWidget*>(this));
    m_receiver->RemoveWindow(m_window);
  }
}

// Answers 0, or -1 when no window could be registered. A second call keeps the window it has and
// only runs the splash port again.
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

// QMainWindow takes ownership of the view and deletes a different central widget set before.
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
    // The function bar's id is a member and not a constant, so it cannot be a case label and is
    // compared here.
    default:
      if (id != m_functionBarCommand) return false;
      ToggleFunctionBar();
      return true;
  }
}

bool CGenFrame::IsCommandEnabled(int id) {
  return id == kCommandItemSearch || id == kCommandCostDisplay || id == m_functionBarCommand;
}

bool CGenFrame::IsCommandChecked(int id) { return id == m_functionBarCommand && m_functionBarShown; }

// The enabled state is asked again here, because what a menu or button shows can be up to one
// timer interval old and accelerators are not disabled at all.
void CGenFrame::RunCommand(int id) {
  if (!IsCommandEnabled(id)) return;
  OnCommand(id);
  UpdateCommandStates();
}

void CGenFrame::UpdateCommandStates() {
  for (const auto& [action, id] : m_commandActions) {
    action->setEnabled(IsCommandEnabled(id));
    const bool checked = IsCommandChecked(id);
    // A check mark needs a checkable action, so an action becomes checkable the first time its
    // command is checked and stays so; plain commands never do. Qt flips the mark of a checkable
    // action on a click, and the next line sets it back to the real state.
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
  }
  for (const auto& [button, id] : m_buttons) button->setEnabled(IsCommandEnabled(id));
  UpdateCaption();
}

void CGenFrame::BuildMenus(const std::vector<Menu>& menus) {
  QMenuBar* bar = menuBar();
  for (const Menu& menu : menus) {
    // A menu without items becomes a command directly on the bar, run with the menu's own id.
    if (menu.items.empty()) {
      QAction* a = bar->addAction(QString::fromLatin1(menu.title));
      a->setData(menu.id);
      connect(a, &QAction::triggered, this, [this, id = menu.id] { RunCommand(id); });
      m_commandActions.emplace_back(a, menu.id);
      continue;
    }
    QMenu* m = bar->addMenu(QString::fromLatin1(menu.title));
    for (const MenuItem& item : menu.items) {
      // A null text stands for a separator.
      if (!item.text) {
        m->addSeparator();
        continue;
      }
      // The key stays in the text: the keys themselves are the frame's
      // accelerators, which may differ from the text.
      QAction* a = m->addAction(QString::fromLatin1(item.text));
      a->setData(item.id);
      connect(a, &QAction::triggered, this, [this, id = item.id] { RunCommand(id); });
      m_commandActions.emplace_back(a, item.id);
    }
    connect(m, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
  }
}

// These actions are not entered in m_commandActions; a key for a disabled command is stopped by
// the check in RunCommand.
void CGenFrame::AddAccelerators(const std::vector<std::pair<QKeySequence, int>>& keys) {
  for (const auto& [key, id] : keys) {
    auto* a = new QAction(this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id = id] { RunCommand(id); });
    addAction(a);
  }
}

void CGenFrame::CreateFunctionBar(const std::vector<MenuItem>& buttons) {
  // A second call keeps the first bar, so m_buttons gets no duplicate entries.
  if (m_functionBar) return;
  m_functionBar = new QToolBar(QStringLiteral("Function Bar"), this);
  m_functionBar->setObjectName(QStringLiteral("functionBar"));
  m_functionBar->setMovable(false);
  m_functionBar->setFloatable(false);
  m_functionBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Many buttons in one row: tight padding so that they fit a frame of a
  // usual laptop screen's width.
  m_functionBar->setStyleSheet(
      QStringLiteral("QToolBar#functionBar { border-bottom: 1px solid palette(mid); spacing: 2px; }"
                     "QToolBar#functionBar QToolButton { padding: 2px 5px; }"));
  for (const MenuItem& b : buttons) {
    auto* button = new QToolButton(m_functionBar);
    button->setText(QString::fromLatin1(b.text));
    button->setAutoRaise(false);
    button->setProperty("command", b.id);
    connect(button, &QToolButton::clicked, this, [this, id = b.id] { RunCommand(id); });
    m_functionBar->addWidget(button);
    m_buttons.emplace_back(button, b.id);
  }
  addToolBar(Qt::TopToolBarArea, m_functionBar);
  // The bar may have been toggled before it was made; the flag holds that choice.
  m_functionBar->setVisible(m_functionBarShown);
}

void CGenFrame::ToggleFunctionBar() {
  m_functionBarShown = !m_functionBarShown;
  if (m_functionBar) m_functionBar->setVisible(m_functionBarShown);
}

// An active modal widget other than the frame counts whoever its parent is. Otherwise only a
// visible QDialog with the frame among its ancestors does.
bool CGenFrame::IsPopupUp() const {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) return true;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isVisible() || !qobject_cast<QDialog*>(w)) continue;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (p == this) return true;
  }
  return false;
}

// Works in two passes. The first stores the key and posts the same message with kRepostedParam,
// answering false; the posted copy then answers true, the sign that the queue can be emptied. A
// message still being sent counts as the first pass whatever its lParam.
bool CGenFrame::QueueHandedItem(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam, bool accept) {
  if (!qipc::InSendMessage() && lParam == qipc::kRepostedParam) return true;
  if (!accept) return false;
  // The key is taken now, while the sender's block still holds it; the
  // item is added once the sender was released, in the order sent.
  if (qipc::SharedBlock block = qipc::SharedBlock::Open())
    m_pending.push_back(QString::fromLatin1(qipc::RequestText(*block)));
  qipc::PostMessage(m_window, msg, wParam, qipc::kRepostedParam);
  return false;
}

QStringList CGenFrame::TakePendingItems() {
  QStringList items;
  // The swap leaves m_pending empty, so the same items are not handed out twice.
  items.swap(m_pending);
  return items;
}

void CGenFrame::ShowAtStart(int width) {
  if (m_receiver) m_receiver->SetActivateHandler([this](qipc::WindowRef) { framework::BringForward(this); });
  // The screen limit comes last and wins over the minimum of 800. With width 700 and a bar hint of
  // 1000 the frame gets 1024, or 960 on a screen 960 wide.
  width = std::max({800, width, m_functionBar ? m_functionBar->sizeHint().width() + 24 : 0});
  if (const QScreen* s = screen()) width = std::min(width, s->availableGeometry().width());
  resize(width, 600);
  show();
}

// Uses the same two passes as QueueHandedItem, but customer is filled in the first and true comes
// only with the second, so the caller must keep the string between the calls. It stays as it was
// when the block cannot be opened.
bool CGenFrame::TakeHandedCustomer(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam, CString& customer) {
  if (!qipc::InSendMessage() && lParam == qipc::kRepostedParam) return true;
  if (qipc::SharedBlock block = qipc::SharedBlock::Open()) customer = CString(qipc::RequestText(*block).constData());
  qipc::PostMessage(m_window, msg, wParam, qipc::kRepostedParam);
  return false;
}

void CGenFrame::ShowTitle(const CString& title, const char* caption) {
  const QString text = title.IsEmpty() ? QString::fromLatin1(caption)
                                       : title.ToQString() + QStringLiteral(" - ") + QString::fromLatin1(caption);
  // An unchanged title is not set again, which keeps frequent calls cheap.
  if (windowTitle() != text) setWindowTitle(text);
}

bool CGenFrame::AddPendingItems(CGenDoc& doc) {
  // Adding an item may ask a question, and messages handled meanwhile can lead back here. The
  // inner call leaves at once; the outer loop tests the queue each round and so also takes items
  // that arrived in between.
  if (m_addingItems) return false;
  m_addingItems = true;
  bool added = false;
  while (!m_pending.isEmpty()) {
    const CString key = CString::FromQString(m_pending.takeFirst());
    // The key has already left the queue, so items for a closed or read-only order are dropped and
    // not kept for the next one.
    if (!doc.IsOrderOpen() || !doc.IsOrderEditable()) continue;
    // In a key of 15 characters the first 12 are the item and the last 3 the unit. The 1 scrolls
    // to the row, the 0 keeps the document's questions.
    const int row = doc.AddItemWithUnit(key.Left(12), key.Mid(12, 3), 1, 0);
    if (m_view && row >= 0) m_view->GoToRow(row);
    added = added || row >= 0;
  }
  m_addingItems = false;
  return added;
}

bool CGenFrame::ExitProgram() {
  if (!OnAppExit()) return false;
  FinishBeforeClose();
  // Set before close(), so that closeEvent does not ask and finish a second time.
  m_exiting = true;
  close();
  return true;
}

void CGenFrame::OnCommitDataRequest(QSessionManager& manager) {
  // Without leave to ask, unsaved work keeps the session from ending rather
  // than being lost.
  if (!manager.allowsInteraction()) {
    if (HasUnsavedWork()) manager.cancel();
    return;
  }
  const bool agreed = OnQueryEndSession();
  // Ends the interaction as soon as the user has answered, before the session is cancelled or goes
  // on, so that other programs can ask their own questions.
  manager.release();
  if (!agreed) {
    manager.cancel();
    return;
  }
  OnEndSession(true);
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

// Unlike ShowPriceBook this never starts the program; without a running window nothing happens.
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
  // A larger code is refused before the cast, which would cut 0x100000001 down to request 1.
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
  // The close box and the window manager's close run the Exit command.
  if (!m_exiting) {
    // A refusal leaves the window open and m_exiting false, so the next attempt asks again and the
    // record manager session goes on.
    if (!OnAppExit()) {
      e->ignore();
      return;
    }
    FinishBeforeClose();
    m_exiting = true;
  }
  // The program's session with the record manager ends with its main window.
  if (m_ports.endRecordManagerSession) m_ports.endRecordManagerSession();
  QMainWindow::closeEvent(e);
}
