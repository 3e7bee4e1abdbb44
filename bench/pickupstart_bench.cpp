// The pickup program's start on the demo database, from fork/exec to the
// moment its main window answers another program under "PickupAppClass"
// (its event loop runs, so the window with the saved-pickup list is shown),
// against the empty Qt Widgets program of the order program's start
// benchmark, started the same way, and its variant with a menu and a line of
// text. All run offscreen in the same scratch world; each run ends the
// program again.
#include "startbench.h"

int main(int argc, char** argv) {
  return startbench::RunProgramStartBench(argc, argv, "Pickup", "pickup", QStringLiteral("PickupAppClass"));
}
