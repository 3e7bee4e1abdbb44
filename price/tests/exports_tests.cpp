// The built library as a caller sees it: its exported names and the guard
// around every export.
#include <set>
#include <string>

#include "exportcheck.h"
#include "msgbox.h"
#include "price.h"
#include "pricefixture.h"

namespace {

// Every export price.h declares.
const std::set<std::string> kDeclared = {"CostLevel",
                                         "UseTaxClass",
                                         "SubtractAllowance",
                                         "DisplayDealCost",
                                         "AllowContractEdit",
                                         "NoSpecialOrderItems",
                                         "MarginBaseCost",
                                         "EnableQuote",
                                         "EditQuote",
                                         "ReloadSystemParameters",
                                         "FilterDllMsg",
                                         "ProcessDllIdle",
                                         "DefaultPrice",
                                         "ContractPrice",
                                         "WhsMarkupPrice",
                                         "CalcSpecialPrice",
                                         "MatrixPrice",
                                         "GetDeviatedCostData",
                                         "GetAllowanceData",
                                         "QuotePrice",
                                         "ChangePrice",
                                         "ValidatePrice",
                                         "Round",
                                         "DisplayCalculator",
                                         "BeginPricingSession",
                                         "EndPricingSession",
                                         "BeginPricedLine",
                                         "EndPricedLine"};

// The ones of the parameters, checks, rounding and calculator.
const std::set<std::string> kFrame = {
    "CostLevel", "UseTaxClass", "SubtractAllowance", "DisplayDealCost", "AllowContractEdit",
    "NoSpecialOrderItems", "MarginBaseCost", "EnableQuote", "EditQuote", "ReloadSystemParameters",
    "FilterDllMsg", "ProcessDllIdle", "ValidatePrice", "Round", "DisplayCalculator"};

}  // namespace

TEST(PriceLibrary, ShowsOnlyItsDeclaredExports) {
  const std::set<std::string> names = testsupport::ExportedFunctions(PRICE_LIBRARY_FILE);
  for (const std::string& name : names) EXPECT_TRUE(kDeclared.count(name)) << name << " is exported but not declared";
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
