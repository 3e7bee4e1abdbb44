// Another program of the user talking to the price book's main window, for
// the price book's tests. Each argument is one message sent in turn, as
// <message>:<wParam> in decimal ("1032:9" is WM_PRICEBOOKSHOW 9); it prints
// "sent <answer>" for each and ends. "no window" when no price book runs.
#include <QCoreApplication>
#include <cstdio>

#include "qipc.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qipc::WindowRef book = qipc::FindWindow(QStringLiteral("PriceBookAppClass"));
  if (book.IsNull()) {
    std::printf("no window\n");
    return 1;
  }
  for (const QString& request : app.arguments().mid(1)) {
    const QStringList parts = request.split(QLatin1Char(':'));
    const qipc::LResult answer = qipc::SendMessage(book, parts.value(0).toUInt(), parts.value(1).toULongLong(), 0);
    std::printf("sent %lld\n", static_cast<long long>(answer));
    std::fflush(stdout);
  }
  return 0;
}
