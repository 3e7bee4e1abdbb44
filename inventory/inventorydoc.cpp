/*
 * Holds one customer's inventory as rows in memory, built from the stored count records and the
 * customer's history. OpenForCustomer first lets TakeHistory bring the records into line with the
 * history, then MakeRows turns them into rows; units and prices wait until GetLine first loads a
 * row. Edits mark both the row and the document, and SaveInventory writes the marked rows in one
 * transaction. New, open, clear and exit go through AskSaveFirst before the rows are dropped.
 * Windows and views are reached through m_ports and Hint.
 */
#include "inventorydoc.h"

#include <algorithm>

#include "btrievedb.h"
#include "custside.h"
#include "linefill.h"
#include "linepricing.h"
#include "msgbox.h"
#include "showorder.h"
#include "transaction.h"
#include "velocity.h"
#include "vitrel.h"

namespace {

constexpr const char* kSaveQuestion = "Current inventory changes are not saved.\nWould you like to save them?";
constexpr const char* kWriteError = "ERROR ADDING ITEM TO INVENTORY DATABASE";

// An inventory row is taxable without a history and does not report a
// history table that will not open; its case factor is how many units make
// a case, its quantity available rounded.
constexpr HistoryFillOptions kHistoryFill{
    .majorCategory = false, .priceFromHistory = false, .taxableWithoutHistory = true, .reportOpenError = false};
constexpr ItemFillOptions kItemFill{.itemFlags = true, .orderDetails = false};
constexpr UnitFillOptions kUnitFill{.largestOverUnit = true, .roundAvailable = true};

// The spare value every record is written with.
constexpr float kSpareValue = -1.0f;

// The history line counts only while the host has not deleted it.
bool ActiveHistory(CVelocityDB& history, const CString& customer, const CString& item, const CString& unit,
                   CVelocity& out) {
  return history.GetRecord(out, customer, item, unit) == 0 && out.Active;
}

// The customer's records in sequence order; false when they could not all
// be read.
bool ReadCustomerRecords(CInventoryItemDB& counts, const CString& customer, std::vector<CInventoryItem>& out) {
  out.clear();
  CInventoryItem record;
  int s = counts.FindFirstForCustomer(record, customer);
  for (; s == 0; s = counts.NextForCustomer(record)) out.push_back(record);
  // The walk is expected to end with key not found, so that status means success; any other one
  // means the list may be cut short.
  return s == kStatusKeyNotFound;
}

}  // namespace

CInventoryPorts CInventoryPorts::Defaults() {
  CInventoryPorts p;
  CDisplayPorts::SetDefaults(p);
  p.bringForward = [] {};
  p.closeMainWindow = [] {};
  p.showHistoricalOrder = [](int number) { return framework::ShowHistoricalOrder(number); };
  p.info = [](const CString&) {};
  p.updateCostManager = [](const CString& item, const CString& unit, float price) {
    ::UpdateCostManager(item.c_str(), unit.c_str(), price);
  };
  p.generateOrder = [](CInventoryDoc&) {};
  return p;
}

CInventoryDoc::CInventoryDoc(CInventoryPorts ports) : m_ports(std::move(ports)) { UpdateTitle(); }

CInventoryDoc::~CInventoryDoc() = default;

void CInventoryDoc::UpdateTitle() { m_title = m_open ? m_customer.Name : CString("NO INVENTORY IN PROGRESS"); }

void CInventoryDoc::Hint(DocHint hint, int argument) {
  if (m_ports.updateAllViews) m_ports.updateAllViews(hint, argument);
}

int CInventoryDoc::ShowHistoricalOrder(int orderNumber) {
  return m_ports.showHistoricalOrder ? m_ports.showHistoricalOrder(orderNumber) : true;
}

// ---------------------------------------------------------------------------
// Opening

bool CInventoryDoc::ReadCustomer(const CString& number, CCustomer& out) {
  CCustomerDB customers;
  return customers.Open() == 0 && customers.GetRecord(out, number, 0) == 0;
}

bool CInventoryDoc::OnNewDocument() {
  // With asking switched off this succeeds without touching the rows; the application then opens
  // the customer itself.
  if (!m_askForCustomer) return true;
  if (!AskSaveFirst()) return false;
  char number[8] = {};
  if (!m_ports.selectCust || m_ports.selectCust(0, "Inventory", number, 0) != 1) return false;
  CCustomer customer;
  // The customer is read before the reset, so a cancelled choice or a failed read leaves the
  // current inventory as it was.
  if (!ReadCustomer(CString(number).Left(6), customer)) return false;
  ResetInventory();
  return OpenForCustomer(customer);
}

