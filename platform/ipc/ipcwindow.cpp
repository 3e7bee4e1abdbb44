#include "ipcwindow.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <vector>
#include <algorithm>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "ipcinternal.h"
#include "runtimedir.h"
#include "settings.h"

namespace qipc {

// ---------------------------------------------------------------------------
// The wire: fixed frames of 32 bytes in the machine's own byte order (both
// ends run on this machine).
namespace {

enum FrameKind : std::uint32_t { kSend = 1, kPost = 2, kReply = 3, kActivate = 4 };
// Reply frames carry in `window` whether the window existed.
enum ReplyCode : std::uint32_t { kAnswered = 0, kNoSuchWindow = 1 };

struct Frame {
  std::uint32_t kind;
  std::uint32_t seq;
  std::uint32_t window;
  std::uint32_t msg;
  std::uint64_t wParam;
  std::int64_t lParam;
};
static_assert(sizeof(Frame) == 32);

constexpr int kDefaultTimeoutMs = 5000;
constexpr std::uint32_t kMainWindowId = 1;  // the first window a receiver adds

// A receiver serves every program on one thread, so no single client may
// hold it: answers a client does not read wait in memory, and a client with
// more than this waiting (2,048 answers) is disconnected.
constexpr qsizetype kMaxUnreadAnswerBytes = 64 * 1024;
// What one readable client gives per turn of the event loop, so that a
// client sending without pause leaves the others their turn.
constexpr qsizetype kReadPerTurn = 64 * 1024;
// Connections a receiver serves at once; later ones wait to be accepted
// until one of these ends.
constexpr std::size_t kMaxConnections = 256;
// How long a receiver that ran out of descriptors waits before it accepts
// again (the connection waits in the listen queue meanwhile).
constexpr int kAcceptBackoffMs = 100;

bool PeerIsThisUser(qintptr fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  return fd >= 0 && ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
         cred.uid == ::geteuid();
}

// Appends what can be read without waiting, up to about `limit` bytes;
// false at the end of the connection (the other side closed or ended) or on
// a failure.
bool ReadAvailable(int fd, QByteArray& buf, qsizetype limit = -1) {
  char chunk[4096];
  for (qsizetype got = 0; limit < 0 || got < limit;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      buf.append(chunk, n);
      got += n;
      if (n < static_cast<ssize_t>(sizeof chunk)) return true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  return true;  // more waits: the notifier fires again
}

bool TakeFrame(QByteArray& buf, Frame& f) {
  const QByteArrayView head = QByteArrayView(buf).first(std::min<qsizetype>(buf.size(), sizeof f));
  if (head.size() < static_cast<qsizetype>(sizeof f)) return false;
  std::copy(head.begin(), head.end(), reinterpret_cast<char*>(&f));
  buf.remove(0, sizeof f);
  return true;
}

QByteArray LockPath(const QString& folder, const QString& cls) { return (folder + '/' + cls + ".lock").toLocal8Bit(); }
QString SocketPath(const QString& folder, const QString& cls) { return folder + '/' + cls; }

// Whether a running program holds the class: its lock file is locked.
bool OwnerAlive(const QString& folder, const QString& cls) {
  int fd = ::open(LockPath(folder, cls).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool alive = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return alive;
}

// A send waiting for its answer.
struct Wait {
  bool done = false;
  SendStatus status = SendStatus::NoAnswer;
  LResult result = 0;
  QEventLoop* loop = nullptr;
  void Finish(SendStatus s, LResult r) {
    if (done) return;
    done = true;
    status = s;
    result = r;
    if (loop) loop->quit();
  }
};

// This process's connection to another program's socket, kept for later
// sends. A plain non-blocking descriptor: a request is one write and its
// answer one read, with nothing of a socket class in between.
struct Connection {
  std::uint32_t endpoint = 0;
  QByteArray folder;  // the runtime folder it was made in
  int fd = -1;
  bool open = false;
  QSocketNotifier* notifier = nullptr;
  QByteArray buf;
  std::unordered_map<std::uint32_t, Wait*> waits;
  ~Connection() {
    for (auto& [seq, w] : waits) w->Finish(SendStatus::NoAnswer, 0);
    if (notifier) notifier->deleteLater();  // it may be the one calling
    if (fd >= 0) ::close(fd);
  }
};

// A message or activation waiting for delivery.
struct Posted {
  bool activate;
  std::uint32_t endpoint;
  std::uint32_t window;
  std::uint32_t msg;
  WParam wParam;
  LParam lParam;
};

// One program's connection to a receiver of this process: what came and
// is not handled yet, and the answers the socket did not take yet (sent
// when it becomes writable).
struct ServerConn {
  int fd = -1;
  bool open = true;
  QSocketNotifier* notifier = nullptr;
  QSocketNotifier* writable = nullptr;
  QByteArray buf;
  QByteArray out;
  ~ServerConn() {
    if (notifier) notifier->deleteLater();  // it may be the one calling
    if (writable) writable->deleteLater();
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The receiver's own state.
struct Receiver::Impl {
  QString cls;
  Status status = Status::LocalOnly;
  QString error;
  WindowRef running;
  std::uint32_t endpoint = 0;
  int lockFd = -1;
  int listenFd = -1;
  QSocketNotifier* listenNotifier = nullptr;
  QString socketPath;
  std::vector<std::shared_ptr<ServerConn>> conns;  // accepted connections
  bool full = false;  // kMaxConnections reached: not accepting
  std::map<std::uint32_t, std::shared_ptr<WindowProc>> windows;
  std::uint32_t nextId = kMainWindowId;
  std::uint32_t mainId = 0;
  ActivateHandler activate;

  void Claim();
  void Accept();
  void Close(const std::shared_ptr<ServerConn>& conn);
  // Queues an answer and sends what the socket takes; false when the
  // connection broke or its client left too much unread.
  bool Answer(const std::shared_ptr<ServerConn>& conn, const Frame& reply);
  bool Flush(const std::shared_ptr<ServerConn>& conn);
};

namespace {

// Process-wide state: the receivers of this process by endpoint, the kept
// connections, the posted-message queue and the send nesting.
struct State {
  QObject* ctx = nullptr;  // lives on the event loop's thread; queued calls run there
  std::unordered_map<std::uint32_t, Receiver::Impl*> receivers;
  std::unordered_map<std::uint32_t, std::shared_ptr<Connection>> connections;  // by endpoint
  std::unordered_map<std::uint32_t, QString> names;              // endpoint -> class
  std::deque<Posted> posted;
  bool drainScheduled = false;
  std::uint32_t nextSeq = 1;
  std::uint32_t anonymous = 0;
  int waitDepth = 0;
  bool inSend = false;
  int timeoutMs = -1;

  State() {
    ctx = new QObject;
    if (QCoreApplication::instance()) ctx->moveToThread(QCoreApplication::instance()->thread());
  }
};

State& S() {
  static State* state = new State;  // kept to the end: queued calls may still name it
  return *state;
}

void ScheduleDrain();

LResult CallWindow(Receiver::Impl* r, std::uint32_t window, std::uint32_t msg, WParam w, LParam l, bool sent,
                   bool* found) {
  auto it = r->windows.find(window);
  if (it == r->windows.end() || !*it->second) {
    *found = false;
    return 0;
  }
  *found = true;
  std::shared_ptr<WindowProc> proc = it->second;  // stays valid if the window goes meanwhile
  State& s = S();
  const bool outer = s.inSend;
  s.inSend = sent;
  LResult result = 0;
  try {
    result = (*proc)(msg, w, l);
  } catch (...) {
    result = 0;  // nothing may escape into the event loop or to the peer
  }
  s.inSend = outer;
  return result;
}

void DeliverPosted(const Posted& p) {
  auto it = S().receivers.find(p.endpoint);
  if (it == S().receivers.end()) return;
  Receiver::Impl* r = it->second;
  if (p.activate) {
    if (r->activate) {
      ActivateHandler h = r->activate;
      try {
        h(WindowRef(p.endpoint, p.window));
      } catch (...) {
      }
    }
    return;
  }
  bool found = false;
  CallWindow(r, p.window, p.msg, p.wParam, p.lParam, false, &found);
}

// Posted messages wait while a send of this process waits for its answer.
// One pass delivers what was queued when it began; what its handlers post
// comes in the next pass, after the event loop had its turn.
void DrainPosted() {
  State& s = S();
  s.drainScheduled = false;
  for (std::size_t n = s.posted.size(); n > 0 && !s.posted.empty() && s.waitDepth == 0; --n) {
    Posted p = s.posted.front();
    s.posted.pop_front();
    DeliverPosted(p);
  }
  if (s.waitDepth == 0) ScheduleDrain();
}

void ScheduleDrain() {
  State& s = S();
  if (s.drainScheduled || s.posted.empty()) return;
  s.drainScheduled = true;
  QMetaObject::invokeMethod(s.ctx, [] { DrainPosted(); }, Qt::QueuedConnection);
}

void Enqueue(const Posted& p) {
  S().posted.push_back(p);
  if (S().waitDepth == 0) ScheduleDrain();
}

Receiver::Impl* LocalReceiver(std::uint32_t endpoint) {
  auto it = S().receivers.find(endpoint);
  return it == S().receivers.end() ? nullptr : it->second;
}

// The class name of an endpoint of another program: known once this process
// met the name, else looked for among the classes in the runtime folder.
QString ClassOf(std::uint32_t endpoint, const QString& folder) {
  State& s = S();
  auto it = s.names.find(endpoint);
  if (it != s.names.end()) return it->second;
  const QStringList locks = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files);
  for (const QString& lock : locks) {
    const QString cls = lock.left(lock.size() - 5);
    if (IsValidClassName(cls)) s.names.emplace(EndpointOf(cls), cls);
  }
  it = s.names.find(endpoint);
  return it == s.names.end() ? QString() : it->second;
}

void DropConnection(const std::shared_ptr<Connection>& c) {
  State& s = S();
  auto it = s.connections.find(c->endpoint);
  if (it != s.connections.end() && it->second == c) s.connections.erase(it);
  c->open = false;
  if (c->notifier) c->notifier->setEnabled(false);
  for (auto& [seq, w] : c->waits) w->Finish(SendStatus::NoAnswer, 0);
  c->waits.clear();
}

// Reads what arrived and finishes the waits it answers; at the end of the
// connection (the other program ended) every wait gets no answer.
void ReadAnswers(const std::shared_ptr<Connection>& c) {
  if (!ReadAvailable(c->fd, c->buf)) DropConnection(c);
  Frame f;
  while (TakeFrame(c->buf, f)) {
    if (f.kind != kReply) continue;
    auto it = c->waits.find(f.seq);
    if (it == c->waits.end()) continue;  // an answer that came after its timeout
    Wait* w = it->second;
    c->waits.erase(it);
    w->Finish(f.window == kAnswered ? SendStatus::Answered : SendStatus::NoWindow, f.lParam);
  }
}

bool WaitWritable(int fd, int timeoutMs) {
  pollfd p{fd, POLLOUT, 0};
  return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLOUT);
}

// Connects without blocking longer than the timeout; -1 on failure.
int ConnectTo(const QString& path, int timeoutMs) {
  const QByteArray p = path.toLocal8Bit();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (p.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return -1;
  std::memcpy(addr.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  QElapsedTimer waited;
  waited.start();
  int rc;
  for (;;) {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (rc == 0 || errno == EINTR) {
      if (rc == 0) break;
      continue;
    }
    // A full queue of connections to accept (the receiver is busy or out of
    // descriptors): tried again until the timeout.
    if (errno != EAGAIN || waited.elapsed() >= timeoutMs) break;
    ::usleep(2000);
  }
  if (rc != 0 && errno == EINPROGRESS && WaitWritable(fd, timeoutMs)) {
    int err = 0;
    socklen_t len = sizeof err;
    rc = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 ? 0 : -1;
  }
  if (rc != 0 || !PeerIsThisUser(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The kept connection to the program that holds the endpoint, made when
// missing; null when no running program of this user holds it.
std::shared_ptr<Connection> ConnectionTo(std::uint32_t endpoint, int timeoutMs) {
  State& s = S();
  const QByteArray folderKey = detail::RuntimeFolderPath();
  auto it = s.connections.find(endpoint);
  if (it != s.connections.end()) {
    std::shared_ptr<Connection> kept = it->second;
    if (kept->folder == folderKey && kept->open) return kept;
    DropConnection(kept);
  }
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return nullptr;
  const QString cls = ClassOf(endpoint, folder);
  if (cls.isEmpty() || !OwnerAlive(folder, cls)) return nullptr;
  const int fd = ConnectTo(SocketPath(folder, cls), timeoutMs);
  if (fd < 0) return nullptr;
  auto c = std::make_shared<Connection>();
  c->endpoint = endpoint;
  c->folder = folderKey;
  c->fd = fd;
  c->open = true;
  c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
  c->notifier->moveToThread(s.ctx->thread());
  std::weak_ptr<Connection> weak = c;
  QObject::connect(c->notifier, &QSocketNotifier::activated, s.ctx, [weak] {
    if (auto c = weak.lock(); c && c->open) ReadAnswers(c);
  });
  s.connections[endpoint] = c;
  return c;
}

// Writes a whole frame; a connection that cannot take it within the timeout
// (its program hangs and no longer reads) is given up.
bool WriteFrameTo(int fd, const Frame& f, int timeoutMs) {
  const char* p = reinterpret_cast<const char*>(&f);
  std::size_t left = sizeof f;
  while (left > 0) {
    const ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable(fd, timeoutMs)) {
      continue;
    } else {
      return false;
    }
  }
  return left == 0;
}

// Writes a frame over the kept connection, once more over a fresh one when
// the kept one turned out to be dead (its program was replaced).
std::shared_ptr<Connection> Deliver(std::uint32_t endpoint, Frame f, Wait* wait, int timeoutMs) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::shared_ptr<Connection> c = ConnectionTo(endpoint, timeoutMs);
    if (!c) return nullptr;
    if (c->open && WriteFrameTo(c->fd, f, timeoutMs)) {
      if (wait) c->waits[f.seq] = wait;
      return c;
    }
    DropConnection(c);
  }
  return nullptr;
}

// Most answers come within microseconds: wait for them on the sockets alone
// for a moment before running the event loop, which costs more than the
// request itself. Anything else that arrives meanwhile (a message sent to one
// of this process's receivers, a new connection) ends this wait at once, and
// the event loop handles it.
void AwaitQuickAnswer(const std::shared_ptr<Connection>& c, Wait& wait, int timeoutMs) {
  constexpr long kQuickNs = 1000 * 1000;  // 1 ms: nothing on screen misses a repaint
  std::vector<pollfd> fds;
  fds.push_back({c->fd, POLLIN, 0});
  for (auto& [endpoint, r] : S().receivers) {
    if (r->listenFd < 0) continue;
    fds.push_back({r->listenFd, POLLIN, 0});
    for (const auto& conn : r->conns)
      if (conn->open) fds.push_back({conn->fd, POLLIN, 0});
  }
  QElapsedTimer t;
  t.start();
  const long limitNs = std::min<long>(kQuickNs, static_cast<long>(timeoutMs) * 1000 * 1000);
  while (!wait.done && c->open) {
    const long left = limitNs - static_cast<long>(t.nsecsElapsed());
    if (left <= 0) return;
    timespec ts{0, left};
    for (pollfd& p : fds) p.revents = 0;
    const int n = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
    if (n < 0 && errno != EINTR) return;
    if (n <= 0) continue;
    for (std::size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents) return;  // something for the event loop
    if (fds[0].revents) ReadAnswers(c);
  }
}

std::uint32_t Masked(std::uint32_t h) {
  h &= 0x7fffffffu;
  return h == 0 ? 1 : h;
}

}  // namespace

// ---------------------------------------------------------------------------
// Receiver

std::uint32_t EndpointOf(const QString& className) { return Masked(detail::Fnv1a(className.toUtf8())); }

bool IsValidClassName(const QString& className) {
  if (className.isEmpty() || className.size() > 64 || className == QLatin1String("QuintarPasswordOK")) return false;
  for (QChar c : className)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
  return true;
}

void Receiver::Impl::Claim() {
  if (!IsValidClassName(cls)) {
    error = QStringLiteral("invalid window class name");
    return;
  }
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) {
    error = RuntimeFolderError();
    return;
  }
  int fd = detail::OpenPrivateFile(LockPath(folder, cls), O_RDWR | O_CREAT);
  if (fd < 0) {
    error = QStringLiteral("cannot open the lock file of %1").arg(cls);
    return;
  }
  // Another program only looking whether the class is held keeps a shared
  // lock for an instant: try a little before deciding that an owner runs.
  bool owned = false;
  for (int attempt = 0; attempt < 40 && !owned; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      owned = true;
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      break;
    } else if (!OwnerAlive(folder, cls)) {
      ::usleep(2000);
    } else {
      break;  // held by a running program
    }
  }
  const std::uint32_t classEndpoint = EndpointOf(cls);
  S().names.emplace(classEndpoint, cls);
  if (!owned) {
    ::close(fd);
    if (OwnerAlive(folder, cls)) {
      status = Status::AlreadyRunning;
      running = WindowRef(classEndpoint, kMainWindowId);
    } else {
      error = QStringLiteral("cannot lock the class %1").arg(cls);
    }
    return;
  }
  socketPath = SocketPath(folder, cls);
  const QByteArray sp = socketPath.toLocal8Bit();
  if (sp.size() >= 100) {  // a socket name must fit the address (108 bytes)
    ::close(fd);
    error = QStringLiteral("the runtime folder's path is too long for a socket");
    return;
  }
  // The lock is ours, so a socket file there is left by a program that was
  // killed: replace it.
  ::unlink(sp.constData());
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, sp.constData(), static_cast<std::size_t>(sp.size()));
  int lfd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (lfd < 0 || ::bind(lfd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(sp.constData(), 0600) != 0 || ::listen(lfd, 64) != 0) {
    error = QStringLiteral("cannot listen on %1: %2").arg(socketPath, QString::fromLocal8Bit(std::strerror(errno)));
    if (lfd >= 0) ::close(lfd);
    ::unlink(sp.constData());
    ::close(fd);
    return;
  }
  listenFd = lfd;
  lockFd = fd;
  endpoint = classEndpoint;
  status = Status::Listening;
  listenNotifier = new QSocketNotifier(lfd, QSocketNotifier::Read);
  QObject::connect(listenNotifier, &QSocketNotifier::activated, listenNotifier, [this] { Accept(); });
}

namespace {

void OnServerReadable(Receiver::Impl* r, const std::shared_ptr<ServerConn>& conn) {
  // At the end of the connection what came is still handled, then it closes.
  bool ended = !ReadAvailable(conn->fd, conn->buf, kReadPerTurn);
  Frame f;
  // Each frame leaves the buffer before it is handled, so a handler that
  // waits in a send of its own lets later frames of this connection through.
  while (conn->open && TakeFrame(conn->buf, f)) {
    switch (f.kind) {
      case kSend: {
        bool found = false;
        LResult result = CallWindow(r, f.window, f.msg, f.wParam, f.lParam, true, &found);
        const Frame reply{kReply, f.seq, found ? kAnswered : kNoSuchWindow, f.msg, 0, result};
        if (conn->open && !r->Answer(conn, reply)) ended = true;
        break;
      }
      case kPost:
        Enqueue({false, r->endpoint, f.window, f.msg, f.wParam, f.lParam});
        break;
      case kActivate:
        Enqueue({true, r->endpoint, f.window, 0, 0, 0});
        break;
      default:  // not one of ours: end the connection
        ended = true;
        conn->buf.clear();
        break;
    }
  }
  if (ended) r->Close(conn);
}

}  // namespace

void Receiver::Impl::Close(const std::shared_ptr<ServerConn>& conn) {
  if (!conn->open) return;
  conn->open = false;
  conn->notifier->setEnabled(false);
  if (conn->writable) conn->writable->setEnabled(false);
  conns.erase(std::remove(conns.begin(), conns.end(), conn), conns.end());
  if (full && conns.size() < kMaxConnections) {
    full = false;
    listenNotifier->setEnabled(true);
  }
}

bool Receiver::Impl::Answer(const std::shared_ptr<ServerConn>& conn, const Frame& reply) {
  conn->out.append(reinterpret_cast<const char*>(&reply), sizeof reply);
  return Flush(conn);
}

bool Receiver::Impl::Flush(const std::shared_ptr<ServerConn>& conn) {
  qsizetype sent = 0;
  while (sent < conn->out.size()) {
    const ssize_t n = ::send(conn->fd, conn->out.constData() + sent, static_cast<std::size_t>(conn->out.size() - sent),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      return false;
    }
  }
  conn->out.remove(0, sent);
  if (conn->out.isEmpty()) {
    if (conn->writable) conn->writable->setEnabled(false);
    return true;
  }
  if (conn->out.size() > kMaxUnreadAnswerBytes) return false;  // it does not read its answers
  if (!conn->writable) {
    conn->writable = new QSocketNotifier(conn->fd, QSocketNotifier::Write);
    std::weak_ptr<ServerConn> weak = conn;
    Impl* self = this;
    QObject::connect(conn->writable, &QSocketNotifier::activated, conn->writable, [self, weak] {
      if (auto conn = weak.lock(); conn && conn->open && !self->Flush(conn)) self->Close(conn);
    });
  }
  conn->writable->setEnabled(true);
  return true;
}

void Receiver::Impl::Accept() {
  for (;;) {
    if (conns.size() >= kMaxConnections) {
      // The next connection waits in the listen queue until one ends.
      full = true;
      listenNotifier->setEnabled(false);
      return;
    }
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors (or memory): the connection stays queued, and
        // the notifier rests a moment instead of firing again at once.
        listenNotifier->setEnabled(false);
        QSocketNotifier* n = listenNotifier;
        QTimer::singleShot(kAcceptBackoffMs, n, [n] { n->setEnabled(true); });
      }
      return;  // EAGAIN: nothing more waiting
    }
    if (!PeerIsThisUser(fd)) {  // another user's program: not answered
      ::close(fd);
      continue;
    }
    auto conn = std::make_shared<ServerConn>();
    conn->fd = fd;
    conn->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    std::weak_ptr<ServerConn> weak = conn;
    Impl* self = this;
    QObject::connect(conn->notifier, &QSocketNotifier::activated, conn->notifier, [self, weak] {
      if (auto conn = weak.lock(); conn && conn->open) OnServerReadable(self, conn);
    });
    conns.push_back(std::move(conn));
  }
}

Receiver::Receiver() : m_d(std::make_unique<Impl>()) {
  State& s = S();
  m_d->endpoint = Masked(detail::Fnv1a("#" + QByteArray::number(static_cast<qlonglong>(::getpid())) + "." +
                                      QByteArray::number(++s.anonymous)));
  s.receivers[m_d->endpoint] = m_d.get();
}

Receiver::Receiver(const QString& className) : m_d(std::make_unique<Impl>()) {
  State& s = S();
  m_d->cls = className;
  m_d->Claim();
  if (m_d->status != Status::Listening)
    m_d->endpoint = Masked(detail::Fnv1a("#" + QByteArray::number(static_cast<qlonglong>(::getpid())) + "." +
                                        QByteArray::number(++s.anonymous)));
  s.receivers[m_d->endpoint] = m_d.get();
}

Receiver::~Receiver() {
  State& s = S();
  s.receivers.erase(m_d->endpoint);
  for (const auto& conn : std::vector<std::shared_ptr<ServerConn>>(m_d->conns)) m_d->Close(conn);
  if (m_d->listenFd >= 0) {
    delete m_d->listenNotifier;
    ::unlink(m_d->socketPath.toLocal8Bit().constData());  // still under our lock
    ::close(m_d->listenFd);
  }
  if (m_d->lockFd >= 0) ::close(m_d->lockFd);  // the lock file stays: removing it could let two owners in
}

Receiver::Status Receiver::status() const { return m_d->status; }
QString Receiver::className() const { return m_d->cls; }
QString Receiver::ErrorText() const { return m_d->error; }
WindowRef Receiver::RunningWindow() const { return m_d->running; }

WindowRef Receiver::AddWindow(WindowProc proc) {
  const std::uint32_t id = m_d->nextId++;
  m_d->windows[id] = std::make_shared<WindowProc>(std::move(proc));
  if (m_d->mainId == 0) m_d->mainId = id;
  return WindowRef(m_d->endpoint, id);
}

bool Receiver::SetWindowProc(WindowRef window, WindowProc proc) {
  if (window.endpoint() != m_d->endpoint) return false;
  auto it = m_d->windows.find(window.window());
  if (it == m_d->windows.end()) return false;
  it->second = std::make_shared<WindowProc>(std::move(proc));
  return true;
}

void Receiver::RemoveWindow(WindowRef window) {
  if (window.endpoint() == m_d->endpoint) m_d->windows.erase(window.window());
}

WindowRef Receiver::MainWindow() const {
  return m_d->windows.count(m_d->mainId) ? WindowRef(m_d->endpoint, m_d->mainId) : WindowRef();
}

void Receiver::SetActivateHandler(ActivateHandler handler) { m_d->activate = std::move(handler); }

// ---------------------------------------------------------------------------
// Messages

WindowRef FindWindow(const QString& className) {
  if (!IsValidClassName(className)) return {};
  const std::uint32_t endpoint = EndpointOf(className);
  S().names.emplace(endpoint, className);
  if (Receiver::Impl* r = LocalReceiver(endpoint))
    return r->windows.count(r->mainId) ? WindowRef(endpoint, r->mainId) : WindowRef();
  const QString folder = RuntimeFolder();
  if (folder.isEmpty() || !OwnerAlive(folder, className)) return {};
  return WindowRef(endpoint, kMainWindowId);
}

bool IsWindow(WindowRef window) {
  if (window.IsNull()) return false;
  if (Receiver::Impl* r = LocalReceiver(window.endpoint())) return r->windows.count(window.window()) != 0;
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return false;
  const QString cls = ClassOf(window.endpoint(), folder);
  return !cls.isEmpty() && OwnerAlive(folder, cls);
}

SendStatus TrySendMessage(WindowRef to, std::uint32_t msg, WParam wParam, LParam lParam, LResult& result,
                          int timeoutMs) {
  result = 0;
  if (to.IsNull()) return SendStatus::NoWindow;
  if (Receiver::Impl* r = LocalReceiver(to.endpoint())) {
    bool found = false;
    result = CallWindow(r, to.window(), msg, wParam, lParam, false, &found);
    return found ? SendStatus::Answered : SendStatus::NoWindow;
  }
  if (!QCoreApplication::instance()) return SendStatus::NoWindow;
  if (timeoutMs < 0) timeoutMs = MessageTimeoutMs();
  State& s = S();
  Wait wait;
  const Frame f{kSend, s.nextSeq++, to.window(), msg, wParam, lParam};
  std::shared_ptr<Connection> c = Deliver(to.endpoint(), f, &wait, timeoutMs);
  if (!c) return SendStatus::NoWindow;
  if (!wait.done) AwaitQuickAnswer(c, wait, timeoutMs);
  if (!wait.done) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    wait.loop = &loop;
    timer.start(timeoutMs);
    ++s.waitDepth;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --s.waitDepth;
    wait.loop = nullptr;
  }
  c->waits.erase(f.seq);
  if (s.waitDepth == 0) ScheduleDrain();
  result = wait.done ? wait.result : 0;
  return wait.done ? wait.status : SendStatus::NoAnswer;
}

LResult SendMessage(WindowRef to, std::uint32_t msg, WParam wParam, LParam lParam) {
  LResult result = 0;
  TrySendMessage(to, msg, wParam, lParam, result);
  return result;
}

bool PostMessage(WindowRef to, std::uint32_t msg, WParam wParam, LParam lParam) {
  if (to.IsNull()) return false;
  State& s = S();
  if (QThread::currentThread() != s.ctx->thread()) {
    QMetaObject::invokeMethod(s.ctx, [=] { PostMessage(to, msg, wParam, lParam); }, Qt::QueuedConnection);
    return true;
  }
  if (Receiver::Impl* r = LocalReceiver(to.endpoint())) {
    if (!r->windows.count(to.window())) return false;
    Enqueue({false, to.endpoint(), to.window(), msg, wParam, lParam});
    return true;
  }
  if (!QCoreApplication::instance()) return false;
  const Frame f{kPost, s.nextSeq++, to.window(), msg, wParam, lParam};
  return Deliver(to.endpoint(), f, nullptr, MessageTimeoutMs()) != nullptr;
}

bool InSendMessage() { return S().inSend; }

bool ActivateWindow(WindowRef window) {
  if (window.IsNull()) return false;
  if (LocalReceiver(window.endpoint())) {
    Enqueue({true, window.endpoint(), window.window(), 0, 0, 0});
    return true;
  }
  if (!QCoreApplication::instance()) return false;
  const Frame f{kActivate, S().nextSeq++, window.window(), 0, 0, 0};
  return Deliver(window.endpoint(), f, nullptr, MessageTimeoutMs()) != nullptr;
}

int MessageTimeoutMs() {
  State& s = S();
  if (s.timeoutMs < 0) {
    const int ms = settings::GetProfileInt("Programs", "MessageTimeoutMs", kDefaultTimeoutMs);
    s.timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
  }
  return s.timeoutMs;
}

void ReloadMessageTimeout() { S().timeoutMs = -1; }

}  // namespace qipc
