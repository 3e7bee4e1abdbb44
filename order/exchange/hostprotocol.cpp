// The protocol steps of a host session over the link: the opening exchange,
// the upload of the transmission file, the host's commands and the
// transfers they start.
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include "hostlink.h"
#include "msgbox.h"
#include "sendrix.h"
#include "settings.h"
#include "tamsel.h"
#include "valuehelpers.h"

namespace {

using hostpacket::Bytes;

constexpr std::uint8_t kBlank = 0x20;
// A number's meaning depends on its direction: 16 from the host opens a file name reply, from the
// laptop it says ready; 22 from the host opens a command, from the laptop it accepts a transfer.
constexpr std::uint8_t kRemoteNameReply = 16;
constexpr std::uint8_t kCommand = 22;
constexpr std::uint8_t kUploadAccepted = 2;

// The laptop's one-byte answers.
constexpr std::uint8_t kAcknowledged = 6;
constexpr std::uint8_t kMessageReceived = 12;
constexpr std::uint8_t kReady = 16;
constexpr std::uint8_t kAccepts = 22;
constexpr std::uint8_t kKeepAliveAnswer = 23;
constexpr std::uint8_t kTransferred = 26;
constexpr std::uint8_t kSizeDiffers = 27;
constexpr std::uint8_t kDeclines = 33;
constexpr char kKeepAlive = '7';

// Three texts of up to this many bytes fit a payload with their lengths.
constexpr int kMaxHeaderText = static_cast<int>((hostpacket::kMaxPayload - 19) / 3);

// Neither reader checks bounds: the caller must first make sure that the payload reaches past the
// last byte read.
std::uint16_t U16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void PutU16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// The length goes out in 16 bits, so callers cut the text first. With kMaxHeaderText at 5455,
// three texts and the 19 fixed bytes come to exactly 16384, the largest payload.
void PutText(Bytes& b, const CString& text) {
  PutU16(b, static_cast<std::uint16_t>(text.GetLength()));
  b.insert(b.end(), text.str().begin(), text.str().end());
}

// Qt's file classes take '/' as separator on every platform, so DBTEXT\ORDERS.DAT is opened as
// DBTEXT/ORDERS.DAT.
QString LocalName(const CString& path) {
  QString name = path.ToQString();
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return name;
}

}  // namespace

CLaptopHeaderValues CLaptopHeaderValues::FromProfile() {
  const CString section = ProfileLocation() + "Generic";
  const std::vector<CString> v =
      settings::GetProfileStrings(section, {"LaptopId", "LastFilename", "LastConfirm", "MachineID"});
  // The values are taken by position, so the key names above must stay in the order of the
  // struct's fields.
  return {v[0], v[1], v[2], v[3]};
}

Bytes BuildLaptopHeader(const CLaptopHeaderValues& values, int blockSize) {
  CString id = values.laptopId.Left(7);
  while (id.GetLength() < 7) id += " ";
  CString last = values.lastFilename;
  last.TrimRight(' ');
  CString confirm = values.lastConfirm;
  confirm.TrimRight(' ');
  Bytes b(id.str().begin(), id.str().end());
  PutU16(b, static_cast<std::uint16_t>(GetProgramVersion()));
  PutU16(b, static_cast<std::uint16_t>(GetProgramBuild()));
  PutU16(b, static_cast<std::uint16_t>(blockSize));
  PutText(b, last.Left(kMaxHeaderText));
  PutText(b, confirm.Left(kMaxHeaderText));
  PutText(b, values.machineId.Left(kMaxHeaderText));
  return b;
}

// Three flag bytes and five 32-bit numbers make the 23 bytes. The option goes last, after both
// flag words, unlike its place in the struct.
Bytes BuildRequest(const CHostRequest& r) {
  Bytes b;
  b.push_back(r.transmit ? 'Y' : 'N');
  b.push_back(static_cast<std::uint8_t>(r.flag));
  b.push_back(r.request ? 'Y' : 'N');
  PutU32(b, r.mask1);
  PutU32(b, r.mask2);
  PutU32(b, r.flagsLow);
  PutU32(b, r.flagsHigh);
  PutU32(b, r.option);
  return b;
}

