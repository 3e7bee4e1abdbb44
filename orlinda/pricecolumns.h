// The price book's price columns: up to four per profile, each priced for
// the current customer by one rule the user chooses, stored in the profile's
// section "PriceBook" as "Column1" to "Column4". A value is empty (the
// column is not used) or the rule's letter, one blank and its value:
//
//   "D <markup>"  the customer's price by the pricing rules (the markup is
//                 written but not used)
//   "B <code>"    the matrix price at that price code, with the customer's
//                 deviated costs
//   "C <markup>"  salesman cost + markup
//   "P <markup>"  salesman cost x (1 + markup / 100)
//   "M <markup>"  salesman cost / (1 - markup / 100), the price of a margin
//
// Markups are written "%f". Columns are numbered in the order of the values
// that are set, so an empty second value moves the third into the second
// column.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "price.h"

class CItem;
class CItemUnit;
class CVelocity;

namespace pricebook {

constexpr int kMaxPriceColumns = 4;

enum ColumnKind : char {
  kDefaultPrice = 'D',
  kMatrixPrice = 'B',
  kCostPlus = 'C',
  kPercent = 'P',
  kMargin = 'M',
};

// A margin of 100 percent or more has no price of its own: it shows this.
constexpr float kNoMarginPrice = 9999.99f;

struct PriceColumn {
  char kind = ' ';
  CString text;         // from the value's third character on, at least 4 characters
  double markup = 0.0;  // the text as a number; not for kind 'B'

  friend bool operator==(const PriceColumn&, const PriceColumn&) = default;
};

// "PriceBook" below the profile's section prefix, and "Column<n>" (1 to 4).
CString PriceBookSection(const CString& profileSection);
CString ColumnEntry(int number);

// One stored value: the kind is its first character upper-cased, the text
// the rest from the third character on, padded with blanks to 4. false (no
// column) for an empty value, a letter that names no rule, and a markup that
// is not a number.
bool ParsePriceColumn(const CString& value, PriceColumn& out);
// A markup as the user or the settings give it: the whole text, blanks
// around it aside, as a finite decimal number (C locale).
bool ParseMarkup(const CString& text, double& out);
// The value as stored: "B " and the code, else the letter, a blank and the
// markup as "%f".
CString FormatPriceColumn(char kind, double markup, const CString& code = CString());

// The columns the profile's four values give, in order, without the values
// that are no column.
std::vector<PriceColumn> ReadPriceColumns(const CString& profileSection);
// The columns the price book shows: one default-price column for a user of
// cost level 0 and when none is set, else the profile's.
std::vector<PriceColumn> ShownPriceColumns(int costLevel, const CString& profileSection);

// A short title of a column over its prices (at most 7 characters).
CString PriceColumnTitle(const PriceColumn& column);

// The pricing library as the columns use it; Default() binds its exports,
// tests give fakes.
struct PriceLibrary {
  std::function<int(PriceRequest*)> defaultPrice;
  std::function<int(MatrixPriceRequest*, const DeviatedCostRecord*)> matrixPrice;
  std::function<int(DeviatedCostRecord*)> deviatedCost;

  static PriceLibrary Default();
};

// The matrix request of an item unit at a price code, and the record of a
// customer's deviated costs of it, as the 'B' column fills them.
MatrixPriceRequest MakeMatrixRequest(const CItem& item, const CItemUnit& unit, const CString& priceCode);
DeviatedCostRecord MakeDeviatedCostRecord(const CString& customer, const CItemUnit& unit);

// The price of one column for an item unit and a customer (empty: none);
// 0 when there is none. 'D' asks the pricing rules with the customer's
// history line of the item unit (null: none); without a customer it is 0,
// and so is a sequence that gave no price. 'B' asks the matrix at the
// column's price code.
float ComputeColumnPrice(const PriceLibrary& prices, const CVelocity* history, const CItem& item, const CItemUnit& unit,
                         const CString& customer, const PriceColumn& column);

}  // namespace pricebook
