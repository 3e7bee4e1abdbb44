/*
 * Gathers what the item information dialog shows for one item and carries out its step, add and
 * history requests. LoadItem reads the item by number or by stepping to a neighbour, then turns
 * its records into texts by control id, three unit columns and two lists of related items. One
 * item database stays open for the model's whole life, because a step goes on from its position.
 * The host window is asked which items a step may stop at, what its order allows and which
 * customer it has. Enabled answers from what UpdateButtons last learned there.
 */
#include "iteminfo.h"

#include <cmath>
#include <limits>

#include "catalogue.h"
#include "clock.h"
#include "ipcmessages.h"
#include "item.h"
#include "itemrel.h"
#include "itemunit.h"
#include "msgbox.h"
#include "valuehelpers.h"

namespace {
constexpr int kError = static_cast<int>(msgbox::Icon::Error);
constexpr int kPlain = static_cast<int>(msgbox::Icon::None);

char YesNo(bool flag) { return flag ? 'Y' : 'N'; }

// A cost line: the cost-code text, empty for 0.
CString CostLine(float amount) { return amount == 0 ? CString() : FormatCostCode(amount, true, false); }
CString Amount(float v) { return v == 0 ? CString() : CString::Formatted("%9.2f", static_cast<double>(v)); }
}  // namespace

// Takes the whole units out of remainder and leaves the rest in it for the next smaller unit: 29
// with size 12 returns 2 and leaves 5. Truncation is towards zero, so -29 returns -2 and leaves
// -5.
long StockUnits(double& remainder, float unitSize) {
  // A quantity too large for the count shows the largest count (2^63 is
  // exactly a double; the largest long is not).
  auto clamp = [](double v) {
    constexpr double kLimit = 9223372036854775808.0;
    // Converting a NaN, an infinity or a value out of range to long is undefined, so these are
    // dealt with before the cast.
    if (!std::isfinite(v)) return 0L;
    if (v >= kLimit) return std::numeric_limits<long>::max();
    if (v <= -kLimit) return std::numeric_limits<long>::min();
    return static_cast<long>(std::trunc(v));
  };
  // Written as a negation so that a NaN size is caught along with 0 and negative ones. The
  // quantity is then shown whole and remainder is left as it was.
  if (!(unitSize > 0)) return clamp(remainder);
  const long n = clamp(remainder / unitSize);
  remainder -= static_cast<double>(n) * unitSize;
  return n;
}

// Gives one entry per unit slot of the item, in slot order; a slot without a unit keeps its place
// as a disabled "N/A".
std::vector<UnitChoice> UnitChoices(const CItem& item) {
  std::vector<UnitChoice> out;
  for (const CString& u : item.Units) {
    if (vitrel::IsUnitGiven(u))
      out.push_back({u, true});
    else
      out.push_back({"N/A", false});
  }
  return out;
}

CItemInfoModel::CItemInfoModel(const CString& itemNo, const CString& categoryText, void* host, int costLevel)
    : CItemInfoModel(itemNo, categoryText, vitrel::HostRefOf(host), costLevel) {}

// When the open fails the model still exists; LoadItem then finds nothing, beeps and returns
// false. The lists and counts get their empty state here, so they can be shown before the first
// load.
CItemInfoModel::CItemInfoModel(const CString& itemNo, const CString& categoryText, qipc::WindowRef host,
                               int costLevel)
    : m_host(host), m_costLevel(costLevel), m_itemNumber(itemNo.Left(12)), m_categoryText(categoryText) {
  m_items = std::make_unique<CItemDB>();
  if (m_items->Open() != 0) vitrel::VitrelBox("Error Opening Item Database", kPlain);
  m_subs = m_sugs = {"None"};
  m_texts[kIdSubstituteCount] = m_texts[kIdSuggestCount] = "(0)";
}

CItemInfoModel::~CItemInfoModel() {
  if (m_items) m_items->Close();
}

// An id without a text gives an empty string, so LoadItem can simply leave out what does not
// apply.
CString CItemInfoModel::Text(int id) const {
  auto it = m_texts.find(id);
  return it == m_texts.end() ? CString() : it->second;
}

