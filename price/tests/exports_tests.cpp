// The built library as a caller sees it: its exported names and the guard
// around every export.
#include <QProcess>
#include <set>
#include <string>

#include "msgbox.h"
#include "price.h"
#include "pricetest.h"

namespace {

// Every export price.h declares.
const std::set<std::string> kDeclared = {
    "CostLevel", "UseTaxClass", "SubtractAllowance", "DisplayDealCost", "AllowContractEdit",
    "NoSpecialOrderItems", "MarginBaseCost", "EnableQuote", "EditQuote", "ReloadSystemParameters",
    "FilterDllMsg", "ProcessDllIdle", "DefaultPrice", "ContractPrice", "WhsMarkupPrice",
    "CalcSpecialPrice", "MatrixPrice", "GetDeviatedCostData", "GetAllowanceData", "QuotePrice",
    "ChangePrice", "ValidatePrice", "Round", "DisplayCalculator", "BeginPricingSession",
    "EndPricingSession"};

// The ones of the parameters, checks, rounding and calculator.
const std::set<std::string> kFrame = {
    "CostLevel", "UseTaxClass", "SubtractAllowance", "DisplayDealCost", "AllowContractEdit",
    "NoSpecialOrderItems", "MarginBaseCost", "EnableQuote", "EditQuote", "ReloadSystemParameters",
    "FilterDllMsg", "ProcessDllIdle", "ValidatePrice", "Round", "DisplayCalculator"};

}  // namespace

TEST(PriceLibrary, ShowsOnlyItsDeclaredExports) {
  QProcess nm;
  nm.start(QStringLiteral(QUINTAR_NM), {"-D", "--defined-only", "--format=posix", PRICE_LIBRARY_FILE});
  ASSERT_TRUE(nm.waitForFinished(30000));
  ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  std::set<std::string> names;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2 || fields[0].isEmpty()) continue;
    const std::string name = fields[0].toStdString();
    names.insert(name);
    EXPECT_EQ(fields[1], "T") << name;  // functions, no data
    EXPECT_TRUE(kDeclared.count(name)) << name << " is exported but not declared";
  }
  for (const std::string& name : kFrame) EXPECT_TRUE(names.count(name)) << name << " is missing";
}

using PriceExportGuard = PriceTest;

// An exception inside an export ends it with the export's failure value.
TEST_F(PriceExportGuard, FailuresBecomeTheFailureValue) {
  double value = 1.0;
  EXPECT_EQ(Round(nullptr, &value), -1);
  EXPECT_EQ(DisplayCalculator(nullptr, nullptr), -1);
  float price = 1.0f;
  msgbox::SetHandler([](const msgbox::Request&) -> int { throw std::bad_alloc(); });
  EXPECT_FALSE(ValidatePrice(nullptr, &price, 0.1f, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f));  // asks: margin 90
  msgbox::SetHandler(nullptr);
  EXPECT_FALSE(ValidatePrice(nullptr, nullptr, 0.5f, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f));
}

TEST_F(PriceExportGuard, FilterAndIdleHaveNothingToDo) {
  EXPECT_EQ(FilterDllMsg(nullptr), 0);
  ProcessDllIdle();
}
