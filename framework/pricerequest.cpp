/*
 * Builds a price request from whichever of item, unit and history the caller has; a null pointer
 * leaves its fields at the zero set first.
 */
#include "pricerequest.h"

#include "item.h"
#include "itemunit.h"
#include "velocity.h"

namespace framework {

PriceRequest MakeListPriceRequest(const ListPriceInputs& in) {
  PriceRequest r;
  std::memset(&r, 0, sizeof r);
  // Shorter texts are filled with blanks, not NULs: "123" is followed by nine blanks.
  PutPaddedField(r.ItemNumber, in.itemNumber, 12);
  PutPaddedField(r.UnitCode, in.unitCode, 3);
  PutPaddedField(r.CustomerNumber, in.customerNumber, 6);
  if (const CItem* item = in.item) {
    r.TaxableForR = item->Flag224 ? 1 : 0;
    r.TaxableForY = item->Flag223 ? 1 : 0;
    r.UseAlternateCost = item->UseAlternateCost ? 1 : 0;
  }
  if (const CItemUnit* unit = in.unit) {
    // 13 characters and the NUL; the two bytes after it stay zero.
    PutPaddedField(r.Unused54, unit->PricingKey, 13);
    r.SalesCost = unit->SalesCost;
    r.InvoiceCost = unit->InvoiceCost;
    r.OfficeCost = unit->OfficeCost;
  }
  if (const CVelocity* history = in.history) {
    r.LastMarginWanted = 1;
    r.LastPrice = history->Price;
    r.LastCost = history->SalesmanCost;
  }
  r.FinalPrice = 0.0f;
  r.ComputedPrice = -1.0f;
  // Only the pointer goes into the request, so the unit object must outlive its use.
  r.ItemUnit = in.unitObject;
  return r;
}

}  // namespace framework
