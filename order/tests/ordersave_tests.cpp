// Saving orders: the minimum total, removal lines, line numbers kept, the
// all-or-nothing write (a failing write, a killed saver), the manual-price
// formulas, and the rows of each guide kind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "guides.h"
#include "itemrel.h"
#include "orderfixture.h"
#include "ordersave.h"
#include "recmgr.h"
#include "recmgr_testhooks.h"

using namespace scenario;
using namespace orderfixture;

namespace {

// The stored lines of an order by line number.
std::map<int, COrderItem> StoredLines(int number) {
  std::map<int, COrderItem> out;
  COrderDB orders;
  COrder o;
  EXPECT_EQ(orders.Open(), 0);
  if (orders.GetOrder(o, number, false) != 0) return out;
  COrderItemDB lines;
  EXPECT_EQ(lines.Open(), 0);
  COrderItem l;
  for (int s = lines.GetFirstForOrder(l, number); s == 0 && l.OrderNumber == number; s = lines.GetNextRecord(l, 0))
    out[l.LineNumber] = l;
  return out;
}

int OnlyOrderNumber() {
  COrderDB orders;
  COrder o;
  EXPECT_EQ(orders.Open(), 0);
  EXPECT_EQ(orders.GetFirstOrder(o, false), 0);
  return o.Number;
}

}  // namespace

class SaveTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    CreateOrderTables();
    settings::WriteProfileInt(ProfileLocation() + "Generic", "MinOrderTotal", 0);
  }
  // A line at a price of our own, not taxable.
  int AddPriced(const char* item, int quantity, float price) {
    const int row = Add(item);
    m_doc->SetLineQuantity(row, quantity);
    m_doc->SetLinePrice(row, price, 1.0f, 1.0f, 1.0f, "MN  ", false);
    return row;
  }
};

// The minimum is compared with merchandise plus tax: exactly the minimum
// asks nothing, a cent less asks, and anything but Yes keeps the order open
// and unstored.
TEST_F(SaveTest, MinimumTotalAsksBelowItOnly) {
  struct Case {
    float price;
    int answer;
    bool asked, saved;
  } cases[] = {{10.0f, 0, false, true},
               {9.998f, msgbox::IdYes, true, true},
               {9.998f, msgbox::IdNo, true, false},
               {9.998f, msgbox::IdCancel, true, false}};
  settings::WriteProfileInt(ProfileLocation() + "Generic", "MinOrderTotal", 50);
  int stored = 0;
  for (const Case& c : cases) {
    // Each new order is keyed by the second it is stored in.
    qclock::PinNow(scenario::Now() + stored + 1);
    OpenNew();
    AddPriced(kPlain, 5, c.price);
    msgbox::Script answers({msgbox::IdNo});  // the changed-prices question
    if (c.answer) answers.Answer(c.answer);
    EXPECT_EQ(m_doc->OnOrderSave(), c.saved) << c.price;
    bool asked = false;
    for (const auto& r : answers.Shown())
      if (r.text.Find("less than the minimum") >= 0) asked = true;
    EXPECT_EQ(asked, c.asked) << c.price;
    EXPECT_EQ(m_doc->IsOrderOpen(), !c.saved);
    if (c.saved) ++stored;
    COrderDB orders;
    ASSERT_EQ(orders.Open(), 0);
    COrder o;
    int count = 0;
    for (int s = orders.GetFirstOrder(o, false); s == 0; s = orders.GetNextOrder(o, false)) ++count;
    EXPECT_EQ(count, stored);
    if (m_doc->IsOrderOpen()) m_doc->CloseOrder();
  }
}

