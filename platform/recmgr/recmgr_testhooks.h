// Hooks of the record manager for its own tests and benchmarks. Programs
// never call them.
#pragma once
#include "recmgr.h"

// Called in End of a transaction over several files after each file's
// commit but the last (`committed` of `files` done): a test stops or kills
// the process there. Null removes it.
RECMGR_API void RecMgrSetBetweenCommitsHook(void (*hook)(int committed, int files));

// With `plain` non-zero, End commits the files one after another without
// making them one (the earlier record manager's End): a benchmark times the
// commit protocol against it. Never atomic across files.
RECMGR_API void RecMgrSetPlainEnd(int plain);
