// The pricing rules reach their windows only through the interface the
// dialogs library installs: scripted windows in their place, and none.
#include <gtest/gtest.h>

#include <cstring>

#include "methods.h"
#include "price.h"
#include "priceui.h"
#include "scenario.h"

namespace {

using namespace scenario;

// Plays the windows' part: result is the button the test pretends was pressed, 1 to accept and 2
// to cancel. ChoosePrice fills the whole selection whichever it is, so the cancelled case shows
// that ChangePrice goes by the returned code and not by what the window left behind.
class ScriptedUi : public CPriceUi {
 public:
  int result = 1;
  int chooseCalls = 0;
  int ChoosePrice(const PriceChangeRequest& request, void*, pricemethods::PriceSelection& chosen) override {
    ++chooseCalls;
    seenItem = pricemethods::FieldText(request.ItemNumber);
    chosen.MethodCode = "1X  ";
    chosen.Price = 9.87;
    chosen.SalesCost = 6.5;
    chosen.OfficeCost = 7.5;
    chosen.InvoiceCost = 5.5;
    return result;
  }
  int Calculate(double& value, void*) override {
    value *= 2;
    return result;
  }
  CString seenItem;
};

// Puts a window interface in place for one scope and restores the one InstallPriceUi handed back.
// Declare it after the ScriptedUi it points to: locals are destroyed in reverse, so the pointer is
// withdrawn before its object goes.
class Installed {
 public:
  explicit Installed(CPriceUi* ui) : m_before(InstallPriceUi(ui)) {}
  ~Installed() { InstallPriceUi(m_before); }

 private:
  CPriceUi* m_before;
};


TEST_F(PriceScenario, ChangePriceAndTheCalculatorGoThroughTheInstalledWindows) {
  ScriptedUi ui;
  Installed installed(&ui);
  PriceChangeRequest r = ChangeRequest(kPlain);
  EXPECT_EQ(ChangePrice(&r, nullptr), 1);
  EXPECT_EQ(ui.seenItem, kPlain);
  EXPECT_STREQ(r.MethodCode, "1X  ");
  EXPECT_EQ(r.LineFlag, 0);
  EXPECT_FLOAT_EQ(r.Price, 9.87f);
  EXPECT_FLOAT_EQ(r.SalesCost, 6.5f);
  EXPECT_FLOAT_EQ(r.OfficeCost, 7.5f);
  EXPECT_FLOAT_EQ(r.InvoiceCost, 5.5f);

  // Cancelled: the line as it was.
  ui.result = 2;
  // A fresh request, since the accepted call above overwrote the line's code, flag and prices.
  r = ChangeRequest(kPlain);
  EXPECT_EQ(ChangePrice(&r, nullptr), 2);
  EXPECT_STREQ(r.MethodCode, "P2  ");
  EXPECT_EQ(r.LineFlag, 'X');
  EXPECT_FLOAT_EQ(r.Price, 13.33f);

  double value = 2.5;
  ui.result = 1;
  EXPECT_EQ(DisplayCalculator(&value, nullptr), 1);
  EXPECT_DOUBLE_EQ(value, 5.0);
}

TEST_F(PriceScenario, WithoutWindowsChangePriceAndTheCalculatorFail) {
  Installed none(nullptr);
  PriceChangeRequest r = ChangeRequest(kPlain);
  EXPECT_EQ(ChangePrice(&r, nullptr), -1);
  EXPECT_STREQ(r.MethodCode, "P2  ");
  double value = 2.5;
  EXPECT_EQ(DisplayCalculator(&value, nullptr), -1);
  // The failed call leaves the caller's number alone.
  EXPECT_DOUBLE_EQ(value, 2.5);
}

}  // namespace