// A re-save rewrites the header and replaces the lines: stored lines keep
// their numbers, new ones come after; a row marked removed is stored as a
// removal line and comes back as a removed mark, not as a line.
TEST_F(SaveTest, ResaveKeepsLineNumbersAndRemovalLinesRoundTrip) {
  OpenNew();
  AddPriced(kPlain, 2, 3.0f);
  AddPriced(kLimited, 4, 2.5f);
  msgbox::Script first({msgbox::IdNo});
  ASSERT_TRUE(m_doc->OnOrderSave());
  const int number = OnlyOrderNumber();
  auto lines = StoredLines(number);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].ItemKey, MakeItemKey(kPlain, kUnit));
  EXPECT_EQ(lines[1].ItemKey, MakeItemKey(kLimited, kUnit));

  ASSERT_TRUE(m_doc->OpenOrder(number));
  ASSERT_EQ(m_doc->CurrentOrder().GetItemCount(), 2);
  const int plainRow = m_doc->FindItemRow(kPlain, false);
  m_doc->SetLineQuantity(plainRow, 0);
  m_doc->ToggleRemoved(plainRow);
  AddPriced(kWeighed, 1, 4.0f);
  msgbox::Script second({msgbox::IdNo});
  ASSERT_TRUE(m_doc->OnOrderSave());
  lines = StoredLines(number);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].ItemKey, MakeItemKey(kLimited, kUnit));
  EXPECT_EQ(lines[1].Quantity, 4);
  EXPECT_EQ(lines[2].ItemKey, MakeItemKey(kWeighed, kUnit));
  ASSERT_EQ(lines.count(3), 1u);
  EXPECT_EQ(lines[3].ItemKey, MakeItemKey(kPlain, kUnit));
  EXPECT_EQ(lines[3].Quantity, -1);
  EXPECT_EQ(lines[3].Description, "Delete This Item");
  COrderDB orders;
  COrder header;
  ASSERT_EQ(orders.Open(), 0);
  ASSERT_EQ(orders.GetOrder(header, number, false), 0);
  EXPECT_EQ(header.TotalPieces, 5);

  ASSERT_TRUE(m_doc->OpenOrder(number));
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 2);
  const int again = m_doc->FindItemRow(kPlain, false);
  ASSERT_GE(again, 0);
  EXPECT_TRUE(m_doc->GetRow(again)->m_removed);
}

namespace {

// A child process that writes to the line table inside a transaction and so
// holds its write lock until told to go (the transaction dies with it).
class LineTableHolder {
 public:
  LineTableHolder() {
    int ready[2], go[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(go), 0);
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      close(go[1]);
      COrderItemDB lines;
      char c = 'x';
      if (lines.Open() == 0 && lines.BeginTransaction() == 0) {
        COrderItem l(MakeItemKey("HOLDER", "EA"), 0, "held", "CAT", -1, false, 1);
        l.OrderNumber = 99999;
        l.LineNumber = 0;
        if (lines.InsertRecord(l) == 0) c = 'r';
      }
      if (write(ready[1], &c, 1) != 1) _exit(2);
      if (read(go[0], &c, 1) < 0) _exit(3);
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    m_go = go[1];
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'r');
    close(ready[0]);
  }
  ~LineTableHolder() {
    close(m_go);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }

 private:
  pid_t m_pid = -1;
  int m_go = -1;
};

}  // namespace

// When a line cannot be written the stored order is the one before the
// save, and the order stays open with its changes instead of being lost.
TEST_F(SaveTest, FailedLineWriteLeavesStoredOrderAsItWasAndKeepsTheOrderOpen) {
  OpenNew();
  AddPriced(kPlain, 2, 3.0f);
  AddPriced(kLimited, 3, 2.5f);
  {
    msgbox::Script answers({msgbox::IdNo});
    ASSERT_TRUE(m_doc->OnOrderSave());
  }
  const int number = OnlyOrderNumber();
  const auto before = StoredLines(number);
  ASSERT_TRUE(m_doc->OpenOrder(number));
  m_doc->SetLineQuantity(m_doc->FindItemRow(kPlain, false), 7);
  AddPriced(kWeighed, 1, 4.0f);

  ASSERT_EQ(RecMgrSetBusyTimeout(50), 0);
  {
    LineTableHolder holder;
    msgbox::Script answers({msgbox::IdNo});
    EXPECT_FALSE(m_doc->OnOrderSave());
    ASSERT_FALSE(answers.Shown().empty());
    EXPECT_EQ(answers.Shown().back().text.Find("Error"), 0);
    EXPECT_EQ(answers.Shown().back().icon, msgbox::Icon::Error);
  }
  RecMgrSetBusyTimeout(recmgr::kBusyTimeoutMs);
  EXPECT_TRUE(m_doc->IsOrderOpen());
  EXPECT_TRUE(m_doc->CurrentOrder().Changed);
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 3);

  const auto after = StoredLines(number);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [n, l] : before) {
    EXPECT_EQ(after.at(n).ItemKey, l.ItemKey);
    EXPECT_EQ(after.at(n).Quantity, l.Quantity);
  }
  COrderDB orders;
  COrder header;
  ASSERT_EQ(orders.Open(), 0);
  ASSERT_EQ(orders.GetOrder(header, number, false), 0);
  EXPECT_EQ(header.TotalPieces, 5);

  // The same save goes through once the table is free.
  msgbox::Script answers({msgbox::IdNo});
  EXPECT_TRUE(m_doc->OnOrderSave());
  EXPECT_EQ(StoredLines(number).size(), 3u);
}