bool CItemInfoModel::Enabled(int id) const {
  switch (id) {
    case kIdHistory: return m_history;
    case kIdAddToOrder: return m_canAdd;
    // The count decides, not the list, which holds a "None" line when there is nothing to add.
    case kIdAddSub: return m_canAdd && m_subCount > 0;
    case kIdAddSuggest: return m_canAdd && m_sugCount > 0;
    default: return true;
  }
}

void CItemInfoModel::UpdateButtons() {
  // Without the block (or the host) both stay off.
  m_history = m_host.IsOrderOpen();
  m_canAdd = m_host.IsOrderEditable();
}

// Moves m_items record by record until the host accepts one. On false, at the end of the file or
// on a read error, out is untouched but m_items has moved, and the caller has to put it back.
bool CItemInfoModel::StepTo(int direction, CItem& out) {
  for (;;) {
    CItem next;
    const int status = direction > 0 ? m_items->GetNextRecord(next, 0) : m_items->GetPreviousRecord(next, 0);
    if (status != 0) return false;
    char text[80];
    // The host judges by these four tab-separated fields; snprintf cuts them to 79 characters at
    // most.
    std::snprintf(text, sizeof text, "%s\t%s\t%s\t%s", next.ItemNumber.c_str(), next.Category.c_str(),
                  next.MajorCategory.c_str(), next.ProductLine.c_str());
    const vitrel::SharedAnswer a = m_host.Ask(qipc::SRQ_ACCEPTITEM, QByteArray(text));
    // Without the block the first item reached is taken without asking.
    if (!a.asked || a.result != 0) {
      out = next;
      return true;
    }
  }
}

