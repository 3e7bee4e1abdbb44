// The inter-program layer between real processes: the helper program
// qipc_peer plays the other side. Every test runs in a scratch runtime folder
// of its own (XDG_RUNTIME_DIR) with a settings file of its own, so tests can
// run in parallel and never touch the user's real endpoints.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "peerproto.h"
#include "qipc.h"
#include "childprocess.h"
#include "settings.h"

using namespace qipc;

namespace {

QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "qipc_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return app;
}

using testsupport::SpinUntil;

// One started helper program and the lines it printed.
class Peer : public testsupport::LineProcess {
 public:
  explicit Peer(QStringList args) : LineProcess("qipc_peer", args) {}
  bool Ready() { return WaitFor("ready"); }
};

class Ipc : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Short, so that socket names fit their address.
    m_scratch = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qipc-XXXXXX"));
    ASSERT_TRUE(m_scratch->isValid());
    ::setenv("XDG_RUNTIME_DIR", m_scratch->path().toLocal8Bit().constData(), 1);
    ::setenv("QUINTAR_SETTINGS_FILE", (m_scratch->path() + "/settings.ini").toLocal8Bit().constData(), 1);
    SetTimeout(3000);
  }
  void TearDown() override {
    ReleaseSessionMark();
    SharedBlock::Unlink();
  }
  static void SetTimeout(int ms) {
    ASSERT_TRUE(settings::WriteProfileInt("Programs", "MessageTimeoutMs", ms));
    ReloadMessageTimeout();
  }
  QString Folder() const { return m_scratch->path() + "/quintar"; }

  std::unique_ptr<QTemporaryDir> m_scratch;
};

// ---------------------------------------------------------------------------
// Window references and messages within one process

TEST_F(Ipc, WindowRefsTravelInAParameterAndCompareByWindow) {
  Receiver r;
  WindowRef a = r.AddWindow([](std::uint32_t, WParam, LParam) -> LResult { return 0; });
  WindowRef b = r.AddWindow([](std::uint32_t, WParam, LParam) -> LResult { return 0; });
  EXPECT_EQ(r.MainWindow(), a);
  EXPECT_NE(a, b);
  EXPECT_EQ(WindowRef::FromParam(a.ToParam()), a);
  EXPECT_GT(a.ToParam(), 0);
  EXPECT_TRUE(WindowRef::FromParam(kRepostedParam).IsNull());
  EXPECT_TRUE(WindowRef::FromParam(0).IsNull());
  EXPECT_EQ(WindowRef().ToParam(), 0);
  const WindowRef top(0x7fffffffu, 0xffffffffu);
  EXPECT_EQ(WindowRef::FromParam(top.ToParam()), top);
  EXPECT_EQ(EndpointOf("OrderAppClass"), EndpointOf("OrderAppClass"));
  EXPECT_NE(EndpointOf("OrderAppClass"), EndpointOf("PickupAppClass"));
  for (const char* bad : {"", "../x", "a/b", "QuintarPasswordOK", "with blank"}) EXPECT_FALSE(IsValidClassName(bad)) << bad;
}

