// The system parameters editor's start on the demo database ("config
// SYSTEMPARAMS", as the order program's menu starts it), from fork/exec to
// its shown sheet, against the empty Qt Widgets program of the order
// program's start benchmark started the same way. The editor has no window
// class of its own: configstart_probe is the program itself
// (RunConfigProgram) whose sheet, once shown, answers under one.
#include <QCoreApplication>
#include <cstdio>

#include "bench_common.h"
#include "startbench.h"

int main(int argc, char** argv) {
  startbench::World world("configstart-bench");
  QCoreApplication app(argc, argv);

  bench::RegisterPass(
      "ConfigProgramStart",
      [&world](benchmark::State& s) {
        startbench::StartUntilShown(s, world.bin / "configstart_probe", {"SYSTEMPARAMS"},
                                    QStringLiteral("BenchConfigClass"));
      },
      1);
  bench::RegisterPass(
      "EmptyWidgetsProgramStart", [&world](benchmark::State& s) { startbench::EmptyProgramStart(s, world); }, 1);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  const double config = reporter.Time("ConfigProgramStart"), empty = reporter.Time("EmptyWidgetsProgramStart");
  if (config > 0 && empty > 0)
    std::printf("Config start to its sheet: %.1f ms, empty Widgets program: %.1f ms, ratio %.2f (goal: at most 2)\n",
                config, empty, config / empty);
  return 0;
}
