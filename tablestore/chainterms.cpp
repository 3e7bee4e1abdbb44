/*
 * Maps the chain, terms and receivable tables to their record bytes and to the fixed columns of
 * their update lines, and looks up, deletes, exports and imports rows. Each Def returns one static
 * layout, built on first use, that the shared CTable code works from; the overrides add what a
 * layout can't express. Lookups read into a local object and copy it to the caller's only when the
 * status is 0. Receivables differ from the other two, as their import can delete and create the
 * file anew before any line is read.
 */
#include "chainterms.h"

#include <cmath>

#include "clock.h"
#include "valuehelpers.h"

using namespace tbl;

// ---- CHAIN.DB --------------------------------------------------------------

const TableDef<CChain>& CChainDB::Def() {
  // Key segments count record positions from 1, field and line offsets from 0, so Segment{1, 4, 0}
  // is ChainCode at offset 0. A line length includes one character past the last column: 239 + 14
  // + 1 = 254. Amounts take 4 bytes in the record but 11 columns in the line, so the two lists
  // part after State. ExportRecord spells out the line columns by hand and has to change with
  // them.
  static const TableDef<CChain> def{
      .fileName = "CHAIN.DB",
      .displayName = "Chain",
      .tableNumber = 30,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, 0}}}},
      .fields = {{0, 4, Codec::TextUpper, &CChain::ChainCode},
                 {4, 14, Codec::Text, &CChain::Text14},
                 {18, 25, Codec::Text, &CChain::Name},
                 {43, 2, Codec::Text, &CChain::Code2},
                 {45, 25, Codec::Text, &CChain::Text25},
                 {70, 25, Codec::Text, {&CChain::Address, 0}},
                 {95, 25, Codec::Text, {&CChain::Address, 1}},
                 {120, 25, Codec::Text, {&CChain::Address, 2}},
                 {145, 15, Codec::Text, &CChain::City},
                 {199, 2, Codec::Text, &CChain::State},
                 {212, 4, Codec::Float32, &CChain::MarkupValue},
                 {216, 1, Codec::Char, &CChain::MarkupType},
                 {217, 1, Codec::Char, &CChain::MarkupCostType},
                 {220, 4, Codec::Float32, &CChain::MarkupAddOn},
                 {224, 1, Codec::Flag, &CChain::MarkupActive},
                 {225, 1, Codec::Flag, &CChain::MarkupGivesZero},
                 {226, 1, Codec::Char, &CChain::PricingLetter},
                 {227, 1, Codec::Flag, &CChain::PORequired},
                 {228, 14, Codec::Text, &CChain::DefaultPO}},
      .lineLengths = {{0, 254}},
      .lineFields = {{0, 4, LineCodec::Text, &CChain::ChainCode},
                     {4, 14, LineCodec::Text, &CChain::Text14},
                     {18, 25, LineCodec::Text, &CChain::Name},
                     {43, 2, LineCodec::Text, &CChain::Code2},
                     {45, 25, LineCodec::Text, &CChain::Text25},
                     {70, 25, LineCodec::Text, {&CChain::Address, 0}},
                     {95, 25, LineCodec::Text, {&CChain::Address, 1}},
                     {120, 25, LineCodec::Text, {&CChain::Address, 2}},
                     {145, 15, LineCodec::Text, &CChain::City},
                     {160, 13, LineCodec::Text, {&CChain::Phone, 0}},
                     {173, 13, LineCodec::Text, {&CChain::Phone, 1}},
                     {186, 13, LineCodec::Text, {&CChain::Phone, 2}},
                     {199, 2, LineCodec::Text, &CChain::State},
                     {201, 10, LineCodec::Text, &CChain::Zip},
                     {211, 11, LineCodec::Real, &CChain::MarkupValue},
                     {222, 1, LineCodec::Char, &CChain::MarkupType},
                     {223, 1, LineCodec::Char, &CChain::MarkupCostType},
                     {224, 11, LineCodec::Real, &CChain::MarkupAddOn},
                     {235, 1, LineCodec::Flag, &CChain::MarkupActive},
                     {236, 1, LineCodec::Flag, &CChain::MarkupGivesZero},
                     {237, 1, LineCodec::Char, &CChain::PricingLetter},
                     {238, 1, LineCodec::Flag, &CChain::PORequired},
                     {239, 14, LineCodec::Text, &CChain::DefaultPO}},
      .deleteLineLength = 5,
      .deleteFields = {{0, 4, LineCodec::Text, &CChain::ChainCode}},
      .deleteMessage = "Error %d Deleting Chain %s",
  };
  return def;
}

// Puts the code into m_key as it stands and reads on key 0. A null code is looked up as an empty
// one.
int CChainDB::GetRecord(CChain& out, const char* chainCode) {
  fields::PutText(m_key.data(), 0, 4, CString(chainCode ? chainCode : ""));
  CChain found;
  int status = ReadRecord(recmgr::kGetEqual, found, m_key.data(), 0);
  if (status == 0) out = found;
  return status;
}

