// The guide copy without its window: the tree of guides to copy from, the
// lines each copy takes and in which order, the messages of the button, and
// the copy through the guide save.
#include <gtest/gtest.h>

#include <memory>

#include "guidecopymodel.h"
#include "guidefixture.h"
#include "guidemodels.h"
#include "lineitem.h"
#include "msgbox.h"
#include "scratchtest.h"

namespace {

using guidefixture::GuideLines;
using guidefixture::kCopyingCustomer;

class GuideCopy : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    guidefixture::CopyScenario();
  }
  // The node of the tree whose text is given; -1 when none is.
  static int Find(const CGuideCopyModel& m, const CString& text, int parent = -2) {
    for (size_t i = 0; i < m.Nodes().size(); ++i)
      if (m.Nodes()[i].text == text && (parent == -2 || m.Nodes()[i].parent == parent)) return static_cast<int>(i);
    return -1;
  }
  static std::vector<CString> Texts(const CGuideCopyModel& m, int node) {
    std::vector<CString> out;
    for (int c : m.Nodes()[node].children) out.push_back(m.Nodes()[c].text);
    return out;
  }
  // A save that only takes note of the lines it was given.
  CGuideCopyModel::SavePort Recorder(bool ok = true) {
    return [this, ok](std::vector<CLineItem*> lines, const GuideOwner& owner, CString& saved) {
      m_saveCalls++;
      m_owner = owner;
      m_items.clear();
      for (CLineItem* l : lines) m_items.push_back(TrimBlanks(l->GetItemKey().Left(12)) + "/" + l->GetUnit());
      if (ok) saved = "000777";
      return ok;
    };
  }
  int m_saveCalls = 0;
  GuideOwner m_owner;
  std::vector<CString> m_items;
};

CString Desc30(const char* d) { return testdata::Code(d, 30); }

// The tree must list every other customer's guides (own guides are the
// selection dialog's business) under the customer and under the type, with
// descriptions in one column and the counts on roots, groups and customers.
TEST_F(GuideCopy, TreeListsOtherCustomersGuidesByTypeAndByCustomerWithCounts) {
  CGuideCopyModel m(kCopyingCustomer, nullptr);
  const auto& n = m.Nodes();
  EXPECT_EQ(n[CGuideCopyModel::kByType].text, "By Type (11)");
  EXPECT_EQ(n[CGuideCopyModel::kGlobalGroup].text, "Global Order Guides (1)");
  EXPECT_EQ(n[CGuideCopyModel::kLocalGroup].text, "Local Order Guides (3)");
  EXPECT_EQ(n[CGuideCopyModel::kSystemGroup].text, "System Order Guides (1)");
  EXPECT_EQ(n[CGuideCopyModel::kHistoryGroup].text, "Historical Order Guides (6)");
  EXPECT_EQ(n[CGuideCopyModel::kByCustomer].text, "By Customer (10)");
  // Name order; the copying customer and a customer with nothing are left out.
  EXPECT_EQ(Texts(m, CGuideCopyModel::kByCustomer),
            (std::vector<CString>{"Alpha Cafe:400003 (7)", "Beta Bistro:400002 (2)", "Gamma Grill:400005 (1)"}));

  const CString global = "LCL:GLBL  " + Desc30("Everybody");
  EXPECT_EQ(Texts(m, CGuideCopyModel::kGlobalGroup), (std::vector<CString>{global}));
  const CString beta = "LCL:CUST  " + Desc30("Beta own") + ": Beta Bistro";
  const CString chain = "LCL:CHAIN " + Desc30("Chain list") + ": Beta Bistro";
  const CString franchise = "LCL:FRNCH " + Desc30("Franchise list") + ": Gamma Grill";
  EXPECT_EQ(Texts(m, CGuideCopyModel::kLocalGroup), (std::vector<CString>{beta, chain, franchise}));
  EXPECT_EQ(Texts(m, CGuideCopyModel::kSystemGroup),
            (std::vector<CString>{"SYS:CUST  " + Desc30("Sys alpha") + ": Alpha Cafe"}));
  const int alpha = Find(m, "Alpha Cafe:400003 (7)");
  ASSERT_GE(alpha, 0);
  std::vector<CString> alphaTexts = Texts(m, alpha);
  ASSERT_EQ(alphaTexts.size(), 7u);
  EXPECT_EQ(alphaTexts[6], "HISTORY Item Description                : Alpha Cafe");

  // The entries carry what the copy needs after their tabs.
  const auto& e = m.Entries()[n[Find(m, beta, Find(m, "Beta Bistro:400002 (2)"))].entry];
  EXPECT_EQ(e.text, beta + "\t000002\t400002");
  EXPECT_TRUE(e.local);
  EXPECT_EQ(m.Entries()[n[Find(m, global)].entry].text, global + "\t000001\t");
  EXPECT_EQ(m.Entries()[n[n[alpha].children[6]].entry].text,
            "HISTORY Item Description                : Alpha Cafe\t4\t400003");
  EXPECT_EQ(m.Owner().name, "Own Customer");
  EXPECT_EQ(m.Owner().chain, "CH01");
}

