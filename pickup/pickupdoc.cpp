/*
 * Holds one pickup at a time, its lines in m_pickup and the rows on screen in m_rows; with no
 * pickup open, the same rows list the saved ones. A line and its row are joined by the line key,
 * and the line's Sequence remembers the row's position. Opening fills m_pickup, then
 * OpenForCustomer links the lines to rows, making those that are lacking; GetRowItem loads a row's
 * details on first use. Changes go to the row and the line together. The ways out of a pickup pass
 * through AskSaveFirst, and a save ends in BackToList.
 */
#include "pickupdoc.h"

#include "btrievedb.h"
#include "customerterms.h"
#include "custside.h"
#include "item.h"
#include "linefill.h"
#include "msgbox.h"
#include "pickupsave.h"
#include "showorder.h"

namespace {

constexpr const char* kSaveQuestion = "Current pickup is not saved.\nWould you like to save it?\n";
constexpr const char* kRemovalText = "Delete This Item";

// A pickup row takes the history's price, is taxable without a history and
// does not report a history table that will not open.
constexpr HistoryFillOptions kHistoryFill{
    .majorCategory = false, .priceFromHistory = true, .taxableWithoutHistory = true, .reportOpenError = false};
constexpr ItemFillOptions kItemFill{.itemFlags = false, .orderDetails = false};
constexpr UnitFillOptions kUnitFill{.largestOverUnit = true, .roundAvailable = true};

// The stored pieces of a pickup: its lines' quantities without the lines
// that record an item taken off.
int StoredPieces(const CPickup& pickup) {
  int pieces = 0;
  // Both conditions must hold. Lines of 3 and 2 pieces with a removal line of -1 give 5, not 4,
  // while a -1 under another description is still added in.
  for (const auto& l : pickup.Items)
    if (!(l->Quantity == -1 && l->Description == kRemovalText)) pieces += l->Quantity;
  return pieces;
}

}  // namespace

CPickupPorts CPickupPorts::Defaults() {
  CPickupPorts p;
  CDisplayPorts::SetDefaults(p);
  // Until a window port is set, entering a header and selecting an invoice act as if cancelled:
  // OpenForCustomerNumber stops before it changes the pickup, and AddItemWithUnit gives -1.
  p.pickupHeader = [](CPickup&, bool) { return false; };
  p.selectInvoice = [](const CString&, const CString&, const CString&, CPickupInvoice&) { return false; };
  p.bringForward = [] {};
  p.closeMainWindow = [] {};
  p.showHistoricalOrder = [](int number) { return framework::ShowHistoricalOrder(number); };
  return p;
}

CPickupDoc::CPickupDoc(CPickupPorts ports) : m_ports(std::move(ports)) { UpdateTitle(); }

CPickupDoc::~CPickupDoc() = default;

// ---------------------------------------------------------------------------
// State

int CPickupDoc::GetLineCount() { return m_summary ? m_pickup.GetItemCount() : RowCount(); }

PickupState CPickupDoc::State() const {
  // The open test comes first, because ResetPickup leaves m_editable true: a closed document would
  // otherwise report New or Edit.
  if (!m_open) return PickupState::List;
  if (!m_editable) return PickupState::Review;
  return m_pickup.PickupKey.IsEmpty() ? PickupState::New : PickupState::Edit;
}

CString CPickupDoc::StateHeader() const {
  switch (State()) {
    case PickupState::List: return "PICKUP LIST";
    case PickupState::New: return "NEW PICKUP";
    case PickupState::Edit: return "EDIT PICKUP";
    case PickupState::Review: return "REV PICKUP";
  }
  return "";
}

// The title is worked out from m_open and the customer name, so both must be set before the call.
void CPickupDoc::UpdateTitle() { m_title = m_open ? m_pickup.CustomerName : CString("NO PICKUP IN PROGRESS"); }

void CPickupDoc::Hint(DocHint hint, int argument) {
  if (m_ports.updateAllViews) m_ports.updateAllViews(hint, argument);
}

int CPickupDoc::ShowHistoricalOrder(int orderNumber) {
  return m_ports.showHistoricalOrder ? m_ports.showHistoricalOrder(orderNumber) : true;
}

// ---------------------------------------------------------------------------
// The saved pickups

bool CPickupDoc::OnNewDocument() {
  BackToList();
  return true;
}

