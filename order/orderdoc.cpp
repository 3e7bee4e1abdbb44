#include "orderdoc.h"

#include <algorithm>

#include "btrievedb.h"
#include "chainterms.h"
#include "control.h"
#include "custside.h"
#include "guides.h"
#include "item.h"
#include "msgbox.h"
#include "price.h"
#include "report.h"
#include "settings.h"
#include "tamsel.h"
#include "tax.h"

namespace {

constexpr const char* kSaveQuestion = "Current order is not saved.\nWould you like to save it?\n";

bool IsBlank(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] != ' ') return false;
  return true;
}

// The guide of that kind and number when it belongs to the customer or to
// the customer's chain.
bool GuideBelongs(int kind, const CString& name, const CCustomer& customer) {
  if (name.IsEmpty()) return false;
  CGuideHdrDB headers;
  if (headers.Open(kind == 3 ? "LGDEHDR.DB" : nullptr) != 0) return false;
  CGuideHdr hdr;
  if (headers.GetRecord(hdr, name, 0) != 0) return false;
  if (TrimBlanks(hdr.CustomerNumber) == TrimBlanks(customer.CustomerNumber)) return true;
  return IsBlank(hdr.CustomerNumber) && !IsBlank(customer.Chain) && TrimBlanks(hdr.Chain) == TrimBlanks(customer.Chain);
}

}  // namespace

COrderDoc::COrderDoc(COrderPorts ports) : m_ports(std::move(ports)), m_reportOrder(std::make_unique<CReportOrder>()) {
  m_showShipped = settings::GetProfileInt(ProfileLocation() + "Generic", "DisplayConfirmed", 0) == 1;
}

COrderDoc::~COrderDoc() {
  m_rows.clear();
  m_reportOrder.reset();
}

void COrderDoc::Hint(DocHint hint, int argument) {
  if (m_ports.UpdateAllViews) m_ports.UpdateAllViews(hint, argument);
}

// ---------------------------------------------------------------------------
// Rows

int COrderDoc::GetLineCount() { return m_summaryMode ? m_order.GetItemCount() : RowCount(); }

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
  if (index < 0 || index >= m_order.GetItemCount()) return nullptr;
  if (m_summaryMode) return RowAt(index);
  const COrderItem& line = *m_order.Items[static_cast<size_t>(index)];
  if (line.Sequence >= 0 && line.Sequence < RowCount()) return m_rows[static_cast<size_t>(line.Sequence)].get();
  return RowWithKey(line.LineKey);
}

CLineItem* COrderDoc::RowAt(int index) const {
  if (index < 0) return nullptr;
  if (m_summaryMode) {
    if (index >= m_order.GetItemCount()) return nullptr;
    return RowWithKey(m_order.Items[static_cast<size_t>(index)]->LineKey);
  }
  if (index >= RowCount()) return nullptr;
  return m_rows[static_cast<size_t>(index)].get();
}

CLineItem* COrderDoc::GetRow(int index) {
  CLineItem* row = RowAt(index);
  if (row && !row->m_priced) PriceLine(row);
  return row;
}

bool COrderDoc::CopyRow(int index, CLineItem& out) {
  CLineItem* row = GetRow(index);
  if (!row) return false;
  out.CopyFrom(*row);
  return true;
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
  for (int i = 0; i < RowCount(); ++i) {
    CString key = m_rows[static_cast<size_t>(i)]->m_itemKey;
    key.MakeUpper();
    if (key.Left(wanted.GetLength()) != wanted) continue;
    if (scroll) {
      int shown = i;
      if (m_summaryMode) shown = m_order.FindItemIndexByKey(m_rows[static_cast<size_t>(i)]->m_lineKey);
      Hint(DocHint::ShowRow, shown);
    }
    return i;
  }
  return -1;
}

