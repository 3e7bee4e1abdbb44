// The order view typed into offscreen: an order of three lines over the
// order tests' database, quantities typed into the cells, one price edited,
// the totals read back; type-ahead and the price-level commands on the way.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "beep.h"
#include "myedit.h"
#include "orderfixture.h"
#include "orderlinedlg.h"
#include "orderview.h"
#include "price.h"
#include "report.h"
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
    framework::SetBeepHandler([this] { ++m_viewBeeps; });
    WriteLayout();
    COrderViewPorts ports = COrderViewPorts::Defaults();
    ports.changePrice = [this](PriceChangeRequest& r, QWidget*) {
      m_seenTaxFlag = r.LineFlag;
      r.Price = 2.5f;
      std::memcpy(r.MethodCode, "MN  ", 5);
      r.LineFlag = 0;  // as the price dialog hands it back
      return 1;
    };
    ports.priceCodes = [] { return std::vector<CString>{"P1  ", "P2  "}; };
    m_view = std::make_unique<COrderView>(m_doc.get(), ports);
    m_doc->Ports().updateAllViews = [this](DocHint hint, int arg) { m_view->OnUpdate(hint, arg); };
    m_view->resize(1000, 500);
    m_view->show();
    m_view->OnInitialUpdate();
  }
  void TearDown() override {
    m_view.reset();
    framework::SetBeepHandler({});
    msgbox::SetHandler({});
    OrderTest::TearDown();
  }

  CMyEdit* CellOf(int row) {
    const int i = row - m_view->FirstRow();
    return i >= 0 && i < static_cast<int>(m_view->Cells().size()) ? m_view->Cells()[static_cast<size_t>(i)].get()
                                                                 : nullptr;
  }
  void TypeQuantity(int row, const char* digits) {
    m_view->SelectRow(row);
    CMyEdit* cell = CellOf(row);
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, digits);
    m_view->setFocus();  // leaving the cell stores the quantity
    QApplication::processEvents();
  }

  std::unique_ptr<COrderView> m_view;
  int m_viewBeeps = 0;
  char m_seenTaxFlag = -1;
};

}  // namespace

// Three quantities typed and one price edited give the totals of those
// lines; the edited line keeps its tax flag.
TEST_F(OrderViewTest, TypedOrderTotalsFollowQuantitiesAndEditedPrice) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  const int b = Add(kLimited);
  const int c = Add(kWeighed);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  ASSERT_EQ(m_view->CurrentDisplay(), orderview::kDetailedGuide);
  ASSERT_EQ(m_view->Cells().size(), 3u);
  EXPECT_GE(m_view->RowHeight(), 35);  // a detailed order's rows hold a quantity cell

  TypeQuantity(a, "4");
  TypeQuantity(b, "2");
  TypeQuantity(c, "3");
  EXPECT_EQ(m_doc->GetPieceCount(), 9);

  m_view->SelectRow(a);
  ASSERT_TRUE(m_view->IsCommandEnabled(kCmdEditPrice));
  CLineItem before;
  ASSERT_TRUE(m_doc->CopyRow(a, before));
  ASSERT_TRUE(m_view->OnCommand(kCmdEditPrice));
  EXPECT_EQ(m_seenTaxFlag, before.m_taxable ? 1 : 0);
  CLineItem after;
  ASSERT_TRUE(m_doc->CopyRow(a, after));
  EXPECT_FLOAT_EQ(after.m_price, 2.5f);
  EXPECT_EQ(after.m_priceCode, "MN  ");
  EXPECT_EQ(after.m_taxable, before.m_taxable);

  double expected = 0;
  for (int row : {a, b, c}) {
    CLineItem line;
    ASSERT_TRUE(m_doc->CopyRow(row, line));
    double ext = line.m_quantityOrdered * static_cast<double>(line.m_price);
    if (line.m_catchWeight) ext *= line.m_weight;
    expected += RoundToCents(ext);
  }
  EXPECT_EQ(after.m_quantityOrdered, 4);
  EXPECT_NEAR(m_doc->GetMerchandiseTotal(false), expected, 0.001);
}

