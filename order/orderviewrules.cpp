/*
 * Turns one order line and a small context into what the view paints: a field's text and colour,
 * the price tip, the row menu's price levels and the captions around them. FieldText is the way in
 * for cells. It hands inventory and pickup rows to their own functions, which filter the fields
 * and come back through PriceColouredText for the ordinary text. The functions keep no state
 * between calls, so a result depends on the arguments and on the document and library helpers they
 * call. Price comparisons share the half-cent test, while cost comparisons work in whole cents.
 */
#include "orderviewrules.h"

#include <cmath>

#include "orderdoc.h"

namespace orderview {

namespace {
// Two amounts are "within half a cent" when they differ by less than 50
// hundredths of a cent. Counting in hundredths of a cent keeps 0.005 on the
// red side and 0.0049 off it, where a float difference lands either way.
bool WithinHalfCent(float a, float b) {
  // Both values widen to double before the subtraction, and llround absorbs the float noise. For
  // 1.005 against 1.00 the scaled difference is about 49.999995, which rounds to 50 and is not
  // within. For 1.0049 it is 49, which is.
  return std::llround(std::fabs(static_cast<double>(a) - static_cast<double>(b)) * 10000.0) < 50;
}

CString Fmt(const char* format, double value) { return CString::Formatted(format, value); }
CString Fmt(const char* format, int value) { return CString::Formatted(format, value); }
CString CostCode(float amount, bool withPoint = false) { return FormatCostCode(amount, true, withPoint); }

// The deal cost is shown only when the display option is on and the line carries a deal; otherwise
// the ordinary cost stands. The office and invoice versions below follow the same rule, so the
// cost columns switch together.
float DisplaySalesmanCost(const CLineItem& line, bool displayDeal) {
  return displayDeal && line.m_dealCost ? line.m_dealSalesmanCost : line.m_salesmanCost;
}
float DisplayOfficeCost(const CLineItem& line, bool displayDeal) {
  return displayDeal && line.m_dealCost ? line.m_dealOfficeCost : line.m_officeCost;
}
float DisplayInvoiceCost(const CLineItem& line, bool displayDeal) {
  return displayDeal && line.m_dealCost ? line.m_dealInvoiceCost : line.m_invoiceCost;
}

// The order of the tests decides. A shown cost that differs from the ordinary salesman cost is
// green before the last cost is looked at: 9.50 shown against an ordinary 10.00 is green even when
// the last cost was 9.00. Otherwise red means below the last cost and blue above it. A last cost
// of zero gives no blue, so a line without one stays plain.
Colour CostColour(const CLineItem& line, bool displayDeal) {
  const float shown = DisplaySalesmanCost(line, displayDeal);
  if (WholeCents(shown) != WholeCents(line.m_salesmanCost)) return Colour::Green;
  if (WholeCents(shown) < WholeCents(line.m_lastCost)) return Colour::Red;
  if (WholeCents(shown) > WholeCents(line.m_lastCost) && line.m_lastCost > 0.0f) return Colour::Blue;
  return Colour::Text;
}

// The formats set a minimum width and cut nothing: 1234.50 in a narrow column still yields seven
// characters.
CString WideOrNarrow(float value, int width) { return Fmt(width < 7 ? "%6.2f" : "%10.2f", value); }
}  // namespace

// With no order open the other two flags are ignored.
int DisplayFor(bool orderOpen, bool historical, bool summary) {
  if (!orderOpen) return kOrderList;
  if (historical) return summary ? kHistoricalSummary : kDetailedHistorical;
  return summary ? kGuideSummary : kDetailedGuide;
}

// The first match wins, so the order of the tests is the priority. A price of 10.00 equal to its
// special price is green even when the rules price is 12.00, because the special test comes before
// the red one. The codes are compared with their two trailing blanks.
Colour PriceColour(const CLineItem& line, bool withAllowance) {
  if (line.m_priceCode == "QU  ") return Colour::Blue;
  if (line.m_specialPrice > 0.0f && WithinHalfCent(line.m_price, line.m_specialPrice)) return Colour::Green;
  // A rules price of exactly -1 stands for none and must stay out of the comparison, or such lines
  // would turn red.
  if (line.m_rulesPrice != -1.0f && !WithinHalfCent(line.m_price, line.m_rulesPrice)) return Colour::Red;
  if (line.m_priceCode == "MN  ") return Colour::Red;
  if (withAllowance && line.m_allowance > 0.0f) return Colour::Green;
  return Colour::Text;
}

const char* OrderStatusText(char status) {
  switch (status) {
    case 'C': return "Shipped";
    case 'H': return "On-Hold";
    case 'N': return "Xmitting";
    case 'P': return "Confirmed";
    case 'Y': return "Un-Xmitted";
    default: return "Unknown";
  }
}

const char* PickupStatusText(char status) {
  switch (status) {
    case 'Y': return "Un-Xmitted";
    case 'N': return "Xmitted";
    case 'C': return "Updated";
    default: return "Unknown";
  }
}

// With price 12.50 and cost 10.00 the result is 20 on sales and 25 on cost. A zero divisor gives
// 100 instead of a division by zero, also when price and cost are both zero.
double MarginPercent(float price, float cost, bool marginOnSales) {
  const double divisor = marginOnSales ? price : cost;
  if (divisor == 0.0) return 100.0;
  return (static_cast<double>(price) - cost) / divisor * 100.0;
}

namespace {

// The colour a line's description colour code asks for.
Colour DescriptionColour(char code) {
  switch (code) {
    case 'A':
    case 'a': return Colour::Red;
    case 'B':
    case 'b': return Colour::Green;
    case 'C':
    case 'c': return Colour::Blue;
    default: return Colour::Text;
  }
}

}  // namespace

namespace {

// The order's text of a field, coloured only where the price differs from
// the rules price (the pickup's and the inventory's rows).
FieldPaint PriceColouredText(int field, const CLineItem& line, const FieldContext& c) {
  // Both flags must be cleared in the copy: FieldText would otherwise send the call straight back
  // here without end. Margins are figured on sales whatever the caller's context says.
  FieldContext order = c;
  order.pickup = order.inventory = false;
  order.marginOnSales = true;
  FieldPaint p = FieldText(field, line, order);
  // Drops the colours FieldText chose, such as those for item notes, descriptions and costs. Only
  // the price field can become red again below.
  p.colour = Colour::Text;
  if (field == 4 && line.m_rulesPrice != -1.0f && !WithinHalfCent(line.m_price, line.m_rulesPrice))
    p.colour = Colour::Red;
  return p;
}

FieldPaint PickupFieldText(int field, const CLineItem& line, const FieldContext& c) {
  // These fields stay blank on a pickup; 73 and 74 lie between the ranges and are still painted.
  if (field == 20 || (field >= 42 && field <= 72) || (field >= 75 && field <= 77)) return {};
  // The status letters read differently here than on an order: 'C' is Updated, not Shipped.
  if (field == 23) return {PickupStatusText(line.m_orderStatus), Colour::Text};
  return PriceColouredText(field, line, c);
}

// A list of permitted fields: one not named here paints blank, so a new field has to be added to
// show on inventory rows. Fields 43 and 65 to 67 have text only here.
FieldPaint InventoryFieldText(int field, const CLineItem& line, const FieldContext& c) {
  switch (field) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 15:
    case 16:
    case 17:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 31:
    case 35:
    case 73:
    case 74: return PriceColouredText(field, line, c);
    // The weight the representative counted, not the unit's.
    case 30: return {line.m_catchWeight ? Fmt("%7.1f", line.m_countedWeight) : CString(), Colour::Text};
    case 43: return {TrimBlanks(line.m_itemKey.Left(12)), Colour::Text};
    case 65: return {Fmt("%5d", line.m_parLevel), Colour::Text};
    case 66: return {Fmt("%5d", line.m_lastCount), Colour::Text};
    case 67: return {CString(qclock::FormatLocal(line.m_dateCounted, "%m/%d/%Y")), Colour::Text};
    default: return {};
  }
}

}  // namespace

