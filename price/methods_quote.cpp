// Quotes and manual prices (MNPRICE.DB), and the price change of one line
// through the price selection dialog.
#include "itemunit.h"
#include "methods.h"
#include "mnprice.h"
#include "msgbox.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "priceui.h"
#include "valuehelpers.h"

namespace pricemethods {

namespace {

// The manual price that applies: the chain's, then the franchise's within
// the chain, then the customer's own; only the customer's without a chain.
bool FindManualPrice(const QuotePriceRequest& request, CManualPrice& found) {
  CManualPriceDB* table = pricing::Tables().Table<CManualPriceDB>();
  if (!table) return false;
  CManualPriceDB& prices = *table;
  CString chain = FieldText(request.Chain);
  CString franchise = FieldText(request.Franchise);
  TrimLeftBlanks(chain);
  TrimLeftBlanks(franchise);
  const CString customer = FieldText(request.CustomerNumber);
  const CString item = FieldText(request.ItemNumber);
  const CString unit = FieldText(request.UnitCode);
  const char* noChain = "    ";
  const char* noFranchise = "        ";
  const char* noCustomer = "      ";
  if (!chain.IsEmpty()) {
    if (prices.GetRecord(found, chain, noFranchise, noCustomer, item, unit) == 0) return true;
    if (!franchise.IsEmpty() && prices.GetRecord(found, chain, franchise, noCustomer, item, unit) == 0) return true;
  }
  return prices.GetRecord(found, noChain, noFranchise, customer, item, unit) == 0;
}

}  // namespace

int QuotePrice(QuotePriceRequest& request) {
  request.Price = -1.0f;
  if (PriceParams().CostLevel < 1) return -1;

  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, request.ItemNumber, request.UnitCode);
  if (!itemUnit) return -1;

  DeviatedCostRecord localDevCost{};
  const DeviatedCostRecord* devCost = request.DevCost;
  if (!devCost) {
    SetField(localDevCost.CustomerNumber, FieldText(request.CustomerNumber));
    SetField(localDevCost.ItemNumber, FieldText(request.ItemNumber));
    SetField(localDevCost.UnitCode, FieldText(request.UnitCode));
    GetDeviatedCostData(localDevCost);
    devCost = &localDevCost;
  }

  CManualPrice stored;
  const CManualPrice* manual = request.ManualPrice;
  if (!manual) {
    if (!FindManualPrice(request, stored)) return -1;
    manual = &stored;
  }
  // Withdrawn here and not yet sent: no longer a price.
  if (manual->Deleted) return -1;

  const bool editable = PriceParams().QuotesEditable;
  CString code = editable ? "QU  " : "MN  ";
  const float cost = devCost->Found ? devCost->DeviatedSalesCost : itemUnit->SalesCost;
  const float a = manual->Amount;
  float price;
  switch (manual->MarkupType) {
    case 'M':
      // A margin of 100 or more has no price.
      if (a >= 100.0f) return -1;
      price = cost / (1.0f - a / 100.0f);
      break;
    case 'C':
      price = cost + a;
      break;
    case 'P':
      price = cost * (1.0f + a / 100.0f);
      break;
    case 'F':
      price = a;
      break;
    default: {
      const CString priceCode = manual->PriceCode;
      if (priceCode.IsEmpty() || priceCode == "    ") {
        price = cost;
      } else if (priceCode.Left(2) == "LM") {
        return -1;
      } else {
        MatrixLevel level;
        const LevelLookup lookup = LookUpMatrixLevel(priceCode, *itemUnit, level);
        // A price code whose level number names no level of the record has
        // no level to price from; a price code or pricing record that is
        // missing leaves the cost.
        if (lookup == LevelLookup::NoLevel) return -1;
        if (lookup == LevelLookup::Found) {
          float levelPrice;
          if (!LevelPrice(level, cost, levelPrice)) return -1;
          price = static_cast<float>(money::RoundToCents(levelPrice));
          if (!editable) code = priceCode;
        } else {
          price = cost;
        }
      }
      break;
    }
  }
  request.Price = price;
  SetMethodCode(request.MethodCode, code);
  return 0;
}

int RunPriceSelectionDialog(const PriceChangeRequest& request, void* parent, PriceSelection& chosen) {
  return PriceUi().ChoosePrice(request, parent, chosen);
}

int ChangePrice(PriceChangeRequest& request, void* parent) {
  LoadCustomerPricing(FieldText(request.CustomerNumber));
  PriceSelection chosen;
  const int result = RunPriceSelectionDialog(request, parent, chosen);
  if (result == msgbox::IdOk) {
    SetMethodCode(request.MethodCode, chosen.MethodCode);
    request.LineFlag = 0;
    request.Price = static_cast<float>(chosen.Price);
    request.SalesCost = static_cast<float>(chosen.SalesCost);
    request.OfficeCost = static_cast<float>(chosen.OfficeCost);
    request.InvoiceCost = static_cast<float>(chosen.InvoiceCost);
  }
  return result;
}

}  // namespace pricemethods
