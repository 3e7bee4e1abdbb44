/*
 * Stores order guides in two tables, one header per guide and one record per guide line, tied
 * together by the six-character guide number. Each Def() describes keys, record and import lines
 * to the CTable base, while the methods here build search keys in m_key and check what a read
 * returned. A "greater or equal" read can land on another owner or guide, so such searches compare
 * the record found with a saved copy of the key before they fill the caller's object. Both buffers
 * are members, so each call overwrites what the last one left there.
 */
#include "guides.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "clock.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// Copies a text at its width, NUL-padded, optionally upper-cased.
void PutPart(uint8_t* key, int off, int width, const char* text, bool upper) {
  CString s = CString(text ? text : "").Left(width);
  if (upper) s.MakeUpper();
  fields::PutText(key, off, width, s, fields::Pad::Nul);
}

// Places a given owner part over the blanks of the level key.
void PutOver(uint8_t* key, int off, int width, const CString& text) {
  // Copies no more than the text's own length, so a short owner keeps the blanks already in the
  // key: "123" in the customer part stays "123" and three blanks. PutPart would fill with NULs
  // instead.
  int n = std::min(text.GetLength(), width);
  std::memcpy(key + off, text.c_str(), static_cast<size_t>(n));
}

// An owner part counts as absent when it is empty or is exactly its full width of blanks.
bool IsGiven(const CString& s, int width) { return !s.IsEmpty() && s != CString(' ', width); }

// A date as the update lines write it, or blanks for none.
void WriteDate(FILE* out, qclock::Time t) {
  std::string d = qclock::FormatLocal(t, "%m/%d/%Y");
  std::fprintf(out, "%10s", d.c_str());
}

// The sign follows the digits and takes a column of its own, a blank when the number is not
// negative: -25 at 10 digits comes out as eight blanks, "25" and "-".
void WriteNumber(FILE* out, long v, int digits) {
  std::fprintf(out, "%*ld%c", digits, v < 0 ? -v : v, v < 0 ? '-' : ' ');
}
}  // namespace

// ---- GDEHDR.DB -------------------------------------------------------------

const TableDef<CGuideHdr>& CGuideHdrDB::Def() {
  // Key 0 is the guide number alone. Key 1 is chain, franchise, customer and guide number, 4 + 8 +
  // 6 + 6 = 24 bytes, and is modifiable, so a guide can change owner while its number stays fixed.
  static const TableDef<CGuideHdr> def{
      .fileName = "GDEHDR.DB",
      .displayName = "Order Guide Header",
      .tableNumber = 28,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{19, 6, 0}}}, Key{{Segment{1, 24, recmgr::kModifiable}}}},
      .fields = {{0, 4, Codec::TextUpper, &CGuideHdr::Chain},
                 {4, 8, Codec::TextUpper, &CGuideHdr::Franchise},
                 {12, 6, Codec::TextUpper, &CGuideHdr::CustomerNumber},
                 {18, 6, Codec::TextUpper, &CGuideHdr::GuideNumber},
                 {24, 35, Codec::Text, &CGuideHdr::Description}},
      .lineLengths = {{0, 60}},
      .lineFields = {{0, 6, LineCodec::Text, &CGuideHdr::GuideNumber},
                     {6, 6, LineCodec::Text, &CGuideHdr::CustomerNumber},
                     {12, 4, LineCodec::Text, &CGuideHdr::Chain},
                     {16, 8, LineCodec::Text, &CGuideHdr::Franchise},
                     {24, 35, LineCodec::Text, &CGuideHdr::Description}},
      .deleteLineLength = 7,
      .deleteFields = {{0, 6, LineCodec::Text, &CGuideHdr::GuideNumber}},
      .deleteMessage = "Error %d Deleting Order Guide Hdr %s",
  };
  return def;
}

// For key 1 the value must already hold all four parts at their fixed offsets (0, 4, 12 and 18); a
// shorter value is filled up with NULs, not blanks.
int CGuideHdrDB::GetRecord(CGuideHdr& out, const char* value, int keyNum) {
  if (keyNum != 0 && keyNum != 1) return kStatusBadKeyNumber;
  PutPart(m_key.data(), 0, keyNum == 0 ? 6 : 24, value, true);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), keyNum);
}

