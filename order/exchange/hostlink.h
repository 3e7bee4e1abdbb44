// The host control connection (CFtpSocket): one TCP connection to the
// distributor's host that carries framed packets (hostpacket.h) beside the
// FTP transfers that Sendrix runs, and the protocol steps of a host session
// over it (the version, the laptop header, the request with the upload of
// the transmission file, the host's commands and the transfers they start).
//
// Everything runs on the user-interface thread. A wait is a round of the
// thread's event loop that blocks until the socket or a slow tick has
// something (the tick bounds the wait and asks Sendrix whether the user
// cancelled in the status window), so windows stay live and the processor
// idles while the host is silent; while packets keep coming, a wait of a
// moment (5 ms at most) on the socket alone may come between two rounds,
// which are never more than 20 ms apart.
//
// Results: 0 done; -1 a step gave up after its retries or a transfer failed;
// -100 no answer in time (or nothing there for a non-waiting read); -101
// cancelled (and every call after it); -102 connection pending; -105 part of
// a packet read; -106 file size mismatch; -e a socket error, as the Windows
// Sockets number e the host session shows; positive: a Sendrix login result
// or a connect error, from the connect.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "clock.h"
#include "cstring.h"
#include "hostpacket.h"

class QTcpSocket;

// What the link asks of Sendrix: the FTP session and the status window.
// Sendrix() binds the library's exports; tests give their own.
struct CHostLinkFtp {
  std::function<int(const char* server, const char* user, const char* password, int port, int active, int blockSize)>
      login;
  std::function<bool()> loggedIn;
  std::function<int(const char* remoteName, const char* localPath)> sendFile;
  std::function<int(const char* remoteName, const char* localPath)> receiveFile;
  std::function<bool()> ftpWorking;
  std::function<void()> cancelFtp;
  std::function<bool()> commCanceled;
  std::function<void(void* window)> setApplicationWindow;
  std::function<void(void* owner)> displayCommWindow;
  std::function<void()> eraseCommWindow;
  std::function<void()> focusCommWindow;
  std::function<void(const char*)> setCommInfo;
  std::function<void(const char*)> setCommActivity;
  std::function<void(std::int64_t tick)> setInactivityTimer;
  std::function<void(int bytes)> sendActivity;
  std::function<void(int bytes)> rcvActivity;

  static CHostLinkFtp Sendrix();
};

// The port and the limits of the link, in milliseconds: section "HostLink"
// of the settings (ControlPort, ReplyTimeoutMs, TransferTimeoutMs,
// ConnectTimeoutMs, ShutdownTimeoutMs, CancelCheckMs), each with the
// default below.
struct CHostLinkLimits {
  int controlPort = 50002;
  int replyMs = 30000;       // silence before a step sends again
  int transferMs = 120000;   // silence while a file moves
  int connectMs = 12000;     // a pending connect
  int shutdownMs = 10000;    // a running loop or transfer at the end
  int cancelCheckMs = 100;   // how often a wait asks whether the user cancelled

  static CHostLinkLimits FromSettings();
};

struct CHostLinkPorts {
  CHostLinkFtp ftp = CHostLinkFtp::Sendrix();
  CHostLinkLimits limits = CHostLinkLimits::FromSettings();
  // The host's '6': true when the user accepts the transfer. None declines,
  // as an unattended dialog does when its countdown ends.
  std::function<bool()> confirmFileTransfer;
};

// The laptop header's texts, from the profile's "Generic" section.
struct CLaptopHeaderValues {
  CString laptopId;
  CString lastFilename;
  CString lastConfirm;
  CString machineId;

  // Read from ProfileLocation() + "Generic"; a missing value is empty.
  static CLaptopHeaderValues FromProfile();
};

// The laptop header's payload: LaptopId cut or blank-padded to 7, the
// program's version and build, the profile's block size as stored, then the
// last update's and the last confirmation's names (trailing blanks removed)
// and the machine id, each after its length.
hostpacket::Bytes BuildLaptopHeader(const CLaptopHeaderValues& values, int blockSize);