TEST_F(Ipc, InProcessSendIsADirectCallAndPostIsQueued) {
  Receiver r("OrderAppClass");
  ASSERT_EQ(r.status(), Receiver::Status::Listening) << r.ErrorText().toStdString();
  std::vector<std::string> seen;
  WindowRef w = r.AddWindow([&](std::uint32_t msg, WParam wp, LParam) -> LResult {
    seen.push_back(std::to_string(msg) + (InSendMessage() ? " sent" : " direct"));
    return static_cast<LResult>(wp) * 2;
  });
  EXPECT_EQ(FindWindow("OrderAppClass"), w);
  EXPECT_EQ(SendMessage(w, WM_REFRESHVIEW, 21, 0), 42);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "1029 direct");  // not "sent from another program"

  EXPECT_TRUE(PostMessage(w, WM_PRICEBOOKSHOW, SW_RESTORE, 0));
  EXPECT_EQ(seen.size(), 1u);  // not yet: it waits for the event loop
  ASSERT_TRUE(SpinUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1], "1032 direct");

  // A handler that posts to itself again each time leaves the event loop its
  // turn between the deliveries.
  int reposts = 0;
  bool timerRan = false;
  WindowRef again = r.AddWindow([&](std::uint32_t, WParam, LParam) -> LResult {
    ++reposts;
    if (!timerRan && reposts < 100000) PostMessage(again, WM_REFRESHVIEW, 0, 0);
    return 0;
  });
  QTimer::singleShot(1, [&] { timerRan = true; });
  ASSERT_TRUE(PostMessage(again, WM_REFRESHVIEW, 0, 0));
  ASSERT_TRUE(SpinUntil([&] { return timerRan; }));
  EXPECT_LT(reposts, 100000);  // the timer came while the handler kept posting

  r.RemoveWindow(w);
  LResult result = 5;
  EXPECT_EQ(TrySendMessage(w, WM_REFRESHVIEW, 0, 0, result), SendStatus::NoWindow);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(PostMessage(w, WM_REFRESHVIEW, 0, 0));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Ipc, PostFromAnotherThreadArrivesOnTheReceiversThread) {
  Receiver r;
  QThread* where = nullptr;
  WindowRef w = r.AddWindow([&](std::uint32_t, WParam, LParam) -> LResult {
    where = QThread::currentThread();
    return 0;
  });
  std::unique_ptr<QThread> worker(QThread::create([w] { PostMessage(w, WM_TRANSFERDONE, 0, 0); }));
  worker->start();
  worker->wait();
  ASSERT_TRUE(SpinUntil([&] { return where != nullptr; }));
  EXPECT_EQ(where, QThread::currentThread());
}

TEST_F(Ipc, TheTimeoutIsASettingOfFiveSecondsByDefault) {
  ASSERT_TRUE(settings::DeleteProfileValue("Programs", "MessageTimeoutMs"));
  ReloadMessageTimeout();
  EXPECT_EQ(MessageTimeoutMs(), 5000);
  SetTimeout(250);
  EXPECT_EQ(MessageTimeoutMs(), 250);
  SetTimeout(0);  // not a usable timeout
  EXPECT_EQ(MessageTimeoutMs(), 5000);
}

TEST_F(Ipc, NothingRunningMeansNoWindow) {
  EXPECT_TRUE(FindWindow("PickupAppClass").IsNull());
  const WindowRef gone(EndpointOf("PickupAppClass"), 1);
  LResult result = 3;
  EXPECT_EQ(TrySendMessage(gone, WM_REFRESHVIEW, 0, 0, result), SendStatus::NoWindow);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(PostMessage(gone, WM_REFRESHVIEW, 0, 0));
  EXPECT_FALSE(ActivateWindow(gone));
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(SharedBlock::Open());  // nobody made the block
}

// ---------------------------------------------------------------------------
// Two processes

TEST_F(Ipc, SixSharedRequestsThroughTheBlock) {
  SharedBlock kept = SharedBlock::Create();
  ASSERT_TRUE(kept);
  Peer peer({"serve", "OrderAppClass"});
  ASSERT_TRUE(peer.Ready());
  WindowRef order = FindWindow("OrderAppClass");
  ASSERT_FALSE(order.IsNull());

  SharedBlock block = SharedBlock::Open();
  ASSERT_TRUE(block);
  std::memset(block.get(), 0, sizeof(SharedRequestBlock));

  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_ORDEROPEN, 0), 1);
  EXPECT_EQ(block->flag, 1);
  block->flag = 0;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_ORDEREDITABLE, 0), 1);
  EXPECT_EQ(block->flag, 1);
  block->flag = 0;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_HOSTFLAG, 0), 1);
  EXPECT_EQ(block->flag, 1);

  SetRequestText(*block, "ITEM0001\tCAT01\tMAJ\tPL");
  SharedRequestBlock before = *block;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_ACCEPTITEM, 0), 1);
  SetRequestText(*block, "PROP0001\tCAT01\tMAJ\tPL");
  before = *block;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_ACCEPTITEM, 0), 0);
  EXPECT_EQ(std::memcmp(&before, block.get(), sizeof before), 0);  // not written

  std::memset(block->customerNumber, 'x', sizeof block->customerNumber);
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_GETCUSTOMER, 0), 1);
  EXPECT_EQ(CustomerNumber(*block), "004711");  // cut to six
  EXPECT_EQ(block->customerNumber[6], '\0');

  SetRequestText(*block, "item0002");
  block->flag = 1;  // move there
  block->row = 77;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_FINDITEM, 0), 1);
  EXPECT_EQ(block->row, 1);
  EXPECT_EQ(block->flag, 1);
  EXPECT_TRUE(peer.WaitFor("goto 1"));
  SetRequestText(*block, "NOSUCH");
  block->flag = 0;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, SRQ_FINDITEM, 0), 1);
  EXPECT_EQ(block->row, 1);  // kept
  EXPECT_EQ(block->flag, 0);

  before = *block;
  EXPECT_EQ(SendMessage(order, WM_SHAREDREQUEST, 6, 0), 0);
  EXPECT_EQ(std::memcmp(&before, block.get(), sizeof before), 0);
}