// Silences and unconfirmed replies share one counter but have different limits. Silence alone ends
// the step after 5 sends, refusals alone after 6; four refusals followed by one silence make 5
// tries and end it with kTimeout. Any other error, a cancel included, returns at once. On kOk the
// confirming reply is still in m_payload for the caller.
int CFtpSocket::ConfirmedSend(std::span<const std::uint8_t> payload, std::uint16_t type, const StepTexts& texts,
                              const std::function<bool(const Bytes&)>& confirms) {
  if (texts.info) SetCommInfo(texts.info);
  Activity();
  int tries = 0;
  while (true) {
    int r = SendPacket(payload, type);
    if (r == kOk) {
      ActivityLine("Waiting for confirmation");
      r = ReadPacket(type);
    }
    if (r == kOk) {
      if (confirms(m_payload)) {
        ActivityLine(" ");
        return kOk;
      }
      ActivityLine(texts.notConfirmed);
      ++m_retries;
      if (++tries >= kUnconfirmedTries) return kGaveUp;
    } else if (r == kTimeout) {
      ActivityLine(texts.sendFailed);
      ++m_retries;
      if (++tries >= kSilentTries) return kTimeout;
    } else {
      return r;
    }
  }
}

namespace {
bool BlankConfirms(const Bytes& reply) { return !reply.empty() && reply[0] == kBlank; }
}  // namespace

int CFtpSocket::SendVersion() {
  // Version 0x0123 with build 5 is sent as the text 012305.
  const CString version = CString::Formatted("%04X%02d", GetProgramVersion(), GetProgramBuild());
  const Bytes payload(version.str().begin(), version.str().end());
  return ConfirmedSend(payload, 1,
                       {"Sending Version Number", "Buffer Not Confirmed: Resending Version Number",
                        "Send Failed: Resending Version Number"},
                       BlankConfirms);
}

int CFtpSocket::SendLaptopHeader(std::span<const std::uint8_t> header) {
  return ConfirmedSend(
      header, 2,
      {"Sending Laptop ID", "Buffer Not Confirmed: Resending Laptop ID", "Send Failed: Resending Laptop ID"},
      BlankConfirms);
}

int CFtpSocket::SendUpdateRequest(const CHostRequest& request) {
  // ConfirmedSend holds only a view of these bytes. The temporary lives until the call returns, so
  // resends still find it.
  int r = ConfirmedSend(BuildRequest(request), 3,
                        {"Sending Request For Updates", "Buffer Not Confirmed: Resending Request Data",
                         "Send Failed: Resending Request Data"},
                        BlankConfirms);
  if (r != kOk) return r;
  if (!request.transmit) {
    ActivityLine(" ");
    return kOk;
  }
  SetCommInfo("Sending Order File");
  r = SendFileToHost(kTransmitFile, '0', 4);
  // The file goes whatever the upload did: the next session builds it again
  // from the records, which stay untransmitted on a failure.
  const QString name = LocalName(kTransmitFile);
  if (QFile::exists(name) && !QFile::remove(name)) {
    msgbox::Error("Failed to clean up order transmission file. \nPlease exit Quintar and restart.");
    // This result replaces the upload's own, so even a successful upload is reported as not done
    // while the file remains.
    r = 4;
  }
  if (r == kOk) ActivityLine(" ");
  return r;
}