// Down and Up in a quantity cell take the focus to the cell of the row they
// select, so that the next digits are that row's quantity.
TEST_F(OrderViewTest, ArrowKeysTakeTheTypingToTheSelectedRowsCell) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  const int b = Add(kLimited);
  const int c = Add(kWeighed);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
  m_view->SelectRow(a);
  ASSERT_EQ(QApplication::focusWidget(), CellOf(a));
  QTest::keyClicks(QApplication::focusWidget(), "3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(m_view->GetSelectedRow(), b);
  ASSERT_EQ(QApplication::focusWidget(), CellOf(b));
  QTest::keyClicks(QApplication::focusWidget(), "2");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), CellOf(b));
  QApplication::processEvents();
  int quantities[3] = {};
  for (int row : {a, b, c}) {
    CLineItem line;
    ASSERT_TRUE(m_doc->CopyRow(row, line));
    quantities[row] = line.m_quantityOrdered;
  }
  EXPECT_EQ(quantities[a], 3);
  EXPECT_EQ(quantities[b], 2);
  EXPECT_EQ(quantities[c], 5);
}

// Each digit typed after a move lands on the row the move selected, and
// that row (its extension and price are drawn by the view, beside the cell)
// is repainted: after an arrow key, after an arrow key that scrolls, after a
// click on the row. The cells kept the rows they were bound to when the list
// scrolled, so the digits went to the row above; the detailed rows were not
// repainted at all.
TEST_F(OrderViewTest, TypedDigitsReachAndRepaintTheRowTheMoveSelected) {
  OpenNew();
  for (const char* item : {scenario::kPlain, kLimited, kWeighed, kNoFactor}) Add(item);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->resize(1000, 2 * m_view->frameWidth() + m_view->GetNonRowHeight() + 2 * m_view->RowHeight());
  m_view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
  ASSERT_EQ(m_view->VisibleRows(), 2);
  struct PaintLog : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
      return false;
    }
  } log;
  m_view->viewport()->installEventFilter(&log);
  // Each move starts from a row and answers the row it selects.
  struct Move {
    const char* name;
    int from;
    std::function<int()> go;
  };
  auto key = [](Qt::Key k, int to) {
    return [k, to] {
      QTest::keyClick(QApplication::focusWidget(), k);
      return to;
    };
  };
  const std::vector<Move> moves = {
      {"Up", 1, key(Qt::Key_Up, 0)},
      {"Down past the last shown row", 1, key(Qt::Key_Down, 2)},
      {"a click on another shown row", 2,
       [this] {
         const int to = m_view->FirstRow() == 2 ? 3 : m_view->FirstRow();
         const QRect band = m_view->RowBand(to);
         QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(20, band.center().y()));
         return to;
       }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    m_view->SelectRow(m.from);
    const int to = m.go();
    ASSERT_EQ(m_view->GetSelectedRow(), to);
    int typed = 0;
    for (const char* digit : {"3", "4"}) {
      QTest::qWait(30);  // what the move asked to paint is painted
      log.painted = QRegion();
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      QTest::keyClicks(target, digit);
      typed = typed * 10 + (digit[0] - '0');
      EXPECT_EQ(m_view->GetSelectedRow(), to) << digit;
      CLineItem line;
      ASSERT_TRUE(m_doc->CopyRow(to, line));
      EXPECT_EQ(line.m_quantityOrdered, typed) << digit;
      const QRect band = m_view->RowBand(to);
      ASSERT_FALSE(band.isEmpty());
      // The cell paints itself; the rest of the row is the view's.
      const QRegion rowOutsideCell = QRegion(band).subtracted(QRegion(CellOf(to)->geometry()));
      EXPECT_TRUE(QTest::qWaitFor([&] { return log.painted.intersected(rowOutsideCell) == rowOutsideCell; }, 1000))
          << digit;
    }
  }
  m_view->viewport()->removeEventFilter(&log);
}

