// The review without its windows: the selection's rows and buttons, the
// review shown order by order with its two-line rows and red cells, and the
// Review Confirmations command over a scripted set of dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "conflist.h"
#include "confreviewmodels.h"
#include "conftest.h"
#include "customer.h"
#include "msgbox.h"
#include "scratchtest.h"

namespace {

namespace fs = std::filesystem;
using conftest::AddLaptopOrder;
using conftest::Fixture;
using conftest::ReadFile;
using conftest::WriteFile;

class ConfReview : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    qclock::PinNow(qclock::FromLocal(2024, 6, 20, 9, 0, 0));
    CCustomerDB customers;
    ASSERT_EQ(customers.CreateTable("CUST.DB"), 0);
    for (auto [number, name] : {std::pair{"300001", "Harbor Street Deli Inc"}, {"300002", "Bayside Grill"}}) {
      CCustomer c;
      c.CustomerNumber = number;
      c.Name = name;
      ASSERT_EQ(customers.InsertRecord(c), 0);
    }
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }
};

std::vector<std::string> Texts(const std::vector<CString>& texts) {
  std::vector<std::string> out;
  for (const CString& t : texts) out.push_back(t.str());
  return out;
}

// The review walks the orders one by one, each with its own messages and
// rows; "<< Previous Order " on the first and "Next Order >>" on the last
// only beep. Opening it marked the transmitted order confirmed.
TEST_F(ConfReview, ShowsOrderByOrderAndBeepsAtTheEnds) {
  WriteFile("CONFS/CONF.001", Fixture("report.txt"));
  AddLaptopOrder(1, "20240614093000", 'N', {{"PLAIN0000001", "CAS", 2, 13.33f, "P2"}});
  CRevConfModel model("CONFS\\CONF.001", "CONF0615.TXT");
  ASSERT_TRUE(model.ReadWhole());
  EXPECT_EQ(model.Outcome().Confirmed, 1);
  EXPECT_EQ(conftest::StoredOrder("20240614093000").Status, 'P');
  EXPECT_EQ(model.FileText(), "CONFS\\CONF.001");
  EXPECT_EQ(model.DateText(), "06/15/24 10:30:15");

  const struct {
    const char* orderText;
    const char* shipText;
    std::vector<std::string> messages;
    int rows;
  } orders[] = {
      {"000123\n300001",
       "06/17/2024\nHarbor Street Deli",
       {"Item PLAIN0000001 was substituted", "Credit limit exceeded"},
       3},
      {"000124\n300002", "06/18/2024\nHarbor Street Deli", {}, 1},
      {"UNKNOWN0\nUNKNOWN", "\n", {"Order Not Processed"}, 0},
  };
  EXPECT_FALSE(model.OnPreviousOrder());
  for (size_t i = 0; i < std::size(orders); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      ASSERT_TRUE(model.OnNextOrder());
    }
    EXPECT_EQ(model.ShownOrder(), static_cast<int>(i));
    EXPECT_EQ(model.OrderText(), orders[i].orderText);
    EXPECT_EQ(model.ShipText(), orders[i].shipText);
    EXPECT_EQ(Texts(model.Messages()), orders[i].messages);
    EXPECT_EQ(model.RowCount(), orders[i].rows);
  }
  EXPECT_FALSE(model.OnNextOrder());
  EXPECT_EQ(model.ShownOrder(), 2);
  ASSERT_TRUE(model.OnPreviousOrder());
  ASSERT_TRUE(model.ShowOrder(0));
  EXPECT_EQ(model.RowText(0), "  1\tPLAIN0000001\tCAS");
  CConfInfo line;
  EXPECT_FALSE(model.GetReviewLine(3, line));
  ASSERT_TRUE(model.GetReviewLine(0, line));
  EXPECT_TRUE(line.LookedUp);
  EXPECT_TRUE(line.OnLaptop && line.InConfirmation);
}

