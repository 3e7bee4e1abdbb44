// The item dialogs' rules without a window: the stock breakdown, the note
// links, the history texts and margins, and the models over their tables
// with a host window of this process answering the shared questions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "headertables.h"
#include "ipcmessages.h"
#include "ipcwindow.h"
#include "itemcommon.h"
#include "itemcusthist.h"
#include "itemhist.h"
#include "iteminfo.h"
#include "itemnotes.h"
#include "itemsearch.h"
#include "itemtables.h"
#include "sharedblock.h"
#include "windowhandle.h"

namespace {

// A program's window in this process: refuses items whose number begins
// with "REF", has an open editable order for customer C00001, and records
// the requests.
struct LocalHost {
  // The handler holds this object's address, so a LocalHost must stay where it was built for as
  // long as its window can receive messages.
  LocalHost() {
    window = receiver.AddWindow([this](std::uint32_t msg, qipc::WParam code, qipc::LParam l) -> qipc::LResult {
      // The block is opened afresh for each message, and its text is read before the message is
      // told apart. Without a block the answer is 0, the same as for an unknown message.
      qipc::SharedBlock b = qipc::SharedBlock::Open();
      if (!b) return 0;
      const QByteArray text = qipc::RequestText(*b);
      if (msg == qipc::WM_SHAREDADDITEM) {
        seen.push_back("add " + text);
        return 1;
      }
      // The order number and the sender's window come in the message's two parameters, not in the
      // block's text.
      if (msg == qipc::WM_OPENORDER) {
        seen.push_back("open " + QByteArray::number(static_cast<qlonglong>(code)) + " " +
                       QByteArray::number(static_cast<qlonglong>(l)));
        return 1;
      }
      if (msg != qipc::WM_SHAREDREQUEST) return 0;
      switch (code) {
        // Both questions get the same answer. The return value 1 says only that the question was
        // understood; the yes or no travels back in the block's flag.
        case qipc::SRQ_ORDEROPEN:
        case qipc::SRQ_ORDEREDITABLE:
          b->flag = orderOpen ? 1 : 0;
          return 1;
        // The text may carry more fields after a tab, and only the first, the item number, is
        // recorded. Here the return value itself is the answer: 0 refuses.
        case qipc::SRQ_ACCEPTITEM:
          seen.push_back("accept " + text.split('\t').value(0));
          return text.startsWith("REF") ? 0 : 1;
        case qipc::SRQ_GETCUSTOMER:
          qipc::SetCustomerNumber(*b, "C00001");
          return 1;
        case qipc::SRQ_FINDITEM:
          // The flag is recorded after the text, which is the 1 at the end of "find IT 1".
          seen.push_back("find " + text + " " + QByteArray::number(b->flag));
          return 1;
        default: return 0;
      }
    });
  }
  // Declared first, so the block exists before the receiver does and goes away after it; the
  // handler can open it for as long as messages arrive.
  qipc::SharedBlock keep = qipc::SharedBlock::Create();
  qipc::Receiver receiver;
  qipc::WindowRef window;
  bool orderOpen = true;
  std::vector<QByteArray> seen;
};

// Counts beeps in place of sounding them. The beeper refers to this object, so the destructor must
// take it out again. A second counter would replace the first, so use one at a time.
struct BeepCounter {
  BeepCounter() {
    vitrel::SetBeeper([this] { ++beeps; });
  }
  ~BeepCounter() { vitrel::SetBeeper({}); }
  int beeps = 0;
};

// ---- pure rules ------------------------------------------------------------------

// The breakdown of one quantity over the unit columns in order; a unit of
// size 0 must neither divide by zero nor swallow the stock.
TEST(StockBreakdown, EachColumnTakesWholeUnitsOfWhatTheColumnsBeforeLeft) {
  // One row per case: the quantity, the unit sizes in column order and the count each column
  // should show. A size of 0 or less shows the rest as it stands and takes nothing. For 7.5 over 2
  // and 0.5, three twos leave 1.5, which is three halves. A count too large for long stops at its
  // maximum.
  struct Case {
    double quantity;
    std::vector<float> sizes;
    std::vector<long> shown;
  } cases[] = {
      {30, {24, 1}, {1, 6}},
      {30, {24}, {1}},
      {30, {24, 0, 1}, {1, 6, 6}},  // the zero unit shows the 6 unbroken and leaves them
      {30, {0, 24, 1}, {30, 1, 6}},
      {30, {-2, 24}, {30, 1}},
      {-30, {24, 1}, {-1, -6}},  // toward zero
      {7.5, {2, 0.5f}, {3, 3}},
      {1e30, {1}, {std::numeric_limits<long>::max()}},
  };
  for (const Case& c : cases) {
    // StockUnits lowers rest by what it shows, so the columns must be worked in order: 30 over 24
    // and 1 shows 1, leaves 6, then shows 6.
    double rest = c.quantity;
    std::vector<long> shown;
    for (float s : c.sizes) shown.push_back(StockUnits(rest, s));
    EXPECT_EQ(shown, c.shown) << c.quantity << " over " << c.sizes.size() << " units";
  }
}

TEST(HistoryTexts, StatusWordsAndDates) {
  // Letters are matched in upper case only: 'u' gives "New", as do a zero and 'Y'.
  const std::pair<char, const char*> words[] = {{'U', "Updated"}, {'O', "Open"}, {'P', "Printed"},
                                                {'C', "Confirmed"}, {'Y', "New"}, {'u', "New"}, {0, "New"}};
  for (const auto& [letter, word] : words) EXPECT_STREQ(vitrel::HistoryStatusWord(letter), word) << letter;
  // Month and day are padded with blanks to two places and the year to four, so the missing date
  // prints zeros in columns of the same width.
  EXPECT_EQ(vitrel::HistoryDate(qclock::FromLocal(2024, 3, 5, 12)), " 3/ 5/2024");
  EXPECT_EQ(vitrel::HistoryDate(qclock::kNoTime), " 0/ 0/   0");
}

TEST(HistoryTexts, MarginsOnPriceOrCost) {
  using vitrel::MarginOf;
  using vitrel::MarginText;
  // The last argument chooses the divisor, true for the price and false for the cost. A profit of
  // 2 is 20 percent of the price 10 but 25 percent of the cost 8. A loss is put in parentheses
  // instead of getting a minus sign.
  EXPECT_EQ(MarginText(MarginOf(10, 8, true)), " 20.00 ");
  EXPECT_EQ(MarginText(MarginOf(10, 8, false)), " 25.00 ");
  EXPECT_EQ(MarginText(MarginOf(8, 10, true)), "(25.00)");
  // A divisor of 0, here the cost and below the price, gives a margin of 0 instead of a division
  // by zero.
  EXPECT_EQ(MarginText(MarginOf(10, 0, false)), " 0.00 ");
  EXPECT_EQ(MarginText(MarginOf(0, 5, true)), " 0.00 ");
}

// Links in notes come from the host: only web and mail links may reach the
// desktop's opener; a file, script or program link stays text.
TEST(NoteLinks, OnlyHttpHttpsAndMailtoOpen) {
  const std::pair<const char*, bool> links[] = {
      {"http://example.com/a?b=1", true}, {"HTTPS://example.com", true}, {"mailto:orders@example.com", true},
      {"file:///etc/passwd", false},      {"javascript:alert(1)", false}, {"ftp://example.com/x", false},
      {"/usr/bin/xterm", false},          {"http://", false},            {"smb://server/share", false},
      {"mailto:", false},                 {"data:text/html,x", false},
  };
  std::vector<QString> opened;
  // The opener writes to a local vector, so it has to be taken out before the test ends.
  vitrel::SetLinkOpener([&](const QString& l) {
    opened.push_back(l);
    return true;
  });
  for (const auto& [link, ok] : links) {
    // The check and the opening are tested side by side, so that the opener cannot let through
    // what the check refuses.
    EXPECT_EQ(vitrel::IsOpenableLink(link), ok) << link;
    EXPECT_EQ(vitrel::OpenNoteLink(link), ok) << link;
  }
  vitrel::SetLinkOpener({});
  EXPECT_EQ(opened.size(), 3u);
  for (const QString& l : opened) EXPECT_TRUE(l.startsWith("http") || l.startsWith("HTTP") || l.startsWith("mailto"));
}

TEST(NoteLinks, LinksAreFoundInTheTextAndEverythingElseIsEscapedText) {
  const QString notes = "See http://example.com/spec, then file:///etc/passwd or mailto:bob@example.com.";
  std::vector<vitrel::NoteSegment> s = vitrel::SplitNoteLinks(notes);
  // The text splits in turn into text, link, text, link, text. The comma after the first link and
  // the full stop after the second belong to the text, not to the link.
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[1].text, "http://example.com/spec");
  EXPECT_TRUE(s[1].link);
  EXPECT_EQ(s[2].text, ", then file:///etc/passwd or ");
  EXPECT_FALSE(s[2].link);
  EXPECT_EQ(s[3].text, "mailto:bob@example.com");
  EXPECT_EQ(s[4].text, ".");
  // The markup comes out escaped, the CR and LF pair becomes a single break, and only the https
  // address is made a link.
  const QString html = vitrel::NotesToHtml("<b>bold</b>\r\njavascript:alert(1) https://x.example/");
  EXPECT_TRUE(html.contains("&lt;b&gt;bold&lt;/b&gt;<br>"));
  EXPECT_EQ(html.count("<a href"), 1);
  EXPECT_TRUE(html.contains("<a href=\"https://x.example/\">"));
}

