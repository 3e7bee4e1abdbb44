// ITEM.DB and ITEMUNIT.DB of older releases upgraded as the Start button
// runs it: a sentinel record per layout, every field at the offset that
// release stored it, converted and compared byte for byte with the current
// record; the item text's bytes and bounds; the order of the units; and
// records of another length, which stop the run.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "itemfixture.h"
#include "legacy_items.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "upgradefixture.h"

namespace {

using halcrest::RunResult;
using upfix::FieldRow;
using upfix::MakeFile;
using upfix::Now;
using upfix::Old;
using upfix::Records;
using namespace itemfix;

class LegacyItems : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

int MakeItems(const ItemLayout& l, const std::vector<std::string>& images, int specLength = 0) {
  return MakeFile("ITEM.DB", specLength ? specLength : l.fixed, CItemDB::Def().keys, images, l.textAt >= 0);
}

// Every layout, chosen by the stamp (3.09's two builds apart), converts
// field for field: texts upper-cased where the release read them so, a
// 'y' flag no, the code at 41 carried only as 4.00's kosher code, the
// character at 81 a blank, the fields the current layout added (344, 348,
// 376, 380) zero, the item text without its trailing blanks and its 0xFE
// bytes as they were.
TEST_F(LegacyItems, EachLayoutConvertsFieldForField) {
  const std::string text = "Notes \xFE line two  ";  // trailing blanks go, 0xFE stays
  for (const ItemLayout& l : kItemLayouts) {
    SCOPED_TRACE(l.what);
    upfix::EnterCaseFolder(Dir(), l.what);
    // 2.08: "AB" and six blanks.
    const std::string stored = l.textAt < 0 ? "AB      " : text;
    const std::string notes = l.textAt < 0 ? "AB" : "Notes \xFE line two";
    ASSERT_EQ(MakeItems(l, {OldItem(l, stored)}), 0);
    const RunResult r = upfix::RunFrom(l.release, l.build);
    ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
    const std::vector<std::string> items = Records("ITEM.DB");
    ASSERT_EQ(items.size(), 1u);
    ExpectSame(items[0], NowItem(l, notes));
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\ITEM.DB|");
    EXPECT_EQ(halcrest::LoadUpdateFlags(upfix::kPrefix) & (1u << 4), 1u << 4);
  }
}

// The variable item text ends where its record ends, at most 4096 bytes: a
// text of 4096 without a NUL is read whole, and a shorter record read after
// it shows none of its bytes.
TEST_F(LegacyItems, ItemTextEndsWithItsRecord) {
  const ItemLayout& l = kItemLayouts[1];
  const std::string longText(4096, 'x');
  const std::string first = Old(ItemRows(), l.column, 262) + longText;              // 4358 bytes, no NUL
  const std::string shorter = Old(ItemRowsFor("item02"), l.column, 262) + "short";  // no NUL either
  ASSERT_EQ(MakeItems(l, {first, shorter}), 0);
  const RunResult r = upfix::RunFrom(l.release, l.build);
  ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
  CItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CItem item;
  ASSERT_EQ(items.GetRecord(item, "ITEM01"), 0);
  EXPECT_EQ(item.Notes, longText.c_str());
  ASSERT_EQ(items.GetRecord(item, "ITEM02"), 0);
  EXPECT_EQ(item.Notes, "short");
}

// Every layout converts field for field (3.09 whatever its build): 3.01's
// flags at 128 to 130 and number at 132 dropped, its 'x' at 280 an 'X' at
// 284, its pair at 288 and 292, no minimum price; the fields a layout lacks
// zero or empty, the text at 336 always empty. Units arrive in item and
// unit-code order.
TEST_F(LegacyItems, EachUnitLayoutConvertsFieldForFieldInUnitOrder) {
  for (const UnitLayout& l : kUnitLayouts) {
    SCOPED_TRACE(l.what);
    upfix::EnterCaseFolder(Dir(), l.what);
    ASSERT_EQ(MakeFile(l.fileName, l.length, CItemUnitDB::Def().keys,
                       {OldUnit(l, "item02", "ea"), OldUnit(l, "item02", "cs"), OldUnit(l, "item01", "lb")}),
              0);
    const RunResult r = upfix::RunFrom(l.release, l.build);
    ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
    const std::vector<std::string> units = Records("ITEMUNIT.DB");
    ASSERT_EQ(units.size(), 3u);
    ExpectSame(units[0], NowUnit(l, "item01", "lb"));
    ExpectSame(units[1], NowUnit(l, "item02", "cs"));
    ExpectSame(units[2], NowUnit(l, "item02", "ea"));
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\ITEMUNIT.DB|");
  }
}

// An old file without records (its first read answers 9) ends as an empty
// file of the current layout, neither saved nor listed.
TEST_F(LegacyItems, EmptyFileEndsEmptyInTheCurrentLayout) {
  struct Case {
    std::string what;
    int release, build;
    std::function<int()> make;
    const char* file;
    int currentLength;
  };
  std::vector<Case> cases;
  for (const ItemLayout& l : kItemLayouts)
    cases.push_back({std::string("item ") + l.what, l.release, l.build, [&l] { return MakeItems(l, {}); }, "ITEM.DB",
                     CItemDB::kFixedLength});
  for (const UnitLayout& l : kUnitLayouts)
    cases.push_back({std::string("unit ") + l.what, l.release, l.build,
                     [&l] { return MakeFile(l.fileName, l.length, CItemUnitDB::Def().keys, {}); }, "ITEMUNIT.DB",
                     CItemUnitDB::kRecordLength});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    upfix::EnterCaseFolder(Dir(), c.what);
    ASSERT_EQ(c.make(), 0);
    const RunResult r = upfix::RunFrom(c.release, c.build);
    ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
    int status = -1;
    EXPECT_TRUE(Records(c.file, &status).empty());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(upfix::RecordLengthOf(c.file), c.currentLength);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("SAVEDB") / c.file));
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "");
  }
}