FieldPaint FieldText(int field, const CLineItem& line, const FieldContext& c) {
  // Inventory is tested first, so a context with both flags set is painted as inventory.
  if (c.inventory) return InventoryFieldText(field, line, c);
  if (c.pickup) return PickupFieldText(field, line, c);
  FieldPaint p;
  const bool deal = c.displayDealCost;
  switch (field) {
    case 0: p.text = Fmt("%4d", c.row + 1); break;
    case 1:
      p.text = TrimBlanks(line.m_itemKey.Left(12)) + line.m_itemSuffix;
      if (!line.m_itemNotes.IsEmpty()) p.colour = Colour::Green;
      break;
    case 2:
      p.text = line.m_description;
      p.colour = DescriptionColour(line.m_descriptionColour);
      break;
    case 3: p.text = line.GetUnit(); break;
    case 4:
      p.text = WideOrNarrow(line.m_price, c.width);
      p.colour = PriceColour(line, true);
      break;
    case 5:
      p.text = line.m_priceCode;
      // The code column passes false, so an allowance turns the price green but not its code.
      p.colour = PriceColour(line, false);
      break;
    case 6: p.text = line.m_taxable ? "Y" : "N"; break;
    case 7: p.text = Fmt("%5d", line.m_ytdQuantity); break;
    case 8: p.text = Fmt("%5d", line.m_lastYearQuantity); break;
    case 9: p.text = TrimBlanks(line.m_lastInvoiceNumber) + Fmt("%4.1f", line.m_lastInvoiceMargin); break;
    case 10: p.text = line.GetLastSoldDateText(); break;
    case 11:
      p.text = Fmt("%5.2f", DisplaySalesmanCost(line, deal));
      p.colour = CostColour(line, deal);
      break;
    case 12:
      p.text = Fmt("%4.1f", line.m_salesmanCostChange);
      // Fields 12 and 34 take a colour only in cost code mode 0, while field 11 is coloured in
      // every mode.
      if (c.costCodeMode == 0) {
        if (line.m_salesmanCostChange < 0.0f)
          p.colour = Colour::Red;
        else if (line.m_salesmanCostChange > 0.0f)
          p.colour = Colour::Blue;
      }
      break;
    case 13: p.text = line.m_nextCostChangeDate; break;
    case 14: p.text = Fmt("%5.2f", line.m_nextCostChangePercent); break;
    case 15: p.text = line.m_packSize; break;
    case 16:
      p.text = Fmt("%6d", line.m_quantityAvailable);
      if (line.m_quantityAvailable <= 0) p.colour = Colour::Red;
      break;
    case 17: p.text = Fmt("%3d", line.m_quantityOrdered); break;
    case 18: p.text = Fmt("%3d", line.m_quantityShipped); break;
    case 19: p.text = Fmt("%3d", line.m_quantityBackordered); break;
    case 20: {
      // For 3 ordered at 2.00 the extension is 6.00. If the line is catch weight with a weight of
      // 10, an open order multiplies all three for 60.00. A historical one takes weight times
      // price alone, 20.00, leaving the quantity out.
      double ext = static_cast<double>(line.m_quantityOrdered) * line.m_price;
      if (line.m_catchWeight)
        ext = c.historical ? static_cast<double>(line.m_weight) * line.m_price : ext * line.m_weight;
      p.text = Fmt("%10.2f", ext);
      break;
    }
    case 21: p.text = TrimBlanks(line.m_lastInvoiceNumber); break;
    case 22: p.text = TrimBlanks(line.m_itemKey.Left(12)); break;
    case 23: p.text = OrderStatusText(line.m_orderStatus); break;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    // Fields 24 to 29 map to entries 0 to 5, so the case labels and the array must keep the same
    // order.
    case 29: p.text = Fmt("%4d", line.m_weeklyQuantities[field - 24]); break;
    case 30:
      if (line.m_catchWeight) p.text = Fmt("%7.1f", line.m_weight);
      break;
    case 31: p.text = line.m_comment; break;
    case 32: p.text = line.m_substitution ? "Yes" : "No"; break;
    case 33: p.text = line.m_reason; break;
    case 34:
      p.text = CostCode(DisplaySalesmanCost(line, deal));
      if (c.costCodeMode == 0) p.colour = CostColour(line, deal);
      break;
    case 35: p.text = line.m_brand; break;
    case 36: p.text = Fmt("%5.2f", DisplayOfficeCost(line, deal)); break;
    case 37: p.text = CostCode(DisplayOfficeCost(line, deal)); break;
    case 38: p.text = Fmt("%4.2f", MarginPercent(line.m_price, DisplayOfficeCost(line, deal), c.marginOnSales)); break;
    case 39:
      p.text =
          CostCode(static_cast<float>(MarginPercent(line.m_price, DisplayOfficeCost(line, deal), c.marginOnSales)));
      break;
    case 40:
      p.text = Fmt("%4.2f", MarginPercent(line.m_price, DisplaySalesmanCost(line, deal), c.marginOnSales));
      break;
    case 41:
      p.text =
          CostCode(static_cast<float>(MarginPercent(line.m_price, DisplaySalesmanCost(line, deal), c.marginOnSales)));
      break;
    case 62: p.text = line.m_stockStatus; break;
    case 63:
      // A zero last price leaves the cell blank instead of showing a coded zero.
      if (line.m_lastPricePaid != 0.0f) p.text = CostCode(line.m_lastPricePaid);
      break;
    case 64: p.text = Fmt("%5.2f", DisplayInvoiceCost(line, deal)); break;
    case 68: p.text = CostCode(line.m_minimumSalesPrice); break;
    case 69: p.text = line.m_substitutionAvailable ? "Yes" : "No"; break;
    case 70: p.text = line.m_manufacturerItemNumber; break;
    case 71: p.text = CostCode(line.m_supplementalPrice1, true); break;
    case 72: p.text = CostCode(line.m_supplementalPrice2, true); break;
    case 73:
      p.text = TrimBlanks(line.m_altDescription);
      // The fallback tests the trimmed text, so an alternative description of blanks alone also
      // yields the ordinary one.
      if (p.text.IsEmpty()) p.text = line.m_description;
      break;
    case 74: p.text = TrimBlanks(line.m_kosher); break;
    case 75: p.text = WideOrNarrow(line.m_defaultMatrixPrice, c.width); break;
    case 76: p.text = WideOrNarrow(line.m_averageWeeklyMovement, c.width); break;
    case 77: p.text = CostCode(line.m_averageSellingPrice, true); break;
    default: break;  // 42 to 61, 65 to 67 and the item-number field 43 paint nothing
  }
  return p;
}

