// The host session end to end, offscreen: the session with the suite's own
// Sendrix (and its status window) and link against the host program and its
// FTP server on loopback. What the host keeps is compared with the golden
// transmission file, what is marked and queued is read back from the
// tables and the queue, and the host's faults, a wrong password, a host
// that goes away and a Cancel each end with their message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <mutex>

#include "commprofilemodels.h"
#include "confread.h"
#include "hostserver.h"
#include "hostsession.h"
#include "msgbox.h"
#include "qipc.h"
#include "scratchtest.h"
#include "settings.h"
#include "tamsel.h"
#include "xmitfixture.h"

namespace {

constexpr const char* kPassword = "Test-Pass-46";
constexpr const char* kWelcome = "Welcome to the demo distributor. Your orders have been received.";

QApplication* App() {
  static int argc = 1;
  static char name[] = "exchange_hostsession_e2e_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Marks {
  std::vector<char> orders;  // by number
  char pickup = 0;           // the waiting one
  bool mailSent = false;     // the outgoing message
  bool operator==(const Marks&) const = default;
};
void PrintTo(const Marks& m, std::ostream* os) {
  *os << std::string(m.orders.begin(), m.orders.end()) << " pickup " << m.pickup << " mail " << m.mailSent;
}
const Marks kUnmarked{{'Y', 'Y', 'H', 'N'}, 'Y', false};
const Marks kMarked{{'N', 'N', 'H', 'N'}, 'N', true};

// The widgets need the application before the fixture's members are made.
struct AppFirst {
  AppFirst() { App(); }
};

class SessionEndToEnd : private AppFirst, public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Generic", "LaptopId", "LAPTOP7  ");
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
    commprofile::SetDefaultProfile("000001");
    qclock::PinNow(xmitfixture::Now());
    m_main.setWindowTitle(QStringLiteral("Main"));
    m_main.show();
    qipc::BindWindowHandle(&m_main, m_receiver.AddWindow([this](std::uint32_t msg, qipc::WParam w, qipc::LParam) {
      if (msg == qipc::WM_TRANSFERDONE && m_session) m_session->OnTransferDone(static_cast<int>(w));
      return qipc::LResult{0};
    }));
    NewDatabase("db");
  }
  void TearDown() override {
    m_session.reset();
    m_boxes.reset();
    if (m_host) m_host->Stop();
    m_host.reset();
    qipc::UnbindWindowHandle(&m_main);
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }

  // A database folder of its own, current from now on, with the fixture's
  // orders, pickups, mail and prices and the profile's MODEM.DB.
  void NewDatabase(const QString& name) {
    QDir(m_dir.path()).mkpath(name + "/TEMP");
    QDir(m_dir.path()).mkpath(name + "/DBTEXT");
    QDir::setCurrent(m_dir.path() + "/" + name);
    xmitfixture::PutAll();
    CModemProfileDB db;
    ASSERT_EQ(db.CreateTable(db.GetFileName()), 0);
    CModemProfile p;
    p.ProfileName = "Demo host";
    p.HostAddress = "127.0.0.1";
    p.FtpLoginName = "quintar";
    p.FtpPassword = kPassword;
    ASSERT_EQ(db.AddProfile(p), 0);
  }

  void StartHost(host::HostConfig cfg = {}) {
    if (m_host) m_host->Stop();
    {
      std::lock_guard<std::mutex> lock(m_logMutex);
      m_log.clear();
    }
    cfg.dataDir = m_dir.path() + QStringLiteral("/host");
    cfg.ftpPassword = QString::fromLatin1(kPassword);
    cfg.controlPort = 0;
    cfg.keepAliveMs = 200;
    m_host = std::make_unique<host::Host>(cfg, [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_logMutex);
      m_log += line + "\n";
    });
    ASSERT_TRUE(m_host->Start()) << m_host->ErrorText().toStdString();
    SetFtpPassword(kPassword);
  }
  void SetFtpPassword(const char* password) {
    CModemProfileDB db;
    CModemProfile p;
    ASSERT_EQ(db.Open(), 0);
    ASSERT_EQ(db.GetRecord(p, "000001"), 0);
    p.Port = m_host->FtpPort();
    p.FtpPassword = password;
    ASSERT_EQ(db.UpdateRecord(p), 0);
  }

  // The program's ports: Sendrix and its window, the request dialog asking
  // for incremental updates and the orders, selections that take every row.
  CHostSessionPorts Ports() {
    CHostSessionPorts p;
    p.link.limits.controlPort = m_host->ControlPort();
    p.link.limits.replyMs = 1000;  // a loaded machine answers late, not never
    p.link.limits.transferMs = 20000;
    p.link.limits.connectMs = 5000;
    p.link.limits.shutdownMs = 2000;
    p.link.limits.cancelCheckMs = 20;
    auto info = p.link.ftp.setCommInfo;
    p.link.ftp.setCommInfo = [this, info](const char* text) {
      if (info) info(text);
      m_info.emplace_back(text);
      if (m_onInfo) m_onInfo(text);
    };
    p.selectProfile = [this](CString& number) {
      ++m_selections;
      number = "000001";
      return true;
    };
    p.requestDialog = [](CReqDBModel& choices) {
      choices.transmitOrders = true;
      choices.incremental = true;
      choices.Ok();
      return true;
    };
    p.build.costLevel = [] { return 1; };
    p.build.selectOrders = [](std::vector<int>& n) {
      n = {1, 2};
      return true;
    };
    p.build.selectPickups = [](std::vector<int>& n) {
      n = {1};
      return true;
    };
    p.build.selectMail = [](std::vector<CString>& ids) {
      ids = {"MSG000000000001", "MSG000000000002"};
      return true;
    };
    p.mainWindow = [this]() -> void* { return &m_main; };
    p.showOrderList = [this] { ++m_orderLists; };
    p.hostMessage = [this](const CString& t) { m_messages.emplace_back(t.c_str()); };
    p.receiveFolder = QStringLiteral("TEMP/RECEIVED");
    return p;
  }

  void Run(bool transmit, bool request, bool interactive, bool useDefault) {
    m_queue.clear();
    m_messages.clear();
    m_boxes.reset();  // one script at a time: the old one's end removes any
    m_boxes = std::make_unique<msgbox::Script>();
    m_session = std::make_unique<CHostSession>(Ports());
    m_session->Run(transmit, request, interactive, useDefault, m_queue);
  }

  static Marks ReadMarks() {
    Marks m;
    COrderDB orders;
    COrder o;
    if (orders.Open() == 0)
      for (int s = orders.GetFirstOrder(o, false); s == 0; s = orders.GetNextOrder(o, false))
        m.orders.push_back(o.Status);
    CPickupDB pickups;
    CPickup p;
    if (pickups.Open() == 0 && pickups.GetPickupByKey(p, "030426100000", false) == 0) m.pickup = p.TransmitState;
    CMailMsgDB mail;
    CMailMsg msg;
    if (mail.Open() == 0 && mail.GetRecord(msg, "MSG000000000001") == 0) m.mailSent = msg.Transmitted;
    return m;
  }
  // The kinds of the queue's entries, "Update" and "Confirm" by initial.
  std::string QueuedKinds() const {
    std::string kinds;
    for (const CString& e : m_queue) kinds += e.ToQString().section('\t', 2, 2).left(1).toStdString();
    return kinds;
  }
  QStringList Kept() const { return QDir(m_host->ReceivedDir()).entryList(QDir::Files); }
  std::string Log() {
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_log;
  }
  const std::vector<msgbox::Request>& Boxes() const { return m_boxes->Shown(); }
  CString LastBox() const { return Boxes().empty() ? CString() : Boxes().back().text; }

  // Clicks Cancel in Sendrix's status window (the question after it is
  // answered Yes by the script).
  static bool ClickCancel() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (QPushButton* b : top->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Cancel") && b->isVisible()) {
          b->click();
          return true;
        }
    }
    return false;
  }

  QWidget m_main;
  qipc::Receiver m_receiver;
  std::unique_ptr<host::Host> m_host;
  std::unique_ptr<CHostSession> m_session;
  std::vector<CString> m_queue;
  std::vector<std::string> m_messages, m_info;
  std::function<void(const char*)> m_onInfo;
  int m_selections = 0, m_orderLists = 0;
  std::mutex m_logMutex;
  std::string m_log;
  std::unique_ptr<msgbox::Script> m_boxes;
};

