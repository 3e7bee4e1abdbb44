// The order view typed into offscreen: an order of three lines over the
// order tests' database, quantities typed into the cells, one price edited,
// the totals read back; type-ahead and the price-level commands on the way.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "beep.h"
#include "myedit.h"
#include "orderfixture.h"
#include "orderlinedlg.h"
#include "orderview.h"
#include "price.h"
#include "testapp.h"

using namespace orderfixture;

namespace {

void WriteLayout() {
  const CString s = "Displays\\Detailed Order Guide";
  settings::WriteProfileString(s, "Item22", "1 12 0 1 0 Item");
  settings::WriteProfileString(s, "Item2", "1 24 0 2 0 Description");
  settings::WriteProfileString(s, "Item4", "1 7 2 3 0 Price");
  settings::WriteProfileString(s, "Item5", "1 4 0 4 0 Code");
  settings::WriteProfileString(s, "Item20", "1 10 2 5 0 Extension");
  settings::WriteProfileString(s, "Item15", "1 12 0 6 1 Pack");
}

class OrderViewTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    testsupport::EnsureApp();
    // The widgets library brings the modal boxes; the test answers on stderr.
    msgbox::SetHandler(msgbox::AnswerOnStderr);
    framework::SetBeepHandler([this] { ++viewBeeps_; });
    WriteLayout();
    COrderViewPorts ports = COrderViewPorts::Defaults();
    ports.ChangePrice = [this](PriceChangeRequest& r, QWidget*) {
      seenTaxFlag_ = r.LineFlag;
      r.Price = 2.5f;
      std::memcpy(r.MethodCode, "MN  ", 5);
      r.LineFlag = 0;  // as the price dialog hands it back
      return 1;
    };
    ports.PriceCodes = [] { return std::vector<CString>{"P1  ", "P2  "}; };
    view_ = std::make_unique<COrderView>(doc_.get(), ports);
    doc_->Ports().UpdateAllViews = [this](int hint, int arg) { view_->OnUpdate(hint, arg); };
    view_->resize(1000, 500);
    view_->show();
    view_->OnInitialUpdate();
  }
  void TearDown() override {
    view_.reset();
    framework::SetBeepHandler({});
    msgbox::SetHandler({});
    OrderTest::TearDown();
  }

  CMyEdit* CellOf(int row) {
    const int i = row - view_->FirstRow();
    return i >= 0 && i < static_cast<int>(view_->Cells().size()) ? view_->Cells()[static_cast<size_t>(i)].get()
                                                                 : nullptr;
  }
  void TypeQuantity(int row, const char* digits) {
    view_->SelectRow(row);
    CMyEdit* cell = CellOf(row);
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, digits);
    view_->setFocus();  // leaving the cell stores the quantity
    QApplication::processEvents();
  }

  std::unique_ptr<COrderView> view_;
  int viewBeeps_ = 0;
  char seenTaxFlag_ = -1;
};

}  // namespace

// Three quantities typed and one price edited give the totals of those
// lines; the edited line keeps its tax flag.
TEST_F(OrderViewTest, TypedOrderTotalsFollowQuantitiesAndEditedPrice) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  const int b = Add(kLimited);
  const int c = Add(kWeighed);
  view_->OnUpdate(2, 0);
  ASSERT_EQ(view_->CurrentDisplay(), orderview::kDetailedGuide);
  ASSERT_EQ(view_->Cells().size(), 3u);
  EXPECT_GE(view_->RowHeight(), 35);  // a detailed order's rows hold a quantity cell

  TypeQuantity(a, "4");
  TypeQuantity(b, "2");
  TypeQuantity(c, "3");
  EXPECT_EQ(doc_->GetPieceCount(), 9);

  view_->SelectRow(a);
  ASSERT_TRUE(view_->IsCommandEnabled(kCmdEditPrice));
  CLineItem before;
  ASSERT_TRUE(doc_->CopyRow(a, before));
  ASSERT_TRUE(view_->OnCommand(kCmdEditPrice));
  EXPECT_EQ(seenTaxFlag_, before.m_taxable ? 1 : 0);
  CLineItem after;
  ASSERT_TRUE(doc_->CopyRow(a, after));
  EXPECT_FLOAT_EQ(after.m_price, 2.5f);
  EXPECT_EQ(after.m_priceCode, "MN  ");
  EXPECT_EQ(after.m_taxable, before.m_taxable);

  double expected = 0;
  for (int row : {a, b, c}) {
    CLineItem line;
    ASSERT_TRUE(doc_->CopyRow(row, line));
    double ext = line.m_quantityOrdered * static_cast<double>(line.m_price);
    if (line.m_catchWeight) ext *= line.m_weight;
    expected += RoundToCents(ext);
  }
  EXPECT_EQ(after.m_quantityOrdered, 4);
  EXPECT_NEAR(doc_->GetMerchandiseTotal(false), expected, 0.001);
}

