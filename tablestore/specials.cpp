/*
 * Maps three tables between objects, fixed-length records and the text lines of import and export.
 * Each Def describes a table's layout, keys and line columns for CTable, and the methods here add
 * what that description cannot express: the kind word, dates in lines, and the end time of a
 * special. Reads of specials pass through ExpiredAs4, which reports an ended special as not found
 * after the object has been filled. Lookups and walks share the m_key and m_record buffers of
 * their table object, so each call overwrites what the previous one left there.
 */
#include "specials.h"

#include "valuehelpers.h"

using namespace tbl;

namespace {

// A month/day/year field of a line; a text that is no date leaves the time
// as it was.
void ParseDateField(const char* p, int width, qclock::Time& out) {
  // The column is followed directly by the next one, with no NUL between them, so exactly width
  // characters are copied out before parsing.
  CString text(p, width);
  ParseShortDate(text.c_str(), out);
}

// The format both pads and cuts to 10 characters, so the columns after a date stay in place
// whatever FormatLocal returns.
CString ExportDate(qclock::Time t) {
  CString s(qclock::FormatLocal(t, "%m/%d/%Y"));
  return CString::Formatted("%-10.10s", s.c_str());
}

// A key text cut or padded with blanks to its width.
CString KeyText(const char* text, int width) {
  // Cutting comes first, so a text that is too long skips the loop: "SP1" at width 6 gains three
  // blanks, while "SP000123" becomes "SP0001".
  CString t = CString(text).Left(width);
  while (t.GetLength() < width) t += ' ';
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// SPECIAL.DB

const TableDef<CSpecial>& CSpecialDB::Def() {
  using C = CSpecial;
  // Key segments count bytes from 1, field offsets from 0. Key 0 covers bytes 1 to 21, which are
  // id, item and unit at offsets 0 to 20, and is unique. Key 1 starts at byte 7, offset 6, and
  // covers item and unit only; it allows duplicates because one item unit can have specials under
  // several ids.
  static const TableDef<C> def{
      .fileName = "SPECIAL.DB",
      .displayName = "Specials",
      .tableNumber = 12,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 21, 0}}}, Key{{Segment{7, 15, recmgr::kDuplicates}}}},
      // The kind word at offset 48 is written by ToRecord.
      .fields = {{0, 6, Codec::TextUpper, &C::SpecialId},
                 {6, 12, Codec::TextUpper, &C::ItemNumber},
                 {18, 3, Codec::TextUpper, &C::UnitCode},
                 {24, 4, Codec::Time32, &C::EndTime},
                 {28, 1, Codec::Flag, &C::Restricted},
                 {29, 1, Codec::Flag, &C::ExtraFlag},
                 {32, 4, Codec::Float32, &C::Amount1},
                 {36, 4, Codec::Float32, &C::Amount2},
                 {40, 4, Codec::Float32, &C::Amount3},
                 {44, 4, Codec::Float32, &C::Amount4}},
      .lineLengths = {{0, 87}},
      // The end date is read by ParseLineExtra.
      .lineFields = {{8, 11, LineCodec::Real, &C::Amount1},
                     {19, 12, LineCodec::Text, &C::ItemNumber},
                     {31, 11, LineCodec::Real, &C::Amount2},
                     {42, 11, LineCodec::Real, &C::Amount3},
                     {53, 11, LineCodec::Real, &C::Amount4},
                     {64, 1, LineCodec::FlagUpper, &C::Restricted},
                     {65, 3, LineCodec::Text, &C::UnitCode},
                     {68, 1, LineCodec::FlagUpper, &C::ExtraFlag},
                     {79, 6, LineCodec::Text, &C::SpecialId},
                     {85, 1, LineCodec::FlagUpper, &C::Kind}},
      .deleteLineLength = 22,
      .deleteFields = {{0, 6, LineCodec::Text, &C::SpecialId},
                       {6, 12, LineCodec::Text, &C::ItemNumber},
                       {18, 3, LineCodec::Text, &C::UnitCode}},
      .deleteMessage = "Error %d Deleting Special for %s",
      .writeMessage = "Error %d Writing to database",
      .badLine = BadLine::SkipsLine,
  };
  return def;
}

void CSpecialDB::ToRecord(const CSpecial& obj, uint8_t* rec) {
  // The base class writes the fields listed in Def; the word at 48 is not among them and fills the
  // last four bytes of the 52-byte record.
  CTable::ToRecord(obj, rec);
  // The kind is a whole word: the letter and three zero bytes.
  fields::PutU32(rec, 48, obj.Kind ? 0x59u : 0x4Eu);
}

void CSpecialDB::FromRecord(const uint8_t* rec, CSpecial& obj) {
  CTable::FromRecord(rec, obj);
  // The whole word is compared, so any value other than 0x59 reads as a discount.
  obj.Kind = fields::GetU32(rec, 48) == 0x59u;
}

