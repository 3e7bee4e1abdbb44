/*
 * Turns the profile's column strings into PriceColumn values and computes what such a column shows
 * for one item unit. ShownPriceColumns picks the columns for a cost level, reading each string
 * through ParsePriceColumn, and PriceColumnTitle names them. ComputeColumnPrice then branches on
 * the column's kind: two kinds ask the functions in PriceLibrary with a request record, the others
 * work from the unit's sales cost and the markup. Nothing is kept between calls, and a price of 0
 * stands for no price in the branches that ask the library.
 */
#include "pricecolumns.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "item.h"
#include "itemunit.h"
#include "pricerequest.h"
#include "settings.h"

namespace pricebook {

namespace {

bool IsKind(char c) {
  switch (c) {
    case kDefaultPrice:
    case kMatrixPrice:
    case kCostPlus:
    case kPercent:
    case kMargin: return true;
    default: return false;
  }
}

}  // namespace

// Takes the whole text or nothing, and leaves `out` alone on failure: " +12.5 " gives 12.5, while
// "12x" and a blank text are refused. The plus is skipped by hand because from_chars does not
// accept one; the finite test turns away "inf" and "nan", which it does accept.
bool ParseMarkup(const CString& text, double& out) {
  CString t = text;
  t.Trim();
  const char* first = t.c_str();
  const char* last = first + t.GetLength();
  if (first != last && *first == '+') ++first;
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || !std::isfinite(value)) return false;
  out = value;
  return true;
}

namespace {
CString Trimmed(CString s) { return s.Trim(); }
}  // namespace

CString PriceBookSection(const CString& profileSection) { return profileSection + "PriceBook"; }

CString ColumnEntry(int number) { return CString::Formatted("Column%d", number); }

// The first character is the kind, in either case; the second is skipped unread and the text
// starts at the third. Every kind but the matrix one needs a number there, the default price
// included, or the column is refused. `out` is written only on success.
bool ParsePriceColumn(const CString& value, PriceColumn& out) {
  if (value.IsEmpty()) return false;
  PriceColumn c;
  c.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  if (!IsKind(c.kind)) return false;
  c.text = value.GetLength() > 2 ? value.Mid(2) : CString();
  while (c.text.GetLength() < 4) c.text += ' ';
  if (c.kind != kMatrixPrice && !ParseMarkup(c.text, c.markup)) return false;
  out = c;
  return true;
}

// Writes the form ParsePriceColumn reads: the code "A1" becomes "B A1", and a markup of 12.5 is
// written as 12.500000. The matrix kind ignores the markup, the others the code.
CString FormatPriceColumn(char kind, double markup, const CString& code) {
  if (kind == kMatrixPrice) return CString("B ") + code;
  return CString::Formatted("%c %f", kind, markup);
}

std::vector<PriceColumn> ReadPriceColumns(const CString& profileSection) {
  std::vector<CString> entries;
  for (int n = 1; n <= kMaxPriceColumns; ++n) entries.push_back(ColumnEntry(n));
  std::vector<PriceColumn> columns;
  for (const CString& value : settings::GetProfileStrings(PriceBookSection(profileSection), entries, "")) {
    PriceColumn c;
    // Values that do not parse are passed over, and later columns move up: with Column2 unusable,
    // Column3 is shown second.
    if (ParsePriceColumn(value, c)) columns.push_back(c);
  }
  return columns;
}

// Never returns an empty list. Below cost level 1 the profile is not read at all, so the default
// price is the one column.
std::vector<PriceColumn> ShownPriceColumns(int costLevel, const CString& profileSection) {
  std::vector<PriceColumn> columns;
  if (costLevel >= 1) columns = ReadPriceColumns(profileSection);
  if (columns.empty()) columns.push_back(PriceColumn{kDefaultPrice, "    ", 0.0});
  return columns;
}

CString PriceColumnTitle(const PriceColumn& column) {
  switch (column.kind) {
    case kDefaultPrice: return "Price";
    case kMatrixPrice: return Trimmed(column.text).Left(7);
    // Seven characters leave five for the number after the letter and the blank: a markup of
    // 12.3456 shows as 12.34.
    default: return CString::Formatted("%c %g", column.kind, column.markup).Left(7);
  }
}

