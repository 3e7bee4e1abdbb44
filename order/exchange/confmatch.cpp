/*
 * Joins the host's confirmation with the laptop's stored orders and later fills in what a line
 * needs for display. Matching walks the orders, marks those newly confirmed, pairs lines by item
 * and unit, and collects the laptop lines left over. Only after that loop are the leftovers merged
 * into the line list, and only then are counts and order ids set, since both depend on the merged
 * result. Completion is separate and works on one line at a time, with tables held open by the
 * lookup object; it replaces the price marker -1 that matching may have copied from a laptop line.
 */
#include "confmatch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "orders.h"
#include "price.h"

namespace {

// Copies the text into a fixed field of a request, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const CString& text) {
  // The zero fill ends the text and clears the rest of the field; text longer than N - 1
  // characters is cut.
  std::memset(field, 0, N);
  std::memcpy(field, text.c_str(), std::min(static_cast<size_t>(text.GetLength()), N - 1));
}

CString Padded(CString text, int width) {
  while (text.GetLength() < width) text += ' ';
  return text;
}

CString TrailingTrimmed(CString text) {
  text.TrimRight(' ');
  return text;
}

// The laptop's values of a line paired with, or left over from, the host's.
void TakeLaptopLine(CConfInfo& c, const COrderItem& line) {
  c.LaptopQuantity = static_cast<float>(line.Quantity);
  c.LaptopPrice = line.ManualPrice;
  c.LaptopPriceCode = TrailingTrimmed(line.ManualPriceCode);
  c.OnLaptop = true;
  c.Matched = true;
}

}  // namespace

