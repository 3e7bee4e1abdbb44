// The price library's default price of a row of a line document (order,
// inventory): the request made from the row's history, costs and current
// price, and the row taking what the library answered.
#pragma once

#include "lineitem.h"
#include "price.h"

class CItemUnit;

namespace framework {

// Prices the row for the customer with DefaultPrice, the unit record going
// along; `request` holds the library's answer. False when the library
// answered -1: the row keeps its values.
bool DefaultLinePrice(CLineItem& row, const CString& customer, const CItemUnit& unit, PriceRequest& request);

}  // namespace framework