// Sends no hint to the views, since the rows are empty at this point; BackToList and OpenByNumber
// send theirs once the rows are filled again.
void CPickupDoc::ResetPickup() {
  m_pickup.Clear();
  m_open = false;
  m_summary = false;
  m_editable = true;
  m_rows.clear();
  UpdateTitle();
}

void CPickupDoc::BackToList() {
  ResetPickup();
  // The user may answer the question about missing items with Yes; that pickup is then opened in
  // place of the list. -1 means that none was chosen.
  const int chosen = LoadPickupList(true);
  if (chosen == -1)
    Hint(DocHint::ListLoaded);
  else
    OpenByNumber(chosen);
}

int CPickupDoc::LoadPickupList(bool askToReview) {
  m_rows.clear();
  const msgbox::Buttons buttons = askToReview ? msgbox::Buttons::YesNo : msgbox::Buttons::Ok;
  const msgbox::Icon icon = askToReview ? msgbox::Icon::Question : msgbox::Icon::Warning;
  CPickupDB pickups;
  if (pickups.Open() != 0) {
    msgbox::Show("Error Opening Pickup Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return -1;
  }
  int result = -1;
  CPickup p;
  for (int status = pickups.GetFirstPickup(p, false); status == 0; status = pickups.GetNextPickup(p, false)) {
    if (p.TransmitState == 'C') continue;
    auto row = std::make_unique<CLineItem>();
    // List rows borrow the fields of item rows, with the customer number as the item key. Marking
    // them as priced keeps GetRowItem from calling LoadRow, which would look that number up as an
    // item.
    row->m_priced = true;
    row->m_itemKey = p.CustomerNumber;
    row->m_orderNumber = p.Number;
    row->m_description = p.CustomerName;
    row->m_lastPurchaseDate = p.PickupDate;
    row->m_quantityOrdered = p.PieceCount;
    row->m_orderStatus = p.TransmitState;
    // RowCount is read before the row is appended, so it is the index the row is about to get: 0
    // for the first.
    row->m_rowPosition = row->m_lineKey = row->m_creationPosition = RowCount();
    m_rows.push_back(std::move(row));
    // A pickup whose lines do not add up to its pieces lost lines somewhere
    // (an older release wrote them one by one after the header).
    if (pickups.LoadPickupItems(p) == 0 && StoredPieces(p) != p.PieceCount) {
      const CString text = "Pickup for " + p.CustomerName + "\nto be picked up on" +
                           CString(qclock::FormatLocal(p.PickupDate, "%m/%d/%Y")) + "\nhas items missing.\n" +
                           "Would you like to review it?";
      // The message appears whatever askToReview is, and only the use of the answer depends on it,
      // so the Show call has to stay first in the condition.
      if (msgbox::Show(text, buttons, icon) == msgbox::IdYes && askToReview) {
        result = p.Number;
        break;
      }
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Opening

bool CPickupDoc::ReadCustomer(const CString& number, CCustomer& out) {
  CCustomerDB customers;
  return customers.Open() == 0 && customers.GetRecord(out, number, 0) == 0;
}

bool CPickupDoc::AskSaveFirst() {
  // True means that the caller may go on. A pickup without lines, or whose lines are unchanged, is
  // given up without a question.
  if (!m_pickup.LinesChanged || m_pickup.Items.empty()) return true;
  const int answer = msgbox::Show(kSaveQuestion, msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
  if (answer == msgbox::IdCancel) return false;
  // A save that failed leaves the pickup open: nothing goes on over it.
  if (answer == msgbox::IdYes) return OnPickupSave();
  return true;
}

bool CPickupDoc::OpenForCustomer(const CCustomer& customer) {
  if (m_ports.loadAuthorizations)
    m_ports.loadAuthorizations(customer.CustomerNumber, customer.Chain, customer.Franchise);
  m_taxRate = CustomerTaxRate(customer.TaxJurisdiction);
  // Terms not found leave the text as it was.
  ReadTermsText(customer.TermsCode, m_termsText);
  // The customer must be in place before the lines are linked: linking can make rows through
  // MakeRow, which reads the history by m_customer.CustomerNumber. The hint follows the linking,
  // so that the views find the rows complete.
  m_customer = customer;
  LinkLinesToRows();
  m_open = true;
  UpdateTitle();
  Hint(DocHint::RowsRebuilt);
  CCustNoteDB notes;
  CCustNote note;
  if (notes.Open() == 0 && notes.GetRecord(note, m_customer.CustomerNumber) == 0) {
    CString text = note.NoteText;
    // Cutting the blanks first means that a note of nothing but blanks brings up no question.
    TrimRightBlanks(text);
    if (!text.IsEmpty() &&
        msgbox::Show("Customer has notes\nWould you like to review them now?", msgbox::Buttons::YesNo,
                     msgbox::Icon::Question) == msgbox::IdYes &&
        m_ports.customerNotes)
      m_ports.customerNotes(m_customer.CustomerNumber);
  }
  return true;
}

void CPickupDoc::OnPickupNew() {
  if (!AskSaveFirst()) return;
  char number[8] = {};
  if (!m_ports.selectCust || m_ports.selectCust(0, "Pickup", number, 1) != 1) return;
  OpenForCustomerNumber(CString(number).Left(6));
}

void CPickupDoc::OpenForCustomerNumber(const CString& customerNumber) {
  if (!AskSaveFirst()) return;
  // A customer that is not there ends this silently.
  CCustomer customer;
  if (!ReadCustomer(customerNumber, customer)) return;
  // The header is entered into a pickup of its own, so a cancel returns with m_pickup as it was.
  CPickup entered;
  entered.CustomerNumber = customer.CustomerNumber;
  if (!m_ports.pickupHeader || !m_ports.pickupHeader(entered, false)) return;
  m_pickup.CustomerNumber = customer.CustomerNumber;
  m_pickup.CustomerName = customer.Name;
  m_pickup.PickupDate = entered.PickupDate;
  m_pickup.Instructions = entered.Instructions;
  // At most two characters are kept. LoadRow gives this code as the reason to a row that has no
  // line yet.
  m_pickup.Code = entered.Code.Left(2);
  m_pickup.AddressCode = entered.AddressCode;
  m_pickup.AddressName = entered.AddressName;
  for (int i = 0; i < 3; ++i) m_pickup.Address[i] = entered.Address[i];
  m_pickup.City = entered.City;
  m_pickup.State = entered.State;
  m_pickup.TaxJurisdiction = entered.TaxJurisdiction;
  m_pickup.Zip = entered.Zip;
  m_pickup.Attention = entered.Attention;
  m_pickup.Phone = entered.Phone;
  m_pickup.Fax = entered.Fax;
  // The values above stay: ResetPickup keeps the header's fields.
  ResetPickup();
  // Opening comes after the reset, which closes the document and clears the rows. A new pickup has
  // no lines, so LinkLinesToRows returns at once and the row list starts empty.
  OpenForCustomer(customer);
}

// False comes back only when the user keeps the open pickup or its save does not go through. A
// pickup that cannot be read, a cancelled question and a customer not found all give true.
int CPickupDoc::OpenByNumber(int number) {
  if (m_open && !AskSaveFirst()) return false;
  CPickupDB pickups;
  CPickup read;
  {
    CCustomerDB customers;
    // The customer table is opened just to see that it can be; ReadCustomer later uses a table
    // object of its own. Reading into a local pickup means that a failure here leaves the open one
    // untouched.
    if (pickups.Open() != 0 || customers.Open() != 0 || pickups.GetPickup(read, number, true) != 0) return true;
  }
  pickups.Close();
  bool editable = true;
  if (read.TransmitState != 'Y') {
    const int answer =
        msgbox::Show("This pickup has already been transmitted.\nAre you sure you would like to modify it?.",
                     msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
    if (answer == msgbox::IdCancel) {
      if (m_open) {
        ResetPickup();
        LoadPickupList(false);
        Hint(DocHint::ListLoaded);
      }
      return true;
    }
    // Yes opens the transmitted pickup for changes and No opens it for review only, which State
    // then reports as Review.
    editable = answer == msgbox::IdYes;
  }
  ResetPickup();
  m_pickup.CopyFrom(read);
  // Set after ResetPickup, which puts the flag back to true, and before OpenForCustomer, because
  // linking the lines reads it to choose between the stored description and the item's own.
  m_editable = editable;
  CCustomer customer;
  if (!ReadCustomer(m_pickup.CustomerNumber, customer)) {
    // Without its customer the pickup cannot be shown: the list again.
    ResetPickup();
    LoadPickupList(false);
    Hint(DocHint::ListLoaded);
    return true;
  }
  m_pickup.ClearLineSequences();
  OpenForCustomer(customer);
  // A line that records an item taken off is not part of the pickup; its
  // row shows struck out.
  for (size_t i = 0; i < m_pickup.Items.size();) {
    const CPickupItem& line = *m_pickup.Items[i];
    if (line.Quantity >= 0) {
      ++i;
      continue;
    }
    if (CLineItem* row = RowAt(RowOfLineKey(line.LineKey))) row->m_removed = true;
    m_pickup.RemoveLineByKey(line.LineKey);
  }
  // This comes last, so that linking the lines and taking out the removal lines do not count as
  // changes and make AskSaveFirst ask about a pickup nobody touched.
  m_pickup.MarkSaved();
  return true;
}

// ---------------------------------------------------------------------------
// Header, clear, save, exit

void CPickupDoc::OnPickupHeader() {
  // The header is edited on a copy without the lines, and nothing reaches m_pickup before the two
  // setters at the end. The editable test comes after the dialog, so the header of a reviewed
  // pickup can still be looked at.
  CPickup entered;
  entered.CopyFrom(m_pickup);
  entered.Items.clear();
  if (!m_ports.pickupHeader || !m_ports.pickupHeader(entered, true)) return;
  if (!m_editable) {
    msgbox::Show("WARNING:\nThis is not an editable pickup.\nAll Changes were discarded.", msgbox::Buttons::Ok,
                 msgbox::Icon::Warning);
    return;
  }
  m_pickup.SetSchedule(entered.PickupDate, entered.Instructions, entered.Code.Left(2));
  m_pickup.SetPickupFrom(entered.AddressCode, entered.AddressName, entered.Attention, entered.Address[0],
                         entered.Address[1], entered.Address[2], entered.City, entered.State, entered.TaxJurisdiction,
                         entered.Zip, entered.Phone, entered.Fax);
}

void CPickupDoc::OnPickupClear() {
  if (!m_open) return;
  if (!AskSaveFirst()) return;
  BackToList();
}

// Gives false whatever the answer, since nothing was saved; OnPickupSave passes that on, and
// AskSaveFirst then stops its caller.
bool CPickupDoc::AskClear(const char* text) {
  if (msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes) BackToList();
  return false;
}

bool CPickupDoc::OnPickupSave() {
  if (m_pickup.Items.empty()) return AskClear("No items in pickup.\nWould you like to clear current pickup?");
  if (!m_pickup.LinesChanged) return AskClear("No changes made to pickup.\nWould you like to clear current pickup?");
  CPickupDB pickups;
  if (pickups.Open() != 0) {
    msgbox::Show("Error while opening pickup database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  PickupWriteStep step = PickupWriteStep::None;
  // The piece count goes in along with the lines, and LoadPickupList holds a stored pickup's
  // PieceCount against the sum of its lines. The two sums must therefore keep counting alike. The
  // step tells which write failed and so picks the message.
  const int status = StorePickupLines(pickups, m_pickup, GetPieceCount(), &step);
  // Closed before the message boxes wait for the user and before BackToList opens the database
  // anew.
  pickups.Close();
  if (status != 0) {
    // Nothing was stored: the pickup stays open, unsaved, as it was.
    msgbox::Show(step == PickupWriteStep::Header ? "Error while writing to pickup database"
                                                 : "Error occured while writing pickup to database",
                 msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  msgbox::Show("Pickup has been saved.", msgbox::Buttons::Ok, msgbox::Icon::Information, "PICKUP");
  BackToList();
  return true;
}

void CPickupDoc::OnCustomerInfo() {
  if (m_ports.custInfo) m_ports.custInfo(m_customer.CustomerNumber);
}

bool CPickupDoc::OnAppExit() {
  if (!AskSaveFirst()) return false;
  ResetPickup();
  // The tables are closed only after the question, because a save there ends in BackToList, which
  // can open another pickup and with it m_itemUnits through LoadRow.
  CloseTables();
  if (m_ports.closeMainWindow) m_ports.closeMainWindow();
  return true;
}

void CPickupDoc::CloseTables() { m_itemUnits.Close(); }

bool CPickupDoc::IsCommandEnabled(int command) const {
  switch (command) {
    case kCmdPickupNew:
    case kCmdPickupExit: return true;
    case kCmdPickupClear:
    case kCmdPickupHeader:
    case kCmdPickupSummary:
    case kCmdPickupCustomerInfo: return m_open;
    case kCmdPickupSave: return m_open && m_editable;
    default: return false;
  }
}

bool CPickupDoc::IsCommandChecked(int command) const { return command == kCmdPickupSummary && m_open && m_summary; }

// True means that the command was run, not that it succeeded: the results of OnPickupSave and
// OnAppExit are dropped. A disabled command is refused here as well, however it was sent.
bool CPickupDoc::OnCommand(int command) {
  if (!IsCommandEnabled(command)) return false;
  switch (command) {
    case kCmdPickupNew: OnPickupNew(); return true;
    case kCmdPickupClear: OnPickupClear(); return true;
    case kCmdPickupHeader: OnPickupHeader(); return true;
    case kCmdPickupSummary: OnPickupSummary(); return true;
    case kCmdPickupSave: OnPickupSave(); return true;
    case kCmdPickupCustomerInfo: OnCustomerInfo(); return true;
    case kCmdPickupExit: OnAppExit(); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Rows and lines

CLineItem* CPickupDoc::RowAt(int position) const {
  // A position out of range gives null, so the -1 of RowOfLineKey can be passed straight in, as
  // OpenByNumber does.
  if (position < 0 || position >= RowCount()) return nullptr;
  return m_rows[static_cast<size_t>(position)].get();
}

int CPickupDoc::RowOfLineKey(int lineKey) const {
  for (int i = 0; i < RowCount(); ++i)
    if (m_rows[static_cast<size_t>(i)]->m_lineKey == lineKey) return i;
  return -1;
}

std::unique_ptr<CLineItem> CPickupDoc::MakeRow(const CString& key, const CPickupInvoice& invoice) {
  auto row = std::make_unique<CLineItem>();
  row->m_historySequence = 0;
  row->m_itemKey = key;
  row->m_priced = false;
  // All three take the index that the row will get, so the caller must append it before another
  // row is made. With 4 rows present, the new one gets 4.
  row->m_rowPosition = row->m_lineKey = row->m_creationPosition = RowCount();
  row->m_invoiceNumber = invoice.number;
  row->m_invoiceLineNumber = invoice.line;
  row->m_partialCase = invoice.partialCase;
  row->m_comment.Empty();
  row->m_commentKind = 0;
  FillLineHistory(*row, m_customer.CustomerNumber, nullptr, kHistoryFill);
  CItemDB items;
  CItem item;
  // A table that will not open and an item that is not found are treated alike: FillLineItem gets
  // null.
  const bool known = items.Open() == 0 && items.GetRecord(item, key.Left(12)) == 0;
  FillLineItem(*row, known ? &item : nullptr, kItemFill);
  return row;
}

// Gives the row's position, or the line's index in summary mode, and -1 when no invoice was
// selected. With noInvoice set it asks nothing and makes a new row without looking for an existing
// one, which is how LinkLinesToRows and GetRowItem get the row of a stored line.
int CPickupDoc::AddItemWithUnit(const CString& item, const CString& unit, int repaint, int noInvoice) {
  const CString key = MakeItemKey(item, unit);
  // The program comes forward and the price book stays out of the way of
  // the questions; a row made for a stored line asks none.
  if (!noInvoice && m_ports.bringForward) m_ports.bringForward();
  if (!noInvoice && m_ports.priceBookShow) m_ports.priceBookShow(6);
  CPickupInvoice invoice;
  CLineItem* row = nullptr;
  if (!noInvoice) {
    if (!m_ports.selectInvoice || !m_ports.selectInvoice(m_customer.CustomerNumber, key.Left(12), key.Mid(12), invoice))
      return -1;
    // A row matches on item, unit and invoice number; the invoice line is not compared. Yes to the
    // question makes a second row, while any other answer goes on with the one found.
    for (const auto& r : m_rows)
      if (r->m_itemKey == key && r->m_invoiceNumber == invoice.number) {
        row = r.get();
        break;
      }
    if (row && msgbox::Show("Item is already in list.\nAdd it again?", msgbox::Buttons::YesNo,
                            msgbox::Icon::Question) == msgbox::IdYes)
      row = nullptr;
  }
  if (!noInvoice && m_ports.priceBookShow) m_ports.priceBookShow(9);
  if (!row) {
    auto fresh = MakeRow(key, invoice);
    // The result is not needed: a row whose unit cannot be read is still appended, with the values
    // of FillLineNoUnit.
    LoadRow(fresh.get());
    row = fresh.get();
    m_rows.push_back(std::move(fresh));
  }
  // A stored line already carries the key of the row just made for it, so it is found here and not
  // added twice. A new row has no line yet and gets one of one piece, and so does an existing row
  // whose line went when its quantity was set to 0.
  if (m_pickup.GetLineIndexByKey(row->m_lineKey) < 0) {
    row->m_quantityOrdered = 1;
    m_pickup.SetLine(row->m_itemKey, row->m_invoiceNumber, row->m_invoiceLineNumber, row->m_partialCase,
                     row->m_historySequence, row->m_description, row->m_category, row->m_lineKey, 1,
                     row->m_pickupValueA, row->m_reason, row->m_comment);
  }
  const int result = m_summary ? m_pickup.GetLineIndexByKey(row->m_lineKey) : row->m_rowPosition;
  if (repaint) Hint(DocHint::ShowRow, result);
  return result;
}

bool CPickupDoc::LoadRow(CLineItem* row) {
  if (!row) return false;
  AlignWeeks(*row, qclock::Now());
  row->m_priced = true;
  CItemUnit unit;
  // The unit table is opened by the first row that needs it and stays open for the following ones
  // until CloseTables.
  int status = m_itemUnits.IsOpen() ? 0 : m_itemUnits.Open();
  if (status == 0) status = m_itemUnits.GetRecordByKey(unit, row->m_itemKey);
  if (status == 0)
    FillLineUnit(*row, unit, kUnitFill);
  else
    FillLineNoUnit(*row);
  if (status != 0) {
    // The row counts as loaded: the message comes once per row.
    msgbox::Show(CString::Formatted("Error %d reading Unit and/or Item database", status).Left(79), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return false;
  }
  CPickupItem line;
  // The line's values win over the row's. A row without a line keeps the invoice that MakeRow gave
  // it and starts at 0 pieces, which AddItemWithUnit raises to 1. The stored description is taken
  // only in review; an editable pickup shows the one filled in from the tables.
  if (m_pickup.GetLineByKey(row->m_lineKey, line)) {
    row->m_quantityOrdered = line.Quantity;
    row->m_invoiceNumber = line.InvoiceNumber;
    row->m_invoiceLineNumber = line.LineValue;
    row->m_partialCase = line.LineFlag;
    row->m_reason = line.ReasonCode;
    row->m_comment = line.Comment;
    if (!m_editable) row->m_description = line.Description;
  } else {
    row->m_reason = m_pickup.Code;
    row->m_comment.Empty();
    row->m_quantityOrdered = 0;
  }
  row->m_quantityShipped = row->m_quantityBackordered = 0;
  row->m_substitution = false;
  row->m_commentKind = 0;
  return true;
}

void CPickupDoc::LinkLinesToRows() {
  if (m_pickup.Items.empty()) return;
  m_pickup.ClearLineSequences();
  // Keys from an earlier linking must go first, or carried would take rows for occupied that no
  // line has claimed in this pass.
  m_pickup.ClearLineKeys();
  auto carried = [this](int lineKey) { return m_pickup.GetLineIndexByKey(lineKey) >= 0; };
  // By index: a row made for a line may not move the lines.
  for (size_t i = 0; i < m_pickup.Items.size(); ++i) {
    CPickupItem& line = *m_pickup.Items[i];
    CLineItem* free = nullptr;
    // A row is free while no line has its key, so two lines of the same item get a row each: the
    // first takes row 0, and the second finds that one carried and takes row 1.
    for (const auto& r : m_rows)
      if (r->m_itemKey == line.ItemKey && !carried(r->m_lineKey)) {
        free = r.get();
        break;
      }
    if (free) {
      // A row not loaded yet needs no copying: GetRowItem will call LoadRow, which finds the line
      // by the key set below.
      if (free->m_priced) {
        free->m_quantityOrdered = line.Quantity;
        free->m_invoiceNumber = line.InvoiceNumber;
        free->m_invoiceLineNumber = line.LineValue;
        free->m_partialCase = line.LineFlag;
        if (!m_editable) free->m_description = line.Description;
      }
      line.LineKey = line.Sequence = free->m_rowPosition;
      continue;
    }
    // The key is set before the row is made, because MakeRow numbers the row by the same RowCount.
    // With 3 rows, line and row both get 3, and AddItemWithUnit then finds the line instead of
    // adding one.
    line.LineKey = line.Sequence = RowCount();
    AddItemWithUnit(line.ItemKey.Left(12), line.ItemKey.Mid(12), 0, 1);
  }
}

CString CPickupDoc::RowItemNumber(int row) {
  const CLineItem* line = GetRowItem(row);
  return line ? line->m_itemKey : CString();
}

// The argument is a line index in summary mode and a row position otherwise, matching
// GetLineCount. The pointer belongs to m_rows and is good only while the row is in there.
CLineItem* CPickupDoc::GetRowItem(int row) {
  if (row < 0 || row >= GetLineCount()) return nullptr;
  int position = row;
  if (m_summary) {
    CPickupItem& line = *m_pickup.Items[static_cast<size_t>(row)];
    // -1 marks a line whose row position is not known. It is looked up by key and remembered; if
    // there is no such row, one is made with the line's key set beforehand, as in LinkLinesToRows.
    if (line.Sequence == -1) {
      const int p = RowOfLineKey(line.LineKey);
      if (p >= 0) {
        line.Sequence = p;
      } else {
        line.LineKey = line.Sequence = RowCount();
        const CString key = line.ItemKey;
        AddItemWithUnit(key.Left(12), key.Mid(12), 0, 1);
      }
    }
    position = m_pickup.Items[static_cast<size_t>(row)]->Sequence;
  }
  CLineItem* r = RowAt(position);
  if (r && !r->m_priced) LoadRow(r);
  return r;
}

bool CPickupDoc::GetRow(int row, CLineItem& out) {
  CLineItem* r = GetRowItem(row);
  if (!r) return false;
  out.CopyFrom(*r);
  return true;
}

bool CPickupDoc::MapDetailRow(int line, int& row) const {
  CPickupItem l;
  // Without such a line the caller's row value is left as it was.
  if (!m_pickup.GetLineAt(line, l)) return false;
  row = l.Sequence;
  return true;
}

int CPickupDoc::GetPieceCount() const {
  int pieces = 0;
  for (const auto& l : m_pickup.Items) pieces += l->Quantity;
  return pieces;
}

void CPickupDoc::RemovePickupRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  m_rows.erase(m_rows.begin() + row);
  Hint(DocHint::RowDeleted, row);
}

void CPickupDoc::SetLineQuantity(int row, int quantity) {
  CLineItem* r = GetRowItem(row);
  if (!r) return;
  r->m_quantityOrdered = quantity;
  // A line of no pieces goes at once; in summary mode it stays until the
  // mode is left, so that the rows shown keep their places.
  if (!m_summary && quantity == 0) {
    // Only the line goes. The row stays in the list with quantity 0, and a later quantity puts a
    // line back under the same key.
    m_pickup.RemoveLineByKey(r->m_lineKey);
    return;
  }
  // The amount counts in multiples of the maximum quantity: 24 pieces with a maximum of 12 give
  // twice m_pickupValueA. A maximum of 0 gives no amount instead of a division by zero.
  const float amount =
      r->m_maximumQuantity != 0 ? static_cast<float>(quantity / r->m_maximumQuantity) * r->m_pickupValueA : 0.0f;
  m_pickup.SetLine(r->m_itemKey, r->m_invoiceNumber, r->m_invoiceLineNumber, r->m_partialCase, r->m_historySequence,
                   r->m_description, r->m_category, r->m_lineKey, quantity, amount, r->m_reason, r->m_comment);
}

void CPickupDoc::SetLineReason(int row, const CString& reason, const CString& comment) {
  CLineItem* r = GetRowItem(row);
  if (!r) return;
  r->m_reason = reason;
  // The row keeps the comment too: the reason selection offers the row's
  // texts again, and an old comment there would be written back over the
  // one given now.
  r->m_comment = comment;
  // When the line does not take the reason there is only a beep, and the row keeps the new texts
  // all the same.
  if (!m_pickup.SetLineReason(r->m_lineKey, reason, comment) && m_ports.beep) m_ports.beep();
}

void CPickupDoc::OnPickupSummary() {
  m_summary = !m_summary;
  // Lines set to 0 in summary mode are dropped on leaving it, before the hint, so that the views
  // redraw from the final lines. From here on the row numbers mean rows again, not lines.
  if (!m_summary) m_pickup.RemoveEmptyLines();
  Hint(DocHint::SummaryToggled);
}