void CInventoryDoc::OpenForCustomerNumber(const CString& number) {
  // A number that names no customer changes nothing: it is checked before
  // the open counts are asked about.
  CCustomer customer;
  if (number.IsEmpty() || number.GetLength() > 6 || !ReadCustomer(number, customer)) return;
  if (!AskSaveFirst()) return;
  ResetInventory();
  OpenForCustomer(customer);
}

// The modified flag is left alone here. While m_open is false, AskSaveFirst and the save command
// ignore it, and OpenForCustomer clears it.
void CInventoryDoc::ResetInventory() {
  m_open = false;
  m_parMode = false;
  m_rows.clear();
  UpdateTitle();
}

void CInventoryDoc::ClearAndReset() {
  ResetInventory();
  Hint(DocHint::ListLoaded);
}

bool CInventoryDoc::OpenForCustomer(const CCustomer& customer) {
  if (m_ports.loadAuthorizations)
    m_ports.loadAuthorizations(customer.CustomerNumber, customer.Chain, customer.Franchise);
  // Set before the passes below, because TakeHistory and MakeRows take the customer number from
  // m_customer.
  m_customer = customer;
  m_rows.clear();
  {
    CInventoryItemDB counts;
    if (counts.Open() == 0) {
      // The customer's records are read once: the history pass renumbers
      // them in memory as it writes them, and the rows are made from them.
      std::vector<CInventoryItem> records;
      if (ReadCustomerRecords(counts, customer.CustomerNumber, records)) {
        HistoryLines lines;
        bool complete = false;
        TakeHistory(counts, records, lines, complete);
        MakeRows(records, lines, complete);
      }
    }
  }
  if (m_ports.info) m_ports.info("");
  m_open = true;
  CCustNoteDB notes;
  CCustNote note;
  if (notes.Open() == 0 && notes.GetRecord(note, m_customer.CustomerNumber) == 0) {
    CString text = note.NoteText;
    TrimRightBlanks(text);
    if (!text.IsEmpty() &&
        msgbox::Show("Customer has notes\nWould you like to review them now?", msgbox::Buttons::YesNo,
                     msgbox::Icon::Question) == msgbox::IdYes &&
        m_ports.customerNotes)
      m_ports.customerNotes(m_customer.CustomerNumber);
  }
  UpdateTitle();
  Hint(DocHint::RowsRebuilt);
  // The changes made by the history pass are already in the table, so a freshly opened inventory
  // starts with nothing to save.
  SetModifiedFlag(false);
  return true;
}