TEST_F(Ipc, EveryMessageReachesTheOtherProgram) {
  SharedBlock block = SharedBlock::Create();
  ASSERT_TRUE(block);
  Peer peer({"serve", "PickupAppClass"});
  ASSERT_TRUE(peer.Ready());
  WindowRef target = FindWindow("PickupAppClass");
  ASSERT_FALSE(target.IsNull());
  Receiver me("OrderAppClass");
  WindowRef frame = me.AddWindow([](std::uint32_t, WParam, LParam) -> LResult { return 0; });

  EXPECT_EQ(SendMessage(target, peer::kInSend, 0, 0), 1);  // the receiver sees "sent"

  // Handed over through the block, finished after the sender was released.
  SetRequestText(*block, "004711");
  EXPECT_EQ(SendMessage(target, WM_PICKUPCUSTOMER, 1, 0), 1);
  EXPECT_TRUE(peer.WaitFor("pickup 004711"));
  SetRequestText(*block, "004712");
  EXPECT_EQ(SendMessage(target, WM_INVENTORYCUSTOMER, 1, 0), 1);
  EXPECT_TRUE(peer.WaitFor("inventory 004712"));

  // Two items in quick succession arrive in the order sent.
  SetRequestText(*block, "ITEM0001    CS ");
  EXPECT_EQ(SendMessage(target, WM_SHAREDADDITEM, 1, 0), 1);
  SetRequestText(*block, "ITEM0002    EA ");
  EXPECT_EQ(SendMessage(target, WM_SHAREDADDITEM, 1, 0), 1);
  ASSERT_TRUE(peer.WaitFor("additem ITEM0002    EA "));
  const QList<QByteArray> lines = peer.Lines();
  EXPECT_LT(lines.indexOf("additem ITEM0001    CS "), lines.indexOf("additem ITEM0002    EA "));

  EXPECT_EQ(SendMessage(target, WM_OPENORDER, 12345, frame.ToParam()), 1);
  EXPECT_TRUE(peer.WaitFor("openorder 12345 " + QByteArray::number(frame.ToParam())));
  EXPECT_EQ(SendMessage(target, WM_REFRESHVIEW, 0, 0), 1);
  EXPECT_TRUE(peer.WaitFor("refresh sent"));
  EXPECT_EQ(SendMessage(target, WM_HOSTMESSAGE, 0, 0), 1);
  EXPECT_TRUE(peer.WaitFor("hostmessage sent"));
  EXPECT_EQ(SendMessage(target, WM_PRICEBOOKSHOW, SW_RESTORE, 0), 1);
  EXPECT_TRUE(peer.WaitFor("show 9"));
  EXPECT_EQ(SendMessage(target, WM_TRANSFERDONE, 3, 0), 1);
  EXPECT_TRUE(peer.WaitFor("transfer 3"));
  EXPECT_EQ(SendMessage(target, peer::kEcho, 40, 2), 42);

  // Posted: no answer, delivered as a posted message.
  EXPECT_TRUE(PostMessage(target, WM_REFRESHVIEW, 0, 0));
  EXPECT_TRUE(peer.WaitFor("refresh posted"));
  EXPECT_TRUE(PostMessage(target, WM_PRICEBOOKSHOW, SW_MINIMIZE, 0));
  EXPECT_TRUE(peer.WaitFor("show 6"));

  // A window id the other program does not have: no answer, nothing breaks.
  LResult result = 9;
  EXPECT_EQ(TrySendMessage(WindowRef(target.endpoint(), 999), WM_REFRESHVIEW, 0, 0, result), SendStatus::NoWindow);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SendMessage(target, peer::kEcho, 1, 1), 2);
}

