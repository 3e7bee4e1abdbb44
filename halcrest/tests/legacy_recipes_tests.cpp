// The recipe headers converted from the layout of release 4.03: every field
// moved to its place behind the recipe ID, the notes as the record holds
// them (never beyond its length, never stale bytes of a record read before),
// and the time of the upgrade as the time of the last change.
#include <gtest/gtest.h>

#include "clock.h"
#include "legacy_recipes.h"
#include "stepfixture.h"

namespace {

using stepfix::RunStep;
using upfix::MakeFile;
using upfix::Records;

constexpr qclock::Time kUpgradeTime = 1750000000;

class LegacyRecipes : public stepfix::LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    qclock::PinNow(kUpgradeTime);
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    LegacyTest::TearDown();
  }
};

struct Header {
  std::string type, customer, key, category, name;
  double price, foodCost;
};

// A 4.03 header: 0 type, 1 customer (8), 9 recipe key (14), 23 category
// (14), 37 name (30), 67 to 71 no field, 72 price, 80 food cost, 88 and 96
// reserved, 104 time, 108 the notes; `tail` follows the notes (their NUL
// and filler, or nothing).
std::string Header0403(const Header& h, const std::string& notes, const std::string& tail) {
  return Image(108, {{0, h.type},
                     {1, h.customer},
                     {9, h.key},
                     {23, h.category},
                     {37, h.name},
                     {67, "JUNK!"},
                     {72, F64(h.price) + F64(h.foodCost) + F64(1.5) + F64(2.5)},
                     {104, I32(1200000000)}}) +
         notes + tail;
}

// The current header: the recipe ID (67) empty, the amounts from 88, the
// time of the upgrade at 120, the notes from 124 with their NUL and three
// zero bytes.
std::string CurrentHeader(const Header& h, const std::string& notes) {
  return Image(128 + notes.size(), {{0, h.type},
                                    {1, h.customer},
                                    {9, h.key},
                                    {23, h.category},
                                    {37, h.name},
                                    {88, F64(h.price) + F64(h.foodCost) + F64(1.5) + F64(2.5)},
                                    {120, I32(static_cast<int32_t>(kUpgradeTime))},
                                    {124, notes}});
}

TEST_F(LegacyRecipes, HeadersMoveBehindTheRecipeIdWithTheirNotesAsStored) {
  const std::string notes300(300, 'n');
  const std::string notesLong = std::string(4096, 'a') + "bcde";  // no NUL: the record ends at 4208
  struct Case {
    const char* what;
    Header header;
    std::string notes, tail;  // as stored
    std::string want;         // the notes converted
  };
  const std::vector<Case> cases = {
      {"4.95, 30 percent and 300 characters of notes",
       {"C", "100110  ", "AA00000000001 ", "CAT0000000001 ", "Chicken soup", 4.95, 30.0},
       notes300,
       std::string("\0\0\0", 3),
       notes300},
      {"notes that end with the record, after longer ones",
       {"C", "100110  ", "AA00000000002 ", "              ", "Tomato salad", 3.25, 28.0},
       "abc",
       "",
       "abc"},
      {"codes stored in lower case",
       {"C", "100120  ", "aa00000000003 ", "cat0000000002 ", "Pie", 2.0, 25.0},
       "",
       std::string("\0\0\0", 3),
       ""},
      {"notes of more than 4096 characters",
       {"C", "100130  ", "AA00000000004 ", "              ", "Stew", 6.5, 33.0},
       notesLong,
       "",
       notesLong.substr(0, 4096)},
      {"a type byte of another kind",
       {"X", "100110  ", "AA00000000005 ", "              ", "Kept as it is", 1.0, 10.0},
       "x",
       std::string("\0\0", 2),
       "x"},
  };
  std::vector<std::string> images;
  for (const Case& c : cases) images.push_back(Header0403(c.header, c.notes, c.tail));
  const auto& d = CMenuHdr0403DB::Def();
  ASSERT_EQ(MakeFile("MenuHdr.DB", d.recordLength, d.keys, images, true), 0);

  halcrest::UpgradeRun run;
  const halcrest::TableResult r = RunStep(46, run);
  ASSERT_EQ(r.end, halcrest::TableResult::End::Committed) << r.reason.c_str();
  EXPECT_EQ(run.updateFlags, 0u);
  const std::vector<std::string> stored = Records("MENUHDR.DB");
  ASSERT_EQ(stored.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    Header want = cases[i].header;
    for (std::string* s : {&want.customer, &want.key, &want.category})
      for (char& ch : *s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    ExpectSame(stored[i], CurrentHeader(want, cases[i].want));
  }
}

// The reader refuses a record shorter than its fixed part (22) and leaves
// the object as it was.
TEST_F(LegacyRecipes, RecordShorterThanItsFixedPartIsRefused) {
  const std::string shortRecord =
      Header0403({"C", "100110  ", "AA00000000001 ", "", "Soup", 1.0, 2.0}, "", "").substr(0, 110);
  ASSERT_EQ(MakeFile("MENUHDR.DB", 100, CMenuHdr0403DB::Def().keys, {shortRecord}, true), 0);
  CMenuHdr0403DB t;
  ASSERT_EQ(t.Open(), 0);
  CMenuHdr0403 h;
  h.RecipeName = "untouched";
  EXPECT_EQ(t.GetFirstRecord(h), kStatusWrongLength);
  EXPECT_EQ(h.RecipeName, "untouched");
}

}  // namespace
