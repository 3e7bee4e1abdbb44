// The order program's set-up and run: the Qt application, the application
// object and its start-up, the document with its dialogs, the view and the
// main frame, the summary dialogs of the menus, and the idle work. main()
// only calls RunOrderProgram, so that tests run the real program in-process.
#pragma once

#include <functional>

class CMainFrame;

struct OrderProgramHooks {
  // The start-up is done and the frame is shown (before the first idle);
  // false ends the program there, as if it had been closed.
  std::function<bool(CMainFrame& frame)> frameShown;
  // Another start of the program asked this one to come forward.
  std::function<void()> broughtForward;
};

// The program's exit code: 0 also when it ended at start (another one runs,
// the first run was handed to the set-up program, the gate refused).
int RunOrderProgram(int argc, char** argv, const OrderProgramHooks* hooks = nullptr);
