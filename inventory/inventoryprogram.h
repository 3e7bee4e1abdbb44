// The inventory program's set-up and run: the Qt application, the
// application object and its start-up, the document with its dialogs, the
// view and the main frame, and the idle work. main() only calls
// RunInventoryProgram, so that tests run the real program in-process.
#pragma once

#include <functional>

namespace inventory {

class CMainFrame;

struct InventoryProgramHooks {
  // The start-up is done and the frame is shown; false ends the program
  // there, as if it had been closed.
  std::function<bool(CMainFrame& frame)> frameShown;
};

// The program's exit code: 0 also when it ended at start.
int RunInventoryProgram(int argc, char** argv, const InventoryProgramHooks* hooks = nullptr);

}  // namespace inventory
