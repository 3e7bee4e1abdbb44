/*
 * Routes the inventory window's menus, keys and function buttons to whatever carries them out, and
 * takes in customers and items sent by other programs. Command ids are tested by group: document
 * commands go to the document, view commands to the active inventory view, print commands to the
 * handler set from outside, and the rest to the generic frame. The enabled, checked and run
 * methods share the document and view groups, so a new id must join its group to be answered alike
 * in all three. Handed-over messages come in through WindowProc.
 */
#include "inventoryframe.h"

#include <QApplication>
#include <QKeySequence>

#include "genapplication.h"
#include "inventoryapp.h"
#include "inventorydoc.h"
#include "inventoryview.h"
#include "ipcmessages.h"

namespace inventory {

namespace {

// An id left out of every group falls through to the generic frame, even when the document could
// handle it.
bool IsDocumentCommand(int id) {
  switch (id) {
    case kCmdInventoryNew:
    case kCmdInventoryClear:
    case kCmdInventoryParLevels:
    case kCmdInventorySave:
    case kCmdInventoryCreateOrder:
    case kCmdInventoryCustomerInfo: return true;
    default: return false;
  }
}

// These need an active CInventoryView: without one they are disabled, unchecked and reported as
// not handled.
bool IsViewCommand(int id) {
  switch (id) {
    case kCmdItemHistory:
    case kCmdItemDetail:
    case kCmdTotalsBar:
    case kCmdItemLabels: return true;
    default: return false;
  }
}

bool IsReportCommand(int id) { return id == kCmdInventoryPrint || id == kCmdInventoryPrintPreview; }

}  // namespace

// Built once on first use and then shared by reference. An entry with a null label and id 0
// divides a menu's groups and carries no command.
const std::vector<CGenFrame::Menu>& CMainFrame::Menus() {
  static const std::vector<Menu> menus = {
      {"&Inventory",
       0,
       {{"&New\tCtrl+N", kCmdInventoryNew},
        {"&Clear\tCtrl+C", kCmdInventoryClear},
        {"P&ar Levels", kCmdInventoryParLevels},
        {"&Save\tCtrl+S", kCmdInventorySave},
        {"C&reate Order\tCtrl+O", kCmdInventoryCreateOrder},
        {nullptr, 0},
        {"&Print...\tCtrl+P", kCmdInventoryPrint},
        {"Print Pre&view", kCmdInventoryPrintPreview},
        {nullptr, 0},
        {"E&xit Inventory", kCmdInventoryExit}}},
      {"&Search",
       0,
       {{"&Item Search", kCommandItemSearch},
        {"Item &History", kCmdItemHistory},
        {"Item &Detail", kCmdItemDetail},
        {"Customer &Info", kCmdInventoryCustomerInfo}}},
      {"&View",
       0,
       {{"&Function Bar", kCmdFunctionBar}, {"T&otals Bar", kCmdTotalsBar}, {"&Item Labels", kCmdItemLabels}}},
      {"&Help", 0, {{"&About Inventory...", kCmdAppAbout}}},
  };
  return menus;
}

// Each button reuses a menu id, so button and menu entry reach the same branch of OnCommand.
const std::vector<CGenFrame::MenuItem>& CMainFrame::FunctionButtons() {
  static const std::vector<MenuItem> buttons = {
      {"Clear", kCmdInventoryClear},
      {"Save", kCmdInventorySave},
      {"Par Level", kCmdInventoryParLevels},
      {"Search", kCommandItemSearch},
      {"Detail", kCmdItemDetail},
      {"Hist", kCmdItemHistory},
      {"Cust Info", kCmdInventoryCustomerInfo},
      {"Create Order", kCmdInventoryCreateOrder},
  };
  return buttons;
}

// Holds app and doc by reference, so both must outlive the frame; RunInventoryProgram therefore
// resets the frame before the document.
CMainFrame::CMainFrame(CInventoryApp& app, CInventoryDoc& doc, qipc::Receiver* receiver, FramePorts framePorts,
                       QWidget* parent)
    : CGenFrame(app, receiver, std::move(framePorts), parent), m_app(app), m_doc(doc) {
  setWindowTitle(QLatin1String(kCaption));
  SetFunctionBarCommand(kCmdFunctionBar);
  BuildMenus(Menus());
  // Ctrl+C is Clear, as the menu shows.
  AddAccelerators({
      {QKeySequence(Qt::CTRL | Qt::Key_N), kCmdInventoryNew},
      {QKeySequence(Qt::CTRL | Qt::Key_C), kCmdInventoryClear},
      {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdInventorySave},
      {QKeySequence(Qt::CTRL | Qt::Key_O), kCmdInventoryCreateOrder},
      {QKeySequence(Qt::CTRL | Qt::Key_P), kCmdInventoryPrint},
      {QKeySequence(Qt::CTRL | Qt::Key_Q), kCmdInventoryExit},
      {QKeySequence(Qt::Key_F1), kCmdHelp},
  });
  // setShortcuts replaces the action's whole key list, so both keys have to be given in one call.
  ItemSearchAction()->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_I)});
}

