#include "ftpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace testsupport {

namespace {
constexpr int kStartTimeoutMs = 20000;
const char kInterpreter[] = "/usr/bin/python3";
// What "python3 -m pyftpdlib -i 127.0.0.1 -p 0 -w -d ROOT -u USER -P PASSWORD"
// does, with the password read from the first line of standard input.
const char kServerScript[] =
    "import sys\n"
    "from pyftpdlib.authorizers import DummyAuthorizer\n"
    "from pyftpdlib.handlers import FTPHandler\n"
    "from pyftpdlib.servers import FTPServer\n"
    "root, user = sys.argv[1], sys.argv[2]\n"
    "password = sys.stdin.readline().rstrip('\\n')\n"
    "authorizer = DummyAuthorizer()\n"
    "authorizer.add_user(user, password, root, perm='elradfmwMT')\n"
    "FTPHandler.authorizer = authorizer\n"
    "server = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
    "try:\n"
    "    server.serve_forever()\n"
    "finally:\n"
    "    server.close_all()\n";
}  // namespace

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password)
    : m_root(root), m_user(user.toUtf8()), m_password(password.toUtf8()) {
  if (!m_work.isValid() || !QDir().mkpath(root)) {
    m_error = QStringLiteral("cannot make the folders of the FTP server");
    return;
  }
  const QString log = m_work.filePath(QStringLiteral("pyftpdlib.log"));
  m_proc = std::make_unique<QProcess>();
  m_proc->setProgram(QString::fromLatin1(kInterpreter));
  // The password goes to the server on its standard input: a command line
  // is readable by every user of the machine (ps, /proc/<pid>/cmdline).
  m_proc->setArguments({QStringLiteral("-c"), QString::fromLatin1(kServerScript), root, user});
  // Its log goes to a file: a pipe nobody reads would fill and stop it.
  m_proc->setStandardOutputFile(log);
  m_proc->setStandardErrorFile(log);
  m_proc->start();
  if (!m_proc->waitForStarted(kStartTimeoutMs)) {
    m_error = QStringLiteral("%1 did not start: %2").arg(QString::fromLatin1(kInterpreter), m_proc->errorString());
    m_proc.reset();
    return;
  }
  m_proc->write(m_password + '\n');
  m_proc->waitForBytesWritten(kStartTimeoutMs);
  m_proc->closeWriteChannel();
  static const QRegularExpression kListening(QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < kStartTimeoutMs) {
    const QRegularExpressionMatch m = kListening.match(QString::fromUtf8(Log()));
    if (m.hasMatch()) {
      m_port = m.captured(1).toInt();
      return;
    }
    if (m_proc->state() == QProcess::NotRunning) break;
    QThread::msleep(10);
  }
  m_error = QStringLiteral("the FTP server did not come up: ") + QString::fromUtf8(Log());
  Stop();
}

FtpServer::~FtpServer() { Stop(); }

bool FtpServer::Running() const { return m_proc && m_port > 0 && m_proc->state() == QProcess::Running; }

QByteArray FtpServer::Log() const {
  QFile f(m_work.filePath(QStringLiteral("pyftpdlib.log")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void FtpServer::Stop() {
  if (!m_proc) return;
  if (m_proc->state() != QProcess::NotRunning) {
    m_proc->kill();
    m_proc->waitForFinished(5000);
  }
  m_proc.reset();
}

}  // namespace testsupport
