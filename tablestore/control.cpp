/*
 * Keeps typed system parameters, one record per 30-character key, and loads them from the host's
 * lines. Lookup, update and delete go through the same blank-padded, upper-case key form, because
 * the stored key has it. An imported line is a key followed either by a newline, which deletes the
 * parameter, or by a type letter and a value, which rewrites the record or inserts it when there
 * is none.
 */
#include "control.h"

#include "numparse.h"

using namespace tbl;

const TableDef<CControl>& CControlDB::Def() {
  // Key segments count bytes from 1 and fields from 0, so the segment at 1 is the Key field at
  // offset 0.
  static const TableDef<CControl> def{
      .fileName = "CONTROL.DB",
      .displayName = "Control",
      .tableNumber = 35,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, kKeyLength, 0}}}},
      .fields =
          {
              {0, kKeyLength, Codec::TextBlankUpper, &CControl::Key},
              {30, 1, Codec::Char, &CControl::Type},
              {31, 1, Codec::Flag, &CControl::Flag},
              {32, 4, Codec::Int32, &CControl::Integer},
              {40, 8, Codec::Float64, &CControl::Real},
              {48, 256, Codec::TextUpper, &CControl::Value},
          },
      // The value part has no fixed width; the line import is the table's own.
      .lineLengths = {{0, 31}},
      .deleteMessage = "Error %d Deleting Control %s",
  };
  return def;
}

CString CControlDB::NormaliseKey(const char* key) {
  CString k = CString(key).Left(kKeyLength);
  while (k.GetLength() < kKeyLength) k += ' ';
  return k.MakeUpper();
}

int CControlDB::GetControl(CControl& out, const char* key) {
  CString k = NormaliseKey(key);
  std::memcpy(m_key.data(), k.c_str(), kKeyLength);
  // Reads into a local object so that `out` keeps its contents when the lookup fails.
  CControl found;
  int status = ReadRecord(recmgr::kGetEqual, found, m_key.data(), 0);
  if (status == 0) out = found;
  return status;
}

int CControlDB::UpdateRecord(CControl& obj) {
  // The stored key is blank-padded, so a short key must be padded the same
  // way or it would miss its record.
  CControl padded = obj;
  padded.Key = NormaliseKey(obj.Key);
  int status = CTable::UpdateRecord(padded);
  // The caller gets its key back in upper case but unpadded, and the value as the base update left
  // it in the copy.
  obj.Key = obj.Key.MakeUpper();
  obj.Value = padded.Value;
  return status;
}

int CControlDB::DeleteRecord(const char* key) {
  CControl obj;
  obj.Key = NormaliseKey(key);
  return DeleteRecordByObjectKey(obj);
}

// Returns 0 on every path; a malformed line or a failed write is reported only through the import
// errors.
int CControlDB::ImportRecord(char firstByte) {
  char line[kKeyLength + 1 + 258];
  int have = ReadImportLine(firstByte, line, kKeyLength + 1);
  if (have < kKeyLength + 1) {
    ImportFormatError();
    return 0;
  }
  CString key(line, kKeyLength);
  if (line[kKeyLength] == '\n') {
    int status = DeleteRecord(key);
    if (status != 0 && status != kStatusKeyNotFound)
      AddImportError(FormatMessage(Def().deleteMessage, status, key));
    return 0;
  }
  CControl obj;
  obj.Key = key;
  obj.Type = line[kKeyLength];
  // The value: up to a newline, at most 257 bytes in all.
  char value[258];
  int n = 0;
  bool newline = false;
  // 257 bytes are 256 of text and the newline, which is then overwritten by the terminator.
  while (n < 257 && !ImportAtEnd()) {
    char c;
    if (ReadImport(&c, 1) != 1) break;
    value[n++] = c;
    if (c == '\n') {
      newline = true;
      break;
    }
  }
  if (!newline) {
    ImportFormatError();
    return 0;
  }
  value[n - 1] = 0;
  switch (static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(obj.Type)))) {
    case 'B': obj.Flag = value[0] == 'Y' || value[0] == 'y'; break;
    case 'I':
      obj.Integer = static_cast<int32_t>(numparse::ToLong(value));
      // The sign follows five digit positions: "00042-" has its '-' at index 5 and gives -42. The
      // length test keeps a shorter value from being judged by bytes that were never filled.
      if (n - 1 > 5 && value[5] == '-') obj.Integer = -obj.Integer;
      break;
    case 'F':
      obj.Real = numparse::ToDouble(value);
      if (n - 1 > 10 && value[10] == '-') obj.Real = -obj.Real;
      break;
    default: {
      CString v(value, std::min(n - 1, 256));
      v.TrimRight(' ');
      obj.Value = v;
      break;
    }
  }
  int status = UpdateRecord(obj);
  // Only a missing key leads to an insert; another update error is reported as it is.
  if (status == kStatusKeyNotFound) status = InsertRecord(obj);
  if (status != 0) AddImportError(FormatMessage(Def().writeMessage, status));
  return 0;
}
