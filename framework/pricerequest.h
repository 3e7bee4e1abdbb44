// The price request of a program that lists items with a customer's price
// (the price book, menu costing): one DefaultPrice request made from the
// item, its unit and the customer's history line, with every field the
// caller does not give set to zero. The order document fills its requests
// from its lines instead (its prices, method codes and taxes travel with
// them).
#pragma once

#include <algorithm>
#include <cstring>

#include "cstring.h"
#include "price.h"

class CItem;
class CItemUnit;
class CVelocity;

namespace framework {

// A text into a request's NUL-ended field, blank-padded to `width`
// characters (at most the field's room).
template <size_t Size>
void PutPaddedField(char (&field)[Size], const CString& text, size_t width) {
  std::memset(field, 0, Size);
  const size_t n = std::min(width, Size - 1);
  const std::string& s = text.str();
  for (size_t i = 0; i < n; ++i) field[i] = i < s.size() ? s[i] : ' ';
}

struct ListPriceInputs {
  CString itemNumber;      // blank-padded to 12
  CString unitCode;        // to 3
  CString customerNumber;  // to 6
  // The item's three pricing flags, as 0/1 bytes (none: 0).
  const CItem* item = nullptr;
  // The unit's pricing key and its salesman, invoice and office costs
  // (none: empty and 0).
  const CItemUnit* unit = nullptr;
  // The unit object DefaultPrice prices with; none: the library reads
  // ITEMUNIT.DB itself.
  const CItemUnit* unitObject = nullptr;
  // The customer's history line of the item unit that counts as history
  // (the caller decides: found, or found with a purchase date); none: no
  // history. Its last price and salesman cost go along, and the
  // history-found byte lets the last-margin method apply.
  const CVelocity* history = nullptr;
};

// The request: the fields above, the final price 0.0 (so DefaultPrice keeps
// it and answers in ComputedPrice) and ComputedPrice -1.0 (run the price
// sequence); everything else zero.
PriceRequest MakeListPriceRequest(const ListPriceInputs& in);

// The price a request filled by MakeListPriceRequest was given by
// DefaultPrice (its ComputedPrice); -1.0 when none.
inline float ListPriceAnswer(const PriceRequest& request) { return request.ComputedPrice; }

}  // namespace framework
