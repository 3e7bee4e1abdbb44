/*
 * Keeps the tables that hang on items: proprietary listings, substitutes and suggestions, the push
 * list, and the outs. Each has a definition with its record layout, keys and import line. The
 * first four read their own lines, where the action letter has been consumed beforehand: a delete
 * goes through DeleteRecord, anything else is parsed by ApplyLineFields and handed to
 * StoreImported. The outs table instead hooks into the base class through ToRecord, FromRecord,
 * Normalise and ParseLineExtra. Lookups build their key in a member buffer, and walks continue
 * from where the last read stood.
 */
#include "itemrel.h"

#include <ctime>

#include "historders.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {
// Duplicates without the modifiable flag suit tables whose listed fields are all part of a key: a
// different value is a different record, not a change to an old one.
constexpr uint16_t kDup = recmgr::kDuplicates;
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// Empties a table at the start of its section: the host resends it whole.
bool EmptyForSection(CBtrieveDB& t, int fileVersion, int recreate) {
  // The name must be taken before Close. A table opened under another name than its default is
  // thus recreated in the same place.
  CString name = t.IsOpen() && !t.GetOpenFileName().IsEmpty() ? t.GetOpenFileName() : CString(t.GetFileName());
  t.Close();
  // The result is not looked at; whether the section can be loaded is decided by CreateTable.
  RecMgrDeleteFile(name);
  if (t.CreateTable(name) == 0) return true;
  // A start without a file never begins: this leaves the import idle.
  t.CBtrieveDB::BeginImport(nullptr, 0, fileVersion, recreate);
  return false;
}
}  // namespace

// ---- ITEMPROP.DB -----------------------------------------------------------

const TableDef<CItemProp>& CItemPropDB::Def() {
  // Key 3 covers all 22 bytes and is unique, so a listing exists once. The others find it by chain
  // and item, by customer and item, or by item alone. Segments count from 1: Segment{11, 12} is
  // ItemNumber at offset 10. The line length of 23 is those 22 bytes plus the newline.
  static const TableDef<CItemProp> def{
      .fileName = "ITEMPROP.DB",
      .displayName = "Proprietary Item",
      .tableNumber = 27,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, kDup}, Segment{11, 12, kDup}}},
               Key{{Segment{5, 18, kDup}}},
               Key{{Segment{11, 12, kDup}}},
               Key{{Segment{1, 22, 0}}}},
      .fields = {{0, 4, Codec::TextUpper, &CItemProp::Chain},
                 {4, 6, Codec::TextUpper, &CItemProp::CustomerNumber},
                 {10, 12, Codec::TextUpper, &CItemProp::ItemNumber}},
      // Positions after the action letter; the import is the table's own.
      .lineLengths = {{0, 23}},
      .lineFields = {{0, 4, LineCodec::Text, &CItemProp::Chain},
                     {4, 6, LineCodec::Text, &CItemProp::CustomerNumber},
                     {10, 12, LineCodec::Text, &CItemProp::ItemNumber}},
      .deleteMessage = "Error %d Deleting Item Prop\n%s",
      .writeMessage = "Error %d Writing to database",
      .recordKey = 3,
  };
  return def;
}

// Expects the key already laid out in m_key. Any status other than 0 counts as not there.
bool CItemPropDB::KeyExists(int keyNum) {
  // Only whether the key is there matters; no record is read.
  return ProbeKey(recmgr::kGetEqual, m_key.data(), keyNum) == 0;
}

// Returns 1 for allowed and 0 for not. An item without any listing gives 1, or 0 when the mode is
// 'O'. An item listed for chain "C1" gives 1 to a customer of that chain, and 0 to one whose chain
// and number are both unlisted.
int CItemPropDB::IsItemAllowed(const char* item, const char* customer, const char* chain, char mode) {
  CString it = CString(item ? item : "").Left(12).MakeUpper();
  CString cu = CString(customer ? customer : "").Left(6);
  CString ch = CString(chain ? chain : "").Left(4);

  fields::PutText(m_key.data(), 0, 12, it);
  // Key 2 holds the item alone, so one probe tells whether the item is listed for anybody.
  if (!KeyExists(2)) return (mode == 'O' || mode == 'o') ? 0 : 1;

  // Proprietary: allowed only when listed for the chain or the customer.
  if (ch != "    ") {
    // In the key buffer the segments stand side by side, though they are apart in the record:
    // chain at 0, item at 4. A blank chain is passed over because it would match a listing that
    // has no chain of its own.
    fields::PutText(m_key.data(), 0, 4, CString(ch).MakeUpper());
    fields::PutText(m_key.data(), 4, 12, it);
    if (KeyExists(0)) return 1;
  }
  if (cu != "      ") {
    // The customer takes 6 bytes, so the item moves from 4 to 6 and both parts have to be written
    // again.
    fields::PutText(m_key.data(), 0, 6, CString(cu).MakeUpper());
    fields::PutText(m_key.data(), 6, 12, it);
    if (KeyExists(1)) return 1;
  }
  return 0;
}

