// The price book's list filled from the tables: which units of an item
// become entries, the price columns by cost level, the heading and count of
// a fill, Configure and Item Detail; and where a row's texts are drawn.
#include "pricebookmodel.h"

#include <gtest/gtest.h>

#include <string>

#include "booktables.h"
#include "displaylayout.h"
#include "msgbox.h"
#include "scratchruntime.h"
#include "scratchtest.h"
#include "settings.h"

using namespace pricebook;
using booktest::Put;

namespace {

const CString kProfile = "Profiles\\ID0\\";

class PriceBookFill : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    m_runtime = std::make_unique<ScratchRuntime>(m_dir.path());
    m_block = qipc::SharedBlock::Create();
    // The order program runs; it does not let its customers buy the
    // proprietary items.
    m_programs.order.running = true;
    m_programs.order.accept = [](const QByteArray& text) { return !text.startsWith("PROP"); };
  }
  void TearDown() override {
    m_block = {};
    m_runtime.reset();
    ScratchTest::TearDown();
  }
  PriceBookPorts Ports() {
    PriceBookPorts p;
    p.costLevel = [this] { return m_level; };
    p.prices = m_fake.Library();
    p.beginPricingSession = [this](const CString& c) { m_calls.push_back("session " + c.str()); };
    p.endPricingSession = [this] { m_calls.push_back("end session"); };
    p.programs = m_programs.Link();
    p.itemInfo = [this](const char* key, const char* heading, void* parent, void* host) {
      m_calls.push_back("info [" + std::string(key) + "] " + heading + (parent ? " parent" : "") +
                        (host ? " host" : ""));
      return 1;
    };
    p.runConfigDialog = [this] {
      m_calls.push_back("config");
      if (!m_configAnswer) return false;
      settings::WriteProfileString(kProfile + "PriceBook", "Column1", "M 50.000000");
      return true;
    };
    p.beep = [this] { m_calls.push_back("beep"); };
    return p;
  }
  static void StoreColumns(std::initializer_list<const char*> values) {
    int n = 1;
    for (const char* v : values) settings::WriteProfileString(kProfile + "PriceBook", ColumnEntry(n++), v);
  }
  static std::vector<CString> Units(const CPriceBookModel& m) {
    std::vector<CString> out;
    for (int i = 0; i < m.List().GetCount(); ++i)
      out.push_back(m.List().GetEntry(i).positions[kPosItemNumber] + "/" + m.List().GetEntry(i).positions[kPosUnit]);
    return out;
  }
  static std::vector<CString> Prices(const CPriceBookModel& m, int entry) {
    std::vector<CString> out;
    for (int p = kFirstPricePosition; p < kEntryPositions; ++p)
      out.push_back(m.List().GetEntry(entry).positions[static_cast<size_t>(p)]);
    return out;
  }
  // ITEM1 by the case and the each, and an item after it.
  static void TwoItems() {
    Put<CItemDB>(booktest::Item("ITEM1"));
    Put<CItemUnitDB>(booktest::Unit("ITEM1", "CS"));
    Put<CItemUnitDB>(booktest::Unit("ITEM1", "EA", 2.0f));
    Put<CItemUnitDB>(booktest::Unit("ITEM2", "CS"));
  }

  int m_level = 1;
  std::unique_ptr<ScratchRuntime> m_runtime;
  qipc::SharedBlock m_block;
  booktest::FakePrograms m_programs;
  bool m_configAnswer = true;
  booktest::FakePrices m_fake;
  std::vector<std::string> m_calls;
};

}  // namespace

// Only the units among the item's three unit codes become entries, in key
// order, and the walk ends at the item's last unit.
TEST_F(PriceBookFill, FourUnitsOfWhichTwoAreTheItemsGiveTwoEntries) {
  for (const char* code : {"BX", "CS", "EA", "PL"}) Put<CItemUnitDB>(booktest::Unit("ITEM1", code));
  Put<CItemUnitDB>(booktest::Unit("ITEM2", "CS"));
  CPriceBookModel m(kProfile, Ports());
  m.AddItemLines(booktest::Item("ITEM1"));
  EXPECT_EQ(Units(m), (std::vector<CString>{"ITEM1/CS", "ITEM1/EA"}));
}

