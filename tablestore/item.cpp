/*
 * Maps the item master between objects, variable-length records and the host's import lines, and
 * finds items by number, category or date. One table definition holds the record and line layouts;
 * ToRecord and FromRecord add the notes, which the field list does not carry, and RecordLengthFor
 * sizes the record to match. A well-formed import line ends in DeleteRecord or in UpdateRecord,
 * with InsertRecord as the fallback for a new item. The lookups share one key buffer, and the two
 * FindFirst walks leave their key number in m_walkKey, so one of them must run before GetNextItem.
 */
#include "item.h"

#include <algorithm>
#include <vector>

#include "valuehelpers.h"

using namespace tbl;

namespace {
using I = CItem;
// Keys 1 to 3 carry these flags because items may share a category or date and a rewrite may
// change either. Key 0, the item number, has neither flag: it is unique and stays fixed for the
// life of a record.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;
}  // namespace

// Key segments count bytes from 1, fields from 0: Segment{16, 5} is Category at offset 15, and
// Segment{13, 8} spans MajorCategory and Category, 3 + 5 bytes. Moving a field therefore means
// moving its segments too.
const TableDef<CItem>& CItemDB::Def() {
  // The line lengths include the newline: the shortest line has 368 bytes of fields, up to
  // TaxClass at 366 + 2, and the longest 537, up to Text348 at 512 + 25. Description has two
  // entries, 30 bytes at 101 for versions below 0x309 and 50 bytes at 368 from there on.
  static const TableDef<CItem> def{
      .fileName = "ITEM.DB",
      .displayName = "Item",
      .tableNumber = 4,
      .recordLength = kFixedLength,
      .variable = true,
      .maxRecordLength = kMaxRecord,
      .keys = {Key{{Segment{1, 12, 0}}}, Key{{Segment{16, 5, kDupMod}, Segment{1, 12, kDupMod}}},
               Key{{Segment{21, 10, kDupMod}}}, Key{{Segment{13, 8, kDupMod}, Segment{1, 12, kDupMod}}}},
      // The notes behind the fixed part are ToRecord's and FromRecord's own.
      .fields =
          {
              {0, 12, Codec::TextUpper, &I::ItemNumber},
              {12, 3, Codec::TextUpper, &I::MajorCategory},
              {15, 5, Codec::TextUpper, &I::Category},
              {20, 10, Codec::TextUpper, &I::Key20},
              {32, 4, Codec::Float32, &I::QtyAvailable},
              {36, 4, Codec::Float32, &I::Amount36},
              {40, 1, Codec::Flag, &I::Flag40},
              {41, 4, Codec::TextUpper, &I::Kosher},
              {48, 4, Codec::Int32, &I::PalletHigh},
              {52, 4, Codec::Int32, &I::PalletTie},
              {56, 2, Codec::TextUpper, &I::BuyerCode},
              {58, 15, Codec::Text, &I::Brand},
              {76, 4, Codec::Int32, &I::Number76},
              {80, 1, Codec::Flag, &I::UseAlternateCost},
              {81, 1, Codec::CharUpper, &I::Code81},
              {84, 4, Codec::Float32, &I::QtyCommitted},
              {88, 4, Codec::Int32, &I::QtyCustomerOwned},
              {92, 4, Codec::Float32, &I::QtyDedicated},
              {96, 50, Codec::Text, &I::Description},
              {146, 1, Codec::Flag, &I::Flag146},
              {148, 4, Codec::Float32, &I::QtyFCommitted},
              {152, 3, Codec::TextUpper, &I::SizeUnit},
              {155, 1, Codec::CharUpper, &I::Code155},
              {156, 4, Codec::Float32, &I::QtyOnHand},
              {160, 4, Codec::Float32, &I::QtyOnOrder},
              {164, 4, Codec::Float32, &I::Amount164},
              {168, 3, Codec::TextUpper, &I::Text168},
              {171, 1, Codec::Flag, &I::Flag171},
              {172, 1, Codec::Flag, &I::RandomWeight},
              {176, 4, Codec::Float32, &I::ServingSize},
              {180, 3, Codec::TextUpper, &I::ServingUnit},
              {184, 4, Codec::Int32, &I::ServingQuantity},
              {188, 4, Codec::Int32, &I::ShelfLife},
              {192, 4, Codec::Float32, &I::QtySCommitted},
              {196, 1, Codec::Flag, &I::SpecialOrder},
              {197, 1, Codec::Flag, &I::Stocked},
              {198, 1, Codec::CharUpper, &I::StockStatus},
              {199, 12, Codec::TextUpper, &I::Text199},
              {211, 12, Codec::TextUpper, &I::Text211},
              {223, 1, Codec::Flag, &I::Flag223},
              {224, 1, Codec::Flag, &I::Flag224},
              {225, 3, Codec::TextUpper, {&I::Units, 0}},
              {228, 3, Codec::TextUpper, {&I::Units, 1}},
              {231, 3, Codec::TextUpper, {&I::Units, 2}},
              {234, 6, Codec::TextUpper, &I::VendorNumber},
              {240, 15, Codec::TextUpper, &I::VendorItemNumber},
              {255, 2, Codec::TextUpper, &I::ProductLine},
              {260, 4, Codec::Float32, {&I::UnitValues, 0}},
              {264, 4, Codec::Float32, {&I::UnitValues, 1}},
              {268, 4, Codec::Float32, {&I::UnitValues, 2}},
              {272, 4, Codec::Time32, &I::DueDate},
              {276, 2, Codec::TextUpper, &I::TaxClass},
              {278, 50, Codec::TextUpperOnWrite, &I::Description2},
              {328, 15, Codec::TextUpperOnWrite, &I::ManufacturerNumber},
              {344, 4, Codec::Float32, &I::Amount344},
              {348, 25, Codec::Text, &I::Text348},
              {376, 4, Codec::Int32, &I::Number376},
              {380, 4, Codec::Float32, &I::Amount380},
          },
      // The fixed part of a line is one byte shorter; the notes follow it.
      // The fields the layout carries from 0x400 on come with the long line.
      .lineLengths = {{0, 369}, {0x309, 484}, {0x400, 538}},
      // The due date is read by ImportRecord.
      .lineFields =
          {
              {0, 11, LineCodec::Real, &I::QtyAvailable},
              {11, 1, LineCodec::FlagUpper, &I::Flag40},
              {12, 11, LineCodec::Real, &I::Amount36},
              {23, 4, LineCodec::Text, &I::Kosher},
              {32, 6, LineCodec::Number, &I::PalletHigh},
              {38, 6, LineCodec::Number, &I::PalletTie},
              {44, 15, LineCodec::Text, &I::Brand},
              {59, 2, LineCodec::Text, &I::BuyerCode},
              {64, 6, LineCodec::Number, &I::Number76},
              {70, 1, LineCodec::FlagUpper, &I::UseAlternateCost},
              {72, 11, LineCodec::Real, &I::QtyCommitted},
              {83, 7, LineCodec::Number, &I::QtyCustomerOwned},
              {90, 11, LineCodec::Real, &I::QtyDedicated},
              {101, 30, LineCodec::Text, &I::Description, 0, 0x309},
              {131, 1, LineCodec::FlagUpper, &I::Flag146},
              {132, 11, LineCodec::Real, &I::QtyFCommitted},
              {143, 12, LineCodec::Text, &I::ItemNumber},
              {155, 3, LineCodec::Text, &I::SizeUnit},
              {160, 1, LineCodec::CharUpper, &I::Code155},
              {169, 11, LineCodec::Real, &I::Amount164},
              {180, 11, LineCodec::Real, &I::QtyOnHand},
              {191, 11, LineCodec::Real, &I::QtyOnOrder},
              {202, 3, LineCodec::Text, &I::Text168},
              {205, 1, LineCodec::FlagUpper, &I::Flag171},
              {206, 1, LineCodec::FlagUpper, &I::RandomWeight},
              {207, 6, LineCodec::Number, &I::ServingQuantity},
              {213, 11, LineCodec::Real, &I::ServingSize},
              {224, 3, LineCodec::Text, &I::ServingUnit},
              {227, 6, LineCodec::Number, &I::ShelfLife},
              {233, 11, LineCodec::Real, &I::QtySCommitted},
              {244, 1, LineCodec::FlagUpper, &I::SpecialOrder},
              {245, 1, LineCodec::FlagUpper, &I::Stocked},
              {246, 1, LineCodec::CharUpper, &I::StockStatus},
              {247, 12, LineCodec::Text, &I::Text199},
              {259, 12, LineCodec::Text, &I::Text211},
              {271, 1, LineCodec::FlagUpper, &I::Flag223},
              {272, 1, LineCodec::FlagUpper, &I::Flag224},
              {273, 3, LineCodec::Text, {&I::Units, 0}},
              {276, 3, LineCodec::Text, {&I::Units, 1}},
              {279, 3, LineCodec::Text, {&I::Units, 2}},
              {282, 6, LineCodec::Text, &I::VendorNumber},
              {288, 15, LineCodec::Text, &I::VendorItemNumber},
              {303, 2, LineCodec::Text, &I::ProductLine},
              {305, 10, LineCodec::Text, &I::Key20},
              {315, 11, LineCodec::Real, {&I::UnitValues, 0}},
              {326, 11, LineCodec::Real, {&I::UnitValues, 1}},
              {337, 11, LineCodec::Real, {&I::UnitValues, 2}},
              {348, 3, LineCodec::Text, &I::MajorCategory},
              {351, 5, LineCodec::Text, &I::Category},
              {366, 2, LineCodec::Text, &I::TaxClass},
              {368, 50, LineCodec::Text, &I::Description, 0x309},
              {418, 50, LineCodec::Text, &I::Description2, 0x309},
              {468, 15, LineCodec::Text, &I::ManufacturerNumber, 0x309},
              {483, 1, LineCodec::CharUpper, &I::Code81, 0x400},
              {484, 11, LineCodec::Real, &I::Amount344, 0x400},
              {495, 6, LineCodec::Number, &I::Number376, 0x400},
              {501, 11, LineCodec::Real, &I::Amount380, 0x400},
              {512, 25, LineCodec::Text, &I::Text348, 0x400},
          },
      .deleteLineLength = 13,
      .deleteFields = {{0, 12, LineCodec::Text, &I::ItemNumber}},
      .deleteMessage = "Error %d Deleting Item %s",
      .keepObject = true,
  };
  return def;
}

