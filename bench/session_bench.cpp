// A whole host session as Sync runs it, with the suite's Sendrix and its
// status window (offscreen) against the host program and its FTP server on
// loopback: the transmission file of 100 saved orders of 40 lines built, the
// login and the opening exchange, the upload, the orders marked 'N', an
// update of about 2 MB and the confirmation received into TEMP and queued.
// Against the sum of its parts, each alone in the same run against the same
// servers: Sendrix logging in, uploading the same transmission file and
// downloading the same update and confirmation; and the link's own packet
// exchange with the same host (connect, version, header, request, the host's
// message and '4') when there is nothing to move. The repetitions are
// interleaved; the overhead comes from the medians. Goal: the session's own
// overhead at most 15% of the sum.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_common.h"
#include "commprofilemodels.h"
#include "hostserver.h"
#include "hostsession.h"
#include "modem.h"
#include "msgbox.h"
#include "orders.h"
#include "qipc.h"
#include "recmgr.h"
#include "refresh_gen.h"
#include "sendrix.h"
#include "settings.h"
#include "tamsel.h"
#include "transaction.h"
#include "xmitorders.h"

namespace {

constexpr int kOrders = 100;
constexpr int kLinesPerOrder = 40;
// About 2 MB once the host has compressed it.
constexpr long kUpdateLines = 90000;
constexpr const char* kPassword = "Bench-Pass-46";

void Fail(const char* what) {
  std::fprintf(stderr, "session_bench: %s\n", what);
  std::abort();
}

// The orders waiting again, as before the first session.
void UnmarkOrders() {
  COrderDB orders;
  if (orders.Open() != 0) Fail("open orders");
  for (int n = 1; n <= kOrders; ++n) {
    COrder o;
    if (orders.GetOrderByKey(o, benchorders::OrderKey(n), false) != 0) Fail("read order");
    o.Status = 'Y';
    if (orders.UpdateOrder(o, o.TotalPieces, o.MerchandiseTotal, o.TaxTotal, o.CostTotal1, o.CostTotal2, o.FifthTotal,
                           false) != 0)
      Fail("unmark order");
  }
}

struct Fixture {
  bench::ScratchFolder scratch{"session_bench"};
  QString root;
  std::unique_ptr<host::Host> host;
  QWidget main;
  qipc::Receiver receiver;
  int handle = 0;  // Sendrix's application window for the parts
  std::function<void(int)> transferDone;
  QString sentCopy, confName;
};
Fixture* g_fix = nullptr;

void Setup() {
  auto* f = g_fix = new Fixture;
  if (!f->scratch.Ok()) Fail("scratch folder");
  f->root = QDir::currentPath();
  const QString ini = f->root + "/quintar.ini";
  qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(ini));
  settings::SetSettingsFile(ini);
  const CString section = "Profiles\\ID1\\";
  const QString db = f->root + "/db";
  QDir().mkpath(db + "/TEMP");
  settings::WriteProfileInt(section, "Enabled", 1);
  settings::WriteProfileString(section + "Generic", "LaptopId", "LAPTOP7");
  settings::WriteProfileString(section + "Directories", "DatabaseDir", CString::FromQString(db));
  if (ChangeProfileLocation(section) != 0) Fail("profile");
  QDir::setCurrent(db);
  benchorders::PutOrders(kOrders, kLinesPerOrder);

  const QString update = f->root + "/refresh.txt";
  if (refreshgen::Write(update.toStdString(), kUpdateLines).empty()) Fail("update file");
  host::HostConfig cfg;
  cfg.dataDir = f->root + "/host";
  cfg.ftpPassword = QString::fromLatin1(kPassword);
  cfg.controlPort = 0;
  cfg.updateSource = update;
  f->host = std::make_unique<host::Host>(cfg, [](const std::string&) {});
  if (!f->host->Start()) Fail(qPrintable(f->host->ErrorText()));

  CModemProfileDB modems;
  if (modems.CreateTable(modems.GetFileName()) != 0) Fail("MODEM.DB");
  CModemProfile p;
  p.ProfileName = "Bench host";
  p.HostAddress = "127.0.0.1";
  p.Port = f->host->FtpPort();
  p.FtpLoginName = "quintar";
  p.FtpPassword = kPassword;
  if (modems.AddProfile(p) != 0) Fail("profile record");
  modems.Close();
  commprofile::SetDefaultProfile("000001");

  // WM_TRANSFERDONE reaches the session's link, as the frame relays it, or
  // the parts' wait.
  qipc::BindWindowHandle(&f->main, f->receiver.AddWindow([f](std::uint32_t msg, qipc::WParam w, qipc::LParam) {
    if (msg == qipc::WM_TRANSFERDONE && f->transferDone) f->transferDone(static_cast<int>(w));
    return qipc::LResult{0};
  }));
  f->main.show();
}

CHostSessionPorts SessionPorts(std::unique_ptr<CHostSession>& session) {
  CHostSessionPorts ports;
  ports.link.limits.controlPort = g_fix->host->ControlPort();
  ports.mainWindow = [] { return static_cast<void*>(&g_fix->main); };
  ports.build.costLevel = [] { return 0; };
  ports.receiveFolder = QStringLiteral("TEMP/RECEIVED");
  g_fix->transferDone = [&session](int r) {
    if (session) session->OnTransferDone(r);
  };
  return ports;
}

void EmptyReceived() {
  QDir received(QStringLiteral("TEMP/RECEIVED"));
  for (const QString& name : received.entryList(QDir::Files)) received.remove(name);
  QDir kept(g_fix->host->ReceivedDir());
  for (const QString& name : kept.entryList(QDir::Files)) kept.remove(name);
}

