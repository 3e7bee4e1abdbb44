// The application object of widget tests. Header only: only the tests that
// show widgets link QtWidgets.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace testsupport {

// Makes the QApplication once per process (it lives until the process ends).
inline void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "quintar_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Works the modal window of type W that comes up next, once it is up (the
// call that opens it follows this one). Without such a window the test fails
// and whatever modal window is up is closed, so that the test goes on.
template <class W>
void WhenModal(std::function<void(W&)> act) {
  QTimer::singleShot(0, [act] {
    W* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w) {
      ADD_FAILURE() << "no window up";
      if (auto* up = qobject_cast<QDialog*>(QApplication::activeModalWidget())) up->reject();
      return;
    }
    act(*w);
  });
}

}  // namespace testsupport
