/*
 * Keeps manual prices in MNPRICE.DB, writes their transmission lines, applies the host's price and
 * delete lines, and reads portion sizes from PTNSIZE.DB. The change stamp ties the price methods
 * together: SavePrice and StampOrDeletePrice set it on a local change, GetFirstStampedPrice finds
 * stamped records, and ImportRecord compares it with the host's before replacing or deleting a
 * stored price. A read leaves the record that a following rewrite or delete works on, so the two
 * belong together. m_currentKey tells GetNextRecord which key to follow.
 */
#include "mnprice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clock.h"
#include "orders.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {
// Allows equal key values and lets a rewrite change them. The stamp key needs both: unstamped
// prices share a blank stamp, and a new change replaces the old stamp.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;
// The key parts take 6 + 12 + 3 characters, the stamp 35, the type 1, the amount 11, the price
// code 4 and the line feed 1.
constexpr int kLineLength = 73;
// The 33 key bytes, the 35 of the stamp and the line feed; without the 4 + 8 bytes of chain and
// franchise the older form has 57.
constexpr int kDeleteLineLength = 69;     // files of version 0x204 and later
constexpr int kOldDeleteLineLength = 57;  // older files: no chain and franchise parts
constexpr int kLineStampPos = 21;

// Blanks, not empty strings: PutKeyPart would turn an empty chain into four NULs, which is a
// different key from the four blanks of a customer-level quote.
const char kBlankChain[] = "    ";
const char kBlankFranchise[] = "        ";

// Applied on write, on read and in SavePrice's comparison, so amounts are compared as they are
// stored: 12000 counts as 9999.99.
float LimitAmount(float v) {
  return std::clamp(v, -CManualPriceDB::kAmountLimit, CManualPriceDB::kAmountLimit);
}

// Copies a key part at its width, NUL-padded, upper-cased.
void PutKeyPart(uint8_t* key, int off, int width, const char* text) {
  // A null text counts as empty and gives a part made of NULs.
  CString s = CString(text ? text : "").Left(width);
  s.MakeUpper();
  fields::PutText(key, off, width, s, fields::Pad::Nul);
}
}  // namespace

void CManualPrice::WriteTransmitLines(FILE* out) const {
  // A part stored NUL-padded (an empty chain or franchise) goes as blanks,
  // and so does an unset type.
  auto padded = [](const CString& s, int width) {
    // AB at width 4 goes out as AB and two blanks, and an empty stamp as 35 blanks, so the width
    // of a part does not depend on its content.
    CString r = s.Left(width);
    while (r.GetLength() < width) r += ' ';
    return r;
  };
  orderfmt::CFieldLine f("PRQUOTE");
  f.Add(padded(CustomerNumber, 6)).Add(padded(ItemNumber, 12)).Add(padded(UnitCode, 3));
  f.Add(padded(ChangeStamp, CManualPriceDB::kStampLength)).Add(CString(MarkupType ? MarkupType : ' '));
  // A removal travels in the same kind of line as a price and is told apart by the Y here.
  f.Add(padded(PriceCode, 4)).Add(Deleted ? "Y" : "N").Fixed(Amount, 4, 2).Add(padded(Chain, 4));
  f.Add(padded(Franchise, 8)).Write(out, true);
}

const TableDef<CManualPrice>& CManualPriceDB::Def() {
  // Key 0 lacks kDupMod: its five parts name one price, and the rewrites in SavePrice and
  // StampOrDeletePrice leave them as they were read.
  static const TableDef<CManualPrice> def{
      .fileName = "MNPRICE.DB",
      .displayName = "Manual Prices",
      .tableNumber = 48,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 33, 0}}},
               Key{{Segment{19, 12, kDupMod}}},
               Key{{Segment{34, kStampLength, kDupMod}}}},
      // The amount and the reading of the deleted mark are the table's own
      // (ToRecord, FromRecord).
      .fields = {{0, 4, Codec::TextUpperOnWrite, &CManualPrice::Chain},
                 {4, 8, Codec::TextUpperOnWrite, &CManualPrice::Franchise},
                 {12, 6, Codec::TextUpperOnWrite, &CManualPrice::CustomerNumber},
                 {18, 12, Codec::TextUpperOnWrite, &CManualPrice::ItemNumber},
                 {30, 3, Codec::TextUpperOnWrite, &CManualPrice::UnitCode},
                 {33, kStampLength, Codec::TextUpperOnWrite, &CManualPrice::ChangeStamp},
                 {68, 4, Codec::Int32, &CManualPrice::ExtraValue},
                 {72, 1, Codec::Char, &CManualPrice::ExtraCode},
                 {80, 4, Codec::TextUpper, &CManualPrice::PriceCode},
                 {84, 1, Codec::Char, &CManualPrice::MarkupType},
                 {85, 1, Codec::Flag, &CManualPrice::Deleted}},
      .lineLengths = {{0, kLineLength}},
      // A host line is always a customer-level quote; its change stamp (21,
      // 35) is compared with the stored one, not stored.
      .lineFields = {{0, 6, LineCodec::Text, &CManualPrice::CustomerNumber},
                     {6, 12, LineCodec::Text, &CManualPrice::ItemNumber},
                     {18, 3, LineCodec::Text, &CManualPrice::UnitCode},
                     {56, 1, LineCodec::CharUpper, &CManualPrice::MarkupType},
                     {57, 11, LineCodec::Real, &CManualPrice::Amount},
                     {68, 4, LineCodec::Text, &CManualPrice::PriceCode}},
      .deleteLineLength = kDeleteLineLength,
      .deleteMessage = "Error %d Deleting Price Quote %s",
  };
  return def;
}