// A new order whose lines cannot be written leaves no header behind, and
// keeps no number it was never stored under.
TEST_F(SaveTest, FailedNewOrderStoresNothing) {
  OpenNew();
  AddPriced(kPlain, 2, 3.0f);
  ASSERT_EQ(RecMgrSetBusyTimeout(50), 0);
  {
    LineTableHolder holder;
    msgbox::Script answers({msgbox::IdNo});
    EXPECT_FALSE(m_doc->OnOrderSave());
  }
  RecMgrSetBusyTimeout(recmgr::kBusyTimeoutMs);
  EXPECT_EQ(m_doc->StateHeader(), "NEW ORDER");
  COrderDB orders;
  COrder o;
  ASSERT_EQ(orders.Open(), 0);
  EXPECT_NE(orders.GetFirstOrder(o, false), 0);
}

// A saver killed anywhere in its loop never leaves an order whose header
// disagrees with its lines.
TEST_F(SaveTest, KilledSaverLeavesEveryStoredOrderWhole) {
  std::mt19937 random(29);
  constexpr int kKills = 24;
  for (int round = 0; round < kKills; ++round) {
    const unsigned seed = random();
    const int delayUs = static_cast<int>(random() % 20000);
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(started[0]);
      std::mt19937 own(seed);
      COrderDB orders;
      if (orders.Open() != 0) _exit(2);
      for (int pass = 0; pass < 200; ++pass) {
        // A new order is keyed by its second: one second per store.
        qclock::PinNow(scenario::Now() + round * 200 + pass);
        COrder o;
        // Half the rounds rewrite an existing order, the others add one.
        if (own() % 2 == 0 && orders.GetFirstOrder(o, true) == 0) {
          o.Items.clear();
        } else {
          o = COrder();
          o.CustomerNumber = kCustomer;
        }
        OrderSaveTotals t;
        const int count = 1 + static_cast<int>(own() % 40);
        for (int i = 0; i < count; ++i) {
          auto l = std::make_unique<COrderItem>(MakeItemKey(CString::Formatted("K%05d", i), "EA"), i, "d", "C", i,
                                                false, 1 + static_cast<int>(own() % 9));
          l->CurrentPrice = 2.0f;
          t.pieces += l->Quantity;
          t.merchandise += 2.0 * l->Quantity;
          o.Items.push_back(std::move(l));
        }
        OrderWriteStep step = OrderWriteStep::None;
        if (const int st = StoreOrderLines(orders, o, t, &step); st != 0) _exit(10 * static_cast<int>(step) + st);
        // The kill comes at a random point after the first stored order.
        if (pass == 0 && write(started[1], "s", 1) != 1) _exit(4);
      }
      _exit(0);
    }
    close(started[1]);
    char c = 0;
    const bool running = read(started[0], &c, 1) == 1;
    close(started[0]);
    if (running) usleep(static_cast<useconds_t>(delayUs));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Killed, not ended by a failing store.
    EXPECT_TRUE(running && WIFSIGNALED(status)) << round << " exit " << WEXITSTATUS(status);
  }
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder o;
  int checked = 0;
  for (int s = orders.GetFirstOrder(o, true); s == 0; s = orders.GetNextOrder(o, true)) {
    int pieces = 0;
    double merchandise = 0.0;
    for (const auto& l : o.Items) {
      pieces += l->Quantity;
      merchandise += 2.0 * l->Quantity;
    }
    EXPECT_EQ(pieces, o.TotalPieces) << o.Number;
    EXPECT_DOUBLE_EQ(merchandise, o.MerchandiseTotal) << o.Number;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

namespace {

// The re-save kill loop's saves: version v of an order has 1 + v % 25
// lines whose item keys name the version, and the totals of those lines.
void FillVersion(COrder& o, int32_t v, OrderSaveTotals& t) {
  o.Items.clear();
  t = OrderSaveTotals();
  for (int i = 0; i < 1 + v % 25; ++i) {
    auto l = std::make_unique<COrderItem>(MakeItemKey(CString::Formatted("V%07dK%02d", v, i), "EA"), i, "d", "C", i,
                                          false, 1 + (v + i) % 9);
    l->CurrentPrice = 2.0f;
    t.pieces += l->Quantity;
    t.merchandise += 2.0 * l->Quantity;
    o.Items.push_back(std::move(l));
  }
}

// The version a stored order holds: its lines all of one version, as many
// as that version has, and its header's totals those of the same version;
// -1 when the order is mixed.
int32_t StoredVersion(COrderDB& orders, int32_t number) {
  COrder o;
  if (orders.GetOrder(o, number, true) != 0 || o.Items.empty()) return -1;
  int32_t v = -1;
  for (const auto& l : o.Items) {
    const int32_t lv = std::atoi(l->ItemKey.Mid(1, 7).c_str());
    if (v >= 0 && lv != v) return -1;
    v = lv;
  }
  COrder expected;
  OrderSaveTotals t;
  FillVersion(expected, v, t);
  const bool whole =
      o.Items.size() == expected.Items.size() && o.TotalPieces == t.pieces && o.MerchandiseTotal == t.merchandise;
  return whole ? v : -1;
}

std::atomic<int> g_killAtEnd{0};
void KillBetweenCommits(int, int) {
  if (--g_killAtEnd == 0) kill(getpid(), SIGKILL);
}

}  // namespace

// Orders saved again and again by a child that is killed at a random
// moment, or (every third kill) between the commits of ORDRITEM.DB and
// ORDER.DB: every order is afterwards as it was before its last save or as
// that save stored it, never new lines under the old header, and no save
// answered 0 is lost.
TEST_F(SaveTest, KilledReSaveLeavesEveryOrderAsItWasOrAsSaved) {
  constexpr int kOrders = 8;
  std::vector<int32_t> numbers;
  std::vector<int32_t> acknowledged;  // the newest version answered 0, by order
  {
    COrderDB orders;
    ASSERT_EQ(orders.Open(), 0);
    for (int i = 0; i < kOrders; ++i) {
      qclock::PinNow(scenario::Now() + i);  // a new order is keyed by its second
      COrder o;
      o.CustomerNumber = kCustomer;
      OrderSaveTotals t;
      FillVersion(o, i, t);
      ASSERT_EQ(StoreOrderLines(orders, o, t), 0);
      numbers.push_back(o.Number);
      acknowledged.push_back(i);
    }
  }
  std::mt19937 random(41);
  constexpr int kKills = 102;
  for (int round = 0; round < kKills; ++round) {
    const bool aimed = round % 3 == 0;
    const int killAt = 1 + static_cast<int>(random() % 8);
    const int delayUs = static_cast<int>(random() % 8000);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      if (aimed) {
        g_killAtEnd = killAt;
        RecMgrSetBetweenCommitsHook(KillBetweenCommits);
      }
      COrderDB orders;
      if (orders.Open() != 0) _exit(2);
      for (int32_t pass = 0; pass < 1000; ++pass) {
        const int which = (round * 5 + pass * 3) % kOrders;
        const int32_t v = (round + 1) * 1000 + pass;
        COrder o;
        if (orders.GetOrder(o, numbers[static_cast<size_t>(which)], true) != 0) _exit(3);
        OrderSaveTotals t;
        FillVersion(o, v, t);
        if (StoreOrderLines(orders, o, t) != 0) _exit(4);
        const int32_t report[2] = {which, v};
        if (write(fds[1], report, sizeof report) != sizeof report) _exit(5);
      }
      _exit(0);
    }
    close(fds[1]);
    int32_t report[2];
    if (!aimed && read(fds[0], report, sizeof report) == sizeof report) {
      acknowledged[static_cast<size_t>(report[0])] = report[1];
      usleep(static_cast<useconds_t>(delayUs));
      kill(pid, SIGKILL);
    }
    while (read(fds[0], report, sizeof report) == sizeof report)
      acknowledged[static_cast<size_t>(report[0])] = report[1];
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << round << " exit " << WEXITSTATUS(status);
  }
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  for (int i = 0; i < kOrders; ++i) {
    const int32_t v = StoredVersion(orders, numbers[static_cast<size_t>(i)]);
    EXPECT_GE(v, acknowledged[static_cast<size_t>(i)])
        << "order " << numbers[static_cast<size_t>(i)] << (v < 0 ? " is mixed" : " lost a save");
  }
}

