// Showing a historical order from a program other than the order program:
// the order program opens it, started for it when it does not run.
#pragma once

namespace framework {

// The running order program ("OrderAppClass") is brought forward and sent
// WM_OPENORDER with the order number and lParam 1; without one,
// <bin>/order <number> is started. Nothing is told when neither works.
// Always true, as the document commands answer it.
bool ShowHistoricalOrder(int orderNumber);

}  // namespace framework
