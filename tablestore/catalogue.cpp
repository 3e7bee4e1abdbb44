/*
 * Maps the records, keys and update lines of the catalogue tables to object members through one
 * static TableDef per table, which the shared CTable code works from. The plain code tables add
 * little to that: their reads and deletes go through two templates, and a flag is parsed apart
 * where the line carries one. The lookup, dictionary and inventory tables do more themselves,
 * because their lines, text or key formats do not fit a plain field list. Finds there build their
 * key in m_key, and a walk goes on from the position the last find left, so another read on the
 * same object in between moves it.
 */
#include "catalogue.h"

#include <algorithm>

#include "numparse.h"

using namespace tbl;

namespace {
// Key flags: a key with neither flag is unique, and its value cannot change when a record is
// updated.
constexpr uint16_t kDup = recmgr::kDuplicates;
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// Reads a record by a code into a fresh object, so that `out` is only
// touched on success.
template <class Table, class R>
int GetByCode(Table& t, R& out, CString R::*member, const char* code) {
  // The wanted code travels inside the object: the member that forms the key is set, and the read
  // takes its key from there. A null code is looked up as empty text.
  R found;
  found.*member = CString(code ? code : "");
  int status = t.GetRecordByObjectKey(found);
  if (status == 0) out = found;
  return status;
}

// Same key building as GetByCode, but the status comes back as the delete gave it, 4 for a missing
// code included.
template <class Table, class R>
int DeleteByCode(Table& t, CString R::*member, const char* code) {
  R key;
  key.*member = CString(code ? code : "");
  return t.DeleteRecordByObjectKey(key);
}
}  // namespace

// ---- WHSCODE.DB ------------------------------------------------------------

const TableDef<CWhscode>& CWhscodeDB::Def() {
  // Key segments count record bytes from 1 and fields count from 0, so Segment{1, 2, 0} is the
  // field at offset 0, length 2. The line's 34 bytes are 2 + 30, the flag at byte 32 and the
  // newline; a delete line is the 2-byte code and its newline.
  static const TableDef<CWhscode> def{
      .fileName = "WHSCODE.DB",
      .displayName = "Product Line",
      .tableNumber = 47,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 2, 0}}}},
      .fields = {{0, 2, Codec::TextUpper, &CWhscode::ProductLine},
                 {2, 30, Codec::Text, &CWhscode::Description},
                 {32, 1, Codec::Flag, &CWhscode::LastMarginAllowed}},
      .lineLengths = {{0, 34}},
      .lineFields = {{0, 2, LineCodec::Text, &CWhscode::ProductLine},
                     {2, 30, LineCodec::Text, &CWhscode::Description}},
      .deleteLineLength = 3,
      .deleteFields = {{0, 2, LineCodec::TextUpper, &CWhscode::ProductLine}},
      .deleteMessage = "Error %d Deleting Product Line %s",
  };
  return def;
}

int CWhscodeDB::GetRecord(CWhscode& out, const char* productLine) {
  return GetByCode(*this, out, &CWhscode::ProductLine, productLine);
}

int CWhscodeDB::DeleteRecord(const char* productLine) {
  return DeleteByCode(*this, &CWhscode::ProductLine, productLine);
}

// Byte 32 is left out of lineFields because it is judged here: a blank or any other letter leaves
// the method allowed.
void CWhscodeDB::ParseLineExtra(const char* line, int, CWhscode& obj) {
  // Only an explicit 'N' withholds the last-margin method.
  obj.LastMarginAllowed = line[32] != 'N';
}

// ---- MAJCAT.DB -------------------------------------------------------------

const TableDef<CMajCat>& CMajCatDB::Def() {
  // The line is 3 + 30 + newline and carries nothing for Number36, which lives only in the record.
  // Record bytes 33 to 35 belong to no member.
  static const TableDef<CMajCat> def{
      .fileName = "MAJCAT.DB",
      .displayName = "Major Category",
      .tableNumber = 40,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 3, 0}}}},
      .fields = {{0, 3, Codec::TextUpper, &CMajCat::MajorCategory},
                 {3, 30, Codec::Text, &CMajCat::Description},
                 {36, 4, Codec::Int32, &CMajCat::Number36}},
      .lineLengths = {{0, 34}},
      .lineFields = {{0, 3, LineCodec::Text, &CMajCat::MajorCategory},
                     {3, 30, LineCodec::Text, &CMajCat::Description}},
      .deleteLineLength = 4,
      .deleteFields = {{0, 3, LineCodec::TextUpper, &CMajCat::MajorCategory}},
      .deleteMessage = "Error %d Deleting Major Category %s",
  };
  return def;
}