// The last field ends at 380 + 4 = 384, where the notes begin. The buffer must have room for
// kMaxRecord bytes however short the notes are, since the clearing runs that far each time.
void CItemDB::ToRecord(const CItem& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // The notes, cut to their limit, and zeroes to the end of the longest
  // record, so that nothing of a longer previous text is left behind.
  std::memset(rec + kNotesOffset, 0, static_cast<size_t>(kMaxRecord - kNotesOffset));
  // RecordLengthFor applies the same cap; the two must agree, or the stored length would not fit
  // the text.
  const int n = std::min(obj.Notes.GetLength(), kMaxNotes);
  std::memcpy(rec + kNotesOffset, obj.Notes.c_str(), static_cast<size_t>(n));
}

void CItemDB::FromRecord(const uint8_t* rec, CItem& obj) {
  CTable::FromRecord(rec, obj);
  // The length comes from m_lastLength, not from the caller, so `rec` has to be the record read
  // last. A record of 398 bytes gives a window of 14; one that ends before the notes gives 0
  // instead of a negative length.
  const int avail = std::clamp(static_cast<int>(m_lastLength) - kNotesOffset, 0, kMaxNotes);
  obj.Notes = fields::GetText(rec, kNotesOffset, avail);
}

uint16_t CItemDB::RecordLengthFor(const CItem& obj) {
  // Four bytes more than the notes need from offset 384, and ToRecord has zeroed them: 10
  // characters give 398 bytes, with text in 384 to 393 and zeroes in 394 to 397.
  return static_cast<uint16_t>(388 + std::min(obj.Notes.GetLength(), kMaxNotes));
}

