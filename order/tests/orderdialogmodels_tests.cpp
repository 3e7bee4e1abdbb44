// The order program's guide, small, summary, outs and payment dialogs,
// tested through their models without windows.
#include <gtest/gtest.h>

#include "btrievedb.h"
#include "customer.h"
#include "custside.h"
#include "guidefixture.h"
#include "guidemodels.h"
#include "guides.h"
#include "lineitem.h"
#include "mailid.h"
#include "msgbox.h"
#include "orders.h"
#include "outpaymodels.h"
#include "pricescenario.h"
#include "scratchtest.h"
#include "smalldlgmodels.h"
#include "summarymodels.h"
#include "velocity.h"

namespace {

class DialogModels : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    qclock::SetNowForTests({});
    testsupport::ScratchTest::TearDown();
  }
};

using guidefixture::GuideLines;
using guidefixture::Header;
using testdata::Put;

std::vector<CString> Labels(const std::vector<CGuideEntry>& entries) {
  std::vector<CString> out;
  for (const auto& e : entries) out.push_back(e.text.Left(e.text.Find('\t')));
  return out;
}

// A customer of no chain and franchise must not be offered another chain's
// or franchise's guides: only the global and its own, history and blank.
TEST_F(DialogModels, GuideSelectionOfCustomerWithoutChainShowsGlobalCustomerHistoryBlank) {
  for (auto h : {Header("000001", "", "", "", "Everybody"), Header("000002", "400001", "", "", "Mine"),
                 Header("000003", "", "CH01", "", "Chain"), Header("000004", "", "CH01", "FR000001", "Franchise")})
    Put<CGuideHdrDB>(h, CGuideHdrDB::kLocalFileName);
  CGuideHdr sys = Header("000009", "", "CH01", "", "System chain");
  testdata::Put<CGuideHdrDB>(sys);
  CVelocity v;
  v.CustomerNumber = "400001";
  v.ItemNumber = testdata::Code("ITEM1", 12);
  v.UnitCode = "CS ";
  v.Active = true;
  testdata::Put<CVelocityDB>(v);

  CGuideSelModel m("400001", testdata::Blanks(8), testdata::Blanks(4), "", 0, 6);
  EXPECT_EQ(Labels(m.Entries()), (std::vector<CString>{"GLBL:LCL", "CUST:LCL", "HISTORY", "BLANK"}));
  EXPECT_EQ(Labels(m.Entries())[m.Selected()], "BLANK");

  m.Select(2);  // history: the purchase date sort, nothing to delete
  EXPECT_EQ(m.SortType(), CGuideSelModel::kSortPurchaseDate);
  EXPECT_FALSE(m.DeleteEnabled());
  m.Select(1);
  EXPECT_EQ(m.SortType(), CGuideSelModel::kSortDefaultGuide);
  EXPECT_TRUE(m.DeleteEnabled());
  ASSERT_TRUE(m.UseGuide());
  EXPECT_EQ(m.ResultType(), kGuideLocal);
  EXPECT_EQ(m.ResultGuide(), "000002");

  GuideOwner owner{"400001", "Customer Four", "    ", "        "};
  CGuideSaveModel save({}, owner);
  EXPECT_FALSE(save.ChainEnabled());
  EXPECT_FALSE(save.FranchiseEnabled());
  EXPECT_EQ(save.Description(), "Custom Guide for Customer Four");
}

class GuideSave : public DialogModels {
 protected:
  void SetUp() override {
    DialogModels::SetUp();
    CGuideHdr h = Header("000005", "400001", "", "", "Old guide");
    Put<CGuideHdrDB>(h, CGuideHdrDB::kLocalFileName);
    for (int i = 1; i <= 10; ++i) {
      CGuideItem g;
      g.GuideNumber = "000005";
      g.Sequence = g.LineNumber = i;
      g.ItemNumber = testdata::Code(CString::Formatted("OLD%d", i), 12);
      g.UnitCode = "CS ";
      g.Date = -1;
      Put<CGuideItemDB>(g, CGuideItemDB::kLocalFileName);
    }
    for (int i = 0; i < 3; ++i) {
      m_lines[i].m_itemKey = testdata::Code(CString::Formatted("NEW%d", i + 1), 12) + "EA ";
      m_ptrs.push_back(&m_lines[i]);
    }
    m_lines[1].m_removed = true;
    qclock::PinNow(qclock::FromLocal(2026, 3, 4, 10, 0, 0));
  }
  CLineItem m_lines[3];
  std::vector<CLineItem*> m_ptrs;
  GuideOwner m_owner{"400001", "Customer Four", "", ""};
};

