// The hand-over on the demo database made one release older: its deviated
// costs in the layout of 4.02, three recipes in the recipe header layout of
// 4.03, the profile stamped 4.02 build 0. The real order program hands over
// to the upgrade program and ends; the upgrade program, run with Start
// pressed, converts the two files and stamps the profile; the order program
// then comes up on the demo and takes, prices and saves an order.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "devcost.h"
#include "halcrestdlg.h"
#include "halcrestprogram.h"
#include "ipcwindow.h"
#include "launch.h"
#include "legacy_customers.h"
#include "legacy_recipes.h"
#include "ordersession.h"
#include "programwatch.h"
#include "recipetables.h"
#include "recmgr.h"
#include "runtimedir.h"
#include "scratchtest.h"
#include "settings.h"
#include "upgradefixture.h"
#include "valuehelpers.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGeneric = "Profiles\\ID0\\Generic";

QTemporaryDir& Scratch() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quintar-olderdemo-XXXXXX"));
  return dir;
}

using progwatch::HolderOf;
using progwatch::WaitUntil;

std::string Text(const CString& s) { return s.c_str(); }

// A deviated cost of 4.02: 0 customer (6), 6 item (12), 18 unit (3), 21 to
// 23 unused, 24, 28 and 32 the three deviated costs.
std::string DevCost0402(const CDevCost& d) {
  return Image(36, {{0, Text(d.CustomerNumber)},
                    {6, Text(d.ItemNumber)},
                    {18, Text(d.UnitCode)},
                    {24, F32(d.DevInvoiceCost) + F32(d.DevOfficeCost) + F32(d.DevSalesCost)}});
}

// A recipe header of 4.03: 0 type, 1 customer (8), 9 recipe key (14), 23
// category (14), 37 name (30), 72 price, 80 food cost, 88 and 96 reserved,
// 104 time, 108 the notes, their NUL and three zero bytes (the fixed part
// is 111 bytes).
struct Recipe {
  const char* customer;
  const char* key;
  const char* category;
  const char* name;
  double price, foodCost;
  const char* notes;
};
const std::vector<Recipe> kRecipes = {
    {"100110  ", "SOUP0001      ", "SOUPS         ", "Chicken noodle soup", 4.95, 30.0, "Simmer two hours."},
    {"100110  ", "SALAD001      ", "SALADS        ", "Garden salad", 6.50, 28.0, ""},
    {"100120  ", "PIE00001      ", "DESSERTS      ", "Apple pie", 3.75, 25.0, "Serve warm, with cream."},
};
std::string MenuHdr0403(const Recipe& r) {
  return Image(108, {{0, "C"},
                     {1, r.customer},
                     {9, r.key},
                     {23, r.category},
                     {37, r.name},
                     {72, F64(r.price) + F64(r.foodCost) + F64(0) + F64(0)},
                     {104, I32(1500000000)}}) +
         r.notes + std::string(4, '\0');
}

class OlderDemo : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    ordersession::MakeDemo(Dir());
    if (HasFatalFailure()) return;
    const fs::path here = fs::current_path();
    fs::current_path(DbFolder());
    MakeOneReleaseOlder();
    fs::current_path(here);
  }
  void TearDown() override {
    // An upgrade program the order program started and a failed test left
    // behind goes with the test.
    if (const pid_t left = HolderOf(kHalcrestAppClass)) kill(left, SIGKILL);
    RecMgrStop();
    ScratchTest::TearDown();
  }

  fs::path DbFolder() { return Dir() / "demo" / demosetup::kDatabaseFolderName; }
  static int Version() { return settings::GetProfileInt(kGeneric, "DBVersion", -1); }
  static int Build() { return settings::GetProfileInt(kGeneric, "Build", -1); }

  // The demo's deviated costs written again in their 4.02 layout, recipes
  // in their 4.03 layout, and the profile of 4.02 build 0.
  void MakeOneReleaseOlder() {
    CDevCostDB costs;
    ASSERT_EQ(costs.Open(), 0);
    CDevCost d;
    for (int s = costs.GetFirstRecord(d, 0); s == 0; s = costs.GetNextRecord(d, 0)) m_demoCosts.push_back(d);
    ASSERT_EQ(costs.Close(), 0);
    ASSERT_FALSE(m_demoCosts.empty());
    RecMgrStop();
    ASSERT_EQ(RecMgrDeleteFile("DEVCOST.DB"), 0);
    std::vector<std::string> images;
    for (const CDevCost& c : m_demoCosts) images.push_back(DevCost0402(c));
    ASSERT_EQ(upfix::MakeFile("DevCost.DB", 36, CDevCost0402DB::Def().keys, images), 0);

    if (fs::exists("MENUHDR.DB")) {
      ASSERT_EQ(RecMgrDeleteFile("MENUHDR.DB"), 0);
    }
    images.clear();
    for (const Recipe& r : kRecipes) images.push_back(MenuHdr0403(r));
    ASSERT_EQ(upfix::MakeFile("MenuHdr.DB", 111, CMenuHdr0403DB::Def().keys, images, true), 0);
    RecMgrStop();

    settings::WriteProfileInt(kGeneric, "DBVersion", 0x402);
    settings::WriteProfileInt(kGeneric, "Build", 0);
  }

  std::vector<CDevCost> m_demoCosts;
};