// "Copy Guide" must say what is missing, and must not copy a group as if it
// were a guide.
TEST_F(GuideCopy, CopyButtonWithoutAGuideSelectedSaysSoAndCopiesNothing) {
  CGuideCopyModel m(kCopyingCustomer, Recorder());
  const int customerNode = Find(m, "Beta Bistro:400002 (2)");
  const struct {
    int node;
    const char* message;
  } cases[] = {{-1, "Source guide selection is required for copy"},
               {CGuideCopyModel::kByType, "Please select an order guide, not a group header"},
               {CGuideCopyModel::kLocalGroup, "Please select an order guide, not a group header"},
               {CGuideCopyModel::kByCustomer, "Please select an order guide, not a group header"},
               {customerNode, "Please select an order guide, not a group header"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    msgbox::Script answers;
    m.Select(c.node);
    EXPECT_FALSE(m.Copy());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, c.message);
    EXPECT_TRUE(m.CopyEnabled());
  }
  EXPECT_EQ(m_saveCalls, 0);
}

// Each source hands the save its lines in the copy's order: a guide in
// sequence order (local or system file), a history by the chosen order with
// equal lines in the order read.
TEST_F(GuideCopy, EachSourceCopiesItsLinesInTheChosenOrder) {
  CGuideCopyModel m(kCopyingCustomer, Recorder());
  const struct {
    CString label;
    std::vector<CString> items;
  } cases[] = {
      {"LCL:CUST  " + Desc30("Beta own") + ": Beta Bistro", {"ITEMB3/CS ", "ITEMB1/CS ", "ITEMB2/CS "}},
      {"SYS:CUST  " + Desc30("Sys alpha") + ": Alpha Cafe", {"ITEMS1/CS ", "ITEMS2/CS "}},
      {"HISTORY Item Number Sequence            : Alpha Cafe",
       {"ITEM0C/CS ", "ITEMA3/CS ", "ITEMB1/CS ", "ITEMD4/CS "}},
      {"HISTORY Category/Item Sequence          : Alpha Cafe",
       {"ITEMA3/CS ", "ITEMD4/CS ", "ITEM0C/CS ", "ITEMB1/CS "}},
      {"HISTORY Category/Description Sequence   : Alpha Cafe",
       {"ITEMD4/CS ", "ITEMA3/CS ", "ITEMB1/CS ", "ITEM0C/CS "}},
      // Two lines of "Beans": the one read first stays first, whatever its item.
      {"HISTORY Item Description                : Alpha Cafe",
       {"ITEMB1/CS ", "ITEMD4/CS ", "ITEMA3/CS ", "ITEM0C/CS "}},
      {"HISTORY MajCat/Item Sequence            : Alpha Cafe",
       {"ITEMB1/CS ", "ITEMD4/CS ", "ITEM0C/CS ", "ITEMA3/CS "}},
      {"HISTORY MajCat/Cat/Item Sequence        : Alpha Cafe",
       {"ITEMD4/CS ", "ITEMB1/CS ", "ITEMA3/CS ", "ITEM0C/CS "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label.c_str());
    const int node = Find(m, c.label);
    ASSERT_GE(node, 0);
    m.Select(node);
    msgbox::Script answers;
    ASSERT_TRUE(m.Copy());
    EXPECT_EQ(m_items, c.items);
    EXPECT_EQ(m.NewGuide(), "000777");
    EXPECT_EQ(m_owner.number, kCopyingCustomer);
    EXPECT_TRUE(answers.Shown().empty());
  }
}

// A history copy carries the category and description the save's list
// shows; the save dialog cancelled leaves the copy dialog open without a
// guide; a guide without lines shows no save at all.
TEST_F(GuideCopy, CancelledSaveAndEmptyGuideEndNothing) {
  {
    CGuideCopyModel m(kCopyingCustomer, Recorder(false));
    m.Select(Find(m, "HISTORY Item Description                : Alpha Cafe"));
    std::vector<std::unique_ptr<CLineItem>> lines;
    int status = -1;
    ASSERT_TRUE(m.ReadLines(m.Entries()[m.Nodes()[m.Selected()].entry], lines, status));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->GetDescription(), "Apples");
    EXPECT_EQ(TrimBlanks(lines[0]->GetCategory()), "C2");
    EXPECT_FALSE(m.Copy());
    EXPECT_EQ(m_saveCalls, 1);
    EXPECT_TRUE(m.NewGuide().IsEmpty());
    EXPECT_TRUE(m.CopyEnabled());
  }
  m_saveCalls = 0;
  CGuideCopyModel m(kCopyingCustomer, Recorder());
  m.Select(Find(m, "LCL:CHAIN " + Desc30("Chain list") + ": Beta Bistro"));  // a guide with no lines
  msgbox::Script answers;
  EXPECT_FALSE(m.Copy());
  EXPECT_EQ(m_saveCalls, 0);
  EXPECT_TRUE(answers.Shown().empty());
}