// ---- models over the tables ----------------------------------------------------------

class ItemModels : public ItemTablesTest {};

TEST_F(ItemModels, ItemSearchAsksOnEveryNonEmptyTextAndAddsOnEnter) {
  LocalHost host;
  BeepCounter beeps;
  msgbox::Script boxes;
  AddItem(Item("ITEM1       ", "One unit", {"EA "}));
  AddUnit("ITEM1       ", "EA ", 1);
  // A blank second unit counts as having one unit: the "CS " in third place is not considered, and
  // the unit is not asked for.
  AddItem(Item("ITEM2       ", "Blank second unit", {"EA ", "   ", "CS "}));
  AddUnit("ITEM2       ", "EA ", 1);
  AddItem(Item("ITEM3       ", "Two units", {"EA ", "CS "}));
  AddUnit("ITEM3       ", "EA ", 1);
  // The last argument makes this a unit that is not sold, which the NotSelling case below needs.
  AddUnit("ITEM3       ", "CS ", 12, false);
  CFindItemModel m(host.window);
  m.TextChanged("I");
  m.TextChanged("");
  m.TextChanged("IT");
  EXPECT_EQ(host.seen, (std::vector<QByteArray>{"find I 1", "find IT 1"}));
  host.seen.clear();

  int asked = 0;
  // Builds the callback that stands in for the unit selection. It keeps its own copy of the unit,
  // as the parameter is gone by the time it is called, and counts its calls through the reference.
  auto choose = [&](CString unit) {
    return [&asked, unit](const CItem&) {
      ++asked;
      return unit;
    };
  };
  // Enter on empty text finds no item but does not beep either, as the count of 0 below shows.
  EXPECT_EQ(m.Enter("", choose("EA ")), vitrel::AddResult::NoItem);
  // The typed text needs neither capitals nor padding. Had the unit been asked for, "XX" would
  // have been the answer.
  EXPECT_EQ(m.Enter("item1", choose("XX")), vitrel::AddResult::Sent);
  EXPECT_EQ(m.Enter("ITEM2", choose("XX")), vitrel::AddResult::Sent);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(host.seen, (std::vector<QByteArray>{"add ITEM1       EA ", "add ITEM2       EA "}));
  EXPECT_EQ(beeps.beeps, 0);

  EXPECT_EQ(m.Enter("ITEM3", choose("")), vitrel::AddResult::NoUnit);  // cancelled
  // An unknown item ends before the unit question, so the two questions counted below both come
  // from ITEM3.
  EXPECT_EQ(m.Enter("NOSUCH", choose("EA ")), vitrel::AddResult::NoItem);
  EXPECT_EQ(beeps.beeps, 2);
  EXPECT_EQ(m.Enter("ITEM3", choose("CS ")), vitrel::AddResult::NotSelling);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  // Only the ends of the message are checked, the unit at the front and the padded item number at
  // the back; the wording between them is left open.
  const CString text = boxes.Shown()[0].text;
  EXPECT_EQ(text.Left(2), "CS");
  EXPECT_EQ(text.Mid(text.GetLength() - 12), "ITEM3       ");
  EXPECT_EQ(boxes.Shown()[0].caption, vitrel::BoxTitle());
  EXPECT_EQ(host.seen.size(), 2u);  // nothing more was added
}

