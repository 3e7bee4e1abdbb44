// The distributor's host on loopback: the peer of the laptop's control
// connection, beside an FTP server of its own (pyftpdlib) that carries the
// files. Each laptop session runs on a thread of its own, so hundreds of
// laptops are served at once and one laptop's bad input ends only its own
// session.
//
// A session plays the demo distributor: it confirms the version, the laptop
// header and the request; takes the uploaded transmission file, checks its
// first line against the orders and pickups it holds and keeps it under a
// name of its own; then sends an update file (when one is due), a
// confirmation of the orders received, a host message and '4'. A scripted
// scenario (HostScenario) replaces any of those replies with a fault.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {
class FtpServer;
}
class QTcpServer;

namespace host {

// One fault of a scenario, applied to the named step of every session.
//   step: version, header, request, upload-name, upload-verdict, update,
//         update-name, confirm, confirm-name, message, done
//   action: reply (payload instead of the reply), silence, garbage (the
//         bytes raw, no frame), bad-sum, stale-type (the type before),
//         wrong-size (an announced size one byte off), late-keepalive (a
//         keep-alive just before the reply), close, missing-file (a name
//         the FTP server does not have)
struct ScenarioStep {
  std::string step;
  std::string action;
  std::string payload;  // for reply and garbage
  int times = 1;        // how many times in a session the fault is played
};

class HostScenario {
 public:
  // The JSON file {"steps": [{"step": ..., "action": ..., "payload": ...,
  // "times": n}, ...]}; false with a reason for a file that is not one.
  static bool Load(const QString& path, HostScenario& out, QString& problem);
  static bool Parse(const QByteArray& json, HostScenario& out, QString& problem);
  void Add(ScenarioStep s) { m_steps.push_back(std::move(s)); }
  const std::vector<ScenarioStep>& Steps() const { return m_steps; }
  bool Empty() const { return m_steps.empty(); }

 private:
  std::vector<ScenarioStep> m_steps;
};

struct HostConfig {
  QString dataDir;  // the host's folder: ftp/, received/
  QString ftpUser = QStringLiteral("quintar");
  QString ftpPassword;      // given by the caller; never logged
  int controlPort = 50002;  // 0: any free port
  QString updateSource;     // a plain update file to serve; empty: the demo distributor's
  bool priceChange = false;  // the demo distributor's next update (its price change), not its full one
  QString updateName = QStringLiteral("UPDDEMO1.Z");
  bool xmlConfirmations = false;
  QString message = QStringLiteral("Welcome to the demo distributor. Your orders have been received.");
  int keepAliveMs = 10000;       // while a file moves
  int laptopTimeoutMs = 120000;  // silence of a laptop before its session ends
  HostScenario scenario;
};

class Host {
 public:
  using LogSink = std::function<void(const std::string& line)>;

  explicit Host(HostConfig config, LogSink log = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Prepares the folders and the update file, starts the FTP server and
  // listens; false with ErrorText() when any of it fails.
  bool Start();
  // Ends every session and the FTP server.
  void Stop();

  int ControlPort() const;
  int FtpPort() const;
  QString FtpRoot() const;
  QString ReceivedDir() const;
  QString ErrorText() const { return m_error; }
  int SessionsEnded() const { return m_ended.load(); }

  // Called on each session's thread.
  void Log(const std::string& laptop, const std::string& step, const std::string& outcome);
  const HostConfig& Config() const { return m_config; }
  std::uint32_t UpdateSize() const { return m_updateSize; }
  bool Stopping() const { return m_stopping.load(); }
  int NextNumber() { return ++m_number; }
  void SessionEnded() { ++m_ended; }

 private:
  class Listener;
  bool PrepareUpdate();
  void Serve(qintptr descriptor);

  HostConfig m_config;
  LogSink m_log;
  std::mutex m_logMutex;
  std::unique_ptr<testsupport::FtpServer> m_ftp;
  std::thread m_acceptor;
  std::atomic<int> m_port{0};
  std::mutex m_threadsMutex;
  struct SessionThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<SessionThread> m_threads;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_number{0};
  std::atomic<int> m_ended{0};
  std::uint32_t m_updateSize = 0;
  QString m_error;
};

// Checks a received transmission file: its first line (laptop id, orders,
// 1028, pickups, 4) against the ORDER and PCKUPHDR lines it holds. Empty
// when it is sound, else why not.
std::string CheckTransmitFile(const QByteArray& bytes, int* orders = nullptr);

// The confirmation of the orders in a transmission file, as text or XML.
QByteArray BuildConfirmation(const QByteArray& transmitFile, const std::string& laptopId, bool xml, int firstNumber);

}  // namespace host
