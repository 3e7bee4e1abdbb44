/*
 * Routes the main window's commands and messages to whoever carries them out. The menu, button and
 * key tables only name command ids; OwnerOf sorts an id by owner, and the enabled, checked and
 * carry-out methods all consult it, so a new id has to be placed there first. Messages from other
 * programs and the host exchange arrive in WindowProc and end at the document, the message window
 * or a port. When the desktop session ends, OnQueryEndSession settles the open order first and
 * OnEndSession then writes the lines still pending.
 */
#include "mainframe.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <algorithm>
#include <climits>

#include "beep.h"
#include "genapplication.h"
#include "hostmessage.h"
#include "ipcmessages.h"
#include "msgbox.h"
#include "msgdlg.h"
#include "orderdoc.h"
#include "orderview.h"
#include "popupdlg.h"
#include "report.h"
#include "vitrel.h"

namespace {

// Stands with a null label in the menu tables, where an entry is a dividing line and not a
// command.
constexpr int kSeparator = 0;

// The commands the order document carries out (the others of the order
// entry are the view's).
bool IsDocumentCommand(int id) {
  // Asked before IsViewCommand, and only for ids OwnerOf gives to the order entry. An id in
  // neither list goes to the application's port.
  switch (id) {
    case kCmdNewOrder:
    case kCmdClearOrder:
    case kCmdSaveOrder:
    case kCmdDump:
    case kCmdHeader:
    case kCmdSummary:
    case kCmdUpdated:
    case kCmdAppExit:
    case kCmdViewSuggestedItems:
    case kCmdSelectGuide:
    case kCmdManualItemSort:
    case kCmdSaveGuide:
    case kCmdSavePrices:
    case kCmdCustomerInfo:
    case kCmdReports:
    case kCmdViewOverrides: return true;
    default: return false;
  }
}

// The commands of the order view.
bool IsViewCommand(int id) {
  switch (id) {
    case kCmdEditPrice:
    case kCmdFont:
    case kCmdItemLabels:
    case kCmdDisplayFields:
    case kCmdItemDetail:
    case kCmdItemHistory:
    case kCmdItemNotes:
    case kCmdAddComment:
    case kCmdDeleteOrder:
    case kCmdCommission:
    case kCmdTotalsBar:
    case kCmdRemoveItem:
    case kCmdAddToCostManager:
    case kCmdPurchaseDetails: return true;
    default: return false;
  }
}

constexpr const char* kSaveOnSessionEnd = "Current order is not saved.\nWould you like to save it?\n";
constexpr const char* kCleaningUp = "Cleaning Up Databases";

}  // namespace