class ItemInfo : public ItemTablesTest {
 protected:
  // Stores one item with two units, the case with a full cost record and the single without costs.
  // The gaps matter to the tests: there is no vendor record for V00001, the sales cost is 0, and
  // the stock status is in lower case while its table row is in upper case.
  void SetUp() override {
    ItemTablesTest::SetUp();
    CItem i = Item("ITEM1       ", "Tomatoes, diced", {"CS ", "EA "});
    i.QtyOnHand = 30;
    i.QtyOnOrder = 50;
    i.QtyCustomerOwned = 25;
    i.VendorNumber = "V00001";
    i.BuyerCode = "B1";
    i.StockStatus = 'a';
    i.PalletTie = 8;
    i.PalletHigh = 5;
    i.Notes = "Ask for http://example.com";
    AddItem(i);
    CItemUnit cs;
    cs.ItemNumber = "ITEM1       ";
    cs.UnitCode = "CS ";
    cs.UnitSize = 24;
    cs.SellingUnit = true;
    cs.SalesCost = 0;
    cs.FutureCost = 12.5f;
    cs.OfficeCost = 11;
    cs.InvoiceCost = 10;
    cs.MinimumPrice = 14;
    cs.NextCostChangeDate = "01/02/24";
    cs.Text48 = "03/04/24";
    testdata::Put<CItemUnitDB>(cs);
    AddUnit("ITEM1       ", "EA ", 1);
    AddCategory("VEG01", "Vegetables");
    CStockStatus st;
    st.StatusCode = 'A';
    st.Description = "Active";
    testdata::Put<CStockStatusDB>(st);
  }
};

