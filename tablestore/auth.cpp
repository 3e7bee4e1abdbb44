#include "auth.h"

#include <algorithm>

using namespace tbl;

namespace {
constexpr int kKeyWidths[CAuthDB::kKeyCount] = {4, 8, 6, CAuthDB::kFullKeyLength};

// The owner part of a record for keys 0-2.
const CString& OwnerOf(const CAuth& a, int keyNo) {
  return keyNo == 0 ? a.Chain : keyNo == 1 ? a.Franchise : a.CustomerNumber;
}
}  // namespace

const TableDef<CAuth>& CAuthDB::Def() {
  using A = CAuth;
  static const TableDef<CAuth> def{
      .fileName = "AUTH.DB",
      .displayName = "Authorization",
      .tableNumber = 25,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, recmgr::kDuplicates}}},
               Key{{Segment{5, 8, recmgr::kDuplicates}}},
               Key{{Segment{13, 6, recmgr::kDuplicates}}},
               Key{{Segment{1, kFullKeyLength, 0}}}},
      .fields = {{0, 4, Codec::TextUpper, &A::Chain},
                 {4, 8, Codec::TextUpper, &A::Franchise},
                 {12, 6, Codec::TextUpper, &A::CustomerNumber},
                 {18, 2, Codec::TextUpper, &A::ProductLine},
                 {20, 3, Codec::TextUpper, &A::MajorCategory},
                 {23, 5, Codec::TextUpper, &A::Category},
                 {28, 12, Codec::TextUpper, &A::ItemNumber},
                 {40, 1, Codec::Flag, &A::Authorized}},
      // The bytes that follow the action letter of an update line.
      .lineLengths = {{0, 47}},
      // Positions count from the byte after the action letter.
      .lineFields = {{0, 4, LineCodec::Text, &A::Chain},
                     {4, 8, LineCodec::Text, &A::Franchise},
                     {12, 6, LineCodec::Text, &A::CustomerNumber},
                     {18, 2, LineCodec::Text, &A::ProductLine},
                     {25, 12, LineCodec::Text, &A::ItemNumber},
                     {37, 1, LineCodec::Flag, &A::Authorized},
                     {38, 3, LineCodec::Text, &A::MajorCategory},
                     {41, 5, LineCodec::Text, &A::Category}},
      .deleteMessage = "Error %d Deleting Auth\n%s",
      .writeMessage = "Error %d Writing to database",
  };
  return def;
}

int CAuthDB::GetFirstForKey(CAuth& out, const char* value, int keyNo) {
  if (keyNo < 0 || keyNo >= kKeyCount) return kStatusBadKeyNumber;
  const int width = kKeyWidths[keyNo];
  CString v = CString(value).Left(width).MakeUpper();
  std::memset(m_keys[keyNo], 0, sizeof m_keys[keyNo]);
  std::memcpy(m_keys[keyNo], v.c_str(), static_cast<size_t>(v.GetLength()));
  m_walkKey = keyNo < 3 ? keyNo : -1;
  m_walkOwner = v;
  CAuth found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_keys[keyNo], keyNo);
  if (status != 0) return status;
  if (m_walkKey >= 0 && OwnerOf(found, keyNo) != m_walkOwner) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CAuthDB::GetNextRecord(CAuth& out, int keyNo) {
  if (keyNo < 0 || keyNo >= kKeyCount) return kStatusBadKeyNumber;
  CAuth found;
  int status = ReadRecord(recmgr::kGetNext, found, m_keys[keyNo], keyNo);
  if (status != 0) return status;
  if (keyNo == m_walkKey && OwnerOf(found, keyNo) != m_walkOwner) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CAuthDB::GetFirstRecord(CAuth& out, int keyNo) {
  if (keyNo < 0 || keyNo >= kKeyCount) return kStatusBadKeyNumber;
  m_walkKey = -1;
  return ReadRecord(recmgr::kGetFirst, out, m_keys[keyNo], keyNo);
}

int CAuthDB::UpdateRecord(const CAuth& auth) {
  CAuth obj(auth);
  KeyOfObject(obj, 3, m_key.data());
  uint16_t len = static_cast<uint16_t>(m_record.size());
  int status = GetEqual(m_record.data(), &len, m_key.data(), 3);
  if (status != 0) return status;
  if (!LengthOk(len)) return kStatusWrongLength;
  ToRecord(obj, m_record.data());
  len = kRecordLength;
  status = Update(m_record.data(), &len, m_key.data(), 3);
  if (status == 0 && !LengthOk(len)) return kStatusWrongLength;
  return status;
}

int CAuthDB::InsertRecord(const CAuth& auth) {
  CAuth obj(auth);
  return CTable::InsertRecord(obj);
}

int CAuthDB::DeleteRecord(const char* key40) {
  // The parts are stored upper-cased, so they are looked up so.
  CString k = CString(key40).Left(kFullKeyLength).MakeUpper();
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), k.c_str(), static_cast<size_t>(k.GetLength()));
  uint16_t len = static_cast<uint16_t>(m_record.size());
  int status = GetEqual(m_record.data(), &len, m_key.data(), 3);
  if (status == kStatusKeyNotFound) return 0;
  if (status != 0) return status;
  return Delete();
}

int CAuthDB::WriteImported(CAuth& obj) {
  int status = UpdateRecord(obj);
  if (status == kStatusKeyNotFound) status = InsertRecord(obj);
  return status;
}

int CAuthDB::ImportRecord(char action) {
  const auto& d = Def();
  if (cp1252::ToUpper(static_cast<unsigned char>(action)) == 'D') {
    // The key, then the line's own newline: reading it too keeps the next
    // line's action letter where the next step looks for it.
    char line[kFullKeyLength + 1];
    int have = ReadImport(line, kFullKeyLength + 1);
    if (have < kFullKeyLength + 1 || line[kFullKeyLength] != '\n') {
      ImportFormatError();
      return 0;
    }
    CString key(line, kFullKeyLength);
    int status = DeleteRecord(key);
    if (status != 0 && status != kStatusKeyNotFound) AddImportError(FormatMessage(d.deleteMessage, status, key));
    return 0;
  }
  const int full = GetImportLineLength();
  char line[64];
  int have = ReadImport(line, full);
  if (have < full || line[full - 1] != '\n') {
    ImportFormatError();
    return 0;
  }
  CAuth auth;
  for (const auto& f : d.lineFields) ApplyLineField(f, line, auth);
  int status = WriteImported(auth);
  if (status != 0) AddImportError(FormatMessage(d.writeMessage, status));
  return 0;
}