// A record whose length its layout does not allow stops the run naming the
// file; the file is as it was and nothing is marked done.
TEST_F(LegacyItems, RecordOfAnotherLengthStopsTheRun) {
  const ItemLayout& i208 = kItemLayouts[0];
  const ItemLayout& i308 = kItemLayouts[1];
  const UnitLayout& u308 = kUnitLayouts[1];
  struct Case {
    const char* what;
    const char* file;
    int release, build;
    std::function<int()> make;
  };
  const std::vector<Case> cases = {
      {"a 2.08 item of 271 bytes", "ITEM.DB", 0x208, 0,
       [&] { return MakeFile("ITEM.DB", 200, CItemDB::Def().keys, {OldItem(i208, "AB").substr(0, 271)}, true); }},
      {"a 3.08 item shorter than its fixed part", "ITEM.DB", 0x308, 0,
       [&] {
         return MakeItems(i308, {OldItem(i308, "ok"), Old(ItemRowsFor("item02"), 1, 262)}, 200);
       }},
      // 4361 bytes: more than the fixed part, 4096 characters and the NUL.
      {"a 3.08 item longer than its read buffer", "ITEM.DB", 0x308, 0,
       [&] { return MakeItems(i308, {OldItem(i308, std::string(4098, 'x'))}); }},
      {"a 3.08 unit of the 3.01 length", "ITEMUNIT.DB", 0x308, 0,
       [&] {
         return MakeFile("ITEMUNIT.DB", 200, CItemUnitDB::Def().keys,
                         {OldUnit(u308, "item01", "cs"), OldUnit(kUnitLayouts[0], "item02", "cs")}, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    upfix::EnterCaseFolder(Dir(), c.what);
    ASSERT_EQ(c.make(), 0);
    const std::vector<std::string> before = Records(c.file);
    msgbox::Script answers;
    const RunResult r = upfix::RunFrom(c.release, c.build);
    ASSERT_EQ(r.end, RunResult::End::Failed);
    EXPECT_EQ(r.failure.fileName, c.file);
    EXPECT_EQ(r.failure.status, kStatusWrongLength);
    EXPECT_TRUE(r.backedOut);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(answers.Shown()[0].text.Find(c.file), -1) << answers.Shown()[0].text.c_str();
    EXPECT_EQ(Records(c.file), before);
    EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), c.release);
    EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 0);
  }
}

}  // namespace
