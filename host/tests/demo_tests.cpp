#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "customer.h"
#include "custside.h"
#include "demodata.h"
#include "demosetup.h"
#include "guides.h"
#include "historders.h"
#include "item.h"
#include "itemunit.h"
#include "modem.h"
#include "reason.h"
#include "recmgr.h"
#include "registry.h"
#include "scratchtest.h"
#include "settings.h"
#include "specials.h"
#include "suitepassword.h"
#include "updateimport.h"
#include "valuehelpers.h"
#include "velocity.h"
#include "wordsearch.h"

namespace {

namespace fs = std::filesystem;

class DemoTest : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    qclock::SetNowForTests({});
    testsupport::ScratchTest::TearDown();
  }
  // The demo's update file imported into the scratch folder.
  updateimport::Result ImportDemo() {
    fs::create_directories(Dir() / "TEMP");
    const std::string text = demodata::UpdateFile();
    std::ofstream(Dir() / "UPDATES.TXT", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return updateimport::ImportFile((Dir() / "UPDATES.TXT").string());
  }
};

// A generator that read the clock or chance would hand every new user a
// different database and make the first run unrepeatable.
TEST_F(DemoTest, GeneratorWritesTheSameBytesWhateverTheDay) {
  qclock::PinNow(qclock::FromLocal(2026, 5, 1, 9, 0));
  const std::string first = demodata::UpdateFile();
  qclock::PinNow(qclock::FromLocal(2031, 11, 17, 23, 59));
  const std::string second = demodata::UpdateFile();
  EXPECT_GT(first.size(), 100000u);
  EXPECT_TRUE(first == second);
}

// Every line the generator writes must be one the tables' own import takes:
// a layout slip shows up as an error line or a section that ends early.
TEST_F(DemoTest, TheTablesImportEveryLineWithoutAMessage) {
  const updateimport::Result r = ImportDemo();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  EXPECT_TRUE(r.ok);
  EXPECT_GE(r.sections, 25);

  struct Count {
    int table;
    int atLeast;
  };
  for (const Count& c : {Count{3, 40}, Count{4, 390}, Count{6, 580}, Count{9, 800}, Count{29, 150}, Count{12, 40},
                         Count{22, 40}, Count{0, 60}, Count{35, 40}, Count{21, 2}}) {
    std::unique_ptr<CBtrieveDB> t = CreateTableObject(c.table);
    ASSERT_EQ(t->Open(), 0) << t->GetFileName();
    EXPECT_GE(t->GetRecordCount(), c.atLeast) << t->GetFileName();
  }
}

// The records the order dialogs lean on arrive with their links intact.
TEST_F(DemoTest, SpotChecksOfTheImportedDistributor) {
  ASSERT_TRUE(ImportDemo().ok);

  CCustomerDB customers;
  ASSERT_EQ(customers.Open(), 0);
  CCustomer c;
  ASSERT_EQ(customers.GetRecord(c, demodata::kChainCustomer, 0), 0);
  EXPECT_EQ(c.Name.TrimRight(), "HARBOR STREET DELI");
  EXPECT_EQ(c.Chain, demodata::kChainCustomerChain);
  EXPECT_EQ(c.Phone[0].Left(6), "(312) ");
  ASSERT_EQ(customers.GetRecord(c, "100102", 0), 0);
  EXPECT_EQ(c.Franchise.Trim(), "HARBNRTH");

  CItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CItem item;
  ASSERT_EQ(items.GetRecord(item, demodata::kTwoUnitItem), 0);
  EXPECT_EQ(item.Description.TrimRight(), "DICED TOMATOES");
  CItemUnitDB units;
  ASSERT_EQ(units.Open(), 0);
  CItemUnit cs, ea;
  ASSERT_EQ(units.GetRecord(cs, demodata::kTwoUnitItem, "CS "), 0);
  ASSERT_EQ(units.GetRecord(ea, demodata::kTwoUnitItem, "EA "), 0);
  EXPECT_GT(cs.SalesCost, ea.SalesCost * 2);
  EXPECT_EQ(cs.PricingKey.Left(4), "PK02");

  CSpecialHdrDB headers;
  ASSERT_EQ(headers.Open(), 0);
  CSpecialHdr h;
  ASSERT_EQ(headers.GetRecord(h, demodata::kSpecialId), 0);
  EXPECT_TRUE(h.OpenToAll);
  CSpecialDB specials;
  ASSERT_EQ(specials.Open(), 0);
  CSpecial s;
  ASSERT_EQ(specials.GetFirstRecord(s), 0);

  CGuideHdrDB guides;
  ASSERT_EQ(guides.Open(), 0);
  CGuideHdr g;
  CString customer = demodata::kGuideCustomer, franchise, chain;
  ASSERT_EQ(guides.FindGuide(g, customer, franchise, chain), 0);
  EXPECT_EQ(g.CustomerNumber.Trim(), demodata::kGuideCustomer);
  CGuideItemDB guideItems;
  ASSERT_EQ(guideItems.Open(), 0);
  CGuideItem gi;
  EXPECT_EQ(guideItems.GetRecord(gi, g.GuideNumber, 1, 0), 0);
  // Every line of the customer's guide is a live one: a dated line is retired
  // and an order built on the guide leaves it out.
  int live = 0;
  for (int status = guideItems.FindFirstItem(gi, g.GuideNumber); status == 0 && gi.GuideNumber == g.GuideNumber;
       status = guideItems.GetNextRecord(gi)) {
    EXPECT_EQ(gi.Date, qclock::kNoTime) << gi.ItemNumber.c_str();
    ++live;
  }
  EXPECT_EQ(live, 12);
}

