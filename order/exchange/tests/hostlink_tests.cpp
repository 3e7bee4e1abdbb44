// The link and the protocol steps against a scripted host on loopback, with
// a fake of Sendrix that records the status lines and plays the transfers.
// The limits are short, so a silence costs a fraction of a second.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <ctime>
#include <memory>
#include <string>

#include "hostlink.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "scriptedhost.h"
#include "settings.h"
#include "tamsel.h"

namespace {

using hostpacket::Bytes;


Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Blank() { return Bytes{0x20}; }
Bytes Command(char code) { return Bytes{22, static_cast<std::uint8_t>(code)}; }

// Sendrix as the link sees it: the lines it shows, the transfers it starts,
// and their ends, told to the link after a while as WM_TRANSFERDONE would.
struct FakeFtp {
  std::vector<std::string> info, activity;
  std::vector<int> sent;  // the sizes the link reported sending
  std::vector<std::pair<std::string, std::string>> transfers;  // remote, local
  int logins = 0;
  int loginResult = 0;
  bool loggedIn = true;
  bool canceled = false;
  int startResult = 0;
  int doneResult = 0;
  int doneAfterMs = 20;  // < 0: never
  QByteArray download;   // what a download writes
  CFtpSocket* link = nullptr;

  CHostLinkFtp Ports() {
    CHostLinkFtp f;
    f.login = [this](const char*, const char*, const char*, int, int, int) {
      ++logins;
      if (loginResult == 0) loggedIn = true;
      return loginResult;
    };
    f.loggedIn = [this] { return loggedIn; };
    f.sendFile = [this](const char* remote, const char* local) { return Start(remote, local, false); };
    f.receiveFile = [this](const char* remote, const char* local) { return Start(remote, local, true); };
    f.ftpWorking = [] { return false; };
    f.cancelFtp = [] {};
    f.commCanceled = [this] { return canceled; };
    f.setCommInfo = [this](const char* t) { info.emplace_back(t); };
    f.setCommActivity = [this](const char* t) { activity.emplace_back(t); };
    f.sendActivity = [this](int n) { sent.push_back(n); };
    return f;
  }
  int Start(const char* remote, const char* local, bool receive) {
    transfers.emplace_back(remote, local);
    if (startResult != 0) return startResult;
    if (receive) {
      QString name = QString::fromLatin1(local).replace('\\', '/');
      QFile f(name);
      if (f.open(QIODevice::WriteOnly)) f.write(download);
    }
    if (doneAfterMs >= 0) QTimer::singleShot(doneAfterMs, [this] { link->OnTransferDone(doneResult); });
    return 0;
  }
  bool Shown(const std::string& line) const {
    return std::find(activity.begin(), activity.end(), line) != activity.end() ||
           std::find(info.begin(), info.end(), line) != info.end();
  }
};

// The application comes before the fixture's host: a server made without
// it never hears of its connections.
struct AppFirst {
  AppFirst() { LinkTestApp(); }
};

class HostLinkTest : private AppFirst, public testsupport::ScratchTest {
 protected:
  // Answers come well within these even on a loaded machine; the tests of
  // a silence set their own short limits.
  void SetUp() override {
    ScratchTest::SetUp();
    limits.replyMs = 5000;
    limits.transferMs = 5000;
    limits.connectMs = 5000;
    limits.shutdownMs = 300;
    limits.cancelCheckMs = 10;
  }
  // A link connected to the port given, with the fixture's fake and limits.
  std::unique_ptr<CFtpSocket> Connect(CScriptedHost& to, int blockSize = 4096) { return Connect(to.Port(), blockSize); }
  std::unique_ptr<CFtpSocket> Connect(quint16 port, int blockSize) {
    CHostLinkPorts ports;
    ports.ftp = ftp.Ports();
    ports.limits = limits;
    ports.confirmFileTransfer = confirm;
    auto link = std::make_unique<CFtpSocket>(blockSize, ports);
    ftp.link = link.get();
    int r = link->ConnectAndLogin(nullptr, "127.0.0.1", port, 21, false, "rep", "secret", 4096);
    if (r == CFtpSocket::kPending) r = link->WaitConnected();
    EXPECT_EQ(r, 0);
    return link;
  }
  std::unique_ptr<CFtpSocket> Connect(int blockSize = 4096) { return Connect(host, blockSize); }
  // Lets the laptop's last packets reach the host.
  static void Settle(int ms = 100) {
    const qclock::Ticks until = qclock::TickCount() + ms;
    while (qclock::TickCount() < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  CHostLinkLimits limits;
  FakeFtp ftp;
  CScriptedHost host;
  std::function<bool()> confirm;
  msgbox::Script boxes;
};

// The confirmed send: how many times a step sends, what it ends with and
// how the retries count, whatever the host does.
TEST_F(HostLinkTest, VersionStepSendsUntilConfirmedOrOutOfTries) {
  struct Case {
    const char* name;
    CScriptedHost::Script script;
    int result;
    int sends;
    int retries;
    int replyMs = 5000;
  } cases[] = {
      {"confirmed", [](CScriptedHost& h, const CSentPacket&) { h.Reply(1, Blank()); }, 0, 1, 0},
      {"six N replies", [](CScriptedHost& h, const CSentPacket&) { h.Reply(1, Text("N")); }, -1, 6, 6},
      {"five silences", {}, -100, 5, 5, 200},
      {"garbage before the confirmation",
       [](CScriptedHost& h, const CSentPacket&) {
         h.Write({0x05, 0x00, 'g', 'a', 'r', 0x00, 0xFF, 0xFF, 0x07});
         h.Reply(1, Blank());
       },
       0, 1, 0},
      {"confirmed on the third send",
       [n = std::make_shared<int>(0)](CScriptedHost& h, const CSentPacket&) {
         if (++*n == 3) h.Reply(1, Blank());
         else h.Reply(1, Text("N"));
       },
       0, 3, 2},
      {"a spoilt confirmation is none",
       [n = std::make_shared<int>(0)](CScriptedHost& h, const CSentPacket&) {
         Bytes p = hostpacket::Build(Blank(), 1);
         if (++*n == 1) p[7] ^= 1;
         h.Write(p);
       },
       0, 2, 1, 1000},
  };
  for (Case& c : cases) {
    limits.replyMs = c.replyMs;
    CScriptedHost fresh(c.script);
    auto owned = Connect(fresh);
    CFtpSocket& link = *owned;
    EXPECT_EQ(link.SendVersion(), c.result) << c.name;
    EXPECT_EQ(fresh.CountOf(1), c.sends) << c.name;
    EXPECT_EQ(link.RetryCount(), c.retries) << c.name;
    EXPECT_EQ(fresh.Received().front().payload, Text("040404")) << c.name;
  }
}

TEST_F(HostLinkTest, StepsShowTheirLines) {
  host.SetScript([n = 0](CScriptedHost& h, const CSentPacket& p) mutable {
    h.Reply(p.type, ++n == 1 ? Text("N") : Blank());
  });
  auto link = Connect();
  EXPECT_EQ(link->SendVersion(), 0);
  EXPECT_TRUE(ftp.Shown("Sending Version Number"));
  EXPECT_TRUE(ftp.Shown("Buffer Not Confirmed: Resending Version Number"));
  EXPECT_TRUE(ftp.Shown("Waiting for confirmation"));
  EXPECT_EQ(ftp.activity.back(), " ");
}

// The host closing the control connection is an error at once, not a
// silence that lasts until the user gives up: with a reply limit of a
// minute, a wait would run into the test's own timeout.
TEST_F(HostLinkTest, HostClosingTheConnectionEndsTheWaitAtOnce) {
  limits.replyMs = 60000;
  host.SetScript([](CScriptedHost& h, const CSentPacket&) { h.Close(); });
  auto link = Connect();
  const int r = link->SendVersion();
  EXPECT_LT(r, -1000) << r;
  EXPECT_EQ(r, -10054);
}

TEST_F(HostLinkTest, CommandSentJustBeforeTheCloseIsStillRead) {
  limits.replyMs = 60000;
  host.OnConnect([](CScriptedHost& h) {
    h.Reply(5, Command('4'));
    h.Close();
  });
  auto link = Connect();
  char code = 0;
  CString text;
  // The answer may or may not leave before the close is seen.
  const int r = link->ReadHostCommand(code, text, 5);
  EXPECT_TRUE(r == 0 || r == -10054) << r;
  EXPECT_EQ(code, '4');
}

// The peer asking for our last packet again (it sent that type back) gets
// it once more, and the read goes on for the awaited type.
TEST_F(HostLinkTest, StaleTypeMakesTheLinkSendItsLastPacketAgain) {
  host.SetScript([n = 0](CScriptedHost& h, const CSentPacket& p) mutable {
    if (p.type != 1) return;
    if (++n == 1) {
      h.Reply(1, Blank());
    } else {
      h.Reply(5, Command('4'));
    }
  });
  auto link = Connect();
  ASSERT_EQ(link->SendVersion(), 0);
  host.Reply(1, Text("again"));
  char code = 0;
  CString text;
  EXPECT_EQ(link->ReadHostCommand(code, text, 5), 0);
  EXPECT_EQ(code, '4');
  EXPECT_EQ(host.CountOf(1), 2);
  EXPECT_EQ(host.Received()[1].payload, Text("040404"));
  EXPECT_EQ(link->ReaderCounters().resends, 1u);
}

// Each command gets its one answer; what is not a command gets none.
TEST_F(HostLinkTest, HostCommandsAreAnsweredByTheirCode) {
  struct Case {
    const char* name;
    Bytes command;
    std::function<bool()> confirm;
    int result;
    int answer;  // -1: none
    const char* text;
  } cases[] = {
      {"done", Command('4'), {}, 0, 6, ""},
      {"update file", Command('5'), {}, 0, 16, ""},
      {"confirmation file", Command('9'), {}, 0, 16, ""},
      {"transfer accepted", Command('6'), [] { return true; }, 0, 22, ""},
      {"transfer declined", Command('6'), [] { return false; }, 0, 33, ""},
      {"transfer without a dialog", Command('6'), {}, 0, 33, ""},
      {"keep-alive", Command('7'), {}, 0, 23, ""},
      {"message", Cat(Cat(Command('8'), {5, 0}), Text("Hello")), {}, 0, 12, "Hello"},
      {"message longer than its packet", Cat(Cat(Command('8'), {50, 0}), Text("Hi")), {}, 0, 12, "Hi"},
      {"unknown code", Command('3'), {}, 0, 6, ""},
      {"not a command", Bytes{5, '4'}, {}, -100, -1, ""},
      {"too short", Bytes{22}, {}, -100, -1, ""},
  };
  for (const Case& c : cases) {
    CScriptedHost fresh;
    confirm = c.confirm;
    auto owned = Connect(fresh);
    CFtpSocket& link = *owned;
    fresh.Reply(5, c.command);
    char code = 0;
    CString text;
    EXPECT_EQ(link.ReadHostCommand(code, text, 5), c.result) << c.name;
    Settle();
    if (c.answer < 0) {
      EXPECT_TRUE(fresh.Received().empty()) << c.name;
    } else {
      ASSERT_EQ(fresh.Received().size(), 1u) << c.name;
      EXPECT_EQ(fresh.Received()[0].type, 5) << c.name;
      EXPECT_EQ(fresh.Answers(), std::vector<int>{c.answer}) << c.name;
      EXPECT_EQ(std::string(text.c_str()), c.text) << c.name;
    }
  }
}

class HostTransferTest : public HostLinkTest {
 protected:
  // The host of a download at type 6: the remote name on '5'.
  void PlayDownload(std::uint32_t announced) {
    host.SetScript([announced](CScriptedHost& h, const CSentPacket& p) {
      if (p.type == 6 && p.payload == Bytes{'5'}) h.Reply(6, RemoteNameReply(announced, "UPD0001.Z"));
    });
  }
};

// The announced size against what arrived, and Sendrix's own result: only
// a download that succeeded with the announced length is a success.
TEST_F(HostTransferTest, DownloadIsJudgedByItsResultAndLength) {
  struct Case {
    const char* name;
    std::uint32_t announced;
    QByteArray arrives;
    int ftpResult;
    int result;
    int verdict;
  } cases[] = {
      {"whole", 5, "12345", 0, 0, 26},
      {"shorter", 5, "123", 0, -106, 27},
      {"empty as announced", 0, "", 0, 0, 26},
      {"failed, of an announced empty file", 0, "", 6, -1, 27},
      {"failed with every byte there", 5, "12345", 6, -1, 27},
      {"cancelled in the status window", 5, "12345", 9, -101, 27},
  };
  QDir().mkpath("TEMP");
  for (const Case& c : cases) {
    CScriptedHost fresh;
    fresh.SetScript([&c](CScriptedHost& h, const CSentPacket& p) {
      if (p.payload == Bytes{'5'}) h.Reply(6, RemoteNameReply(c.announced, "UPD0001.Z"));
    });
    ftp.download = c.arrives;
    ftp.doneResult = c.ftpResult;
    auto owned = Connect(fresh);
    CFtpSocket& link = *owned;
    EXPECT_EQ(link.ReceiveFileFromHost("TEMP\\UPD1.TMP", '5', 6), c.result) << c.name;
    EXPECT_EQ(std::string(link.RemoteFileName().c_str()), "UPD0001.Z") << c.name;
    EXPECT_EQ(ftp.transfers.back(), (std::pair<std::string, std::string>("UPD0001.Z", "TEMP\\UPD1.TMP"))) << c.name;
    Settle();
    EXPECT_EQ(fresh.Answers().back(), c.verdict) << c.name;
    EXPECT_EQ(link.AnnouncedSize(), -1) << c.name;
  }
}

TEST_F(HostTransferTest, KeepAliveDuringATransferIsAnsweredOnce) {
  QDir().mkpath("TEMP");
  ftp.download = "abc";
  // The transfer ends once the keep-alive was answered.
  ftp.doneAfterMs = -1;
  host.SetScript([this](CScriptedHost& h, const CSentPacket& p) {
    if (p.payload == Bytes{'5'}) {
      h.Reply(6, RemoteNameReply(3, "UPD0001.Z"));
      h.Reply(6, Bytes{'7'});
    }
    if (p.payload == Bytes{23}) ftp.link->OnTransferDone(0);
  });
  auto link = Connect();
  EXPECT_EQ(link->ReceiveFileFromHost("TEMP\\UPD1.TMP", '5', 6), 0);
  Settle();
  EXPECT_EQ(host.Answers(), (std::vector<int>{'5', 23, 26}));
}

TEST_F(HostTransferTest, TransferSilentPastItsLimitTimesOut) {
  limits.transferMs = 300;
  ftp.doneAfterMs = -1;
  PlayDownload(3);
  auto link = Connect();
  EXPECT_EQ(link->ReceiveFileFromHost("UPD1.TMP", '5', 6), -100);
}

TEST_F(HostTransferTest, RefusedStartAndFailedReloginEndTheTransfer) {
  PlayDownload(3);
  auto link = Connect();
  ftp.startResult = 11;
  EXPECT_EQ(link->ReceiveFileFromHost("UPD1.TMP", '5', 6), -1);
  ftp.startResult = 0;
  ftp.loggedIn = false;
  ftp.loginResult = 2;
  const int loginsBefore = ftp.logins;
  EXPECT_EQ(link->ReceiveFileFromHost("UPD1.TMP", '5', 6), 2);
  EXPECT_EQ(ftp.logins, loginsBefore + 1);
  // A login that works goes on with the transfer.
  ftp.loginResult = 0;
  ftp.download = "abc";
  EXPECT_EQ(link->ReceiveFileFromHost("UPD1.TMP", '5', 6), 0);
}

// The upload's end: the host's 2 accepts; a keep-alive that crosses the
// laptop's 26 is answered and the verdict still read (taking it for the
// verdict failed a good upload with -106).
TEST_F(HostTransferTest, UploadVerdictIsReadPastAKeepAlive) {
  struct Case {
    const char* name;
    std::vector<Bytes> afterTransferred;
    int result;
    std::vector<int> answers;
  } cases[] = {
      {"accepted", {{2}}, 0, {'0', 26}},
      {"keep-alive crossing", {{'7'}, {2}}, 0, {'0', 26, 23}},
      {"rejected", {{3}}, -106, {'0', 26}},
  };
  for (const Case& c : cases) {
    CScriptedHost fresh([&c](CScriptedHost& h, const CSentPacket& p) {
      if (p.type != 4) return;
      if (p.payload == Bytes{'0'}) h.Reply(4, RemoteNameReply(10, "ORD0001.DAT"));
      if (p.payload == Bytes{26}) {
        for (const Bytes& b : c.afterTransferred) h.Reply(4, b);
      }
    });
    auto owned = Connect(fresh);
    CFtpSocket& link = *owned;
    EXPECT_EQ(link.SendFileToHost("DBTEXT\\ORDERS.DAT", '0', 4), c.result) << c.name;
    Settle();
    EXPECT_EQ(fresh.Answers(), c.answers) << c.name;
    EXPECT_EQ(ftp.transfers.back().first, "ORD0001.DAT") << c.name;
  }
}

// The request, then the transmission file; the file goes afterwards
// whatever the upload did.
TEST_F(HostTransferTest, RequestUploadsTheTransmissionFileAndRemovesIt) {
  struct Case {
    const char* name;
    int startResult;
    int result;
  } cases[] = {{"uploaded", 0, 0}, {"upload refused", 11, -1}};
  for (const Case& c : cases) {
    QDir().mkpath("DBTEXT");
    {
      QFile f("DBTEXT/ORDERS.DAT");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("0123456789");
    }
    CScriptedHost fresh([](CScriptedHost& h, const CSentPacket& p) {
      if (p.type == 3) h.Reply(3, Blank());
      if (p.type == 4 && p.payload == Bytes{'0'}) h.Reply(4, RemoteNameReply(10, "ORD0001.DAT"));
      if (p.type == 4 && p.payload == Bytes{26}) h.Reply(4, {2});
    });
    ftp.startResult = c.startResult;
    auto owned = Connect(fresh);
    CFtpSocket& link = *owned;
    CHostRequest request;
    request.transmit = true;
    request.request = true;
    request.mask1 = 0x7FFFFFFF;
    request.mask2 = 0x3FFFFF;
    request.flagsLow = 0x00010002;
    request.flagsHigh = 0x00030004;
    request.option = 2;
    EXPECT_EQ(link.SendUpdateRequest(request), c.result) << c.name;
    EXPECT_FALSE(QFile::exists("DBTEXT/ORDERS.DAT")) << c.name;
    EXPECT_EQ(ftp.transfers.back(), (std::pair<std::string, std::string>("ORD0001.DAT", "DBTEXT\\ORDERS.DAT")));
    const Bytes sent = fresh.Received().front().payload;
    EXPECT_EQ(sent, (Bytes{'Y', 'Y', 'Y', 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0x3F, 0, 2, 0, 1, 0,
                           4,   0,   3,   0,    2,    0,    0,    0}))
        << c.name;
  }
}

TEST(HostLinkHeader, LaptopHeaderLayout) {
  struct Case {
    const char* name;
    CLaptopHeaderValues values;
    Bytes expected;
  } cases[] = {
      {"empty", {}, Cat(Text("       "), {0x04, 0x04, 4, 0, 0x00, 0x10, 0, 0, 0, 0, 0, 0})},
      {"short id padded", {"AB", "", "", ""}, Cat(Text("AB     "), {0x04, 0x04, 4, 0, 0x00, 0x10, 0, 0, 0, 0, 0, 0})},
      {"long id cut", {"ABCDEFGHIJ", "", "", ""},
       Cat(Text("ABCDEFG"), {0x04, 0x04, 4, 0, 0x00, 0x10, 0, 0, 0, 0, 0, 0})},
      {"texts",
       {"L1", "UPD1.Z  ", "CNF2 ", "M-9"},
       Cat(Cat(Cat(Cat(Cat(Cat(Text("L1     "), {0x04, 0x04, 4, 0, 0x00, 0x10, 6, 0}), Text("UPD1.Z")), {4, 0}),
                   Text("CNF2")),
               {3, 0}),
           Text("M-9"))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildLaptopHeader(c.values, 4096), c.expected) << c.name;
  }
  EXPECT_EQ(BuildLaptopHeader({}, 4096).size(), 19u);
}

class ProfileHeaderTest : public testsupport::ScratchTest {};

TEST_F(ProfileHeaderTest, HeaderValuesComeFromTheProfile) {
  const CString section = ProfileLocation() + "Generic";
  settings::WriteProfileString(section, "LaptopId", "LAP12");
  settings::WriteProfileString(section, "LastFilename", "UPD7.Z");
  settings::WriteProfileString(section, "MachineID", "MACHINE");
  const CLaptopHeaderValues v = CLaptopHeaderValues::FromProfile();
  EXPECT_STREQ(v.laptopId, "LAP12");
  EXPECT_STREQ(v.lastFilename, "UPD7.Z");
  EXPECT_STREQ(v.lastConfirm, "");
  EXPECT_STREQ(v.machineId, "MACHINE");
}

TEST_F(HostLinkTest, BlockSizeIsClampedAndSendsAreCutToIt) {
  for (const auto& [given, kept] : {std::pair{0, 16}, {15, 16}, {16, 16}, {4096, 4096}, {20000, 16384}}) {
    EXPECT_EQ(CFtpSocket(given, {ftp.Ports(), limits, {}}).BlockSize(), kept) << given;
  }
  auto link = Connect(16);
  ftp.sent.clear();
  EXPECT_EQ(link->SendPacket(Bytes(100, 'x'), 9), 0);
  EXPECT_EQ(ftp.sent, (std::vector<int>{16, 16, 16, 16, 16, 16, 14}));
  Settle();
  ASSERT_EQ(host.Received().size(), 1u);
  EXPECT_EQ(host.Received()[0].payload, Bytes(100, 'x'));
}

// Cancel in the status window, or the link's own, during each kind of wait:
// the wait ends with -101, and so does every call after it, without a byte
// going to the host. The link's shutdown during a wait ends it the same
// way (ending it with 0 would report a step that never ran as done).
TEST_F(HostLinkTest, CancelEndsEveryWaitAndEveryCallAfterIt) {
  enum How { kStatusWindow, kLinkCancel, kShutdown };
  struct Case {
    const char* name;
    How how;
    std::function<int(CFtpSocket&)> wait;
  } cases[] = {
      {"confirmation, status window", kStatusWindow, [](CFtpSocket& l) { return l.SendVersion(); }},
      {"confirmation, link", kLinkCancel, [](CFtpSocket& l) { return l.SendVersion(); }},
      {"confirmation, shutdown", kShutdown, [](CFtpSocket& l) { return l.SendVersion(); }},
      {"command", kStatusWindow,
       [](CFtpSocket& l) {
         char code;
         CString text;
         return l.ReadHostCommand(code, text, 5);
       }},
      {"transfer", kLinkCancel, [](CFtpSocket& l) { return l.ReceiveFileFromHost("UPD1.TMP", '5', 6); }},
  };
  limits.replyMs = 60000;
  limits.transferMs = 60000;
  for (const Case& c : cases) {
    CScriptedHost fresh([](CScriptedHost& h, const CSentPacket& p) {
      if (p.payload == Bytes{'5'}) h.Reply(6, RemoteNameReply(3, "UPD0001.Z"));
    });
    ftp.canceled = false;
    ftp.doneAfterMs = -1;
    auto owned = Connect(fresh);
    CFtpSocket& link = *owned;
    QTimer::singleShot(100, [&] {
      if (c.how == kStatusWindow) ftp.canceled = true;
      if (c.how == kLinkCancel) link.Cancel();
      if (c.how == kShutdown) link.ShutdownLink();
    });
    EXPECT_EQ(c.wait(link), -101) << c.name;
    const std::size_t seen = fresh.Received().size();
    EXPECT_EQ(link.SendPacket(Bytes{1}, 5), -101) << c.name;
    EXPECT_EQ(link.ReadPacket(5), -101) << c.name;
    EXPECT_EQ(link.ReadPacketAsync(5), -101) << c.name;
    EXPECT_EQ(link.SendVersion(), -101) << c.name;
    Settle(50);
    EXPECT_EQ(fresh.Received().size(), seen) << c.name;
  }
}

// A host that stops reading fills the connection: the send then waits for
// the socket to take more, and the user's cancel ends that wait too.
TEST_F(HostLinkTest, CancelEndsTheWaitOfAFullConnection) {
  QTcpServer deaf;
  ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost, 0));
  auto link = Connect(deaf.serverPort(), 16384);
  QTimer::singleShot(200, [&] { ftp.canceled = true; });
  const Bytes block(hostpacket::kMaxPayload, 'x');
  int sends = 0;
  int r = 0;
  for (; r == 0 && sends < 20000; ++sends) r = link->SendPacket(block, 9);
  EXPECT_EQ(r, -101) << "after " << sends << " sends";
}

TEST_F(HostLinkTest, ConnectFailuresAreReturnedAndShown) {
  // The login's own result, before any connect.
  ftp.loginResult = 2;
  CFtpSocket refused(4096, {ftp.Ports(), limits, {}});
  EXPECT_EQ(refused.ConnectAndLogin(nullptr, "127.0.0.1", host.Port(), 21, false, "u", "p", 4096), 2);
  EXPECT_FALSE(refused.Connected());

  // A port nobody listens on.
  ftp.loginResult = 0;
  quint16 port;
  {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    port = s.serverPort();
  }
  CFtpSocket link(4096, {ftp.Ports(), limits, {}});
  int r = link.ConnectAndLogin(nullptr, "127.0.0.1", port, 21, false, "u", "p", 4096);
  if (r == CFtpSocket::kPending) r = link.WaitConnected();
  EXPECT_EQ(r, 10061);
  EXPECT_TRUE(link.ConnectFailed());
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_STREQ(boxes.Shown()[0].text, "The attempt to connect was forcefully rejected.\n");
  EXPECT_STREQ(boxes.Shown()[1].text, "Please close the application");
}

class HostLinkSettingsTest : public testsupport::ScratchTest {};

TEST_F(HostLinkSettingsTest, LimitsAreReadFromTheHostLinkSection) {
  EXPECT_EQ(CHostLinkLimits::FromSettings().controlPort, 50002);
  settings::WriteProfileInt("HostLink", "ControlPort", 6000);
  settings::WriteProfileInt("HostLink", "ReplyTimeoutMs", 250);
  settings::WriteProfileInt("HostLink", "TransferTimeoutMs", 0);  // at least 1
  const CHostLinkLimits l = CHostLinkLimits::FromSettings();
  EXPECT_EQ(l.controlPort, 6000);
  EXPECT_EQ(l.replyMs, 250);
  EXPECT_EQ(l.transferMs, 1);
  EXPECT_EQ(l.connectMs, 12000);
}

// A wait blocks in the event loop: ten seconds of a silent host cost the
// processor next to nothing (a loop that polls would burn all ten).
TEST_F(HostLinkTest, TenSecondWaitLeavesTheProcessorIdle) {
  limits.replyMs = 10000;
  limits.cancelCheckMs = 100;
  auto link = Connect();
  timespec before{}, after{};
  const qclock::Ticks start = qclock::TickCount();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  EXPECT_EQ(link->ReadPacket(5), -100);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  // It did wait: the silence is counted from the connection.
  EXPECT_GE(qclock::TickCount() - start, 10000);
  const double cpu = static_cast<double>(after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
  EXPECT_LT(cpu, 0.2);
}

}  // namespace
