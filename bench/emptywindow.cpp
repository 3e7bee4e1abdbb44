// The yardstick of the order program's start: an empty Qt Widgets program
// that shows a main window and then answers under a window class of its
// own, the way the order program answers under "OrderAppClass".
#include <QApplication>
#include <QMainWindow>

#include "qipc.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  qipc::Receiver receiver(QStringLiteral("BenchEmptyClass"));
  receiver.AddWindow([](std::uint32_t, qipc::WParam, qipc::LParam) -> qipc::LResult { return 1; });
  return app.exec();
}
