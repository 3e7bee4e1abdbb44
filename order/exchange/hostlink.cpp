// The link itself: connect, the waits, sending in blocks, the two readers,
// cancel and shutdown. The protocol steps are in hostprotocol.cpp.
#include "hostlink.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <algorithm>

#include "msgbox.h"
#include "sendrix.h"
#include "settings.h"

namespace {

constexpr int kMinBlock = 16;
// The quick wait on the socket alone, and how often the event loop has its
// round at the least while packets keep coming.
constexpr qclock::Ticks kQuickWaitMs = 5;
constexpr qclock::Ticks kEventPaceMs = 20;
constexpr int kMaxBlock = 16384;

// Windows Sockets numbers.
constexpr int kWsaConnReset = 10054;
constexpr int kWsaSysCallFailure = 10107;

}  // namespace

CHostLinkFtp CHostLinkFtp::Sendrix() {
  CHostLinkFtp f;
  f.login = ::Login;
  f.loggedIn = ::LoggedIn;
  f.sendFile = ::SendFile;
  f.receiveFile = ::ReceiveFile;
  f.ftpWorking = ::FtpWorking;
  f.cancelFtp = ::CancelFTP;
  f.commCanceled = ::CommCanceled;
  f.setApplicationWindow = ::SetApplicationHWnd;
  f.displayCommWindow = ::DisplayCommWindow;
  f.eraseCommWindow = ::EraseCommWindow;
  f.focusCommWindow = ::SetFocusCommWindow;
  f.setCommInfo = ::SetCommInfoMessage;
  f.setCommActivity = ::SetCommActivityMessage;
  f.setInactivityTimer = ::SetCommInactivityTimer;
  f.sendActivity = ::SendActivityCommWindow;
  f.rcvActivity = ::RcvActivityCommWindow;
  return f;
}

CHostLinkLimits CHostLinkLimits::FromSettings() {
  CHostLinkLimits l;
  auto read = [](const char* name, int fallback, int least) {
    return std::max(least, settings::GetProfileInt("HostLink", name, fallback));
  };
  l.controlPort = read("ControlPort", l.controlPort, 1);
  l.replyMs = read("ReplyTimeoutMs", l.replyMs, 1);
  l.transferMs = read("TransferTimeoutMs", l.transferMs, 1);
  l.connectMs = read("ConnectTimeoutMs", l.connectMs, 1);
  l.shutdownMs = read("ShutdownTimeoutMs", l.shutdownMs, 0);
  l.cancelCheckMs = read("CancelCheckMs", l.cancelCheckMs, 1);
  return l;
}

int WinsockError(int qtSocketError) {
  switch (static_cast<QAbstractSocket::SocketError>(qtSocketError)) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return kWsaConnReset;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    default: return kWsaSysCallFailure;
  }
}

CString ConnectErrorText(int e) {
  switch (e) {
    case 10014: return "The lpSockAddrLen argument is incorrect.\n";
    case 10022: return "The socket is already bound to an address.\n";
    case 10024: return "No more file descriptors are available.\n";
    case 10038: return "The descriptor is a file, not a socket.\n";
    case 10039: return "A destination address is required.\n";
    case 10047: return "Addresses in the specified family cannot be used with this socket.\n";
    case 10048: return "The specified address is already in use.\n";
    case 10049: return "The specified address is not available from the local machine.\n";
    case 10051: return "The network cannot be reached from this host at this time.\n";
    case 10055: return "No buffer space is available. The socket cannot be connected.\n";
    case 10056: return "The socket is already connected.\n";
    case 10057: return "The socket is not connected.\n";
    case 10060: return "The attempt to connect timed out without establishing a connection. \n";
    case 10061: return "The attempt to connect was forcefully rejected.\n";
    default: return CString::Formatted("OnConnect error: %d", e);
  }
}