void CManualPriceDB::ToRecord(const CManualPrice& obj, uint8_t* rec) {
  // The base writer runs first and the limited amount is then put at offset 76. The object itself
  // keeps the amount it was given.
  CTable::ToRecord(obj, rec);
  fields::PutF32(rec, 76, LimitAmount(obj.Amount));
}

void CManualPriceDB::FromRecord(const uint8_t* rec, CManualPrice& obj) {
  CTable::FromRecord(rec, obj);
  obj.Amount = LimitAmount(fields::GetF32(rec, 76));
  // Just an exact Y counts; a blank, a NUL or a lower-case y reads as not deleted.
  obj.Deleted = rec[85] == 'Y';
}

// Lays the parts out as bytes 0 to 32 of the record hold them, 4 + 8 + 6 + 12 + 3, which is the
// whole of key 0.
void CManualPriceDB::PutKey0(const char* chain, const char* franchise, const char* customer, const char* item,
                             const char* unit) {
  uint8_t* k = m_key.data();
  PutKeyPart(k, 0, 4, chain);
  PutKeyPart(k, 4, 8, franchise);
  PutKeyPart(k, 12, 6, customer);
  PutKeyPart(k, 18, 12, item);
  PutKeyPart(k, 30, 3, unit);
}

int CManualPriceDB::GetRecord(CManualPrice& out, const char* chain, const char* franchise, const char* customer,
                              const char* item, const char* unit) {
  PutKey0(chain, franchise, customer, item, unit);
  // Makes a later GetNextRecord go on along key 0, even when the walk before went by stamp.
  m_currentKey = 0;
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CManualPriceDB::GetFirstStampedPrice(CManualPrice& out) {
  // Get Greater from 35 blanks passes over the unstamped prices. The stamp of a chain price starts
  // with six blanks for its customer, but the item and the digits of the time still place it above
  // them.
  std::fill(m_key.begin(), m_key.begin() + kStampLength, static_cast<uint8_t>(' '));
  m_currentKey = 2;
  return ReadRecord(recmgr::kGetGreater, out, m_key.data(), 2);
}

int CManualPriceDB::GetNextRecord(CManualPrice& out) {
  return ReadRecord(recmgr::kGetNext, out, m_key.data(), m_currentKey);
}

int CManualPriceDB::SaveRecord(CManualPrice& obj) {
  m_currentKey = 0;
  return UpdateOrInsert(obj);
}

int CManualPriceDB::InsertRecord(CManualPrice& obj) {
  m_currentKey = 0;
  return CTable::InsertRecord(obj);
}

void CManualPriceDB::MakeChangeStamp(const char* customer, const char* item, const char* unit, char* destination) {
  // A part of the time that cannot be had is written as -1 (time of day) or
  // 0 (date), and the stamp keeps its width.
  int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
  std::tm tm{};
  if (qclock::ToLocal(qclock::Now(), tm)) {
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
  }
  char buf[96];
  // The texts are cut and blank-padded to 21 characters, and the time adds 14. Without a local
  // time that part reads 00000000-1-1-1, again 14 characters, because %02d writes -1 in two.
  std::snprintf(buf, sizeof buf, "%-6.6s%-12.12s%-3.3s%04d%02d%02d%02d%02d%02d", customer ? customer : "",
                item ? item : "", unit ? unit : "", year, month, day, hour, minute, second);
  std::memcpy(destination, buf, kStampLength);
}

CString CManualPriceDB::MakeChangeStamp(const char* customer, const char* item, const char* unit) {
  char stamp[kStampLength];
  MakeChangeStamp(customer, item, unit, stamp);
  // The length is passed because the array has no NUL to end it.
  return CString(stamp, kStampLength);
}

int CManualPriceDB::SavePrice(const char* chain, const char* franchise, const char* customer, const char* item,
                              const char* unit, float amount, const char* priceCode, char markupType, bool newStamp) {
  CManualPrice stored;
  // This read chooses between insert and rewrite. It also leaves the stored bytes in m_record for
  // the comparison below and the position for RewriteCurrent, so no other read of this table may
  // come between.
  int status = GetRecord(stored, chain, franchise, customer, item, unit);
  m_currentKey = 0;
  if (status == kStatusKeyNotFound) {
    CManualPrice p;
    p.Chain = CString(chain ? chain : "").Left(4);
    p.Franchise = CString(franchise ? franchise : "").Left(8);
    p.CustomerNumber = CString(customer ? customer : "").Left(6);
    p.ItemNumber = CString(item ? item : "").Left(12);
    p.UnitCode = CString(unit ? unit : "").Left(3);
    // A new price has nothing to be compared with, so newStamp alone decides. The blanks keep an
    // unstamped price out of the walk that GetFirstStampedPrice starts.
    p.ChangeStamp = newStamp ? MakeChangeStamp(customer, item, unit) : CString(' ', kStampLength);
    p.Amount = amount;
    p.PriceCode = priceCode ? priceCode : "";
    p.MarkupType = markupType;
    p.Deleted = false;
    return InsertRecord(p);
  }
  if (status != 0) return status;

  // The stored code is compared as its four bytes stand in the record.
  uint8_t code[4];
  PutKeyPart(code, 0, 4, priceCode);
  // Saving 12000 over a stored 9999.99 is no change, since both sides are limited. With the raw
  // amount, the same save repeated would be stamped for sending again. The test must run before
  // the new values overwrite those in stored.
  const bool changed = LimitAmount(amount) != stored.Amount || std::memcmp(code, m_record.data() + 80, 4) != 0 ||
                       markupType != stored.MarkupType;
  // An unchanged price, or one saved without newStamp, keeps the stamp it has, so a change still
  // waiting to be sent goes on waiting.
  if (newStamp && changed) stored.ChangeStamp = MakeChangeStamp(customer, item, unit);
  stored.Amount = amount;
  stored.PriceCode = priceCode ? priceCode : "";
  stored.MarkupType = markupType;
  stored.Deleted = false;
  return RewriteCurrent(stored, 0);
}

int CManualPriceDB::StampOrDeletePrice(const char* chain, const char* franchise, const char* customer,
                                       const char* item, const char* unit, bool remove) {
  CManualPrice stored;
  int status = GetRecord(stored, chain, franchise, customer, item, unit);
  if (status != 0) return status;
  // Delete acts on the record that GetRecord has just read.
  if (remove) return Delete();
  // A second removal leaves the first one's stamp in place and writes nothing.
  if (stored.Deleted) return 0;
  stored.Deleted = true;
  // The new stamp is what brings the removal into the walk of GetFirstStampedPrice. Its parts come
  // from the stored record, not from the arguments.
  stored.ChangeStamp = MakeChangeStamp(stored.CustomerNumber, stored.ItemNumber, stored.UnitCode);
  return RewriteCurrent(stored, 0);
}

// True for an empty stamp as well as for one of blanks; either means that no local change is
// waiting.
bool CManualPriceDB::IsBlankStamp(const CString& stamp) {
  CString s = stamp;
  TrimLeftBlanks(s);
  return s.IsEmpty();
}

bool CManualPriceDB::SameStamp(const CString& stored, const CString& other) {
  // The stamp is read up to its first NUL and sent blank-padded: compare at
  // full width.
  auto full = [](const CString& s) {
    std::string r = s.str().substr(0, kStampLength);
    r.resize(kStampLength, ' ');
    return r;
  };
  return full(stored) == full(other);
}

int CManualPriceDB::DeleteFromLine(const char* line) {
  uint8_t* k = m_key.data();
  // The bytes are upper-cased but not re-padded, so the chain and franchise of a customer-level
  // quote must arrive as 12 blanks. The line must hold at least 68 characters, the key and the
  // stamp.
  for (int i = 0; i < 33; ++i) k[i] = cp1252::ToUpper(static_cast<unsigned char>(line[i]));
  m_currentKey = 0;
  CManualPrice stored;
  int status = ReadRecord(recmgr::kGetEqual, stored, k, 0);
  if (status != 0) return status;
  CString lineStamp(line + 33, kStampLength);
  // The host's delete goes through when the price is already marked as removed here, when no local
  // change waits, or when the line carries the stamp of the very change that is stored.
  if (stored.Deleted || IsBlankStamp(stored.ChangeStamp) || SameStamp(stored.ChangeStamp, lineStamp))
    return Delete();
  return kStatusKeyNotFound;
}

int CManualPriceDB::ImportRecord(char firstByte) {
  const bool withGroups = ImportVersion() >= 0x204;
  const int deleteLength = withGroups ? kDeleteLineLength : kOldDeleteLineLength;
  char line[kLineLength + 1] = {};
  // The line has no action letter, so the place of the line feed tells the kinds apart. From
  // version 0x204 a line feed at index 68 means a delete, where a price line has its price code;
  // in older files it is index 56, where a price line has its type.
  int have = ReadImportLine(firstByte, line, deleteLength);
  if (have == deleteLength && line[deleteLength - 1] == '\n') {
    char del[kDeleteLineLength];
    if (withGroups) {
      std::memcpy(del, line, kDeleteLineLength);
    } else {
      // An older delete line names a customer-level quote: no chain or
      // franchise part in front.
      std::memset(del, ' ', 12);
      // The 12 blanks and these 57 bytes make 69, so DeleteFromLine has one layout to deal with.
      std::memcpy(del + 12, line, kOldDeleteLineLength);
    }
    int status = DeleteFromLine(del);
    // Not found also covers a price that DeleteFromLine kept because of a newer local change;
    // neither case is an error.
    if (status != 0 && status != kStatusKeyNotFound)
      AddImportError(FormatMessage(Def().deleteMessage, status, CString(line, have - 1)));
    return 0;
  }
  // What was read so far is the start of a price line, and the rest is read in behind it.
  if (have < kLineLength) have += ReadImport(line + have, kLineLength - have);
  if (have < kLineLength || line[kLineLength - 1] != '\n') {
    ImportFormatError();
    return 0;
  }
  CManualPrice obj;
  for (const auto& f : Def().lineFields) ApplyLineField(f, line, obj);
  obj.Chain = kBlankChain;
  obj.Franchise = kBlankFranchise;
  // Held apart from obj, whose own stamp stays empty, so a price saved from the host's line counts
  // as having nothing to send.
  const CString lineStamp(line + kLineStampPos, kStampLength);

  CManualPrice stored;
  int status = GetRecord(stored, kBlankChain, kBlankFranchise, obj.CustomerNumber, obj.ItemNumber, obj.UnitCode);
  // When the stored price has a different stamp, status stays 0 and the line is dropped without an
  // import error.
  if (status == 0) {
    // A local change the host has not seen yet wins over the host's line.
    if (IsBlankStamp(stored.ChangeStamp) || SameStamp(stored.ChangeStamp, lineStamp))
      status = SaveRecord(obj);
  } else {
    status = InsertRecord(obj);
  }
  if (status != 0) AddImportError(FormatMessage(Def().writeMessage, status));
  return 0;
}

// ---- PTNSIZE.DB ------------------------------------------------------------

const TableDef<CPortionSize>& CPortionSizeDB::Def() {
  // Key 0 is unique over the 21 bytes of customer, item and unit. Key 1 starts at position 7,
  // which is offset 6, and so goes by the item alone.
  static const TableDef<CPortionSize> def{
      .fileName = "PTNSIZE.DB",
      .displayName = "Portion Sizes",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 21, 0}}}, Key{{Segment{7, 12, kDupMod}}}},
      .fields = {{0, 6, Codec::TextUpper, &CPortionSize::CustomerNumber},
                 {6, 12, Codec::TextUpper, &CPortionSize::ItemNumber},
                 {18, 3, Codec::TextUpper, &CPortionSize::UnitCode},
                 {24, 4, Codec::Int32, &CPortionSize::ExtraValue},
                 {32, 4, Codec::Int32, &CPortionSize::Portions}},
  };
  return def;
}

int CPortionSizeDB::GetRecord(CPortionSize& out, const char* customer, const char* item, const char* unit) {
  // The parts fill bytes 0 to 20 in the order of the record, and PutKeyPart pads a short one with
  // NULs.
  uint8_t* k = m_key.data();
  PutKeyPart(k, 0, 6, customer);
  PutKeyPart(k, 6, 12, item);
  PutKeyPart(k, 18, 3, unit);
  return ReadRecord(recmgr::kGetEqual, out, k, 0);
}
