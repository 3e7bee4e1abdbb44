// The main frame base of the line-oriented programs (order, pickup,
// inventory): the splash when it is made, the price book command, the cost
// display command, the answers to other programs' shared requests, the
// reload of the view's layout on request, and the end of the record manager
// session when it closes.
//
// The frame is a window of the inter-program layer: it adds itself to the
// program's receiver (the first window added is the one other programs find
// by class) and binds its widget to that window, so that the display
// dialogs given the frame as host send it their questions. Derived frames
// answer more messages by overriding WindowProc.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cstring.h"
#include "ipcwindow.h"

class QAction;
class QMenu;
class QSessionManager;
class QToolBar;
class QToolButton;
class CGenApp;
class CGenDoc;
class CGenView;

// What the frame reaches outside itself; Default() binds the real ones.
struct FramePorts {
  std::function<int(void* frame)> showSplash;  // the display library's splash
  std::function<qipc::WindowRef(const QString& className)> findWindow;
  std::function<qipc::LResult(qipc::WindowRef, std::uint32_t, qipc::WParam, qipc::LParam)> sendMessage;
  std::function<bool(const QString& program, const QStringList& args)> startProgram;
  std::function<void()> endRecordManagerSession;
  // The program's own price book launcher (the order program's, which also
  // says once when the price book is not installed); empty: the frame
  // restores a running price book or starts one itself.
  std::function<void()> showPriceBook;

  static FramePorts Default();
};

class CGenFrame : public QMainWindow {
  Q_OBJECT

 public:
  // The commands the frame handles.
  static constexpr int kCommandItemSearch = 1002;  // the price book
  static constexpr int kCommandCostDisplay = 1005;
  static constexpr const char* kPriceBookClass = "PriceBookAppClass";
  static constexpr const char* kPriceBookProgram = "orlinda";
  // The function bar's show/hide command.
  static constexpr int kCmdFunctionBar = 32802;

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

  // receiver: the program's (it outlives the frame); null makes one that
  // only this process reaches.
  CGenFrame(CGenApp& app, qipc::Receiver* receiver = nullptr, FramePorts ports = FramePorts::Default(),
            QWidget* parent = nullptr);
  ~CGenFrame() override;

  // Makes the frame's window: joins the receiver, binds the widget, shows
  // the splash. -1 when it failed, else 0.
  virtual int OnCreate();

  // The view in the frame (it becomes the central widget) and its document.
  void SetView(CGenView* view);
  CGenView* GetActiveView() const { return m_view; }
  CGenDoc* GetActiveDocument() const;
  CGenApp& App() const { return m_app; }
  qipc::WindowRef Window() const { return m_window; }

  // The actions of the two commands, in the frame; a program gives them its
  // keys (the order program: Ctrl+F and Ctrl+I, Ctrl+4).
  QAction* ItemSearchAction() const { return m_itemSearch; }
  QAction* CostDisplayAction() const { return m_costDisplay; }

  // Runs one of the frame's commands; false for one it does not know.
  virtual bool OnCommand(int id);
  // What the command's owner says of it now. The frame's own: the two
  // commands and the bar toggle enabled, the toggle checked while the bar is
  // shown; anything else disabled.
  virtual bool IsCommandEnabled(int id);
  virtual bool IsCommandChecked(int id);
  // A menu item, key or button: the command runs only when it is enabled
  // now.
  void RunCommand(int id);
  // Sets every menu item and button to what its owner says now, then the
  // caption.
  void UpdateCommandStates();

  // The menu bar from a table; each menu asks for the states as it opens.
  void BuildMenus(const std::vector<Menu>& menus);
  // Keys that run commands (through RunCommand).
  void AddAccelerators(const std::vector<std::pair<QKeySequence, int>>& keys);
  // The function bar: one text button per entry, left to right, shown.
  void CreateFunctionBar(const std::vector<MenuItem>& buttons);
  void ToggleFunctionBar();
  // The program's number of the bar toggle (kCmdFunctionBar by default).
  void SetFunctionBarCommand(int id) { m_functionBarCommand = id; }
  int FunctionBarCommand() const { return m_functionBarCommand; }
  QToolBar* FunctionBar() const { return m_functionBar; }
  bool IsFunctionBarShown() const { return m_functionBarShown; }

