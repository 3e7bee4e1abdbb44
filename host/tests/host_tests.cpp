// The host against the suite's own link and Sendrix: its replies to each
// request, the scripted faults as the laptop sees them, laptops at once,
// and the sessions that end badly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <mutex>

#include "confread.h"
#include "demodata.h"
#include "hostserver.h"
#include "laptop.h"
#include "lzw.h"
#include "scratchtest.h"

namespace {

using hostpacket::Bytes;

// Qt keeps references to argc and argv for as long as the application object lives, so all three
// are static. An instance that already exists is reused, since a process may have just one.
QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "host_server_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return app;
}

// A file that cannot be opened reads as empty, so a missing file shows up in the callers as a
// failed comparison and not as an error of its own.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The function returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper
// but not its caller. The file is closed on return, so the host or a laptop can read all the bytes
// at once.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

const QByteArray& Golden() {
  static const QByteArray g = ReadAll(QStringLiteral(GOLDEN_DIR "/transmit_full.dat"));
  return g;
}

// The log sink runs on the host's session threads while the test reads m_log, hence m_logMutex.
// Both are declared after m_host and so would be destroyed before it. TearDown therefore stops and
// drops the host first, while the sink's targets still exist.
class HostTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    App();
    ScratchTest::SetUp();
    // Run changes into this folder even when no orders file is written there first, so it has to
    // exist for sessions that do not transmit.
    QDir().mkpath(QStringLiteral("laptop"));
  }
  void TearDown() override {
    // The pointer is null in a test that starts no host or has already dropped its last one.
    if (m_host) m_host->Stop();
    m_host.reset();
    ScratchTest::TearDown();
  }

  // Fields the tests depend on are overwritten whatever the caller passes; the scenario, the
  // message and the confirmation format stay the caller's. The data folder is made absolute
  // because Run moves the whole process to another folder while session threads work. Port 0 takes
  // any free port, and the keep-alive of 200 ms falls well within the laptop's reply limit of 800
  // ms.
  host::Host& StartHost(host::HostConfig cfg = {}) {
    cfg.dataDir = QDir::current().filePath(QStringLiteral("host"));
    cfg.ftpPassword = QStringLiteral("Test-Pass-44");
    cfg.controlPort = 0;
    cfg.keepAliveMs = 200;
    m_host = std::make_unique<host::Host>(cfg, [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_logMutex);
      m_log.push_back(line);
    });
    EXPECT_TRUE(m_host->Start()) << m_host->ErrorText().toStdString();
    return *m_host;
  }

  // Needs a running host, since both ports are known only after StartHost. The short reply limit
  // keeps a scripted silence from holding up a test for long.
  laptop::Options Laptop() const {
    laptop::Options o;
    o.controlPort = m_host->ControlPort();
    o.ftpPort = m_host->FtpPort();
    o.password = "Test-Pass-44";
    o.limits.replyMs = 800;
    o.limits.transferMs = 10000;
    return o;
  }

  // Runs a laptop session from folder "laptop", with the golden
  // transmission file when it transmits.
  laptop::Outcome Run(laptop::Options o) {
    // The orders file is written anew for each transmitting run, because a successful session
    // leaves none behind.
    if (o.transmit) WriteFile(QStringLiteral("laptop/DBTEXT/ORDERS.DAT"), Golden());
    const QString back = QDir::currentPath();
    // The current folder belongs to the process, not to the thread, so two of these sessions must
    // not run side by side in one test program. It is put back before the caller uses its own
    // relative paths.
    QDir::setCurrent(QStringLiteral("laptop"));
    laptop::Outcome out = laptop::RunSession(o);
    QDir::setCurrent(back);
    return out;
  }

  std::string LogText() {
    std::lock_guard<std::mutex> lock(m_logMutex);
    std::string all;
    for (const std::string& l : m_log) all += l + "\n";
    return all;
  }
  // Waits until the host has ended `n` sessions.
  void WaitEnded(int n) {
    // Polls for at most 500 x 10 ms, about five seconds. The session ends on a host thread,
    // possibly after the laptop has already returned, so checks on what a session left behind wait
    // here first.
    for (int i = 0; i < 500 && m_host->SessionsEnded() < n; ++i) QThread::msleep(10);
    ASSERT_GE(m_host->SessionsEnded(), n) << LogText();
  }
  QStringList Kept() const { return QDir(m_host->ReceivedDir()).entryList(QDir::Files); }

  std::unique_ptr<host::Host> m_host;
  std::mutex m_logMutex;
  std::vector<std::string> m_log;
};

