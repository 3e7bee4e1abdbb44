#include "ftpconnection.h"

#include <mutex>

#include "curlapi.h"
#include "settings.h"

namespace sendrix {

namespace {

std::mutex g_traceMutex;
FtpTraceSink g_trace;

FtpTraceSink CurrentTrace() {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  return g_trace;
}

// curl's receive buffer: big enough that a fast link is not held up by the
// number of reads; the blocks the session counts are cut from it.
constexpr long kReceiveBuffer = 256 * 1024;
// The longest the request loop waits for its sockets before it lets curl
// look again. curl's FTP sometimes starts the data connection only at its
// next timer, up to a second after the server's answer to EPSV or PASV came
// (the wait of curl_easy_perform's own loop): seen here on every few files
// of a series, a second each. A short wait bounds that to a moment.
constexpr int kMaxWaitMs = 2;

bool StartsWithPass(const std::string& line) {
  if (line.size() < 4) return false;
  const char* p = "PASS";
  for (int i = 0; i < 4; ++i)
    if ((line[static_cast<std::size_t>(i)] & ~0x20) != p[i]) return false;
  return line.size() == 4 || line[4] == ' ' || line[4] == '\r' || line[4] == '\n';
}

int DebugThunk(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  const auto* sink = static_cast<const FtpTraceSink*>(user);
  if (!sink || !*sink) return 0;
  const char* prefix = type == CURLINFO_TEXT         ? "* "
                       : type == CURLINFO_HEADER_IN  ? "< "
                       : type == CURLINFO_HEADER_OUT ? "> "
                                                     : nullptr;
  if (!prefix) return 0;  // the files' own bytes are not traced
  std::string line(data, size);
  if (type == CURLINFO_HEADER_OUT && StartsWithPass(line)) line = "PASS ****\r\n";
  try {
    (*sink)(prefix + line);
  } catch (...) {
  }
  return 0;
}

// What a request's callbacks reach: the caller's callbacks of the request.
struct Thunks {
  static std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* user) {
    const auto* cb = static_cast<const FtpCallbacks*>(user);
    if (!cb || !cb->read) return 0;
    try {
      const std::size_t n = cb->read(buffer, size * count);
      return n == FtpCallbacks::kAbort ? CURL_READFUNC_ABORT : n;
    } catch (...) {
      return CURL_READFUNC_ABORT;
    }
  }
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    const auto* cb = static_cast<const FtpCallbacks*>(user);
    const std::size_t n = size * count;
    if (!cb || !cb->write) return n;  // a reply without a file: nothing to keep
    try {
      return cb->write(data, n) ? n : 0;
    } catch (...) {
      return 0;
    }
  }
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cb = static_cast<const FtpCallbacks*>(user);
    try {
      return cb && cb->stop && cb->stop() ? 1 : 0;
    } catch (...) {
      return 1;
    }
  }
};

FtpStatus::Kind KindOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return FtpStatus::Kind::Ok;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR: return FtpStatus::Kind::Aborted;
    case CURLE_REMOTE_FILE_NOT_FOUND: return FtpStatus::Kind::RemoteNotFound;
    case CURLE_PARTIAL_FILE: return FtpStatus::Kind::Partial;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_FUNCTION_ARGUMENT: return FtpStatus::Kind::Invalid;
    default: return FtpStatus::Kind::Network;
  }
}

FtpStatus InvalidRequest(const CString& text) {
  FtpStatus s;
  s.kind = FtpStatus::Kind::Invalid;
  s.text = text;
  return s;
}