TEST_F(ItemInfo, StockIsBrokenDownOverTheUnitColumnsAndCostsFollowTheCostLevel) {
  msgbox::Script boxes;
  // The unit at the end of the key is dropped: the item number is its first 12 characters. The
  // last argument is the cost level, and 0 shows no costs, labels or dates.
  CItemInfoModel m("ITEM1       CS ", "", qipc::WindowRef(), 0);
  ASSERT_TRUE(m.LoadItem(0));
  EXPECT_EQ(m.ItemNumber(), "ITEM1       ");
  EXPECT_EQ(m.Column(0).unit, "CS ");
  // 30 on hand is one case of 24 with 6 left over for the single unit.
  EXPECT_EQ(m.Column(0).stockHand.Left(6), "     1");
  EXPECT_EQ(m.Column(1).stockHand.Left(6), "     6");
  // Each line is a quantity of its own, broken down over both columns. The first, 50 on order, is
  // 2 cases and 2 singles; the last, 25 owned by customers, is 1 case and 1 single.
  EXPECT_EQ(m.Column(0).stockOrders, "     2\n     0\n     0\n     1");
  EXPECT_EQ(m.Column(1).stockOrders, "     2\n     0\n     0\n     1");
  EXPECT_FALSE(m.Column(2).filled);
  EXPECT_EQ(m.Text(CItemInfoModel::kIdCostLabels), "");
  EXPECT_EQ(m.Column(0).costs, "");
  EXPECT_EQ(m.Column(0).dates, "");
  // With no category text given, the name comes from the category table; the loop below passes a
  // text, which is shown instead.
  EXPECT_EQ(m.Text(CItemInfoModel::kIdCategoryName), "Vegetables");
  // A vendor without a record is shown as unknown, with its number kept.
  EXPECT_NE(m.Text(CItemInfoModel::kIdItem).Find("V00001 UNKNOWN"), -1);
  EXPECT_NE(m.Text(CItemInfoModel::kIdBuyer).Find("A Active"), -1);
  EXPECT_NE(m.Text(CItemInfoModel::kIdShelf).Find(" 8/ 5"), -1);
  EXPECT_EQ(m.List(CItemInfoModel::kIdSubstitutes), std::vector<CString>{"None"});
  EXPECT_EQ(m.Text(CItemInfoModel::kIdSubstituteCount), "(0)");
  EXPECT_FALSE(m.Enabled(CItemInfoModel::kIdAddSub));
  EXPECT_TRUE(boxes.Shown().empty());

  // Level 2 adds the office cost and level 3 the invoice cost, with the minimum price staying
  // last. Amounts are shown in hundredths without a point, so 12.5 becomes 1250. Labels and costs
  // are separate texts, so both need the same number of lines to stay level.
  struct Case {
    int level;
    const char* labels;
    const char* costs;  // a zero sales cost keeps its empty line
  } cases[] = {
      {1, "Sls Cost:\nFut Cost:\nMin Price:", "\n1250\n1400\n"},
      {2, "Sls Cost:\nFut Cost:\nOff Cost:\nMin Price:", "\n1250\n1100\n1400\n"},
      {3, "Sls Cost:\nFut Cost:\nOff Cost:\nInv Cost:\nMin Price:", "\n1250\n1100\n1000\n1400\n"},
  };
  for (const Case& c : cases) {
    CItemInfoModel lm("ITEM1       ", "Given text", qipc::WindowRef(), c.level);
    ASSERT_TRUE(lm.LoadItem(0));
    EXPECT_EQ(lm.Text(CItemInfoModel::kIdCostLabels), c.labels) << c.level;
    EXPECT_EQ(lm.Column(0).costs, c.costs) << c.level;
    EXPECT_EQ(lm.Column(0).dates, "01/02/24\n03/04/24");
    EXPECT_EQ(lm.Text(CItemInfoModel::kIdCategoryName), "Given text");
  }
}

