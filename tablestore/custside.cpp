/*
 * Turns the objects of five customer tables into fixed-layout records and back, and reads or
 * writes the host's text lines for some of them. A table's Def describes its keys, record fields
 * and line fields, and the base class works from that description; the ToRecord and FromRecord
 * overrides call the base first and then handle the bytes the description leaves out. Record
 * offsets are counted from 0 but key segments from 1, so a field moved in one list has to be moved
 * in the other. Searches build their key in a member buffer that later reads go on using, so a
 * walk and a lookup on the same key share state.
 */
#include "custside.h"

#include <algorithm>
#include <string>

#include "clock.h"
#include "customer.h"
#include "numparse.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {
// For a key on which several records may share a value and whose value an update may change, such
// as the payment date.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// Text cut to a width (upper-cased when asked), NUL-padded into a key buffer.
void PutKeyText(uint8_t* key, int width, const char* text, bool upper) {
  // Cutting to the width first is what keeps the memcpy below inside the key field.
  CString s = CString(text).Left(width);
  if (upper) s.MakeUpper();
  // Clears the whole width, so a short value is not followed by the tail of the previous search
  // value. Bytes beyond the width stay as they were.
  std::memset(key, 0, static_cast<size_t>(width));
  std::memcpy(key, s.c_str(), static_cast<size_t>(s.GetLength()));
}
}  // namespace

// ---- CUSTNOTE.DB --------------------------------------------------------------

const TableDef<CCustNote>& CCustNoteDB::Def() {
  using N = CCustNote;
  // Built once, on the first call; the lambda is there because the weekday flags are appended in a
  // loop.
  static const TableDef<CCustNote> def = [] {
    // Record layout: customer at 0, guide choice at 8 to 21, seven five-byte visit times at 23 to
    // 57, seven day flags at 58 to 64, and the note from 65 on.
    TableDef<CCustNote> d{
        .fileName = "CUSTNOTE.DB",
        .displayName = "Customer Notes",
        .recordLength = kFixedLength,
        .variable = true,
        .maxRecordLength = kMaxRecord,
        .keys = {Key{{Segment{1, 6, 0}}}},
        // The visit times and the note are ToRecord's and FromRecord's own.
        .fields = {{0, 6, Codec::TextUpper, &N::CustomerNumber},
                   {8, 4, Codec::Int32, &N::GuideSortType},
                   {12, 4, Codec::Int32, &N::GuideKind},
                   {16, 6, Codec::Text, &N::GuideId}},
    };
    // Sunday's flag is at 58 and Saturday's at 64, the last byte before the note.
    for (size_t i = 0; i < 7; ++i) d.fields.push_back({58 + static_cast<int>(i), 1, Codec::Flag, {&N::VisitDays, i}});
    return d;
  }();
  return def;
}

namespace {
// A stored "%2.2d:%2.2d" visit time; false when it is no time of day.
bool ParseVisitTime(const uint8_t* p, CVisitTime& out) {
  // The stored time has no terminator, so each pair of digits is copied into a small terminated
  // buffer: "08:30" gives 8 and 30. The separator byte p[2] is not looked at.
  char hour[3] = {static_cast<char>(p[0]), static_cast<char>(p[1]), 0};
  char minute[3] = {static_cast<char>(p[3]), static_cast<char>(p[4]), 0};
  long h = numparse::ToLong(hour);
  long m = numparse::ToLong(minute);
  // Leaves before out is touched, so the caller keeps the time it had.
  if (h < 0 || h > 23 || m < 0 || m > 59) return false;
  out.Hour = static_cast<int>(h);
  out.Minute = static_cast<int>(m);
  return true;
}
}  // namespace

void CCustNoteDB::ToRecord(const CCustNote& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  for (int i = 0; i < 7; ++i) {
    // Both numbers are padded to two digits, so 8 and 5 give "08:05", which exactly fills the
    // five-byte slot.
    CString t = CString::Formatted("%2.2d:%2.2d", obj.VisitTimes[i].Hour, obj.VisitTimes[i].Minute);
    fields::PutText(rec, 23 + 5 * i, 5, t);
  }
  // Clears up to the longest possible record, so rec must have room for kMaxRecord bytes. Without
  // this, the end of a longer note written earlier could remain behind a shorter one.
  std::memset(rec + kNoteOffset, 0, static_cast<size_t>(kMaxRecord - kNoteOffset));
  const int n = std::min(obj.NoteText.GetLength(), kMaxNote);
  std::memcpy(rec + kNoteOffset, obj.NoteText.c_str(), static_cast<size_t>(n));
}

