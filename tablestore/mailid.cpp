#include "mailid.h"

#include <algorithm>

#include "numparse.h"
#include "orders.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {

constexpr char kSeparator = '\xfe';  // between text lines and recipients in the EMAIL record
constexpr unsigned char kSectionMark = 0xff;

// A typed mail text: commas, double quotes and every control byte (a typed
// tab or line break would shift the host's fields) become blanks, and so
// does a typed separator byte; letters above 0x7F stay. Then trimmed.
CString MailClean(const CString& s) {
  CString r(s);
  for (char& ch : r.str()) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == ',' || c == '"' || c < 0x20 || ch == kSeparator) ch = ' ';
  }
  TrimRightBlanks(r);
  return r;
}

// The date-time text of the update lines: mm/dd/yyhh:mm; thirteen blanks
// mean now.
qclock::Time ParseDateTime(const char* p) {
  if (std::all_of(p, p + 13, [](char c) { return c == ' '; })) return qclock::Now();
  auto num = [p](int at) { return static_cast<int>(numparse::ToLong(CString(p + at, 2))); };
  int year = num(6);
  year += year >= 70 ? 1900 : 2000;
  return qclock::FromLocal(year, num(0), num(3), num(8), num(11), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// CMailMsg

CString CMailMsg::GetDateText() const { return Sent < 0 ? CString("?") : CString(qclock::FormatLocal(Sent, "%m/%d/%y")); }

CString CMailMsg::GetTimeText() const { return Sent < 0 ? CString("?") : CString(qclock::FormatLocal(Sent, "%H:%M")); }

void CMailMsg::WriteTransmitLines(FILE* out) const {
  if (Outgoing) {
    CString text;
    for (int start = 0;;) {
      int at = Text.Find("\r\n", start);
      text += MailClean(at < 0 ? Text.Mid(start) : Text.Mid(start, at - start));
      text += kSeparator;
      if (at < 0) break;
      start = at + 2;
    }
    CString recipients;
    for (int start = 0;;) {
      int at = Recipients.Find(',', start);
      recipients += MailClean(at < 0 ? Recipients.Mid(start) : Recipients.Mid(start, at - start));
      if (at < 0) break;
      recipients += kSeparator;
      start = at + 1;
    }
    orderfmt::CFieldLine f("EMAIL");
    f.Add("N").Add(MailClean(Subject.Left(30))).Add(text).Add("U").Add(recipients).Add(GetDateText());
    f.Add(GetTimeText()).Add(SenderId).Add(MessageId).Add(AddresseeId).Write(out, false);
  } else if (Read) {
    orderfmt::CFieldLine f("EMAIL");
    f.Add("R").Add(MessageId).Add(GetDateText()).Add(GetTimeText()).Write(out, false);
  }
}

// ---------------------------------------------------------------------------
// MAIL.DB

const TableDef<CMailMsg>& CMailMsgDB::Def() {
  static const TableDef<CMailMsg> def{
      .fileName = "MAIL.DB",
      .displayName = "Mail",
      .tableNumber = 21,
      .recordLength = kFixedLength,
      .variable = true,
      .maxRecordLength = kMaxRecord,
      .keys = {Key{{Segment{1, 15, 0}}}},
      // The text and the recipients follow at 83 (ToRecord).
      .fields =
          {
              {0, 15, Codec::Text, &CMailMsg::MessageId},
              {15, 12, Codec::Text, &CMailMsg::SenderId},
              {27, 12, Codec::Text, &CMailMsg::AddresseeId},
              {39, 30, Codec::Text, &CMailMsg::Subject},
              {72, 4, Codec::Time32, &CMailMsg::Created},
              {80, 1, Codec::Flag, &CMailMsg::Outgoing},
              {81, 1, Codec::Flag, &CMailMsg::Transmitted},
              {82, 1, Codec::Flag, &CMailMsg::Read},
          },
      // A message line: its kind, then 102 fixed characters, the text and
      // the recipients, each up to '\n'; a receipt line is shorter.
      .lineLengths = {{0, 102}},
  };
  return def;
}

uint16_t CMailMsgDB::RecordLengthFor(const CMailMsg& obj) {
  const int text = std::min(obj.Text.GetLength(), kMaxText);
  const int recipients = std::min(obj.Recipients.GetLength(), kMaxRecipients);
  return static_cast<uint16_t>(kFixedLength + text + 1 + recipients + 1);
}

void CMailMsgDB::ToRecord(const CMailMsg& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // The fields hold at most 4096 and 1024 characters; longer texts are cut.
  const int text = std::min(obj.Text.GetLength(), kMaxText);
  const int recipients = std::min(obj.Recipients.GetLength(), kMaxRecipients);
  uint8_t* p = rec + kTextOffset;
  std::memcpy(p, obj.Text.c_str(), static_cast<size_t>(text));
  p += text;
  *p++ = 0;
  std::memcpy(p, obj.Recipients.c_str(), static_cast<size_t>(recipients));
  p += recipients;
  *p++ = 0;
  // The record runs three bytes past the recipients' NUL; they hold nothing.
  std::memset(p, 0, static_cast<size_t>(rec + RecordLengthFor(obj) - p));
}

void CMailMsgDB::FromRecord(const uint8_t* rec, CMailMsg& obj) {
  CTable::FromRecord(rec, obj);
  const int len = std::min(static_cast<int>(m_lastLength), kMaxRecord);
  int avail = std::max(0, len - kTextOffset);
  obj.Text = fields::GetText(rec, kTextOffset, std::min(avail, kMaxText));
  const int next = kTextOffset + obj.Text.GetLength() + 1;
  avail = std::max(0, len - next);
  obj.Recipients = fields::GetText(rec, std::min(next, len), std::min(avail, kMaxRecipients));
}

int CMailMsgDB::GetRecord(CMailMsg& out, const char* messageId) {
  std::fill(m_key.begin(), m_key.begin() + 15, 0);
  CString id = CString(messageId).Left(15);
  std::memcpy(m_key.data(), id.c_str(), static_cast<size_t>(id.GetLength()));
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

int CMailMsgDB::UpdateRecord(CMailMsg& msg, bool keepStoredRead) {
  int status = ReadForUpdate(msg, 0);
  if (status != 0) return status;
  if (keepStoredRead) msg.Read = fields::GetFlag(m_record.data(), 82);
  return RewriteCurrent(msg, 0);
}

int CMailMsgDB::InsertRecord(CMailMsg& msg) {
  msg.Read = false;
  return CTable::InsertRecord(msg);
}

int CMailMsgDB::ImportRecord(char firstByte) {
  return firstByte == 'R' ? ImportReceipt(firstByte) : ImportMessage(firstByte);
}

int CMailMsgDB::ImportReceipt(char firstByte) {
  char line[30];
  int have = ReadImportLine(firstByte, line, 30);
  if (have < 30 || line[29] != '\n') {
    ImportFormatError();
    return 0;
  }
  const CString id(line + 1, 15);
  static constexpr const char* kUpdateMessage = "Error %d updating mail message %s";
  CMailMsg msg;
  int status = GetRecord(msg, id);
  if (status == kStatusKeyNotFound) return 0;
  if (status != 0) {
    AddImportError(FormatMessage(kUpdateMessage, status, id));
    return 0;
  }
  if (msg.Read) {
    AddImportError(FormatMessage(kUpdateMessage, 0, id));
    return 0;
  }
  msg.Read = true;
  msg.Sent = ParseDateTime(line + 16);
  status = UpdateRecord(msg, false);
  if (status != 0 && status != kStatusKeyNotFound) AddImportError(FormatMessage(kUpdateMessage, status, id));
  return 0;
}

int CMailMsgDB::ImportMessage(char kind) {
  constexpr int kFixed = 1 + 102;
  char line[kFixed];
  int have = ReadImportLine(kind, line, kFixed);
  if (have < kFixed) {
    ImportFormatError();
    return 0;
  }
  const char* p = line + 1;
  CMailMsg msg;
  msg.MessageId = CString(p, 15);
  msg.SenderId = CString(p + 15, 12);
  msg.AddresseeId = CString(p + 27, 12);
  msg.Subject = CString(p + 39, 30);
  msg.Created = ParseDateTime(p + 69);
  msg.Sent = ParseDateTime(p + 85);
  msg.Read = p[101] == 'Y';
  // A message of kind 'O' is stored outgoing and transmitted already (it is
  // never sent back); any other kind is a received message.
  msg.Outgoing = msg.Transmitted = kind == 'O';

  // The text, then the recipients, each up to '\n'. The host's texts are
  // cut at the sizes of their fields.
  enum class End { Newline, Mark, Data };
  auto readPart = [this](CString& into, const char* separator, int limit) {
    std::string& s = into.str();
    for (;;) {
      char c;
      if (ReadImport(&c, 1) != 1) return End::Data;
      if (c == '\n') return End::Newline;
      if (static_cast<unsigned char>(c) == kSectionMark) return End::Mark;
      if (c == kSeparator) {
        if (static_cast<int>(s.size() + std::strlen(separator)) <= limit) s += separator;
      } else if (static_cast<int>(s.size()) < limit) {
        s += c;
      }
    }
  };
  End end = readPart(msg.Text, "\r\n", kMaxText);
  if (end == End::Newline) end = readPart(msg.Recipients, ",", kMaxRecipients);
  if (end == End::Data) {
    ImportFormatError();
    return 0;
  }
  // At the next section's mark the message is written as read so far and
  // the engine ends the section at the mark.
  if (end == End::Mark) UnreadImportByte();
  int status = UpdateRecord(msg, kind != 'O');
  if (status == kStatusKeyNotFound) status = InsertRecord(msg);
  if (status != 0) AddImportError(FormatMessage("Error %d Writing Database", status));
  return 0;
}

// ---------------------------------------------------------------------------
// ID.DB

const TableDef<CId>& CIdDB::Def() {
  static const TableDef<CId> def{
      .fileName = "ID.DB",
      .displayName = "Id",
      .tableNumber = 18,
      .recordLength = 42,
      .keys = {Key{{Segment{1, kIdLength, 0}}}},
      .fields = {{0, kIdLength, Codec::Text, &CId::Id}, {12, 30, Codec::Text, &CId::Name}},
      .lineLengths = {{0, 43}},
      .lineFields = {{0, kIdLength, LineCodec::Text, &CId::Id}, {12, 30, LineCodec::Text, &CId::Name}},
      .deleteLineLength = kIdLength + 1,
      .deleteFields = {{0, kIdLength, LineCodec::Text, &CId::Id}},
      .deleteMessage = "Error %d Deleting Id %s",
  };
  return def;
}

CString CIdDB::PadId(const char* id) {
  CString k = CString(id).Left(kIdLength);
  while (k.GetLength() < kIdLength) k += ' ';
  return k;
}

int CIdDB::GetRecord(CId& out, const char* id) {
  CId key;
  key.Id = PadId(id);
  int status = GetRecordByObjectKey(key);
  if (status == 0) out = key;
  return status;
}

int CIdDB::UpdateRecord(CId& entry) {
  entry.Id = PadId(entry.Id);
  return CTable::UpdateRecord(entry);
}

int CIdDB::DeleteRecord(const char* id) {
  CId key;
  key.Id = PadId(id);
  return DeleteRecordByObjectKey(key);
}

int CIdDB::WriteImported(CId& entry) {
  int status = UpdateRecord(entry);
  if (status == kStatusKeyNotFound) status = InsertRecord(entry);
  return status;
}