// Only a success is changed; other statuses pass through as they are. The comparison is strict, so
// a special ending exactly now is still current. The object has to stay a reference: callers pass
// it in the same call that reads the record into it, and its end time must be looked at after that
// read.
int CSpecialDB::ExpiredAs4(int status, const CSpecial& s, bool includeExpired) const {
  if (status == 0 && !includeExpired && s.EndTime < qclock::Now()) return kStatusKeyNotFound;
  return status;
}

// Looks at one record only. When the first special has ended this answers 4 although later ones
// may be current; GetNextRecord goes on from there with the same key number.
int CSpecialDB::GetFirstRecord(CSpecial& out, int keyNum) {
  return ExpiredAs4(ReadRecord(recmgr::kGetFirst, out, m_key.data(), keyNum), out, false);
}

int CSpecialDB::GetNextRecord(CSpecial& out, int keyNum, bool includeExpired) {
  return ExpiredAs4(ReadRecord(recmgr::kGetNext, out, m_key.data(), keyNum), out, includeExpired);
}

// Seeks the first key at or above the item unit, then checks that the record found really belongs
// to it. Only the first of several specials is tried: if it has ended the answer is 4, even when a
// later one is current. A caller going on with GetNextRecord along kKeyItemUnit has to compare
// item and unit itself, since that walk runs on into the next item unit.
int CSpecialDB::GetFirstForItem(CSpecial& out, const char* item, const char* unit, bool includeExpired) {
  // Item "A100" with unit "CS" gives "A100", eight blanks and "CS ", 15 characters in all, the
  // same bytes a record holds at offsets 6 to 20.
  const CString key = FixedKeyPart(item, 12) + FixedKeyPart(unit, 3);
  std::memcpy(m_key.data(), key.c_str(), 15);
  // Goes in as the size of the buffer and is checked afterwards as the length of the record read.
  uint16_t len = static_cast<uint16_t>(m_record.size());
  int status = GetGreaterOrEqual(m_record.data(), &len, m_key.data(), kKeyItemUnit);
  if (status != 0) return status;
  if (!LengthOk(len)) return kStatusWrongLength;
  // The next item unit in key order is not this one's special.
  if (std::memcmp(m_record.data() + 6, key.c_str(), 15) != 0) return kStatusKeyNotFound;
  m_lastLength = len;
  FromRecord(m_record.data(), out);
  return ExpiredAs4(0, out, includeExpired);
}

int CSpecialDB::DeleteRecord(const char* key) {
  // Padding to 21 first lets the three parts be cut at fixed places; a short text leaves the later
  // parts blank.
  const CString t = KeyText(key, 21);
  CSpecial obj;
  obj.SpecialId = t.Mid(0, 6);
  obj.ItemNumber = t.Mid(6, 12);
  obj.UnitCode = t.Mid(18, 3);
  return DeleteRecordByObjectKey(obj);
}

void CSpecialDB::ParseLineExtra(const char* line, int /*length*/, CSpecial& obj) {
  // Columns 69 to 78 are the gap that lineFields leaves between ExtraFlag at 68 and SpecialId at
  // 79.
  ParseDateField(line + 69, 10, obj.EndTime);
}

// An import line for an ended special acts as a delete. EndTime must be set before this runs: the
// default of 0 also lies before now and would remove the stored special.
int CSpecialDB::WriteImported(CSpecial& obj) {
  // No end date reads as -1, which is before any now: such a special could
  // never price, so it is treated as ended.
  if (obj.EndTime < qclock::Now()) return DeleteRecordByObjectKey(obj);
  return CTable::WriteImported(obj);
}

// ---------------------------------------------------------------------------
// SPCLHDR.DB

const TableDef<CSpecialHdr>& CSpecialHdrDB::Def() {
  using C = CSpecialHdr;
  static const TableDef<C> def{
      .fileName = "SPCLHDR.DB",
      .displayName = "Item Specials Header",
      .tableNumber = 43,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &C::SpecialId},
                 {6, 30, Codec::Text, &C::Description},
                 {36, 1, Codec::Flag, &C::OpenToAll},
                 {40, 4, Codec::Time32, &C::EndTime},
                 {44, 4, Codec::Time32, &C::StartTime}},
      .lineLengths = {{0, 58}},
      // The dates are read by ParseLineExtra.
      .lineFields = {{0, 6, LineCodec::Text, &C::SpecialId},
                     {6, 30, LineCodec::Text, &C::Description},
                     {36, 1, LineCodec::FlagUpper, &C::OpenToAll}},
      .deleteLineLength = 7,
      .deleteFields = {{0, 6, LineCodec::Text, &C::SpecialId}},
      .deleteMessage = "Error %d Deleting Order Guide Hdr %s",
      .writeMessage = "Error %d Writing to Database",
  };
  return def;
}

