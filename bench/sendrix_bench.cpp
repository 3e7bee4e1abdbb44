// File transfers through the Sendrix library against the curl command-line
// tool, both to the same pyftpdlib server on loopback, timed in the same
// run: one 37 MB file up and down, and 200 files of 4 KB up and down.
//
// Ours is the path the host session runs: the shared library's exports
// (Login at the session's block size of 8192, then per file SendFile or
// ReceiveFile and the event loop until WM_TRANSFERDONE reaches the caller's
// window, with the status window shown). The peer is one curl process per
// direction and set, which logs in and, for the 200 files, reuses its
// connection. Prints the throughput ratio on the big file (goal: at least
// 0.9) and the time ratio on the small files (goal: at most 1.2).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_common.h"
#include "ftpserver.h"
#include "qipc.h"
#include "sendrix.h"

namespace {

constexpr qint64 kBigSize = 37 * 1024 * 1024;
constexpr int kSmallFiles = 200;
constexpr int kSmallSize = 4096;
constexpr int kBlockSize = 8192;

std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<testsupport::FtpServer> g_server;
int g_handle = 0;  // the caller's window
int g_done = -1;

QString Local(const QString& name) { return g_dir->filePath(name); }

// CPU seconds (user and system) of this process's threads, or of the
// children it has waited for.
double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}
QString SmallName(int i) { return QStringLiteral("small%1.dat").arg(i, 3, 10, QLatin1Char('0')); }

bool MakeFile(const QString& path, qint64 size, unsigned seed) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray chunk(1 << 20, '\0');
  unsigned x = seed;
  for (qint64 left = size; left > 0;) {
    for (char& c : chunk) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 16);
    }
    const qint64 n = std::min<qint64>(left, chunk.size());
    if (f.write(chunk.constData(), n) != n) return false;
    left -= n;
  }
  return true;
}

// ---- ours ------------------------------------------------------------------

bool LoginOurs() {
  return Login("127.0.0.1", g_server->User(), g_server->Password(), g_server->Port(), 0, kBlockSize) == 0;
}

bool Transfer(bool send, const QString& remote, const QString& local) {
  const QByteArray r = remote.toLocal8Bit(), l = local.toLocal8Bit();
  g_done = -1;
  const int started = send ? SendFile(r.constData(), l.constData()) : ReceiveFile(r.constData(), l.constData());
  if (started != 0) return false;
  while (g_done < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return g_done == 0;
}

void Ours(benchmark::State& state, bool send, bool big) {
  const double cpu = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    bool ok = LoginOurs();
    if (big) {
      ok = ok && Transfer(send, "OURBIG.DAT", Local(send ? "big.dat" : "big.back"));
    } else {
      for (int i = 0; ok && i < kSmallFiles; ++i)
        ok = Transfer(send, SmallName(i), Local((send ? "up/" : "down/") + SmallName(i)));
    }
    CancelFTP();
    if (!ok) state.SkipWithError("a transfer failed");
  }
  // All threads: the worker and the window as well as the caller.
  state.counters["cpu_ms"] = (CpuSeconds(RUSAGE_SELF) - cpu) * 1000;
}

// ---- curl ------------------------------------------------------------------

