/*
 * Describes the item-unit and stock-status tables to the shared table engine and adds the lookups,
 * deletes and import steps the engine cannot derive from a table description. Each definition maps
 * one object to two layouts, the fixed binary record and the text line of an update file, and the
 * base class converts between them. Item-unit lookups build a key in the buffer of the chosen key
 * number, and Get Next continues from that same buffer. Imported units are rewritten or inserted
 * first, and a unit that is no longer sold then has its item history deactivated through a second
 * table. That history table stays open across the lines of one import section.
 */
#include "itemunit.h"

#include "velocity.h"

using namespace tbl;

namespace {
// Set on keys 0 and 1, where several units of an item can share a value. Key 2 goes without it, so
// an item and unit code pair can occur once.
constexpr uint16_t kDup = recmgr::kDuplicates;
}

// ---- ITEMUNIT.DB -----------------------------------------------------------

const TableDef<CItemUnit>& CItemUnitDB::Def() {
  // Key segments count bytes from 1, while field offsets count from 0: Segment{14, 3} is UnitCode
  // at offset 13. Key 2 joins bytes 1-12 and 14-16 and so skips the suffix, which key 0 includes.
  // Key 0 is modifiable because a record found by item and unit may be rewritten with another
  // suffix. Each line length is one more than the end of the last field of that file version: at
  // 0x309 the last field ends at 492 + 11 = 503, and the length is 504. A new line field therefore
  // needs a version on the field and a matching length entry.
  static const TableDef<CItemUnit> def{
      .fileName = "ITEMUNIT.DB",
      .displayName = "Item Unit",
      .tableNumber = 6,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 13, kDup | recmgr::kModifiable}}}, Key{{Segment{1, 12, kDup}}},
               Key{{Segment{1, 12, 0}, Segment{14, 3, 0}}}},
      // Offsets 128-130 (three blanks) and 132 (a zero float): ToRecord.
      .fields = {{0, 12, Codec::TextUpper, &CItemUnit::ItemNumber},
                 {12, 1, Codec::CharUpper, &CItemUnit::UnitSuffix},
                 {13, 3, Codec::TextUpper, &CItemUnit::UnitCode},
                 {16, 10, Codec::TextUpper, &CItemUnit::Bin},
                 {28, 4, Codec::Float32, &CItemUnit::AverageWeeklyMovement},
                 {32, 4, Codec::Float32, &CItemUnit::Cube},
                 {36, 8, Codec::Text, &CItemUnit::NextCostChangeDate},
                 {44, 4, Codec::Float32, &CItemUnit::FutureCost},
                 {48, 8, Codec::Text, &CItemUnit::Text48},
                 {56, 4, Codec::Int32, &CItemUnit::MaximumQuantity},
                 {60, 4, Codec::Float32, &CItemUnit::OfficeCost},
                 {64, 4, Codec::Float32, &CItemUnit::MinimumMargin},
                 {68, 30, Codec::Text, &CItemUnit::Description},
                 {98, 13, Codec::TextUpper, &CItemUnit::PricingKey},
                 {111, 1, Codec::Flag, &CItemUnit::SellingUnit},
                 {112, 4, Codec::Float32, &CItemUnit::UnitSize},
                 {116, 4, Codec::Float32, &CItemUnit::SalesCost},
                 {120, 1, Codec::Flag, &CItemUnit::Flag120},
                 {124, 4, Codec::Float32, &CItemUnit::Weight},
                 {131, 1, Codec::Flag, &CItemUnit::Flag131},
                 {136, 8, Codec::Text, {&CItemUnit::Text136, 0}},
                 {144, 8, Codec::Text, {&CItemUnit::Text136, 1}},
                 {152, 8, Codec::Text, {&CItemUnit::Text136, 2}},
                 {160, 8, Codec::Text, {&CItemUnit::Text136, 3}},
                 {168, 8, Codec::Text, {&CItemUnit::Text136, 4}},
                 {176, 8, Codec::Text, {&CItemUnit::Text136, 5}},
                 {184, 8, Codec::Text, {&CItemUnit::Text136, 6}},
                 {192, 8, Codec::Text, {&CItemUnit::Text136, 7}},
                 {200, 8, Codec::Text, {&CItemUnit::Text136, 8}},
                 {208, 8, Codec::Text, {&CItemUnit::Text136, 9}},
                 {216, 8, Codec::Text, &CItemUnit::Text216},
                 {224, 4, Codec::Float32, {&CItemUnit::PriceLevels, 0}},
                 {228, 4, Codec::Float32, {&CItemUnit::PriceLevels, 1}},
                 {232, 4, Codec::Float32, {&CItemUnit::PriceLevels, 2}},
                 {236, 4, Codec::Float32, {&CItemUnit::PriceLevels, 3}},
                 {240, 4, Codec::Float32, {&CItemUnit::PriceLevels, 4}},
                 {244, 4, Codec::Float32, {&CItemUnit::PriceLevels, 5}},
                 {248, 4, Codec::Float32, {&CItemUnit::PriceLevels, 6}},
                 {252, 4, Codec::Float32, {&CItemUnit::PriceLevels, 7}},
                 {256, 4, Codec::Float32, {&CItemUnit::PriceLevels, 8}},
                 {260, 4, Codec::Float32, {&CItemUnit::PriceLevels, 9}},
                 {264, 4, Codec::Float32, &CItemUnit::Amount264},
                 {268, 4, Codec::Float32, &CItemUnit::ACost},
                 {272, 4, Codec::Float32, &CItemUnit::InvoiceCost},
                 {276, 4, Codec::Float32, &CItemUnit::Freight},
                 {280, 4, Codec::Float32, &CItemUnit::MinimumPrice},
                 {284, 1, Codec::CharUpper, &CItemUnit::RoundingCode},
                 {288, 4, Codec::Float32, &CItemUnit::AlternateCost},
                 {292, 4, Codec::Float32, &CItemUnit::Amount292},
                 {296, 4, Codec::Float32, &CItemUnit::AverageSellingPrice},
                 {300, 4, Codec::Float32, &CItemUnit::SupplementalPrice1},
                 {304, 4, Codec::Float32, &CItemUnit::SupplementalPrice2},
                 {308, 8, Codec::Text, &CItemUnit::Text308},
                 {316, 20, Codec::Text, &CItemUnit::Barcode},
                 {336, 20, Codec::Text, &CItemUnit::Text336}},
      .lineLengths = {{0, 452}, {0x302, 463}, {0x309, 504}, {0x400, 524}, {0x401, 544}},
      .lineFields = {{0, 10, LineCodec::Text, &CItemUnit::Bin},
                     {10, 1, LineCodec::FlagUpper, &CItemUnit::Flag131},
                     {12, 11, LineCodec::Real, &CItemUnit::AverageWeeklyMovement},
                     {23, 11, LineCodec::Real, &CItemUnit::Cube},
                     {34, 8, LineCodec::Text, &CItemUnit::NextCostChangeDate},
                     {42, 11, LineCodec::Real, &CItemUnit::FutureCost},
                     {53, 8, LineCodec::Text, &CItemUnit::Text48},
                     {61, 12, LineCodec::Text, &CItemUnit::ItemNumber},
                     {73, 6, LineCodec::Number, &CItemUnit::MaximumQuantity},
                     {79, 11, LineCodec::Real, &CItemUnit::OfficeCost},
                     {90, 11, LineCodec::Real, &CItemUnit::MinimumMargin},
                     {101, 30, LineCodec::Text, &CItemUnit::Description},
                     {134, 1, LineCodec::FlagUpper, &CItemUnit::SellingUnit},
                     {135, 11, LineCodec::Real, &CItemUnit::UnitSize},
                     {146, 11, LineCodec::Real, &CItemUnit::SalesCost},
                     {157, 1, LineCodec::FlagUpper, &CItemUnit::Flag120},
                     {158, 1, LineCodec::CharUpper, &CItemUnit::UnitSuffix},
                     {159, 3, LineCodec::Text, &CItemUnit::UnitCode},
                     {162, 11, LineCodec::Real, &CItemUnit::Weight},
                     {173, 8, LineCodec::Text, {&CItemUnit::Text136, 0}},
                     {181, 8, LineCodec::Text, {&CItemUnit::Text136, 1}},
                     {189, 8, LineCodec::Text, {&CItemUnit::Text136, 2}},
                     {197, 8, LineCodec::Text, {&CItemUnit::Text136, 3}},
                     {205, 8, LineCodec::Text, {&CItemUnit::Text136, 4}},
                     {213, 8, LineCodec::Text, {&CItemUnit::Text136, 5}},
                     {221, 8, LineCodec::Text, {&CItemUnit::Text136, 6}},
                     {229, 8, LineCodec::Text, {&CItemUnit::Text136, 7}},
                     {237, 8, LineCodec::Text, {&CItemUnit::Text136, 8}},
                     {245, 8, LineCodec::Text, {&CItemUnit::Text136, 9}},
                     {253, 8, LineCodec::Text, &CItemUnit::Text216},
                     {261, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 0}},
                     {272, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 1}},
                     {283, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 2}},
                     {294, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 3}},
                     {305, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 4}},
                     {316, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 5}},
                     {327, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 6}},
                     {338, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 7}},
                     {349, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 8}},
                     {360, 11, LineCodec::Real, {&CItemUnit::PriceLevels, 9}},
                     {371, 11, LineCodec::Real, &CItemUnit::Amount264},
                     {382, 11, LineCodec::Real, &CItemUnit::ACost},
                     {393, 11, LineCodec::Real, &CItemUnit::InvoiceCost},
                     {404, 11, LineCodec::Real, &CItemUnit::Freight},
                     {415, 1, LineCodec::CharUpper, &CItemUnit::RoundingCode},
                     {416, 13, LineCodec::Text, &CItemUnit::PricingKey},
                     {429, 11, LineCodec::Real, &CItemUnit::AlternateCost},
                     {440, 11, LineCodec::Real, &CItemUnit::Amount292},
                     {451, 11, LineCodec::Real, &CItemUnit::MinimumPrice, 0x302},
                     {462, 11, LineCodec::Real, &CItemUnit::AverageSellingPrice, 0x309},
                     {473, 8, LineCodec::Text, &CItemUnit::Text308, 0x309},
                     {481, 11, LineCodec::Real, &CItemUnit::SupplementalPrice1, 0x309},
                     {492, 11, LineCodec::Real, &CItemUnit::SupplementalPrice2, 0x309},
                     {503, 20, LineCodec::Text, &CItemUnit::Barcode, 0x400},
                     {523, 20, LineCodec::Text, &CItemUnit::Text336, 0x401}},
      .deleteLineLength = 16,
      .deleteFields = {{0, 12, LineCodec::Text, &CItemUnit::ItemNumber},
                       {12, 3, LineCodec::Text, &CItemUnit::UnitCode}},
      .deleteMessage = "Error %d Deleting Item Unit %s",
      .writeMessage = "Error %d Writing to Unit Database",
      .recordKey = 2,
      .keepObject = true,
  };
  return def;
}

