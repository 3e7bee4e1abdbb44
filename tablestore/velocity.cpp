/*
 * Maps item history lines to fixed 160-byte records and back, finds them along six keys, and
 * merges the update lines an import delivers. Def holds the layouts that the table engine and
 * ImportRecord work from. The searches leave their key bytes in m_key and the key number in
 * m_currentKey, and GetNextRecord depends on both. An import line goes through ImportRecord to
 * DeleteHistory or UpdateHistory, and to FillFromItem and InsertRecord when no stored line exists.
 * Rewrites act on the record read last, so a read in this table comes before each of them.
 */
#include "velocity.h"

#include <cstdio>
#include <cstring>

#include "control.h"
#include "item.h"
#include "mnprice.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {
// Key 1 alone is declared without these flags: it identifies a line, while the other keys may
// repeat and may change on a rewrite.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;
// Customer 6, item 12, unit 3, one character that is no part of the key, and the newline: 6 + 12 +
// 3 + 1 + 1 = 23.
constexpr int kDeleteLineLength = 23;

// Copies a key part at its width, NUL-padded, upper-cased.
void PutPart(uint8_t* key, int off, int width, const char* text) {
  // A null text counts as empty and gives a part of NULs; a longer text is cut to the width, so
  // the neighbouring part is never overwritten.
  CString s = CString(text ? text : "").Left(width);
  s.MakeUpper();
  fields::PutText(key, off, width, s, fields::Pad::Nul);
}

// The record manager's date: day, month, two-byte year; all zero when the
// time is none or cannot be had as a local date.
void PutDateKey(uint8_t* p, qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) {
    std::memset(p, 0, 4);
    return;
  }
  // std::tm counts months from 0 and years from 1900: for 5 March 2024 it holds 5, 2 and 124, and
  // the key gets 5, 3 and 2024.
  p[0] = static_cast<uint8_t>(tm.tm_mday);
  p[1] = static_cast<uint8_t>(tm.tm_mon + 1);
  fields::PutU16(p, 2, static_cast<uint16_t>(tm.tm_year + 1900));
}

// A month/day/year field of an update line.
void ParseDateField(const char* p, qclock::Time& out) {
  // The ten characters stand in the middle of the line with no NUL after them, so they are copied
  // out and ended before parsing.
  char text[11];
  std::memcpy(text, p, 10);
  text[10] = 0;
  ParseShortDate(text, out);
}

// The sign follows the number, as in the import's 11-character real fields: -12.5 gives three
// blanks, 12.5000 and a minus. The width of 10 is a minimum, so the columns hold for up to five
// digits before the point.
void WriteReal(FILE* out, double v) { std::fprintf(out, "%10.4f%c", v < 0 ? -v : v, v < 0 ? '-' : ' '); }
// Five digits and a trailing sign fill the import's 6-character number fields: -42 gives three
// blanks, 42 and a minus.
void WriteInt(FILE* out, long v) { std::fprintf(out, "%5ld%c", v < 0 ? -v : v, v < 0 ? '-' : ' '); }
void WriteDate(FILE* out, qclock::Time t) {
  std::fprintf(out, "%10s", qclock::FormatLocal(t, "%m/%d/%Y").c_str());
}
}  // namespace

