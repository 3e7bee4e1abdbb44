// A confirmation held against the laptop's own orders: each confirmed order
// is looked up in ORDER.DB by the key the laptop sent, a transmitted order
// the host confirmed is marked confirmed ('P') with the host's order
// number, and the host's lines are paired with the laptop's item by item so
// that the review shows both. Lines are completed (description, pack size,
// a display price for a laptop line without one) when first shown.
#pragma once

#include "confrecords.h"
#include "item.h"
#include "itemunit.h"
#include "velocity.h"

class COrderDB;

struct MatchOutcome {
  int Confirmed = 0;     // laptop orders marked confirmed
  int UpdateStatus = 0;  // the first failure to rewrite an order's header; 0 none
};

// Runs once per opening of a review, after the reader. `orders` is ORDER.DB
// open, or null when it did not open: every order is then "UNKNOWN" and
// nothing is marked. The lines of an order the laptop does not have stay
// as the host sent them; the laptop's lines the host did not send (apart
// from removal lines, quantity -1) follow the order's lines, numbered -k by
// their place among the laptop's leftover lines.
MatchOutcome MatchConfirmation(CConfirmation& conf, COrderDB* orders);
// The same on ORDER.DB of the current directory.
MatchOutcome MatchConfirmation(CConfirmation& conf);

// The tables line completion reads, open for as long as a review is.
class CReviewLineLookup {
 public:
  CReviewLineLookup();
  CReviewLineLookup(const CReviewLineLookup&) = delete;
  CReviewLineLookup& operator=(const CReviewLineLookup&) = delete;

  // Completes the line once: its description (ITEM.DB) and pack size
  // (ITEMUNIT.DB); and a laptop line without a price of its own is priced
  // for the customer by the price library when the customer has bought the
  // item (VELOCITY.DB), else shown at 0 without a code.
  void Complete(CConfInfo& line, const CString& customer);

 private:
  CItemDB m_items;
  CItemUnitDB m_units;
  CVelocityDB m_history;
  bool m_itemsOpen = false, m_unitsOpen = false, m_historyOpen = false;
};
