// The upgrade program's set-up and run: the Qt application, one upgrade
// program per user, the start-up and the dialog. main() only calls
// RunHalcrestProgram, so that tests run the real program in-process.
#pragma once

#include <functional>

class CHalcrestDlg;

struct HalcrestProgramHooks {
  // The dialog is up (its set-up done and the window shown).
  std::function<void(CHalcrestDlg& dialog)> dialogShown;
  // Another start of the program asked this one to come forward.
  std::function<void()> broughtForward;
};

// The window class that makes the upgrade program one per user.
inline constexpr const char* kHalcrestAppClass = "HalcrestAppClass";

// The program's exit code: 0 in every case (also when another upgrade
// program runs, which comes forward instead).
int RunHalcrestProgram(int argc, char** argv, const HalcrestProgramHooks* hooks = nullptr);