bool COrderDoc::FindDescription(const CString& text, int afterRow, int& row) const {
  for (int pass = 0; pass < 2; ++pass)
    for (int i = pass == 0 ? afterRow + 1 : 0; i < RowCount(); ++i)
      if (m_rows[static_cast<size_t>(i)]->m_description.Find(text) >= 0) {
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
  if (line->m_removed) {
    if (m_ports.Beep) m_ports.Beep();
    return;
  }
  line->m_quantityOrdered = quantity;
  if (quantity == 0 && !m_summaryMode) {
    m_order.RemoveItemByKey(line->m_lineKey);
    return;
  }
  if (line->m_maximumQuantity > 0 && quantity > line->m_maximumQuantity && !m_busy && !m_historical) {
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
  if (line->m_quantityOrdered > 0) {
    if (m_ports.Beep) m_ports.Beep();
    return;
  }
  line->m_removed = !line->m_removed;
  m_order.Changed = true;
  if (m_guideKind != 1) return;
  CVelocityDB history;
  if (history.Open() != 0) return;
  CVelocity record;
  const CString key = line->m_itemKey;
  if (history.GetRecord(record, m_customer.CustomerNumber, key.Left(12), key.Mid(12)) != 0) return;
  record.Active = !line->m_removed;
  if (const int status = history.UpdateHistory(record, true))
    msgbox::Show(CString::Formatted("Error %d updating Item History Database.", status), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
}

void COrderDoc::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  m_rows.erase(m_rows.begin() + row);
  Hint(DocHint::RowDeleted, row);
}

void COrderDoc::OnSummary() {
  m_summaryMode = !m_summaryMode;
  if (!m_summaryMode) m_order.RemoveZeroQuantityItems();
  Hint(DocHint::SummaryToggled);
}

// ---------------------------------------------------------------------------
// Sorting

int COrderDoc::CompareRows(const CLineItem& a, const CLineItem& b) const {
  auto cmp = [](const CString& x, const CString& y) { return x.Compare(y); };
  int c = 0;
  switch (m_sortType) {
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
    case 8: {
      c = cmp(a.GetPurchaseDateText(), b.GetPurchaseDateText());
      return m_orderOpen ? -c : c;
    }
    default: return 0;
  }
}

void COrderDoc::SortRows() {
  // Stable: rows that compare equal keep their order.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [this](const auto& a, const auto& b) { return CompareRows(*a, *b) < 0; });
  for (int i = 0; i < RowCount(); ++i) m_rows[static_cast<size_t>(i)]->m_rowPosition = i;
}

void COrderDoc::SortLinesByRow(COrderItemList& lines) const {
  auto position = [this](const COrderItem& l) {
    const int r = RowOfLineKey(l.LineKey);
    return r < 0 ? RowCount() : m_rows[static_cast<size_t>(r)]->m_rowPosition;
  };
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const auto& a, const auto& b) { return position(*a) < position(*b); });
}

void COrderDoc::SortOrderLines() {
  for (auto& l : m_order.Items)
    if (l->LineKey == -1)
      if (CLineItem* r = RowWithItem(l->ItemKey)) l->LineKey = r->m_lineKey;
  SortLinesByRow(m_order.Items);
}