PriceLibrary PriceLibrary::Default() {
  PriceLibrary p;
  p.defaultPrice = [](PriceRequest* r) { return ::DefaultPrice(r); };
  p.matrixPrice = [](MatrixPriceRequest* r, const DeviatedCostRecord* d) { return ::MatrixPrice(r, d); };
  p.deviatedCost = [](DeviatedCostRecord* r) { return ::GetDeviatedCostData(r); };
  return p;
}

MatrixPriceRequest MakeMatrixRequest(const CItem& item, const CItemUnit& unit, const CString& priceCode) {
  MatrixPriceRequest request;
  // Clears the fields not set below, which would otherwise hold whatever was in memory.
  std::memset(&request, 0, sizeof request);
  framework::PutPaddedField(request.ItemNumber, unit.ItemNumber, 12);
  framework::PutPaddedField(request.UnitCode, unit.UnitCode, 3);
  framework::PutPaddedField(request.PriceCode, priceCode, 4);
  request.UseAlternateCost = item.UseAlternateCost ? 1 : 0;
  // Only the address is stored, so the request must not be used after the caller's unit is gone.
  request.ItemUnit = &unit;
  return request;
}

DeviatedCostRecord MakeDeviatedCostRecord(const CString& customer, const CItemUnit& unit) {
  DeviatedCostRecord dev;
  std::memset(&dev, 0, sizeof dev);
  framework::PutPaddedField(dev.CustomerNumber, customer, 6);
  framework::PutPaddedField(dev.ItemNumber, unit.ItemNumber, 12);
  framework::PutPaddedField(dev.UnitCode, unit.UnitCode, 3);
  return dev;
}

// The cost kinds need neither customer nor library; the default price needs both, and the matrix
// price takes the customer into account only when there is one.
float ComputeColumnPrice(const PriceLibrary& prices, const CVelocity* history, const CItem& item, const CItemUnit& unit,
                         const CString& customer, const PriceColumn& column) {
  const float cost = unit.SalesCost;
  switch (column.kind) {
    case kDefaultPrice: {
      if (customer.IsEmpty() || !prices.defaultPrice) return 0.0f;
      framework::ListPriceInputs in;
      in.itemNumber = unit.ItemNumber;
      in.unitCode = unit.UnitCode;
      in.customerNumber = customer;
      in.item = &item;
      in.unit = &unit;
      in.unitObject = &unit;
      in.history = history;
      PriceRequest request = framework::MakeListPriceRequest(in);
      if (prices.defaultPrice(&request) == -1) return 0.0f;
      // A sequence that found no price leaves -1.0: no price, not a price of
      // -1.00.
      const float price = framework::ListPriceAnswer(request);
      return price < 0.0f ? 0.0f : price;
    }
    case kMatrixPrice: {
      if (!prices.matrixPrice) return 0.0f;
      MatrixPriceRequest request = MakeMatrixRequest(item, unit, column.text);
      DeviatedCostRecord dev;
      // The record is passed on even without a customer, so it has to be cleared first.
      std::memset(&dev, 0, sizeof dev);
      if (!customer.IsEmpty() && prices.deviatedCost) {
        dev = MakeDeviatedCostRecord(customer, unit);
        prices.deviatedCost(&dev);
      }
      // A call that succeeds may still have found nothing; Price counts only when Found is set.
      if (prices.matrixPrice(&request, &dev) == -1 || !request.Found) return 0.0f;
      return request.Price;
    }
    case kCostPlus: return static_cast<float>(cost + column.markup);
    // On a cost of 10, a percent markup of 25 gives 12.50, the same as a margin of 20, which
    // divides by 0.8. The sums are done in double and narrowed at the end.
    case kPercent: return static_cast<float>(cost * (1.0 + column.markup / 100.0));
    case kMargin:
      // At 100 percent and above the divisor is 0 or negative: no price.
      if (column.markup >= 100.0) return kNoMarginPrice;
      return static_cast<float>(cost / (1.0 - column.markup / 100.0));
    default: return 0.0f;
  }
}

}  // namespace pricebook