// The dictionary comes from the item descriptions: the price book's Find
// "CHICKEN BREAST" lists the chicken breasts, and only them.
TEST_F(DemoTest, FindOfTheReadmeListsTheItemsOfBothWords) {
  ASSERT_TRUE(ImportDemo().ok);
  std::vector<std::string> found;
  wordsearch::Events events;
  events.found = [&](const CItem& item) { found.push_back(CString(item.Description).TrimRight().str()); };
  wordsearch::CItemWordSearch().Search("CHICKEN BREAST", events);
  ASSERT_EQ(found.size(), 7u);  // the product in each of its grades
  for (const std::string& d : found) EXPECT_EQ(d.rfind("CHICKEN BREAST", 0), 0u) << d;
}

// What a pickup of the demo reads: the reasons a pickup may give, each
// customer's route days, and for every item the history names, its invoice
// among the historical orders with a line of the item in the unit and the
// quantity of the last sale.
TEST_F(DemoTest, PickupsFindReasonsRouteDaysAndTheInvoicesOfTheItemHistory) {
  ASSERT_TRUE(ImportDemo().ok);
  CReasonDB reasons;
  ASSERT_EQ(reasons.Open(), 0);
  CReason reason;
  int pickupReasons = 0;
  for (int s = reasons.GetFirstReason(reason); s == 0; s = reasons.GetNextReason(reason))
    pickupReasons += reason.Flags[4] ? 1 : 0;
  EXPECT_EQ(pickupReasons, 5);

  CCustomerDB customers;
  ASSERT_EQ(customers.Open(), 0);
  CCustRteDB routes;
  ASSERT_EQ(routes.Open(), 0);
  CHistOrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  CHistOrderItemDB lines;
  ASSERT_EQ(lines.Open(), 0);
  CVelocityDB history;
  ASSERT_EQ(history.Open(), 0);
  CCustomer c;
  int checkedLines = 0;
  for (int s = customers.GetFirstRecord(c, 0); s == 0; s = customers.GetNextRecord(c, 0)) {
    const CString number = c.CustomerNumber.Left(6);
    CCustRte day;
    int days = 0;
    for (int r = routes.GetFirstForCustomer(day, number); r == 0 && day.CustomerNumber == number;
         r = routes.GetNextRecord(day)) {
      EXPECT_GE(day.Weekday, 1) << number.c_str();
      EXPECT_LE(day.Weekday, 5) << number.c_str();
      ++days;
    }
    EXPECT_GE(days, 2) << number.c_str();

    CVelocity v;
    for (int r = history.FindFirst(v, number, 0); r == 0 && v.CustomerNumber == number; r = history.GetNextRecord(v)) {
      COrder order;
      ASSERT_EQ(orders.GetHistOrder(order, CHistOrderDB::HostOrderKey(v.LastInvoice), 3, false), 0)
          << v.LastInvoice.c_str();
      EXPECT_EQ(order.CustomerNumber, number);
      EXPECT_NE(order.ShipDate, qclock::kNoTime);
      COrderItem line;
      ASSERT_EQ(lines.GetRecordForItem(line, order.Number, v.ItemNumber.Left(12) + v.UnitCode.Left(3)), 0)
          << number.c_str() << " " << v.ItemNumber.c_str();
      EXPECT_EQ(line.Quantity, v.LastQuantity);
      ++checkedLines;
    }
  }
  EXPECT_GT(checkedLines, 40 * 18);
}

