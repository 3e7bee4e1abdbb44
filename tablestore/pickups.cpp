/*
 * Keeps a customer's pickup in memory as a header with its lines, writes it as tab-separated
 * transmission text, and stores it in PICKUP.DB and PCKITEM.DB. Edits that count as changes raise
 * Changed on the line and LinesChanged on the header, and MarkSaved drops both. The two tables are
 * joined by the pickup number, so a header needs its number before its lines are stored. Def lays
 * out the plain fields of a record; the ToRecord and FromRecord overrides handle values that need
 * conversion or have no place in the record.
 */
#include "pickups.h"

#include <iterator>

#include "orders.h"
#include "valuehelpers.h"

using namespace tbl;

using orderfmt::Trimmed;

// ---------------------------------------------------------------------------
// CPickupItem

CPickupItem::CPickupItem(const CString& itemKey, const CString& invoiceNumber, int32_t invoiceLine, bool partialCase,
                         int32_t historySequence, const CString& description, const CString& category, int32_t lineKey,
                         int32_t quantity, float amount, const CString& reasonCode, const CString& comment)
    : LineKey(lineKey),
      Quantity(quantity),
      Amount(amount),
      ItemKey(itemKey),
      InvoiceNumber(invoiceNumber),
      LineValue(invoiceLine),
      SourceIndex(historySequence),
      LineFlag(partialCase),
      Description(description),
      Category(category),
      ReasonCode(reasonCode),
      Comment(comment) {
  // These three are stored upper-cased too, so a new line compares equal to its stored copy
  // whatever case was typed; IsDifferent compares the item key and invoice number exactly.
  ItemKey.MakeUpper();
  InvoiceNumber.MakeUpper();
  Category.MakeUpper();
}

// Copying a line onto itself skips the assignment but still upper-cases the two key texts.
CPickupItem& CPickupItem::CopyFrom(const CPickupItem& other) {
  if (this != &other) *this = other;
  ItemKey.MakeUpper();
  InvoiceNumber.MakeUpper();
  return *this;
}

// Sequence, LineNumber, Description, Category and the Changed flag don't count as differences.
// Amount is compared exactly, without a tolerance.
bool CPickupItem::IsDifferent(const CPickupItem& o) const {
  return PickupNumber != o.PickupNumber || LineKey != o.LineKey || Quantity != o.Quantity || Amount != o.Amount ||
         ItemKey != o.ItemKey || InvoiceNumber != o.InvoiceNumber || ReasonCode != o.ReasonCode ||
         Comment != o.Comment || LineValue != o.LineValue || LineFlag != o.LineFlag || SourceIndex != o.SourceIndex;
}

// The 15-character item key goes out as two fields: the first 12 characters are the item number,
// the rest the unit. "AB12" padded to 12 and followed by "CS" is sent as "AB12" and "CS".
void CPickupItem::WriteTransmitLines(FILE* out, const CString& pickupKey) const {
  orderfmt::CFieldLine f("PCKUPITM");
  f.Add(pickupKey).Trimmed(ItemKey, 12).Trimmed(InvoiceNumber, 8).Int(LineValue).Add(LineFlag ? "Y" : "N");
  f.Int(Quantity).Fixed(Amount, 6).Trimmed(ItemKey.Mid(12)).Trimmed(ReasonCode).Clean(Comment);
  // The index is zero-based here and one-based in the file: 0 is sent as 1. A negative index means
  // none and still writes an empty field, so the line keeps its number of fields.
  if (SourceIndex >= 0)
    f.Int(SourceIndex + 1);
  else
    f.Empty();
  f.Write(out, true);
}

// ---------------------------------------------------------------------------
// CPickup

