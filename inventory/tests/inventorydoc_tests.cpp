/*
 * Runs a real inventory document over scratch tables and compares the rows it holds with the
 * records that Stored() reads back. The tests open the customer's inventory, change rows through
 * the setters, then save, reset or reopen, while a msgbox::Script answers and records the boxes.
 * SetLineQuantity writes a count (Number40) or, in par level mode, a par level (Number48), so the
 * order of OnParLevels and setter calls matters. The last test does the same work in a forked
 * process, kills it and reads the tables from the parent.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "genorder.h"
#include "inventoryfixture.h"
#include "msgbox.h"

using namespace invfixture;

namespace {

// The scenario's own two history lines of the customer come in item order
// with ours.
const std::vector<CString> kFirstOrder = {
    kCatch, scenario::kLastMargin, scenario::kLastMarginOff, scenario::kNoUnit, scenario::kPlain, scenario::kQuote};

bool Shown(const msgbox::Script& s, const CString& text) {
  for (const auto& r : s.Shown())
    if (r.text == text) return true;
  return false;
}

}  // namespace

TEST_F(InventoryTest, FirstOpenNumbersTheActiveHistoryByItem) {
  msgbox::Script answers;
  Open();
  EXPECT_EQ(RowItems(), kFirstOrder);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), kFirstOrder.size()) << "the deleted history line gets no record";
  for (size_t i = 0; i < kFirstOrder.size(); ++i) {
    const CInventoryItem& r = stored.at(kFirstOrder[i]);
    // Sequences start at 1 in item order: kCatch at index 0 holds 1, kQuote at index 5 holds 6.
    EXPECT_EQ(r.Number21, static_cast<int>(i + 1)) << kFirstOrder[i];
    EXPECT_EQ(r.Number40, 0);
    EXPECT_EQ(r.Number48, 0);
    EXPECT_EQ(r.Amount52, -1.0);
    EXPECT_EQ(r.Date56, scenario::Now());
  }
  EXPECT_EQ(m_info.front(), "Building Initial Inventory Data From History");
  EXPECT_EQ(m_doc->GetTitle(), m_doc->GetCustomerName());
}

TEST_F(InventoryTest, ReopenRenumbersKeepsCountsAndAddsNewHistoryFirst) {
  msgbox::Script answers;
  Open();
  m_doc->SetLineQuantity(RowOf(scenario::kPlain), 5);
  ASSERT_TRUE(m_doc->SaveInventory(true));
  AddHistoryLine(kNew);
  // The host deletes the quoted item's history: its record stays, unshown.
  {
    CVelocityDB h;
    ASSERT_EQ(h.Open(), 0);
    ASSERT_EQ(h.DeleteHistory(kCustomer, scenario::kQuote, scenario::kUnit, false), 0);
  }
  // Drops the messages of the first open, so that front() below is the first one of the second.
  m_info.clear();
  Open();
  std::vector<CString> expected = {kNew};
  for (const CString& i : kFirstOrder)
    if (i != scenario::kQuote) expected.push_back(i);
  EXPECT_EQ(RowItems(), expected);
  const auto stored = Stored();
  // The new item sorts first and takes 1, which moves the others down by one: kCatch goes from 1
  // to 2 and kPlain from 5 to 6.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(stored.at(expected[i]).Number21, static_cast<int>(i + 1));
  EXPECT_EQ(stored.at(scenario::kPlain).Number40, 5);
  EXPECT_EQ(stored.at(kNew).Number40, 0);
  EXPECT_TRUE(stored.count(scenario::kQuote)) << "a record without history is kept";
  EXPECT_EQ(m_doc->GetLine(RowOf(scenario::kPlain))->m_lastCount, 5);
  EXPECT_EQ(m_info.front(), "Adding New History Items to Inventory");
}

TEST_F(InventoryTest, HandAddedItemsComeLastWithSequencesOfTheirOwn) {
  msgbox::Script answers;
  Open();
  // The highest sequence is a record no longer shown: a new item must not
  // share it.
  {
    CVelocityDB h;
    ASSERT_EQ(h.Open(), 0);
    ASSERT_EQ(h.DeleteHistory(kCustomer, scenario::kQuote, scenario::kUnit, false), 0);
  }
  Open();
  // This is 6, still held by the hidden record of kQuote, while the five listed rows use 1 to 5. A
  // number taken from the row count would be 6 again, so the added items must get 7 and 8.
  const int last = static_cast<int>(kFirstOrder.size());
  const int row = m_doc->AddItemWithUnit(scenario::kContractChain, scenario::kUnit, 1, 0);
  EXPECT_EQ(row, m_doc->RowCount() - 1);
  const int second = m_doc->AddItemWithUnit(scenario::kDiscount, scenario::kUnit, 1, 0);
  // No SaveInventory comes before this read, so the records found here were written by the adds
  // themselves.
  auto stored = Stored();
  EXPECT_EQ(stored.at(scenario::kContractChain).Number21, last + 1) << "written at once";
  EXPECT_EQ(stored.at(scenario::kDiscount).Number21, last + 2);
  EXPECT_EQ(m_doc->GetLine(row)->m_lineKey, last + 1);
  EXPECT_EQ(m_doc->GetLine(second)->m_lineKey, last + 2);
  std::set<int> sequences;
  for (const auto& [item, r] : stored) EXPECT_TRUE(sequences.insert(r.Number21).second) << item;
  // Again: said, not added.
  EXPECT_EQ(m_doc->AddItemWithUnit(scenario::kContractChain, scenario::kUnit, 1, 0), row);
  EXPECT_TRUE(Shown(answers, "Item is already in inventory."));
  // The second added item sits at row + 1, so a count of row + 2 shows that the repeated add made
  // no row.
  EXPECT_EQ(m_doc->RowCount(), row + 2);
  // Without history it is not listed the next time.
  m_doc->ResetInventory();
  Open();
  EXPECT_EQ(RowOf(scenario::kContractChain), -1);
}

TEST_F(InventoryTest, CountsSetTheDateParLevelsDoNotAndOnlyChangedRowsAreWritten) {
  msgbox::Script answers;
  Open();
  const qclock::Time later = scenario::Now() + scenario::kDay;
  // The clock moves a day past the open, otherwise a date written by the save could not be told
  // from the one written when the records were made.
  qclock::PinNow(later);
  const int plain = RowOf(scenario::kPlain), catchRow = RowOf(kCatch), quote = RowOf(scenario::kQuote);
  m_doc->SetLineQuantity(plain, 7);
  m_doc->SetLineWeight(catchRow, 21.5f);
  m_doc->OnParLevels();
  EXPECT_TRUE(m_doc->IsCommandChecked(kCmdInventoryParLevels));
  m_doc->SetLineQuantity(quote, 10);
  EXPECT_TRUE(m_doc->IsCommandEnabled(kCmdInventorySave));
  // An untouched row whose record changed behind the document keeps it.
  {
    CInventoryItemDB t;
    ASSERT_EQ(t.Open(), 0);
    CInventoryItem r;
    ASSERT_EQ(t.FindItem(r, kCustomer, scenario::kNoUnit, scenario::kUnit), 0);
    // The document still holds 0 for this row. A save that wrote every row would put that 0 over
    // the 99.
    r.Number40 = 99;
    ASSERT_EQ(t.WriteItem(r), 0);
  }
  ASSERT_TRUE(m_doc->SaveInventory(false));
  EXPECT_TRUE(Shown(answers, "Inventory has been saved."));
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_TRUE(m_doc->IsOrderOpen()) << "the rows stay before order generation";
  const auto stored = Stored();
  EXPECT_EQ(stored.at(scenario::kPlain).Number40, 7);
  EXPECT_EQ(stored.at(scenario::kPlain).Date56, later);
  EXPECT_FLOAT_EQ(static_cast<float>(stored.at(kCatch).Amount44), 21.5f);
  EXPECT_EQ(stored.at(kCatch).Date56, later);
  EXPECT_EQ(stored.at(scenario::kQuote).Number48, 10);
  EXPECT_EQ(stored.at(scenario::kQuote).Date56, scenario::Now()) << "a par level leaves the date";
  EXPECT_EQ(stored.at(scenario::kNoUnit).Number40, 99) << "an unchanged row is not written";
}

TEST_F(InventoryTest, RowsLoadTheirUnitPortionsAndPrice) {
  CPortionSize portion;
  portion.CustomerNumber = kCustomer;
  portion.ItemNumber = scenario::kPlain;
  portion.UnitCode = scenario::kUnit;
  portion.Portions = 7;
  testdata::Put<CPortionSizeDB>(portion);
  msgbox::Script answers;
  Open();
  // Opening shows no box although one item has no unit; the failure is reported only once rows are
  // fetched.
  ASSERT_TRUE(answers.Shown().empty());
  // The unit missing: said once, with 4, and nothing to price.
  const int noUnit = RowOf(scenario::kNoUnit);
  CLineItem copy;
  ASSERT_TRUE(m_doc->GetRow(noUnit, copy));
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "Error 4 reading Unit and/or Item database");
  EXPECT_EQ(copy.m_packSize, "UNKNOWN");
  EXPECT_EQ(copy.m_quantityAvailable, -1);
  EXPECT_EQ(copy.m_price, -1.0f);
  ASSERT_TRUE(m_doc->GetRow(noUnit, copy));
  EXPECT_EQ(answers.Shown().size(), 1u);

  const CLineItem* plain = m_doc->GetLine(RowOf(scenario::kPlain));
  EXPECT_EQ(plain->m_portions, 7);
  EXPECT_GT(plain->m_price, 0.0f);
  EXPECT_EQ(plain->m_packSize, "Case");
  // Only the quoted price is the cost manager's.
  const CLineItem* quote = m_doc->GetLine(RowOf(scenario::kQuote));
  // A quoted row must not end up with the price that the rules less the special discount would
  // give.
  EXPECT_NE(quote->m_price, quote->m_rulesPrice - quote->m_specialDiscount);
  for (const auto& [item, price] : m_costManager) EXPECT_NE(item, scenario::kPlain);
  bool quoted = false;
  for (const auto& [item, price] : m_costManager) quoted |= item == scenario::kQuote && price == quote->m_price;
  EXPECT_TRUE(quoted);
}

TEST_F(InventoryTest, InventoryValueCountsWeightsOfCatchWeightItems) {
  msgbox::Script answers;
  Open();
  const int plain = RowOf(scenario::kPlain), catchRow = RowOf(kCatch);
  m_doc->SetLineQuantity(plain, 2);
  m_doc->SetLineQuantity(catchRow, 3);
  m_doc->SetLineWeight(catchRow, 4.0f);
  // The catch-weight row has 3 pieces but a weight of 4.0, so a value built on its pieces would
  // miss. The other rows have no count and add nothing, not even the one priced -1 for want of a
  // unit.
  const float expected = 2.0f * m_doc->GetLine(plain)->m_price + 4.0f * m_doc->GetLine(catchRow)->m_price;
  EXPECT_FLOAT_EQ(m_doc->GetInventoryValue(), expected);
}

// Every way the open inventory goes asks about unsaved counts; Cancel
// keeps it, No drops them, Yes saves them first.
TEST_F(InventoryTest, UnsavedCountsAreAskedAboutBeforeTheInventoryGoes) {
  msgbox::Script answers;
  Open();
  m_doc->SetLineQuantity(0, 4);
  // The answer is queued ahead of the call because the box is shown and answered inside it.
  answers.Answer(msgbox::IdCancel);
  m_doc->OnNewDocument();
  EXPECT_TRUE(m_doc->IsModified());
  EXPECT_EQ(answers.Shown().back().text, "Current inventory changes are not saved.\nWould you like to save them?");
  answers.Answer(msgbox::IdCancel);
  EXPECT_FALSE(m_doc->OnAppExit());
  answers.Answer(msgbox::IdCancel);
  m_doc->OnInventoryClear();
  EXPECT_TRUE(m_doc->IsOrderOpen());
  // An unreadable customer leaves everything as it was, and asks nothing.
  const size_t asked = answers.Shown().size();
  m_doc->OpenForCustomerNumber(scenario::kUnknownCustomer);
  EXPECT_EQ(answers.Shown().size(), asked);
  EXPECT_TRUE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->GetCustomerNumber(), kCustomer);
  // Yes saves, then the new customer's inventory opens.
  answers.Answer(msgbox::IdYes);
  m_chosen = scenario::kMarketCustomer;
  EXPECT_TRUE(m_doc->OnNewDocument());
  EXPECT_EQ(m_doc->GetCustomerNumber(), scenario::kMarketCustomer);
  // Stored() reads the records of kCustomer, not of the customer now open, so the 4 typed into row
  // 0 is found there only if Yes saved it before the switch.
  EXPECT_EQ(Stored().at(kFirstOrder[0]).Number40, 4);
}

TEST_F(InventoryTest, SaveQuestionsWithoutChangesOrRows) {
  msgbox::Script answers;
  Open();
  answers.Answer(msgbox::IdNo);
  // With nothing to write, the save asks about clearing instead. No still returns true and leaves
  // the inventory open.
  EXPECT_TRUE(m_doc->SaveInventory(true));
  EXPECT_EQ(answers.Shown().back().text, "No changes made to inventory.\nWould you like to clear current inventory?");
  EXPECT_TRUE(m_doc->IsOrderOpen());
  answers.Answer(msgbox::IdYes);
  m_doc->SaveInventory(true);
  EXPECT_FALSE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->GetTitle(), "NO INVENTORY IN PROGRESS");
}

// A saver and order generator killed at any moment: every stored order has
// all its lines, and the customer's counts are all those of one save.
TEST_F(InventoryTest, KilledSaverLeavesCountsAndOrdersWhole) {
  {
    msgbox::Script answers;
    Open();
    m_doc->ResetInventory();
  }
  constexpr int kKills = 20;
  srandom(53);
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must never get back into the test framework: its loop has no end of its own and
    // leaves only by the signal or by _exit, which skips the fixture's teardown. The codes 3 and 4
    // tell a failed save from a failed order.
    if (pid == 0) {
      msgbox::Script quiet;
      CInventoryPorts ports = Ports();
      ports.info = [](const CString&) {};
      ports.updateCostManager = [](const CString&, const CString&, float) {};
      ports.updateAllViews = [](DocHint, int) {};
      CInventoryDoc doc(ports);
      doc.OpenForCustomerNumber(kCustomer);
      for (int n = 1;; ++n) {
        // A second of its own for each order's key, in every round.
        qclock::PinNow(scenario::Now() + (round + 1) * 100000 + n);
        for (int i = 0; i < doc.RowCount(); ++i) {
          // Every row gets the same count, and its par level lies 1 + i above it. In round 2 with
          // n = 3 the counts are 2003 and the par levels 2004, 2005 and so on, so there is
          // something to order in each pass. The second OnParLevels returns to count mode for the
          // next row.
          doc.SetLineQuantity(i, round * 1000 + n);
          doc.OnParLevels();
          doc.SetLineQuantity(i, round * 1000 + n + 1 + i);
          doc.OnParLevels();
        }
        if (!doc.SaveInventory(false)) _exit(3);
        CGenOrderModel::Ports gp;
        gp.createOrderHeader = [](const CString&, COrder&, bool& hold) {
          hold = false;
          return 1;
        };
        CGenOrderModel model(doc, gp);
        model.Init();
        if (!model.CreateOrder()) _exit(4);
      }
    }
    // Waits between 30 and 110 milliseconds, so the kill lands at different points of the child's
    // loop.
    usleep(static_cast<useconds_t>(30000 + random() % 80000));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that has already left by _exit is not changed by the kill, and its status then
    // carries an exit code, which fails here and is printed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself: " << WEXITSTATUS(status);
    std::set<int> counts;
    for (const auto& [item, r] : Stored()) counts.insert(r.Number40);
    // One save gives all rows one count, so two values would mean that a save was stored in part.
    // A kill before the first save passes too, as the records then still agree on the earlier
    // value.
    EXPECT_EQ(counts.size(), 1u) << "counts of two saves mixed";
    for (const COrder& o : Orders()) {
      int pieces = 0;
      for (const auto& l : o.Items) pieces += l->Quantity;
      // The header's total is compared with the sum over the stored lines, so a lost line shows
      // up. Orders of earlier rounds are read again each time.
      ASSERT_EQ(o.TotalPieces, pieces) << "order " << o.Number;
      ASSERT_GT(o.GetItemCount(), 0);
    }
  }
  // Without a single stored order the checks in the loop above would have passed on nothing.
  EXPECT_FALSE(Orders().empty());
}
