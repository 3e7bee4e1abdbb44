// A confirmation held against the laptop's orders: which orders are marked
// confirmed, how host lines pair with laptop lines, where the laptop's own
// lines go; and the completion of a line when the review first shows it,
// priced by the price library over the pricing tests' database.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "confmatch.h"
#include "conftest.h"
#include "orders.h"
#include "price.h"
#include "pricescenario.h"
#include "scratchtest.h"
#include "settings.h"
#include "tamsel.h"

namespace {

using conftest::AddLaptopOrder;
using conftest::LaptopLine;
using conftest::Pad;

COrder Stored(const char* key) { return conftest::StoredOrder(key); }

struct HostLine {
  int order;
  const char* item;
  const char* unit;
  float quantity;
};

// A confirmation as a reader leaves it: orders with their remote ids, and
// lines numbered from 1 within each order.
CConfirmation Confirmation(const std::vector<const char*>& remoteIds, const std::vector<HostLine>& lines) {
  CConfirmation c;
  for (const char* id : remoteIds) {
    COrderInfo o;
    o.OrderIndex = static_cast<int>(c.Orders.size());
    o.OrderNumber = CString::Formatted("H%d", o.OrderIndex);
    o.RemoteOrderId = id;
    c.Orders.push_back(o);
  }
  std::vector<int> counters(remoteIds.size(), 0);
  for (const HostLine& l : lines) {
    CConfInfo info;
    info.OrderIndex = l.order;
    info.OrderNumber = c.Orders[static_cast<size_t>(l.order)].OrderNumber;
    info.LineNumber = ++counters[static_cast<size_t>(l.order)];
    info.Item = Pad(l.item, 12);
    info.Unit = Pad(l.unit, 3);
    info.HostQuantity = l.quantity;
    info.InConfirmation = true;
    c.Lines.push_back(info);
  }
  return c;
}

std::vector<std::string> LinesOf(const CConfirmation& c) {
  std::vector<std::string> out;
  for (const CConfInfo& l : c.Lines) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %s%s %s%s%s %g %.2f [%s] %s", l.OrderIndex, l.LineNumber,
                  CString(l.Item).TrimRight().c_str(), ("/" + CString(l.Unit).TrimRight()).c_str(),
                  l.InConfirmation ? "host" : "", l.InConfirmation && l.OnLaptop ? "+" : "", l.OnLaptop ? "laptop" : "",
                  static_cast<double>(l.LaptopQuantity), static_cast<double>(l.LaptopPrice), l.LaptopPriceCode.c_str(),
                  l.RemoteOrderId.c_str());
    out.push_back(text);
  }
  return out;
}

using Lines = std::vector<std::string>;

class ConfMatch : public testsupport::ScratchTest {};