// The widths must agree with the key segments in Def, for example 12 + 3 = 15 for key 2. Zero
// marks an unknown key number, which callers test before they index m_keys or build a key.
int CItemUnitDB::KeyWidth(int keyNo) {
  switch (keyNo) {
    case 0: return 13;
    case 1: return 12;
    case 2: return 15;
    default: return 0;
  }
}

// Reads into a local object, so the caller's object keeps its old contents when the status is not
// 0. The key number is not checked here; it must be 0 to 2, as it picks one of three buffers.
int CItemUnitDB::Read(int op, CItemUnit& out, int keyNo) {
  CItemUnit found;
  int status = ReadRecord(op, found, m_keys[keyNo], keyNo);
  if (status == 0) out = found;
  return status;
}

// The unit goes to byte 12 of the key, directly behind the item, although it lies at offset 13 in
// the record: the key leaves out the suffix between them. A null argument is looked up as an empty
// text.
int CItemUnitDB::GetRecord(CItemUnit& out, const char* itemNo, const char* unitCode) {
  fields::PutText(m_keys[2], 0, 12, CString(itemNo ? itemNo : "").MakeUpper());
  fields::PutText(m_keys[2], 12, 3, CString(unitCode ? unitCode : "").MakeUpper());
  return Read(recmgr::kGetEqual, out, 2);
}

