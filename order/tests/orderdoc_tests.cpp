// The order document: quantities and their limit, removal, summary mode,
// the sorts, the saved-order list and opening saved and historical orders.
#include <gtest/gtest.h>

#include "orderfixture.h"

using namespace scenario;
using namespace orderfixture;

namespace {

// A stored order of the customer with one line per item (quantity 1 each).
int StoreOrder(char status, std::initializer_list<const char*> items, int pieces = -1, const CString& po = "",
               const CString& confirmation = "") {
  // Each order's key is the time it was made: one second apart.
  static int made = 0;
  qclock::PinNow(scenario::Now() + ++made);
  COrder o = testdata::Order(kCustomer, status);
  o.CustomerName = "Order Customer 300001";
  o.ShipDate = scenario::Now();
  o.PONumber = po;
  o.ConfirmationReference = confirmation;
  std::vector<COrderItem> lines;
  for (const char* item : items) lines.push_back(testdata::OrderLine(item, kUnit));
  const int count = pieces < 0 ? static_cast<int>(items.size()) : pieces;
  testdata::StoreOrder<COrderDB>(o, lines, {count, 10.0, 0.8, 9.0, 8.0, 1.0});
  return o.Number;
}

}  // namespace

// A zero quantity takes the line off at once, except in summary mode, where
// the line stays (with 0) until the mode is left.
TEST_F(OrderTest, ZeroQuantityRemovesLineOutsideSummaryOnly) {
  OpenNew();
  const int row = Add(kPlain);
  m_doc->SetLineQuantity(row, 0);
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 0);

  m_doc->SetLineQuantity(row, 2);
  ASSERT_EQ(m_doc->CurrentOrder().GetItemCount(), 1);
  m_doc->OnSummary();
  ASSERT_TRUE(m_doc->IsSummaryMode());
  EXPECT_EQ(m_doc->GetLineCount(), 1);
  m_doc->SetLineQuantity(0, 0);
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 1);
  EXPECT_EQ(m_doc->CurrentOrder().Items[0]->Quantity, 0);
  m_doc->OnSummary();
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 0);
  EXPECT_EQ(m_hints.back().first, DocHint::SummaryToggled);
}

// The row's maximum quantity caps what is entered (0 = no limit).
TEST_F(OrderTest, QuantityAboveTheMaximumIsClampedWithAMessage) {
  struct Case {
    const char* item;
    int entered, stored;
    bool message;
  } cases[] = {{kLimited, 7, 5, true}, {kLimited, 5, 5, false}, {kPlain, 900, 900, false}};
  OpenNew();
  for (const Case& c : cases) {
    const int row = Add(c.item);
    msgbox::Script answers;
    m_doc->SetLineQuantity(row, c.entered);
    EXPECT_EQ(m_doc->GetRow(row)->m_quantityOrdered, c.stored) << c.item;
    COrderItem line;
    ASSERT_TRUE(m_doc->CurrentOrder().FindItemByKey(m_doc->GetRow(row)->m_lineKey, line));
    EXPECT_EQ(line.Quantity, c.stored) << c.item;
    ASSERT_EQ(answers.Shown().size(), c.message ? 1u : 0u) << c.item;
    if (c.message) {
      EXPECT_EQ(answers.Shown()[0].text, "Maximum quantity is 5");
    }
  }
}

// A historical order shows what was shipped: no limit applies there.
TEST_F(OrderTest, HistoricalOrderIsNeverLimited) {
  {
    COrder o = testdata::Order(kCustomer, 'C');
    testdata::StoreOrder<CHistOrderDB>(o, {testdata::OrderLine(kLimited, kUnit)}, {1, 50.0, 4.0, 40.0, 30.0, 2.0});
    ASSERT_EQ(m_doc->ShowHistoricalOrder(o.Number), 1);
  }
  EXPECT_EQ(m_doc->StateHeader(), "HISTORICAL");
  EXPECT_FALSE(m_doc->IsOrderEditable());
  EXPECT_DOUBLE_EQ(m_doc->GetMerchandiseTotal(false), 50.0);
  EXPECT_DOUBLE_EQ(m_doc->GetTaxTotal(), 4.0);
  msgbox::Script answers;
  m_doc->SetLineQuantity(0, 9);
  EXPECT_EQ(m_doc->GetRow(0)->m_quantityOrdered, 9);
  EXPECT_TRUE(answers.Shown().empty());
}

