// Shows the keypad dialog over a small main window, to look at it.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "phonedlg.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow main;
  main.setWindowTitle("Order");
  main.resize(800, 600);
  main.show();
  CPhoneDlg dlg("4145550100", "Enter New Dial-Back Phone Number", &main);
  if (argc > 1) QTimer::singleShot(0, [&] { qobject_cast<QPushButton*>(dlg.Control(std::atoi(argv[1])))->setDown(true); });
  dlg.exec();
  return 0;
}