CPickup& CPickup::operator=(const CPickup& o) {
  // Without this test, assigning a pickup to itself would destroy its lines at Items.clear()
  // before they could be copied. Members are copied by hand, so a new one must be added here or
  // the target keeps its old value.
  if (this == &o) return *this;
  Number = o.Number;
  PieceCount = o.PieceCount;
  PickupKey = o.PickupKey;
  CustomerNumber = o.CustomerNumber;
  CustomerName = o.CustomerName;
  Instructions = o.Instructions;
  Code = o.Code;
  PickupDate = o.PickupDate;
  TransmitState = o.TransmitState;
  Flag = o.Flag;
  LinesChanged = o.LinesChanged;
  AddressName = o.AddressName;
  for (int i = 0; i < 3; ++i) Address[i] = o.Address[i];
  City = o.City;
  State = o.State;
  Zip = o.Zip;
  Attention = o.Attention;
  TaxJurisdiction = o.TaxJurisdiction;
  Phone = o.Phone;
  Fax = o.Fax;
  AddressCode = o.AddressCode;
  // The list owns its lines through unique_ptr, so the copy gets line objects of its own and later
  // edits to one pickup don't reach the other.
  Items.clear();
  for (auto& l : o.Items) Items.push_back(std::make_unique<CPickupItem>(*l));
  return *this;
}

// Number, customer, schedule and address fields stay as they are; the key, piece count, flags,
// transmit state and lines are reset.
void CPickup::Clear() {
  PieceCount = -1;
  PickupKey.Empty();
  LinesChanged = false;
  Flag = true;
  TransmitState = 'Y';
  Items.clear();
}

void CPickup::MergeItem(const CPickupItem& line) {
  if (headerlines::MergeLine(Items, line)) LinesChanged = true;
}

// On a line already held, the key finds it and only the quantity is taken; the other arguments
// serve a new line alone. With key 7 at quantity 3, a call with 5 stores 5 and marks line and
// header, and a second call with 5 marks nothing. Quantity 0 keeps the line until
// RemoveEmptyLines.
void CPickup::SetLine(const CString& itemKey, const CString& invoiceNumber, int32_t invoiceLine, bool partialCase,
                      int32_t historySequence, const CString& description, const CString& category, int32_t lineKey,
                      int32_t quantity, float amount, const CString& reasonCode, const CString& comment) {
  const int at = GetLineIndexByKey(lineKey);
  if (at >= 0) {
    CPickupItem& line = *Items[static_cast<size_t>(at)];
    if (line.Quantity != quantity) {
      line.Quantity = quantity;
      line.Changed = true;
      LinesChanged = true;
    }
    return;
  }
  auto line = std::make_unique<CPickupItem>(itemKey, invoiceNumber, invoiceLine, partialCase, historySequence,
                                            description, category, lineKey, quantity, amount, reasonCode, comment);
  line->Changed = true;
  Items.push_back(std::move(line));
  LinesChanged = true;
}

bool CPickup::RemoveLineByKey(int32_t lineKey) {
  if (!headerlines::EraseAt(Items, GetLineIndexByKey(lineKey))) return false;
  LinesChanged = true;
  return true;
}

// Unlike RemoveLineByKey, this leaves LinesChanged as it was.
bool CPickup::RemoveLineAt(int index) { return headerlines::EraseAt(Items, index); }

// Drops lines whose quantity is exactly 0, negative ones stay, and marks nothing.
void CPickup::RemoveEmptyLines() {
  std::erase_if(Items, [](const std::unique_ptr<CPickupItem>& l) { return l->Quantity == 0; });
}

bool CPickup::GetLineByKey(int32_t lineKey, CPickupItem& out) const {
  return headerlines::CopyAt(Items, GetLineIndexByKey(lineKey), out);
}

int CPickup::GetLineIndexByKey(int32_t lineKey) const { return headerlines::IndexOfKey(Items, lineKey); }

bool CPickup::GetLineAt(int index, CPickupItem& out) const { return headerlines::CopyAt(Items, index, out); }

// False means that no line has the key. Values equal to the held ones return true without marking
// anything. The comment is kept as given and cleaned when the line is transmitted.
bool CPickup::SetLineReason(int32_t lineKey, const CString& reasonCode, const CString& comment) {
  const int at = GetLineIndexByKey(lineKey);
  if (at < 0) return false;
  CPickupItem& line = *Items[static_cast<size_t>(at)];
  if (line.ReasonCode != reasonCode || line.Comment != comment) {
    line.ReasonCode = reasonCode;
    line.Comment = comment;
    line.Changed = true;
    LinesChanged = true;
  }
  return true;
}