// What a fill leaves out: an item not listed in the price book, one the
// order program does not let its customer buy, and a unit that is not
// orderable, unless the host answer is 1 (a pickup or inventory takes it).
TEST_F(PriceBookFill, UnlistedRefusedAndUnorderableAreLeftOut) {
  TwoItems();
  CItemUnit closed = booktest::Unit("PROP1", "CS");
  Put<CItemUnitDB>(closed);
  CItemUnit withdrawn = booktest::Unit("ITEM3", "CS");
  withdrawn.SellingUnit = false;
  Put<CItemUnitDB>(withdrawn);

  CPriceBookModel m(kProfile, Ports());
  m.BeginList();  // the order program is asked only within a fill
  CItem unlisted = booktest::Item("ITEM1");
  unlisted.Flag171 = false;
  m.AddItemLines(unlisted);
  m.AddItemLines(booktest::Item("PROP1"));
  m.AddItemLines(booktest::Item("ITEM3"));
  EXPECT_EQ(m.List().GetCount(), 0);

  m_programs.order.hostFlag = 1;
  m.BeginList();
  m.AddItemLines(booktest::Item("ITEM3"));
  EXPECT_EQ(Units(m), std::vector<CString>{"ITEM3/CS"});
}

// A user of cost level 0 has one default-price column whatever is stored,
// and it is priced only while the order program has a customer.
TEST_F(PriceBookFill, LevelZeroShowsOneDefaultColumnOnlyWithACustomer) {
  TwoItems();
  StoreColumns({"B P1  ", "C 1", "P 2", "M 3"});
  m_level = 0;
  CPriceBookModel m(kProfile, Ports());
  ASSERT_EQ(m.Columns().size(), 1u);
  EXPECT_EQ(m.Columns()[0].kind, 'D');
  EXPECT_EQ(m.List().PriceColumnCount(), 1);
  EXPECT_FALSE(m.ConfigureShown());

  m.BeginList();
  m.AddItemLines(booktest::Item("ITEM1"));
  EXPECT_EQ(Prices(m, 0), (std::vector<CString>{" ", " ", " ", " "}));
  EXPECT_TRUE(m_fake.defaultAsked.empty());

  m_programs.order.customer = "100101";
  m.BeginList();
  m.AddItemLines(booktest::Item("ITEM1"));
  m.EndList("Category:", "CANNED");
  EXPECT_EQ(Prices(m, 0), (std::vector<CString>{"12.50 ", " ", " ", " "}));
  EXPECT_EQ(m_fake.defaultAsked.size(), 2u);  // one per unit
  EXPECT_EQ(m_calls, (std::vector<std::string>{"session 100101", "end session"}));
}

// From level 1 every column of the profile is priced by its rule, for the
// customer the fill asked the order program for, with the customer's
// history line of each unit where there is one.
TEST_F(PriceBookFill, EveryColumnIsPricedByItsRule) {
  TwoItems();
  booktest::History("100101", "ITEM1", "CS", 14.0f, 9.0f);
  booktest::History("100102", "ITEM1", "EA", 15.0f, 8.0f);
  StoreColumns({"D 0.000000", "B P1  ", "C 2.000000", "M 20.000000"});
  m_programs.order.customer = "100101";
  CPriceBookModel m(kProfile, Ports());
  EXPECT_TRUE(m.ConfigureShown());
  m.BeginList();
  EXPECT_EQ(m.CustomerNumber(), "100101");
  m.AddItemLines(booktest::Item("ITEM1"));
  ASSERT_EQ(m.List().GetCount(), 2);
  EXPECT_EQ(Prices(m, 0), (std::vector<CString>{"12.50 ", "11.25 ", "12.00 ", "12.50 "}));
  EXPECT_EQ(Prices(m, 1), (std::vector<CString>{"12.50 ", "11.25 ", "4.00 ", "2.50 "}));
  ASSERT_EQ(m_fake.defaultAsked.size(), 2u);
  EXPECT_EQ(m_fake.defaultAsked[0].LastMarginWanted, 1);
  EXPECT_EQ(m_fake.defaultAsked[0].LastPrice, 14.0f);
  EXPECT_EQ(m_fake.defaultAsked[1].LastMarginWanted, 0);  // another customer's line
}