int CMajCatDB::GetRecord(CMajCat& out, const char* majorCategory) {
  return GetByCode(*this, out, &CMajCat::MajorCategory, majorCategory);
}

int CMajCatDB::DeleteRecord(const char* majorCategory) {
  return DeleteByCode(*this, &CMajCat::MajorCategory, majorCategory);
}

// ---- CATEGORY.DB -----------------------------------------------------------

const TableDef<CCategory>& CCategoryDB::Def() {
  // The code is stored upper-cased, so updates and deletes look it up
  // upper-cased as well.
  static const TableDef<CCategory> def{
      .fileName = "CATEGORY.DB",
      .displayName = "Category",
      .tableNumber = 2,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 5, 0}}}},
      .fields = {{0, 5, Codec::TextUpper, &CCategory::Category},
                 {5, 3, Codec::TextUpper, &CCategory::Code5},
                 {8, 30, Codec::Text, &CCategory::Description},
                 {38, 2, Codec::TextUpper, &CCategory::Code38},
                 {40, 4, Codec::Int32, &CCategory::Number40}},
      .lineLengths = {{0, 52}, {0x309, 53}},
      .lineFields = {{3, 30, LineCodec::Text, &CCategory::Description},
                     {35, 2, LineCodec::Text, &CCategory::Code38},
                     {37, 6, LineCodec::Number, &CCategory::Number40},
                     {43, 3, LineCodec::Text, &CCategory::Code5},
                     {46, 5, LineCodec::Text, &CCategory::Category}},
      .deleteLineLength = 6,
      .deleteFields = {{0, 5, LineCodec::TextUpper, &CCategory::Category}},
      .deleteMessage = "Error %d Deleting Category %s",
      .writeMessage = "Error %d Writing to database",
  };
  // The line's order is not the record's: the category code opens the record but comes last in the
  // line, at 46 to 50. Line bytes 0 to 2 and 33 to 34 are mapped to no member. The 52 bytes are
  // those 51 and the newline; from version 0x309 one more byte stands before the newline.
  return def;
}

int CCategoryDB::GetRecord(CCategory& out, const char* category) {
  return GetByCode(*this, out, &CCategory::Category, category);
}

int CCategoryDB::DeleteRecord(const char* category) {
  return DeleteByCode(*this, &CCategory::Category, category);
}

// Before 0x309 byte 51 is the newline, so there is no flag to read and the member keeps its
// default, true.
void CCategoryDB::ParseLineExtra(const char* line, int, CCategory& obj) {
  if (ImportVersion() >= 0x309) obj.LastMarginAllowed = line[51] != 'N';
}

// ---- VENDOR.DB -------------------------------------------------------------

const TableDef<CVendor>& CVendorDB::Def() {
  // The vendor number uses Text in the record and in the delete line alike, unlike the upper-cased
  // codes of the other tables. Changing one without the other would make deletes look for a
  // different key than the one stored.
  static const TableDef<CVendor> def{
      .fileName = "VENDOR.DB",
      .displayName = "Vendor",
      .tableNumber = 15,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, 0}}}},
      .fields = {{0, 6, Codec::Text, &CVendor::VendorNumber}, {6, 25, Codec::Text, &CVendor::Name}},
      .lineLengths = {{0, 32}},
      .lineFields = {{0, 6, LineCodec::Text, &CVendor::VendorNumber}, {6, 25, LineCodec::Text, &CVendor::Name}},
      .deleteLineLength = 7,
      .deleteFields = {{0, 6, LineCodec::Text, &CVendor::VendorNumber}},
      .deleteMessage = "Error %d Deleting Vendor %s",
  };
  return def;
}

int CVendorDB::GetRecord(CVendor& out, const char* vendorNumber) {
  return GetByCode(*this, out, &CVendor::VendorNumber, vendorNumber);
}

int CVendorDB::DeleteRecord(const char* vendorNumber) {
  return DeleteByCode(*this, &CVendor::VendorNumber, vendorNumber);
}

// ---- BUYER.DB --------------------------------------------------------------