// The request's 23 bytes.
struct CHostRequest {
  bool transmit = false;
  char flag = 'Y';
  bool request = false;
  std::uint32_t mask1 = 0;  // tables 0 to 30
  std::uint32_t mask2 = 0;  // tables 31 to 52
  std::uint32_t option = 0;  // 2: open orders too
  std::uint32_t flagsLow = 0;   // UpdateHigh << 16 | UpdateLow
  std::uint32_t flagsHigh = 0;  // UpdateHigh2 << 16 | UpdateLow2
};
hostpacket::Bytes BuildRequest(const CHostRequest& request);

// Windows Sockets numbers for the errors the session shows.
int WinsockError(int qtSocketError);
// The text OnConnect shows for a connect error.
CString ConnectErrorText(int winsockError);

// A name the host gives a file travels in the tab-separated queue of
// received files and ends up in a path, so only a plain name is taken: no
// control byte, blank, 0x7F, 0xFF, '/', '\\' or "..".
bool IsSafeHostFileName(const CString& name);

class CFtpSocket : public QObject {
  Q_OBJECT
 public:
  // Results.
  static constexpr int kOk = 0;
  static constexpr int kGaveUp = -1;
  static constexpr int kTimeout = -100;
  static constexpr int kCancelled = -101;
  static constexpr int kPending = -102;
  static constexpr int kIncomplete = -105;
  static constexpr int kSizeMismatch = -106;
  // Tries of a step: sends after a silence, and sends in all after replies
  // that do not confirm.
  static constexpr int kSilentTries = 5;
  static constexpr int kUnconfirmedTries = 6;
  // The transmission file and its remote-name request.
  static constexpr const char* kTransmitFile = "DBTEXT\\ORDERS.DAT";

  // The block size is clamped to 16..16384.
  explicit CFtpSocket(int blockSize, CHostLinkPorts ports = {});
  ~CFtpSocket() override;
  CFtpSocket(const CFtpSocket&) = delete;
  CFtpSocket& operator=(const CFtpSocket&) = delete;

  // Logs in to FTP, shows the status window over `window` and starts the
  // connect to the control port: -102 while it is pending (WaitConnected
  // finishes it), a Sendrix login result, or a connect error.
  int ConnectAndLogin(void* window, const CString& server, int controlPort, int ftpPort, bool activeFtp,
                      const CString& user, const CString& password, int ftpBlockSize);
  // Waits for a pending connect for the connect limit: 0 connected; a failed
  // connect shows its message and answers its Windows Sockets number;
  // -100 or -101.
  int WaitConnected();
  // The end: cancels Sendrix's transfer, ends a running loop, waits for the
  // transfer's end for the shutdown limit, hides the status window and
  // closes the socket.
  void ShutdownLink();
  // The user's cancel: every call answers -101 from here on, and a running
  // wait ends at once.
  void Cancel();
  // Sendrix reported the end of an FTP transfer (WM_TRANSFERDONE).
  void OnTransferDone(int ftpResult);

  // The packets.
  int SendPacket(std::span<const std::uint8_t> payload, std::uint16_t type);
  // Waits for a whole packet of that type: on 0, Payload() holds it.
  int ReadPacket(std::uint16_t type);
  // The same without waiting: 0, -105 (nothing whole yet, call again) or an
  // error; the part read is kept between calls.
  int ReadPacketAsync(std::uint16_t type);
  const hostpacket::Bytes& Payload() const { return m_payload; }

