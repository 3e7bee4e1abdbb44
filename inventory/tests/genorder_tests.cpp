/*
 * Checks the order made from what an inventory is short of: the quantity and extension of a single
 * row, then the entries and totals of CGenOrderModel and the orders it stores. Count leaves two
 * rows below par, 5 pieces together, and most expected figures follow from them. Message box
 * answers are scripted, and the order header comes from a port whose result each test can set. The
 * last fixture adds injected write failures.
 */
#include <gtest/gtest.h>

#include "faultvfs.h"
#include "genorder.h"
#include "inventoryfixture.h"
#include "msgbox.h"
#include "recmgr.h"

using namespace invfixture;

// The quantity is par less count but not below zero: 10 less 12 orders 0, not -2. The extension is
// quantity times price, and times the weight for a catch-weight row.
TEST(OrderQuantity, ParLessCountTimesPriceAndWeight) {
  struct Case {
    int par, count;
    bool catchWeight;
    float price, weight;
    int quantity;
    float extension;
  };
  const Case cases[] = {
      {10, 7, false, 2.0f, 5.0f, 3, 6.0f},   // the weight counts only for catch-weight items
      {10, 12, false, 2.0f, 1.0f, 0, 0.0f},  // above par orders nothing
      {10, 10, false, 2.0f, 1.0f, 0, 0.0f},
      {5, 3, true, 3.50f, 10.0f, 2, 70.0f},  // 2 x 3.50 x 10.0
  };
  for (const Case& c : cases) {
    CLineItem row;
    row.m_parLevel = c.par;
    row.m_quantityOrdered = c.count;
    row.m_catchWeight = c.catchWeight;
    row.m_price = c.price;
    row.m_weight = c.weight;
    EXPECT_EQ(OrderQuantityOf(row), c.quantity) << c.par << "/" << c.count;
    EXPECT_FLOAT_EQ(ExtensionOf(row), c.extension) << c.par << "/" << c.count;
  }
}

class GenOrderTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    // An order's key is the second it was made in: every look at the clock
    // is a second later, so orders in a row get keys of their own.
    qclock::SetNowForTests([t = scenario::Now()]() mutable { return t++; });
  }
  // The header port answers from m_headerResult (1 goes on, 2 is a cancelled header) and m_hold.
  // Both are read when it is called, so a test can change them between two CreateOrder calls on
  // the same model.
  CGenOrderModel::Ports GenPorts() {
    CGenOrderModel::Ports p;
    p.createOrderHeader = [this](const CString&, COrder& order, bool& hold) {
      ++m_headers;
      order.PONumber = "PO1";
      hold = m_hold;
      return m_headerResult;
    };
    p.info = [](const CString&) {};
    p.refreshOrderProgram = [this] { ++m_refreshed; };
    return p;
  }
  // Par levels and counts of two rows: the plain item 10/7, the catch-weight
  // item 4/2; every other row at par.
  void Count() {
    Open();
    for (int i = 0; i < m_doc->RowCount(); ++i) m_doc->SetLineQuantity(i, 0);
    // OnParLevels switches between counts and par levels, and SetLineQuantity writes whichever is
    // active. The first call turns to the levels, the second back to the counts; without the pair,
    // 7 and 2 would not land as counts.
    m_doc->OnParLevels();
    m_doc->SetLineQuantity(RowOf(scenario::kPlain), 10);
    m_doc->SetLineQuantity(RowOf(kCatch), 4);
    m_doc->OnParLevels();
    m_doc->SetLineQuantity(RowOf(scenario::kPlain), 7);
    m_doc->SetLineQuantity(RowOf(kCatch), 2);
  }
  bool m_hold = false;
  int m_headerResult = 1;
  int m_headers = 0;
  int m_refreshed = 0;
};

TEST_F(GenOrderTest, CreatesAnOrderOfWhatIsBelowPar) {
  msgbox::Script answers;
  Count();
  CGenOrderModel model(*m_doc, GenPorts());
  model.Init();
  EXPECT_TRUE(model.CanCreate());
  EXPECT_EQ(model.Entries().size(), static_cast<size_t>(m_doc->RowCount()));
  const float plainPrice = m_doc->GetLine(RowOf(scenario::kPlain))->m_price;
  const float catchPrice = m_doc->GetLine(RowOf(kCatch))->m_price;
  // Short by 10 - 7 = 3 plain and 4 - 2 = 2 catch-weight pieces; the catch-weight item's 10.0 is
  // its weight.
  const float total = 3.0f * plainPrice + 2.0f * catchPrice * 10.0f;
  EXPECT_EQ(model.TotalQuantity(), 5);
  EXPECT_FLOAT_EQ(model.TotalExtension(), total);
  EXPECT_EQ(model.TotalText(), CString::Formatted("Order Total: $%.2f", static_cast<double>(total)));
  model.SetMode(CGenOrderModel::ItemsBelowPar);
  ASSERT_EQ(model.Entries().size(), 2u);
  EXPECT_EQ(model.Entries()[0].item, CString(kCatch) + "/CAS");
  EXPECT_EQ(model.Entries()[0].quantity, "2");
  EXPECT_EQ(model.TotalQuantity(), 5) << "the totals do not depend on the mode";

  ASSERT_TRUE(model.CreateOrder());
  EXPECT_EQ(m_refreshed, 1);
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  const COrder& o = orders[0];
  EXPECT_EQ(o.Status, 'Y');
  EXPECT_EQ(o.CustomerNumber, kCustomer);
  EXPECT_EQ(o.TotalPieces, 5);
  EXPECT_NEAR(o.MerchandiseTotal, total, 0.01);
  ASSERT_EQ(o.GetItemCount(), 2);
  int pieces = 0;
  for (const auto& l : o.Items) pieces += l->Quantity;
  EXPECT_EQ(pieces, 5);
}

