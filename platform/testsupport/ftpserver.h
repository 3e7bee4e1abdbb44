// An FTP server for tests, benchmarks and the demo: Debian's pyftpdlib
// (always /usr/bin/python3 -m pyftpdlib: another python3 may stand first on
// PATH and lack the module) serving one folder on a free loopback port, with
// one user who may read, write and delete there. QtCore only; library
// quintar_ftpserver (every test program has it through the test support).
//
//   testsupport::FtpServer server(scratch + "/ftproot");
//   ASSERT_TRUE(server.Running()) << server.ErrorText().toStdString();
//   Login("127.0.0.1", server.User(), server.Password(), server.Port(), 0, 4096);
//
// The server picks its own port (it is told port 0 and reports the one it
// took), so parallel tests never race for one. It is killed when the object
// goes, or earlier by Stop() (a server that went away mid-transfer). The
// password reaches the server on its standard input, never its command line.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class FtpServer {
 public:
  // Starts the server on `root` (made when missing) and waits until it
  // listens; Running() tells whether it does.
  explicit FtpServer(const QString& root, const QString& user = QStringLiteral("quintar"),
                     const QString& password = QStringLiteral("Test-Pass-41"));
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  bool Running() const;
  // Why it does not run (what the server printed, or what failed).
  QString ErrorText() const { return m_error; }
  int Port() const { return m_port; }
  QString Root() const { return m_root; }
  // As the C-string arguments of a login want them.
  const char* User() const { return m_user.constData(); }
  const char* Password() const { return m_password.constData(); }
  // What the server logged so far (its commands and replies).
  QByteArray Log() const;
  // The server's process (0 when it does not run).
  qint64 ProcessId() const { return m_proc ? m_proc->processId() : 0; }

  // Kills the server at once; its connections drop without a goodbye.
  void Stop();

 private:
  QString m_root;
  QByteArray m_user;
  QByteArray m_password;
  QTemporaryDir m_work;  // the server's log, outside the folder it serves
  std::unique_ptr<QProcess> m_proc;
  int m_port = 0;
  QString m_error;
};

}  // namespace testsupport