TEST_F(ItemInfo, NextAndPreviousStepOverRefusedItemsAndStopAtTheEnd) {
  LocalHost host;
  BeepCounter beeps;
  msgbox::Script boxes;
  AddItem(Item("ITEM2       ", "Basil", {"EA "}));
  // The refused item is the last one, so stepping past it runs into the end of the table.
  AddItem(Item("REF3        ", "Refused", {"EA "}));
  CItemSug sug;
  sug.ItemNumber = "ITEM2       ";
  sug.SuggestedItem = "ITEM1       ";
  testdata::Put<CItemSugDB>(sug);
  // No item has this number; the suggestion is still listed and counted, marked as unknown.
  sug.SuggestedItem = "GONE        ";
  testdata::Put<CItemSugDB>(sug);

  CItemInfoModel m("ITEM1       ", "", host.window, 0);
  // The buttons follow the host's answer about its order, which is asked for here and not when the
  // model is built.
  m.UpdateButtons();
  EXPECT_TRUE(m.Enabled(CItemInfoModel::kIdAddToOrder));
  EXPECT_TRUE(m.Enabled(CItemInfoModel::kIdHistory));
  // LoadItem takes a step: 0 loads the item itself, 1 the next and -1 the previous one the host
  // accepts. It returns false when there is none.
  ASSERT_TRUE(m.LoadItem(0));
  ASSERT_TRUE(m.LoadItem(1));
  EXPECT_EQ(m.ItemNumber(), "ITEM2       ");
  EXPECT_EQ(m.List(CItemInfoModel::kIdSuggestions),
            (std::vector<CString>{"ITEM1        - Tomatoes, diced", "GONE         - UNKNOWN"}));
  EXPECT_EQ(m.Text(CItemInfoModel::kIdSuggestCount), "(2)");
  EXPECT_TRUE(m.Enabled(CItemInfoModel::kIdAddSuggest));
  // Past the refused last item: a beep, the item stays, and Previous goes
  // on from the item shown.
  EXPECT_FALSE(m.LoadItem(1));
  EXPECT_EQ(beeps.beeps, 1);
  EXPECT_EQ(m.ItemNumber(), "ITEM2       ");
  ASSERT_TRUE(m.LoadItem(-1));
  EXPECT_EQ(m.ItemNumber(), "ITEM1       ");
  // ITEM1 is the first item, so there is nothing before it and it stays shown.
  EXPECT_FALSE(m.LoadItem(-1));
  EXPECT_EQ(m.ItemNumber(), "ITEM1       ");

  // Adding the suggestion chosen: its first 12 characters, its only unit
  // asked for nothing.
  host.seen.clear();
  ASSERT_TRUE(m.LoadItem(1));
  // The empty callback leaves no way to ask for a unit, so an item with two units cannot be added.
  EXPECT_EQ(m.AddSelected(CItemInfoModel::kIdSuggestions, 0, {}), vitrel::AddResult::NoUnit);  // ITEM1 has two units
  EXPECT_EQ(m.AddSelected(CItemInfoModel::kIdSuggestions, 0, [](const CItem&) { return CString("EA "); }),
            vitrel::AddResult::Sent);
  // Only the last request is looked at, because LoadItem has recorded its own accept questions
  // before it.
  EXPECT_EQ(host.seen.back(), "add ITEM1       EA ");
  CString customer;
  ASSERT_TRUE(m.HistoryCustomer(customer));
  EXPECT_EQ(customer, "C00001");

  // Closing the host's order changes nothing in the model until UpdateButtons asks again.
  host.orderOpen = false;
  m.UpdateButtons();
  EXPECT_FALSE(m.Enabled(CItemInfoModel::kIdAddToOrder));
  EXPECT_FALSE(m.Enabled(CItemInfoModel::kIdAddSuggest));
  EXPECT_FALSE(m.Enabled(CItemInfoModel::kIdHistory));
}

