// The yardstick of the programs' start: an empty Qt Widgets program that
// shows a main window and then answers under a window class of its own, the
// way the order program answers under "OrderAppClass".
//
// With "--text" the window also has a menu bar with one menu and a line of
// text: what any window that shows text pays on top of the empty one (the
// font configuration and the first font, and the image plugins the menu
// bar's own button loads). The benchmarks report it beside the goal's ratio.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>

#include "qipc.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.setCentralWidget(new QLabel(QStringLiteral("Orders waiting to be sent: 0")));
  }
  window.resize(800, 600);
  window.show();
  qipc::Receiver receiver(QStringLiteral("BenchEmptyClass"));
  receiver.AddWindow([](std::uint32_t, qipc::WParam, qipc::LParam) -> qipc::LResult { return 1; });
  return app.exec();
}
