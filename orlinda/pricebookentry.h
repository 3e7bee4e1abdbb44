// One row of the price book's list: an item unit as 23 texts (the entry's
// positions), with the item's sequence number as its data. A display-8
// layout field shows one position; the four price columns are positions 19
// to 22.
//
//   0 category          8 the item's 4-character code   16 office cost
//   1 vendor number     9 pack size                      17 minimum price, cost code
//   2 sequence, "%5d"  10 brand                          18 available in this unit, "%6ld"
//   3 item number      11 item number + unit suffix      19-22 the prices, "%2.2f " or " "
//   4 unit code        12 stock status text
//   5 salesman cost,   13 salesman cost
//     cost code        14 invoice cost
//   6 description      15 office cost, cost code
//   7 alternate description (or the description)
#pragma once

#include <array>

#include "cstring.h"
#include "pricecolumns.h"

class CItem;
class CItemUnit;

namespace pricebook {

constexpr int kEntryPositions = 23;
constexpr int kFirstPricePosition = 19;

enum EntryPosition : int {
  kPosCategory = 0,
  kPosVendor = 1,
  kPosSequence = 2,
  kPosItemNumber = 3,
  kPosUnit = 4,
  kPosDescription = 6,
  kPosStockStatus = 12,
};

struct PriceBookEntry {
  std::array<CString, kEntryPositions> positions;
  int sequence = 0;  // the item's sequence number: the entry's data

  // The positions joined by tabs.
  CString Text() const;
  // The list's order: category, then sequence number, then position 1.
  // <0, 0, >0.
  friend int CompareEntries(const PriceBookEntry& a, const PriceBookEntry& b);
};

// The stock status text of a code: the description of the code's STOCKST.DB
// record, preceded by the letter and "-" unless it begins with that letter;
// empty when the code is not there (description null).
CString StockStatusText(char code, const CString* description);

// The entry of one item unit with its column prices (prices[i] for the
// columns 0 to columns - 1; 0 shows nothing).
PriceBookEntry MakeEntry(const CItem& item, const CItemUnit& unit, const CString& stockStatus,
                         const std::array<float, kMaxPriceColumns>& prices, int columns);

// The position a field of the price book's layout shows; -1 for a field
// that shows nothing (42: the prices have their own columns) or that the
// display does not offer.
int PositionOfField(int field);

}  // namespace pricebook
