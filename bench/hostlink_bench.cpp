// The host link's packets: 20,000 packets of 1 KB sent through the link and
// read back from an echo peer on loopback (SendPacket, then ReadPacket, as
// every step of a session does), against a raw QTcpSocket ping-pong of the
// same framed bytes with the same peer. The peer runs on a thread of its
// own, so both sides wait for real round trips.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cstdio>
#include <memory>

#include "bench_common.h"
#include "hostlink.h"

namespace {

constexpr int kPackets = 20000;
constexpr int kPayload = 1024;
constexpr std::uint16_t kType = 7;

// Echoes every byte back, on its own thread and event loop.
class EchoPeer {
 public:
  EchoPeer() {
    m_context.moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
          m_server = std::make_unique<QTcpServer>();
          m_server->listen(QHostAddress::LocalHost, 0);
          QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_server->nextPendingConnection();
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(s, &QTcpSocket::readyRead, [s] { s->write(s->readAll()); });
          });
          m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
  }
  ~EchoPeer() {
    QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
  }
  quint16 Port() const { return m_port; }

 private:
  struct Context : QObject {};
  QThread m_thread;
  Context m_context;
  std::unique_ptr<QTcpServer> m_server;
  quint16 m_port = 0;
};

std::unique_ptr<EchoPeer> g_peer;

hostpacket::Bytes Payload() {
  hostpacket::Bytes b(kPayload);
  for (int i = 0; i < kPayload; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 1);
  return b;
}

void Link(benchmark::State& state) {
  CHostLinkPorts ports;
  ports.ftp = {};  // no status window: the link's own work alone
  CFtpSocket link(4096, ports);
  int r = link.ConnectAndLogin(nullptr, "127.0.0.1", g_peer->Port(), 21, false, "", "", 4096);
  if (r == CFtpSocket::kPending) r = link.WaitConnected();
  if (r != 0) {
    state.SkipWithError("no connection");
    return;
  }
  const hostpacket::Bytes payload = Payload();
  for (auto _ : state) {
    for (int i = 0; i < kPackets; ++i) {
      if (link.SendPacket(payload, kType) != 0 || link.ReadPacket(kType) != 0 || link.Payload().size() != payload.size()) {
        state.SkipWithError("packet lost");
        return;
      }
    }
  }
}

void RawSocket(benchmark::State& state) {
  QTcpSocket socket;
  socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket.connectToHost(QHostAddress::LocalHost, g_peer->Port());
  if (!socket.waitForConnected(5000)) {
    state.SkipWithError("no connection");
    return;
  }
  const hostpacket::Bytes packet = hostpacket::Build(Payload(), kType);
  const qint64 size = static_cast<qint64>(packet.size());
  QByteArray back(static_cast<qsizetype>(size), '\0');
  for (auto _ : state) {
    for (int i = 0; i < kPackets; ++i) {
      socket.write(reinterpret_cast<const char*>(packet.data()), size);
      socket.flush();
      qint64 got = 0;
      while (got < size) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(30000)) {
          state.SkipWithError("packet lost");
          return;
        }
        got += socket.read(back.data() + got, size - got);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  g_peer = std::make_unique<EchoPeer>();
  bench::RegisterPass("Packets/Link", Link, kPackets);
  bench::RegisterPass("Packets/RawSocket", RawSocket, kPackets);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double ours = reporter.Time("Packets/Link"), raw = reporter.Time("Packets/RawSocket");
  if (ours > 0 && raw > 0) {
    std::printf("Packets: link %.0f ms, raw socket %.0f ms: throughput ratio %.2f (goal: at least 0.8)\n", ours, raw,
                raw / ours);
  }
  g_peer.reset();
  return 0;
}
