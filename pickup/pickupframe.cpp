/*
 * Builds the main window's menus, keys and function bar and sends each command to whoever carries
 * it out. Exit and About are handled here, one group of ids goes to the document, another to the
 * active view, and the rest to the generic frame. The enabled and checked states follow the same
 * groups, so an id moved between groups moves in all three. Customers and items from other
 * programs arrive as messages through WindowProc.
 */
#include "pickupframe.h"

#include <QApplication>
#include <QKeySequence>

#include "ipcmessages.h"
#include "pickupapp.h"
#include "pickupdoc.h"
#include "pickupview.h"
#include "popupdlg.h"
#include "popupmodel.h"
#include "sharedblock.h"

namespace pickup {

namespace {

bool IsDocumentCommand(int id) {
  switch (id) {
    case kCmdPickupNew:
    case kCmdPickupClear:
    case kCmdPickupHeader:
    case kCmdPickupSummary:
    case kCmdPickupSave:
    case kCmdPickupCustomerInfo: return true;
    default: return false;
  }
}

// Item search and the function bar toggle are in neither group, so they fall through to CGenFrame.
bool IsViewCommand(int id) {
  switch (id) {
    case kCmdDeletePickup:
    case kCmdItemHistory:
    case kCmdItemDetail:
    case kCmdTotalsBar:
    case kCmdItemLabels: return true;
    default: return false;
  }
}

}  // namespace

CString CMainFrame::AboutText() {
  return "Customer Pickup Application\nVersion " + framework::CAboutModel::VersionText();
}

// The key names after the tab are text kept in step by hand with AddAccelerators in the
// constructor: a changed key is changed in both. Ctrl+Q and Delete work although their entries do
// not name them.
const std::vector<CGenFrame::Menu>& CMainFrame::Menus() {
  static const std::vector<Menu> menus = {
      {"&Pickup",
       0,
       {{"&New\tCtrl+N", kCmdPickupNew},
        {"&Clear\tCtrl+C", kCmdPickupClear},
        {"&Header", kCmdPickupHeader},
        {"S&ummary", kCmdPickupSummary},
        {"&Save\tCtrl+S", kCmdPickupSave},
        {"&Delete", kCmdDeletePickup},
        {"&Open", kCmdOpen},
        {"E&xit Pickup", kCmdPickupExit}}},
      {"&Search",
       0,
       {{"&Item Search", kCommandItemSearch},
        {"Item &History", kCmdItemHistory},
        {"Item &Detail", kCmdItemDetail},
        {"Customer &Info", kCmdPickupCustomerInfo}}},
      {"&View",
       0,
       {{"&Function Bar", kCmdFunctionBar}, {"T&otals Bar", kCmdTotalsBar}, {"&Item Labels", kCmdItemLabels}}},
      {"&Help", 0, {{"Contents\tF1", kCmdHelp}, {nullptr, 0}, {"&About Pickup...", kCmdAppAbout}}},
  };
  return menus;
}

const std::vector<CGenFrame::MenuItem>& CMainFrame::FunctionButtons() {
  static const std::vector<MenuItem> buttons = {
      {"Clear", kCmdPickupClear},     {"Save", kCmdPickupSave},
      {"Header", kCmdPickupHeader},   {"Summary", kCmdPickupSummary},
      {"Search", kCommandItemSearch}, {"Detail", kCmdItemDetail},
      {"Hist", kCmdItemHistory},      {"Cust Info", kCmdPickupCustomerInfo},
  };
  return buttons;
}

// The document is held by reference and must outlive the frame; RunPickupProgram therefore
// destroys the frame first.
CMainFrame::CMainFrame(CPickupApp& app, CPickupDoc& doc, qipc::Receiver* receiver, FramePorts framePorts,
                       QWidget* parent)
    : CGenFrame(app, receiver, std::move(framePorts), parent), m_app(app), m_doc(doc) {
  setWindowTitle(QLatin1String(kCaption));
  SetFunctionBarCommand(kCmdFunctionBar);
  BuildMenus(Menus());
  AddAccelerators({
      {QKeySequence(Qt::CTRL | Qt::Key_C), kCmdPickupClear},
      {QKeySequence(Qt::CTRL | Qt::Key_K), kCmdNoHandler},
      {QKeySequence(Qt::CTRL | Qt::Key_N), kCmdPickupNew},
      {QKeySequence(Qt::CTRL | Qt::Key_Q), kCmdPickupExit},
      {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdPickupSave},
      {QKeySequence(Qt::Key_Delete), kCmdDeletePickup},
      {QKeySequence(Qt::Key_F1), kCmdHelp},
  });
  // Two keys for one action; setShortcuts replaces any it had before.
  ItemSearchAction()->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_I)});
}

