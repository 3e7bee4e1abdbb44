// A helper program a test starts beside itself (in the test's own bin
// folder), and the lines it prints; and the user folders a test keeps to
// itself. Header only, QtCore.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdlib>

namespace testsupport {

// Runs the event loop until the condition holds or the time is up.
template <class F>
bool SpinUntil(F cond, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

class LineProcess {
 public:
  // How the program is ended when the object goes: its input closed (a
  // helper reading lines ends by itself; killed when it does not), or killed.
  enum class End { CloseInput, Kill };

  // The program of that name in the test's own folder.
  LineProcess(const QString& program, const QStringList& args, End end = End::Kill) : m_end(end) {
    m_proc.setProgram(QCoreApplication::applicationDirPath() + "/" + program);
    m_proc.setArguments(args);
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start();
  }
  ~LineProcess() {
    if (m_proc.state() == QProcess::NotRunning) return;
    if (m_end == End::CloseInput) {
      m_proc.closeWriteChannel();
      if (m_proc.waitForFinished(3000)) return;
    }
    Kill();
  }
  LineProcess(const LineProcess&) = delete;
  LineProcess& operator=(const LineProcess&) = delete;

  // Waits for a line, serving this process's own event loop meanwhile.
  bool WaitFor(const QByteArray& line, int ms = 5000) {
    return SpinUntil([&] { return Read(), m_lines.contains(line); }, ms);
  }
  QList<QByteArray> Lines() {
    Read();
    return m_lines;
  }
  void Kill() {
    m_proc.kill();
    m_proc.waitForFinished(5000);
  }
  int WaitExit() {
    m_proc.waitForFinished(5000);
    return m_proc.exitCode();
  }
  void Write(const QByteArray& text) {
    m_proc.write(text);
    m_proc.waitForBytesWritten(1000);
  }
  qint64 Pid() const { return m_proc.processId(); }

 private:
  void Read() {
    m_proc.waitForReadyRead(0);
    m_buffer += m_proc.readAllStandardOutput();
    int nl;
    while ((nl = m_buffer.indexOf('\n')) >= 0) {
      m_lines.push_back(m_buffer.left(nl));
      m_buffer.remove(0, nl + 1);
    }
  }
  End m_end;
  QProcess m_proc;
  QByteArray m_buffer;
  QList<QByteArray> m_lines;
};

// Points the runtime folder, the home folder (so Documents) and the
// configuration folder into `root`, for a test program whose libraries reach
// them before any fixture runs. Call it first in main.
inline void IsolateUserFolders(const QString& root) {
  setenv("XDG_RUNTIME_DIR", root.toLocal8Bit().constData(), 1);
  setenv("HOME", (root + "/home").toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/xdg").toLocal8Bit().constData(), 1);
}

}  // namespace testsupport
