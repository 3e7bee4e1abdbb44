// The order program's start on the demo database, from fork/exec to the
// moment its main window answers another program (its event loop runs, so
// the window is shown), against an empty Qt Widgets program that shows a
// main window and answers the same way. Both run offscreen with their own
// runtime, home and settings folders; each run ends the program again.
#include <QCoreApplication>
#include <cstdio>

#include "bench_common.h"
#include "startbench.h"

int main(int argc, char** argv) {
  startbench::World world("orderstart-bench");
  QCoreApplication app(argc, argv);

  bench::RegisterPass(
      "OrderProgramStart",
      [&world](benchmark::State& s) {
        startbench::StartUntilShown(s, world.bin / "order", {}, QStringLiteral("OrderAppClass"));
      },
      1);
  bench::RegisterPass(
      "EmptyWidgetsProgramStart", [&world](benchmark::State& s) { startbench::EmptyProgramStart(s, world); }, 1);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  const double order = reporter.Time("OrderProgramStart"), empty = reporter.Time("EmptyWidgetsProgramStart");
  if (order > 0 && empty > 0)
    std::printf("Order program start: %.1f ms, empty Widgets program: %.1f ms, ratio %.2f (goal: at most 2)\n", order,
                empty, order / empty);
  return 0;
}
