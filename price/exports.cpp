// The library's parameter, check, rounding and calculator exports. Each body
// runs under PriceGuard: an exception ends it with the failure value.
#include "price.h"
#include "pricecheck.h"
#include "pricecontext.h"
#include "pricesession.h"

extern "C" {

PRICE_API int CostLevel() { return PriceGuard(-1, [] { return PriceParams().CostLevel; }); }
// A failure reads the same as a parameter that is off; this holds for the other bool parameter
// exports too.
PRICE_API bool UseTaxClass() { return PriceGuard(false, [] { return PriceParams().UseTaxClass; }); }
PRICE_API bool SubtractAllowance() { return PriceGuard(false, [] { return PriceParams().SubtractAllowance; }); }
PRICE_API bool DisplayDealCost() { return PriceGuard(false, [] { return PriceParams().DisplayDealCost; }); }
PRICE_API bool AllowContractEdit() {
  return PriceGuard(false, [] { return PriceParams().ContractPricesEditable; });
}
PRICE_API bool NoSpecialOrderItems() {
  return PriceGuard(false, [] { return PriceParams().NoSpecialOrderItems; });
}
// A char result has no failure value of its own; the initial margin base
// stands for it.
PRICE_API char MarginBaseCost() { return PriceGuard('S', [] { return PriceParams().MarginBase; }); }
PRICE_API bool EnableQuote() { return PriceGuard(false, [] { return PriceParams().QuotesEnabled; }); }
PRICE_API bool EditQuote() { return PriceGuard(false, [] { return PriceParams().QuotesEditable; }); }

// With no result to return, a load that ends in an exception is not reported to the caller.
PRICE_API void ReloadSystemParameters() {
  PriceGuardVoid([] { PriceApp().LoadSystemParameters(); });
}

// A failure gives the same 0 as a false answer from PreTranslateMessage.
PRICE_API int FilterDllMsg(void* msg) {
  return PriceGuard(0, [msg] { return PriceApp().PreTranslateMessage(msg) ? 1 : 0; });
}

PRICE_API void ProcessDllIdle() {
  PriceGuardVoid([] {
    // The work is done in the condition: OnIdle gets 0, 1, 2 and so on until it answers false. If
    // it first does so at 2, it has been called three times; while it answers true, this export
    // does not return.
    for (long count = 0; PriceApp().OnIdle(count); ++count) {
    }
  });
}

// False stands both for the check's own refusal and for an exception, so the caller cannot tell
// them apart.
PRICE_API bool ValidatePrice(void* parent, float* price, float salesCost, float officeCost,
                             float invoiceCost, int priceType, char specialOrder,
                             float itemMinimumMargin, float itemMinimumPrice) {
  return PriceGuard(false, [&] {
    return pricecheck::ValidatePrice(parent, price, salesCost, officeCost, invoiceCost, priceType,
                                     specialOrder, itemMinimumMargin, itemMinimumPrice);
  });
}

PRICE_API int Round(const CItemUnit* itemUnit, double* value) {
  return PriceGuard(-1, [&] {
    // Made inside the guarded body, so that it lasts for the whole rounding and ends with it.
    pricing::CallScope scope;
    pricecheck::Round(itemUnit, value);
    // Says only that the rounding ended without an exception.
    return 0;
  });
}

// The failure value differs from the 1 and 2 that RunCalcDlg answers.
PRICE_API int DisplayCalculator(double* value, void* parent) {
  return PriceGuard(-1, [&] { return pricecheck::DisplayCalculator(value, parent); });
}

}  // extern "C"