bool Curl(const QStringList& args) {
  QProcess p;
  p.setProgram(QStringLiteral("curl"));
  const QString base = QStringLiteral("ftp://127.0.0.1:%1/").arg(g_server->Port());
  QStringList all = {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
                     QString::fromUtf8(g_server->User()) + ':' + QString::fromUtf8(g_server->Password())};
  for (const QString& a : args) all << QString(a).replace(QStringLiteral("BASE/"), base);
  p.setArguments(all);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start();
  return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void Peer(benchmark::State& state, bool send, bool big) {
  QStringList args;
  if (big) {
    args = send ? QStringList{"-T", Local("big.dat"), "BASE/CURLBIG.DAT"}
                : QStringList{"-o", Local("big.curl"), "BASE/CURLBIG.DAT"};
  } else if (send) {
    QStringList names;
    for (int i = 0; i < kSmallFiles; ++i) names << SmallName(i);
    args = {"-T", Local("up/") + "{" + names.join(',') + "}", "BASE/"};
  } else {
    args = {"BASE/small[000-199].dat", "-o", Local("curldown/small#1.dat")};
  }
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  for (auto _ : state)
    if (!Curl(args)) state.SkipWithError("curl failed");
  state.counters["cpu_ms"] = (CpuSeconds(RUSAGE_CHILDREN) - cpu) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  g_dir = std::make_unique<QTemporaryDir>();
  qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(g_dir->filePath("Quintar 32.ini")));
  for (const char* sub : {"up", "down", "curldown"}) QDir(g_dir->path()).mkdir(sub);
  bool made = MakeFile(Local("big.dat"), kBigSize, 41);
  for (int i = 0; made && i < kSmallFiles; ++i) made = MakeFile(Local("up/" + SmallName(i)), kSmallSize, 100 + i);
  g_server = std::make_unique<testsupport::FtpServer>(g_dir->filePath("ftproot"));
  if (!made || !g_server->Running()) {
    std::fprintf(stderr, "sendrix_bench: no test files or no FTP server: %s\n",
                 g_server->ErrorText().toLocal8Bit().constData());
    return 1;
  }
  // The downloads fetch what the uploads stored: both sides fetch the same
  // bytes from the server.
  QFile::copy(Local("big.dat"), g_dir->filePath("ftproot/OURBIG.DAT"));
  QFile::copy(Local("big.dat"), g_dir->filePath("ftproot/CURLBIG.DAT"));
  for (int i = 0; i < kSmallFiles; ++i)
    QFile::copy(Local("up/" + SmallName(i)), g_dir->filePath("ftproot/" + SmallName(i)));

  qipc::Receiver receiver;
  const qipc::WindowRef window = receiver.AddWindow([](std::uint32_t msg, qipc::WParam w, qipc::LParam) {
    if (msg == qipc::WM_TRANSFERDONE) g_done = static_cast<int>(w);
    return qipc::LResult{0};
  });
  qipc::BindWindowHandle(&g_handle, window);
  SetApplicationHWnd(&g_handle);
  DisplayCommWindow(nullptr);

  struct Case {
    const char* name;
    void (*fn)(benchmark::State&, bool, bool);
    bool send, big;
  };
  const Case cases[] = {
      {"BigUpload/Sendrix", Ours, true, true},        {"BigUpload/Curl", Peer, true, true},
      {"BigDownload/Sendrix", Ours, false, true},     {"BigDownload/Curl", Peer, false, true},
      {"SmallUploads/Sendrix", Ours, true, false},    {"SmallUploads/Curl", Peer, true, false},
      {"SmallDownloads/Sendrix", Ours, false, false}, {"SmallDownloads/Curl", Peer, false, false},
  };
  for (const Case& c : cases)
    benchmark::RegisterBenchmark(c.name, [c](benchmark::State& s) { c.fn(s, c.send, c.big); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double mb = static_cast<double>(kBigSize) / (1024.0 * 1024.0);
  for (const char* dir : {"BigUpload", "BigDownload"}) {
    const double ours = reporter.Time(std::string(dir) + "/Sendrix"), curl = reporter.Time(std::string(dir) + "/Curl");
    if (ours > 0 && curl > 0)
      std::printf("%s: Sendrix %.0f MB/s, curl %.0f MB/s: throughput ratio %.2f (goal: at least 0.9)\n", dir,
                  mb / ours * 1000, mb / curl * 1000, curl / ours);
  }
  for (const char* dir : {"SmallUploads", "SmallDownloads"}) {
    const double ours = reporter.Time(std::string(dir) + "/Sendrix"), curl = reporter.Time(std::string(dir) + "/Curl");
    if (ours > 0 && curl > 0)
      std::printf("%s: Sendrix %.0f ms, curl %.0f ms: time ratio %.2f (goal: at most 1.2)\n", dir, ours, curl,
                  ours / curl);
  }
  EraseCommWindow();
  g_server.reset();
  return 0;
}