// Needs m_lastLength to be the length of the record in rec, because the note has no length field
// of its own.
void CCustNoteDB::FromRecord(const uint8_t* rec, CCustNote& obj) {
  CTable::FromRecord(rec, obj);
  for (int i = 0; i < 7; ++i) {
    CVisitTime t;
    // A damaged time is skipped and the object keeps its value, 0:00 in a fresh one; ReadChecked
    // is what reports the damage.
    if (ParseVisitTime(rec + 23 + 5 * i, t)) obj.VisitTimes[i] = t;
  }
  // A 78-byte record leaves 13 bytes for the note: ten characters and the three zero bytes stored
  // after them. A record shorter than the note offset gives 0 instead of a negative length.
  const int avail = std::clamp(static_cast<int>(m_lastLength) - kNoteOffset, 0, kMaxNote);
  obj.NoteText = fields::GetText(rec, kNoteOffset, avail);
}

uint16_t CCustNoteDB::RecordLengthFor(const CCustNote& obj) {
  // The 68 is the note offset 65 plus three bytes that ToRecord leaves zero behind the text. An
  // empty note takes 68 bytes, ten characters take 78, and the longest note 4164, which fits the
  // 16-bit length.
  return static_cast<uint16_t>(68 + std::min(obj.NoteText.GetLength(), kMaxNote));
}

// Reads into a local object first, so out changes only when both the read and the time check
// succeed. The check uses the raw bytes in m_record because FromRecord passes over a bad time
// silently.
int CCustNoteDB::ReadChecked(int op, CCustNote& out) {
  CCustNote found;
  int status = ReadRecord(op, found, m_key.data(), 0);
  if (status != 0) return status;
  CVisitTime t;
  for (int i = 0; i < 7; ++i)
    if (!ParseVisitTime(m_record.data() + 23 + 5 * i, t)) return kStatusBadTime;
  out = found;
  return 0;
}

int CCustNoteDB::GetRecord(CCustNote& out, const char* customerNo) {
  PutKeyText(m_key.data(), 6, customerNo, true);
  return ReadChecked(recmgr::kGetEqual, out);
}

int CCustNoteDB::GetFirstRecord(CCustNote& out) { return ReadChecked(recmgr::kGetFirst, out); }
// Goes on with the m_key left by the read before it. GetRecord and SaveGuideChoice overwrite that
// buffer, so don't mix them into a walk on the same table object.
int CCustNoteDB::GetNextRecord(CCustNote& out) { return ReadChecked(recmgr::kGetNext, out); }

// Patches the raw record instead of going through an object, so the visit times, day flags and
// note already stored are carried over byte for byte.
int CCustNoteDB::SaveGuideChoice(const char* customerNo, int sortType, int guideKind, const char* guideId) {
  PutKeyText(m_key.data(), 6, customerNo, true);
  // Goes in as the size of the buffer and comes back as the length of the record found. Update is
  // given that same length, which keeps a long note whole.
  uint16_t len = static_cast<uint16_t>(m_record.size());
  int status = GetEqual(m_record.data(), &len, m_key.data(), 0);
  if (status == 0) {
    if (!LengthOk(len)) return kStatusWrongLength;
    fields::PutI32(m_record.data(), 8, sortType);
    fields::PutI32(m_record.data(), 12, guideKind);
    fields::PutText(m_record.data(), 16, 6, CString(guideId));
    return Update(m_record.data(), &len, m_key.data(), 0);
  }
  // Only a missing key leads to an insert; other errors go back to the caller.
  if (status != kStatusKeyNotFound) return status;
  // A new record: no visit day, the times empty, no note.
  std::fill(m_record.begin(), m_record.end(), 0);
  // Takes the same six upper-cased bytes that were searched for, so the next search for this
  // customer finds the new record.
  std::memcpy(m_record.data(), m_key.data(), 6);
  fields::PutI32(m_record.data(), 8, sortType);
  fields::PutI32(m_record.data(), 12, guideKind);
  fields::PutText(m_record.data(), 16, 6, CString(guideId));
  // The day flags are stored as letters, so the zero fill above does not set them.
  for (int i = 0; i < 7; ++i) m_record[static_cast<size_t>(58 + i)] = 'N';
  // The length RecordLengthFor gives for an empty note.
  len = 68;
  return Insert(m_record.data(), &len, m_key.data(), 0);
}

// ---- COLLECT.DB ---------------------------------------------------------------

CCustCollection::CCustCollection() : PaymentDate(qclock::FormatLocal(qclock::Now(), "%Y%m%d")) {}