// A push-list item missing from the order: Save shows the suggestions
// instead of saving, and saving again from there stores the order.
TEST_F(SaveTest, MissingSuggestionsAreShownBeforeTheSave) {
  {
    CItemPushDB push;
    ASSERT_EQ(push.CreateTable("ITEMPUSH.DB"), 0);
    ASSERT_EQ(push.Open(), 0);
    CItemPush p;
    p.ItemNumber = kWeighed;
    p.UnitCode = kUnit;
    ASSERT_EQ(push.InsertRecord(p), 0);
  }
  OpenNew();
  AddPriced(kPlain, 2, 3.0f);
  msgbox::Script answers({msgbox::IdNo, msgbox::IdNo});
  EXPECT_FALSE(m_doc->OnOrderSave());
  EXPECT_EQ(m_doc->GetGuideKind(), 4);
  ASSERT_GE(m_doc->RowCount(), 4);
  EXPECT_EQ(m_doc->Rows()[0]->m_description, "ITEMS FROM PUSH LIST");
  EXPECT_EQ(m_doc->Rows()[2]->m_description, "ITEMS ALREADY IN EXISTING ORDER");
  EXPECT_EQ(m_hints.back().first, DocHint::RowsRebuilt);
  EXPECT_TRUE(m_doc->OnOrderSave());
  EXPECT_EQ(StoredLines(OnlyOrderNumber()).size(), 1u);
}

