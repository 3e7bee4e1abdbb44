// host_laptop <folder> <laptop id> <control port> <FTP port> <password file>
// [new]: one laptop's session against the host from <folder> (its database
// folder; DBTEXT/ORDERS.DAT there is sent when present). Prints the result,
// the host's commands, the files received and the session's milliseconds,
// one line. Sendrix is one per
// process, so laptops that run at once are processes of their own.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "laptop.h"
#include "settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 6) {
    std::fprintf(stderr, "usage: host_laptop folder id control-port ftp-port password-file [new]\n");
    return 2;
  }
  if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
  settings::SetSettingsFile(QDir::current().filePath(QStringLiteral("quintar.ini")));
  QFile pw(QString::fromLocal8Bit(argv[5]));
  if (!pw.open(QIODevice::ReadOnly)) return 2;
  laptop::Options o;
  o.laptopId = argv[2];
  o.controlPort = std::atoi(argv[3]);
  o.ftpPort = std::atoi(argv[4]);
  o.password = pw.readLine().trimmed().toStdString();
  o.transmit = QFile::exists(QStringLiteral("DBTEXT/ORDERS.DAT"));
  o.newDatabases = argc > 6 && std::string(argv[6]) == "new";
  QElapsedTimer timer;
  timer.start();
  const laptop::Outcome out = laptop::RunSession(o);
  const qint64 elapsed = timer.elapsed();
  std::string codes(out.codes.begin(), out.codes.end());
  std::printf("%d %s", out.result, codes.c_str());
  for (const std::string& f : out.files) std::printf(" %s", f.c_str());
  std::printf(" ms=%lld\n", static_cast<long long>(elapsed));
  return out.result == 0 ? 0 : 1;
}
