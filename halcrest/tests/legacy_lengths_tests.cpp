// A file of an older release whose records are not all of the length that
// release wrote: each layout's step converts the records before the odd one
// and then fails with 22, leaving the old file as it was and no TMP.DB, so
// that the run stops naming the file and can be run again once it is mended.
#include <gtest/gtest.h>

#include <filesystem>

#include "legacy_customers.h"
#include "legacy_modem.h"
#include "legacy_pricing.h"
#include "legacy_recipes.h"
#include "stepfixture.h"

namespace {

using LegacyLengths = stepfix::LegacyTest;

TEST_F(LegacyLengths, RecordOfAnotherLengthFailsTheStepAndLeavesTheFile) {
  struct Case {
    int step;
    const char* file;
    int length;  // as the release wrote its records
    int odd;     // the length of the record that is not
    std::vector<tbl::Key> keys;
  };
  const std::vector<Case> cases = {
      {4, "PCONT.DB", 68, 84, CPriceContract0200DB::Def().keys},
      {5, "PCONT.DB", 84, 88, CPriceContract0202DB::Def().keys},
      {6, "WHSMRKUP.DB", 144, 145, CWhsMarkup0200DB::Def().keys},
      {12, "PRICESEQ.DB", 72, 108, CPriceSeq0201DB::Def().keys},
      {17, "MNPRICE.DB", 48, 76, CManualPrice0202DB::Def().keys},
      {18, "MNPRICE.DB", 76, 88, CManualPrice0203DB::Def().keys},
      {19, "TERMS.DB", 22, 40, CTerms0204DB::Def().keys},
      {20, "AR.DB", 64, 68, CAr0204DB::Def().keys},
      {22, "MODEM.DB", 236, 228, CModemProfile0208DB::Def().keys},
      {23, "MODEM.DB", 228, 236, CModemProfile0300DB::Def().keys},
      {42, "CUST.DB", 496, 504, CCustomer0302DB::Def().keys},
      {43, "CUST.DB", 496, 495, CCustomer0308DB::Def().keys},
      {44, "CATEGORY.DB", 44, 48, CCategory0308DB::Def().keys},
      {45, "DevCost.DB", 36, 52, CDevCost0402DB::Def().keys},
      // Recipe headers vary in length; only one shorter than the fixed part is odd.
      {46, "MenuHdr.DB", 111, 110, CMenuHdr0403DB::Def().keys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    RecMgrStop();
    std::filesystem::remove_all(Dir() / "SAVEDB");
    // 'A's and then 'B's: the odd record is the last along every key.
    const std::string good(static_cast<size_t>(c.length), 'A');
    const std::string odd(static_cast<size_t>(c.odd), 'B');
    ASSERT_EQ(upfix::MakeFile(c.file, std::min(c.length, c.odd), c.keys, {good, odd}, true), 0);
    const std::vector<std::string> before = upfix::Records(c.file);

    halcrest::UpgradeRun run;
    const halcrest::TableResult r = stepfix::RunStep(c.step, run);
    EXPECT_EQ(r.end, halcrest::TableResult::End::Failed);
    EXPECT_EQ(r.status, kStatusWrongLength);
    EXPECT_EQ(run.recordsConverted, 1);
    RecMgrStop();
    EXPECT_EQ(upfix::Records(c.file), before);
    EXPECT_FALSE(std::filesystem::exists("TMP.DB"));
    ASSERT_EQ(RecMgrDeleteFile(c.file), 0);
  }
}

}  // namespace
