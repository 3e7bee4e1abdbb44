// The warning beep of the views and cells, replaceable so that tests can
// count the beeps instead of hearing them.
#pragma once

#include <functional>

namespace framework {
void Beep();
// An empty handler restores the system beep.
void SetBeepHandler(std::function<void()> handler);
}  // namespace framework