void COrderDoc::SetSortType(int sortType, bool redraw) {
  if (m_guideKind != 4 && m_guideKind != 5) {
    CCustNoteDB notes;
    if (notes.Open() != 0 || notes.SaveGuideChoice(m_customer.CustomerNumber, sortType, m_guideKind, m_guideName) != 0)
      msgbox::Show("Error Updating Customer Notes Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
  }
  m_sortType = sortType;
  if (!m_orderOpen) return;
  SortRows();
  m_order.ClearItemSequences();
  SortOrderLines();
  SortLinesByRow(m_order.OffItems);
  if (redraw) Hint(DocHint::Resorted);
}

// ---------------------------------------------------------------------------
// Title and state

void COrderDoc::UpdateTitle() {
  m_title.Empty();
  CControlDB control;
  CControl c;
  if (control.Open() == 0 && control.GetControl(c, "REM_CONTROL.REMOTE_MESSAGE") == 0) m_title = c.Value + " : ";
  m_title += m_orderOpen ? m_customer.Name : CString("NO ORDER IN PROGRESS");
}

CString COrderDoc::StateHeader() const {
  if (!m_orderOpen) return "ORDER LIST";
  if (m_historical) return "HISTORICAL";
  if (!m_editable) return "REV ORDER";
  return m_order.OrderKey.IsEmpty() ? "NEW ORDER" : "EDIT ORDER";
}

bool COrderDoc::WritePendingLine() {
  // The saving popup stays up from the save until the next idle call.
  if (m_pendingWrites) {
    m_pendingWrites = false;
    if (m_ports.ShowSaving) m_ports.ShowSaving(false);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Opening and closing

bool COrderDoc::AskSaveFirst() {
  const int answer = msgbox::Show(kSaveQuestion, msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
  if (answer == msgbox::IdCancel) return false;
  if (answer == msgbox::IdYes) return m_ports.SaveOrder && m_ports.SaveOrder(*this);
  return true;
}

bool COrderDoc::NewOrder(const CString& customer, int guideKind, const CString& guideName, int sortType) {
  m_busy = true;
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
  CCustomer record;
  {
    CCustomerDB customers;
    if (customers.Open() != 0 || customers.GetRecord(record, customer, 0) != 0) {
      // A customer that cannot be read opens nothing.
      m_busy = false;
      return false;
    }
  }
  if (m_ports.LoadAuthorizations) m_ports.LoadAuthorizations(record.CustomerNumber, record.Chain, record.Franchise);
  {
    CSalesTaxDB taxes;
    CSalesTax tax;
    if (taxes.Open() != 0 || taxes.GetRecord(tax, record.TaxJurisdiction) != 0) {
      msgbox::Show("Error Retrieving Sales Tax, Using default of 6.0%", msgbox::Buttons::Ok, msgbox::Icon::Information);
      m_taxRate = 0.06;
    } else {
      m_taxRate = tax.Rate / 100.0;
    }
  }
  {
    m_termsText.Empty();
    CTermsDB terms;
    CTerms t;
    if (terms.Open() == 0 && terms.GetRecord(t, record.TermsCode) == 0) m_termsText = t.Description;
  }
  m_customer = record;
  m_guideChanged = false;
  if (m_customer.CreditHold) msgbox::Show("WARNING: Customer is on credit hold.");

  m_guideKind = guideKind;
  m_guideName = guideName;
  m_rows.clear();
  BuildRows(guideKind, guideName);
  MergeOrderLines();

  m_listShown = true;
  m_orderOpen = true;
  SetSortType(sortType, false);
  UpdateTitle();
  {
    CCustNoteDB notes;
    CCustNote note;
    if (notes.Open() == 0 && notes.GetRecord(note, m_customer.CustomerNumber) == 0 && !note.NoteText.IsEmpty() &&
        msgbox::Show("Customer has notes\nWould you like to review them now?", msgbox::Buttons::YesNo,
                     msgbox::Icon::Question) == msgbox::IdYes &&
        m_ports.CustomerNotes)
      m_ports.CustomerNotes(m_customer.CustomerNumber);
  }
  m_busy = false;
  Hint(DocHint::RowsRebuilt);
  return true;
}

std::unique_ptr<CLineItem> COrderDoc::MakeItemRow(const CString& key, const CItem* item) {
  auto row = std::make_unique<CLineItem>();
  row->m_itemKey = key;
  row->m_historySequence = 0;
  row->m_priced = false;
  row->m_rowPosition = row->m_lineKey = row->m_creationPosition = RowCount();
  row->m_comment.Empty();
  row->m_commentKind = 0;
  if (!item) {
    row->m_brand.Empty();
    return row;
  }
  row->m_brand = item->Brand;
  row->m_productLine = item->ProductLine;
  row->m_taxClass = item->TaxClass;
  row->m_specialOrderItem = item->SpecialOrder;
  row->m_itemPricingFlag = item->UseAlternateCost;
  row->m_description = item->Description;
  row->m_altDescription = item->Description2;
  row->m_kosher = item->Kosher;
  row->m_manufacturerItemNumber = item->ManufacturerNumber;
  row->m_category = item->Category;
  row->m_majorCategory = item->MajorCategory;
  // The second taxable flag of the item is both the line's taxable flag and
  // its flag E.
  row->m_taxable = row->m_itemFlagE = item->Flag224;
  row->m_itemFlagD = item->Flag223;
  row->m_itemPortions = item->ServingQuantity;
  row->m_catchWeight = item->RandomWeight;
  row->m_quantityAvailable = static_cast<int>(item->QtyOnHand);
  row->m_itemNotes = item->Notes;
  for (int i = 0; i < 3; ++i) {
    row->m_unitCodes[i] = item->Units[i];
    row->m_unitFactors[i] = item->UnitValues[i];
  }
  CStockStatusDB statuses;
  CStockStatus status;
  if (statuses.Open() == 0 && statuses.GetRecord(status, item->StockStatus) == 0)
    row->m_stockStatus = status.Description;
  return row;
}

void COrderDoc::MergeOrderLines() {
  CItemDB items;
  const bool haveItems = items.Open() == 0;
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
      FillLineHistory(row.get(), nullptr);
      row->m_historySequence = line->SourceIndex;
      m_rows.push_back(std::move(row));
      claimed.push_back(false);
      found = RowCount() - 1;
    }
    claimed[static_cast<size_t>(found)] = true;
    CLineItem& row = *m_rows[static_cast<size_t>(found)];
    line->LineKey = row.m_lineKey;
    row.m_quantityOrdered = line->Quantity;
  }
}

bool COrderDoc::ChooseGuide(int& kind, CString& name, int& sortType, bool fromNote) {
  if (kind == 1) return true;
  if ((kind == 2 || kind == 3) && GuideBelongs(kind, name, m_customer)) {
    if (fromNote) sortType = 6;
    return true;
  }
  for (;;) {
    bool offered = false;
    int chosenKind = 0, chosenSort = 6;
    CString chosenName;
    if (m_ports.SelectGuide && m_ports.SelectGuide(m_customer.CustomerNumber, m_customer.Chain, m_customer.Franchise,
                                                   chosenKind, chosenName, chosenSort, offered)) {
      kind = chosenKind;
      name = chosenName;
      sortType = chosenSort;
      break;
    }
    if (offered && msgbox::Show("You have not selected an order guide.\nAre you sure you want to use a BLANK guide?",
                                msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdNo)
      continue;
    kind = 0;
    name.Empty();
    sortType = 6;
    break;
  }
  CCustNoteDB notes;
  if (notes.Open() == 0 && notes.SaveGuideChoice(m_customer.CustomerNumber, sortType, kind, name) != 0)
    msgbox::Show("Error Updating Customer Notes Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
  return true;
}

void COrderDoc::OnNewOrder() {
  if (m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) return;
  char number[7] = {};
  if (!m_ports.SelectCust || m_ports.SelectCust(CostLevel() > 0 ? 1 : 0, "Order", number, 1) != 1) return;
  m_busy = true;
  CCustomer customer;
  CCustNote note;
  {
    CCustomerDB customers;
    if (customers.Open() != 0 || customers.GetRecord(customer, number, 0) != 0) {
      msgbox::Show(CString("Error Retrieving Customer ") + number, msgbox::Buttons::Ok, msgbox::Icon::Error);
      m_busy = false;
      return;
    }
    CCustNoteDB notes;
    if (notes.Open() != 0 || notes.GetRecord(note, customer.CustomerNumber) != 0) note = CCustNote();
  }
  // The header dialog fills a fresh order of this customer.
  COrder header;
  header.CustomerNumber = customer.CustomerNumber;
  header.CustomerName = customer.Name;
  unsigned char hold = 0;
  if (!m_ports.CreateOrderHeader || m_ports.CreateOrderHeader(customer.CustomerNumber, &header, &hold, 1) != 1) {
    m_busy = false;
    return;
  }
  int kind = note.GuideKind, sortType = note.GuideSortType;
  CString name = note.GuideId;
  const CCustomer previous = m_customer;
  m_customer = customer;
  ChooseGuide(kind, name, sortType, true);
  m_customer = previous;
  CloseOrder();
  m_order.CopyFrom(header);
  m_onHold = hold != 0;
  m_editable = true;
  m_historical = false;
  NewOrder(customer.CustomerNumber, kind, name, sortType);
}

bool COrderDoc::OpenOrder(int number) {
  m_busy = true;
  if (m_editable && m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) {
    m_busy = false;
    return false;
  }
  COrder stored;
  {
    COrderDB orders;
    if (orders.Open() != 0 || orders.GetOrder(stored, number, true) != 0) {
      msgbox::Show(CString::Formatted("Error Retrieving Order %d", number), msgbox::Buttons::Ok, msgbox::Icon::Error);
      CloseOrder();
      m_busy = false;
      return false;
    }
  }
  bool editable = true;
  if (stored.Status != 'Y' && stored.Status != 'H') {
    const int answer =
        msgbox::Show("This order has already been transmitted.\nAre you sure you would like to modify it?.",
                     msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
    if (answer == msgbox::IdCancel) {
      if (m_editable) {
        CloseOrder();
        LoadOrderList(true);
        Hint(DocHint::ListLoaded);
      }
      m_busy = false;
      return false;
    }
    editable = answer == msgbox::IdYes;
  }
  CloseOrder();
  m_order.CopyFrom(stored);
  m_onHold = stored.Status == 'H';
  m_editable = editable;
  m_historical = false;
  CCustomer customer;
  {
    CCustomerDB customers;
    if (customers.Open() != 0 || customers.GetRecord(customer, stored.CustomerNumber, 0) != 0) {
      m_order.Clear();
      m_busy = false;
      return false;
    }
  }
  // The guide stored with the order is the one to reopen.
  CCustNote note;
  {
    CCustNoteDB notes;
    if (notes.Open() != 0 || notes.GetRecord(note, customer.CustomerNumber) != 0) note = CCustNote();
  }
  int kind = note.GuideKind, sortType = note.GuideSortType;
  CString name = note.GuideId;
  m_customer = customer;
  ChooseGuide(kind, name, sortType, false);
  if (!NewOrder(customer.CustomerNumber, kind, name, sortType)) {
    CloseOrder();
    m_busy = false;
    return false;
  }
  for (int i = m_order.GetItemCount() - 1; i >= 0; --i) {
    COrderItem& line = *m_order.Items[static_cast<size_t>(i)];
    if (line.Quantity >= 0) continue;
    if (CLineItem* row = RowWithKey(line.LineKey)) {
      row->m_removed = true;
      row->m_quantityOrdered = 0;
    }
    m_order.DeleteItemAt(i);
  }
  m_order.ClearModified();
  m_busy = false;
  return true;
}

bool COrderDoc::OpenHistoricalOrder(int number) {
  m_busy = true;
  if (m_editable && m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) {
    m_busy = false;
    return false;
  }
  CloseOrder();
  m_historical = true;
  CCustomer customer;
  {
    CHistOrderDB orders;
    CCustomerDB customers;
    if (orders.Open() != 0 || orders.GetHistOrder(m_order, CString::Formatted("%d", number), 0, true) != 0 ||
        customers.Open() != 0 || customers.GetRecord(customer, m_order.CustomerNumber, 0) != 0) {
      CloseOrder();
      m_busy = false;
      return false;
    }
  }
  m_editable = false;
  m_order.ClearItemSequences();
  if (!NewOrder(customer.CustomerNumber, 0, "", 6)) {
    CloseOrder();
    m_busy = false;
    return false;
  }
  m_order.ClearModified();
  m_busy = false;
  return true;
}

void COrderDoc::CloseTables() {
  m_orderTable.Close();
  m_historyTable.Close();
  m_itemUnits.Close();
  m_itemSubs.Close();
  m_portions.Close();
  m_reasons.Close();
  m_pricingTablesTried = false;
}

void COrderDoc::CloseOrder() {
  if (m_orderOpen && m_editable && m_guideChanged && !m_rows.empty() &&
      msgbox::Show("Current order guide has been modified.  Would\nyou like to save it as the custom order guide?",
                   msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes &&
      m_ports.SaveGuide)
    m_ports.SaveGuide(*this);
  m_order.Clear();
  m_orderOpen = false;
  m_summaryMode = false;
  m_historical = false;
  m_listShown = true;
  m_editable = true;
  m_guideChanged = false;
  m_rows.clear();
  CloseTables();
  UpdateTitle();
}

int COrderDoc::LoadOrderList(bool ask) {
  m_rows.clear();
  if (m_orderTable.Open() != 0) {
    msgbox::Show("Error Opening Order Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return -1;
  }
  int chosen = -1;
  COrder order;
  for (int status = m_orderTable.GetFirstOrder(order, false); status == 0;
       status = m_orderTable.GetNextOrder(order, false)) {
    if (order.Status == 'C' && !m_showShipped) continue;
    auto row = std::make_unique<CLineItem>();
    row->m_priced = true;
    row->m_itemKey = order.CustomerNumber;
    row->m_orderNumber = order.Number;
    row->m_description = order.CustomerName;
    row->m_lastInvoiceNumber = order.PONumber;
    row->m_lastPurchaseDate = order.ShipDate;
    row->m_price = static_cast<float>(order.MerchandiseTotal + order.TaxTotal);
    row->m_officeCost = static_cast<float>(order.CostTotal1);
    row->m_salesmanCost = 0.0f;
    row->m_quantityOrdered = order.TotalPieces;
    row->m_orderStatus = order.Status;
    row->m_rowPosition = row->m_lineKey = row->m_creationPosition = RowCount();
    m_rows.push_back(std::move(row));
    if (order.Status == 'C') continue;
    // An order whose stored lines do not add up to its piece count lost
    // lines on the way: offer to review it.
    COrder withLines;
    COrderDB lines;
    if (lines.Open() != 0 || lines.GetOrder(withLines, order.Number, true) != 0) continue;
    int pieces = 0;
    for (const auto& l : withLines.Items)
      if (!(l->Quantity == -1 && l->Description == "Delete This Item")) pieces += l->Quantity;
    if (pieces == order.TotalPieces) continue;
    const CString text = CString("Order for ") + order.CustomerName + "\nto be shipped on" +
                         CString(qclock::FormatLocal(order.ShipDate, "%m/%d/%y")) + "\nhas items missing.\n" +
                         "Would you like to review it?";
    if (ask) {
      if (msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes) {
        chosen = order.Number;
        break;
      }
    } else {
      msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
    }
  }
  m_orderTable.Close();
  return chosen;
}

void COrderDoc::ShowListOrOpen(bool newWhenNone) {
  CloseOrder();
  const int chosen = LoadOrderList(true);
  if (chosen >= 0) {
    OpenOrder(chosen);
    return;
  }
  if (!newWhenNone) {
    Hint(DocHint::ListLoaded);
    return;
  }
  m_editable = true;
  m_historical = false;
  Hint(DocHint::ListLoaded);
  OnNewOrder();
}

void COrderDoc::ShowOrderList() { ShowListOrOpen(false); }
void COrderDoc::ShowOrderListOrNewOrder() { ShowListOrOpen(true); }

void COrderDoc::OnClearOrder() {
  if (m_order.Changed && !m_order.Items.empty() && m_editable && !AskSaveFirst()) return;
  ShowOrderList();
}

void COrderDoc::OnUpdated() {
  m_showShipped = !m_showShipped;
  settings::WriteProfileInt(ProfileLocation() + "Generic", "DisplayConfirmed", m_showShipped ? 1 : 0);
  ShowOrderList();
}

bool COrderDoc::OnAppExit() {
  if (m_order.Changed && !m_order.Items.empty() && !AskSaveFirst()) return false;
  CloseOrder();
  WritePendingLine();
  return true;
}

// ---------------------------------------------------------------------------
// Commands

bool COrderDoc::IsCommandEnabled(int command) const {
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
    case kCmdViewOverrides: return m_orderOpen;
    case kCmdSaveOrder: return m_orderOpen && m_editable;
    case kCmdDump: return m_orderOpen && !m_order.Items.empty();
    case kCmdUpdated: return !m_orderOpen;
    case kCmdSelectGuide: return m_orderOpen && !m_historical;
    default: return false;
  }
}

bool COrderDoc::IsCommandChecked(int command) const {
  switch (command) {
    case kCmdSummary: return m_summaryMode;
    case kCmdUpdated: return m_showShipped;
    case kCmdViewSuggestedItems: return m_guideKind == 4 && !m_summaryMode;
    default: return false;
  }
}

bool COrderDoc::OnCommand(int command) {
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
  if (m_ports.ViewOrderHeader && m_ports.ViewOrderHeader(&m_order, &hold, m_editable ? 1 : 0) == 1)
    m_onHold = hold != 0;
}

void COrderDoc::OnCustomerInfo() {
  if (m_ports.CustInfo) m_ports.CustInfo(m_customer.CustomerNumber);
}
