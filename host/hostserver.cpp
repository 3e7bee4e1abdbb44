/*
 * Serves laptops over a framed control protocol while the files travel by FTP. Host::Start() makes
 * the folders, compresses the update, starts the FTP server and then an acceptor that gives each
 * connection a thread with its own Session. A Session walks its steps in order: version, header,
 * request, an optional upload, then the update, confirmation and message that apply, and done.
 * Replies pass through Reply(), where a scenario can put a fault in their place. Sessions share
 * the Host's config, log, FTP folder and stop flag; Host::Stop() joins the acceptor before the
 * sessions and drops the FTP server last.
 */
#include "hostserver.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <future>

#include "demodata.h"
#include "ftpserver.h"
#include "hostpacket.h"
#include "lzw.h"

namespace host {

using hostpacket::Bytes;

// ---------------------------------------------------------------- scenario

bool HostScenario::Parse(const QByteArray& json, HostScenario& out, QString& problem) {
  // These are the step names that Session passes to Reply(), with "-name" added by SendFile() for
  // the name replies. A misspelt step would match nothing and its fault would silently not play,
  // so Parse() refuses it.
  static const std::vector<std::string> kSteps = {"version",        "header",  "request",     "upload-name",
                                                  "upload-verdict", "update",  "update-name", "confirm",
                                                  "confirm-name",   "message", "done"};
  // Each action has its branch in Session::Reply(); a new one has to be added in both places.
  static const std::vector<std::string> kActions = {
      "reply", "silence", "garbage", "bad-sum", "stale-type", "wrong-size", "late-keepalive", "close", "missing-file"};
  QJsonParseError e;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
  if (e.error != QJsonParseError::NoError || !doc.isObject()) {
    problem = QStringLiteral("not a JSON object: %1").arg(e.errorString());
    return false;
  }
  HostScenario s;
  // A missing or mistyped "steps" reads as an empty array, which gives a scenario without faults
  // rather than an error.
  for (const QJsonValue& v : doc.object().value(QStringLiteral("steps")).toArray()) {
    const QJsonObject o = v.toObject();
    ScenarioStep step;
    step.step = o.value(QStringLiteral("step")).toString().toStdString();
    step.action = o.value(QStringLiteral("action")).toString().toStdString();
    step.payload = o.value(QStringLiteral("payload")).toString().toStdString();
    // A step plays once per session unless "times" says otherwise.
    step.times = o.value(QStringLiteral("times")).toInt(1);
    if (std::find(kSteps.begin(), kSteps.end(), step.step) == kSteps.end()) {
      problem = QStringLiteral("unknown step \"%1\"").arg(QString::fromStdString(step.step));
      return false;
    }
    if (std::find(kActions.begin(), kActions.end(), step.action) == kActions.end()) {
      problem = QStringLiteral("unknown action \"%1\"").arg(QString::fromStdString(step.action));
      return false;
    }
    s.Add(std::move(step));
  }
  // The result is handed over only after each step has passed, so a refused scenario leaves the
  // caller's one as it was.
  out = std::move(s);
  return true;
}

bool HostScenario::Load(const QString& path, HostScenario& out, QString& problem) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    problem = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  return Parse(f.readAll(), out, problem);
}

// ---------------------------------------------------------- transmit files

namespace {

// Splits at LF, drops one CR from each line and then the blank lines at the end, so "A\r\nB\r\n"
// gives "A" and "B". Blank lines in the middle stay.
QList<QByteArray> Lines(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  for (QByteArray& l : lines) {
    if (l.endsWith('\r')) l.chop(1);
  }
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

}  // namespace

// Returns an empty string for a good file, otherwise the reason for refusing it. The first line
// has five tab-separated fields: a laptop field that must not be blank, the order count, the
// version, the pickup count and the build. With an order count of 2 and a pickup count of 0, the
// rest must hold exactly two ORDER lines and no PCKUPHDR line.
std::string CheckTransmitFile(const QByteArray& bytes, int* orders) {
  const QList<QByteArray> lines = Lines(bytes);
  if (lines.isEmpty()) return "the file is empty";
  const QList<QByteArray> head = lines.front().split('\t');
  bool ok[4] = {false, false, false, false};
  if (head.size() != 5 || head[0].trimmed().isEmpty()) return "its first line is not a laptop's";
  const int orderCount = head[1].toInt(&ok[0]);
  const int version = head[2].toInt(&ok[1]);
  const int pickupCount = head[3].toInt(&ok[2]);
  const int build = head[4].toInt(&ok[3]);
  // The ok flags tell a real 0 from a field that is no number, since toInt() gives 0 for both.
  if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || version != 1028 || build != 4) return "its first line is not a laptop's";
  int o = 0, p = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    // The tab belongs to the prefix: it keeps longer record names that begin with ORDER out of the
    // count.
    if (lines[i].startsWith("ORDER\t")) ++o;
    if (lines[i].startsWith("PCKUPHDR\t")) ++p;
  }
  if (o != orderCount)
    return "it holds " + std::to_string(o) + " orders, its first line says " + std::to_string(orderCount);
  if (p != pickupCount) {
    return "it holds " + std::to_string(p) + " pickups, its first line says " + std::to_string(pickupCount);
  }
  // Written only once both counts agree, so a refused file does not change the caller's count.
  if (orders) *orders = o;
  return {};
}