// A failure to open or expand gives an empty string, which then fails the comparison with the
// expected text.
std::string Expand(const QString& path) {
  BitFilePtr in = OpenBitFileForRead(QFile::encodeName(path).toStdString());
  std::FILE* out = std::tmpfile();
  if (!in || !out) return {};
  const LzwStatus s = LzwExpand(*in, out);
  std::string text;
  if (s == LzwStatus::kOk) {
    // The expander leaves the stream at its end, and C requires a repositioning between writing
    // and reading the same stream.
    std::rewind(out);
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
  }
  std::fclose(out);
  return text;
}

TEST_F(HostTest, RepliesToEachKindOfRequest) {
  struct Case {
    const char* name;
    bool transmit, request, newDatabases;
    const char* lastUpdate;
    const char* codes;
  };
  // The codes spell the order of the replies: 5 for the update, 9 for the confirmation, 8 for the
  // host message and 4 for the end. Naming UPDDEMO1.Z as the last update drops the 5, and asking
  // for new databases brings it back. With orders only there is no 5 although no last update is
  // named, because none was requested.
  const Case cases[] = {
      {"orders and updates, first time", true, true, false, "", "5984"},
      {"updates, laptop up to date", false, true, false, "UPDDEMO1.Z", "84"},
      {"new databases although up to date", false, true, true, "updDemo1.z", "584"},
      {"orders only", true, false, false, "", "984"},
  };
  StartHost();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files received in the case before must not be able to pass for those of this one.
    QDir(QStringLiteral("laptop/TEMP")).removeRecursively();
    laptop::Options o = Laptop();
    o.transmit = c.transmit;
    o.request = c.request;
    o.newDatabases = c.newDatabases;
    o.lastUpdate = c.lastUpdate;
    const laptop::Outcome out = Run(o);
    EXPECT_EQ(out.result, 0) << LogText();
    EXPECT_EQ(std::string(out.codes.begin(), out.codes.end()), c.codes);
    EXPECT_EQ(out.retries, 0);
    EXPECT_EQ(out.message, "Welcome to the demo distributor. Your orders have been received.");
    for (const std::string& f : out.files) {
      const QString local = QStringLiteral("laptop/TEMP/") + QString::fromStdString(f);
      // The update is known by its name; whatever else arrives is taken to be a text confirmation
      // of the golden file's two orders and four lines.
      if (f == "UPDDEMO1.Z") {
        EXPECT_EQ(Expand(local), demodata::UpdateFile());
      } else {
        CConfirmation conf;
        ASSERT_EQ(ReadTextConfirmation(ReadAll(local).toStdString(), conf), ConfReadResult::kOk) << f;
        ASSERT_EQ(conf.Orders.size(), 2u);
        EXPECT_EQ(conf.Orders[0].RemoteOrderId, CString("20260304100001"));
        EXPECT_EQ(conf.Orders[0].Customer, CString("400001"));
        EXPECT_FALSE(conf.Orders[0].NotProcessed);
        EXPECT_EQ(conf.Lines.size(), 4u);
      }
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("laptop/DBTEXT/ORDERS.DAT")));
  }
  // Each transmission file is kept, byte for byte, under a name of its own.
  const QStringList kept = Kept();
  // Two of the four cases transmit, so two files are kept although their contents are identical:
  // the second does not replace the first.
  ASSERT_EQ(kept.size(), 2);
  for (const QString& k : kept) {
    EXPECT_TRUE(k.startsWith(QStringLiteral("LAPTOP7-")));
    EXPECT_EQ(ReadAll(m_host->ReceivedDir() + "/" + k), Golden());
  }
}

TEST_F(HostTest, XmlConfirmationReadsBack) {
  host::HostConfig cfg;
  cfg.xmlConfirmations = true;
  // An empty message leaves out the 8, and without a request there is no 5, so the expected codes
  // shrink to "94".
  cfg.message.clear();
  StartHost(cfg);
  laptop::Options o = Laptop();
  o.request = false;
  const laptop::Outcome out = Run(o);
  ASSERT_EQ(out.result, 0) << LogText();
  EXPECT_EQ(std::string(out.codes.begin(), out.codes.end()), "94");
  ASSERT_EQ(out.files.size(), 1u);
  EXPECT_TRUE(IsXmlConfirmation(out.files[0].c_str()));
  CConfirmation conf;
  ASSERT_EQ(ReadXmlConfirmation(
                ReadAll(QStringLiteral("laptop/TEMP/") + QString::fromStdString(out.files[0])).toStdString(), conf),
            ConfReadResult::kOk);
  ASSERT_EQ(conf.Orders.size(), 2u);
  EXPECT_EQ(conf.Lines.size(), 4u);
}

