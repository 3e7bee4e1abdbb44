// The order handed to the reports, and quote prices applied to the rows.
#include <gtest/gtest.h>

#include "orderfixture.h"
#include "report.h"

using namespace scenario;
using namespace orderfixture;

namespace {

// What the report selection was handed, copied while it ran.
struct HandedOrder {
  int calls = 0;
  const CReportOrder* pointer = nullptr;
  CReportOrder copy;
};

class ReportsTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    m_doc->Ports().selectReport = [this](CReportOrder* order) {
      ++m_handed.calls;
      m_handed.pointer = order;
      m_handed.copy.CopyFrom(*order);
      m_handed.copy.OrderOpen = order->OrderOpen;
      m_handed.copy.CurrentOrder = order->CurrentOrder;
      m_handed.copy.ReportMerchandise = order->ReportMerchandise;
      m_handed.copy.ReportTax = order->ReportTax;
      for (int i = 0; i < 3; ++i) m_handed.copy.ReportCost[i] = order->ReportCost[i];
      m_handed.copy.CallerWindow = order->CallerWindow;
      return 0;
    };
    m_doc->Ports().mainWindow = [this]() -> void* { return &m_mainWindow; };
  }
  HandedOrder m_handed;
  int m_mainWindow = 0;
};

// A line stored without a price must print with its row's price, code and
// tax flag; a line priced by hand keeps its own. The totals and the caller
// window go along, and the document keeps the order it handed over.
TEST_F(ReportsTest, OpenOrderGoesWithTotalsAndRowPricesForUnpricedLines) {
  OpenNew();
  const int plain = Add(kPlain);
  m_doc->SetLineQuantity(plain, 2);
  const int weighed = Add(kWeighed);
  m_doc->SetLineQuantity(weighed, 1);
  m_doc->SetLinePrice(weighed, 5.55f, 4.0f, 3.0f, 2.0f, "MN  ", false);
  ASSERT_EQ(m_doc->CurrentOrder().GetItemCount(), 2);
  ASSERT_EQ(m_doc->CurrentOrder().Items[0]->ManualPrice, -1.0f);

  ASSERT_TRUE(m_doc->OnCommand(kCmdReports));
  ASSERT_EQ(m_handed.calls, 1);
  EXPECT_EQ(m_handed.pointer, &m_doc->ReportOrder());
  const CReportOrder& r = m_handed.copy;
  EXPECT_TRUE(r.OrderOpen);
  EXPECT_TRUE(r.CurrentOrder);
  EXPECT_EQ(r.CallerWindow, &m_mainWindow);
  EXPECT_FLOAT_EQ(r.ReportMerchandise, static_cast<float>(m_doc->GetMerchandiseTotal(false)));
  EXPECT_FLOAT_EQ(r.ReportTax, static_cast<float>(m_doc->GetTaxTotal()));
  EXPECT_GT(r.ReportTax, 0.0f);
  EXPECT_FLOAT_EQ(r.ReportCost[0], static_cast<float>(m_doc->GetSalesmanCostTotal()));
  EXPECT_FLOAT_EQ(r.ReportCost[1], static_cast<float>(m_doc->GetOfficeCostTotal()));
  EXPECT_FLOAT_EQ(r.ReportCost[2], static_cast<float>(m_doc->GetInvoiceCostTotal()));
  EXPECT_EQ(r.CustomerNumber, kCustomer);

  ASSERT_EQ(r.GetItemCount(), 2);
  const CLineItem& row = *m_doc->GetRow(plain);
  ASSERT_TRUE(row.m_priced);
  EXPECT_EQ(r.Items[0]->ManualPrice, row.m_price);
  EXPECT_EQ(r.Items[0]->ManualPriceCode, row.GetPriceCode());
  EXPECT_EQ(r.Items[0]->TaxFlag, row.m_taxable ? 'Y' : 'N');
  EXPECT_EQ(r.Items[1]->ManualPrice, 5.55f);
  EXPECT_EQ(r.Items[1]->ManualPriceCode, "MN  ");
  // Filling the report's copy leaves the order itself unpriced.
  EXPECT_EQ(m_doc->CurrentOrder().Items[0]->ManualPrice, -1.0f);
}

