/*
 * Describes the records and update lines of three commission tables and gives the lookups on them.
 * Two tables are keyed by a float that marks the edge of a bracket, so their lookups take the
 * nearest key on one side; the product-line table is read by exact key. Lookups by value write
 * their key into m_key and read straight into the caller's object, so the status has to be checked
 * before the result is used.
 */
#include "commtables.h"

using namespace tbl;

namespace {

// Twenty line fields of 11 columns that follow the margin key: the first is at 11, the last at 11
// + 11 * 19 = 220. That one ends at 231, where Def places BaseRate.
template <class R>
std::vector<LineField<R>> ColumnRateLines() {
  std::vector<LineField<R>> v;
  for (int k = 0; k < 20; ++k) v.push_back({11 + 11 * k, 11, LineCodec::Real, {&R::ColumnRate, static_cast<size_t>(k)}});
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// COMMISN.DB

const TableDef<CCommission>& CCommissionDB::Def() {
  // Built by a function that runs once, since the twenty rate columns are added in loops. BaseRate
  // comes second in the record but last in the line. The sums have to hold: the record ends at 8 +
  // 4 * 20 = 88, the line at 231 + 11 + 1 = 243.
  static const TableDef<CCommission> def = [] {
    TableDef<CCommission> d{
        .fileName = "COMMISN.DB",
        .displayName = "Commission",
        .tableNumber = 32,
        .recordLength = kRecordLength,
        .keys = {Key{{Segment{1, 4, 0, recmgr::kIeee}}}},
        .lineLengths = {{0, 243}},
        .deleteLineLength = 12,
        .deleteFields = {{0, 11, LineCodec::Real, &CCommission::MarginKey}},
        .deleteMessage = "Error %d Deleting Commission %f",
        .writeMessage = "Error %d writing to Commission database\n",
    };
    d.fields = {{0, 4, Codec::Float32, &CCommission::MarginKey}, {4, 4, Codec::Float32, &CCommission::BaseRate}};
    for (int k = 0; k < 20; ++k)
      d.fields.push_back({8 + 4 * k, 4, Codec::Float32, {&CCommission::ColumnRate, static_cast<size_t>(k)}});
    d.lineFields = {{0, 11, LineCodec::Real, &CCommission::MarginKey}};
    for (auto& f : ColumnRateLines<CCommission>()) d.lineFields.push_back(f);
    d.lineFields.push_back({231, 11, LineCodec::Real, &CCommission::BaseRate});
    return d;
  }();
  return def;
}

// With brackets at 10, 15 and 20, a margin of 17 gives 15, and a margin of 15 gives 15 itself.
// Below 10 there is no bracket and the status is not 0.
int CCommissionDB::GetAtOrBelow(CCommission& out, float margin) {
  fields::PutF32(m_key.data(), 0, margin);
  return ReadRecord(recmgr::kGetLessOrEqual, out, m_key.data(), 0);
}

int CCommissionDB::GetAbove(CCommission& out, float margin) {
  fields::PutF32(m_key.data(), 0, margin);
  int status = ReadRecord(recmgr::kGetGreater, out, m_key.data(), 0);
  // Running past the last key is no failure here: with a top bracket of 20, a margin of 20 or more
  // ends at that bracket.
  if (status == kStatusEndOfFile) status = ReadRecord(recmgr::kGetLast, out, m_key.data(), 0);
  return status;
}

int CCommissionDB::DeleteRecord(float marginKey) {
  CCommission key;
  key.MarginKey = marginKey;
  return DeleteRecordByObjectKey(key);
}

// The message takes the key as %f, so the key column is parsed from the line again and passed as a
// double.
void CCommissionDB::ReportDeleteFailure(int status, const char* line, int /*length*/) {
  float key = static_cast<float>(ParseSignedNumber(line, 11));
  AddImportError(CString::Formatted(Def().deleteMessage, status, static_cast<double>(key)));
}

// ---------------------------------------------------------------------------
// COMMSIZE.DB

const TableDef<CCommSize>& CCommSizeDB::Def() {
  static const TableDef<CCommSize> def{
      .fileName = "COMMSIZE.DB",
      .displayName = "Commission Size",
      .tableNumber = 33,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, 0, recmgr::kIeee}}}},
      .fields = {{0, 4, Codec::Float32, &CCommSize::SizeKey},
                 {4, 4, Codec::Int32, &CCommSize::Column},
                 {8, 4, Codec::Float32, &CCommSize::Amount}},
      .lineLengths = {{0, 27}},
      .lineFields = {{0, 11, LineCodec::Real, &CCommSize::SizeKey},
                     {11, 4, LineCodec::Number, &CCommSize::Column},
                     {15, 11, LineCodec::Real, &CCommSize::Amount}},
      .deleteLineLength = 12,
      .deleteFields = {{0, 11, LineCodec::Real, &CCommSize::SizeKey}},
      .deleteMessage = "Error %d Deleting Commission Size %f",
      .writeMessage = "Error %d writing to Commission Size database\n",
  };
  return def;
}