// Works in two passes: it first gathers the orders with their items from the transmit file, then
// writes them as XML or as a text report. Order numbers count up from firstNumber in file order,
// so the same file and number give the same numbering in both forms.
QByteArray BuildConfirmation(const QByteArray& transmitFile, const std::string& laptopId, bool xml, int firstNumber) {
  struct Line {
    QByteArray item, unit, qty, price, code;
  };
  struct Order {
    // The key is kept untrimmed because item lines are matched to it byte for byte.
    QByteArray key, customer, name, shipDate;
    std::vector<Line> lines;
  };
  std::vector<Order> orders;
  for (const QByteArray& l : Lines(transmitFile)) {
    const QList<QByteArray> f = l.split('\t');
    if (f.size() > 5 && f[0] == "ORDER") {
      orders.push_back({f[1], f[2].trimmed(), f[3].trimmed(), f[5].trimmed(), {}});
    } else if (f.size() > 6 && f[0] == "ORDITEM" && !orders.empty() && f[1] == orders.back().key) {
      // An item joins the order read last, and only if it carries that order's key; other items
      // are passed over. The file has quantity before unit, while Line has unit first, hence index
      // 4 before 3.
      orders.back().lines.push_back({f[2].trimmed(), f[4].trimmed(), f[3].trimmed(), f[5].trimmed(), f[6].trimmed()});
    }
  }
  const QByteArray id = QByteArray::fromStdString(laptopId);
  const QDateTime now = QDateTime::currentDateTime();
  QByteArray out;
  if (xml) {
    // The file's bytes are taken as Latin-1 and written as UTF-8, to agree with the encoding the
    // XML header declares. Escaping keeps quotes, ampersands and angle brackets in names from
    // breaking the attributes.
    auto esc = [](const QByteArray& v) { return QString::fromLatin1(v).toHtmlEscaped().toUtf8(); };
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    out += "<Confirmation numOrders=\"" + QByteArray::number(orders.size()) + "\" numPickups=\"0\" date=\"" +
           now.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\" softwareVersion=\"1028\">\r\n";
    int n = firstNumber;
    for (const Order& o : orders) {
      // Numbers are padded to six digits, so 7000 becomes 007000; a longer one is not cut.
      out += "  <Order seed=\"" + esc(id + ' ' + o.key) + "\" orderNumber=\"" +
             QByteArray::number(n++).rightJustified(6, '0') + "\" customer=\"" + esc(o.customer) + "\" name=\"" +
             esc(o.name) + "\">\r\n";
      for (const Line& l : o.lines) {
        // An empty price is sent as 0, so the attribute holds a number even when the laptop gave
        // none.
        out += "    <Item itemNum=\"" + esc(l.item) + "\" unit=\"" + esc(l.unit) + "\" qtyShip=\"" + esc(l.qty) +
               "\" price=\"" + esc(l.price.isEmpty() ? QByteArray("0") : l.price) + "\" priceCode=\"" + esc(l.code) +
               "\"/>\r\n";
      }
      out += "  </Order>\r\n";
    }
    out += "</Confirmation>\r\n";
    return out;
  }
  out += "QUINTAR HOST ORDER LOAD\r\n";
  out += "Started at: " + now.toString(QStringLiteral("MM/dd/yy hh:mm:ss")).toLatin1() + "\r\n\r\n";
  for (const Order& o : orders) out += "Loading: " + id + ' ' + o.key + "\r\n";
  int n = firstNumber;
  for (const Order& o : orders) {
    out += "**********\r\n";
    out += "Remote Order ID: " + id + ' ' + o.key + "\r\n";
    out += "Customer: " + o.customer + "\r\n";
    out += "Name: " + o.name + "\r\n";
    out += "Ship Date: " + o.shipDate + "\r\n";
    out += "Order Number: " + QByteArray::number(n++).rightJustified(6, '0') + "\r\n";
    out += "**--**--**\r\n*-*-*-*-*-\r\n";
    out +=
        "LINE ITEM          UNIT    QUANTITY    PRICE  CODE\r\n---- ----         ----    --------    -----  ----\r\n";
    int line = 1;
    for (const Line& l : o.lines) {
      const double qty = l.qty.toDouble();
      const double price = l.price.trimmed().toDouble();
      char buf[128];
      // The columns the laptop reads: item at 5, unit at 18, quantity to 33,
      // price to 43, code from 45.
      std::snprintf(buf, sizeof buf, "%3d  %-12.12s %-3.3s %12.2f%c%9.2f  %s", line++, l.item.constData(),
                    l.unit.constData(), qty < 0 ? -qty : qty, qty < 0 ? '-' : ' ', price, l.code.constData());
      out += QByteArray(buf) + "\r\n";
    }
  }
  out += "Processing Complete\r\n";
  return out;
}

// ------------------------------------------------------------------ session

