// Uploads and downloads through the library against a real FTP server on
// loopback: the result codes, the block loop, cancel and pause, and what bad
// input and a failing server or disk leave behind.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "ftpconnection.h"
#include "ftptransfer.h"
#include "sendrixtest.h"
#include "settings.h"

using Transfers = SendrixTest;

namespace {

// A loopback port where nothing listens.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

bool AnyContains(const std::vector<CString>& texts, const char* part) {
  for (const CString& t : texts)
    if (t.Find(part) >= 0) return true;
  return false;
}

}  // namespace

// Every way a transfer or its login can end, with the code, the message the
// user sees and what stays behind. Without the checks before the transfer a
// missing remote file would truncate the local one, a bad login would be
// reported as a success, and a second start would run beside the first.
TEST_F(Transfers, ResultCodes) {
  const QByteArray big = Bytes(600000);
  struct Case {
    const char* what;
    std::function<int()> run;
    int code;
    const char* message;          // a part of the box shown, or null for no box
    std::function<void()> after;  // what must hold afterwards
  };
  const std::vector<Case> cases = {
      {"wrong password",
       [&] { return app->Login("127.0.0.1", server->User(), "not-the-password", server->Port(), 0, 4096); },
       kFtpNotConnected, "530", [&] { EXPECT_FALSE(app->LoggedIn()); }},
      {"closed port",
       [&] { return app->Login("127.0.0.1", server->User(), server->Password(), ClosedPort(), 0, 4096); },
       kFtpNotConnected, "onnect", [&] { EXPECT_FALSE(app->LoggedIn()); }},
      {"server name that is not one",
       [&] { return app->Login("host/evil@x", server->User(), server->Password(), server->Port(), 0, 4096); },
       kFtpNotConnected, "is not the name", nullptr},
      {"missing remote file",
       [&] {
         Write("kept.dat", "old contents");
         return Login() == 0 ? Receive("NOPE.DAT", "kept.dat") : -1;
       },
       kFtpRemoteNotFound, "Remote File Not Found",
       [&] {
         EXPECT_EQ(Read("kept.dat"), "old contents");
         EXPECT_FALSE(app->LoggedIn());
       }},
      {"unreadable local file", [&] { return Login() == 0 ? Send("X.DAT", "DBTEXT\\NOWHERE.DAT") : -1; },
       kFtpGenericError, "NOWHERE.DAT", [&] { EXPECT_FALSE(QFile::exists(RemotePath("X.DAT"))); }},
      {"local folder, not a file",
       [&] {
         QDir().mkdir("DBTEXT");
         return Login() == 0 ? Send("X.DAT", "DBTEXT") : -1;
       },
       kFtpGenericError, "is not a file", nullptr},
      {"upload not logged in", [&] { return Send("X.DAT", "x.dat"); }, kFtpNotConnected,
       "SendFile Failed.  No FTP Connection Established.", nullptr},
      {"download not logged in", [&] { return Receive("X.DAT", "x.dat"); }, kFtpNotConnected,
       "RcvFile Failed. No FTP Connection Established.", nullptr},
      {"no remote name", [&] { return Login() == 0 ? Send("", "x.dat") : -1; }, kFtpFilenamesRequired,
       "SendFile Failed. Filenames Not Initialized.", nullptr},
      {"no local path", [&] { return Login() == 0 ? Receive("X.DAT", "") : -1; }, kFtpFilenamesRequired,
       "RcvFile Failed. Filenames Not Initialized.", nullptr},
      {"cancel upload",
       [&] {
         Write("big.dat", big);
         PauseAfter(1);
         if (Login() != 0 || app->SendFile("BIG.DAT", "big.dat") != 0 || !WaitPaused()) return -1;
         boxes.Answer(msgbox::IdYes);
         app->CommWindow().OnCancelTransfer();
         return WaitDone();
       },
       kFtpCanceled, "File Transfer Canceled.",
       [&] {
         EXPECT_FALSE(QFile::exists(RemotePath("BIG.DAT"))) << "the partial upload stays on the server";
         EXPECT_TRUE(app->CommCanceled());
         EXPECT_FALSE(app->LoggedIn());
       }},
      {"cancel download",
       [&] {
         Write(RemotePath("BIG.DAT"), big);
         PauseAfter(1);
         if (Login() != 0 || app->ReceiveFile("BIG.DAT", "big.dat") != 0 || !WaitPaused()) return -1;
         boxes.Answer(msgbox::IdYes);
         app->CommWindow().OnCancelTransfer();
         return WaitDone();
       },
       kFtpCanceled, nullptr,
       [&] {
         const QByteArray got = Read("big.dat");
         EXPECT_FALSE(got.isEmpty()) << "the partial download is kept";
         EXPECT_LT(got.size(), big.size());
         EXPECT_TRUE(big.startsWith(got));
         EXPECT_TRUE(app->CommCanceled());
         EXPECT_FALSE(app->LoggedIn());
       }},
      {"start while busy",
       [&] {
         Write("big.dat", big);
         PauseAfter(1);
         if (Login() != 0 || app->SendFile("BIG.DAT", "big.dat") != 0 || !WaitPaused()) return -1;
         const int upload = app->SendFile("OTHER.DAT", "big.dat");
         const int download = app->ReceiveFile("OTHER.DAT", "other.dat");
         Resume();
         const int first = WaitDone();
         return upload == kFtpBusy && download == kFtpNotConnected && first == 0 ? 11 : -1;
       },
       kFtpBusy, nullptr,
       [&] {
         EXPECT_EQ(Read(RemotePath("BIG.DAT")), big) << "the running transfer was disturbed";
         EXPECT_FALSE(QFile::exists(RemotePath("OTHER.DAT")));
         EXPECT_FALSE(QFile::exists("other.dat"));
         EXPECT_TRUE(app->LoggedIn());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app = std::make_unique<CSendrixApp>();
    app->SetApplicationWindow(&handle);
    paused = false;
    const std::size_t shownBefore = boxes.Shown().size();
    EXPECT_EQ(c.run(), c.code);
    const std::vector<CString> all = Shown();
    const std::vector<CString> shown(all.begin() + static_cast<long>(shownBefore), all.end());
    if (c.message)
      EXPECT_TRUE(AnyContains(shown, c.message)) << (shown.empty() ? "no box" : shown.back().c_str());
    else
      for (const CString& t : shown) EXPECT_GE(t.Find("Are you sure"), 0) << "a box: " << t.c_str();
    if (c.after) c.after();
  }
}

// The block size a login stores, seen in the blocks an upload moves: every
// block but the last has that size.
TEST_F(Transfers, LoginClampsTheBlockSize) {
  const QByteArray data = Bytes(20000);
  ASSERT_TRUE(Write("data.dat", data));
  const struct {
    int asked, stored;
  } cases[] = {{0, 16}, {16, 16}, {17, 17}, {8191, 8191}, {8192, 8192}, {100000, 8192}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    std::mutex mu;
    std::vector<std::uint64_t> moved;
    app->SetBlockHook([&](sendrix::CTransferControl&, std::uint64_t m) {
      std::lock_guard<std::mutex> lock(mu);
      moved.push_back(m);
    });
    ASSERT_EQ(Login(c.asked), 0);
    EXPECT_EQ(app->Session()->BlockSize(), c.stored);
    ASSERT_EQ(Send("DATA.DAT", "data.dat"), 0);
    std::lock_guard<std::mutex> lock(mu);
    ASSERT_EQ(moved.size(), static_cast<std::size_t>((data.size() + c.stored - 1) / c.stored));
    std::uint64_t before = 0;
    for (std::size_t i = 0; i + 1 < moved.size(); ++i) {
      EXPECT_EQ(moved[i] - before, static_cast<std::uint64_t>(c.stored)) << "block " << i;
      before = moved[i];
    }
    EXPECT_EQ(moved.back(), static_cast<std::uint64_t>(data.size()));
  }
}

// A file goes up and comes back the same, at the block size the host
// session uses, and the status window counted every byte both ways.
TEST_F(Transfers, AFileComesBackByteForByte) {
  const QByteArray data = Bytes(5 * 1024 * 1024);
  ASSERT_TRUE(Write("orders.dat", data));
  ASSERT_EQ(Login(8192), 0);
  ASSERT_EQ(Send("ORDERS.DAT", "orders.dat"), 0);
  EXPECT_EQ(Read(RemotePath("ORDERS.DAT")), data);
  EXPECT_TRUE(app->LoggedIn()) << "a complete transfer keeps the session";
  ASSERT_EQ(Receive("ORDERS.DAT", "back.dat"), 0);
  EXPECT_EQ(Read("back.dat"), data);
  const CCommInfoModel& window = app->CommWindow();
  EXPECT_EQ(window.SentTotal(), static_cast<std::uint64_t>(data.size()));
  EXPECT_EQ(window.ReceivedTotal(), static_cast<std::uint64_t>(data.size()));
  EXPECT_EQ(window.InfoText(), "Received 5242880 of 5242880 bytes");
  EXPECT_EQ(window.TotalsText(), "5.00 MB Sent\n5.00 MB Received");
  EXPECT_EQ(window.TitleText(), "") << "the title line is cleared after the transfer";
  // The bar stands where the last piece began: 99, or 100 when the network
  // happened to hand over the file's last 80 bytes or fewer on their own.
  EXPECT_GE(window.ProgressPos(), 99);
  EXPECT_LE(window.ProgressPos(), 100);
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

// Names from the host that are not plain file names of the working folder
// are refused before anything is sent or touched.
TEST_F(Transfers, UnsafeRemoteNamesAreRefused) {
  ASSERT_TRUE(Write("local.dat", "local"));
  ASSERT_TRUE(QDir().mkpath(Root() + "/sub"));
  const char* names[] = {"../escape.dat", "sub/x.dat", "sub\\x.dat", "..",          "a..b",
                         "x\ry.dat",      "x\ny.dat",  "tab\t.dat",  "del\x7f.dat", "ff\xff.dat"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    for (bool send : {true, false}) {
      ASSERT_EQ(Login(), 0);
      const std::size_t before = boxes.Shown().size();
      EXPECT_EQ(send ? Send(name, "local.dat") : Receive(name, "got.dat"), kFtpFilenamesRequired);
      ASSERT_GT(boxes.Shown().size(), before);
      EXPECT_GE(boxes.Shown().back().text.Find("Invalid Remote Filename"), 0);
      EXPECT_FALSE(QFile::exists("got.dat"));
    }
  }
  EXPECT_EQ(QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
  EXPECT_TRUE(QDir(Root() + "/sub").isEmpty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString((Dir() / "escape.dat").string())));
  EXPECT_EQ(server->Log().count("STOR"), 0);
}

// curl's own trace of the dialogue with the server, and every text shown,
// never hold the password.
TEST_F(Transfers, ThePasswordStaysOutOfTheTraceAndTheTexts) {
  std::mutex mu;
  std::string trace;
  sendrix::SetFtpTrace([&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mu);
    trace += line;
  });
  ASSERT_TRUE(Write("small.dat", Bytes(3000)));
  ASSERT_EQ(Login(), 0);
  ASSERT_EQ(Send("SMALL.DAT", "small.dat"), 0);
  ASSERT_EQ(Receive("SMALL.DAT", "again.dat"), 0);
  EXPECT_EQ(app->Login("127.0.0.1", server->User(), "Wrong-Pass-41", server->Port(), 0, 4096), kFtpNotConnected);
  sendrix::SetFtpTrace(nullptr);
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_NE(trace.find("> USER quintar"), std::string::npos) << trace;
  EXPECT_NE(trace.find("> PASS ****"), std::string::npos) << trace;
  EXPECT_EQ(trace.find(server->Password()), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Wrong-Pass-41"), std::string::npos) << trace;
  ASSERT_FALSE(boxes.Shown().empty());
  for (const msgbox::Request& r : boxes.Shown()) {
    EXPECT_EQ(r.text.Find(server->Password()), -1) << r.text.c_str();
    EXPECT_EQ(r.text.Find("Wrong-Pass-41"), -1) << r.text.c_str();
  }
}

// "No" to the cancel question: the transfer goes on from the byte where it
// waited and completes, both ways.
TEST_F(Transfers, AnsweringNoGoesOnFromTheSameByte) {
  const QByteArray data = Bytes(700000);
  ASSERT_TRUE(Write("up.dat", data));
  ASSERT_TRUE(Write(RemotePath("DOWN.DAT"), data));
  for (bool send : {true, false}) {
    SCOPED_TRACE(send ? "upload" : "download");
    paused = false;
    PauseAfter(4096);
    ASSERT_EQ(Login(), 0);
    ASSERT_EQ(send ? app->SendFile("UP.DAT", "up.dat") : app->ReceiveFile("DOWN.DAT", "down.dat"), 0);
    ASSERT_TRUE(WaitPaused());
    boxes.Answer(msgbox::IdNo);
    app->CommWindow().OnCancelTransfer();
    EXPECT_FALSE(app->CommWindow().CancelConfirmed());
    EXPECT_EQ(WaitDone(), 0);
    EXPECT_EQ(Read(send ? RemotePath("UP.DAT") : QString("down.dat")), data);
    EXPECT_TRUE(app->LoggedIn());
    EXPECT_FALSE(app->CommCanceled());
  }
}

// CancelFTP while the worker is in the middle of its block loop: the
// session goes at once, but the connection the worker uses stays until the
// worker has ended (and deleted the partial upload) by itself.
TEST_F(Transfers, CancelFtpLeavesTheWorkerItsConnection) {
  const QByteArray data = Bytes(700000);
  ASSERT_TRUE(Write("up.dat", data));
  PauseAfter(1);
  ASSERT_EQ(Login(), 0);
  ASSERT_EQ(app->SendFile("UP.DAT", "up.dat"), 0);
  ASSERT_TRUE(WaitPaused());
  app->CancelFTP();
  EXPECT_EQ(app->Session(), nullptr);
  EXPECT_FALSE(app->LoggedIn());
  EXPECT_TRUE(app->CommCanceled());
  EXPECT_TRUE(app->FtpWorking()) << "the worker is still registered";
  EXPECT_EQ(WaitDone(), kFtpCanceled);
  EXPECT_FALSE(app->FtpWorking());
  EXPECT_FALSE(QFile::exists(RemotePath("UP.DAT")));
  // The next login makes a fresh session that works.
  ASSERT_EQ(Login(), 0);
  ASSERT_EQ(Send("UP.DAT", "up.dat"), 0);
  EXPECT_EQ(Read(RemotePath("UP.DAT")), data);
}

// A server that goes away mid-transfer ends it with a code and a dropped
// session; the worker is joined and the next login starts afresh.
TEST_F(Transfers, AServerGoneMidTransferDropsTheSession) {
  const QByteArray data = Bytes(3 * 1024 * 1024);
  ASSERT_TRUE(Write("up.dat", data));
  ASSERT_TRUE(Write(RemotePath("DOWN.DAT"), data));
  const struct {
    bool send;
    int code;
  } cases[] = {{true, kFtpNetworkError}, {false, kFtpGenericError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.send ? "upload" : "download");
    if (!server->Running()) {
      server = std::make_unique<testsupport::FtpServer>(Root());
      ASSERT_TRUE(server->Running());
    }
    paused = false;
    PauseAfter(8192);
    ASSERT_EQ(Login(), 0);
    ASSERT_EQ(c.send ? app->SendFile("UP.DAT", "up.dat") : app->ReceiveFile("DOWN.DAT", "down.dat"), 0);
    ASSERT_TRUE(WaitPaused());
    server->Stop();
    Resume();
    EXPECT_EQ(WaitDone(), c.code);
    EXPECT_FALSE(app->FtpWorking());
    EXPECT_FALSE(app->LoggedIn());
    EXPECT_EQ(app->Session(), nullptr);
  }
}

// A full disk: the download reports the failed write, also when only the
// last write-out of the buffer fails, instead of a complete transfer.
TEST_F(Transfers, AFullDiskIsReportedNotSwallowed) {
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (int size : {1000, 300000}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(Write(RemotePath("UPD.DAT"), Bytes(size)));
    ASSERT_EQ(Login(), 0);
    const std::size_t before = boxes.Shown().size();
    EXPECT_EQ(Receive("UPD.DAT", "/dev/full"), kFtpGenericException);
    ASSERT_GT(boxes.Shown().size(), before);
    EXPECT_GE(boxes.Shown().back().text.Find("No space left on device"), 0) << boxes.Shown().back().text.c_str();
    EXPECT_FALSE(app->LoggedIn());
  }
}

// The caller's WM_TRANSFERDONE handler still sees the transfer registered;
// once it returned, the next transfer may start.
TEST_F(Transfers, FtpWorkingStaysTrueInsideTheDoneHandler) {
  ASSERT_TRUE(Write("a.dat", Bytes(100)));
  ASSERT_EQ(Login(), 0);
  ASSERT_EQ(app->SendFile("A.DAT", "a.dat"), 0);
  EXPECT_TRUE(app->FtpWorking());
  ASSERT_EQ(WaitDone(), 0);
  EXPECT_EQ(workingInHandler, std::vector<bool>{true});
  EXPECT_FALSE(app->FtpWorking());
}

// Empty and tiny files: nothing moves for an empty one, and under 100
// bytes the bar stays at 0; both end complete.
TEST_F(Transfers, EmptyAndTinyFilesComplete) {
  std::atomic<int> blocks{0};
  app->SetBlockHook([&](sendrix::CTransferControl&, std::uint64_t) { ++blocks; });
  ASSERT_TRUE(Write("empty.dat", QByteArray()));
  ASSERT_TRUE(Write(RemotePath("TINY.DAT"), Bytes(50)));
  ASSERT_EQ(Login(), 0);
  EXPECT_EQ(Send("EMPTY.DAT", "empty.dat"), 0);
  EXPECT_TRUE(QFile::exists(RemotePath("EMPTY.DAT")));
  EXPECT_EQ(Receive("EMPTY.DAT", "empty-back.dat"), 0);
  EXPECT_TRUE(QFile::exists("empty-back.dat"));
  EXPECT_EQ(QFileInfo("empty-back.dat").size(), 0);
  EXPECT_EQ(blocks.load(), 0);
  EXPECT_EQ(Receive("TINY.DAT", "tiny.dat"), 0);
  EXPECT_EQ(Read("tiny.dat"), Bytes(50));
  EXPECT_EQ(app->CommWindow().ProgressPos(), 0);
  EXPECT_EQ(app->CommWindow().InfoText(), "Received 50 of 50 bytes");
}

// The timeouts are settings, with their defaults when unset or unusable.
TEST(FtpSettings, TimeoutsComeFromTheSettings) {
  struct Scratch : testsupport::ScratchTest {
    void TestBody() override {}
    using ScratchTest::SetUp;
    using ScratchTest::TearDown;
  } scratch;
  scratch.SetUp();
  sendrix::FtpTimeouts t = sendrix::FtpTimeouts::FromSettings();
  EXPECT_EQ(t.connectSec, 30);
  EXPECT_EQ(t.responseSec, 30);
  EXPECT_EQ(t.lowSpeedSec, 120);
  settings::WriteProfileInt("FTP", "ConnectTimeoutSec", 5);
  settings::WriteProfileInt("FTP", "ResponseTimeoutSec", 0);
  settings::WriteProfileInt("FTP", "LowSpeedTimeSec", 45);
  t = sendrix::FtpTimeouts::FromSettings();
  EXPECT_EQ(t.connectSec, 5);
  EXPECT_EQ(t.responseSec, 30);
  EXPECT_EQ(t.lowSpeedSec, 45);
  scratch.TearDown();
}

// Active FTP, where the server connects back for the data, moves files as
// passive FTP does; passive is what a profile gets unless it asks.
TEST_F(Transfers, ActiveModeMovesFilesToo) {
  std::mutex mu;
  std::string trace;
  sendrix::SetFtpTrace([&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mu);
    trace += line;
  });
  const QByteArray data = Bytes(50000);
  ASSERT_TRUE(Write("a.dat", data));
  for (int active : {1, 0}) {
    SCOPED_TRACE(active);
    trace.clear();
    ASSERT_EQ(app->Login("127.0.0.1", server->User(), server->Password(), server->Port(), active, 4096), 0);
    ASSERT_EQ(Send("MODE.DAT", "a.dat"), 0);
    ASSERT_EQ(Receive("MODE.DAT", "b.dat"), 0);
    EXPECT_EQ(Read("b.dat"), data);
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(trace.find("> EPRT") != std::string::npos, active == 1) << trace;
    EXPECT_EQ(trace.find("> EPSV") != std::string::npos, active == 0) << trace;
  }
  sendrix::SetFtpTrace(nullptr);
}

namespace {

// A window that notes the thread of every change it is asked to show.
struct ThreadNotingUi : CCommWindowUi {
  struct View : CCommInfoView {
    explicit View(ThreadNotingUi& ui) : ui(ui) {}
    void Refresh() override {
      std::lock_guard<std::mutex> lock(ui.mu);
      ui.threads.insert(std::this_thread::get_id());
      ++ui.refreshes;
    }
    void Focus() override {}
    ThreadNotingUi& ui;
  };
  std::unique_ptr<CCommInfoView> Create(CCommInfoModel&, void*) override { return std::make_unique<View>(*this); }
  std::mutex mu;
  std::set<std::thread::id> threads;
  int refreshes = 0;
};

}  // namespace

// The worker never writes to the window or shows a box itself: both happen
// on the user-interface thread, however the transfer ends.
TEST_F(Transfers, WindowWritesAndBoxesComeOnTheUserInterfaceThread) {
  ThreadNotingUi ui;
  InstallCommWindowUi(&ui);
  std::set<std::thread::id> boxThreads;
  msgbox::SetHandler([&](const msgbox::Request&) {
    boxThreads.insert(std::this_thread::get_id());
    return static_cast<int>(msgbox::IdOk);
  });
  ASSERT_TRUE(Write("up.dat", Bytes(300000)));
  ASSERT_EQ(Login(512), 0);
  EXPECT_EQ(Send("UP.DAT", "up.dat"), 0);
  EXPECT_EQ(Receive("MISSING.DAT", "x.dat"), kFtpRemoteNotFound);
  EXPECT_EQ(Send("UP.DAT", "up.dat"), kFtpNotConnected);
  msgbox::SetHandler(nullptr);
  InstallCommWindowUi(nullptr);
  app.reset();
  EXPECT_GT(ui.refreshes, 0);
  EXPECT_EQ(ui.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(boxThreads, std::set<std::thread::id>{std::this_thread::get_id()});
}