// The reply holds 16, the file size in bytes 1 to 4, the name's length in bytes 5 and 6, then the
// name. Size and name are stored only once the name has passed the check.
int CFtpSocket::RequestRemoteFileName(char code, std::uint16_t type) {
  const std::uint8_t payload[1] = {static_cast<std::uint8_t>(code)};
  const int r = ConfirmedSend(payload, type,
                              {nullptr, "Buffer Not Confirmed: Resending Request Data",
                               "Send Failed: Resending Request Data"},
                              [](const Bytes& reply) {
                                // Seven bytes must be there before the length at 5 can be read. A
                                // name of 5 bytes then needs a reply of at least 12; a shorter one
                                // counts as unconfirmed and the request is sent again.
                                if (reply.size() < 7 || reply[0] != kRemoteNameReply) return false;
                                return reply.size() >= 7u + U16(reply, 5);
                              });
  if (r != kOk) return r;
  const std::uint16_t n = U16(m_payload, 5);
  const CString name(reinterpret_cast<const char*>(m_payload.data()) + 7, n);
  // The name goes into the queue of received files and into paths: a host
  // that sends anything but a plain file name gets nothing moved.
  if (!IsSafeHostFileName(name)) return kGaveUp;
  m_announced = U32(m_payload, 1);
  m_remoteName = name;
  return kOk;
}

bool IsSafeHostFileName(const CString& name) {
  if (name.IsEmpty() || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the blank test below;
    // unsigned lets accented letters through.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c <= 0x20 || c == 0x7f || c == 0xff || c == '/' || c == '\\') return false;
  }
  return true;
}


int CFtpSocket::SendFileToHost(const CString& localPath, char code, std::uint16_t type) {
  return Transfer(true, localPath, code, type);
}

int CFtpSocket::ReceiveFileFromHost(const CString& localPath, char code, std::uint16_t type) {
  return Transfer(false, localPath, code, type);
}

// Control packets and the FTP transfer run side by side: the host names the file, Sendrix moves
// it, and the loop answers keep-alives until OnTransferDone sets m_transferDone. The length check
// then settles the result.
int CFtpSocket::Transfer(bool upload, const CString& localPath, char code, std::uint16_t type) {
  if (upload) {
    ActivityLine(CString::Formatted("Sending file %s", localPath.c_str()));
  } else {
    ActivityLine("Requesting Remote Filename");
  }
  m_remoteName = localPath;
  // Cleared before the transfer starts, so that the end of an earlier one cannot finish this one.
  m_transferDone = false;
  m_transferResult = 0;
  int result = RequestRemoteFileName(code, type);
  auto finish = [&](int r) {
    m_announced = -1;
    m_transferDone = false;
    if (r == kOk) ActivityLine(" ");
    return r;
  };
  if (result != kOk) return finish(result);
  CHostLinkFtp& ftp = m_ports.ftp;
  // The FTP session may have ended since ConnectAndLogin, so it is opened again with the stored
  // login data.
  if (ftp.loggedIn && !ftp.loggedIn()) {
    if (!ftp.login || ftp.login(m_server, m_user, m_password, m_ftpPort, m_activeFtp ? 1 : 0, m_ftpBlockSize) != 0) {
      return finish(2);
    }
  }
  if (!upload) SetCommInfo(CString::Formatted("Receiving file %s", m_remoteName.c_str()));
  const auto& start = upload ? ftp.sendFile : ftp.receiveFile;
  if (!start || start(m_remoteName, localPath) != 0) return finish(kGaveUp);

  Activity();
  while (true) {
    // Validate runs before the body of finish, so it still sees m_announced, which finish then
    // sets back to -1.
    if (m_transferDone) return finish(Validate(upload, localPath, type));
    result = ReadPacketAsync(type);
    if (result == kOk) {
      // During a transfer the '7' is the first payload byte; in ReadHostCommand it is the second,
      // after the 22.
      if (!m_payload.empty() && m_payload[0] == kKeepAlive) {
        result = SendByte(kKeepAliveAnswer, type);
        if (result != kOk) return finish(result);
      }
      continue;
    }
    if (result != kIncomplete) return finish(result);
    if (qclock::TickCount() - m_lastActivity > m_ports.limits.transferMs) return finish(kTimeout);
    if ((result = CheckCancel()) != kOk) return finish(result);
    // Waiting is right only when nothing is left to handle: bytes already here, or an end already
    // reported, go straight to the next round.
    if (m_socket->bytesAvailable() == 0 && !m_transferDone) {
      m_busy = true;
      // The silence test above asks for more than transferMs, so the deadline lies one tick later:
      // with 120000 the wait can last until 120001, when the test holds.
      Wait(m_lastActivity + m_ports.limits.transferMs + 1);
      m_busy = false;
    }
  }
}