TEST_F(ItemInfo, WithoutAHostNothingIsAskedAndAddingStaysOff) {
  // A default WindowRef stands for no host.
  CItemInfoModel m("ITEM1       ", "", qipc::WindowRef(), 0);
  m.UpdateButtons();
  EXPECT_FALSE(m.Enabled(CItemInfoModel::kIdAddToOrder));
  EXPECT_FALSE(m.Enabled(CItemInfoModel::kIdHistory));
  CString customer;
  EXPECT_FALSE(m.HistoryCustomer(customer));
}

TEST_F(ItemInfo, NotesHeadingAndAnUnknownItem) {
  // The number is found in lower case, and the heading shows it as it is stored.
  CItemNotesModel known("item1       ");
  EXPECT_EQ(known.Heading(), "Notes for Item: ITEM1       -Tomatoes, diced");
  EXPECT_EQ(known.Notes(), "Ask for http://example.com");
  CItemNotesModel unknown("NOSUCH");
  EXPECT_EQ(unknown.Heading(), "");
  EXPECT_EQ(unknown.Notes(), "");
}

class Histories : public ItemTablesTest {
 protected:
  void SetUp() override {
    ItemTablesTest::SetUp();
    AddItem(Item("ITEM1       ", "Tomatoes", {"CS ", "EA "}));
    AddCustomer("C00001", "Corner Deli");
    AddCustomer("C00002", "Other Cafe");
  }
  // A past order with its lines (item key, quantity, price, cost).
  static int32_t AddOrder(const char* customer, const char* po, char status, double merch, double tax,
                          std::vector<std::tuple<const char*, int, float, float>> lines) {
    // Checks in here are EXPECT and not ASSERT, since a fatal assertion can only be used in a
    // function that returns void.
    CHistOrderDB orders;
    EXPECT_EQ(orders.Open(), 0);
    COrder o;
    o.Number = 0;
    o.CustomerNumber = customer;
    o.PONumber = po;
    o.Status = status;
    o.MerchandiseTotal = merch;
    o.TaxTotal = tax;
    o.ShipDate = qclock::FromLocal(2024, 4, 9, 12);
    EXPECT_EQ(orders.InsertOrderRecord(o), 0);
    CHistOrderItemDB items;
    EXPECT_EQ(items.Open(), 0);
    for (const auto& [key, qty, price, cost] : lines) {
      COrderItem l;
      l.OrderNumber = o.Number;
      l.ItemKey = key;
      l.Quantity = qty;
      l.ManualPrice = price;
      l.Cost = cost;
      l.ManualPriceCode = "MN";
      l.TaxFlag = 'Y';
      EXPECT_EQ(items.InsertLine(l), 0);
    }
    // The number the order has after the insert, not the 0 set above.
    return o.Number;
  }
};

TEST_F(Histories, OrderHistoryListsTheCustomersOrdersWithTotalsLinesAndStatus) {
  msgbox::Script boxes;
  // Inserted before H00000001, so that the row order below shows sorting by order number and not
  // by insertion. 'Q' is not a known status and shows as "New".
  const int32_t second = AddOrder("C00001", "H00000002     ", 'Q', 100.0, 6.0,
                                  {{"ITEM1       CS ", 1, 5, 4}, {"ITEM1       EA ", 2, 1, 1}});
  AddOrder("C00001", "H00000001     ", 'U', 10.0, 0.0, {});
  AddOrder("C00002", "H00000003     ", 'P', 1.0, 0.0, {});
  COrderHistModel m("c00001");
  EXPECT_EQ(m.ShownCustomer(), "C00001");
  // Empty address lines are kept as empty lines, so the city stays in its place.
  EXPECT_EQ(m.Address(), "Corner Deli\n1 Main St\n\n\n\nSpringfield");
  ASSERT_EQ(m.Rows().size(), 2u);
  EXPECT_EQ(m.Rows()[0].text, "H00000001     \t     10.00\t    0\t 4/ 9/2024\tUpdated");
  // The total is merchandise plus tax, 100 + 6. The 2 counts the order's lines, not their
  // quantities, which add up to 3.
  EXPECT_EQ(m.Rows()[1].text, "H00000002     \t    106.00\t    2\t 4/ 9/2024\tNew");
  EXPECT_EQ(m.Rows()[1].number, second);
  EXPECT_TRUE(boxes.Shown().empty());

  // No row chosen: told, and the dialog stays.
  EXPECT_EQ(m.ViewOrder(-1, nullptr), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "No Order Selected");

  // The order program running: it gets the order with the host's window.
  qipc::Receiver order("OrderAppClass");
  std::vector<std::pair<qipc::WParam, qipc::LParam>> got;
  order.AddWindow([&](std::uint32_t msg, qipc::WParam w, qipc::LParam l) -> qipc::LResult {
    if (msg == qipc::WM_OPENORDER) got.push_back({w, l});
    return 1;
  });
  LocalHost host;
  int handle = 0;
  qipc::BindWindowHandle(&handle, host.window);
  // Row 1 is the order inserted first. The handle is bound to the host's window beforehand,
  // because that window is what the order program is given as the sender.
  EXPECT_EQ(m.ViewOrder(1, &handle), COrderHistModel::kOrderOpened);
  qipc::UnbindWindowHandle(&handle);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, static_cast<qipc::WParam>(second));
  EXPECT_EQ(got[0].second, host.window.ToParam());
}