namespace {

constexpr std::uint8_t kBlank = 0x20;
// The values from here on are the first byte of a payload and tell its kind. The host sends name
// replies, commands and upload verdicts; the laptop sends the keep-alive answer and the notice
// that a file has been transferred.
constexpr std::uint8_t kNameReply = 16;
constexpr std::uint8_t kCommand = 22;
constexpr std::uint8_t kKeepAliveAnswer = 23;
constexpr std::uint8_t kTransferred = 26;
constexpr std::uint8_t kAcceptUpload = 2;
constexpr std::uint8_t kRejectUpload = 3;
// Bytes read without a packet before a session counts the stream as noise.
constexpr std::size_t kMaxNoise = 65536;

// Low byte first: 1000 goes out as E8 03.
void PutU16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Layout: the kind byte, the file size in four bytes and the name's length in two, both low byte
// first, then the name without a terminator. Size 258 and name "A" give 16, 2, 1, 0, 0, 1, 0, 'A'.
// Reply() relies on these offsets when it alters the size.
Bytes NameReply(std::uint32_t size, const QByteArray& name) {
  Bytes b{kNameReply};
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((size >> (8 * i)) & 0xFF));
  PutU16(b, static_cast<std::uint16_t>(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  return b;
}

// A laptop id as it may stand in a file name.
QString SafeId(const std::string& id) {
  // Characters outside the set are dropped, not replaced, so no slash or dot sent by a laptop
  // reaches the path of a kept file.
  QString s;
  for (char c : id) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      s += QChar(c);
  }
  return s.isEmpty() ? QStringLiteral("UNKNOWN") : s;
}

// One laptop's connection, from accept to close. It is built, run and destroyed on a single thread
// and uses Qt's blocking waits, as that thread has no event loop. Steps are matched by packet
// type: both sides use the same number for a step and move on together.
class Session {
 public:
  // Anything but kPacket ends the session; ReadText() turns it into the reason that is logged.
  enum class Read { kPacket, kClosed, kTimeout, kBadFrame, kStopped };

  Session(Host& host, qintptr descriptor) : m_host(host), m_cfg(host.Config()) {
    m_socket.setSocketDescriptor(descriptor);
    // Small packets go at once, not after the laptop's delayed ACK.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The number goes into this session's file names and order numbers, which keeps sessions
    // running side by side apart. It also labels the log lines until the header brings the
    // laptop's id.
    m_number = host.NextNumber();
    m_laptop = "#" + std::to_string(m_number);
    // The counts are copied per session, so each connection plays the scenario from its start.
    // Entries with the same step and action share one counter.
    for (const ScenarioStep& s : m_cfg.scenario.Steps()) m_left[s.step + "/" + s.action] = s.times;
  }

  void Run() {
    const std::string end = Serve();
    Log("end", end);
    // What the laptop left on the FTP server under the session's names goes
    // with the session; only a checked file is kept, under its own name.
    for (const QString& f : m_remove) QFile::remove(f);
    // Closes after pending bytes have been sent, so a last reply still has a chance to arrive; the
    // wait is limited to a second.
    m_socket.disconnectFromHost();
    if (m_socket.state() != QAbstractSocket::UnconnectedState) m_socket.waitForDisconnected(1000);
  }

 private:
  void Log(const std::string& step, const std::string& outcome) { m_host.Log(m_laptop, step, outcome); }

  // The fault the scenario plays at this step now, if any.
  const ScenarioStep* Fault(const std::string& step) {
    // The first entry for the step that has plays left wins, so the order of entries counts. With
    // "silence" twice and then "garbage" once, the first two replies are withheld, the third is
    // garbage and the fourth is normal.
    for (const ScenarioStep& s : m_cfg.scenario.Steps()) {
      if (s.step != step) continue;
      int& left = m_left[s.step + "/" + s.action];
      if (left <= 0) continue;
      --left;
      return &s;
    }
    return nullptr;
  }

  // Without an event loop nothing sends the socket's buffer in the background, so the bytes are
  // pushed out here before the thread goes on.
  void Write(const Bytes& bytes) {
    m_socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    m_socket.flush();
    m_socket.waitForBytesWritten(1000);
  }
  void Send(std::uint16_t type, const Bytes& payload) { Write(hostpacket::Build(payload, type)); }

