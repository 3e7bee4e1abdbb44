// Another program of the user talking to the order frame, for the frame's
// tests. Each argument is one request, sent in turn:
//   add:<item key>   the key into the shared block, then WM_SHAREDADDITEM
//   open:<number>    WM_OPENORDER for that historical order (no sender)
// It prints "sent <answer>" for each and ends.
#include <QCoreApplication>
#include <cstdio>

#include "qipc.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qipc::WindowRef frame = qipc::FindWindow(QStringLiteral("OrderAppClass"));
  if (frame.IsNull()) {
    std::printf("no frame\n");
    return 1;
  }
  for (const QString& request : app.arguments().mid(1)) {
    qipc::LResult answer = 0;
    if (request.startsWith("add:")) {
      qipc::SharedBlock block = qipc::SharedBlock::Open();
      if (!block) {
        std::printf("no block\n");
        return 1;
      }
      qipc::SetRequestText(*block, request.mid(4).toLatin1().constData());
      answer = qipc::SendMessage(frame, qipc::WM_SHAREDADDITEM, 1, 0);
    } else if (request.startsWith("open:")) {
      answer = qipc::SendMessage(frame, qipc::WM_OPENORDER, request.mid(5).toULongLong(), 0);
    }
    std::printf("sent %lld\n", static_cast<long long>(answer));
    std::fflush(stdout);
  }
  return 0;
}
