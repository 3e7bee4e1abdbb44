// The pricing files converted from the layouts of the 2.0x releases: price
// contracts (2.00, 2.02) read along key 1, the price sequence of 2.01, the
// markups of 2.00 read along key 2, and the manual prices of 2.02 and 2.03.
#include <gtest/gtest.h>

#include "legacy_pricing.h"
#include "stepfixture.h"

namespace {

using stepfix::RunStep;
using upfix::MakeFile;
using upfix::Records;

using LegacyPricing = stepfix::LegacyTest;

void ExpectConverted(const char* file, const std::vector<std::string>& want) {
  const std::vector<std::string> stored = Records(file);
  ASSERT_EQ(stored.size(), want.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(stored[i], want[i]);
  }
}

// ---- PCONT.DB -------------------------------------------------------------------

// A 2.00 contract: 0 id (6), 6 customer, 12 chain, 16 item, 28 unit, 32 end,
// 36 start, 40 flag, 41 second flag, 44 five amounts, 64 and 65 letters, 66
// price code (2).
std::string Contract0200(const std::string& id, const std::string& customer, int32_t end, int32_t start,
                         const std::string& flag, const std::string& second) {
  return Image(68, {{0, id},
                    {6, customer},
                    {12, "LAKE"},
                    {16, "200001"},
                    {28, "cs"},
                    {32, I32(end) + I32(start)},
                    {40, flag + second},
                    {44, F32(1.5f) + F32(2.5f) + F32(3.5f) + F32(4.5f) + F32(5.5f)},
                    {64, "om"},
                    {66, "p1"}});
}

// The current contract: 0 id (15), 15 customer, 21 franchise, 29 chain, 33
// item, 45 unit, 48 end, 52 start, 56 flag, 57 type letter, 60 five amounts,
// 80 and 81 letters, 82 price code (4).
std::string Contract(const std::string& id, const std::string& customer, const std::string& franchise, int32_t end,
                     int32_t start, const std::string& flag, const std::string& type) {
  return Image(88, {{0, id},
                    {15, customer},
                    {21, franchise},
                    {29, "LAKE"},
                    {33, "200001"},
                    {45, "CS"},
                    {48, I32(end) + I32(start)},
                    {56, flag + type},
                    {60, F32(1.5f) + F32(2.5f) + F32(3.5f) + F32(4.5f) + F32(5.5f)},
                    {80, "OM"},
                    {82, "P1"}});
}

// 2.00 contracts, read along key 1 (customer, then item and unit), each
// whatever its dates: the six-character id then nine NULs, no franchise,
// 'C' only for a second flag of 'Y', a flag of 'y' false.
TEST_F(LegacyPricing, ContractsOf0200GetTheirTypeLetterFromTheSecondFlag) {
  struct Case {
    const char* what;
    std::string old, want;
  };
  const std::vector<Case> cases = {
      {"a cost contract ended long ago", Contract0200("AB0001", "100001", 1000000, 900000, "Y", "Y"),
       Contract("AB0001", "100001", "", 1000000, 900000, "Y", "C")},
      {"starting in 2033, second flag 'N'", Contract0200("AB0002", "100002", 2100000000, 2000000000, "N", "N"),
       Contract("AB0002", "100002", "", 2100000000, 2000000000, "N", "I")},
      {"no dates, flags 'y'", Contract0200("ab0003", "100003", -1, -1, "y", "y"),
       Contract("AB0003", "100003", "", -1, -1, "N", "I")},
      {"a second flag of a blank", Contract0200("AB0004", "100004", -1, -1, "N", " "),
       Contract("AB0004", "100004", "", -1, -1, "N", "I")},
  };
  std::vector<std::string> images;
  for (auto c = cases.rbegin(); c != cases.rend(); ++c) images.push_back(c->old);  // key 1 order is the cases'
  ASSERT_EQ(MakeFile("PCONT.DB", 68, CPriceContract0200DB::Def().keys, images), 0);
  halcrest::UpgradeRun run;
  ASSERT_EQ(RunStep(4, run).end, halcrest::TableResult::End::Committed);
  EXPECT_EQ(run.updateFlags, uint64_t{1} << 22);
  std::vector<std::string> want;
  for (const Case& c : cases) want.push_back(c.want);
  ExpectConverted("PCONT.DB", want);
}

// A 2.02 contract keeps every field in its place; its two-character price
// code fills the first two of the current four.
TEST_F(LegacyPricing, ContractsOf0202KeepTheirFieldsAndWidenThePriceCode) {
  std::string old = Contract("CONTRACT0000042", "100001", "FRANCH01", -1, 1600000000, "Y", "c").substr(0, 84);
  ASSERT_EQ(MakeFile("PCONT.DB", 84, CPriceContract0202DB::Def().keys, {old}), 0);
  ASSERT_EQ(RunStep(5).end, halcrest::TableResult::End::Committed);
  ExpectConverted("PCONT.DB", {Contract("CONTRACT0000042", "100001", "FRANCH01", -1, 1600000000, "Y", "C")});
}

// The contract readers take any key; a Get Next on another key than the read
// before goes on from the record read last, in that key's order.
TEST_F(LegacyPricing, ContractReaderGoesOnFromTheCurrentRecordOnANewKey) {
  ASSERT_EQ(MakeFile("PCONT.DB", 84, CPriceContract0202DB::Def().keys,
                     {Contract("C1", "300", "", -1, -1, "N", "I").substr(0, 84),
                      Contract("C2", "100", "", -1, -1, "N", "I").substr(0, 84),
                      Contract("C3", "200", "", -1, -1, "N", "I").substr(0, 84)}),
            0);
  CPriceContract0202DB t;
  ASSERT_EQ(t.Open(), 0);
  CPriceContract0202 c;
  ASSERT_EQ(t.GetFirstRecord(c, 1), 0);  // by customer: C2
  EXPECT_EQ(c.ContractId, "C2");
  ASSERT_EQ(t.GetNextRecord(c, 0), 0);  // by id after C2
  EXPECT_EQ(c.ContractId, "C3");
  ASSERT_EQ(t.GetNextRecord(c, 1), 0);  // by customer after C3's 200
  EXPECT_EQ(c.ContractId, "C1");
  EXPECT_EQ(t.GetNextRecord(c, 1), kStatusEndOfFile);
  EXPECT_EQ(t.GetFirstRecord(c, 4), kStatusBadKeyNumber);
  EXPECT_EQ(t.GetNextRecord(c, -1), kStatusBadKeyNumber);
}

// ---- PRICESEQ.DB, WHSMRKUP.DB ---------------------------------------------------

// A 2.01 sequence: the two codes upper-cased, the text as stored, no second
// text, the eight steps moved from 40 to 72 and -1 at 104.
TEST_F(LegacyPricing, SequenceOf0201MovesItsStepsAndEndsWithNoCustomStep) {
  std::string steps;
  for (int i = 1; i <= 8; ++i) steps += I32(i * 3 - 10);
  ASSERT_EQ(MakeFile("PRICESEQ.DB", 72, CPriceSeq0201DB::Def().keys,
                     {Image(72, {{0, "lake"}, {4, "      "}, {10, "Lake chain sequence"}, {40, steps}}),
                      Image(72, {{0, "    "}, {4, "100001"}, {10, "Own sequence"}, {40, steps}})}),
            0);
  halcrest::UpgradeRun run;
  ASSERT_EQ(RunStep(12, run).end, halcrest::TableResult::End::Committed);
  EXPECT_EQ(run.updateFlags, uint64_t{1} << 39);
  ExpectConverted("PRICESEQ.DB",
                  {Image(108, {{0, "    "}, {4, "100001"}, {10, "Own sequence"}, {72, steps}, {104, I32(-1)}}),
                   Image(108, {{0, "LAKE"}, {4, "      "}, {10, "Lake chain sequence"}, {72, steps}, {104, I32(-1)}})});
}

// A 2.00 markup: every markup read along key 2 (customer) into a file of as
// many; the fields from 44 to 60 one byte up, 'N' at 44 for the new flag,
// letters upper-cased, flags of 'y' true.
TEST_F(LegacyPricing, MarkupsOf0200MakeRoomForTheFlagAt44) {
  std::string first, second;
  for (int i = 0; i < 10; ++i) {
    first += F32(static_cast<float>(i) + 0.5f);
    second += F32(static_cast<float>(-i));
  }
  const auto old = [&](const std::string& customer) {
    return Image(144, {{0, "LAKE"},
                       {4, "FR000001"},
                       {12, customer},
                       {18, "02"},
                       {20, "DRY"},
                       {23, "DAIRY"},
                       {28, "YyN"},
                       {32, F32(16.0f) + F32(2.5f) + I32(1500000000)},
                       {44, "om"},
                       {46, "p1  "},
                       {50, "Y"},
                       {51, "abcdefghij"},
                       {64, first + second}});
  };
  const auto current = [&](const std::string& customer) {
    return Image(144, {{0, "LAKE"},
                       {4, "FR000001"},
                       {12, customer},
                       {18, "02"},
                       {20, "DRY"},
                       {23, "DAIRY"},
                       {28, "YYN"},
                       {32, F32(16.0f) + F32(2.5f) + I32(1500000000)},
                       {44, "NOM"},
                       {47, "P1  "},
                       {51, "Y"},
                       {52, "ABCDEFGHIJ"},
                       {64, first + second}});
  };
  ASSERT_EQ(MakeFile("WHSMRKUP.DB", 144, CWhsMarkup0200DB::Def().keys, {old("100003"), old("100001"), old("100002")}),
            0);
  halcrest::UpgradeRun run;
  ASSERT_EQ(RunStep(6, run).end, halcrest::TableResult::End::Committed);
  EXPECT_EQ(run.recordsConverted, 3);
  EXPECT_EQ(run.updateFlags, uint64_t{1} << 36);
  ExpectConverted("WHSMRKUP.DB", {current("100001"), current("100002"), current("100003")});
}

// ---- MNPRICE.DB -------------------------------------------------------------------

// The current manual price of a customer: blank chain (4) and franchise (8)
// parts, 12 customer, 18 item, 30 unit, 33 change stamp, 68 value, 72 first
// type character, 76 amount, 80 price code, 84 second type character, 85
// the removal mark.
std::string ManualPrice(const std::string& item, const std::string& stamp, const std::string& type1, float amount,
                        const std::string& code, const std::string& type2, const std::string& deleted) {
  return Image(88, {{0, "            "},
                    {12, "100001"},
                    {18, item},
                    {30, "CS"},
                    {33, stamp},
                    {68, I32(5)},
                    {72, type1},
                    {76, F32(amount)},
                    {80, code},
                    {84, type2 + deleted}});
}

// A 2.02 price: 0 customer, 6 item, 18 unit, 24 value, 32 amount, 36 second
// amount, 40 price code, 44 flag. It becomes the customer's own price with
// blank type characters and no removal; the amount within +-9999.99.
TEST_F(LegacyPricing, ManualPricesOf0202BecomeTheCustomersOwn) {
  const auto old = [](const std::string& item, float amount) {
    return Image(48, {{0, "100001"},
                      {6, item},
                      {18, "cs"},
                      {24, I32(5)},
                      {32, F32(amount)},
                      {36, F32(9.0f)},
                      {40, "MN  "},
                      {44, "Y"}});
  };
  ASSERT_EQ(MakeFile("MNPRICE.DB", 48, CManualPrice0202DB::Def().keys,
                     {old("200001", 12.5f), old("200002", 12345.0f), old("200003", -20000.0f)}),
            0);
  halcrest::UpgradeRun run;
  ASSERT_EQ(RunStep(17, run).end, halcrest::TableResult::End::Committed);
  EXPECT_EQ(run.updateFlags, 0u);
  ExpectConverted("MNPRICE.DB", {ManualPrice("200001", "", " ", 12.5f, "MN  ", " ", "N"),
                                 ManualPrice("200002", "", " ", 9999.99f, "MN  ", " ", "N"),
                                 ManualPrice("200003", "", " ", -9999.99f, "MN  ", " ", "N")});
}

// A 2.03 price keeps its change stamp, its type characters as stored and
// its removal mark: the current table finds the stamped one by key 2.
TEST_F(LegacyPricing, ManualPricesOf0203KeepTheirChangeStamp) {
  const std::string stamp = "100001200002      CS 20240101120000";
  const auto old = [](const std::string& item, const std::string& stamp, const std::string& deleted) {
    return Image(76, {{0, "100001"},
                      {6, item},
                      {18, "CS"},
                      {21, stamp},
                      {56, I32(5)},
                      {60, "m"},
                      {64, F32(3.0f)},
                      {68, "P1  "},
                      {72, "L"},
                      {73, deleted}});
  };
  ASSERT_EQ(MakeFile("MNPRICE.DB", 76, CManualPrice0203DB::Def().keys,
                     {old("200001", "", "N"), old("200002", stamp, "Y"), old("200003", "", "y")}),
            0);
  ASSERT_EQ(RunStep(18).end, halcrest::TableResult::End::Committed);
  ExpectConverted("MNPRICE.DB", {ManualPrice("200001", "", "m", 3.0f, "P1  ", "L", "N"),
                                 ManualPrice("200002", stamp, "m", 3.0f, "P1  ", "L", "Y"),
                                 ManualPrice("200003", "", "m", 3.0f, "P1  ", "L", "N")});
  CManualPriceDB prices;
  ASSERT_EQ(prices.Open(), 0);
  CManualPrice stamped;
  ASSERT_EQ(prices.GetFirstStampedPrice(stamped), 0);
  EXPECT_EQ(stamped.ItemNumber, "200002");
  EXPECT_EQ(stamped.ChangeStamp, stamp);
  CManualPrice own;
  EXPECT_EQ(prices.GetRecord(own, "    ", "        ", "100001", "200003", "CS"), 0);
}

}  // namespace