// The unit must start at character 12 of the text, so the caller has to fill a shorter item with
// blanks: a 4-character item needs 8 of them before the unit. This overwrites the same key buffer
// that GetRecord uses.
int CItemUnitDB::GetRecordByKey(CItemUnit& out, const char* key15) {
  fields::PutText(m_keys[2], 0, 15, CString(key15 ? key15 : "").MakeUpper());
  return Read(recmgr::kGetEqual, out, 2);
}

// Has its own buffer, so a GetRecord call during a walk over an item's units does not overwrite
// the key of the walk. Get Next runs on into the following item, so the caller must compare
// ItemNumber to know where to stop.
int CItemUnitDB::GetFirstForItem(CItemUnit& out, const char* itemNo) {
  fields::PutText(m_keys[1], 0, 12, CString(itemNo ? itemNo : "").MakeUpper());
  return Read(recmgr::kGetEqual, out, 1);
}

int CItemUnitDB::GetNextRecord(CItemUnit& out, int keyNo) {
  // Keeps a key number such as 3 or -1 from indexing outside the three buffers.
  if (KeyWidth(keyNo) == 0) return kStatusBadKeyNumber;
  return Read(recmgr::kGetNext, out, keyNo);
}

int CItemUnitDB::DeleteRecord(const char* key, int keyNo) {
  const int width = KeyWidth(keyNo);
  if (width == 0) return kStatusBadKeyNumber;
  // The text is cut to the width of the key, so the key number decides what a longer text means. A
  // 15-character item and unit passed with key 1 shrinks to the item and matches whichever unit
  // comes first; with key 0 the first letter of the unit would be taken as the suffix. The key is
  // built in the table's general buffer, which leaves the m_keys buffers as they were.
  fields::PutText(m_key.data(), 0, width, CString(key ? key : "").Left(width).MakeUpper());
  return DeleteAtKey(m_key.data(), keyNo);
}

