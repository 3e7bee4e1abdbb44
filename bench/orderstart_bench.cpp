// The order program's start on the demo database, from fork/exec to the
// moment its main window answers another program (its event loop runs, so
// the window is shown), against an empty Qt Widgets program that shows a
// main window and answers the same way (the goal's yardstick), and beside it
// the same program with a menu and a line of text. All run offscreen with
// their own runtime, home and settings folders; each run ends the program
// again.
#include "startbench.h"

int main(int argc, char** argv) {
  return startbench::RunProgramStartBench(argc, argv, "Order", "order", QStringLiteral("OrderAppClass"));
}
