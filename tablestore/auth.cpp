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
      .recordKey = 3,
      .keepObject = true,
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

int CAuthDB::DeleteRecord(const char* key40) {
  // The parts are stored upper-cased, so they are looked up so.
  CString k = CString(key40).Left(kFullKeyLength).MakeUpper();
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), k.c_str(), static_cast<size_t>(k.GetLength()));
  return DeleteAtKey(m_key.data(), 3);
}

int CAuthDB::ImportRecord(char action) {
  const auto& d = Def();
  if (cp1252::ToUpper(static_cast<unsigned char>(action)) == 'D') {
    // The host sends a delete as the letter and the 40 key characters,
    // with or without a newline after them. The byte after the key is the
    // line's only when it is that newline; any other byte (the next line's
    // action letter, the section end) is given back, so the next line
    // lines up either way.
    char line[kFullKeyLength];
    if (ReadImport(line, kFullKeyLength) < kFullKeyLength) {
      ImportFormatError();
      return 0;
    }
    char next = 0;
    if (ReadImport(&next, 1) == 1 && next != '\n') UnreadImportByte();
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
  if (!ApplyLineFields(d.lineFields, line, auth)) {
    ImportFormatError();
    return 0;
  }
  StoreImported(auth);
  return 0;
}
