// The price selection dialog on screen (offscreen): opened through
// ChangePrice, a method picked and OK pressed; typing into its fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>

#include "msgbox.h"
#include "price.h"
#include "priceseldlg.h"
#include "scenario.h"

namespace {

using namespace scenario;
using Model = CPriceSelectionModel;

// Drives the price selection dialog through its real widgets, found by the model's control ids.
// Two tests open it with ChangePrice, which blocks until the dialog closes, so their actions are
// queued beforehand and run inside the dialog's event loop. The third builds the dialog directly
// and types into it without a modal loop. The set-up prepares the application and the Qt interface
// before the scenario's data.
class PriceSelectionDialog : public PriceScenario {
 protected:
  void SetUp() override {
    EnsureApp();
    InstallQtPriceUi();
    PriceScenario::SetUp();
  }


  // Runs `act` on the dialog once ChangePrice shows it; a dialog still open
  // after ten seconds is cancelled, so a failing test cannot hang.
  static int ChangePriceWith(PriceChangeRequest& request, std::function<void(CPriceDlg&)> act) {
    // A local timer, so it ends with this call and cannot close a dialog of a later test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      // Takes whatever dialog is on top, which may be a message box and not the price dialog. The
      // cast gives null when none is open.
      if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    guard.start(10000);
    // Has to be queued before ChangePrice is called. A zero timer fires once an event loop runs,
    // and that is the dialog's own.
    QTimer::singleShot(0, [act] {
      auto* dlg = qobject_cast<CPriceDlg*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves only this lambda. The dialog then stays open until the guard
      // rejects it.
      ASSERT_NE(dlg, nullptr);
      act(*dlg);
    });
    return ChangePrice(&request, nullptr);
  }

  // The cast gives null for an id without a control as well as for one of another type.
  static QRadioButton* Radio(CPriceDlg& dlg, int id) { return qobject_cast<QRadioButton*>(dlg.Control(id)); }
  static QLineEdit* Edit(CPriceDlg& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.Control(id)); }
};

TEST_F(PriceSelectionDialog, PickAMethodAndPressOk) {
  msgbox::Script script;
  PriceChangeRequest r = ChangeRequest(kContractChain);
  const int result = ChangePriceWith(r, [](CPriceDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Price Selection");
    // The buttons one under the other in the sequence's order.
    const int order[] = {Model::kIdQuote, Model::kIdManual, Model::kIdOneTimeDeal, Model::kIdPurchaseContract,
                         Model::kIdContract, Model::kIdCostPlus, Model::kIdMarket, Model::kIdSpecial,
                         Model::kIdLastMargin, Model::kIdMatrix};
    // Ten buttons in steps of 22 from 36, so the last one sits at 234.
    int top = 36;
    for (int id : order) {
      QRadioButton* b = Radio(dlg, id);
      ASSERT_NE(b, nullptr) << id;
      EXPECT_EQ(b->geometry(), QRect(16, top, 140, 18)) << id;
      top += 22;
    }
    EXPECT_EQ(dlg.Control(Model::kIdNoCharge), nullptr);
    EXPECT_FALSE(Radio(dlg, Model::kIdPurchaseContract)->isEnabled());
    EXPECT_TRUE(Radio(dlg, Model::kIdMatrix)->isChecked());
    // Prices are padded on the left to nine characters, and the tests compare the blanks too.
    // 13.33 is the sales cost 10.00 divided by 0.75.
    EXPECT_EQ(Edit(dlg, Model::kIdPriceEdit)->text(), "    13.33");
    // Cost level 3: the sales and the office cost.
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(Model::kIdCostText))->text().count('\n'), 1);

    Radio(dlg, Model::kIdContract)->click();
    EXPECT_TRUE(Radio(dlg, Model::kIdContract)->isChecked());
    EXPECT_FALSE(Radio(dlg, Model::kIdMatrix)->isChecked());
    // The contract's margin of 20 gives 10.00 / 0.80.
    EXPECT_EQ(Edit(dlg, Model::kIdPriceEdit)->text(), "    12.50");
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(Model::kIdOk)), Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(r.MethodCode, "PC^ ");
  EXPECT_FLOAT_EQ(r.Price, 12.50f);
  EXPECT_EQ(r.LineFlag, 0);
  EXPECT_FLOAT_EQ(r.SalesCost, kSalesCost);
  EXPECT_FLOAT_EQ(r.OfficeCost, kOfficeCost);
  EXPECT_FLOAT_EQ(r.InvoiceCost, kInvoiceCost);
  // The price check asked nothing, so OK closed the dialog without a message box.
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(PriceSelectionDialog, CancelLeavesTheLineAlone) {
  PriceChangeRequest r = ChangeRequest(kContractChain);
  const PriceChangeRequest before = r;
  const int result = ChangePriceWith(r, [](CPriceDlg& dlg) {
    // Changes the selection first, so that Cancel has something to throw away.
    Radio(dlg, Model::kIdContract)->click();
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(Model::kIdCancel)), Qt::LeftButton);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
}

TEST_F(PriceSelectionDialog, TypingFollowsTheFields) {
  // ChangePrice is not involved here, so the customer's pricing has to be loaded before the dialog
  // is built.
  LoadCustomerPricing(kChainCustomer);
  PriceDlgLine line;
  line.ItemNumber = kPlain;
  line.UnitCode = kUnit;
  line.PricingKey = "STDKEY";
  line.MethodCode = "P2  ";
  line.SalesCost = 8.00f;
  line.OfficeCost = kOfficeCost;
  line.InvoiceCost = kInvoiceCost;
  CPriceDlg dlg(line, nullptr);
  dlg.show();

  QLineEdit* price = Edit(dlg, Model::kIdPriceEdit);
  price->selectAll();
  QTest::keyClicks(price, "12a.5");
  // The letter turns into a blank, where reading stops, so the price counts as 12.00.
  EXPECT_EQ(price->text(), "12 .5");
  EXPECT_TRUE(Radio(dlg, Model::kIdManual)->isChecked());
  EXPECT_FALSE(Radio(dlg, Model::kIdMatrix)->isChecked());

  // The margin field opens with "..", and a typed margin sets the price.
  QLineEdit* margin = Edit(dlg, Model::kIdMarginEdit);
  EXPECT_FALSE(margin->isEnabled());
  qobject_cast<QPushButton*>(dlg.Control(Model::kIdMarginButton))->click();
  EXPECT_TRUE(margin->isEnabled());
  EXPECT_EQ(margin->text(), "33.33");  // 8.00 under 12.00
  margin->selectAll();
  // Replaces the selected text key by key: the 2 alone prices at 8.00 / 0.98, and with the 0 it
  // becomes 8.00 / 0.80.
  QTest::keyClicks(margin, "20");
  EXPECT_EQ(price->text(), "    10.00");

  // A price code picked from the list prices by its level.
  auto* codes = qobject_cast<QComboBox*>(dlg.Control(Model::kIdPriceCodeBox));
  ASSERT_EQ(codes->count(), 3);
  EXPECT_EQ(codes->currentText(), "P2   - Price code P2");
  // Emitted by hand, because Qt sends this signal only when a user picks an entry, not when code
  // changes the index.
  emit codes->activated(0);
  EXPECT_TRUE(Radio(dlg, Model::kIdMatrix)->isChecked());
  EXPECT_EQ(price->text(), "     9.50");  // 8.00 + 1.50
  // 1.50 of 9.50 is 15.79 percent: the shown margin follows the new price.
  EXPECT_EQ(margin->text(), "15.79");
}

}  // namespace
