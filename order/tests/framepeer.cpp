// Another program of the user talking to a program's frame, for the frames'
// tests. A first argument class:<window class> names the frame it talks to
// (the order program's by default). Each other argument is one request, sent
// in turn:
//   add:<item key>      the key into the shared block, then WM_SHAREDADDITEM
//   open:<number>       WM_OPENORDER for that historical order (no sender)
//   customer:<number>   the number into the shared block, then
//                       WM_PICKUPCUSTOMER
// It prints "sent <answer>" for each and ends.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "qipc.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList requests = app.arguments().mid(1);
  QString windowClass = QStringLiteral("OrderAppClass");
  if (!requests.isEmpty() && requests.first().startsWith("class:")) windowClass = requests.takeFirst().mid(6);
  const qipc::WindowRef frame = qipc::FindWindow(windowClass);
  if (frame.IsNull()) {
    std::printf("no frame\n");
    return 1;
  }
  for (const QString& request : requests) {
    qipc::LResult answer = 0;
    const bool add = request.startsWith("add:");
    if (add || request.startsWith("customer:")) {
      qipc::SharedBlock block = qipc::SharedBlock::Open();
      if (!block) {
        std::printf("no block\n");
        return 1;
      }
      qipc::SetRequestText(*block, request.mid(request.indexOf(':') + 1).toLatin1().constData());
      answer = qipc::SendMessage(frame, add ? qipc::WM_SHAREDADDITEM : qipc::WM_PICKUPCUSTOMER, 1, 0);
    } else if (request.startsWith("open:")) {
      answer = qipc::SendMessage(frame, qipc::WM_OPENORDER, request.mid(5).toULongLong(), 0);
    }
    std::printf("sent %lld\n", static_cast<long long>(answer));
    std::fflush(stdout);
  }
  return 0;
}
