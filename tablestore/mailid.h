// Internal mail between the field and the office: MAIL.DB (table 21,
// variable-length records) with the message's EMAIL record of the
// transmission file, and ID.DB (table 18), the host's list of mail
// addresses.
#pragma once
#include <cstdio>
#include <functional>

#include "clock.h"
#include "tabledef.h"

class CMailMsg {
 public:
  CMailMsg() = default;
  virtual ~CMailMsg() = default;
  CMailMsg(const CMailMsg&) = default;
  CMailMsg& operator=(const CMailMsg&) = default;
  CMailMsg(CMailMsg&&) = default;
  CMailMsg& operator=(CMailMsg&&) = default;

  // The sent time as local "%m/%d/%y" and "%H:%M"; "?" when there is none.
  CString GetDateText() const;
  CString GetTimeText() const;

  // An outgoing message writes its "N" record, else a read message its
  // receipt's "R" record; neither ends with a line feed. The caller chooses
  // which messages still wait (not transmitted).
  virtual void WriteTransmitLines(FILE* out) const;
  // Whether WriteTransmitLines writes anything.
  bool HasTransmitRecord() const { return Outgoing || Read; }

  // Gives a message without an ID one: the first three characters of the
  // laptop's ID and the local time as "%m%d%y%H%M%S" (now, or the time
  // given). True when it made one; a message with an ID keeps it.
  bool MakeId(const CString& laptopId);
  bool MakeId(const CString& laptopId, qclock::Time at);

  CString MessageId;    // the key, up to 15 characters
  CString SenderId;     // an ID.DB identifier
  CString AddresseeId;  // an ID.DB identifier
  CString Subject;
  CString Recipients;   // entries separated by ','
  CString Text;         // lines separated by "\r\n"
  qclock::Time Created = qclock::Now();
  qclock::Time Sent = qclock::Now();  // not stored: a read keeps the object's
  // The record's three flags, bytes 80 to 82.
  bool Outgoing = false;     // written on this laptop (or the host's copy of one)
  bool Transmitted = false;  // sent: the message, or the read receipt of a received one
  bool Read = false;         // read: a received message's receipt exists or must be sent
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
  // Rewrites the stored message; with keepStoredRead the message first
  // takes the stored read flag.
  [[nodiscard]] int UpdateRecord(CMailMsg& msg, bool keepStoredRead);
  // Clears the message's read flag, then inserts it.
  [[nodiscard]] int InsertRecord(CMailMsg& msg);
  // Deletes the message with that ID; a missing one counts as success.
  [[nodiscard]] int DeleteRecord(const char* messageId);
  // Calls each(message) for every message in ID order, all read at once
  // (each may move the message away); its first non-zero answer stops the
  // walk and is the answer. 9 at the
  // end (also of an empty table), as a walk by next would end.
  [[nodiscard]] int ForEachMessage(const std::function<int(CMailMsg&)>& each);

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