// Null when the active view is absent or of another class; callers test it before use.
CInventoryView* CMainFrame::InventoryView() const { return dynamic_cast<CInventoryView*>(GetActiveView()); }

int CMainFrame::OnCreate() {
  // No function bar is made when the generic creation fails, and the caller gives up the start on
  // a nonzero result.
  if (CGenFrame::OnCreate() != 0) return -1;
  CreateFunctionBar(FunctionButtons());
  return 0;
}

bool CMainFrame::IsCommandEnabled(int id) {
  // Answered before the groups, so Exit and About stay available with no inventory open.
  if (id == kCmdInventoryExit || id == kCmdAppAbout) return true;
  if (IsDocumentCommand(id)) return m_doc.IsCommandEnabled(id);
  if (IsViewCommand(id)) return InventoryView() && InventoryView()->IsCommandEnabled(id);
  // Printing needs both a report handler and the document's consent.
  if (IsReportCommand(id)) return m_reports && m_doc.IsCommandEnabled(id);
  // Help has no handler: no help file is installed.
  return CGenFrame::IsCommandEnabled(id);
}

bool CMainFrame::IsCommandChecked(int id) {
  if (IsDocumentCommand(id)) return m_doc.IsCommandChecked(id);
  if (IsViewCommand(id)) return InventoryView() && InventoryView()->IsCommandChecked(id);
  return CGenFrame::IsCommandChecked(id);
}

bool CMainFrame::OnCommand(int id) {
  if (id == kCmdInventoryExit) return ExitProgram(), true;
  if (id == kCmdAppAbout) {
    // With another kind of application object the box is not shown, yet the command still counts
    // as handled.
    if (auto* gen = qobject_cast<CGenApplication*>(QCoreApplication::instance())) gen->OnAppAbout(this);
    return true;
  }
  if (IsDocumentCommand(id)) return m_doc.OnCommand(id);
  if (IsViewCommand(id)) return InventoryView() && InventoryView()->OnCommand(id);
  if (IsReportCommand(id)) {
    if (m_reports) m_reports(id);
    return true;
  }
  return CGenFrame::OnCommand(id);
}

qipc::LResult CMainFrame::WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) {
  switch (msg) {
    case qipc::WM_INVENTORYCUSTOMER: return OnInventoryCustomer(wParam, lParam);
    case qipc::WM_SHAREDADDITEM: return OnSharedAddItem(wParam, lParam);
    default: return CGenFrame::WindowProc(msg, wParam, lParam);
  }
}

// A customer that arrives while the application is busy, or while a popup is up over an open
// inventory, is turned down here without a retry. A popup with no inventory open does not stand in
// the way.
qipc::LResult CMainFrame::OnInventoryCustomer(qipc::WParam wParam, qipc::LParam lParam) {
  if (!TakeHandedCustomer(qipc::WM_INVENTORYCUSTOMER, wParam, lParam, m_pendingCustomer)) return 1;
  // Not over another opening, nor over a dialog of an open inventory.
  if (m_app.IsBusy() || (m_doc.IsOrderOpen() && IsPopupUp())) return 1;
  m_app.OpenCustomer(m_pendingCustomer);
  return 1;
}

qipc::LResult CMainFrame::OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam) {
  // An item for no inventory is dropped.
  if (QueueHandedItem(qipc::WM_SHAREDADDITEM, wParam, lParam, m_doc.IsOrderOpen())) AddPendingItems(m_doc);
  return 1;
}

bool CMainFrame::OnAppExit() { return m_doc.OnAppExit(); }

// The modified flag counts only while an inventory is open.
bool CMainFrame::HasUnsavedWork() { return m_doc.IsOrderOpen() && m_doc.IsModified(); }

void CMainFrame::UpdateCaption() { ShowTitle(m_doc.GetTitle(), kCaption); }

}  // namespace inventory