// The set-up writes a profile the start-up gate lets through without a
// prompt, does nothing when the demo is complete, and makes a half-made one
// again.
TEST_F(DemoTest, SetUpIsCompleteOnceAndRebuildsWhatWasLeftHalfMade) {
  const fs::path demo = Dir() / "demo";
  demosetup::Result r = demosetup::Make(demo.string());
  for (const std::string& m : r.messages) ADD_FAILURE() << m;
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.alreadyThere);

  const fs::path ini = demo / demosetup::kSettingsFileName;
  settings::SetSettingsFile(QString::fromStdString(ini.string()));
  const CString profile = demosetup::kProfileSection;
  EXPECT_EQ(settings::GetProfileString("Profiles", "ActiveProfile"), profile);
  EXPECT_NE(settings::GetProfileInt("Profiles", "Created", 0), 0);
  EXPECT_EQ(settings::GetProfileInt(profile + "Generic", "DBVersion", 0), GetProgramVersion());
  EXPECT_EQ(settings::GetProfileInt(profile + "Generic", "Build", 0), GetProgramBuild());
  EXPECT_EQ(settings::GetProfileInt("Setup", "Installed", 0), 1);
  EXPECT_TRUE(settings::GetProfileString("Generic", "Password").IsEmpty());
  // The access code that README names, kept as its hash only.
  const CString code = settings::GetProfileString("Security", "AccessCode");
  EXPECT_EQ(code.Find(demosetup::kAccessCode), -1);
  EXPECT_EQ(suitepassword::Check(demosetup::kAccessCode, code), suitepassword::Match::Yes);
  const CString db = settings::GetProfileString(profile + "Directories", "DatabaseDir");
  EXPECT_EQ(fs::path(db.str()), demo / demosetup::kDatabaseFolderName);
  EXPECT_TRUE(fs::exists(fs::path(db.str()) / "CUST.DB"));
  settings::SetSettingsFile(SettingsPath());

  const auto stamp = fs::last_write_time(demo / "db" / "CUST.DB");
  r = demosetup::Make(demo.string());
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.alreadyThere);
  EXPECT_EQ(fs::last_write_time(demo / "db" / "CUST.DB"), stamp);

  // The demo user is the sales representative, who may make pickups.
  settings::SetSettingsFile(QString::fromStdString(ini.string()));
  CString state = settings::GetProfileString("Generic", "Status");
  UnscrambleText(state);
  EXPECT_EQ(state, "SALESREP");
  // A demo an older set-up made lacks what this one writes: it is made again.
  settings::WriteProfileInt("Demo", "Version", demosetup::kDemoVersion - 1);
  settings::SetSettingsFile(SettingsPath());
  std::ofstream(demo / "db" / "CUSTRTE.DB") << "older";
  r = demosetup::Make(demo.string());
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.alreadyThere);
  EXPECT_EQ(demosetup::DemoVersion(demo.string()), demosetup::kDemoVersion);
  {
    fs::current_path(demo / "db");
    CCustRteDB routes;
    ASSERT_EQ(routes.Open(), 0);
    EXPECT_GT(routes.GetRecordCount(), 40);
    routes.Close();
    RecMgrStop();
    fs::current_path(Dir());
  }

  // A run that stopped before the end left no settings file.
  fs::remove(ini);
  std::ofstream(demo / "db" / "CUST.DB") << "half";
  r = demosetup::Make(demo.string());
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.alreadyThere);
  EXPECT_TRUE(fs::exists(ini));
  fs::current_path(demo / "db");
  CCustomerDB customers;
  ASSERT_EQ(customers.Open(), 0);
  EXPECT_EQ(customers.GetRecordCount(), 40);
}

// Each start of the demo host takes another FTP port: the profile follows it.
TEST_F(DemoTest, CommunicationProfilePointsAtTheHost) {
  const fs::path demo = Dir() / "demo";
  EXPECT_FALSE(demosetup::PointAtHost(demo.string(), 2121, "pw").ok);
  fs::create_directories(demo / demosetup::kDatabaseFolderName);
  std::ofstream(demo / demosetup::kSettingsFileName) << "";
  for (int port : {2121, 40123}) {
    const demosetup::Result r = demosetup::PointAtHost(demo.string(), port, "Demo-Pass");
    for (const std::string& m : r.messages) ADD_FAILURE() << m;
    ASSERT_TRUE(r.ok);
  }
  EXPECT_FALSE(demosetup::PointAtHost(demo.string(), 1, std::string(30, 'x')).ok);
  fs::current_path(demo / demosetup::kDatabaseFolderName);
  CModemProfileDB db;
  ASSERT_EQ(db.Open("MODEM.DB"), 0);
  EXPECT_EQ(db.GetRecordCount(), 1);
  CModemProfile p;
  ASSERT_EQ(db.GetRecord(p, "000001"), 0);
  EXPECT_EQ(p.HostAddress, CString("127.0.0.1"));
  EXPECT_EQ(p.Port, 40123);
  EXPECT_EQ(p.FtpPassword, CString("Demo-Pass"));
  EXPECT_EQ(p.ActiveFtp, 0);
  db.Close();
  settings::SetSettingsFile(QString::fromStdString((demo / demosetup::kSettingsFileName).string()));
  EXPECT_EQ(settings::GetProfileString(CString(demosetup::kProfileSection) + "Communications", "DefaultProfile"),
            CString("000001"));
  settings::SetSettingsFile(SettingsPath());
}

}  // namespace