// Finds the first guide from the given owner on. A customer outranks the franchise and chain,
// which are then left blank in the key; a franchise outranks the chain, which still goes into the
// key but is not compared. With no owner given, the first guide at or after the blank key is
// accepted. The arguments used are upper-cased in place, even when nothing is found.
int CGuideHdrDB::FindGuide(CGuideHdr& out, CString& customer, CString& franchise, CString& chain) {
  // Chain, franchise and customer blank, and a guide number below every number.
  uint8_t* k = m_key.data();
  std::memset(k, ' ', 18);
  std::memset(k + 18, 0, 6);
  enum class Mode { None, Customer, Franchise, Chain } mode = Mode::None;
  if (IsGiven(customer, 6)) {
    customer.MakeUpper();
    PutOver(k, 12, 6, customer);
    mode = Mode::Customer;
  } else if (IsGiven(franchise, 8)) {
    franchise.MakeUpper();
    PutOver(k, 4, 8, franchise);
    mode = Mode::Franchise;
  }
  if (mode != Mode::Customer && IsGiven(chain, 4)) {
    chain.MakeUpper();
    PutOver(k, 0, 4, chain);
    if (mode == Mode::None) mode = Mode::Chain;
  }
  uint8_t want[18];
  std::memcpy(want, k, sizeof want);  // the read overwrites the key buffer

  CGuideHdr found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, k, 1);
  // The end of the file means that no key is equal or greater, which to the caller is simply a
  // guide not found.
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  const uint8_t* rec = m_record.data();
  switch (mode) {
    case Mode::Customer:
      if (std::memcmp(rec + 12, want + 12, 6) != 0) return kStatusKeyNotFound;
      break;
    case Mode::Franchise:
      if (std::memcmp(rec + 4, want + 4, 8) != 0) return kStatusKeyNotFound;
      break;
    case Mode::Chain:
      if (std::memcmp(rec, want, 4) != 0) return kStatusKeyNotFound;
      break;
    case Mode::None:
      break;
  }
  out = found;
  return 0;
}

int CGuideHdrDB::DeleteRecord(const char* guideNumber) {
  CGuideHdr obj;
  obj.GuideNumber = CString(guideNumber ? guideNumber : "").Left(6);
  return DeleteRecordByObjectKey(obj);
}

// Probes "000001", "000002" and so on until one is missing: with 1 and 2 taken the third probe
// returns "000003". On success *status holds kStatusKeyNotFound, not 0, so callers should test the
// returned number for being empty. Nothing is reserved; the number is taken only once a header is
// inserted.
CString CGuideHdrDB::NextGuideNumber(int* status) {
  uint8_t* k = m_key.data();
  for (int n = 1; n <= 999999; ++n) {
    CString number = CString::Formatted("%.6d", n);
    fields::PutText(k, 0, 6, number);
    int probe = ProbeKey(recmgr::kGetEqual, k, 0);
    if (probe == 0) continue;
    if (status) *status = probe;
    // Only a number the table answered "not found" for is free; a table that
    // could not be read gives none.
    return probe == kStatusKeyNotFound ? number : CString();
  }
  // All 999999 numbers are in use.
  if (status) *status = kStatusDuplicate;
  return CString();
}

int CGuideHdrDB::ExportRecord(const uint8_t* record, FILE* out) {
  CGuideHdr h;
  FromRecord(record, h);
  // The widths put the fields at 0, 6, 12, 16 and 24, the offsets of the import line, and the
  // newline makes up its length of 60.
  std::fprintf(out, "%6s%6s%4s%8s%35s\n", h.GuideNumber.c_str(), h.CustomerNumber.c_str(), h.Chain.c_str(),
               h.Franchise.c_str(), h.Description.c_str());
  return 0;
}

// ---- GDEITEM.DB ------------------------------------------------------------

const TableDef<CGuideItem>& CGuideItemDB::Def() {
  static const TableDef<CGuideItem> def{
      .fileName = "GDEITEM.DB",
      .displayName = "Order Guide Item",
      .tableNumber = 29,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, kDupMod}, Segment{7, 4, kDupMod, recmgr::kInteger}}},
               Key{{Segment{1, 6, 0}, Segment{11, 4, 0, recmgr::kInteger}}}},
      .fields = {{0, 6, Codec::TextUpper, &CGuideItem::GuideNumber},
                 {6, 4, Codec::Int32, &CGuideItem::Sequence},
                 {10, 4, Codec::Int32, &CGuideItem::LineNumber},
                 {14, 12, Codec::TextUpper, &CGuideItem::ItemNumber},
                 {26, 3, Codec::TextUpper, &CGuideItem::UnitCode},
                 {29, 4, Codec::Time32, &CGuideItem::Date}},
      .lineLengths = {{0, 52}},
      // The date (41, 10) is parsed in ParseLineExtra.
      .lineFields = {{0, 6, LineCodec::Text, &CGuideItem::GuideNumber},
                     {6, 10, LineCodec::Number, &CGuideItem::Sequence},
                     {16, 12, LineCodec::Text, &CGuideItem::ItemNumber},
                     {28, 3, LineCodec::Text, &CGuideItem::UnitCode},
                     {31, 10, LineCodec::Number, &CGuideItem::LineNumber}},
      // A delete line names the line number where a full line has the sequence.
      .deleteLineLength = 17,
      .deleteFields = {{0, 6, LineCodec::Text, &CGuideItem::GuideNumber},
                       {6, 10, LineCodec::Number, &CGuideItem::LineNumber}},
      .deleteMessage = "Error %d Deleting Order Guide Item %s",
      .recordKey = 1,
  };
  return def;
}