// Replacing a guide of ten lines with three must leave three, not the old
// tail; a removed line carries the save's time, the others no date.
TEST_F(GuideSave, ThreeLinesOverTenLeaveThreeWithRemovalDated) {
  CGuideSaveModel m(m_ptrs, m_owner);
  m.SetCreate(false);
  m.Select(0);
  msgbox::Script answers;
  ASSERT_TRUE(m.Save());
  EXPECT_EQ(m.SavedGuide(), "000005");
  auto saved = GuideLines("000005");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].item, testdata::Code("NEW1", 12));
  EXPECT_EQ(saved[0].date, -1);
  EXPECT_EQ(saved[1].date, qclock::Now());
  EXPECT_EQ(saved[2].date, -1);
  EXPECT_TRUE(answers.Shown().empty());
}

// A save that cannot run whole must leave the old guide and say so, not
// report OK over a half-written guide.
TEST_F(GuideSave, FailureLeavesOldGuideAndIsReported) {
  CGuideItemDB other;
  ASSERT_EQ(other.Open(CGuideItemDB::kLocalFileName), 0);
  ASSERT_EQ(other.BeginTransaction(), 0);  // someone else's transaction is running
  CGuideSaveModel m(m_ptrs, m_owner);
  m.SetCreate(false);
  m.Select(0);
  msgbox::Script answers;
  EXPECT_FALSE(m.Save());
  other.AbortTransaction();
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].icon, msgbox::Icon::Error);
  EXPECT_EQ(GuideLines("000005").size(), 10u);
}

TEST_F(GuideSave, NewGuideGetsHeaderOfChosenScopeAndMessagesGuardTheButton) {
  CGuideSaveModel m(m_ptrs, m_owner);
  msgbox::Script answers;
  m.SetCreate(false);
  EXPECT_FALSE(m.Save());  // nothing selected to replace
  m.SetCreate(true);
  m.SetDescription("  ");
  EXPECT_FALSE(m.Save());
  ASSERT_EQ(answers.Shown().size(), 2u);
  EXPECT_EQ(answers.Shown()[0].text, "Select an Order Guide to replace");
  EXPECT_EQ(answers.Shown()[1].text, "Please give this order guide a description");
  m.SetDescription("Fresh");
  m.SetScope(CGuideSaveModel::kGlobal);
  ASSERT_TRUE(m.Save());
  EXPECT_EQ(m.SavedGuide(), "000001");
  CGuideHdrDB hdrs;
  ASSERT_EQ(hdrs.Open(CGuideHdrDB::kLocalFileName), 0);
  CGuideHdr h;
  ASSERT_EQ(hdrs.GetRecord(h, "000001", 0), 0);
  EXPECT_EQ(h.CustomerNumber, testdata::Blanks(6));
  EXPECT_EQ(GuideLines("000001").size(), 3u);
}

void PutMail(const char* id, bool outgoing, bool transmitted, bool read) {
  CMailMsg m;
  m.MessageId = id;
  m.AddresseeId = "OFFICE";
  m.Subject = CString("Subject ") + id;
  m.Outgoing = outgoing;
  m.Transmitted = transmitted;
  testdata::Put<CMailMsgDB>(m);  // an insert clears the read flag
  CMailMsgDB db;
  ASSERT_EQ(db.Open(), 0);
  m.Read = read;
  ASSERT_EQ(db.UpdateRecord(m, false), 0);
}