TEST_F(Ipc, ReceiverCallsBackIntoTheSenderBeforeAnswering) {
  Receiver me("PickupAppClass");
  ASSERT_EQ(me.status(), Receiver::Status::Listening);
  bool sawSent = false;
  me.AddWindow([&](std::uint32_t msg, WParam w, LParam) -> LResult {
    if (msg != peer::kCalledBack) return 0;
    sawSent = InSendMessage();
    return static_cast<LResult>(w) * 10;
  });
  Peer peer({"serve", "OrderAppClass", "PickupAppClass"});
  ASSERT_TRUE(peer.Ready());
  EXPECT_EQ(SendMessage(FindWindow("OrderAppClass"), peer::kCallBack, 7, 0), 1070);
  EXPECT_TRUE(sawSent);
}

TEST_F(Ipc, PostedMessagesWaitUntilTheSendReturns) {
  Peer peer({"serve", "OrderAppClass"});
  ASSERT_TRUE(peer.Ready());
  Receiver me;
  bool delivered = false;
  WindowRef w = me.AddWindow([&](std::uint32_t, WParam, LParam) -> LResult {
    delivered = true;
    return 0;
  });
  ASSERT_TRUE(PostMessage(w, WM_REFRESHVIEW, 0, 0));
  EXPECT_EQ(SendMessage(FindWindow("OrderAppClass"), peer::kEcho, 1, 2), 3);
  EXPECT_FALSE(delivered);  // the send's wait did not run it
  EXPECT_TRUE(SpinUntil([&] { return delivered; }));
}

TEST_F(Ipc, PeerThatHangsGivesZeroAfterTheTimeoutAndTheLoopRunsMeanwhile) {
  SetTimeout(300);
  Peer peer({"serve", "OrderAppClass"});
  ASSERT_TRUE(peer.Ready());
  int ticks = 0;
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [&] { ++ticks; });
  repaint.start(20);
  QElapsedTimer t;
  t.start();
  LResult result = 9;
  EXPECT_EQ(TrySendMessage(FindWindow("OrderAppClass"), peer::kHang, 0, 0, result), SendStatus::NoAnswer);
  const qint64 ms = t.elapsed();
  EXPECT_EQ(result, 0);
  EXPECT_GE(ms, 250);
  EXPECT_LT(ms, 2500);
  EXPECT_GT(ticks, 0);  // the event loop went on during the wait
  EXPECT_EQ(SendMessage(FindWindow("OrderAppClass"), peer::kEcho, 1, 1), 0);  // still hung: 0 again
}

TEST_F(Ipc, ASlowAnswerArrivesWhileTheLoopRuns) {
  Peer peer({"serve", "OrderAppClass"});
  ASSERT_TRUE(peer.Ready());
  const WindowRef w = FindWindow("OrderAppClass");
  int ticks = 0;
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [&] { ++ticks; });
  repaint.start(5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessage(w, peer::kSlowEcho, 40, i), 40 + i);
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(SendMessage(w, peer::kEcho, 1, 2), 3);
}