TEST_F(HostTest, ScriptedFaultsReachTheLaptop) {
  struct Case {
    const char* step;
    const char* action;
    const char* payload;
    int result;   // the laptop's
    int retries;  // at least
  };
  // Each fault is played once, so a laptop that asks again gets the proper reply and still ends
  // with 0. The two update-name faults instead surface as errors of the FTP transfer. A 0 under
  // retries is just a lower bound and says nothing about whether the laptop retried.
  const Case cases[] = {
      {"version", "reply", "N", 0, 1},
      {"header", "silence", "", 0, 1},
      {"request", "garbage", "\x01\x02\x03 no frame", 0, 1},
      {"version", "bad-sum", "", 0, 1},
      {"header", "stale-type", "", 0, 1},
      {"upload-verdict", "late-keepalive", "", 0, 0},
      {"update-name", "wrong-size", "", CFtpSocket::kSizeMismatch, 0},
      {"update-name", "missing-file", "", CFtpSocket::kGaveUp, 0},
      {"confirm", "bad-sum", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + c.action);
    host::HostConfig cfg;
    cfg.scenario.Add({c.step, c.action, c.payload, 1});
    StartHost(cfg);
    const laptop::Outcome out = Run(Laptop());
    EXPECT_EQ(out.result, c.result) << LogText();
    EXPECT_GE(out.retries, c.retries);
    // Proves that the fault was really played; a case expecting result 0 and no retries would
    // otherwise pass without it. The log is not cleared between cases, so each pair of step and
    // action may appear only once in the table.
    EXPECT_NE(LogText().find(std::string(c.step) + ": scenario: " + c.action), std::string::npos) << LogText();
    m_host->Stop();
    m_host.reset();
  }
}

TEST_F(HostTest, ClosedConnectionEndsTheLaptopsSession) {
  host::HostConfig cfg;
  // The connection drops at the request, before an upload name is given out, so the laptop sees no
  // codes and the host has nothing to keep.
  cfg.scenario.Add({"request", "close", "", 1});
  StartHost(cfg);
  const laptop::Outcome out = Run(Laptop());
  EXPECT_NE(out.result, 0);
  EXPECT_TRUE(out.codes.empty());
  WaitEnded(1);
  EXPECT_TRUE(Kept().isEmpty());
}

TEST_F(HostTest, ScenarioFileIsChecked) {
  host::HostScenario s;
  QString problem;
  EXPECT_TRUE(host::HostScenario::Parse(R"({"steps":[{"step":"done","action":"silence","times":2}]})", s, problem));
  ASSERT_EQ(s.Steps().size(), 1u);
  EXPECT_EQ(s.Steps()[0].times, 2);
  // An unknown step, an unknown action and broken JSON are each refused when the file is parsed,
  // before a host is started.
  EXPECT_FALSE(host::HostScenario::Parse(R"({"steps":[{"step":"dance","action":"silence"}]})", s, problem));
  EXPECT_FALSE(host::HostScenario::Parse(R"({"steps":[{"step":"done","action":"explode"}]})", s, problem));
  EXPECT_FALSE(host::HostScenario::Parse("[1,", s, problem));
}