// Host lines pair with the laptop's lines of the same item and unit, each
// laptop line once, in order; the laptop lines left over follow as lines of
// their own, numbered by their place among the leftovers, except a removal
// line (quantity -1).
TEST_F(ConfMatch, HostLinesPairWithLaptopLinesOnce) {
  const struct {
    const char* what;
    std::vector<LaptopLine> laptop;
    std::vector<HostLine> host;
    Lines expected;
  } cases[] = {
      {"three host lines against two laptop lines leave one unpaired",
       {{"A", "CS", 2, -1.0f, ""}, {"A", "CS", 3, 4.5f, "MN  "}},
       {{0, "A", "CS", 1}, {0, "A", "CS", 1}, {0, "A", "CS", 1}},
       {"0 1 A/CS host+laptop 2 -1.00 [] 20240614093000", "0 2 A/CS host+laptop 3 4.50 [MN] 20240614093000",
        "0 3 A/CS host 0 0.00 [] 20240614093000"}},
      {"a laptop line of quantity -1 gets no line of its own",
       {{"A", "CS", 2, -1.0f, ""}, {"B", "CS", -1, -1.0f, ""}, {"C", "CS", 5, 1.25f, "P2"}},
       {{0, "A", "CS", 2}},
       {"0 1 A/CS host+laptop 2 -1.00 [] 20240614093000", "0 -2 C/CS laptop 5 1.25 [P2] 20240614093000"}},
      {"a host line pairs with a removal line of its item",
       {{"B", "CS", -1, -1.0f, ""}},
       {{0, "B", "CS", 1}},
       {"0 1 B/CS host+laptop -1 -1.00 [] 20240614093000"}},
      {"the unit must match too",
       {{"A", "CS", 1, -1.0f, ""}},
       {{0, "A", "EA", 1}},
       {"0 1 A/EA host 0 0.00 [] 20240614093000", "0 -1 A/CS laptop 1 -1.00 [] 20240614093000"}},
      {"the laptop's lines go before the next order's lines",
       {{"Z", "CS", 9, -1.0f, ""}},
       {{0, "A", "CS", 1}, {1, "Y", "CS", 1}},
       {"0 1 A/CS host 0 0.00 [] 20240614093000", "0 -1 Z/CS laptop 9 -1.00 [] 20240614093000",
        "1 1 Y/CS host 0 0.00 [] UNKNOWN"}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("ORDER.DB");
    std::filesystem::remove("ORDRITEM.DB");
    AddLaptopOrder(++number, "20240614093000", 'H', c.laptop);
    CConfirmation conf = Confirmation({"20240614093000", "NOSUCHORDER000"}, c.host);
    MatchConfirmation(conf);
    EXPECT_EQ(LinesOf(conf), c.expected);
  }
}

// Only a transmitted order ('N') is marked confirmed, with the host's order
// number; held, saved and confirmed orders are paired but keep their
// status; an order the host reports as never processed is not marked; an
// order the laptop does not have becomes UNKNOWN. The stored lines stay.
TEST_F(ConfMatch, OnlyATransmittedOrderIsMarkedConfirmed) {
  const std::vector<LaptopLine> lines = {{"A", "CS", 2, -1.0f, ""}, {"B", "CS", -1, -1.0f, ""}};
  AddLaptopOrder(1, "20240614090001", 'N', lines);
  AddLaptopOrder(2, "20240614090002", 'H', lines);
  AddLaptopOrder(3, "20240614090003", 'Y', lines);
  AddLaptopOrder(4, "20240614090004", 'P', lines, "OLDREF");
  AddLaptopOrder(5, "20240614090005", 'N', lines);
  CConfirmation conf = Confirmation(
      {"20240614090001", "XX20240614090002", "20240614090003", "20240614090004", "20240614090005", "20240614099999"},
      {{0, "A", "CS", 2}, {1, "A", "CS", 2}, {4, "A", "CS", 1}, {5, "A", "CS", 1}});
  conf.Orders[4].NotProcessed = true;
  conf.Messages.push_back(CErrorInfo{"H1", "late", "", 1});
  conf.Messages.push_back(CErrorInfo{"H1", "short", "", 1});
  const MatchOutcome outcome = MatchConfirmation(conf);
  EXPECT_EQ(outcome.Confirmed, 1);
  EXPECT_EQ(outcome.UpdateStatus, 0);

  const struct {
    const char* key;
    char status;
    const char* reference;
  } stored[] = {
      {"20240614090001", 'P', "H0"},     {"20240614090002", 'H', ""}, {"20240614090003", 'Y', ""},
      {"20240614090004", 'P', "OLDREF"}, {"20240614090005", 'N', ""},
  };
  for (const auto& s : stored) {
    SCOPED_TRACE(s.key);
    const COrder o = Stored(s.key);
    EXPECT_EQ(o.Status, s.status);
    EXPECT_EQ(CString(o.ConfirmationReference).TrimRight(), s.reference);
    EXPECT_EQ(o.GetItemCount(), 2);
    EXPECT_EQ(o.TotalPieces, 7);
    EXPECT_EQ(o.MerchandiseTotal, 100.25);
  }
  EXPECT_EQ(conf.Orders[1].RemoteOrderId, "XX20240614090002");  // found on its last 14 characters
  EXPECT_EQ(conf.Orders[5].RemoteOrderId, "UNKNOWN");
  EXPECT_EQ(conf.Orders[1].MessageCount, 2);
  EXPECT_EQ(conf.Orders[1].LineCount, 1);  // A paired; the removal line B has none
  EXPECT_EQ(conf.Orders[2].LineCount, 1);  // the laptop's A alone
  EXPECT_EQ(conf.Orders[5].LineCount, 1);

  // Reviewed again, the confirmed order keeps its reference.
  CConfirmation again = Confirmation({"20240614090001"}, {});
  again.Orders[0].OrderNumber = "NEWER";
  EXPECT_EQ(MatchConfirmation(again).Confirmed, 0);
  EXPECT_EQ(CString(Stored("20240614090001").ConfirmationReference).TrimRight(), "H0");
}

// A header that cannot be rewritten is passed up, not dropped: the order
// stays transmitted, and the review says so.
TEST_F(ConfMatch, FailedRewriteOfAnOrderIsPassedUp) {
  AddLaptopOrder(1, "20240614090001", 'N', {{"A", "CS", 2, -1.0f, ""}});
  struct Failing : COrderDB {
    int UpdateOrder(COrder&, int32_t, double, double, double, double, double, bool) override { return 80; }
  } orders;
  ASSERT_EQ(orders.Open(), 0);
  CConfirmation conf = Confirmation({"20240614090001"}, {{0, "A", "CS", 2}});
  const MatchOutcome outcome = MatchConfirmation(conf, &orders);
  EXPECT_EQ(outcome.Confirmed, 0);
  EXPECT_EQ(outcome.UpdateStatus, 80);
  EXPECT_EQ(Stored("20240614090001").Status, 'N');
  EXPECT_EQ(LinesOf(conf), (Lines{"0 1 A/CS host+laptop 2 -1.00 [] 20240614090001"}));
}

// Without ORDER.DB every order is UNKNOWN and nothing is paired.
TEST_F(ConfMatch, WithoutOrderTableEveryOrderIsUnknown) {
  CConfirmation conf = Confirmation({"20240614090001"}, {{0, "A", "CS", 2}});
  EXPECT_EQ(MatchConfirmation(conf).Confirmed, 0);
  EXPECT_EQ(LinesOf(conf), (Lines{"0 1 A/CS host 0 0.00 [] UNKNOWN"}));
  EXPECT_EQ(conf.Orders[0].LineCount, 1);
}

// Line completion over the pricing tests' database, in a profile whose
// database folder is the test's folder, the price library reloaded on it.
class ReviewLines : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
    qclock::PinNow(scenario::Now());
    scenario::BuildTables();
    const struct {
      const char* key;
      int step;
    } sequence[] = {{"PURCH_CON_SEQ", 1}, {"PRICE_CON_SEQ", 2},   {"COST_PLUS_SEQ", 3}, {"MARKET_SEQ", 4},
                    {"SPECIAL_SEQ", 5},   {"LAST_MARGIN_SEQ", 6}, {"MATRIX_SEQ", 7},    {"SEQ", 7}};
    for (const auto& s : sequence) Control(CString("SLS_CONTROL.") + s.key, 'I', "", s.step);
    Control("CALL_REMOTE.COST_LEVEL", 'C', "INVOICE", 0);
    ReloadSystemParameters();
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }
  static void Control(const CString& key, char type, const char* text, int integer) {
    CControlDB db;
    if (db.Open() != 0) {
      ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
    }
    CControl c;
    c.Key = key;
    c.Type = type;
    c.Integer = integer;
    c.Value = text;
    ASSERT_EQ(db.InsertRecord(c), 0);
  }

  static CConfInfo LaptopLine(const char* item, float price, const char* code = "") {
    CConfInfo c;
    c.Item = Pad(item, 12);
    c.Unit = Pad(scenario::kUnit, 3);
    c.OnLaptop = c.Matched = true;
    c.LaptopQuantity = 1;
    c.LaptopPrice = price;
    c.LaptopPriceCode = code;
    return c;
  }
};

