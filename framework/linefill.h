// Filling a row (CLineItem) of a line document from the records it is made
// of: the customer's purchase history of the item unit, the item, the item
// unit, and the weekly quantities counted on to the current week. The order,
// pickup and inventory documents fill their rows with these; what differs
// between them is an option of the fill.
#pragma once

#include <array>

#include "clock.h"
#include "lineitem.h"

class CItem;
class CItemUnit;
class CVelocity;

// The six weekly quantities of a history dated `historyDate`, moved on by
// the whole weeks from that week's Saturday to the Saturday of `now`'s week
// (each taken at local midnight); a date in the future moves nothing, no
// date or six weeks and more leave all six 0.
std::array<int, 6> AlignWeeks(const int (&weekly)[6], qclock::Time historyDate, qclock::Time now);
// The row's own weekly quantities so aligned, in place.
void AlignWeeks(CLineItem& row, qclock::Time now);

struct HistoryFillOptions {
  // A blank major category takes the history's too (the order's rows).
  bool majorCategory = true;
  // The history's price and price code become the row's when the price is
  // not 0 and the code not empty (the pickup's rows); else the row has no
  // price yet.
  bool priceFromHistory = false;
  // Without a history record the row is taxable (pickup and inventory).
  bool taxableWithoutHistory = false;
  // A table that will not open (other than a missing file) is reported.
  bool reportOpenError = true;
};

// The customer's history of the row's item unit: `history` when given,
// else VELOCITY.DB's record; none found clears the row's history. The
// rules price (and the default matrix price) are unset afterwards. True
// when a record was taken.
bool FillLineHistory(CLineItem& row, const CString& customer, const CVelocity* history,
                     const HistoryFillOptions& options = {});

struct ItemFillOptions {
  // The item's flags D and E (flag E is also the order's taxable flag when
  // `orderDetails`).
  bool itemFlags = true;
  // What only the order's rows take: tax class, special order, taxable,
  // manufacturer's number, major category, portions and notes.
  bool orderDetails = true;
};

// The item's own data; without an item record only the brand is emptied,
// so the description stays "UNKNOWN ITEM" unless it came from elsewhere.
void FillLineItem(CLineItem& row, const CItem* item, const ItemFillOptions& options = {});

struct UnitFillOptions {
  // The case factor: the unit's factor over the largest of the item's three
  // (the order's rows, how much of a case one unit is), or the largest over
  // the unit's (pickup and inventory: how many units make a case).
  bool largestOverUnit = false;
  // The quantity available in the unit rounded to the nearest whole (pickup
  // and inventory) rather than cut.
  bool roundAvailable = false;
};

// The item unit's pack, limits, costs, prices and weight; the quantity
// available, movement and case factor in this unit; the portions.
void FillLineUnit(CLineItem& row, const CItemUnit& unit, const UnitFillOptions& options = {});
// No item unit: the row shows "UNKNOWN" and has nothing to price.
void FillLineNoUnit(CLineItem& row);
