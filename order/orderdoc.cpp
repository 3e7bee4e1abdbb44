/*
 * Runs the order document: it holds one open order, its rows and the saved-order list, and moves
 * between these states through EnterState. An order is opened by closing the current one, filling
 * m_order and calling StartOrder, which builds rows from a guide, merges the order's lines into
 * them and sorts. Rows and order lines are separate collections tied by LineKey, so an edit
 * changes the row first and then the matching line. Dialogs and views are reached through the
 * callbacks in m_ports, which are tested before a call because a port may be unset.
 */
#include "orderdoc.h"

#include <algorithm>

#include "btrievedb.h"
#include "chainterms.h"
#include "control.h"
#include "customerterms.h"
#include "custside.h"
#include "guides.h"
#include "historders.h"
#include "item.h"
#include "linefill.h"
#include "msgbox.h"
#include "price.h"
#include "report.h"
#include "settings.h"
#include "tamsel.h"
#include "tax.h"

namespace {

constexpr const char* kSaveQuestion = "Current order is not saved.\nWould you like to save it?\n";

// The guide of that kind and number when it belongs to the customer or to
// the customer's chain.
bool GuideBelongs(int kind, const CString& name, const CCustomer& customer) {
  // Guide kind 3 is looked up in LGDEHDR.DB, other kinds in the default header table. A guide with
  // its own customer number must match that customer. The chain is compared only when the header
  // has no customer number and the customer does have a chain, so two blank chains do not count as
  // a match.
  if (name.IsEmpty()) return false;
  CGuideHdrDB headers;
  if (headers.Open(kind == 3 ? "LGDEHDR.DB" : nullptr) != 0) return false;
  CGuideHdr hdr;
  if (headers.GetRecord(hdr, name, 0) != 0) return false;
  if (TrimBlanks(hdr.CustomerNumber) == TrimBlanks(customer.CustomerNumber)) return true;
  return IsBlank(hdr.CustomerNumber) && !IsBlank(customer.Chain) && TrimBlanks(hdr.Chain) == TrimBlanks(customer.Chain);
}

// The guide and sort the customer's note keeps.
OrderGuide GuideOfNote(const CString& customer) {
  // A failed open and a failed read both end in a default CCustNote, so the caller gets default
  // guide values rather than an error. ChooseGuide then decides whether that guide can be used.
  CCustNoteDB notes;
  CCustNote note;
  if (notes.Open() != 0 || notes.GetRecord(note, customer) != 0) note = CCustNote();
  return {note.GuideKind, note.GuideId, note.GuideSortType};
}

}  // namespace

// ---------------------------------------------------------------------------
// The saved-order list's rows

CSavedOrder CSavedOrder::Of(const COrder& order) {
  // The total includes tax: merchandise of 100.00 with 7.50 tax is listed as 107.50. The copy is
  // flat and holds no order lines, so the list can outlive the COrder it was read into, which
  // LoadOrderList reuses for each record.
  CSavedOrder o;
  o.Number = order.Number;
  o.CustomerNumber = order.CustomerNumber;
  o.CustomerName = order.CustomerName;
  // A confirmed order goes by the host's number for it.
  o.Reference = order.Status == 'P' ? order.ConfirmationReference : order.PONumber;
  o.ShipDate = order.ShipDate;
  o.Total = static_cast<float>(order.MerchandiseTotal + order.TaxTotal);
  o.Cost = static_cast<float>(order.CostTotal1);
  o.Pieces = order.TotalPieces;
  o.Status = order.Status;
  return o;
}

// Dresses a saved order as a line item so that the list and an open order can be shown through the
// same row type. The fields change meaning here: the item key holds the customer number, the
// description the customer name, and the price the order total.
CLineItem CSavedOrder::AsRow(int position) const {
  CLineItem row;
  // Marked as priced because the price fields already carry the order's totals and no item stands
  // behind this row.
  row.m_priced = true;
  row.m_itemKey = CustomerNumber;
  row.m_orderNumber = Number;
  row.m_description = CustomerName;
  row.m_lastInvoiceNumber = Reference;
  row.m_lastPurchaseDate = ShipDate;
  row.m_price = Total;
  row.m_officeCost = Cost;
  row.m_salesmanCost = 0.0f;
  row.m_quantityOrdered = Pieces;
  row.m_orderStatus = Status;
  row.m_rowPosition = row.m_lineKey = row.m_creationPosition = position;
  return row;
}

COrderDoc::COrderDoc(COrderPorts ports) : m_ports(std::move(ports)), m_reportOrder(std::make_unique<CReportOrder>()) {
  // Only a stored 1 turns the shipped orders on. OnUpdated writes 1 or 0 back under the same key.
  m_showShipped = settings::GetProfileInt(ProfileLocation() + "Generic", "DisplayConfirmed", 0) == 1;
}

COrderDoc::~COrderDoc() {
  m_rows.clear();
  m_reportOrder.reset();
}

void COrderDoc::Hint(DocHint hint, int argument) {
  if (m_ports.updateAllViews) m_ports.updateAllViews(hint, argument);
}

