/*
 * Maps the three matrix pricing tables between memory, their database records and the host's
 * import lines. Each Def holds the layouts as data, built once on first use: key, record fields,
 * line columns and the columns of a delete line. The base CTable does the work from them, and a
 * class overrides a step where a layout can't express it. Lookups build their key in the table
 * object's m_key, so each one overwrites the key of the one before; deletes pass an object in
 * which just the key is filled.
 */
#include "pricetables.h"

#include "numparse.h"

using namespace tbl;

namespace {

// A level number of a price-code line: the digits of its own field only, so
// that a description beginning with digits cannot run into the number.
int32_t FieldNumber(const char* p, int width) {
  // The buffer takes at most 15 characters and the NUL, so width must stay below 16, and p must
  // have width readable bytes. With "00002" directly before a description "5 GAL", a width of 5
  // gives 2, where parsing the line in place would run on to 25.
  char buf[16];
  std::memcpy(buf, p, static_cast<size_t>(width));
  buf[width] = 0;
  return static_cast<int32_t>(numparse::ToLong(buf));
}

}  // namespace

// ---------------------------------------------------------------------------
// PRICECD.DB

const TableDef<CPriceCode>& CPriceCodeDB::Def() {
  // Key segment positions count from 1 and field offsets from 0, so the segment at 1 is the code
  // at record byte 0. The integers stand at 32 and 36, after three unmapped bytes behind the
  // description.
  static const TableDef<CPriceCode> def{
      .fileName = "PRICECD.DB",
      .displayName = "Price Code",
      .tableNumber = 10,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, 0}}}},
      .fields = {{0, 4, Codec::TextUpper, &CPriceCode::Code},
                 {4, 25, Codec::Text, &CPriceCode::Description},
                 {32, 4, Codec::Int32, &CPriceCode::FirstLevelNumber},
                 {36, 4, Codec::Int32, &CPriceCode::SecondLevelNumber}},
      .lineLengths = {{0, 42}},
      // The level numbers are read by ParseLineExtra.
      .lineFields = {{7, 25, LineCodec::Text, &CPriceCode::Description},
                     {37, 4, LineCodec::Text, &CPriceCode::Code}},
      .deleteLineLength = 5,
      .deleteFields = {{0, 4, LineCodec::Text, &CPriceCode::Code}},
      .deleteMessage = "Error %d Deleting Price Code %s",
      .writeMessage = "Error %d Writing to database",
  };
  return def;
}

void CPriceCodeDB::ParseLineExtra(const char* line, int /*length*/, CPriceCode& obj) {
  // The numbers fill the gaps that lineFields leaves: columns 2 to 6 before the description at 7,
  // and 32 to 36 before the code at 37. Moving one of those fields means moving these offsets too.
  obj.FirstLevelNumber = FieldNumber(line + 2, 5);
  obj.SecondLevelNumber = FieldNumber(line + 32, 5);
}