// An order without a name shows the customer's name from CUST.DB (XML);
// the count and version texts come from the confirmation.
TEST_F(ConfReview, OrderWithoutNameShowsTheCustomersName) {
  WriteFile("CONFS/CONF.002", Fixture("report.xml"));
  CRevConfModel model("CONFS\\CONF.002", "CONF0615.XML");
  ASSERT_TRUE(model.ReadWhole());
  EXPECT_EQ(model.ShipText(), "06/17/2024\nHarbor Street Deli & Grill");
  ASSERT_TRUE(model.OnNextOrder());
  EXPECT_EQ(model.ShipText(), "06/18/2024\nBayside Grill");
  EXPECT_EQ(model.VersionText(), "404");
  EXPECT_EQ(model.CountText(), "2 Orders Confirmed\n1 Pickups Confirmed");
  // Without ORDER.DB every order is unknown to the laptop.
  CRevConfModel::RowCells cells = model.Cells(0);
  ASSERT_EQ(cells.Second.size(), 1u);
  EXPECT_EQ(cells.Second[0].Text, "Order Not Found On Laptop");
}

// A report cut off is reported, shows nothing and marks nothing: the
// transmitted order stays transmitted.
TEST_F(ConfReview, FileNotReadWholeIsReportedAndMarksNothing) {
  const std::string report = Fixture("report.txt");
  WriteFile("CONFS/CONF.003", report.substr(0, report.find("** File contains")));
  AddLaptopOrder(1, "20240614093000", 'N', {});
  msgbox::Script boxes;
  CRevConfModel model("CONFS\\CONF.003", "CONF0615.TXT");
  EXPECT_FALSE(model.ReadWhole());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "The confirmation file CONFS\\CONF.003 is incomplete: it ends before its \"Processing Complete\" line.\n"
            "Nothing was marked from it.");
  EXPECT_EQ(conftest::StoredOrder("20240614093000").Status, 'N');
  EXPECT_EQ(model.RowCount(), 0);
  EXPECT_FALSE(model.OnNextOrder());
}