TEST_F(Histories, OrderHistoryOfACustomerWithoutOrdersOrRecord) {
  msgbox::Script boxes;
  EXPECT_TRUE(COrderHistModel("C00002").Rows().empty());
  // A customer without a record leaves the number shown empty and raises no message.
  COrderHistModel unknown("C99999");
  EXPECT_EQ(unknown.ShownCustomer(), "");
  EXPECT_TRUE(unknown.Rows().empty());
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Histories, ItemHistoryListsEveryLineOfTheItemByUnitWithCostsByLevel) {
  // Two lines share an order, item and unit and must both be listed. The line for OTHER and the
  // order of C00002 must be left out, which makes three rows.
  AddOrder("C00001", "H00000002     ", 'U', 0, 0,
           {{"ITEM1       CS ", 3, 10, 8}, {"ITEM1       CS ", 1, 10, 8}, {"OTHER       CS ", 9, 1, 1}});
  AddOrder("C00001", "H00000001     ", 'U', 0, 0, {{"ITEM1       EA ", 4, 0, 2}});
  AddOrder("C00002", "H00000003     ", 'U', 0, 0, {{"ITEM1       CS ", 7, 10, 8}});

  CItemHistModel none("C00001", "ITEM1       CS ", 0);
  EXPECT_EQ(none.ItemNumber(), "ITEM1       ");
  EXPECT_EQ(none.CostHeading(), "");
  EXPECT_EQ(none.MarginHeading(), "");
  ASSERT_EQ(none.Rows().size(), 3u);
  // At cost level 0 the cost and margin fields stay in the row but are empty, hence the two tabs
  // at the end.
  EXPECT_EQ(none.Rows()[0], "H00000001     \tEA \t 4/ 9/2024\t   4\t      0.00\tMN\tY\t\t");
  // Both lines of the same item and unit, in the order of their texts.
  EXPECT_EQ(none.Rows()[1], "H00000002     \tCS \t 4/ 9/2024\t   1\t     10.00\tMN\tY\t\t");
  EXPECT_EQ(none.Rows()[2], "H00000002     \tCS \t 4/ 9/2024\t   3\t     10.00\tMN\tY\t\t");

  CItemHistModel costs("C00001", "ITEM1       ", 1);
  EXPECT_EQ(costs.CostHeading(), "Sls Cost");
  EXPECT_EQ(costs.MarginHeading(), "Margin");
  ASSERT_EQ(costs.Rows().size(), 3u);
  // Cuts a row into its fields; mid(7) skips the seven that come before the cost and the margin.
  auto fields = [](const CString& row) { return row.ToQString().split('\t'); };
  // A price of 0: the margin is 0.
  EXPECT_EQ(fields(costs.Rows()[0]).mid(7), QStringList({FormatCostCode(2, true, false).ToQString(),
                                                          FormatCostCode(0, true, false).ToQString()}));
  // Price 10 and cost 8 give a margin of 20 percent of the price.
  EXPECT_EQ(fields(costs.Rows()[2]).mid(7), QStringList({FormatCostCode(8, true, false).ToQString(),
                                                          FormatCostCode(20, true, false).ToQString()}));
  // The expectations above are built with FormatCostCode itself, so this line ties its output to a
  // fixed text.
  EXPECT_EQ(FormatCostCode(20, true, false), "2000");

  // The item has no units, and its history comes out empty.
  CItem noUnits = Item("BARE        ", "No units", {});
  AddItem(noUnits);
  EXPECT_TRUE(CItemHistModel("C00001", "BARE        ", 0).Rows().empty());
  // Unlike the order history, an unknown customer's number is still shown, and the headings depend
  // on the cost level alone.
  CItemHistModel unknown("C99999", "ITEM1       ", 1);
  EXPECT_TRUE(unknown.Rows().empty());
  EXPECT_EQ(unknown.Customer(), "C99999");
  EXPECT_EQ(unknown.CostHeading(), "Sls Cost");
}

