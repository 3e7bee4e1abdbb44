// The windows of the override prices and of the cost manager, installed by
// the dialogs library behind these rules; tests install their own.
#pragma once

#include "costmanager.h"
#include "overridelist.h"

namespace vitrel {

class COverrideUi {
 public:
  virtual ~COverrideUi() = default;
  // The "Override Prices" dialog over a loaded list; its result (1 after a
  // save, 2 after Cancel).
  virtual int RunOverrideList(COverrideListModel& list, void* parent) = 0;
  // Shows the cost manager (made on first use, brought forward later) and
  // selects the line. The window follows the manager's changes while it is made.
  virtual void ShowCostManager(CCostManagerModel& manager, void* parent, int selectLine) = 0;
};

void InstallOverrideUi(COverrideUi* ui);
// Throws when no windows are installed (the exports then answer -1).
COverrideUi& OverrideUi();

// The process's one cost manager, kept for the life of the library.
CCostManagerModel& ProcessCostManager();

}  // namespace vitrel