const char* TotalsTitle(bool orderOpen, bool editable, bool savedBefore, bool historical) {
  if (!orderOpen) return "ORDER LIST";
  if (editable) return savedBefore ? "EDIT ORDER" : "NEW ORDER";
  return historical ? "HISTORICAL" : "REV ORDER";
}

// The selection counts from zero and the text from one: row 0 of 12 reads "1 of 12", and no
// selection reads "X of 12".
CString RowCounterText(int selected, int lineCount) {
  if (selected < 0) return CString::Formatted("X of %d", lineCount);
  return CString::Formatted("%d of %d", selected + 1, lineCount);
}

// The ids are not one run: level 0 is 32864, level 1 is 32873 and level 19 is 32891. A level out
// of range gives 0. PriceLevelOfCommand accepts ids only up to 32891, so kMaxPriceLevels must not
// exceed 20; level 21 would land on kCmdItemNotes.
int PriceLevelCommand(int level) {
  if (level < 0 || level >= kMaxPriceLevels) return 0;
  return level == 0 ? 32864 : 32872 + level;
}

// The inverse of PriceLevelCommand. It answers -1 for other ids because 0 is a real level.
int PriceLevelOfCommand(int command) {
  if (command == 32864) return 0;
  if (command >= 32873 && command <= 32891) return command - 32872;
  return -1;
}

