// The rules of the order view that need no window: which display shows the
// document, the text and colour of every field of a row, the totals-bar
// title, type-ahead search, the price-level menu, the price tip and the
// decisions of the line editor's write-back. COrderView paints and routes
// events; everything it decides is here so that tests can read it.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "displaylayout.h"
#include "lineitem.h"
#include "typeahead.h"
#include "valuehelpers.h"

namespace orderview {

// --- Display layouts ----------------------------------------------------------

// The order program's five displays; their layouts are read through
// displaylayout.h.
constexpr int kDisplayCount = 5;
using displaylayout::kDetailedGuide;
using displaylayout::kDetailedHistorical;
using displaylayout::kGuideSummary;
using displaylayout::kHistoricalSummary;
using displaylayout::kOrderList;
// The display that shows the document's state.
int DisplayFor(bool orderOpen, bool historical, bool summary);

// --- Field texts and colours ----------------------------------------------------

enum class Colour { Text, Red, Green, Blue };

struct FieldContext {
  int row = 0;                // the document row, counted from 0
  int width = 10;             // the column's width in characters
  bool historical = false;    // a historical order is shown
  bool marginOnSales = true;  // margins are over the price, else over the cost
  bool displayDealCost = false;
  int costCodeMode = 0;  // 0 digits, 1 code letters, 2 blanks
  // The pickup program's rows: only the price is coloured (red when the
  // rules price differs), margins are over the price, the status words are
  // a pickup's, and the order-only fields (20, 42 to 72, 75 to 77) are empty.
  bool pickup = false;
  // The inventory program's rows: only the fields of a stock count (no
  // costs, margins or order status), only the price coloured as the
  // pickup's, the weight counted, and the par level, last count and its
  // date (65 to 67).
  bool inventory = false;
};

struct FieldPaint {
  CString text;
  Colour colour = Colour::Text;
};

// What a row paints in a field: a pure function of the line and the context
// (apart from the cost-code letters, which the formatter reads from CONTROL.DB).
FieldPaint FieldText(int field, const CLineItem& line, const FieldContext& context);
// The price colour rules (field 4); withAllowance false for the price code.
Colour PriceColour(const CLineItem& line, bool withAllowance);
// The status word of a saved order's status letter.
const char* OrderStatusText(char status);
// The status word of a saved pickup's transmit letter.
const char* PickupStatusText(char status);
// The margin percentage of a price over a cost: 100 when the divisor is 0.
double MarginPercent(float price, float cost, bool marginOnSales);

// The title at the left of the totals bar.
const char* TotalsTitle(bool orderOpen, bool editable, bool savedBefore, bool historical);
// "n of m" or "X of m".
CString RowCounterText(int selected, int lineCount);

// --- Type-ahead -----------------------------------------------------------------

// The order view finds the next row whose description holds the text,
// wrapping to the top.
using FindDescriptionFn = framework::FindRowFn;
using framework::CTypeAhead;

// --- The price-level menu ---------------------------------------------------------

constexpr int kMaxPriceLevels = 20;
// The command of a level 0 to 19: 32864, then 32873 to 32891.
int PriceLevelCommand(int level);
// The level of a command, -1 when it is none.
int PriceLevelOfCommand(int command);

struct PriceLevelItem {
  int command = 0;
  CString text;  // " %s = $%3.2f", empty without a price
  bool enabled = false;
  bool checked = false;
};
// The matrix price of the line at a code; false when there is none.
using MatrixPriceFn = std::function<bool(const CString& code, float& price)>;
// At most 20 items, one per code in order. contractLocked: the line is
// contract-priced and contract prices may not be edited.
std::vector<PriceLevelItem> BuildPriceLevels(const std::vector<CString>& codes, const CString& lineMethodCode,
                                             bool contractLocked, const MatrixPriceFn& matrix);
// The fixed items of the row menu, in order; the levels follow them.
std::vector<CString> FixedRowMenuItems();

// --- The price tip -----------------------------------------------------------------

struct TipContext {
  int costLevel = 0;
  bool subtractAllowance = false;
  bool displayDealCost = false;
};
// The price breakdown of a line, cut to 79 characters; empty when there is
// nothing to explain or the cost level is 0.
CString BuildPriceTip(const CLineItem& line, const TipContext& context);

// --- The line editor's write-back -------------------------------------------------

struct LineEditChanges {
  bool comment = false;
  bool description = false;
  bool price = false;  // SetLinePrice with the dialog's costs, price, "MN  "
  bool quantity = false;
};
// What the editor passes on after OK, comparing the dialog's copy with the
// row (prices and display costs compared in cents, halves up).
LineEditChanges CompareEditedLine(const CLineItem& before, const CLineItem& after, bool allowContractEdit,
                                  bool displayDealCost);

}  // namespace orderview