void COrderDoc::EnterState(OrderState state) {
  m_state = state;
  // An order opens with all its rows showing, even if the previous one was left in the summary.
  m_summary = false;
  if (state == OrderState::List) {
    // The list is loaded again when it is shown.
    m_order.Clear();
    // Cleared together with the rows it refers to, so the next order does not bring up the
    // question about a modified guide. CloseOrder must therefore ask before it enters this state.
    m_guideChanged = false;
    m_rows.clear();
    m_savedOrders.clear();
    CloseTables();
  }
  UpdateTitle();
}

void COrderDoc::CloseTables() { m_pricer.Close(); }

// ---------------------------------------------------------------------------
// Rows

int COrderDoc::GetLineCount() {
  // The count has three meanings: saved orders in the list, order lines in the summary, and guide
  // rows otherwise. RowAt reads an index by the same summary rule, so the two must be changed
  // together.
  if (m_state == OrderState::List) return static_cast<int>(m_savedOrders.size());
  return m_summary ? m_order.GetItemCount() : RowCount();
}

CLineItem* COrderDoc::RowWithKey(int lineKey) const {
  for (const auto& r : m_rows)
    if (r->m_lineKey == lineKey) return r.get();
  return nullptr;
}

CLineItem* COrderDoc::RowWithItem(const CString& itemKey) const {
  for (const auto& r : m_rows)
    if (r->m_itemKey == itemKey) return r.get();
  return nullptr;
}

CLineItem* COrderDoc::RowOfOrderLine(int index) const {
  // Turns an index into m_order.Items into its row. A Sequence within range is taken directly as a
  // position in m_rows, and otherwise the row is searched by LineKey. That is why the sequences
  // are cleared whenever the rows are sorted again.
  if (index < 0 || index >= m_order.GetItemCount()) return nullptr;
  if (m_summary) return RowAt(index);
  const COrderItem& line = *m_order.Items[static_cast<size_t>(index)];
  if (line.Sequence >= 0 && line.Sequence < RowCount()) return m_rows[static_cast<size_t>(line.Sequence)].get();
  return RowWithKey(line.LineKey);
}

CLineItem* COrderDoc::RowAt(int index) const {
  if (index < 0) return nullptr;
  if (m_summary) {
    if (index >= m_order.GetItemCount()) return nullptr;
    // In the summary the index counts order lines, so it goes through the line's key. With lines
    // keyed 7 and 2, index 1 gives the row keyed 2, wherever that row stands in m_rows.
    return RowWithKey(m_order.Items[static_cast<size_t>(index)]->LineKey);
  }
  if (index >= RowCount()) return nullptr;
  return m_rows[static_cast<size_t>(index)].get();
}

CLineItem* COrderDoc::GetRow(int index) {
  // Passes the row through Priced before handing it out, which RowAt does not do. The edit methods
  // below use RowAt and so do not set off pricing.
  CLineItem* row = RowAt(index);
  return row ? &Priced(*row) : nullptr;
}

bool COrderDoc::CopyRow(int index, CLineItem& out) {
  if (m_state == OrderState::List) {
    // Saved orders have no entry in m_rows, so the list state must branch off before GetRow is
    // called.
    const CSavedOrder* saved = SavedOrderAt(index);
    if (!saved) return false;
    out.CopyFrom(saved->AsRow(index));
    return true;
  }
  CLineItem* row = GetRow(index);
  if (!row) return false;
  out.CopyFrom(*row);
  return true;
}

const CSavedOrder* COrderDoc::SavedOrderAt(int row) const {
  if (row < 0 || row >= static_cast<int>(m_savedOrders.size())) return nullptr;
  return &m_savedOrders[static_cast<size_t>(row)];
}

int COrderDoc::RowOfLineKey(int lineKey) const {
  for (int i = 0; i < RowCount(); ++i)
    if (m_rows[static_cast<size_t>(i)]->m_lineKey == lineKey) return i;
  return -1;
}

bool COrderDoc::GetLineKeyAt(int index, int& key) const {
  if (index < 0 || index >= m_order.GetItemCount()) return false;
  key = m_order.Items[static_cast<size_t>(index)]->LineKey;
  return true;
}

int COrderDoc::FindItemRow(const CString& text, bool scroll) {
  CString wanted = text;
  wanted.MakeUpper();
  // Matches the start of the item key without regard to case: "ab" finds "AB123" but not "XAB1".
  // An empty text matches the first row.
  for (int i = 0; i < RowCount(); ++i) {
    CString key = m_rows[static_cast<size_t>(i)]->m_itemKey;
    key.MakeUpper();
    if (key.Left(wanted.GetLength()) != wanted) continue;
    if (scroll) {
      int shown = i;
      // The return value is a position in m_rows, but a summary view counts order lines, so the
      // row to scroll to is looked up separately by its key.
      if (m_summary) shown = m_order.FindItemIndexByKey(m_rows[static_cast<size_t>(i)]->m_lineKey);
      Hint(DocHint::ShowRow, shown);
    }
    return i;
  }
  return -1;
}

