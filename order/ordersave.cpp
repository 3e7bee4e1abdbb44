// Saving the order: the Save command, the suggestion checks it makes, Save
// Prices, and the transactional write of the header and its lines.
#include "ordersave.h"

#include <algorithm>
#include <ctime>

#include "btrievedb.h"
#include "commission.h"
#include "control.h"
#include "item.h"
#include "itemrel.h"
#include "mnprice.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "price.h"
#include "pricetables.h"
#include "settings.h"
#include "tamsel.h"
#include "transaction.h"

namespace {

// Stands where a line's description goes in the lines OnOrderSave adds for removed rows, together
// with a quantity of -1.
constexpr const char* kRemovalText = "Delete This Item";
// Seven days of 86400 seconds.
constexpr int64_t kWeekSeconds = 604800;

}  // namespace

// For a price of 12.50 and a cost of 10.00, 'C' gives the difference 2.50, 'F' the price 12.50,
// 'P' the markup over cost (1.25 - 1) * 100 = 25, and any other letter the margin on price (1 -
// 0.8) * 100 = 20.
bool ManualPriceAmount(char type, float price, float cost, float& amount) {
  switch (type) {
    case 'C': amount = price - cost; return true;
    case 'F': amount = price; return true;
    case 'P': {
      // A markup needs a cost to divide by, and -1 marks a cost that is not set. amount is left
      // untouched here, so the caller must test the result before using it.
      if (cost == 0.0f || cost == -1.0f) return false;
      const float ratio = price / cost;
      const float less = ratio - 1.0f;
      amount = less * 100.0f;
      return true;
    }
    default: {
      const float ratio = cost / price;
      const float rest = 1.0f - ratio;
      amount = rest * 100.0f;
      return true;
    }
  }
}

// ---------------------------------------------------------------------------
// Suggestion checks

qclock::Time RecentPurchaseWindowStart() {
  const qclock::Time now = qclock::Now();
  std::tm tm{};
  // Without a local calendar date the window goes back nine weeks, a little further than the
  // longest regular one (56 days plus 6 for a Saturday).
  if (!qclock::ToLocal(now, tm)) return now - 63 * 86400;
  // Eight weeks are 56 days, and tm_wday counts from Sunday. On Wednesday the 20th this gives 20 -
  // (3 + 56) = -39, which mktime turns into the right day of an earlier month.
  tm.tm_mday -= tm.tm_wday + 56;
  tm.tm_hour = 12;
  tm.tm_min = tm.tm_sec = 0;
  // Lets mktime work out daylight saving for the target date; today's flag could shift noon by an
  // hour across a clock change.
  tm.tm_isdst = -1;
  return static_cast<qclock::Time>(std::mktime(&tm));
}

// Looks for one item that is not on the order, first among the pushed items, then among the
// customer's recent purchases, and stops at the first it finds. A source that cannot be opened
// contributes nothing.
bool COrderDoc::HasMissingSuggestions() {
  {
    CItemPushDB push;
    CItemPush p;
    if (push.Open() == 0)
      for (int s = push.GetFirstRecord(p); s == 0; s = push.GetNextRecord(p))
        if (!m_order.HasItem(p.ItemNumber, p.UnitCode)) return true;
  }
  CVelocityDB history;
  if (history.Open() != 0) return false;
  const qclock::Time start = RecentPurchaseWindowStart();
  // Something bought within the last seven days is not suggested again, so a purchase counts
  // between the window's start and a week ago.
  const qclock::Time before = qclock::Now() - kWeekSeconds;
  CVelocity v;
  for (int s = history.FindFirstForDate(v, m_customer.CustomerNumber, start);
       s == 0 && v.CustomerNumber == m_customer.CustomerNumber; s = history.GetNextRecord(v)) {
    if (v.PurchaseDate < start) continue;
    if (v.Active && v.PurchaseDate < before && !m_order.HasItem(v.ItemNumber, v.UnitCode)) return true;
  }
  return false;
}

// Kind 4 is what OnOrderSave shows when this holds, so a save made from those rows is not stopped
// by the same check.
bool COrderDoc::ShouldShowSuggestions() { return m_guide.kind != 4 && HasMissingSuggestions(); }

bool COrderDoc::HasSpecialOrderItems() {
  // Kind 5 is the display this check leads to, and kind 4 comes before it in OnOrderSave; a save
  // from either one goes on without stopping here.
  if (m_guide.kind == 4 || m_guide.kind == 5) return false;
  for (const auto& l : m_order.Items) {
    const CLineItem* row = RowWithKey(l->LineKey);
    if (row && row->m_specialOrderItem) return true;
  }
  return false;
}

