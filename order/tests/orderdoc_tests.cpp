// The order document: quantities and their limit, removal, summary mode,
// the sorts, the saved-order list and opening saved and historical orders.
#include <gtest/gtest.h>

#include "orderfixture.h"

using namespace scenario;
using namespace orderfixture;

namespace {

// A stored order of the customer with one line per item (quantity 1 each).
int StoreOrder(char status, std::initializer_list<const char*> items, int pieces = -1) {
  COrderDB orders;
  if (orders.Open() != 0) {
    EXPECT_EQ(orders.CreateTable("ORDER.DB"), 0);
  }
  {
    COrderItemDB lines;
    if (lines.Open() != 0) {
      EXPECT_EQ(lines.CreateTable("ORDRITEM.DB"), 0);
    }
  }
  // Each order's key is the time it was made: one second apart.
  static int made = 0;
  qclock::PinNow(scenario::Now() + ++made);
  COrder o;
  o.CustomerNumber = kCustomer;
  o.CustomerName = "Order Customer 300001";
  o.Status = status;
  o.ShipDate = scenario::Now();
  EXPECT_EQ(orders.AddOrder(o, pieces < 0 ? static_cast<int>(items.size()) : pieces, 10.0, 0.8, 9.0, 8.0, 1.0, true),
            0);
  for (const char* item : items) {
    COrderItem line(MakeItemKey(item, kUnit), 0, "line", "CAT", -1, false, 1);
    EXPECT_EQ(orders.AddOrderItem(o, line), 0);
  }
  return o.Number;
}

}  // namespace

// A zero quantity takes the line off at once, except in summary mode, where
// the line stays (with 0) until the mode is left.
TEST_F(OrderTest, ZeroQuantityRemovesLineOutsideSummaryOnly) {
  OpenNew();
  const int row = Add(kPlain);
  doc_->SetLineQuantity(row, 0);
  EXPECT_EQ(doc_->CurrentOrder().GetItemCount(), 0);

  doc_->SetLineQuantity(row, 2);
  ASSERT_EQ(doc_->CurrentOrder().GetItemCount(), 1);
  doc_->OnSummary();
  ASSERT_TRUE(doc_->IsSummaryMode());
  EXPECT_EQ(doc_->GetLineCount(), 1);
  doc_->SetLineQuantity(0, 0);
  EXPECT_EQ(doc_->CurrentOrder().GetItemCount(), 1);
  EXPECT_EQ(doc_->CurrentOrder().Items[0]->Quantity, 0);
  doc_->OnSummary();
  EXPECT_EQ(doc_->CurrentOrder().GetItemCount(), 0);
  EXPECT_EQ(hints_.back().first, 3);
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
    doc_->SetLineQuantity(row, c.entered);
    EXPECT_EQ(doc_->GetRow(row)->m_quantityOrdered, c.stored) << c.item;
    COrderItem line;
    ASSERT_TRUE(doc_->CurrentOrder().FindItemByKey(doc_->GetRow(row)->m_lineKey, line));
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
    CHistOrderDB hist;
    ASSERT_EQ(hist.CreateTable("HORDER.DB"), 0);
    CHistOrderItemDB histLines;
    ASSERT_EQ(histLines.CreateTable("HORDRITM.DB"), 0);
    COrder o;
    o.CustomerNumber = kCustomer;
    o.Status = 'C';
    ASSERT_EQ(hist.AddOrder(o, 1, 50.0, 4.0, 40.0, 30.0, 2.0, true), 0);
    COrderItem line(MakeItemKey(kLimited, kUnit), 0, "line", "CAT", -1, false, 1);
    ASSERT_EQ(hist.AddOrderItem(o, line), 0);
    ASSERT_EQ(doc_->ShowHistoricalOrder(o.Number), 1);
  }
  EXPECT_EQ(doc_->StateHeader(), "HISTORICAL");
  EXPECT_FALSE(doc_->IsOrderEditable());
  EXPECT_DOUBLE_EQ(doc_->GetMerchandiseTotal(false), 50.0);
  EXPECT_DOUBLE_EQ(doc_->GetTaxTotal(), 4.0);
  msgbox::Script answers;
  doc_->SetLineQuantity(0, 9);
  EXPECT_EQ(doc_->GetRow(0)->m_quantityOrdered, 9);
  EXPECT_TRUE(answers.Shown().empty());
}

// A removed row takes no quantity; a row with a quantity cannot be removed.
TEST_F(OrderTest, RemovalAndQuantityExcludeEachOther) {
  OpenNew();
  const int row = Add(kPlain);
  doc_->ToggleRemoved(row);
  EXPECT_EQ(beeps_, 1);
  EXPECT_FALSE(doc_->GetRow(row)->m_removed);
  doc_->SetLineQuantity(row, 0);
  doc_->ToggleRemoved(row);
  EXPECT_TRUE(doc_->GetRow(row)->m_removed);
  EXPECT_TRUE(doc_->CurrentOrder().Changed);
  doc_->SetLineQuantity(row, 3);
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(doc_->GetRow(row)->m_quantityOrdered, 0);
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
    doc_->Rows().clear();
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
      doc_->Rows().push_back(std::move(row));
    }
    doc_->SetSortType(c.sortType, true);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(doc_->Rows()[static_cast<size_t>(i)]->m_creationPosition, c.order[i])
          << "sort " << c.sortType << " place " << i;
      EXPECT_EQ(doc_->Rows()[static_cast<size_t>(i)]->m_rowPosition, i);
    }
    EXPECT_EQ(hints_.back().first, 5);
  }
}

