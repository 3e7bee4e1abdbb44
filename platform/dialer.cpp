/*
 * Runs nmcli as a child process to raise, drop and list network connections, or stands in with a
 * dialer that does nothing. DialerFor and EntryLister both ask the factory kept in TestFactory
 * first, so an installed one replaces either choice. Waits are cut into short ticks that run the
 * event loop, so other handlers can run while Dial or Settle is still on the stack.
 */
#include "dialer.h"

#include <algorithm>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "settings.h"

namespace dialup {
namespace {

// Function-local, so it exists at first use. An empty function tests false, which is how callers
// see that no factory is installed.
Factory& TestFactory() {
  static Factory f;
  return f;
}

// How long a tick of a wait is: short enough that the window stays live.
constexpr int kTickMs = 20;

class CNoDialer : public Dialer {
 public:
  int Dial(const CString&, CString&, const CancelCheck&) override { return 0; }
  void HangUp() override {}
  bool ListEntries(std::vector<CString>& names, CString&) override {
    names.clear();
    return true;
  }
};

QString NmcliPath() { return settings::GetProfileString("DialUp", "Nmcli", "/usr/bin/nmcli").ToQString(); }

// Runs nmcli with the arguments, serving events meanwhile. 0, else the exit
// code (or -1) with what nmcli said on its error stream.
int RunNmcli(const QStringList& args, QByteArray& out, CString& error, const CancelCheck& canceled) {
  QProcess p;
  p.setProgram(NmcliPath());
  p.setArguments(args);
  p.start();
  if (!p.waitForStarted(5000)) {
    error = CString::FromQString("The network connection tool " + NmcliPath() + " could not be started.");
    return -1;
  }
  while (!p.waitForFinished(kTickMs)) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (canceled && canceled()) {
      p.kill();
      p.waitForFinished(1000);
      error = "Dialing canceled.";
      return -1;
    }
  }
  out = p.readAllStandardOutput();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    error = CString::FromQString(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    // An abnormal exit whose code reads 0 becomes -1, so 0 is returned for success only; exit code
    // 10 stays 10.
    return p.exitCode() != 0 ? p.exitCode() : -1;
  }
  return 0;
}

class CNmcliDialer : public Dialer {
 public:
  ~CNmcliDialer() override { HangUp(); }
  int Dial(const CString& entry, CString& error, const CancelCheck& canceled) override {
    QByteArray out;
    int rc = RunNmcli({"connection", "up", entry.ToQString()}, out, error, canceled);
    // Remembered only on success, so after a failed first dial HangUp has nothing to take down.
    if (rc == 0) m_up = entry;
    return rc;
  }
  void HangUp() override {
    if (m_up.IsEmpty()) return;
    QByteArray out;
    CString error;
    RunNmcli({"connection", "down", m_up.ToQString()}, out, error, {});
    // Cleared whatever nmcli answered, so a second HangUp, such as the destructor's, does nothing.
    m_up = CString();
  }
  bool ListEntries(std::vector<CString>& names, CString& error) override {
    QByteArray out;
    if (RunNmcli({"-t", "-f", "NAME", "connection", "show"}, out, error, {}) != 0) return false;
    names = ParseTerseNames(out);
    return true;
  }

 private:
  CString m_up;
};

}  // namespace

std::unique_ptr<Dialer> MakeNoDialer() { return std::make_unique<CNoDialer>(); }
std::unique_ptr<Dialer> MakeNmcliDialer() { return std::make_unique<CNmcliDialer>(); }

std::unique_ptr<Dialer> DialerFor(const CString& entry) {
  if (TestFactory()) return TestFactory()();
  return entry.IsEmpty() ? MakeNoDialer() : MakeNmcliDialer();
}

std::unique_ptr<Dialer> EntryLister() { return TestFactory() ? TestFactory()() : MakeNmcliDialer(); }

void SetDialerForTests(Factory factory) { TestFactory() = std::move(factory); }

bool Settle(const CancelCheck& canceled) {
  const int ms = std::max(0, settings::GetProfileInt("DialUp", "SettleMs", 15000));
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (canceled && canceled()) return false;
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, kTickMs);
    // processEvents returns early when nothing is pending, so this sleep keeps the loop from
    // spinning. It is clipped to the time left: with ms 50 and 45 elapsed it sleeps 5.
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kTickMs, std::max<qint64>(0, ms - t.elapsed()))));
  }
  return true;
}

std::vector<CString> ParseTerseNames(const QByteArray& output) {
  std::vector<CString> names;
  for (const QByteArray& line : output.split('\n')) {
    QByteArray name;
    for (int i = 0; i < line.size(); ++i) {
      char c = line[i];
      // The escaped byte is taken literally, so "Home\:5G:x" gives "Home:5G". A backslash ending
      // the line has nothing to escape and is kept.
      if (c == '\\' && i + 1 < line.size()) {
        name += line[++i];
      } else if (c == ':') {
        break;
      } else if (c != '\r') {
        name += c;
      }
    }
    // Decoded only once the name is whole, since a UTF-8 character may span several bytes. The
    // empty piece after the last newline is dropped here.
    if (!name.isEmpty()) names.push_back(CString::FromQString(QString::fromUtf8(name)));
  }
  return names;
}

}  // namespace dialup