// The two lines of a row and the red cells: a difference between host and
// laptop is red on both lines; prices compare in whole cents; a host price
// against a laptop price of 0 is red; a line on one side only says so in
// red.
TEST(ReviewRow, CellsAndTheRedRule) {
  auto line = [](float hostPrice, float laptopPrice, float hostQuantity = 2, float laptopQuantity = 2,
                 const char* hostCode = "P2", const char* laptopCode = "P2") {
    CConfInfo c;
    c.LineNumber = 4;
    c.Item = "PLAIN0000001";
    c.Unit = "CAS";
    c.Description = "Green beans";
    c.PackSize = "6/10";
    c.InConfirmation = c.OnLaptop = c.Matched = true;
    c.HostPrice = hostPrice;
    c.LaptopPrice = laptopPrice;
    c.HostQuantity = hostQuantity;
    c.LaptopQuantity = laptopQuantity;
    c.HostPriceCode = hostCode;
    c.LaptopPriceCode = laptopCode;
    c.RemoteOrderId = "20240614093000";
    return c;
  };
  // Red flags of host quantity, price and code, then laptop quantity, price
  // and code.
  const struct {
    const char* what;
    CConfInfo line;
    std::string red;
  } cases[] = {
      {"all equal", line(1.23f, 1.23f), "000000"},
      {"1.234 is 1.23", line(1.234f, 1.23f), "000000"},
      {"1.235 is not 1.23", line(1.235f, 1.23f), "010010"},
      {"a laptop price of 0 makes the host price red", line(0.0f, 0.0f), "010000"},
      {"quantities differ", line(1.0f, 1.0f, 3, 2), "100100"},
      {"codes differ", line(1.0f, 1.0f, 2, 2, "MN", "P2"), "001001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CRevConfModel::RowCells cells = CRevConfModel::CellsFor(c.line);
    ASSERT_EQ(cells.First.size(), 8u);
    ASSERT_EQ(cells.Second.size(), 3u);
    std::string red;
    for (size_t i = 5; i < 8; ++i) red += cells.First[i].Red ? '1' : '0';
    for (const auto& cell : cells.Second) red += cell.Red ? '1' : '0';
    EXPECT_EQ(red, c.red);
  }

  const CRevConfModel::RowCells cells = CRevConfModel::CellsFor(line(1.235f, 1.23f, 2, 3, "P2", "MN"));
  std::vector<std::string> first, second;
  for (const auto& cell : cells.First) first.push_back(cell.Text.str() + "/" + std::to_string(cell.Width));
  for (const auto& cell : cells.Second) second.push_back(cell.Text.str() + "/" + std::to_string(cell.Width));
  EXPECT_EQ(first, (std::vector<std::string>{"4/3", "Green beans/45", "6/10/20", "PLAIN0000001/15", "CAS/8", "2.00/11",
                                             "1.24/10", "P2/15"}));
  EXPECT_EQ(second, (std::vector<std::string>{"3.00/11", "1.23/10", "MN/15"}));
  EXPECT_EQ(cells.SecondStart, 5);

  CConfInfo dropped = line(1.0f, 1.0f);
  dropped.InConfirmation = false;
  CRevConfModel::RowCells d = CRevConfModel::CellsFor(dropped);
  ASSERT_EQ(d.First.size(), 6u);
  EXPECT_EQ(d.First[5].Text, "Item Not On Generated Order");
  EXPECT_TRUE(d.First[5].Red);
  EXPECT_EQ(d.Second.size(), 3u);
  for (const auto& cell : d.Second) EXPECT_FALSE(cell.Red);

  CConfInfo added = line(1.0f, 1.0f);
  added.OnLaptop = false;
  EXPECT_EQ(CRevConfModel::CellsFor(added).Second[0].Text, "Item Added From Main System");
  added.RemoteOrderId = "UNKNOWN";
  EXPECT_EQ(CRevConfModel::CellsFor(added).Second[0].Text, "Order Not Found On Laptop");
  EXPECT_TRUE(CRevConfModel::CellsFor(added).Second[0].Red);
  for (const auto& cell : CRevConfModel::CellsFor(added).First) EXPECT_FALSE(cell.Red);
}

// The selection lists the confirmations with their status and date;
// "Review Orders..." without a row says so; deleting a reviewed one asks
// nothing, an unreviewed one asks first.
TEST_F(ConfReview, SelectionRowsAndButtons) {
  WriteFile("CONFS/CONF.HDR", "1YCONFS\\CONF.001 A.TXT\n2NCONFS\\CONF.002 B.XML\n3nCONFS\\CONF.003 GONE.TXT\n");
  WriteFile("CONFS/CONF.001", "Started at: 06/14/24 17:45\n");
  WriteFile("CONFS/CONF.002", Fixture("report.xml"));
  CConfSelModel model;
  ASSERT_EQ(model.Rows().size(), 3u);
  const CConfSelModel::Row& first = model.Rows()[0];
  EXPECT_EQ(first.Number + "|" + first.Status + "|" + first.Date + "|" + first.RemoteName + "|" + first.LocalPath,
            "1|Reviewed|06/14/24|A.TXT|CONFS\\CONF.001");
  EXPECT_EQ(model.Rows()[1].Date, "06/15/2024");
  EXPECT_EQ(model.Rows()[1].Status, "");
  EXPECT_EQ(model.Rows()[2].Date, "");
  EXPECT_EQ(model.InitialRow(), 0);

  msgbox::Script boxes({msgbox::IdOk, msgbox::IdNo, msgbox::IdYes});
  EXPECT_EQ(model.OnReview(-1), CConfSelModel::kStay);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Please Select A Non-Blank Confirmation File");
  EXPECT_EQ(model.OnView(-1), CConfSelModel::kStay);
  EXPECT_EQ(model.OnDelete(-1), CConfSelModel::kStay);
  EXPECT_EQ(model.OnDelete(0), CConfSelModel::kIdDelete);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(model.OnDelete(1), CConfSelModel::kStay);  // answered No
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].text, "This confirmation has not been reviewed.\nAre you sure you want to delete it?");
  EXPECT_EQ(model.OnDelete(1), CConfSelModel::kIdDelete);  // Yes
  EXPECT_EQ(model.LocalPath(), "CONFS\\CONF.002");
  EXPECT_EQ(model.OnReview(1), CConfSelModel::kIdReview);
  EXPECT_EQ(model.RemoteName(), "B.XML");
  EXPECT_EQ(model.OnView(0), CConfSelModel::kIdView);
  EXPECT_EQ(model.LocalPath(), "CONFS\\CONF.001");

  fs::remove("CONFS/CONF.HDR");
  EXPECT_TRUE(CConfSelModel().Rows().empty());
  EXPECT_EQ(CConfSelModel().InitialRow(), -1);
}

