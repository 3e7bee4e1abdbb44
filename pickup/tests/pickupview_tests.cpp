// The pickup view over a real document: the totals bar's title and row
// counter in each state, the commands on the selection, and Delete's
// question for a pickup not yet transmitted.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "msgbox.h"
#include "myedit.h"
#include "pickupdocfixture.h"
#include "pickupview.h"
#include "testapp.h"

using namespace pickupfixture;
using namespace pickup;

namespace {

// A stored pickup of customer kCustomer in that transmit state.
int StorePickup(char state) {
  CPickupDB pickups;
  EXPECT_EQ(pickups.Open(), 0);
  CPickup p;
  p.CustomerNumber = kCustomer;
  p.CustomerName = "Pickup Customer";
  p.PickupDate = qclock::FromLocal(2024, 6, 20, 0, 0, 0);
  p.TransmitState = state;
  EXPECT_EQ(pickups.AddPickup(p, 0, true), 0);
  return p.Number;
}

}  // namespace

class PickupViewTest : public PickupTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    PickupTest::SetUp();
    if (HasFatalFailure()) return;
    CPickupViewPorts ports;
    ports.costLevel = [] { return 3; };
    ports.deletePickup = [this](int number) {
      m_deleted.push_back(number);
      CPickupDB db;
      int status = db.Open();
      if (status == 0) status = db.DeletePickup(number);
      return status;
    };
    m_view = std::make_unique<CPickupView>(m_doc.get(), ports);
    m_view->resize(800, 400);
    m_doc->Ports().updateAllViews = [this](DocHint hint, int argument) { m_view->OnUpdate(hint, argument); };
    m_view->OnInitialUpdate();
  }
  void TearDown() override {
    m_view.reset();
    PickupTest::TearDown();
  }

  std::unique_ptr<CPickupView> m_view;
  std::vector<int> m_deleted;
};