TEST(TransmitFileCheck, FirstLineMustMatchTheCounts) {
  struct Case {
    const char* bytes;
    bool sound;
  };
  // The second row shows that CRLF line ends are accepted. The third announces 2 orders but holds
  // one ORDER line, and the fourth announces a pickup with no PCKUPHDR line. The fifth has 1027
  // where 1028 belongs, and the sixth has an empty laptop id.
  const Case cases[] = {
      {"L1\t1\t1028\t0\t4\nORDER\tk\n", true},
      {"L1\t1\t1028\t0\t4\r\nORDER\tk\r\n", true},
      {"L1\t2\t1028\t0\t4\nORDER\tk\n", false},
      {"L1\t0\t1028\t1\t4\n", false},
      {"L1\t0\t1027\t0\t4\n", false},
      {"\t0\t1028\t0\t4\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(host::CheckTransmitFile(c.bytes).empty(), c.sound) << c.bytes;
  EXPECT_TRUE(host::CheckTransmitFile(Golden()).empty());
}

// A raw laptop on the control connection, for what the link never sends.
class RawLaptop {
 public:
  // Connecting only begins here; Connected() has to succeed before anything is sent.
  explicit RawLaptop(int port) { m_socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port)); }
  bool Connected() { return m_socket.waitForConnected(5000); }
  void Send(std::uint16_t type, const Bytes& payload) { Write(hostpacket::Build(payload, type)); }
  void Write(const Bytes& b) {
    m_socket.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
    m_socket.waitForBytesWritten(1000);
  }
  // The next packet of that type, or nothing within the time.
  bool Read(std::uint16_t type, Bytes& out) {
    // m_in and m_used outlive the call, so bytes that arrived behind one packet are still there
    // for the next Read. With 100 waits of up to 50 ms, a reply has about five seconds to come.
    m_reader.Await(type, 0);
    for (int i = 0; i < 100; ++i) {
      while (m_used < m_in.size()) {
        std::size_t used = 0;
        const auto ev = m_reader.Feed(reinterpret_cast<const std::uint8_t*>(m_in.constData()) + m_used,
                                      static_cast<std::size_t>(m_in.size() - m_used), used);
        m_used += static_cast<qsizetype>(used);
        if (ev == hostpacket::CPacketReader::Event::kPacket) {
          out.assign(m_reader.Payload().begin(), m_reader.Payload().end());
          return true;
        }
      }
      if (m_socket.waitForReadyRead(50)) m_in += m_socket.readAll();
    }
    return false;
  }
  bool ClosedByHost() {
    // True only if the host sends nothing and closes within three seconds; a reply of any kind
    // makes it false. A disconnect ends the wait early.
    return !m_socket.waitForReadyRead(3000) && m_socket.state() == QAbstractSocket::UnconnectedState;
  }
  void Close() { m_socket.abort(); }

 private:
  QTcpSocket m_socket;
  hostpacket::CPacketReader m_reader;
  QByteArray m_in;
  qsizetype m_used = 0;
};

Bytes RequestPayload(bool transmit) {
  CHostRequest r;
  r.transmit = transmit;
  return BuildRequest(r);
}

TEST_F(HostTest, DisconnectMidUploadKeepsNoFile) {
  StartHost();
  RawLaptop raw(m_host->ControlPort());
  ASSERT_TRUE(raw.Connected());
  Bytes reply;
  // The steps must come in this order, each awaiting its reply: type 1 the version, 2 the laptop
  // header, 3 the request, 4 the upload.
  raw.Send(1, Bytes{'0', '4', '0', '4', '0', '4'});
  ASSERT_TRUE(raw.Read(1, reply));
  raw.Send(2, BuildLaptopHeader({"RAW1", "", "", "M"}, 4096));
  ASSERT_TRUE(raw.Read(2, reply));
  raw.Send(3, RequestPayload(true));
  ASSERT_TRUE(raw.Read(3, reply));
  raw.Send(4, Bytes{'0'});
  ASSERT_TRUE(raw.Read(4, reply));
  ASSERT_GE(reply.size(), 7u);
  // Byte 5 of the reply holds the length of the upload name and the name itself starts at byte 7,
  // which is why at least seven bytes are asserted first.
  const QString name = QString::fromLatin1(reinterpret_cast<const char*>(reply.data()) + 7, reply[5]);
  // Half the file is on the server when the laptop goes.
  WriteFile(m_host->FtpRoot() + "/" + name, Golden().left(Golden().size() / 2));
  raw.Close();
  WaitEnded(1);
  EXPECT_TRUE(Kept().isEmpty());
  // The partial upload is removed from the FTP folder as well, not merely left out of the received
  // ones.
  EXPECT_FALSE(QFile::exists(m_host->FtpRoot() + "/" + name));
  EXPECT_NE(LogText().find("RAW1 end: upload: the laptop closed the connection"), std::string::npos) << LogText();
}

TEST_F(HostTest, RefusedFileIsNotKept) {
  StartHost();
  RawLaptop raw(m_host->ControlPort());
  ASSERT_TRUE(raw.Connected());
  Bytes reply;
  raw.Send(1, Bytes{'0'});
  ASSERT_TRUE(raw.Read(1, reply));
  raw.Send(2, BuildLaptopHeader({"RAW2", "", "", "M"}, 4096));
  ASSERT_TRUE(raw.Read(2, reply));
  raw.Send(3, RequestPayload(true));
  ASSERT_TRUE(raw.Read(3, reply));
  raw.Send(4, Bytes{'0'});
  ASSERT_TRUE(raw.Read(4, reply));
  const QString name = QString::fromLatin1(reinterpret_cast<const char*>(reply.data()) + 7, reply[5]);
  // The first line announces 5 orders while one ORDER line follows, so the count check must refuse
  // the file. Writing straight into the FTP folder stands in for the transfer.
  WriteFile(m_host->FtpRoot() + "/" + name, "RAW2\t5\t1028\t0\t4\nORDER\tx\n");
  // Sent only once the file is in place, since the host answers it with the one-byte verdict on
  // that file.
  raw.Send(4, Bytes{26});
  ASSERT_TRUE(raw.Read(4, reply));
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_NE(reply[0], 2);
  // The raw laptop is still connected here, and the host's own limit for a silent laptop is 120
  // seconds, so the session must end because of the refusal.
  WaitEnded(1);
  EXPECT_TRUE(Kept().isEmpty());
}