const TableDef<CBuyer>& CBuyerDB::Def() {
  // The line is 2 + 15 + newline = 18 bytes.
  static const TableDef<CBuyer> def{
      .fileName = "BUYER.DB",
      .displayName = "Buyer",
      .tableNumber = 1,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 2, 0}}}},
      .fields = {{0, 2, Codec::TextUpper, &CBuyer::BuyerCode}, {2, 15, Codec::Text, &CBuyer::Name}},
      .lineLengths = {{0, 18}},
      .lineFields = {{0, 2, LineCodec::Text, &CBuyer::BuyerCode}, {2, 15, LineCodec::Text, &CBuyer::Name}},
      .deleteLineLength = 3,
      .deleteFields = {{0, 2, LineCodec::TextUpper, &CBuyer::BuyerCode}},
      .deleteMessage = "Error %d Deleting Buyer %s",
  };
  return def;
}

int CBuyerDB::GetRecord(CBuyer& out, const char* buyerCode) {
  return GetByCode(*this, out, &CBuyer::BuyerCode, buyerCode);
}

int CBuyerDB::DeleteRecord(const char* buyerCode) { return DeleteByCode(*this, &CBuyer::BuyerCode, buyerCode); }

// ---- ITEMLKUP.DB -----------------------------------------------------------

const TableDef<CItemLookup>& CItemLookupDB::Def() {
  // Key 0 is the word alone and repeats, once for each item filed under it; key 1 is word and item
  // together and is unique. The line's 34 bytes are the action letter, 20 + 12 and the newline.
  static const TableDef<CItemLookup> def{
      .fileName = "ITEMLKUP.DB",
      .displayName = "Item Lookup Dictionary",
      .tableNumber = 49,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 20, kDup}}}, Key{{Segment{1, 32, 0}}}},
      .fields = {{0, 20, Codec::TextUpper, &CItemLookup::Word}, {20, 12, Codec::TextUpper, &CItemLookup::ItemNumber}},
      // The line opens with an action letter: the import is the table's own.
      .lineLengths = {{0, 34}},
      .writeMessage = "Error %d Writing Database",
  };
  return def;
}

// Cuts and upper-cases both parts as the record's fields are stored, so that the bytes compare
// equal to key 1. Null counts as empty text.
void CItemLookupDB::BuildFilingKey(const char* word, const char* item) {
  CString w = CString(word ? word : "").Left(20).MakeUpper();
  CString i = CString(item ? item : "").Left(12).MakeUpper();
  fields::PutText(m_key.data(), 0, 20, w);
  fields::PutText(m_key.data(), 20, 12, i);
}

// Besides 0 and 4 the probe's other failures come through, such as 3 on a closed table, so a
// caller must not read every non-zero answer as "not filed".
int CItemLookupDB::EntryExists(const char* word, const char* item) {
  BuildFilingKey(word, item);
  m_keyNumber = 1;
  // Only whether the filing is there matters; no record is read.
  return ProbeKey(recmgr::kGetEqual, m_key.data(), 1);
}

// Clearing the whole buffer removes an item number that BuildFilingKey may have left behind the
// word. m_keyNumber is set to 0 so that GetNextRecord follows the word key; on failure it stays 0
// and `out` is untouched.
int CItemLookupDB::GetFirstForWord(CItemLookup& out, const char* word) {
  const CString w = CString(word ? word : "").Left(20).MakeUpper();
  std::fill(m_key.begin(), m_key.end(), 0);
  fields::PutText(m_key.data(), 0, 20, w);
  m_keyNumber = 0;
  CItemLookup found;
  int status = ReadRecord(recmgr::kGetEqual, found, m_key.data(), 0);
  if (status != 0) return status;
  out = found;
  return 0;
}

// Deletes through the unique key 1, since key 0 could only name the word and not which of its
// items to remove.
int CItemLookupDB::DeleteRecord(const char* word, const char* item) {
  BuildFilingKey(word, item);
  m_keyNumber = 1;
  return DeleteAtKey(m_key.data(), 1);
}

// Inserts along key 1 and remembers it, so a following GetNextRecord goes on in word and item
// order.
int CItemLookupDB::InsertRecord(CItemLookup& obj) {
  m_keyNumber = 1;
  return CTable::InsertRecord(obj, 1);
}

