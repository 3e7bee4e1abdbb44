// The manual-price formulas of Save Prices and the suggestions' window; the
// order's write itself (StoreOrderLines) is beside COrderDB, where the
// inventory's order generation uses it too.
#pragma once

#include "orderstore.h"

// The amount Save Prices stores for price P and cost C under the manual
// price type ('C', 'F', 'P', 'M'), each step in 32-bit float. False when the
// formula has no answer (a percentage over a cost or price of 0 or not set):
// such a line keeps its price and is reported instead of storing a
// meaningless or infinite amount.
bool ManualPriceAmount(char type, float price, float cost, float& amount);

// The start of the recent-purchase window of the suggestions: noon of the
// Sunday eight weeks before this week.
qclock::Time RecentPurchaseWindowStart();