CFtpSocket::CFtpSocket(int blockSize, CHostLinkPorts ports)
    : m_ports(std::move(ports)),
      m_socket(std::make_unique<QTcpSocket>()),
      m_blockSize(std::clamp(blockSize, kMinBlock, kMaxBlock)) {
  // No local bind: the system picks the port, so a host on this machine and
  // a connection of the last session in TIME_WAIT collide with nothing.
  m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  // The tick wakes every wait to look at its deadline and at the user's
  // cancel in the status window.
  connect(&m_tick, &QTimer::timeout, this, [this] {
    if (m_ports.ftp.commCanceled && m_ports.ftp.commCanceled()) m_cancelled = true;
  });
  QTcpSocket* s = m_socket.get();
  connect(s, &QTcpSocket::connected, this, [this] { OnConnect(0); });
  connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    if (!m_connected && !m_connectFailed && m_socket->state() != QAbstractSocket::ConnectedState) {
      OnConnect(WinsockError(e));
    }
  });
}

CFtpSocket::~CFtpSocket() {
  m_socket->disconnect(this);
  m_socket->abort();
}

void CFtpSocket::Wait(qclock::Ticks deadline) {
  const qclock::Ticks now = qclock::TickCount();
  if (deadline - now <= 0) return;
  if (!m_tick.isActive()) m_tick.start(m_ports.limits.cancelCheckMs);
  // A reply that follows at once (a fast line, the next block of a burst)
  // is awaited on the socket alone for a moment, which costs far less than
  // a round of the event loop; but only while the loop had its round within
  // the pace, so windows and the program's messages never wait longer.
  if (now - m_lastEvents < kEventPaceMs && m_socket->state() == QAbstractSocket::ConnectedState &&
      m_socket->waitForReadyRead(static_cast<int>(std::min<qclock::Ticks>(kQuickWaitMs, deadline - now)))) {
    return;
  }
  // One round of the thread's events: it blocks until the socket, the tick
  // or a message of the program has something, and handles it (so windows
  // stay live); the caller then looks again. Every signal of the socket, a
  // cancel and the end of a transfer arrive as such events.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  m_lastEvents = qclock::TickCount();
}

bool CFtpSocket::Halted() {
  if (!m_cancelled && m_ports.ftp.commCanceled && m_ports.ftp.commCanceled()) m_cancelled = true;
  // A stop is the link going away: a loop it ends has not done its work, so
  // it answers as a cancel does, never as a success.
  return m_cancelled || m_stopRequested;
}

int CFtpSocket::CheckCancel() {
  if (Halted()) return kCancelled;
  // A loop that runs with traffic behind it is not idle: the status
  // window's idle time starts again from now.
  if (m_busy && m_lastActivity != 0 && m_ports.ftp.setInactivityTimer) {
    m_ports.ftp.setInactivityTimer(qclock::TickCount());
  }
  return kOk;
}

void CFtpSocket::Cancel() { m_cancelled = true; }

void CFtpSocket::OnTransferDone(int ftpResult) {
  m_transferDone = true;
  m_transferResult = ftpResult;
}

int CFtpSocket::ConnectAndLogin(void* window, const CString& server, int controlPort, int ftpPort, bool activeFtp,
                                const CString& user, const CString& password, int ftpBlockSize) {
  m_connected = false;
  m_connectFailed = false;
  if (m_ports.ftp.login) {
    const int r = m_ports.ftp.login(server, user, password, ftpPort, activeFtp ? 1 : 0, ftpBlockSize);
    if (r != 0) return r;
  }
  if (m_ports.ftp.setApplicationWindow) m_ports.ftp.setApplicationWindow(window);
  ShowCommWindow(window);
  SetCommInfo("Logging In");
  m_server = server;
  m_user = user;
  m_password = password;
  m_ftpPort = ftpPort;
  m_activeFtp = activeFtp;
  m_ftpBlockSize = ftpBlockSize;
  m_socket->abort();
  m_in.clear();
  m_inUsed = 0;
  m_reader.Reset();
  m_socket->connectToHost(server.ToQString(), static_cast<quint16>(controlPort));
  if (m_socket->state() == QAbstractSocket::ConnectedState) {
    OnConnect(0);
  } else if (m_socket->state() == QAbstractSocket::UnconnectedState) {
    const int e = WinsockError(m_socket->error());
    OnConnect(e);
    return e;
  }
  if (!m_connected) return kPending;
  m_cancelled = false;
  m_retries = 0;
  return kOk;
}

