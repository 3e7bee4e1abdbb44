// The order program's start on the demo database, from fork/exec to the
// moment its main window answers another program (its event loop runs, so
// the window is shown), against an empty Qt Widgets program that shows a
// main window and answers the same way (the goal's yardstick), and beside it
// the same program with a menu and a line of text. All run offscreen with
// their own runtime, home and settings folders; each run ends the program
// again.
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
  bench::RegisterPass(
      "TextWindowProgramStart", [&world](benchmark::State& s) { startbench::TextWindowStart(s, world); }, 1);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  startbench::PrintStartRatio("Order", reporter.Time("OrderProgramStart"), reporter.Time("EmptyWidgetsProgramStart"),
                              reporter.Time("TextWindowProgramStart"));
  return 0;
}