int CItemPropDB::DeleteRecord(const char* key22) {
  // Stored upper-cased, so looked up upper-cased: a delete sent in lower
  // case must still find its record.
  fields::PutText(m_key.data(), 0, 22, CString(key22 ? key22 : "").Left(22).MakeUpper());
  // The 22 bytes are chain, customer and item, 4 + 6 + 12, the whole of unique key 3, so at most
  // one listing goes.
  return DeleteAtKey(m_key.data(), 3);
}

int CItemPropDB::ImportRecord(char actionLetter) {
  char line[23];
  // Delete and store lines have the same length, so the line is read whole before the letter is
  // looked at, and the import stands behind it in either case.
  if (ReadImport(line, 23) != 23) {
    ImportFormatError();
    return 0;
  }
  if (actionLetter == 'D' || actionLetter == 'd') {
    // The byte after the key is a newline by convention; it is not examined.
    CString key(line, 22);
    int status = DeleteRecord(key);
    // A listing that is already gone is what the delete wanted, so it is not reported.
    if (status != 0 && status != kStatusKeyNotFound) AddImportError(FormatMessage(Def().deleteMessage, status, key));
    return 0;
  }
  if (line[22] != '\n') {
    ImportFormatError();
    return 0;
  }
  CItemProp obj;
  if (!ApplyLineFields(Def().lineFields, line, obj)) {
    ImportFormatError();
    return 0;
  }
  StoreImported(obj);
  return 0;
}

// ---- ITEMSUB.DB and ITEMSUG.DB ---------------------------------------------

template <class R, class D>
int CItemPairTable<R, D>::DeleteRecord(const char* item, const char* secondItem) {
  // No upper-casing here, unlike the listings above: both numbers are stored with Codec::Text, and
  // the key must be built the same way.
  fields::PutText(this->m_key.data(), 0, 12, CString(item ? item : ""));
  fields::PutText(this->m_key.data(), 12, 12, CString(secondItem ? secondItem : ""));
  return this->DeleteAtKey(this->m_key.data(), 1);
}

template <class R, class D>
int CItemPairTable<R, D>::GetFirstForItem(R& out, const char* item) {
  std::fill(this->m_key.begin(), this->m_key.end(), 0);
  fields::PutText(this->m_key.data(), 0, 12, CString(item ? item : ""));
  // Taken back from the key buffer, so that it has the same cut and padding as the stored bytes,
  // and taken before the read, which may put the found key into that buffer.
  const CString wanted = fields::GetRaw(this->m_key.data(), 0, 12);
  R found;
  int status = this->ReadRecord(recmgr::kGetGreaterOrEqual, found, this->m_key.data(), 0);
  if (status != 0) return status;
  // The search accepts the next higher key, so a record of another item has to be turned away
  // here. Past the last record the read's own status comes back instead, so callers should treat
  // any non-zero status as none found.
  if (fields::GetRaw(this->m_record.data(), 0, 12) != wanted) return kStatusKeyNotFound;
  out = found;
  return 0;
}

// Follows key 0 without regard to the item. After the last pair of item A it returns the first
// pair of item B with status 0, so the caller must compare ItemNumber to know when to stop.
template <class R, class D>
int CItemPairTable<R, D>::GetNextRecord(R& out) {
  R found;
  // The qualified name is needed because this one-argument method hides the base class's
  // two-argument one.
  int status = CTable<R, D>::GetNextRecord(found, 0);
  if (status == 0) out = found;
  return status;
}

