/*
 * Computes an ingredient line's costs, converts its portions per item between portion types, and
 * gathers the starting values that an item and unit give a line for one customer.
 * CDefaultItemInfo::Load drives the lookups: CItemDefaultsReader fetches history, unit and item
 * under blank-padded keys, the records found go into a price request, and the reader's price
 * function answers it. A lookup that fails shows up as a default value, not as an error. The cost
 * and conversion functions read no table and work on the values handed to them.
 */
#include "menucost.h"

#include "control.h"
#include "pricerequest.h"
#include "valuehelpers.h"

namespace {

// Cuts as well as pads, so a key has exactly the width asked for; PadBlanksTo alone would let a
// longer text through.
CString Padded(const CString& text, int width) { return PadBlanksTo(text.Left(width), width); }

// The pointer returned points into `types` and holds only while that vector is unchanged; null
// means the name is not in the list.
const CPortionInfo* FindPortionType(const std::vector<CPortionInfo>& types, const CString& name) {
  for (const CPortionInfo& t : types)
    if (t.Name == name) return &t;
  return nullptr;
}

// Used for divisors and for measures that were not filled in, so a conversion gives neither
// infinity nor 0 because of a missing value.
double OneIfZero(double x) { return x == 0.0 ? 1.0 : x; }

}  // namespace

CString PadBlanksTo(const CString& text, int width) {
  CString s = text;
  if (s.GetLength() < width) s += CString(' ', width - s.GetLength());
  return s;
}

// ---- portion types ----------------------------------------------------------------

std::vector<CPortionInfo> MakePortionTypes() {
  // clang-format off
  return {
      {"PC",   kPortionCount,  1.0},
      {"GAL",  kPortionVolume, 3785.4},
      {"QT",   kPortionVolume, 946.35},
      {"pint", kPortionVolume, 473.1765},
      {"CUP",  kPortionVolume, 236.59},
      {"flOZ", kPortionVolume, 29.57353},
      {"tbs",  kPortionVolume, 14.787},
      {"tsp",  kPortionVolume, 4.929},
      {"L",    kPortionVolume, 1000.0},
      {"mL",   kPortionVolume, 1.0},
      {"lbs",  kPortionWeight, 453.59237},
      {"oz",   kPortionWeight, 28.3495231},
      {"kg",   kPortionWeight, 1000.0},
      {"g",    kPortionWeight, 1.0},
  };
  // clang-format on
}

double ReadWeightBase() {
  CControlDB control;
  if (control.Open() != 0) return 453.59237;
  CControl c;
  // The flag counts only when the key was read; a failed read leaves pounds.
  const bool kilograms = control.GetControl(c, "COMPANY.KG_LB&") == 0 && c.Flag;
  control.Close();
  return kilograms ? 1000.0 : 453.59237;
}

// ---- ingredient lines -------------------------------------------------------------

bool CMenuItemDetail::IsSameLine(const CMenuItemDetail& o) const {
  return ItemNumber == o.ItemNumber && Unit == o.Unit && PortionType == o.PortionType && ItemCost == o.ItemCost &&
         PortionsPerItem == o.PortionsPerItem && Portions == o.Portions;
}

double CMenuItemDetail::PortionCost() const { return money::RoundToCents(ItemCost / PortionsPerItem); }

// Divides and multiplies before rounding, so the cents lost in PortionCost do not add up: an item
// of 10.00 with 3 portions costs 3.33 a portion, but 3 portions cost 10.00, not 9.99.
double CMenuItemDetail::LineCost() const { return money::RoundToCents(ItemCost / PortionsPerItem * Portions); }

// A line cost of 2.50 at a sell price of 10.00 gives 25.0.
double CMenuItemDetail::FoodCostPercent(double sellPrice) const { return LineCost() / sellPrice * 100.0; }

std::optional<double> ConvertPortionsPerItem(const CMenuItemDetail& line, const CString& from, const CString& to,
                                             const std::vector<CPortionInfo>& types, double weightBase) {
  const CPortionInfo* oldType = FindPortionType(types, from);
  const CPortionInfo* newType = FindPortionType(types, to);
  const double oldFactor = oldType ? oldType->Factor : 0.0;
  const int oldKind = oldType ? oldType->Kind : kPortionCount;
  const double newFactor = newType ? newType->Factor : 0.0;
  const int newKind = newType ? newType->Kind : kPortionCount;
  // An unknown new name has kind 0, the same as "PC", so going from "PC" to it converts nothing.
  // Going from "GAL" to it passes this test and ends in the count case below.
  if (newFactor == 0.0 && oldKind == newKind) return std::nullopt;
  // Within one kind the line's own figure is rescaled: 1 portion per item in "GAL" becomes 1 x
  // 3785.4 / 946.35 = 4 in "QT".
  if (oldKind == newKind && oldFactor != 0.0 && newFactor != 0.0) return line.PortionsPerItem * oldFactor / newFactor;
  // Across kinds the old figure is of no use, so the result comes from the item unit's own
  // measures: a unit weighing 5 pounds changed from "PC" to "oz" gives 5 x 453.59237 / 28.3495231,
  // about 80.
  switch (newKind) {
    case kPortionCount: return OneIfZero(line.DefaultPortionsPerItem) / OneIfZero(newFactor);
    case kPortionVolume: return OneIfZero(line.UnitVolume) / OneIfZero(newFactor);
    case kPortionWeight: return OneIfZero(line.UnitWeight) * OneIfZero(weightBase) / OneIfZero(newFactor);
    default: return line.PortionsPerItem;
  }
}