// Direction 0 loads m_itemNumber, above 0 the next accepted item, otherwise the previous one. On
// false the members still describe the item shown before, since they are changed only once an item
// has been found.
bool CItemInfoModel::LoadItem(int direction) {
  CItemUnitDB units;
  CBuyerDB buyers;
  CVendorDB vendors;
  CStockStatusDB statuses;
  // A second item database serves the look-ups of related items, so that they do not go through
  // m_items and shift the position a step starts from.
  CItemDB items;
  if (units.Open() != 0 || buyers.Open() != 0 || vendors.Open() != 0 || statuses.Open() != 0 || items.Open() != 0) {
    vitrel::VitrelBox("Error opening databases", kPlain);
    return false;
  }
  CItem item;
  bool found = false;
  if (m_items->IsOpen()) {
    if (direction == 0) {
      found = m_items->GetRecord(item, m_itemNumber) == 0;
    } else {
      found = StepTo(direction, item);
      // Back onto the item shown, so that the next step goes on from it.
      CItem shown;
      if (!found && m_items->GetRecord(shown, m_itemNumber) != 0) {
        vitrel::VitrelBox("Error reading the Item database", kPlain);
        return false;
      }
    }
  }
  if (!found) {
    vitrel::Beep();
    return false;
  }

  m_itemNumber = item.ItemNumber;
  m_notes = item.Notes;
  // Texts and columns are emptied first, as the code below sets only what applies and would
  // otherwise leave values of the previous item standing.
  m_texts.clear();
  for (UnitColumn& c : m_columns) c = UnitColumn();

  // Category.
  if (direction == 0 && !m_categoryText.IsEmpty()) {
    m_texts[kIdCategoryName] = m_categoryText;
  } else {
    CCategoryDB categories;
    CCategory category;
    if (categories.Open() != 0 || categories.GetRecord(category, item.Category) != 0)
      vitrel::VitrelBox("Error Reading Category Database", kError);
    else
      m_texts[kIdCategoryName] = category.Description;
  }

  m_texts[kIdCategory] = CString::Formatted("%.3s/%d", item.Category.c_str(), item.Number76);
  CVendor vendor;
  const CString vendorName = vendors.GetRecord(vendor, item.VendorNumber) == 0 ? vendor.Name : CString("UNKNOWN");
  m_texts[kIdItem] = item.ItemNumber + "\n" + item.Description + "\n" + item.VendorNumber + " " + vendorName;
  m_texts[kIdVendorItem] = item.VendorItemNumber;
  m_texts[kIdManufacturer] = item.ManufacturerNumber;
  // A quantity of 0 leaves its line empty but keeps the line feed, so unit and size stay on the
  // second and third lines.
  m_texts[kIdServing] = (item.ServingQuantity > 0 ? CString::Formatted("%6d", item.ServingQuantity) : CString()) +
                        "\n" + item.ServingUnit + "\n" +
                        CString::Formatted("%.2f", static_cast<double>(item.ServingSize));
  CBuyer buyer;
  const CString buyerName = buyers.GetRecord(buyer, item.BuyerCode) == 0 ? buyer.Name : CString("UNKNOWN");
  CStockStatus status;
  // toupper is undefined for negative char values, hence the cast to unsigned char. The look-up
  // below uses the code as stored; the upper-case form is only for display, with a blank for a
  // zero code.
  const char statusCode = static_cast<char>(std::toupper(static_cast<unsigned char>(item.StockStatus)));
  const CString statusName =
      statuses.GetRecord(status, item.StockStatus) == 0 ? status.Description : CString("UNKNOWN");
  m_texts[kIdBuyer] = item.BuyerCode + " " + buyerName + "\n" + item.Brand + "\n" +
                      CString::Formatted("%c/%c", YesNo(item.Flag223), YesNo(item.Flag224)) + "\n" +
                      CString::Formatted("%c ", statusCode ? statusCode : ' ') + statusName + "\n" +
                      CString::Formatted("%c", YesNo(item.Stocked)) + "\n" +
                      CString::Formatted("%c  Kosher: ", YesNo(item.RandomWeight)) + item.Kosher;
  const char code155 = static_cast<char>(std::toupper(static_cast<unsigned char>(item.Code155)));
  m_texts[kIdProductLine] = item.ProductLine + CString::Formatted(" %c", code155 ? code155 : ' ');
  // No due date (0, or none) shows no date rather than the first day of 1970.
  const CString due = item.DueDate > 0 ? CString(qclock::FormatLocal(item.DueDate, "%m/%d/%Y")) : CString();
  m_texts[kIdShelf] = (item.ShelfLife > 0 ? CString::Formatted("%6d", item.ShelfLife) : CString()) + "\n" + due +
                      "\n" + CString::Formatted("%2d/%2d", item.PalletTie, item.PalletHigh);

  // Unit columns, the stock carried from one to the next.
  double remainders[8] = {item.QtyOnOrder,  item.QtyFCommitted, item.QtySCommitted, double(item.QtyCustomerOwned),
                          item.QtyOnHand,   item.QtyCommitted,  item.QtyDedicated,  item.QtyAvailable};
  // The columns must be filled from left to right, as each takes its whole units from what the one
  // before left. With 29 on hand and sizes 12 and 1 they show 2 and 5. A skipped unit takes
  // nothing and its column stays unfilled.
  for (int i = 0; i < 3; ++i) {
    if (!vitrel::IsUnitGiven(item.Units[i]) || item.Units[i] == "  ") continue;
    CItemUnit unit;
    if (units.GetRecord(unit, item.ItemNumber, item.Units[i]) != 0) continue;
    ShowUnitColumn(i, item, unit, remainders);
  }

  FillRelated(items, item);

  // These labels must match the lines ShowUnitColumn writes to costs, in number and order: level 2
  // gives Sls, Fut, Off and Min, four lines in both.
  if (m_costLevel > 0) {
    CString labels = "Sls Cost:\nFut Cost:";
    if (m_costLevel > 1) labels += "\nOff Cost:";
    if (m_costLevel > 2) labels += "\nInv Cost:";
    m_texts[kIdCostLabels] = labels + "\nMin Price:";
  }
  return true;
}