const TableDef<CCustCollection>& CCustCollectionDB::Def() {
  using P = CCustCollection;
  // Key 0 lets many payments share a date. Key 1, customer and then date, does not allow
  // duplicates, so a customer has one payment record per date.
  static const TableDef<CCustCollection> def{
      .fileName = "COLLECT.DB",
      .displayName = "Customer Collections",
      .recordLength = kRecordLength,
      .pageSize = 4096,
      .keys = {Key{{Segment{1, 8, kDupMod}}}, Key{{Segment{9, 6, recmgr::kModifiable}, Segment{1, 8, recmgr::kModifiable}}}},
      .fields = {{0, 8, Codec::TextUpper, &P::PaymentDate},
                 {8, 6, Codec::TextUpper, &P::CustomerNumber},
                 {14, 30, Codec::Text, &P::CheckNumber},
                 {44, 4004, Codec::Text, &P::PaidInvoices},
                 {4048, 8, Codec::Float64, &P::CheckAmount},
                 {4056, 8, Codec::Float64, &P::CashAmount}},
  };
  return def;
}

void CCustCollectionDB::ToRecord(const CCustCollection& obj, uint8_t* rec) {
  // The base call also writes PaidInvoices, at the full 4004 bytes; the shorter text below has to
  // come after it to replace it.
  CTable::ToRecord(obj, rec);
  // The text always ends inside its field.
  fields::PutText(rec, 44, 4004, obj.PaidInvoices.Left(4003));
}

int CCustCollectionDB::GetFirstFromDate(CCustCollection& out, const char* date, bool orLater) {
  PutKeyText(m_keys[0], 8, date, true);
  // Cut and upper-cased the same way as the key, so the comparison below sees what the search saw.
  const CString wanted = CString(date).Left(8).MakeUpper();
  CCustCollection found;
  // Year, month and day stand in that order in the text, so key order is date order and this finds
  // the earliest payment not before the date.
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_keys[0], 0);
  if (status != 0) return status;
  // Asked for the 5th when the next payment is from the 8th, this answers not found; with orLater
  // true the payment of the 8th is returned.
  if (!orLater && found.PaymentDate != wanted) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CCustCollectionDB::GetNextRecord(CCustCollection& out, int keyNo) {
  // Also guards the index into m_keys, which has two buffers, one for each key.
  if (keyNo < 0 || keyNo > 1) return kStatusBadKeyNumber;
  return ReadRecord(recmgr::kGetNext, out, m_keys[keyNo], keyNo);
}

// ---- CUSTRTE.DB ---------------------------------------------------------------

const TableDef<CCustRte>& CCustRteDB::Def() {
  using R = CCustRte;
  // The key covers customer, ship-to code and weekday, so a ship-to has a separate record for each
  // delivery day. On the update line the ship-to code starts at 7, not 6, because the weekday
  // digit comes before it.
  static const TableDef<CCustRte> def{
      .fileName = "CUSTRTE.DB",
      .displayName = "Customer Route",
      .tableNumber = 24,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 9, 0}}}},
      // The weekday digit at 8 is ToRecord's and FromRecord's own.
      .fields = {{0, 6, Codec::Text, &R::CustomerNumber},
                 {6, 2, Codec::Text, &R::ShipToCode},
                 {9, 3, Codec::Text, &R::Code9},
                 {12, 3, Codec::Text, &R::Code12},
                 {16, 4, Codec::Time32, &R::Date16}},
      .lineLengths = {{0, 26}},
      .lineFields = {{0, 6, LineCodec::Text, &R::CustomerNumber},
                     {7, 2, LineCodec::Text, &R::ShipToCode},
                     {9, 3, LineCodec::Text, &R::Code9},
                     {12, 3, LineCodec::Text, &R::Code12}},
      .deleteLineLength = 10,
      .deleteMessage = "Error %d Deleting CustRte %s",
      .keepObject = true,
  };
  return def;
}

void CCustRteDB::ToRecord(const CCustRte& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // This byte is the last one of the key, so the days of one ship-to sort from Sunday '1' to
  // Saturday '7'.
  rec[8] = static_cast<uint8_t>('1' + obj.Weekday);
}

void CCustRteDB::FromRecord(const uint8_t* rec, CCustRte& obj) {
  CTable::FromRecord(rec, obj);
  obj.Weekday = static_cast<char>(rec[8]) - '1';
}

int CCustRteDB::DeleteRecord(const char* key9) {
  // Not upper-cased, since this table stores its customer number and ship-to code as plain text.
  PutKeyText(m_key.data(), 9, key9, false);
  return DeleteAtKey(m_key.data(), 0);
}

