// The update windows' rules: the purge's cut-offs and its walk that deletes
// as it goes, the status dialog's choices, the log newest first.
#include <gtest/gtest.h>

#include <fstream>

#include "historders.h"
#include "msgbox.h"
#include "orders.h"
#include "recmgr.h"
#include "records.h"
#include "scratchtest.h"
#include "settings.h"
#include "specials.h"
#include "updatemodels.h"

namespace {

constexpr qclock::Time kNow = 1767225600;  // 2026-01-01 00:00 UTC
constexpr qclock::Time kHour = 3600, kDay = 86400;

class PurgeTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    qclock::PinNow(kNow);
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
  template <class DB>
  int32_t AddOrder(char status, qclock::Time age) {
    // A new order is keyed by its second.
    qclock::PinNow(kNow + ++m_added);
    COrder o = testdata::Order("100100", status);
    o.ShipDate = kNow - age;
    testdata::StoreOrder<DB>(o, {testdata::OrderLine("ITEM1", "CS")});
    qclock::PinNow(kNow);
    return o.Number;
  }
  int m_added = 0;
  template <class DB>
  std::vector<int32_t> Numbers() {
    DB t;
    std::vector<int32_t> out;
    if (t.Open() != 0) return out;
    COrder o;
    for (int s = t.GetFirstOrder(o, false); s == 0; s = t.GetNextOrder(o, false)) out.push_back(o.Number);
    return out;
  }
  void AddSpecial(const char* item, qclock::Time end) {
    CSpecialDB t;
    testdata::OpenOrCreate(t);
    CSpecial s;
    s.ItemNumber = item;
    s.UnitCode = "CS";
    s.EndTime = end;
    ASSERT_EQ(t.InsertRecord(s), 0);
  }
  std::vector<std::string> Specials() {
    CSpecialDB t;
    std::vector<std::string> out;
    if (t.Open() != 0) return out;
    CSpecial s;
    int status = t.GetFirstRecord(s, 0);
    while (status == 0 || (status == kStatusKeyNotFound && !s.ItemNumber.IsEmpty())) {
      out.push_back(s.ItemNumber.Left(5).str());
      s = CSpecial();
      status = t.GetNextRecord(s, 0, true);
    }
    return out;
  }
  // The purge run to its end as its timer runs it.
  void RunPurge(CPurgeModel& purge) {
    ASSERT_TRUE(purge.Start());
    for (int ticks = 0; purge.Tick(1000); ++ticks) ASSERT_LT(ticks, 1000);
  }
};

}  // namespace

// Each stage by its own cut-off (days + 1 back): the edges on either side of
// it, the statuses that stay, and runs of records deleted one after the
// other, which the walk must not skip (Get Next after Delete goes on from
// the deleted record's place).
TEST_F(PurgeTest, EachStageDeletesWhatIsOlderThanItsCutOff) {
  const int32_t stays = AddOrder<COrderDB>('N', 14 * kDay + 23 * kHour);
  AddOrder<COrderDB>('N', 15 * kDay + 1 * kHour);
  AddOrder<COrderDB>('C', 16 * kDay);
  AddOrder<COrderDB>('N', 40 * kDay);
  const int32_t confirmed = AddOrder<COrderDB>('P', 40 * kDay);
  const int32_t toSend = AddOrder<COrderDB>('Y', 40 * kDay);
  const int32_t onHold = AddOrder<COrderDB>('H', 40 * kDay);
  AddOrder<CHistOrderDB>('C', 31 * kDay + kHour);
  AddOrder<CHistOrderDB>('C', 35 * kDay);
  const int32_t recent = AddOrder<CHistOrderDB>('C', 30 * kDay + 23 * kHour);
  AddSpecial("OLD01", kNow - 10 * kDay);
  AddSpecial("OLD02", kNow - 9 * kDay);
  AddSpecial("NEW01", kNow - 7 * kDay);  // ended, but within the eight days
  AddSpecial("RUN01", kNow + 5 * kDay);
  AddSpecial("NOEND", 0);
  RecMgrStop();

  msgbox::Script script;
  CPurgeModel purge(7, 30, 14);
  RunPurge(purge);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Purge Completed Successfully");
  EXPECT_EQ(Numbers<COrderDB>(), std::vector<int32_t>({stays, confirmed, toSend, onHold}));
  EXPECT_EQ(Numbers<CHistOrderDB>(), std::vector<int32_t>({recent}));
  EXPECT_EQ(Specials(), std::vector<std::string>({"NEW01", "NOEND", "RUN01"}));
  // The lines went with their orders.
  COrderItemDB lines;
  ASSERT_EQ(lines.Open(), 0);
  int32_t count = 0;
  ASSERT_EQ(lines.StatRecordCount(count), 0);
  EXPECT_EQ(count, 4);
}

