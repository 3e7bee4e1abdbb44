/*
 * Turns one stored recipe into tab-separated text and puts that text in a file. BuildRecipeExport
 * reads the header and the customer's name, then walks the recipe's lines, filling gaps in each
 * from the item's defaults before costing it. WriteRecipeExport opens the target first, calls the
 * builder and commits only when the status is 0. RecipeExportMessage turns the result into the
 * text to show.
 */
#include "recipeexport.h"

#include <QSaveFile>

#include <cmath>

#include "customer.h"
#include "recipetables.h"
#include "valuehelpers.h"

namespace {

// The order is fixed by the code below: `lead` supplies the first four columns and the line loop
// the other eleven, so a column added here needs its value there.
constexpr const char* kColumns =
    "Customer\tCustomer Name\tRecipe ID\tRecipe Sell Price\tItem\tUnit\tDescription\tBrand\tItem Cost\tPtn/Item\t"
    "Ptn Cost\tPtn Type\tPtns\tRecipe Cost\tFC%\r\n";

// No field is quoted, so a tab or line break inside one would shift the
// columns of the rest of the file: each becomes a blank.
CString Field(CString text) {
  text.Replace('\t', ' ');
  text.Replace('\r', ' ');
  text.Replace('\n', ' ');
  return text;
}

CString TrimmedField(CString text) {
  text.Trim();
  return Field(text);
}

CString Amount(double value) { return CString::Formatted("%.2f", std::fabs(value)); }

}  // namespace

int BuildRecipeExport(const CString& recipeKey, const MenuListPorts& pricing, CString& text, int& lines) {
  text.Empty();
  lines = 0;
  CMenuHdrDB headers;
  CMenuItemDB items;
  if (int status = headers.Open()) return status;
  if (int status = items.Open()) return status;
  CMenuHdr header;
  if (headers.GetRecord(header, recipeKey) != 0) return 0;
  text += kColumns;

  CString customerName;
  {
    CCustomerDB customers;
    CCustomer c;
    // A customer that cannot be read leaves the name column blank; the export goes on.
    if (customers.Open() == 0 && customers.GetRecord(c, header.CustomerNumber, 0) == 0) customerName = c.Name;
  }
  const CString customer = PadBlanksTo(header.CustomerNumber, 8);
  const CString key = PadBlanksTo(header.RecipeKey, 14);
  // The part of every line that is the recipe's.
  const CString lead =
      Field(customer) + "\t" + TrimmedField(customerName) + "\t" + Field(key) + "\t" + Amount(header.SellPrice) + "\t";

  // One pricing session and one reading of the item tables for all lines.
  const bool session = pricing.beginPricing && !IsBlank(header.CustomerNumber);
  // `session` remembers that pricing was begun, so the end call after the loop pairs with it. A
  // return added inside the loop would leave the session open.
  if (session) pricing.beginPricing(header.CustomerNumber);
  CItemDefaultsReader reader(pricing.defaultPrice);
  CMenuItem line;
  int status = items.GetFirstForRecipe(line, key);
  // The walk runs on into the next recipe's lines, so the key comparison is what stops it there,
  // with status still 0.
  while (status == 0 && line.RecipeKey == key) {
    double cost = money::RoundToCents(line.ItemCost);
    double perItem = line.PortionsPerItem;
    CString portionType = line.PortionType;
    CString description = line.Description;
    portionType.Trim();
    description.Trim();

    CDefaultItemInfo info;
    info.Load(reader, header.CustomerNumber, PadBlanksTo(line.ItemNumber, 12), PadBlanksTo(line.Unit, 3));
    const double defaultCost = info.Found ? info.PricedCost : 0.0;
    const double defaultPerItem = info.Found ? info.PortionsPerItem : 1.0;
    const CString defaultType = info.Found ? info.DefaultPortionType : CString("PC");
    // A stored value wins; zero or less counts as not set and takes the item's default. With no
    // item found, the portions per item become 1.0 and the type "PC".
    if (cost <= 0.0) cost = defaultCost;
    if (perItem <= 0.0) perItem = defaultPerItem;
    if (portionType.IsEmpty()) portionType = defaultType;
    if (description.IsEmpty() && info.Found) description = info.Description;
    cost = money::RoundToCents(cost);

    // Rounded once, after multiplying: a cost of 10.00 with 3 portions per item and 2 used gives
    // 6.67, while the portion cost column shows 3.33, which doubled would be 6.66.
    const double recipeCost = money::RoundToCents(cost / perItem * line.Portions);
    text += lead;
    text += TrimmedField(line.ItemNumber) + "\t" + TrimmedField(line.Unit) + "\t" + TrimmedField(description) + "\t" +
            TrimmedField(info.Found ? info.Brand : CString()) + "\t" + Amount(cost) + "\t" +
            FormatTrimmedDecimal(std::fabs(perItem)) + "\t" + Amount(money::RoundToCents(cost / perItem)) + "\t" +
            TrimmedField(portionType) + "\t" + Amount(line.Portions) + "\t" + Amount(recipeCost) + "\t";
    // Without a sell price there is nothing to divide by, so the last column stays empty. A recipe
    // cost of 6.67 against a price of 20.00 gives 33.35%.
    if (header.SellPrice != 0.0) text += CString::Formatted("%.2f%%", recipeCost / header.SellPrice * 100.0);
    text += "\r\n";
    ++lines;
    status = items.GetNextRecord(line);
  }
  if (session && pricing.endPricing) pricing.endPricing();
  // End of file, no line under the key and a stop at another recipe's line are all normal ends.
  return status == kStatusEndOfFile || status == kStatusKeyNotFound || status == 0 ? 0 : status;
}

RecipeExportResult WriteRecipeExport(const CString& recipeKey, const CString& path, const MenuListPorts& pricing) {
  RecipeExportResult result;
  QSaveFile file(path.ToQString());
  if (!file.open(QIODevice::WriteOnly)) {
    result.outcome = RecipeExportResult::FileFailed;
    return result;
  }
  CString text;
  result.status = BuildRecipeExport(recipeKey, pricing, text, result.lines);
  if (result.status != 0) {
    // The file that was there stays.
    file.cancelWriting();
    result.outcome = RecipeExportResult::TableFailed;
    return result;
  }
  const auto size = static_cast<qint64>(text.GetLength());
  if (file.write(text.c_str(), size) != size || !file.commit()) result.outcome = RecipeExportResult::FileFailed;
  return result;
}

CString RecipeExportMessage(const RecipeExportResult& result, const CString& path) {
  switch (result.outcome) {
    case RecipeExportResult::FileFailed: return "Export File Open Failed";
    case RecipeExportResult::TableFailed:
      return CString::Formatted("Export to %s failed with error code %d after %d records.", path.c_str(), result.status,
                                result.lines);
    case RecipeExportResult::Written: break;
  }
  return CString::Formatted("Exported %d recipe lines to %s.", result.lines, path.c_str());
}