// The end of a fill: the heading, "Items: <n>" with the first entry
// selected and the list focused, or "No Matches Found" and a beep.
TEST_F(PriceBookFill, EndOfAFillSetsTheHeadingAndTheCount) {
  TwoItems();
  CPriceBookModel m(kProfile, Ports());
  EXPECT_EQ(m.Label(), "Category:");
  EXPECT_EQ(m.Heading(), "NONE");
  EXPECT_EQ(m.CountText(), "Items: 0");
  int changed = 0, focused = 0;
  m.listChanged = [&] { ++changed; };
  m.focusList = [&] { ++focused; };

  m.BeginList();
  m.EndList("Item Srch:", "TOMATO");
  EXPECT_EQ(m.Label(), "Item Srch:");
  EXPECT_EQ(m.Heading(), "TOMATO");
  EXPECT_EQ(m.CountText(), "No Matches Found");
  EXPECT_EQ(m_calls, std::vector<std::string>{"beep"});
  EXPECT_EQ(m.List().GetCurSel(), -1);
  EXPECT_EQ(focused, 0);

  m.BeginList();
  m.AddItemLines(booktest::Item("ITEM1"));
  m.EndList("Category:", "CANNED");
  EXPECT_EQ(m.CountText(), "Items: 2");
  EXPECT_EQ(m.List().GetCurSel(), 0);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(focused, 1);
}

// Tables that cannot be opened give no message: without ITEMUNIT.DB there
// are no rows, without STOCKST.DB no status text, without VELOCITY.DB no
// history in the price request.
TEST_F(PriceBookFill, MissingTablesLeaveRowsOrTheirPartsEmpty) {
  m_programs.order.customer = "100101";
  msgbox::Script script;
  {
    CPriceBookModel m(kProfile, Ports());
    m.BeginList();
    m.AddItemLines(booktest::Item("ITEM1"));
    m.EndList("Category:", "X");
    EXPECT_EQ(m.List().GetCount(), 0);
  }
  TwoItems();
  CStockStatus active;
  active.StatusCode = 'D';
  active.Description = "DISCONTINUED";
  {
    CPriceBookModel m(kProfile, Ports());
    m.BeginList();
    m.AddItemLines(booktest::Item("ITEM1"));
    ASSERT_EQ(m.List().GetCount(), 2);
    EXPECT_EQ(m.List().GetEntry(0).positions[kPosStockStatus], "");
    ASSERT_FALSE(m_fake.defaultAsked.empty());
    EXPECT_EQ(m_fake.defaultAsked.back().LastMarginWanted, 0);
  }
  Put<CStockStatusDB>(active);
  CItem discontinued = booktest::Item("ITEM1");
  discontinued.StockStatus = 'D';
  CPriceBookModel m(kProfile, Ports());
  m.BeginList();
  m.AddItemLines(discontinued);
  EXPECT_EQ(m.List().GetEntry(0).positions[kPosStockStatus], "DISCONTINUED");
  EXPECT_TRUE(script.Shown().empty());
}