MatchOutcome MatchConfirmation(CConfirmation& conf, COrderDB* orders) {
  MatchOutcome outcome;
  // Holds positions in conf.Lines, which stay valid only because that vector is not reordered
  // before the loop over the orders is done.
  std::unordered_map<int, std::vector<size_t>> linesOf;
  for (size_t i = 0; i < conf.Lines.size(); ++i) linesOf[conf.Lines[i].OrderIndex].push_back(i);
  std::map<int, std::vector<CConfInfo>> laptopOnly;
  // The line table, opened once for every order.
  std::unique_ptr<COrderItemDB> items = orders ? orders->CreateItemTable() : nullptr;
  // With the line table closed, orders are still found and confirmed, but without laptop lines to
  // pair.
  const bool itemsOpen = items && items->Open() == 0;

  for (COrderInfo& order : conf.Orders) {
    COrder laptop;
    bool found = false;
    if (orders && order.RemoteOrderId != "UNKNOWN") {
      // An id from an XML file arrives uncut, so the key is taken from its last 14 characters
      // here.
      found = orders->GetOrderByKey(laptop, order.RemoteOrderId.Right(14), false) == 0;
      // An order whose lines cannot be read is still the laptop's order; it
      // is shown without laptop lines.
      if (found && (!itemsOpen || items->ForEachLineOf(laptop.Number, [&](const COrderItem& line) {
            laptop.MergeItem(line);
            return 0;
          }) != 0))
        laptop.Items.clear();
    }
    if (!found) {
      order.RemoteOrderId = "UNKNOWN";
      continue;
    }
    // Confirmed once, at the change from transmitted: a review run again
    // finds the order confirmed already. An order the host never processed
    // is shown, not confirmed.
    if (laptop.Status == 'N' && !order.NotProcessed) {
      laptop.Status = 'P';
      laptop.ConfirmationReference = order.OrderNumber;
      laptop.OffItems.clear();  // the stored lines stay as they are
      // The totals are handed back as they were read, so confirming changes the status and the
      // reference, not the amounts.
      const int status = orders->UpdateOrder(laptop, laptop.TotalPieces, laptop.MerchandiseTotal, laptop.TaxTotal,
                                             laptop.CostTotal1, laptop.CostTotal2, laptop.FifthTotal, false);
      if (status == 0)
        ++outcome.Confirmed;
      else if (outcome.UpdateStatus == 0)
        outcome.UpdateStatus = status;
    }

    // Each laptop line pairs once, with the first host line of its item and
    // unit.
    std::vector<const COrderItem*> left;
    left.reserve(laptop.Items.size());
    // These pointers lead into `laptop`, which lives for one pass of the loop; whatever must
    // outlast it is copied into laptopOnly.
    for (const auto& line : laptop.Items) left.push_back(line.get());
    for (size_t i : linesOf[order.OrderIndex]) {
      CConfInfo& c = conf.Lines[i];
      if (c.Matched) continue;
      for (auto it = left.begin(); it != left.end(); ++it) {
        // The key is 12 characters of item and 3 of unit. Padding restores trailing blanks, so
        // that it compares equal to the host's fields, which the readers fill to the same widths.
        const CString key = Padded((*it)->ItemKey, 15);
        if (key.Left(12) == c.Item && key.Mid(12) == c.Unit) {
          TakeLaptopLine(c, **it);
          // Once taken, a laptop line cannot pair again: of two laptop lines with the same item
          // and unit against one host line, the second is left over.
          left.erase(it);
          break;
        }
      }
    }
    int k = 0;
    for (const COrderItem* line : left) {
      // Counted before the removal check, so removal lines use up a number: with the second of
      // three leftovers a removal, the others become -1 and -3.
      ++k;
      if (line->Quantity == -1) continue;  // a removal line is not on the order
      CConfInfo c;
      const CString key = Padded(line->ItemKey, 15);
      c.OrderNumber = order.OrderNumber;
      c.OrderIndex = order.OrderIndex;
      c.LineNumber = -k;
      c.Item = key.Left(12);
      c.Item.MakeUpper();
      c.Unit = key.Mid(12);
      c.Unit.MakeUpper();
      TakeLaptopLine(c, *line);
      laptopOnly[order.OrderIndex].push_back(std::move(c));
    }
  }

  // The laptop's own lines go before the first line of a later order.
  if (!laptopOnly.empty()) {
    std::vector<CConfInfo> lines;
    lines.reserve(conf.Lines.size());
    // The map runs in ascending order index and the merge needs conf.Lines to do so too. With host
    // lines of orders 0, 0, 2 and leftovers of 0 and 1, both sets go in just before the line of
    // order 2.
    auto next = laptopOnly.begin();
    for (CConfInfo& c : conf.Lines) {
      for (; next != laptopOnly.end() && next->first < c.OrderIndex; ++next)
        for (CConfInfo& extra : next->second) lines.push_back(std::move(extra));
      lines.push_back(std::move(c));
    }
    // Leftovers of the last orders have no later host line to go before, so they are appended.
    for (; next != laptopOnly.end(); ++next)
      for (CConfInfo& extra : next->second) lines.push_back(std::move(extra));
    conf.Lines = std::move(lines);
  }

  std::unordered_map<int, int> messages, lines;
  for (const CErrorInfo& m : conf.Messages) ++messages[m.OrderIndex];
  // Counted after the merge, so that an order's LineCount includes the laptop's own lines.
  for (const CConfInfo& c : conf.Lines) ++lines[c.OrderIndex];
  std::unordered_map<int, const COrderInfo*> byIndex;
  for (COrderInfo& order : conf.Orders) {
    order.MessageCount = messages[order.OrderIndex];
    order.LineCount = lines[order.OrderIndex];
    byIndex.emplace(order.OrderIndex, &order);
  }
  for (CConfInfo& c : conf.Lines) {
    const auto it = byIndex.find(c.OrderIndex);
    if (it != byIndex.end()) c.RemoteOrderId = it->second->RemoteOrderId;
  }
  return outcome;
}

MatchOutcome MatchConfirmation(CConfirmation& conf) {
  COrderDB orders;
  const bool open = orders.Open() == 0;
  return MatchConfirmation(conf, open ? &orders : nullptr);
}

// ---------------------------------------------------------------------------

CReviewLineLookup::CReviewLineLookup() {
  // Each table is tracked separately: one that does not open costs only the details it would
  // supply.
  m_itemsOpen = m_items.Open() == 0;
  m_unitsOpen = m_units.Open() == 0;
  m_historyOpen = m_history.Open() == 0;
}