// A price set by hand stays the line's through a save and a reopen: the
// reopened line shows it with its code "MN", the price dialog (Ctrl+P) opens
// on it and OK keeps it. The reopened line used to come back at the
// contract's price and code, so the dialog opened on the contract and OK
// silently repriced the line.
TEST_F(OrderViewTest, HandSetPriceComesBackAndThePriceDialogKeepsIt) {
  CreateOrderTables();
  settings::WriteProfileInt(ProfileLocation() + "Generic", "MinOrderTotal", 0);
  msgbox::Script answers;  // the chain customer has no sales tax record; the changed-prices question
  OpenNew(scenario::kChainCustomer);
  int row = Add(scenario::kContractChain);
  CLineItem priced = *m_doc->GetRow(row);
  ASSERT_EQ(priced.m_priceCode.Left(2), "PC") << "the item must be priced by its contract";
  const float byHand = priced.m_price + 0.50f;
  m_doc->SetLinePrice(row, byHand, priced.m_salesmanCost, priced.m_officeCost, priced.m_invoiceCost, "MN  ",
                      priced.m_taxable);
  ASSERT_TRUE(m_doc->OnOrderSave());
  COrderDB orders;
  COrder saved;
  ASSERT_EQ(orders.Open(), 0);
  ASSERT_EQ(orders.GetFirstOrder(saved, false), 0);
  orders.Close();

  ASSERT_TRUE(m_doc->OpenOrder(saved.Number));
  row = m_doc->FindItemRow(scenario::kContractChain, false);
  ASSERT_GE(row, 0);
  const CLineItem reopened = *m_doc->GetRow(row);
  EXPECT_FLOAT_EQ(reopened.m_price, byHand);
  EXPECT_EQ(reopened.m_priceCode, "MN  ");

  // Ctrl+P: the price library's own dialog, read as it opens and OK pressed.
  m_view->Ports().changePrice = COrderViewPorts::Defaults().changePrice;
  m_view->Ports().allowContractEdit = [] { return true; };  // a contract item's price may be set by hand
  m_view->SelectRow(row);
  ASSERT_TRUE(m_view->IsCommandEnabled(kCmdEditPrice));
  QString checked, shownPrice;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (auto* button : dialog->findChildren<QRadioButton*>())
      if (button->isChecked()) checked = button->text();
    if (auto* price = dialog->findChild<QLineEdit*>(QStringLiteral("id232"))) shownPrice = price->text().trimmed();
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("id1"))) ok->click();
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();  // never leave the test waiting
  });
  m_view->OnCommand(kCmdEditPrice);
  EXPECT_EQ(checked.remove(QChar('&')).toStdString(), "Manual Price");
  EXPECT_EQ(shownPrice.toStdString(), QString::number(static_cast<double>(byHand), 'f', 2).toStdString());
  const CLineItem after = *m_doc->GetRow(row);
  EXPECT_FLOAT_EQ(after.m_price, byHand);
  EXPECT_EQ(after.m_priceCode, "MN  ");
}

// A detailed row is as high as its one line of text or its quantity cell,
// not rounded up to whole lines (which made it two or three lines high with
// the cell at its foot), and the line editor lies over that row alone
// instead of over half of the next one.
TEST_F(OrderViewTest, RowsHoldTheirCellAndTheLineEditorCoversItsRowOnly) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  Add(kLimited);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  ASSERT_LT(m_view->CharHeight(), 30) << "the font is too large to show the raised rows";
  EXPECT_EQ(m_view->RowHeight(), 30 + 5);
  const QRect cell = CellOf(a)->geometry();
  EXPECT_EQ(cell.top(), m_view->RowBand(a).top() + 5);
  EXPECT_EQ(cell.bottom(), m_view->RowBand(a).bottom() - 1);

  m_view->SelectRow(a);
  QRect editor;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    editor = dialog->geometry();
    static_cast<QDialog*>(dialog)->reject();
  });
  ASSERT_TRUE(m_view->EditRow());
  const QRect band = m_view->RowBand(a);
  EXPECT_EQ(editor.top(), m_view->viewport()->mapToGlobal(band.topLeft()).y());
  EXPECT_EQ(editor.height(), m_view->RowHeight());
}

// A text wider than its field ends in an ellipsis; a field's blank padding
// is no text and does not make it too wide.
TEST(OrderViewText, FittedTextEllipsisOnlyForTextThatDoesNotFit) {
  testsupport::EnsureApp();
  const QFontMetrics fm(QApplication::font());
  const int width = fm.horizontalAdvance(QStringLiteral("CASE 10 LB"));
  struct Case {
    const char* text;
    const char* shown;  // nullptr: cut, with an ellipsis
  } cases[] = {
      {"CASE 10 LB", "CASE 10 LB"},
      {"CASE 10 LB        ", "CASE 10 LB"},
      {"CASE 50 LB BAG", nullptr},
  };
  for (const Case& c : cases) {
    const QString shown = COrderView::FittedText(fm, QString::fromLatin1(c.text), width);
    if (c.shown) {
      EXPECT_EQ(shown.toStdString(), c.shown) << c.text;
    } else {
      EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << c.text << " -> " << shown.toStdString();
      EXPECT_LE(fm.horizontalAdvance(shown), width) << c.text;
    }
  }
}