bool COrderDoc::FindDescription(const CString& text, int afterRow, int& row) const {
  // The list finds its orders by the customer's name, an order its rows by
  // their description.
  const bool list = m_state == OrderState::List;
  const int count = list ? static_cast<int>(m_savedOrders.size()) : RowCount();
  auto description = [&](int i) -> const CString& {
    return list ? m_savedOrders[static_cast<size_t>(i)].CustomerName : m_rows[static_cast<size_t>(i)]->m_description;
  };
  // The search wraps around. With ten rows and afterRow 4, the first pass tries 5 to 9 and the
  // second 0 to 9, so row 4 itself can be found again when nothing else matches. An afterRow of -1
  // starts at the top.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = pass == 0 ? afterRow + 1 : 0; i < count; ++i)
      if (description(i).Find(text) >= 0) {
        row = i;
        return true;
      }
  row = -1;
  return false;
}

void COrderDoc::SetLineDescriptionCost(int row, const CString& description, float salesmanCost) {
  CLineItem* line = RowAt(row);
  if (!line) return;
  line->m_description = description;
  line->m_salesmanCost = salesmanCost;
  // The row keeps the cost as given, while the order line receives what GetSalesmanCost(true)
  // returns for the row. The row must be updated first for that call to see the new cost.
  m_order.SetItemDescriptionCost(line->m_lineKey, description, line->GetSalesmanCost(true));
}

void COrderDoc::SetLineComment(int row, const CString& comment, int kind) {
  CLineItem* line = RowAt(row);
  if (!line) return;
  line->m_comment = comment;
  line->m_commentKind = kind;
  m_order.SetItemComment(line->m_itemKey, line->m_historySequence, line->m_description, line->m_category,
                         line->m_lineKey, line->m_catchWeight, comment, kind);
}

void COrderDoc::SetLineQuantity(int row, int quantity) {
  CLineItem* line = RowAt(row);
  if (!line) return;
  // A row taken off the guide takes no quantity until ToggleRemoved brings it back.
  if (line->m_removed) {
    if (m_ports.beep) m_ports.beep();
    return;
  }
  line->m_quantityOrdered = quantity;
  // In the full list a zero quantity drops the order line. In the summary the line stays with
  // quantity 0, because the summary shows the order lines themselves and dropping one would shift
  // the rows under the user. OnSummary clears such lines out on the way back.
  if (quantity == 0 && !m_summary) {
    m_order.RemoveItemByKey(line->m_lineKey);
    return;
  }
  // With a maximum of 10, an entry of 12 shows the message and both row and order line end at 10.
  // A maximum of 0 or less means no limit. Nothing is capped while the document is busy or the
  // order is historical, so stored quantities stay as they were.
  if (line->m_maximumQuantity > 0 && quantity > line->m_maximumQuantity && !m_busy && !IsHistorical()) {
    msgbox::Show(CString::Formatted("Maximum quantity is %d", line->m_maximumQuantity), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    quantity = line->m_maximumQuantity;
    line->m_quantityOrdered = quantity;
  }
  m_order.SetItemQuantity(line->m_itemKey, line->m_historySequence, line->m_description, line->m_category,
                          line->m_lineKey, line->m_catchWeight, quantity);
}

void COrderDoc::ToggleRemoved(int row) {
  CLineItem* line = RowAt(row);
  if (!line) return;
  // A row that is being ordered cannot be taken off; its quantity has to go to zero first.
  // Together with the check in SetLineQuantity this keeps a row from being both removed and
  // ordered.
  if (line->m_quantityOrdered > 0) {
    if (m_ports.beep) m_ports.beep();
    return;
  }
  line->m_removed = !line->m_removed;
  m_order.Changed = true;
  // Only for guide kind 1 is the removal also written to the customer's item history, as the
  // Active flag. For other kinds it stays on the row and marks the order changed.
  if (m_guide.kind != 1) return;
  CVelocityDB history;
  if (history.Open() != 0) return;
  CVelocity record;
  const CString key = line->m_itemKey;
  // The key is split after 12 characters: a 14-character key looks up the first 12 as one field
  // and the last 2 as the other. MergeOrderLines uses the same first 12 to find the item.
  if (history.GetRecord(record, m_customer.CustomerNumber, key.Left(12), key.Mid(12)) != 0) return;
  record.Active = !line->m_removed;
  if (const int status = history.UpdateHistory(record, true))
    msgbox::Show(CString::Formatted("Error %d updating Item History Database.", status), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
}

void COrderDoc::OnSummary() {
  m_summary = !m_summary;
  // Lines set to zero in the summary were kept so the list would not jump; they go when the full
  // list returns.
  if (!m_summary) m_order.RemoveZeroQuantityItems();
  Hint(DocHint::SummaryToggled);
}

// ---------------------------------------------------------------------------
// Sorting

int COrderDoc::CompareRows(const CLineItem& a, const CLineItem& b) const {
  auto cmp = [](const CString& x, const CString& y) { return x.Compare(y); };
  int c = 0;
  // Most types sort by a group first and use the item key or description to break ties within it.
  // Type 6 goes by line key, the number a row was given when it was made.
  switch (m_guide.sortType) {
    case 0: c = cmp(a.m_category, b.m_category); return c ? c : cmp(a.m_itemKey, b.m_itemKey);
    case 1: c = cmp(a.m_category, b.m_category); return c ? c : cmp(a.m_description, b.m_description);
    case 2: return cmp(a.m_itemKey, b.m_itemKey);
    case 3: return cmp(a.m_description, b.m_description);
    case 4: c = cmp(a.m_majorCategory, b.m_majorCategory); return c ? c : cmp(a.m_itemKey, b.m_itemKey);
    case 5:
      c = cmp(a.m_majorCategory, b.m_majorCategory);
      if (!c) c = cmp(a.m_category, b.m_category);
      return c ? c : cmp(a.m_itemKey, b.m_itemKey);
    case 6: return a.m_lineKey < b.m_lineKey ? -1 : a.m_lineKey > b.m_lineKey ? 1 : 0;
    case 7: c = cmp(a.m_productLine, b.m_productLine); return c ? c : cmp(a.m_itemKey, b.m_itemKey);
    // The latest purchase first (rows are sorted only while an order is open).
    case 8: return -cmp(a.GetPurchaseDateText(), b.GetPurchaseDateText());
    // An unknown type calls all rows equal, so the stable sort leaves them as they are.
    default: return 0;
  }
}

void COrderDoc::SortRows() {
  // Stable: rows that compare equal keep their order.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [this](const auto& a, const auto& b) { return CompareRows(*a, *b) < 0; });
  // SortLinesByRow orders the order's lines by this position, so the numbers must be renewed
  // before it runs.
  for (int i = 0; i < RowCount(); ++i) m_rows[static_cast<size_t>(i)]->m_rowPosition = i;
}

void COrderDoc::SortLinesByRow(COrderItemList& lines) const {
  auto position = [this](const COrderItem& l) {
    // A line whose key has no row is placed at RowCount(), one past the last row, so such lines
    // gather at the end in their existing order.
    const int r = RowOfLineKey(l.LineKey);
    return r < 0 ? RowCount() : m_rows[static_cast<size_t>(r)]->m_rowPosition;
  };
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const auto& a, const auto& b) { return position(*a) < position(*b); });
}