// The command: housekeeping first (the old confirmation leaves the list),
// then the selection again after each review, view or deletion until it is
// cancelled. A review read whole is marked reviewed, one that was not stays
// unreviewed; a deletion removes the file and the entry.
TEST_F(ConfReview, CommandRunsTheSelectionUntilCancelled) {
  const std::string cut = Fixture("report.txt").substr(0, 200);
  WriteFile("CONFS/CONF.HDR",
            "1NCONFS\\CONF.001 OLD.TXT\n2NCONFS\\CONF.002 NEW.XML\n3NCONFS\\CONF.003 CUT.TXT\n"
            "4NCONFS\\CONF.004 DROP.TXT\n");
  WriteFile("CONFS/CONF.001", "Started at: 05/01/24\nProcessing Complete\n");
  WriteFile("CONFS/CONF.002", Fixture("report.xml"));
  WriteFile("CONFS/CONF.003", "Started at: 06/19/24\n" + cut);
  WriteFile("CONFS/CONF.004", "Started at: 06/19/24\nProcessing Complete\n");

  std::deque<std::pair<int, int>> clicks = {{CConfSelModel::kIdReview, 0},
                                            {CConfSelModel::kIdReview, 1},
                                            {CConfSelModel::kIdView, 2},
                                            {CConfSelModel::kIdDelete, 2},
                                            {CConfSelModel::kIdCancel, -1}};
  std::vector<std::string> seen;
  ConfReviewUi ui;
  ui.select = [&](CConfSelModel& model) {
    std::string rows;
    for (const auto& r : model.Rows()) rows += r.Number.str() + r.Status.str() + " ";
    seen.push_back("select " + rows);
    const auto [button, row] = clicks.front();
    clicks.pop_front();
    switch (button) {
      case CConfSelModel::kIdReview: return model.OnReview(row);
      case CConfSelModel::kIdView: return model.OnView(row);
      case CConfSelModel::kIdDelete: return model.OnDelete(row);
      default: return static_cast<int>(CConfSelModel::kIdCancel);
    }
  };
  ui.review = [&](const CString& local, const CString& remote) {
    seen.push_back("review " + local.str() + " " + remote.str());
    return CRevConfModel(local, remote).ReadWhole();
  };
  ui.view = [&](const CString& local) { seen.push_back("view " + local.str()); };
  msgbox::Script boxes;
  ReviewConfirmations(ui);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "select 2 3 4 ",
                      "review CONFS\\CONF.002 NEW.XML",
                      "select 2Reviewed 3 4 ",
                      "review CONFS\\CONF.003 CUT.TXT",
                      "select 2Reviewed 3 4 ",
                      "view CONFS\\CONF.004",
                      "select 2Reviewed 3 4 ",
                      "select 2Reviewed 3 ",
                  }));
  EXPECT_EQ(ReadFile("CONFS/CONF.HDR"), "2YCONFS\\CONF.002 NEW.XML\n3NCONFS\\CONF.003 CUT.TXT\n");
  EXPECT_TRUE(fs::exists("CONFS/CONF.001"));
  EXPECT_TRUE(fs::exists("CONFS/CONF.003"));
  EXPECT_FALSE(fs::exists("CONFS/CONF.004"));
  // The cut file was reported; the unreviewed deletion was asked about.
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_NE(boxes.Shown()[0].text.Find("CONFS\\CONF.003 is incomplete"), -1);
  EXPECT_EQ(boxes.Shown()[1].text, "This confirmation has not been reviewed.\nAre you sure you want to delete it?");
}

}  // namespace
