// Window messages between the suite's programs.
//
// A window is a handler in some program of the user. A program makes one
// Receiver for its window class, first thing at start ("OrderAppClass", "PickupAppClass",
// "InventoryAppClass", "PriceBookAppClass", "MailAppClass"); the receiver
// claims the class for the user (one running program per class: the single
// instance rule), listens on the class's local socket in the runtime folder
// (runtimedir.h) and holds the program's windows, each a handler that takes
// (msg, wParam, lParam) and returns a result. The first window added is the
// main window that FindWindow answers. Single instance at start:
//
//   qipc::Receiver receiver("OrderAppClass");
//   if (receiver.status() == qipc::Receiver::Status::AlreadyRunning) {
//     qipc::ActivateWindow(receiver.RunningWindow());  // the first one comes forward
//     return 0;
//   }
//   WindowRef frame = receiver.AddWindow(...);
//   receiver.SetActivateHandler(...);  // raise and activate the last active window
//
// Asking another program through the shared request block (sharedblock.h):
//
//   if (SharedBlock block = SharedBlock::Open()) {
//     SetRequestText(*block, itemNumber);
//     block->flag = 1;
//     if (SendMessage(host, WM_SHAREDREQUEST, SRQ_FINDITEM, 0) && block->flag) row = block->row;
//   }
//
// SendMessage delivers a message and returns the handler's result;
// PostMessage queues it and returns at once. A message to a window of the
// same process is a direct call (SendMessage) or a queued call on the
// receiver's thread (PostMessage). Across processes it travels over the
// target class's socket; the layer answers only programs of the same user
// (the peer's credentials are checked on every connection).
//
// While SendMessage waits for another program's answer it first waits on the
// sockets alone for up to a millisecond (most answers come within
// microseconds), then runs a nested event loop that excludes user input:
// timers, socket traffic and repaints go on, and messages that other programs
// SEND to this one are handled at once (so a receiver may call back into the
// sender before it answers, and two programs sending to each other at the
// same moment both get their answers).
// POSTED messages, local or from other programs, are held back while any
// SendMessage of this process waits and delivered after it returned, so
// work that a receiver re-posts to itself never runs inside a send.
// Handlers must therefore expect to be entered again from within their own
// SendMessage calls by sent messages, and code that waits must not rely on
// posted messages arriving during the wait.
//
// A receiver never waits for one client: answers go out as the client's
// socket takes them, the rest waits in memory, and a client that leaves more
// than 2,048 answers unread is disconnected. It serves at most 256
// connections at once (a later one waits to be accepted until one of them
// ends), and when the process is out of file descriptors it waits 100 ms
// before it accepts again; the other clients are served meanwhile.
//
// A program that dies or does not answer within the message timeout (the
// setting "MessageTimeoutMs" of section "Programs", in milliseconds, default
// 5000; read on first use and again by ReloadMessageTimeout) gives the
// answer 0; a program that died while the sender waits gives it at once.
// A class whose program was killed leaves its socket and lock file behind;
// the lock is no longer held, so FindWindow answers none and the next program
// that starts with that class takes the class over.
//
// The layer is used on the thread that runs the program's event loop (the
// thread that made the receiver); PostMessage may also be called from other
// threads. Cross-process sending needs a QCoreApplication (or QApplication).
// A receiver must not be destroyed from within one of its own handlers (post
// the close and destroy it afterwards).
//
// Endpoints are told apart by a 31-bit hash of the class name; the suite's few
// class names do not collide. The main window of another program is taken to
// be its first window (id 1), which FindWindow answers without asking it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

namespace qipc {

using WParam = std::uint64_t;
using LParam = std::int64_t;
using LResult = std::int64_t;

// Names a window of one of the user's programs: the endpoint of its program
// (derived from the window class) and the window's id there. It compares
// equal for the same window, and it fits into a message parameter: ToParam()
// is never negative (so never the re-post marker -1) and 0 only for the null
// reference.
class WindowRef {
 public:
  constexpr WindowRef() = default;
  constexpr WindowRef(std::uint32_t endpoint, std::uint32_t window) : m_endpoint(endpoint), m_window(window) {}

  constexpr std::uint32_t endpoint() const { return m_endpoint; }
  constexpr std::uint32_t window() const { return m_window; }
  constexpr bool IsNull() const { return m_endpoint == 0 || m_window == 0; }
  constexpr explicit operator bool() const { return !IsNull(); }

