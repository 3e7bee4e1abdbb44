// A request between two programs: SendMessage with the 68-byte shared
// request block, against a raw QLocalSocket ping-pong of the same 68 bytes,
// both against a second process started from this executable, in one run.
//
//   BM_RawPingPong          68 bytes there and back over a local socket; the
//                           client waits blocking (no event loop), the
//                           server echoes from its event loop
//   BM_SendMessage          write the kept block, SendMessage(WM_SHAREDREQUEST),
//                           read the answer from the block
//   BM_SendMessageOpenEach  the same, with the block opened and mapped for
//                           each request on both sides, as the askers do
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include "qipc.h"

using namespace qipc;

namespace {

constexpr int kBlock = sizeof(SharedRequestBlock);
constexpr char kServerArg[] = "--ipc-bench-server";

// The other process: a raw echo server and the answering program's window.
int Serve(const QString& rawPath) {
  QLocalServer raw;
  QLocalServer::removeServer(rawPath);
  if (!raw.listen(rawPath)) return 2;
  QObject::connect(&raw, &QLocalServer::newConnection, [&raw] {
    QLocalSocket* s = raw.nextPendingConnection();
    auto buf = std::make_shared<QByteArray>();
    QObject::connect(s, &QLocalSocket::readyRead, [s, buf] {
      *buf += s->readAll();
      while (buf->size() >= kBlock) {
        s->write(buf->constData(), kBlock);
        buf->remove(0, kBlock);
      }
      s->flush();
    });
  });

  SharedBlock kept = SharedBlock::Create();
  if (!kept) return 2;
  Receiver receiver("OrderAppClass");
  if (receiver.status() != Receiver::Status::Listening) return 2;
  receiver.AddWindow([&kept](std::uint32_t msg, WParam code, LParam l) -> LResult {
    if (msg != WM_SHAREDREQUEST || code != SRQ_FINDITEM) return 0;
    SharedBlock opened;
    SharedRequestBlock* b = kept.get();
    if (l == 1) {  // open it for this request, as the protocol does
      opened = SharedBlock::Open();
      if (!opened) return 0;
      b = opened.get();
    }
    b->row = static_cast<std::int32_t>(std::strlen(b->text));
    b->flag = 1;
    return 1;
  });
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  return QCoreApplication::exec();
}

struct Other {
  QTemporaryDir scratch{QStringLiteral("/tmp/qipcb-XXXXXX")};
  QProcess proc;
  QLocalSocket raw;
  SharedBlock block;
  WindowRef order;
  bool ok = false;

  Other() {
    ::setenv("XDG_RUNTIME_DIR", scratch.path().toLocal8Bit().constData(), 1);
    proc.setProgram(QCoreApplication::applicationFilePath());
    proc.setArguments({kServerArg, scratch.path() + "/raw"});
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start();
    if (!proc.waitForReadyRead(10000) || !proc.readLine().startsWith("ready")) return;
    raw.connectToServer(scratch.path() + "/raw");
    block = SharedBlock::Open();
    order = FindWindow("OrderAppClass");
    ok = raw.waitForConnected(5000) && block && !order.IsNull();
  }
  ~Other() {
    proc.kill();
    proc.waitForFinished(5000);
    SharedBlock::Unlink();
  }
};

std::unique_ptr<Other> g_other;  // made on first use, ended before exit

Other& TheOther() {
  if (!g_other) g_other = std::make_unique<Other>();
  return *g_other;
}

void BM_RawPingPong(benchmark::State& state) {
  Other& o = TheOther();
  if (!o.ok) return state.SkipWithError("no second process");
  char out[kBlock], in[kBlock];
  std::memset(out, 'x', sizeof out);
  for (auto _ : state) {
    o.raw.write(out, kBlock);
    o.raw.flush();
    qint64 got = 0;
    while (got < kBlock) {
      if (o.raw.bytesAvailable() == 0 && !o.raw.waitForReadyRead(5000)) return state.SkipWithError("no echo");
      got += o.raw.read(in + got, kBlock - got);
    }
    benchmark::DoNotOptimize(in[0]);
  }
}
BENCHMARK(BM_RawPingPong)->UseRealTime();

void RunSendMessage(benchmark::State& state, LParam openEach) {
  Other& o = TheOther();
  if (!o.ok) return state.SkipWithError("no second process");
  for (auto _ : state) {
    SharedBlock opened;
    SharedRequestBlock* b = o.block.get();
    if (openEach) {
      opened = SharedBlock::Open();
      b = opened.get();
    }
    SetRequestText(*b, "ITEM0002");
    b->flag = 0;
    if (SendMessage(o.order, WM_SHAREDREQUEST, SRQ_FINDITEM, openEach) != 1 || b->row != 8)
      return state.SkipWithError("wrong answer");
  }
}

void BM_SendMessage(benchmark::State& state) { RunSendMessage(state, 0); }
void BM_SendMessageOpenEach(benchmark::State& state) { RunSendMessage(state, 1); }
BENCHMARK(BM_SendMessage)->UseRealTime();
BENCHMARK(BM_SendMessageOpenEach)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], kServerArg) == 0) return Serve(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_other.reset();  // stops the second process
  return 0;
}