// Totals of seven digits before the point keep clear of their labels: the
// bar moves a value too wide for its place, and what follows it, to the
// right instead of printing it over its label.
TEST_F(OrderViewTest, WideTotalsDoNotPrintOverTheirLabels) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  m_doc->SetLineQuantity(a, 99999);
  m_doc->GetRow(a)->m_price = 178.60f;
  m_doc->GetRow(a)->m_taxable = false;
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  ASSERT_GE(m_doc->GetMerchandiseTotal(false), 1000000.0);
  const QRect bar = m_view->TotalsBarRect();
  QImage image(m_view->viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    m_view->DrawTotalsBar(p, bar);
  }
  const QFontMetrics fm(QGuiApplication::font());
  // Right of "Ext" (the first label, where the bar's layout puts it), the
  // gap the bar leaves before its value is blank.
  const int gapStart = 200 + fm.horizontalAdvance(QStringLiteral("Ext")) + 1;
  bool blank = true;
  for (int x = gapStart; x < gapStart + 4; ++x)
    for (int y = bar.top() + 3; y < bar.bottom(); ++y)
      if (image.pixelColor(x, y) != QColor(Qt::white)) blank = false;
  EXPECT_TRUE(blank);
}

// A key the cell does not take (a bare Ctrl, Shift or a function key) on
// the view or in a cell is handled once and leaves the quantity alone.
TEST_F(OrderViewTest, KeysTheCellIgnoresDoNotBounceBetweenViewAndCell) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->SelectRow(a);
  for (Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_F5}) {
    m_view->setFocus();
    QTest::keyClick(m_view.get(), key);
    QTest::keyClick(CellOf(a), key);
  }
  CellOf(a)->selectAll();
  QTest::keyClicks(CellOf(a), "4");
  m_view->setFocus();
  QApplication::processEvents();
  CLineItem line;
  ASSERT_TRUE(m_doc->CopyRow(a, line));
  EXPECT_EQ(line.m_quantityOrdered, 4);
}

// C then H finds the first description with CH; a letter that matches
// nothing beeps and keeps CH; F3 finds the next CH after the selection and
// wraps to the top. Enter on a section row moves down instead of editing.
TEST_F(OrderViewTest, TypeAheadFindsDescriptionsAndBeepsOnAMiss) {
  OpenNew();
  for (const char* item : {scenario::kPlain, kLimited, kWeighed, kNoFactor}) Add(item);
  const char* names[] = {"APPLES", "CHEDDAR", "PEACHES", "CHIVES"};
  for (int i = 0; i < 4; ++i) m_doc->Rows()[static_cast<size_t>(i)]->m_description = names[i];
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->setFocus();
  QTest::keyClick(m_view.get(), Qt::Key_C);
  QTest::keyClick(m_view.get(), Qt::Key_H);
  EXPECT_EQ(m_view->GetSelectedRow(), 1);
  QTest::keyClick(m_view.get(), Qt::Key_Z);
  EXPECT_EQ(m_viewBeeps, 1);
  EXPECT_EQ(m_view->TypeAhead().Text(), "CH");
  EXPECT_EQ(m_view->GetSelectedRow(), 1);
  QTest::keyClick(m_view.get(), Qt::Key_F3);
  EXPECT_EQ(m_view->GetSelectedRow(), 2);
  QTest::keyClick(m_view.get(), Qt::Key_F3);
  EXPECT_EQ(m_view->GetSelectedRow(), 3);
  QTest::keyClick(m_view.get(), Qt::Key_F3);
  EXPECT_EQ(m_view->GetSelectedRow(), 1);  // wrapped

  m_doc->Rows()[1]->m_sectionTitle = true;
  m_view->setFocus();
  QTest::keyClick(m_view.get(), Qt::Key_Return);
  EXPECT_EQ(m_view->GetSelectedRow(), 2);
}

// The price levels of the row menu: one per code, the line's code checked;
// choosing a level prices the line at it and keeps its tax flag.
TEST_F(OrderViewTest, PriceLevelSetsTheMatrixPrice) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->SelectRow(a);
  m_view->BuildPriceLevels();
  ASSERT_EQ(m_view->PriceLevels().size(), 2u);
  CLineItem before;
  ASSERT_TRUE(m_doc->CopyRow(a, before));
  if (!m_view->PriceLevels()[0].enabled) GTEST_SKIP() << "no matrix price at P1 in the scenario";
  ASSERT_TRUE(m_view->SetPriceFromLevel(0));
  CLineItem after;
  ASSERT_TRUE(m_doc->CopyRow(a, after));
  EXPECT_EQ(after.m_priceCode, "P1  ");
  EXPECT_EQ(after.m_taxable, before.m_taxable);
}