  constexpr LParam ToParam() const {
    return IsNull() ? 0 : static_cast<LParam>((std::uint64_t{m_endpoint} << 32) | m_window);
  }
  // The reference a parameter carries; null for 0, negative values and
  // anything ToParam could not have made.
  static constexpr WindowRef FromParam(LParam p) {
    if (p <= 0) return {};
    WindowRef r(static_cast<std::uint32_t>(static_cast<std::uint64_t>(p) >> 32),
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(p) & 0xffffffffu));
    return r.IsNull() ? WindowRef() : r;
  }

  friend constexpr bool operator==(const WindowRef&, const WindowRef&) = default;

 private:
  std::uint32_t m_endpoint = 0;
  std::uint32_t m_window = 0;
};

// The endpoint id of a window class (a stable hash of the name, never 0 and
// below 2^31). Class names are 1 to 64 letters, digits or '_'.
std::uint32_t EndpointOf(const QString& className);
bool IsValidClassName(const QString& className);

// A window's handler: the answer to a sent message (ignored for a posted one).
using WindowProc = std::function<LResult(std::uint32_t msg, WParam wParam, LParam lParam)>;
// Called when another program (or this one) asks to bring a window of the
// receiver forward: the framework raises and activates its last active
// window, restoring it when minimised.
using ActivateHandler = std::function<void(WindowRef window)>;

class Receiver {
 public:
  enum class Status {
    Listening,       // this process owns the class and is reachable
    AlreadyRunning,  // another running program owns it: see RunningWindow()
    LocalOnly,       // no class (or the class could not be claimed): windows
                     // are reachable from this process only
  };

  // A receiver without a class: its windows can be reached only from this
  // process (a program that no other program sends to).
  Receiver();
  // Claims the class for the user. When another running program holds it,
  // the status is AlreadyRunning and RunningWindow() names its main window
  // (the caller brings it forward with ActivateWindow and ends); when the
  // class cannot be claimed (bad name, no safe runtime folder, socket error),
  // LocalOnly with ErrorText(). Either way windows can still be added.
  explicit Receiver(const QString& className);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  Status status() const;
  QString className() const;
  QString ErrorText() const;
  WindowRef RunningWindow() const;

  // Adds a window; the first one added is the main window.
  WindowRef AddWindow(WindowProc proc);
  // Replaces the handler of a window of this receiver; false when unknown.
  bool SetWindowProc(WindowRef window, WindowProc proc);
  // Removes a window: later messages to it get no answer.
  void RemoveWindow(WindowRef window);
  WindowRef MainWindow() const;
  void SetActivateHandler(ActivateHandler handler);

  struct Impl;  // the layer's own

 private:
  std::unique_ptr<Impl> m_d;
};

// The main window of the running program of that class (this process's own
// when it holds the class), or the null reference when none runs.
WindowRef FindWindow(const QString& className);
// Whether the window exists: one of this process, or the main window of a
// running program (other windows of other programs are not looked up).
bool IsWindow(WindowRef window);

// Sends and waits for the answer; 0 when the window does not exist, its
// program ended or did not answer within the timeout (see above).
LResult SendMessage(WindowRef to, std::uint32_t msg, WParam wParam, LParam lParam);

enum class SendStatus { Answered, NoWindow, NoAnswer };
// SendMessage that tells an answer of 0 from no answer; timeoutMs < 0 means
// the message timeout setting.
SendStatus TrySendMessage(WindowRef to, std::uint32_t msg, WParam wParam, LParam lParam,
                          LResult& result, int timeoutMs = -1);

// Queues the message for the window; false when it cannot be delivered (no
// such window of this process, or the other program is not reachable).
bool PostMessage(WindowRef to, std::uint32_t msg, WParam wParam, LParam lParam);

// Inside a handler: whether the message being handled was sent by another
// program (which waits for the answer). False for direct calls within the
// process and for posted messages.
bool InSendMessage();

// Asks the receiver that holds the window to bring it forward (its activate
// handler runs there, after this call returned); false when it cannot be
// reached.
bool ActivateWindow(WindowRef window);

// The message timeout in milliseconds.
int MessageTimeoutMs();
// Reads the timeout setting again.
void ReloadMessageTimeout();

}  // namespace qipc