// The four formulas in 32-bit float; a percentage over a cost of 0 or not
// set has no answer.
TEST(ManualPrice, FormulasInFloatAndNoMarkupOverAMissingCost) {
  struct Case {
    char type;
    float price, cost;
    bool ok;
    float amount;
  } cases[] = {
      {'C', 12.5f, 10.0f, true, 2.5f},
      {'F', 12.5f, 10.0f, true, 12.5f},
      {'P', 12.5f, 10.0f, true, (12.5f / 10.0f - 1.0f) * 100.0f},
      {'P', 3.3f, 2.7f, true, static_cast<float>(static_cast<float>(3.3f / 2.7f) - 1.0f) * 100.0f},
      {'M', 12.5f, 10.0f, true, (1.0f - 10.0f / 12.5f) * 100.0f},
      {'P', 12.5f, 0.0f, false, 0.0f},
      {'P', 12.5f, -1.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    float amount = 0.0f;
    EXPECT_EQ(ManualPriceAmount(c.type, c.price, c.cost, amount), c.ok) << c.type << c.cost;
    if (c.ok) {
      EXPECT_FLOAT_EQ(amount, c.amount) << c.type << c.price;
    }
  }
}

// The summary's exact text: two pages of two item lines, a negative
// extension in parentheses, the totals and the ship date in the footer.
// A page of 14 lines or fewer still prints one item per page.
TEST_F(SaveTest, DumpWritesPagesOfEightyColumns) {
  const CString generic = ProfileLocation() + "Generic";
  settings::WriteProfileString(generic, "LaptopId", "LAP01");
  settings::WriteProfileString(generic, "CompanyName", "Quintar Foods");
  settings::WriteProfileInt(generic, "LinesPerPage", 16);
  OpenNew();
  AddPriced(kPlain, 2, 3.0f);
  AddPriced(kLimited, 3, -2.5f);
  AddPriced(kNoFactor, 1, 1234.5f);
  const char* expected =
      R"(

LAP01                            Quintar Foods                       Page 1 of 2
NOT-TRANSMITED      Order Summary for Order Customer 300001             06/15/24
                                                                        12:00:00

Item #        Description                    Unt   Price  Cde Tx  Qty Extension
------------- ------------------------------ --- -------- --- -- ---- ---------

PLAIN0000001  Item PLAIN0000001              CAS $   3.00 MN   N    2 $    6.00 
LIMITED00001  Item LIMITED00001              CAS $  -2.50 MN   N    3 $   (7.50)

------------------------------------------------------------------------------
Merch: $ 1233.00  TX: $     0.00                Ship Date: Sunday, June 16, 2024)"
      "\f"
      R"(

LAP01                            Quintar Foods                       Page 2 of 2
NOT-TRANSMITED      Order Summary for Order Customer 300001             06/15/24
                                                                        12:00:00

Item #        Description                    Unt   Price  Cde Tx  Qty Extension
------------- ------------------------------ --- -------- --- -- ---- ---------

NOFACTOR0001  Item NOFACTOR0001              CAS $1234.50 MN   N    1 $ 1234.50 


------------------------------------------------------------------------------
Merch: $ 1233.00  TX: $     0.00                Ship Date: Sunday, June 16, 2024)";
  EXPECT_EQ(std::string(m_doc->DumpText().c_str()), expected);

  settings::WriteProfileInt(generic, "LinesPerPage", 14);
  const std::string shortPages = m_doc->DumpText().c_str();
  EXPECT_NE(shortPages.find("Page 3 of 3"), std::string::npos);
  for (const char* item : {kPlain, kLimited, kNoFactor}) EXPECT_NE(shortPages.find(item), std::string::npos) << item;
  EXPECT_EQ(std::count(shortPages.begin(), shortPages.end(), '\f'), 2);

  CString path = (Dir() / "summary.txt").string().c_str();
  m_doc->Ports().chooseDumpFile = [&](CString& out) {
    out = path;
    return true;
  };
  m_doc->OnDump();
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string written(shortPages.size() + 10, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), f));
  std::fclose(f);
  EXPECT_EQ(written, shortPages);
}

