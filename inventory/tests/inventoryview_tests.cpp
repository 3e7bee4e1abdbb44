// The inventory view's rules and widgets: what a row paints in each field,
// the weight cell's steps and limits, and over a real document the cells a
// row gets, where Enter takes the keyboard, the count cell's limits and the
// cells following the caption line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "beep.h"
#include "invcells.h"
#include "inventoryfixture.h"
#include "inventoryview.h"
#include "msgbox.h"
#include "orderviewrules.h"
#include "testapp.h"
#include "weightcell.h"

using namespace inventory;

namespace {

CLineItem PaintedLine() {
  CLineItem line;
  line.m_itemKey = "ITEM01      CS ";
  line.m_itemSuffix = 'X';
  line.m_itemNotes = "a note";  // the order view paints the item green for it
  line.m_price = 12.0f;
  line.m_rulesPrice = 12.0f;
  line.m_quantityAvailable = 0;  // the order view paints it red
  line.m_salesmanCost = 9.0f;
  line.m_quantityOrdered = 7;
  line.m_parLevel = 10;
  line.m_lastCount = 4;
  line.m_dateCounted = qclock::FromLocal(2024, 6, 14, 9, 30, 0);
  line.m_countedWeight = 12.5f;
  line.m_weight = 3.0f;
  return line;
}

}  // namespace