TEST_F(GenOrderTest, NothingBelowParDisablesCreate) {
  msgbox::Script answers;
  // Count is left out, so the rows stay as the fixture opens them, with none below par. Init
  // itself shows the message.
  Open();
  CGenOrderModel model(*m_doc, GenPorts());
  model.Init();
  EXPECT_FALSE(model.CanCreate());
  ASSERT_FALSE(answers.Shown().empty());
  EXPECT_EQ(answers.Shown().back().text, "No items below par.\nOrder will not be generated.");
}

TEST_F(GenOrderTest, UntransmittedOrderAndHold) {
  msgbox::Script answers;
  Count();
  // A stored order with status H is enough to bring up the question about an untransmitted order.
  COrder existing = testdata::Order(kCustomer, 'H');
  testdata::StoreOrder<COrderDB>(existing, {testdata::OrderLine(scenario::kPlain, scenario::kUnit)});
  CGenOrderModel model(*m_doc, GenPorts());
  model.Init();
  // No: nothing written, the dialog stays.
  answers.Answer(msgbox::IdNo);
  EXPECT_FALSE(model.CreateOrder());
  EXPECT_EQ(answers.Shown().back().text,
            "An untransmitted order already exists for this customer.\nAre you sure you want to create a new order?");
  // The question comes before the header, so No means that the header port is not called.
  EXPECT_EQ(m_headers, 0);
  EXPECT_EQ(Orders().size(), 1u);
  // A cancelled header creates nothing either.
  m_headerResult = 2;
  EXPECT_FALSE(model.CreateOrder());
  EXPECT_EQ(Orders().size(), 1u);
  // Yes and a held order.
  m_headerResult = 1;
  m_hold = true;
  ASSERT_TRUE(model.CreateOrder());
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  // The new order is the second one, and the hold set by the port becomes its status H, where an
  // order not held gets Y.
  EXPECT_EQ(orders[1].Status, 'H');
}

TEST_F(GenOrderTest, CreateAsksToSaveChangedCountsFirst) {
  msgbox::Script answers;
  Count();
  // Count leaves unsaved changes, so OnCreateOrder asks first. Cancel stops before anything is
  // generated; Yes saves, then generates. Number40 stores the count and Number48 the par level.
  answers.Answer(msgbox::IdCancel);
  m_doc->OnCreateOrder();
  EXPECT_EQ(m_generated, 0);
  answers.Answer(msgbox::IdYes);
  m_doc->OnCreateOrder();
  EXPECT_EQ(m_generated, 1);
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_EQ(Stored().at(scenario::kPlain).Number40, 7);
  EXPECT_EQ(Stored().at(scenario::kPlain).Number48, 10);
}

class GenOrderFaults : public GenOrderTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void TearDown() override {
    // Faults are cleared first, so that they can't hit file work in the base fixture's teardown.
    faultvfs::Clear();
    GenOrderTest::TearDown();
    RecMgrStop();
  }
};

// A write of the order's lines that fails leaves ORDER.DB as it was, says
// so and keeps the review open; the next try stores the whole order.
TEST_F(GenOrderFaults, FailedWriteLeavesOrdersAsTheyWere) {
  msgbox::Script answers;
  Count();
  CGenOrderModel model(*m_doc, GenPorts());
  model.Init();
  RecMgrStop();
  // The fault is aimed at the order lines. The failure count checked below shows that it really
  // struck, as a false answer alone could have another cause.
  faultvfs::FailAfter(faultvfs::kWrite, 0, "ORDRITEM");
  EXPECT_FALSE(model.CreateOrder());
  ASSERT_GT(faultvfs::Failures(faultvfs::kWrite), 0);
  faultvfs::Clear();
  RecMgrStop();
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(answers.Shown().back().icon, msgbox::Icon::Error);
  EXPECT_EQ(m_refreshed, 0);
  // The same model is used again without another Init, so a failed try must leave its entries
  // usable. One order with both lines shows that nothing of the first try stayed behind.
  ASSERT_TRUE(model.CreateOrder());
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].GetItemCount(), 2);
}
