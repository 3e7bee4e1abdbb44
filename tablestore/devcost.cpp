/*
 * Maps two tables keyed by customer, item and unit, deviated costs and allowances, onto their
 * records and import lines. Each table's Def() gives the CTable base its keys, record fields and
 * line fields, and GetRecord builds the full key in m_key for an exact read along key 1. Both
 * BeginImport overrides ask the base for a re-create, which goes with the insert-only write
 * policy: the lines of a section refill the table rather than update it.
 */
#include "devcost.h"

#include "pricetables.h"

using namespace tbl;

namespace {

// The 21-byte customer, item and unit key.
void CustomerItemUnitKey(uint8_t* key, const char* customer, const char* item, const char* unit) {
  // The widths 6 + 12 + 3 make up the 21 bytes copied and put the item at 6 and the unit at 18, as
  // in both record layouts, so one builder serves key 1 of either table.
  CString k = FixedKeyPart(customer, 6) + FixedKeyPart(item, 12) + FixedKeyPart(unit, 3);
  std::memcpy(key, k.c_str(), 21);
}

}  // namespace

// ---------------------------------------------------------------------------
// DEVCOST.DB

const TableDef<CDevCost>& CDevCostDB::Def() {
  using C = CDevCost;
  // Key segments count bytes from 1, field and line offsets from 0: Segment{1, 21} covers bytes 0
  // to 20. Key 0 lets a customer repeat, key 1 does not allow duplicates. The deal costs exist
  // only in lines from version 0x402 on, hence two line lengths, each one more than the end of its
  // last field: 43 + 11 + 1 = 55 and 76 + 11 + 1 = 88.
  static const TableDef<C> def{
      .fileName = "DEVCOST.DB",
      .displayName = "Deviated Cost",
      .tableNumber = 46,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, recmgr::kDuplicates}}}, Key{{Segment{1, 21, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &C::CustomerNumber},
                 {6, 12, Codec::TextUpper, &C::ItemNumber},
                 {18, 3, Codec::TextUpper, &C::UnitCode},
                 {24, 1, Codec::Flag, &C::DealFlag},
                 {28, 4, Codec::Float32, &C::DevInvoiceCost},
                 {32, 4, Codec::Float32, &C::DevOfficeCost},
                 {36, 4, Codec::Float32, &C::DevSalesCost},
                 {40, 4, Codec::Float32, &C::DealInvoiceCost},
                 {44, 4, Codec::Float32, &C::DealOfficeCost},
                 {48, 4, Codec::Float32, &C::DealSalesCost}},
      .lineLengths = {{0, 55}, {0x402, 88}},
      .lineFields = {{0, 6, LineCodec::Text, &C::CustomerNumber},
                     {6, 12, LineCodec::Text, &C::ItemNumber},
                     {18, 3, LineCodec::Text, &C::UnitCode},
                     {21, 11, LineCodec::Real, &C::DevInvoiceCost},
                     {32, 11, LineCodec::Real, &C::DevOfficeCost},
                     {43, 11, LineCodec::Real, &C::DevSalesCost},
                     {54, 11, LineCodec::Real, &C::DealInvoiceCost, 0x402},
                     {65, 11, LineCodec::Real, &C::DealOfficeCost, 0x402},
                     {76, 11, LineCodec::Real, &C::DealSalesCost, 0x402}},
      .policy = WritePolicy::InsertOnly,
      .writeMessage = "Error %d writing to DevCost database\n",
  };
  return def;
}

int CDevCostDB::GetRecord(CDevCost& out, const char* customer, const char* item, const char* unit) {
  CustomerItemUnitKey(m_key.data(), customer, item, unit);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), kKeyCustomerItemUnit);
}

bool CDevCostDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int /*recreate*/) {
  // Emptying the table is what the base does for a re-create, so it is asked
  // for one: the file is replaced only once the section has really started.
  return CTable::BeginImport(path, startOffset, fileVersion, 1);
}

// The flag comes from the file version, not from the line: every line of a 0x402 or later file
// sets it, even when its deal costs are all zero.
void CDevCostDB::ParseLineExtra(const char* /*line*/, int /*length*/, CDevCost& obj) {
  obj.DealFlag = ImportVersion() >= 0x402;
}

// ---------------------------------------------------------------------------
// ALLOW.DB

const TableDef<CAllowance>& CAllowanceDB::Def() {
  using C = CAllowance;
  // One line length serves every version: the amount ends at 21 + 11 = 32, and one more makes 33.
  // In the record the amount starts at 24, so bytes 21 to 23 belong to no field.
  static const TableDef<C> def{
      .fileName = "ALLOW.DB",
      .displayName = "Ceded Deal Amounts",
      .tableNumber = 51,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, recmgr::kDuplicates}}}, Key{{Segment{1, 21, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &C::CustomerNumber},
                 {6, 12, Codec::TextUpper, &C::ItemNumber},
                 {18, 3, Codec::TextUpper, &C::UnitCode},
                 {24, 4, Codec::Float32, &C::Amount}},
      .lineLengths = {{0, 33}},
      .lineFields = {{0, 6, LineCodec::Text, &C::CustomerNumber},
                     {6, 12, LineCodec::Text, &C::ItemNumber},
                     {18, 3, LineCodec::Text, &C::UnitCode},
                     {21, 11, LineCodec::Real, &C::Amount}},
      .policy = WritePolicy::InsertOnly,
      .writeMessage = "Error %d writing to Allowance database\n",
  };
  return def;
}

// The result is the status of the read, which callers must check before they use out.
int CAllowanceDB::GetRecord(CAllowance& out, const char* customer, const char* item, const char* unit) {
  CustomerItemUnitKey(m_key.data(), customer, item, unit);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), kKeyCustomerItemUnit);
}

bool CAllowanceDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int /*recreate*/) {
  // As for the deviated costs.
  return CTable::BeginImport(path, startOffset, fileVersion, 1);
}