// The line has the start date first, at 37, and the end date at 47; the record holds them the
// other way round, the end at 40 and the start at 44.
void CSpecialHdrDB::ParseLineExtra(const char* line, int /*length*/, CSpecialHdr& obj) {
  ParseDateField(line + 37, 10, obj.StartTime);
  ParseDateField(line + 47, 10, obj.EndTime);
}

int CSpecialHdrDB::GetRecord(CSpecialHdr& out, const char* specialId) {
  CSpecialHdr key;
  key.SpecialId = CString(specialId).Left(6);
  // Building the key from an object puts the id through the same field description as stored
  // records, so its case and padding match.
  KeyOfObject(key, 0, m_key.data());
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CSpecialHdrDB::DeleteRecord(const char* specialId) {
  CSpecialHdr key;
  key.SpecialId = CString(specialId).Left(6);
  return DeleteRecordByObjectKey(key);
}

int CSpecialHdrDB::ExportRecord(const uint8_t* record, FILE* out) {
  CSpecialHdr h;
  FromRecord(record, h);
  // Each width is both minimum and maximum, which keeps the columns where lineFields expects them:
  // 6 + 30 + 1, two dates of 10 and the newline make the 58 of lineLengths.
  CString line = CString::Formatted("%6.6s%30.30s%c", h.SpecialId.c_str(), h.Description.c_str(), h.OpenToAll ? 'Y' : 'N');
  line += ExportDate(h.StartTime) + ExportDate(h.EndTime) + "\n";
  std::fwrite(line.c_str(), 1, static_cast<size_t>(line.GetLength()), out);
  return 0;
}

// ---------------------------------------------------------------------------
// SPCLCST.DB

const TableDef<CSpecialCust>& CSpecialCustDB::Def() {
  using C = CSpecialCust;
  // Key 0 is the special id at offset 18 and allows duplicates, since many entries share one
  // special. It cannot single out an entry, so recordKey names key 1, the unique 24 bytes of all
  // four texts.
  static const TableDef<C> def{
      .fileName = "SPCLCST.DB",
      .displayName = "Specials Customer List",
      .tableNumber = 44,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{19, 6, recmgr::kDuplicates}}}, Key{{Segment{1, 24, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &C::CustomerNumber},
                 {6, 4, Codec::TextUpper, &C::Chain},
                 {10, 8, Codec::TextUpper, &C::Franchise},
                 {18, 6, Codec::TextUpper, &C::SpecialId},
                 {24, 1, Codec::Flag, &C::Included}},
      .lineLengths = {{0, 26}},
      .lineFields = {{0, 6, LineCodec::Text, &C::CustomerNumber},
                     {6, 4, LineCodec::Text, &C::Chain},
                     {10, 8, LineCodec::Text, &C::Franchise},
                     {18, 6, LineCodec::Text, &C::SpecialId},
                     {24, 1, LineCodec::FlagUpper, &C::Included}},
      .deleteLineLength = 25,
      .deleteFields = {{0, 6, LineCodec::Text, &C::CustomerNumber},
                       {6, 4, LineCodec::Text, &C::Chain},
                       {10, 8, LineCodec::Text, &C::Franchise},
                       {18, 6, LineCodec::Text, &C::SpecialId}},
      .deleteMessage = "Error %d Deleting Order Guide Cust %s",
      .writeMessage = "Error %d Writing to Database",
      .recordKey = kKeyEntry,
  };
  return def;
}

int CSpecialCustDB::GetRecord(CSpecialCust& out, const char* key) {
  // These bytes go straight into m_key without passing through an object, so padding and upper
  // case are applied here. The entry for chain "AB12" under "SP0001" is six blanks, "AB12", eight
  // blanks and "SP0001".
  CString k = KeyText(key, 24).MakeUpper();
  std::memcpy(m_key.data(), k.c_str(), 24);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), kKeyEntry);
}

int CSpecialCustDB::DeleteRecord(const char* key) {
  const CString t = KeyText(key, 24);
  CSpecialCust obj;
  obj.CustomerNumber = t.Mid(0, 6);
  obj.Chain = t.Mid(6, 4);
  obj.Franchise = t.Mid(10, 8);
  obj.SpecialId = t.Mid(18, 6);
  return DeleteRecordByObjectKey(obj);
}

int CSpecialCustDB::ExportRecord(const uint8_t* record, FILE* out) {
  CSpecialCust c;
  FromRecord(record, c);
  // 6 + 4 + 8 + 6 characters, the flag and the newline make the 26 that an import line has.
  CString line = CString::Formatted("%6.6s%4.4s%8.8s%6.6s%c\n", c.CustomerNumber.c_str(), c.Chain.c_str(),
                                    c.Franchise.c_str(), c.SpecialId.c_str(), c.Included ? 'Y' : 'N');
  std::fwrite(line.c_str(), 1, static_cast<size_t>(line.GetLength()), out);
  return 0;
}
