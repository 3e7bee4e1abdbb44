// The library's state, one per process: the FTP session, the registered
// transfer, the caller's window, the logged-in and cancelled flags, the
// message window that the workers notify, and the status window's model.
// Everything here runs on the user-interface thread (the one that calls the
// exports and runs the event loop); the workers reach it only through
// queued calls and the posted WM_TRANSFERDONE.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

#include "comminfomodel.h"
#include "ftpconnection.h"
#include "ftpthread.h"
#include "ftptransfer.h"
#include "ipcwindow.h"

// One login to the host's FTP server, and the cancel and pause signals of
// its transfers.
class CMyFtpSession {
 public:
  explicit CMyFtpSession(std::uint64_t serial) : m_serial(serial) {}

  // Logs in: 0; 6 when the server or the network failed, 4 when the login
  // could not even be tried (a message was shown either way).
  int Connect(const CString& server, const CString& user, const CString& password, int port, bool active);
  // Lets go of the connection; a worker that still uses it keeps it until
  // it ends.
  void CloseConnection() { m_connection.reset(); }

  const std::shared_ptr<sendrix::CFtpConnection>& Connection() const { return m_connection; }
  const std::shared_ptr<sendrix::CTransferControl>& Control() const { return m_control; }
  int BlockSize() const { return m_blockSize; }
  void SetBlockSize(int blockSize) { m_blockSize = blockSize; }
  int LastInternetError() const { return m_lastInternetError; }
  void SetLastInternetError(int error) { m_lastInternetError = error; }
  std::uint64_t Serial() const { return m_serial; }

 private:
  std::uint64_t m_serial;
  std::shared_ptr<sendrix::CFtpConnection> m_connection;
  std::shared_ptr<sendrix::CTransferControl> m_control = std::make_shared<sendrix::CTransferControl>();
  int m_blockSize = 4096;
  int m_lastInternetError = 0;
};

class CSendrixApp {
 public:
  CSendrixApp();
  ~CSendrixApp();
  CSendrixApp(const CSendrixApp&) = delete;
  CSendrixApp& operator=(const CSendrixApp&) = delete;

  // The exports' work (sendrix.h says what each does).
  int Login(const CString& server, const CString& user, const CString& password, int port, bool active, int blockSize);
  void SetApplicationWindow(void* window) { m_appWindow = window; }
  int SendFile(const CString& remoteName, const CString& localPath) {
    return StartTransfer(true, remoteName, localPath);
  }
  int ReceiveFile(const CString& remoteName, const CString& localPath) {
    return StartTransfer(false, remoteName, localPath);
  }
  bool FtpWorking() const { return m_thread != nullptr; }
  bool LoggedIn() const { return m_loggedIn; }
  void CancelFTP();
  bool CommCanceled() const;
  void DisplayCommWindow(void* owner);

  CCommInfoModel& CommWindow() { return *m_comm; }
  CMyFtpSession* Session() const { return m_session.get(); }
  qipc::WindowRef MessageWindow() const { return m_messageWindow; }
  // Called on the worker after every block.
  void SetBlockHook(sendrix::BlockHook hook) { m_hook = std::move(hook); }

 private:
  void PrepareSession();
  void CloseSession();
  int StartTransfer(bool send, const CString& remoteName, const CString& localPath);
  qipc::LResult OnMessage(std::uint32_t msg, qipc::WParam wParam);
  void OnTransferDone(int result);
  void OnTransferCancel();
  void OnTransferPause(bool on);
  void OnTransferProgress(sendrix::CTransferReport& report, bool send);
  // Cancels the session's transfers and the running one.
  void SignalCancel(bool exiting);

  std::unique_ptr<qipc::Receiver> m_receiver;  // holds the message window; reachable from this process only
  qipc::WindowRef m_messageWindow;
  std::unique_ptr<CCommInfoModel> m_comm;
  std::unique_ptr<CMyFtpSession> m_session;
  std::uint64_t m_sessionSerial = 0;
  std::unique_ptr<sendrix::CFtpThread> m_thread;
  std::unique_ptr<sendrix::CFtpThread> m_ended;  // the last one, unregistered, joined when the next ends
  std::uint64_t m_threadSession = 0;             // the session the running transfer started on
  void* m_appWindow = nullptr;
  bool m_loggedIn = false;
  bool m_cancelled = false;
  sendrix::BlockHook m_hook;
  // The workers' queued calls land here (on the user-interface thread); it
  // goes first, so no queued call reaches a half-destroyed object.
  std::unique_ptr<QObject> m_context;
};

// The process's library object, made on first use.
CSendrixApp& SendrixApp();