// Answers 0 on every path: failures go to the import's error list, so one bad filing does not stop
// the section through the status.
int CItemLookupDB::ImportRecord(char actionLetter) {
  char line[33];
  // The action letter was already consumed by the engine, which leaves 20 + 12 + newline = 33
  // bytes.
  if (ReadImport(line, 33) != 33 || line[32] != '\n') {
    ImportFormatError();
    return 0;
  }
  CString word(line, 20);
  CString item(line + 20, 12);
  // Deleting a filing that is not there is no error, so the same delete line can be imported
  // twice.
  if (actionLetter == 'D') {
    int status = DeleteRecord(word, item);
    if (status != 0 && status != kStatusKeyNotFound)
      AddImportError(FormatMessage("Error %d deleting item dict word %s", status, word));
    return 0;
  }
  // Probing first makes a repeated line a silent no-op instead of a duplicate-key error from the
  // insert.
  int status = EntryExists(word, item);
  if (status == 0) return 0;  // filed already
  if (status == kStatusKeyNotFound) {
    CItemLookup obj;
    obj.Word = word;
    obj.ItemNumber = item;
    status = InsertRecord(obj);
  }
  // Reports a failed insert and also a failed probe, whose status is still in `status` when the
  // insert was skipped.
  if (status != 0) AddImportError(FormatMessage(Def().writeMessage, status));
  return 0;
}

// ---- ITEMDICT.DB -----------------------------------------------------------

const TableDef<CItemDict>& CItemDictDB::Def() {
  // The word is stored upper-cased, so updates and deletes look it up
  // upper-cased as well.
  static const TableDef<CItemDict> def{
      .fileName = "ITEMDICT.DB",
      .displayName = "Item Dictionary",
      .tableNumber = 5,
      .recordLength = kFixedLength,
      .variable = true,
      .maxRecordLength = kMaxRecordLength,
      .keys = {Key{{Segment{1, 20, 0}}}},
      // Text44 and the zero bytes behind it: ToRecord / FromRecord.
      .fields = {{0, 20, Codec::TextUpper, &CItemDict::Word},
                 {20, 20, Codec::TextUpper, &CItemDict::Word2},
                 {40, 4, Codec::Int32, &CItemDict::Number40}},
      .lineLengths = {{0, 46}, {0x303, 47}},
      .lineFields = {{0, 6, LineCodec::Number, &CItemDict::Number40},
                     {6, 20, LineCodec::Text, &CItemDict::Word2},
                     {26, 20, LineCodec::Text, &CItemDict::Word}},
      .deleteLineLength = 21,
      .deleteFields = {{0, 20, LineCodec::TextUpper, &CItemDict::Word}},
      .deleteMessage = "Error %d deleting item dict word %s",
      .writeMessage = "Error %d Writing Database",
  };
  // The fixed line fields are 6 + 20 + 20 = 46 bytes. From version 0x303 the newline follows them,
  // giving 47; before that the text follows directly, so 46 is only the fixed part and
  // ImportRecord reads the rest.
  return def;
}

int CItemDictDB::GetRecord(CItemDict& out, const char* word) {
  return GetByCode(*this, out, &CItemDict::Word, word);
}

int CItemDictDB::DeleteRecord(const char* word) { return DeleteByCode(*this, &CItemDict::Word, word); }

// An exact match wins; otherwise the first word at or after the text is read and its beginning
// checked. With "HAM" the read may land on "HAMMER", which is accepted, or on "HAND", whose first
// three letters differ and give 4.
int CItemDictDB::FindWordByPrefix(CItemDict& out, const char* text) {
  const CString given = CString(text ? text : "").Left(20);
  CString prefix = given;
  prefix.TrimRight(' ');
  // Without this an empty prefix would match whichever word comes first.
  if (prefix.IsEmpty()) return kStatusKeyNotFound;
  // The zero bytes after the text sort below any letter, so the greater-or-equal read cannot pass
  // over a longer word that begins with it.
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), given.c_str(), static_cast<size_t>(given.GetLength()));
  CItemDict found;
  int status = ReadRecord(recmgr::kGetEqual, found, m_key.data(), 0);
  if (status == kStatusKeyNotFound) status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 0);
  // Past the last word: no word begins with the text.
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  if (found.Word.Left(prefix.GetLength()) != prefix) return kStatusKeyNotFound;
  out = found;
  return 0;
}

// The base writes the fixed fields, bytes 0 to 43, and the text starts at 44. `rec` must hold the
// full RecordLengthFor(obj) bytes: a text of 3 fills 44 to 46, the zeros 47 to 51, and the length
// is 52.
void CItemDictDB::ToRecord(const CItemDict& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  const CString text = StoredText(obj.Text44);
  const int n = text.GetLength();
  std::memcpy(rec + 44, text.c_str(), static_cast<size_t>(n));
  std::memset(rec + 44 + n, 0, 5);  // the terminator and four zero bytes
}

