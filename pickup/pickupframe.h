// The pickup program's main window: the generic frame with the pickup's
// menus, keys and function bar, and the two hand-offs of other programs: a
// customer from the order program (WM_PICKUPCUSTOMER) and an item from the
// price book (WM_SHAREDADDITEM). Both take the shared block's text at once
// and do their work from a re-post, once the sender was released.
#pragma once

#include <vector>

#include "cstring.h"
#include "genframe.h"

class CPickupDoc;

namespace pickup {

class CPickupApp;
class CPickupView;

class CMainFrame : public CGenFrame {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Pickup Windows Application";
  static constexpr int kCmdFunctionBar = 32784;
  static constexpr int kCmdOpen = 32783;
  static constexpr int kCmdAppAbout = 57664;
  static constexpr int kCmdHelp = 57670;
  static constexpr int kCmdNoHandler = 1000;

  // The About box: the framework's, with the program's own line.
  static constexpr const char* kAboutCaption = "About ORDER";
  static CString AboutText();

  static const std::vector<Menu>& Menus();
  static const std::vector<MenuItem>& FunctionButtons();

  CMainFrame(CPickupApp& app, CPickupDoc& doc, qipc::Receiver* receiver = nullptr,
             FramePorts framePorts = FramePorts::Default(), QWidget* parent = nullptr);

  // The generic frame's creation, then the function bar.
  int OnCreate() override;

  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) override;
  bool IsCommandChecked(int id) override;

  qipc::LResult WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) override;
  qipc::LResult OnPickupCustomer(qipc::WParam wParam, qipc::LParam lParam);
  qipc::LResult OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam);

  // The session end closes the current pickup (offering to save it) and
  // never refuses.
  bool OnQueryEndSession() override;

  CPickupDoc& Doc() const { return m_doc; }
  CPickupView* PickupView() const;
  const CString& PendingCustomer() const { return m_pendingCustomer; }

 protected:
  bool OnAppExit() override;
  void UpdateCaption() override;

 private:
  CPickupApp& m_app;
  CPickupDoc& m_doc;
  CString m_pendingCustomer;
};

}  // namespace pickup