// Problems with a line are added to the import errors and the result is 0 in each case, so one bad
// line is not returned as a failure.
int CCustRteDB::ImportRecord(char firstByte) {
  const auto& d = Def();
  // Must hold the longest line in lineLengths; enlarge both together.
  char line[26];
  // Reads just enough for a delete line. A newline at position 9 marks a delete; otherwise these
  // ten bytes are the start of an update line.
  int have = ReadImportLine(firstByte, line, d.deleteLineLength);
  if (have == d.deleteLineLength && line[9] == '\n') {
    CString key(line, 9);
    int status = DeleteRecord(key);
    // Deleting a route day that is not there is no error.
    if (status != 0 && status != kStatusKeyNotFound) AddImportError(FormatMessage(d.deleteMessage, status, key));
    return 0;
  }
  const int full = GetImportLineLength();
  // Fetches the other 16 bytes of a 26-byte update line. If the first read came up short, nothing
  // more is read and the length check below rejects the line.
  if (have == d.deleteLineLength) have += ReadImport(line + have, full - have);
  if (have < full || line[full - 1] != '\n') {
    ImportFormatError();
    return 0;
  }
  CCustRte route;
  if (!ApplyLineFields(d.lineFields, line, route)) {
    ImportFormatError();
    return 0;
  }
  route.Weekday = line[6] - '1';
  qclock::Time date;
  // A date that does not parse leaves Date16 at 0, and the route is still written.
  if (ParseShortDate(CString(line + 15, 10), date)) route.Date16 = date;
  int status = WriteImported(route);
  if (status != 0) AddImportError(FormatMessage(d.writeMessage, status));
  return 0;
}

// ---- SHIPTO.DB ----------------------------------------------------------------

const TableDef<CCustShipTo>& CCustShipToDB::Def() {
  using S = CCustShipTo;
  static const TableDef<CCustShipTo> def{
      .fileName = "SHIPTO.DB",
      .displayName = "Customer Ship To",
      .tableNumber = 23,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 8, 0}}}},
      // Zip, phone and fax have stored forms of their own (ToRecord).
      .fields = {{0, 6, Codec::TextUpper, &S::CustomerNumber},
                 {6, 2, Codec::TextUpper, &S::ShipToCode},
                 {8, 20, Codec::Text, &S::Attention},
                 {28, 25, Codec::Text, {&S::Address, 0}},
                 {53, 25, Codec::Text, {&S::Address, 1}},
                 {78, 25, Codec::Text, {&S::Address, 2}},
                 {103, 15, Codec::Text, &S::City},
                 {128, 6, Codec::TextUpper, &S::TaxJurisdiction},
                 {134, 25, Codec::Text, &S::Name},
                 {169, 2, Codec::TextUpper, &S::State}},
      .lineLengths = {{0, 185}},
      .lineFields = {{0, 6, LineCodec::Text, &S::CustomerNumber},
                     {6, 2, LineCodec::Text, &S::ShipToCode},
                     {8, 25, LineCodec::Text, &S::Name},
                     {33, 25, LineCodec::Text, {&S::Address, 0}},
                     {58, 25, LineCodec::Text, {&S::Address, 1}},
                     {83, 25, LineCodec::Text, {&S::Address, 2}},
                     {108, 15, LineCodec::Text, &S::City},
                     {123, 2, LineCodec::Text, &S::State},
                     {125, 10, LineCodec::Text, &S::Zip},
                     {135, 20, LineCodec::Text, &S::Attention},
                     {158, 10, LineCodec::Text, &S::Phone},
                     {168, 10, LineCodec::Text, &S::Fax},
                     {178, 6, LineCodec::Text, &S::TaxJurisdiction}},
      .deleteLineLength = 9,
      .deleteFields = {{0, 6, LineCodec::Text, &S::CustomerNumber}, {6, 2, LineCodec::Text, &S::ShipToCode}},
      .deleteMessage = "Error %d Deleting ShipTo %s",
      .keepObject = true,
  };
  return def;
}

void CCustShipToDB::ToRecord(const CCustShipTo& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // Strips the punctuation, so "(555) 123-4567" is stored as 5551234567. Fax, phone and zip are
  // missing from the field list, so these lines are what stores them.
  fields::PutText(rec, 118, 10, CCustomerDB::StoredDigits(obj.Fax, " -()", 10));
  fields::PutText(rec, 159, 10, CCustomerDB::StoredDigits(obj.Phone, " -()", 10));
  fields::PutText(rec, 171, 9, CCustomerDB::StoredDigits(obj.Zip, " -", 9));
}