  // kDelivered lets the step go on, kFaulted means the laptop has not had a usable reply and the
  // caller must repeat the step, and kClosed ends the session.
  enum class Sent { kDelivered, kFaulted, kClosed };
  // The reply of a step, or the scenario's fault in its place.
  Sent Reply(const std::string& step, std::uint16_t type, Bytes payload) {
    const ScenarioStep* f = Fault(step);
    if (!f) {
      Send(type, payload);
      return Sent::kDelivered;
    }
    Log(step, "scenario: " + f->action);
    const std::string& a = f->action;
    if (a == "reply") {
      // The scripted payload travels in a valid frame but still counts as a fault, so the caller
      // waits for the laptop to ask again.
      Send(type, Bytes(f->payload.begin(), f->payload.end()));
      return Sent::kFaulted;
    }
    if (a == "silence") return Sent::kFaulted;
    if (a == "garbage") {
      // Raw bytes without a frame around them.
      Write(Bytes(f->payload.begin(), f->payload.end()));
      return Sent::kFaulted;
    }
    if (a == "bad-sum") {
      Bytes b = hostpacket::Build(payload, type);
      // One flipped bit in the finished frame, four bytes from its end; everything else stays as
      // built.
      b[b.size() - 4] ^= 0x01;
      Write(b);
      return Sent::kFaulted;
    }
    if (a == "stale-type") {
      // A well-formed frame that carries the number of the step before, as a late packet would.
      Send(static_cast<std::uint16_t>(type - 1), payload);
      return Sent::kFaulted;
    }
    if (a == "close") {
      m_socket.disconnectFromHost();
      return Sent::kClosed;
    }
    // Announces a size that differs from the file's: 258 becomes 259. The low byte alone changes,
    // so 255 wraps to 0 without a carry, which is still a different size. On payloads that are no
    // name reply, this action and missing-file change nothing.
    if (a == "wrong-size" && payload.size() >= 5 && payload[0] == kNameReply) {
      payload[1] = static_cast<std::uint8_t>(payload[1] + 1);
    } else if (a == "missing-file" && payload.size() >= 7 && payload[0] == kNameReply) {
      payload = NameReply(0, "MISSING.Z");
    } else if (a == "late-keepalive") {
      // The keep-alive goes out just ahead of the real reply, so the laptop has to pass over it.
      Send(type, Bytes{'7'});
    }
    // These faults count as delivered because the laptop gets a reply it can read; how it copes
    // shows in its next packet.
    Send(type, payload);
    return Sent::kDelivered;
  }

  // Reads the next packet of `type`; while `keepAlive`, a keep-alive goes
  // to the laptop after each stretch of silence, and its answers are passed
  // over.
  Read ReadPacket(std::uint16_t type, Bytes& out, bool keepAlive = false) {
    // The reader starts afresh for the awaited type, but m_in and m_used live on between calls:
    // bytes that arrived behind the last packet are read first.
    m_reader.Reset();
    m_reader.Await(type, 0);
    QElapsedTimer silence, sinceKeepAlive;
    silence.start();
    sinceKeepAlive.start();
    std::size_t noise = 0;
    while (true) {
      while (m_used < m_in.size()) {
        std::size_t used = 0;
        // A copy, because Feed() moves the counters and the check below needs the values from
        // before it.
        const auto before = m_reader.Count();
        const auto ev = m_reader.Feed(reinterpret_cast<const std::uint8_t*>(m_in.constData()) + m_used,
                                      static_cast<std::size_t>(m_in.size() - m_used), used);
        m_used += static_cast<qsizetype>(used);
        // Counts every byte fed, whether or not it belongs to a frame, so an endless stream
        // without the awaited packet comes to an end.
        noise += used;
        const auto& after = m_reader.Count();
        // One bad checksum or oversized frame is enough to give up; the host does not search the
        // stream for the next good frame.
        if (after.badSums != before.badSums || after.oversized != before.oversized || noise > kMaxNoise) {
          return Read::kBadFrame;
        }
        if (ev == hostpacket::CPacketReader::Event::kPacket) {
          const auto p = m_reader.Payload();
          // The answer is swallowed only while keep-alives are being sent. The reader is set up
          // again for the same type and goes on with the bytes already at hand.
          if (keepAlive && p.size() == 1 && p[0] == kKeepAliveAnswer) {
            m_reader.Reset();
            m_reader.Await(type, 0);
            noise = 0;
            continue;
          }
          out.assign(p.begin(), p.end());
          // Cutting the front of the buffer moves all that follows, so it waits until more than 64
          // KB are used up; until then only the offset advances.
          if (m_used > 65536) {
            m_in.remove(0, m_used);
            m_used = 0;
          }
          return Read::kPacket;
        }
      }
      m_in.clear();
      m_used = 0;
      // Checked on each pass. As the wait below lasts at most 50 ms, a stopping host is noticed
      // soon even if the laptop is silent.
      if (m_host.Stopping()) return Read::kStopped;
      // A closed socket may still hold received bytes; these are read before the session is given
      // up.
      if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0) return Read::kClosed;
      if (silence.elapsed() > m_cfg.laptopTimeoutMs) return Read::kTimeout;
      // The interval runs from the last keep-alive, or from the start of the call, and incoming
      // bytes do not restart it. The laptop's silence is timed separately.
      if (keepAlive && sinceKeepAlive.elapsed() >= m_cfg.keepAliveMs) {
        Send(type, Bytes{'7'});
        sinceKeepAlive.restart();
      }
      // waitForReadyRead() can return false although bytes are already buffered, hence the second
      // test. Any bytes restart the silence timer, not just a whole packet.
      if (m_socket.waitForReadyRead(50) || m_socket.bytesAvailable() > 0) {
        m_in += m_socket.readAll();
        silence.restart();
      }
    }
  }

  static std::string ReadText(Read r) {
    switch (r) {
      case Read::kPacket: return "ok";
      case Read::kClosed: return "the laptop closed the connection";
      case Read::kTimeout: return "the laptop fell silent";
      case Read::kBadFrame: return "a frame that cannot be read";
      case Read::kStopped: return "the host is stopping";
    }
    return {};
  }