// The bar names the state and counts the rows; a wrong one tells the user
// a reviewed pickup may be changed, or hides that nothing is selected.
TEST_F(PickupViewTest, TotalsBarTitlesAndRowCounterFollowTheDocument) {
  struct Case {
    const char* name;
    std::function<void()> reach;
    const char* title;
    const char* counter;
    int display;
  };
  const std::vector<Case> cases = {
      {"empty list", [this] { m_doc->OnNewDocument(); }, "PICKUP LIST", "X of 0", displaylayout::kPickupList},
      {"new, nothing selected",
       [this] {
         StartPickup();
         Add(kItemA);
         Add(kItemB);
       },
       "NEW PICKUP", "X of 2", displaylayout::kPickupDetailed},
      {"saved, reopened, second row",
       [this] {
         StartPickup();
         Add(kItemA);
         Add(kItemB);
         msgbox::Script saved({msgbox::IdOk});
         ASSERT_TRUE(m_doc->OnPickupSave());
         m_doc->OpenByNumber(AllStored().back().Number);
         m_view->GoToRow(1);
       },
       "EDIT PICKUP", "2 of 2", displaylayout::kPickupDetailed},
      {"transmitted, reviewed",
       [this] {
         msgbox::Script no({msgbox::IdNo});
         m_doc->OpenByNumber(StorePickup('N'));
       },
       "REV PICKUP", "X of 0", displaylayout::kPickupDetailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.reach();
    EXPECT_EQ(m_view->TotalsTitle(), CString(c.title));
    EXPECT_EQ(m_view->RowCounter(), CString(c.counter));
    EXPECT_EQ(m_view->Display(), c.display);
    m_doc->ResetPickup();
  }
}

// Delete asks only for a pickup not yet transmitted ('Y'); No keeps it.
TEST_F(PickupViewTest, DeleteAsksForAnUntransmittedPickupOnly) {
  const int unsent = StorePickup('Y');
  const int sent = StorePickup('N');
  m_doc->OnNewDocument();
  ASSERT_EQ(m_doc->GetLineCount(), 2);
  EXPECT_FALSE(m_view->IsCommandEnabled(kCmdDeletePickup));  // nothing selected

  m_view->GoToRow(0);
  {
    msgbox::Script no({msgbox::IdNo});
    EXPECT_FALSE(m_view->DeleteSelectedPickup());
    ASSERT_EQ(no.Shown().size(), 1u);
  }
  EXPECT_TRUE(m_deleted.empty());

  m_view->GoToRow(1);
  {
    msgbox::Script none;
    EXPECT_TRUE(m_view->DeleteSelectedPickup());
    EXPECT_TRUE(none.Shown().empty());
  }
  EXPECT_EQ(m_deleted, std::vector<int>{sent});
  EXPECT_EQ(m_doc->GetLineCount(), 1);
  EXPECT_EQ(Stored(sent).Number, -1);
  EXPECT_EQ(Stored(unsent).Number, unsent);
  // Item commands belong to an open pickup.
  EXPECT_FALSE(m_view->IsCommandEnabled(kCmdItemDetail));
}

// A double-click on a line of an open pickup edits that line's reason (the
// row under the mouse, not the one selected before); Cancel changes nothing.
TEST_F(PickupViewTest, DoubleClickEditsTheReasonOfTheLineUnderTheMouse) {
  StartPickup();
  Add(kItemA);
  Add(kItemB);
  m_view->GoToRow(0);
  int answer = msgbox::IdOk;
  CString offered;
  m_view->Ports().selectReason = [&](CReasonSelModel& model) {
    offered = model.Reason;
    model.Reason = "DM";
    model.Comment = "Crushed case";
    return answer;
  };
  const QPoint second(20, m_view->GetCaptionHeight() + m_view->RowHeight() + m_view->RowHeight() / 2);
  // A user's double-click: the first press selects the row, the second
  // arrives as the double-click.
  auto doubleClick = [&] {
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  };
  doubleClick();
  auto lineOf = [this](int row) {
    CLineItem r;
    EXPECT_TRUE(m_doc->GetRow(row, r));
    CPickupItem line;
    EXPECT_TRUE(m_doc->CurrentPickup().GetLineByKey(r.m_lineKey, line));
    return line;
  };
  EXPECT_EQ(lineOf(1).ReasonCode, CString("DM"));
  EXPECT_EQ(lineOf(1).Comment, CString("Crushed case"));
  EXPECT_NE(lineOf(0).Comment, CString("Crushed case"));

  // Opened again, the dialog offers what was given; Cancel keeps it.
  answer = msgbox::IdCancel;
  doubleClick();
  EXPECT_EQ(offered, CString("DM"));
  EXPECT_EQ(lineOf(1).Comment, CString("Crushed case"));
  // OK without a change leaves the comment as it was given.
  answer = msgbox::IdOk;
  m_view->Ports().selectReason = [&](CReasonSelModel&) { return answer; };
  doubleClick();
  EXPECT_EQ(lineOf(1).Comment, CString("Crushed case"));
}

// Item Labels takes the caption line away and back: the quantity cells move
// with their rows, so each stays on the line it edits.
TEST_F(PickupViewTest, ItemLabelsMoveTheQuantityCellsWithTheRows) {
  StartPickup();
  Add(kItemA);
  Add(kItemB);
  auto cellTops = [this] {
    std::vector<int> tops;
    for (CMyEdit* cell : m_view->findChildren<CMyEdit*>())
      if (!cell->isHidden()) tops.push_back(cell->geometry().top());
    std::sort(tops.begin(), tops.end());
    return tops;
  };
  const std::vector<int> withLabels = cellTops();
  ASSERT_EQ(withLabels.size(), 2u);
  const int caption = m_view->GetCaptionHeight();
  ASSERT_GT(caption, 0);

  ASSERT_TRUE(m_view->OnCommand(kCmdItemLabels));
  EXPECT_FALSE(m_view->IsCommandChecked(kCmdItemLabels));
  EXPECT_EQ(m_view->GetCaptionHeight(), 0);
  const std::vector<int> without = cellTops();
  ASSERT_EQ(without.size(), 2u);
  for (size_t i = 0; i < without.size(); ++i) EXPECT_EQ(without[i], withLabels[i] - caption) << i;

  ASSERT_TRUE(m_view->OnCommand(kCmdItemLabels));
  EXPECT_TRUE(m_view->IsCommandChecked(kCmdItemLabels));
  EXPECT_EQ(cellTops(), withLabels);
}