// A removed row takes no quantity; a row with a quantity cannot be removed.
TEST_F(OrderTest, RemovalAndQuantityExcludeEachOther) {
  OpenNew();
  const int row = Add(kPlain);
  m_doc->ToggleRemoved(row);
  EXPECT_EQ(m_beeps, 1);
  EXPECT_FALSE(m_doc->GetRow(row)->m_removed);
  m_doc->SetLineQuantity(row, 0);
  m_doc->ToggleRemoved(row);
  EXPECT_TRUE(m_doc->GetRow(row)->m_removed);
  EXPECT_TRUE(m_doc->CurrentOrder().Changed);
  m_doc->SetLineQuantity(row, 3);
  EXPECT_EQ(m_beeps, 2);
  EXPECT_EQ(m_doc->GetRow(row)->m_quantityOrdered, 0);
}

// Each sort type orders by its fields, and rows equal under it keep their order.
TEST_F(OrderTest, TheNineSortsAreStable) {
  struct Spec {
    const char *cat, *maj, *item, *desc, *line;
    int day, lineKey;
  } specs[] = {{"C2", "M1", "I3", "Delta", "P1", 1, 3},
               {"C1", "M2", "I2", "Alpha", "P2", 3, 2},
               {"C1", "M1", "I2", "Alpha", "P1", 2, 1},
               {"C2", "M1", "I1", "Bravo", "P2", 2, 0}};
  struct Case {
    int sortType;
    int order[4];
  } cases[] = {{0, {1, 2, 3, 0}}, {1, {1, 2, 3, 0}}, {2, {3, 1, 2, 0}}, {3, {1, 2, 3, 0}}, {4, {3, 2, 0, 1}},
               {5, {2, 3, 0, 1}}, {6, {3, 2, 1, 0}}, {7, {2, 0, 3, 1}}, {8, {1, 2, 3, 0}}, {9, {0, 1, 2, 3}}};
  OpenNew();
  for (const Case& c : cases) {
    m_doc->Rows().clear();
    for (int i = 0; i < 4; ++i) {
      auto row = std::make_unique<CLineItem>();
      row->m_category = specs[i].cat;
      row->m_majorCategory = specs[i].maj;
      row->m_itemKey = MakeItemKey(specs[i].item, kUnit);
      row->m_description = specs[i].desc;
      row->m_productLine = specs[i].line;
      row->m_lastPurchaseDate = qclock::FromLocal(2024, 6, specs[i].day);
      row->m_lineKey = specs[i].lineKey;
      row->m_creationPosition = i;
      row->m_priced = true;
      m_doc->Rows().push_back(std::move(row));
    }
    m_doc->SetSortType(c.sortType, true);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(m_doc->Rows()[static_cast<size_t>(i)]->m_creationPosition, c.order[i])
          << "sort " << c.sortType << " place " << i;
      EXPECT_EQ(m_doc->Rows()[static_cast<size_t>(i)]->m_rowPosition, i);
    }
    EXPECT_EQ(m_hints.back().first, DocHint::Resorted);
  }
}

// Shipped orders are listed only when asked for; an order whose lines do
// not add up to its piece count is offered for review.
TEST_F(OrderTest, OrderListHidesShippedAndOffersIncompleteOrders) {
  StoreOrder('Y', {kPlain});
  StoreOrder('C', {kPlain});
  EXPECT_EQ(m_doc->LoadOrderList(true), -1);
  EXPECT_EQ(m_doc->GetLineCount(), 1);
  m_doc->OnUpdated();
  EXPECT_TRUE(m_doc->ShowsShippedOrders());
  EXPECT_EQ(m_doc->GetLineCount(), 2);
  EXPECT_EQ(settings::GetProfileInt(ProfileLocation() + "Generic", "DisplayConfirmed", 0), 1);

  const int missing = StoreOrder('Y', {kPlain}, 3);
  msgbox::Script answers({msgbox::IdYes});
  EXPECT_EQ(m_doc->LoadOrderList(true), missing);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_NE(answers.Shown()[0].text.Find("has items missing."), -1);
}

