// Test support of the legacy layouts: one step of the upgrade run as the
// run runs it, over the current folder, and the test class of their tests.
#pragma once
#include <gtest/gtest.h>

#include "conversion.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "upgrade.h"
#include "upgradefixture.h"

namespace stepfix {

// The step of that number (a test that names a missing one fails).
inline const halcrest::UpgradeStep& Step(int number) {
  for (const halcrest::UpgradeStep& s : halcrest::UpgradeSteps())
    if (s.number == number) return s;
  ADD_FAILURE() << "no step " << number;
  return halcrest::UpgradeSteps().front();
}

// Converts the step's file in the current folder as the run does; `run`
// gets the counters.
inline halcrest::TableResult RunStep(int number, halcrest::UpgradeRun& run) {
  const halcrest::UpgradeStep& step = Step(number);
  if (!step.make) {
    ADD_FAILURE() << "step " << number << " has no conversion";
    return {};
  }
  run.profilePrefix = upfix::kPrefix;
  run.insertBatchMs = 0;
  return halcrest::ConvertTable(run, *step.make(), step.rules);
}
inline halcrest::TableResult RunStep(int number) {
  halcrest::UpgradeRun run;
  return RunStep(number, run);
}

// Each test in a folder of its own; every file closed at its end.
class LegacyTest : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

}  // namespace stepfix