// Configure runs the column dialog; after OK the columns are read again and
// the fill showing is made again; Cancel changes nothing. A user who may see
// no costs has no Configure.
TEST_F(PriceBookFill, ConfigureReadsTheColumnsAgainAndRefills) {
  StoreColumns({"D 0.000000", "C 1.000000"});
  CPriceBookModel m(kProfile, Ports());
  int reloads = 0;
  m.SetReload([&] { ++reloads; });
  ASSERT_EQ(m.Columns().size(), 2u);

  m_configAnswer = false;
  m.OnConfigure();
  EXPECT_EQ(m.Columns().size(), 2u);
  EXPECT_EQ(reloads, 0);

  m_configAnswer = true;
  m.OnConfigure();
  ASSERT_EQ(m.Columns().size(), 2u);
  EXPECT_EQ(m.Columns()[0].kind, 'M');
  EXPECT_EQ(m.List().PriceColumnCount(), 2);
  EXPECT_EQ(reloads, 1);

  m_level = 0;
  CPriceBookModel level0(kProfile, Ports());
  m_calls.clear();
  level0.OnConfigure();
  EXPECT_TRUE(m_calls.empty());
}

// Item Detail wants a selected entry; it opens the item information for the
// item padded to 12 and the unit to 3, under the heading, with the dialog
// as parent and the main window as host.
TEST_F(PriceBookFill, ItemDetailForTheSelectedEntry) {
  TwoItems();
  CPriceBookModel m(kProfile, Ports());
  int parent = 0, host = 0;
  {
    msgbox::Script script;
    m.OnItemDetail(&parent, &host);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Please Select An Item");
  }
  m.BeginList();
  m.AddItemLines(booktest::Item("ITEM1"));
  m.EndList("Category:", "CANNED GOODS");
  m.OnSelectEntry(1);
  m.OnItemDetail(&parent, &host);
  EXPECT_EQ(m_calls.back(), "info [ITEM1       EA ] CANNED GOODS parent host");
}

// Close ends the program once the fill's pricing session is over.
TEST_F(PriceBookFill, CloseEndsTheProgram) {
  m_programs.order.customer = "100101";
  PriceBookPorts ports = Ports();
  ports.endProgram = [this] { m_calls.push_back("end program"); };
  CPriceBookModel m(kProfile, ports);
  m.BeginList();
  m.OnClose();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"session 100101", "end session", "end program"}));
}

// ---- the list itself ------------------------------------------------------------

namespace {
PriceBookEntry Entry(const char* category, int sequence, const char* vendor, const char* tag) {
  PriceBookEntry e;
  e.positions[kPosCategory] = category;
  e.positions[kPosVendor] = vendor;
  e.positions[kPosItemNumber] = tag;
  e.sequence = sequence;
  return e;
}
CString Order(const CPriceBookListBox& list) {
  CString s;
  for (int i = 0; i < list.GetCount(); ++i) s += list.GetEntry(i).positions[kPosItemNumber];
  return s;
}
}  // namespace

// Entries sort by category, then sequence number, then vendor; equal ones
// keep the order they came in. The selection stays on its entry.
TEST(PriceBookList, EntriesSortByCategorySequenceAndVendor) {
  CPriceBookListBox list;
  list.AddEntry(Entry("DAIRY", 5, "V1", "a"));
  list.AddEntry(Entry("CANVG", 9, "V1", "b"));
  list.SetCurSel(0);
  list.AddEntry(Entry("CANVG", 9, "V0", "c"));
  list.AddEntry(Entry("CANVG", 10, "V0", "d"));
  list.AddEntry(Entry("CANVG", 9, "V1", "e"));
  list.AddEntry(Entry("BAKNG", 99, "V9", "f"));
  EXPECT_EQ(Order(list), "fcbeda");
  EXPECT_EQ(list.GetEntry(list.GetCurSel()).positions[kPosItemNumber], "b");
  list.SetCurSel(6);
  EXPECT_EQ(list.GetCurSel(), -1);
}

class PriceBookLayout : public testsupport::ScratchTest {
 protected:
  static void Store(int field, const char* value) {
    settings::WriteProfileString(displaylayout::DisplaySection(displaylayout::kPriceBook),
                                 displaylayout::FieldEntry(field), value);
  }
};

