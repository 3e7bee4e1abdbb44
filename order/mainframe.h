// The order program's main window: the generic frame with the function bar,
// the seven menus and the keys of the order program, the messages other
// programs and the host exchange send it (open a historical order, add an
// item from the price book, a message of the main system, the end of a file
// transfer), the save question when the desktop session ends, and the
// window that collects the main system's messages.
//
// Menu items and buttons are enabled and checked by asking their owners as
// the menu is about to show: the frame, the generic frame, the application
// (through MainFramePorts), the order document and the order view.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "genframe.h"

class COrderDoc;
class COrderView;
class CMsgDlg;

// What the frame reaches of the application object; the program binds
// them to COrderApp.
struct MainFramePorts {
  // The application's commands: true when it carried the command out.
  std::function<bool(int id)> appCommand;
  std::function<bool(int id)> appCommandEnabled;
  // A file transfer ended with this result.
  std::function<void(int result)> transferDone;
  // The display library's item search by item number over the frame.
  std::function<int(void* host)> findByItem;

  // findByItem bound to the display library; the others empty.
  static MainFramePorts Default();
};

class CMainFrame : public CGenFrame {
  Q_OBJECT

 public:
  static constexpr const char* kWindowClass = "OrderAppClass";
  static constexpr const char* kCaption = "Order Windows Application";

  // The frame's own commands and the framework's that the menus carry.
  static constexpr int kCmdByItemSearch = 32900;
  static constexpr int kCmdAppAbout = 57664;
  static constexpr int kCmdAppExit = 57665;
  static constexpr int kCmdHelp = 57670;

  // Who carries a command out.
  enum class Owner { None, Frame, GenFrame, App, Order };
  static Owner OwnerOf(int id);

  static const std::vector<Menu>& Menus();
  // The function bar's buttons from left to right.
  static const std::vector<MenuItem>& FunctionButtons();

  CMainFrame(CGenApp& app, COrderDoc& doc, qipc::Receiver* receiver = nullptr, MainFramePorts ports = {},
             FramePorts framePorts = FramePorts::Default(), QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The generic frame's creation, then the function bar; -1 when it failed.
  int OnCreate() override;

  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) override;
  bool IsCommandChecked(int id) override;

  qipc::LResult WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) override;
  qipc::LResult OnOpenOrder(qipc::WParam orderNumber, qipc::LParam sender);
  qipc::LResult OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam);
  qipc::LResult OnHostMessage(qipc::WParam wParam, qipc::LParam ticket);
  qipc::LResult OnTransferFinished(qipc::WParam result, qipc::LParam lParam);

  // The desktop session is ending: false refuses (Cancel of the save
  // question). Then the pending order writes are finished.
  bool OnQueryEndSession() override;
  void OnEndSession(bool ending) override;

  COrderDoc& Doc() const { return m_doc; }
  COrderView* OrderView() const;
  // The host's messages window, made when the first message comes (not
  // before the frame is first painted).
  CMsgDlg* HostMessages();

 protected:
  bool event(QEvent* e) override;
  bool OnAppExit() override;
  void FinishBeforeClose() override { DrainWriter(); }
  bool HasUnsavedWork() override;
  void UpdateCaption() override;

 private:
  void BuildAccelerators();
  void DrainWriter();

  COrderDoc& m_doc;
  MainFramePorts m_ports;
  CMsgDlg* m_messages = nullptr;
};
