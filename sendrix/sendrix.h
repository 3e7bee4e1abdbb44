// Sendrix: moves whole files between the laptop and the host's FTP server.
// One login, then one upload or download at a time on a worker thread of its
// own, with progress, activity and a Cancel button in the "Communication
// Status" window, and WM_TRANSFERDONE (wParam the result code) sent to the
// caller's window when a transfer has ended.
//
// The caller's order of use: Login; SetApplicationHWnd and DisplayCommWindow
// with its main window; per file LoggedIn (Login again when not), then
// SendFile or ReceiveFile; after 0 it keeps its event loop running and polls
// CommCanceled until WM_TRANSFERDONE came. At the end CancelFTP, then
// FtpWorking (wait while it is true) and EraseCommWindow. Any non-zero
// transfer result has closed the session: the caller logs in again.
//
// Window handles are the caller's widget pointers; the library sends its
// messages to the window that the program bound to the handle
// (qipc::BindWindowHandle), as the suite's frames do.
//
// These sixteen functions are the library's only exports. They have plain C
// linkage, are called on the thread that runs the caller's event loop, and
// none lets an exception out: a caught failure answers 4 (Login, SendFile,
// ReceiveFile), false, or nothing.
#pragma once

#include <cstdint>

#if defined(SENDRIX_BUILD)
#define SENDRIX_API __attribute__((visibility("default")))
#else
#define SENDRIX_API
#endif

// The result codes of a transfer or an export.
enum SendrixResult : int {
  kFtpSuccess = 0,
  kFtpGenericError = 1,  // ended short, or failed before any block moved
  kFtpNotConnected = 2,  // no login, or ReceiveFile while a transfer runs
  kFtpRemoteNotFound = 3,
  kFtpGenericException = 4,  // a failure of this machine (a local write, for one)
  kFtpRemoteOpenFailed = 5,
  kFtpNetworkError = 6,  // the connection or the server failed mid-transfer
  kFtpNoSession = 7,
  kFtpFilenamesRequired = 8,  // a name empty, or a remote name that is not a plain file name
  kFtpCanceled = 9,
  kFtpLocalOpenFailed = 10,
  kFtpBusy = 11,  // SendFile while a transfer runs
  kFtpNoThread = 12,
};

extern "C" {

// Logs in (and checks the working directory): 0, or 2 when the connection
// failed (a message was shown). active non-zero asks for active FTP; the
// block size is clamped to 16..8192.
SENDRIX_API int Login(const char* server, const char* user, const char* password, int port, int active, int blockSize);
// The window that gets WM_TRANSFERDONE and owns the status window when
// DisplayCommWindow names none.
SENDRIX_API void SetApplicationHWnd(void* window);
// Starts an upload of the local file as the remote name: 0 started, 11 busy,
// 12 no thread.
SENDRIX_API int SendFile(const char* remoteName, const char* localPath);
// Starts a download of the remote name into the local file: 0 started,
// 2 busy, 12 no thread.
SENDRIX_API int ReceiveFile(const char* remoteName, const char* localPath);
// A transfer is registered: from its start until its WM_TRANSFERDONE was
// handled by the caller's window.
SENDRIX_API bool FtpWorking();
SENDRIX_API bool LoggedIn();
// Cancels a running transfer and closes the session.
SENDRIX_API void CancelFTP();
// The user confirmed Cancel in the status window, or the session was
// cancelled or failed.
SENDRIX_API bool CommCanceled();
SENDRIX_API void SetCommInfoMessage(const char* text);
SENDRIX_API void SetCommActivityMessage(const char* text);
// The idle text counts from the later of this tick (qclock::TickCount) and
// the last activity.
SENDRIX_API void SetCommInactivityTimer(std::int64_t tick);
// Shows the status window over the window given, else the application
// window; a window already shown only takes the focus.
SENDRIX_API void DisplayCommWindow(void* owner);
SENDRIX_API void EraseCommWindow();
SENDRIX_API void SetFocusCommWindow();
// The caller's own traffic (its control connection), for the totals and
// the activity bars.
SENDRIX_API void RcvActivityCommWindow(int bytes);
SENDRIX_API void SendActivityCommWindow(int bytes);

}  // extern "C"
