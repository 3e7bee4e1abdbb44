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
  m_proc->setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                        QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-w"),
                        QStringLiteral("-d"), root, QStringLiteral("-u"), user, QStringLiteral("-P"), password});
  // Its log goes to a file: a pipe nobody reads would fill and stop it.
  m_proc->setStandardOutputFile(log);
  m_proc->setStandardErrorFile(log);
  m_proc->setStandardInputFile(QProcess::nullDevice());
  m_proc->start();
  if (!m_proc->waitForStarted(kStartTimeoutMs)) {
    m_error = QStringLiteral("%1 did not start: %2").arg(QString::fromLatin1(kInterpreter), m_proc->errorString());
    m_proc.reset();
    return;
  }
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
