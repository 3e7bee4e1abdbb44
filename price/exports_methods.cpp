// The price method exports. Each body runs under PriceGuard: an exception,
// or a request that is missing, ends it with the failure value.
#include <stdexcept>

#include "methods.h"
#include "price.h"
#include "pricecontext.h"
#include "pricesession.h"

namespace {

template <class T>
T& Required(T* p) {
  if (!p) throw std::invalid_argument("price request missing");
  return *p;
}

// An export that reads the pricing tables: they stay open for the whole
// call (or the session), and its records are read once.
template <class F>
int Priced(F&& body) {
  return PriceGuard(-1, [&] {
    pricing::CallScope scope;
    return body();
  });
}

}  // namespace

extern "C" {

PRICE_API int DefaultPrice(PriceRequest* request) {
  return Priced([&] { return pricemethods::DefaultPrice(Required(request)); });
}

PRICE_API int ContractPrice(ContractPriceRequest* request, const DeviatedCostRecord* devCost) {
  return Priced([&] { return pricemethods::ContractPrice(Required(request), devCost); });
}

PRICE_API int WhsMarkupPrice(MarkupPriceRequest* request, const DeviatedCostRecord* devCost) {
  return Priced([&] { return pricemethods::WhsMarkupPrice(Required(request), devCost); });
}

PRICE_API int CalcSpecialPrice(SpecialPriceRequest* request) {
  return Priced([&] { return pricemethods::CalcSpecialPrice(Required(request)); });
}

PRICE_API int MatrixPrice(MatrixPriceRequest* request, const DeviatedCostRecord* devCost) {
  return Priced([&] { return pricemethods::MatrixPrice(Required(request), devCost); });
}

PRICE_API int GetDeviatedCostData(DeviatedCostRecord* record) {
  return Priced([&] { return pricemethods::GetDeviatedCostData(Required(record)); });
}

PRICE_API int GetAllowanceData(AllowanceRecord* record) {
  return Priced([&] { return pricemethods::GetAllowanceData(Required(record)); });
}

PRICE_API int QuotePrice(QuotePriceRequest* request) {
  return Priced([&] { return pricemethods::QuotePrice(Required(request)); });
}

PRICE_API int ChangePrice(PriceChangeRequest* request, void* parent) {
  return Priced([&] { return pricemethods::ChangePrice(Required(request), parent); });
}

PRICE_API int BeginPricingSession(const char* customerNumber) {
  return PriceGuard(-1, [&] {
    if (!customerNumber) return -1;
    LoadCustomerPricing(customerNumber);
    pricing::BeginSession(CustomerCode(customerNumber));
    return 0;
  });
}

PRICE_API void EndPricingSession() {
  PriceGuardVoid([] { pricing::EndSession(); });
}

PRICE_API void BeginPricedLine() {
  PriceGuardVoid([] { pricing::BeginLine(); });
}

PRICE_API void EndPricedLine() {
  PriceGuardVoid([] { pricing::EndLine(); });
}

}  // extern "C"