// Shipped orders are listed only when asked for; an order whose lines do
// not add up to its piece count is offered for review.
TEST_F(OrderTest, OrderListHidesShippedAndOffersIncompleteOrders) {
  StoreOrder('Y', {kPlain});
  StoreOrder('C', {kPlain});
  EXPECT_EQ(doc_->LoadOrderList(true), -1);
  EXPECT_EQ(doc_->RowCount(), 1);
  doc_->OnUpdated();
  EXPECT_TRUE(doc_->ShowsShippedOrders());
  EXPECT_EQ(doc_->RowCount(), 2);
  EXPECT_EQ(settings::GetProfileInt(ProfileLocation() + "Generic", "DisplayConfirmed", 0), 1);

  const int missing = StoreOrder('Y', {kPlain}, 3);
  msgbox::Script answers({msgbox::IdYes});
  EXPECT_EQ(doc_->LoadOrderList(true), missing);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_NE(answers.Shown()[0].text.Find("has items missing."), -1);
}

// Answering No for a transmitted order opens it for review only.
TEST_F(OrderTest, TransmittedOrderAnsweredNoOpensForReview) {
  const int number = StoreOrder('N', {kPlain, kLimited});
  msgbox::Script answers({msgbox::IdNo});
  ASSERT_TRUE(doc_->OpenOrder(number));
  EXPECT_EQ(doc_->StateHeader(), "REV ORDER");
  EXPECT_FALSE(doc_->IsOrderEditable());
  EXPECT_EQ(doc_->CurrentOrder().GetItemCount(), 2);
  EXPECT_EQ(doc_->RowCount(), 2);
  EXPECT_FALSE(doc_->CurrentOrder().Changed);

  // Yes opens an order of status 'Y' at once for editing.
  const int editable = StoreOrder('Y', {kPlain});
  ASSERT_TRUE(doc_->OpenOrder(editable));
  EXPECT_EQ(doc_->StateHeader(), "EDIT ORDER");
}

// A new order without a sales tax record tells the user and takes 6 %; the
// header dialog's Cancel opens nothing.
TEST_F(OrderTest, NewOrderDefaultsTheTaxAndStopsOnCancel) {
  {
    msgbox::Script answers;
    OpenNew(kNoTaxCustomer);
    EXPECT_DOUBLE_EQ(doc_->GetTaxRate(), 0.06);
    ASSERT_FALSE(answers.Shown().empty());
    EXPECT_EQ(answers.Shown()[0].text, "Error Retrieving Sales Tax, Using default of 6.0%");
    EXPECT_EQ(doc_->StateHeader(), "NEW ORDER");
  }
  doc_->CloseOrder();
  OpenNew();
  EXPECT_DOUBLE_EQ(doc_->GetTaxRate(), 0.08);
  EXPECT_EQ(doc_->GetTermsText(), "Net 30");
  doc_->CloseOrder();
  headerResult_ = 2;
  doc_->OnNewOrder();
  EXPECT_FALSE(doc_->IsOrderOpen());
}

// A changed order is not dropped when the save question is cancelled.
TEST_F(OrderTest, CancelledSaveQuestionKeepsTheOrder) {
  OpenNew();
  Add(kPlain);
  msgbox::Script answers({msgbox::IdCancel});
  doc_->OnNewOrder();
  EXPECT_TRUE(doc_->IsOrderOpen());
  EXPECT_EQ(doc_->CurrentOrder().GetItemCount(), 1);
  EXPECT_EQ(saves_, 0);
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
      EXPECT_EQ(doc_->IsCommandEnabled(c.command), state == 0   ? c.list
                                                   : state == 1 ? c.open
                                                                : c.historical)
          << "command " << c.command << " state " << state;
  };
  check(0);
  OpenNew();
  Add(kPlain);
  check(1);
  ASSERT_TRUE(doc_->OnCommand(kCmdSummary));
  EXPECT_TRUE(doc_->IsCommandChecked(kCmdSummary));
  doc_->CurrentOrder().ClearModified();
  doc_->CloseOrder();
  {
    CHistOrderDB hist;
    ASSERT_EQ(hist.CreateTable("HORDER.DB"), 0);
    CHistOrderItemDB histLines;
    ASSERT_EQ(histLines.CreateTable("HORDRITM.DB"), 0);
    COrder o;
    o.CustomerNumber = kCustomer;
    ASSERT_EQ(hist.AddOrder(o, 1, 5.0, 0.0, 4.0, 3.0, 1.0, true), 0);
    COrderItem line(MakeItemKey(kPlain, kUnit), 0, "line", "CAT", -1, false, 1);
    ASSERT_EQ(hist.AddOrderItem(o, line), 0);
    ASSERT_EQ(doc_->ShowHistoricalOrder(o.Number), 1);
  }
  check(2);
}