// One Sync: what it queued.
std::vector<CString> RunSync() {
  std::unique_ptr<CHostSession> session;
  CHostSessionPorts ports = SessionPorts(session);
  session = std::make_unique<CHostSession>(std::move(ports));
  std::vector<CString> queue;
  session->Run(true, true, false, true, queue);
  session.reset();
  g_fix->transferDone = {};
  return queue;
}

// True when both files came back.
bool OneSession() { return RunSync().size() == 2; }

// The first session leaves the files the parts move: the transmission file
// as the host kept it and the confirmation, put on the FTP server under
// names of their own.
void Warmup() {
  msgbox::SetHandler([](const msgbox::Request& r) {
    std::fprintf(stderr, "session_bench: message: %s\n", r.text.c_str());
    return msgbox::FirstButton(r.buttons);
  });
  QDir().mkpath(QStringLiteral("TEMP/RECEIVED"));
  const std::vector<CString> queue = RunSync();
  if (queue.size() != 2) Fail("the first session did not bring both files");
  const QStringList kept = QDir(g_fix->host->ReceivedDir()).entryList(QDir::Files);
  if (kept.size() != 1) Fail("the host kept no transmission file");
  g_fix->sentCopy = g_fix->root + "/SENT.DAT";
  QFile::copy(g_fix->host->ReceivedDir() + "/" + kept[0], g_fix->sentCopy);
  std::printf("Transmission file: %lld bytes; update: %u bytes\n",
              static_cast<long long>(QFileInfo(g_fix->sentCopy).size()), g_fix->host->UpdateSize());
  g_fix->confName = QStringLiteral("CNFBENCH.TXT");
  QFile::copy(queue[1].ToQString().section('\t', 0, 0), g_fix->host->FtpRoot() + "/" + g_fix->confName);
  EmptyReceived();
}

void Session(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    UnmarkOrders();
    EmptyReceived();
    state.ResumeTiming();
    if (!OneSession()) state.SkipWithError("a session failed");
  }
}

// Sendrix alone: log in, send the same file, fetch the same two, log out.
void SendrixFiles(benchmark::State& state) {
  bool done = false;
  int result = 0;
  g_fix->transferDone = [&](int r) {
    done = true;
    result = r;
  };
  auto wait = [&] {
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    done = false;
    return result == 0;
  };
  const QByteArray sent = QFile::encodeName(g_fix->sentCopy);
  const QByteArray conf = g_fix->confName.toLatin1();
  for (auto _ : state) {
    state.PauseTiming();
    EmptyReceived();
    state.ResumeTiming();
    SetApplicationHWnd(&g_fix->main);
    bool ok = Login("127.0.0.1", "quintar", kPassword, g_fix->host->FtpPort(), 0, 4096) == 0;
    ok = ok && SendFile("BENCHUP.DAT", sent.constData()) == 0 && wait();
    ok = ok && ReceiveFile("UPDDEMO1.Z", "TEMP/RECEIVED/UPD.TMP") == 0 && wait();
    ok = ok && ReceiveFile(conf.constData(), "TEMP/RECEIVED/CNF.TMP") == 0 && wait();
    CancelFTP();
    while (FtpWorking()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!ok) state.SkipWithError("a transfer failed");
  }
  g_fix->transferDone = {};
}

// The link's packets alone: the same host, a laptop that holds the update
// and sends nothing, so only the opening exchange, the message and '4'.
void LinkExchange(benchmark::State& state) {
  for (auto _ : state) {
    CHostLinkPorts ports;
    ports.limits.controlPort = g_fix->host->ControlPort();
    ports.ftp = {};
    ports.ftp.login = [](const char*, const char*, const char*, int, int, int) { return 0; };
    ports.ftp.loggedIn = [] { return true; };
    CFtpSocket link(4096, ports);
    int r = link.ConnectAndLogin(&g_fix->main, "127.0.0.1", g_fix->host->ControlPort(), g_fix->host->FtpPort(), false,
                                 "quintar", kPassword, 4096);
    if (r == CFtpSocket::kPending) r = link.WaitConnected();
    CLaptopHeaderValues values{"LAPTOP7", "UPDDEMO1.Z", "", "MACHINE1"};
    if (r == 0) r = link.SendVersion();
    if (r == 0) r = link.SendLaptopHeader(BuildLaptopHeader(values, 4096));
    CHostRequest request;
    if (r == 0) r = link.SendUpdateRequest(request);
    for (std::uint16_t type = 5; r == 0;) {
      char code = 0;
      CString text;
      r = link.ReadHostCommand(code, text, type);
      if (r == 0 && code == '4') break;
      if (r == CFtpSocket::kTimeout) r = 0;
    }
    link.ShutdownLink();
    if (r != 0) state.SkipWithError("the exchange failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Setup();
  Warmup();
  bench::RegisterPass("Session", Session, kOrders);
  bench::RegisterPass("SendrixFiles", SendrixFiles, kOrders);
  bench::RegisterPass("LinkExchange", LinkExchange, kOrders);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);
  const double session = reporter.Time("Session"), files = reporter.Time("SendrixFiles"),
               link = reporter.Time("LinkExchange");
  if (session > 0 && files > 0 && link > 0) {
    const double sum = files + link;
    std::printf("session %.1f ms; parts %.1f ms (Sendrix %.1f + link %.1f); overhead %.1f%% (goal <= 15%%)\n", session,
                sum, files, link, 100.0 * (session - sum) / sum);
  }
  g_fix->host->Stop();
  qipc::UnbindWindowHandle(&g_fix->main);
  msgbox::SetHandler({});
  RecMgrStop();
  delete g_fix;
  return 0;
}