TEST_F(Ipc, PeerKilledWhileTheSenderWaitsGivesZeroAtOnce) {
  SetTimeout(4000);
  Peer peer({"serve", "OrderAppClass"});
  ASSERT_TRUE(peer.Ready());
  QTimer::singleShot(100, [&] { ::kill(static_cast<pid_t>(peer.Pid()), SIGKILL); });
  QElapsedTimer t;
  t.start();
  LResult result = 9;
  EXPECT_EQ(TrySendMessage(FindWindow("OrderAppClass"), peer::kHang, 0, 0, result), SendStatus::NoAnswer);
  EXPECT_EQ(result, 0);
  EXPECT_LT(t.elapsed(), 3000);  // within the timeout, not at its end
  peer.Kill();
  EXPECT_TRUE(FindWindow("OrderAppClass").IsNull());
}

TEST_F(Ipc, StaleEndpointAfterSigkillIsReplacedByTheNextProgram) {
  auto first = std::make_unique<Peer>(QStringList{"serve", "InventoryAppClass"});
  ASSERT_TRUE(first->Ready());
  EXPECT_EQ(SendMessage(FindWindow("InventoryAppClass"), peer::kEcho, 2, 3), 5);  // keeps a connection
  first->Kill();
  first.reset();
  // The killed program left its socket and lock file.
  EXPECT_TRUE(QFile::exists(Folder() + "/InventoryAppClass"));
  EXPECT_TRUE(QFile::exists(Folder() + "/InventoryAppClass.lock"));
  EXPECT_TRUE(FindWindow("InventoryAppClass").IsNull());

  Peer second({"serve", "InventoryAppClass"});
  ASSERT_TRUE(second.Ready());
  const WindowRef w = FindWindow("InventoryAppClass");
  ASSERT_FALSE(w.IsNull());
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(SendMessage(w, peer::kEcho, 20, 3), 23);

  // And within this process too.
  second.Kill();
  Receiver mine("InventoryAppClass");
  EXPECT_EQ(mine.status(), Receiver::Status::Listening) << mine.ErrorText().toStdString();
}

TEST_F(Ipc, SingleInstanceBringsTheFirstForwardAndEnds) {
  Peer first({"serve", "MailAppClass"});
  ASSERT_TRUE(first.Ready());
  Peer second({"serve", "MailAppClass"});
  EXPECT_EQ(second.WaitExit(), 3);
  EXPECT_TRUE(second.Lines().contains("running"));
  EXPECT_TRUE(first.WaitFor("activate 1"));

  // Within this process: the receiver says who runs.
  Receiver again("MailAppClass");
  EXPECT_EQ(again.status(), Receiver::Status::AlreadyRunning);
  EXPECT_EQ(again.RunningWindow(), FindWindow("MailAppClass"));
  EXPECT_TRUE(ActivateWindow(again.RunningWindow()));
  EXPECT_TRUE(first.WaitFor("activate 1"));
  // Its windows still work, for this process only.
  WindowRef local = again.AddWindow([](std::uint32_t, WParam, LParam) -> LResult { return 4; });
  EXPECT_EQ(SendMessage(local, 1, 0, 0), 4);
  EXPECT_NE(local, FindWindow("MailAppClass"));

  // Activation of a window of this process reaches its handler.
  Receiver own("PriceBookAppClass");
  WindowRef shown;
  own.SetActivateHandler([&](WindowRef w) { shown = w; });
  WindowRef main = own.AddWindow([](std::uint32_t, WParam, LParam) -> LResult { return 0; });
  EXPECT_TRUE(ActivateWindow(main));
  EXPECT_TRUE(SpinUntil([&] { return shown == main; }));
}