// The transmission must still carry the read receipts when no message is
// listed: the dialog says so, cancels, and hands back the receipts' ids.
TEST_F(DialogModels, MailSelectionWithOnlyReceiptsCancelsWithTheirIds) {
  for (const char* id : {"R1", "R2"}) PutMail(id, false, false, true);
  msgbox::Script answers;
  CMailSelModel m;
  EXPECT_EQ(m.Start(), msgbox::IdCancel);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "No mail messages to transmit.");
  EXPECT_EQ(m.Result(), (std::vector<CString>{"R1", "R2"}));
  EXPECT_EQ(m.XmitSelected({}), 0);  // nothing selected: the dialog stays
}

// Only what still waits goes out: the user's new message is offered, one
// already transmitted is not; a received message's read receipt goes along
// until it is transmitted, and an unread one sends nothing.
TEST_F(DialogModels, MailSelectionOffersNewMessagesAndPendingReceiptsOnly) {
  PutMail("A-NEW", true, false, false);
  PutMail("B-SENT", true, true, false);
  PutMail("C-SENT-READ", true, true, true);
  PutMail("D-RECEIPT", false, false, true);
  PutMail("E-RECEIPT-SENT", false, true, true);
  PutMail("F-UNREAD", false, false, false);
  msgbox::Script answers;
  CMailSelModel m;
  EXPECT_EQ(m.Start(), 0);
  ASSERT_EQ(m.Entries().size(), 1u);
  EXPECT_EQ(m.Entries()[0].id, "A-NEW");
  EXPECT_EQ(m.Entries()[0].text.Left(7), "OFFICE\t");
  EXPECT_EQ(m.InitialSelection(), 0);
  EXPECT_EQ(m.Result(), std::vector<CString>{"D-RECEIPT"});
  EXPECT_EQ(m.XmitAll(), msgbox::IdOk);
  EXPECT_EQ(m.Result(), (std::vector<CString>{"D-RECEIPT", "A-NEW"}));
  EXPECT_TRUE(answers.Shown().empty());
}

void AddOrder(const char* customer, double merchandise, double salesman, int second) {
  qclock::PinNow(qclock::FromLocal(2026, 3, 4, 10, 0, second));  // each order its own creation key
  COrder o = testdata::Order(customer);
  testdata::StoreOrder<COrderDB>(o, {}, {3, merchandise, 0, merchandise * 0.8, salesman, merchandise});
}

// GP% of an order without merchandise is empty, not a division by zero;
// the extension sorts as a number ($10.00 after $9.50), a second click
// reverses.
TEST_F(DialogModels, DailySummaryPercentAndNumericSort) {
  AddOrder("400001", 10.0, 7.0, 1);
  AddOrder("400002", 0.0, 0.0, 2);
  AddOrder("400003", 9.5, 5.0, 3);
  CDailySummaryModel m(1);
  EXPECT_EQ(m.Headings().size(), 7u);
  m.Fill(qclock::Now());
  ASSERT_EQ(m.OrderCount(), 3);
  EXPECT_EQ(m.Rows()[1][6], "");
  EXPECT_EQ(m.Rows()[0][5], "$3.00");
  EXPECT_EQ(m.Rows()[0][6], "30.00%");
  EXPECT_EQ(m.Totals()[1], "$19.50");
  m.SortBy(1);
  EXPECT_EQ(m.Rows()[1][1], "$9.50");
  EXPECT_EQ(m.Rows()[2][1], "$10.00");
  m.SortBy(1);
  EXPECT_EQ(m.Rows()[0][1], "$10.00");
  EXPECT_EQ(CDailySummaryModel(0).Headings().size(), 3u);
}

// The summary and the matrix after a save ask for the same commission.
TEST_F(DialogModels, CommissionRecordPassesOfficeCostAsInvoiceCost) {
  CommissionOrder r = OrderCommissionRecord(100, 70, 80, 100);
  EXPECT_EQ(r.SalesmanCost, 70.0f);
  EXPECT_EQ(r.OfficeCost, 80.0f);
  EXPECT_EQ(r.InvoiceCost, 80.0f);
  EXPECT_EQ(r.SalesTotal, 100.0f);
}