template <class R, class D>
int CItemPairTable<R, D>::ImportRecord(char actionLetter) {
  char line[25];
  // 12 + 12 bytes and the newline. The newline is required for deletes as well, and only a capital
  // 'D' deletes.
  if (this->ReadImport(line, 25) != 25 || line[24] != '\n') {
    this->ImportFormatError();
    return 0;
  }
  CString item(line, 12);
  CString second(line + 12, 12);
  if (actionLetter == 'D') {
    int status = DeleteRecord(item, second);
    if (status != 0 && status != kStatusKeyNotFound) this->AddImportError(D::DeleteMessage(status, item, second));
    return 0;
  }
  R obj;
  if (!ApplyLineFields(D::Def().lineFields, line, obj)) {
    this->ImportFormatError();
    return 0;
  }
  this->StoreImported(obj);
  return 0;
}

const TableDef<CItemSub>& CItemSubDB::Def() {
  // Key 0 allows many substitutes for one item, while unique key 1 over both numbers allows each
  // pair once. The suggestions further down use the same layout, which lets both share one
  // template.
  static const TableDef<CItemSub> def{
      .fileName = "ITEMSUB.DB",
      .displayName = "Item Substitue",
      .tableNumber = 19,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 12, kDup}}}, Key{{Segment{1, 24, 0}}}},
      .fields = {{0, 12, Codec::Text, &CItemSub::ItemNumber}, {12, 12, Codec::Text, &CItemSub::SubstituteItem}},
      // The whole line with its action letter; the import is the table's own.
      .lineLengths = {{0, 26}},
      .lineFields = {{0, 12, LineCodec::Text, &CItemSub::ItemNumber},
                     {12, 12, LineCodec::Text, &CItemSub::SubstituteItem}},
      .recordKey = 1,
  };
  return def;
}

CString CItemSubDB::DeleteMessage(int status, const CString& item, const CString& second) {
  return CString::Formatted("Error %d Deleting Substitute %.12s for %.12s", status, item.c_str(), second.c_str());
}

const TableDef<CItemSug>& CItemSugDB::Def() {
  static const TableDef<CItemSug> def{
      .fileName = "ITEMSUG.DB",
      .displayName = "Item Suggest",
      .tableNumber = 20,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 12, kDup}}}, Key{{Segment{1, 24, 0}}}},
      .fields = {{0, 12, Codec::Text, &CItemSug::ItemNumber}, {12, 12, Codec::Text, &CItemSug::SuggestedItem}},
      .lineLengths = {{0, 26}},
      .lineFields = {{0, 12, LineCodec::Text, &CItemSug::ItemNumber},
                     {12, 12, LineCodec::Text, &CItemSug::SuggestedItem}},
      .recordKey = 1,
  };
  return def;
}

CString CItemSugDB::DeleteMessage(int status, const CString& item, const CString& second) {
  return CString::Formatted("Error %d Deleting Suggest %.12s for %.12s", status, item.c_str(), second.c_str());
}

// The member bodies are in this source file, so they must be instantiated here, after their
// definitions. Another pair table needs a line of its own, or its users will not link.
template class CItemPairTable<CItemSub, CItemSubDB>;
template class CItemPairTable<CItemSug, CItemSugDB>;

// ---- ITEMPUSH.DB -----------------------------------------------------------

const TableDef<CItemPush>& CItemPushDB::Def() {
  // One unique key over item and unit, 12 + 3 bytes: an item may be on the list once for each
  // unit.
  static const TableDef<CItemPush> def{
      .fileName = "ITEMPUSH.DB",
      .displayName = "Item Push List",
      .tableNumber = 45,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 15, 0}}}},
      .fields = {{0, 12, Codec::TextUpper, &CItemPush::ItemNumber}, {12, 3, Codec::TextUpper, &CItemPush::UnitCode}},
      // Positions after the action letter; the import is the table's own.
      .lineLengths = {{0, 16}},
      .lineFields = {{0, 12, LineCodec::Text, &CItemPush::ItemNumber}, {12, 3, LineCodec::Text, &CItemPush::UnitCode}},
      .deleteMessage = "Error %d Deleting Item Prop\n%s",
      .writeMessage = "Error %d Writing to database",
  };
  return def;
}

int CItemPushDB::DeleteRecord(const char* key15) {
  // Stored upper-cased, so looked up upper-cased.
  fields::PutText(m_key.data(), 0, 15, CString(key15 ? key15 : "").Left(15).MakeUpper());
  return DeleteAtKey(m_key.data(), 0);
}