// An edge belongs to the next bracket: with keys 100 and 500, size 99 gives the 100 row, size 100
// the 500 row, and size 600 falls back to 500 as the last.
int CCommSizeDB::GetAbove(CCommSize& out, float size) {
  fields::PutF32(m_key.data(), 0, size);
  int status = ReadRecord(recmgr::kGetGreater, out, m_key.data(), 0);
  if (status == kStatusKeyNotFound || status == kStatusEndOfFile)
    status = ReadRecord(recmgr::kGetLast, out, m_key.data(), 0);
  return status;
}

int CCommSizeDB::DeleteRecord(float sizeKey) {
  CCommSize key;
  key.SizeKey = sizeKey;
  return DeleteRecordByObjectKey(key);
}

void CCommSizeDB::ReportDeleteFailure(int status, const char* line, int /*length*/) {
  float key = static_cast<float>(ParseSignedNumber(line, 11));
  AddImportError(CString::Formatted(Def().deleteMessage, status, static_cast<double>(key)));
}

// ---------------------------------------------------------------------------
// COMMWHS.DB

const TableDef<CCommWhs>& CCommWhsDB::Def() {
  static const TableDef<CCommWhs> def{
      .fileName = "COMMWHS.DB",
      .displayName = "Commision by Prod-line",
      .tableNumber = 34,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 2, 0}}}},
      .fields = {{0, 2, Codec::TextUpper, &CCommWhs::ProductLine},
                 {2, 1, Codec::Char, &CCommWhs::Code},
                 {4, 4, Codec::Float32, &CCommWhs::Rate}},
      .lineLengths = {{0, 15}},
      .lineFields = {{0, 11, LineCodec::Real, &CCommWhs::Rate},
                     {11, 1, LineCodec::Char, &CCommWhs::Code},
                     {12, 2, LineCodec::Text, &CCommWhs::ProductLine}},
      .deleteLineLength = 3,
      .deleteFields = {{0, 2, LineCodec::Text, &CCommWhs::ProductLine}},
      .deleteMessage = "Error %d Deleting Commission for Product-Line %s",
      .writeMessage = "Error %d writing to Commision by Whscode database\n",
  };
  return def;
}

int CCommWhsDB::GetRecord(CCommWhs& out, const char* productLine) {
  CCommWhs key;
  key.ProductLine = CString(productLine).Left(2);
  // Building the key through the object applies the TextUpper codec, so ab finds the row stored as
  // AB.
  KeyOfObject(key, 0, m_key.data());
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CCommWhsDB::DeleteRecord(const char* productLine) {
  CCommWhs key;
  key.ProductLine = CString(productLine).Left(2);
  return DeleteRecordByObjectKey(key);
}