// The table is built on the first call and shared by every later one.
const TableDef<CVelocity>& CVelocityDB::Def() {
  using V = CVelocity;
  // Key segments count bytes from 1, fields from 0: Segment{22, 5} is the category at offset 21,
  // and Segment{7, 15} spans item and unit together. Moving a field therefore means moving its
  // segments too. Update lines grow only at their end: 126 characters, 10 more for the second date
  // from 0x209, 22 more for two costs from 0x305 and 6 more for a quantity from 0x402. Each length
  // includes the newline, so the first added field starts where the shorter layout had its
  // newline.
  static const TableDef<CVelocity> def{
      .fileName = "VELOCITY.DB",
      .displayName = "Item History",
      .tableNumber = 9,
      .recordLength = kRecordLength,
      .keys =
          {
              Key{{Segment{1, 6, kDupMod}, Segment{22, 5, kDupMod}, Segment{7, 15, kDupMod}}},
              Key{{Segment{1, 21, 0}}},
              Key{{Segment{7, 12, kDupMod}}},
              Key{{Segment{1, 6, kDupMod}, Segment{27, 3, kDupMod}, Segment{7, 15, kDupMod}}},
              Key{{Segment{1, 6, kDupMod}, Segment{27, 3, kDupMod}, Segment{22, 5, kDupMod},
                   Segment{7, 15, kDupMod}}},
              Key{{Segment{1, 6, kDupMod}, Segment{30, 4, kDupMod, recmgr::kDate}, Segment{22, 5, kDupMod},
                   Segment{7, 15, kDupMod}}},
          },
      // The purchase date key at 29 is written by ToRecord.
      .fields = {{0, 6, Codec::TextUpper, &V::CustomerNumber},
                 {6, 12, Codec::TextUpper, &V::ItemNumber},
                 {18, 3, Codec::TextUpper, &V::UnitCode},
                 {21, 5, Codec::TextUpper, &V::Category},
                 {26, 3, Codec::TextUpper, &V::MajorCategory},
                 {36, 4, Codec::Int32, &V::UnitIndex},
                 {40, 1, Codec::Char, &V::LineCode},
                 {41, 30, Codec::Text, &V::Description},
                 {72, 4, Codec::Float32, &V::Price},
                 {76, 4, Codec::Float32, &V::SalesmanCost},
                 {80, 4, Codec::Float32, &V::OfficeCost},
                 {84, 4, Codec::Float32, &V::InvoiceCost},
                 {88, 4, Codec::TextUpper, &V::PriceCode},
                 {92, 1, Codec::Flag, &V::PriceFlag},
                 {93, 9, Codec::TextUpper, &V::LastInvoice},
                 {104, 4, Codec::Time32, &V::PurchaseDate},
                 {108, 4, Codec::Time32, &V::SecondDate},
                 {112, 4, Codec::Int32, {&V::WeeklyQuantities, 0}},
                 {116, 4, Codec::Int32, {&V::WeeklyQuantities, 1}},
                 {120, 4, Codec::Int32, {&V::WeeklyQuantities, 2}},
                 {124, 4, Codec::Int32, {&V::WeeklyQuantities, 3}},
                 {128, 4, Codec::Int32, {&V::WeeklyQuantities, 4}},
                 {132, 4, Codec::Int32, {&V::WeeklyQuantities, 5}},
                 {136, 4, Codec::Int32, &V::YtdQuantity},
                 {140, 4, Codec::Int32, &V::FurtherQuantity},
                 {144, 4, Codec::Float32, &V::LocalPrice},
                 {148, 4, Codec::TextUpper, &V::LocalPriceCode},
                 {152, 1, Codec::Flag, &V::Active},
                 {156, 4, Codec::Int32, &V::LastQuantity}},
      .lineLengths = {{0, 126}, {0x209, 136}, {0x305, 158}, {0x402, 164}},
      // The dates (115 and, from 0x209, 125) are parsed by ImportRecord.
      .lineFields = {{0, 6, LineCodec::TextUpper, &V::CustomerNumber},
                     {6, 12, LineCodec::TextUpper, &V::ItemNumber},
                     {18, 1, LineCodec::Char, &V::LineCode},
                     {27, 9, LineCodec::Text, &V::LastInvoice},
                     {36, 11, LineCodec::Real, &V::Price},
                     {47, 4, LineCodec::Text, &V::PriceCode},
                     {51, 11, LineCodec::Real, &V::SalesmanCost},
                     {62, 1, LineCodec::FlagUpper, &V::PriceFlag},
                     {63, 6, LineCodec::Number, {&V::WeeklyQuantities, 0}},
                     {69, 6, LineCodec::Number, {&V::WeeklyQuantities, 1}},
                     {75, 6, LineCodec::Number, {&V::WeeklyQuantities, 2}},
                     {81, 6, LineCodec::Number, {&V::WeeklyQuantities, 3}},
                     {87, 6, LineCodec::Number, {&V::WeeklyQuantities, 4}},
                     {93, 6, LineCodec::Number, {&V::WeeklyQuantities, 5}},
                     {99, 6, LineCodec::Number, &V::YtdQuantity},
                     {105, 6, LineCodec::Number, &V::FurtherQuantity},
                     {111, 3, LineCodec::TextUpper, &V::UnitCode},
                     {114, 1, LineCodec::Flag, &V::Active},
                     {135, 11, LineCodec::Real, &V::OfficeCost, 0x305},
                     {146, 11, LineCodec::Real, &V::InvoiceCost, 0x305},
                     {157, 6, LineCodec::Number, &V::LastQuantity, 0x402}},
      .deleteLineLength = kDeleteLineLength,
      .deleteMessage = "Error %d Deleting Item History for %s",
  };
  return def;
}