// Only what a stock count shows, coloured only where the price is not the
// rules price; a wrong field would show costs to a customer or hide the
// weight that values a catch-weight item.
TEST(InventoryFieldText, FieldsOfAStockCount) {
  struct Case {
    const char* name;
    int field;
    std::function<void(CLineItem&)> change;
    const char* text;
    orderview::Colour colour;
  };
  using orderview::Colour;
  const std::vector<Case> cases = {
      {"price as ruled", 4, {}, " 12.00", Colour::Text},
      {"price a cent off the rules", 4, [](CLineItem& l) { l.m_rulesPrice = 12.01f; }, " 12.00", Colour::Red},
      {"price without rules price", 4, [](CLineItem& l) { l.m_rulesPrice = -1.0f; }, " 12.00", Colour::Text},
      {"item with notes", 1, {}, "ITEM01X", Colour::Text},
      {"nothing available", 16, {}, "     0", Colour::Text},
      {"count", 17, {}, "  7", Colour::Text},
      {"weight of a plain item", 30, {}, "", Colour::Text},
      {"weight counted", 30, [](CLineItem& l) { l.m_catchWeight = true; }, "   12.5", Colour::Text},
      {"item number", 43, {}, "ITEM01", Colour::Text},
      {"par level", 65, {}, "   10", Colour::Text},
      {"last count", 66, {}, "    4", Colour::Text},
      {"date counted", 67, {}, "06/14/2024", Colour::Text},
      {"salesman cost", 11, {}, "", Colour::Text},
      {"extension", 20, {}, "", Colour::Text},
      {"order status", 23, {}, "", Colour::Text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLineItem line = PaintedLine();
    if (c.change) c.change(line);
    orderview::FieldContext context;
    context.width = 6;
    context.inventory = true;
    const orderview::FieldPaint p = orderview::FieldText(c.field, line, context);
    EXPECT_EQ(p.text, CString(c.text));
    EXPECT_EQ(p.colour, c.colour);
  }
}

// The weight cell counts in tenths within 0 to 9999.9; the arrows move
// whole pounds.
TEST(WeightCell, StepsAndLimits) {
  struct Case {
    const char* name;
    float weight;
    std::function<CWeightCellModel::Effect(CWeightCellModel&)> act;
    const char* text;
    bool beep;
    bool report;
    float reported;
  };
  const std::vector<Case> cases = {
      {"right at the top", 9999.9f, [](CWeightCellModel& m) { return m.Step(+1); }, "9999.9", true, false, 0},
      {"left to nothing", 0.1f, [](CWeightCellModel& m) { return m.Step(-1); }, "", false, true, 0.0f},
      {"left at nothing", 0.0f, [](CWeightCellModel& m) { return m.Step(-1); }, "", true, false, 0},
      {"right from nothing", 0.0f, [](CWeightCellModel& m) { return m.Step(+1); }, "0.1", false, true, 0.1f},
      {"spin up from a fraction", 2.4f, [](CWeightCellModel& m) { return m.Spin(+1); }, " 3", false, true, 3.0f},
      {"spin down to nothing", 0.5f, [](CWeightCellModel& m) { return m.Spin(-1); }, "", false, true, 0.0f},
      {"spin at the top", 9999.0f, [](CWeightCellModel& m) { return m.Spin(+1); }, "9999.0", false, false, 0},
      {"plus", 4.0f,
       [](CWeightCellModel& m) {
         CWeightCellModel::Effect e;
         m.BeforeChar('+', e);
         return m.AfterChar(m.Text());
       },
       "4.1", false, true, 4.1f},
      {"a letter", 4.0f,
       [](CWeightCellModel& m) {
         CWeightCellModel::Effect e;
         EXPECT_EQ(m.BeforeChar('x', e), CWeightCellModel::CharAction::Drop);
         return e;
       },
       "4.0", false, false, 0},
      {"typed over the top", 1.0f,
       [](CWeightCellModel& m) {
         CWeightCellModel::Effect e;
         EXPECT_EQ(m.BeforeChar('9', e), CWeightCellModel::CharAction::PassToEdit);
         m.FocusOut();
         m.SetText("123456.7");
         m.SetModified(true);
         return m.FocusOut();
       },
       "9999.9", false, true, 9999.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWeightCellModel model(3, c.weight, true);
    const CWeightCellModel::Effect e = c.act(model);
    EXPECT_EQ(model.Text(), c.text);
    EXPECT_EQ(e.beep, c.beep);
    EXPECT_EQ(e.report, c.report);
    if (c.report) {
      EXPECT_FLOAT_EQ(e.weight, c.reported);
    }
  }
  // A cell of a row that has no weight takes nothing.
  CWeightCellModel plain(0, 0.0f, false);
  EXPECT_TRUE(plain.Step(+1).beep);
  EXPECT_TRUE(plain.Spin(+1).beep);
  CWeightCellModel::Effect e;
  EXPECT_EQ(plain.BeforeChar('5', e), CWeightCellModel::CharAction::Drop);
  EXPECT_TRUE(e.beep);
}

class InventoryViewTest : public InventoryTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    InventoryTest::SetUp();
    if (HasFatalFailure()) return;
    // Both layouts: the count at the end of the line.
    for (const char* display : {"Inventory Level Entry Display", "Par Level Entry Display"}) {
      const CString section = CString("Displays\\") + display;
      settings::WriteProfileString(section, "Item0", "1 4 2 1 0 Ln");
      settings::WriteProfileString(section, "Item2", "1 30 0 2 0 Item Description");
      settings::WriteProfileString(section, "Item17", "1 5 2 3 0 Count");
    }
    framework::SetBeepHandler([this] { ++m_beeps; });
    // The row without an item unit says so once; no box waits for a user.
    m_boxes = std::make_unique<msgbox::Script>();
    CInventoryViewPorts ports;
    ports.costLevel = [] { return 3; };
    CInventoryPorts docPorts = Ports();
    docPorts.updateAllViews = [this](DocHint hint, int argument) {
      if (m_view) m_view->OnUpdate(hint, argument);
    };
    m_doc = std::make_unique<CInventoryDoc>(docPorts);
    m_view = std::make_unique<CInventoryView>(m_doc.get(), ports);
    m_view->resize(900, 400);
    m_view->show();
    m_view->activateWindow();
    // Where Enter takes the keyboard is the focus of an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
    m_view->OnInitialUpdate();
  }
  void TearDown() override {
    framework::SetBeepHandler({});
    m_view.reset();
    m_boxes.reset();
    InventoryTest::TearDown();
  }
  void Key(QWidget* to, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
  }

  std::unique_ptr<msgbox::Script> m_boxes;
  std::unique_ptr<CInventoryView> m_view;
  int m_beeps = 0;
};

// Only a catch-weight row has a weight to enter, and par levels have none.
TEST_F(InventoryViewTest, WeightCellsOnlyForCatchWeightRowsWhileCounting) {
  Open();
  ASSERT_GT(m_view->QuantityCellCount(), 0);
  EXPECT_EQ(m_view->Columns()[1].GetCaption(), CString("Item Description"));
  const int catchRow = RowOf(invfixture::kCatch);
  ASSERT_GE(catchRow, 0);
  ASSERT_EQ(m_view->WeightCellCount(), m_view->QuantityCellCount());
  for (int row = 0; row < m_doc->RowCount(); ++row) {
    SCOPED_TRACE(row);
    CWeightEditBox* weight = m_view->WeightCellOfRow(row);
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->isEnabled(), row == catchRow);
    EXPECT_EQ(weight->isHidden(), row != catchRow);
  }
  m_doc->OnParLevels();
  EXPECT_EQ(m_view->Display(), displaylayout::kParLevels);
  EXPECT_EQ(m_view->WeightCellCount(), 0);
  EXPECT_GT(m_view->QuantityCellCount(), 0);
  EXPECT_EQ(m_view->TotalsTitle(), CString("PAR LEVEL"));
}