// Numbers the customer's records 1, 2, 3 and so on in the order of the active history lines and
// adds a record for each new item. With history A, B, C and records A=1, C=2, A is left alone, B
// is inserted as 2 and C is rewritten as 3. Records without an active line keep their old number.
// On return, complete says whether lines holds the whole active history.
void CInventoryDoc::TakeHistory(CInventoryItemDB& counts, std::vector<CInventoryItem>& records, HistoryLines& lines,
                                bool& complete) {
  complete = false;
  CVelocityDB history;
  CVelocity line;
  const CString& customer = m_customer.CustomerNumber;
  // Item and unit order: the history's customer, item and unit key.
  if (history.Open() != 0 || history.FindFirst(line, customer.c_str(), 1) != 0) return;
  if (m_ports.info)
    m_ports.info(records.empty() ? "Building Initial Inventory Data From History"
                                 : "Adding New History Items to Inventory");
  // The records by item key (the first of a key, as a read on key 0 finds it).
  std::unordered_map<std::string, size_t> byKey;
  for (size_t i = 0; i < records.size(); ++i)
    byKey.emplace(MakeItemKey(records[i].ItemNumber, records[i].UnitCode).str(), i);
  // All or nothing: a pass stopped half way would leave part of the
  // customer's records renumbered over the others.
  int status = 0;
  bool walked = false;  // every line of the customer was read
  {
    CTableTransaction transaction(counts);
    status = transaction.Status();
    int32_t n = 1;
    const CString stored = CString(customer).Left(6).MakeUpper();
    // FindFirst has already read the first line, hence the 0. An inactive line is skipped without
    // using up a number.
    for (int read = 0; status == 0; read = history.GetNextRecord(line)) {
      if (read != 0 || CString(line.CustomerNumber).MakeUpper() != stored) {
        // Another customer's line or the end of the file is the normal end of the walk; another
        // read status leaves walked false, and MakeRows then does not rely on lines.
        walked = read == 0 || read == kStatusEndOfFile;
        break;
      }
      if (!line.Active) continue;
      const std::string key = MakeItemKey(line.ItemNumber, line.UnitCode).str();
      lines.emplace(key, line);
      const auto found = byKey.find(key);
      if (found != byKey.end()) {
        // A record already in its place is left as it is.
        CInventoryItem& record = records[found->second];
        if (record.Number21 != n) {
          record.Number21 = n;
          status = counts.WriteItem(record);
        }
      } else {
        CInventoryItem record;
        record.CustomerNumber = customer;
        record.ItemNumber = line.ItemNumber;
        record.UnitCode = line.UnitCode;
        record.Number21 = n;
        record.Number28 = line.UnitIndex;
        record.Amount52 = kSpareValue;
        record.Date56 = qclock::Now();
        status = counts.InsertRecord(record);
        // The size before push_back is the index of the new record. The map holds indexes rather
        // than pointers because a growing vector moves its elements.
        byKey.emplace(key, records.size());
        records.push_back(record);
      }
      ++n;
    }
    // Commits only when every write succeeded; otherwise the transaction ends with this block,
    // before the records are read again below.
    if (status == 0) status = transaction.Commit();
  }
  complete = status == 0 && walked;
  if (status != 0) {
    msgbox::Show(kWriteError, msgbox::Buttons::Ok, msgbox::Icon::None);
    // Rolled back: the records are as stored before.
    ReadCustomerRecords(counts, customer, records);
    return;
  }
  // Sequence order, as key 1 holds them.
  std::stable_sort(records.begin(), records.end(),
                   [](const CInventoryItem& a, const CInventoryItem& b) { return a.Number21 < b.Number21; });
}

// Makes a row for each record with an active history line. The other records are passed over but
// stay in the table, which is why AddItemWithUnit has to look at the records as well as the rows
// for the highest number.
void CInventoryDoc::MakeRows(const std::vector<CInventoryItem>& records, const HistoryLines& lines, bool complete) {
  if (m_ports.info) m_ports.info("Removing Non-Historical Items");
  CItemDB items;
  CVelocityDB history;
  if (items.Open() != 0 || history.Open() != 0) return;
  CVelocity line;
  CItem item;
  for (const CInventoryItem& record : records) {
    const CString key = MakeItemKey(record.ItemNumber, record.UnitCode);
    const CVelocity* active = nullptr;
    // A complete walk already holds every active line, so the map answers without a read; after an
    // incomplete one each record's history line is read instead. The pointer is used before the
    // next record overwrites line.
    if (complete) {
      const auto it = lines.find(key.str());
      active = it == lines.end() ? nullptr : &it->second;
    } else if (ActiveHistory(history, m_customer.CustomerNumber, record.ItemNumber, record.UnitCode, line)) {
      active = &line;
    }
    if (!active) continue;
    auto row = std::make_unique<CLineItem>();
    row->m_itemKey = key;
    // Leaves the unit and price for LoadRow, so opening a long inventory does not price every row.
    row->m_priced = false;
    // The position is the index the row gets in m_rows. Passed-over records leave no gap: of three
    // records with the middle one skipped, the rows are 0 and 1.
    row->m_rowPosition = row->m_creationPosition = RowCount();
    row->m_parLevel = record.Number48;
    row->m_lastCount = row->m_quantityOrdered = record.Number40;
    row->m_inventoryFlag = false;
    row->m_dateCounted = record.Date56;
    row->m_countedWeight = static_cast<float>(record.Amount44);
    row->m_lineKey = record.Number21;
    FillLineHistory(*row, m_customer.CustomerNumber, active, kHistoryFill);
    // An item missing from the item table still gets its row; FillLineItem is then given null.
    const bool known = items.GetRecord(item, row->m_itemKey.Left(12)) == 0;
    FillLineItem(*row, known ? &item : nullptr, kItemFill);
    m_rows.push_back(std::move(row));
  }
}

// ---------------------------------------------------------------------------
// Rows

CLineItem* CInventoryDoc::RowAt(int position) const {
  if (position < 0 || position >= RowCount()) return nullptr;
  return m_rows[static_cast<size_t>(position)].get();
}

CLineItem* CInventoryDoc::GetLine(int row) {
  CLineItem* r = RowAt(row);
  // Rows are loaded on first use. LoadRow marks the row even when it fails, so a bad row is not
  // read again at each call.
  if (r && !r->m_priced) LoadRow(r);
  return r;
}