// Uses the same StoredText as ToRecord, so the object ends up holding exactly the text that is
// written.
void CItemDictDB::Normalise(CItemDict& obj) {
  CTable::Normalise(obj);
  obj.Text44 = StoredText(obj.Text44);
}

CString CItemDictDB::StoredText(const CString& text) {
  CString s = text.Left(CItemDict::kMaxText);
  return s.MakeUpper();
}

// The text's extent comes from m_lastLength, which must therefore still belong to `rec`. The clamp
// turns a record shorter than 44 bytes into an empty text and keeps an overlong one within
// kMaxText.
void CItemDictDB::FromRecord(const uint8_t* rec, CItemDict& obj) {
  CTable::FromRecord(rec, obj);
  int avail = std::clamp(static_cast<int>(m_lastLength) - 44, 0, CItemDict::kMaxText);
  CString text = fields::GetText(rec, 44, avail);
  obj.Text44 = text.MakeUpper();
}

// 49 is the 44 bytes before the text plus the 5 zeros after it, and must change together with
// ToRecord. The longest record, 12849 bytes, fits the 16-bit length.
uint16_t CItemDictDB::RecordLengthFor(const CItemDict& obj) {
  int n = std::min(obj.Text44.GetLength(), CItemDict::kMaxText);
  return static_cast<uint16_t>(n + 49);
}

int CItemDictDB::ImportRecord(char firstByte) {
  if (ImportVersion() >= 0x303) return CTable::ImportRecord(firstByte);
  // Older sections: the fixed fields, then the text up to the newline.
  char line[46];
  // Reads only as much as a delete line holds, 20 + newline. In an update line byte 20 lies inside
  // Word2, so a newline there marks a delete.
  int have = ReadImportLine(firstByte, line, 21);
  if (have == 21 && line[20] == '\n') {
    CItemDict key;
    key.Word = CString(line, 20);
    int status = DeleteImported(key);
    if (status != 0 && status != kStatusKeyNotFound) ReportDeleteFailure(status, line, have);
    return 0;
  }
  // Tops the line up to the 46 fixed bytes; a short read leaves `have` below 46 and is a format
  // error.
  if (have == 21) have += ReadImport(line + 21, 46 - 21);
  if (have < 46) {
    ImportFormatError();
    return 0;
  }
  CItemDict obj;
  if (!ApplyLineFields(Def().lineFields, line, obj)) {
    ImportFormatError();
    return 0;
  }
  std::string text;
  char c = 0;
  bool newline = false;
  // Reads on to the newline even when the text is full: characters past kMaxText are dropped, but
  // must be consumed or the next line would start in the middle of this one.
  while (ReadImport(&c, 1) == 1) {
    if (c == '\n') {
      newline = true;
      break;
    }
    if (static_cast<int>(text.size()) < CItemDict::kMaxText) text += c;
  }
  // The file ran out inside the text, so the cut-off entry is not written.
  if (!newline) {
    ImportFormatError();
    return 0;
  }
  obj.Text44 = CString(std::move(text));
  int status = WriteImported(obj);
  if (status != 0) AddImportError(FormatMessage(Def().writeMessage, status));
  return 0;
}

// ---- INVITEM.DB ------------------------------------------------------------

const TableDef<CInventoryItem>& CInventoryItemDB::Def() {
  // CustomerNumber (right-aligned) and Number21 (seven digits): ToRecord.
  static const TableDef<CInventoryItem> def{
      .fileName = "INVITEM.DB",
      .displayName = "Inventory Item Data",
      .tableNumber = 52,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 21, kDupMod}}},
               Key{{Segment{1, 6, kDupMod}, Segment{22, 7, kDupMod}}},
               Key{{Segment{7, 12, kDupMod}}},
               Key{{Segment{1, 6, kDupMod}}}},
      .fields = {{6, 12, Codec::TextBlankUpper, &CInventoryItem::ItemNumber},
                 {18, 3, Codec::TextBlankUpper, &CInventoryItem::UnitCode},
                 {28, 4, Codec::Int32, &CInventoryItem::Number28},
                 {40, 4, Codec::Int32, &CInventoryItem::Number40},
                 {44, 4, Codec::Float32, &CInventoryItem::Amount44},
                 {48, 4, Codec::Int32, &CInventoryItem::Number48},
                 {52, 4, Codec::Float32, &CInventoryItem::Amount52},
                 {56, 4, Codec::Time32, &CInventoryItem::Date56}},
  };
  // Key 0 is customer, item and unit (6 + 12 + 3 = 21 bytes), key 1 customer and Number21, key 2
  // the item, key 3 the customer. All allow duplicates and may change on update. Bytes 32 to 39
  // belong to no member.
  return def;
}

