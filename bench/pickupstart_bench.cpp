// The pickup program's start on the demo database, from fork/exec to the
// moment its main window answers another program under "PickupAppClass"
// (its event loop runs, so the window with the saved-pickup list is shown),
// against the empty Qt Widgets program of the order program's start
// benchmark, started the same way, and its variant with a menu and a line of
// text. All run offscreen in the same scratch world; each run ends the
// program again.
#include <QCoreApplication>
#include <cstdio>

#include "bench_common.h"
#include "startbench.h"

int main(int argc, char** argv) {
  startbench::World world("pickupstart-bench");
  QCoreApplication app(argc, argv);

  bench::RegisterPass(
      "PickupProgramStart",
      [&world](benchmark::State& s) {
        startbench::StartUntilShown(s, world.bin / "pickup", {}, QStringLiteral("PickupAppClass"));
      },
      1);
  bench::RegisterPass(
      "EmptyWidgetsProgramStart", [&world](benchmark::State& s) { startbench::EmptyProgramStart(s, world); }, 1);
  bench::RegisterPass(
      "TextWindowProgramStart", [&world](benchmark::State& s) { startbench::TextWindowStart(s, world); }, 1);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  startbench::PrintStartRatio("Pickup", reporter.Time("PickupProgramStart"), reporter.Time("EmptyWidgetsProgramStart"),
                              reporter.Time("TextWindowProgramStart"));
  return 0;
}