int CFtpSocket::WaitConnected() {
  const qclock::Ticks end = qclock::TickCount() + m_ports.limits.connectMs;
  while (!m_connected) {
    if (m_connectFailed) return WinsockError(m_socket->error());
    if (CheckCancel() != kOk) return kCancelled;
    if (qclock::TickCount() >= end) {
      m_socket->abort();
      return kTimeout;
    }
    Wait(end);
  }
  m_cancelled = false;
  m_retries = 0;
  return kOk;
}

void CFtpSocket::OnConnect(int winsockError) {
  if (winsockError == 0) {
    // Qt drops an option set before the socket exists; without it each
    // second small packet in a row waits for the host's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The connection is the first activity the limits count from.
    m_connected = true;
    Activity();
    return;
  }
  m_connectFailed = true;
  msgbox::Error(ConnectErrorText(winsockError));
  msgbox::Error("Please close the application");
}

void CFtpSocket::ShutdownLink() {
  const qclock::Ticks start = qclock::TickCount();
  if (m_ports.ftp.cancelFtp) m_ports.ftp.cancelFtp();
  if (m_busy) m_stopRequested = true;
  auto working = [this] { return m_ports.ftp.ftpWorking && m_ports.ftp.ftpWorking(); };
  // A running loop ends from its own wait once this returns to it; here the
  // transfer's end is awaited (Sendrix tells it by WM_TRANSFERDONE).
  while (working() && qclock::TickCount() - start < m_ports.limits.shutdownMs) {
    Wait(std::min(start + m_ports.limits.shutdownMs, qclock::TickCount() + m_ports.limits.cancelCheckMs));
  }
  m_connected = false;
  m_tick.stop();
  HideCommWindow();
  m_socket->abort();
}

void CFtpSocket::ShowCommWindow(void* parent) {
  if (m_ports.ftp.displayCommWindow) m_ports.ftp.displayCommWindow(parent);
}
void CFtpSocket::SetCommInfo(const char* text) {
  if (m_ports.ftp.setCommInfo) m_ports.ftp.setCommInfo(text);
}
void CFtpSocket::HideCommWindow() {
  if (m_ports.ftp.eraseCommWindow) m_ports.ftp.eraseCommWindow();
}
void CFtpSocket::FocusCommWindow() {
  if (m_ports.ftp.focusCommWindow) m_ports.ftp.focusCommWindow();
}
void CFtpSocket::ActivityLine(const char* text) {
  if (m_ports.ftp.setCommActivity) m_ports.ftp.setCommActivity(text);
}

int CFtpSocket::ConnectionError() const {
  if (m_socket->state() == QAbstractSocket::ConnectedState) return kOk;
  // Closed by the host, or never made: an error now, not a silence that
  // runs into the reply limit.
  const QAbstractSocket::SocketError e = m_socket->error();
  if (e == QAbstractSocket::UnknownSocketError) return -kWsaConnReset;
  return -WinsockError(e);
}

bool CFtpSocket::Drain() {
  const qint64 n = m_socket->bytesAvailable();
  if (n <= 0) return false;
  if (m_inUsed == m_in.size()) {
    m_in.resize(0);  // keeps its buffer for the next packet
    m_inUsed = 0;
  }
  const qsizetype at = m_in.size();
  m_in.resize(at + n);
  const qint64 got = m_socket->read(m_in.data() + at, n);
  m_in.resize(at + std::max<qint64>(got, 0));
  if (got <= 0) return false;
  Activity();
  if (m_ports.ftp.rcvActivity) m_ports.ftp.rcvActivity(static_cast<int>(got));
  return true;
}