void CInventoryItemDB::ToRecord(const CInventoryItem& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  const CString customer = StoredCustomer(obj.CustomerNumber);
  // Pads on the left: "AB12" is stored as two blanks and "AB12". StoredCustomer has cut the number
  // to 6, so the count cannot go below zero.
  CString right(' ', 6 - customer.GetLength());
  right += customer;
  fields::PutText(rec, 0, 6, right, fields::Pad::Blank);
  char digits[16];
  // Leading zeros make the byte order of key 1 the numeric order for 0 to 9999999: 42 becomes
  // "0000042" and sorts before "0000100".
  std::snprintf(digits, sizeof digits, "%7.7d", static_cast<int>(obj.Number21));
  std::memcpy(rec + 21, digits, 7);  // a wider number keeps its first seven characters
}

void CInventoryItemDB::Normalise(CInventoryItem& obj) {
  CTable::Normalise(obj);
  obj.CustomerNumber = StoredCustomer(obj.CustomerNumber);
}

CString CInventoryItemDB::StoredCustomer(const CString& customer) {
  CString s = customer.Left(6);
  return s.MakeUpper();
}

// The key is derived from an object, so callers pass the customer number unpadded and in either
// case.
int CInventoryItemDB::FindItem(CInventoryItem& out, const CString& customer, const CString& item, const CString& unit) {
  CInventoryItem want;
  want.CustomerNumber = customer;
  want.ItemNumber = item.Left(12);
  want.UnitCode = unit.Left(3);
  KeyOfObject(want, 0, m_key.data());
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

// Number21 stays 0 in `want`, so the key starts at "0000000" and the read lands on the customer's
// lowest sequence.
int CInventoryItemDB::FindFirstForCustomer(CInventoryItem& out, const CString& customer) {
  CInventoryItem want;
  want.CustomerNumber = customer;
  // Kept in stored form because found records carry the upper-cased number; the raw argument could
  // differ in case and end the walk at once.
  m_walkCustomer = StoredCustomer(customer);
  KeyOfObject(want, 1, m_key.data());
  CInventoryItem found;
  const int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 1);
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  // The read may land on the next customer's record when this one has none.
  if (found.CustomerNumber != m_walkCustomer) return kStatusKeyNotFound;
  out = found;
  return 0;
}

// Needs a FindFirstForCustomer before it, with no other read between: it relies on m_walkCustomer,
// on m_key and on the current position along key 1. FindItem overwrites m_key and moves the
// position.
int CInventoryItemDB::NextForCustomer(CInventoryItem& out) {
  CInventoryItem found;
  const int status = ReadRecord(recmgr::kGetNext, found, m_key.data(), 1);
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  if (found.CustomerNumber != m_walkCustomer) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CInventoryItemDB::WriteItem(const CInventoryItem& item) {
  // Read, modify, write: the bytes no member holds stay as stored.
  std::vector<uint8_t> key(m_key.size(), 0);
  // Key 0 allows duplicates, so the record manager would accept a second record for the same
  // customer, item and unit; reading first is what makes this a rewrite. Only status 4 leads to an
  // insert, and any other failure is returned with nothing written. The key has its own buffer,
  // apart from m_key.
  int status = ReadForUpdate(item, 0, key.data());
  if (status == 0) return RewriteCurrent(item, 0, key.data());
  if (status == kStatusKeyNotFound) return InsertRecord(item);
  return status;
}

// Undoes ToRecord. Upper-casing the customer lets the walk compare it with m_walkCustomer.
void CInventoryItemDB::FromRecord(const uint8_t* rec, CInventoryItem& obj) {
  CTable::FromRecord(rec, obj);
  obj.CustomerNumber = fields::GetText(rec, 0, 6).MakeUpper();
  char digits[8];
  std::memcpy(digits, rec + 21, 7);
  // The seven digits have no terminator in the record and Number28 follows them directly, so they
  // are copied out and ended here before the conversion.
  digits[7] = 0;
  obj.Number21 = static_cast<int32_t>(numparse::ToLong(digits));
}