// Without an open order the selection still runs (the listings need no
// order), told that none is open, and a previous order's lines are gone.
TEST_F(ReportsTest, NoOrderOpenHandsAnEmptyOrderMarkedClosed) {
  OpenNew();
  m_doc->SetLineQuantity(Add(kPlain), 1);
  m_doc->OnReports();
  ASSERT_EQ(m_handed.copy.GetItemCount(), 1);
  m_doc->CloseOrder();
  ASSERT_FALSE(m_doc->IsOrderOpen());

  ASSERT_TRUE(m_doc->OnCommand(kCmdReports));
  ASSERT_EQ(m_handed.calls, 2);
  EXPECT_FALSE(m_handed.copy.OrderOpen);
  EXPECT_EQ(m_handed.copy.GetItemCount(), 0);
  EXPECT_EQ(m_handed.copy.ReportMerchandise, 0.0f);
  EXPECT_EQ(m_handed.copy.CallerWindow, &m_mainWindow);
}

// Quotes replace a row's price, except a price the user fixed ("1X") and a
// manual price that the quote merely repeats; unpriced rows and items
// without a quote stay as they are.
TEST_F(OrderTest, ApplyQuotesFollowsTheRowsPriceCode) {
  struct Case {
    const char* what;
    const char* item;
    const char* code;
    float price;
    bool quoted;  // a manual price of 11.11 for the customer
    bool priced;
    bool changes;
  };
  const Case cases[] = {
      {"a matrix price takes the quote", kPlain, "P2  ", 12.00f, true, true, true},
      {"a fixed price stays", kSpecial, "1X  ", 12.00f, true, true, false},
      {"a manual price equal to the quote stays", kDiscount, "MN  ", 11.11f, true, true, false},
      {"a manual price unlike the quote takes it", kMatrix100, "MN  ", 12.50f, true, true, true},
      {"no quote, no change", kLastMarginOff, "P2  ", 12.00f, false, true, false},
      {"an unpriced row is left alone", kContractTomorrow, "P2  ", 12.00f, true, false, false},
  };
  for (const Case& c : cases)
    if (c.quoted) AddManualPrice("", "", kCustomer, c.item, 'F', 11.11f);
  OpenNew();
  std::vector<int> rows;
  for (const Case& c : cases) {
    const int row = Add(c.item);
    ASSERT_GE(row, 0) << c.what;
    m_doc->SetLineQuantity(row, 1);
    m_doc->SetLinePrice(row, c.price, 1.0f, 1.0f, 1.0f, c.code, true);
    m_doc->Rows()[static_cast<size_t>(row)]->m_priced = c.priced;
    rows.push_back(row);
  }
  m_costManager.clear();

  m_doc->ApplyQuotes();

  size_t told = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const CLineItem& row = *m_doc->Rows()[static_cast<size_t>(rows[i])];
    const COrderItem* line = nullptr;
    for (const auto& l : m_doc->CurrentOrder().Items)
      if (l->LineKey == row.m_lineKey) line = l.get();
    ASSERT_NE(line, nullptr) << c.what;
    if (c.changes) {
      EXPECT_EQ(row.m_price, 11.11f) << c.what;
      EXPECT_EQ(row.m_priceCode, "MN  ") << c.what;  // the quote's own code
      EXPECT_EQ(line->ManualPrice, 11.11f) << c.what;
      EXPECT_EQ(line->ManualPriceCode, "QU  ") << c.what;
      ASSERT_LT(told, m_costManager.size()) << c.what;
      EXPECT_EQ(m_costManager[told].first, c.item) << c.what;
      EXPECT_EQ(m_costManager[told].second, 11.11f) << c.what;
      ++told;
    } else {
      EXPECT_EQ(row.m_price, c.price) << c.what;
      EXPECT_EQ(row.m_priceCode, c.code) << c.what;
      EXPECT_EQ(line->ManualPrice, c.price) << c.what;
      EXPECT_EQ(line->ManualPriceCode, c.code) << c.what;
    }
  }
  EXPECT_EQ(m_costManager.size(), told);
}

}  // namespace