// Null when there is no active view or it is of another type, so callers test it before use.
CPickupView* CMainFrame::PickupView() const { return dynamic_cast<CPickupView*>(GetActiveView()); }

int CMainFrame::OnCreate() {
  // A failed base creation stops here with -1, before the function bar is made, and
  // RunPickupProgram then gives up the start-up.
  if (CGenFrame::OnCreate() != 0) return -1;
  CreateFunctionBar(FunctionButtons());
  return 0;
}

bool CMainFrame::IsCommandEnabled(int id) {
  if (id == kCmdPickupExit || id == kCmdAppAbout) return true;
  if (IsDocumentCommand(id)) return m_doc.IsCommandEnabled(id);
  // Without a pickup view these commands are disabled, and OnCommand answers false for them.
  if (IsViewCommand(id)) return PickupView() && PickupView()->IsCommandEnabled(id);
  // Open, Help and Ctrl+K have no handler.
  return CGenFrame::IsCommandEnabled(id);
}

bool CMainFrame::IsCommandChecked(int id) {
  if (IsDocumentCommand(id)) return m_doc.IsCommandChecked(id);
  if (IsViewCommand(id)) return PickupView() && PickupView()->IsCommandChecked(id);
  return CGenFrame::IsCommandChecked(id);
}

bool CMainFrame::OnCommand(int id) {
  // The comma runs ExitProgram and answers true, even when the user cancels the exit.
  if (id == kCmdPickupExit) return ExitProgram(), true;
  if (id == kCmdAppAbout) {
    CAboutDlg about(framework::CAboutModel(kAboutCaption, AboutText()), this);
    about.exec();
    return true;
  }
  if (IsDocumentCommand(id)) return m_doc.OnCommand(id);
  if (IsViewCommand(id)) return PickupView() && PickupView()->OnCommand(id);
  return CGenFrame::OnCommand(id);
}

qipc::LResult CMainFrame::WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) {
  switch (msg) {
    case qipc::WM_PICKUPCUSTOMER: return OnPickupCustomer(wParam, lParam);
    case qipc::WM_SHAREDADDITEM: return OnSharedAddItem(wParam, lParam);
    default: return CGenFrame::WindowProc(msg, wParam, lParam);
  }
}

qipc::LResult CMainFrame::OnPickupCustomer(qipc::WParam wParam, qipc::LParam lParam) {
  // The text is kept in m_pendingCustomer; on a false answer there is nothing to open in this
  // pass.
  if (!TakeHandedCustomer(qipc::WM_PICKUPCUSTOMER, wParam, lParam, m_pendingCustomer)) return 1;
  // Not over another hand-off, nor over a dialog of an open pickup.
  if (m_app.IsHandingOff() || (m_doc.IsOrderOpen() && IsPopupUp())) return 1;
  m_app.HandOff(m_pendingCustomer);
  return 1;
}

qipc::LResult CMainFrame::OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam) {
  // An item for no pickup, or for one under review, is dropped.
  if (QueueHandedItem(qipc::WM_SHAREDADDITEM, wParam, lParam, m_doc.IsOrderOpen())) AddPendingItems(m_doc);
  return 1;
}

bool CMainFrame::OnQueryEndSession() {
  // CloseCurrent returns nothing, so a cancelled save question cannot hold up the session end.
  m_doc.CloseCurrent();
  return true;
}

// Here a cancel does count: false keeps the program running.
bool CMainFrame::OnAppExit() { return m_doc.OnAppExit(); }

void CMainFrame::UpdateCaption() { ShowTitle(m_doc.GetTitle(), kCaption); }

}  // namespace pickup