void COrderDoc::SortOrderLines() {
  // Lines with key -1 are not yet tied to a row. They take the key of the first row with the same
  // item; without it the sort below would treat them as having no row.
  for (auto& l : m_order.Items)
    if (l->LineKey == -1)
      if (CLineItem* r = RowWithItem(l->ItemKey)) l->LineKey = r->m_lineKey;
  SortLinesByRow(m_order.Items);
}

void COrderDoc::SetSortType(int sortType, bool redraw) {
  // Guide kinds 4 and 5 are not recorded as the customer's choice, so sorting under them leaves
  // the note untouched.
  if (m_guide.kind != 4 && m_guide.kind != 5) {
    CCustNoteDB notes;
    if (notes.Open() != 0 ||
        notes.SaveGuideChoice(m_customer.CustomerNumber, sortType, m_guide.kind, m_guide.name) != 0)
      msgbox::Show("Error Updating Customer Notes Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
  }
  m_guide.sortType = sortType;
  if (!IsOrderOpen()) return;
  // The order of steps matters: sort the rows, drop the lines' sequences, which would now point at
  // different rows, then arrange the lines by the new row positions.
  SortRows();
  m_order.ClearItemSequences();
  SortOrderLines();
  SortLinesByRow(m_order.OffItems);
  if (redraw) Hint(DocHint::Resorted);
}

// ---------------------------------------------------------------------------
// Title and state

void COrderDoc::UpdateTitle() {
  // The control value, if it can be read, goes in front of the name, as in "VALUE : CUSTOMER". If
  // the table or record cannot be read, the title has no prefix.
  m_title.Empty();
  CControlDB control;
  CControl c;
  if (control.Open() == 0 && control.GetControl(c, "REM_CONTROL.REMOTE_MESSAGE") == 0) m_title = c.Value + " : ";
  m_title += IsOrderOpen() ? m_customer.Name : CString("NO ORDER IN PROGRESS");
}

CString COrderDoc::StateHeader() const {
  switch (m_state) {
    case OrderState::List: return "ORDER LIST";
    case OrderState::Historical: return "HISTORICAL";
    case OrderState::Reviewing: return "REV ORDER";
    case OrderState::Editing: break;
  }
  // An order being edited counts as new as long as it has no order key.
  return m_order.OrderKey.IsEmpty() ? "NEW ORDER" : "EDIT ORDER";
}

bool COrderDoc::WritePendingLine() {
  // A save closes its popup itself once the order is written: nothing is
  // left for the idle time.
  return false;
}

// ---------------------------------------------------------------------------
// Opening and closing

bool COrderDoc::AskSaveFirst() {
  // True means the caller may go on and drop the current order. Cancel gives false. Yes gives the
  // result of the save, with an unset port counting as failure, so an order that could not be
  // saved stays open. No gives true without saving.
  const int answer = msgbox::Show(kSaveQuestion, msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
  if (answer == msgbox::IdCancel) return false;
  if (answer == msgbox::IdYes) return m_ports.saveOrder && m_ports.saveOrder(*this);
  return true;
}

bool COrderDoc::ReadCustomer(const CString& number, CCustomer& out) {
  CCustomerDB customers;
  return customers.Open() == 0 && customers.GetRecord(out, number, 0) == 0;
}

void COrderDoc::StartOrder(const CCustomer& customer, const OrderGuide& guide, OrderState state) {
  const BusyScope busy(m_busy);
  {
    CControlDB control;
    if (control.Open() != 0) {
      m_marginOnSales = true;
    } else {
      CControl c;
      if (control.GetControl(c, "SLS_CONTROL.SALES_COST&") == 0) m_marginOnSales = c.Flag;
      if (control.GetControl(c, "SLS_CONTROL.WARN_STOCKST") == 0) m_stockWarningCodes = c.Value;
    }
  }
  if (m_ports.loadAuthorizations)
    m_ports.loadAuthorizations(customer.CustomerNumber, customer.Chain, customer.Franchise);
  m_taxRate = CustomerTaxRate(customer.TaxJurisdiction);
  m_termsText.Empty();
  ReadTermsText(customer.TermsCode, m_termsText);
  // Set before the steps below: AddHistory looks up history by this customer number, UpdateTitle
  // shows the name, and SetSortType writes to this customer's note.
  m_customer = customer;
  // The order's lines are priced in one session of the price library, held
  // until the order closes or the tables must be let go (CloseTables).
  m_pricer.BeginSession(customer.CustomerNumber);
  m_guideChanged = false;
  if (m_customer.CreditHold) msgbox::Show("WARNING: Customer is on credit hold.");

  m_rows.clear();
  // Guide rows come first, then the order's own lines are matched against them. The caller must
  // have filled m_order already, since the merge reads its lines.
  BuildRows(guide.kind, guide.name);
  MergeOrderLines();
  // The state has to be entered before the sort, because SetSortType returns without sorting
  // unless an order is open.
  EnterState(state);
  SetSortType(guide.sortType, false);
  {
    CCustNoteDB notes;
    CCustNote note;
    // The question comes up only when the note could be read and has text.
    if (notes.Open() == 0 && notes.GetRecord(note, m_customer.CustomerNumber) == 0 && !note.NoteText.IsEmpty() &&
        msgbox::Show("Customer has notes\nWould you like to review them now?", msgbox::Buttons::YesNo,
                     msgbox::Icon::Question) == msgbox::IdYes &&
        m_ports.customerNotes)
      m_ports.customerNotes(m_customer.CustomerNumber);
  }
}

std::unique_ptr<CLineItem> COrderDoc::MakeItemRow(const CString& key, const CItem* item) {
  auto row = std::make_unique<CLineItem>();
  row->m_itemKey = key;
  row->m_historySequence = 0;
  row->m_priced = false;
  // The key is the number of rows so far, which is also the index the row gets if it is appended
  // at once. With 20 rows present, the new row becomes 20. A second row made before the first is
  // appended would get the same key.
  row->m_rowPosition = row->m_lineKey = row->m_creationPosition = RowCount();
  row->m_comment.Empty();
  row->m_commentKind = 0;
  FillLineItem(*row, item);
  // An item that is not on file still gets a row, so its order line is not lost; only the stock
  // status is left out.
  if (!item) return row;
  CStockStatusDB statuses;
  CStockStatus status;
  if (statuses.Open() == 0 && statuses.GetRecord(status, item->StockStatus) == 0)
    row->m_stockStatus = status.Description;
  return row;
}

void COrderDoc::AddHistory(CLineItem& row, const CVelocity* history) {
  row = m_pricer.WithHistory(std::move(row), m_customer.CustomerNumber, history);
}

void COrderDoc::MergeOrderLines() {
  CItemDB items;
  const bool haveItems = items.Open() == 0;
  // Each row can be claimed by one line only. If the order holds item A twice and the guide has
  // one row for A, the first line takes that row and the second gets a new one appended.
  std::vector<bool> claimed(m_rows.size(), false);
  for (auto& line : m_order.Items) {
    int found = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (!claimed[i] && !m_rows[i]->m_sectionTitle && m_rows[i]->m_itemKey == line->ItemKey) {
        found = static_cast<int>(i);
        break;
      }
    if (found < 0) {
      CItem item;
      const bool known = haveItems && items.GetRecord(item, line->ItemKey.Left(12)) == 0;
      auto row = MakeItemRow(line->ItemKey, known ? &item : nullptr);
      AddHistory(*row, nullptr);
      // Set after AddHistory, which assigns the whole row anew, and replaces the 0 from
      // MakeItemRow.
      row->m_historySequence = line->SourceIndex;
      m_rows.push_back(std::move(row));
      // Keeps claimed the same length as m_rows, since the search indexes both with the same i.
      claimed.push_back(false);
      found = RowCount() - 1;
    }
    claimed[static_cast<size_t>(found)] = true;
    CLineItem& row = *m_rows[static_cast<size_t>(found)];
    // From here on this key ties the line to its row; the summary, the sort and the edit methods
    // all look it up.
    line->LineKey = row.m_lineKey;
    row.m_quantityOrdered = line->Quantity;
  }
}

OrderGuide COrderDoc::ChooseGuide(const CCustomer& customer, OrderGuide guide, bool fromNote) {
  // Kind 1 is taken without a lookup. Kinds 2 and 3 must still exist and belong to this customer
  // or chain; if they do not, or for any other kind, the user is asked to choose.
  if (guide.kind == 1) return guide;
  if ((guide.kind == 2 || guide.kind == 3) && GuideBelongs(guide.kind, guide.name, customer)) {
    // A guide taken over for a new order starts in line key order, whatever sort the note held.
    if (fromNote) guide.sortType = 6;
    return guide;
  }
  for (;;) {
    bool offered = false;
    OrderGuide chosen;
    if (m_ports.selectGuide && m_ports.selectGuide(customer.CustomerNumber, customer.Chain, customer.Franchise,
                                                   chosen.kind, chosen.name, chosen.sortType, offered)) {
      guide = chosen;
      break;
    }
    // The blank guide is questioned only if the port reported that it offered something. With
    // nothing to offer, or no port, it is used without asking. Answering No runs the selection
    // again with a fresh choice.
    if (offered && msgbox::Show("You have not selected an order guide.\nAre you sure you want to use a BLANK guide?",
                                msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdNo)
      continue;
    guide = OrderGuide();
    break;
  }
  CCustNoteDB notes;
  // The blank guide is recorded too, replacing a noted guide that could not be used.
  if (notes.Open() == 0 && notes.SaveGuideChoice(customer.CustomerNumber, guide.sortType, guide.kind, guide.name) != 0)
    msgbox::Show("Error Updating Customer Notes Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
  return guide;
}

void COrderDoc::OnNewOrder() {
  // Everything the user can cancel comes before CloseOrder, so backing out of the customer or
  // header dialog leaves the current order open.
  if (m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) return;
  // Room for six characters and the terminating zero; the selection port must not write more.
  char number[7] = {};
  if (!m_ports.selectCust || m_ports.selectCust(CostLevel() > 0 ? 1 : 0, "Order", number, 1) != 1) return;
  const BusyScope busy(m_busy);
  CCustomer customer;
  if (!ReadCustomer(number, customer)) {
    msgbox::Show(CString("Error Retrieving Customer ") + number, msgbox::Buttons::Ok, msgbox::Icon::Error);
    return;
  }
  const OrderGuide noted = GuideOfNote(customer.CustomerNumber);
  // The header dialog fills a fresh order of this customer.
  COrder header;
  header.CustomerNumber = customer.CustomerNumber;
  header.CustomerName = customer.Name;
  unsigned char hold = 0;
  if (!m_ports.createOrderHeader || m_ports.createOrderHeader(customer.CustomerNumber, &header, &hold, 1) != 1) return;
  const OrderGuide guide = ChooseGuide(customer, noted, true);
  CloseOrder();
  // Copied only after CloseOrder, which clears m_order. That is why the header is filled in a
  // separate COrder.
  m_order.CopyFrom(header);
  m_onHold = hold != 0;
  StartOrder(customer, guide, OrderState::Editing);
  Hint(DocHint::RowsRebuilt);
}

bool COrderDoc::OpenOrder(int number) {
  const BusyScope busy(m_busy);
  if (IsOrderEditable() && m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) return false;
  COrder stored;
  {
    COrderDB orders;
    if (orders.Open() != 0 || orders.GetOrder(stored, number, true) != 0) {
      msgbox::Show(CString::Formatted("Error Retrieving Order %d", number), msgbox::Buttons::Ok, msgbox::Icon::Error);
      CloseOrder();
      return false;
    }
  }
  OrderState state = OrderState::Editing;
  // Statuses Y and H open for editing without a question. For any other, Yes opens for editing, No
  // opens for review, and Cancel opens nothing; if an editable order was open, Cancel also closes
  // it and reloads the list.
  if (stored.Status != 'Y' && stored.Status != 'H') {
    const int answer =
        msgbox::Show("This order has already been transmitted.\nAre you sure you would like to modify it?.",
                     msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
    if (answer == msgbox::IdCancel) {
      if (IsOrderEditable()) {
        CloseOrder();
        LoadOrderList(true);
        Hint(DocHint::ListLoaded);
      }
      return false;
    }
    if (answer != msgbox::IdYes) state = OrderState::Reviewing;
  }
  CloseOrder();
  m_order.CopyFrom(stored);
  m_onHold = stored.Status == 'H';
  CCustomer customer;
  if (!ReadCustomer(stored.CustomerNumber, customer)) {
    m_order.Clear();
    return false;
  }
  // The guide stored with the order is the one to reopen.
  StartOrder(customer, ChooseGuide(customer, GuideOfNote(customer.CustomerNumber), false), state);
  Hint(DocHint::RowsRebuilt);
  // Lines taken off the customer's guide were stored with a quantity below 0.
  for (int i = m_order.GetItemCount() - 1; i >= 0; --i) {
    COrderItem& line = *m_order.Items[static_cast<size_t>(i)];
    if (line.Quantity >= 0) continue;
    if (CLineItem* row = RowWithKey(line.LineKey)) {
      row->m_removed = true;
      // MergeOrderLines copied the negative quantity into the row, so it is set back to zero here.
      row->m_quantityOrdered = 0;
    }
    m_order.DeleteItemAt(i);
  }
  // Last, so that the clean-up above does not count as an edit and bring up the save question on
  // closing.
  m_order.ClearModified();
  return true;
}

bool COrderDoc::OpenHistoricalOrder(int number) {
  const BusyScope busy(m_busy);
  if (IsOrderEditable() && m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) return false;
  // The order is read straight into m_order below, so the current one has to be closed first. A
  // failed read closes again to drop whatever was loaded.
  CloseOrder();
  CCustomer customer;
  {
    CHistOrderDB orders;
    if (orders.Open() != 0 || orders.GetHistOrder(m_order, CString::Formatted("%d", number), 0, true) != 0 ||
        !ReadCustomer(m_order.CustomerNumber, customer)) {
      CloseOrder();
      return false;
    }
  }
  // Sequences stored with the old order do not describe the rows about to be built, and
  // RowOfOrderLine would trust them.
  m_order.ClearItemSequences();
  StartOrder(customer, OrderGuide(), OrderState::Historical);
  Hint(DocHint::RowsRebuilt);
  m_order.ClearModified();
  return true;
}

void COrderDoc::CloseOrder() {
  // Asks about the guide only, while the rows still exist. Unsaved order lines are dropped without
  // a question, so callers run AskSaveFirst beforehand.
  if (m_state == OrderState::Editing && m_guideChanged && !m_rows.empty() &&
      msgbox::Show("Current order guide has been modified.  Would\nyou like to save it as the custom order guide?",
                   msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes &&
      m_ports.saveGuide)
    m_ports.saveGuide(*this);
  EnterState(OrderState::List);
}

int COrderDoc::LoadOrderList(bool ask) {
  // Returns the number of an order the user wants to review, or -1. On a Yes it stops at once with
  // the list only partly filled; ShowListOrOpen then opens that order, which clears the list. With
  // ask false it only warns.
  m_savedOrders.clear();
  COrderDB orders;
  if (orders.Open() != 0) {
    msgbox::Show("Error Opening Order Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return -1;
  }
  COrder order;
  for (int status = orders.GetFirstOrder(order, false); status == 0; status = orders.GetNextOrder(order, false)) {
    if (order.Status == 'C' && !m_showShipped) continue;
    m_savedOrders.push_back(CSavedOrder::Of(order));
    if (order.Status == 'C') continue;
    // An order whose stored lines do not add up to its piece count lost
    // lines on the way: offer to review it.
    COrder withLines;
    // A second COrderDB reads the lines, apart from the one whose first-to-next walk is still
    // running.
    COrderDB lines;
    if (lines.Open() != 0 || lines.GetOrder(withLines, order.Number, true) != 0) continue;
    int pieces = 0;
    // Lines of quantity -1 described as "Delete This Item" are markers, not goods. With lines of
    // 5, 3 and one marker, the sum is 8 and agrees with a piece count of 8; counting the marker
    // would give 7 and a false warning.
    for (const auto& l : withLines.Items)
      if (!(l->Quantity == -1 && l->Description == "Delete This Item")) pieces += l->Quantity;
    if (pieces == order.TotalPieces) continue;
    const CString text = CString("Order for ") + order.CustomerName + "\nto be shipped on" +
                         CString(qclock::FormatLocal(order.ShipDate, "%m/%d/%y")) + "\nhas items missing.\n" +
                         "Would you like to review it?";
    if (!ask) {
      msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
    } else if (msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes) {
      return order.Number;
    }
  }
  return -1;
}

bool COrderDoc::DeleteSavedOrder(int row) {
  const CSavedOrder* saved = SavedOrderAt(row);
  if (m_state != OrderState::List || !saved) return false;
  if (saved->Untransmitted() && msgbox::Show("WARNING: This order has not been transmitted\nDelete it anyway?",
                                             msgbox::Buttons::YesNo, msgbox::Icon::Warning) != msgbox::IdYes)
    return false;
  COrderDB orders;
  int status = orders.Open();
  // The record is deleted before the row, so a database error leaves the list as it was. The saved
  // pointer is not used after the row is erased, which would invalidate it.
  if (status == 0) status = orders.DeleteOrder(saved->Number);
  if (status != 0) {
    msgbox::Error(CString::Formatted("Error %d %s Database.", status, " accessing order"));
    return false;
  }
  RemoveSavedOrderRow(row);
  return true;
}

void COrderDoc::RemoveSavedOrderRow(int row) {
  // The row must be valid; DeleteSavedOrder checks it through SavedOrderAt first.
  m_savedOrders.erase(m_savedOrders.begin() + row);
  Hint(DocHint::RowDeleted, row);
}

void COrderDoc::ShowListOrOpen(bool newWhenNone) {
  // Closes without asking to save, so OnClearOrder asks before coming here. An order chosen for
  // review is opened instead of the list, and then no new order is started.
  CloseOrder();
  const int chosen = LoadOrderList(true);
  if (chosen >= 0) {
    OpenOrder(chosen);
    return;
  }
  Hint(DocHint::ListLoaded);
  if (newWhenNone) OnNewOrder();
}

void COrderDoc::ShowOrderList() { ShowListOrOpen(false); }
void COrderDoc::ShowOrderListOrNewOrder() { ShowListOrOpen(true); }

void COrderDoc::OnClearOrder() {
  if (m_order.Changed && !m_order.Items.empty() && IsOrderEditable() && !AskSaveFirst()) return;
  ShowOrderList();
}

void COrderDoc::OnUpdated() {
  // The setting is stored before the list is reloaded, since LoadOrderList uses it to leave out
  // orders of status C.
  m_showShipped = !m_showShipped;
  settings::WriteProfileInt(ProfileLocation() + "Generic", "DisplayConfirmed", m_showShipped ? 1 : 0);
  ShowOrderList();
}

bool COrderDoc::OnAppExit() {
  // False means the exit must not go ahead, because the user cancelled or the save failed.
  if (m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) return false;
  CloseOrder();
  WritePendingLine();
  return true;
}

// ---------------------------------------------------------------------------
// Commands

bool COrderDoc::IsCommandEnabled(int command) const {
  // OnCommand asks this first, so these rules also stop a command that arrives without its menu
  // item.
  const bool open = m_state != OrderState::List;
  switch (command) {
    case kCmdNewOrder:
    case kCmdAppExit:
    case kCmdSaveGuide:
    case kCmdSavePrices:
    case kCmdReports: return true;
    case kCmdClearOrder:
    case kCmdHeader:
    case kCmdSummary:
    case kCmdViewSuggestedItems:
    case kCmdManualItemSort:
    case kCmdCustomerInfo:
    case kCmdViewOverrides: return open;
    case kCmdSaveOrder: return m_state == OrderState::Editing;
    case kCmdDump: return open && !m_order.Items.empty();
    case kCmdUpdated: return !open;
    case kCmdSelectGuide: return open && !IsHistorical();
    default: return false;
  }
}

bool COrderDoc::IsCommandChecked(int command) const {
  switch (command) {
    case kCmdSummary: return m_summary;
    case kCmdUpdated: return m_showShipped;
    case kCmdViewSuggestedItems: return m_guide.kind == 4 && !m_summary;
    default: return false;
  }
}

bool COrderDoc::OnCommand(int command) {
  // The result tells whether the command was taken up, not whether it succeeded: a new order
  // cancelled in its dialog still returns true.
  if (!IsCommandEnabled(command)) return false;
  switch (command) {
    case kCmdNewOrder: OnNewOrder(); return true;
    case kCmdClearOrder: OnClearOrder(); return true;
    case kCmdHeader: OnHeader(); return true;
    case kCmdSummary: OnSummary(); return true;
    case kCmdUpdated: OnUpdated(); return true;
    case kCmdCustomerInfo: OnCustomerInfo(); return true;
    case kCmdAppExit: OnAppExit(); return true;
    case kCmdSaveOrder: OnOrderSave(); return true;
    case kCmdSavePrices: OnSavePrices(); return true;
    case kCmdDump: OnDump(); return true;
    case kCmdSelectGuide: OnSelectGuide(); return true;
    case kCmdViewSuggestedItems: OnViewSuggestedItems(); return true;
    case kCmdManualItemSort: OnManualItemSort(); return true;
    case kCmdSaveGuide: OnSaveGuide(); return true;
    case kCmdReports: OnReports(); return true;
    default: return false;
  }
}

void COrderDoc::OnHeader() {
  unsigned char hold = m_onHold ? 1 : 0;
  // The port works on m_order itself and is told whether it may be edited. The hold flag travels
  // as a separate byte and is taken back only when the dialog returns 1.
  if (m_ports.viewOrderHeader && m_ports.viewOrderHeader(&m_order, &hold, IsOrderEditable() ? 1 : 0) == 1)
    m_onHold = hold != 0;
}

void COrderDoc::OnCustomerInfo() {
  if (m_ports.custInfo) m_ports.custInfo(m_customer.CustomerNumber);
}