// The reference column shows the customer's PO number, and for an order the
// host confirmed its own order number instead.
TEST_F(OrderTest, OrderListShowsTheHostsNumberOfAConfirmedOrder) {
  StoreOrder('Y', {kPlain}, -1, "PO-SAVED", "");
  StoreOrder('N', {kPlain}, -1, "PO-SENT", "");
  StoreOrder('P', {kPlain}, -1, "PO-CONF", "H00004711");
  EXPECT_EQ(m_doc->LoadOrderList(true), -1);
  std::vector<CString> shown;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(m_doc->SavedOrderAt(i), nullptr);
    shown.push_back(m_doc->SavedOrderAt(i)->AsRow(i).GetLastInvoiceNumber());
  }
  EXPECT_EQ(shown, (std::vector<CString>{"PO-SAVED", "PO-SENT", "H00004711"}));
}

// Answering No for a transmitted order opens it for review only.
TEST_F(OrderTest, TransmittedOrderAnsweredNoOpensForReview) {
  const int number = StoreOrder('N', {kPlain, kLimited});
  msgbox::Script answers({msgbox::IdNo});
  ASSERT_TRUE(m_doc->OpenOrder(number));
  EXPECT_EQ(m_doc->StateHeader(), "REV ORDER");
  EXPECT_FALSE(m_doc->IsOrderEditable());
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 2);
  EXPECT_EQ(m_doc->RowCount(), 2);
  EXPECT_FALSE(m_doc->CurrentOrder().Changed);

  // Yes opens an order of status 'Y' at once for editing.
  const int editable = StoreOrder('Y', {kPlain});
  ASSERT_TRUE(m_doc->OpenOrder(editable));
  EXPECT_EQ(m_doc->StateHeader(), "EDIT ORDER");
}

// A new order without a sales tax record tells the user and takes 6 %; the
// header dialog's Cancel opens nothing.
TEST_F(OrderTest, NewOrderDefaultsTheTaxAndStopsOnCancel) {
  {
    msgbox::Script answers;
    OpenNew(kNoTaxCustomer);
    EXPECT_DOUBLE_EQ(m_doc->GetTaxRate(), 0.06);
    ASSERT_FALSE(answers.Shown().empty());
    EXPECT_EQ(answers.Shown()[0].text, "Error Retrieving Sales Tax, Using default of 6.0%");
    EXPECT_EQ(m_doc->StateHeader(), "NEW ORDER");
  }
  m_doc->CloseOrder();
  OpenNew();
  EXPECT_DOUBLE_EQ(m_doc->GetTaxRate(), 0.08);
  EXPECT_EQ(m_doc->GetTermsText(), "Net 30");
  m_doc->CloseOrder();
  m_headerResult = 2;
  m_doc->OnNewOrder();
  EXPECT_FALSE(m_doc->IsOrderOpen());
}

// A changed order is not dropped when the save question is cancelled.
TEST_F(OrderTest, CancelledSaveQuestionKeepsTheOrder) {
  OpenNew();
  Add(kPlain);
  msgbox::Script answers({msgbox::IdCancel});
  m_doc->OnNewOrder();
  EXPECT_TRUE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->CurrentOrder().GetItemCount(), 1);
  EXPECT_EQ(m_saves, 0);
}

// Each state enables its commands: the list offers Updated, an open order
// Clear and Summary, only an editable order Save, a historical one no guide.
TEST_F(OrderTest, CommandsFollowTheDocumentsState) {
  struct Case {
    int command;
    bool list, open, historical;
  } cases[] = {{kCmdNewOrder, true, true, true},      {kCmdClearOrder, false, true, true},
               {kCmdSaveOrder, false, true, false},   {kCmdUpdated, true, false, false},
               {kCmdSelectGuide, false, true, false}, {kCmdDump, false, true, true},
               {kCmdSummary, false, true, true},      {kCmdAppExit, true, true, true}};
  auto check = [&](int state) {
    for (const Case& c : cases)
      EXPECT_EQ(m_doc->IsCommandEnabled(c.command), state == 0   ? c.list
                                                   : state == 1 ? c.open
                                                                : c.historical)
          << "command " << c.command << " state " << state;
  };
  check(0);
  OpenNew();
  Add(kPlain);
  check(1);
  ASSERT_TRUE(m_doc->OnCommand(kCmdSummary));
  EXPECT_TRUE(m_doc->IsCommandChecked(kCmdSummary));
  m_doc->CurrentOrder().ClearModified();
  m_doc->CloseOrder();
  {
    COrder o = testdata::Order(kCustomer);
    testdata::StoreOrder<CHistOrderDB>(o, {testdata::OrderLine(kPlain, kUnit)}, {1, 5.0, 0.0, 4.0, 3.0, 1.0});
    ASSERT_EQ(m_doc->ShowHistoricalOrder(o.Number), 1);
  }
  check(2);
}
