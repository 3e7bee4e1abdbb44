// The costing of a recipe's ingredient lines: the portion types and their
// conversion, one ingredient line with its portion and line costs, and the
// defaults an item unit gives a line for one customer (ITEM.DB, ITEMUNIT.DB,
// VELOCITY.DB and the customer's price from the pricing library).
//
// Amounts are doubles rounded to whole cents by the suite's rule
// (money::RoundToCents), the same as the pricing library's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cstring.h"
#include "item.h"
#include "itemunit.h"
#include "price.h"
#include "velocity.h"

// The text with blanks appended up to `width` characters (a longer one
// stays as it is): item numbers (12), units (3), customers (6).
CString PadBlanksTo(const CString& text, int width);

// ---- portion types ----------------------------------------------------------------

enum PortionKind : int { kPortionCount = 0, kPortionVolume = 1, kPortionWeight = 2 };

// One portion type: its factor is millilitres for a volume, grams for a
// weight, 1 for the count "PC".
class CPortionInfo {
 public:
  CString Name;
  int Kind = kPortionCount;
  double Factor = 0.0;
};

// The fourteen portion types in the order the "Ptn Type" column offers them.
std::vector<CPortionInfo> MakePortionTypes();

// Grams per weight unit of ITEMUNIT.DB's weights: 1000 when CONTROL.DB's
// "COMPANY.KG_LB&" is set to yes, else 453.59237 (pounds), also without the
// key or the table.
double ReadWeightBase();

// ---- ingredient lines -------------------------------------------------------------

class CMenuItemDetail {
 public:
  CString ItemNumber;  // blank padded to 12 when added
  CString Unit;        // blank padded to 3 when added
  CString Description;
  CString PortionType;
  CString Brand;
  CString DefaultPortionType;
  CString Units[3];  // all empty for a custom ingredient
  double ItemCost = 0.0;
  double PortionsPerItem = 0.0;
  double Portions = 0.0;
  double DefaultCost = 0.0;
  double DefaultPortionsPerItem = 0.0;
  double UnitWeight = 0.0;
  double UnitVolume = 0.0;  // millilitres

  // A line of an item in ITEM.DB; a custom ingredient has none.
  bool HasUnits() const { return !Units[0].IsEmpty(); }
  // Item number, unit, portion type, item cost, portions per item and
  // portions all equal.
  bool IsSameLine(const CMenuItemDetail& other) const;

  // cents(item cost / portions per item).
  double PortionCost() const;
  // cents(item cost / portions per item x portions).
  double LineCost() const;
  // The line cost as a percentage of the sell price (which is not 0).
  double FoodCostPercent(double sellPrice) const;
};

// The portions per item after the line's portion type changed from `from`
// to `to`; none when nothing converts (the new name is not a portion type
// and both kinds are equal). Names are looked up exactly; one not in the
// list has factor 0 and kind 0. A value the formula divides by that is 0
// counts as 1.
std::optional<double> ConvertPortionsPerItem(const CMenuItemDetail& line, const CString& from, const CString& to,
                                             const std::vector<CPortionInfo>& types, double weightBase);

// ---- the defaults of an item unit -------------------------------------------------

using DefaultPriceFn = std::function<int(PriceRequest*)>;
// The pricing library's DefaultPrice.
DefaultPriceFn LibraryDefaultPrice();

// The tables the loads read, open for as long as the reader lives (a table
// that cannot be opened gives what a missing record gives), and the price
// function.
class CItemDefaultsReader {
 public:
  explicit CItemDefaultsReader(DefaultPriceFn defaultPrice = LibraryDefaultPrice());
  ~CItemDefaultsReader();

  bool ReadItem(const CString& item, CItem& out);
  bool ReadUnit(const CString& item, const CString& unit, CItemUnit& out);
  bool ReadHistory(const CString& customer, const CString& item, const CString& unit, CVelocity& out);
  int Price(PriceRequest& request) const { return m_price ? m_price(&request) : -1; }

 private:
  struct Tables;
  std::unique_ptr<Tables> m_tables;
  DefaultPriceFn m_price;
};

class CDefaultItemInfo {
 public:
  bool Found = false;  // the item is in ITEM.DB
  CString Description;
  CString Units[3];
  CString DefaultPortionType;
  CString Brand;
  double PricedCost = 0.0;
  double PortionsPerItem = 1.0;
  double UnitWeight = 0.0;
  double UnitVolume = 0.0;

  // Fills the defaults of the item and unit for the customer, reading
  // through its own reader (the library's price).
  void Load(const CString& customer, const CString& item, const CString& unit);
  void Load(CItemDefaultsReader& reader, const CString& customer, const CString& item, const CString& unit);
};
