// The host under load: 200 laptops, each a process of its own running the
// suite's link and Sendrix (host_laptop), each sending a transmission file
// of 200 lines and fetching an update of about 1 MB, all at once against the
// same 200 sessions one after another. Every pass checks that each kept
// transmission file is byte for byte the laptop's.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench_common.h"
#include "hostserver.h"
#include "refresh_gen.h"

namespace {

constexpr int kLaptops = 200;

// What both benchmarks share: one host serves all their passes. Members are destroyed in reverse
// order, so the host goes before the temporary folder that holds its data.
struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<host::Host> host;
  // Parallel to files: index i is the same laptop in both.
  std::vector<QString> ids;
  std::vector<QByteArray> files;  // what each laptop sends
  QString passwordFile;
  double slowestMs = 0;
};
// Set at the start of Setup and deleted at the end of main. The helpers and benchmark functions
// reach the host and the laptops' data through it.
Fixture* g_fix = nullptr;

// A transmission file of 200 lines: the first line, 5 orders of 38 lines
// and 4 pickups with their lines.
QByteArray TransmitFile(const QString& id, int laptop) {
  // The line count adds up as 1 first line + 5 * (1 + 37) order lines + 4 * 2 pickup lines + 1
  // EMAIL line = 200.
  QByteArray out = id.toLatin1() + "\t5\t1028\t4\t4\n";
  for (int o = 0; o < 5; ++o) {
    // Each laptop has a block of ten keys, of which o uses 0 to 4, so no two laptops send the same
    // order key: laptop 199 ends at 20260304101994. The pickup numbers below are spaced the same
    // way.
    const QByteArray key = QByteArray::number(20260304100000LL + laptop * 10 + o);
    out += "ORDER\t" + key + "\t" + QByteArray::number(400001 + o) +
           "\tCorner Deli  Inc\tPO-1001\t03/05/2026\tLeave at door\tNet 30\t01\tBack Dock\tPat\t12 Main St\t\t\t"
           "Springfield\tIL\tIL001\t62701-1234\t(217) 555-0100\t(217) 555-0199\t\t2\tT\t \n";
    for (int l = 0; l < 37; ++l) {
      out += "ORDITEM\t" + key + "\tITEM" + QByteArray::number(10000 + l * 7 + o) + "\t" +
             QByteArray::number(1 + l % 5) + "\tCS\t  12.50\tMN\tY\t\t\t" + QByteArray::number(l + 1) +
             "\tTomatoes  diced\t\n";
    }
  }
  for (int p = 0; p < 4; ++p) {
    out += "PCKUPHDR\t" + QByteArray::number(900000 + laptop * 10 + p) + "\t400001\t03/05/2026\t\n";
    out += "PCKUPITM\t" + QByteArray::number(900000 + laptop * 10 + p) + "\tITEM00001\t1\tCS\tdamaged\t\n";
  }
  out += "EMAIL\tM" + QByteArray::number(laptop) + "\tDEMO\tOrder note\tPlease deliver before noon\t\n";
  return out;
}

bool Setup() {
  auto* f = new Fixture;
  g_fix = f;
  if (!f->dir.isValid()) return false;
  const QString root = f->dir.path();
  // 44,000 refresh lines compress to an update of about 1 MB (978,668 bytes).
  const QString update = root + "/refresh.txt";
  if (refreshgen::Write(update.toStdString(), 44000).empty()) return false;
  host::HostConfig cfg;
  cfg.dataDir = root + "/host";
  cfg.ftpPassword = QStringLiteral("Bench-Pass-44");
  cfg.controlPort = 0;
  cfg.updateSource = update;
  cfg.message.clear();
  f->host = std::make_unique<host::Host>(cfg, [](const std::string&) {});
  if (!f->host->Start()) {
    std::fprintf(stderr, "%s\n", qPrintable(f->host->ErrorText()));
    return false;
  }
  std::printf("Update file: %u bytes compressed\n", f->host->UpdateSize());
  f->passwordFile = root + "/pw";
  // The file is closed when pw goes out of scope on return, so the password is on disk before a
  // laptop is started with its path.
  QFile pw(f->passwordFile);
  if (!pw.open(QIODevice::WriteOnly)) return false;
  pw.write("Bench-Pass-44\n");
  for (int i = 0; i < kLaptops; ++i) {
    // Zero-padded to six digits, so laptop 7 is L000007. With equal lengths no id is the beginning
    // of another, which AllKept needs to find files by id.
    f->ids.push_back(QStringLiteral("L%1").arg(i, 6, 10, QLatin1Char('0')));
    f->files.push_back(TransmitFile(f->ids.back(), i));
  }
  return true;
}

