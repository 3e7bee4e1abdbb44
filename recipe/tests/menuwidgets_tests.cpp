// The ingredient list, the recipe selection and the item selection
// offscreen: what the widgets show of their models and that the user's
// clicks and keys reach them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "beep.h"
#include "menulistctrl.h"
#include "msgbox.h"
#include "recipetables.h"
#include "records.h"
#include "selectdlgs.h"
#include "testapp.h"
#include "testdb.h"

namespace {

using namespace testdata;

CString P(const char* text, int width) {
  CString s = text;
  while (s.GetLength() < width) s += ' ';
  return s;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class MenuWidgets : public DbFolderTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    CItem flour = Item(P("FLOUR", 12), "FLOUR ALL PURPOSE", {});
    flour.Units[0] = "BG ";
    flour.Units[1] = "CS ";
    Put<CItemDB>(flour);
    framework::SetBeepHandler([this] { ++beeps; });
  }
  void TearDown() override {
    framework::SetBeepHandler({});
    DbFolderTest::TearDown();
  }
  static MenuListPorts Ports() {
    MenuListPorts p;
    p.defaultPrice = [](PriceRequest* r) {
      r->ComputedPrice = 20.0f;
      return 0;
    };
    return p;
  }
  int beeps = 0;
};

// The list shows the model's texts with a changed cost in red bold, and an
// edited cell reaches the model, whose change the editor hears as 1.
TEST_F(MenuWidgets, ListShowsItsLinesAndSignalsEdits) {
  QWidget window;
  window.resize(1000, 300);
  auto* list = new CMenuListCtrl(&window, Ports());
  list->setGeometry(0, 0, 1000, 300);
  list->InsertMenuColumns();
  list->SetCustomer("C00001");
  const int row = list->AddLine("FLOUR", "BG", "", 25, 4, "", 2);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(list->CListCtrlStyled::GetItemText(row, kMenuItemCost), "25.00");
  EXPECT_EQ(list->CListCtrlStyled::GetItemText(row, kMenuRecipeCost), "12.50");
  const ListCellStyle cost = list->CellStyle(row, kMenuItemCost, false);
  EXPECT_EQ(cost.Text, kChangedRed);
  ASSERT_TRUE(cost.Font.has_value());
  EXPECT_EQ(cost.Font->Weight, 700);
  EXPECT_NE(list->CellStyle(row, kMenuBrand, false).Text, kChangedRed);

  QSignalSpy changed(list, &CMenuListCtrl::lineChanged);
  const QPoint cell = list->visualRect(list->model()->index(row, kMenuPortions)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
  auto* edit = qobject_cast<QLineEdit*>(list->Editor());
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "4");
  QTest::keyClick(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(list->CListCtrlStyled::GetItemText(row, kMenuRecipeCost), "25.00");
  EXPECT_DOUBLE_EQ(list->TotalCost(), 25.0);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 1);

  // The unit column of a line with two units is a choice list.
  const QPoint unit = list->visualRect(list->model()->index(row, kMenuUnit)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, unit);
  auto* choice = qobject_cast<QComboBox*>(list->Editor());
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->count(), 2);
  EXPECT_EQ(choice->itemText(0), "CS ");
}

// A fresh line left without an item loses its row in the widget too.
TEST_F(MenuWidgets, AbandonedNewLineLosesItsRow) {
  CMenuListCtrl list(nullptr, Ports());
  list.InsertMenuColumns();
  list.AddLine("FLOUR", "BG", "", 0, 0, "", 1);
  const int fresh = list.AddLine("", "", "New Item", 0, 0, "", 1);
  list.EndCellEdit({fresh, kMenuItem, std::nullopt});
  EXPECT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.MenuModel().RowCount(), 1);
}

// The recipe selection shows the customer's recipes in bands; typing finds
// a description, a miss beeps; Delete removes the selected recipe.
TEST_F(MenuWidgets, RecipeSelectionOffscreen) {
  for (const auto& [key, name] : {std::pair{"K1", "CHICKEN PIE"}, std::pair{"K2", "TOMATO SOUP"}}) {
    CMenuHdr h;
    h.RecipeKey = P(key, 14);
    h.CustomerNumber = P("C00001", 8);
    h.RecipeName = name;
    h.Type = 'C';
    CMenuHdrDB db;
    OpenOrCreate(db);
    ASSERT_EQ(db.InsertRecord(h), 0);
  }
  CRecipeSelect dlg("C00001");
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  CMyListCtrl* list = dlg.List();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->CListCtrlStyled::GetItemText(1, 1), "TOMATO SOUP");
  EXPECT_EQ(list->CellStyle(1, 0, false).Back, kOddBand);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_S);
  QTest::keyClick(list, Qt::Key_O);
  EXPECT_EQ(dlg.Model().Selected(), 1);
  EXPECT_TRUE(list->topLevelItem(1)->isSelected());
  QTest::keyClick(list, Qt::Key_Q);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(dlg.Model().SearchText(), "SO");

  msgbox::Script yes({msgbox::IdYes});
  dlg.findChild<QPushButton*>("id1031")->click();
  EXPECT_EQ(list->topLevelItemCount(), 1);
  dlg.findChild<QPushButton*>("id1")->click();  // nothing selected: stays open
  EXPECT_TRUE(dlg.isVisible());
  list->setCurrentItem(list->topLevelItem(0));
  dlg.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.ChosenKey(), "K1");
}

// The item selection lists the results sorted, shows the prompt, and
// "Select Item" takes the selected row's item and first unit.
TEST_F(MenuWidgets, ItemSelectionOffscreen) {
  CItemSelectionDlg dlg;
  dlg.AddItem("ITEM2", "CS  BX     ", "SECOND");
  dlg.AddItem("ITEM1", "LB         ", "FIRST");
  dlg.SetPrompt("Found 2 items matching it.");
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_EQ(dlg.List()->CListCtrlStyled::GetItemText(0, 0), "ITEM1");
    EXPECT_EQ(dlg.findChild<QLineEdit*>("id1019")->text(), "Found 2 items matching it.");
    dlg.List()->setCurrentItem(dlg.List()->topLevelItem(1));
    dlg.findChild<QPushButton*>("id1")->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.ChosenItem(), "ITEM2");
  EXPECT_EQ(dlg.ChosenUnit(), "CS ");
}

}  // namespace
