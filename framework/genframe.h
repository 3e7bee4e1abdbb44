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

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ipcwindow.h"

class QAction;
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
  const FramePorts& Ports() const { return m_ports; }

 private:
  CGenApp& m_app;
  std::unique_ptr<qipc::Receiver> m_ownReceiver;
  qipc::Receiver* m_receiver;
  FramePorts m_ports;
  qipc::WindowRef m_window;
  CGenView* m_view = nullptr;
  QAction* m_itemSearch;
  QAction* m_costDisplay;
};