int CChainDB::DeleteRecord(const char* chainCode) {
  // The code is stored upper-cased; the delete looks it up the same way.
  CChain key;
  key.ChainCode = CString(chainCode ? chainCode : "").Left(4);
  return DeleteRecordByObjectKey(key);
}

void CChainDB::FromRecord(const uint8_t* rec, CChain& obj) {
  CTable::FromRecord(rec, obj);
  // The record layout has no field for Phone or Zip, so nothing else would clear them: an object
  // used for several reads could otherwise show values left from before.
  for (auto& p : obj.Phone) p.Empty();
  obj.Zip.Empty();
}

// Rebuilds the 254-character line that Def describes, newline included. The order of the pieces is
// the layout, and each has to fill its width exactly or the later columns move. As FromRecord
// empties Phone and Zip, they go out as 39 and 10 blanks.
int CChainDB::ExportRecord(const uint8_t* record, FILE* out) {
  CChain c;
  FromRecord(record, c);
  auto text = [](const CString& s, int w) { return CString::Formatted("%*.*s", w, w, s.c_str()); };
  // The magnitude takes ten columns and the sign the eleventh: -12.5 becomes 12.50, padded on the
  // left to ten, then a minus. A value that isn't negative ends in a blank. The width holds for
  // magnitudes that print below 10,000,000.
  auto amount = [](float v) {
    return CString::Formatted("%10.2f%c", std::fabs(static_cast<double>(v)), v < 0 ? '-' : ' ');
  };
  auto flag = [](bool b) { return CString(b ? 'Y' : 'N'); };
  CString line = text(c.ChainCode, 4) + text(c.Text14, 14) + text(c.Name, 25) + text(c.Code2, 2) +
                 text(c.Text25, 25);
  for (auto& a : c.Address) line += text(a, 25);
  line += text(c.City, 15);
  for (auto& p : c.Phone) line += text(p, 13);
  line += text(c.State, 2) + text(c.Zip, 10) + amount(c.MarkupValue) + CString(c.MarkupType) +
          CString(c.MarkupCostType) + amount(c.MarkupAddOn) + flag(c.MarkupActive) + flag(c.MarkupGivesZero) +
          CString(c.PricingLetter) + flag(c.PORequired) + text(c.DefaultPO, 14) + "\n";
  std::fwrite(line.c_str(), 1, static_cast<size_t>(line.GetLength()), out);
  return 0;
}

// ---- TERMS.DB --------------------------------------------------------------

const TableDef<CTerms>& CTermsDB::Def() {
  // Sections of file version 0x204 and later carry the long line with the
  // four aging boundaries; older ones the short line.
  static const TableDef<CTerms> def{
      .fileName = "TERMS.DB",
      .displayName = "Terms",
      .tableNumber = 14,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 2, 0}}}},
      .fields = {{0, 2, Codec::Text, &CTerms::TermsCode},
                 {2, 20, Codec::Text, &CTerms::Description},
                 {24, 4, Codec::Int32, {&CTerms::AgingDays, 0}},
                 {28, 4, Codec::Int32, {&CTerms::AgingDays, 1}},
                 {32, 4, Codec::Int32, {&CTerms::AgingDays, 2}},
                 {36, 4, Codec::Int32, {&CTerms::AgingDays, 3}}},
      .lineLengths = {{0, 23}, {0x204, 47}},
      .lineFields = {{0, 20, LineCodec::Text, &CTerms::Description},
                     {20, 2, LineCodec::Text, &CTerms::TermsCode},
                     {22, 6, LineCodec::Number, {&CTerms::AgingDays, 0}, 0x204},
                     {28, 6, LineCodec::Number, {&CTerms::AgingDays, 1}, 0x204},
                     {34, 6, LineCodec::Number, {&CTerms::AgingDays, 2}, 0x204},
                     {40, 6, LineCodec::Number, {&CTerms::AgingDays, 3}, 0x204}},
      .deleteLineLength = 3,
      .deleteFields = {{0, 2, LineCodec::Text, &CTerms::TermsCode}},
      .deleteMessage = "Error %d Deleting Terms %s",
  };
  return def;
}

// The code, cut to two characters, goes into the key object, and the same object receives the row.
// Its case is kept, as the layout uses the plain Text codec.
int CTermsDB::GetRecord(CTerms& out, const char* termsCode) {
  CTerms found;
  found.TermsCode = CString(termsCode ? termsCode : "").Left(2);
  int status = GetRecordByObjectKey(found);
  if (status == 0) out = found;
  return status;
}

int CTermsDB::DeleteRecord(const char* termsCode) {
  CTerms key;
  key.TermsCode = CString(termsCode ? termsCode : "").Left(2);
  return DeleteRecordByObjectKey(key);
}

