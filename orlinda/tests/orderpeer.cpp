// A fake order program for the price book's tests: it holds the class
// "OrderAppClass" and answers through the shared block as the order
// program does, with an open, editable order of the customer given as the
// argument (host-kind answer 0, every item accepted). An item it is given
// is printed ("added <text>"); before it answers, it sends the price book
// WM_PRICEBOOKSHOW 6 (the price book is waiting for the answer meanwhile)
// and prints "shown <answer>". It prints "ready" once it listens and ends
// when its input is closed.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "qipc.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QByteArray customer = app.arguments().value(1).toLatin1();
  qipc::Receiver receiver(QStringLiteral("OrderAppClass"));
  if (receiver.status() != qipc::Receiver::Status::Listening) {
    std::printf("no class\n");
    return 1;
  }
  auto say = [](const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
  };
  receiver.AddWindow([&](std::uint32_t msg, qipc::WParam w, qipc::LParam) -> qipc::LResult {
    qipc::SharedBlock block = qipc::SharedBlock::Open();
    if (!block) return 0;
    if (msg == qipc::WM_SHAREDADDITEM) {
      say("added " + qipc::RequestText(*block));
      const qipc::LResult shown = qipc::SendMessage(qipc::FindWindow(QStringLiteral("PriceBookAppClass")),
                                                    qipc::WM_PRICEBOOKSHOW, qipc::SW_MINIMIZE, 0);
      say("shown " + QByteArray::number(static_cast<qlonglong>(shown)));
      return 1;
    }
    if (msg != qipc::WM_SHAREDREQUEST) return 0;
    switch (w) {
      case qipc::SRQ_ORDEROPEN:
      case qipc::SRQ_ORDEREDITABLE: block->flag = 1; return 1;
      case qipc::SRQ_GETCUSTOMER: qipc::SetCustomerNumber(*block, customer.constData()); return 1;
      case qipc::SRQ_HOSTFLAG: block->flag = 0; return 1;
      case qipc::SRQ_ACCEPTITEM: return 1;
      default: return 0;
    }
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char c;
    if (::read(STDIN_FILENO, &c, 1) <= 0) app.quit();
  });
  say("ready");
  return app.exec();
}