void COrderDoc::ShowRowsOfKind(int kind) {
  {
    // The busy scope ends before the hint is sent, because the view paints nothing while the
    // document is busy.
    const BusyScope busy(m_busy);
    m_order.ClearItemSequences();
    m_order.ClearItemKeys();
    m_summary = false;
    BuildRows(kind, "");
    MergeOrderLines();
    SetSortType(6, false);
  }
  Hint(DocHint::RowsRebuilt);
}

// ---------------------------------------------------------------------------
// Save

void COrderDoc::ReturnToList() {
  CloseOrder();
  // -1 means that the list is to be shown; any other value is the number of an order to open at
  // once.
  const int chosen = LoadOrderList(true);
  if (chosen == -1)
    Hint(DocHint::ListLoaded);
  else
    OpenOrder(chosen);
}

// Returns false for either answer, since nothing was saved. OnOrderSave can therefore pass the
// result straight on.
bool COrderDoc::AskClearUnsaved(const char* text) {
  if (msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes) return false;
  ReturnToList();
  return false;
}

// Returns true just when the order was written. The questions and checks run first and may end the
// save or switch the rows; after such a switch the user has to save again.
bool COrderDoc::OnOrderSave() {
  {
    // Comes before the checks below so that changed prices can be kept even when the order itself
    // is not saved.
    COrderItemList changed;
    m_order.CollectPriceChanges(changed);
    if (!changed.empty() && msgbox::Show("Some prices have been modified.\nWould you like to save these prices?",
                                         msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes)
      OnSavePrices();
  }
  if (IsOrderEmpty()) return AskClearUnsaved("No items ordered.\nWould you like to clear current order?");
  if (!m_order.Changed) return AskClearUnsaved("No changes made to ordered.\nWould you like to clear current order?");
  if (ShouldShowSuggestions()) {
    ShowRowsOfKind(4);
    return false;
  }
  if (HasSpecialOrderItems()) {
    ShowRowsOfKind(5);
    return false;
  }
  const double merchandise = GetMerchandiseTotal(false);
  const double tax = GetTaxTotal();
  // The minimum is in whole units, 50 when not set. A total of 49.99 compares 4999 with 5000 and
  // asks; 50.00 does not.
  const unsigned minimum =
      static_cast<unsigned>(settings::GetProfileInt(ProfileLocation() + "Generic", "MinOrderTotal", 50));
  // Compared in whole cents: a total that sums to the minimum in floating
  // point a hair below it is not below it.
  if (std::llround((merchandise + tax) * 100.0) < static_cast<long long>(minimum) * 100 &&
      msgbox::Show("The total for this order is less than the minimum for shipment.\nWould you like to send it anyway?",
                   msgbox::Buttons::YesNoCancel, msgbox::Icon::Question) != msgbox::IdYes)
    return false;

  COrderDB orders;
  if (orders.Open() != 0) {
    msgbox::Show("Error while opening order database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  const double invoiceCost = GetInvoiceCostTotal();
  const char previousStatus = m_order.Status;
  // Set before the copy is made, since the copy is what gets written. previousStatus goes back if
  // the write fails.
  m_order.Status = m_onHold ? 'H' : 'Y';
  OrderSaveTotals totals;
  totals.pieces = GetPieceCount();
  totals.merchandise = GetMerchandiseTotal(true);
  totals.tax = tax;
  totals.officeCost = GetOfficeCostTotal();
  totals.salesmanCost = GetSalesmanCostTotal();
  totals.orderSize = GetOrderSize();

  // What is written: the order's lines and a removal line per row taken off
  // the customer's guide; the lines off the order are not written.
  COrder copy;
  // The removal lines and the emptied OffItems stay in this copy, so a failed write leaves the
  // open order as the user had it.
  copy.CopyFrom(m_order);
  copy.OffItems.clear();
  for (const auto& row : m_rows)
    if (row->m_removed && !row->m_sectionTitle)
      copy.SetItemQuantity(row->m_itemKey, row->m_historySequence, kRemovalText, row->m_category, row->m_lineKey,
                           row->m_catchWeight, -1);
  copy.OffItems.clear();

  // The popup stands while the order is written; the box that says it was
  // saved takes its place rather than opening in front of it.
  if (m_ports.showSaving) m_ports.showSaving(true);
  OrderWriteStep step = OrderWriteStep::None;
  const int status = StoreOrderLines(orders, copy, totals, &step);
  orders.Close();
  if (m_ports.showSaving) m_ports.showSaving(false);
  if (status != 0) {
    // Nothing was stored: the order stays open, changed, as it was.
    m_order.Status = previousStatus;
    msgbox::Show(step == OrderWriteStep::Header
                     ? CString::Formatted("Error %d writing writing order to database in OnOrderClear()", status)
                     : CString::Formatted("Error %d writing line item to order in OnOrdeSave()", status),
                 msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  msgbox::Show("Order has been saved.", msgbox::Buttons::Ok, msgbox::Icon::Information, "ORDER");
  if (CostLevel() > 0 && !CommLineInv() && m_ports.commissionMatrix)
    m_ports.commissionMatrix(merchandise, totals.salesmanCost, totals.officeCost, invoiceCost, totals.orderSize);
  ReturnToList();
  return true;
}

// ---------------------------------------------------------------------------
// Save Prices

namespace {

// Just the first character of the setting counts. A missing control table, record or value, or an
// unknown letter, falls back to 'M'.
char ManualPriceType() {
  CControlDB control;
  CControl c;
  if (control.Open() != 0 || control.GetControl(c, "REM_CONTROL.MANPRICE_TYPE") != 0 || c.Value.IsEmpty()) return 'M';
  const char t = c.Value[0];
  return t == 'C' || t == 'F' || t == 'P' || t == 'M' ? t : 'M';
}

}  // namespace

void COrderDoc::OnSavePrices() {
  COrderItemList changed;
  m_order.CollectPriceChanges(changed);
  if (changed.empty()) return;
  CManualPriceDB prices;
  CPriceCodeDB codes;
  // The first failure, here or in a SavePrice below, ends the loop and is reported once after it.
  int status = prices.Open();
  const bool haveCodes = codes.Open() == 0;
  const char type = ManualPriceType();
  CString unstored;
  for (const auto& l : changed) {
    if (status != 0) break;
    if (l->CurrentPrice == -1.0f) continue;
    const CString code = TrimBlanks(l->CurrentPriceCode);
    // A price is stored either for the chain and franchise, with a blank customer, or for the
    // customer, with blank chain and franchise. The blanks keep the widths of the key fields: 4, 8
    // and 6.
    const bool chainLevel = EditQuote() && !IsBlank(m_customer.Chain) && !m_customer.Chain.IsEmpty();
    const CString chain = chainLevel ? m_customer.Chain : CString("    ");
    const CString franchise = chainLevel ? m_customer.Franchise : CString("        ");
    const CString customer = chainLevel ? CString("      ") : m_customer.CustomerNumber;
    const CString item = l->ItemKey.Left(12), unit = l->ItemKey.Mid(12);
    const float price = l->CurrentPrice;
    if (code.Left(2) == "QU" || code.Left(2) == "1X") continue;
    if (code.Left(2) == "MN") {
      // Keeps a price of 0 away from ManualPriceAmount, which divides by the price for a margin.
      if (price == 0.0f) continue;
      float cost = l->Cost;
      // A line without a cost borrows the salesman cost of the row that shows the same item, if
      // there is one.
      if (cost == -1.0f)
        if (const CLineItem* row = RowWithItem(l->ItemKey)) cost = row->m_salesmanCost;
      float amount = 0.0f;
      if (!ManualPriceAmount(type, price, cost, amount)) {
        unstored += CString("\n") + TrimBlanks(item) + " " + TrimBlanks(unit);
        continue;
      }
      status = prices.SavePrice(chain, franchise, customer, item, unit, amount, l->CurrentPriceCode, type, true);
      continue;
    }
    CPriceCode pc;
    // Prices under other codes are stored as they are, with type 'L', provided the code is in the
    // price code table; otherwise the line is passed over.
    if (haveCodes && codes.GetRecord(pc, l->CurrentPriceCode) == 0)
      status = prices.SavePrice(chain, franchise, customer, item, unit, price, l->CurrentPriceCode, 'L', true);
  }
  prices.Close();
  codes.Close();
  if (status != 0) msgbox::Show(CString::Formatted("Error %d storing manual prices", status));
  if (!unstored.IsEmpty())
    msgbox::Show(CString("These prices were not stored: the item has no cost to mark up from.") + unstored,
                 msgbox::Buttons::Ok, msgbox::Icon::Warning);
}