// The saving popup stands while the order is written and is gone when the
// box says the order was saved; it used to open after the writes and stay
// up behind that box until the next idle call.
TEST_F(SaveTest, SavingPopupCoversTheWritesAndIsGoneBeforeTheSavedBox) {
  std::vector<std::string> events;
  m_doc->Ports().showSaving = [&](bool shown) { events.push_back(shown ? "popup shown" : "popup closed"); };
  msgbox::SetHandler([&](const msgbox::Request& r) {
    events.push_back(r.text.c_str());
    return msgbox::FirstButton(r.buttons) == msgbox::IdYes ? static_cast<int>(msgbox::IdNo) : msgbox::IdOk;
  });
  OpenNew();
  AddPriced(kPlain, 2, 3.0f);
  const bool saved = m_doc->OnOrderSave();
  msgbox::SetHandler({});
  ASSERT_TRUE(saved);
  ASSERT_EQ(StoredLines(OnlyOrderNumber()).size(), 1u);
  const auto savedBox = std::find(events.begin(), events.end(), "Order has been saved.");
  ASSERT_NE(savedBox, events.end());
  const std::vector<std::string> beforeBox(events.begin(), savedBox);
  ASSERT_GE(beforeBox.size(), 2u);
  EXPECT_EQ(beforeBox[beforeBox.size() - 2], "popup shown");
  EXPECT_EQ(beforeBox.back(), "popup closed");
  EXPECT_EQ(std::count(events.begin(), events.end(), "popup shown"), 1);
  EXPECT_FALSE(m_doc->WritePendingLine());
}