// "ftp://server:port/" from its parts, through curl's own URL parser, so a
// server name can never smuggle a user, a path or another scheme in.
bool BaseUrl(const CurlApi& api, const FtpLogin& login, std::string& url, CString& error) {
  if (login.port <= 0 || login.port > 65535) {
    error.Format("The FTP port %d is not a port number.", login.port);
    return false;
  }
  std::string host = login.server.c_str();
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";  // an IPv6 address
  CURLU* u = api.url();
  if (!u) {
    error = "Out of memory.";
    return false;
  }
  char* full = nullptr;
  const bool ok = api.url_set(u, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK && !host.empty() &&
                  host.find_first_of("/\\@?#") == std::string::npos &&
                  api.url_set(u, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK &&
                  api.url_set(u, CURLUPART_PORT, std::to_string(login.port).c_str(), 0) == CURLUE_OK &&
                  api.url_set(u, CURLUPART_PATH, "/", 0) == CURLUE_OK &&
                  api.url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK;
  if (ok) url = full;
  api.free(full);
  api.url_cleanup(u);
  if (!ok) error.Format("\"%s\" is not the name or address of an FTP server.", login.server.c_str());
  return ok;
}

}  // namespace

FtpTimeouts FtpTimeouts::FromSettings() {
  FtpTimeouts t;
  auto read = [](const char* name, long fallback) {
    const int v = settings::GetProfileInt("FTP", name, static_cast<int>(fallback));
    return v > 0 ? static_cast<long>(v) : fallback;
  };
  t.connectSec = read("ConnectTimeoutSec", t.connectSec);
  t.responseSec = read("ResponseTimeoutSec", t.responseSec);
  t.lowSpeedSec = read("LowSpeedTimeSec", t.lowSpeedSec);
  return t;
}

void SetFtpTrace(FtpTraceSink sink) {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  g_trace = std::move(sink);
}

CFtpConnection::CFtpConnection(const CurlApi& api, CURL* curl, CURLM* multi, const FtpLogin& login)
    : m_api(api), m_curl(curl), m_multi(multi) {
  m_api.easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
  m_api.easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
  m_api.easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
  m_api.easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
  m_api.easy_setopt(m_curl, CURLOPT_USERNAME, login.user.c_str());
  m_api.easy_setopt(m_curl, CURLOPT_PASSWORD, login.password.c_str());
  m_api.easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, login.timeouts.connectSec);
  m_api.easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, login.timeouts.responseSec);
  m_api.easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  m_api.easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, login.timeouts.lowSpeedSec);
  m_api.easy_setopt(m_curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
  // Passive unless the profile asks for active: "-" lets the system choose
  // the address of the data port.
  if (login.active) m_api.easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
  m_api.easy_setopt(m_curl, CURLOPT_READFUNCTION, &Thunks::Read);
  m_api.easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Thunks::Write);
  m_api.easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &Thunks::Progress);
  m_api.easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &DebugThunk);
}

CFtpConnection::~CFtpConnection() {
  m_api.easy_cleanup(m_curl);
  m_api.multi_cleanup(m_multi);  // its connection goes with it
}

std::shared_ptr<CFtpConnection> CFtpConnection::Open(const FtpLogin& login, FtpStatus& status) {
  std::string loadError;
  const CurlApi* api = Curl(loadError);
  if (!api) {
    status = InvalidRequest(loadError.c_str());
    return nullptr;
  }
  std::string base;
  CString error;
  if (!BaseUrl(*api, login, base, error)) {
    status = InvalidRequest(error);
    return nullptr;
  }
  CURL* curl = api->easy_init();
  CURLM* multi = api->multi_init();
  if (!curl || !multi) {
    if (curl) api->easy_cleanup(curl);
    if (multi) api->multi_cleanup(multi);
    status = InvalidRequest("The FTP library could not be started.");
    return nullptr;
  }
  std::shared_ptr<CFtpConnection> c(new CFtpConnection(*api, curl, multi, login));
  c->m_base = base;
  // Logging in on the working directory (USER, PASS, PWD) and no more: the
  // connection stays open for the transfers.
  c->ResetRequest();
  api->easy_setopt(curl, CURLOPT_URL, c->m_base.c_str());
  api->easy_setopt(curl, CURLOPT_NOBODY, 1L);
  status = c->Perform();
  if (!status.Ok()) return nullptr;
  return c;
}