// Enter goes from a catch-weight row's count to its weight, from there to
// the next row's count; a plain row's count goes straight on.
TEST_F(InventoryViewTest, EnterGoesFromCountToWeightToTheNextRow) {
  Open();
  const int catchRow = RowOf(invfixture::kCatch);
  ASSERT_GE(catchRow, 0);
  ASSERT_LT(catchRow + 1, m_doc->RowCount()) << "the fixture's catch-weight item is not the last";
  m_view->GoToRow(catchRow);
  CInvEditBox* count = m_view->CountCellOfRow(catchRow);
  ASSERT_NE(count, nullptr);
  Key(count, Qt::Key_5, "5");
  Key(count, Qt::Key_Return);
  CWeightEditBox* weight = m_view->WeightCellOfRow(catchRow);
  EXPECT_EQ(QApplication::focusWidget(), weight);
  Key(weight, Qt::Key_Right);
  Key(weight, Qt::Key_Return);
  EXPECT_EQ(m_view->GetSelectedRow(), catchRow + 1);
  EXPECT_EQ(QApplication::focusWidget(), m_view->CountCellOfRow(catchRow + 1));
  CLineItem* row = m_doc->GetLine(catchRow);
  EXPECT_EQ(row->m_quantityOrdered, 5);
  EXPECT_FLOAT_EQ(row->m_countedWeight, 0.1f);

  m_view->GoToRow(0);
  ASSERT_NE(RowOf(scenario::kPlain), catchRow);
  m_view->GoToRow(RowOf(scenario::kPlain));
  Key(m_view->CountCellOfRow(RowOf(scenario::kPlain)), Qt::Key_Return);
  EXPECT_EQ(m_view->GetSelectedRow(), RowOf(scenario::kPlain) + 1);
}

// The count steps within 0 to 9999 and beeps at either end.
TEST_F(InventoryViewTest, CountCellBeepsAtItsLimits) {
  Open();
  m_doc->SetLineQuantity(0, 9999);
  m_view->GoToRow(0);
  m_view->viewport()->repaint();
  CInvEditBox* cell = m_view->CountCellOfRow(0);
  ASSERT_NE(cell, nullptr);
  cell->SetRow(0, 9999, 0);
  Key(cell, Qt::Key_Plus, "+");
  EXPECT_EQ(m_beeps, 1);
  EXPECT_EQ(m_doc->GetLine(0)->m_quantityOrdered, 9999);
  cell->SetRow(0, 0, 0);
  Key(cell, Qt::Key_Minus, "-");
  EXPECT_EQ(m_beeps, 2);
  Key(cell, Qt::Key_Plus, "+");
  EXPECT_EQ(m_beeps, 2);
  EXPECT_EQ(m_doc->GetLine(0)->m_quantityOrdered, 1);
}

// Without the caption line every cell moves up by its height, and back.
TEST_F(InventoryViewTest, HiddenCaptionsMoveBothCellsUp) {
  Open();
  const int catchRow = RowOf(invfixture::kCatch);
  const int captionHeight = m_view->GetCaptionHeight();
  ASSERT_GT(captionHeight, 0);
  const QRect count = m_view->CountCellOfRow(catchRow)->geometry();
  const QRect weight = m_view->WeightCellOfRow(catchRow)->geometry();
  EXPECT_TRUE(m_view->OnCommand(kCmdItemLabels));
  EXPECT_FALSE(m_view->CaptionsShown());
  EXPECT_EQ(m_view->CountCellOfRow(catchRow)->geometry(), count.translated(0, -captionHeight));
  EXPECT_EQ(m_view->WeightCellOfRow(catchRow)->geometry(), weight.translated(0, -captionHeight));
  EXPECT_EQ(weight.left() - count.left(), CInventoryView::kWeightOffset);
  m_view->OnCommand(kCmdItemLabels);
  EXPECT_EQ(m_view->CountCellOfRow(catchRow)->geometry(), count);
}