TEST_F(Histories, ItemCustomersNewestFirstWithTheMarginsTheLevelAllows) {
  // Stores one purchase record; the quantities, the unit and the date are the same for each
  // customer.
  auto line = [](const char* customer, float price, float sales, float office) {
    CVelocity v;
    v.CustomerNumber = customer;
    v.ItemNumber = "ITEM1       ";
    v.UnitCode = "CS ";
    v.Price = price;
    v.SalesmanCost = sales;
    v.OfficeCost = office;
    v.YtdQuantity = 12;
    v.LastQuantity = 2;
    v.PurchaseDate = qclock::FromLocal(2024, 5, 1, 12);
    testdata::Put<CVelocityDB>(v);
  };
  // The second customer has no customer record, sells below the sales cost and has an office cost
  // of 0, for the empty name, the loss and the zero divisor checked below.
  line("C00001", 10, 8, 10);
  line("C00009", 8, 10, 0);
  CItemCustHistModel basic("ITEM1       XYZ", 0);
  EXPECT_EQ(basic.ItemNumber(), "ITEM1       ");
  EXPECT_EQ(basic.Heading(), "ITEM1        Tomatoes");
  EXPECT_EQ(basic.Columns().size(), 6u);
  ASSERT_EQ(basic.Rows().size(), 2u);
  EXPECT_EQ(basic.Rows()[0][0], "C00009");  // the line read last comes first
  EXPECT_EQ(basic.Rows()[0][1], "");         // no such customer
  EXPECT_EQ(basic.Rows()[1][1], "Corner Deli");
  EXPECT_EQ(basic.Rows()[1][2], "12");
  EXPECT_EQ(basic.Rows()[1][3], "2");
  EXPECT_EQ(basic.Rows()[1][4], "10.00");
  EXPECT_EQ(basic.Rows()[1][5], "05/01/24");

  // Level 2 adds two margin columns to the six basic ones, and level 3 below adds a third.
  CItemCustHistModel office("ITEM1       ", 2);
  ASSERT_EQ(office.Columns().size(), 8u);
  EXPECT_STREQ(office.Columns()[6].heading, "SCMrg");
  EXPECT_STREQ(office.Columns()[7].heading, "OCMrg");
  EXPECT_TRUE(office.MarginsOnPrice());
  // For C00001, (10 - 8) / 10 is 20 percent; for C00009, (8 - 10) / 8 is a loss of 25 percent. The
  // office margin below is 0 because price and cost are equal.
  EXPECT_EQ(office.Rows()[1][6], " 20.00 ");
  EXPECT_EQ(office.Rows()[0][6], "(25.00)");
  EXPECT_EQ(office.Rows()[1][7], " 0.00 ");

  // This setting turns the margins from price to cost. The model built after it shows 2 / 8, or 25
  // percent, where the earlier one showed 20.
  Control("SLS_CONTROL.SALES_COST&", 'B', false);
  CItemCustHistModel onCost("ITEM1       ", 3);
  EXPECT_FALSE(onCost.MarginsOnPrice());
  EXPECT_EQ(onCost.Columns().size(), 9u);
  EXPECT_EQ(onCost.Rows()[1][6], " 25.00 ");
  EXPECT_EQ(onCost.Rows()[0][7], " 0.00 ");  // a cost of 0
  EXPECT_TRUE(CItemCustHistModel("NOSUCH", 3).Rows().empty());
}

// Made on the first call, from main, and kept until the program ends, so the folder outlasts the
// tests.
QTemporaryDir& Runtime() {
  static QTemporaryDir dir(QStringLiteral("/tmp/vitrel-items-XXXXXX"));
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  // The block and endpoints live in a runtime folder of the test's own.
  setenv("XDG_RUNTIME_DIR", Runtime().path().toLocal8Bit().constData(), 1);
  // Created after the runtime folder is set, so that nothing in the application sees the user's
  // own. No window is opened, so the core application is enough.
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