// Request Updates with the orders: the host keeps the golden file byte for
// byte, the orders, the pickup and the message are marked, the update and
// the confirmation wait in the queue whole, and the host's message reaches
// the main window.
TEST_F(SessionEndToEnd, SyncSendsTheGoldenFileAndQueuesWhatTheHostSends) {
  StartHost();
  Run(false, true, true, false);
  ASSERT_EQ(QueuedKinds(), "UC") << Log();
  // The two questions of the selections, nothing else.
  ASSERT_EQ(Boxes().size(), 2u) << LastBox().c_str();
  const QStringList kept = Kept();
  ASSERT_EQ(kept.size(), 1) << Log();
  EXPECT_EQ(ReadAll(m_host->ReceivedDir() + "/" + kept[0]),
            ReadAll(QStringLiteral(QUINTAR_GOLDEN_DIR "/transmit_full.dat")));
  EXPECT_EQ(ReadMarks(), kMarked);
  EXPECT_EQ(m_orderLists, 1);

  const QString update = m_queue[0].ToQString(), confirm = m_queue[1].ToQString();
  EXPECT_EQ(update.section('\t', 1, 1), QStringLiteral("UPDDEMO1.Z"));
  EXPECT_TRUE(QFileInfo(update.section('\t', 0, 0)).fileName().startsWith(QStringLiteral("UPD")));
  EXPECT_TRUE(update.section('\t', 0, 0).contains(QStringLiteral("/TEMP/RECEIVED/")));
  EXPECT_EQ(ReadAll(update.section('\t', 0, 0)), ReadAll(m_host->FtpRoot() + "/UPDDEMO1.Z"));
  CConfirmation conf;
  ASSERT_EQ(ReadTextConfirmation(ReadAll(confirm.section('\t', 0, 0)).toStdString(), conf), ConfReadResult::kOk);
  EXPECT_EQ(conf.Orders.size(), 2u);
  EXPECT_TRUE(IsSafeHostFileName(CString::FromQString(confirm.section('\t', 1, 1))));

  EXPECT_EQ(m_messages, std::vector<std::string>{kWelcome});
  EXPECT_EQ(m_session->TypesUsed(), (std::vector<int>{5, 6, 7, 8, 9, 9}));  // a message does not advance the type
  for (const char* n : {"UpdateHigh", "UpdateLow", "UpdateHigh2", "UpdateLow2"})
    EXPECT_EQ(settings::GetProfileInt(ProfileLocation() + "Generic", n, -1), 0) << n;
  EXPECT_FALSE(QFile::exists(QStringLiteral("DBTEXT/ORDERS.DAT")));
}

