// The price checks, the rounding rule and the calculator behind the exports
// of price.h. These throw on bad arguments; the exports turn that into their
// failure value.
#pragma once

class CItemUnit;

namespace pricecheck {

// Asks the margin and minimum questions (caption "Warning", Yes/No); true to
// accept *price, which a minimum may have replaced.
bool ValidatePrice(void* parent, float* price, float salesCost, float officeCost, float invoiceCost,
                   int priceType, char specialOrder, float itemMinimumMargin, float itemMinimumPrice);

// The item unit's ROUND.DB rule, then whole cents.
void Round(const CItemUnit* itemUnit, double* value);

// The calculator dialog over *value; its result, *value replaced on OK.
int DisplayCalculator(double* value, void* parent);

}  // namespace pricecheck