// ---- the defaults of an item unit -------------------------------------------------

DefaultPriceFn LibraryDefaultPrice() {
  return [](PriceRequest* r) { return ::DefaultPrice(r); };
}

struct CItemDefaultsReader::Tables {
  CItemDB items;
  CItemUnitDB units;
  CVelocityDB history;
  bool itemsOpen = false;
  bool unitsOpen = false;
  bool historyOpen = false;
};

CItemDefaultsReader::CItemDefaultsReader(DefaultPriceFn defaultPrice)
    : m_tables(std::make_unique<Tables>()), m_price(std::move(defaultPrice)) {
  // Each table's outcome is kept on its own, so one that fails to open does not stop reads from
  // the others.
  m_tables->itemsOpen = m_tables->items.Open() == 0;
  m_tables->unitsOpen = m_tables->units.Open() == 0;
  m_tables->historyOpen = m_tables->history.Open() == 0;
}

// Defined here because Tables is incomplete in the header, and the unique_ptr needs the full type
// to delete it.
CItemDefaultsReader::~CItemDefaultsReader() = default;

bool CItemDefaultsReader::ReadItem(const CString& item, CItem& out) {
  return m_tables->itemsOpen && m_tables->items.GetRecord(out, Padded(item, 12)) == 0;
}

bool CItemDefaultsReader::ReadUnit(const CString& item, const CString& unit, CItemUnit& out) {
  return m_tables->unitsOpen && m_tables->units.GetRecord(out, Padded(item, 12), Padded(unit, 3)) == 0;
}

bool CItemDefaultsReader::ReadHistory(const CString& customer, const CString& item, const CString& unit,
                                      CVelocity& out) {
  return m_tables->historyOpen &&
         m_tables->history.GetRecord(out, Padded(customer, 6), Padded(item, 12), Padded(unit, 3)) == 0;
}

void CDefaultItemInfo::Load(const CString& customer, const CString& item, const CString& unit) {
  // Opens the three tables for this one call; a caller loading several lines does better to share
  // a reader through the other overload.
  CItemDefaultsReader reader;
  Load(reader, customer, item, unit);
}

void CDefaultItemInfo::Load(CItemDefaultsReader& reader, const CString& customer, const CString& item,
                            const CString& unit) {
  *this = CDefaultItemInfo();
  // The request inputs take the addresses of line, itemUnit and record, so these are declared at
  // function level to outlive the price call.
  framework::ListPriceInputs in;
  in.itemNumber = item;
  in.unitCode = unit;
  in.customerNumber = customer;
  // No unit object: the library reads the unit itself.
  CVelocity line;
  // A history record whose PurchaseDate is -1 is passed over, as if there were none.
  if (reader.ReadHistory(customer, item, unit, line) && line.PurchaseDate != -1) in.history = &line;
  CItemUnit itemUnit;
  if (reader.ReadUnit(item, unit, itemUnit)) {
    in.unit = &itemUnit;
    UnitWeight = itemUnit.Weight;
    UnitVolume = itemUnit.Cube;
  }
  CItem record;
  if (reader.ReadItem(item, record)) {
    Found = true;
    in.item = &record;
    Description = record.Description;
    // Quantities below 2 become 1.0, which also keeps 0 out of the divisor of the portion and line
    // costs.
    PortionsPerItem = record.ServingQuantity < 2 ? 1.0 : record.ServingQuantity;
    DefaultPortionType = record.ServingUnit;
    Brand = record.Brand;
    for (int i = 0; i < 3; ++i) Units[i] = record.Units[i];
  }
  TrimRightBlanks(DefaultPortionType);
  // Reached for an item not found as well, since the type is then still empty.
  if (DefaultPortionType.IsEmpty()) DefaultPortionType = "PC";
  PriceRequest request = framework::MakeListPriceRequest(in);
  // -1 is also the answer of a reader without a price function; PricedCost then stays 0.0.
  if (reader.Price(request) != -1) {
    // A sequence that found no price leaves the preset -1.0: no price, not
    // a cost of -0.99.
    const float price = framework::ListPriceAnswer(request);
    if (price >= 0.0f) PricedCost = money::RoundToCents(price);
  }
}
