// The upgrade of a profile's database: the steps (each one table file and
// one older layout, run when the release stamped in the profile is old
// enough for it), the count of the work, the run, and the backout of a run
// that did not complete. The profile's "Upgrade" section marks a run under
// way ("UpgradeRunning") and lists the saved old files ("FileList").
#pragma once
#include <cstdint>
#include <vector>

#include "conversion.h"
#include "cstring.h"

namespace halcrest {

// When a step runs: the stored release is below `below`, or it is exactly
// `release` with a build below `buildBelow` (a 0 leaves out either test).
struct ReleaseTest {
  int below = 0;
  int release = 0;
  int buildBelow = 0;
  bool Passes(int storedRelease, int storedBuild) const {
    return (below != 0 && storedRelease < below) ||
           (buildBelow != 0 && storedRelease == release && storedBuild < buildBelow);
  }
};

// One step of the upgrade. Consecutive steps of the same file are one chain:
// the first whose test passes runs and the rest of the chain does not, so a
// file is converted once, from the layout it has.
struct UpgradeStep {
  int number = 0;
  TableRules rules;  // rules.fileName is null for the step that converts no file
  ReleaseTest runsWhen;
  const char* layout = nullptr;    // the old layout's table class
  ConversionMaker make;            // empty while that layout is not built
  bool countedWhenMissing = true;  // false: a missing file is no table of the count
};

// The steps in the order they run.
const std::vector<UpgradeStep>& UpgradeSteps();

// The steps a database of that release and build runs, in order: in each
// chain the first whose test passes.
std::vector<const UpgradeStep*> StepsToRun(int storedRelease, int storedBuild);

// The profile's upgrade state as a new run starts from it: the stored
// release (0x100 when none) and build (0), and every bit of UpdateFlags
// from the four values (each 16 bits).
UpgradeRun LoadUpgradeRun(const CString& profilePrefix);
uint64_t LoadUpdateFlags(const CString& profilePrefix);
// "UpgradeRunning" is 1: a run did not complete and must be backed out.
bool UpgradeUnfinished(const CString& profilePrefix);

// Sets the run's total tables and records: each file of a step that would
// run, once, with its record count (0 for a missing file, -1 for one that
// cannot be opened).
void CountUpgradeWork(UpgradeRun& run);

struct RunResult {
  enum class End {
    Completed,   // every step ran; the update values, "UpgradeRunning" 0 and the stamp written at once
    Cancelled,   // the user stopped it: "UpgradeRunning" stays 1 for the backout
    Failed,      // a table could not be converted: shown, and the run backed out
    NotStarted,  // a run is under way, or an unfinished one waits for its backout
  };
  End end = End::NotStarted;
  TableResult failure;     // Failed: the table, its status and what went wrong
  bool backedOut = false;  // Failed: every commit of the run was undone
};

// The run of the Start Upgrade button. "UpgradeRunning" is 1 and FileList
// empty from its start; each committed table appends its saved copy.
RunResult RunUpgrade(UpgradeRun& run);

struct BackoutResult {
  std::vector<CString> notRestored;  // the file names that stayed in SAVEDB
  bool recorded = true;              // the remaining list reached the settings
  bool Complete() const { return notRestored.empty() && recorded; }
};

// Puts every saved copy FileList names back in place of the converted file.
// An entry is "SAVEDB\" and a bare file name; an entry whose copy is not in
// SAVEDB has nothing to restore. A copy that cannot be put back is reported
// ("Unable to restore file %s.") and stays listed, with "UpgradeRunning" 1,
// for another backout; when all are back the list is empty and
// "UpgradeRunning" 0. Safe to run again after a kill at any point.
BackoutResult BackoutUpgrade(const CString& profilePrefix);

}  // namespace halcrest