TEST_F(Ipc, SessionMarkAcrossThreeProcesses) {
  EXPECT_FALSE(HasSessionMark());
  Peer a({"mark"}), b({"mark"}), c({"mark"});
  ASSERT_TRUE(a.Ready());
  ASSERT_TRUE(b.Ready());
  ASSERT_TRUE(c.Ready());
  EXPECT_TRUE(HasSessionMark());
  EXPECT_FALSE(HoldsSessionMark());
  a.Write("release\n");
  EXPECT_EQ(a.WaitExit(), 0);
  EXPECT_TRUE(HasSessionMark());
  b.Kill();  // ends without releasing
  EXPECT_TRUE(HasSessionMark());
  c.Kill();  // the last holder, killed
  EXPECT_FALSE(HasSessionMark());
  // Nothing left to find.
  EXPECT_TRUE(QDir(Folder() + "/QuintarPasswordOK").entryList(QDir::Files).isEmpty());

  ASSERT_TRUE(AddSessionMark());
  EXPECT_TRUE(AddSessionMark());  // one reference per process
  EXPECT_TRUE(HoldsSessionMark());
  EXPECT_TRUE(HasSessionMark());
  EXPECT_EQ(QDir(Folder() + "/QuintarPasswordOK").entryList(QDir::Files).size(), 1);
  ReleaseSessionMark();
  EXPECT_FALSE(HasSessionMark());
}

TEST_F(Ipc, StartProgramPassesEachArgumentWhole) {
  const QString out = m_scratch->path() + "/args.out";
  const QStringList args = {"args", out, "two words", "\"004711\"", "it's", "$HOME;|&*", ""};
  qint64 pid = 0;
  ASSERT_TRUE(StartProgram("qipc_peer", args, &pid));
  EXPECT_GT(pid, 0);
  ASSERT_TRUE(SpinUntil([&] { return QFile::exists(out); }));
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> got = f.readAll().split('\0');
  got.removeLast();  // after the last terminator
  EXPECT_EQ(got, (QList<QByteArray>{"two words", "\"004711\"", "it's", "$HOME;|&*", ""}));

  // Nothing left as a zombie child of this process.
  const QString self = QString::number(::getpid());
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    QFile stat("/proc/" + entry + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[1] == self.toLatin1()) {
      EXPECT_NE(fields[0], "Z") << "zombie " << entry.toStdString();
    }
  }

  for (const char* bad : {"", ".", "..", "../qipc_peer", "/bin/sh", "no_such_program", "sub/prog"})
    EXPECT_FALSE(StartProgram(bad, {})) << bad;
  EXPECT_FALSE(ProgramFolder().isEmpty());
}

TEST_F(Ipc, AStartedProgramInheritsNeitherTheClassNorTheMark) {
  auto r = std::make_unique<Receiver>("OrderAppClass");
  ASSERT_EQ(r->status(), Receiver::Status::Listening);
  ASSERT_TRUE(AddSessionMark());
  qint64 pid = 0;
  ASSERT_TRUE(StartProgram("qipc_peer", {"idle", "10"}, &pid));
  r.reset();
  ReleaseSessionMark();
  // The child still runs, yet holds nothing of ours.
  EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);
  EXPECT_FALSE(HasSessionMark());
  EXPECT_TRUE(FindWindow("OrderAppClass").IsNull());
  Receiver again("OrderAppClass");
  EXPECT_EQ(again.status(), Receiver::Status::Listening);
  ::kill(static_cast<pid_t>(pid), SIGKILL);
}

TEST_F(Ipc, EveryEndpointIsPrivateToTheUser) {
  Receiver r("OrderAppClass");
  ASSERT_EQ(r.status(), Receiver::Status::Listening);
  ASSERT_TRUE(AddSessionMark());
  SharedBlock block = SharedBlock::Create();
  ASSERT_TRUE(block);

  struct Expect {
    QString path;
    mode_t type;
    mode_t mode;
  };
  const QString folder = Folder();
  const Expect expects[] = {
      {folder, S_IFDIR, 0700},
      {folder + "/OrderAppClass", S_IFSOCK, 0600},
      {folder + "/OrderAppClass.lock", S_IFREG, 0600},
      {folder + "/QuintarPasswordOK", S_IFDIR, 0700},
      {folder + "/QuintarPasswordOK/" + QString::number(::getpid()) + ".lock", S_IFREG, 0600},
      {"/dev/shm" + SharedBlock::Name(), S_IFREG, 0600},
  };
  for (const Expect& e : expects) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path.toLocal8Bit().constData(), &st), 0) << e.path.toStdString();
    EXPECT_EQ(st.st_mode & S_IFMT, e.type) << e.path.toStdString();
    EXPECT_EQ(st.st_uid, ::geteuid()) << e.path.toStdString();
    EXPECT_EQ(st.st_mode & 0777, e.mode) << e.path.toStdString();
  }
  EXPECT_TRUE(SharedBlock::Name().startsWith("/QuintarSharedObject-" + QString::number(::geteuid()) + "-"));
}