TEST_F(OlderDemo, OrderProgramHandsOverAndTheUpgradedDemoTakesAnOrder) {
  // The real order program sees the older database, starts the upgrade
  // program and ends.
  const pid_t started = progwatch::OrderProgramHandsOver();
  ASSERT_GT(started, 0);
  ASSERT_TRUE(progwatch::EndProgram(started, kHalcrestAppClass));
  EXPECT_EQ(Version(), 0x402);

  // The user's upgrade: Start pressed.
  bool shown = false;
  EXPECT_EQ(progwatch::RunUpgradeProgramWithStart(shown), 0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Version(), GetProgramVersion());
  EXPECT_EQ(Build(), GetProgramBuild());

  // What the 4.02 layout held of each deviated cost is the demo's, in the
  // same order; the deal the layout lacked is none.
  const fs::path here = fs::current_path();
  fs::current_path(DbFolder());
  {
    CDevCostDB costs;
    ASSERT_EQ(costs.Open(), 0);
    std::vector<CDevCost> now;
    CDevCost d;
    for (int s = costs.GetFirstRecord(d, 0); s == 0; s = costs.GetNextRecord(d, 0)) now.push_back(d);
    ASSERT_EQ(now.size(), m_demoCosts.size());
    for (size_t i = 0; i < now.size(); ++i) {
      SCOPED_TRACE(i);
      const CDevCost& want = m_demoCosts[i];
      EXPECT_EQ(now[i].CustomerNumber, want.CustomerNumber);
      EXPECT_EQ(now[i].ItemNumber, want.ItemNumber);
      EXPECT_EQ(now[i].UnitCode, want.UnitCode);
      EXPECT_EQ(now[i].DevInvoiceCost, want.DevInvoiceCost);
      EXPECT_EQ(now[i].DevOfficeCost, want.DevOfficeCost);
      EXPECT_EQ(now[i].DevSalesCost, want.DevSalesCost);
      EXPECT_FALSE(now[i].DealFlag);
      EXPECT_EQ(now[i].DealInvoiceCost + now[i].DealOfficeCost + now[i].DealSalesCost, 0.0f);
    }
    // The three recipes, found by their keys in the current layout.
    CMenuHdrDB recipes;
    ASSERT_EQ(recipes.Open(), 0);
    for (const Recipe& r : kRecipes) {
      CMenuHdr h;
      ASSERT_EQ(recipes.GetRecord(h, r.key), 0) << r.key;
      EXPECT_EQ(Text(h.RecipeName), r.name);
      EXPECT_EQ(Text(h.Notes), r.notes);
      EXPECT_EQ(h.SellPrice, r.price);
      EXPECT_EQ(h.DesiredFoodCost, r.foodCost);
      EXPECT_EQ(Text(h.RecipeId), "");
    }
  }
  RecMgrStop();
  fs::current_path(here);

  // The order program now comes up on the upgraded demo and takes, prices
  // and saves an order.
  ordersession::TakeOrderAndCheckItIsStored(DbFolder());
}

}  // namespace

int main(int argc, char** argv) { return progwatch::RunTestsInUserFoldersOf(Scratch().path(), argc, argv); }