// Enter opens the line dialog over the row; a quantity and a comment typed
// there reach the document when Enter in the comment confirms.
TEST_F(OrderViewTest, LineDialogWritesBackQuantityAndComment) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->SelectRow(a);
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
  ASSERT_TRUE(m_view->EditRow());
  EXPECT_TRUE(accepted);
  CLineItem line;
  ASSERT_TRUE(m_doc->CopyRow(a, line));
  EXPECT_EQ(line.m_quantityOrdered, 7);
  EXPECT_EQ(line.m_comment, "RUSH");
}

// A new row list shows from its top with nothing selected: the order list
// loaded and an order opened.
// The view used to select the first row, so Enter or a digit acted on a line
// the user never chose.
TEST_F(OrderViewTest, NewRowListsStartAtTheTopWithNothingSelected) {
  OpenNew();
  for (const char* item : {scenario::kPlain, kLimited, kWeighed, kNoFactor}) Add(item);
  m_view->resize(1000, 2 * m_view->frameWidth() + m_view->GetNonRowHeight() + 2 * 40);
  for (DocHint hint : {DocHint::RowsRebuilt, DocHint::ListLoaded, DocHint::RowsRebuilt}) {
    m_view->OnUpdate(DocHint::RowsRebuilt, 0);
    m_view->GoToRow(3);
    ASSERT_EQ(m_view->GetSelectedRow(), 3);
    ASSERT_GT(m_view->FirstRow(), 0) << "the view shows every row: the first row cannot be checked";
    m_view->OnUpdate(hint, 0);
    EXPECT_EQ(m_view->GetSelectedRow(), -1) << "hint " << static_cast<int>(hint);
    EXPECT_EQ(m_view->FirstRow(), 0) << "hint " << static_cast<int>(hint);
    EXPECT_TRUE(m_view->TypeAhead().Text().IsEmpty());
  }
  EXPECT_EQ(m_view->Cells().size(), static_cast<size_t>(m_view->VisibleRows()));
  EXPECT_EQ(m_view->Cells()[0]->Row(), 0);

  for (int row = 0; row < 4; ++row) m_doc->SetLineQuantity(row, 1);
  m_view->GoToRow(2);
  m_doc->OnSummary();
  ASSERT_TRUE(m_doc->IsSummaryMode());
  EXPECT_EQ(m_view->GetSelectedRow(), -1);
  EXPECT_EQ(m_view->FirstRow(), 0);
  // Back to the detailed rows, a selected summary line stays selected.
  m_view->GoToRow(1);
  CLineItem chosen;
  ASSERT_TRUE(m_doc->CopyRow(1, chosen));
  m_doc->OnSummary();
  ASSERT_FALSE(m_doc->IsSummaryMode());
  CLineItem shown;
  ASSERT_GE(m_view->GetSelectedRow(), 0);
  ASSERT_TRUE(m_doc->CopyRow(m_view->GetSelectedRow(), shown));
  EXPECT_EQ(shown.m_itemKey, chosen.m_itemKey);
}

// The Font command stores the font and uses it at once: the rows take the
// new height and the cells move with them. A font confirmed unchanged keeps
// its size (storing the ascent as the height shrank it at every confirmation).
TEST_F(OrderViewTest, FontCommandAppliesTheChosenFontAtOnce) {
  QFont offered;
  QFont answer;
  m_view->Ports().chooseFont = [&](QFont& font, QWidget*) {
    offered = font;
    if (answer != QFont()) font = answer;
    return true;
  };
  OpenNew();
  for (const char* item : {scenario::kPlain, kLimited, kWeighed}) Add(item);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  const int rowHeight = m_view->RowHeight();
  ASSERT_GE(m_view->Cells().size(), 2u);

  answer = QFont("DejaVu Sans");
  answer.setPixelSize(40);
  ASSERT_TRUE(m_view->OnCommand(kCmdFont));
  EXPECT_EQ(m_view->RowFont().pixelSize(), 40);
  EXPECT_EQ(m_view->RowFont().family(), QString("DejaVu Sans"));
  EXPECT_EQ(m_view->RowFont().weight(), answer.weight());
  EXPECT_EQ(settings::GetProfileInt("Font", "Height", 0), -40);
  EXPECT_EQ(settings::GetProfileString("Font", "FaceName", ""), "DejaVu Sans");
  EXPECT_GT(m_view->RowHeight(), rowHeight);
  EXPECT_GE(m_view->RowHeight(), 35);
  const auto& cells = m_view->Cells();
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[1]->geometry().top() - cells[0]->geometry().top(), m_view->RowHeight());
  EXPECT_EQ(cells[0]->geometry().bottom(), m_view->GetCaptionHeight() + m_view->RowHeight() - 1);

  answer = QFont();  // the dialog confirmed as it opened
  ASSERT_TRUE(m_view->OnCommand(kCmdFont));
  EXPECT_EQ(offered.pixelSize(), 40);
  EXPECT_EQ(m_view->RowFont().pixelSize(), 40);
  EXPECT_EQ(settings::GetProfileInt("Font", "Height", 0), -40);
}

