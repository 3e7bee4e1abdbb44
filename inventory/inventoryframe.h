// The inventory program's main window: the generic frame with the
// inventory's menus, keys and function bar, and the two hand-offs of other
// programs: a customer from the order program (WM_INVENTORYCUSTOMER) and an
// item from the price book or an item dialog (WM_SHAREDADDITEM). Both take
// the shared block's text at once and do their work from a re-post, once
// the sender was released.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "genframe.h"

class CInventoryDoc;

namespace inventory {

class CInventoryApp;
class CInventoryView;

class CMainFrame : public CGenFrame {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Inventory";
  static constexpr int kCmdFunctionBar = 32784;
  static constexpr int kCmdAppAbout = 57664;
  static constexpr int kCmdHelp = 57670;

  static const std::vector<Menu>& Menus();
  static const std::vector<MenuItem>& FunctionButtons();

  CMainFrame(CInventoryApp& app, CInventoryDoc& doc, qipc::Receiver* receiver = nullptr,
             FramePorts framePorts = FramePorts::Default(), QWidget* parent = nullptr);

  // The generic frame's creation, then the function bar.
  int OnCreate() override;

  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) override;
  bool IsCommandChecked(int id) override;

  qipc::LResult WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) override;
  qipc::LResult OnInventoryCustomer(qipc::WParam wParam, qipc::LParam lParam);
  qipc::LResult OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam);

  // The printed reports (Print, Print Preview); without one the commands
  // stay disabled.
  void SetReportHandler(std::function<void(int command)> handler) { m_reports = std::move(handler); }

  CInventoryDoc& Doc() const { return m_doc; }
  CInventoryView* InventoryView() const;
  const CString& PendingCustomer() const { return m_pendingCustomer; }

 protected:
  // Closing asks about unsaved counts first.
  bool OnAppExit() override;
  bool HasUnsavedWork() override;
  void UpdateCaption() override;

 private:
  CInventoryApp& m_app;
  CInventoryDoc& m_doc;
  CString m_pendingCustomer;
  std::function<void(int command)> m_reports;
};

}  // namespace inventory