// ---- AR.DB -----------------------------------------------------------------

CAr::CAr() : ShipDate(qclock::Now()), DueDate(ShipDate) {}

// The key allows duplicates because one customer can have many items, so a key doesn't single out
// a row; the insert-only policy fits that. The dates end the line: 75 + 10 + 1 gives the short
// length 86, and a second date of ten columns gives 96.
const TableDef<CAr>& CArDB::Def() {
  // As TERMS.DB: from file version 0x204 on the line carries the due date.
  static const TableDef<CAr> def{
      .fileName = "AR.DB",
      .displayName = "A/R",
      .tableNumber = 0,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, recmgr::kDuplicates}}}},
      .fields = {{0, 6, Codec::Text, &CAr::CustomerNumber},
                 {8, 4, Codec::Time32, &CAr::ShipDate},
                 {12, 4, Codec::Time32, &CAr::DueDate},
                 {16, 20, Codec::Text, &CAr::Description},
                 {36, 8, Codec::Text, &CAr::InvoiceNumber},
                 {44, 8, Codec::Text, &CAr::Text8B},
                 {52, 2, Codec::Text, &CAr::EntryType},
                 {56, 4, Codec::Float32, &CAr::Amount},
                 {60, 4, Codec::Float32, &CAr::Amount2},
                 {64, 1, Codec::Flag, &CAr::Flag}},
      .lineLengths = {{0, 86}, {0x204, 96}},
      // The dates: ParseLineExtra.
      .lineFields = {{0, 11, LineCodec::Real, &CAr::Amount},
                     {11, 1, LineCodec::FlagUpper, &CAr::Flag},
                     {12, 6, LineCodec::Text, &CAr::CustomerNumber},
                     {26, 20, LineCodec::Text, &CAr::Description},
                     {46, 11, LineCodec::Real, &CAr::Amount2},
                     {57, 8, LineCodec::Text, &CAr::InvoiceNumber},
                     {65, 8, LineCodec::Text, &CAr::Text8B},
                     {73, 2, LineCodec::Text, &CAr::EntryType}},
      .policy = WritePolicy::InsertOnly,
      .writeMessage = "Error %d writing to AR database\n",
  };
  return def;
}

// Reads the first entry under the customer number on key 0, which also sets the place
// GetNextRecord goes on from. That method doesn't look at the customer, so it runs on into the
// next one's items.
int CArDB::GetFirstForCustomer(CAr& out, const char* customerNo) {
  fields::PutText(m_key.data(), 0, 6, CString(customerNo ? customerNo : ""));
  CAr found;
  int status = ReadRecord(recmgr::kGetEqual, found, m_key.data(), 0);
  if (status == 0) out = found;
  return status;
}

int CArDB::GetNextRecord(CAr& out) {
  CAr found;
  int status = CTable::GetNextRecord(found, 0);
  if (status == 0) out = found;
  return status;
}

void CArDB::FromRecord(const uint8_t* rec, CAr& obj) {
  CTable::FromRecord(rec, obj);
  obj.InvoiceNumber.MakeUpper();
  obj.Text8B.MakeUpper();
  obj.EntryType.MakeUpper();
  // Only a capital Y counts as set; this replaces what the Flag codec made of the byte.
  obj.Flag = rec[64] == 'Y';
}

void CArDB::ParseLineExtra(const char* line, int, CAr& obj) {
  // A date that cannot be read leaves the constructor's time; a blank one
  // gives no date (-1).
  auto date = [line](int pos, int64_t& out) {
    // The columns have no terminator of their own, so ten characters are copied and closed here
    // before parsing.
    char text[11];
    std::memcpy(text, line + pos, 10);
    text[10] = 0;
    qclock::Time t = out;
    ParseShortDate(text, t);
    out = t;
  };
  date(75, obj.ShipDate);
  // The last character of the short line is at offset 85, where the due date would begin, so it is
  // read only from the version that carries it. Older sections take over the ship date, which
  // therefore has to be parsed first.
  if (ImportVersion() >= 0x204) date(85, obj.DueDate);
  else obj.DueDate = obj.ShipDate;
}

bool CArDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) {
  if (!CBtrieveDB::BeginImport(path, startOffset, fileVersion, recreate)) return false;
  if (recreate) return true;
  // Every section replaces the whole table.
  RestartImportAtSectionStart();
  // The name is taken while the table may still be open, because Close comes next and the file has
  // to be deleted and created under that same name. A closed table, or an open one without a name,
  // uses GetFileName.
  CString name = IsOpen() && !GetOpenFileName().IsEmpty() ? GetOpenFileName() : CString(GetFileName());
  Close();
  RecMgrDeleteFile(name);
  if (CreateTable(name) != 0) {
    // Leaves the import idle again: a start without a file never begins.
    CBtrieveDB::BeginImport(nullptr, 0, fileVersion, recreate);
    return false;
  }
  return true;
}