void CFtpConnection::ResetRequest() {
  m_api.easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
  m_api.easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
  m_api.easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
  m_api.easy_setopt(m_curl, CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
  m_api.easy_setopt(m_curl, CURLOPT_NOPROGRESS, 1L);
  m_callbacks = nullptr;
}

FtpStatus CFtpConnection::Perform() {
  // The callbacks' data is set for every request, so that no request sees
  // those of an earlier one.
  m_api.easy_setopt(m_curl, CURLOPT_READDATA, m_callbacks);
  m_api.easy_setopt(m_curl, CURLOPT_WRITEDATA, m_callbacks);
  m_api.easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_callbacks);
  const FtpTraceSink trace = CurrentTrace();
  m_api.easy_setopt(m_curl, CURLOPT_DEBUGDATA, trace ? &trace : nullptr);
  m_api.easy_setopt(m_curl, CURLOPT_VERBOSE, trace ? 1L : 0L);
  m_error[0] = '\0';
  const CURLcode code = static_cast<CURLcode>(Run());
  m_api.easy_setopt(m_curl, CURLOPT_VERBOSE, 0L);
  m_api.easy_setopt(m_curl, CURLOPT_DEBUGDATA, static_cast<void*>(nullptr));
  FtpStatus s;
  s.kind = KindOf(code);
  s.curlCode = static_cast<int>(code);
  m_api.easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &s.reply);
  if (code != CURLE_OK) s.text = m_error[0] ? m_error : m_api.easy_strerror(code);
  return s;
}

// One request through the connection's own multi handle, which keeps the
// control connection between requests.
int CFtpConnection::Run() {
  if (m_api.multi_add_handle(m_multi, m_curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool done = false;
  for (int running = 1; running > 0;) {
    if (m_api.multi_perform(m_multi, &running) != CURLM_OK ||
        (running > 0 && m_api.multi_poll(m_multi, nullptr, 0, kMaxWaitMs, nullptr) != CURLM_OK)) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
  }
  int left = 0;
  while (CURLMsg* msg = m_api.multi_info_read(m_multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_curl) {
      result = msg->data.result;
      done = true;
    }
  }
  if (!done && result == CURLE_OK) result = CURLE_FAILED_INIT;
  m_api.multi_remove_handle(m_multi, m_curl);
  return static_cast<int>(result);
}

FtpStatus CFtpConnection::Request(const CString& name) {
  char* escaped = m_api.easy_escape(m_curl, name.c_str(), name.GetLength());
  if (!escaped) return InvalidRequest("Out of memory.");
  const std::string url = m_base + escaped;
  m_api.free(escaped);
  m_api.easy_setopt(m_curl, CURLOPT_URL, url.c_str());
  if (m_callbacks) m_api.easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
  FtpStatus s = Perform();
  ResetRequest();
  return s;
}

FtpStatus CFtpConnection::Upload(const CString& name, std::uint64_t size, const FtpCallbacks& callbacks) {
  ResetRequest();
  m_callbacks = &callbacks;
  m_api.easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
  m_api.easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  return Request(name);
}

FtpStatus CFtpConnection::Download(const CString& name, const FtpCallbacks& callbacks) {
  ResetRequest();
  m_callbacks = &callbacks;
  return Request(name);
}

std::int64_t CFtpConnection::DownloadLength() const {
  curl_off_t length = -1;
  if (m_api.easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
  return length;
}

FtpStatus CFtpConnection::Remove(const CString& name) {
  ResetRequest();
  const std::string command = std::string("DELE ") + name.c_str();
  curl_slist* quote = m_api.slist_append(nullptr, command.c_str());
  if (!quote) return InvalidRequest("Out of memory.");
  m_api.easy_setopt(m_curl, CURLOPT_URL, m_base.c_str());
  m_api.easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
  m_api.easy_setopt(m_curl, CURLOPT_QUOTE, quote);
  FtpStatus s = Perform();
  ResetRequest();
  m_api.slist_free_all(quote);
  return s;
}

}  // namespace sendrix