TEST_F(DialogModels, MatrixWithoutSizeBracketsFillsFirstRowOnly) {
  CommissionMatrix x{};
  for (int i = 0; i < 3; ++i) x.BracketMargin[i] = 10.0f * (i + 1), x.BracketUsed[i] = 1, x.ColumnUsed[i] = 1;
  for (int i = 0; i < 9; ++i) x.CellCommission[i] = static_cast<float>(i + 1);
  x.SizeColumns = 0;
  CCommMatrixModel m(x);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(m.CellText(b, 0), CString::Formatted("%.2f", b + 1.0));
    EXPECT_EQ(m.CellText(b, 1), "");
    EXPECT_EQ(m.CellText(b, 2), "");
  }
  EXPECT_EQ(m.SizeText(0), "");
  EXPECT_EQ(m.SizeLabel(), "GP $\nAmount");
  EXPECT_EQ(m.MarginText(0), "10.00");
}

// The outs start on the last working day before the day opened.
TEST_F(DialogModels, OutsRangeStartsOnLastWorkingDay) {
  struct Case {
    int day;  // March 2026: 2 Monday, 8 Sunday, 4 Wednesday
    int startDay;
  } cases[] = {{2, 27}, {8, 6}, {4, 3}};
  for (const auto& c : cases) {
    std::tm tm{};
    ASSERT_TRUE(qclock::ToLocal(OutsRangeStart(qclock::FromLocal(2026, 3, c.day, 9, 0, 0)), tm));
    EXPECT_EQ(tm.tm_mday, c.startDay) << c.day;
    EXPECT_EQ(tm.tm_wday, c.day == 4 ? 2 : 5) << c.day;
  }
}

TEST_F(DialogModels, OutWithoutCommentShowsQuantities) {
  qclock::PinNow(qclock::FromLocal(2026, 3, 4, 10, 0, 0));
  COut o;
  o.HostOrderNumber = "12345678";
  o.HostLineNumber = 2;
  o.CustomerNumber = "400001";
  o.ShipDate = qclock::FromLocal(2026, 3, 4, 8, 0, 0);
  o.ItemNumber = testdata::Code("ITEM1", 12);
  o.QuantityOrdered = 5;
  o.QuantityShipped = 3;
  o.QuantityOut = 2;
  testdata::Put<COutDB>(o);
  COutSubListModel m;
  m.Fill();
  ASSERT_EQ(m.Rows().size(), 1u);
  EXPECT_EQ(m.Rows()[0][0], "123456-78");
  EXPECT_EQ(m.Rows()[0][3], "OUT");
  EXPECT_EQ(m.Rows()[0][5], "Ordered 5, Shipped 3, Out 2");
  EXPECT_EQ(m.Rows()[0][7], "UNKNOWN CUSTOMER");
  EXPECT_EQ(m.Info(), COutSubListModel::kNoSelection);
  m.Show(0);
  EXPECT_EQ(m.Info().Left(43), "UNKNOWN CUSTOMER Ph: \nOrd: 123456-78 Ln: 2\n");
}

// The paid invoices are read as the collection dialog writes them:
// invoice | ship date | due date | amount.
TEST_F(DialogModels, PaymentDetailsReadInWritersOrder) {
  qclock::PinNow(qclock::FromLocal(2026, 3, 4, 10, 0, 0));
  CCustCollection p;
  p.PaymentDate = "20260303";
  p.CustomerNumber = "400001";
  p.CashAmount = 12.5;
  p.PaidInvoices = "INV1|03/01/26|03/31/26|$10.00|INV2|02/01/26|03/02/26|$2.50";
  testdata::Put<CCustCollectionDB>(p);
  CPaymentViewModel m;
  m.Fill();
  ASSERT_EQ(m.Payments().size(), 1u);
  const auto& top = m.Payments()[0];
  EXPECT_EQ(top.cells[0], "400001 - Unknown Customer");
  EXPECT_EQ(top.cells[2], "$12.50 Cash");
  EXPECT_EQ(top.cells[3], "$12.50");
  ASSERT_EQ(top.children.size(), 2u);
  EXPECT_EQ(top.children[0].cells[0], "INV1");
  EXPECT_EQ(top.children[0].cells[1], "03/31/26");
  EXPECT_EQ(top.children[0].cells[2], "Shipped 03/01/26");
  EXPECT_EQ(top.children[1].cells[3], "$2.50");
}

}  // namespace
