// The pickup program's set-up and run: the Qt application, the application
// object and its start-up, the document with its dialogs, the view and the
// main frame, and the idle work. main() only calls RunPickupProgram, so
// that tests run the real program in-process.
#pragma once

#include <functional>

namespace pickup {

class CMainFrame;

struct PickupProgramHooks {
  // The frame is shown (the start-up goes on to the command line's
  // customer); false ends the program once the start-up is done, as if it
  // had been closed.
  std::function<bool(CMainFrame& frame)> frameShown;
};

// The program's exit code: 0 also when it ended at start.
int RunPickupProgram(int argc, char** argv, const PickupProgramHooks* hooks = nullptr);

}  // namespace pickup