// The constructor's default is an empty set of ports, not this one, so the caller has to pass it.
// Without findByItem the item number search still counts as carried out but does nothing.
MainFramePorts MainFramePorts::Default() {
  MainFramePorts p;
  p.findByItem = [](void* host) { return ::FindByItem(host); };
  return p;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A top entry with an id of its own and an empty list, such as Reports with 32852, is a
// command itself and not a drop-down.
const std::vector<CMainFrame::Menu>& CMainFrame::Menus() {
  static const std::vector<Menu> menus = {
      {"&Order",
       0,
       {{"&New\tCtrl+N", 32773},
        {"&Clear\tCtrl+C", 32774},
        {"&Save\tCtrl+S", 32775},
        {"Du&mp", 32843},
        {"&Delete\tCtrl+D", 32841},
        {"&Load", 32853},
        {nullptr, kSeparator},
        {"H&eader", 32790},
        {"S&ummary", 32792},
        {"&Updated\tCtrl+U", 32848},
        {nullptr, kSeparator},
        {"Outs && Subs List", 32907},
        {"&Payment Summary", 32908},
        {"D&aily Summary", 32895},
        {"&Open Order Summary", 32906},
        {"View Suggested Items", 32909},
        {"E&xit\tCtrl+Q", kCmdAppExit}}},
      {"Order &Guide",
       0,
       {{"&Item Search", 1002},
        {"&ByItem Search", 32900},
        {"&Select Guide", 32819},
        {"&Remove Item", 32851},
        {"Manual Item Sort", 32849},
        {nullptr, kSeparator},
        {"Save &Guide", 619},
        {"Save &Prices", 620},
        {nullptr, kSeparator},
        {"Item &Detail", 32822},
        {"Item N&otes", 32893},
        {"Item &History", 32823},
        {"&Add Comment", 32830},
        {"C&ustomer Info", 32824},
        {"Add To Cost &Manager", 32862},
        {"&View Overrides", 32863}}},
      {"&Comms",
       0,
       {{"&Sync (Orders && Updates)", 601},
        {"Sync Orders", 32910},
        {"Sync Updates", 32911},
        {"&Transmit Orders", 32781},
        {"&Request Updates", 32846},
        {"&Mail", 32850},
        {nullptr, kSeparator},
        {"Continue Updates", 32840}}},
      {"&Utilities",
       0,
       {{"&Menu Costing", 32783},
        {"&Quote", 32784},
        {"Price &Book", 32785},
        {"&Reports", 32852},
        {"Review &Confirmations", 32854},
        {"Customer &Pickup", 32856},
        {"Customer &Inventory", 32892},
        {nullptr, kSeparator},
        {"B&ackup Databases", 32859},
        {"R&estore Databases", 32860}}},
      {"&Setup",
       0,
       {{"&Font", 32799},
        {"&Communications", 32844},
        {"&Display Fields", 32803},
        {"&System Parameters", 32845},
        {nullptr, kSeparator},
        {"Item Labels", 32801},
        {"Totals Bar", 32842},
        {"Function Bar", kCmdFunctionBar}}},
      {"&Reports", 32852, {}},
      {"&Help", 0, {{"Contents\tF1", kCmdHelp}, {nullptr, kSeparator}, {"&About ORDER...", kCmdAppAbout}}},
      {"   ", 32837, {}},
  };
  return menus;
}

// The ids go through the same routing as the menus: Save is 32775 in both, so button and menu item
// are enabled and carried out alike.
const std::vector<CMainFrame::MenuItem>& CMainFrame::FunctionButtons() {
  static const std::vector<MenuItem> buttons = {
      {"Clear", 32774},     {"Save", 32775},       {"Header", 32790},     {"Summary", 32792},
      {"Suggest", 32909},   {"Search", 1002},      {"Guide", 32819},      {"Detail", 32822},
      {"Hist", 32823},      {"Comment", 32830},    {"Cust Info", 32824},  {"Note", 32825},
      {"Save Guide", 619},  {"Save Prices", 620},  {"Sync All", 601},     {"Sync Orders", 32910},
      {"Sync Updates", 32911},
  };
  return buttons;
}

// An id not named here falls to the order entry. For example 601 answers App and 32900 answers
// Frame, while a newly added id answers Order until it gets a case.
CMainFrame::Owner CMainFrame::OwnerOf(int id) {
  switch (id) {
    // No handler in this program: shown disabled, their keys do nothing.
    case 32853:
    case 32893:
    case 32784:
    case kCmdHelp: return Owner::None;
    case kCmdByItemSearch:
    case kCmdFunctionBar:
    case kCmdAppExit: return Owner::Frame;
    case kCommandItemSearch:
    case kCommandCostDisplay: return Owner::GenFrame;
    case kCmdAppAbout:
    // The launchers.
    case 32845:
    case 32850:
    case 32856:
    case 32892:
    case 32785:
    case 32783:
    case 32906:
    case 32907:
    case 32908:
    case 32895:
    case 32859:
    case 32860:
    // The host exchange.
    case 601:
    case 32910:
    case 32911:
    case 32781:
    case 32846:
    case 32840:
    case 32844:
    case 32854: return Owner::App;
    default: return Owner::Order;
  }
}

// The document is kept by reference and must outlive the frame. The function bar is not made here,
// because it has to follow the generic frame's own creation in OnCreate.
CMainFrame::CMainFrame(CGenApp& app, COrderDoc& doc, qipc::Receiver* receiver, MainFramePorts ports,
                       FramePorts framePorts, QWidget* parent)
    : CGenFrame(app, receiver, std::move(framePorts), parent), m_doc(doc), m_ports(std::move(ports)) {
  setWindowTitle(QLatin1String(kCaption));
  BuildMenus(Menus());
  BuildAccelerators();
}

CMainFrame::~CMainFrame() = default;

CMsgDlg* CMainFrame::HostMessages() {
  // The pointer is kept for the frame's life and never cleared, so later messages join the same
  // window. Closing that window must therefore not destroy it.
  if (!m_messages) m_messages = new CMsgDlg(this);
  return m_messages;
}

// Null when no view is active or the active one is of another class; callers have to test the
// answer.
COrderView* CMainFrame::OrderView() const { return dynamic_cast<COrderView*>(GetActiveView()); }

int CMainFrame::OnCreate() {
  // A failed creation of the generic frame stops here, before the function bar is made.
  if (CGenFrame::OnCreate() != 0) return -1;
  CreateFunctionBar(FunctionButtons());
  return 0;
}

void CMainFrame::BuildAccelerators() {
  const std::vector<std::pair<QKeySequence, int>> keys = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), 32773},   {QKeySequence(Qt::CTRL | Qt::Key_C), 32774},
      {QKeySequence(Qt::CTRL | Qt::Key_S), 32775},   {QKeySequence(Qt::Key_Delete), 32841},
      {QKeySequence(Qt::CTRL | Qt::Key_U), 32848},   {QKeySequence(Qt::CTRL | Qt::Key_Q), kCmdAppExit},
      {QKeySequence(Qt::CTRL | Qt::Key_G), 32819},   {QKeySequence(Qt::CTRL | Qt::Key_O), 32893},
      {QKeySequence(Qt::CTRL | Qt::Key_P), kCmdEditPrice}, {QKeySequence(Qt::Key_F1), kCmdHelp},
      {QKeySequence(Qt::Key_F2), kCmdByItemSearch},
  };
  AddAccelerators(keys);
  // The generic frame's two commands take their keys here; Ctrl+4 is the 4
  // of the main keyboard (the keypad's carries another modifier).
  ItemSearchAction()->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_I)});
  CostDisplayAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_4));
}

