// The system parameters editor's whole program: configmain.cpp only calls
// it, so that a test or a benchmark runs the real program with hooks.
#pragma once

#include <functional>

class CConfigDlg;

struct ConfigProgramHooks {
  // The sheet is shown and its event loop runs.
  std::function<void(CConfigDlg& sheet)> sheetShown;
};

// The program's exit code.
int RunConfigProgram(int argc, char** argv, const ConfigProgramHooks& hooks = {});