// Only a program of the same user is answered, even when the folder and the
// socket were opened up. Needs root, to run the other side as another user.
TEST_F(Ipc, AnotherUsersProgramIsNotAnswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  Receiver r("OrderAppClass");
  ASSERT_EQ(r.status(), Receiver::Status::Listening);
  int calls = 0;
  r.AddWindow([&](std::uint32_t, WParam, LParam) -> LResult { return ++calls; });
  const QByteArray socketPath = (Folder() + "/OrderAppClass").toLocal8Bit();
  ASSERT_EQ(::chmod(m_scratch->path().toLocal8Bit().constData(), 0711), 0);
  ASSERT_EQ(::chmod(Folder().toLocal8Bit().constData(), 0711), 0);
  ASSERT_EQ(::chmod(socketPath.constData(), 0666), 0);

  const pid_t child = ::fork();
  if (child == 0) {  // only system calls from here on
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(2);
    // A send frame: kind 1, sequence 1, window 1, message, wParam, lParam.
    const std::uint32_t head[4] = {1, 1, 1, WM_REFRESHVIEW};
    char frame[32] = {};
    std::memcpy(frame, head, sizeof head);
    if (::write(fd, frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) ::_exit(4);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) != 1) ::_exit(5);  // neither answered nor closed
    char reply[32];
    ::_exit(::read(fd, reply, sizeof reply) <= 0 ? 0 : 1);  // closed (or reset) without an answer
  }
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_TRUE(SpinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
  ::chmod(Folder().toLocal8Bit().constData(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(calls, 0);
}

// A connection to a class's socket made with plain system calls: a client
// that behaves as no program of the suite would. Non-blocking; -1 also
// when the receiver's queue of connections to accept is full.
int RawClient(const QString& socketPath) {
  const QByteArray path = socketPath.toLocal8Bit();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Writes `count` send frames (echo to the main window) as far as the other
// side takes them within `ms`; answers how many went.
int SendWithoutReading(int fd, int count, int ms) {
  QElapsedTimer t;
  t.start();
  int sent = 0;
  while (sent < count && t.elapsed() < ms) {
    const std::uint32_t head[4] = {1, static_cast<std::uint32_t>(sent + 1), 1, peer::kEcho};
    char frame[32] = {};
    std::memcpy(frame, head, sizeof head);
    const ssize_t n = ::send(fd, frame, sizeof frame, MSG_NOSIGNAL);
    if (n == static_cast<ssize_t>(sizeof frame)) {
      ++sent;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 50);
    } else {
      break;  // disconnected
    }
  }
  return sent;
}

// Whether the other side closed the connection (after the answers it sent).
bool ClosedByTheOtherSide(int fd, int ms) {
  QElapsedTimer t;
  t.start();
  char buf[4096];
  while (t.elapsed() < ms) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, 50);
    } else if (n < 0) {
      return false;
    }
  }
  return false;
}

// The processor time a process has used, in seconds.
double CpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // After the name in parentheses: state, then fields 4 to 13, then user
  // and system time in clock ticks.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A client that sends and never reads its answers fills its socket; the