int CFtpSocket::FeedReader() {
  while (m_inUsed < m_in.size()) {
    std::size_t used = 0;
    const auto* data = reinterpret_cast<const std::uint8_t*>(m_in.constData()) + m_inUsed;
    const auto ev = m_reader.Feed(data, static_cast<std::size_t>(m_in.size() - m_inUsed), used);
    m_inUsed += static_cast<qsizetype>(used);
    if (ev == hostpacket::CPacketReader::Event::kPacket) {
      const auto p = m_reader.Payload();
      m_payload.assign(p.begin(), p.end());
      return kOk;
    }
    if (ev == hostpacket::CPacketReader::Event::kResend) {
      // The peer missed our last packet; its answer may follow. The resend's
      // own result does not end the read.
      const hostpacket::Bytes again = m_resend;
      Send(again, m_resendType, false);
      if (Halted()) return kCancelled;
    }
  }
  return kIncomplete;
}

int CFtpSocket::SendPacket(std::span<const std::uint8_t> payload, std::uint16_t type) {
  return Send(payload, type, true);
}

int CFtpSocket::Send(std::span<const std::uint8_t> payload, std::uint16_t type, bool keepForResend) {
  if (Halted()) return kCancelled;
  if (payload.size() > hostpacket::kMaxPayload) return kGaveUp;
  hostpacket::Build(payload, type, m_out);
  const bool outer = m_busy;
  m_busy = true;
  int result = kOk;
  std::size_t sent = 0;
  while (sent < m_out.size()) {
    if (Halted()) {
      result = kCancelled;
      break;
    }
    if ((result = ConnectionError()) != kOk) break;
    // Each block is handed over only once the one before has left, so a
    // slow link gets writes of the profile's size.
    if (m_socket->bytesToWrite() == 0) {
      const std::size_t n = std::min<std::size_t>(m_out.size() - sent, static_cast<std::size_t>(m_blockSize));
      const qint64 w = m_socket->write(reinterpret_cast<const char*>(m_out.data()) + sent, static_cast<qint64>(n));
      if (w < 0) {
        result = -WinsockError(m_socket->error());
        break;
      }
      m_socket->flush();
      sent += static_cast<std::size_t>(w);
      Activity();
      if (m_ports.ftp.sendActivity) m_ports.ftp.sendActivity(static_cast<int>(w));
      continue;
    }
    if (qclock::TickCount() - m_lastActivity > m_ports.limits.replyMs) {
      result = kTimeout;
      break;
    }
    CheckCancel();  // restarts the status window's idle time
    Wait(m_lastActivity + m_ports.limits.replyMs + 1);
  }
  if (result == kOk) {
    // The last block may still sit in the socket's buffer; it leaves with
    // the next wait, as every write of the link does.
    m_socket->flush();
  }
  m_busy = outer;
  if (result == kOk && keepForResend) {
    m_resend.assign(payload.begin(), payload.end());
    m_resendType = type;
  }
  return result;
}

int CFtpSocket::ReadPacket(std::uint16_t type) {
  if (Halted()) return kCancelled;
  m_reader.Reset();
  m_reader.Await(type, m_resendType);
  const bool outer = m_busy;
  m_busy = true;
  int result;
  while (true) {
    Drain();
    if ((result = FeedReader()) != kIncomplete) break;
    if ((result = CheckCancel()) != kOk) break;
    // What came before the host closed is read first.
    if ((result = ConnectionError()) != kOk) break;
    if (qclock::TickCount() - m_lastActivity > m_ports.limits.replyMs) {
      result = kTimeout;
      break;
    }
    if (m_socket->bytesAvailable() == 0) Wait(m_lastActivity + m_ports.limits.replyMs + 1);
  }
  m_busy = outer;
  return result;
}

int CFtpSocket::ReadPacketAsync(std::uint16_t type) {
  if (Halted()) return kCancelled;
  if (!m_reader.InProgress()) m_reader.Await(type, m_resendType);
  Drain();
  int result = FeedReader();
  if (result == kIncomplete) {
    const int e = ConnectionError();
    if (e != kOk) result = e;
  }
  if (result != kOk && result != kIncomplete) m_reader.Reset();
  return result;
}