bool CInventoryDoc::GetRow(int row, CLineItem& out) {
  CLineItem* r = GetLine(row);
  if (!r) return false;
  out.CopyFrom(*r);
  return true;
}

// Completes a row with its unit, portions and price. Returns false only for a null row or a failed
// unit read; a row that gets no price still counts as loaded.
bool CInventoryDoc::LoadRow(CLineItem* row) {
  if (!row) return false;
  if (row->m_sectionTitle) {
    row->m_priced = true;
    return true;
  }
  AlignWeeks(*row, qclock::Now());
  // Marked before the reads and the message box, so a repaint that asks GetLine for this row while
  // the box is open does not load it a second time.
  row->m_priced = true;
  CItemUnit unit;
  // The unit table stays open from one row to the next; CloseTables closes it.
  int status = m_itemUnits.IsOpen() ? 0 : m_itemUnits.Open();
  if (status == 0) status = m_itemUnits.GetRecordByKey(unit, row->m_itemKey);
  if (status == 0)
    FillLineUnit(*row, unit, kUnitFill);
  else
    FillLineNoUnit(*row);
  // One attempt for all rows: a portions table that will not open is not tried again for each row,
  // only after CloseTables has reset the flag.
  if (!m_portionsTried) {
    m_portionsTried = true;
    (void)m_portions.Open();
  }
  CPortionSize portion;
  if (m_portions.IsOpen() && m_portions.GetRecord(portion, m_customer.CustomerNumber.c_str(),
                                                  row->m_itemKey.Left(12).c_str(), row->m_itemKey.Mid(12).c_str()) == 0)
    row->m_portions = portion.Portions;
  if (status != 0) {
    // The row counts as loaded: the message comes once per row.
    msgbox::Show(CString::Formatted("Error %d reading Unit and/or Item database", status).Left(79), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return false;
  }
  row->m_quantityShipped = row->m_quantityBackordered = 0;
  row->m_substitution = false;
  row->m_commentKind = 0;
  PriceRequest request{};
  if (!framework::DefaultLinePrice(*row, m_customer.CustomerNumber, unit, request)) return true;
  // A quoted or manual price is the cost manager's to know.
  if (row->m_price != row->m_rulesPrice - row->m_specialDiscount && m_ports.updateCostManager)
    m_ports.updateCostManager(row->m_itemKey.Left(12), row->m_itemKey.Mid(12), row->m_price);
  return true;
}

void CInventoryDoc::CloseTables() {
  m_itemUnits.Close();
  m_portions.Close();
  m_portionsTried = false;
}

CInventoryItem CInventoryDoc::RecordOf(const CLineItem& row) const {
  CInventoryItem record;
  record.CustomerNumber = m_customer.CustomerNumber;
  // The item key holds the item number in its first 12 characters and the unit code in the next
  // three.
  record.ItemNumber = row.m_itemKey.Left(12);
  record.UnitCode = row.m_itemKey.Mid(12, 3);
  record.Number21 = row.m_lineKey;
  record.Number28 = row.m_historySequence;
  record.Number40 = row.m_quantityOrdered;
  record.Amount44 = row.m_countedWeight;
  record.Number48 = row.m_parLevel;
  record.Amount52 = kSpareValue;
  record.Date56 = row.m_dateCounted;
  return record;
}

// Appends an item with zero count and par level to the table and returns its row position. For an
// item already present it warns and returns the position of the existing row, adding nothing.
// priceBookShow(6) at the start is matched by priceBookShow(9) on both ways out.
int CInventoryDoc::AddItemWithUnit(const CString& item, const CString& unit, int repaint, int ignored) {
  (void)ignored;
  const CString key = MakeItemKey(item, unit);
  if (m_ports.bringForward) m_ports.bringForward();
  if (m_ports.priceBookShow) m_ports.priceBookShow(6);
  for (const auto& r : m_rows)
    if (r->m_itemKey == key && r->m_invoiceNumber.IsEmpty()) {
      msgbox::Show("Item is already in inventory.", msgbox::Buttons::Ok, msgbox::Icon::Warning);
      if (m_ports.priceBookShow) m_ports.priceBookShow(9);
      return r->m_rowPosition;
    }
  CInventoryItemDB counts;
  const bool countsOpen = counts.Open() == 0;
  // The new item's sequence follows every one the customer has: the rows'
  // and the records' not shown (their items left the history).
  int32_t highest = 0;
  for (const auto& r : m_rows) highest = std::max(highest, static_cast<int32_t>(r->m_lineKey));
  CInventoryItem record;
  if (countsOpen)
    for (int s = counts.FindFirstForCustomer(record, m_customer.CustomerNumber); s == 0;
         s = counts.NextForCustomer(record))
      highest = std::max(highest, record.Number21);
  auto row = std::make_unique<CLineItem>();
  row->m_historySequence = 0;
  row->m_itemKey = key;
  row->m_priced = false;
  row->m_rowPosition = row->m_creationPosition = RowCount();
  // With rows up to 12 and an unshown record at 15 the new row gets 16; a customer with neither
  // starts at 1.
  row->m_lineKey = highest + 1;
  row->m_invoiceNumber.Empty();
  row->m_comment.Empty();
  row->m_dateCounted = qclock::Now();
  FillLineHistory(*row, m_customer.CustomerNumber, nullptr, kHistoryFill);
  CItemDB items;
  CItem found;
  const bool known = items.Open() == 0 && items.GetRecord(found, key.Left(12)) == 0;
  FillLineItem(*row, known ? &found : nullptr, kItemFill);
  LoadRow(row.get());
  const int position = row->m_rowPosition;
  // The reference stays valid after the move, since moving the unique_ptr does not move the line
  // itself.
  CLineItem& added = *row;
  m_rows.push_back(std::move(row));
  if (countsOpen) {
    CInventoryItem stored = RecordOf(added);
    // The stored record starts with no count, par level or weight; later edits reach the table
    // through SaveInventory. If this write fails, the row still stays in the list.
    stored.Number40 = stored.Number48 = 0;
    stored.Amount44 = 0;
    if (counts.WriteItem(stored) != 0) msgbox::Show(kWriteError, msgbox::Buttons::Ok, msgbox::Icon::None);
  }
  if (m_ports.priceBookShow) m_ports.priceBookShow(9);
  if (repaint) Hint(DocHint::ShowRow, position);
  return position;
}

void CInventoryDoc::SetLineQuantity(int row, int value) {
  CLineItem* r = RowAt(row);
  if (!r) return;
  SetModifiedFlag(true);
  // This mark is what SaveInventory picks rows by; the document's flag alone would write nothing.
  r->m_inventoryFlag = true;
  // The same cell edits either value. A par level leaves the date of the count as it was, as
  // nothing was counted.
  if (m_parMode) {
    r->m_parLevel = value;
  } else {
    r->m_quantityOrdered = value;
    r->m_dateCounted = qclock::Now();
  }
}

bool CInventoryDoc::SetLineWeight(int row, float weight) {
  CLineItem* r = RowAt(row);
  if (!r) return false;
  r->m_countedWeight = weight;
  r->m_dateCounted = qclock::Now();
  SetModifiedFlag(true);
  r->m_inventoryFlag = true;
  return true;
}

// Adds up count times price, with the weight in place of the count for catch-weight items: 3 units
// at 2.50 add 7.50, and a weight of 12.5 at 2.00 adds 25.00. It loads every row not yet loaded, so
// it can read tables and show load errors.
float CInventoryDoc::GetInventoryValue() {
  float value = 0.0f;
  for (int i = 0; i < RowCount(); ++i) {
    // A row not shown yet has no price until it is loaded.
    const CLineItem* r = GetLine(i);
    const float counted = r->m_catchWeight ? r->m_countedWeight : static_cast<float>(r->m_quantityOrdered);
    value += counted * r->m_price;
  }
  return value;
}

// ---------------------------------------------------------------------------
// Saving

bool CInventoryDoc::SaveInventory(bool close) {
  // Returns true whichever way the user answers: with nothing to save, keeping the inventory is no
  // failure.
  auto askClear = [this](const char* text) {
    if (msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes) ClearAndReset();
    return true;
  };
  if (m_rows.empty()) return askClear("No items in inventory.\nWould you like to clear current inventory?");
  if (!IsModified() && close)
    return askClear("No changes made to inventory.\nWould you like to clear current inventory?");
  // Every changed row in one transaction, before the user is told: a kill
  // or a table that will not open loses no count, and nothing is said to be
  // saved that was not.
  int status = 0;
  {
    CInventoryItemDB counts;
    status = counts.Open();
    // A missing table is created and the save goes on with it; other open errors end in the
    // message below.
    if (status == kStatusFileNotFound) status = counts.CreateTable(counts.GetFileName());
    if (status == 0) {
      CTableTransaction transaction(counts);
      status = transaction.Status();
      for (const auto& r : m_rows) {
        // The first failed write stops the loop, and the transaction is left uncommitted.
        if (status != 0) break;
        if (r->m_inventoryFlag) status = counts.WriteItem(RecordOf(*r));
      }
      if (status == 0) status = transaction.Commit();
    }
  }
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error %d saving the inventory.\nThe changes are kept: try saving again.", status),
                 msgbox::Buttons::Ok, msgbox::Icon::Error, "INVENTORY");
    // The row marks and the modified flag are still set here, so another try writes the same rows.
    return false;
  }
  // The marks are cleared only after the commit, when the table holds the changes.
  for (const auto& r : m_rows) {
    if (!r->m_inventoryFlag) continue;
    r->m_inventoryFlag = false;
  }
  SetModifiedFlag(false);
  msgbox::Show("Inventory has been saved.", msgbox::Buttons::Ok, msgbox::Icon::Information, "INVENTORY");
  if (close) ClearAndReset();
  return true;
}