// ---------------------------------------------------------------------------
// Commands

bool CMainFrame::IsCommandEnabled(int id) {
  // Follows the same owners as OnCommand, so that what is shown enabled is also what would be
  // carried out. A change of routing in one belongs in the other.
  switch (OwnerOf(id)) {
    case Owner::None: return false;
    // Of the frame's own commands only the exit depends on the document's state.
    case Owner::Frame: return id == kCmdAppExit ? m_doc.IsCommandEnabled(kCmdAppExit) : true;
    case Owner::GenFrame: return true;
    case Owner::App:
      if (m_ports.appCommandEnabled) return m_ports.appCommandEnabled(id);
      // Without a port only About stays enabled, as OnCommand can show it without the
      // application's help.
      return id == kCmdAppAbout;
    case Owner::Order:
      if (IsDocumentCommand(id)) return m_doc.IsCommandEnabled(id);
      // With no order view a view command is not refused at once but falls to the application's
      // port below.
      if (COrderView* view = OrderView(); view && IsViewCommand(id)) return view->IsCommandEnabled(id);
      // An order-entry command whose handler this build lacks.
      return m_ports.appCommandEnabled && m_ports.appCommandEnabled(id);
  }
  return false;
}

bool CMainFrame::IsCommandChecked(int id) {
  // Must come before the owner test: this command belongs to the frame, and the test would answer
  // unchecked for it.
  if (id == kCmdFunctionBar) return CGenFrame::IsCommandChecked(id);
  if (OwnerOf(id) != Owner::Order) return false;
  if (IsDocumentCommand(id)) return m_doc.IsCommandChecked(id);
  // Any remaining order id reaches the view here without the IsViewCommand filter, so the view has
  // to cope with ids it does not know.
  if (COrderView* view = OrderView()) return view->IsCommandChecked(id);
  return false;
}