int CPriceCodeDB::GetRecord(CPriceCode& out, const char* code) {
  CPriceCode key;
  // Cut to the key's width, so "ABCDE" looks up "ABCD".
  key.Code = CString(code).Left(4);
  KeyOfObject(key, 0, m_key.data());
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CPriceCodeDB::DeleteRecord(const char* code) {
  CPriceCode key;
  key.Code = CString(code).Left(4);
  return DeleteRecordByObjectKey(key);
}

// ---------------------------------------------------------------------------
// PRICING.DB

const TableDef<CPricing>& CPricingDB::Def() {
  // Built by a lambda because the twenty levels are added in a loop, which an initialiser list
  // can't do; as a static it still runs once.
  static const TableDef<CPricing> def = [] {
    TableDef<CPricing> d{
        .fileName = "PRICING.DB",
        .displayName = "Pricing",
        .tableNumber = 11,
        .recordLength = kRecordLength,
        .keys = {Key{{Segment{1, kKeyLength, 0}}}},
        .lineLengths = {{0, 376}},
        .deleteLineLength = 14,
        .deleteFields = {{0, kKeyLength, LineCodec::Text, &CPricing::PricingKey}},
        .deleteMessage = "Error %d Deleting Pricing %s",
        .writeMessage = "Error %d Writing to database",
    };
    d.fields = {{0, kKeyLength, Codec::TextBlankUpper, &CPricing::PricingKey},
                {33, 1, Codec::Char, &CPricing::CostLetter}};
    d.lineFields = {{0, kKeyLength, LineCodec::TextUpper, &CPricing::PricingKey},
                    {134, 1, LineCodec::CharUpper, &CPricing::CostLetter}};
    // In the record the methods lie together at 13 and the values at 36; in the line the values
    // come first, at 135, and the methods at 355. For i = 2 that is record byte 15 and bytes 44 to
    // 47, line columns 157 to 167 and column 357. The last value ends at byte 115, which fills the
    // 116-byte record.
    for (size_t i = 0; i < 20; ++i) {
      const int n = static_cast<int>(i);
      d.fields.push_back({13 + n, 1, Codec::Char, {&CPricing::Methods, i}});
      d.fields.push_back({36 + 4 * n, 4, Codec::Float32, {&CPricing::Values, i}});
      d.lineFields.push_back({135 + 11 * n, 11, LineCodec::Real, {&CPricing::Values, i}});
      d.lineFields.push_back({355 + n, 1, LineCodec::CharUpper, {&CPricing::Methods, i}});
    }
    return d;
  }();
  return def;
}

CString CPricingDB::NormaliseKey(const char* key) { return FixedKeyPart(key, kKeyLength); }

void CPricingDB::Normalise(CPricing& obj) {
  CTable::Normalise(obj);
  // Set after the base step, so that the padded 13-character form is what remains in the object.
  obj.PricingKey = NormaliseKey(obj.PricingKey);
}

int CPricingDB::GetRecord(CPricing& out, const char* pricingKey) {
  CString k = NormaliseKey(pricingKey);
  // Copying a fixed 13 bytes relies on NormaliseKey having padded a shorter key first.
  std::memcpy(m_key.data(), k.c_str(), kKeyLength);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CPricingDB::DeleteRecord(const char* pricingKey) {
  CPricing key;
  key.PricingKey = pricingKey;
  return DeleteRecordByObjectKey(key);
}

int CPricingDB::WriteImported(CPricing& obj) {
  int status = UpdateRecord(obj);
  // When both attempts fail, the caller gets the insert's status, not the rewrite's.
  if (status != 0) status = InsertRecord(obj);
  return status;
}

// ---------------------------------------------------------------------------
// ROUND.DB

const TableDef<CRound>& CRoundDB::Def() {
  static const TableDef<CRound> def{
      .fileName = "ROUND.DB",
      .displayName = "Rounding Info",
      .tableNumber = 31,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 1, 0}}}},
      .fields = {{0, 1, Codec::CharUpper, &CRound::Code},
                 {1, 10, Codec::Text, &CRound::Description},
                 {12, 4, Codec::Int32, &CRound::Increment},
                 {16, 1, Codec::Flag, &CRound::RoundUp}},
      .lineLengths = {{0, 19}},
      .lineFields = {{0, 1, LineCodec::CharUpper, &CRound::Code},
                     {1, 10, LineCodec::Text, &CRound::Description},
                     {11, 6, LineCodec::Number, &CRound::Increment},
                     {17, 1, LineCodec::Flag, &CRound::RoundUp}},
      .deleteLineLength = 2,
      .deleteFields = {{0, 1, LineCodec::Char, &CRound::Code}},
      .deleteMessage = "Error %d Deleting Round %c",
      .writeMessage = "Error %d Writing to Database",
  };
  return def;
}

void CRoundDB::FromRecord(const uint8_t* rec, CRound& obj) {
  CTable::FromRecord(rec, obj);
  // The cast to unsigned char keeps a code above 127 from turning into a negative number where
  // char is signed.
  obj.Code = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(obj.Code)));
}

int CRoundDB::GetRecord(CRound& out, char code) {
  CRound key;
  key.Code = code;
  KeyOfObject(key, 0, m_key.data());
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CRoundDB::DeleteRecord(char code) {
  CRound key;
  key.Code = code;
  return DeleteRecordByObjectKey(key);
}

void CRoundDB::ReportDeleteFailure(int status, const char* line, int /*length*/) {
  // The message carries the code character as it came, not a text.
  AddImportError(CString::Formatted("Error %d Deleting Round %c", status, line[0]));
}