TEST_F(HostTest, BadFramesEndOnlyTheirSession) {
  StartHost();
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes badSum = hostpacket::Build(Bytes{'0', '4'}, 1);
  // One flipped bit spoils an otherwise well-formed frame.
  badSum[badSum.size() - 3] ^= 0x40;
  Bytes oversized{0, 0, 1, 0, 0xFF, 0xFF};
  const Case cases[] = {
      {"bad sum", badSum}, {"announced length beyond any packet", oversized}, {"noise", Bytes(70000, 0x41)}};
  // The host counts ended sessions over its whole life, so the number to wait for grows with each
  // case.
  int ended = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawLaptop raw(m_host->ControlPort());
    ASSERT_TRUE(raw.Connected());
    raw.Write(c.bytes);
    EXPECT_TRUE(raw.ClosedByHost());
    WaitEnded(++ended);
  }
  EXPECT_NE(LogText().find("end: version: a frame that cannot be read"), std::string::npos) << LogText();
  // The host goes on serving.
  const laptop::Outcome out = Run(Laptop());
  EXPECT_EQ(out.result, 0) << LogText();
}

TEST_F(HostTest, LaptopsAtOnceGetTheirOwnFiles) {
  StartHost();
  WriteFile(QStringLiteral("pw"), "Test-Pass-44\n");
  const char* ids[] = {"LAPTOPA", "LAPTOPB"};
  std::vector<std::unique_ptr<QProcess>> procs;
  for (const char* id : ids) {
    const QString folder = QDir::current().filePath(QString::fromLatin1(id));
    QByteArray file = Golden();
    // The new ids are as long as the old one, and replacing all occurrences changes the order ids
    // too, which lets the confirmations be told apart below.
    file.replace("LAPTOP7", id);
    WriteFile(folder + "/DBTEXT/ORDERS.DAT", file);
    auto p = std::make_unique<QProcess>();
    // Separate processes are used because a session works in the current folder of its process.
    // start() does not wait, so both laptops are under way before the first is waited for. Paths
    // are absolute, and the password travels in a file instead of on the command line.
    p->start(QStringLiteral(HOST_LAPTOP), {folder, QString::fromLatin1(id), QString::number(m_host->ControlPort()),
                                           QString::number(m_host->FtpPort()), QDir::current().filePath("pw")});
    procs.push_back(std::move(p));
  }
  for (std::size_t i = 0; i < procs.size(); ++i) {
    ASSERT_TRUE(procs[i]->waitForFinished(60000));
    const QByteArray out = procs[i]->readAllStandardOutput();
    EXPECT_EQ(procs[i]->exitCode(), 0) << out.toStdString() << LogText();
    // The laptop program prints five fields separated by blanks; the second holds the reply codes
    // and the fourth the name of the confirmation file.
    const QList<QByteArray> f = out.trimmed().split(' ');
    ASSERT_EQ(f.size(), 5) << out.toStdString();
    EXPECT_EQ(f[1], "5984");
    // Each got the confirmation of its own orders.
    const QByteArray conf = ReadAll(QString::fromLatin1(ids[i]) + "/TEMP/" + QString::fromLatin1(f[3]));
    EXPECT_TRUE(conf.contains(QByteArray("Remote Order ID: ") + ids[i])) << conf.toStdString();
    // With two laptops, 1 - i is the other one: 0 gives 1 and 1 gives 0.
    EXPECT_FALSE(conf.contains(QByteArray("Remote Order ID: ") + ids[1 - i]));
  }
  const QStringList kept = Kept();
  ASSERT_EQ(kept.size(), 2);
  for (const char* id : ids) {
    const QStringList mine = kept.filter(QString::fromLatin1(id) + "-");
    ASSERT_EQ(mine.size(), 1);
    QByteArray file = Golden();
    file.replace("LAPTOP7", id);
    EXPECT_EQ(ReadAll(m_host->ReceivedDir() + "/" + mine[0]), file);
  }
}

}  // namespace