// receiver keeps the answers it cannot send, disconnects the client once
// too many wait, and meanwhile answers everyone else at once. The bound of
// one second is far below the five the receiver would wait per answer if
// it blocked on the client.
TEST_F(Ipc, AClientThatNeverReadsItsAnswersHoldsUpNoOne) {
  SetTimeout(5000);
  Peer peer({"serve", "OrderAppClass"});
  ASSERT_TRUE(peer.Ready());
  for (int sends : {300, 10000}) {
    SCOPED_TRACE(sends);
    const int fd = RawClient(Folder() + "/OrderAppClass");
    ASSERT_GE(fd, 0);
    const int sent = SendWithoutReading(fd, sends, 3000);
    EXPECT_GE(sent, std::min(sends, 2048));
    QElapsedTimer t;
    t.start();
    LResult result = 0;
    EXPECT_EQ(TrySendMessage(FindWindow("OrderAppClass"), peer::kEcho, 2, 3, result), SendStatus::Answered);
    EXPECT_EQ(result, 5);
    EXPECT_LT(t.elapsed(), 1000) << "the receiver waited for the client that does not read";
    if (sends > 2048) {
      EXPECT_TRUE(ClosedByTheOtherSide(fd, 3000)) << "the client that does not read stays connected";
    }
    ::close(fd);
  }
}

// Connections held open: 1,100 under the usual limit of 1,024 descriptors
// (the receiver serves its 256 and leaves the others queued), and 100 under
// a limit a few above what it has open (it runs out of descriptors). The
// receiver does not spin on the connections it cannot accept, and once they
// close a new client is served. Spinning would take about the whole second
// measured.
TEST_F(Ipc, OutOfDescriptorsTheReceiverRestsAndServesWhenTheyClose) {
  struct rlimit own {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
  if (own.rlim_max < 1300) GTEST_SKIP() << "this process may not hold 1,100 connections";
  own.rlim_cur = own.rlim_max;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
  struct Case {
    const char* limit;
    int connections;
  };
  for (const Case& c : {Case{"1024", 1100}, Case{"+12", 100}}) {
    SCOPED_TRACE(c.limit);
    ::setenv("QIPC_PEER_NOFILE", c.limit, 1);
    Peer peer({"serve", "OrderAppClass"});
    ::unsetenv("QIPC_PEER_NOFILE");
    ASSERT_TRUE(peer.Ready());
    std::vector<int> held;
    for (int i = 0; i < c.connections; ++i)
      if (const int fd = RawClient(Folder() + "/OrderAppClass"); fd >= 0) held.push_back(fd);
    EXPECT_GT(held.size(), 40u);
    QThread::msleep(300);
    const double before = CpuSeconds(peer.Pid());
    QThread::msleep(1000);
    const double used = CpuSeconds(peer.Pid()) - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(used, 0.4) << "the receiver spins";
    for (int fd : held) ::close(fd);
    LResult result = 0;
    EXPECT_EQ(TrySendMessage(FindWindow("OrderAppClass"), peer::kEcho, 20, 22, result, 3000), SendStatus::Answered);
    EXPECT_EQ(result, 42);
  }
}

TEST_F(Ipc, AnUnsafeRuntimeFolderIsNotUsed) {
  const QString base = m_scratch->path() + "/base";
  ASSERT_TRUE(QDir().mkpath(base));
  ::setenv("XDG_RUNTIME_DIR", base.toLocal8Bit().constData(), 1);

  // A symbolic link where the folder should be.
  ASSERT_TRUE(QDir().mkpath(m_scratch->path() + "/elsewhere"));
  ASSERT_EQ(::symlink((m_scratch->path() + "/elsewhere").toLocal8Bit().constData(), (base + "/quintar").toLocal8Bit().constData()), 0);
  EXPECT_TRUE(RuntimeFolder().isEmpty());
  EXPECT_FALSE(RuntimeFolderError().isEmpty());
  Receiver r("OrderAppClass");
  EXPECT_EQ(r.status(), Receiver::Status::LocalOnly);
  EXPECT_FALSE(AddSessionMark());
  EXPECT_FALSE(SharedBlock::Create());

  // A folder others can enter.
  ASSERT_EQ(::unlink((base + "/quintar").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::mkdir((base + "/quintar").toLocal8Bit().constData(), 0755), 0);
  ASSERT_EQ(::chmod((base + "/quintar").toLocal8Bit().constData(), 0755), 0);
  EXPECT_TRUE(RuntimeFolder().isEmpty());

  ASSERT_EQ(::chmod((base + "/quintar").toLocal8Bit().constData(), 0700), 0);
  EXPECT_EQ(RuntimeFolder(), base + "/quintar");
}

}  // namespace