bool CItemPushDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) {
  // The start must succeed before anything is emptied; if it fails, the present list stays as it
  // is.
  if (!CBtrieveDB::BeginImport(path, startOffset, fileVersion, recreate)) return false;
  // With `recreate` set, the base call has been given the flag and the emptying below is skipped.
  if (recreate) return true;
  RestartImportAtSectionStart();
  return EmptyForSection(*this, fileVersion, recreate);
}

int CItemPushDB::ImportRecord(char actionLetter) {
  char line[16];
  // 15 bytes of key and the newline, for deletes too.
  if (ReadImport(line, 16) != 16) {
    ImportFormatError();
    return 0;
  }
  if (actionLetter == 'D' || actionLetter == 'd') {
    CString key(line, 15);  // the byte after it is not examined
    int status = DeleteRecord(key);
    if (status != 0 && status != kStatusKeyNotFound) AddImportError(FormatMessage(Def().deleteMessage, status, key));
    return 0;
  }
  if (line[15] != '\n') {
    ImportFormatError();
    return 0;
  }
  CItemPush obj;
  if (!ApplyLineFields(Def().lineFields, line, obj)) {
    ImportFormatError();
    return 0;
  }
  StoreImported(obj);
  return 0;
}

// ---- OUT.DB ----------------------------------------------------------------

COut::COut() : ShipDate(qclock::Now()) {}

const TableDef<COut>& COutDB::Def() {
  using recmgr::kInteger;
  // The date text at 8 and the one-character Code156: ToRecord / FromRecord.
  static const TableDef<COut> def{
      .fileName = "OUT.DB",
      .displayName = "Outs and Subs",
      .tableNumber = 50,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{17, 12, 0}, Segment{29, 4, 0, kInteger}}},
               Key{{Segment{33, 4, kDupMod, kInteger}, Segment{37, 4, kDupMod, kInteger}}},
               Key{{Segment{9, 20, kDupMod}, Segment{29, 4, kDupMod, kInteger}}},
               Key{{Segment{1, 6, kDupMod}, Segment{9, 8, kDupMod | recmgr::kDescending},
                    Segment{17, 12, kDupMod}, Segment{29, 4, kDupMod, kInteger}}}},
      .fields = {{0, 8, Codec::Text, &COut::CustomerNumber},
                 {16, 12, Codec::TextBlank, &COut::HostOrderNumber},
                 {28, 4, Codec::Int32, &COut::HostLineNumber},
                 {32, 4, Codec::Int32, &COut::OrderNumber},
                 {36, 4, Codec::Int32, &COut::LineNumber},
                 {40, 4, Codec::Time32, &COut::ShipDate},
                 {44, 12, Codec::Text, &COut::ItemNumber},
                 {56, 3, Codec::Text, &COut::UnitCode},
                 {60, 4, Codec::Float32, &COut::QuantityOrdered},
                 {64, 4, Codec::Float32, &COut::QuantityShipped},
                 {68, 4, Codec::Float32, &COut::QuantityOut},
                 {72, 3, Codec::Text, &COut::Code72},
                 {75, 10, Codec::Text, &COut::Text75},
                 {85, 10, Codec::Text, &COut::Text85},
                 {95, 1, Codec::Flag, &COut::Substituted},
                 {96, 60, Codec::Text, &COut::Comment}},
      // No action letter and no delete line. The host order and customer
      // numbers, the ship date and the historical order: ParseLineExtra.
      .lineLengths = {{0, 156}},
      .lineFields = {{0, 9, LineCodec::Text, &COut::HostOrderNumber},
                     {9, 6, LineCodec::Number, &COut::HostLineNumber},
                     {15, 6, LineCodec::Text, &COut::CustomerNumber},
                     {21, 12, LineCodec::Text, &COut::ItemNumber},
                     {33, 3, LineCodec::Text, &COut::UnitCode},
                     {46, 6, LineCodec::Number, &COut::LineNumber},
                     {52, 6, LineCodec::Real, &COut::QuantityOrdered},
                     {58, 6, LineCodec::Real, &COut::QuantityShipped},
                     {64, 6, LineCodec::Real, &COut::QuantityOut},
                     {70, 3, LineCodec::Text, &COut::Code72},
                     {73, 10, LineCodec::Text, &COut::Text75},
                     {83, 10, LineCodec::Text, &COut::Text85},
                     {93, 1, LineCodec::FlagUpper, &COut::Substituted},
                     {94, 60, LineCodec::Text, &COut::Comment},
                     {154, 1, LineCodec::Text, &COut::Code156}},
      .writeMessage = "Error %d writing to Outs and Subs database\n",
  };
  return def;
}