bool CPickup::SetLineSequence(const CPickupItem& like, int32_t sequence) {
  return headerlines::SetSequenceOfFirst(
      Items, [&like](const CPickupItem& l) { return l.IsSameLine(like); }, sequence, false);
}

bool CPickup::SetLineSequenceAndKey(const CPickupItem& like, int32_t value) {
  return headerlines::SetSequenceOfFirst(
      Items, [&like](const CPickupItem& l) { return l.IsSameLine(like); }, value, true);
}

void CPickup::ClearLineSequences() {
  for (auto& l : Items) l->Sequence = -1;
}

// Afterwards the lines can't be told apart by key until SetLineSequenceAndKey hands out new ones.
void CPickup::ClearLineKeys() {
  for (auto& l : Items) l->LineKey = -1;
}

void CPickup::MarkSaved() {
  LinesChanged = false;
  for (auto& l : Items) l->Changed = false;
}

// One differing value is enough to store all three and mark the pickup; true means stored.
bool CPickup::SetSchedule(qclock::Time pickupDate, const CString& instructions, const CString& reasonCode) {
  if (pickupDate == PickupDate && instructions == Instructions && reasonCode == Code) return false;
  LinesChanged = true;
  PickupDate = pickupDate;
  Instructions = CleanTransmissionField(instructions);
  Code = CleanTransmissionField(reasonCode);
  return true;
}

bool CPickup::SetPickupFrom(const CString& shipToCode, const CString& name, const CString& attention,
                            const CString& address1, const CString& address2, const CString& address3,
                            const CString& city, const CString& state, const CString& taxJurisdiction,
                            const CString& zip, const CString& phone, const CString& fax) {
  // The two arrays are parallel: entry i of given belongs to entry i of held, for the comparison
  // and for the store. A field must be added to both at the same place, since the loops take their
  // length from held.
  const CString* given[] = {&name,  &attention,       &address1, &address2, &address3, &city,
                            &state, &taxJurisdiction, &zip,      &phone,    &fax};
  CString* held[] = {&AddressName, &Attention,       &Address[0], &Address[1], &Address[2], &City,
                     &State,       &TaxJurisdiction, &Zip,        &Phone,      &Fax};
  bool same = shipToCode == AddressCode;
  for (size_t i = 0; same && i < std::size(held); ++i) same = *given[i] == *held[i];
  if (same) return false;
  LinesChanged = true;
  // The ship-to code is stored as given; the eleven texts below are cleaned.
  AddressCode = shipToCode;
  for (size_t i = 0; i < std::size(held); ++i) *held[i] = CleanTransmissionField(*given[i]);
  return true;
}

void CPickup::WriteTransmitLines(FILE* out) const {
  // The key is cut once and handed to the lines, so the header and its lines carry the same key
  // text.
  const CString key = Trimmed(PickupKey, 12);
  orderfmt::CFieldLine f("PCKUPHDR");
  f.Add(key).Trimmed(CustomerNumber, 6).Clean(CustomerName, 25).Clean(Code, 2).Add(orderfmt::DateText(PickupDate));
  f.Clean(Instructions).Add(AddressCode.Left(2)).Clean(AddressName, 25).Clean(Attention, 15);
  // Blank address lines are written as well, because a field is known by its position and leaving
  // one out would shift those after it.
  for (const CString& line : Address) f.Clean(line, 25);
  f.Clean(City, 15).Clean(State, 2).Add(TaxJurisdiction.Left(6)).Clean(Zip, 10);
  // The phone and fax go cut to ten characters, as the host reads them here.
  f.Clean(Phone, 10).Clean(Fax, 10).Int(GetItemCount());
  f.Write(out, true);
  for (auto& l : Items) l->WriteTransmitLines(out, key);
}

// ---------------------------------------------------------------------------
// PCKITEM.DB