int CItemDB::GetRecord(CItem& out, const char* itemNo) {
  CString key = CString(itemNo).Left(12).MakeUpper();
  // Without the clearing, the tail of a longer earlier key would stay behind a shorter number and
  // the exact match would fail.
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), key.c_str(), static_cast<size_t>(key.GetLength()));
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

namespace {
// Brings a category into the form used for comparing: null becomes empty, and "ab  " becomes "AB".
CString CategoryCode(const char* category) {
  CString code = CString(category ? category : "").Left(5);
  return code.MakeUpper().TrimRight(' ');
}
}  // namespace

// Searches for the first key at or above the category, then checks what it landed on. With only
// "AA" and "AC" on file, a search for "ab" lands on "AC" and gives kStatusKeyNotFound.
int CItemDB::FindFirstInCategory(CItem& out, const char* category) {
  // The code, then the smallest item number (twelve zero bytes).
  const CString code = CString(category ? category : "").Left(5).MakeUpper();
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), code.c_str(), static_cast<size_t>(code.GetLength()));
  m_walkKey = 1;
  CItem found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 1);
  if (status == kStatusEndOfFile) return kStatusKeyNotFound;
  if (status != 0) return status;
  // Filled before the category is checked, so `out` holds the neighbouring item even when
  // kStatusKeyNotFound comes back. Callers must go by the status.
  out = found;
  return CString(found.Category).TrimRight(' ') == CategoryCode(category) ? 0 : kStatusKeyNotFound;
}