  // Whether a dialog is up over the frame.
  bool IsPopupUp() const;
  // Shows the program's frame at start, wide enough for its function bar
  // and `width` (at least 800 pixels, at most the screen), 600 high; a
  // second start of the program brings it forward from then on.
  void ShowAtStart(int width = 0);

  // An item handed over by another program (WM_SHAREDADDITEM and the like):
  // while the sender waits, or on the first delivery, the key is taken from
  // the shared block (when accept) and the message posted again to the frame
  // itself; false then. True for the re-posted delivery: the caller adds
  // TakePendingItems() in the order they were sent.
  bool QueueHandedItem(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam, bool accept);
  QStringList TakePendingItems();
  const QStringList& PendingItems() const { return m_pending; }
  // The re-posted delivery's items added to the document's open order in
  // the order sent (dropped for none or one that may not change), the view
  // taken to each; true when a row was added. An item handed while one is
  // being added (its dialog up) is left to the run under way, so that it
  // goes in after the one before it, not inside it.
  bool AddPendingItems(CGenDoc& doc);
  // A customer handed over by the order program (WM_PICKUPCUSTOMER and the
  // like): on the first delivery the block's text goes into `customer` (a
  // block that cannot be opened leaves it) and the message is posted again
  // to the frame itself; false then. True for the re-posted delivery.
  bool TakeHandedCustomer(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam, CString& customer);

  // The Exit command and the window's close: the document's exit, then the
  // window closes; false when the user kept the program.
  bool ExitProgram();
  // The desktop session is ending: false refuses. Then the pending work is
  // finished.
  virtual bool OnQueryEndSession() { return true; }
  virtual void OnEndSession(bool ending) { (void)ending; }
  void ShowPriceBook();
  // Sends a running price book the show command (SW_MINIMIZE after an item
  // was taken from it); nothing when none runs.
  void ShowPriceBookAs(qipc::WParam showCommand);
  void ToggleCostDisplay();
  qipc::LResult OnSharedRequest(qipc::WParam code, qipc::LParam lParam);
  qipc::LResult OnRefreshView(qipc::WParam wParam, qipc::LParam lParam);

  // The frame's answer to a message of another program (or of this one).
  virtual qipc::LResult WindowProc(std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam);

 protected:
  void closeEvent(QCloseEvent* e) override;
  QMenu* createPopupMenu() override { return nullptr; }
  const FramePorts& Ports() const { return m_ports; }
  // The program's exit question (the document's); false keeps it running.
  virtual bool OnAppExit() { return true; }
  // Work to finish after the exit was agreed, before the window closes.
  virtual void FinishBeforeClose() {}
  // Unsaved work that a session end without leave to ask must not lose.
  virtual bool HasUnsavedWork() { return false; }
  // The caption after the command states (the document's title).
  virtual void UpdateCaption() {}
  // The document's title, when there is one, before the program's caption.
  void ShowTitle(const CString& title, const char* caption);

 private:
  CGenApp& m_app;
  std::unique_ptr<qipc::Receiver> m_ownReceiver;
  qipc::Receiver* m_receiver;
  FramePorts m_ports;
  qipc::WindowRef m_window;
  CGenView* m_view = nullptr;
  void OnCommitDataRequest(QSessionManager& manager);

  QAction* m_itemSearch;
  QAction* m_costDisplay;
  QToolBar* m_functionBar = nullptr;
  bool m_functionBarShown = true;
  int m_functionBarCommand = kCmdFunctionBar;
  QStringList m_pending;
  bool m_addingItems = false;
  std::vector<std::pair<QAction*, int>> m_commandActions;  // menu items with their commands
  std::vector<std::pair<QToolButton*, int>> m_buttons;
  bool m_exiting = false;
};