void CReviewLineLookup::Complete(CConfInfo& line, const CString& customer) {
  // A second pass would find the marker -1 already replaced, so the first result stands.
  if (line.LookedUp) return;
  CItem item;
  const bool haveItem = m_itemsOpen && m_items.GetRecord(item, line.Item) == 0;
  if (haveItem) line.Description = item.Description;
  CItemUnit unit;
  const bool haveUnit = m_unitsOpen && m_units.GetRecord(unit, line.Item, line.Unit) == 0;
  if (haveUnit) line.PackSize = unit.Description;

  CVelocity history;
  if (line.OnLaptop && line.LaptopPrice == -1.0f && m_historyOpen &&
      m_history.GetRecord(history, customer, line.Item, line.Unit) == 0) {
    // The representative's own last price of the item is the seed, at its
    // matrix level when it has one.
    float seedPrice = -1.0f;
    CString seedCode;
    if (history.LocalPrice != 0.0f && !TrailingTrimmed(history.LocalPriceCode).IsEmpty()) {
      seedPrice = history.LocalPrice;
      seedCode = history.LocalPriceCode;
      DeviatedCostRecord deviated{};
      Put(deviated.CustomerNumber, customer);
      Put(deviated.ItemNumber, line.Item);
      Put(deviated.UnitCode, line.Unit);
      GetDeviatedCostData(&deviated);
      MatrixPriceRequest matrix{};
      Put(matrix.ItemNumber, line.Item);
      Put(matrix.UnitCode, line.Unit);
      Put(matrix.PriceCode, Padded(seedCode, 4));
      matrix.UseAlternateCost = haveItem && item.UseAlternateCost ? 1 : 0;
      matrix.ItemUnit = haveUnit ? &unit : nullptr;
      // The matrix price replaces the seed only when one was found; otherwise the stored local
      // price remains.
      if (MatrixPrice(&matrix, &deviated) == 0 && matrix.Found) seedPrice = matrix.Price;
    }
    PriceRequest request{};
    Put(request.ItemNumber, line.Item);
    Put(request.UnitCode, line.Unit);
    Put(request.CustomerNumber, customer);
    if (haveItem) {
      request.Taxable = item.Flag224 ? 1 : 0;
      request.TaxableForR = item.Flag223 ? 1 : 0;
      request.TaxableForY = item.Flag224 ? 1 : 0;
      request.TaxableAnswer = request.Taxable;
      request.UseAlternateCost = item.UseAlternateCost ? 1 : 0;
    }
    if (haveUnit) {
      request.SalesCost = unit.SalesCost;
      request.InvoiceCost = unit.InvoiceCost;
      request.OfficeCost = unit.OfficeCost;
      request.ItemUnit = &unit;
    }
    Put(request.LastPriceCode, Padded(history.PriceCode, 4));
    // Without a purchase date the last price and cost stay 0 and are not flagged as wanted.
    if (history.PurchaseDate != qclock::kNoTime) {
      request.LastPrice = history.Price;
      request.LastCost = history.SalesmanCost;
      request.LastMarginWanted = 1;
    }
    // FinalPrice carries the seed in and the result out, so a value still at -1 after the call
    // means that no price was found.
    request.FinalPrice = seedPrice;
    Put(request.MethodCode, Padded(seedCode, 4));
    request.ComputedPrice = -1.0f;
    if (DefaultPrice(&request) == -1 || request.FinalPrice == -1.0f) {
      line.LaptopPrice = 0.0f;
      line.LaptopPriceCode.Empty();
    } else {
      line.LaptopPrice = request.FinalPrice;
      line.LaptopPriceCode = TrailingTrimmed(CString(request.MethodCode));
    }
  }
  if (line.LaptopPrice == -1.0f) {
    // Reached by a line still at the marker, such as a laptop line for an item the customer has no
    // history of.
    line.LaptopPrice = 0.0f;
    line.LaptopPriceCode.Empty();
  }
  // Set even when tables were closed or records missing, so a line is not looked up again.
  line.LookedUp = true;
}