// Serves both keys: the number follows the guide number at byte 6 of the key buffer, although in
// the record the sequence is at 6 and the line number at 10.
void CGuideItemDB::PutKey(const char* guideNumber, bool upper, int32_t number) {
  PutPart(m_key.data(), 0, 6, guideNumber, upper);
  fields::PutI32(m_key.data(), 6, number);
}

// Searches from number 0 on, by sequence along key 0 or by line number along key 1. A guide
// without items lands on the next guide's first line, where the comparison of the six guide bytes
// turns it into "not found".
int CGuideItemDB::FindFirstItem(CGuideItem& out, const char* guideNumber, int keyNum) {
  if (keyNum != 0 && keyNum != 1) return kStatusBadKeyNumber;
  PutKey(guideNumber, true, 0);
  uint8_t want[6];
  std::memcpy(want, m_key.data(), sizeof want);
  CGuideItem found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), keyNum);
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  if (std::memcmp(m_record.data(), want, sizeof want) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

// The guide number is upper-cased here only for key 0; for key 1 it goes into the key as given.
int CGuideItemDB::GetRecord(CGuideItem& out, const char* guideNumber, int32_t number, int keyNum) {
  if (keyNum != 0 && keyNum != 1) return kStatusBadKeyNumber;
  PutKey(guideNumber, keyNum == 0, number);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), keyNum);
}

// Upper-cases the caller's own string, so PutKey need not. INT32_MIN is the lowest line number
// there is, and the prefix length of 6 leaves the number out of the match.
int CGuideItemDB::DeleteGuideItems(CString& guideNumber) {
  guideNumber.MakeUpper();
  // Every line of the guide in one write: the guide's number begins key 1.
  PutKey(guideNumber, false, INT32_MIN);
  return DeletePrefix(m_key.data(), 1, 6);
}

// A line that does not exist counts as done and returns 0, so a repeated delete is no error. The
// read must come first, since Delete and RewriteCurrent take no key and work on the record it
// found.
int CGuideItemDB::StampOrDeleteItem(const char* guideNumber, int32_t lineNumber, bool remove) {
  PutKey(guideNumber, true, lineNumber);
  CGuideItem line;
  int status = ReadRecord(recmgr::kGetEqual, line, m_key.data(), 1);
  if (status == kStatusKeyNotFound) return 0;
  if (status != 0) return status;
  if (remove) return Delete();
  line.Date = qclock::Now();
  return RewriteCurrent(line, 1);
}

int CGuideItemDB::DeleteImported(CGuideItem& obj) { return StampOrDeleteItem(obj.GuideNumber, obj.LineNumber, true); }

void CGuideItemDB::ParseLineExtra(const char* line, int, CGuideItem& obj) {
  // The date in the line has no terminator of its own, so its ten characters are copied out and
  // closed with a NUL before parsing.
  char date[11];
  std::memcpy(date, line + 41, 10);
  date[10] = 0;
  ParseShortDate(date, obj.Date);
}

// Writes the fields in the order of the import line, with the line number after the unit, and not
// in record order, where it precedes the item.
int CGuideItemDB::ExportRecord(const uint8_t* record, FILE* out) {
  CGuideItem g;
  FromRecord(record, g);
  std::fprintf(out, "%6s", g.GuideNumber.c_str());
  WriteNumber(out, g.Sequence, 10);
  std::fprintf(out, "%12s%3s", g.ItemNumber.c_str(), g.UnitCode.c_str());
  WriteNumber(out, g.LineNumber, 10);
  WriteDate(out, g.Date);
  std::fputc('\n', out);
  return 0;
}
