// The library's exports: each catches everything and returns its failure
// value, so that no exception crosses into the caller.
#include "sendrix.h"
#include "sendrixapp.h"

namespace {
// Called inside the try block of each export, so an exception from building the string is caught
// there too.
CString Text(const char* s) { return CString(s); }
}  // namespace

extern "C" {

// Any nonzero `active`, such as 1 or -1, asks for active mode; port and block size are passed on
// unchanged. An exception comes back as kFtpGenericException, in the same int as the ordinary
// results.
SENDRIX_API int Login(const char* server, const char* user, const char* password, int port, int active, int blockSize) {
  try {
    return SendrixApp().Login(Text(server), Text(user), Text(password), port, active != 0, blockSize);
  } catch (...) {
    return kFtpGenericException;
  }
}

// Without a return value, a failure here is dropped and the caller cannot tell.
SENDRIX_API void SetApplicationHWnd(void* window) {
  try {
    SendrixApp().SetApplicationWindow(window);
  } catch (...) {
  }
}

SENDRIX_API int SendFile(const char* remoteName, const char* localPath) {
  try {
    return SendrixApp().SendFile(Text(remoteName), Text(localPath));
  } catch (...) {
    return kFtpGenericException;
  }
}

SENDRIX_API int ReceiveFile(const char* remoteName, const char* localPath) {
  try {
    return SendrixApp().ReceiveFile(Text(remoteName), Text(localPath));
  } catch (...) {
    return kFtpGenericException;
  }
}

// False also stands for an exception, so it does not prove that the question could be answered.
SENDRIX_API bool FtpWorking() {
  try {
    return SendrixApp().FtpWorking();
  } catch (...) {
    return false;
  }
}

SENDRIX_API bool LoggedIn() {
  try {
    return SendrixApp().LoggedIn();
  } catch (...) {
    return false;
  }
}

SENDRIX_API void CancelFTP() {
  try {
    SendrixApp().CancelFTP();
  } catch (...) {
  }
}

SENDRIX_API bool CommCanceled() {
  try {
    return SendrixApp().CommCanceled();
  } catch (...) {
    return false;
  }
}

// CommWindow() is fetched inside the try as well, so a failure to get the window is swallowed like
// one in setting the text.
SENDRIX_API void SetCommInfoMessage(const char* text) {
  try {
    SendrixApp().CommWindow().SetInfoText(Text(text));
  } catch (...) {
  }
}

SENDRIX_API void SetCommActivityMessage(const char* text) {
  try {
    SendrixApp().CommWindow().SetActivityText(Text(text));
  } catch (...) {
  }
}

SENDRIX_API void SetCommInactivityTimer(std::int64_t tick) {
  try {
    SendrixApp().CommWindow().SetIdleSince(tick);
  } catch (...) {
  }
}

SENDRIX_API void DisplayCommWindow(void* owner) {
  try {
    SendrixApp().DisplayCommWindow(owner);
  } catch (...) {
  }
}

SENDRIX_API void EraseCommWindow() {
  try {
    SendrixApp().CommWindow().Erase();
  } catch (...) {
  }
}

SENDRIX_API void SetFocusCommWindow() {
  try {
    SendrixApp().CommWindow().Focus();
  } catch (...) {
  }
}

// A negative count adds 0. Without the clamp, -1 would convert to 18446744073709551615 and ruin
// the total.
SENDRIX_API void RcvActivityCommWindow(int bytes) {
  try {
    SendrixApp().CommWindow().AddReceived(static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes));
  } catch (...) {
  }
}

// Clamped before the unsigned cast, as for received bytes: -5 adds 0, 512 adds 512.
SENDRIX_API void SendActivityCommWindow(int bytes) {
  try {
    SendrixApp().CommWindow().AddSent(static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes));
  } catch (...) {
  }
}

}  // extern "C"