  // A step the laptop sends and the host confirms: read, reply, and read
  // again after a fault (the laptop sends again).
  bool Confirm(const std::string& step, std::uint16_t type, const std::function<void(const Bytes&)>& take, Bytes reply,
               std::string& why) {
    while (true) {
      Bytes got;
      const Read r = ReadPacket(type, got);
      if (r != Read::kPacket) {
        why = step + ": " + ReadText(r);
        return false;
      }
      // Runs again for each repeat after a fault, so a handler passed here must bear being called
      // twice; the two in use simply overwrite their fields.
      if (take) take(got);
      const Sent s = Reply(step, type, reply);
      if (s == Sent::kClosed) {
        why = step + ": the scenario closed the connection";
        return false;
      }
      if (s == Sent::kDelivered) {
        Log(step, "confirmed");
        return true;
      }
    }
  }

  // Layout: a 7-byte id padded with blanks, six bytes that are not read, then from offset 13 two
  // texts, each behind a two-byte length. With 5 and 0 at offset 13, the first text fills 15 to 19
  // and the next length stands at 20. A packet under 19 bytes is ignored.
  void TakeHeader(const Bytes& b) {
    if (b.size() < 19) return;
    std::string id(b.begin(), b.begin() + 7);
    while (!id.empty() && id.back() == ' ') id.pop_back();
    // A blank id leaves the session's number as its label.
    m_laptop = id.empty() ? m_laptop : id;
    std::size_t at = 13;
    // A length that runs past the end moves the position to the end, so the text after it is not
    // read from a wrong place. Both outputs then keep their old value.
    auto text = [&](std::string& out) {
      if (at + 2 > b.size()) return;
      const std::size_t n = static_cast<std::size_t>(b[at] | (b[at + 1] << 8));
      at += 2;
      if (at + n > b.size()) {
        at = b.size();
        return;
      }
      out.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    };
    text(m_lastUpdate);
    text(m_lastConfirm);
  }

