// A host on loopback that plays a script: a QTcpServer in the test's own
// thread (the link's waits run the event loop that serves it), which reads
// the laptop's packets and calls the script for each. The script answers
// with packets, raw bytes, silence or a closed connection.
#pragma once

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <string>
#include <vector>

#include "hostpacket.h"

// The application of the link's tests, made before any socket or server:
// one made without it never hears of its connections.
inline QCoreApplication* LinkTestApp() {
  static int argc = 1;
  static char name[] = "exchange_hostlink_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return app;
}

// The host's answer to a remote-name request: 16, the size, the name.
inline hostpacket::Bytes RemoteNameReply(std::uint32_t size, const std::string& name) {
  hostpacket::Bytes b{16, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                      static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24),
                      static_cast<std::uint8_t>(name.size()), 0};
  for (char c : name) b.push_back(static_cast<std::uint8_t>(c));
  return b;
}

struct CSentPacket {
  std::uint16_t type = 0;
  hostpacket::Bytes payload;
};

class CScriptedHost {
 public:
  using Script = std::function<void(CScriptedHost&, const CSentPacket&)>;

  explicit CScriptedHost(Script script = {}) : m_script(std::move(script)) {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      m_peer = m_server.nextPendingConnection();
      if (m_onConnect) m_onConnect(*this);
      QObject::connect(m_peer, &QTcpSocket::readyRead, [this] { Read(); });
    });
  }

  quint16 Port() const { return m_server.serverPort(); }
  void SetScript(Script script) { m_script = std::move(script); }
  void OnConnect(std::function<void(CScriptedHost&)> f) { m_onConnect = std::move(f); }

  void Reply(std::uint16_t type, const hostpacket::Bytes& payload) { Write(hostpacket::Build(payload, type)); }
  void ReplyByte(std::uint16_t type, std::uint8_t b) { Reply(type, hostpacket::Bytes{b}); }
  void Write(const hostpacket::Bytes& bytes) {
    if (m_peer) m_peer->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  void Close() {
    if (m_peer) m_peer->disconnectFromHost();
  }

  // Every packet the laptop sent, in order.
  const std::vector<CSentPacket>& Received() const { return m_received; }
  int CountOf(std::uint16_t type) const {
    int n = 0;
    for (const CSentPacket& p : m_received) n += p.type == type;
    return n;
  }
  // The one-byte answers the laptop sent, in order.
  std::vector<int> Answers() const {
    std::vector<int> a;
    for (const CSentPacket& p : m_received) {
      if (p.payload.size() == 1) a.push_back(p.payload[0]);
    }
    return a;
  }

 private:
  void Read() {
    const QByteArray more = m_peer->readAll();
    m_in.insert(m_in.end(), more.begin(), more.end());
    // The laptop's stream is well formed: frame by frame.
    while (m_in.size() >= 10) {
      const std::size_t n = static_cast<std::size_t>(m_in[4] | (m_in[5] << 8));
      if (m_in.size() < n + 10) break;
      CSentPacket p;
      p.type = static_cast<std::uint16_t>(m_in[2] | (m_in[3] << 8));
      p.payload.assign(m_in.begin() + 6, m_in.begin() + 6 + static_cast<std::ptrdiff_t>(n));
      m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(n + 10));
      m_received.push_back(p);
      if (m_script) m_script(*this, p);
    }
  }

  QTcpServer m_server;
  QTcpSocket* m_peer = nullptr;
  Script m_script;
  std::function<void(CScriptedHost&)> m_onConnect;
  hostpacket::Bytes m_in;
  std::vector<CSentPacket> m_received;
};