// A two-line layout: the first line's columns from x = 2, each its width in
// characters and 5 pixels apart; after the line break x starts at 0 on the
// next line; the price cells stand at the right of the first line. A column
// is cut where the price area begins; field 42 takes its room but shows
// nothing; a field the cost level may not see is no column.
TEST_F(PriceBookLayout, CellsOfATwoLineRow) {
  Store(22, "1 6 0 1 0 Item");
  Store(2, "1 20 0 2 0 Description");
  Store(42, "1 4 2 3 0 Price");
  Store(16, "1 6 2 4 0 Avail");
  Store(35, "1 10 0 5 1 Brand");
  Store(11, "1 8 2 6 0 Cost");
  CPriceBookListBox list;
  list.LoadLayout(1);
  list.SetPriceColumnCount(2);
  list.SetPriceColumnTitles({"Default", "P1"});
  EXPECT_EQ(list.LinesPerRow(), 2);
  EXPECT_EQ(list.RowHeight(13), 26);
  EXPECT_EQ(list.RowHeight(20), 26);  // measured once per layout

  const int cw = 10;
  // Room for everything: 2 + 60 + 5 + 200 + 5 + 40 + 5 + 60 + 5 = 382, then
  // two prices of 70 + 5.
  EXPECT_EQ(list.FullWidth(cw), 382 + 150);
  struct Expect {
    int x, line, width, position;
    unsigned alignment;
    const char* label;
  };
  auto check = [&](int clientWidth, std::vector<Expect> expected) {
    const auto cells = list.RowCells(clientWidth, cw);
    ASSERT_EQ(cells.size(), expected.size()) << clientWidth;
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].x, expected[i].x) << clientWidth << " " << i;
      EXPECT_EQ(cells[i].line, expected[i].line) << clientWidth << " " << i;
      EXPECT_EQ(cells[i].width, expected[i].width) << clientWidth << " " << i;
      EXPECT_EQ(cells[i].position, expected[i].position) << clientWidth << " " << i;
      EXPECT_EQ(cells[i].alignment, expected[i].alignment) << clientWidth << " " << i;
      EXPECT_EQ(cells[i].label, expected[i].label) << clientWidth << " " << i;
    }
  };
  check(600, {{2, 0, 60, 3, 0, "Item"},
              {67, 0, 200, 6, 0, "Description"},
              {317, 0, 60, 18, 2, "Avail"},
              {0, 1, 100, 10, 0, "Brand"},
              {105, 1, 80, 13, 2, "Cost"},
              {450, 0, 70, 19, 2, "Default"},
              {525, 0, 70, 20, 2, "P1"}});
  // 300 wide: the price area begins at 150; the description is cut there,
  // the availability has no room.
  check(300, {{2, 0, 60, 3, 0, "Item"},
              {67, 0, 83, 6, 0, "Description"},
              {0, 1, 100, 10, 0, "Brand"},
              {105, 1, 45, 13, 2, "Cost"},
              {150, 0, 70, 19, 2, "Default"},
              {225, 0, 70, 20, 2, "P1"}});

  list.LoadLayout(0);  // the cost is not for level 0
  EXPECT_EQ(list.LinesPerRow(), 2);
  for (const auto& cell : list.RowCells(600, cw)) EXPECT_NE(cell.position, 13);

  // Centred and right-aligned texts only while they fit.
  const CPriceBookListBox::Cell right{10, 0, 50, 18, 2, ""}, centred{10, 0, 50, 18, 6, ""}, left{10, 0, 50, 18, 0, ""};
  EXPECT_EQ(CPriceBookListBox::TextLeft(right, 20), 40);
  EXPECT_EQ(CPriceBookListBox::TextLeft(centred, 20), 25);
  EXPECT_EQ(CPriceBookListBox::TextLeft(left, 20), 10);
  EXPECT_EQ(CPriceBookListBox::TextLeft(right, 80), 10);
  EXPECT_EQ(CPriceBookListBox::TextLeft(centred, 80), 10);
}