  // Two 'Y' flags, at 0 and 2, say whether the laptop uploads and whether it wants the update.
  // Four 32-bit words follow at 3, 7, 11 and 15, low byte first. A short packet is ignored, so
  // with neither flag set the session goes straight to the message and the end.
  void TakeRequest(const Bytes& b) {
    if (b.size() < 23) return;
    m_transmit = b[0] == 'Y';
    m_request = b[2] == 'Y';
    auto u32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
             (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    // The first two words are the tables asked for, the last two the tables asked for again;
    // Serve() weighs them against the update's name.
    m_masksEmpty = u32(3) == 0 && u32(7) == 0;
    m_flagsSet = u32(11) != 0 || u32(15) != 0;
  }

  // A file the laptop fetches by FTP after command `code` on `type`.
  bool SendFile(char code, const std::string& step, std::uint16_t type, const QByteArray& name, std::uint32_t size,
                std::string& why) {
    // The command runs on `type`, while the name exchange and the laptop's report both run on
    // `type` + 1. That is why callers move on by 2 after each file.
    const Bytes command{kCommand, static_cast<std::uint8_t>(code)};
    if (!Command(step, type, command, why)) return false;
    const std::uint16_t next = static_cast<std::uint16_t>(type + 1);
    Bytes got;
    while (true) {
      const Read r = ReadPacket(next, got);
      if (r != Read::kPacket) {
        why = step + "-name: " + ReadText(r);
        return false;
      }
      // The laptop asks for the name by sending the command's code back. Other packets are passed
      // over, and after a fault the loop waits for the question to come again.
      if (got.size() == 1 && got[0] == static_cast<std::uint8_t>(code)) {
        const Sent s = Reply(step + "-name", next, NameReply(size, name));
        if (s == Sent::kClosed) {
          why = step + "-name: the scenario closed the connection";
          return false;
        }
        if (s == Sent::kDelivered) break;
      }
    }
    Log(step + "-name", name.toStdString());
    // The file now travels over FTP and this connection is quiet, so keep-alives hold it open
    // until the laptop reports.
    const Read r = ReadPacket(next, got, true);
    if (r != Read::kPacket) {
      why = step + ": " + ReadText(r);
      return false;
    }
    if (got.size() != 1 || got[0] != kTransferred) {
      Log(step, "the laptop reports a size that differs");
      why = step + ": not received";
      return false;
    }
    Log(step, "received by the laptop");
    return true;
  }

  // A command of the host and the laptop's answer on the same type.
  bool Command(const std::string& step, std::uint16_t type, const Bytes& command, std::string& why) {
    const Sent s = Reply(step, type, command);
    if (s == Sent::kClosed) {
      why = step + ": the scenario closed the connection";
      return false;
    }
    // After a fault the laptop is still waiting for a command it can read.
    if (s == Sent::kFaulted) Send(type, command);
    Bytes answer;
    const Read r = ReadPacket(type, answer);
    if (r != Read::kPacket) {
      why = step + ": " + ReadText(r);
      return false;
    }
    // Any answer moves the session on; its first byte is merely logged, with -1 for an empty
    // payload.
    Log(step, "answered " + std::to_string(answer.empty() ? -1 : answer[0]));
    return true;
  }

  // Names the file, waits while the laptop puts it on the FTP server, checks it, moves it to the
  // received folder and only then accepts it. m_orders and m_transmitFile are what the
  // confirmation is later built from.
  bool Upload(std::string& why) {
    const QString ftp = m_host.FtpRoot();
    // Session 7 gets ORD00007.DAT.
    const QByteArray name = QStringLiteral("ORD%1.DAT").arg(m_number, 5, 10, QLatin1Char('0')).toLatin1();
    const QString uploaded = ftp + "/" + QString::fromLatin1(name);
    // Noted before anything arrives, so a partial or refused file goes when the session ends.
    // After a successful move the name no longer exists and the removal does nothing.
    m_remove.push_back(uploaded);
    Bytes got;
    while (true) {
      const Read r = ReadPacket(4, got);
      if (r != Read::kPacket) {
        why = "upload-name: " + ReadText(r);
        return false;
      }
      if (got.size() != 1 || got[0] != '0') continue;
      // The size is 0 because the host cannot know it before the laptop has sent the file.
      const Sent s = Reply("upload-name", 4, NameReply(0, name));
      if (s == Sent::kClosed) {
        why = "upload-name: the scenario closed the connection";
        return false;
      }
      if (s == Sent::kDelivered) break;
    }
    Log("upload-name", name.toStdString());
    while (true) {
      const Read r = ReadPacket(4, got, true);
      if (r != Read::kPacket) {
        why = "upload: " + ReadText(r);
        return false;
      }
      if (got.size() == 1 && got[0] == kTransferred) break;
    }
    QFile f(uploaded);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    f.close();
    // Tells a file that is not there from one that is empty, which CheckTransmitFile() reports
    // itself.
    const std::string problem = f.exists() ? CheckTransmitFile(bytes, &m_orders) : "no file arrived";
    if (!problem.empty()) {
      Log("upload", "refused: " + problem);
      // The result is not needed, as the session ends after a refusal whatever the laptop
      // receives.
      Reply("upload-verdict", 4, Bytes{kRejectUpload});
      why = "upload: refused";
      return false;
    }
    // A kept file is never replaced: a name already taken (a host started
    // again within the second) gets a further number.
    const QString stem = QStringLiteral("%1/%2-%3-%4")
                             .arg(m_host.ReceivedDir(), SafeId(m_laptop),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")))
                             .arg(m_number, 5, 10, QLatin1Char('0'));
    QString kept = stem + QStringLiteral(".DAT");
    // QFile::rename() fails if the target exists, which is what protects earlier files. The loop
    // then tries "-2" up to "-99" before the extension, and stops early if the uploaded file
    // itself is gone.
    bool moved = QFile::rename(uploaded, kept);
    for (int n = 2; !moved && n < 100 && QFile::exists(uploaded); ++n) {
      kept = QStringLiteral("%1-%2.DAT").arg(stem).arg(n);
      moved = QFile::rename(uploaded, kept);
    }
    // The laptop must not hear that its orders were accepted unless the file is in the received
    // folder, so a failed move is a refusal too.
    if (!moved) {
      Log("upload", "cannot keep the file");
      Reply("upload-verdict", 4, Bytes{kRejectUpload});
      why = "upload: not kept";
      return false;
    }
    m_transmitFile = bytes;
    Log("upload", "kept as " + QFileInfo(kept).fileName().toStdString() + ", " + std::to_string(m_orders) + " orders");
    if (Reply("upload-verdict", 4, Bytes{kAcceptUpload}) == Sent::kClosed) {
      why = "upload-verdict: the scenario closed the connection";
      return false;
    }
    return true;
  }

  // Returns the text for the closing log line, "done" or the reason for stopping. Types 1 to 4 are
  // fixed, 4 being the upload's even if there is none. From 5 on they depend on what is sent: with
  // an update and a confirmation these take 5-6 and 7-8 and the end runs on 9; with neither it
  // runs on 5.
  std::string Serve() {
    if (m_socket.state() != QAbstractSocket::ConnectedState) return "no connection";
    Log("connect", "from " + m_socket.peerAddress().toString().toStdString());
    std::string why;
    const Bytes confirmed{kBlank, 'O', 'K'};
    if (!Confirm("version", 1, {}, confirmed, why)) return why;
    if (!Confirm(
            "header", 2, [this](const Bytes& b) { TakeHeader(b); }, confirmed, why))
      return why;
    if (!Confirm(
            "request", 3, [this](const Bytes& b) { TakeRequest(b); }, confirmed, why))
      return why;
    if (m_transmit && !Upload(why)) return why;

    std::uint16_t type = 5;
    const QByteArray update = m_cfg.updateName.toLatin1();
    // A laptop that holds the current update and asks for nothing again
    // has nothing to fetch; new databases (no table asked for) and tables
    // asked for again get the whole file.
    const bool current = QString::fromStdString(m_lastUpdate).compare(m_cfg.updateName, Qt::CaseInsensitive) == 0;
    // So a laptop that names some tables, asks for none again and reports this update's name gets
    // no file.
    if (m_request && (m_masksEmpty || m_flagsSet || !current)) {
      if (!SendFile('5', "update", type, update, m_host.UpdateSize(), why)) return why;
      type = static_cast<std::uint16_t>(type + 2);
    }
    // Orders are above 0 only after an accepted upload, since a refused one has already ended the
    // session.
    if (m_orders > 0) {
      // Session 7 numbers its orders from 007000 and session 8 from 008000.
      const QByteArray conf = BuildConfirmation(m_transmitFile, m_laptop, m_cfg.xmlConfirmations, m_number * 1000);
      const QByteArray name = QStringLiteral("CNF%1.%2")
                                  .arg(m_number, 5, 10, QLatin1Char('0'))
                                  .arg(m_cfg.xmlConfirmations ? QStringLiteral("XML") : QStringLiteral("TXT"))
                                  .toLatin1();
      const QString path = m_host.FtpRoot() + "/" + QString::fromLatin1(name);
      m_remove.push_back(path);
      QFile f(path);
      // The file must be complete before its name is announced, as the laptop may fetch it at
      // once; the close that follows writes out what is still buffered.
      if (!f.open(QIODevice::WriteOnly) || f.write(conf) != conf.size()) return "confirm: cannot write the file";
      f.close();
      if (!SendFile('9', "confirm", type, name, static_cast<std::uint32_t>(conf.size()), why)) return why;
      type = static_cast<std::uint16_t>(type + 2);
    }
    if (!m_cfg.message.isEmpty()) {
      // At most 4000 bytes of text, well within the two-byte length put in front of it.
      const QByteArray text = m_cfg.message.toLatin1().left(4000);
      Bytes b{kCommand, '8'};
      PutU16(b, static_cast<std::uint16_t>(text.size()));
      b.insert(b.end(), text.begin(), text.end());
      if (!Command("message", type, b, why)) return why;
    }
    // The message does not advance the type, so this command goes out on the same number, after
    // the message has been answered.
    if (!Command("done", type, Bytes{kCommand, '4'}, why)) return why;
    return "done";
  }

  Host& m_host;
  const HostConfig& m_cfg;
  QTcpSocket m_socket;
  hostpacket::CPacketReader m_reader;
  // Bytes received from the socket; those before m_used have already been fed to the reader.
  QByteArray m_in;
  qsizetype m_used = 0;
  int m_number = 0;
  std::string m_laptop;
  std::string m_lastUpdate, m_lastConfirm;
  bool m_transmit = false, m_request = false, m_masksEmpty = false, m_flagsSet = false;
  int m_orders = 0;
  QByteArray m_transmitFile;
  std::map<std::string, int> m_left;
  // Paths under the FTP root that Run() deletes, however the session ended.
  std::vector<QString> m_remove;
};

}  // namespace

// ------------------------------------------------------------------- host

class Host::Listener : public QTcpServer {
 public:
  explicit Listener(Host& host) : m_host(host) {}

