// The reads and writes that only the display dialogs make: walks over one
// customer's records, reads by a secondary key, and the writers of the
// customer note, payment and portion records.
#include <algorithm>
#include <cstring>

#include "cp1252.h"
#include "custside.h"
#include "historders.h"
#include "mnprice.h"
#include "reason.h"

namespace {

// Text cut to a width (upper-cased when asked) into a key buffer, padded.
void PutKeyPart(uint8_t* key, int off, int width, const char* text, bool upper,
                fields::Pad pad = fields::Pad::Nul) {
  CString s = CString(text ? text : "").Left(width);
  if (upper) s.MakeUpper();
  fields::PutText(key, off, width, s, pad);
}

// Text copied over what the key buffer holds, without padding.
void OverlayKeyPart(uint8_t* key, int off, int width, const char* text) {
  const CString s = CString(text ? text : "").Left(width);
  std::memcpy(key + off, s.c_str(), static_cast<size_t>(s.GetLength()));
}

// Get Greater or Equal along keyNum from `key`; 4 when the key found does
// not carry the bytes [from, from + n) that the search key had there. The
// object is filled only when the record qualifies.
template <class Table, class R>
int FirstCarrying(Table& table, R& out, uint8_t* key, int keyNum, int from, int n) {
  uint8_t wanted[64];
  std::memcpy(wanted, key + from, static_cast<size_t>(n));
  R found;
  int status = table.ReadRecord(recmgr::kGetGreaterOrEqual, found, key, keyNum);
  if (status != 0) return status;
  // A Get leaves the key found in the key buffer.
  if (std::memcmp(key + from, wanted, static_cast<size_t>(n)) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

}  // namespace

// ---- CUSTNOTE.DB --------------------------------------------------------------

int CCustNoteDB::SaveNote(CCustNote& note) {
  // Over the record read, the bytes the note does not name keep their values.
  return UpdateOrInsert(note);
}

// ---- COLLECT.DB ---------------------------------------------------------------

namespace {
// Key 1: customer (6), date (8), then a NUL.
void PutPaymentKey(uint8_t* key, const char* customerNo, const char* date) {
  PutKeyPart(key, 0, 6, customerNo, true);
  PutKeyPart(key, 6, 8, date, true);
  key[14] = 0;
}
}  // namespace

int CCustCollectionDB::GetRecord(CCustCollection& out, const char* customerNo, const char* date) {
  PutPaymentKey(m_keys[1], customerNo, date);
  return ReadRecord(recmgr::kGetEqual, out, m_keys[1], 1);
}

int CCustCollectionDB::UpdateRecord(CCustCollection& obj) {
  Adopt(obj);
  return UpdateOnKey(obj, 1, m_keys[1]);
}

int CCustCollectionDB::InsertRecord(CCustCollection& obj) { return CTable::InsertRecord(obj, 1, m_keys[1]); }

// ---- CUSTRTE.DB ---------------------------------------------------------------

int CCustRteDB::GetFirstForCustomer(CCustRte& out, const char* customerNo) {
  std::memset(m_key.data(), 0, 9);
  PutKeyPart(m_key.data(), 0, 6, customerNo, false);
  return FirstCarrying(*this, out, m_key.data(), 0, 0, 6);
}

int CCustRteDB::GetFirstForShipTo(CCustRte& out, const char* customerNo, const char* shipToCode) {
  std::memset(m_key.data(), 0, 9);
  PutKeyPart(m_key.data(), 0, 6, customerNo, false);
  PutKeyPart(m_key.data(), 6, 2, shipToCode, false);
  return FirstCarrying(*this, out, m_key.data(), 0, 0, 8);
}

int CCustRteDB::GetNextRecord(CCustRte& out) { return ReadRecord(recmgr::kGetNext, out, m_key.data(), 0); }

// ---- SHIPTO.DB ----------------------------------------------------------------

int CCustShipToDB::GetRecord(CCustShipTo& out, const char* customerNo, const char* shipToCode) {
  std::memset(m_key.data(), ' ', 8);
  OverlayKeyPart(m_key.data(), 0, 6, customerNo);
  OverlayKeyPart(m_key.data(), 6, 2, shipToCode);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CCustShipToDB::GetFirstForCustomer(CCustShipTo& out, const char* customerNo) {
  std::memset(m_key.data(), 0, 8);
  PutKeyPart(m_key.data(), 0, 6, customerNo, false);
  return FirstCarrying(*this, out, m_key.data(), 0, 0, 6);
}

int CCustShipToDB::GetNextRecord(CCustShipTo& out) { return ReadRecord(recmgr::kGetNext, out, m_key.data(), 0); }

// ---- SHIPVIA.DB ---------------------------------------------------------------

void CShipViaDB::FromRecord(const uint8_t* rec, CShipVia& obj) {
  CTable::FromRecord(rec, obj);
  obj.ShipViaCode = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(obj.ShipViaCode)));
}

// ---- HORDRITM.DB --------------------------------------------------------------

int CHistOrderItemDB::GetRecordForItem(COrderItem& out, int32_t orderNumber, const char* itemKey) {
  uint8_t* key = KeyBuffer(1);
  fields::PutI32(key, 0, orderNumber);
  PutKeyPart(key, 4, 15, itemKey, true);
  return ReadLine(recmgr::kGetEqual, out, 1);
}

int CHistOrderItemDB::GetItemLine(COrderItem& out, int32_t orderNumber, const char* item) {
  uint8_t* key = KeyBuffer(2);
  fields::PutI32(key, 0, orderNumber);
  // Item numbers are stored blank-padded.
  PutKeyPart(key, 4, 12, item, true, fields::Pad::Blank);
  return FirstCarrying(*this, out, key, 2, 0, 16);
}

// ---- MNPRICE.DB ---------------------------------------------------------------

int CManualPriceDB::GetFirstForKey(CManualPrice& out, const char* chain, const char* franchise,
                                   const char* customer) {
  uint8_t* k = m_key.data();
  PutKeyPart(k, 0, 4, chain, true);
  PutKeyPart(k, 4, 8, franchise, true);
  PutKeyPart(k, 12, 6, customer, true);
  std::memset(k + 18, ' ', 15);
  m_currentKey = 0;
  return FirstCarrying(*this, out, k, 0, 12, 6);
}

int CManualPriceDB::GetFirstRecord(CManualPrice& out) {
  m_currentKey = 0;
  return ReadRecord(recmgr::kGetFirst, out, m_key.data(), 0);
}

// ---- PTNSIZE.DB ---------------------------------------------------------------

int CPortionSizeDB::SavePortions(const char* customer, const char* item, const char* unit, int portions) {
  uint8_t* k = m_key.data();
  PutKeyPart(k, 0, 6, customer, true);
  PutKeyPart(k, 6, 12, item, true);
  PutKeyPart(k, 18, 3, unit, true);
  uint16_t len = kRecordLength;
  int status = GetEqual(m_record.data(), &len, k, 0);
  if (status == kStatusKeyNotFound) {
    CPortionSize fresh;
    fresh.CustomerNumber = customer ? customer : "";
    fresh.ItemNumber = item ? item : "";
    fresh.UnitCode = unit ? unit : "";
    fresh.Portions = portions;
    return CTable::InsertRecord(fresh);
  }
  if (status != 0) return status;
  if (len != kRecordLength) return kStatusWrongLength;
  fields::PutI32(m_record.data(), 32, portions);
  status = Update(m_record.data(), &len, k, 0);
  if (status == 0 && len != kRecordLength) return kStatusWrongLength;
  return status;
}