int CFtpSocket::Validate(bool upload, const CString& localPath, std::uint16_t type) {
  ActivityLine("Validating File Length");
  // A packet part-read during the transfer is given up here; the search for the next start marker
  // passes over its remaining bytes.
  m_reader.Reset();
  if (upload) {
    // A file that did not arrive is not offered for validation.
    if (m_transferResult != 0) return kGaveUp;
    int r = SendByte(kTransferred, type);
    while (r == kOk) {
      r = ReadPacket(type);
      if (r != kOk) return r;
      // A keep-alive may cross our 26: answer it and read on for the
      // host's verdict.
      if (!m_payload.empty() && m_payload[0] == kKeepAlive) {
        r = SendByte(kKeepAliveAnswer, type);
        continue;
      }
      if (!m_payload.empty() && m_payload[0] == kUploadAccepted) return kOk;
      ActivityLine("Filesize Mismatch: Terminating Comms");
      return kSizeMismatch;
    }
    return r;
  }
  if (m_transferResult != 0) {
    // Sendrix failed the download: whatever lies in the file (also the
    // nothing of an announced empty file) was not received.
    SendByte(kSizeDiffers, type);
    // The user's Cancel in the status window ended it: a cancel, not a failure.
    return m_transferResult == kFtpCanceled ? kCancelled : kGaveUp;
  }
  const QFileInfo info(LocalName(localPath));
  // The host announces the size in 32 bits, so the local size is reduced to its low 32 bits before
  // the two are compared.
  const std::uint32_t length = info.exists() ? static_cast<std::uint32_t>(info.size() & 0xFFFFFFFF) : 0;
  // The existence test matters for an announced size of 0: a missing file also has length 0 here
  // and would otherwise pass as received.
  if (info.exists() && length == static_cast<std::uint32_t>(m_announced)) return SendByte(kTransferred, type);
  ActivityLine("Filesize Mismatch: Terminating Comms");
  SendByte(kSizeDiffers, type);
  return kSizeMismatch;
}

int CFtpSocket::ReadHostCommand(char& code, CString& text, std::uint16_t type) {
  Activity();
  const int r = ReadPacket(type);
  if (r != kOk) return r;
  // A packet that is too short or does not open with 22 is reported as a timeout, gets no answer,
  // and leaves code and text unchanged.
  if (m_payload.size() < 2 || m_payload[0] != kCommand) return kTimeout;
  code = static_cast<char>(m_payload[1]);
  std::uint8_t answer = kAcknowledged;
  switch (code) {
    case '5':
    case '9':
      answer = kReady;
      break;
    case '6':
      // The host waits for its answer while the user decides, as the reply is sent only after this
      // call returns.
      answer = m_ports.confirmFileTransfer && m_ports.confirmFileTransfer() ? kAccepts : kDeclines;
      break;
    case '7':
      answer = kKeepAliveAnswer;
      break;
    case '8': {
      answer = kMessageReceived;
      // A length beyond the packet gives what the packet holds.
      text.Empty();
      if (m_payload.size() >= 4) {
        // An announced length of 10 in a packet of 8 bytes gives the 4 bytes after the header.
        const std::size_t n = std::min<std::size_t>(U16(m_payload, 2), m_payload.size() - 4);
        text = CString(reinterpret_cast<const char*>(m_payload.data()) + 4, static_cast<int>(n));
      }
      break;
    }
    default:
      break;
  }
  // The answer goes out before the caller acts on the command. If sending fails, code is already
  // set, so the caller must look at the result first.
  return SendByte(answer, type);
}