// C then H finds the first description with CH; a letter that matches
// nothing beeps and keeps CH; F3 finds the next CH after the selection and
// wraps to the top. Enter on a section row moves down instead of editing.
TEST_F(OrderViewTest, TypeAheadFindsDescriptionsAndBeepsOnAMiss) {
  OpenNew();
  for (const char* item : {scenario::kPlain, kLimited, kWeighed, kNoFactor}) Add(item);
  const char* names[] = {"APPLES", "CHEDDAR", "PEACHES", "CHIVES"};
  for (int i = 0; i < 4; ++i) doc_->Rows()[static_cast<size_t>(i)]->m_description = names[i];
  view_->OnUpdate(2, 0);
  view_->setFocus();
  QTest::keyClick(view_.get(), Qt::Key_C);
  QTest::keyClick(view_.get(), Qt::Key_H);
  EXPECT_EQ(view_->GetSelectedRow(), 1);
  QTest::keyClick(view_.get(), Qt::Key_Z);
  EXPECT_EQ(viewBeeps_, 1);
  EXPECT_EQ(view_->TypeAhead().Text(), "CH");
  EXPECT_EQ(view_->GetSelectedRow(), 1);
  QTest::keyClick(view_.get(), Qt::Key_F3);
  EXPECT_EQ(view_->GetSelectedRow(), 2);
  QTest::keyClick(view_.get(), Qt::Key_F3);
  EXPECT_EQ(view_->GetSelectedRow(), 3);
  QTest::keyClick(view_.get(), Qt::Key_F3);
  EXPECT_EQ(view_->GetSelectedRow(), 1);  // wrapped

  doc_->Rows()[1]->m_sectionTitle = true;
  view_->setFocus();
  QTest::keyClick(view_.get(), Qt::Key_Return);
  EXPECT_EQ(view_->GetSelectedRow(), 2);
}

// The price levels of the row menu: one per code, the line's code checked;
// choosing a level prices the line at it and keeps its tax flag.
TEST_F(OrderViewTest, PriceLevelSetsTheMatrixPrice) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  view_->OnUpdate(2, 0);
  view_->SelectRow(a);
  view_->BuildPriceLevels();
  ASSERT_EQ(view_->PriceLevels().size(), 2u);
  CLineItem before;
  ASSERT_TRUE(doc_->CopyRow(a, before));
  if (!view_->PriceLevels()[0].enabled) GTEST_SKIP() << "no matrix price at P1 in the scenario";
  ASSERT_TRUE(view_->SetPriceFromLevel(0));
  CLineItem after;
  ASSERT_TRUE(doc_->CopyRow(a, after));
  EXPECT_EQ(after.m_priceCode, "P1  ");
  EXPECT_EQ(after.m_taxable, before.m_taxable);
}

// Enter opens the line dialog over the row; a quantity and a comment typed
// there reach the document when Enter in the comment confirms.
TEST_F(OrderViewTest, LineDialogWritesBackQuantityAndComment) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  view_->OnUpdate(2, 0);
  view_->SelectRow(a);
  bool accepted = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<COrderLine*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Field(COrderLineModel::kQuantity)->setText("7");
    COrderLineEdit* comment = dialog->Field(COrderLineModel::kComment);
    comment->setFocus();
    QTest::keyClicks(comment, "rush");
    QTest::keyClick(comment, Qt::Key_Return);
    accepted = dialog->result() == QDialog::Accepted;
    if (dialog->isVisible()) dialog->reject();  // never leave the test waiting
  });
  ASSERT_TRUE(view_->EditRow());
  EXPECT_TRUE(accepted);
  CLineItem line;
  ASSERT_TRUE(doc_->CopyRow(a, line));
  EXPECT_EQ(line.m_quantityOrdered, 7);
  EXPECT_EQ(line.m_comment, "RUSH");
}