// Sync Updates with no default profile opens the selection; the laptop
// header names the update the laptop already imported (LastFilename), so
// the host sends only its message.
TEST_F(SessionEndToEnd, LastFilenameReachesTheHostFromTheChosenProfile) {
  StartHost();
  commprofile::SetDefaultProfile("");
  settings::WriteProfileString(ProfileLocation() + "Generic", "LastFilename", "UPDDEMO1.Z  ");
  Run(false, true, false, true);
  EXPECT_EQ(m_selections, 1);
  EXPECT_TRUE(m_queue.empty()) << Log();
  EXPECT_EQ(m_messages, std::vector<std::string>{kWelcome});
  EXPECT_TRUE(Boxes().empty()) << LastBox().c_str();
  EXPECT_EQ(ReadMarks(), kUnmarked);
  EXPECT_TRUE(Kept().isEmpty());
}

// The host's faults as the representative meets them: the message, whether
// the orders turned 'N' (only once the host confirmed the upload), and what
// is queued (each queued file whole).
TEST_F(SessionEndToEnd, HostFaultsEndWithTheirMessage) {
  struct Case {
    const char* name;
    std::vector<host::ScenarioStep> steps;
    const char* message;  // the last message box, "" for none
    bool marked;
    const char* queued;
  };
  const Case cases[] = {
      {"version never confirmed",
       {{"version", "silence", "", 99}},
       "SEND FAILED: 5 RETRIES - ERROR CODE -100",
       false,
       ""},
      {"request refused", {{"request", "reply", "N", 99}}, "SEND FAILED:", false, ""},
      {"connection closed at the upload's verdict", {{"upload-verdict", "close", "", 1}}, "SEND FAILED:", false, ""},
      {"update announced one byte off", {{"update-name", "wrong-size", "", 1}}, "File Transfer Failed", true, ""},
      {"update missing on the FTP server", {{"update-name", "missing-file", "", 1}}, "File Transfer Failed", true, ""},
      {"confirmation missing on the FTP server",
       {{"confirm-name", "missing-file", "", 1}},
       "File Transfer Failed",
       true,
       "U"},
      {"host gone before it is done", {{"message", "close", "", 1}}, "File Transfer Failed", true, "UC"},
      {"a damaged command sent again", {{"update", "bad-sum", "", 1}, {"confirm", "bad-sum", "", 1}}, "", true, "UC"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDatabase(QStringLiteral("case%1").arg(++n));
    host::HostConfig cfg;
    for (const host::ScenarioStep& s : c.steps) cfg.scenario.Add(s);
    StartHost(cfg);
    Run(false, true, true, false);
    // The selections' two questions come first.
    const CString last = Boxes().size() > 2 ? Boxes().back().text : CString();
    EXPECT_TRUE(last.ToQString().startsWith(QString::fromLatin1(c.message)) && (*c.message || last.IsEmpty()))
        << last.c_str() << "\n"
        << Log();
    EXPECT_EQ(ReadMarks(), c.marked ? kMarked : kUnmarked);
    EXPECT_EQ(QueuedKinds(), c.queued);
    for (const CString& e : m_queue) {
      if (e.ToQString().endsWith(QStringLiteral("\tUpdate"))) {
        EXPECT_EQ(ReadAll(e.ToQString().section('\t', 0, 0)), ReadAll(m_host->FtpRoot() + "/UPDDEMO1.Z"));
      }
    }
    EXPECT_FALSE(m_session->Running());
  }
}

// A wrong FTP password ends before anything is sent; the host that stops
// (FTP server and all) while the update moves ends the session with the
// orders marked, as the host had confirmed them, and no half file queued.
TEST_F(SessionEndToEnd, WrongPasswordAndVanishingHostLoseNothing) {
  StartHost();
  SetFtpPassword("not-the-password");
  Run(false, true, true, false);
  EXPECT_EQ(LastBox(), "Network connection failed");
  EXPECT_EQ(ReadMarks(), kUnmarked);
  EXPECT_TRUE(m_queue.empty());
  EXPECT_TRUE(Kept().isEmpty());

  NewDatabase("gone");
  StartHost();
  m_onInfo = [this](const char* text) {
    if (std::string(text) == "Receiving Update File") QTimer::singleShot(0, [this] { m_host->Stop(); });
  };
  Run(false, true, true, false);
  ASSERT_GT(Boxes().size(), 2u);
  EXPECT_EQ(LastBox(), "File Transfer Failed");
  EXPECT_EQ(ReadMarks(), kMarked);
  EXPECT_TRUE(m_queue.empty() || (m_queue.size() == 1 && ReadAll(m_queue[0].ToQString().section('\t', 0, 0)) ==
                                                             ReadAll(m_host->FtpRoot() + "/UPDDEMO1.Z")));
  EXPECT_TRUE(QDir(QStringLiteral("TEMP/RECEIVED")).entryList(QDir::Files).size() ==
              static_cast<qsizetype>(m_queue.size()));
}

// Cancel in the status window while the host is silent ends the session
// quietly with nothing marked; Cancel as the update starts to move ends it
// with its message, the orders marked as the host had confirmed them and
// no part of a file queued or left behind.
TEST_F(SessionEndToEnd, CancelInTheStatusWindowLosesNothing) {
  host::HostConfig cfg;
  cfg.scenario.Add({"version", "silence", "", 99});
  StartHost(cfg);
  bool clicked = false;
  m_onInfo = [&](const char* text) {
    if (std::string(text) == "Attempting Network Connection.")
      QTimer::singleShot(300, [&] { clicked = ClickCancel(); });
  };
  Run(false, true, true, false);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(Boxes().size(), 3u) << LastBox().c_str();  // the selections' two and the Cancel's question
  EXPECT_EQ(ReadMarks(), kUnmarked);
  EXPECT_TRUE(m_queue.empty());

  NewDatabase("during-update");
  StartHost();
  clicked = false;
  m_onInfo = {};
  CHostSessionPorts ports = Ports();
  auto receive = ports.link.ftp.receiveFile;
  ports.link.ftp.receiveFile = [&](const char* remote, const char* local) {
    const int r = receive(remote, local);
    if (std::string(remote) == "UPDDEMO1.Z") clicked = ClickCancel();
    return r;
  };
  m_boxes.reset();
  m_boxes = std::make_unique<msgbox::Script>();
  m_session = std::make_unique<CHostSession>(ports);
  m_queue.clear();
  m_session->Run(false, true, true, false, m_queue);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(LastBox(), "Communication Activity Canceled.") << Log();
  EXPECT_EQ(ReadMarks(), kMarked);
  // A transfer that ended before the click is queued whole; nothing else is.
  EXPECT_LE(m_queue.size(), 1u);
  for (const CString& e : m_queue)
    EXPECT_EQ(ReadAll(e.ToQString().section('\t', 0, 0)), ReadAll(m_host->FtpRoot() + "/UPDDEMO1.Z"));
  EXPECT_EQ(QDir(QStringLiteral("TEMP/RECEIVED")).entryList(QDir::Files).size(),
            static_cast<qsizetype>(m_queue.size()));
  EXPECT_FALSE(m_session->Running());
}

}  // namespace
