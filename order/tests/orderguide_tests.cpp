// The rows of each guide kind and how the order's lines bind to them.
#include <gtest/gtest.h>

#include "guides.h"
#include "orderfixture.h"

using namespace scenario;
using namespace orderfixture;

namespace {

void PutGuideEntry(CGuideItemDB& entries, int sequence, const char* item, qclock::Time date) {
  CGuideItem e;
  e.GuideNumber = "G00001";
  e.Sequence = sequence;
  e.LineNumber = sequence;
  e.ItemNumber = item;
  e.UnitCode = kUnit;
  e.Date = date;
  ASSERT_EQ(entries.InsertRecord(e), 0);
}

std::vector<CString> RowTexts(COrderDoc& doc) {
  std::vector<CString> out;
  for (auto& r : doc.Rows()) out.push_back(r->m_sectionTitle ? r->m_description : TrimBlanks(r->m_itemKey.Left(12)));
  return out;
}

}  // namespace

class GuideTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    CGuideItemDB entries;
    ASSERT_EQ(entries.CreateTable("GDEITEM.DB"), 0);
    ASSERT_EQ(entries.Open(), 0);
    PutGuideEntry(entries, 1, kPlain, 0);
    PutGuideEntry(entries, 2, kLimited, scenario::Now() - kDay);  // retired
    PutGuideEntry(entries, 3, kPlain, 0);
    PutGuideEntry(entries, 4, kWeighed, 0);
  }
};

// What each kind shows for an order with one line of the plain item.
TEST_F(GuideTest, EachKindBuildsItsRows) {
  struct Case {
    int kind;
    std::vector<CString> rows;
  } cases[] = {
      {0, {kPlain}},
      {2, {kPlain, kPlain, kWeighed}},
      {4, {"ITEMS ALREADY IN EXISTING ORDER", kPlain}},
      {5, {"ITEMS ALREADY IN EXISTING ORDER", kPlain}},
  };
  OpenNew();
  m_doc->SetLineQuantity(Add(kPlain), 2);
  for (const Case& c : cases) {
    m_doc->CurrentOrder().ClearItemSequences();
    m_doc->CurrentOrder().ClearItemKeys();
    m_doc->BuildRows(c.kind, "G00001");
    m_doc->MergeOrderLines();
    EXPECT_EQ(RowTexts(*m_doc), c.rows) << c.kind;
    EXPECT_EQ(m_doc->GetGuideKind(), c.kind);
    // The order's line is bound to the first plain row.
    const int row = m_doc->RowOfLineKey(m_doc->CurrentOrder().Items[0]->LineKey);
    ASSERT_GE(row, 0) << c.kind;
    EXPECT_EQ(m_doc->Rows()[static_cast<size_t>(row)]->m_quantityOrdered, 2) << c.kind;
    EXPECT_EQ(RowTexts(*m_doc)[static_cast<size_t>(row)], kPlain) << c.kind;
  }
}

// Two lines of an item that the guide holds twice take one row each, in
// order; the guide rows carry their entries' sequences.
TEST_F(GuideTest, DuplicateKeyBindsFirstFreeRowThenSecond) {
  OpenNew();
  m_doc->BuildRows(2, "G00001");
  m_doc->SetLineQuantity(0, 3);
  m_doc->SetLineQuantity(1, 4);
  ASSERT_EQ(m_doc->CurrentOrder().GetItemCount(), 2);
  m_doc->CurrentOrder().ClearItemSequences();
  m_doc->CurrentOrder().ClearItemKeys();
  m_doc->BuildRows(2, "G00001");
  m_doc->MergeOrderLines();
  EXPECT_EQ(m_doc->Rows()[0]->m_guideSequence, 1);
  EXPECT_EQ(m_doc->Rows()[1]->m_guideSequence, 3);
  EXPECT_EQ(m_doc->Rows()[0]->m_quantityOrdered, 3);
  EXPECT_EQ(m_doc->Rows()[1]->m_quantityOrdered, 4);
  EXPECT_EQ(m_doc->CurrentOrder().Items[0]->LineKey, 0);
  EXPECT_EQ(m_doc->CurrentOrder().Items[1]->LineKey, 1);
}

// A rebuild keeps what a priced row was priced at instead of pricing again.
TEST_F(GuideTest, RebuildDoesNotReprice) {
  OpenNew();
  m_doc->BuildRows(2, "G00001");
  CLineItem* row = m_doc->GetRow(2);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->m_priced);
  row->m_price = 7.77f;
  m_doc->BuildRows(2, "G00001");
  ASSERT_EQ(m_doc->RowCount(), 3);
  EXPECT_TRUE(m_doc->Rows()[2]->m_priced);
  EXPECT_FLOAT_EQ(m_doc->Rows()[2]->m_price, 7.77f);
  EXPECT_FALSE(m_doc->Rows()[0]->m_priced);
}

// The history guide shows the customer's items whose guide flag is set.
TEST_F(GuideTest, HistoryGuideSkipsRecordsOffTheGuide) {
  AddHistory(kCustomer, kPlain, 3.0f, 2.0f);
  AddHistory(kCustomer, kWeighed, 3.0f, 2.0f);
  {
    CVelocityDB history;
    ASSERT_EQ(history.Open(), 0);
    CVelocity v;
    ASSERT_EQ(history.GetRecord(v, kCustomer, kWeighed, kUnit), 0);
    v.Active = false;
    ASSERT_EQ(history.UpdateHistory(v, true), 0);
  }
  OpenNew();
  m_doc->BuildRows(1, "");
  EXPECT_EQ(RowTexts(*m_doc), std::vector<CString>{kPlain});
}