std::vector<PriceLevelItem> BuildPriceLevels(const std::vector<CString>& codes, const CString& lineMethodCode,
                                             bool contractLocked, const MatrixPriceFn& matrix) {
  std::vector<PriceLevelItem> items;
  // Each code within the limit gets an item, priced or not, because an item's position is its
  // level and skipping one would shift the commands after it.
  for (size_t i = 0; i < codes.size() && static_cast<int>(i) < kMaxPriceLevels; ++i) {
    PriceLevelItem item;
    item.command = PriceLevelCommand(static_cast<int>(i));
    float price = 0.0f;
    const bool found = matrix && matrix(codes[i], price);
    if (found) item.text = CString::Formatted(" %s = $%3.2f", codes[i].c_str(), price);
    // A contract-locked line still shows its prices, but its items keep their default enabled and
    // checked state.
    if (found && !contractLocked) {
      item.enabled = true;
      item.checked = codes[i] == lineMethodCode.Left(4);
    }
    items.push_back(item);
  }
  return items;
}

std::vector<CString> FixedRowMenuItems() {
  return {"Add to Cost Manager", "", "View Item Details", "View Item History", "View Purchase Details",
          "Edit Price",          ""};
}

// Gives an empty text when the line has no special, discount, allowance or visible deal
// difference, or when the cost level is below 1.
CString BuildPriceTip(const CLineItem& line, const TipContext& c) {
  const bool dealDiffers = c.displayDealCost && line.m_dealSalesmanCost != line.m_salesmanCost;
  if (line.m_specialPrice <= 0.0f && line.m_specialDiscount <= 0.0f && line.m_allowance <= 0.0f && !dealDiffers)
    return CString();
  if (c.costLevel < 1) return CString();
  std::vector<CString> parts;
  // When allowances are subtracted, the allowance is added back to show the price before it: a
  // rules price of 20.00 with 1.50 allowance reads $21.50.
  parts.push_back(CString::Formatted(
      "Standard price:$%3.2f. ",
      static_cast<double>(line.m_rulesPrice) + (c.subtractAllowance ? static_cast<double>(line.m_allowance) : 0.0)));
  if (line.m_specialPrice > 0.0f) {
    // A discount, when there is one, is shown in place of the special price.
    parts.push_back(line.m_specialDiscount > 0.0f
                        ? CString::Formatted("$%3.2f special discount. ", static_cast<double>(line.m_specialDiscount))
                        : CString::Formatted("Special price:$%3.2f. ", static_cast<double>(line.m_specialPrice)));
  }
  if (line.m_allowance > 0.0f) {
    parts.push_back(
        c.subtractAllowance
            ? CString::Formatted("$%3.2f allowance included", static_cast<double>(line.m_allowance))
            : CString::Formatted("$%3.2f allowance to be added later.", static_cast<double>(line.m_allowance)));
  }
  if (dealDiffers)
    parts.push_back(CString::Formatted("$%3.2f vendor deal. ", static_cast<double>(line.m_salesmanCost) -
                                                                   static_cast<double>(line.m_dealSalesmanCost)));
  CString text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += "\r\n";
    text += parts[i];
  }
  // The limit of 79 characters covers the whole text, two-character line breaks included, so the
  // last parts are the first to be cut.
  return text.Left(79);
}

// Tells which parts of a line the editor changed. On a line whose pricing flag was set before the
// edit, price changes are left out unless contract edits are allowed. The flag is read from the
// line as it was.
LineEditChanges CompareEditedLine(const CLineItem& before, const CLineItem& after, bool allowContractEdit,
                                  bool displayDealCost) {
  LineEditChanges ch;
  ch.comment = after.m_comment != before.m_comment;
  ch.description = after.m_description != before.m_description;
  if (allowContractEdit || !before.m_pricingResultFlag) {
    // Compared in whole cents, so a difference below the cent does not count. A change of the
    // displayed salesman cost counts as a price change too.
    ch.price = WholeCents(DisplaySalesmanCost(after, displayDealCost)) !=
                   WholeCents(DisplaySalesmanCost(before, displayDealCost)) ||
               WholeCents(after.m_price) != WholeCents(before.m_price);
  }
  ch.quantity =
      after.m_quantityOrdered != before.m_quantityOrdered || after.m_maximumQuantity != before.m_maximumQuantity;
  return ch;
}

}  // namespace orderview