// Fills one column and reduces the caller's remainders by the units shown, so calling it twice for
// an item would count from the wrong stock. At cost level 0 dates and costs stay empty.
void CItemInfoModel::ShowUnitColumn(int column, const CItem& item, const CItemUnit& unit, double remainders[8]) {
  UnitColumn& c = m_columns[column];
  c.filled = true;
  if (m_costLevel > 0) {
    c.dates = CString::Formatted("%.8s\n%.8s", unit.NextCostChangeDate.c_str(), unit.Text48.c_str());
    CString costs = CostLine(unit.SalesCost) + "\n" + CostLine(unit.FutureCost) + "\n";
    if (m_costLevel > 1) costs += CostLine(unit.OfficeCost) + "\n";
    if (m_costLevel > 2) costs += CostLine(unit.InvoiceCost) + "\n";
    c.costs = costs + FormatCostCode(unit.MinimumPrice, true, false) + "\n";
  }
  c.cube = CString::Formatted("%.4f", static_cast<double>(unit.Cube));
  c.packBin = unit.Description + "\n" + unit.Bin;
  CString groups[2];
  for (int q = 0; q < 8; ++q) {
    // Quantities 0 to 3 go to stockOrders and 4 to 7 to stockHand; q = 5 is the second line of the
    // second group.
    CString& g = groups[q / 4];
    if (q % 4) g += "\n";
    g += CString::Formatted("%6ld", StockUnits(remainders[q], unit.UnitSize));
  }
  c.stockOrders = groups[0];
  c.stockHand = groups[1];
  const char suffix = static_cast<char>(std::toupper(static_cast<unsigned char>(unit.UnitSuffix)));
  c.suffixPricing = CString::Formatted("%c ", suffix ? suffix : ' ') + unit.Barcode + "\n" + unit.PricingKey + "\n" +
                    CString::Formatted("%c/X", YesNo(unit.SellingUnit));
  c.sizeUnit = item.SizeUnit;
  c.unit = unit.UnitCode;
  c.weightSize = Amount(unit.Weight) + "\n" + Amount(unit.UnitSize);
}

void CItemInfoModel::FillRelated(CItemDB& items, const CItem& item) {
  // The entry starts with the item number because AddSelected cuts it out again; an item that
  // cannot be read is still listed, as "UNKNOWN".
  auto describe = [&](const CString& number) {
    CItem other;
    return number + " - " + (items.GetRecord(other, number) == 0 ? other.Description : CString("UNKNOWN"));
  };
  // Shared by both tables, with second naming the record's field for the related item. The count
  // is kept apart from the list, since the "None" line added to an empty list is not an item.
  auto fill = [&](auto& table, auto record, auto second, std::vector<CString>& list, int& count) {
    list.clear();
    count = 0;
    if (table.Open() == 0) {
      int status = table.GetFirstForItem(record, item.ItemNumber);
      while (status == 0 && record.ItemNumber == item.ItemNumber) {
        list.push_back(describe(record.*second));
        ++count;
        status = table.GetNextRecord(record);
      }
    }
    if (list.empty()) list.push_back("None");
  };
  CItemSugDB sugs;
  fill(sugs, CItemSug(), &CItemSug::SuggestedItem, m_sugs, m_sugCount);
  CItemSubDB subs;
  fill(subs, CItemSub(), &CItemSub::SubstituteItem, m_subs, m_subCount);
  m_texts[kIdSuggestCount] = CString::Formatted("(%d)", m_sugCount);
  m_texts[kIdSubstituteCount] = CString::Formatted("(%d)", m_subCount);
}

vitrel::AddResult CItemInfoModel::AddToOrder(const CString& item, const vitrel::UnitChooser& choose) {
  return vitrel::AddItemToHost(item.Left(12), m_host, choose, false);
}

vitrel::AddResult CItemInfoModel::AddSelected(int listId, int index, const vitrel::UnitChooser& choose) {
  const int count = listId == kIdSubstitutes ? m_subCount : m_sugCount;
  const std::vector<CString>& list = List(listId);
  // With no related items the list has one line but the count is 0, so choosing "None" at index 0
  // gives NoItem.
  if (index < 0 || index >= count || index >= static_cast<int>(list.size())) return vitrel::AddResult::NoItem;
  return AddToOrder(list[static_cast<size_t>(index)].Left(12), choose);
}

// When the host does not answer or has no customer, customer keeps its old value, so the result
// must be checked first.
bool CItemInfoModel::HistoryCustomer(CString& customer) const {
  const vitrel::SharedAnswer a = m_host.Ask(qipc::SRQ_GETCUSTOMER);
  if (!a.asked || a.result == 0) return false;
  customer = CString(a.customer.constData());
  return true;
}

// Beeps itself when the item has no notes, so the caller need not report the refusal.
bool CItemInfoModel::CanViewNotes() const {
  if (!m_notes.IsEmpty()) return true;
  vitrel::Beep();
  return false;
}