// Year-first text sorts in date order, and the zero bytes behind a shorter text sort below any
// digit, so "2024/05" starts at the first item of that month. A null date starts at the lowest
// key.
int CItemDB::FindFirstSince(CItem& out, const char* date) {
  const CString day = CString(date ? date : "").Left(10);
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), day.c_str(), static_cast<size_t>(day.GetLength()));
  m_walkKey = 2;
  return ReadRecord(recmgr::kGetGreaterOrEqual, out, m_key.data(), 2);
}

// Walks the category on key 1 and so sets m_walkKey to 1; a walk begun with FindFirstSince cannot
// be resumed afterwards.
int CItemDB::CountCategoryItems(const char* category) {
  const CString code = CategoryCode(category);
  int count = 0;
  CItem item;
  // GetNextItem runs on into the following category, hence the comparison on each round. A read
  // error also ends the loop and leaves the count reached so far.
  for (int status = FindFirstInCategory(item, category);
       status == 0 && CString(item.Category).TrimRight(' ') == code; status = GetNextItem(item))
    if (item.Flag171) ++count;
  return count;
}

int CItemDB::UpdateRecord(const CItem& item, CItem* previous) {
  // A missing item comes back as the status of this read; ImportRecord relies on that to choose
  // between rewriting and inserting.
  int status = ReadForUpdate(item, 0);
  if (status != 0) return status;
  // Has to happen between the read and the rewrite, while m_record still holds the old contents.
  if (previous) FromRecord(m_record.data(), *previous);
  return RewriteCurrent(item, 0);
}

int CItemDB::DeleteRecord(const char* itemNo) {
  CItem key;
  key.ItemNumber = CString(itemNo).Left(12);
  return DeleteRecordByObjectKey(key);
}

// There is no action letter here: the first byte already belongs to the data. Problems go to
// ImportFormatError or AddImportError, and the return value is 0 on each path.
int CItemDB::ImportRecord(char firstByte) {
  const auto& d = Def();
  const int fixed = GetImportLineLength() - 1;
  char* line = ImportLineBuffer(static_cast<size_t>(fixed) + 1);
  int have = ReadImportLine(firstByte, line, d.deleteLineLength);
  // Thirteen bytes are enough to tell the two kinds of line apart. In a full line offset 12 is the
  // first byte of Amount36, a number, so a newline there marks a delete line: twelve bytes of item
  // number and nothing else.
  if (have == d.deleteLineLength && line[12] == '\n') {
    CString itemNo(line, 12);
    int status = DeleteRecord(itemNo);
    if (status != 0 && status != kStatusKeyNotFound) AddImportError(FormatMessage(d.deleteMessage, status, itemNo));
    return 0;
  }
  // Fetches the rest of the fixed part behind the bytes already read, 368 - 13 = 355 for the
  // shortest line.
  if (have == d.deleteLineLength) have += ReadImport(line + have, fixed - have);
  if (have < fixed) {
    ImportFormatError();
    return 0;
  }

  CItem& item = FreshImportObject();
  const int version = ImportVersion();
  if (!ApplyLineFields(d.lineFields, line, item, version)) {
    ImportFormatError();
    return 0;
  }
  qclock::Time due;
  // A blank or unreadable date leaves DueDate as the fresh object had it.
  if (ParseShortDate(CString(line + 356, 10), due)) item.DueDate = due;

  // The notes run to the newline; 0xFE stands for a line break. What goes
  // beyond the limit is read and dropped.
  std::string& notes = item.Notes.str();
  notes.clear();
  bool newline = false;
  while (!ImportAtEnd()) {
    unsigned char c;
    if (ReadImport(&c, 1) != 1) break;
    if (c == '\n') {
      newline = true;
      break;
    }
    if (c == 0xFF) break;  // the next section begins: this line never ended
    // Reading goes on past the limit so that the import stands at the start of the next line
    // afterwards.
    if (static_cast<int>(notes.size()) < kMaxNotes) {
      if (c == 0xFE)
        notes += "\r\n";
      else
        notes += static_cast<char>(c);
    }
  }
  if (!newline) {
    ImportFormatError();
    return 0;
  }
  // A line break adds two characters after a check for one: at 4095 characters it makes 4097,
  // which is cut back here.
  if (static_cast<int>(notes.size()) > kMaxNotes) notes.resize(kMaxNotes);

  // The line does not say whether the item is new, so a rewrite is tried first and only a missing
  // key leads to an insert.
  int status = UpdateRecord(item, nullptr);
  if (status == kStatusKeyNotFound) status = InsertRecord(item);
  if (status != 0) AddImportError(FormatMessage(d.writeMessage, status));
  return 0;
}