void CItemUnitDB::ToRecord(const CItemUnit& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // No entry in the field table covers these bytes. They lie between Weight, which ends at 127,
  // and Flag131, and the float below fills 132-135 up to the first Text136 entry. Setting them
  // here gives each written record the same contents there.
  std::memset(rec + 128, ' ', 3);
  fields::PutF32(rec, 132, 0.0f);
}

void CItemUnitDB::FromRecord(const uint8_t* rec, CItemUnit& obj) {
  CTable::FromRecord(rec, obj);
  // These two fields are stored in the case they arrived in, so the conversion is done on reading:
  // a stored "abc1" is seen as "ABC1". Rewriting an object that was read stores the upper-case
  // form.
  obj.Barcode.MakeUpper();
  obj.Text336.MakeUpper();
}

// The constructor and destructor are defined here because the header only forward-declares
// CVelocityDB, and unique_ptr needs the complete type to destroy it.
CItemUnitDB::CItemUnitDB() = default;
CItemUnitDB::~CItemUnitDB() = default;

void CItemUnitDB::ImportEnded() {
  m_history.reset();
  // Without this, an open that failed in one section would also keep the next section from trying
  // again.
  m_historyOpenStatus = 0;
}

// The rewrite is tried first and the insert follows only when the key is missing, so repeating an
// update line does not create a second record.
int CItemUnitDB::WriteImported(CItemUnit& obj) {
  bool inserted = false;
  int status = UpdateRecord(obj);
  if (status == kStatusKeyNotFound) {
    status = InsertRecord(obj);
    inserted = true;
  }
  // The history is touched only once the unit itself is stored. A unit still being sold needs no
  // further work.
  if (status != 0 || obj.SellingUnit) return status;
  // A withdrawn unit: its item-history lines are no longer active. Without
  // an item history there is nothing to do.
  int v = m_historyOpenStatus;
  // A status remembered from a failed open skips the whole block and goes straight to the result
  // below.
  if (v == 0) {
    if (!m_history) m_history = std::make_unique<CVelocityDB>();
    // A table left open by an earlier line of the section is used again as it is.
    v = m_history->IsOpen() ? 0 : m_history->Open();
    if (v == 0)
      v = m_history->DeactivateItemUnit(obj.ItemNumber, obj.UnitCode);
    else if (IsImporting())
      m_historyOpenStatus = v;
    // Outside an import no section end will release the table, so it is dropped after each call.
    if (!IsImporting()) m_history.reset();
  }
  // The history outcome counts only for a newly inserted unit, and even then a missing history
  // record or file is accepted. After a rewrite any history error yields 0. A status returned from
  // the last line therefore concerns the history: the unit has already been written.
  if (!inserted || v == 0 || v == kStatusKeyNotFound || v == kStatusFileNotFound) return 0;
  return v;
}

