// quintar-host: the distributor's host on loopback for the demo and the
// tests. It serves the control protocol and starts its own FTP server,
// logging one line per step of each laptop session until it is told to end
// (SIGINT or SIGTERM).
#include <sys/socket.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "demodata.h"
#include "hostserver.h"

namespace {
// The signal handler writes to index 1 and the event loop in main() watches index 0. Both stay -1
// until socketpair() fills them.
int g_signalPipe[2] = {-1, -1};
// Qt calls such as quit() may not run inside a signal handler, but write() may. So the handler
// sends one byte and leaves the rest to the notifier in main().
void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}
}  // namespace

// Exit codes: 2 for a bad option or a file that cannot be opened or used, 1 when the host or its
// signal channel cannot start, otherwise the event loop's result.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quintar-host"));
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("The distributor's host on loopback"));
  p.addHelpOption();
  const QCommandLineOption data({QStringLiteral("d"), QStringLiteral("data")}, QStringLiteral("The host's folder."),
                                QStringLiteral("folder"));
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Control port (default 50002, 0 any)."),
                                QStringLiteral("port"), QStringLiteral("50002"));
  const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("FTP login."), QStringLiteral("login"),
                                QStringLiteral("quintar"));
  const QCommandLineOption password(QStringLiteral("password-file"),
                                    QStringLiteral("A file whose first line is the FTP password."),
                                    QStringLiteral("file"));
  const QCommandLineOption scenario(QStringLiteral("scenario"), QStringLiteral("A JSON file of scripted faults."),
                                    QStringLiteral("file"));
  const QCommandLineOption update(QStringLiteral("update"),
                                  QStringLiteral("A plain update file to serve instead of the demo distributor's."),
                                  QStringLiteral("file"));
  const QCommandLineOption priceChange(
      QStringLiteral("price-change"),
      QStringLiteral("Serve the demo distributor's next update (one item's price up) instead of its full one."));
  const QCommandLineOption xml(QStringLiteral("xml"), QStringLiteral("Send confirmations as XML."));
  const QCommandLineOption message(QStringLiteral("message"), QStringLiteral("The host message ('' for none)."),
                                   QStringLiteral("text"));
  const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Append the log here (default: stderr)."),
                               QStringLiteral("file"));
  const QCommandLineOption portFile(QStringLiteral("port-file"),
                                    QStringLiteral("Write \"<control port> <FTP port>\" here once serving."),
                                    QStringLiteral("file"));
  p.addOptions({data, port, user, password, scenario, update, priceChange, xml, message, log, portFile});
  p.process(app);

  host::HostConfig cfg;
  cfg.dataDir = p.value(data);
  if (cfg.dataDir.isEmpty()) {
    std::fprintf(stderr, "quintar-host: --data is required\n");
    return 2;
  }
  // 0 lets the system pick a free port; ControlPort() tells which one it was after Start().
  cfg.controlPort = p.value(port).toInt();
  cfg.ftpUser = p.value(user);
  // The password comes from a file, never the command line of this program.
  if (p.isSet(password)) {
    QFile f(p.value(password));
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "quintar-host: cannot read the password file\n");
      return 2;
    }
    // trimmed() takes off the line end that readLine() leaves on, and with it any blanks around
    // the password.
    cfg.ftpPassword = QString::fromUtf8(f.readLine().trimmed());
  }
  // Catches a missing --password-file as well as a file whose first line is blank.
  if (cfg.ftpPassword.isEmpty()) {
    std::fprintf(stderr, "quintar-host: an FTP password is required (--password-file)\n");
    return 2;
  }
  if (p.isSet(scenario)) {
    QString problem;
    if (!host::HostScenario::Load(p.value(scenario), cfg.scenario, problem)) {
      std::fprintf(stderr, "quintar-host: scenario: %s\n", qPrintable(problem));
      return 2;
    }
  }
  cfg.updateSource = p.value(update);
  if (p.isSet(priceChange)) {
    cfg.priceChange = true;
    // The name matters as well as the bytes: a session compares it with the last update the laptop
    // reports to decide whether there is anything to fetch.
    cfg.updateName = QString::fromLatin1(demodata::kPriceChangeUpdateName);
  }
  cfg.xmlConfirmations = p.isSet(xml);
  // Without the option the config's own message stays; with '' it becomes empty and the session
  // leaves out its message step.
  if (p.isSet(message)) cfg.message = p.value(message);

  std::FILE* logFile = nullptr;
  if (p.isSet(log)) {
    logFile = std::fopen(QFile::encodeName(p.value(log)).constData(), "a");
    if (!logFile) {
      std::fprintf(stderr, "quintar-host: cannot open the log\n");
      return 2;
    }
  }
  // Session threads reach this through Host::Log(), which holds its mutex during the call, so
  // lines do not mix. The flush lets a reader follow the log while the host runs.
  host::Host h(cfg, [logFile](const std::string& line) {
    std::FILE* out = logFile ? logFile : stderr;
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
  });
  if (!h.Start()) {
    std::fprintf(stderr, "quintar-host: %s\n", qPrintable(h.ErrorText()));
    return 1;
  }
  if (p.isSet(portFile)) {
    // Whoever waits for the port file must not see it half written, so it is filled under another
    // name and then renamed.
    QFile f(p.value(portFile) + QStringLiteral(".new"));
    if (f.open(QIODevice::WriteOnly)) {
      f.write(QByteArray::number(h.ControlPort()) + ' ' + QByteArray::number(h.FtpPort()) + '\n');
      f.close();
      // QFile::rename() refuses to replace a file, so one from an earlier run has to go first.
      QFile::remove(p.value(portFile));
      f.rename(p.value(portFile));
    }
  }

  // The pair must exist before the handlers are installed, or an early signal would write to
  // descriptor -1.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  const int r = app.exec();
  // Stop() joins the threads that log, so it comes before fclose(); after it no session is left to
  // write to the log file.
  h.Stop();
  h.Log("host", "stop", "ended");
  if (logFile) std::fclose(logFile);
  return r;
}
