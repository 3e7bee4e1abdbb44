// The price method exports. Each body runs under PriceGuard: an exception,
// or a request that is missing, ends it with the failure value.
#include <stdexcept>

#include "methods.h"
#include "price.h"
#include "pricecontext.h"

namespace {

template <class T>
T& Required(T* p) {
  if (!p) throw std::invalid_argument("price request missing");
  return *p;
}

}  // namespace

extern "C" {

PRICE_API int DefaultPrice(PriceRequest* request) {
  return PriceGuard(-1, [&] { return pricemethods::DefaultPrice(Required(request)); });
}

PRICE_API int ContractPrice(ContractPriceRequest* request, const DeviatedCostRecord* devCost) {
  return PriceGuard(-1, [&] { return pricemethods::ContractPrice(Required(request), devCost); });
}

PRICE_API int WhsMarkupPrice(MarkupPriceRequest* request, const DeviatedCostRecord* devCost) {
  return PriceGuard(-1, [&] { return pricemethods::WhsMarkupPrice(Required(request), devCost); });
}

PRICE_API int CalcSpecialPrice(SpecialPriceRequest* request) {
  return PriceGuard(-1, [&] { return pricemethods::CalcSpecialPrice(Required(request)); });
}

PRICE_API int MatrixPrice(MatrixPriceRequest* request, const DeviatedCostRecord* devCost) {
  return PriceGuard(-1, [&] { return pricemethods::MatrixPrice(Required(request), devCost); });
}

PRICE_API int GetDeviatedCostData(DeviatedCostRecord* record) {
  return PriceGuard(-1, [&] { return pricemethods::GetDeviatedCostData(Required(record)); });
}

PRICE_API int GetAllowanceData(AllowanceRecord* record) {
  return PriceGuard(-1, [&] { return pricemethods::GetAllowanceData(Required(record)); });
}

PRICE_API int QuotePrice(QuotePriceRequest* request) {
  return PriceGuard(-1, [&] { return pricemethods::QuotePrice(Required(request)); });
}

PRICE_API int ChangePrice(PriceChangeRequest* request, void* parent) {
  return PriceGuard(-1, [&] { return pricemethods::ChangePrice(Required(request), parent); });
}

}  // extern "C"