const TableDef<CPickupItem>& CPickupItemDB::Def() {
  using recmgr::kDuplicates;
  using recmgr::kInteger;
  using recmgr::kModifiable;
  // Key segments count bytes from 1, field offsets from 0: Segment{5, 4} is the line number at
  // offset 4. Segment{9, 23} spans two adjoining fields, the invoice number (8) and item key (15),
  // so these must stay together and in this order. Key 0 is unique per pickup and line number; key
  // 1 allows duplicates.
  static const TableDef<CPickupItem> def{
      .fileName = "PCKITEM.DB",
      .displayName = "Pickup Item",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, kModifiable, kInteger}, Segment{5, 4, kModifiable, kInteger}}},
               Key{{Segment{1, 4, kDuplicates, kInteger}, Segment{9, 23, kDuplicates}}}},
      .fields =
          {
              {0, 4, Codec::Int32, &CPickupItem::PickupNumber},
              {4, 4, Codec::Int32, &CPickupItem::LineNumber},
              {8, 8, Codec::TextUpper, &CPickupItem::InvoiceNumber},
              {16, 15, Codec::TextUpper, &CPickupItem::ItemKey},
              {31, 30, Codec::Text, &CPickupItem::Description},
              {61, 3, Codec::TextUpper, &CPickupItem::Category},
              {64, 2, Codec::TextUpper, &CPickupItem::ReasonCode},
              {66, 40, Codec::Text, &CPickupItem::Comment},
              {108, 4, Codec::Int32, &CPickupItem::SourceIndex},
              {112, 4, Codec::Int32, &CPickupItem::Quantity},
              {116, 4, Codec::Float32, &CPickupItem::Amount},
              {120, 4, Codec::Int32, &CPickupItem::LineValue},
          },
  };
  return def;
}

// The record has no place for these three members, so they are reset; an object reused for the
// next read would otherwise keep the previous line's values.
void CPickupItemDB::FromRecord(const uint8_t* rec, CPickupItem& obj) {
  CTable::FromRecord(rec, obj);
  obj.LineFlag = false;
  obj.Sequence = -1;
  obj.LineKey = -1;
}

// ---------------------------------------------------------------------------
// PICKUP.DB

const TableDef<CPickup>& CPickupDB::Def() {
  // Neither key is flagged for duplicates or as modifiable: number and pickup key are unique, and
  // a rewrite must keep the stored values. The gaps in the field list at offsets 66, 222 and 252
  // to 271 belong to the converted values.
  static const TableDef<CPickup> def{
      .fileName = "PICKUP.DB",
      .displayName = "Pickup",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, 0, recmgr::kInteger}}}, Key{{Segment{5, 12, 0}}}},
      // The date, ZIP, phone and fax are stored in their record forms (ToRecord).
      .fields =
          {
              {0, 4, Codec::Int32, &CPickup::Number},
              {4, 12, Codec::TextUpper, &CPickup::PickupKey},
              {16, 6, Codec::TextUpper, &CPickup::CustomerNumber},
              {22, 42, Codec::Text, &CPickup::Instructions},
              {64, 2, Codec::TextUpper, &CPickup::Code},
              {74, 1, Codec::Char, &CPickup::TransmitState},
              {75, 1, Codec::Flag, &CPickup::Flag},
              {76, 4, Codec::Int32, &CPickup::PieceCount},
              {80, 25, Codec::Text, &CPickup::CustomerName},
              {105, 25, Codec::Text, &CPickup::AddressName},
              {130, 25, Codec::Text, {&CPickup::Address, 0}},
              {155, 25, Codec::Text, {&CPickup::Address, 1}},
              {180, 25, Codec::Text, {&CPickup::Address, 2}},
              {205, 15, Codec::Text, &CPickup::City},
              {220, 2, Codec::Text, &CPickup::State},
              {231, 15, Codec::Text, &CPickup::Attention},
              {246, 6, Codec::Text, &CPickup::TaxJurisdiction},
              {272, 2, Codec::Text, &CPickup::AddressCode},
          },
  };
  return def;
}