CVelocityDB::CVelocityDB() = default;
CVelocityDB::~CVelocityDB() = default;

void CVelocityDB::ToRecord(const CVelocity& obj, uint8_t* rec) {
  // The field table has no entry for offset 29, so the base class alone would leave key 5 without
  // its date. Writing it from the same PurchaseDate that goes to offset 104 keeps the two in step
  // on inserts and rewrites that build their record here.
  CTable::ToRecord(obj, rec);
  PutDateKey(rec + 29, obj.PurchaseDate);
}

// Lays out the 21 bytes of key 1 just as they stand at the start of the record.
void CVelocityDB::PutKey1(const char* customer, const char* item, const char* unit) {
  PutPart(m_key.data(), 0, 6, customer);
  PutPart(m_key.data(), 6, 12, item);
  PutPart(m_key.data(), 18, 3, unit);
}

int CVelocityDB::GetRecord(CVelocity& out, const char* customer, const char* item, const char* unit) {
  PutKey1(customer, item, unit);
  // Set before the read, so GetNextRecord follows key 1 even after a read that found nothing.
  m_currentKey = 1;
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 1);
}

int CVelocityDB::FindFirst(CVelocity& out, const char* value, int keyNum) {
  // A bad number is turned away before m_key or m_currentKey change, so a walk in progress keeps
  // its place.
  if (keyNum < 0 || keyNum > 5) return kStatusBadKeyNumber;
  // The owner, then the lowest values of the key's other segments.
  const int width = keyNum == 2 ? 12 : 6;
  // Where the searched part stands in the record: key 2 starts with the item at offset 6, the
  // other keys with the customer at 0.
  const int at = keyNum == 2 ? 6 : 0;
  // Zeros in the remaining segments sort lowest, so the greater-or-equal read lands on the owner's
  // first line.
  std::memset(m_key.data(), 0, 64);
  PutPart(m_key.data(), 0, width, value);
  uint8_t want[12];
  // Kept apart because the read is handed m_key itself, and the comparison below needs the value
  // that was asked for.
  std::memcpy(want, m_key.data(), static_cast<size_t>(width));
  m_currentKey = keyNum;
  // Read into a local object, so that `out` changes only when the line really belongs to the
  // owner.
  CVelocity found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), keyNum);
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  // Greater-or-equal runs on to the next owner when this one has no line: asking for customer
  // 000123 may bring 000124. The full width is compared, NUL padding included, so a shortened
  // value does not work as a prefix.
  if (std::memcmp(m_record.data() + at, want, static_cast<size_t>(width)) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CVelocityDB::FindFirstForDate(CVelocity& out, const char* customer, qclock::Time date) {
  std::memset(m_key.data(), 0, 64);
  PutPart(m_key.data(), 0, 6, customer);
  PutDateKey(m_key.data() + 6, date);
  // Only the customer is checked afterwards, not the date, which merely sets the starting point.
  // With lines of 2 and 15 March, asking for 10 March gives the one of 15 March; asking for 20
  // March runs past the customer and gives kStatusKeyNotFound.
  uint8_t want[6];
  std::memcpy(want, m_key.data(), sizeof want);
  m_currentKey = 5;
  CVelocity found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 5);
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  if (std::memcmp(m_record.data(), want, sizeof want) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CVelocityDB::GetFirstForItem(CVelocity& out, const char* itemNo) {
  std::memset(m_key.data(), 0, 64);
  PutPart(m_key.data(), 0, 12, itemNo);
  m_currentKey = 2;
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 2);
}

int CVelocityDB::GetNextRecord(CVelocity& out) {
  // Nothing here notices the end of a customer or an item: the walk goes on into the next one, so
  // the caller must compare the line it gets.
  return ReadRecord(recmgr::kGetNext, out, m_key.data(), m_currentKey);
}

int CVelocityDB::InsertRecord(CVelocity& obj) {
  // A following GetNextRecord goes on along key 1, whichever key was in use before.
  m_currentKey = 1;
  return CTable::InsertRecord(obj, 1);
}

namespace {
// The table in `slot`, opened: while an import runs it stays there for the
// section's next lines, and a failed open is remembered in `missing`; other
// callers have it opened for the call (in `own`). Null when it cannot be opened.
template <class T>
T* TableForLine(bool importing, std::unique_ptr<T>& slot, bool& missing, std::unique_ptr<T>& own) {
  // A reference, so a table created below lands in the member during an import, and otherwise in
  // the caller's pointer, which destroys it when the caller returns.
  std::unique_ptr<T>& t = importing ? slot : own;
  if (importing && missing) return nullptr;
  if (!t) t = std::make_unique<T>();
  if (t->IsOpen() || t->Open() == 0) return t.get();
  if (importing) missing = true;
  return nullptr;
}
}  // namespace

// Clearing the flags along with the tables lets the next section try again to open what was
// missing in this one.
void CVelocityDB::ImportEnded() {
  m_items.reset();
  m_control.reset();
  m_prices.reset();
  m_controlMissing = false;
  m_pricesMissing = false;
}

int CVelocityDB::RemoveManualPrice(const CVelocity& obj) {
  const bool importing = IsImporting();
  // Quotes edited on the laptop and sent to the host stay.
  std::unique_ptr<CControlDB> ownControl;
  CControl editQuote;
  // Without CONTROL.DB or without the entry the quotes count as not edited here, and the manual
  // price is removed.
  if (CControlDB* control = TableForLine(importing, m_control, m_controlMissing, ownControl))
    if (control->GetControl(editQuote, "CALL_REMOTE.EDIT_QUOTE") == 0 && editQuote.Flag) return 0;
  // No manual price table, or no manual price of the line: nothing to remove.
  std::unique_ptr<CManualPriceDB> ownPrices;
  CManualPriceDB* prices = TableForLine(importing, m_prices, m_pricesMissing, ownPrices);
  if (!prices) return 0;
  const int status =
      prices->StampOrDeletePrice("    ", "        ", obj.CustomerNumber, obj.ItemNumber, obj.UnitCode, true);
  // A price that was not there counts as removed. Any other failure goes back to UpdateHistory,
  // which then leaves the history line unwritten.
  return status == kStatusKeyNotFound ? 0 : status;
}

// Merges into the caller's object as well as the table: afterwards `obj` holds the texts and the
// local price that were written. kStatusKeyNotFound tells the caller that there is no line to
// update, and nothing has been changed then.
int CVelocityDB::UpdateHistory(CVelocity& obj, bool keepText) {
  PutKey1(obj.CustomerNumber, obj.ItemNumber, obj.UnitCode);
  m_currentKey = 1;
  CVelocity& stored = m_stored;
  // This read also makes the line the current record, which RewriteCurrent at the end replaces. No
  // other read on this table may come between the two.
  int status = ReadRecord(recmgr::kGetEqual, stored, m_key.data(), 1);
  if (status != 0) return status;
  // An update line carries none of these four, so without this step an import would blank them in
  // the stored line.
  if (!keepText) {
    obj.Description = stored.Description;
    obj.Category = stored.Category;
    obj.MajorCategory = stored.MajorCategory;
    obj.UnitIndex = stored.UnitIndex;
  }
  // The prices are compared as the record holds them (32-bit floats): a
  // price the host sends again unchanged must not look changed.
  CString method = obj.PriceCode.Left(2);
  method.MakeUpper();
  // These three methods count as outdated even at an equal price. With 4.25 stored and 4.25
  // arriving, method "PC" still clears the local price, while a method outside the three keeps it.
  const bool outdated = static_cast<float>(obj.Price) != stored.Price || method == "PC" || method == "FM" ||
                        method == "BT";
  if (outdated) {
    // Comes before the rewrite on purpose: if it fails, the stored line keeps its old price, so
    // the same update sent again still sees a changed price and retries the removal.
    status = RemoveManualPrice(obj);
    if (status != 0) return status;
    obj.LocalPrice = 0;
    obj.LocalPriceCode = "    ";
  } else {
    obj.LocalPrice = stored.LocalPrice;
    obj.LocalPriceCode = stored.LocalPriceCode;
  }
  return RewriteCurrent(obj, 1);
}

int CVelocityDB::DeleteHistory(const char* customer, const char* item, const char* unit, bool remove) {
  CVelocity line;
  // Finds the line and also makes it the current record, on which both Delete and RewriteCurrent
  // act.
  int status = GetRecord(line, customer, item, unit);
  if (status != 0) return status;
  if (remove) return Delete();
  line.Active = false;
  return RewriteCurrent(line, 1);
}

// Key 2 holds the item without the unit, so all lines of the item are walked and the unit is
// checked in each record.
int CVelocityDB::DeactivateItemUnit(const char* item, const char* unit) {
  uint8_t wantItem[12], wantUnit[3];
  PutPart(wantItem, 0, 12, item);
  PutPart(wantUnit, 0, 3, unit);
  std::memcpy(m_key.data(), wantItem, sizeof wantItem);
  m_currentKey = 2;
  CVelocity line;
  int status = ReadRecord(recmgr::kGetEqual, line, m_key.data(), 2);
  // The walk would go on into the next item, so it ends when the record's item changes. The raw
  // bytes are compared, in the same padded upper-case form as the key.
  while (status == 0 && std::memcmp(m_record.data() + 6, wantItem, sizeof wantItem) == 0) {
    if (std::memcmp(m_record.data() + 18, wantUnit, sizeof wantUnit) == 0) {
      line.Active = false;
      // Rewriting along key 2 keeps the walk on that key; the item is unchanged, so the line keeps
      // its key value.
      status = RewriteCurrent(line, 2);
      if (status != 0) return status;
    }
    status = ReadRecord(recmgr::kGetNext, line, m_key.data(), 2);
  }
  // Running out of lines, having none at all and having no file are all a normal end: nothing is
  // left to mark.
  if (status == kStatusKeyNotFound || status == kStatusEndOfFile || status == kStatusFileNotFound) return 0;
  return status;
}

// Changes `obj` only on success. ITEM.DB stays open in m_items for later lines; if it could not be
// opened, the next new line tries again.
bool CVelocityDB::FillFromItem(CVelocity& obj) {
  if (!m_items) m_items = std::make_unique<CItemDB>();
  if (!m_items->IsOpen() && m_items->Open() != 0) return false;
  CItem item;
  if (m_items->GetRecord(item, obj.ItemNumber) != 0) return false;
  for (int i = 0; i < 3; ++i) {
    // Only the first three characters count, the width of the unit in the record. The first match
    // wins and its place becomes UnitIndex, so a unit found in Units[1] gives 1.
    if (item.Units[i].Left(3) == obj.UnitCode.Left(3)) {
      obj.Description = item.Description;
      obj.Category = item.Category;
      obj.MajorCategory = item.MajorCategory;
      obj.UnitIndex = i;
      return true;
    }
  }
  return false;
}

// A fixed-length read of a short line swallows part of what follows: 164 characters read over a
// line of 100 take 64 of the next. Going back and reading up to the first newline loses only the
// bad line.
void CVelocityDB::SkipBadLine(uint32_t lineStart) {
  // Back to the start of the line, then on to its newline.
  while (GetImportOffset() > lineStart) {
    uint32_t before = GetImportOffset();
    UnreadImportByte();
    // The offset did not move, so stepping back is no longer possible; without this the loop would
    // never end.
    if (GetImportOffset() == before) break;
  }
  for (;;) {
    unsigned char c;
    if (ReadImport(&c, 1) != 1) {
      AddImportError("Couldn't recover from previous errors");
      return;
    }
    if (c == '\n') return;
    if (c == 0xFF) {
      // The next section begins: the engine reads its mark again.
      UnreadImportByte();
      return;
    }
  }
}

// Returns 0 on every path: a bad line is reported or dropped, and the section goes on with the
// next one.
int CVelocityDB::ImportRecord(char firstByte) {
  const auto& d = Def();
  const int full = GetImportLineLength();
  // The engine has already read the first byte, so the line began one byte earlier.
  const uint32_t lineStart = GetImportOffset() - 1;
  char* line = ImportLineBuffer(static_cast<size_t>(full) + 1);
  // Only as much as a delete line is read at first, since a newline in the 23rd place is what
  // tells a delete from an update.
  int have = ReadImportLine(firstByte, line, kDeleteLineLength);
  if (have == kDeleteLineLength && line[kDeleteLineLength - 1] == '\n') {
    // A delete only withdraws the line.
    CString customer(line, 6), item(line + 6, 12), unit(line + 18, 3);
    int status = DeleteHistory(customer, item, unit, false);
    if (status != 0 && status != kStatusKeyNotFound)
      AddImportError(FormatMessage(d.deleteMessage, status, CString(line, kDeleteLineLength - 1)));
    return 0;
  }
  // The rest of an update: in the 164-character layout, 141 more after the first 23.
  if (have < full) have += ReadImport(line + have, full - have);
  if (have < full || line[full - 1] != '\n') {
    // Only this line is lost; the section goes on after it.
    AddImportError(CString::Formatted("Error Reading item history file at offset %ld",
                                      static_cast<long>(GetImportOffset())));
    SkipBadLine(lineStart);
    return 0;
  }

  CVelocity& obj = FreshImportObject();
  const int version = ImportVersion();
  if (!ApplyLineFields(d.lineFields, line, obj, version)) {
    // Only this line is lost; the section goes on after it.
    AddImportError(
        CString::Formatted("Error Reading item history file at offset %ld", static_cast<long>(GetImportOffset())));
    // No skipping is needed here: the line was read whole, its newline included.
    return 0;
  }
  ParseDateField(line + 115, obj.PurchaseDate);
  if (version >= 0x209)
    ParseDateField(line + 125, obj.SecondDate);
  else
    obj.SecondDate = obj.PurchaseDate;

  // kStatusKeyNotFound is no error here but marks a line to be inserted.
  int status = UpdateHistory(obj, false);
  if (status == kStatusKeyNotFound) {
    // A new line takes its texts from the item; an unknown item or unit is
    // dropped without a word.
    if (!FillFromItem(obj)) return 0;
    status = InsertRecord(obj);
  }
  if (status != 0)
    AddImportError(CString::Formatted("Error %d Writing to database at offset %ld", status,
                                      static_cast<long>(GetImportOffset())));
  return 0;
}

// The order and widths of the writes must match lineFields, because the import finds each field by
// its offset alone.
int CVelocityDB::ExportRecord(const uint8_t* record, FILE* out) {
  // The line of the newest update layout, so that an export reads back in.
  CVelocity v;
  FromRecord(record, v);
  // The eight blanks fill offsets 19 to 26, which the import does not read: 6 + 12 + 1 + 8 + 9 =
  // 36, where the price begins.
  std::fprintf(out, "%-6.6s%-12.12s%c%8s%-9.9s", v.CustomerNumber.c_str(), v.ItemNumber.c_str(),
               v.LineCode ? v.LineCode : ' ', "", v.LastInvoice.c_str());
  WriteReal(out, v.Price);
  std::fprintf(out, "%-4.4s", v.PriceCode.c_str());
  WriteReal(out, v.SalesmanCost);
  std::fputc(v.PriceFlag ? 'Y' : 'N', out);
  for (int q : v.WeeklyQuantities) WriteInt(out, q);
  WriteInt(out, v.YtdQuantity);
  WriteInt(out, v.FurtherQuantity);
  // The unit lands at offset 111 and the flag at 114; two dates, two costs and a quantity then
  // bring the line to 163 characters, 164 with its newline.
  std::fprintf(out, "%-3.3s%c", v.UnitCode.c_str(), v.Active ? 'Y' : 'N');
  WriteDate(out, v.PurchaseDate);
  WriteDate(out, v.SecondDate);
  WriteReal(out, v.OfficeCost);
  WriteReal(out, v.InvoiceCost);
  WriteInt(out, v.LastQuantity);
  std::fputc('\n', out);
  return 0;
}