// Year, month and day have fixed widths, so the text sorts by date: 5 March 2024 becomes
// "20240305". The time of day is dropped.
CString COutDB::DateText(qclock::Time t) {
  std::tm tm{};
  // No date (or one before 1970) gives the zero date, which sorts first.
  if (!qclock::ToLocal(t, tm)) return "00000000";
  return CString::Formatted("%.4d%.2d%.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void COutDB::ToRecord(const COut& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // Derived from ShipDate at each write, which keeps the day in keys 2 and 3 in step with the time
  // stored at 40.
  fields::PutText(rec, 8, 8, DateText(obj.ShipDate));
  rec[156] = obj.Code156.IsEmpty() ? 0 : static_cast<uint8_t>(obj.Code156[0]);
}

// Pads the host order to its full 12 characters in the object too, so "123456789" gets three
// blanks, as ParseLineExtra gives it.
void COutDB::Normalise(COut& obj) {
  CTable::Normalise(obj);
  while (obj.HostOrderNumber.GetLength() < 12) obj.HostOrderNumber += ' ';
}

// The date text at 8 is not read back, since ShipDate comes from the value at 40. Only 'Y' counts
// as substituted, and a zero byte becomes an empty Code156, the reverse of ToRecord.
void COutDB::FromRecord(const uint8_t* rec, COut& obj) {
  CTable::FromRecord(rec, obj);
  obj.Substituted = rec[95] == 'Y';
  obj.Code156 = rec[156] ? CString(static_cast<char>(rec[156])) : CString();
}

void COutDB::ParseLineExtra(const char* line, int, COut& obj) {
  // The line carries 9 and 6 characters, the record fields 12 and 8; the blanks make up the
  // difference.
  obj.HostOrderNumber += "   ";
  obj.CustomerNumber += "  ";
  char date[11];
  // The date sits in the middle of the line with no terminator of its own, hence the copy of bytes
  // 36 to 45.
  std::memcpy(date, line + 36, 10);
  date[10] = 0;
  // A blank date gives no date; one that cannot be read keeps the time the
  // object was made.
  ParseShortDate(date, obj.ShipDate);

  // The historical order of the same host order, if there is one; the table
  // is only opened for the moment of the lookup.
  obj.OrderNumber = 0;
  CHistOrderDB orders;
  if (orders.Open() == 0) {
    COrder order;
    if (orders.GetHistOrder(order, CHistOrderDB::HostOrderKey(CString(line, 9)), 3, false) == 0)
      obj.OrderNumber = order.Number;
  }
}

int COutDB::Read(int op, COut& out, int keyNo) {
  COut found;
  // Each key has a buffer of its own, so a walk along one key does not overwrite the key of
  // another. `keyNo` is used as an index unchecked; GetNextRecord checks it first.
  int status = ReadRecord(op, found, m_keys[keyNo], keyNo);
  if (status == 0) out = found;
  return status;
}

// Asked for 20240305 when the next out is dated 20240307, it returns that record if `anyLaterDate`
// is set and kStatusKeyNotFound if not. GetNextRecord with key 2 goes on from the record found.
int COutDB::GetFirstFromDate(COut& out, qclock::Time date, bool anyLaterDate) {
  // The lowest position of the day: its date, zero bytes, the lowest line.
  uint8_t* key = m_keys[2];
  std::memset(key, 0, sizeof m_keys[2]);
  const CString day = DateText(date);
  std::memcpy(key, day.c_str(), 8);
  // Offset 20 is the line number, behind 8 bytes of date and 12 of host order. It is a signed
  // integer, so zero bytes would not be its lowest value.
  fields::PutI32(key, 20, -99999);
  COut found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, key, 2);
  if (status != 0) return status;
  // Compares the day text in the record just read; `out` is left alone when the day differs.
  if (!anyLaterDate && std::memcmp(m_record.data() + 8, day.c_str(), 8) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int COutDB::GetNextRecord(COut& out, int keyNo) {
  // Only keys 0 to 2 can be walked; any other number is answered without a read.
  if (keyNo < 0 || keyNo > 2) return kStatusKeyNotFound;
  return Read(recmgr::kGetNext, out, keyNo);
}
