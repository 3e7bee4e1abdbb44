// The cost display mode of the suite: ENCODE_STATUS in CONTROL.DB, cycled
// from code letters to blanks to digits and back. It lives in the table, so
// every program of the suite shows costs alike until the next update.
#pragma once

#include "cstring.h"

namespace framework {

constexpr const char* kEncodeStatusKey = "ENCODE_STATUS";

// The mode after `current`: "ENCODE" -> "OFF" -> "NORMAL" -> "ENCODE"; any
// other value gives "ENCODE".
CString NextEncodeStatus(const CString& current);

// Moves CONTROL.DB of the current folder to the next mode (a missing
// parameter is added as "ENCODE") and makes the cost formatter read it again.
// 0, or the table's status: when it cannot be opened the mode stays as it was.
int CycleCostDisplay();

}  // namespace framework
