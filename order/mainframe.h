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
class QMenu;
class QSessionManager;
class QToolBar;
class QToolButton;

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
  static constexpr int kCmdFunctionBar = 32802;
  static constexpr int kCmdAppAbout = 57664;
  static constexpr int kCmdAppExit = 57665;
  static constexpr int kCmdHelp = 57670;

  // Who carries a command out.
  enum class Owner { None, Frame, GenFrame, App, Order };
  static Owner OwnerOf(int id);

  // One item of a menu: its text and command; a separator has no text.
  struct MenuItem {
    const char* text;
    int id;
  };
  // A menu of the bar: its title and items, or (no items) a command
  // directly on the bar.
  struct Menu {
    const char* title;
    int id;
    std::vector<MenuItem> items;
  };
  static const std::vector<Menu>& Menus();
  // The function bar's buttons from left to right.
  static const std::vector<MenuItem>& FunctionButtons();

  CMainFrame(CGenApp& app, COrderDoc& doc, qipc::Receiver* receiver = nullptr, MainFramePorts ports = {},
             FramePorts framePorts = FramePorts::Default(), QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The generic frame's creation, then the function bar; -1 when it failed.
  int OnCreate() override;

  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id);
  bool IsCommandChecked(int id);
  // A key or a button: the command runs only when it is enabled now.
  void RunCommand(int id);
  // Sets every menu item and button to what its owner says now.
  void UpdateCommandStates();

  qipc::LResult WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam) override;
  qipc::LResult OnOpenOrder(qipc::WParam orderNumber, qipc::LParam sender);
  qipc::LResult OnSharedAddItem(qipc::WParam wParam, qipc::LParam lParam);
  qipc::LResult OnHostMessage(qipc::WParam wParam, qipc::LParam ticket);
  qipc::LResult OnTransferFinished(qipc::WParam result, qipc::LParam lParam);

  // The desktop session is ending: false refuses (Cancel of the save
  // question). Then the pending order writes are finished.
  bool OnQueryEndSession();
  void OnEndSession(bool ending);
  // The Exit command and the window's close: the document's exit, then the
  // window closes; false when the user kept the program.
  bool ExitProgram();

  COrderDoc& Doc() const { return m_doc; }
  COrderView* OrderView() const;
  QToolBar* FunctionBar() const { return m_functionBar; }
  bool IsFunctionBarShown() const { return m_functionBarShown; }
  CMsgDlg* HostMessages() const { return m_messages; }
  const QStringList& PendingItems() const { return m_pending; }
  // Whether a dialog is up over the frame.
  bool IsPopupUp() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  QMenu* createPopupMenu() override { return nullptr; }
  bool event(QEvent* e) override;

 private:
  void BuildMenus();
  void BuildAccelerators();
  bool CreateFunctionBar();
  void ToggleFunctionBar();
  void DrainWriter();
  void OnCommitDataRequest(QSessionManager& manager);

  COrderDoc& m_doc;
  MainFramePorts m_ports;
  QToolBar* m_functionBar = nullptr;
  bool m_functionBarShown = true;
  QStringList m_pending;
  CMsgDlg* m_messages;
  std::vector<std::pair<QAction*, int>> m_commandActions;  // menu items with their commands
  std::vector<std::pair<QToolButton*, int>> m_buttons;
  bool m_exiting = false;
};
