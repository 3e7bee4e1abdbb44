// The other program of the inter-program tests. Modes:
//   serve <class> [<caller class>]  answer as a program's main frame would,
//                                   printing one line per message handled
//   mark                            hold the session mark until told "release"
//                                   on standard input (or killed)
//   args <file> <arg>...            write the arguments, NUL-separated, to file
//   idle <seconds>                  only wait
// It prints "ready" once it can be reached. With QIPC_PEER_NOFILE set, it
// runs with that limit of file descriptors ("+N": N above those it has open).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include "peerproto.h"
#include "qipc.h"

using namespace qipc;

namespace {

void Say(const QByteArray& line) {
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The document of the fake program: an open, editable order for a customer
// whose number is longer than the block's field, with a few rows.
const char* const kRows[] = {"ITEM0001", "ITEM0002", "ITEM0003"};
const char kCustomer[] = "00471199";

LResult AnswerSharedRequest(WParam code) {
  SharedBlock block = SharedBlock::Open();
  if (!block) return 0;
  switch (code) {
    case SRQ_ORDEROPEN:
    case SRQ_ORDEREDITABLE:
      block->flag = 1;
      return 1;
    case SRQ_ACCEPTITEM: {
      const QList<QByteArray> fields = RequestText(*block).split('\t');
      return fields.value(0).startsWith("PROP") ? 0 : 1;  // a proprietary item is refused
    }
    case SRQ_GETCUSTOMER:
      SetCustomerNumber(*block, kCustomer);
      return 1;
    case SRQ_HOSTFLAG:
      block->flag = 1;
      return 1;
    case SRQ_FINDITEM: {
      const bool move = block->flag != 0;
      block->flag = 0;
      const QByteArray text = RequestText(*block).toUpper();
      for (int row = 0; row < 3; ++row)
        if (QByteArray(kRows[row]).startsWith(text)) {
          block->row = row;
          block->flag = 1;
          if (move) Say("goto " + QByteArray::number(row));
          break;
        }
      return 1;
    }
    default:
      return 0;
  }
}

int Serve(const QString& cls, const QString& callerClass) {
  if (!SharedBlock::Create()) {
    Say("error no shared block");
    return 2;
  }
  Receiver receiver(cls);
  if (receiver.status() == Receiver::Status::AlreadyRunning) {
    Say(ActivateWindow(receiver.RunningWindow()) ? "running" : "running, not reached");
    return 3;
  }
  if (receiver.status() != Receiver::Status::Listening) {
    Say("error " + receiver.ErrorText().toUtf8());
    return 2;
  }
  WindowRef self;
  QByteArray savedCustomer;
  std::deque<QByteArray> pendingItems;
  self = receiver.AddWindow([&](std::uint32_t msg, WParam w, LParam l) -> LResult {
    const QByteArray how = InSendMessage() ? "sent" : "posted";
    switch (msg) {
      case WM_SHAREDREQUEST:
        return AnswerSharedRequest(w);
      case WM_OPENORDER:
        if (InSendMessage()) {
          PostMessage(self, msg, w, l);
          return 1;
        }
        Say("openorder " + QByteArray::number(static_cast<qulonglong>(w)) + " " + QByteArray::number(l));
        return 1;
      case WM_PICKUPCUSTOMER:
      case WM_INVENTORYCUSTOMER:
        if (InSendMessage() || l != kRepostedParam) {
          if (SharedBlock block = SharedBlock::Open()) savedCustomer = RequestText(*block);
          PostMessage(self, msg, w, kRepostedParam);
          return 1;
        }
        Say((msg == WM_PICKUPCUSTOMER ? "pickup " : "inventory ") + savedCustomer);
        return 1;
      case WM_SHAREDADDITEM:
        if (InSendMessage() || l != kRepostedParam) {
          if (SharedBlock block = SharedBlock::Open()) pendingItems.push_back(RequestText(*block));
          PostMessage(self, msg, w, kRepostedParam);
          return 1;
        }
        while (!pendingItems.empty()) {
          Say("additem " + pendingItems.front());
          pendingItems.pop_front();
        }
        return 1;
      case WM_REFRESHVIEW:
        Say("refresh " + how);
        return 1;
      case WM_HOSTMESSAGE:
        Say("hostmessage " + how);
        return 1;
      case WM_PRICEBOOKSHOW:
        Say("show " + QByteArray::number(static_cast<qulonglong>(w)));
        return 1;
      case WM_TRANSFERDONE:
        Say("transfer " + QByteArray::number(static_cast<qulonglong>(w)));
        return 1;
      case peer::kEcho:
        return static_cast<LResult>(w) + l;
      case peer::kSlowEcho:
        ::usleep(50 * 1000);
        return static_cast<LResult>(w) + l;
      case peer::kInSend:
        return InSendMessage() ? 1 : 0;
      case peer::kCallBack: {
        // Ask the caller before answering it.
        const LResult back = SendMessage(FindWindow(callerClass), peer::kCalledBack, w, 0);
        return back + 1000;
      }
      case peer::kHang:
        ::sleep(60);  // blocks its event loop: no answer
        return 1;
      case peer::kQuit:
        QCoreApplication::quit();
        return 1;
      default:
        return 0;
    }
  });
  receiver.SetActivateHandler([](WindowRef window) { Say("activate " + QByteArray::number(window.window())); });
  Say("ready");
  return QCoreApplication::exec();
}

int HoldMark() {
  if (!AddSessionMark()) {
    Say("error");
    return 2;
  }
  Say("ready");
  char line[64];
  while (std::fgets(line, sizeof line, stdin))
    if (std::strncmp(line, "release", 7) == 0) break;
  ReleaseSessionMark();
  return 0;
}

int WriteArgs(int argc, char** argv) {
  QFile out(QString::fromLocal8Bit(argv[2]) + ".part");
  if (!out.open(QIODevice::WriteOnly)) return 2;
  for (int i = 3; i < argc; ++i) out.write(argv[i], static_cast<qint64>(std::strlen(argv[i])) + 1);
  out.close();
  // Appears complete or not at all.
  return out.rename(QString::fromLocal8Bit(argv[2])) ? 0 : 2;
}

// The descriptor limit QIPC_PEER_NOFILE asks for.
bool LimitDescriptors() {
  const char* limit = std::getenv("QIPC_PEER_NOFILE");
  if (!limit || !*limit) return true;
  rlim_t n = static_cast<rlim_t>(std::strtoul(limit + (*limit == '+'), nullptr, 10));
  if (*limit == '+')
    for (int fd = 0; fd < 4096; ++fd)
      if (::fcntl(fd, F_GETFD) != -1) ++n;
  struct rlimit rl {};
  if (::getrlimit(RLIMIT_NOFILE, &rl) != 0) return false;
  rl.rlim_cur = std::min(n, rl.rlim_max);
  return ::setrlimit(RLIMIT_NOFILE, &rl) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "args") == 0) return WriteArgs(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "idle") == 0) return static_cast<int>(::sleep(static_cast<unsigned>(std::atoi(argv[2]))));
  QCoreApplication app(argc, argv);
  if (!LimitDescriptors()) return 4;
  if (argc >= 3 && std::strcmp(argv[1], "serve") == 0)
    return Serve(QString::fromLocal8Bit(argv[2]), argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
  if (argc >= 2 && std::strcmp(argv[1], "mark") == 0) return HoldMark();
  std::fprintf(stderr, "usage: qipc_peer serve <class> [<caller class>] | mark | args <file> <arg>...\n");
  return 1;
}
