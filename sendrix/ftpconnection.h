// The FTP connection of a session: one libcurl easy handle, run through a
// multi handle of its own that keeps the control connection between requests, logged in with the user and the
// password as options of their own (never inside a URL), in passive mode
// unless asked for active, with the connect, response and low-speed timeouts
// of the settings.
//
// A connection is used by one thread at a time: the user-interface thread
// logs in, then hands it to the transfer's worker, which alone touches it
// until the transfer ends. Whoever holds the last reference frees it, so a
// session closed on the user-interface thread never frees a handle a worker
// still uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cstring.h"

using CURL = void;
using CURLM = void;

namespace sendrix {

struct CurlApi;

// Seconds; the settings of section "FTP" (ConnectTimeoutSec,
// ResponseTimeoutSec, LowSpeedTimeSec). The low-speed timeout ends a
// transfer that moved nothing for that long.
struct FtpTimeouts {
  long connectSec = 30;
  long responseSec = 30;
  long lowSpeedSec = 120;
  static FtpTimeouts FromSettings();
};

struct FtpLogin {
  CString server;
  CString user;
  CString password;
  int port = 21;
  bool active = false;
  FtpTimeouts timeouts;
};

// How a request ended.
struct FtpStatus {
  enum class Kind {
    Ok,
    Aborted,         // a callback asked to stop (cancel, or a local file failure)
    RemoteNotFound,  // the server has no file of that name
    Partial,         // the transfer ended before the file's length
    Network,         // any other failure of the connection or the server
    Invalid,         // the request could not be made (a server name or port curl refuses)
  };
  Kind kind = Kind::Ok;
  int curlCode = 0;
  long reply = 0;  // the server's last reply code
  CString text;    // what went wrong; never holds the password

  bool Ok() const { return kind == Kind::Ok; }
};

// What a transfer asks of its caller while it runs, on the thread that
// runs it.
struct FtpCallbacks {
  // Upload: fills up to `room` bytes, answers how many (0 at the end) or
  // kAbort to stop.
  std::function<std::size_t(char* buffer, std::size_t room)> read;
  // Download: takes the bytes that came; false stops.
  std::function<bool(const char* data, std::size_t size)> write;
  // Asked often, also while nothing moves: true stops the request.
  std::function<bool()> stop;
  static constexpr std::size_t kAbort = static_cast<std::size_t>(-1);
};

class CFtpConnection {
 public:
  // Connects and logs in, and checks the working directory; null with the
  // reason in `status` when that fails. The first call loads libcurl; when
  // it cannot be loaded, the status is Invalid with the loader's reason.
  static std::shared_ptr<CFtpConnection> Open(const FtpLogin& login, FtpStatus& status);
  ~CFtpConnection();
  CFtpConnection(const CFtpConnection&) = delete;
  CFtpConnection& operator=(const CFtpConnection&) = delete;

  // Stores `size` bytes read through callbacks.read as the file `name` of
  // the working directory (a plain name: no folder, checked by the caller).
  FtpStatus Upload(const CString& name, std::uint64_t size, const FtpCallbacks& callbacks);
  // Fetches the file `name` through callbacks.write.
  FtpStatus Download(const CString& name, const FtpCallbacks& callbacks);
  // The length the server gave for the file being fetched; -1 while unknown.
  // May be asked from within the callbacks.
  std::int64_t DownloadLength() const;
  // Deletes the file `name`.
  FtpStatus Remove(const CString& name);

 private:
  CFtpConnection(const CurlApi& api, CURL* curl, CURLM* multi, const FtpLogin& login);
  FtpStatus Perform();
  int Run();
  FtpStatus Request(const CString& name);
  void ResetRequest();

  const CurlApi& m_api;  // the process's libcurl, loaded for good by the first Open
  CURL* m_curl;
  CURLM* m_multi;
  std::string m_base;  // "ftp://server:port/", with no user or password in it
  char m_error[256] = {};
  const FtpCallbacks* m_callbacks = nullptr;
};

// Where curl's verbose output goes: nowhere unless a sink is set (tests, and
// whoever needs to see the dialogue with a server). The password of each
// "PASS" command is masked before a line reaches the sink.
using FtpTraceSink = std::function<void(const std::string& line)>;
void SetFtpTrace(FtpTraceSink sink);

}  // namespace sendrix
