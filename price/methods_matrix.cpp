// The matrix price of an item unit at one price code, the customer's deviated
// and deal costs, the allowance, and the helpers the other methods share.
#include <cstring>
#include <stdexcept>

#include "devcost.h"
#include "itemunit.h"
#include "methods.h"
#include "pricecheck.h"
#include "pricecontext.h"
#include "pricetables.h"

namespace pricemethods {

void SetMethodCode(char (&code)[5], const char* text) {
  std::memset(code, 0, sizeof code);
  if (!text) return;
  for (int i = 0; i < 4 && text[i] != '\0'; ++i) code[i] = text[i];
}

CString Padded(const CString& text, int width) {
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

const CItemUnit* ItemUnitFor(const CItemUnit* given, const char* item, const char* unit, CItemUnit& storage) {
  if (given) return given;
  CItemUnitDB units;
  if (units.Open() != 0 || units.GetRecord(storage, item, unit) != 0) return nullptr;
  return &storage;
}

float InvoicePlusFreight(const CItemUnit& itemUnit) {
  return PriceParams().AddFreightToInvoiceCost ? itemUnit.InvoiceCost + itemUnit.Freight : itemUnit.InvoiceCost;
}

LevelLookup LookUpMatrixLevel(const char* priceCode, const CItemUnit& itemUnit, MatrixLevel& level) {
  CPriceCode code;
  {
    CPriceCodeDB codes;
    if (codes.Open() != 0 || codes.GetRecord(code, priceCode) != 0) return LevelLookup::NoPriceCode;
  }
  const int index = code.FirstLevelNumber - 1;
  constexpr int kLevels = sizeof(CPricing::Values) / sizeof(CPricing::Values[0]);
  if (index < 0 || index >= kLevels) return LevelLookup::NoPriceCode;
  CPricing pricing;
  {
    CPricingDB table;
    if (table.Open() != 0 || table.GetRecord(pricing, itemUnit.PricingKey) != 0) return LevelLookup::NoPricing;
  }
  level.Value = pricing.Values[index];
  level.Method = pricing.Methods[index];
  level.CostLetter = pricing.CostLetter;
  return LevelLookup::Found;
}

bool LevelPrice(const MatrixLevel& level, float cost, float& price) {
  const float v = level.Value;
  switch (level.Method) {
    case 'C':
      price = cost + v;
      return true;
    case 'M': {
      const float divisor = 1.0f - v / 100.0f;
      if (divisor == 0.0f) {
        price = 0.0f;
        return true;
      }
      // A margin above 100 percent has no price.
      if (divisor < 0.0f) return false;
      price = cost / divisor;
      return true;
    }
    default: {
      const float factor = 1.0f + v / 100.0f;
      price = factor == 0.0f ? 0.0f : cost * factor;
      return true;
    }
  }
}

int MatrixPrice(MatrixPriceRequest& request, const DeviatedCostRecord* devCost) {
  // Matrix prices exist only for a customer whose sequence has the method.
  if (PriceContext().Steps.Matrix <= 0) return 0;
  request.Found = 0;
  CItemUnit storage;
  const CItemUnit* itemUnit = ItemUnitFor(request.ItemUnit, request.ItemNumber, request.UnitCode, storage);
  if (!itemUnit) return -1;

  MatrixLevel level;
  if (!FindMatrixLevel(FieldText(request.PriceCode), *itemUnit, level)) return 0;

  float cost;
  if (devCost && devCost->Found) {
    switch (level.CostLetter) {
      case 'O': cost = devCost->DeviatedOfficeCost; break;
      case 'A': cost = itemUnit->ACost; break;  // no deviated 'A' cost exists
      case 'I': cost = devCost->DeviatedInvoiceCost; break;
      default: cost = devCost->DeviatedSalesCost; break;
    }
  } else if (request.UseAlternateCost) {
    cost = itemUnit->AlternateCost;
  } else {
    switch (level.CostLetter) {
      case 'O': cost = itemUnit->OfficeCost; break;
      case 'A': cost = itemUnit->ACost; break;
      case 'I': cost = InvoicePlusFreight(*itemUnit); break;
      default: cost = itemUnit->SalesCost; break;
    }
  }

  float price;
  if (!LevelPrice(level, cost, price)) return 0;
  double rounded = price;
  pricecheck::Round(itemUnit, &rounded);
  request.Price = static_cast<float>(rounded);
  request.Found = 1;
  return 0;
}

int GetDeviatedCostData(DeviatedCostRecord& record) {
  record.Found = 0;
  record.DealFlag = 0;
  CDevCostDB table;
  CDevCost dev;
  if (table.Open() != 0 ||
      table.GetRecord(dev, FieldText(record.CustomerNumber), FieldText(record.ItemNumber),
                      FieldText(record.UnitCode)) != 0)
    return 0;
  record.Found = 1;
  record.DeviatedInvoiceCost = dev.DevInvoiceCost;
  record.DeviatedOfficeCost = dev.DevOfficeCost;
  record.DeviatedSalesCost = dev.DevSalesCost;
  record.DealFlag = dev.DealFlag ? 1 : 0;
  record.DealInvoiceCost = dev.DealFlag ? dev.DealInvoiceCost : 0.0f;
  record.DealOfficeCost = dev.DealFlag ? dev.DealOfficeCost : 0.0f;
  record.DealSalesCost = dev.DealFlag ? dev.DealSalesCost : 0.0f;
  return 0;
}

int GetAllowanceData(AllowanceRecord& record) {
  record.Found = 0;
  CAllowanceDB table;
  CAllowance allowance;
  if (table.Open() != 0 ||
      table.GetRecord(allowance, FieldText(record.CustomerNumber), FieldText(record.ItemNumber),
                      FieldText(record.UnitCode)) != 0)
    return 0;
  record.Found = 1;
  record.Amount = allowance.Amount;
  return 0;
}

}  // namespace pricemethods
