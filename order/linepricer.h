// Pricing one line of an order: the customer's purchase history of its
// item unit, its weekly quantities counted back from this week, and its
// price, costs and unit data from the item unit, the customer's portions
// and deviated costs, the stored order line and the price library. It
// takes values and answers values: the order document writes back what it
// answers.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "itemrel.h"
#include "itemunit.h"
#include "lineitem.h"
#include "mnprice.h"
#include "orders.h"
#include "reason.h"

#include "price.h"

class CVelocity;

// The order a line is priced for.
struct LinePricingOrder {
  CString customer;         // the customer number
  CString chain;            // the customer's chain code
  CString priceCode;        // the customer's price code
  bool historical = false;  // a shipped order: the stored prices stand
  bool editable = true;     // an order under review shows its lines' reasons
};

// A price code's matrix price for an item unit.
struct MatrixQuote {
  float price = 0.0f;
  CString priceCode;  // the code the matrix answered, blank-padded to 4
};

// The matrix price of the item unit at the price code (blank-padded to 4),
// with the customer's deviated costs; none when the matrix has no price.
// Without a unit record the price library reads it.
std::optional<MatrixQuote> MatrixAt(const CString& itemNo, const CString& unitCode, const CString& priceCode,
                                    bool alternateCost, const CItemUnit* unit, const DeviatedCostRecord& deviated);

// The customer's deviated and deal costs of the item unit.
DeviatedCostRecord DeviatedCosts(const CString& customer, const CString& itemNo, const CString& unitCode);

class CLinePricer {
 public:
  // A price the line took on the way: each is written into the order line
  // and handed to the cost manager, in this order.
  struct PriceWrite {
    float price = -1.0f;
    CString priceCode;
    bool taxable = true;
  };
  struct Priced {
    CLineItem line;
    std::vector<PriceWrite> writes;
  };

  CLinePricer() = default;
  CLinePricer(const CLinePricer&) = delete;
  CLinePricer& operator=(const CLinePricer&) = delete;

  // The line with the customer's purchase history of its item unit: the
  // record given, else VELOCITY.DB's (none found clears the history), and
  // its price cleared for pricing.
  CLineItem WithHistory(CLineItem line, const CString& customer, const CVelocity* history) const;
  // The line priced for the order; `stored` is the order's line of it,
  // null when the line is not on the order. A section title is only marked
  // priced.
  Priced Price(const CLineItem& line, const COrderItem* stored, const LinePricingOrder& order);
  // Begins the price library's session for the order's customer, so that
  // its lines cost only their reads; Close ends it. Pricing begins it again
  // when something ended it meanwhile (another customer's price, a reload
  // of the parameters).
  void BeginSession(const CString& customer);
  // Closes the tables pricing opened and ends the session (with the order,
  // and whenever the tables must be let go).
  void Close();

 private:
  // Opens the tables that only add to a line, once.
  void OpenOptionalTables();
  void TakeStoredLine(CLineItem& line, const COrderItem& stored, const LinePricingOrder& order);
  bool CheckCarriedPrice(CLineItem& line, const CItemUnit& unit, const DeviatedCostRecord& deviated,
                         const LinePricingOrder& order, std::vector<PriceWrite>& writes, float& deduction);

  // Open from first use until Close, so that pricing a whole guide does not
  // open them per row.
  CItemUnitDB m_itemUnits;
  CItemSubDB m_itemSubs;
  CPortionSizeDB m_portions;
  CReasonDB m_reasons;
  bool m_optionalTablesTried = false;
  bool m_inSession = false;
};