  // The protocol steps.
  int SendVersion();
  int SendLaptopHeader(std::span<const std::uint8_t> header);
  // Sends the request and, when it says so, uploads DBTEXT\ORDERS.DAT, which
  // is removed afterwards whatever the upload's result.
  int SendUpdateRequest(const CHostRequest& request);
  int RequestRemoteFileName(char code, std::uint16_t type);
  int SendFileToHost(const CString& localPath, char code, std::uint16_t type);
  int ReceiveFileFromHost(const CString& localPath, char code, std::uint16_t type);
  // Reads one command and answers it; code '8' gives its text.
  int ReadHostCommand(char& code, CString& text, std::uint16_t type);

  // The status window.
  void ShowCommWindow(void* parent);
  void SetCommInfo(const char* text);
  void HideCommWindow();
  void FocusCommWindow();

  bool Connected() const { return m_connected; }
  bool ConnectFailed() const { return m_connectFailed; }
  bool Cancelled() const { return m_cancelled; }
  int BlockSize() const { return m_blockSize; }
  // Resends and failed sends of the steps since the connection was made.
  int RetryCount() const { return m_retries; }
  const CString& RemoteFileName() const { return m_remoteName; }
  std::int64_t AnnouncedSize() const { return m_announced; }
  const hostpacket::CPacketReader::Counters& ReaderCounters() const { return m_reader.Count(); }
  const CHostLinkLimits& Limits() const { return m_ports.limits; }

 private:
  // The connect's outcome, with the messages of a failure.
  void OnConnect(int winsockError);
  // The user cancelled (here or in the status window), or the link is
  // shutting down.
  bool Halted();
  // 0, or -101 when halted; tells Sendrix's idle text of the activity.
  int CheckCancel();
  // Blocks until the socket, the tick or a message of the program moves;
  // nothing when the deadline (a tick count) has passed.
  void Wait(qclock::Ticks deadline);
  // Takes what the socket has into m_in; false when nothing came.
  bool Drain();
  // 0 while the connection stands, else its error (negated).
  int ConnectionError() const;
  // Feeds m_in to the reader: 0 a packet, -105 more needed.
  int FeedReader();
  int Send(std::span<const std::uint8_t> payload, std::uint16_t type, bool keepForResend);
  void Activity() { m_lastActivity = qclock::TickCount(); }
  void ActivityLine(const char* text);
  struct StepTexts {
    const char* info;
    const char* notConfirmed;
    const char* sendFailed;
  };
  int ConfirmedSend(std::span<const std::uint8_t> payload, std::uint16_t type, const StepTexts& texts,
                    const std::function<bool(const hostpacket::Bytes&)>& confirms);
  int Transfer(bool upload, const CString& localPath, char code, std::uint16_t type);
  int Validate(bool upload, const CString& localPath, std::uint16_t type);
  int SendByte(std::uint8_t b, std::uint16_t type) {
    const std::uint8_t one[1] = {b};
    return SendPacket(one, type);
  }

  CHostLinkPorts m_ports;
  std::unique_ptr<QTcpSocket> m_socket;
  QTimer m_tick;  // runs from the first wait to the shutdown
  qclock::Ticks m_lastEvents = 0;  // the last round of the event loop

  bool m_busy = false;
  bool m_stopRequested = false;
  bool m_cancelled = false;
  bool m_connectFailed = false;
  bool m_connected = false;
  bool m_transferDone = false;
  int m_transferResult = 0;
  qclock::Ticks m_lastActivity = 0;
  std::int64_t m_announced = -1;
  int m_blockSize;

  hostpacket::Bytes m_out;         // the packet being sent
  hostpacket::Bytes m_resend;      // the payload of the last packet sent
  std::uint16_t m_resendType = 0;  // 0: nothing to resend
  hostpacket::CPacketReader m_reader;
  QByteArray m_in;        // bytes read from the socket, not fed yet
  qsizetype m_inUsed = 0;  // of them fed
  hostpacket::Bytes m_payload;

  CString m_server, m_user, m_password;
  int m_ftpPort = 21;
  bool m_activeFtp = false;
  int m_ftpBlockSize = 4096;
  int m_retries = 0;
  CString m_remoteName;
};