// The button is off while the save runs, so a second click cannot start a
// second copy over the first.
TEST_F(GuideCopy, CopyButtonIsDisabledWhileTheSaveRuns) {
  bool enabledDuringSave = true;
  CGuideCopyModel* self = nullptr;
  CGuideCopyModel m(kCopyingCustomer, [&](std::vector<CLineItem*>, const GuideOwner&, CString& saved) {
    enabledDuringSave = self->CopyEnabled();
    saved = "000009";
    return true;
  });
  self = &m;
  m.Select(Find(m, "LCL:CUST  " + Desc30("Beta own") + ": Beta Bistro"));
  ASSERT_TRUE(m.Copy());
  EXPECT_FALSE(enabledDuringSave);
  EXPECT_TRUE(m.CopyEnabled());
}

// The whole road: another customer's guide copied over the customer's own
// guide of ten lines through the guide save leaves exactly the copied lines.
TEST_F(GuideCopy, CopiedGuideReplacesOwnGuideWhole) {
  CGuideCopyModel m(kCopyingCustomer, [](std::vector<CLineItem*> lines, const GuideOwner& owner, CString& saved) {
    CGuideSaveModel save(std::move(lines), owner);
    EXPECT_EQ(save.Entries().size(), 3u);  // the own guide, the chain's, the global one
    save.SetCreate(false);
    save.Select(0);
    if (!save.Save()) return false;
    saved = save.SavedGuide();
    return true;
  });
  m.Select(Find(m, "LCL:CUST  " + Desc30("Beta own") + ": Beta Bistro"));
  ASSERT_TRUE(m.Copy());
  EXPECT_EQ(m.NewGuide(), "000004");
  auto saved = GuideLines("000004");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].item, testdata::Code("ITEMB3", 12));
  EXPECT_EQ(saved[2].item, testdata::Code("ITEMB2", 12));
  EXPECT_EQ(GuideLines("000002").size(), 3u);  // the source stays
}

}  // namespace