// Add Comment shows the line's comment and kind; OK stores them on an
// editable order, Cancel changes nothing, and without a dialog installed the
// command is off.
TEST_F(OrderViewTest, AddCommentStoresTheCommentOfAnEditableOrder) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  m_doc->SetLineComment(a, "OLD", 3);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->SelectRow(a);
  EXPECT_FALSE(m_view->IsCommandEnabled(kCmdAddComment));

  CString seen;
  int seenKind = -1;
  bool ok = true;
  m_view->Ports().lineComment = [&](CString& comment, int& kind, QWidget*) {
    seen = comment;
    seenKind = kind;
    comment = "LEAVE AT BACK DOOR";
    kind = 2;
    return ok;
  };
  ASSERT_TRUE(m_view->IsCommandEnabled(kCmdAddComment));
  ok = false;
  ASSERT_TRUE(m_view->OnCommand(kCmdAddComment));
  CLineItem line;
  ASSERT_TRUE(m_doc->CopyRow(a, line));
  EXPECT_EQ(line.m_comment, "OLD");
  ok = true;
  ASSERT_TRUE(m_view->OnCommand(kCmdAddComment));
  EXPECT_EQ(seen, "OLD");
  EXPECT_EQ(seenKind, 3);
  ASSERT_TRUE(m_doc->CopyRow(a, line));
  EXPECT_EQ(line.m_comment, "LEAVE AT BACK DOOR");
  EXPECT_EQ(line.m_commentKind, 2);
}

// A historical order shows a line's comment in the dialog but keeps it.
TEST_F(OrderViewTest, AddCommentOnAHistoricalOrderStoresNothing) {
  COrder o = testdata::Order(orderfixture::kCustomer, 'C');
  testdata::StoreOrder<CHistOrderDB>(o, {testdata::OrderLine(kLimited, scenario::kUnit)},
                                     {1, 50.0, 4.0, 40.0, 30.0, 2.0});
  ASSERT_EQ(m_doc->ShowHistoricalOrder(o.Number), 1);
  ASSERT_FALSE(m_doc->IsOrderEditable());
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->SelectRow(0);
  int shown = 0;
  m_view->Ports().lineComment = [&](CString& comment, int&, QWidget*) {
    ++shown;
    comment = "CHANGED";
    return true;
  };
  ASSERT_TRUE(m_view->OnCommand(kCmdAddComment));
  EXPECT_EQ(shown, 1);
  CLineItem line;
  ASSERT_TRUE(m_doc->CopyRow(0, line));
  EXPECT_NE(line.m_comment, "CHANGED");
}

// Print and Print Preview run the Report library's print loop, and so does
// the print command the library posts to the view; a failed run says so.
TEST_F(OrderViewTest, PrintCommandsRunTheReportPrintLoop) {
  std::vector<bool> runs;
  int answer = 1;
  m_view->Ports().printReport = [&](QWidget* parent, bool preview) {
    EXPECT_EQ(parent, m_view.get());
    runs.push_back(preview);
    return answer;
  };
  ASSERT_TRUE(m_view->IsCommandEnabled(kCmdPrint));
  ASSERT_TRUE(m_view->OnCommand(kCmdPrint));
  ASSERT_TRUE(m_view->OnCommand(kCmdPrintPreview));
  QCoreApplication::postEvent(m_view.get(), new ReportCommandEvent(kPrintCommand));
  QApplication::processEvents();
  EXPECT_EQ(runs, (std::vector<bool>{false, true, false}));

  msgbox::Script boxes;
  answer = -1;
  ASSERT_TRUE(m_view->OnCommand(kCmdPrint));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "The report could not be printed.");
}