// True means the caller may drop the rows. That includes the answer No, which gives up the
// changes, and a closed or unchanged inventory, for which nothing is asked.
bool CInventoryDoc::AskSaveFirst() {
  if (!m_open || !IsModified()) return true;
  const int answer = msgbox::Show(kSaveQuestion, msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
  if (answer == msgbox::IdCancel) return false;
  // A save that failed leaves the inventory open: nothing goes on over it.
  if (answer == msgbox::IdYes) return SaveInventory(false);
  return true;
}

// ---------------------------------------------------------------------------
// Commands

void CInventoryDoc::OnInventoryClear() {
  if (!m_open) return;
  if (!AskSaveFirst()) return;
  ClearAndReset();
}

void CInventoryDoc::OnParLevels() {
  // Switches which value SetLineQuantity writes; the counts and par levels already in the rows are
  // not touched.
  m_parMode = !m_parMode;
  Hint(DocHint::SummaryToggled);
}

void CInventoryDoc::OnCustomerInfo() {
  if (m_ports.custInfo) m_ports.custInfo(m_customer.CustomerNumber.c_str());
}

void CInventoryDoc::OnCreateOrder() {
  if (IsModified()) {
    const int answer = msgbox::Show(kSaveQuestion, msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
    if (answer == msgbox::IdCancel) return;
    // The counts are saved, the rows stay; a failed save ends here.
    if (answer == msgbox::IdYes && !SaveInventory(false)) return;
  }
  if (m_ports.generateOrder) m_ports.generateOrder(*this);
  Hint(DocHint::RowsRebuilt);
}

bool CInventoryDoc::OnAppExit() {
  // Cancel or a failed save keeps the program open, with rows, tables and window untouched.
  if (!AskSaveFirst()) return false;
  ResetInventory();
  CloseTables();
  if (m_ports.closeMainWindow) m_ports.closeMainWindow();
  return true;
}

bool CInventoryDoc::IsCommandEnabled(int command) const {
  switch (command) {
    case kCmdInventoryNew:
    case kCmdInventoryExit: return true;
    case kCmdInventoryClear:
    case kCmdInventoryParLevels:
    case kCmdInventoryCustomerInfo:
    case kCmdInventoryCreateOrder:
    case kCmdInventoryPrint:
    case kCmdInventoryPrintPreview: return m_open;
    case kCmdInventorySave: return m_open && IsModified();
    default: return false;
  }
}

bool CInventoryDoc::IsCommandChecked(int command) const {
  return command == kCmdInventoryParLevels && m_open && m_parMode;
}

// True means the command was taken here, not that it succeeded: a New that the user cancels also
// returns true.
bool CInventoryDoc::OnCommand(int command) {
  if (!IsCommandEnabled(command)) return false;
  switch (command) {
    case kCmdInventoryNew: OnNewDocument(); return true;
    case kCmdInventoryClear: OnInventoryClear(); return true;
    case kCmdInventoryParLevels: OnParLevels(); return true;
    case kCmdInventoryCustomerInfo: OnCustomerInfo(); return true;
    case kCmdInventorySave: OnInventorySave(); return true;
    case kCmdInventoryCreateOrder: OnCreateOrder(); return true;
    case kCmdInventoryExit: OnAppExit(); return true;
    // Print and print preview can be enabled but have no case above, so they come back as not
    // handled and are left to the caller.
    default: return false;
  }
}
