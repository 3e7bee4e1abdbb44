// The worker of one transfer: made with everything it needs and started.
// Its last act is posting WM_TRANSFERDONE, after it let go of everything it
// held and marked itself ended; its object is deleted (and the thread
// joined) after that. It never touches the session or a window: it reads its
// own setup, reports through its CTransferReport, and leaves its message box
// in its outcome.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "ftptransfer.h"
#include "ipcwindow.h"

namespace sendrix {

class CFtpThread {
 public:
  // `session` is whether a session was prepared; `messageWindow` gets the
  // WM_TRANSFERDONE.
  CFtpThread(TransferSetup setup, bool session, qipc::WindowRef messageWindow);
  virtual ~CFtpThread();
  CFtpThread(const CFtpThread&) = delete;
  CFtpThread& operator=(const CFtpThread&) = delete;

  // Runs the transfer on a thread of its own; throws std::system_error when
  // no thread can be made.
  void Start();
  void Join();
  // The transfer is over: the outcome is there and the worker holds nothing
  // more (it may still be on its way out).
  bool Ended() const { return m_ended.load(); }
  // Once ended: how the transfer ended.
  const TransferOutcome& Outcome() const { return m_outcome; }
  // The session's signals, which stay with the transfer even when the
  // session is closed meanwhile.
  CTransferControl& Control() const { return *m_control; }

 protected:
  // The transfer itself, on the worker.
  virtual TransferOutcome Transfer(CFileTransfer& transfer) = 0;
  // The texts of the checks before it: no session, no file names, no
  // connection.
  virtual const char* NoSessionText() const = 0;
  virtual const char* NoNamesText() const = 0;
  virtual const char* BadNameText() const = 0;
  virtual const char* NoConnectionText() const = 0;

 private:
  TransferOutcome Run();
  void Main();

  TransferSetup m_setup;
  std::shared_ptr<CTransferControl> m_control;
  bool m_session;
  qipc::WindowRef m_messageWindow;
  TransferOutcome m_outcome;
  std::atomic<bool> m_ended{false};
  std::thread m_thread;
};

class CSendFileThread : public CFtpThread {
 public:
  using CFtpThread::CFtpThread;

 protected:
  TransferOutcome Transfer(CFileTransfer& transfer) override { return transfer.Upload(); }
  const char* NoSessionText() const override { return "SendFile Failed.  Session Not Initialized."; }
  const char* NoNamesText() const override { return "SendFile Failed. Filenames Not Initialized."; }
  const char* BadNameText() const override { return "SendFile Failed. Invalid Remote Filename."; }
  const char* NoConnectionText() const override { return "SendFile Failed.  No FTP Connection Established."; }
};

class CReceiveFileThread : public CFtpThread {
 public:
  using CFtpThread::CFtpThread;

 protected:
  TransferOutcome Transfer(CFileTransfer& transfer) override { return transfer.Download(); }
  const char* NoSessionText() const override { return "ReceiveFile Failed. Session Not Initialized."; }
  const char* NoNamesText() const override { return "RcvFile Failed. Filenames Not Initialized."; }
  const char* BadNameText() const override { return "RcvFile Failed. Invalid Remote Filename."; }
  const char* NoConnectionText() const override { return "RcvFile Failed. No FTP Connection Established."; }
};

}  // namespace sendrix