 protected:
  // Passes on the bare descriptor instead of making a socket here, because a Qt socket belongs to
  // the thread that creates it and the session runs on another.
  void incomingConnection(qintptr descriptor) override { m_host.Serve(descriptor); }

 private:
  Host& m_host;
};

Host::Host(HostConfig config, LogSink log) : m_config(std::move(config)), m_log(std::move(log)) {}

// Stop() can be called more than once: a joined acceptor and an emptied thread list leave it
// nothing to do.
Host::~Host() { Stop(); }

QString Host::FtpRoot() const { return m_config.dataDir + QStringLiteral("/ftp"); }
QString Host::ReceivedDir() const { return m_config.dataDir + QStringLiteral("/received"); }
int Host::ControlPort() const { return m_port; }
int Host::FtpPort() const { return m_ftp ? m_ftp->Port() : 0; }

// Called from the session threads as well as the owner's. The line is put together first and the
// sink runs under the mutex, so a sink must not call Log() itself: the mutex is not recursive.
void Host::Log(const std::string& laptop, const std::string& step, const std::string& outcome) {
  const std::string line =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString() + " " + laptop +
      " " + step + ": " + outcome;
  std::lock_guard<std::mutex> lock(m_logMutex);
  if (m_log) {
    m_log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// Puts a plain copy of the update in the FTP root, compresses it there under the name laptops ask
// for, and deletes the plain one.
bool Host::PrepareUpdate() {
  const QString plain = FtpRoot() + QStringLiteral("/.update.txt");
  if (m_config.updateSource.isEmpty()) {
    QFile f(plain);
    const std::string bytes = m_config.priceChange ? demodata::PriceChangeFile() : demodata::UpdateFile();
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
      m_error = QStringLiteral("cannot write the demo update file");
      return false;
    }
  } else {
    // QFile::copy() does not overwrite, so a leftover from an earlier run would make it fail.
    QFile::remove(plain);
    if (!QFile::copy(m_config.updateSource, plain)) {
      m_error = QStringLiteral("cannot read the update file %1").arg(m_config.updateSource);
      return false;
    }
  }
  const QString target = FtpRoot() + "/" + m_config.updateName;
  std::FILE* in = std::fopen(QFile::encodeName(plain).constData(), "rb");
  BitFilePtr out = OpenBitFileForWrite(QFile::encodeName(target).toStdString());
  // Starts out as a failure, so a file that did not open ends in the same error branch as a failed
  // compression.
  LzwStatus status = LzwStatus::kReadInput;
  if (in && out) status = LzwCompress(in, *out);
  if (in) std::fclose(in);
  // Closing can fail while the last bits are written, so its result counts as much as the
  // compression's; a null `out` gives false.
  const bool closed = out && out->Close();
  QFile::remove(plain);
  if (status != LzwStatus::kOk || !closed) {
    m_error = QStringLiteral("cannot compress the update file");
    return false;
  }
  // The compressed size, as this is the file the laptop fetches and compares with the announced
  // size.
  m_updateSize = static_cast<std::uint32_t>(QFileInfo(target).size());
  return true;
}

// The listener comes last, so no laptop can connect before the update and the FTP server are
// ready. On failure the reason is in m_error.
bool Host::Start() {
  // The name is appended to the FTP root, so a slash would put the file in another folder.
  if (m_config.dataDir.isEmpty() || m_config.updateName.isEmpty() || m_config.updateName.contains('/')) {
    m_error = QStringLiteral("no data folder or no plain update name");
    return false;
  }
  if (!QDir().mkpath(FtpRoot()) || !QDir().mkpath(ReceivedDir())) {
    m_error = QStringLiteral("cannot make the folders under %1").arg(m_config.dataDir);
    return false;
  }
  if (!PrepareUpdate()) return false;
  m_ftp = std::make_unique<testsupport::FtpServer>(FtpRoot(), m_config.ftpUser, m_config.ftpPassword);
  if (!m_ftp->Running()) {
    m_error = QStringLiteral("the FTP server did not start: ") + m_ftp->ErrorText();
    return false;
  }
  // The listener lives on a thread of its own that only accepts, so the
  // caller's thread may block (a test's laptop) without holding laptops off.
  std::promise<QString> listening;
  // Start() waits here until the listening thread reports: an empty text for success, otherwise
  // the error.
  std::future<QString> ready = listening.get_future();
  m_acceptor = std::thread([this, &listening] {
    // Created on the thread that uses it, as Qt requires. With no event loop there,
    // waitForNewConnection() is what leads to incomingConnection(), and its 100 ms limit lets the
    // loop see m_stopping.
    Listener listener(*this);
    listener.setMaxPendingConnections(1024);
    if (!listener.listen(QHostAddress::LocalHost, static_cast<quint16>(m_config.controlPort))) {
      listening.set_value(
          QStringLiteral("cannot listen on port %1: %2").arg(m_config.controlPort).arg(listener.errorString()));
      return;
    }
    // Asks the listener, since a configured port of 0 means the system chose one. It is set before
    // the promise is fulfilled, so Start() reads the final value.
    m_port = listener.serverPort();
    listening.set_value(QString());
    while (!m_stopping) listener.waitForNewConnection(100);
    listener.close();
  });
  m_error = ready.get();
  if (!m_error.isEmpty()) {
    // The thread ends after reporting the error; joining it here leaves nothing for Stop() to wait
    // for.
    m_acceptor.join();
    return false;
  }
  Log("host", "start", "control port " + std::to_string(ControlPort()) + ", FTP port " + std::to_string(FtpPort()));
  return true;
}

void Host::Serve(qintptr descriptor) {
  std::lock_guard<std::mutex> lock(m_threadsMutex);
  // Sessions that ended are joined here, so a host that runs for days
  // holds the threads of the sessions that run, not of every one it served.
  for (auto it = m_threads.begin(); it != m_threads.end();) {
    // The flag is the last thing a session thread sets, so this join hardly waits although the
    // lock is held.
    if (it->done->load()) {
      it->thread.join();
      it = m_threads.erase(it);
    } else {
      ++it;
    }
  }
  // Held by both the thread and its list entry, so the flag stays valid when the list moves its
  // entries or either side goes first.
  auto done = std::make_shared<std::atomic<bool>>(false);
  m_threads.push_back({std::thread([this, descriptor, done] {
                         {
                           // The inner block destroys the Session, and with it the socket, before
                           // the end is announced and the thread marked as done.
                           Session s(*this, descriptor);
                           s.Run();
                         }
                         SessionEnded();
                         done->store(true);
                       }),
                       done});
}

// The order matters: the acceptor is joined first, so no session can be added afterwards. Running
// sessions see the flag in ReadPacket() and end by themselves.
void Host::Stop() {
  m_stopping = true;
  if (m_acceptor.joinable()) m_acceptor.join();
  std::vector<SessionThread> threads;
  {
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    // The list is taken out under the lock and joined outside it, so the mutex is not held while
    // sessions finish.
    threads.swap(m_threads);
  }
  for (SessionThread& t : threads) t.thread.join();
  // Goes last because sessions may be in the middle of a transfer until they are joined.
  m_ftp.reset();
}

}  // namespace host