// A laptop without specials: that stage is skipped without a word, and the
// historical orders are still purged.
TEST_F(PurgeTest, MissingSpecialsFileIsSkipped) {
  AddOrder<CHistOrderDB>('C', 40 * kDay);
  RecMgrStop();
  msgbox::Script script;
  CPurgeModel purge(7, 30, -1);
  RunPurge(purge);
  EXPECT_TRUE(Numbers<CHistOrderDB>().empty());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Purge Completed Successfully");
}

// Nothing wanted (unchecked, or 0 days): said, and the dialog ends at once.
TEST_F(PurgeTest, NothingWantedSaysSo) {
  AddOrder<COrderDB>('N', 40 * kDay);
  for (const auto& days : {std::array<int, 3>{-1, -1, -1}, std::array<int, 3>{0, 0, 0}}) {
    msgbox::Script script;
    CPurgeModel purge(days[0], days[1], days[2]);
    EXPECT_FALSE(purge.Start());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "No Databases to purge");
  }
  EXPECT_EQ(Numbers<COrderDB>().size(), 1u);
}

// Cancel between ticks: what was deleted stays deleted, the rest stays.
TEST_F(PurgeTest, CancelKeepsWhatWasDeleted) {
  for (int i = 0; i < 5; ++i) AddOrder<COrderDB>('N', 40 * kDay);
  RecMgrStop();
  {
    CPurgeModel purge(-1, -1, 14);
    ASSERT_TRUE(purge.Start());
    EXPECT_TRUE(purge.Tick(0));  // one record
    EXPECT_TRUE(purge.Tick(0));
    EXPECT_EQ(purge.Deleted(), 2);
  }
  EXPECT_EQ(Numbers<COrderDB>().size(), 3u);
}

class UpdateDialogsTest : public testsupport::ScratchTest {};

// The status dialog's choices: the stored day counts (defaults when none),
// Purge DB's only while a purge is checked, and what it hands the purge.
TEST_F(UpdateDialogsTest, StatusChoicesAndWhatThePurgeGets) {
  {
    CUpdCompModel model("Generic");
    EXPECT_EQ(model.Choice().transmittedDays, 14);
    EXPECT_EQ(model.Choice().historicalDays, 30);
    EXPECT_EQ(model.Choice().specialsDays, 7);
    model.SetTransmitted(false);
    model.SetHistorical(false);
    EXPECT_TRUE(model.PurgeEnabled());
    model.SetSpecials(false);
    EXPECT_FALSE(model.PurgeEnabled());
    model.SetSpecials(true);
    EXPECT_FALSE(model.SetSpecialsDays(-3));
    EXPECT_TRUE(model.SetSpecialsDays(9));
    EXPECT_TRUE(model.SetTransmittedDays(21));
    const CUpdCompModel::PurgeDays d = model.Purge();
    EXPECT_EQ(d.specials, 9);
    EXPECT_EQ(d.historical, -1);
    EXPECT_EQ(d.transmitted, -1);
  }
  EXPECT_EQ(settings::GetProfileInt("Generic", "PurgeSpecialDays", 0), 9);
  EXPECT_EQ(settings::GetProfileInt("Generic", "PurgeCnfrmDays", 0), 21);
  CUpdCompModel again("Generic");
  EXPECT_EQ(again.Choice().transmittedDays, 21);
}

// The log newest first; a line longer than a list entry holds becomes
// several entries; no log, no lines.
TEST_F(UpdateDialogsTest, LogShowsTheLastLineFirst) {
  CUpdateLogModel model;
  model.Load();
  EXPECT_TRUE(model.Lines().empty());
  std::ofstream("order.log", std::ios::binary) << "first\r\nsecond\r\n" << std::string(300, 'x') << "\r\n";
  model.Load();
  ASSERT_EQ(model.Lines().size(), 4u);
  EXPECT_EQ(model.Lines()[0].GetLength() + model.Lines()[1].GetLength(), 300);
  EXPECT_EQ(model.Lines()[2], "second");
  EXPECT_EQ(model.Lines()[3], "first");
}

// The popup: opening empties its log, an empty table name reads
// "Operation Complete", Cancel only asks.
TEST_F(UpdateDialogsTest, PopupOpensEmptyAndCancelOnlyAsks) {
  CUpdateDBModel popup;
  popup.AddLogLine("old");
  popup.Show();
  EXPECT_TRUE(popup.Log().empty());
  popup.AddLogLine("new");
  popup.Show();  // already open: kept
  EXPECT_EQ(popup.Log().size(), 1u);
  popup.SetCurrentDatabase("");
  EXPECT_EQ(popup.CurrentDatabase(), "Operation Complete");
  popup.RequestCancel();
  EXPECT_TRUE(popup.CancelRequested());
  EXPECT_TRUE(popup.Shown());
}