namespace {
// Replaces each byte outside printable ASCII with a blank, one for one, so the text keeps its
// length and column positions.
CString Printable(CString s) {
  for (int i = 0; i < s.GetLength(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c > 0x7E) s.SetAt(i, ' ');
  }
  return s;
}
}  // namespace

void CCustShipToDB::FromRecord(const uint8_t* rec, CCustShipTo& obj) {
  CTable::FromRecord(rec, obj);
  obj.Fax = Printable(CCustomerDB::PhoneForm(fields::GetText(rec, 118, 10)));
  obj.Phone = Printable(CCustomerDB::PhoneForm(fields::GetText(rec, 159, 10)));
  obj.Zip = Printable(CCustomerDB::ZipForm(fields::GetText(rec, 171, 9)));
}

// Splits by position: the customer number must fill all six places, padded if shorter, or the
// ship-to code is cut from the wrong place.
int CCustShipToDB::DeleteRecord(const char* key8) {
  CString k(key8);
  CCustShipTo obj;
  obj.CustomerNumber = k.Left(6);
  obj.ShipToCode = k.Mid(6, 2);
  return DeleteRecordByObjectKey(obj);
}

// Writes the record in the layout of the host's update line, using the same lineFields the import
// uses.
int CCustShipToDB::ExportRecord(const uint8_t* record, FILE* out) {
  CCustShipTo s;
  FromRecord(record, s);
  // Starts as blanks with a closing newline, so an empty field and the unassigned columns 155 to
  // 157 come out blank.
  std::string line(static_cast<size_t>(Def().LineLengthFor(0)), ' ');
  line.back() = '\n';
  auto put = [&line](int pos, int width, const CString& text) {
    // Right-aligned in the field, cut to it.
    CString t = text.Left(width);
    // A five-character name in the 25 columns from 8 starts at 28. As many characters are replaced
    // as are put in, so the line length never changes.
    line.replace(static_cast<size_t>(pos + width - t.GetLength()), static_cast<size_t>(t.GetLength()), t.str());
  };
  for (const auto& f : Def().lineFields) put(f.pos, f.width, f.ref.GetText(s));
  // The loop has put in the phone in its punctuated form, 14 characters cut to ten. The ten stored
  // digits go over it, and the fax follows the same way, so both lines must come after the loop.
  put(158, 10, fields::GetText(record, 159, 10));
  put(168, 10, fields::GetText(record, 118, 10));
  // A zero byte from a record field would otherwise end up in the text line.
  for (char& c : line)
    if (c == 0) c = ' ';
  return std::fwrite(line.data(), 1, line.size(), out) == line.size() ? 0 : recmgr::kIoError;
}

// ---- VELYR.DB -----------------------------------------------------------------

const TableDef<CVelYr>& CVelYrDB::Def() {
  using V = CVelYr;
  static const TableDef<CVelYr> def = [] {
    TableDef<CVelYr> d{
        .fileName = "VELYR.DB",
        .displayName = "Customer Item History",
        .tableNumber = 26,
        .recordLength = kRecordLength,
        .keys = {Key{{Segment{1, 23, 0}}}},
        .fields = {{0, 6, Codec::TextUpper, &V::CustomerNumber},
                   {8, 4, Codec::Int32, &V::Number8},
                   {12, 12, Codec::TextUpper, &V::ItemNumber},
                   {24, 3, Codec::TextUpper, &V::UnitCode}},
        .lineLengths = {{0, 266}},
        .lineFields = {{0, 6, LineCodec::Text, &V::CustomerNumber},
                       {6, 6, LineCodec::Number, &V::Number8},
                       {12, 12, LineCodec::Text, &V::ItemNumber},
                       {24, 3, LineCodec::Text, &V::UnitCode}},
        .keepObject = true,
    };
    // In the record, the 14 integers fill 28 to 83 and the 14 floats 84 to 139, the end of the 140
    // bytes. In the line, six-column integers run from 27 to 110 and eleven-column reals from 111
    // to 264, just before the newline at 265. Changing the count or a width moves everything
    // behind it.
    for (size_t i = 0; i < 14; ++i) {
      const int n = static_cast<int>(i);
      d.fields.push_back({28 + 4 * n, 4, Codec::Int32, {&V::IntValues, i}});
      d.fields.push_back({84 + 4 * n, 4, Codec::Float32, {&V::FloatValues, i}});
      d.lineFields.push_back({27 + 6 * n, 6, LineCodec::Number, {&V::IntValues, i}});
      d.lineFields.push_back({111 + 11 * n, 11, LineCodec::Real, {&V::FloatValues, i}});
    }
    return d;
  }();
  return def;
}