// A laptop line without a price of its own is priced for the customer when
// the customer has bought the item: by the customer's price sequence, or
// from the representative's own last price (at its matrix level when it has
// one); without history it shows 0 and no code. A line with a price keeps
// it. Description and pack size come from the item and its unit.
TEST_F(ReviewLines, CompletionLooksUpAndPricesLaptopLines) {
  CVelocity local;
  scenario::AddHistory(scenario::kChainCustomer, scenario::kPlain, 12.0f, 9.0f);
  scenario::AddHistory(scenario::kChainCustomer, scenario::kDevCost, 12.0f, 9.0f);
  scenario::AddHistory(scenario::kChainCustomer, scenario::kSpecial, 12.0f, 9.0f);
  {
    CVelocityDB history;
    ASSERT_EQ(history.Open(), 0);
    for (auto [item, price, code] :
         {std::tuple{scenario::kPlain, 99.0f, "P1  "}, std::tuple{scenario::kDevCost, 11.11f, "MN  "}}) {
      ASSERT_EQ(history.GetRecord(local, scenario::kChainCustomer, item, scenario::kUnit), 0);
      local.LocalPrice = price;
      local.LocalPriceCode = code;
      ASSERT_EQ(history.UpdateRecord(local), 0);
    }
  }
  const struct {
    const char* what;
    CConfInfo line;
    float price;
    const char* code;
  } cases[] = {
      {"the customer's last margin, less the allowance", LaptopLine(scenario::kLastMargin, -1.0f), 13.03f, "LMAL"},
      {"no history: 0 and no code", LaptopLine(scenario::kMatrix100, -1.0f), 0.0f, ""},
      // The library keeps a price it is given with the code given with it.
      {"the local price at its matrix level", LaptopLine(scenario::kPlain, -1.0f), 11.50f, "P1"},
      {"the local price without a matrix level", LaptopLine(scenario::kDevCost, -1.0f), 11.11f, "MN"},
      {"a price of its own stays", LaptopLine(scenario::kSpecial, 4.25f, "MN"), 4.25f, "MN"},
  };
  CReviewLineLookup lookup;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CConfInfo line = c.line;
    lookup.Complete(line, scenario::kChainCustomer);
    EXPECT_TRUE(line.LookedUp);
    EXPECT_FLOAT_EQ(line.LaptopPrice, c.price);
    EXPECT_EQ(line.LaptopPriceCode, c.code);
    EXPECT_EQ(line.Description, CString("Item ") + CString(line.Item).TrimRight());
    EXPECT_EQ(CString(line.PackSize).TrimRight(), "Case");
  }
  // A host line is only looked up; a line once completed is not again.
  CConfInfo host;
  host.Item = Pad(scenario::kPlain, 12);
  host.Unit = Pad("EA", 3);
  host.InConfirmation = true;
  lookup.Complete(host, scenario::kChainCustomer);
  EXPECT_EQ(host.Description, "Item PLAIN0000001");
  EXPECT_EQ(host.PackSize, "");
  EXPECT_FLOAT_EQ(host.LaptopPrice, 0.0f);
  host.Description = "kept";
  lookup.Complete(host, scenario::kChainCustomer);
  EXPECT_EQ(host.Description, "kept");
}

}  // namespace
