// The price sequence of the pricing scenario as the price tests check it:
// what DefaultPrice answers for each customer and item, and the order
// program's ChangePrice request of a line.
#pragma once

#include <cstring>
#include <vector>

#include "pricefixture.h"

namespace scenario {

// One row of the price sequence scenario: what DefaultPrice answers.
struct Row {
  // The row loop hands this to SCOPED_TRACE, so a failing check is reported with this sentence;
  // keep it distinct for each row.
  const char* what;
  const char* customer;
  const char* item;
  // Goes to Request as its third argument. The item kLastMargin shows the effect: true answers
  // LMAL and false P2AL, both at 13.03, which is 13.33 less the allowance of 0.30.
  bool lastMarginWanted;
  // Compared within 0.001, so two decimals are enough. 0.00 and -1.0 are different answers: a
  // matrix level of margin 100 gives 0.00, while a customer whose level numbers name no level gets
  // -1.0.
  float price;       // the final price; -1.0 for no price
  // Compared as a whole string, so trailing blanks count: "P2  " has two, but the market codes "M2
  // " and "M0 " are three characters long and would fail if padded to four.
  const char* code;  // the method code
};

// The table is built at the first call and shared by later ones. One test walks it in order
// without restarting the library, so what the library caches for one row is still there for the
// next.
inline const std::vector<Row>& Rows() {
  // Prices follow from a sales cost of 10.00. A margin divides: 20 plus 0.10 is 10.00 / 0.80 +
  // 0.10 = 12.60, and 120 held at 99 is 10.00 / 0.01 + 0.10 = 1000.10. A markup of 50 percent
  // multiplies: 10.00 * 1.50 = 15.00.
  static const std::vector<Row> rows = {
      {"a purchase contract of quantity 0 is skipped; the price contract wins before the markup", kChainCustomer,
       kPurchZero, false, 12.00f, "PC+ "},
      {"a chain purchase contract with quantity held", kChainCustomer, kPurchHeld, false, 7.77f, "BT  "},
      {"chain price contract, margin 20", kChainCustomer, kContractChain, false, 12.50f, "PC^ "},
      {"a contract starting tomorrow is not current: the matrix prices", kChainCustomer, kContractTomorrow, false,
       13.33f, "P2  "},
      {"the franchise contract before the chain's", kChainCustomer, kContractFranchise, false, 9.99f, "PC1 "},
      {"cost contract", kChainCustomer, kContractCost, false, 10.50f, "PC+ "},
      {"a chain rule for the category beats a customer rule for the product line", kChainCustomer,
       kMarkupCategory, false, 11.00f, "F%  "},
      {"a markup rule of margin 100 gives no price", kChainCustomer, kMarkup100, false, 13.33f, "P2  "},
      {"a markup rule through a matrix price code", kChainCustomer, kMarkupMatrix, false, 11.50f, "FBP1"},
      {"a markup rule through an unknown price code falls back to its own markup: 50 percent", kChainCustomer,
       kMarkupNoCode, false, 15.00f, "F%  "},
      {"customer markup, margin 20 plus 0.10", kMarkupCustomer, kPlain, false, 12.60f, "FM  "},
      {"customer markup of margin 120 is held at 99", kMarkup120Customer, kPlain, false, 1000.10f, "FM  "},
      {"chain markup, 1.00 over the sales cost", kChainMarkupCustomer, kPlain, false, 11.00f, "FM  "},
      {"market price at level 3", kMarketCustomer, kPlain, false, 14.00f, "M2 "},
      {"market price less the allowance; the code keeps no room for AL", kMarketCustomer, kLastMargin, false,
       13.70f, "M2 "},
      {"special price, less the discounts", kChainCustomer, kSpecial, false, 8.25f, "FP  "},
      {"a discount alone comes off the next step's price", kChainCustomer, kDiscount, false, 12.93f, "FP  "},
      {"a special ending now no longer applies", kChainCustomer, kSpecialEndsNow, false, 13.33f, "P2  "},
      {"a header ending now still applies", kChainCustomer, kHeaderEndsNow, false, 8.50f, "FP  "},
      {"last margin, less the allowance", kChainCustomer, kLastMargin, true, 13.03f, "LMAL"},
      {"last margin not wanted: the matrix prices, less the allowance", kChainCustomer, kLastMargin, false, 13.03f,
       "P2AL"},
      {"a product line that forbids the last margin", kChainCustomer, kLastMarginOff, true, 13.33f, "P2  "},
      {"the chain's manual price before the customer's", kChainCustomer, kQuote, false, 10.10f, "MN  "},
      {"a contract price stays when contract prices may not be overridden", kChainCustomer, kQuoteContract, false,
       12.00f, "PC+ "},
      {"a manual price overrides a special price", kChainCustomer, kQuoteSpecial, false, 11.11f, "MN  "},
      {"the matrix from the deviated sales cost", kChainCustomer, kDevCost, false, 10.67f, "P2  "},
      {"a matrix level of margin 100 gives 0", kChainCustomer, kMatrix100, false, 0.00f, "P2  "},
      {"matrix price of the chain customer", kChainCustomer, kPlain, false, 13.33f, "P2  "},
      {"bid price program: invoice cost 8.00 plus 0.60", kBidCustomer, kPlain, false, 8.60f, "CSTM"},
      {"price column program: column 2 takes price level 3", kWtCustomer, kPlain, false, 14.00f, "CSTM"},
      {"a price code not in PRICECD.DB: no matrix price, the market price of price level 1", kNoCodeCustomer,
       kPlain, false, 12.00f, "M0 "},
      {"level numbers that name no level give no price", kBadLevelCustomer, kPlain, false, -1.0f, "    "},
      {"two methods at one step: only the first in the fixed order is tried", kSameStepCustomer, kPlain, false,
       11.50f, "P1  "},
      {"an unknown customer is priced by the system sequence with no price code: price level 1",
       kUnknownCustomer, kPlain, false, 12.00f, "M0 "},
  };
  return rows;
}

// The chain customer's line of an item, as the order program hands it to
// ChangePrice: the matrix price of P2 at the standard costs.
inline PriceChangeRequest ChangeRequest(const char* item) {
  PriceChangeRequest r;
  // Must come before the copies: they bring no terminating zero, and fields not set below stay 0.
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.CustomerNumber, kChainCustomer, 6);
  // Twelve bytes are read whatever the string's length, so the item must be a full 12-character
  // number and not null.
  std::memcpy(r.ItemNumber, item, 12);
  std::memcpy(r.UnitCode, kUnit, 3);
  std::memcpy(r.PricingKey, "STDKEY", 6);
  std::memcpy(r.MethodCode, "P2  ", 4);
  r.LineFlag = 'X';
  // 10.00 / 0.75 in cents, written out and not computed: it is the same for every item passed in,
  // and has to change along with kSalesCost.
  r.Price = 13.33f;
  r.SalesCost = kSalesCost;
  r.OfficeCost = kOfficeCost;
  r.ACost = kACost;
  r.InvoiceCost = kInvoiceCost;
  return r;
}

}  // namespace scenario
