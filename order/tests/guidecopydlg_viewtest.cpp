// The guide copy dialog offscreen: the tree shows the model's nodes, a
// click on "Copy Guide" reaches the model with the item chosen, and the
// guide selection's "Copy From ..." is there to open it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "guidecopydlg.h"
#include "guidefixture.h"
#include "lineitem.h"
#include "msgbox.h"
#include "orderdialogs.h"
#include "scratchtest.h"
#include "testapp.h"

namespace {

class GuideCopyView : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    testsupport::EnsureApp();
    guidefixture::CopyScenario();
  }
};

// Without the node carried by each tree item, "Copy Guide" would copy
// whatever the model last had selected, or a header as if it were a guide.
TEST_F(GuideCopyView, TreeShowsTheModelAndCopyTakesTheChosenGuide) {
  std::vector<CString> handed;
  CGuideCopyDlg dlg(guidefixture::kCopyingCustomer, nullptr,
                    [&](std::vector<CLineItem*> lines, const GuideOwner&, CString& saved) {
                      for (CLineItem* l : lines) handed.push_back(TrimBlanks(l->GetItemKey().Left(12)));
                      saved = "000008";
                      return true;
                    });
  QTreeWidget* tree = dlg.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "By Type (11)");
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
  EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), "Beta Bistro:400002 (2)");
  // The entry shows its label, not the numbers after its tabs.
  QTreeWidgetItem* beta = tree->topLevelItem(1)->child(1)->child(0);
  EXPECT_EQ(beta->text(0).toStdString(),
            "LCL:CUST  " + std::string(testdata::Code("Beta own", 30).c_str()) + ": Beta Bistro");

  msgbox::Script answers;
  tree->setCurrentItem(tree->topLevelItem(1));  // "By Customer": a header, not a guide
  dlg.CopyButton()->click();
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "Please select an order guide, not a group header");
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(dlg.CopyButton()->isEnabled());
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  tree->setCurrentItem(beta);
  dlg.CopyButton()->click();
  EXPECT_EQ(handed, (std::vector<CString>{"ITEMB3", "ITEMB1", "ITEMB2"}));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Model().NewGuide(), "000008");

  CGuideSelDlg sel(guidefixture::kCopyingCustomer, testdata::Blanks(8), testdata::Code("CH01", 4), "", 0, 6);
  QPushButton* copyFrom = nullptr;
  for (QPushButton* b : sel.findChildren<QPushButton*>())
    if (b->text() == "Copy From ...") copyFrom = b;
  ASSERT_NE(copyFrom, nullptr);
  EXPECT_TRUE(copyFrom->isEnabled());
}

}  // namespace