// Returns without waiting for the session, which lets Concurrent overlap them. The caller owns the
// process and must keep it until Finish: destroying a running QProcess kills it.
std::unique_ptr<QProcess> StartLaptop(int i) {
  const QString folder = g_fix->dir.path() + "/" + g_fix->ids[i];
  // Nothing from an earlier session of this laptop carries over into the next one.
  QDir(folder).removeRecursively();
  QDir().mkpath(folder + "/DBTEXT");
  QFile f(folder + "/DBTEXT/ORDERS.DAT");
  if (f.open(QIODevice::WriteOnly)) f.write(g_fix->files[i]);
  // Closing flushes the file before the process that reads the folder starts.
  f.close();
  auto p = std::make_unique<QProcess>();
  p->start(QStringLiteral(HOST_LAPTOP), {folder, g_fix->ids[i], QString::number(g_fix->host->ControlPort()),
                                         QString::number(g_fix->host->FtpPort()), g_fix->passwordFile});
  return p;
}

// The laptop's session ended well: its milliseconds, else -1.
double Finish(QProcess& p) {
  // Waits up to ten minutes. A laptop that could not be started also ends here as -1.
  if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
  const QByteArray out = p.readAllStandardOutput().trimmed();
  // The number must be the last thing printed: output ending in "ms=812" gives 812.
  const qsizetype at = out.lastIndexOf("ms=");
  return at < 0 ? -1 : out.mid(at + 3).toDouble();
}

// Every laptop's file kept once, byte for byte.
bool AllKept() {
  const QString dir = g_fix->host->ReceivedDir();
  const QStringList kept = QDir(dir).entryList(QDir::Files);
  // The total together with exactly one match per id rules out both duplicates and stray files.
  if (kept.size() != kLaptops) return false;
  for (int i = 0; i < kLaptops; ++i) {
    const QStringList mine = kept.filter(g_fix->ids[i] + "-");
    if (mine.size() != 1) return false;
    QFile f(dir + "/" + mine[0]);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != g_fix->files[i]) return false;
  }
  return true;
}

// Run before each iteration, since a file left from the previous one would give a laptop two
// matches in AllKept.
void ClearKept() {
  QDir dir(g_fix->host->ReceivedDir());
  for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
}

void Concurrent(benchmark::State& state) {
  double slowest = 0;
  for (auto _ : state) {
    ClearKept();
    std::vector<std::unique_ptr<QProcess>> procs;
    // All are started before the first wait. Finishing them in index order costs nothing extra, as
    // the iteration lasts until the slowest is done anyway.
    for (int i = 0; i < kLaptops; ++i) procs.push_back(StartLaptop(i));
    for (auto& p : procs) {
      const double ms = Finish(*p);
      if (ms < 0) {
        state.SkipWithError("a laptop's session failed");
        return;
      }
      // The laptop's own figure for its session, not the time measured here, which also includes
      // starting the processes.
      slowest = std::max(slowest, ms);
    }
  }
  if (!AllKept()) state.SkipWithError("a transmission file was not kept intact");
  state.counters["slowest_ms"] = slowest;
  state.counters["sessions_per_s"] = benchmark::Counter(kLaptops, benchmark::Counter::kIsRate);
}

void Serial(benchmark::State& state) {
  double slowest = 0;
  for (auto _ : state) {
    ClearKept();
    for (int i = 0; i < kLaptops; ++i) {
      // The next laptop starts only after this one has finished, so the host has one session at a
      // time.
      auto p = StartLaptop(i);
      const double ms = Finish(*p);
      if (ms < 0) {
        state.SkipWithError("a laptop's session failed");
        return;
      }
      slowest = std::max(slowest, ms);
    }
  }
  if (!AllKept()) state.SkipWithError("a transmission file was not kept intact");
  state.counters["slowest_ms"] = slowest;
  state.counters["sessions_per_s"] = benchmark::Counter(kLaptops, benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's process and event handling need the application object, so it exists before Setup starts
  // the host.
  QCoreApplication app(argc, argv);
  if (!Setup()) {
    std::fprintf(stderr, "the host did not start\n");
    return 1;
  }
  bench::RegisterPass("HostLoad/Concurrent", Concurrent, kLaptops);
  bench::RegisterPass("HostLoad/Serial", Serial, kLaptops);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double together = reporter.Time("HostLoad/Concurrent"), serial = reporter.Time("HostLoad/Serial");
  // A ratio is printed only when both times were measured: 3000 ms against 15000 ms gives 0.20,
  // within the goal.
  if (together > 0 && serial > 0) {
    std::printf("200 sessions: at once %.0f ms, one after another %.0f ms: ratio %.2f (goal: at most 0.25)\n", together,
                serial, together / serial);
  }
  // The host is stopped while its folder still exists; deleting the fixture then removes the
  // folder.
  g_fix->host->Stop();
  delete g_fix;
  return 0;
}
