// A program that the item dialogs' tests start as their host: its main
// window (of the class given) answers the shared questions as an order
// program with an open, editable order for customer C00001 would, and
// prints one line per request: "find <text> <flag>", "add <text>",
// "accept <item>" (an item whose number holds "REF" is refused),
// "openorder <number> <sender>". It prints "ready" once it can be reached
// and ends when its standard input closes. A second argument makes every
// answer wait that many milliseconds, as a host on a loaded machine does.
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "qipc.h"

using namespace qipc;

namespace {
unsigned long g_delayMs = 0;

void Say(const QByteArray& line) {
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

LResult Answer(std::uint32_t msg, WParam code, LParam lParam) {
  if (g_delayMs) QThread::msleep(g_delayMs);
  if (msg == WM_OPENORDER) {
    Say("openorder " + QByteArray::number(static_cast<qulonglong>(code)) + " " +
        QByteArray::number(static_cast<qlonglong>(lParam)));
    return 1;
  }
  SharedBlock block = SharedBlock::Open();
  if (!block) return 0;
  const QByteArray text = RequestText(*block);
  if (msg == WM_SHAREDADDITEM) {
    Say("add " + text);
    return 1;
  }
  if (msg != WM_SHAREDREQUEST) return 0;
  switch (code) {
    case SRQ_ORDEROPEN:
    case SRQ_ORDEREDITABLE:
      block->flag = 1;
      return 1;
    case SRQ_ACCEPTITEM:
      Say("accept " + text.split('\t').value(0).trimmed());
      return text.split('\t').value(0).contains("REF") ? 0 : 1;
    case SRQ_GETCUSTOMER:
      SetCustomerNumber(*block, "C00001");
      return 1;
    case SRQ_HOSTFLAG:
      block->flag = 0;
      return 1;
    case SRQ_FINDITEM:
      Say("find " + text + " " + QByteArray::number(block->flag));
      block->row = 0;
      block->flag = 1;
      return 1;
    default: return 0;
  }
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  if (argc > 2) g_delayMs = std::strtoul(argv[2], nullptr, 10);
  SharedBlock keep = SharedBlock::Create();
  if (!keep) {
    Say("error no shared block");
    return 2;
  }
  Receiver receiver(QString::fromLocal8Bit(argv[1]));
  if (receiver.status() != Receiver::Status::Listening) {
    Say("error " + receiver.ErrorText().toLocal8Bit());
    return 2;
  }
  receiver.AddWindow(&Answer);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buf[64];
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
  });
  Say("ready");
  return app.exec();
}
