// The application object of widget tests. Header only: only the tests that
// show widgets link QtWidgets.
#pragma once

#include <QApplication>

namespace testsupport {

// Makes the QApplication once per process (it lives until the process ends).
inline void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "quintar_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace testsupport
