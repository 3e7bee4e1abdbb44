// The calculator: its key sequences on the model, and the dialog offscreen.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "calcdlg.h"
#include "calcmodel.h"
#include "price.h"
#include "pricefixture.h"
#include "priceseldlg.h"

namespace {

// What is left after a row of keys: the value, the text shown and the number of keys the model
// refused.
struct Outcome {
  double accumulator;
  std::string display;
  int beeps;
};

// Keys: digits, '.', 'X', '/', '+', '-', '=', 'C' (Clr).
Outcome RunKeys(double start, const std::string& keys) {
  // A fresh model for each call, so no pending operator carries over from one row to the next.
  CCalcModel m(start);
  m.Open();
  int beeps = 0;
  for (char k : keys) {
    bool ok = true;
    switch (k) {
      case '.': ok = m.Point(); break;
      case 'X': ok = m.Press(CCalcModel::kMultiply); break;
      case '/': ok = m.Press(CCalcModel::kDivide); break;
      case '+': ok = m.Press(CCalcModel::kAdd); break;
      case '-': ok = m.Press(CCalcModel::kSubtract); break;
      case '=': ok = m.Press(CCalcModel::kEquals); break;
      case 'C': m.Clear(); break;
      // Any character not listed above is taken as a digit, so the rows must hold nothing but the
      // known keys.
      default: ok = m.Digit(k - '0'); break;
    }
    if (!ok) ++beeps;
  }
  return {m.Accumulator(), m.Display().str(), beeps};
}

}  // namespace

TEST(PriceCalculatorModel, KeySequences) {
  struct Case {
    double start;
    const char* keys;
    double accumulator;
    const char* display;
    int beeps;
  };
  // A computed whole number is shown with a closing point, as in "25.", while typed digits are
  // shown as typed, as in "7". Dividing by zero shows "Error" without a beep and keeps the 10; the
  // next digit starts a new number. In "X3X4=" the second X already works out 6, which then
  // becomes 24.
  const Case cases[] = {
      {12.5, "", 12.5, "12.5", 0},
      {12.5, "X2=", 25.0, "25.", 0},
      {10.0, "/0=", 10.0, "Error", 0},
      {10.0, "/0=5", 10.0, "5", 0},
      {10.0, "+5==", 15.0, "15.", 1},     // the second equals beeps
      {0.0, "1..5", 0.0, "1.5", 1},       // the second point beeps
      {10.0, "X+5=", 15.0, "15.", 0},     // the later operator replaces the earlier
      {10.0, "-4=", 6.0, "6.", 0},
      {3.0, "/4=", 0.75, "0.75", 0},
      {0.0, "12.5+3=", 15.5, "15.5", 0},
      {12.5, "7", 12.5, "7", 0},          // typed digits are not the value yet
      {5.0, ".5X4=", 2.0, "2.", 0},       // a point first starts "0."
      {7.0, "C", 0.0, "0", 0},
      {7.0, "C3+4=", 7.0, "7.", 0},
      {2.0, "X3X4=", 24.0, "24.", 0},     // chained operators compute as they go
      {-2.25, "", -2.25, "-2.25", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.keys);
    const Outcome o = RunKeys(c.start, c.keys);
    EXPECT_DOUBLE_EQ(o.accumulator, c.accumulator);
    EXPECT_EQ(o.display, c.display);
    EXPECT_EQ(o.beeps, c.beeps);
  }
}

TEST(PriceCalculatorModel, DisplayFormat) {
  // Small values stay plain down to 1e-9, change to an exponent with two decimals at 1.5e-10 and
  // are shown as zero at 1e-13. The long tail of 123456.789 is its binary approximation carried to
  // twelve decimals.
  const std::pair<double, const char*> cases[] = {
      {12.5, "12.5"},         {3.0, "3."},           {0.0, "0."},
      {0.05, "0.05"},         {0.5, "0.5"},          {1e-9, "0.000000001"},
      {0.000000000150, "1.50E-10"}, {-0.000000000150, "-1.50E-10"},
      {123456.25, "123456.25"}, {123456.789, "123456.789000000004"}, {-40.0, "-40."},    {1e-13, "0."},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(CCalcModel::Format(value), text) << value;
}

TEST(PriceCalculatorModel, OperatorIndicator) {
  CCalcModel m(1.0);
  m.Open();
  EXPECT_EQ(m.Indicator(), " ");
  m.Press(CCalcModel::kDivide);
  EXPECT_EQ(m.Indicator(), "/");
  m.Press(CCalcModel::kMultiply);
  // A second operator without digits in between replaces the first.
  EXPECT_EQ(m.Indicator(), "X");
  m.Digit(2);
  m.Press(CCalcModel::kEquals);
  EXPECT_EQ(m.Indicator(), " ");
  // The blank indicator does not mean that nothing is pending: the equals key itself is held as
  // the last operation.
  EXPECT_EQ(m.Pending(), CCalcModel::kEquals);
}

TEST(PriceCalculatorDialog, ButtonsDriveTheModelAndUseValAccepts) {
  // Qt widgets need an application object, so this comes before the dialog is created.
  EnsureApp();
  CCalcDlg dlg(12.5, nullptr);
  dlg.show();
  auto* display = dlg.findChild<QLineEdit*>("id422");
  auto* indicator = dlg.findChild<QLabel*>("id449");
  ASSERT_TRUE(display && indicator);
  EXPECT_EQ(dlg.windowTitle(), "Calculator");
  EXPECT_EQ(display->text(), "12.5");
  EXPECT_TRUE(display->isReadOnly());
  // The ids stand for keys: 445 is X, 437 the digit 2 and 435 equals, so 12.5 becomes 25.
  for (int id : {445, 437, 435}) dlg.Button(id)->click();  // X 2 =
  EXPECT_EQ(display->text(), "25.");
  EXPECT_EQ(indicator->text(), " ");
  dlg.Button(448)->click();
  EXPECT_EQ(indicator->text(), "+");
  dlg.Button(1)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The plus pressed before accepting has no second number, so the result is still 25.
  EXPECT_DOUBLE_EQ(dlg.Result(), 25.0);
}

TEST(PriceCalculatorDialog, DisplayCalculatorHandsBackTheAccumulatorOnUseVal) {
  EnsureApp();
  InstallQtPriceUi();
  double value = 10.0;
  // Queued before the call because DisplayCalculator blocks in its modal loop. The timer fires
  // inside that loop, where the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<CCalcDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    for (int id : {446, 437, 435, 441}) dlg->Button(id)->click();  // / 2 = 6
    dlg->Button(1)->click();
  });
  EXPECT_EQ(DisplayCalculator(&value, nullptr), 1);
  // 10 / 2 = 5 is the accumulator. The 6 typed afterwards is only on the display and is not handed
  // back.
  EXPECT_DOUBLE_EQ(value, 5.0);

  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<CCalcDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    for (int id : {445, 437, 435}) dlg->Button(id)->click();
    dlg->Button(2)->click();  // Off
  });
  // The dialog had reached 5 x 2 = 10, but leaving with Off returns 2 and keeps the caller's 5.
  EXPECT_EQ(DisplayCalculator(&value, nullptr), 2);
  EXPECT_DOUBLE_EQ(value, 5.0);
  EXPECT_EQ(DisplayCalculator(nullptr, nullptr), -1);
}
