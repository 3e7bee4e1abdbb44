// One upload or download as the worker thread runs it: the local file and
// the block loop over the session's connection, cancel and pause, and what
// the user-interface thread gets to see.
//
// The worker owns everything it touches here. It talks to the
// user-interface thread only through CTransferReport (queued, never waiting)
// and through its outcome, which the user-interface thread reads after the
// worker ended: message boxes are shown there, never on the worker.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "cstring.h"
#include "ftpconnection.h"
#include "msgbox.h"

namespace sendrix {

// The texts of the result codes 0 to 12 ("FTP Successfull", ...); empty for
// any other code.
CString ResultText(int code);

// Login's clamp: below 17 gives 16, 8192 and above 8192.
int ClampBlockSize(int blockSize);

// Whether a remote name (it comes from the host) is a plain file name of the
// working directory: not empty, no '/', '\', "..", control character or
// byte 0xFF.
bool IsSafeRemoteName(const CString& name);

// The cancel and pause signals of a session, set by the user-interface
// thread and read by the worker before every block. Cancel starts set and
// is cleared when a transfer starts.
class CTransferControl {
 public:
  void Cancel(bool exiting = false);
  void ResetCancel();
  bool Cancelled() const { return m_cancel.load(); }
  // The library is going away: a cancelled upload leaves its partial file.
  bool Exiting() const { return m_exiting.load(); }
  void SetPause(bool on);
  bool Paused() const { return m_pause.load(); }
  // Worker: returns at once unless paused; then waits until the pause ends
  // or a cancel comes. False when cancelled.
  bool WaitWhilePaused();

 private:
  std::atomic<bool> m_cancel{true};
  std::atomic<bool> m_pause{false};
  std::atomic<bool> m_exiting{false};
  std::mutex m_mu;
  std::condition_variable m_cv;
};

// What changed of a running transfer since the user-interface thread last
// looked.
struct TransferProgress {
  bool titleSet = false;
  CString title;
  bool rangeSet = false;  // the progress range became 0..100
  int position = -1;      // -1: unchanged
  bool counted = false;   // a block moved: moved of length
  std::uint64_t moved = 0;
  std::uint64_t length = 0;
  std::uint64_t bytes = 0;  // the bytes of the blocks since the last look
  int blocks = 0;
};

// The worker's side writes, the user-interface thread takes. A change wakes
// the user-interface thread (`wake` queues the take there) unless a take is
// queued already or the last wake, or the start, was less than kWakeMs ago:
// however fast blocks move, at most one call waits in the queue, the worker
// does not spend its time waking a window that cannot show more than that,
// and a small file's title, blocks and end reach the window in one take. The
// end always wakes it, with what was left.
class CTransferReport {
 public:
  static constexpr int kWakeMs = 20;
  // Set before the worker starts.
  void SetWake(std::function<void()> wake) { m_wake = std::move(wake); }
  // The transfer starts: its title line, and the progress range 0..100.
  void Start(const CString& title);
  void Block(std::size_t bytes, int position, std::uint64_t moved, std::uint64_t length);
  // The transfer has ended: the title line is cleared.
  void End();
  TransferProgress Take();

 private:
  void Changed(bool force);  // under the lock
  std::mutex m_mu;
  TransferProgress m_p;
  bool m_woken = false;
  std::chrono::steady_clock::time_point m_lastWake{};
  std::function<void()> m_wake;
};

// Called on the worker after each block (tests use it to pause or cancel at
// a known byte).
using BlockHook = std::function<void(CTransferControl& control, std::uint64_t moved)>;

struct TransferSetup {
  std::shared_ptr<CFtpConnection> connection;  // null when not logged in
  std::shared_ptr<CTransferControl> control;
  std::shared_ptr<CTransferReport> report;
  int blockSize = 4096;
  CString remoteName;
  CString localPath;  // backslashes allowed
  BlockHook hook;
};

// How a transfer ended: the result code and the message box it shows.
struct TransferOutcome {
  int result = 0;
  CString message;  // empty: no box
  msgbox::Icon icon = msgbox::Icon::None;
  int internetError = 0;  // curl's code of a network failure, else 0
};

class CFileTransfer {
 public:
  explicit CFileTransfer(const TransferSetup& setup) : m_s(setup) {}
  TransferOutcome Upload();
  TransferOutcome Download();

 private:
  int Position() const;
  void Moved(std::size_t k);

  const TransferSetup& m_s;
  std::uint64_t m_moved = 0;
  std::uint64_t m_length = 0;
};

}  // namespace sendrix