void CPickupDB::ToRecord(const CPickup& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  std::tm tm{};
  // Only the day is stored, with a two-digit year: 5 March 2024 becomes "03/05/24", and the time
  // of day is dropped.
  CString date = qclock::ToLocal(obj.PickupDate, tm)
                     ? CString::Formatted("%.2d/%.2d/%.2d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100)
                     : CString("00/00/00");
  fields::PutText(rec, 66, 8, date);
  // The edited forms are longer than their fields, a ZIP with its dash 10 characters against 9 and
  // a phone 14 against 10, so they are packed. Offsets and lengths must match those in FromRecord.
  fields::PutText(rec, 222, 9, orderfmt::PackZip(obj.Zip));
  fields::PutText(rec, 252, 10, orderfmt::PackPhone(obj.Phone));
  fields::PutText(rec, 262, 10, orderfmt::PackPhone(obj.Fax));
}

void CPickupDB::FromRecord(const uint8_t* rec, CPickup& obj) {
  CTable::FromRecord(rec, obj);
  // A date that cannot be read back is no date.
  qclock::Time date = qclock::kNoTime;
  // Setting the date again on failure keeps anything the parser may have left in it out of the
  // pickup.
  if (!ParseShortDate(fields::GetText(rec, 66, 8), date)) date = qclock::kNoTime;
  obj.PickupDate = date;
  obj.Zip = orderfmt::UnpackZip(fields::GetText(rec, 222, 9));
  obj.Phone = orderfmt::UnpackPhone(fields::GetText(rec, 252, 10));
  obj.Fax = orderfmt::UnpackPhone(fields::GetText(rec, 262, 10));
}

std::unique_ptr<CPickupItemDB> CPickupDB::CreateItemTable() { return std::make_unique<CPickupItemDB>(); }

int CPickupDB::NextPickupNumber() { return NextFreeNumber(0); }

// The stamp is mmddyyhhmmss, exactly the 12 bytes of key 1: 5 March 2024, 14:07:09 gives
// "030524140709". With the month first, key order is not date order across years.
CString CPickupDB::MakePickupKey() {
  std::tm tm{};
  qclock::ToLocal(qclock::Now(), tm);
  return CString::Formatted("%2.2d%2.2d%2.2d%2.2d%2.2d%2.2d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100,
                            tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Writes the header only. The new number and key stay in the pickup whatever status the insert
// returns; without newNumber the pickup's own are used.
int CPickupDB::AddPickup(CPickup& pickup, int32_t pieceCount, bool newNumber) {
  if (newNumber) {
    pickup.Number = NextPickupNumber();
    pickup.PickupKey = MakePickupKey();
  }
  pickup.PieceCount = pieceCount;
  return CTable::InsertRecord(pickup);
}

// Stored lines are deleted only after the header was rewritten, so a failed rewrite leaves them
// alone. The lines in memory are untouched, for the caller to store again. An error from the
// deletion comes back with the header already rewritten.
int CPickupDB::UpdatePickup(CPickup& pickup, int32_t pieceCount, bool deleteLines) {
  pickup.PieceCount = pieceCount;
  int status = RewriteHeader(pickup);
  if (status != 0) return status;
  return deleteLines ? DeleteStoredLines(pickup.Number) : 0;
}

int CPickupDB::UpdatePickupItem(const CPickupItem& line) { return UpdateLine(line); }

int CPickupDB::AddPickupItem(const CPickup& pickup, const CPickupItem& line) { return AddLine(pickup, line); }

int CPickupDB::GetFirstPickup(CPickup& out, bool withLines) { return FirstHeader(out, withLines); }

int CPickupDB::GetNextPickup(CPickup& out, bool withLines) { return NextHeader(out, withLines); }

int CPickupDB::GetPickupByKey(CPickup& out, const char* key, bool withLines) {
  // The cut to 12 matches the key's length and bounds the copy below; upper case matches the
  // stored form.
  CString k = CString(key).Left(12);
  k.MakeUpper();
  // Clearing first removes what a longer, earlier key left in the buffer.
  std::memset(m_keys[1], 0, sizeof m_keys[1]);
  std::memcpy(m_keys[1], k.c_str(), static_cast<size_t>(k.GetLength()));
  return ReadHeader(recmgr::kGetEqual, 1, out, withLines);
}

int CPickupDB::GetPickup(CPickup& out, int32_t number, bool withLines) {
  return HeaderByNumber(out, number, withLines);
}

int CPickupDB::DeletePickup(int32_t number) { return DeleteHeader(number); }

int CPickupDB::LoadPickupItems(CPickup& pickup) { return LoadLines(pickup); }
