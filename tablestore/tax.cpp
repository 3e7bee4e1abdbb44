#include "tax.h"

#include <algorithm>

using namespace tbl;

namespace {
// Text cut to a width and upper-cased, NUL-padded into a key buffer.
void PutKeyText(uint8_t* key, int at, int width, const char* text) {
  CString s = CString(text).Left(width).MakeUpper();
  std::memset(key + at, 0, static_cast<size_t>(width));
  std::memcpy(key + at, s.c_str(), static_cast<size_t>(s.GetLength()));
}
}  // namespace

// ---- CUSTTAX.DB ---------------------------------------------------------------

const TableDef<CCustTax>& CCustTaxDB::Def() {
  using T = CCustTax;
  static const TableDef<CCustTax> def{
      .fileName = "CUSTTAX.DB",
      .displayName = "Customer Tax",
      .tableNumber = 41,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 12, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &T::CustomerNumber},
                 {6, 6, Codec::TextUpper, &T::TaxCode},
                 {12, 2, Codec::TextUpper, &T::TaxClass},
                 {14, 1, Codec::Char, &T::Code14},
                 {16, 4, Codec::Int32, &T::ValueIndex},
                 {20, 4, Codec::Float32, &T::Amount20}},
      .lineLengths = {{0, 33}},
      .lineFields = {{0, 6, LineCodec::Text, &T::CustomerNumber},
                     {6, 6, LineCodec::Text, &T::TaxCode},
                     {12, 2, LineCodec::Text, &T::TaxClass},
                     {14, 6, LineCodec::Number, &T::ValueIndex},
                     {20, 11, LineCodec::Real, &T::Amount20},
                     {31, 1, LineCodec::CharUpper, &T::Code14}},
      .deleteLineLength = 13,
      .deleteFields = {{0, 6, LineCodec::Text, &T::CustomerNumber}, {6, 6, LineCodec::Text, &T::TaxCode}},
      .deleteMessage = "Error %d Deleting CustTax %s",
      .keepObject = true,
  };
  return def;
}

int CCustTaxDB::GetFirstForCustomer(CCustTax& out, const char* customerNo) {
  std::memset(m_key.data(), 0, 12);
  PutKeyText(m_key.data(), 0, 6, customerNo);
  m_walkCustomer = CString(customerNo).Left(6).MakeUpper();
  m_walking = true;
  CCustTax found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 0);
  if (status != 0) return status;
  if (found.CustomerNumber != m_walkCustomer) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CCustTaxDB::GetNextRecord(CCustTax& out) {
  CCustTax found;
  int status = ReadRecord(recmgr::kGetNext, found, m_key.data(), 0);
  if (status != 0) return status;
  if (m_walking && found.CustomerNumber != m_walkCustomer) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CCustTaxDB::GetFirstRecord(CCustTax& out) {
  m_walking = false;
  return CTable::GetFirstRecord(out, 0);
}

int CCustTaxDB::DeleteRecord(const char* key12) {
  CString k(key12);
  CCustTax obj;
  obj.CustomerNumber = k.Left(6);
  obj.TaxCode = k.Mid(6, 6);
  return DeleteRecordByObjectKey(obj);
}

// ---- TAXTABLE.DB --------------------------------------------------------------

const TableDef<CTaxTable>& CTaxTableDB::Def() {
  using T = CTaxTable;
  static const TableDef<CTaxTable> def = [] {
    TableDef<CTaxTable> d{
        .fileName = "TAXTABLE.DB",
        .displayName = "Sales Tax Table",
        .tableNumber = 42,
        .recordLength = kRecordLength,
        .keys = {Key{{Segment{1, 6, recmgr::kDuplicates}}}, Key{{Segment{1, 8, 0}}}},
        .fields = {{0, 6, Codec::TextUpper, &T::TaxCode},
                   {6, 2, Codec::TextUpper, &T::TaxClass},
                   {8, 1, Codec::CharUpper, &T::TaxType}},
        .lineLengths = {{0, 340}},
        .lineFields = {{0, 6, LineCodec::Text, &T::TaxCode},
                       {6, 2, LineCodec::Text, &T::TaxClass},
                       {8, 1, LineCodec::Char, &T::TaxType}},
        .deleteLineLength = 9,
        .deleteFields = {{0, 6, LineCodec::Text, &T::TaxCode}, {6, 2, LineCodec::Text, &T::TaxClass}},
        .deleteMessage = "Error %d Deleting TaxTable %s",
        .recordKey = 1,
        .keepObject = true,
    };
    for (size_t i = 0; i < 30; ++i) {
      const int n = static_cast<int>(i);
      d.fields.push_back({12 + 4 * n, 4, Codec::Float32, {&T::Values, i}});
      d.lineFields.push_back({9 + 11 * n, 11, LineCodec::Real, {&T::Values, i}});
    }
    return d;
  }();
  return def;
}

int CTaxTableDB::GetRecord(CTaxTable& out, const char* key8) {
  PutKeyText(m_key.data(), 0, 8, key8);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 1);
}

int CTaxTableDB::DeleteRecord(const char* key8) {
  PutKeyText(m_key.data(), 0, 8, key8);
  return DeleteAtKey(m_key.data(), 1);
}

// ---- SLSTAX.DB ----------------------------------------------------------------

const TableDef<CSalesTax>& CSalesTaxDB::Def() {
  using T = CSalesTax;
  static const TableDef<CSalesTax> def{
      .fileName = "SLSTAX.DB",
      .displayName = "Sales Tax",
      .tableNumber = 16,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &T::TaxCode},
                 {8, 4, Codec::Float32, &T::Rate},
                 {12, 2, Codec::TextUpper, &T::Code12},
                 {14, 30, Codec::Text, &T::Description}},
      .lineLengths = {{0, 53}},
      .lineFields = {{3, 11, LineCodec::Real, &T::Rate},
                     {14, 2, LineCodec::Text, &T::Code12},
                     {16, 6, LineCodec::Text, &T::TaxCode},
                     {22, 30, LineCodec::Text, &T::Description}},
      .deleteLineLength = 7,
      .deleteFields = {{0, 6, LineCodec::Text, &T::TaxCode}},
      .deleteMessage = "Error %d Deleting SalesTax %s",
      .keepObject = true,
  };
  return def;
}

// The code is stored upper-cased, so it is looked up upper-cased: a code
// sent or asked for in lower case still finds its record.
int CSalesTaxDB::GetRecord(CSalesTax& out, const char* taxCode) {
  PutKeyText(m_key.data(), 0, 6, taxCode);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CSalesTaxDB::DeleteRecord(const char* taxCode) {
  CSalesTax obj;
  obj.TaxCode = CString(taxCode).Left(6);
  return DeleteRecordByObjectKey(obj);
}