void CMainFrame::UpdateCaption() {
  // The document's title before the program's.
  const CString title = m_doc.GetTitle();
  // A document titled "Guide" gives "Guide - Order Windows Application"; an empty title leaves the
  // program's caption alone, without the dash.
  const QString caption = title.IsEmpty() ? QString::fromLatin1(kCaption)
                                          : title.ToQString() + QStringLiteral(" - ") + QString::fromLatin1(kCaption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

bool CMainFrame::OnCommand(int id) {
  // True means the command is dealt with. The frame's own commands answer true even when their
  // port is empty.
  switch (OwnerOf(id)) {
    case Owner::None: return false;
    case Owner::Frame:
      if (id == kCmdFunctionBar) CGenFrame::OnCommand(id);
      if (id == kCmdByItemSearch && m_ports.findByItem) m_ports.findByItem(static_cast<QWidget*>(this));
      if (id == kCmdAppExit) ExitProgram();
      return true;
    case Owner::GenFrame: return CGenFrame::OnCommand(id);
    case Owner::App:
      // The application comes first, even for About; the fallback below runs only when it declines
      // or no port is bound.
      if (m_ports.appCommand && m_ports.appCommand(id)) return true;
      if (id == kCmdAppAbout) {
        // The cast gives null when the running application is of another class; About then shows
        // nothing but still counts as handled.
        if (auto* gen = qobject_cast<CGenApplication*>(QCoreApplication::instance())) gen->OnAppAbout(this);
        return true;
      }
      return false;
    case Owner::Order:
      // A document command that the document declines is not lost: it goes on to the application's
      // port.
      if (IsDocumentCommand(id) && m_doc.OnCommand(id)) return true;
      if (COrderView* view = OrderView(); view && IsViewCommand(id) && view->OnCommand(id)) return true;
      // The application may carry out what the order entry leaves (reports).
      return m_ports.appCommand && m_ports.appCommand(id);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Messages

qipc::LResult CMainFrame::WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) {
  switch (msg) {
    case qipc::WM_OPENORDER: return OnOpenOrder(wParam, lParam);
    case qipc::WM_SHAREDADDITEM: return OnSharedAddItem(wParam, lParam);
    case qipc::WM_HOSTMESSAGE: return OnHostMessage(wParam, lParam);
    case qipc::WM_TRANSFERDONE: return OnTransferFinished(wParam, lParam);
    default: return CGenFrame::WindowProc(msg, wParam, lParam);
  }
}

qipc::LResult CMainFrame::OnOpenOrder(qipc::WParam orderNumber, qipc::LParam sender) {
  // The sender waits in SendMessage: open the order once it was released.
  if (qipc::InSendMessage()) {
    // The repost carries the same parameters, so the second pass arrives outside a send and goes
    // on to the checks below. The sender has its 1 by then and never learns whether the order was
    // refused.
    qipc::PostMessage(Window(), qipc::WM_OPENORDER, orderNumber, sender);
    return 1;
  }
  // The null test keeps a frame without a window from matching a sender that is null too.
  const bool fromOwnDialog = !Window().IsNull() && qipc::WindowRef::FromParam(sender) == Window();
  // The number is compared before it is narrowed to int: 2147483648 is refused instead of turning
  // into another order number. An open popup blocks only while an order is open, and not when the
  // request comes from this window itself.
  const bool refused = m_doc.IsBusy() || orderNumber > static_cast<qipc::WParam>(INT_MAX) ||
                       (m_doc.IsOrderOpen() && IsPopupUp() && !fromOwnDialog);
  if (refused) {
    framework::Beep();
    return 1;
  }
  m_doc.ShowHistoricalOrder(static_cast<int>(orderNumber));
  return 1;
}

qipc::LResult CMainFrame::OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam) {
  // The last argument says whether the document can take an item now: it is not busy and an order
  // is open. The sender gets 1 on either path.
  if (!QueueHandedItem(qipc::WM_SHAREDADDITEM, wParam, lParam, !m_doc.IsBusy() && m_doc.IsOrderOpen())) return 1;
  // The price book steps aside once it gave the order an item.
  if (AddPendingItems(m_doc)) ShowPriceBookAs(qipc::SW_MINIMIZE);
  return 1;
}

qipc::LResult CMainFrame::OnHostMessage(qipc::WParam, qipc::LParam ticket) {
  CString text;
  // A ticket that yields no text answers 0 before the message window is made or shown.
  if (!hostmessage::Take(ticket, text)) return 0;
  CMsgDlg* messages = HostMessages();
  messages->Show(this);
  messages->AddMessage(text);
  return 1;
}

qipc::LResult CMainFrame::OnTransferFinished(qipc::WParam result, qipc::LParam) {
  // The result is passed on as it came; with no port bound the message is still answered as
  // handled.
  if (m_ports.transferDone) m_ports.transferDone(static_cast<int>(result));
  return 1;
}

// ---------------------------------------------------------------------------
// Ending

bool CMainFrame::OnQueryEndSession() {
  if (HasUnsavedWork()) {
    const int answer = msgbox::Show(kSaveOnSessionEnd, msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
    if (answer == msgbox::IdCancel) return false;
    if (answer == msgbox::IdYes) {
      // A bound save port takes the place of the document's own save, and its answer decides
      // whether the session may end.
      const bool saved = m_doc.Ports().saveOrder ? m_doc.Ports().saveOrder(m_doc) : m_doc.OnOrderSave();
      // An order that could not be saved keeps the session: ending it
      // would lose the order.
      if (!saved) return false;
    }
    // Answered: the order is closed without asking the same again.
    m_doc.ShowOrderList();
    // Both No and a successful Yes arrive here; Cancel and a failed save have already returned
    // false.
    return true;
  }
  // With nothing unsaved the order is closed without a question.
  m_doc.CloseCurrent();
  return true;
}

void CMainFrame::DrainWriter() {
  // This first call already does work, so the window appears only if something was pending. If the
  // document answers true three times and then false, the first true comes before the window opens
  // and the other two inside the loop.
  if (!m_doc.WritePendingLine()) return;
  CInfoDlg info(this);
  info.SetMessage(kCleaningUp);
  info.Show(this);
  // The work is in the condition, so the body is empty. The loop ends only when the document
  // answers false.
  while (m_doc.WritePendingLine()) {
  }
  info.Close();
}

void CMainFrame::OnEndSession(bool ending) {
  // A session end that was called off arrives with false and leaves the pending lines to the
  // normal writing.
  if (ending) DrainWriter();
}

// A modified order without content does not count, so no save question is asked for it.
bool CMainFrame::HasUnsavedWork() { return m_doc.IsDocModified() && !m_doc.IsOrderEmpty(); }

bool CMainFrame::OnAppExit() { return m_doc.OnAppExit(); }

bool CMainFrame::event(QEvent* e) {
  // The report library's print command reaches the main window; printing
  // is the view's.
  if (e->type() == ReportCommandEvent::EventType()) {
    // sendEvent delivers at once and does not take ownership, so the event can be passed on while
    // its sender still holds it. Without a view the command is swallowed and does not reach the
    // generic frame.
    if (COrderView* view = OrderView()) QCoreApplication::sendEvent(view, e);
    return true;
  }
  return CGenFrame::event(e);
}