// ---- STOCKST.DB ------------------------------------------------------------

const TableDef<CStockStatus>& CStockStatusDB::Def() {
  // The code is stored upper-cased, so lookups and deletes upper-case it too.
  static const TableDef<CStockStatus> def{
      .fileName = "STOCKST.DB",
      .displayName = "Stock Status",
      .tableNumber = 13,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 1, 0}}}},
      .fields = {{0, 1, Codec::CharUpper, &CStockStatus::StatusCode},
                 {1, 20, Codec::Text, &CStockStatus::Description}},
      .lineLengths = {{0, 22}},
      .lineFields = {{0, 20, LineCodec::Text, &CStockStatus::Description},
                     {20, 1, LineCodec::CharUpper, &CStockStatus::StatusCode}},
      .deleteLineLength = 2,
      .deleteFields = {{0, 1, LineCodec::CharUpper, &CStockStatus::StatusCode}},
      // The delete message takes the code as a character: ReportDeleteFailure.
  };
  return def;
}

// The code travels in the key field of a temporary object, and the caller's object is replaced
// only on success.
int CStockStatusDB::GetRecord(CStockStatus& out, char code) {
  CStockStatus found;
  found.StatusCode = code;
  int status = GetRecordByObjectKey(found);
  if (status == 0) out = found;
  return status;
}

int CStockStatusDB::DeleteRecord(char code) {
  CStockStatus key;
  // The key is this one field, so the description can stay empty.
  key.StatusCode = code;
  return DeleteRecordByObjectKey(key);
}

void CStockStatusDB::FromRecord(const uint8_t* rec, CStockStatus& obj) {
  CTable::FromRecord(rec, obj);
  // Covers a stored code in lower case. The inner cast keeps letters above 0x7F from turning
  // negative where char is signed: 0xE9 is passed as 233, not -23.
  obj.StatusCode = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(obj.StatusCode)));
}

void CStockStatusDB::ReportDeleteFailure(int status, const char* line, int /*length*/) {
  // The code is the first character of a delete line, so the line must hold at least one
  // character; its length is not needed otherwise.
  AddImportError(CString::Formatted("Error %d Deleting Stock Status %c", status, line[0]));
}
