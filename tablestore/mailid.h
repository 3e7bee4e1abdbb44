// Internal mail between the field and the office: MAIL.DB (table 21,
// variable-length records) with the message's EMAIL record of the
// transmission file, and ID.DB (table 18), the host's list of mail
// addresses.
#pragma once
#include <cstdio>

#include "clock.h"
#include "tabledef.h"

class CMailMsg {
 public:
  CMailMsg() = default;
  virtual ~CMailMsg() = default;
  CMailMsg(const CMailMsg&) = default;
  CMailMsg& operator=(const CMailMsg&) = default;

  // The sent time as local "%m/%d/%y" and "%H:%M"; "?" when there is none.
  CString GetDateText() const;
  CString GetTimeText() const;

  // A message to send writes its "N" record, else a read receipt to send
  // its "R" record; neither ends with a line feed.
  virtual void WriteTransmitLines(FILE* out) const;

  CString MessageId;    // the key, up to 15 characters
  CString SenderId;     // an ID.DB identifier
  CString AddresseeId;  // an ID.DB identifier
  CString Subject;
  CString Recipients;   // entries separated by ','
  CString Text;         // lines separated by "\r\n"
  qclock::Time Created = qclock::Now();
  qclock::Time Sent = qclock::Now();  // not stored: a read keeps the object's
  bool OutgoingFlag = false;
  bool TransmitFlag = false;  // waits for transmission
  bool ReceiptFlag = false;   // read: a receipt exists or must be sent
};

// MAIL.DB: an 86-byte fixed part, then the text and the recipients, each
// NUL-terminated.
class CMailMsgDB : public CTable<CMailMsg, CMailMsgDB> {
 public:
  static constexpr int kFixedLength = 86;
  static constexpr int kTextOffset = 83;
  static constexpr int kMaxText = 4096;
  static constexpr int kMaxRecipients = 1024;
  static constexpr int kMaxRecord = kFixedLength + kMaxText + 1 + kMaxRecipients + 1;  // 5208
  static const tbl::TableDef<CMailMsg>& Def();

  void ToRecord(const CMailMsg& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CMailMsg& obj) override;

  // The message with that ID (used unchanged, up to 15 characters).
  [[nodiscard]] int GetRecord(CMailMsg& out, const char* messageId);
  // Rewrites the stored message; with keepStoredReceipt the message first
  // takes the stored receipt flag.
  [[nodiscard]] int UpdateRecord(CMailMsg& msg, bool keepStoredReceipt);
  // Clears the message's receipt flag, then inserts it.
  [[nodiscard]] int InsertRecord(CMailMsg& msg);

  [[nodiscard]] int ImportRecord(char firstByte) override;

 protected:
  uint16_t RecordLengthFor(const CMailMsg& obj) override;

 private:
  [[nodiscard]] int ImportReceipt(char firstByte);
  [[nodiscard]] int ImportMessage(char kind);
};

class CId {
 public:
  CString Id;    // 12 characters, blank-padded
  CString Name;
};

// ID.DB: one mail address per person.
class CIdDB : public CTable<CId, CIdDB> {
 public:
  static constexpr int kIdLength = 12;
  static const tbl::TableDef<CId>& Def();

  // The ID blank-padded (or cut) to 12 characters.
  static CString PadId(const char* id);

  [[nodiscard]] int GetRecord(CId& out, const char* id);
  // Pads the entry's ID to 12 (in the object too) and rewrites it.
  [[nodiscard]] int UpdateRecord(CId& entry);
  // A missing ID counts as success.
  [[nodiscard]] int DeleteRecord(const char* id);

  [[nodiscard]] int WriteImported(CId& entry) override;
  [[nodiscard]] int DeleteImported(CId& entry) override { return DeleteRecord(entry.Id); }
};
